// What one tag yields: navigation, value tags with their formats, variables and the 26 dataset slots.
#include "report/RTFReport2.h"
#include "report/RTFReport2_Compiled.h"
#include "report/RTFReport2_Output.h"
#include "report/RTFReport2_PlainText.h"
#include "report/RTFReport2_Text.h"

#include "base/vdlg.h"
#include "base/vtool.h"
#include "platform/rtl/MaskUtils.h"
#include "platform/rtl/SysUtils.h"

#include <QRegularExpression>

namespace {

// Expansion of values that hold tags nests at most this deep.
constexpr int MaxExpansionDepth = 32;

// An uppercase slot letter, then ".", then at least one character: "A.NAME" qualifies, "a.NAME"
// and "A." do not.
bool IsFieldTag(const QString& S)
{
    return S.size() >= 3 && S.at(0) >= QLatin1Char('A') && S.at(0) <= QLatin1Char('Z') && S.at(1) == QLatin1Char('.');
}

// Cuts the format off a tag: the text after the first ":" behind the tag's parentheses (or in the whole tag).
QString SplitFormat(QString& T)
{
    int From = 0;
    const TBrackets B = SplitBrackets(T);
    if (B.Found)
        From = static_cast<int>(T.size() - B.After.size());
    const int P = static_cast<int>(T.indexOf(QLatin1Char(':'), From));
    if (P < 0)
        return QString();
    const QString Format = T.mid(P + 1);
    T = T.left(P).trimmed();
    return Format;
}

// A value tag taken apart: the tag without its format, and the width to pad and cut the value to ("<" on the left,
// ">" on the right).
struct TTextTag {
    QString Text, Format;
    int LeftWidth = 0, RightWidth = 0;
};

// A width comes first in the format and ends at the next ":"; "<10:0.00" gives LeftWidth 10 and
// format "0.00", ">8" gives RightWidth 8 and no format, and a width that is not a number counts as
// 0.
TTextTag SplitTextTag(QString T)
{
    TTextTag Tag;
    QString Format = SplitFormat(T);
    if (Format.startsWith(QLatin1Char('<')) || Format.startsWith(QLatin1Char('>'))) {
        const int Colon = static_cast<int>(Format.indexOf(QLatin1Char(':')));
        const int Width = qMax(0, Format.mid(1, Colon < 0 ? -1 : Colon - 1).trimmed().toInt());
        (Format.startsWith(QLatin1Char('<')) ? Tag.LeftWidth : Tag.RightWidth) = Width;
        Format = Colon < 0 ? QString() : Format.mid(Colon + 1);
    }
    Tag.Text = std::move(T);
    Tag.Format = std::move(Format);
    return Tag;
}

// The kinds of field whose values FieldValue shows as texts and as numbers.
bool IsTextType(TFieldType Type)
{
    return Type == ftString || Type == ftWideString || Type == ftFixedChar || Type == ftFixedWideChar;
}

bool IsNumberType(TFieldType Type)
{
    return Type == ftSmallint || Type == ftInteger || Type == ftWord || Type == ftFloat || Type == ftCurrency
        || Type == ftBCD || Type == ftAutoInc;
}

// True for every type other than the three listed, so it is only used after IsNumberType has
// accepted the field.
bool IsWholeNumberType(TFieldType Type)
{
    return Type != ftFloat && Type != ftCurrency && Type != ftBCD;
}

// How a value of Field shown with Format can be written straight into the output.
TFieldOutput OutputOf(const TField* Field, const QString& Format)
{
    if (IsTextType(Field->DataType()) && Format.isEmpty())
        return TFieldOutput::Text;
    if (IsNumberType(Field->DataType()) && dynamic_cast<const TNumericField*>(Field)
        && Format.compare(QLatin1String("label"), Qt::CaseInsensitive) != 0)
        return TFieldOutput::Number;
    return TFieldOutput::General;
}

// Neither call cuts, so the result is cut to the larger width: "ABC" with LeftWidth 5 gives "ABC
// ", and with RightWidth 2 it gives "AB".
void Justify(QString& Text, int LeftWidth, int RightWidth)
{
    if (LeftWidth <= 0 && RightWidth <= 0)
        return;
    if (LeftWidth > 0)
        Text = Text.leftJustified(LeftWidth, QLatin1Char(' '));
    if (RightWidth > 0)
        Text = Text.rightJustified(RightWidth, QLatin1Char(' '));
    Text.truncate(qMax(LeftWidth, RightWidth));
}

} // namespace

