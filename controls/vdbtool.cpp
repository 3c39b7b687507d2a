/*
 * Helpers for data-aware controls: they find the dataset behind a component, sort fields by kind
 * and type, build filter text from field values or filter terms, apply filters while keeping the
 * current record, expand field tags in templates from the current record, and fill lists from
 * records or field names. A condition goes from GetFieldConditionTerm as a TFilterTerm, through
 * TermText (which recurses over AND, OR and NOT with a depth limit) into text, and reaches the
 * dataset through ApplyDataSetFilter. Operators, quotes, wildcards and Boolean texts come from the
 * global VelmoCompConfig, so they follow changes made to it at run time.
 */
#include "controls/vdbtool.h"

#include "base/VelmoCompGlobalCfg.h"
#include "base/vdlg.h"
#include "base/vstring.h"
#include "base/vtool.h"
#include "platform/db/DB.h"
#include "platform/db/FilterExpr.h"
#include "platform/db/FilterTerm.h"
#include "platform/db/LikePattern.h"
#include "platform/db/RowReader.h"
#include "platform/rtl/Classes.h"
#include "platform/rtl/SysUtils.h"

#include <array>
#include <cmath>
#include <optional>

namespace {

// Shorthand for the filter section of the global configuration; it is read again on every call,
// not cached.
const TvDBFilterCfg& FilterCfg()
{
    return VelmoCompConfig.vDBFilterCfg;
}

bool TypeIn(TFieldType Type, std::initializer_list<TFieldType> Set)
{
    for (TFieldType t : Set)
        if (t == Type)
            return true;
    return false;
}

// A numeric field's filter value must parse as a number (FilterValueText) and is compared as a
// double (ComparedValue).
bool IsNumericType(TFieldType Type)
{
    return TypeIn(Type, {ftSmallint, ftInteger, ftWord, ftFloat, ftCurrency, ftBCD, ftAutoInc, ftLargeint, ftFMTBcd,
                         ftLongWord, ftShortint, ftByte, ftExtended, ftSingle});
}

// Letters, digits and '_' only, and no leading digit: "Qty2" passes, while "2Qty", "Qty-2" and ""
// fail.
bool IsPlainIdentifier(const QString& Name)
{
    if (Name.isEmpty() || Name.at(0).isDigit())
        return false;
    for (QChar c : Name)
        if (!(c.isLetterOrNumber() || c == u'_'))
            return false;
    return true;
}

}  // namespace

// Field and dataset tests

TDataSet* GetComponentDataSet(TObject* Obj)
{
    // Tries a dataset, a data source, then a holder of a data source; an exception from any of
    // these casts or calls gives nullptr, as does an object of none of these kinds.
    try {
        if (auto* ds = dynamic_cast<TDataSet*>(Obj))
            return ds;
        if (auto* src = dynamic_cast<TDataSource*>(Obj))
            return src->DataSet();
        if (auto* holder = dynamic_cast<IDataSourceHolder*>(Obj)) {
            TDataSource* src = holder->HeldDataSource();
            return src ? src->DataSet() : nullptr;
        }
    } catch (const std::exception&) {
    }
    return nullptr;
}

bool IsDataSetEditing(TObject* Obj)
{
    TDataSet* ds = GetComponentDataSet(Obj);
    // Insert state counts as editing too.
    return ds && (ds->State() == dsEdit || ds->State() == dsInsert);
}

bool IsClientDataSet(const TDataSet* DataSet)
{
    // The class name is compared as text, without case, so a class derived under another name is
    // not taken for a client dataset.
    return DataSet && DataSet->ClassName().compare(QStringLiteral("TClientDataset"), Qt::CaseInsensitive) == 0;
}

bool IsDataField(const TField* Field)
{
    // Calculated and lookup fields are not data fields.
    return Field && Field->FieldKind() == fkData;
}

bool IsSimpleField(const TField* Field)
{
    // Scalar types only; blob, memo and graphic fields are left out.
    return Field && TypeIn(Field->DataType(), {ftString, ftSmallint, ftInteger, ftWord, ftBoolean, ftFloat, ftCurrency,
                                               ftBCD, ftDate, ftTime, ftDateTime, ftAutoInc, ftWideString, ftLargeint,
                                               ftGuid, ftTimeStamp, ftFMTBcd, ftLongWord, ftShortint, ftByte,
                                               ftExtended, ftSingle});
}

bool IsQuotedTypeField(const TField* Field)
{
    // Text, date, time and blob types are written between quotes in a filter; numbers and Booleans
    // are not.
    return Field && TypeIn(Field->DataType(), {ftString, ftDate, ftTime, ftDateTime, ftBlob, ftMemo, ftFmtMemo,
                                               ftWideString, ftGuid, ftTimeStamp, ftWideMemo});
}

