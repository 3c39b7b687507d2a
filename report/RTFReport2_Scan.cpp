// Expansion of a template: plain pieces, scan blocks over datasets and conditional blocks.
#include "report/RTFReport2.h"
#include "report/RTFReport2_Text.h"


namespace {

const QString TagDelim = QStringLiteral("\\\\");

// A scan without a dataset repeats until its while or maxrows ends it; past this many rows it is a template error.
constexpr int MaxRowsWithoutDataSet = 100000;

bool IsSkippedTagText(const QString& T)
{
    return T.startsWith(QLatin1Char('#')) || T.startsWith(QLatin1Char('*')) || T.startsWith(QLatin1Char('@'))
        || T.size() > 250;
}

// Splits a scan's opening tag at ";" outside quotes and parentheses, so that sep(; ) and quoted texts survive.
QStringList SplitOptions(QString Tag)
{
    QStringList Tokens;
    for (;;) {
        const int P = PosOutside(QLatin1Char(';'), Tag);
        const QString Token = (P < 0 ? Tag : Tag.left(P)).trimmed();
        if (Token.isEmpty())
            break;
        Tokens << Token;
        if (P < 0)
            break;
        Tag = Tag.mid(P + 1);
    }
    return Tokens;
}

// Position of Marker at nesting level 0 of Open/End blocks in Text, from From; -1 when absent.
int PosAtLevel0(const QString& Marker, const QString& Open, const QString& End, const QString& Text, int From)
{
    int Depth = 0;
    int Pos = From;
    for (;;) {
        const int M = PosText(Marker, Text, Pos);
        const int O = PosText(Open, Text, Pos);
        const int E = PosText(End, Text, Pos);
        if (M < 0)
            return -1;
        if (O >= 0 && O < M && (E < 0 || O < E)) {
            ++Depth;
            Pos = O + static_cast<int>(Open.size());
        } else if (E >= 0 && E < M) {
            --Depth;
            Pos = E + static_cast<int>(End.size());
        } else if (Depth == 0) {
            return M;
        } else {
            Pos = M + static_cast<int>(Marker.size());
        }
    }
}

// Appends without copying a whole expansion into an empty result.
void Append(QString& Result, QString&& Text)
{
    if (Result.isEmpty())
        Result = std::move(Text);
    else
        Result += Text;
}

} // namespace

QString TRTFReport2::LineBreak() const
{
    return FTxtTemplate ? QStringLiteral("\r\n") : QStringLiteral("\\par ");
}

QString TRTFReport2::PageBreak() const
{
    return FTxtTemplate ? QStringLiteral("\f\r") : QStringLiteral("\\page ");
}

QString TRTFReport2::EncodeForOutput(const TTagValue& Value) const
{
    if (FTxtTemplate)
        return Value.Text;
    return Value.Rtf ? EncodeRTFUnicode(Value.Text) : EscapeRTFText(Value.Text);
}

QString TRTFReport2::ProcessBody(QString Text)
{
    QString Result;
    while (!Text.isEmpty()) {
        ProcessMessages();
        CheckAborted();
        ShowProgress();
        const int P1 = PosText(QStringLiteral("\\\\scan"), Text);
        const int P2 = PosText(QStringLiteral("\\\\iif"), Text);
        if (P2 < 0 || (P1 >= 0 && P1 <= P2)) {
            Append(Result, ProcessPlainText(P1 < 0 ? Text : Text.left(P1)));
            Text = P1 < 0 ? QString() : Text.mid(P1);
            if (!Text.isEmpty())
                Append(Result, ProcessScan(Text));
        } else {
            Append(Result, ProcessPlainText(Text.left(P2)));
            Text = Text.mid(P2);
            ProcessConditions(true, false, Text);
        }
    }
    return Result;
}