bool TRTFReport2::EvaluateTag(const QString& TagText, TTagValue& Value)
{
    // In RTF templates hex escapes are decoded first, so tags typed in the RTF text still match;
    // text of fewer than two characters is not a tag.
    const QString T = (FTxtTemplate ? TagText : DecodeHexEscapes(TagText)).trimmed();
    Value = TTagValue();
    if (T.size() < 2)
        return false;
    // Prefixes are tried in this order, so a variable whose name starts with picture, barcode or
    // defvar never reaches GetVariable. Navigation and resetcalc give true with an empty value.
    if (StartsText(QStringLiteral("next("), T))
        DataSetMove(NavigationSlot(T), mvNext);
    else if (StartsText(QStringLiteral("prev("), T))
        DataSetMove(NavigationSlot(T), mvPrior);
    else if (StartsText(QStringLiteral("first("), T))
        DataSetMove(NavigationSlot(T), mvFirst);
    else if (StartsText(QStringLiteral("last("), T))
        DataSetMove(NavigationSlot(T), mvLast);
    else if (StartsText(QStringLiteral("getbookmark("), T))
        DataSetGetBookmark(NavigationSlot(T));
    else if (StartsText(QStringLiteral("gotobookmark("), T))
        DataSetGotoBookmark(NavigationSlot(T));
    else if (StartsText(QStringLiteral("picture"), T) || StartsText(QStringLiteral("barcode"), T))
        return EvaluateTagFunction(T, QString(), Value);
    else if (T.compare(QLatin1String("resetcalc"), Qt::CaseInsensitive) == 0)
        ClearCalcFields();
    else if (StartsText(QStringLiteral("defvar"), T))
        return EvaluateTagFunction(T, QString(), Value);
    else if (T.compare(QLatin1String("listallfields"), Qt::CaseInsensitive) == 0)
        Value = {ListAllFields(), true};
    else
        return EvaluateTagText(T, Value);
    return true;
}

bool TRTFReport2::EvaluateTagText(QString T, TTagValue& Value)
{
    // The format and widths are split off before functions are recognised, so a function's own
    // argument text must not carry a ":" outside its brackets.
    const TTextTag Tag = SplitTextTag(std::move(T));
    T = Tag.Text;
    const QString& Format = Tag.Format;
    static const QString Functions[] = {QStringLiteral("seplist"), QStringLiteral("firstvalue"), QStringLiteral("case("),
                                        QStringLiteral("numtotext"), QStringLiteral("str_")};
    bool Function = false;
    for (const QString& F : Functions)
        Function = Function || StartsText(F, T);
    if (Function) {
        if (!EvaluateTagFunction(T, Format, Value))
            return false;
    } else if (T.startsWith(QLatin1Char('='))) {
        Value = FormatCalculation(T.mid(1), Format.isEmpty() ? FDefaultCalcFormat : Format);
    } else if (IsFieldTag(T)) {
        // The slot letter becomes an index: "C.NAME" reads field NAME from slot 2.
        Value = FieldTagValue(T.at(0).unicode() - 'A', T.mid(2), Format);
        Value.Data = true;
    } else {
        QString Text;
        // An unknown variable gives false, and the caller writes the tag as text.
        if (!GetVariable(T, Text))
            return false;
        // The variable's value is expanded as template text under its own name, which guards
        // against a value that holds itself.
        Value = {ExpandValue(T, Text, false), true, true};
    }
    Justify(Value.Text, Tag.LeftWidth, Tag.RightWidth);
    return true;
}