bool IsMemoField(const TField* Field)
{
    if (!Field)
        return false;
    if (dynamic_cast<const TMemoField*>(Field))
        return true;
    auto* blob = dynamic_cast<const TBlobField*>(Field);
    if (!blob)
        return false;
    const TBlobType t = blob->BlobType();
    // A plain ftBlob counts as a memo only when the tool configuration asks for it.
    return t == ftMemo || t == ftFmtMemo || t == ftWideMemo
        || (t == ftBlob && VelmoCompConfig.vDBToolCfg.BlobField_ftBlobAsMemo);
}

bool IsGraphicField(const TField* Field)
{
    if (!Field)
        return false;
    if (dynamic_cast<const TGraphicField*>(Field))
        return true;
    auto* blob = dynamic_cast<const TBlobField*>(Field);
    // The memo test comes first, so an ftBlob treated as a memo is never graphic, even when it has
    // a graphic header.
    if (!blob || IsMemoField(Field))
        return false;
    return blob->BlobType() == ftGraphic || blob->BlobType() == ftTypedBinary || blob->GraphicHeader();
}

bool IsDateTimeField(const TField* Field)
{
    return dynamic_cast<const TDateTimeField*>(Field) != nullptr;
}

void SortFieldTexts(TStringList* List, const TField* Field)
{
    // Date-time fields are tested before numeric ones, and fields of any other type sort as plain
    // text.
    if (IsDateTimeField(Field))
        List->CustomSort(CompareAsDates);
    else if (dynamic_cast<const TNumericField*>(Field))
        List->CustomSort(CompareAsNumbers);
    else
        List->Sort();
}

bool IsDateField(const TField* Field)
{
    return IsDateTimeField(Field) && !IsTimeField(Field);
}

bool IsTimeField(const TField* Field)
{
    return dynamic_cast<const TTimeField*>(Field) != nullptr;
}

// With DisplayValues "Yes;No", true gives "Yes" and false gives "No"; without a ';' true gets the
// whole text and false gets "". Empty DisplayValues give "True" and "False", a field that is not
// Boolean gives "", and each text is cut to 255 characters.
QString GetBooleanFieldText(const TField* Field, bool Value)
{
    auto* b = dynamic_cast<const TBooleanField*>(Field);
    if (!b)
        return QString();
    const QString values = b->DisplayValues();
    if (values.isEmpty())
        return Value ? QStringLiteral("True") : QStringLiteral("False");
    const int p = values.indexOf(u';');
    if (Value)
        return (p < 0 ? values : values.left(p)).left(255);
    return p < 0 ? QString() : values.mid(p + 1).left(255);
}

bool IsBooleanTrueText(const TField* Field, const QString& Text)
{
    return SameText(Text, GetBooleanFieldText(Field, true));
}

// Filter text

QChar GetLikeWildCardChar(const TDataSet* DataSet, bool ForSQL)
{
    // For SQL the configured wildcard is used; a client dataset's filter always uses '%'.
    if (ForSQL)
        return FilterCfg().SQLWildCardChar;
    return IsClientDataSet(DataSet) ? QChar(u'%') : FilterCfg().FilterWildCardChar;
}

QString GetLikeOperator(const TDataSet* DataSet, bool ForSQL)
{
    if (ForSQL)
        return FilterCfg().SQLLikeOperator;
    return IsClientDataSet(DataSet) ? QStringLiteral("LIKE") : FilterCfg().FilterLikeOperator;
}

QString GetNullOperator(const TDataSet* DataSet)
{
    // A client dataset's filter uses "IS"; any other dataset uses the configured text.
    return IsClientDataSet(DataSet) ? QStringLiteral("IS") : FilterCfg().NullEqualStr;
}

QString QuoteFieldName(const QString& Name)
{
    // Brackets also for any name that is not a plain identifier ("Qty-2"), so that the name stays one name.
    if (Name.contains(u' ') || Name.contains(u'_') || !IsPlainIdentifier(Name)
        || VelmoCompConfig.vDBToolCfg.IsReservedKeyword(Name))
        return FilterCfg().FieldQuoteStart + Name + FilterCfg().FieldQuoteStop;
    return Name;
}

QString FloatToFilterStr(double Value)
{
    // With ',' as the locale's decimal separator, 3.5 gives "3,5" and then "3.5".
    QString s = FloatToStr(Value);
    return s.replace(FormatSettings.DecimalSeparator, u'.');
}

QString DateToFilterStr(TDateTime Value)
{
    // The configured date format wins; without one the locale's short date is used.
    if (!FilterCfg().DateFormat.isEmpty())
        return FormatDateTime(FilterCfg().DateFormat, Value);
    return DateToStr(Value);
}

QString EscapeFilterWildCards(const QString& Value)
{
    return TLikePattern::Escape(Value);
}

