#include "controls/vdbtool.h"

#include "base/VelmoCompGlobalCfg.h"
#include "base/vdlg.h"
#include "base/vstring.h"
#include "base/vtool.h"
#include "platform/db/DB.h"
#include "platform/db/FilterTerm.h"
#include "platform/db/LikePattern.h"
#include "platform/db/RowReader.h"
#include "platform/rtl/Classes.h"
#include "platform/rtl/SysUtils.h"

#include <array>
#include <optional>

namespace {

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

bool IsNumericType(TFieldType Type)
{
    return TypeIn(Type, {ftSmallint, ftInteger, ftWord, ftFloat, ftCurrency, ftBCD, ftAutoInc, ftLargeint, ftFMTBcd,
                         ftLongWord, ftShortint, ftByte, ftExtended, ftSingle});
}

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
    return ds && (ds->State() == dsEdit || ds->State() == dsInsert);
}

bool IsClientDataSet(const TDataSet* DataSet)
{
    return DataSet && DataSet->ClassName().compare(QStringLiteral("TClientDataset"), Qt::CaseInsensitive) == 0;
}

bool IsDataField(const TField* Field)
{
    return Field && Field->FieldKind() == fkData;
}

bool IsSimpleField(const TField* Field)
{
    return Field && TypeIn(Field->DataType(), {ftString, ftSmallint, ftInteger, ftWord, ftBoolean, ftFloat, ftCurrency,
                                               ftBCD, ftDate, ftTime, ftDateTime, ftAutoInc, ftWideString, ftLargeint,
                                               ftGuid, ftTimeStamp, ftFMTBcd, ftLongWord, ftShortint, ftByte,
                                               ftExtended, ftSingle});
}

bool IsQuotedTypeField(const TField* Field)
{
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
    QString s = FloatToStr(Value);
    return s.replace(FormatSettings.DecimalSeparator, u'.');
}

QString DateToFilterStr(TDateTime Value)
{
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
    return QStringLiteral("(") + FieldName + u' ' + Operator + u' ' + Quote + Value + Quote + u')';
}

QString MakeRangeCondition(const QString& FieldName, const QString& FromValue, const QString& ToValue,
                           const QString& Quote)
{
    return QStringLiteral("(") + FieldName + QStringLiteral(">=") + Quote + FromValue + Quote + QStringLiteral(") AND (")
        + FieldName + QStringLiteral("<=") + Quote + ToValue + Quote + u')';
}