void TRTFReport2::ReadTag(TTagNode& Node) const
{
    // Parses once per tag node what can be known without data: a calculation's expression or a
    // field tag's slot and field, with format and widths.
    const QString T = (FTxtTemplate ? Node.Text : DecodeHexEscapes(Node.Text)).trimmed();
    // A field tag has a "." second, a calculation "=" first: no other kind of tag starts like them. A tag that
    // cannot be taken apart is left to EvaluateTag, which reports it when it is reached.
    const bool Calculation = T.size() >= 2 && T.at(0) == QLatin1Char('=');
    if (!Calculation && (T.size() < 2 || T.at(1) != QLatin1Char('.')))
        return;
    try {
        const TTextTag Tag = SplitTextTag(T);
        if (Calculation) {
            Node.IsCalculation = true;
            Node.Expression = Tag.Text.mid(1);
        } else if (IsFieldTag(Tag.Text)) {
            Node.IsField = true;
            Node.Slot = Tag.Text.at(0).unicode() - 'A';
            Node.FieldPart = Tag.Text.mid(2);
        } else {
            return;
        }
        Node.Format = Tag.Format;
        Node.LeftWidth = Tag.LeftWidth;
        Node.RightWidth = Tag.RightWidth;
    } catch (const Exception&) {
    }
}

bool TRTFReport2::EvaluateTag(TTagNode& Node, TTagValue& Value)
{
    if (Node.IsCalculation) {
        Value = FormatCalculation(Node.Expression, Node.Format.isEmpty() ? FDefaultCalcFormat : Node.Format);
    } else if (Node.IsField) {
        // Node.Field keeps the field found on the first record, so later records skip the lookup
        // by name.
        Value = FieldTagValue(Node.Slot, Node.FieldPart, Node.Format, &Node.Field);
        Value.Data = true;
    } else {
        return EvaluateTag(Node.Text, Value);
    }
    Justify(Value.Text, Node.LeftWidth, Node.RightWidth);
    return true;
}

void TRTFReport2::AppendFieldTag(TTagNode& Node, TReportOutput& Out)
{
    // Plain texts and numbers of a field found before go straight into the output, without the general checks
    // and copies of a value. They give what FieldTagValue gives.
    TDataSet* D = DS[Node.Slot];
    TField* Field = Node.Field.Field;
    // A field still there that belongs to the slot's dataset is the one found in it.
    if (Field && D && Field->DataSet() == D && D->Active() && !DS_eof[Node.Slot] && Node.LeftWidth == 0
        && Node.RightWidth == 0) {
        switch (Node.Field.Output) {
        case TFieldOutput::Text: {
            // A stored text without a handler to show it is written from the store's bytes.
            std::string_view Stored;
            // GetFieldUtf8 reading nothing falls back to the field's text; a null field then
            // writes nothing.
            if (!Field->OnGetText && D->GetFieldUtf8(Field, Stored))
                AppendUtf8ForOutput(Out, Stored);
            else if (!Field->IsNull())
                AppendForOutput(Out, {Field->Text(), false});
            return;
        }
        case TFieldOutput::Number: {
            const QString& F = NumberFormat(static_cast<const TNumericField*>(Field), Node.Format);
            const bool Whole = F.isEmpty() && IsWholeNumberType(Field->DataType());
            // A stored number is read from the store (null: nothing to show), any other through the field.
            qint64 Stored = 0;
            double Value = 0;
            if (Whole ? D->GetFieldInt(Field, Stored) : D->GetFieldFloat(Field, Value)) {
            } else if (Field->IsNull()) {
                return;
            } else if (Whole) {
                Stored = Field->AsLargeInt();
            } else {
                Value = Field->AsFloat();
            }
            if (Whole) {
                Out.AppendNumber(Stored);
            } else if (F.isEmpty() || FConvertScientificFormat) {
                AppendForOutput(Out, FormattedNumber(F, Value));
            } else {
                // As FormattedNumber gives it: the digits of a fixed mask written straight, others in a string kept
                // for the next number.
                char Digits[FixedFloatRoom];
                char* const End = std::end(Digits);
                // FormatFloatFixed writes backwards from End and gives the start, or null when the
                // mask is not a fixed one; FNumberText is then reused for each number to avoid a
                // new string.
                if (const char* Start = FormatFloatFixed(End, F, Value, FormatSettings)) {
                    const std::string_view Text(Start, static_cast<std::size_t>(End - Start));
                    if (FTxtTemplate)
                        Out.AppendAscii(Text);
                    else
                        AppendRTFTextUtf8(Out, Text);
                } else {
                    FormatFloatInto(FNumberText, F, Value, FormatSettings);
                    AppendTextForOutput(Out, FNumberText);
                }
            }
            return;
        }
        case TFieldOutput::General:
            break;
        }
    }
    TTagValue Value;
    // This evaluation also fills Node.Field and its output kind for the next record.
    EvaluateTag(Node, Value);
    AppendForOutput(Out, Value);
}