QString MakeCondition(const QString& FieldName, const QString& Operator, const QString& Value, const QString& Quote)
{
    // ("Qty", ">", "5", "") gives "(Qty > 5)"; ("Name", "=", "x", "'") gives "(Name = 'x')".
    return QStringLiteral("(") + FieldName + u' ' + Operator + u' ' + Quote + Value + Quote + u')';
}

QString MakeRangeCondition(const QString& FieldName, const QString& FromValue, const QString& ToValue,
                           const QString& Quote)
{
    // ("Qty", "1", "9", "") gives "(Qty>=1) AND (Qty<=9)", with no spaces around the operators.
    return QStringLiteral("(") + FieldName + QStringLiteral(">=") + Quote + FromValue + Quote + QStringLiteral(") AND (")
        + FieldName + QStringLiteral("<=") + Quote + ToValue + Quote + u')';
}

QString ExactNumberText(double Value, QChar DecimalSeparator)
{
    constexpr double kExactWhole = 9007199254740992.0; // 2^53
    // Whole numbers below 2^53 print as integers with no exponent, so 1e15 gives
    // "1000000000000000". Other values take the shortest text that reads back the same (0.1 gives
    // "0.1"), and larger whole numbers may come out in exponent form.
    QString s = Value == std::floor(Value) && std::fabs(Value) < kExactWhole
        ? QString::number(static_cast<qint64>(Value))
        : QString::number(Value, 'g', QLocale::FloatingPointShortest);
    return DecimalSeparator == u'.' ? s : s.replace(u'.', DecimalSeparator);
}

