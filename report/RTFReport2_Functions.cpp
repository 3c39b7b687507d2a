// The tag functions: lists, the first value, case, variables defined by the template, amounts in words and the
// str_ text functions. Pictures and barcodes are in RTFReport2_Pictures.cpp.
#include "report/RTFReport2.h"
#include "report/RTFReport2_Pictures.h"
#include "report/RTFReport2_Text.h"

#include "base/vstring.h"
#include "base/vtool.h"
#include "platform/rtl/SysUtils.h"
#include "report/NumToText.h"

namespace {

// S cut at every Sep outside quotes, parentheses and square brackets.
QStringList SplitOutside(QString S, QChar Sep)
{
    // Each Sep that PosOutside finds outside quotes and brackets closes a piece, and the search
    // goes on in what follows it. For example, "a,(b,c),d" cut at ',' gives "a", "(b,c)" and "d".
    QStringList Pieces;
    for (;;) {
        const int P = PosOutside(Sep, S);
        if (P < 0)
            break;
        Pieces << S.left(P);
        S.remove(0, P + 1);
    }
    // What follows the last Sep is always added, so a text without Sep gives one piece and an
    // empty text gives one empty piece. Callers such as Case rely on this to read the first piece.
    return Pieces << S;
}

// A quoted argument of a str_ function: without its double quotes; a text in single quotes inside them is taken
// as it stands, any other has "<TAB>" for a tab.
QString LiteralArgument(const QString& Arg)
{
    // The first and last characters are dropped unchecked, so callers pass only texts that
    // IsQuotedText accepted.
    QString S = Arg.mid(1, Arg.size() - 2);
    if (S.startsWith(QLatin1Char('\''))) {
        S.remove(0, 1);
        if (S.endsWith(QLatin1Char('\'')))
            S.chop(1);
        return S;
    }
    return S.replace(QStringLiteral("<TAB>"), QStringLiteral("\t"));
}

// 1-based position of Sub in S from the 1-based From; 0 when absent or Sub is empty.
int PosFrom(const QString& Sub, const QString& S, int From, Qt::CaseSensitivity Cs)
{
    if (Sub.isEmpty())
        return 0;
    // PosText and indexOf both take a 0-based start and give -1 when absent, which the +1 turns
    // into 0. For example, "b" in "abc" from 1 is found at 1 and gives 2.
    const int P = Cs == Qt::CaseInsensitive ? PosText(Sub, S, From - 1) : static_cast<int>(S.indexOf(Sub, From - 1));
    return P + 1;
}

QString ProperCase(const QString& S)
{
    // Everything is lowered first, then the first character and each one after a space is raised.
    // For example, "hELLO wORLD" gives "Hello World"; tabs and other separators do not start a
    // word.
    QString Result = S.toLower();
    for (int i = 0; i < Result.size(); ++i) {
        if (i == 0 || Result.at(i - 1) == QLatin1Char(' '))
            Result[i] = Result.at(i).toUpper();
    }
    return Result;
}

} // namespace

// Each function tag gets its own instance in EvaluateTagFunction; it holds nothing but the report,
// through which nested tags, conditions and variables are reached.
class TTagFunctions {
public:
    explicit TTagFunctions(TRTFReport2& Report) : R(Report) {}

    TTagValue SepList(const QString& Args);
    TTagValue FirstValue(const QString& Args);
    TTagValue Case(const QString& Args);
    void DefVar(const QString& T, const QString& Args);
    TTagValue NumToText(const QString& Arg, const QString& Format);
    TTagValue StrFunction(const QString& T);

private:
    // S evaluated as a tag; a text that no tag handles stands as written.
    TTagValue Tag(const QString& S);
    // A value as RTF (or as it is in a text template).
    QString AsTemplateText(const TTagValue& V) const;
    TTagValue StrFunctionOf(const QString& T);
    int Position(const QString& Arg);
    TTagValue StrPart(const TTagValue& Text, QString& Rest, Qt::CaseSensitivity Cs);
    TTagValue OldOrNew(const QString& Arg);

    TRTFReport2& R;
};

TTagValue TTagFunctions::Tag(const QString& S)
{
    TTagValue V;
    if (!R.EvaluateTag(S, V))
        V = {S, false};
    return V;
}