QString TRTFReport2::ExpandValue(const QString& Key, const QString& Text, bool DataText)
{
    // Values without tags are only escaped, and only when they are data text in an RTF template.
    if (!Text.contains(QStringLiteral("\\\\")))
        return DataText && !FTxtTemplate ? EscapeRTFText(Text, DataEncoder()) : Text;
    // A value that holds its own tag, directly or through others, would expand without end.
    if (FExpanding.contains(Key, Qt::CaseInsensitive) || FExpanding.size() >= MaxExpansionDepth)
        RaiseReportError(5, Key);
    FExpanding.push_back(Key);
    QString Result;
    try {
        Result = ProcessPlainText(Text, DataText);
    } catch (...) {
        // The name is popped on every way out, so an error does not leave it blocking later
        // expansions.
        FExpanding.pop_back();
        throw;
    }
    FExpanding.pop_back();
    // The value is one as a whole: the values in it are not marked apart.
    return MarksValues() ? WithoutValueMarks(std::move(Result)) : Result;
}

// Slots run from 0 to 25. A missing or closed dataset gives a message as the value, and a slot at
// its end gives an empty one.
TTagValue TRTFReport2::FieldTagValue(int Slot, const QString& FieldPart, const QString& Format, TFieldRef* Ref)
{
    if (Slot < 0 || Slot >= 26 || !DS[Slot])
        return {QStringLiteral("unknown dataset"), false};
    TDataSet* D = DS[Slot];
    if (!D->Active())
        return {QStringLiteral("closed dataset"), false};
    if (DS_eof[Slot])
        return TTagValue();
    try {
        // "#" gives the record number and "##" the record count; "#3" reads the field at index 3.
        if (FieldPart == QLatin1String("#"))
            return {QString::number(D->RecNo()), false};
        if (FieldPart == QLatin1String("##"))
            return {QString::number(D->RecordCount()), false};
        TField* Field = nullptr;
        bool IsIndex = false;
        const int Index = FieldPart.startsWith(QLatin1Char('#')) ? FieldPart.mid(1).toInt(&IsIndex) : 0;
        if (IsIndex) {
            if (Index < 0 || Index >= D->FieldCount())
                throw EDatabaseError(QStringLiteral("List index out of bounds (%1)").arg(Index));
            Field = D->Fields(Index);
        } else if (Ref && Ref->Field && Ref->DataSet == D) {
            Field = Ref->Field;
        } else {
            Field = D->FieldByName(FieldPart);
            // A value in another code page takes the general way.
            if (Ref)
                *Ref = {D, Field, FTxtCodePage != 0 ? TFieldOutput::General : OutputOf(Field, Format)};
        }
        TTagValue V;
        if ((Field->DataType() == ftBlob || Field->DataType() == ftGraphic) && IsPictureField(Field))
            return PictureFieldValue(Slot, Field, Format);
        V = FieldValue(Field, Format);
        // Memo and blob texts holding tags are expanded as templates under the key "A.FIELDNAME";
        // text that is not RTF is escaped between its tags, and the result counts as RTF.
        if (V.Text.contains(QStringLiteral("\\\\")) && (Field->DataType() == ftMemo || Field->DataType() == ftFmtMemo
                                                       || Field->DataType() == ftWideMemo || Field->DataType() == ftBlob))
            V = {ExpandValue(QChar(u'A' + Slot) + QLatin1Char('.') + Field->FieldName().toUpper(), V.Text, !V.Rtf), true};
        return V;
    } catch (const TReportException&) {
        throw;
    } catch (const Exception& E) {
        if (!FFieldNotFoundValue.isEmpty())
            return {FFieldNotFoundValue, false};
        return {QLatin1Char('?') + FieldPart + QLatin1Char('?') + E.Message() + QLatin1Char('?'), false};
    }
}