namespace {

// The value as filter text; none when it cannot stand as a value of the field.
std::optional<QString> FilterValueText(const TField* Field, const QString& Value)
{
    if (Field->DataType() == ftBoolean) {
        // Any text that is not a true text becomes the configured false string, so a Boolean never
        // yields nullopt.
        const bool b = IsBooleanTrueText(Field, Value) || SameText(Value, FilterCfg().BooleanString[1])
            || Value == QStringLiteral("1");
        return FilterCfg().BooleanString[b ? 1 : 0];
    }
    if (IsNumericType(Field->DataType())) {
        // With ',' as the locale separator and '.' configured, " 3,5 " becomes "3.5", and "abc"
        // gives nullopt. The text is passed on as the user wrote it, not reformatted.
        QString v = Value.trimmed();
        if (FormatSettings.DecimalSeparator != FilterCfg().DecimalSeparator)
            v.replace(FormatSettings.DecimalSeparator, FilterCfg().DecimalSeparator);
        // An unquoted value must be a number, or it would become part of the expression; INF and NAN are none.
        TFormatSettings Settings = TFormatSettings::Invariant();
        Settings.DecimalSeparator = FilterCfg().DecimalSeparator;
        double probe = 0;
        if (!TryStrToFloat(v, probe, Settings))
            return std::nullopt;
        return v;
    }
    // Text, date and other types go on unchanged; they are quoted later if their type needs it.
    return Value;
}

bool IsLikeOperator(const TDataSet* DataSet, const QString& Operator)
{
    // "NOT LIKE" counts too, because it contains LIKE; so does the dataset's own like operator,
    // however it is spelled.
    return Operator.contains(QLatin1String("LIKE"), Qt::CaseInsensitive)
        || (!Operator.trimmed().isEmpty() && SameText(Operator.trimmed(), GetLikeOperator(DataSet, false)));
}

// The value a condition compares Field with: a Boolean, a number, or the text as it stands (a date in a text is
// read by the field).
QVariant ComparedValue(const TField* Field, const QString& Value, const QString& Text)
{
    // Text here is FilterValueText's result, so for a Boolean it is one of the two configured
    // strings, and for a number it has already parsed.
    if (Field->DataType() == ftBoolean)
        return Text == FilterCfg().BooleanString[1];
    if (IsNumericType(Field->DataType()))
        return QString(Text).replace(FilterCfg().DecimalSeparator, u'.').toDouble();
    // The raw Value, not Text, is used here, so the term holds what the user typed.
    return Value;
}

// A number as the filter reads it back to the same value, with the configured decimal separator.
QString NumberFilterText(double Value)
{
    return ExactNumberText(Value, FilterCfg().DecimalSeparator);
}

// A date as DateToFilterStr writes it, with its time of day when it has one.
QString DateFilterText(TDateTime Value)
{
    const QString Day = DateToFilterStr(Value);
    // A whole day value (midnight) gives the day alone; day + 0.5 gives the day followed by "
    // 12:00:00".
    return Value == std::floor(Value) ? Day : Day + u' ' + FormatDateTime(QStringLiteral("hh:nn:ss"), Value);
}

// A compared value as the filter reads it for Field (nullptr for none known: the value's type decides), and the
// quote it stands between. A quoted value is compared as it stands: its wildcards are escaped (a date's text has
// none) and its quotes doubled.
QString CompareValueText(const TField* Field, const QVariant& Value, QString& Quote)
{
    // A known field decides the quoting by its type; with no field, only a string value is quoted.
    const bool Quoted = Field ? IsQuotedTypeField(Field) : Value.typeId() == QMetaType::QString;
    Quote = Quoted ? QStringLiteral("'") : QString();
    if (Value.isNull()) {
        // A null value takes " " as its quote, so MakeCondition writes "(F op  NULL )".
        Quote = QStringLiteral(" ");
        return QStringLiteral("NULL");
    }
    // A Boolean is written as the configured string, without quotes, whatever the field type.
    if (Value.typeId() == QMetaType::Bool) {
        Quote.clear();
        return FilterCfg().BooleanString[Value.toBool() ? 1 : 0];
    }
    const bool Date = IsDateTimeField(Field);
    QString Text = Value.typeId() == QMetaType::QString ? Value.toString()
        : Date                                           ? DateFilterText(Value.toDouble())
                                                         : NumberFilterText(Value.toDouble());
    // An unquoted number or string goes out as it is. In a quoted text, O'Brien becomes O''Brien,
    // and a non-date text also has its LIKE wildcards escaped.
    if (Quote != QStringLiteral("'"))
        return Text;
    if (!Date)
        Text = TLikePattern::Escape(Text);
    return Text.replace(u'\'', QStringLiteral("''"));
}

QString PatternText(const TFilterTerm& Like)
{
    // A LIKE pattern keeps its wildcards; only its quotes are doubled.
    return QString(Like.Text()).replace(u'\'', QStringLiteral("''"));
}

// From <= the field <= To: a range, written as MakeRangeCondition writes it.
bool IsRange(const TFilterTerm& T)
{
    // A range needs an AND of exactly two comparisons, >= then <=, on the same field and with no
    // null; any other AND is written part by part.
    if (T.Kind() != TFilterTerm::tkAll || T.Terms().size() != 2)
        return false;
    const TFilterTerm& From = T.Terms()[0];
    const TFilterTerm& To = T.Terms()[1];
    return From.Kind() == TFilterTerm::tkCompare && To.Kind() == TFilterTerm::tkCompare
        && From.Op() == TFilterTerm::fcGe && To.Op() == TFilterTerm::fcLe && From.FieldName() == To.FieldName()
        && !From.Value().isNull() && !To.Value().isNull();
}

// Declared ahead because PartText and TermText call each other.
QString TermText(const TFilterTerm& T, const TDataSet* DataSet, const QString& Operator, int Depth);

// A part of an AND, an OR or a NOT: in brackets when it has parts itself, or may have (a text, which is read as it
// stands and may hold an OR).
QString PartText(const TFilterTerm& T, const TDataSet* DataSet, int Depth)
{
    // The caller's Operator is dropped below the top level, so it only ever replaces the operator
    // of the outermost term.
    const QString Text = TermText(T, DataSet, QString(), Depth + 1);
    return T.IsJoined() || T.Kind() == TFilterTerm::tkText ? u'(' + Text + u')' : Text;
}

QString JoinedText(const TFilterTerm& T, const TDataSet* DataSet, int Depth)
{
    if (IsRange(T)) {
        // The field is looked up by the first comparison's name; without a dataset the value types
        // decide the quoting.
        const TField* F = DataSet ? DataSet->FindField(T.Terms()[0].FieldName()) : nullptr;
        QString Quote;
        const QString From = CompareValueText(F, T.Terms()[0].Value(), Quote);
        const QString To = CompareValueText(F, T.Terms()[1].Value(), Quote);
        return MakeRangeCondition(QuoteFieldName(T.Terms()[0].FieldName()), From, To, Quote);
    }
    // All[A, Any[B, C]] comes out as "(a) AND ((b) OR (c))": each comparison brings its own
    // brackets from MakeCondition, and PartText adds them around the OR.
    const QString Glue = T.Kind() == TFilterTerm::tkAll ? QStringLiteral(" AND ") : QStringLiteral(" OR ");
    QString Text;
    for (const TFilterTerm& Part : T.Terms()) {
        if (!Text.isEmpty())
            Text += Glue;
        Text += PartText(Part, DataSet, Depth);
    }
    return Text;
}

QString TermText(const TFilterTerm& T, const TDataSet* DataSet, const QString& Operator, int Depth)
{
    // Stops the recursion on deeply nested terms; GetFieldConditionTerm catches the error, but a
    // direct FilterTermText caller gets it.
    if (Depth > kMaxFilterNesting)
        throw EDatabaseError(QStringLiteral("Filter nested more than %1 levels deep").arg(kMaxFilterNesting));
    const QString Name = QuoteFieldName(T.FieldName());
    switch (T.Kind()) {
    case TFilterTerm::tkText:
        // A text term goes out as it stands; only PartText puts brackets around it.
        return T.Text();
    case TFilterTerm::tkIsNull:
        return MakeCondition(Name, GetNullOperator(DataSet), QStringLiteral("NULL"), QStringLiteral(" "));
    case TFilterTerm::tkCompare: {
        QString Quote;
        const QString Value =
            CompareValueText(DataSet ? DataSet->FindField(T.FieldName()) : nullptr, T.Value(), Quote);
        // A non-empty Operator replaces the term's own comparison; GetFieldCondition uses this to
        // keep an operator the terms cannot express.
        return MakeCondition(Name, Operator.isEmpty() ? TFilterTerm::CompareText(T.Op()) : Operator, Value, Quote);
    }
    case TFilterTerm::tkLike:
        return MakeCondition(Name, Operator.isEmpty() ? GetLikeOperator(DataSet, false) : Operator, PatternText(T),
                             QStringLiteral("'"));
    case TFilterTerm::tkNot: {
        // A NOT with no part or with several parts gives an empty text.
        if (T.Terms().size() != 1)
            return QString();
        const TFilterTerm& Part = T.Terms().front();
        // NOT LIKE as its operator says, or NOT before the field.
        if (Part.Kind() == TFilterTerm::tkLike)
            return Operator.isEmpty() ? MakeCondition(QStringLiteral("NOT ") + QuoteFieldName(Part.FieldName()),
                                                      GetLikeOperator(DataSet, false), PatternText(Part),
                                                      QStringLiteral("'"))
                                      : MakeCondition(QuoteFieldName(Part.FieldName()), Operator, PatternText(Part),
                                                      QStringLiteral("'"));
        // Any other part gets "NOT " in front; a comparison already has its brackets, so NOT (A =
        // 1) comes out as "NOT (A = 1)".
        return QStringLiteral("NOT ") + PartText(Part, DataSet, Depth);
    }
    case TFilterTerm::tkAll:
    case TFilterTerm::tkAny:
        return JoinedText(T, DataSet, Depth);
    }
    // Reached only for a kind the switch does not cover.
    return QString();
}

}  // namespace

