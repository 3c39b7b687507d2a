// Expansion of a template: plain pieces, scan blocks over datasets and conditional blocks.
#include "report/RTFReport2.h"
#include "report/RTFReport2_Blocks.h"
#include "report/RTFReport2_Text.h"


namespace {

const QString TagDelim = QStringLiteral("\\\\");
const QString ScanMarker = QStringLiteral("\\\\scan");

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

// Appends without copying a whole expansion into an empty result.
void Append(QString& Result, QString&& Text)
{
    if (Result.isEmpty())
        Result = std::move(Text);
    else
        Result += Text;
}

} // namespace

// What is left of a text to expand, as pieces of it: the front piece last. A resolved block's chosen part goes
// before the rest without copying either, so that the work stays linear in the text however deep blocks nest.
class TPieces {
public:
    explicit TPieces(const QString& Text) : FText(Text) { FWork.push_back({0, static_cast<int>(Text.size())}); }

    bool IsEmpty()
    {
        while (!FWork.empty() && FWork.back().From >= FWork.back().To)
            FWork.pop_back();
        return FWork.empty();
    }
    // The front piece; only while not IsEmpty.
    TTextRange& Front() { return FWork.back(); }
    void PushFront(TTextRange Range) { FWork.push_back(Range); }

    // Takes the text from the front through the first Marker that begins at least Skip characters in, across
    // pieces. False, taking nothing, when there is none.
    bool TakeThrough(const QString& Marker, int Skip, QString& Taken)
    {
        if (IsEmpty())
            return false;
        for (size_t k = FWork.size(); k-- > 0;) {
            const TTextRange R = FWork[k];
            const int From = k + 1 == FWork.size() ? R.From + Skip : R.From;
            const int P = PosText(Marker, QStringView(FText).first(R.To), From);
            if (P < 0)
                continue;
            Taken.clear();
            for (size_t j = FWork.size(); --j > k;)
                Taken += QStringView(FText).mid(FWork[j].From, FWork[j].To - FWork[j].From);
            const int End = P + static_cast<int>(Marker.size());
            Taken += QStringView(FText).mid(R.From, End - R.From);
            FWork.resize(k + 1);
            FWork[k].From = End;
            return true;
        }
        return false;
    }

    // Drops a line break at the front (after blanks when AllowBlanks).
    void SkipLeadingBreak(bool AllowBlanks, bool TxtTemplate)
    {
        if (IsEmpty())
            return;
        TTextRange& R = Front();
        R.From += LeadingBreakLength(QStringView(FText).mid(R.From, R.To - R.From), AllowBlanks, TxtTemplate);
    }

private:
    const QString& FText;
    std::vector<TTextRange> FWork;
};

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

// Where the blocks and scans of a text stand: found once for a scan's body, which is expanded for every record.
struct TBodyLayout {
    explicit TBodyLayout(const QString& Text) : Blocks(Text, true), Scans(MarkerPositions(ScanMarker, Text)) {}
    const TConditionBlocks Blocks;
    const std::vector<int> Scans;
};

QString TRTFReport2::ProcessBody(const QString& Text)
{
    return ProcessBody(Text, TBodyLayout(Text));
}

QString TRTFReport2::ProcessBody(const QString& Text, const TBodyLayout& Layout)
{
    const TConditionBlocks& Blocks = Layout.Blocks;
    const std::vector<int>& Scans = Layout.Scans;
    TPieces Rest(Text);
    QString Result;
    while (!Rest.IsEmpty()) {
        ProcessMessages();
        CheckAborted();
        ShowProgress();
        TTextRange& R = Rest.Front();
        const int P1 = FirstPositionIn(Scans, R.From, R.To, static_cast<int>(ScanMarker.size()));
        const TConditionBlock* B = Blocks.FirstIn(R.From, R.To);
        if (!B || (P1 >= 0 && P1 <= B->Open)) {
            const int Stop = P1 < 0 ? R.To : P1;
            Append(Result, ProcessPlainText(Text.mid(R.From, Stop - R.From)));
            R.From = Stop;
            if (P1 >= 0)
                Append(Result, ProcessScanAt(Rest));
        } else {
            // The chosen part is expanded in the following passes, before the rest.
            Append(Result, ProcessPlainText(Text.mid(R.From, B->Open - R.From)));
            const TTextRange Chosen = ChooseBranch(Text, Blocks, *B);
            R.From = B->End + static_cast<int>(Blocks.EndMarker().size());
            Rest.PushFront(Chosen);
        }
    }
    return Result;
}