TTagValue TRTFReport2::FieldValue(TField* Field, const QString& Format)
{
    // "label" gives the display label, even for a null field.
    if (Format.compare(QLatin1String("label"), Qt::CaseInsensitive) == 0)
        return {Field->DisplayLabel(), false};
    if (Field->IsNull())
        return TTagValue();
    // An explicit format wins, then the field's own display setting, then the report default.
    const auto Pick = [&Format](const QString& Display, const QString& Default) {
        return !Format.isEmpty() ? Format : (!Display.isEmpty() ? Display : Default);
    };
    if (IsTextType(Field->DataType())) {
        if (Format.isEmpty())
            return {Field->Text(), false};
        if (Format == QLatin1String("|*"))
            return {FTxtTemplate ? Field->AsString().replace(QLatin1Char('\\'), QStringLiteral("\\\\")) : Field->AsString(), false};
        // Any other format is a mask: "000-000" is applied as "000-000;0;".
        return {FormatMaskText(Format + QStringLiteral(";0;"), Field->AsString()), false};
    }
    if (IsNumberType(Field->DataType())) {
        const QString& F = NumberFormat(dynamic_cast<const TNumericField*>(Field), Format);
        if (F.isEmpty() && IsWholeNumberType(Field->DataType()))
            return {QString::number(Field->AsLargeInt()), false}; // the general form of a whole number, quicker
        return FormattedNumber(F, Field->AsFloat());
    }
    switch (Field->DataType()) {
    case ftBoolean: {
        const auto* Boolean = dynamic_cast<const TBooleanField*>(Field);
        const QString F = Pick(Boolean ? Boolean->DisplayValues() : QString(), FDefaultBooleanFormat);
        // The format holds the true text before ";" and the false text after it: "Yes;No" gives
        // "Yes" or "No". Without ";" the field's own text is used.
        const int P = static_cast<int>(F.indexOf(QLatin1Char(';')));
        if (P < 0)
            return {Field->Text(), false};
        return {Field->AsBoolean() ? F.left(P) : F.mid(P + 1), false};
    }
    case ftDate:
    case ftTime:
    case ftDateTime:
    case ftTimeStamp: {
        const auto* DateTime = dynamic_cast<const TDateTimeField*>(Field);
        const bool IsTime = Field->DataType() == ftTime;
        // Time fields fall back to the default time format, all other date and time types to the
        // default date format.
        const QString F = Pick(DateTime ? DateTime->DisplayFormat() : QString(), IsTime ? FDefaultTimeFormat : FDefaultDateFormat);
        if (!F.isEmpty())
            return {FormatDateTime(F, Field->AsDateTime()), false};
        if (Field->DataType() == ftDate)
            return {DateToStr(Field->AsDateTime()), false};
        if (IsTime)
            return {TimeToStr(Field->AsDateTime()), false};
        return {DateTimeToStr(Field->AsDateTime()), false};
    }
    case ftMemo:
    case ftFmtMemo:
    case ftWideMemo:
    case ftBlob:
    case ftGraphic: {
        bool Rtf = false;
        const QString Text = FormatMemo(Field->AsString(), Format, Rtf);
        return {Text, Rtf};
    }
    default:
        return {Field->Text(), false};
    }
}