// The only public entry to the recursion, starting at depth 0.
QString FilterTermText(const TFilterTerm& Term, const TDataSet* DataSet, const QString& Operator)
{
    return TermText(Term, DataSet, Operator, 0);
}

TFilterTerm GetFieldConditionTerm(TField* Field, const QString& Value, bool IsNull, const QString& Operator,
                                  const QVariant& Exact)
{
    // Returns an empty term for a missing field, a missing or inactive dataset, an unsuitable
    // type, a number that does not parse, or any exception.
    if (!Field || !Field->DataSet() || !Field->DataSet()->Active())
        return {};
    try {
        TDataSet* ds = Field->DataSet();
        // A lookup field is filtered through the dataset field named by its KeyFields.
        if (Field->FieldKind() == fkLookup)
            Field = ds->FieldByName(Field->KeyFields());
        if (!IsSimpleField(Field) && !IsMemoField(Field))
            return {};
        const QString Name = Field->FieldName();
        // A null test ignores Value and Operator.
        if (IsNull)
            return TFilterTerm::IsNull(Name);
        const std::optional<QString> Text = FilterValueText(Field, Value);
        if (!Text)
            return {};
        // The trimmed operator is used for the tests; the untrimmed one goes into the text
        // fallback below.
        const QString Op = Operator.trimmed();
        // A memo of a client dataset is compared by LIKE; the value still stands for itself.
        if (Op.isEmpty() && IsClientDataSet(ds) && IsMemoField(Field))
            return TFilterTerm::Like(Name, TLikePattern::Escape(Value));
        // Only a pattern the caller built for LIKE keeps its wildcards.
        if (IsLikeOperator(ds, Op)) {
            // Text is used unescaped, so the caller's wildcards work as wildcards.
            TFilterTerm Like = TFilterTerm::Like(Name, *Text);
            return Op.startsWith(QLatin1String("NOT "), Qt::CaseInsensitive) ? TFilterTerm::Not(std::move(Like)) : Like;
        }
        // A valid Exact replaces the compared value built from the text, e.g. a value read
        // straight from a record.
        const QVariant Compared = Exact.isValid() ? Exact : ComparedValue(Field, Value, *Text);
        TFilterTerm::TCompare Compare = TFilterTerm::fcEq;
        // Empty Op means fcEq; a known operator is parsed into Compare by CompareOf.
        if (Op.isEmpty() || TFilterTerm::CompareOf(Op, Compare))
            return TFilterTerm::Compare(Name, Compare, Compared);
        // An operator the terms do not know: the dataset reads the condition as it is written.
        return TFilterTerm::Text(FilterTermText(TFilterTerm::Compare(Name, Compare, Compared), ds, Operator));
    } catch (const std::exception&) {
        return {};
    }
}

