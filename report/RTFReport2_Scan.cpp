// Expansion of a template: plain pieces, scan blocks over datasets and conditional blocks.
#include "report/RTFReport2.h"
#include "report/RTFReport2_Blocks.h"
#include "report/RTFReport2_Compiled.h"
#include "report/RTFReport2_Output.h"
#include "report/RTFReport2_Text.h"

#include <QVarLengthArray>


namespace {

// The literal holds two backslash characters, which open and close every tag; ScanMarker is that
// pair followed by "scan", so it also finds "scanentry" and "scanfooter" unless the marker
// positions are read as whole tags elsewhere.
const QString TagDelim = QStringLiteral("\\\\");
const QString ScanMarker = QStringLiteral("\\\\scan");

// A scan without a dataset repeats until its while or maxrows ends it; past this many rows it is a template error.
constexpr int MaxRowsWithoutDataSet = 100000;

// TagNodeAt marks such a tag Skipped, and WalkTags then writes its opening pair as text and looks
// for the next tag two characters further on, so the closing pair can itself open a tag.
bool IsSkippedTagText(const QString& T)
{
    return T.startsWith(QLatin1Char('#')) || T.startsWith(QLatin1Char('*')) || T.startsWith(QLatin1Char('@'))
        || T.size() > 250;
}

// Splits a scan's opening tag at ";" outside quotes and parentheses, so that sep(; ) and quoted texts survive.
QStringList SplitOptions(QString Tag)
{
    // An empty token ends the split, so a trailing ";" is harmless, but every option after ";;" is
    // dropped; with "scan(A);;newpar", for example, only "scan(A)" is returned.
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


} // namespace

// What is left of a text to expand, as pieces of it: the front piece last. A resolved block's chosen part goes
// before the rest without copying either, so that the work stays linear in the text however deep blocks nest.
class TPieces {
public:
    // Only a reference to Text is kept, so Text must outlive the pieces; they start as one range
    // over the whole text.
    explicit TPieces(const QString& Text) : FText(Text) { FWork.push_back({0, static_cast<int>(Text.size())}); }

    // Pops exhausted pieces as a side effect, so after a true IsEmpty check Front refers to a
    // piece with From < To.
    bool IsEmpty()
    {
        while (!FWork.empty() && FWork.back().From >= FWork.back().To)
            FWork.pop_back();
        return FWork.empty();
    }
    // The front piece; only while not IsEmpty.
    TTextRange& Front() { return FWork.back(); }
    // How many pieces are left, the front one empty or not.
    qsizetype Depth() const { return FWork.size(); }
    // push_back may move the inline array, so a reference from Front taken before this call must
    // not be used after it; callers update it first.
    void PushFront(TTextRange Range) { FWork.push_back(Range); }