TTagValue TRTFReport2::FormattedNumber(const QString& Format, double Value) const
{
    // An empty format uses the general float form; either result goes through ConvertScientific.
    return ConvertScientific(Format.isEmpty() ? FloatToStr(Value) : FormatFloat(Format, Value));
}

QString TRTFReport2::FormatMemo(const QString& Text, const QString& Format, bool& Rtf)
{
    TMemoFormat Kind = FDefaultMemoFormat;
    if (Format.compare(QLatin1String("plain"), Qt::CaseInsensitive) == 0)
        Kind = mfPlain;
    else if (Format.compare(QLatin1String("rtf"), Qt::CaseInsensitive) == 0)
        Kind = mfRTF;
    else if (Format.compare(QLatin1String("rtfline"), Qt::CaseInsensitive) == 0)
        Kind = mfRTFLine;
    else if (Format.compare(QLatin1String("text"), Qt::CaseInsensitive) == 0)
        Kind = mfText;
    // Auto-detection looks for the paragraph control word in any case: present means RTF, absent
    // means plain text.
    if (Kind == mfAutoDetect)
        Kind = Text.contains(QStringLiteral("\\par "), Qt::CaseInsensitive) ? mfRTF : mfText;
    QString S = Text;
    Rtf = false;
    if (Kind == mfPlain) {
        try {
            S = RTFToPlainText(S);
        } catch (const Exception& E) {
            // The error is shown to the user and then raised again, so the report still stops.
            MessageAbout(QStringLiteral("Report"), diError, btnOk, {QStringLiteral("RTF to PlainText error: ") + E.Message()});
            throw;
        }
        if (S.endsWith(QStringLiteral("\r\n")))
            S.chop(2);
    } else if (Kind == mfRTF || Kind == mfRTFLine) {
        DeleteCRLF(S);
        static const QRegularExpression ViewKind(QStringLiteral("\\\\viewkind[0-9]"));
        S.remove(ViewKind);
        // The memo counts as RTF only in RTF templates; text templates get its raw RTF as text.
        Rtf = !FTxtTemplate;
    }
    while (S.endsWith(QChar(0)))
        S.chop(1);
    if (Kind == mfRTFLine) {
        // Only the last paragraph mark is removed, 5 characters; "Hello\par " ends as "Hello".
        const int P = static_cast<int>(S.lastIndexOf(QStringLiteral("\\par "), -1, Qt::CaseInsensitive));
        if (P >= 0)
            S.remove(P, 5);
    }
    // Pairs are applied in list order without case, so a later pair sees the output of earlier
    // ones; "<TAB>" stands for a tab on either side, and empty names are skipped.
    for (int i = 0; i < FMemoReplaces->Count(); ++i) {
        const QString Old = FMemoReplaces->Names(i).replace(QStringLiteral("<TAB>"), QStringLiteral("\t"));
        if (Old.isEmpty())
            continue;
        const QString New = FMemoReplaces->ValueFromIndex(i).replace(QStringLiteral("<TAB>"), QStringLiteral("\t"));
        S.replace(Old, New, Qt::CaseInsensitive);
    }
    return S;
}

bool TRTFReport2::GetVariable(const QString& Name, QString& Value)
{
    // Value starts as the name, so an unfound name comes back unchanged.
    Value = Name;
    bool Found = false;
    const int i = FVariables->IndexOfName(Name);
    if (i >= 0) {
        Value = FVariables->ValueFromIndex(i);
        Found = true;
    } else if (OnUserCalcParams) {
        const TBrackets B = SplitBrackets(Name);
        if (!B.After.trimmed().isEmpty())
            RaiseReportError(5, Name);
        QVariantList Args;
        QString Rest = B.Inner;
        while (!Rest.trimmed().isEmpty()) {
            const QString Arg = CutToken(Rest, QStringLiteral(";"), false).trimmed();
            if (!Arg.isEmpty())
                Args << UserCalcArgument(Arg);
        }
        QVariant Result = QString();
        OnUserCalcParams(this, B.Before.trimmed(), Args, Result, Found);
        if (Found)
            Value = Result.toString();
    } else if (OnUserCalc) {
        // OnUserCalc gets the name in Value and may replace it; when it finds nothing, Value is
        // set back to the name.
        OnUserCalc(this, Value, Found);
        if (!Found)
            Value = Name;
    }
    return Found;
}