namespace {

// The value as filter text; none when it cannot stand as a value of the field.
std::optional<QString> FilterValueText(const TField* Field, const QString& Value)
{
    if (Field->DataType() == ftBoolean) {
        const bool b = IsBooleanTrueText(Field, Value) || SameText(Value, FilterCfg().BooleanString[1])
            || Value == QStringLiteral("1");
        return FilterCfg().BooleanString[b ? 1 : 0];
    }
    if (IsNumericType(Field->DataType())) {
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
    return Value;
}

bool IsLikeOperator(const TDataSet* DataSet, const QString& Operator)
{
    return Operator.contains(QLatin1String("LIKE"), Qt::CaseInsensitive)
        || (!Operator.trimmed().isEmpty() && SameText(Operator.trimmed(), GetLikeOperator(DataSet, false)));
}

}  // namespace

QString GetFieldCondition(TField* Field, const QString& Value, bool IsNull, const QString& Operator)
{
    if (!Field || !Field->DataSet() || !Field->DataSet()->Active())
        return QString();
    try {
        TDataSet* ds = Field->DataSet();
        if (Field->FieldKind() == fkLookup)
            Field = ds->FieldByName(Field->KeyFields());
        if (!IsSimpleField(Field) && !IsMemoField(Field))
            return QString();
        QString quote = IsQuotedTypeField(Field) ? QStringLiteral("'") : QString();
        QString v;
        QString op = Operator;
        if (op.isEmpty())
            op = IsClientDataSet(ds) && IsMemoField(Field) ? QStringLiteral("LIKE") : QStringLiteral("=");
        if (IsNull) {
            quote = QStringLiteral(" ");
            v = QStringLiteral("NULL");
            op = GetNullOperator(ds);
        } else {
            const std::optional<QString> Text = FilterValueText(Field, Value);
            if (!Text)
                return QString();
            v = *Text;
            // A value is compared as it stands; only a pattern the caller built for LIKE keeps its wildcards.
            if (quote == QStringLiteral("'") && !IsDateTimeField(Field) && !IsLikeOperator(ds, Operator))
                v = EscapeFilterWildCards(v);
            if (quote == QStringLiteral("'"))
                v.replace(u'\'', QStringLiteral("''"));
        }
        return MakeCondition(QuoteFieldName(Field->FieldName()), op, v, quote);
    } catch (const std::exception&) {
        return QString();
    }
}

TFilterTerm GetFieldConditionTerm(TField* Field, const QString& Value, bool IsNull, const QString& Operator,
                                  const QVariant& Exact)
{
    const QString Text = GetFieldCondition(Field, Value, IsNull, Operator);
    if (Text.isEmpty())
        return {};
    TDataSet* ds = Field->DataSet();
    if (Field->FieldKind() == fkLookup)
        Field = ds->FieldByName(Field->KeyFields());
    const QString name = Field->FieldName();
    if (IsNull)
        return TFilterTerm::IsNull(name);
    QString op = Operator.trimmed();
    if (op.isEmpty())
        op = IsClientDataSet(ds) && IsMemoField(Field) ? QStringLiteral("LIKE") : QStringLiteral("=");
    const QString v = FilterValueText(Field, Value).value_or(QString());
    if (IsLikeOperator(ds, op)) {
        const bool negated = op.startsWith(QLatin1String("NOT "), Qt::CaseInsensitive);
        return negated ? TFilterTerm::Not(TFilterTerm::Like(name, v)) : TFilterTerm::Like(name, v);
    }
    TFilterTerm::TCompare compare = TFilterTerm::fcEq;
    if (!TFilterTerm::CompareOf(op, compare))
        return TFilterTerm::Text(Text);
    if (Exact.isValid())
        return TFilterTerm::Compare(name, compare, Exact);
    if (Field->DataType() == ftBoolean)
        return TFilterTerm::Compare(name, compare, v == FilterCfg().BooleanString[1]);
    if (IsNumericType(Field->DataType())) {
        QString number = v;
        number.replace(FilterCfg().DecimalSeparator, u'.');
        return TFilterTerm::Compare(name, compare, number.toDouble());
    }
    return TFilterTerm::Compare(name, compare, Value);
}

namespace {

// Runs Set, which gives the dataset its filter and says whether one is in force, staying on the current record.
bool ApplyDataSetFilter(TDataSet* DataSet, bool ShowError, const std::function<bool()>& Set)
{
    if (!DataSet)
        return false;
    bool result = false;
    try {
        TCursorRestorer cursor(SetSQLWaitCursor());
        TBookmark mark = DataSet->GetBookmark();
        DataSet->DisableControls();
        struct TEnable {
            TDataSet* D;
            ~TEnable() { D->EnableControls(); }
        } enable {DataSet};
        DataSet->SetFiltered(Set());
        result = true;
        if (DataSet->Active() && !DataSet->IsEmpty()) {
            try {
                if (!mark.isEmpty() && DataSet->BookmarkValid(mark))
                    DataSet->GotoBookmark(mark);
                else
                    DataSet->First();
            } catch (const std::exception&) {
            }
        }
    } catch (const std::exception& E) {
        result = false;
        if (ShowError)
            ShowExceptionDlg(LoadResString(TResText::ErrorInExpression), E);
    }
    return result;
}

}  // namespace

bool SetDataSetFilter(TDataSet* DataSet, const QString& FilterText, bool ShowError)
{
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
        if (!Term.IsEmpty())
            DataSet->SetFilterTerm(Term, FilterText.trimmed());
        return !Term.IsEmpty();
    });
}

void ClearDataSetFilter(TObject* Obj)
{
    SetDataSetFilter(GetComponentDataSet(Obj), QString(), true);
}

// Records, templates and lists