QString TRTFReport2::ProcessPlainText(QString Text, bool DataText)
{
    ProcessConditions(true, true, Text);
    // Text from data is not RTF: what stands between its tags is escaped like any value.
    const bool EscapeLiterals = DataText && !FTxtTemplate;
    const auto Literal = [EscapeLiterals](const QString& S) { return EscapeLiterals ? EscapeRTFText(S) : S; };
    QString Out;
    int Pos = 0;
    for (;;) {
        int P = Pos;
        QString T = FindTag(TagDelim, TagDelim, Text, P, false);
        if (P < 0)
            break;
        const int TagEnd = P + 4 + static_cast<int>(T.size());
        TTagValue Value;
        QString Ctrl;
        bool Handled = false;
        if (!IsSkippedTagText(T)) {
            if (!FTxtTemplate && !DataText)
                Ctrl = ExtractControlWords(T);
            Handled = EvaluateTag(T, Value);
        }
        if (Handled) {
            Out += Literal(Text.mid(Pos, P - Pos));
            Out += EncodeForOutput(Value);
            Out += Ctrl;
            Pos = TagEnd;
        } else {
            Out += Literal(Text.mid(Pos, P + 2 - Pos));
            Pos = P + 2;
        }
    }
    Out += Literal(Text.mid(Pos));
    return Out;
}

QString TRTFReport2::ProcessScan(QString& Text)
{
    QString Tag;
    const TScanInfo SI = ParseScanHeader(Text, Tag);
    const QString Letter = SI.DSindex < 0 ? QString() : SI.DS;
    const QString EndMarker = QStringLiteral("\\\\endscan(") + Letter + QStringLiteral(")\\\\");
    const int PEnd = PosText(EndMarker, Text);
    if (PEnd < 0)
        RaiseReportError(3, EndMarker);
    QString Body = Text.left(PEnd);
    Text = Text.mid(PEnd + EndMarker.size());
    SkipLeadingBreak(Text, true, FTxtTemplate);

    if (SI.DSindex >= 0 && !SI.NoFirst)
        DataSetMove(SI.DSindex, mvFirst);
    if (SI.NoIfEmpty && !DataSetNotEof(SI.DSindex))
        return QString();

    QString Result;
    const QString Entry = QStringLiteral("\\\\scanentry(") + Letter + QStringLiteral(")\\\\");
    const int PEntry = PosText(Entry, Body);
    if (PEntry >= 0) {
        const QString Header = Body.left(PEntry);
        Body = Body.mid(PEntry + Entry.size());
        SkipLeadingBreak(Body, false, FTxtTemplate);
        Append(Result, ProcessBody(Header));
    }
    QString Footer;
    const QString FooterMarker = QStringLiteral("\\\\scanfooter(") + Letter + QStringLiteral(")\\\\");
    const int PFooter = PosText(FooterMarker, Body);
    if (PFooter >= 0) {
        Footer = Body.mid(PFooter + FooterMarker.size());
        Body = Body.left(PFooter);
        SkipLeadingBreak(Footer, false, FTxtTemplate);
    }

    QString S;
    int N = 0;
    int Passes = 0;
    for (;;) {
        if (!DataSetNotEof(SI.DSindex))
            break;
        if (!SI.WhileCond.isEmpty() && !EvaluateCondition(SI.WhileCond))
            break;
        if (SI.SkipCond.isEmpty() || !EvaluateCondition(SI.SkipCond)) {
            if (SI.MaxRows >= 1 && N >= SI.MaxRows)
                break;
            ++N;
            Result += S;
            UpdateCalcFields(SI.DSindex);
            Append(Result, ProcessBody(Body));
            S = SI.Sep;
            if (SI.NewPage)
                S += PageBreak();
            else if (SI.NewCol)
                S += QStringLiteral("\\column ");
            else if (SI.NewPar)
                S += LineBreak();
            else if (SI.NewLine)
                S += QStringLiteral("\\line ");
        }
        if (SI.DSindex >= 0) {
            if (!DataSetMove(SI.DSindex, mvNext))
                break;
        } else if (++Passes >= MaxRowsWithoutDataSet) {
            RaiseReportError(5, Tag);
        }
    }
    if (SI.MinRows > MaxRowsWithoutDataSet)
        RaiseReportError(5, Tag);
    while (N < SI.MinRows) {
        ++N;
        Result += S;
        Result += ProcessBody(Body);
    }
    Append(Result, ProcessBody(Footer));
    return Result;
}