QString TTagFunctions::AsTemplateText(const TTagValue& V) const
{
    return R.FTxtTemplate || V.Rtf ? V.Text : EscapeRTFText(V.Text, R.ValueEncoder(V));
}

TTagValue TTagFunctions::SepList(const QString& Args)
{
    QString Rest = Args;
    QString Separator;
    const int Q1 = static_cast<int>(Rest.indexOf(QLatin1Char('"')));
    const int Q2 = Q1 < 0 ? -1 : static_cast<int>(Rest.indexOf(QLatin1Char('"'), Q1 + 1));
    // Only the first pair of double quotes anywhere in Args is the separator, and it is cut out
    // before splitting. For example, `", ", name, city` leaves ", name, city", whose first piece
    // is empty. With no pair the values are joined with nothing.
    if (Q2 > Q1) {
        // "*|" stands for a backslash, which a word processor would double in the tag.
        Separator = Rest.mid(Q1 + 1, Q2 - Q1 - 1).replace(QStringLiteral("*|"), QStringLiteral("\\"));
        Rest.remove(Q1, Q2 - Q1 + 1);
    }
    QStringList Values;
    bool Data = false;
    const QStringList Pieces = SplitOutside(Rest, QLatin1Char(','));
    for (int i = 0; i < Pieces.size(); ++i) {
        const QString Piece = Pieces.at(i).trimmed();
        // An empty first piece is the gap the separator left and is skipped; a later empty piece
        // ends the list.
        if (Piece.isEmpty()) {
            if (i == 0)
                continue;
            break;
        }
        const TTagValue V = Tag(Piece);
        // Empty values are left out, so no separators stand doubled. Their Data flag still counts.
        if (!V.Text.isEmpty())
            Values << AsTemplateText(V);
        Data = Data || V.Data;
    }
    // The result is marked as RTF because each value was already escaped by AsTemplateText.
    return {Values.join(Separator), true, Data};
}

TTagValue TTagFunctions::FirstValue(const QString& Args)
{
    // An empty piece ends the search. When no piece gives a non-empty text, the result is an empty
    // value.
    for (const QString& Raw : SplitOutside(Args, QLatin1Char(','))) {
        const QString Piece = Raw.trimmed();
        if (Piece.isEmpty())
            break;
        const TTagValue V = Tag(Piece);
        if (!V.Text.isEmpty())
            return V;
    }
    return TTagValue();
}

TTagValue TTagFunctions::Case(const QString& Args)
{
    // The subject is the first piece, untrimmed, and each branch is "condition, value". For
    // example, "status; ='A', Active; #ELSE#, Other" evaluates the condition "status ='A'".
    const QStringList Pieces = SplitOutside(Args, QLatin1Char(';'));
    const QString Subject = Pieces.first();
    for (int i = 1; i < Pieces.size(); ++i) {
        const QString& Piece = Pieces.at(i);
        // A blank branch ends the list, a branch with a blank condition is passed over, and the
        // first branch that holds wins. A branch without a comma gives the value of an empty tag.
        if (Piece.trimmed().isEmpty())
            break;
        const int Comma = PosOutside(QLatin1Char(','), Piece);
        const QString Condition = Comma < 0 ? Piece : Piece.left(Comma);
        if (Condition.trimmed().isEmpty())
            continue;
        if (SameText(Condition.trimmed(), QStringLiteral("#ELSE#")) || R.EvaluateCondition(Subject + Condition))
            return Tag(Comma < 0 ? QString() : Piece.mid(Comma + 1).trimmed());
    }
    return TTagValue();
}

void TTagFunctions::DefVar(const QString& T, const QString& Args)
{
    QString Rest = Args;
    QString Name, Value;
    try {
        // A report error keeps its own text; any other failure to cut the arguments becomes report
        // error 5 naming the whole tag.
        Name = CutArgument(Rest, QLatin1Char(','));
        Value = CutArgument(Rest, QLatin1Char(','));
    } catch (const TReportException&) {
        throw;
    } catch (const Exception&) {
        RaiseReportError(5, T);
    }
    if (Name.isEmpty())
        return;
    // An unquoted value is evaluated as a tag. A quoted or empty value has every double quote
    // removed, not only the outer ones.
    if (!Value.isEmpty() && !IsQuotedText(Value))
        Value = Tag(Value).Text;
    else
        Value.remove(QLatin1Char('"'));
    TStrings* Variables = R.FVariables.get();
    // The lookup is repeated after each delete, so every earlier entry of the name goes before the
    // new one is added at the end.
    for (int i = Variables->IndexOfName(Name); i >= 0; i = Variables->IndexOfName(Name))
        Variables->Delete(i);
    Variables->Add(Name + QLatin1Char('=') + Value);
}