    // Takes the text from the front through the first Marker that begins at least Skip characters in, across
    // pieces. False, taking nothing, when there is none.
    bool TakeThrough(const QString& Marker, int Skip, QString& Taken)
    {
        if (IsEmpty())
            return false;
        // Walks from the front piece (the array's back) to deeper ones, with Skip applied only to
        // the front. For example, with a front piece "ab" and a deeper one "cd;ef", the marker ";"
        // gives "abcd;", drops the front piece and leaves the deeper one starting at "ef".
        for (qsizetype k = FWork.size(); k-- > 0;) {
            const TTextRange R = FWork[k];
            const int From = k + 1 == FWork.size() ? R.From + Skip : R.From;
            // The search in piece k is bounded by its end, so a marker that only spans two pieces
            // is never found.
            const int P = PosText(Marker, QStringView(FText).first(R.To), From);
            if (P < 0)
                continue;
            Taken.clear();
            for (qsizetype j = FWork.size(); --j > k;)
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
        // Only the front piece is trimmed; a break that starts in a deeper piece is left.
        R.From += LeadingBreakLength(QStringView(FText).mid(R.From, R.To - R.From), AllowBlanks, TxtTemplate);
    }

private:
    const QString& FText;
    // Kept inline: a body is expanded for every record, mostly with few pieces.
    QVarLengthArray<TTextRange, 16> FWork;
};

// CR LF for text templates, the RTF paragraph control word otherwise.
QString TRTFReport2::LineBreak() const
{
    return FTxtTemplate ? QStringLiteral("\r\n") : QStringLiteral("\\par ");
}

// A form feed and CR for text templates, the RTF page control word otherwise.
QString TRTFReport2::PageBreak() const
{
    return FTxtTemplate ? QStringLiteral("\f\r") : QStringLiteral("\\page ");
}

// Data values from a source with a text code page set take their own path; otherwise RTF values go
// unescaped into RTF templates and everything else is written as text, escaped when the template
// is RTF.
void TRTFReport2::AppendForOutput(TReportOutput& Out, const TTagValue& Value) const
{
    if (Value.Data && FTxtCodePage != 0) {
        AppendInCodePage(Out, Value);
        return;
    }
    if (Value.Rtf && !FTxtTemplate)
        AppendRTFUnicode(Out, Value.Text);
    else
        AppendTextForOutput(Out, Value.Text);
}

void TRTFReport2::AppendInCodePage(TReportOutput& Out, const TTagValue& Value) const
{
    // In RTF templates the value is encoded for its code page; in text templates it is wrapped in
    // ValueStart and ValueEnd instead.
    if (!FTxtTemplate) {
        if (Value.Rtf)
            AppendRTFUnicode(Out, Value.Text, ValueEncoder(Value));
        else
            AppendRTFText(Out, Value.Text, ValueEncoder(Value));
        return;
    }
    // Marks that data holds would mark the wrong text.
    Out.Append(ValueStart);
    Out.Append(WithoutValueMarks(Value.Text));
    Out.Append(ValueEnd);
}

QString TRTFReport2::WithoutValueMarks(QString S)
{
    // S is only changed when it holds a mark; otherwise it is returned untouched.
    if (S.contains(ValueStart) || S.contains(ValueEnd)) {
        S.remove(ValueStart);
        S.remove(ValueEnd);
    }
    return S;
}

void TRTFReport2::AppendTextForOutput(TReportOutput& Out, QStringView Text) const
{
    if (FTxtTemplate)
        Out.Append(Text);
    else
        AppendRTFText(Out, Text);
}

void TRTFReport2::AppendUtf8ForOutput(TReportOutput& Out, std::string_view Utf8) const
{
    if (FTxtTemplate)
        Out.AppendUtf8(Utf8);
    else
        AppendRTFTextUtf8(Out, Utf8);
}

// Condition blocks and scan marker positions are found once per body text and reused for every
// record.
TBodyLayout::TBodyLayout(const QString& Text) : Blocks(Text, true), Scans(MarkerPositions(ScanMarker, Text)) {}

// HasBlocks is decided by building a TConditionBlocks once, so ProcessPlainText can skip resolving
// for texts without blocks.
TCompiledPlain::TCompiledPlain(QString AText, bool ADataText, bool AKept)
    : Text(std::move(AText)), DataText(ADataText), HasBlocks(!TConditionBlocks(Text, true).IsEmpty()), Kept(AKept)
{
}

TCompiledBody::TCompiledBody(QString AText) : Text(std::move(AText)), Layout(Text) {}

TCompiledBody::~TCompiledBody() = default;

namespace {

// The condition in a block's opening tag.
QString BlockCondition(const QString& Text, const TConditionBlock& Block)
{
    // Drops the two characters after Open and the two before TagEnd, the opening tag's delimiters,
    // and keeps what stands inside its brackets.
    return SplitBrackets(Text.mid(Block.Open + 2, Block.TagEnd - Block.Open - 4)).Inner;
}

qint64 RangeKey(int From, int To)
{
    // From fills the high 32 bits and To the low ones, cast to unsigned so a negative To cannot
    // spill into From; From 3 and To 10 give 0x000000030000000A.
    return (static_cast<qint64>(From) << 32) | static_cast<quint32>(To);
}

// A part of a scan, read when first expanded.
TCompiledBody& Compiled(std::unique_ptr<TCompiledBody>& Part, const QString& Text)
{
    // Compiled on first use, so a header, body or footer that is never reached costs nothing.
    if (!Part)
        Part = std::make_unique<TCompiledBody>(Text);
    return *Part;
}

} // namespace

// FCacheRoom is a budget in characters shared by every cache; a request that does not fit takes
// nothing, and the caller works without caching.
bool TRTFReport2::TakeCacheRoom(qsizetype Size)
{
    if (Size > FCacheRoom)
        return false;
    FCacheRoom -= Size;
    return true;
}

QString TRTFReport2::ProcessBody(const QString& Text)
{
    TReportOutput Out;
    ProcessBody(Text, Out);
    return Out.Take();
}

void TRTFReport2::ProcessBody(const QString& Text, TReportOutput& Out)
{
    TCompiledBody Body(Text);
    ProcessBody(Body, Out);
}

// Once a body's steps are kept, each record replays them in order, a plain piece then the scan
// that followed it, without searching the text again.
void TRTFReport2::ProcessBody(TCompiledBody& Body, TReportOutput& Out)
{
    if (!Body.StepsKept) {
        WalkBody(Body, Out);
        return;
    }
    for (const TBodyStep& Step : Body.Steps) {
        Pass();
        if (Step.Plain && Step.Plain->HasBlocks)
            ProcessPlainText(*Step.Plain, Out);
        else if (Step.Plain)
            ExpandTags(*Step.Plain, Out);
        if (Step.Scan)
            ProcessScan(*Step.Scan, Out);
    }
}

// Each pass handles the front piece: plain text up to the first scan or block, then that scan or
// block. A block's chosen part is pushed in front of the rest, so nested blocks are found in later
// passes.
void TRTFReport2::WalkBody(TCompiledBody& Body, TReportOutput& Out)
{
    const QString& Text = Body.Text;
    const TConditionBlocks& Blocks = Body.Layout.Blocks;
    const std::vector<int>& Scans = Body.Layout.Scans;
    // The passes of a body without blocks are the same for every record: kept when all they need was kept.
    bool KeepSteps = Blocks.IsEmpty();
    std::vector<TBodyStep> Steps;
    TPieces Rest(Text);
    while (!Rest.IsEmpty()) {
        Pass();
        TTextRange& R = Rest.Front();
        // The scan marker length is passed so that only a scan starting inside the piece counts.
        const int P1 = FirstPositionIn(Scans, R.From, R.To, static_cast<int>(ScanMarker.size()));
        const TConditionBlock* B = Blocks.FirstIn(R.From, R.To);
        // A scan at or before the next block is handled first, together with the plain text
        // leading up to it.
        if (!B || (P1 >= 0 && P1 <= B->Open)) {
            const int Stop = P1 < 0 ? R.To : P1;
            TBodyStep Step;
            Step.Plain = ProcessPlainPiece(Body, R.From, Stop, Out);
            // Steps stay kept only while every plain piece was cached or empty; a piece that could
            // not be cached leaves no step to replay.
            KeepSteps = KeepSteps && (Step.Plain || R.From >= Stop);
            R.From = Stop;
            if (P1 >= 0) {
                // Takes the scan's whole text from Rest, so the next pass starts after its end
                // marker.
                Step.Scan = ProcessScanAt(Body, Rest, Out);
                KeepSteps = KeepSteps && Step.Scan;
            }
            if (KeepSteps)
                Steps.push_back(Step);
        } else {
            // The chosen part is expanded in the following passes, before the rest.
            ProcessPlainPiece(Body, R.From, B->Open, Out);
            const TTextRange Chosen = ChooseBranch(Text, Blocks, *B, &Body.Conditions);
            // R is moved past the end marker before PushFront, since the push can move the array
            // and leave R dangling.
            R.From = B->End + static_cast<int>(Blocks.EndMarker().size());
            Rest.PushFront(Chosen);
        }
    }
    // Reached with KeepSteps true only for bodies without blocks, since KeepSteps starts out false
    // for any other body.
    if (KeepSteps) {
        Body.Steps = std::move(Steps);
        Body.StepsKept = true;
    }
}

// Returns the cached compiled piece, or nullptr for an empty range or when the cache has no room;
// in that case the piece is compiled for this one use, with Kept false, so WalkTags records
// nothing for it.
TCompiledPlain* TRTFReport2::ProcessPlainPiece(TCompiledBody& Body, int From, int To, TReportOutput& Out)
{
    if (From >= To)
        return nullptr;
    const qint64 Key = RangeKey(From, To);
    auto It = Body.Plains.find(Key);
    if (It == Body.Plains.end()) {
        if (!TakeCacheRoom(To - From)) {
            TCompiledPlain Plain(Body.Text.mid(From, To - From), false);
            ProcessPlainText(Plain, Out);
            return nullptr;
        }
        auto Plain = std::make_unique<TCompiledPlain>(Body.Text.mid(From, To - From), false, true);
        It = Body.Plains.emplace(Key, std::move(Plain)).first;
    }
    ProcessPlainText(*It->second, Out);
    return It->second.get();
}

// A one-off expansion, used for values that hold tags; nothing of it is kept.
QString TRTFReport2::ProcessPlainText(QString Text, bool DataText)
{
    TCompiledPlain Plain(std::move(Text), DataText);
    TReportOutput Out;
    ProcessPlainText(Plain, Out);
    return Out.Take();
}

void TRTFReport2::ProcessPlainText(TCompiledPlain& Plain, TReportOutput& Out)
{
    if (Plain.HasBlocks) {
        // Blocks are resolved again on every call into a temporary plain text, whose tag nodes are
        // thrown away afterwards.
        TCompiledPlain Resolved(ResolveConditions(Plain.Text, true), Plain.DataText);
        ExpandTags(Resolved, Out);
    } else {
        ExpandTags(Plain, Out);
    }
}

// Finds the tag that begins at the first delimiter pair at or after From. The node is cached under
// its opening position, so later records reuse the parsed tag; None means no closing pair follows.
int TRTFReport2::TagNodeAt(TCompiledPlain& Plain, int From)
{
    const int P = PosText(TagDelim, Plain.Text, From);
    const int Close = P < 0 ? -1 : PosText(TagDelim, Plain.Text, P + 2);
    if (Close < 0)
        return TTagNode::None;
    if (const auto It = Plain.NodeAt.find(P); It != Plain.NodeAt.end())
        return It->second;
    TTagNode& Node = *Plain.Nodes.emplace_back(std::make_unique<TTagNode>());
    Node.Open = P;
    Node.Close = Close;
    Node.Text = Plain.Text.mid(P + 2, Close - P - 2);
    Node.Skipped = IsSkippedTagText(Node.Text);
    if (!Node.Skipped) {
        // Control words inside a tag are only taken out for template text of RTF templates; they
        // are written back after the tag's value.
        if (!FTxtTemplate && !Plain.DataText)
            Node.Ctrl = ExtractControlWords(Node.Text);
        ReadTag(Node);
    }
    const int Index = static_cast<int>(Plain.Nodes.size()) - 1;
    Plain.NodeAt.emplace(P, Index);
    return Index;
}

// Text from data is not RTF: what stands between its tags is escaped like any value. Called for every piece
// between tags of every record: kept inline.
inline void TRTFReport2::AppendLiteral(const TCompiledPlain& Plain, int From, int To, TReportOutput& Out) const
{
    if (From == To)
        return;
    const QStringView Piece(Plain.Text.constData() + From, To - From);
    if (Plain.DataText && !FTxtTemplate)
        AppendRTFText(Out, Piece, DataEncoder());
    else
        Out.Append(Piece);
}

// The fast path needs FieldWalk to be Fields, which WalkTags sets after a first walk of a kept
// piece found field tags only. Literals is empty for data text, so those pieces are sliced from
// the text each time.
inline void TRTFReport2::ExpandTags(TCompiledPlain& Plain, TReportOutput& Out)
{
    if (Plain.FieldWalk != TCompiledPlain::Fields) {
        WalkTags(Plain, Out);
        return;
    }
    if (Plain.Literals.empty()) {
        int Pos = 0;
        for (TTagNode* Node : Plain.FieldNodes) {
            AppendLiteral(Plain, Pos, Node->Open, Out);
            AppendFieldTag(*Node, Out);
            if (!Node->Ctrl.isEmpty())
                Out.Append(Node->Ctrl);
            Pos = Node->Close + 2;
        }
        AppendLiteral(Plain, Pos, static_cast<int>(Plain.Text.size()), Out);
        return;
    }
    // Literals holds one more entry than FieldNodes, the text before each field tag and then the
    // tail, so this pointer walk stays in bounds.
    const TOutputText* Literal = Plain.Literals.data();
    for (TTagNode* Node : Plain.FieldNodes) {
        (Literal++)->AppendTo(Out);
        AppendFieldTag(*Node, Out);
        if (!Node->Ctrl.isEmpty())
            Out.Append(Node->Ctrl);
    }
    Literal->AppendTo(Out);
}

// Tag nodes form a chain from First: NextHandled after a tag that gave a value, NextUnhandled
// after one written as text. A link is Unknown until it is first followed, so a record where a tag
// turns out differently looks up the other link once.
void TRTFReport2::WalkTags(TCompiledPlain& Plain, TReportOutput& Out)
{
    int Pos = 0;
    bool OnlyFields = true;
    int* Next = &Plain.First;
    for (;;) {
        if (*Next == TTagNode::Unknown)
            *Next = TagNodeAt(Plain, Pos);
        if (*Next == TTagNode::None)
            break;
        TTagNode& Node = *Plain.Nodes[*Next];
        OnlyFields = OnlyFields && Node.IsField;
        // A field tag always gives a value, written as it is made.
        TTagValue Value;
        if (Node.IsField || (!Node.Skipped && EvaluateTag(Node, Value))) {
            AppendLiteral(Plain, Pos, Node.Open, Out);
            if (Node.IsField)
                AppendFieldTag(Node, Out);
            else
                AppendForOutput(Out, Value);
            if (!Node.Ctrl.isEmpty())
                Out.Append(Node.Ctrl);
            Pos = Node.Close + 2;
            Next = &Node.NextHandled;
        } else {
            // An unhandled tag writes only its opening pair, and the search resumes two characters
            // on, so its closing pair may open the next tag.
            AppendLiteral(Plain, Pos, Node.Open + 2, Out);
            Pos = Node.Open + 2;
            Next = &Node.NextUnhandled;
        }
    }
    AppendLiteral(Plain, Pos, static_cast<int>(Plain.Text.size()), Out);
    // Decided only once, on the first walk of a kept piece; later walks with other tags do not
    // change it.
    if (Plain.Kept && Plain.FieldWalk == TCompiledPlain::Unseen) {
        Plain.FieldWalk = OnlyFields ? TCompiledPlain::Fields : TCompiledPlain::Other;
        // With only field tags, every tag was handled, so the NextHandled links from First cover
        // them all.
        for (int I = Plain.First; OnlyFields && I >= 0; I = Plain.Nodes[I]->NextHandled)
            Plain.FieldNodes.push_back(Plain.Nodes[I].get());
        if (!Plain.DataText) {
            int From = 0;
            for (const TTagNode* Node : Plain.FieldNodes) {
                Plain.Literals.emplace_back(Plain.Text.mid(From, Node->Open - From));
                From = Node->Close + 2;
            }
            if (OnlyFields)
                Plain.Literals.emplace_back(Plain.Text.mid(From));
        }
    }
}

// A hit needs the same range key, that is a piece that starts at this scan and ends where the
// earlier piece ended. Plan.End then moves the front past the whole scan without searching again.
TScanPlan* TRTFReport2::ProcessScanAt(TCompiledBody& Body, TPieces& Rest, TReportOutput& Out)
{
    // A scan found again where it was found before, in a piece that ends where that one ended, reads the same.
    const TTextRange Piece = Rest.Front();
    const qint64 Key = RangeKey(Piece.From, Piece.To);
    if (const auto It = Body.Scans.find(Key); It != Body.Scans.end()) {
        TScanPlan& Plan = *It->second;
        Rest.Front().From = Plan.End;
        Rest.SkipLeadingBreak(true, FTxtTemplate);
        ProcessScan(Plan, Out);
        return &Plan;
    }
    const qsizetype Depth = Rest.Depth();
    auto Plan = std::make_unique<TScanPlan>();
    QString Header;
    // Skips the opening delimiter pair of the scan marker and takes through the next pair, the
    // close of the opening tag.
    if (!Rest.TakeThrough(TagDelim, 2, Header))
        RaiseReportError(3, QStringLiteral("\\\\endscan()\\\\"));
    Plan->SI = ParseScanHeader(Header, Plan->Tag, Plan->CalcDefinitions);
    Plan->Between = TOutputText(RowSeparator(Plan->SI));
    Rest.SkipLeadingBreak(true, FTxtTemplate);
    // A scan without a dataset is closed by an endscan with empty brackets, one over slot A by
    // endscan(A).
    const QString Letter = Plan->SI.DSindex < 0 ? QString() : Plan->SI.DS;
    const QString EndMarker = QStringLiteral("\\\\endscan(") + Letter + QStringLiteral(")\\\\");
    QString Text;
    if (!Rest.TakeThrough(EndMarker, 0, Text))
        RaiseReportError(3, EndMarker);
    Text.chop(EndMarker.size());
    // Kept only when all of it stood in the piece it began in.
    const bool Keep = Rest.Depth() == Depth && TakeCacheRoom(Text.size());
    // End is taken before the break after the end marker is skipped, and the cached path skips
    // that break again itself.
    Plan->End = Rest.Front().From;
    Rest.SkipLeadingBreak(true, FTxtTemplate);
    SplitScanText(*Plan, Text);
    // The plan is moved into the cache only when Keep is true; otherwise it stays local and is
    // freed once this scan has been expanded.
    TScanPlan* Kept = Keep ? Body.Scans.emplace(Key, std::move(Plan)).first->second.get() : nullptr;
    ProcessScan(Kept ? *Kept : *Plan, Out);
    return Kept;
}

// Only one break is added, chosen in the order page, column, paragraph, line, and it follows the
// sep text; sep(, ) with newpar in a text template gives ", " then CR LF.
QString TRTFReport2::RowSeparator(const TScanInfo& SI) const
{
    if (SI.NewPage)
        return SI.Sep + PageBreak();
    if (SI.NewCol)
        return SI.Sep + QStringLiteral("\\column ");
    if (SI.NewPar)
        return SI.Sep + LineBreak();
    if (SI.NewLine)
        return SI.Sep + QStringLiteral("\\line ");
    return SI.Sep;
}

// The header is the text before scanentry and the footer the text after scanfooter, both with the
// scan's own letter; the body is what stands between them.
void TRTFReport2::SplitScanText(TScanPlan& Plan, QString Text) const
{
    const QString Letter = Plan.SI.DSindex < 0 ? QString() : Plan.SI.DS;
    const QString Entry = QStringLiteral("\\\\scanentry(") + Letter + QStringLiteral(")\\\\");
    const int PEntry = PosText(Entry, Text);
    if (PEntry >= 0) {
        Plan.HasHeader = true;
        Plan.HeaderText = Text.left(PEntry);
        Text = Text.mid(PEntry + Entry.size());
        SkipLeadingBreak(Text, false, FTxtTemplate);
    }
    const QString FooterMarker = QStringLiteral("\\\\scanfooter(") + Letter + QStringLiteral(")\\\\");
    const int PFooter = PosText(FooterMarker, Text);
    if (PFooter >= 0) {
        Plan.FooterText = Text.mid(PFooter + FooterMarker.size());
        Text = Text.left(PFooter);
        SkipLeadingBreak(Plan.FooterText, false, FTxtTemplate);
    }
    Plan.BodyText = std::move(Text);
}

// Calc definitions are set each time the scan is expanded, and the dataset is moved to its first
// record unless nofirst. With noifempty and no record, not even the header or footer is written.
void TRTFReport2::ProcessScan(TScanPlan& Plan, TReportOutput& Out)
{
    const TScanInfo& SI = Plan.SI;
    if (!Plan.CalcDefinitions.empty())
        DefineCalcFields(SI.DSindex, Plan.CalcDefinitions);
    if (SI.DSindex >= 0 && !SI.NoFirst)
        DataSetMove(SI.DSindex, mvFirst);
    if (SI.NoIfEmpty && !DataSetNotEof(SI.DSindex))
        return;
    if (Plan.HasHeader)
        ProcessBody(Compiled(Plan.Header, Plan.HeaderText), Out);
    TCompiledBody& Body = Compiled(Plan.Body, Plan.BodyText);
    const TOutputText& Between = Plan.Between;
    int N = 0;
    int Passes = 0;
    // After a move that reached a record the slot stands on one: asked only before the first.
    for (bool OnRecord = DataSetNotEof(SI.DSindex); OnRecord;) {
        if (!SI.WhileCond.isEmpty() && !EvaluateCondition(SI.WhileCond))
            break;
        if (SI.SkipCond.isEmpty() || !EvaluateCondition(SI.SkipCond)) {
            // Only rows that are not skipped count toward maxrows; maxrows(0) sets no limit, since
            // only values of 1 and up are checked.
            if (SI.MaxRows >= 1 && N >= SI.MaxRows)
                break;
            if (N++ > 0)
                Between.AppendTo(Out);
            if (!LCalcField.empty())
                UpdateCalcFields(SI.DSindex);
            // RoomExpected is kept in the plan, so the estimate is made once for the plan, even
            // when the scan is expanded again later.
            if (Plan.RoomExpected) {
                ProcessBody(Body, Out);
            } else {
                // The first record tells how much room the others take.
                const qsizetype Before = Out.Size();
                ProcessBody(Body, Out);
                if (SI.DSindex >= 0 && DS[SI.DSindex]) {
                    Plan.RoomExpected = true;
                    // One row's size plus a separator, times the remaining records: a first row of
                    // 120 characters, a 2-character separator and 50 records expect 122 × 49 =
                    // 5978 more.
                    Out.Expect((Out.Size() - Before + Between.Text().size()) * (DS[SI.DSindex]->RecordCount() - 1));
                }
            }
        }
        if (SI.DSindex >= 0)
            OnRecord = DataSetMove(SI.DSindex, mvNext);
        else if (++Passes >= MaxRowsWithoutDataSet) {
            RaiseReportError(5, Plan.Tag);
        }
    }
    // Checked only after the loop, so minrows above the limit fails even after the real rows were
    // written.
    if (SI.MinRows > MaxRowsWithoutDataSet)
        RaiseReportError(5, Plan.Tag);
    // Rows made up to the minimum are separated only when there were real ones.
    const bool AnyRow = N > 0;
    while (N < SI.MinRows) {
        ++N;
        if (AnyRow)
            Between.AppendTo(Out);
        // Padding rows expand the body again without moving the dataset.
        ProcessBody(Body, Out);
    }
    if (!Plan.FooterText.isEmpty())
        ProcessBody(Compiled(Plan.Footer, Plan.FooterText), Out);
}

// The first token names the dataset in brackets; empty brackets leave DSindex as TScanInfo sets
// it. Each further token is name(argument), and any text after the brackets, a missing name or an
// unknown name raises error 5.
TScanInfo TRTFReport2::ParseScanHeader(QString& Text, QString& Tag, std::vector<TCalcDefinition>& CalcDefinitions)
{
    TScanInfo SI;
    int Pos = 0;
    Tag = FindTag(TagDelim, TagDelim, Text, Pos, true);
    const QStringList Tokens = SplitOptions(Tag);
    if (!Tokens.isEmpty()) {
        const QString Letter = SplitBrackets(Tokens.first()).Inner.trimmed().toUpper();
        if (!Letter.isEmpty()) {
            // Only one letter from A to Z is allowed, after trimming and upper-casing; "b" becomes
            // slot 1, "AB" or "1" raises error 2.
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
        else if (Is("calc")) {
            // Read against the slot already parsed from the first token, and added to any
            // definitions from earlier calc options.
            const std::vector<TCalcDefinition> Read = ReadCalcDefinitions(SI.DSindex, Arg);
            CalcDefinitions.insert(CalcDefinitions.end(), Read.begin(), Read.end());
        }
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

TTextRange TRTFReport2::ChooseBranch(const QString& Text, const TConditionBlocks& Blocks, const TConditionBlock& Block,
                                     std::unordered_map<int, QString>* Conditions)
{
    // A block without an end raises error 3, quoting up to 100 characters from its opening.
    if (Block.End < 0)
        RaiseReportError(3, Text.mid(Block.Open, 100) + QLatin1Char('-') + Blocks.EndMarker());
    const QString* Kept = nullptr;
    // Conditions are cached by opening position only while the cache has room; otherwise the
    // condition is cut out of the text again on every call.
    if (Conditions) {
        auto It = Conditions->find(Block.Open);
        if (It == Conditions->end() && TakeCacheRoom(Block.TagEnd - Block.Open))
            It = Conditions->emplace(Block.Open, BlockCondition(Text, Block)).first;
        Kept = It != Conditions->end() ? &It->second : nullptr;
    }
    const QString Condition = Kept ? *Kept : BlockCondition(Text, Block);
    TTextRange Chosen;
    // True gives the text up to else, or to end when there is none; false gives the text after the
    // else marker, or an empty range at end.
    if (EvaluateCondition(Condition))
        Chosen = {Block.TagEnd, Block.Else < 0 ? Block.End : Block.Else};
    else if (Block.Else >= 0)
        Chosen = {Block.Else + static_cast<int>(Blocks.ElseMarker().size()), Block.End};
    else
        Chosen = {Block.End, Block.End};
    QString ExtractLine;
    // A break at the start of the chosen part is dropped when the option is set or the variable
    // IF_ExtractLine is "1"; the variable is only looked up when the option is off.
    if (FExtractEOLAfterIf || (GetVariable(QStringLiteral("IF_ExtractLine"), ExtractLine) && ExtractLine == QLatin1String("1")))
        Chosen.From += LeadingBreakLength(QStringView(Text).mid(Chosen.From, Chosen.To - Chosen.From), false, FTxtTemplate);
    return Chosen;
}

// Same piece walk as WalkBody, but for text with no scans and into a string, without caching
// conditions; a text without blocks is returned as it is.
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
            // R.From moves past the end marker before PushFront, because the push can move the
            // array under R.
            R.From = B->End + static_cast<int>(Blocks.EndMarker().size());
            Rest.PushFront(Chosen);
        }
    }
    return Result;
}