// A null Field gives an empty term, so Field is dereferenced only after a term has been built. A
// null test passes no operator, so the dataset's own null operator is used.
QString GetFieldCondition(TField* Field, const QString& Value, bool IsNull, const QString& Operator)
{
    const TFilterTerm Term = GetFieldConditionTerm(Field, Value, IsNull, Operator);
    return Term.IsEmpty() ? QString() : FilterTermText(Term, Field->DataSet(), IsNull ? QString() : Operator);
}

namespace {

// Runs Set, which gives the dataset its filter and says whether one is in force, staying on the current record.
bool ApplyDataSetFilter(TDataSet* DataSet, bool ShowError, const std::function<bool()>& Set)
{
    // Keeps the bookmark and shows a wait cursor while Set runs. The result is true once the
    // filter is set, even when moving back to the record fails; any exception from Set gives false
    // and, if asked, an error dialog under the topic "Filter".
    if (!DataSet)
        return false;
    bool result = false;
    try {
        TCursorRestorer cursor(SetSQLWaitCursor());
        TBookmark mark = DataSet->GetBookmark();
        DataSet->DisableControls();
        // The destructor re-enables the controls on every way out, including an exception from
        // Set.
        struct TEnable {
            TDataSet* D;
            ~TEnable() { D->EnableControls(); }
        } enable {DataSet};
        DataSet->SetFiltered(Set());
        result = true;
        if (DataSet->Active() && !DataSet->IsEmpty()) {
            try {
                // If the old record no longer passes the filter, its bookmark is invalid and the
                // dataset goes to its first record.
                if (!mark.isEmpty() && DataSet->BookmarkValid(mark))
                    DataSet->GotoBookmark(mark);
                else
                    DataSet->First();
            } catch (const std::exception&) {
            }
        }
    } catch (const std::exception& E) {
        result = false;
        if (ShowError) {
            const TvDlgTopic Topic(QStringLiteral("Filter"));
            ShowExceptionDlg(LoadResString(TResText::ErrorInExpression), E);
        }
    }
    return result;
}

}  // namespace

bool SetDataSetFilter(TDataSet* DataSet, const QString& FilterText, bool ShowError)
{
    // Blank text turns Filtered off but leaves the old Filter string as it was; the result is
    // still true.
    return ApplyDataSetFilter(DataSet, ShowError, [&] {
        const QString t = FilterText.trimmed();
        if (!t.isEmpty())
            DataSet->SetFilter(t);
        return !t.isEmpty();
    });
}

bool SetDataSetFilter(TDataSet* DataSet, const TFilterTerm& Term, const QString& FilterText, bool ShowError)
{
    return ApplyDataSetFilter(DataSet, ShowError, [&] {
        // The term goes together with the text, which the dataset gets trimmed.
        if (!Term.IsEmpty())
            DataSet->SetFilterTerm(Term, FilterText.trimmed());
        return !Term.IsEmpty();
    });
}

void ClearDataSetFilter(TObject* Obj)
{
    // With no dataset behind Obj nothing happens and no dialog is shown.
    SetDataSetFilter(GetComponentDataSet(Obj), QString(), true);
}

// Records, templates and lists

namespace {

// The data for a single ExpandFieldTags call; Mask is kept by reference and lives no longer than
// that call.
struct TTagExpander {
    TDataSet* DataSet;
    QString NullText;
    bool KeepMissingTags;
    const TFieldValueMask& Mask;

    // A tag is "Field" or "Field:options", where the options are an optional T (truncate), an
    // optional alignment letter, then a width. "Name:TR10" with "Smith" gives five spaces and
    // "Smith". In "Name:10R" the letter follows the width, the width reads as 0, and the value is
    // returned unaltered.
    QString FieldValue(const QString& Tag) const
    {
        const int colon = Tag.indexOf(u':');
        const QString name = colon < 0 ? Tag : Tag.left(colon);
        QString options = colon < 0 ? QString() : Tag.mid(colon + 1);
        TField* f = DataSet->FindField(name);
        if (!f)
            return KeepMissingTags ? QStringLiteral("<<") + name + QStringLiteral(">>")
                                   : QStringLiteral("?") + name + QStringLiteral("?");
        QString x;
        // The mask comes first, then NullText for a null field, then the field's text; a memo
        // gives its full text rather than its display text.
        if (const std::optional<QString> Masked = Mask ? Mask(f) : std::nullopt)
            x = *Masked;
        else if (f->IsNull() && !NullText.isEmpty())
            x = NullText;
        else
            x = IsMemoField(f) ? f->AsString() : f->DisplayText();
        if (options.isEmpty())
            return x;
        bool truncate = false;
        if (options.at(0) == u'T' || options.at(0) == u't') {
            truncate = true;
            options.remove(0, 1);
        }
        QChar align;
        if (!options.isEmpty() && options.at(0) > u'9') {
            align = options.at(0).toUpper();
            options.remove(0, 1);
        }
        const int w = StrToIntDef(options, 0);
        // With no usable width, T has no effect either.
        if (w <= 0)
            return x;
        if (truncate)
            x = x.left(w);
        if (x.length() >= w)
            return x;
        if (align == u'R')
            return QString(w - x.length(), u' ') + x;
        // "C10" with "abc" puts 3 spaces before and 4 after, so the result is 10 wide.
        if (align == u'C') {
            x = QString((w - x.length()) / 2, u' ') + x;
            return x + QString(w - x.length(), u' ');
        }
        // R and C are the only letters with an effect; any other letter aligns left.
        return x + QString(w - x.length(), u' ');
    }