TTagValue TTagFunctions::NumToText(const QString& Arg, const QString& Format)
{
    const QString V = Arg.trimmed();
    QString Text;
    if (IsQuotedText(V)) {
        Text = Unquoted(V);
    } else {
        TTagValue Value;
        // A value no tag handles is shown between question marks, as is a text StrToFloat cannot
        // read.
        if (!R.EvaluateTag(V, Value))
            return {QLatin1Char('?') + V + QLatin1Char('?'), false};
        Text = Value.Text;
    }
    Text = RemoveThousandSeparators(Text);
    if (Text.isEmpty())
        return TTagValue();
    // Format is split at ';'. The third part picks the language: empty, missing or "CZ" gives
    // Czech, anything else English. The first two parts go to the converter unchanged.
    const QStringList Parts = Format.split(QLatin1Char(';'));
    const auto Part = [&Parts](int i) { return i < Parts.size() ? Parts.at(i).trimmed() : QString(); };
    try {
        const double Number = StrToFloat(Text);
        const QString Language = Part(2);
        if (Language.isEmpty() || SameText(Language, QStringLiteral("CZ")))
            return {NumToTextCZ(QStringLiteral(" "), Part(0), Part(1), Number), false};
        return {NumToTextEN(QStringLiteral(" "), Part(0), Part(1), Number), false};
    } catch (const Exception&) {
        return {QLatin1Char('?') + Text + QLatin1Char('?'), false};
    }
}

TTagValue TTagFunctions::StrFunction(const QString& T)
{
    try {
        return StrFunctionOf(T);
    } catch (const TReportException&) {
        throw;
    } catch (const Exception& E) {
        RaiseReportError(4, T + QStringLiteral("; ")
                                + LoadResString(TResText::IncorrectTag).replace(QStringLiteral("%s"), E.Message()));
    }
}

TTagValue TTagFunctions::StrFunctionOf(const QString& T)
{
    const TBrackets B = SplitBrackets(T);
    // Anything after the closing bracket is an error.
    if (!B.After.trimmed().isEmpty())
        throw Exception(B.After.trimmed());
    const QString Name = B.Before.trimmed();
    QString Rest = B.Inner;
    // The first argument is always evaluated as a tag, and the result keeps its RTF and data
    // flags.
    const TTagValue Text = Tag(CutArgument(Rest, QLatin1Char(',')));
    TTagValue Result {QString(), Text.Rtf, Text.Data};
    if (SameText(Name, QStringLiteral("str_part"))) {
        Result = StrPart(Text, Rest, Qt::CaseInsensitive);
    } else if (SameText(Name, QStringLiteral("str_partcs"))) {
        Result = StrPart(Text, Rest, Qt::CaseSensitive);
    } else if (SameText(Name, QStringLiteral("str_replace")) || SameText(Name, QStringLiteral("str_replacecs"))) {
        const Qt::CaseSensitivity Cs = SameText(Name, QStringLiteral("str_replace")) ? Qt::CaseInsensitive : Qt::CaseSensitive;
        Result.Text = Text.Text;
        // Pairs are applied in order, so a later pair sees what earlier ones wrote. Each side is a
        // literal when quoted and a tag otherwise, and an empty old text is passed over.
        while (!Rest.isEmpty()) {
            const QString Old = OldOrNew(CutArgument(Rest, QLatin1Char(','))).Text;
            const TTagValue New = OldOrNew(CutArgument(Rest, QLatin1Char(',')));
            if (!Old.isEmpty())
                Result.Text.replace(Old, New.Text, Cs);
            Result.Data = Result.Data || New.Data;
        }
    } else if (SameText(Name, QStringLiteral("str_upper"))) {
        Result.Text = Text.Text.toUpper();
    } else if (SameText(Name, QStringLiteral("str_lower"))) {
        Result.Text = Text.Text.toLower();
    } else if (SameText(Name, QStringLiteral("str_proper"))) {
        Result.Text = ProperCase(Text.Text);
    } else if (SameText(Name, QStringLiteral("str_trim"))) {
        Result.Text = Trim(Text.Text);
    } else {
        throw Exception(Name);
    }
    // Unused arguments are an error, as is an unknown name.
    if (!Rest.isEmpty())
        throw Exception(Rest);
    return Result;
}