namespace {

struct TTagExpander {
    TDataSet* DataSet;
    QString NullText;
    bool KeepMissingTags;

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
        if (f->IsNull() && !NullText.isEmpty())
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
        if (w <= 0)
            return x;
        if (truncate)
            x = x.left(w);
        if (x.length() >= w)
            return x;
        if (align == u'R')
            return QString(w - x.length(), u' ') + x;
        if (align == u'C') {
            x = QString((w - x.length()) / 2, u' ') + x;
            return x + QString(w - x.length(), u' ');
        }
        return x + QString(w - x.length(), u' ');
    }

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
            return StrPart(rest.mid(open + 1, close < 0 ? -1 : close - open - 1));
        }
        return QStringLiteral("?") + Tag + QStringLiteral("?");
    }
};

}  // namespace

QString ExpandFieldTags(const QString& Template, TDataSet* DataSet, const QString& OpenTag, const QString& CloseTag,
                        const QString& NullText, bool KeepMissingTags)
{
    if (!DataSet || !DataSet->Active())
        return QString();
    if (OpenTag.isEmpty() || CloseTag.isEmpty())
        return Template;
    // One pass from left to right: inserted values are never searched again, so a value that holds a tag stays
    // text and cannot loop.
    const TTagExpander expander {DataSet, NullText, KeepMissingTags};
    QString result;
    int pos = 0;
    while (pos < Template.length()) {
        const int open = Template.indexOf(OpenTag, pos, Qt::CaseInsensitive);
        if (open < 0)
            break;
        const int start = open + OpenTag.length();
        const int close = Template.indexOf(CloseTag, start, Qt::CaseInsensitive);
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
    if (!DataSet || !DataSet->Active())
        return true;
    bool abort = false;
    SetHourGlass();
    TCursorRestorer cursor(crDefault);  // the default, not the previous cursor, as callers expect
    TBookmark stop;
    {
        TRowReader reader(DataSet);
        for (int n = 1; !abort && reader.Seek(n - 1); ++n) {
            if (OnRecord)
                OnRecord(DataSet, n, abort);
            if (abort)
                stop = DataSet->GetBookmark();
        }
    }
    if (RestorePosition || !DataSet->Active() || DataSet->IsEmpty())
        return !abort;
    if (abort && DataSet->BookmarkValid(stop)) {
        DataSet->GotoBookmark(stop);
    } else if (!abort) {
        DataSet->Last();
        DataSet->Next();
    }
    return !abort;
}

void TScanObj::ScanCallBack(TDataSet*, int, bool&)
{
    const intptr_t id = IdFld ? IdFld->AsInteger() : -1;
    L->AddObject(CaptionFld->Text(), reinterpret_cast<TObject*>(id));
}

int FillStringsFromDataSet(TField* CaptionFld, TField* IdFld, TStrings* List)
{
    List->Clear();
    if (!CaptionFld)
        return 0;
    TScanObj scan;
    scan.L = List;
    scan.CaptionFld = CaptionFld;
    scan.IdFld = IdFld;
    ScanDataSetRecords(
        CaptionFld->DataSet(), true, true,
        [&scan](TDataSet* D, int N, bool& A) { scan.ScanCallBack(D, N, A); }, true);
    return List->Count();
}

quint8 MakeFieldListOptions(bool Captions, bool OnlyVisible, bool SimpleFields, bool MemoFields, bool GraphicFields,
                            bool AllTypes, bool OnlyDataFields)
{
    return static_cast<quint8>((Captions ? floCaptions : 0) | (OnlyVisible ? floOnlyVisible : 0)
                               | (SimpleFields ? floSimpleFields : 0) | (MemoFields ? floMemoFields : 0)
                               | (GraphicFields ? floGraphicFields : 0) | (AllTypes ? floAllTypes : 0)
                               | (OnlyDataFields ? floOnlyDataFields : 0));
}

bool FieldPassesListOptions(const TField* Field, bool Visible, bool CheckVisible, int Options)
{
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
        if (FieldPassesListOptions(f, f->Visible(), true, Options))
            List->Add((Options & floCaptions) ? f->DisplayLabel() : f->FieldName());
    }
    List->EndUpdate();
    return List->Count();
}