TScanInfo TRTFReport2::ParseScanHeader(QString& Text, QString& Tag)
{
    TScanInfo SI;
    int Pos = 0;
    Tag = FindTag(TagDelim, TagDelim, Text, Pos, true);
    const QStringList Tokens = SplitOptions(Tag);
    if (!Tokens.isEmpty()) {
        const QString Letter = SplitBrackets(Tokens.first()).Inner.trimmed().toUpper();
        if (!Letter.isEmpty()) {
            if (Letter.size() > 1 || Letter.at(0) < QLatin1Char('A') || Letter.at(0) > QLatin1Char('Z'))
                RaiseReportError(2, Tokens.first());
            SI.DS = Letter;
            SI.DSindex = Letter.at(0).unicode() - 'A';
        }
    }
    for (int i = 1; i < Tokens.size(); ++i) {
        const TBrackets B = SplitBrackets(Tokens.at(i));
        const QString Name = B.Before.trimmed();
        if (!B.After.trimmed().isEmpty() || Name.isEmpty())
            RaiseReportError(5, Tag);
        const QString Arg = B.Inner.trimmed();
        const auto Is = [&Name](const char* Option) { return Name.compare(QLatin1String(Option), Qt::CaseInsensitive) == 0; };
        if (Is("while"))
            SI.WhileCond = Arg;
        else if (Is("skipif"))
            SI.SkipCond = Arg;
        else if (Is("sep"))
            SI.Sep = B.Inner;
        else if (Is("newline"))
            SI.NewLine = true;
        else if (Is("newpar"))
            SI.NewPar = true;
        else if (Is("newcol"))
            SI.NewCol = true;
        else if (Is("newpage"))
            SI.NewPage = true;
        else if (Is("noifempty"))
            SI.NoIfEmpty = true;
        else if (Is("nofirst"))
            SI.NoFirst = true;
        else if (Is("calc"))
            DefineCalcFields(SI.DSindex, Arg);
        else if (Is("minrows"))
            SI.MinRows = qMax(0, Arg.toInt());
        else if (Is("maxrows"))
            SI.MaxRows = qMax(0, Arg.toInt());
        else
            RaiseReportError(5, Tag);
    }
    SkipLeadingBreak(Text, true, FTxtTemplate);
    return SI;
}

void TRTFReport2::ProcessConditions(bool Inline, bool Repeat, QString& Text)
{
    const QString Open = Inline ? QStringLiteral("\\\\iif") : QStringLiteral("\\\\if");
    const QString Else = Inline ? QStringLiteral("\\\\elseiif\\\\") : QStringLiteral("\\\\elseif\\\\");
    const QString End = Inline ? QStringLiteral("\\\\endiif\\\\") : QStringLiteral("\\\\endif\\\\");
    do {
        const int P = PosText(Open, Text);
        if (P < 0)
            return;
        int OpenPos = P;
        int E = PosText(End, Text, P);
        int NextOpen = PosText(Open, Text, OpenPos + static_cast<int>(Open.size()));
        while (E >= 0 && NextOpen >= 0 && NextOpen < E) {
            OpenPos = NextOpen;
            E = PosText(End, Text, E + static_cast<int>(End.size()));
            NextOpen = PosText(Open, Text, OpenPos + static_cast<int>(Open.size()));
        }
        if (E < 0)
            RaiseReportError(3, Text.mid(P, 100) + QLatin1Char('-') + End);
        QString Block = Text.mid(P, E - P);
        int TagPos = 0;
        const QString Condition = SplitBrackets(FindTag(TagDelim, TagDelim, Block, TagPos, true)).Inner;
        const int PElse = PosAtLevel0(Else, Open, End, Block, 0);
        const QString ThenPart = PElse < 0 ? Block : Block.left(PElse);
        const QString ElsePart = PElse < 0 ? QString() : Block.mid(PElse + Else.size());
        QString Chosen = EvaluateCondition(Condition) ? ThenPart : ElsePart;
        QString ExtractLine;
        if (FExtractEOLAfterIf || (GetVariable(QStringLiteral("IF_ExtractLine"), ExtractLine) && ExtractLine == QLatin1String("1")))
            SkipLeadingBreak(Chosen, false, FTxtTemplate);
        Text.replace(P, E + End.size() - P, Chosen);
    } while (Repeat);
}