int TTagFunctions::Position(const QString& Arg)
{
    bool Ok = false;
    // Only a decimal integer is accepted; the conversion error becomes report error 4 in
    // StrFunction.
    const int N = Arg.toInt(&Ok, 10);
    if (!Ok)
        throw EConvertError(QStringLiteral("\"%1\" is not a valid integer value").arg(Arg));
    return N;
}

TTagValue TTagFunctions::StrPart(const TTagValue& Text, QString& Rest, Qt::CaseSensitivity Cs)
{
    const QString& S = Text.Text;
    const QString FromArg = CutArgument(Rest, QLatin1Char(','));
    const QString ToArg = CutArgument(Rest, QLatin1Char(','));
    int From = 0;
    // The end marker is looked for after the start marker, so that the two may be the same text.
    int SearchFrom = 0;
    if (IsQuotedText(FromArg)) {
        const QString Marker = LiteralArgument(FromArg);
        From = PosFrom(Marker, S, 1, Cs);
        SearchFrom = From + static_cast<int>(Marker.size());
    } else {
        From = Position(FromArg);
        SearchFrom = From;
    }
    int Count = 0;
    if (IsQuotedText(ToArg)) {
        // A missing start marker gives From 0, which skips the search and yields an empty text.
        const int To = From < 1 ? 0 : PosFrom(LiteralArgument(ToArg), S, SearchFrom, Cs);
        if (To < 1)
            return {QString(), Text.Rtf, Text.Data};
        // The start marker is kept and the end marker left out. For example, in "a[b]c" with "["
        // and "]", From is 2 and SearchFrom 3, To is 4 and Count 2, giving "[b". A number instead
        // is a count of characters, not an end.
        Count = To - From;
    } else {
        Count = Position(ToArg);
    }
    // A position or count below 1 gives an empty text, not an error.
    if (From < 1 || Count < 1)
        return {QString(), Text.Rtf, Text.Data};
    return {S.mid(From - 1, Count), Text.Rtf, Text.Data};
}

TTagValue TTagFunctions::OldOrNew(const QString& Arg)
{
    // A quoted argument is taken literally and carries neither the RTF nor the data flag.
    return IsQuotedText(Arg) ? TTagValue {LiteralArgument(Arg)} : Tag(Arg);
}

// The tag functions; a function tag is always handled.
bool TRTFReport2::EvaluateTagFunction(const QString& T, const QString& Format, TTagValue& Value)
{
    TTagFunctions F(*this);
    // Reset first, so defvar, which sets nothing, gives an empty value.
    Value = TTagValue();
    // Prefixes are tried in this order, and "case(" includes its bracket. Anything else is left to
    // the caller's other tag handlers by returning false.
    if (StartsText(QStringLiteral("picture"), T))
        Value = PictureTag(*this, T);
    else if (StartsText(QStringLiteral("barcode"), T))
        Value = BarcodeTag(*this, T);
    else if (StartsText(QStringLiteral("defvar"), T))
        F.DefVar(T, SplitBrackets(T).Inner);
    else if (StartsText(QStringLiteral("seplist"), T))
        Value = F.SepList(SplitBrackets(T).Inner);
    else if (StartsText(QStringLiteral("firstvalue"), T))
        Value = F.FirstValue(SplitBrackets(T).Inner);
    else if (StartsText(QStringLiteral("case("), T))
        Value = F.Case(SplitBrackets(T).Inner);
    else if (StartsText(QStringLiteral("numtotext"), T))
        Value = F.NumToText(SplitBrackets(T).Inner, Format);
    else if (StartsText(QStringLiteral("str_"), T))
        Value = F.StrFunction(T);
    else
        return false;
    return true;
}
