#pragma once
// Free routines about datasets and fields shared by the grid, the record view, the filter dialogs, the data-aware
// controls, the report engine and the editor: field kinds, filter condition texts, filtering without losing the
// current record, field tags in text templates, walking all records and lists of field names.

#include "platform/db/DBTypes.h"
#include "platform/rtl/System.h"

#include <QString>
#include <QVariant>
#include <functional>
#include <optional>

class TDataSet;
class TDataSource;
class TField;
class TFilterTerm;
class TStringList;
class TStrings;

// Which dataset stands behind a grid, a record view, a data source or a dataset. Grids and the record view
// make themselves known by implementing this.
class IDataSourceHolder {
public:
    virtual ~IDataSourceHolder() = default;
    virtual TDataSource* HeldDataSource() const = 0;
    // Candidates for FillFieldNameList, in their own order; false when the holder lists nothing itself.
    virtual bool FillFieldNames(TStrings* List, int Options) const = 0;
};

TDataSet* GetComponentDataSet(TObject* Obj);
bool IsDataSetEditing(TObject* Obj);
bool IsClientDataSet(const TDataSet* DataSet);

bool IsDataField(const TField* Field);
bool IsSimpleField(const TField* Field);
bool IsQuotedTypeField(const TField* Field);
bool IsMemoField(const TField* Field);
bool IsGraphicField(const TField* Field);
bool IsDateTimeField(const TField* Field);
bool IsDateField(const TField* Field);
bool IsTimeField(const TField* Field);
QString GetBooleanFieldText(const TField* Field, bool Value);
bool IsBooleanTrueText(const TField* Field, const QString& Text);
// Sorts texts of Field's values as its kind orders them: dates as dates, numbers as numbers, the rest as text.
void SortFieldTexts(TStringList* List, const TField* Field);

// Filter text.
QChar GetLikeWildCardChar(const TDataSet* DataSet, bool ForSQL);
QString GetLikeOperator(const TDataSet* DataSet, bool ForSQL);
QString GetNullOperator(const TDataSet* DataSet);
QString QuoteFieldName(const QString& Name);
QString FloatToFilterStr(double Value);
QString DateToFilterStr(TDateTime Value);
// Value written so that the dataset filter reads each character as itself: '*', '%', '_' and '[' become [*],
// [%], [_] and [[]. For a typed value that a LIKE pattern is built around; GetFieldCondition does it itself
// for every other operator.
QString EscapeFilterWildCards(const QString& Value);
QString MakeCondition(const QString& FieldName, const QString& Operator, const QString& Value, const QString& Quote);
QString MakeRangeCondition(const QString& FieldName, const QString& FromValue, const QString& ToValue,
                           const QString& Quote);
// A number written so that it reads back to the same value: whole numbers without a point, others in their shortest
// exact form, with DecimalSeparator.
QString ExactNumberText(double Value, QChar DecimalSeparator);
// The condition's term: the rules that make a field's condition. A lookup field stands for its key field; a value
// is a value: a Boolean, a number (none for a text that is no finite number), a text compared as it stands, or Exact
// when given (a date with its time of day); only a pattern given with a LIKE operator keeps its wildcards. The
// default operator is "=", LIKE for a memo of a client dataset. Empty where no condition can be made.
TFilterTerm GetFieldConditionTerm(TField* Field, const QString& Value, bool IsNull, const QString& Operator,
                                  const QVariant& Exact = QVariant());
// The text of that term, its operator written as Operator gives it.
QString GetFieldCondition(TField* Field, const QString& Value, bool IsNull, const QString& Operator);
// Term as filter text over DataSet's fields: each comparison "(Field Op Value)" with the value as its field reads
// it (a text in quotes, its wildcards escaped and its quotes doubled; a date by DateToFilterStr, with its time of day
// when it has one; a number exactly; a Boolean by its configured word), a LIKE with its pattern, NULL by the
// dataset's null operator; AND and OR between parts, a part with parts of its own (or a text) in brackets;
// From <= F <= To as MakeRangeCondition writes it. Operator, when given, is how the operator of a single comparison
// is written.
QString FilterTermText(const TFilterTerm& Term, const TDataSet* DataSet, const QString& Operator = QString());
bool SetDataSetFilter(TDataSet* DataSet, const QString& FilterText, bool ShowError);
// The same for a filter given as a term, which the dataset evaluates as it stands; FilterText only shows it.
bool SetDataSetFilter(TDataSet* DataSet, const TFilterTerm& Term, const QString& FilterText, bool ShowError);
void ClearDataSetFilter(TObject* Obj);

// Records, templates and lists.
// The text standing for a field whose value must not be shown; nullopt where its own text may show.
using TFieldValueMask = std::function<std::optional<QString>(const TField* Field)>;
// Template with each field tag replaced by its field's text, or by the text Mask stands in its place.
QString ExpandFieldTags(const QString& Template, TDataSet* DataSet, const QString& OpenTag, const QString& CloseTag,
                        const QString& NullText, bool KeepMissingTags, const TFieldValueMask& Mask = {});

using TScanRecordEvent = std::function<void(TDataSet* DataSet, int RecIndex, bool& Abort)>;
bool ScanDataSetRecords(TDataSet* DataSet, bool DisableControls, bool ClearScrollEvents,
                        const TScanRecordEvent& OnRecord, bool RestorePosition);

class TScanObj : public TObject {
public:
    TStrings* L = nullptr;
    TField* CaptionFld = nullptr;
    TField* IdFld = nullptr;
    void ScanCallBack(TDataSet* DataSet, int RecIndex, bool& Abort);
};
int FillStringsFromDataSet(TField* CaptionFld, TField* IdFld, TStrings* List);

enum TFieldListOption {
    floCaptions = 1, floOnlyVisible = 2, floSimpleFields = 4, floMemoFields = 8, floGraphicFields = 16,
    floAllTypes = 32, floOnlyDataFields = 64
};
quint8 MakeFieldListOptions(bool Captions, bool OnlyVisible, bool SimpleFields, bool MemoFields, bool GraphicFields,
                            bool AllTypes, bool OnlyDataFields);
// Whether a field of the given visibility passes the tests of Options (bit 2 only when CheckVisible).
bool FieldPassesListOptions(const TField* Field, bool Visible, bool CheckVisible, int Options);
int FillFieldNameList(TObject* Obj, TStrings* List, int Options);