QVariant TRTFReport2::UserCalcArgument(const QString& Arg)
{
    // Quoted text is passed without quotes; a field of an active slot gives its value; a number
    // gives a double; anything else is passed as written.
    if (IsQuotedText(Arg))
        return Unquoted(Arg);
    if (IsFieldTag(Arg) && DataSetActive(Arg.at(0).unicode() - 'A')) {
        if (TField* Field = DS[Arg.at(0).unicode() - 'A']->FindField(Arg.mid(2)))
            return Field->Value();
    }
    double Number = 0;
    if (TryTextToNumber(Arg, Number))
        return Number;
    return Arg;
}

bool TRTFReport2::IsPictureField(TField* Field) const
{
    // A blob is shown as a picture when a variable named after the field is "image", without case.
    return Field->DataType() == ftGraphic
        || FVariables->Values(Field->FieldName()).compare(QLatin1String("image"), Qt::CaseInsensitive) == 0;
}

QString TRTFReport2::ListAllFields() const
{
    // Dataset and field names are escaped only for RTF templates.
    const auto Escape = [this](const QString& S) { return FTxtTemplate ? S : EscapeRTFText(S); };
    QString Result;
    for (int Slot = 0; Slot < 26; ++Slot) {
        if (!DS[Slot])
            continue;
        Result += LineBreak() + QChar(u'A' + Slot) + QStringLiteral(" (") + Escape(DS[Slot]->Name()) + QLatin1Char(')') + LineBreak();
        for (int i = 0; i < DS[Slot]->FieldCount(); ++i)
            Result += Escape(DS[Slot]->Fields(i)->FieldName()) + QStringLiteral("; ");
    }
    return Result + LineBreak();
}

int TRTFReport2::ParseDataSetToken(const QString& Token) const
{
    // The letter comes from the brackets; empty brackets give -1, and more than one letter or one
    // outside A to Z raises error 2.
    const QString Letter = SplitBrackets(Token).Inner.trimmed().toUpper();
    if (Letter.isEmpty())
        return -1;
    if (Letter.size() > 1 || Letter.at(0) < QLatin1Char('A') || Letter.at(0) > QLatin1Char('Z'))
        RaiseReportError(2, Token);
    return Letter.at(0).unicode() - 'A';
}

int TRTFReport2::NavigationSlot(const QString& Token) const
{
    // A navigation function needs a slot: next() names none.
    const int Slot = ParseDataSetToken(Token);
    if (Slot < 0)
        RaiseReportError(2, Token);
    return Slot;
}

void TRTFReport2::DataSetGetBookmark(int Slot)
{
    // One bookmark per slot; a later getbookmark on the same slot replaces it.
    if (DataSetActive(Slot))
        DS_Bookmarks[Slot] = DS[Slot]->GetBookmark();
}

void TRTFReport2::DataSetGotoBookmark(int Slot)
{
    // Does nothing when the slot is inactive or has no stored bookmark.
    if (!DataSetActive(Slot) || DS_Bookmarks[Slot].isEmpty())
        return;
    DS[Slot]->GotoBookmark(DS_Bookmarks[Slot]);
    // The end flag is refreshed after the jump, so field tags read the record it lands on.
    DS_eof[Slot] = DS[Slot]->Eof();
}

void TRTFReport2::FreeBookmarks()
{
    for (TBookmark& B : DS_Bookmarks)
        B.clear();
}