    // "#StrPart(Field,3,4)" gives characters 3 to 6 of the value. A start or length that is 0 or
    // not a number is found with PosStr from the argument text, the length as the distance from
    // the start. A result that is not valid gives the whole value; fewer than three arguments give
    // "?#StrPart(...)?".
    QString StrPart(const QString& Args) const
    {
        const QStringList a = Args.split(u',');
        if (a.size() < 3)
            return QStringLiteral("?#StrPart(") + Args + QStringLiteral(")?");
        const QString x = FieldValue(a.at(0).trimmed());
        int s = StrToIntDef(a.at(1).trimmed(), 0);
        if (s == 0)
            s = PosStr(a.at(1), x, 1, false);
        int l = StrToIntDef(a.at(2).trimmed(), 0);
        if (l == 0)
            l = PosStr(a.at(2), x, s, false) - s;
        if (s >= 1 && l >= 1)
            return x.mid(s - 1, l);
        return x;
    }

    // A tag starting with '#' is a command: "#" with a decimal code gives that Unicode character,
    // "#CRLF" gives a line break, and "#StrPart(...)" is handled above; any other command and any
    // code that is not valid come back as "?tag?".
    QString Value(const QString& Tag) const
    {
        if (!Tag.startsWith(u'#'))
            return FieldValue(Tag);
        const QString rest = Tag.mid(1);
        bool ok = false;
        const uint code = rest.toUInt(&ok);
        if (ok) {
            // Only real characters: a surrogate half or a number beyond Unicode stays visible as a mark.
            if (code >= 1 && code <= 0x10FFFF && !(code >= 0xD800 && code <= 0xDFFF))
                return QString::fromUcs4(reinterpret_cast<const char32_t*>(&code), 1);
            return QStringLiteral("?") + Tag + QStringLiteral("?");
        }
        if (rest.compare(QStringLiteral("CRLF"), Qt::CaseInsensitive) == 0)
            return QStringLiteral("\r\n");
        if (rest.startsWith(QStringLiteral("StrPart("), Qt::CaseInsensitive)) {
            const int open = rest.indexOf(u'(');
            const int close = rest.indexOf(u')', open + 1);
            // The arguments end at the first ')', or run to the tag's end when there is none.
            return StrPart(rest.mid(open + 1, close < 0 ? -1 : close - open - 1));
        }
        return QStringLiteral("?") + Tag + QStringLiteral("?");
    }
};

}  // namespace

QString ExpandFieldTags(const QString& Template, TDataSet* DataSet, const QString& OpenTag, const QString& CloseTag,
                        const QString& NullText, bool KeepMissingTags, const TFieldValueMask& Mask)
{
    // A null or inactive dataset gives "", while an empty open or close tag gives the template
    // unchanged.
    if (!DataSet || !DataSet->Active())
        return QString();
    if (OpenTag.isEmpty() || CloseTag.isEmpty())
        return Template;
    // One pass from left to right: inserted values are never searched again, so a value that holds a tag stays
    // text and cannot loop.
    const TTagExpander expander {DataSet, NullText, KeepMissingTags, Mask};
    QString result;
    int pos = 0;
    while (pos < Template.length()) {
        // Tags are matched without regard to case.
        const int open = Template.indexOf(OpenTag, pos, Qt::CaseInsensitive);
        if (open < 0)
            break;
        const int start = open + OpenTag.length();
        const int close = Template.indexOf(CloseTag, start, Qt::CaseInsensitive);
        // An open tag with no close tag and everything after it are copied as they stand.
        if (close < 0)
            break;
        result += Template.mid(pos, open - pos);
        const QString tag = Template.mid(start, close - start);
        if (tag.isEmpty())
            result += OpenTag + CloseTag;  // an empty tag stays as it is; later tags are still expanded
        else
            result += expander.Value(tag);
        pos = close + CloseTag.length();
    }
    result += Template.mid(pos);
    return result;
}