QString TRTFReport2::ProcessPlainText(QString Text, bool DataText)
{
    Text = ResolveConditions(Text, true);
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

QString TRTFReport2::ProcessScanAt(TPieces& Rest)
{
    QString Header;
    if (!Rest.TakeThrough(TagDelim, 2, Header))
        RaiseReportError(3, QStringLiteral("\\\\endscan()\\\\"));
    QString Tag;
    const TScanInfo SI = ParseScanHeader(Header, Tag);
    Rest.SkipLeadingBreak(true, FTxtTemplate);
    const QString Letter = SI.DSindex < 0 ? QString() : SI.DS;
    const QString EndMarker = QStringLiteral("\\\\endscan(") + Letter + QStringLiteral(")\\\\");
    QString Body;
    if (!Rest.TakeThrough(EndMarker, 0, Body))
        RaiseReportError(3, EndMarker);
    Body.chop(EndMarker.size());
    Rest.SkipLeadingBreak(true, FTxtTemplate);
    return ProcessScan(SI, Tag, Body);
}

QString TRTFReport2::ProcessScan(const TScanInfo& SI, const QString& Tag, QString Body)
{
    const QString Letter = SI.DSindex < 0 ? QString() : SI.DS;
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

    const TBodyLayout BodyLayout(Body);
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
            Append(Result, ProcessBody(Body, BodyLayout));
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
        Result += ProcessBody(Body, BodyLayout);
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

TTextRange TRTFReport2::ChooseBranch(const QString& Text, const TConditionBlocks& Blocks, const TConditionBlock& Block)
{
    if (Block.End < 0)
        RaiseReportError(3, Text.mid(Block.Open, 100) + QLatin1Char('-') + Blocks.EndMarker());
    const QString Condition = SplitBrackets(Text.mid(Block.Open + 2, Block.TagEnd - Block.Open - 4)).Inner;
    TTextRange Chosen;
    if (EvaluateCondition(Condition))
        Chosen = {Block.TagEnd, Block.Else < 0 ? Block.End : Block.Else};
    else if (Block.Else >= 0)
        Chosen = {Block.Else + static_cast<int>(Blocks.ElseMarker().size()), Block.End};
    else
        Chosen = {Block.End, Block.End};
    QString ExtractLine;
    if (FExtractEOLAfterIf || (GetVariable(QStringLiteral("IF_ExtractLine"), ExtractLine) && ExtractLine == QLatin1String("1")))
        Chosen.From += LeadingBreakLength(QStringView(Text).mid(Chosen.From, Chosen.To - Chosen.From), false, FTxtTemplate);
    return Chosen;
}

QString TRTFReport2::ResolveConditions(const QString& Text, bool Inline)
{
    const TConditionBlocks Blocks(Text, Inline);
    if (Blocks.IsEmpty())
        return Text;
    TPieces Rest(Text);
    QString Result;
    while (!Rest.IsEmpty()) {
        TTextRange& R = Rest.Front();
        const TConditionBlock* B = Blocks.FirstIn(R.From, R.To);
        const int Stop = B ? B->Open : R.To;
        Result += QStringView(Text).mid(R.From, Stop - R.From);
        R.From = Stop;
        if (B) {
            const TTextRange Chosen = ChooseBranch(Text, Blocks, *B);
            R.From = B->End + static_cast<int>(Blocks.EndMarker().size());
            Rest.PushFront(Chosen);
        }
    }
    return Result;
}