// The records are read where they are, through the dataset's active record: the cursor stays, so no control and no
// scroll handler sees the walk, and there is nothing to disable or clear. Only a walk that is not to restore the
// position moves, once at its end, to where it stopped (the aborted record, else past the last one), and that move
// is seen as any other.
bool ScanDataSetRecords(TDataSet* DataSet, bool, bool, const TScanRecordEvent& OnRecord, bool RestorePosition)
{
    // A null or inactive dataset counts as a full walk, with nothing to abort.
    if (!DataSet || !DataSet->Active())
        return true;
    bool abort = false;
    SetHourGlass();
    // The two unnamed flags are ignored.
    TCursorRestorer cursor(crDefault);  // the default, not the previous cursor, as callers expect
    TBookmark stop;
    {
        TRowReader reader(DataSet);
        // Records are numbered from 1 for OnRecord; each Seek puts the reader on row n-1, and the
        // walk ends when Seek fails or the handler sets abort.
        for (int n = 1; !abort && reader.Seek(n - 1); ++n) {
            if (OnRecord)
                OnRecord(DataSet, n, abort);
            if (abort)
                stop = DataSet->GetBookmark();
        }
    }
    // An emptied or closed dataset is left where it is.
    if (RestorePosition || !DataSet->Active() || DataSet->IsEmpty())
        return !abort;
    // An aborted walk whose stop bookmark is no longer valid leaves the position unchanged.
    if (abort && DataSet->BookmarkValid(stop)) {
        DataSet->GotoBookmark(stop);
    } else if (!abort) {
        // Last followed by Next leaves the dataset past its last record, at EOF.
        DataSet->Last();
        DataSet->Next();
    }
    return !abort;
}

void TScanObj::ScanCallBack(TDataSet*, int, bool&)
{
    // Each item's object holds the id as a pointer-sized integer, -1 when there is no id field.
    const intptr_t id = IdFld ? IdFld->AsInteger() : -1;
    L->AddObject(CaptionFld->Text(), reinterpret_cast<TObject*>(id));
}

int FillStringsFromDataSet(TField* CaptionFld, TField* IdFld, TStrings* List)
{
    // The list is cleared first, even when there is no caption field.
    List->Clear();
    if (!CaptionFld)
        return 0;
    TScanObj scan;
    scan.L = List;
    scan.CaptionFld = CaptionFld;
    scan.IdFld = IdFld;
    // Restores the position, so the caption dataset's current record is the same afterwards.
    ScanDataSetRecords(
        CaptionFld->DataSet(), true, true,
        [&scan](TDataSet* D, int N, bool& A) { scan.ScanCallBack(D, N, A); }, true);
    return List->Count();
}

quint8 MakeFieldListOptions(bool Captions, bool OnlyVisible, bool SimpleFields, bool MemoFields, bool GraphicFields,
                            bool AllTypes, bool OnlyDataFields)
{
    // Packs the seven choices into one byte of flo flags.
    return static_cast<quint8>((Captions ? floCaptions : 0) | (OnlyVisible ? floOnlyVisible : 0)
                               | (SimpleFields ? floSimpleFields : 0) | (MemoFields ? floMemoFields : 0)
                               | (GraphicFields ? floGraphicFields : 0) | (AllTypes ? floAllTypes : 0)
                               | (OnlyDataFields ? floOnlyDataFields : 0));
}

bool FieldPassesListOptions(const TField* Field, bool Visible, bool CheckVisible, int Options)
{
    // Visibility is tested only when the caller asks, then data-field status; floAllTypes accepts
    // any remaining field. Otherwise at least one type flag must match, so no type flags means no
    // fields.
    if (CheckVisible && (Options & floOnlyVisible) && !Visible)
        return false;
    if ((Options & floOnlyDataFields) && !IsDataField(Field))
        return false;
    if (Options & floAllTypes)
        return true;
    return ((Options & floSimpleFields) && IsSimpleField(Field)) || ((Options & floMemoFields) && IsMemoField(Field))
        || ((Options & floGraphicFields) && IsGraphicField(Field));
}

int FillFieldNameList(TObject* Obj, TStrings* List, int Options)
{
    if (!List)
        return 0;
    // A holder may fill the list itself; if it does not, the cleared list is filled from Obj's
    // fields when Obj is also a dataset, and stays empty otherwise.
    if (auto* holder = dynamic_cast<IDataSourceHolder*>(Obj)) {
        List->BeginUpdate();
        List->Clear();
        const bool filled = holder->FillFieldNames(List, Options);
        List->EndUpdate();
        if (filled)
            return List->Count();
    }
    auto* ds = dynamic_cast<TDataSet*>(Obj);
    if (!ds)
        return 0;
    List->BeginUpdate();
    List->Clear();
    for (int i = 0; i < ds->FieldCount(); ++i) {
        TField* f = ds->Fields(i);
        // Visibility is always checked here, from the field's own Visible.
        if (FieldPassesListOptions(f, f->Visible(), true, Options))
            List->Add((Options & floCaptions) ? f->DisplayLabel() : f->FieldName());
    }
    List->EndUpdate();
    return List->Count();
}
