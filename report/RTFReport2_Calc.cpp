// The template calculator: arithmetic expressions, conditions and calculated fields with their aggregates.
#include "report/RTFReport2.h"
#include "report/RTFReport2_Compiled.h"
#include "report/RTFReport2_Text.h"

#include "base/vtool.h"
#include "platform/rtl/SysUtils.h"

#include <QRegularExpression>
#include <cmath>

namespace {

// Expressions and conditions nest at most this deep.
constexpr int MaxCalcNesting = 100;

// The index into this array is the Kind passed to GetAggregate. Kinds 0 to 4 read the per-scan
// values and 5 to 9 the grand values, each in the order Sum, Max, Min, Count, Avg.
const char* const AggregateNames[] = {"Sum[",      "Max[",      "Min[",      "Count[",      "Avg[",
                                      "GrandSum[", "GrandMax[", "GrandMin[", "GrandCount[", "GrandAvg["};

// EvaluateBalancedCondition puts these literals in place of each decided parenthesised part, and
// EvaluateSingleOperand reads them back. Inside a comparison they are quoted text.
const QString TrueLiteral = QStringLiteral("\"TRUE\"");
const QString FalseLiteral = QStringLiteral("\"FALSE\"");
// In the order a comparison is searched for them: the longer ones first.
const QString Operators[] = {QStringLiteral("=="), QStringLiteral(">="), QStringLiteral("<="), QStringLiteral("<>"),
                             QStringLiteral("="),  QStringLiteral(">"),  QStringLiteral("<")};

// The text between the first "[" and the last "]" when S is Name + "[" ... "]"; Ok false otherwise.
QString BracketArgument(const QString& Name, const QString& S, bool& Ok)
{
    // Example: Name "Sum[" and S "Sum[A.X]": size 8 minus 4 minus 1 gives mid(4, 3), which is
    // "A.X".
    Ok = StartsText(Name, S) && S.endsWith(QLatin1Char(']'));
    return Ok ? S.mid(Name.size(), S.size() - Name.size() - 1) : QString();
}

// First occurrence of Sub in S outside double quotes from From (outside quotes there), ignoring case.
int PosOutsideQuotes(const QString& Sub, const QString& S, int From = 0)
{
    // Sub is compared only where the first character can match (conditions are searched per record): an ASCII
    // character matches an ASCII one only in either case; one beyond ASCII may fold to it.
    const char16_t First = Sub.at(0).unicode();
    const bool AsciiFirst = First < 128;
    const char16_t Lower = AsciiFirst ? QChar::toLower(First) : 0;
    const char16_t Upper = AsciiFirst ? QChar::toUpper(First) : 0;
    bool Quoted = false;
    // The loop stops once the rest of S is shorter than Sub. A quote character only toggles Quoted
    // and is never taken as the start of a match.
    for (int i = From; i + Sub.size() <= S.size(); ++i) {
        const char16_t C = S.at(i).unicode();
        if (C == u'"')
            Quoted = !Quoted;
        else if (!Quoted && (!AsciiFirst || C >= 128 || C == Lower || C == Upper)
                 && QStringView(S).mid(i, Sub.size()).compare(Sub, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

bool IsSlotLetter(const QString& S)
{
    // Matches a slot letter A to Z, a dot and at least one more character, for example "B.NAME".
    // Callers take the slot index as the letter minus 'A'.
    return S.size() >= 3 && S.at(0) >= QLatin1Char('A') && S.at(0) <= QLatin1Char('Z') && S.at(1) == QLatin1Char('.');
}

// One value into a set of aggregates; the first value starts them.
void TakeValue(double V, bool& Init, double& Max, double& Min, double& Sum, int& Count)
{
    // The first value seeds Max, Min and Sum together, so Min and Max never keep the starting
    // zero.
    if (!Init) {
        Max = Min = Sum = V;
        Count = 1;
        Init = true;
        return;
    }
    Max = qMax(Max, V);
    Min = qMin(Min, V);
    Sum += V;
    ++Count;
}

struct TOperand {
    bool IsNumber = false;
    double Number = 0;
    QString Text;
};

// Past the "not " prefixes (and blanks) from From; each one turns Negate over.
int SkipNots(const QString& S, int From, bool& Negate)
{
    for (;;) {
        while (From < S.size() && S.at(From).isSpace())
            ++From;
        if (!TextAt(QStringLiteral("not "), S, From))
            return From;
        // Each "not " flips Negate. For "not not x", Negate ends as it started and From points at
        // "x".
        Negate = !Negate;
        From += 4;
    }
}

} // namespace

// One level of calculation nesting for its lifetime: parentheses, signs, bracketed conditions, functions of
// functions. Past the limit the template is refused before the stack runs out.
class TCalcNesting {
public:
    explicit TCalcNesting(TRTFReport2& Report) : R(Report)
    {
        // The count is raised before the check. On overflow it is lowered again before raising,
        // because a constructor that throws gets no destructor call to undo it.
        if (++R.FCalcNesting > MaxCalcNesting) {
            --R.FCalcNesting;
            RaiseNestingError(QStringLiteral("Calculations"), MaxCalcNesting);
        }
    }
    ~TCalcNesting() { --R.FCalcNesting; }
    TCalcNesting(const TCalcNesting&) = delete;
    TCalcNesting& operator=(const TCalcNesting&) = delete;

    // Refuses S at once when its parentheses or quotes do not pair (error 0) or its brackets nest past the limit.
    static void CheckBrackets(const QString& S)
    {
        const TNesting N = MeasureNesting(S);
        // Unpaired parentheses or quotes are reported as error 0 before any depth check.
        if (!N.Paired)
            RaiseReportError(0, S);
        if (N.Deepest > MaxCalcNesting)
            RaiseNestingError(QStringLiteral("Calculations"), MaxCalcNesting);
    }

private:
    TRTFReport2& R;
};

// Recursive descent over an expression: + and - below * and /, both grouping from the left, unary signs, parentheses.
// Operands are whatever stands between operators outside square brackets and quotes. The expression is read once
// into a tree that evaluation walks in the order of the text, each level of signs and parentheses one level of
// calculation nesting, so that errors come where and when reading and evaluating at once would give them.
class TCalcParser {
public:
    explicit TCalcParser(const QString& Expression) : S(Expression) {}

    std::unique_ptr<TCalcTree> Parse()
    {
        // Unpaired or too deeply nested text is refused before any tree is built.
        TCalcNesting::CheckBrackets(S);
        auto Tree = std::make_unique<TCalcTree>();
        Tree->Expression = S;
        Tree->DecimalSeparator = FormatSettings.DecimalSeparator;
        Tree->ThousandSeparator = FormatSettings.ThousandSeparator;
        Tree->Root = Sum();
        SkipBlanks();
        // Text left after the top-level sum, such as the ")" in "1)", is not an error yet.
        // Evaluate raises error 4 only after the value has been computed, in the order evaluating
        // would find it.
        Tree->Trailing = i < S.size();
        // What keeping it costs, in characters: its text, nodes and operands.
        Tree->Weight = S.size() + Weight;
        return Tree;
    }

    static double Evaluate(TRTFReport2& R, TCalcTree& Tree, bool FieldErrorsAsZero)
    {
        const double Value = Evaluate(R, Tree, *Tree.Root, FieldErrorsAsZero);
        if (Tree.Trailing)
            RaiseReportError(4, Tree.Expression);
        return Value;
    }

private:
    using TNode = std::unique_ptr<TCalcNode>;

    TNode Make(TCalcNode::TKind Kind, TNode Inner = nullptr)
    {
        // The size of the node and one term, counted in QChar units so that it adds to the text
        // length.
        Weight += qsizetype((sizeof(TCalcNode) + sizeof(TCalcNode::TTerm)) / sizeof(QChar));
        auto N = std::make_unique<TCalcNode>();
        N->Kind = Kind;
        N->Inner = std::move(Inner);
        return N;
    }

    void SkipBlanks()
    {
        while (i < S.size() && S.at(i).isSpace())
            ++i;
    }

    bool Take(QChar C)
    {
        // Once parsing has gone too deep, no operator or parenthesis is taken, so every level
        // unwinds at once.
        if (Stopped)
            return false;
        SkipBlanks();
        if (i < S.size() && S.at(i) == C) {
            ++i;
            return true;
        }
        return false;
    }

    // Terms joined by one of two operators, from the left; a single term stands alone.
    TNode Chain(TCalcNode::TKind Kind, QChar Op1, QChar Op2, TNode (TCalcParser::*Term)())
    {
        TNode First = (this->*Term)();
        TNode Node;
        for (;;) {
            // Op1 is tried before Op2. A null Op means that neither operator follows.
            const QChar Op = Take(Op1) ? Op1 : (Take(Op2) ? Op2 : QChar());
            if (Op.isNull())
                return Node ? std::move(Node) : std::move(First);
            if (!Node) {
                Node = Make(Kind);
                // The first term carries a null operator; EvaluateTerms starts its value from this
                // term.
                Node->Terms.push_back({QChar(), std::move(First)});
            }
            Node->Terms.push_back({Op, (this->*Term)()});
        }
    }

    TNode Sum() { return Chain(TCalcNode::Sum, QLatin1Char('+'), QLatin1Char('-'), &TCalcParser::Product); }
    TNode Product() { return Chain(TCalcNode::Product, QLatin1Char('*'), QLatin1Char('/'), &TCalcParser::Factor); }

    TNode Factor()
    {
        if (Stopped)
            return Make(TCalcNode::Number);
        const auto Nested = [this](TCalcNode::TKind Kind, TNode (TCalcParser::*Inner)()) {
            // Deeper than any evaluation may nest: evaluating fails there, and nothing past it is read.
            if (Depth >= MaxCalcNesting) {
                Stopped = true;
                return Make(TCalcNode::TooDeep);
            }
            ++Depth;
            // Depth counts the same signs and parentheses that Evaluate later wraps in
            // TCalcNesting, so parsing stops exactly where evaluating would have to.
            TNode N = Make(Kind, (this->*Inner)());
            --Depth;
            return N;
        };
        if (Take(QLatin1Char('-')))
            return Nested(TCalcNode::Negate, &TCalcParser::Factor);
        if (Take(QLatin1Char('+')))
            return Nested(TCalcNode::Plus, &TCalcParser::Factor);
        if (Take(QLatin1Char('('))) {
            TNode N = Nested(TCalcNode::Group, &TCalcParser::Sum);
            // Only a real Group can become Unclosed; a TooDeep node keeps its kind. The missing
            // ")" is raised after the inner value is evaluated.
            if (N->Kind == TCalcNode::Group && !Take(QLatin1Char(')')))
                N->Kind = TCalcNode::Unclosed;
            return N;
        }
        return Operand();
    }

    TNode Operand()
    {
        SkipBlanks();
        // Lets a sign after an exponent belong to the number: at the "-" of "1.5e-3", the text so
        // far "1.5e" matches, so the operand goes on.
        static const QRegularExpression Mantissa(QStringLiteral("^(\\d+[.,]?\\d*|[.,]\\d+)[eE]$"));
        const int Start = i;
        int Depth = 0;
        bool Quoted = false;
        for (; i < S.size(); ++i) {
            const QChar C = S.at(i);
            if (C == QLatin1Char('"'))
                Quoted = !Quoted;
            // Characters inside quotes, and the quote characters themselves, never end an operand.
            if (Quoted || C == QLatin1Char('"'))
                continue;
            if (C == QLatin1Char('['))
                ++Depth;
            else if (C == QLatin1Char(']') && Depth > 0)
                --Depth;
            // Inside square brackets, operators belong to the operand, so "Sum[A.X+1]" is read as
            // one operand.
            if (Depth > 0)
                continue;
            const bool Sign = C == QLatin1Char('+') || C == QLatin1Char('-');
            if (Sign && Mantissa.match(S.mid(Start, i - Start).trimmed()).hasMatch())
                continue;
            if (Sign || C == QLatin1Char('*') || C == QLatin1Char('/') || C == QLatin1Char('(') || C == QLatin1Char(')'))
                break;
        }
        TNode N = Make(TCalcNode::Number);
        const QString Text = S.mid(Start, i - Start).trimmed();
        // A number written out is read now; nothing stands for 0.
        if (!Text.isEmpty() && !TRTFReport2::TryTextToNumber(Text, N->Value)) {
            // Any other text is resolved at each evaluation by EvaluateOperand. Its Field member
            // keeps the field found the first time.
            N->Kind = TCalcNode::Operand;
            N->Named = std::make_unique<TCalcNode::TOperand>();
            N->Named->Text = Text;
            Weight += Text.size() + qsizetype(sizeof(TCalcNode::TOperand) / sizeof(QChar));
        }
        return N;
    }

    static double Evaluate(TRTFReport2& R, TCalcTree& Tree, TCalcNode& N, bool ErrorsAsZero)
    {
        switch (N.Kind) {
        case TCalcNode::Number:
            return N.Value;
        case TCalcNode::Operand:
            return R.EvaluateOperand(N.Named->Text, ErrorsAsZero, &N.Named->Field);
        case TCalcNode::TooDeep:
            RaiseNestingError(QStringLiteral("Calculations"), MaxCalcNesting);
        case TCalcNode::Sum:
        case TCalcNode::Product:
            return EvaluateTerms(R, Tree, N, ErrorsAsZero);
        default:
            break;
        }
        // Negate, Plus, Group and Unclosed nodes each hold one calculation nesting level while
        // their inner node is evaluated.
        const TCalcNesting Level(R);
        const double Value = Evaluate(R, Tree, *N.Inner, ErrorsAsZero);
        if (N.Kind == TCalcNode::Unclosed)
            RaiseReportError(0, Tree.Expression);
        return N.Kind == TCalcNode::Negate ? -Value : Value;
    }

    static double EvaluateTerms(TRTFReport2& R, TCalcTree& Tree, TCalcNode& N, bool ErrorsAsZero)
    {
        // Terms are applied from the left in text order, so "8-2-1" gives 5, and "8/2*2" gives 8.
        double Value = Evaluate(R, Tree, *N.Terms.front().Node, ErrorsAsZero);
        for (std::size_t k = 1; k < N.Terms.size(); ++k) {
            const double V = Evaluate(R, Tree, *N.Terms[k].Node, ErrorsAsZero);
            switch (N.Terms[k].Op.unicode()) {
            case u'+': Value += V; break;
            case u'-': Value -= V; break;
            case u'*': Value *= V; break;
            default:
                // A zero divisor raises error 4 naming the whole expression.
                if (V == 0)
                    RaiseReportError(4, Tree.Expression);
                Value /= V;
            }
        }
        return Value;
    }

    // S is a reference, so the parser must not outlive the string it was given.
    const QString& S;
    int i = 0;
    int Depth = 0;
    bool Stopped = false;
    qsizetype Weight = 0;
};

std::vector<TCalcDefinition> TRTFReport2::ReadCalcDefinitions(int DSindex, const QString& Definitions)
{
    std::vector<TCalcDefinition> Read;
    QString Rest = Definitions;
    while (!Rest.isEmpty()) {
        const int P = PosOutside(QLatin1Char(','), Rest);
        // Each piece is upper-cased, so names and expressions are stored in upper case.
        const QString Piece = (P < 0 ? Rest : Rest.left(P)).trimmed().toUpper();
        Rest = P < 0 ? QString() : Rest.mid(P + 1);
        // An empty piece ends the reading: "A,,B" defines only A.
        if (Piece.isEmpty())
            break;
        QString Name = Piece;
        QString Expression = Piece;
        const int Eq = static_cast<int>(Piece.indexOf(QLatin1Char('=')));
        // Example: "TOTAL = A.PRICE*2" gives Name "TOTAL" and Expression "A.PRICE*2".
        if (Eq >= 0) {
            Name = Piece.left(Eq).trimmed();
            Expression = Piece.mid(Eq + 1).trimmed();
        } else if (!Piece.contains(QLatin1Char('.')) && DSindex >= 0) {
            Name = QChar(u'A' + DSindex) + QLatin1Char('.') + Piece;
            Expression = Name;
        }
        Read.push_back({Name, Expression});
    }
    return Read;
}

void TRTFReport2::DefineCalcFields(int DSindex, const std::vector<TCalcDefinition>& Definitions)
{
    for (const TCalcDefinition& D : Definitions) {
        TCalcField* Existing = nullptr;
        // The last match in the list is the one reused. On both paths cf is left pointing at the
        // field last defined.
        for (const auto& F : LCalcField) {
            if (F->DSindex == DSindex && F->Name == D.Name)
                Existing = F.get();
        }
        if (Existing) {
            // A new run of the scan: its per-scan values start again, the grand values go on.
            Existing->Expression = D.Expression;
            // Only the per-scan values restart; the grand values and GrandInit are left as they
            // are.
            Existing->Sum = Existing->Max = Existing->Min = 0;
            Existing->Count = 0;
            Existing->Init = false;
            cf = Existing;
        } else {
            auto F = std::make_unique<TCalcField>();
            F->DSindex = DSindex;
            F->Name = D.Name;
            F->Expression = D.Expression;
            cf = F.get();
            LCalcField.push_back(std::move(F));
        }
    }
}

void TRTFReport2::UpdateCalcFields(int DSindex)
{
    for (const auto& F : LCalcField) {
        if (F->DSindex != DSindex)
            continue;
        cf = F.get();
        // Field conversion errors are read as 0 here, so a bad record still counts as a value.
        const double V = EvaluateNumber(F->Expression, true);
        // Each value feeds both the per-scan and the grand aggregates.
        TakeValue(V, F->Init, F->Max, F->Min, F->Sum, F->Count);
        TakeValue(V, F->GrandInit, F->GrandMax, F->GrandMin, F->GrandSum, F->GrandCount);
    }
}

void TRTFReport2::ClearCalcFields()
{
    cf = nullptr;
    LCalcField.clear();
}

double TRTFReport2::GetAggregate(int Kind, const QString& Name) const
{
    const QString Upper = Name.trimmed().toUpper();
    const TCalcField* Found = nullptr;
    for (const auto& F : LCalcField) {
        // The name is matched against every data set's fields, and the last match wins.
        if (F->Name == Upper)
            Found = F.get();
    }
    if (!Found)
        RaiseReportError(1, Name);
    switch (Kind) {
    case 0: return Found->Sum;
    case 1: return Found->Max;
    case 2: return Found->Min;
    case 3: return Found->Count;
    // An average of no values is 0 instead of a division by zero.
    case 4: return Found->Count < 1 ? 0 : Found->Sum / Found->Count;
    case 5: return Found->GrandSum;
    case 6: return Found->GrandMax;
    case 7: return Found->GrandMin;
    case 8: return Found->GrandCount;
    // Kind 9, and any Kind outside 0 to 8, gives the grand average.
    default: return Found->GrandCount < 1 ? 0 : Found->GrandSum / Found->GrandCount;
    }
}

TCalcTree& TRTFReport2::CalcTree(const QString& Text, std::unique_ptr<TCalcTree>& Unkept)
{
    // Read once for the run while there is room. When the separators its numbers were read with have changed since,
    // it is read again for this time only: the kept tree may be in use further up (a value's tags evaluated inside).
    auto& Trees = FCalcCache->Trees;
    auto It = Trees.find(Text);
    // An uncached text counts as current, so that a fresh tree may be kept.
    const bool Current = It == Trees.end()
        || (It->second->DecimalSeparator == FormatSettings.DecimalSeparator
            && It->second->ThousandSeparator == FormatSettings.ThousandSeparator);
    if (It != Trees.end() && Current)
        return *It->second;
    Unkept = TCalcParser(Text).Parse();
    // A stale tree is not replaced. The fresh one, like a tree with no cache room, lives only in
    // the caller's Unkept.
    if (!Current || !TakeCacheRoom(Unkept->Weight))
        return *Unkept;
    return *Trees.emplace(Text, std::move(Unkept)).first->second;
}

double TRTFReport2::EvaluateNumber(const QString& Expression, bool FieldErrorsAsZero)
{
    const QString Text = Expression.trimmed();
    // An empty or blank expression is 0.
    if (Text.isEmpty())
        return 0;
    std::unique_ptr<TCalcTree> Unkept;
    return TCalcParser::Evaluate(*this, CalcTree(Text, Unkept), FieldErrorsAsZero);
}

bool TRTFReport2::TryEvaluateNumber(const QString& Expression, double& Value)
{
    const QString Text = Expression.trimmed();
    if (Text.isEmpty()) {
        Value = 0;
        return true;
    }
    std::unique_ptr<TCalcTree> Unkept;
    TCalcTree& Tree = CalcTree(Text, Unkept);
    // A lone operand that is not a number (a text field, a name) says so instead of raising the error that a
    // comparison would only catch.
    if (Tree.Root->Kind == TCalcNode::Operand && !Tree.Trailing)
        return TryEvaluateOperand(Tree.Root->Named->Text, false, &Tree.Root->Named->Field, Value);
    Value = TCalcParser::Evaluate(*this, Tree, false);
    return true;
}

bool TRTFReport2::TryOperand(const QString& S, bool FieldErrorsAsZero, double& Value, TFieldRef* Ref)
{
    // An operand read into a tree is known not to be a number.
    if (!Ref && TryTextToNumber(S, Value))
        return true;
    // The slot must be active. "A.#" gives the record number and "A.##" the record count.
    if (IsSlotLetter(S) && DataSetActive(S.at(0).unicode() - 'A')) {
        TDataSet* D = DS[S.at(0).unicode() - 'A'];
        const QStringView Part = QStringView(S).mid(2);
        if (Part == QLatin1String("#")) {
            Value = D->RecNo();
            return true;
        }
        if (Part == QLatin1String("##")) {
            Value = D->RecordCount();
            return true;
        }
        // The cached reference is used only when it points into this slot's current data set; a
        // fresh lookup refreshes it.
        TField* Field = Ref && Ref->DataSet == D ? Ref->Field.data() : nullptr;
        if (!Field) {
            Field = D->FindField(Part.toString());
            if (Ref && Field)
                *Ref = {D, Field};
        }
        if (Field) {
            try {
                // Boolean fields count as 1 or 0.
                Value = Field->DataType() == ftBoolean ? (Field->AsBoolean() ? 1 : 0) : Field->AsFloat();
                return true;
            } catch (const Exception&) {
                // Without FieldErrorsAsZero, a failing field falls through to the forms below.
                if (FieldErrorsAsZero) {
                    Value = 0;
                    return true;
                }
            }
        }
    }
    for (int Kind = 0; Kind < 10; ++Kind) {
        bool Ok = false;
        const QString X = BracketArgument(QLatin1String(AggregateNames[Kind]), S, Ok);
        // The aggregate's argument must be at least two characters long.
        if (Ok && X.size() > 1) {
            Value = GetAggregate(Kind, X);
            return true;
        }
    }
    if (S.compare(QLatin1String("Today[]"), Qt::CaseInsensitive) == 0) {
        // Today[] keeps only the whole-day part, and Now[] only the fraction of the day.
        Value = std::floor(Date());
        return true;
    }
    if (S.compare(QLatin1String("Now[]"), Qt::CaseInsensitive) == 0) {
        const TDateTime T = Now();
        Value = T - std::floor(T);
        return true;
    }
    return false;
}

double TRTFReport2::EvaluateOperand(const QString& S, bool FieldErrorsAsZero, TFieldRef* Ref)
{
    double Value = 0;
    if (!TryEvaluateOperand(S, FieldErrorsAsZero, Ref, Value))
        RaiseReportError(4, S);
    return Value;
}

bool TRTFReport2::TryEvaluateOperand(const QString& S, bool FieldErrorsAsZero, TFieldRef* Ref, double& Value)
{
    if (TryOperand(S, FieldErrorsAsZero, Value, Ref))
        return true;
    // The functions below evaluate their arguments: a level deeper.
    const TCalcNesting Level(*this);
    bool Ok = false;
    QString X = BracketArgument(QStringLiteral("abs["), S, Ok);
    if (Ok && !X.isEmpty()) {
        Value = std::fabs(EvaluateNumber(X, false));
        return true;
    }
    X = BracketArgument(QStringLiteral("strlen["), S, Ok);
    // strlen evaluates its argument as a tag and counts the characters of the text.
    if (Ok && X.size() > 1) {
        TTagValue V;
        EvaluateTag(X, V);
        Value = V.Text.size();
        return true;
    }
    bool CaseSensitive = false;
    X = BracketArgument(QStringLiteral("strpos["), S, Ok);
    if (!Ok) {
        X = BracketArgument(QStringLiteral("strposcs["), S, Ok);
        CaseSensitive = true;
    }
    if (Ok && X.size() > 1) {
        QString Args = X;
        QString In, For;
        try {
            // The first argument is the text searched and the second the text sought; a malformed
            // list is reported as error 4 naming the whole operand.
            In = CutArgument(Args, QLatin1Char(','));
            For = CutArgument(Args, QLatin1Char(','));
        } catch (const Exception&) {
            RaiseReportError(4, S);
        }
        TTagValue Searched;
        EvaluateTag(In, Searched);
        QString Needle = For;
        if (IsQuotedText(For)) {
            Needle = For.mid(1, For.size() - 2);
        } else {
            TTagValue V;
            EvaluateTag(For, V);
            Needle = V.Text;
        }
        // The result is 1-based, and 0 when the text is not found, since indexOf gives -1.
        Value = Searched.Text.indexOf(Needle, 0, CaseSensitive ? Qt::CaseSensitive : Qt::CaseInsensitive) + 1;
        return true;
    }
    QString Text;
    // A variable's text, or else the operand itself, is read as a number as the last resort.
    if (!GetVariable(S, Text))
        Text = S;
    return TryStrToFloat(Text.trimmed(), Value);
}

TTagValue TRTFReport2::FormatCalculation(const QString& Expression, const QString& Format)
{
    const double V = EvaluateNumber(Expression, false);
    // A format enclosed in "#" is a date-time format for the value, for example "#yyyy#".
    if (Format.size() >= 2 && Format.startsWith(QLatin1Char('#')) && Format.endsWith(QLatin1Char('#')))
        return {FormatDateTime(Format.mid(1, Format.size() - 2), V), false};
    return ConvertScientific(Format.isEmpty() ? FloatToStr(V) : FormatFloat(Format, V));
}

TTagValue TRTFReport2::ConvertScientific(const QString& S) const
{
    if (!FConvertScientificFormat || !S.contains(QLatin1Char('E')))
        return {S, false};
    static const QRegularExpression Scientific(QStringLiteral("^(.*\\d)E([+-]?)(\\d+)$"));
    const QRegularExpressionMatch M = Scientific.match(S);
    if (!M.hasMatch())
        return {S, false};
    QString Exponent = M.captured(3);
    // Leading exponent zeros are removed down to one digit: "005" becomes "5" and "000" becomes
    // "0".
    while (Exponent.size() >= 2 && Exponent.startsWith(QLatin1Char('0')))
        Exponent.remove(0, 1);
    const QString Sign = M.captured(2) == QLatin1String("-") ? QStringLiteral("-") : QString();
    const QString Mantissa = FTxtTemplate ? M.captured(1) : EscapeRTFText(M.captured(1));
    // The mantissa is RTF-escaped unless the template is plain text; the exponent is wrapped in
    // superscript control words.
    return {Mantissa + QStringLiteral(" x 10\\super ") + Sign + Exponent + QStringLiteral("\\nosupersub "), true};
}

bool TRTFReport2::TryTextToNumber(const QString& S, double& Value)
{
    // A number starts, past blanks and a sign, with a digit or a separator. Fields, aggregates and functions are
    // told apart here without the conversion, which calculations would otherwise try for every operand.
    qsizetype I = 0;
    // Blanks and control characters before the number are skipped.
    while (I < S.size() && (S.at(I).isSpace() || S.at(I).unicode() <= u' '))
        ++I;
    if (I < S.size() && (S.at(I) == QLatin1Char('+') || S.at(I) == QLatin1Char('-')))
        ++I;
    if (I < S.size()) {
        const QChar C = S.at(I);
        // Operands such as "A.X" fail here at their first letter without the conversion being
        // tried.
        if ((C < QLatin1Char('0') || C > QLatin1Char('9')) && C != QLatin1Char('.') && C != QLatin1Char(',')
            && C != FormatSettings.DecimalSeparator)
            return false;
    }
    return TryStrToFloat(NormalizeNumberString(S.trimmed()), Value);
}

bool TRTFReport2::EvaluateCondition(const QString& Condition)
{
    TCalcNesting::CheckBrackets(Condition);
    return EvaluateBalancedCondition(Condition);
}

// Every parenthesised part is decided first, from the left, and stands as a literal; then " and " splits the
// rest, looser than " or ".
bool TRTFReport2::EvaluateBalancedCondition(const QString& Condition)
{
    // Without parentheses it stands as it is.
    const bool Parts = Condition.contains(QLatin1Char('(')) || Condition.contains(QLatin1Char(')'));
    QString C = Parts ? QString() : Condition;
    bool Quoted = false;
    int Depth = 0;
    int Open = 0;
    for (int i = 0; Parts && i < Condition.size(); ++i) {
        const QChar Ch = Condition.at(i);
        if (Ch == QLatin1Char('"'))
            Quoted = !Quoted;
        else if (!Quoted && Ch == QLatin1Char('(') && Depth++ == 0)
            Open = i;
        else if (!Quoted && Ch == QLatin1Char(')') && --Depth == 0) {
            const TCalcNesting Level(*this);
            // Example: "(x > 1) and y" becomes "\"TRUE\" and y" or "\"FALSE\" and y" before
            // splitting.
            C += EvaluateBalancedCondition(Condition.mid(Open + 1, i - Open - 1)) ? TrueLiteral : FalseLiteral;
            continue;
        }
        // Characters inside parentheses are not copied, and the closing ")" is skipped by the
        // continue.
        if (Depth == 0)
            C += Ch;
    }
    // "a or b and c" splits at " and " into "a or b" and "c", so it reads as (a or b) and c.
    return EvaluateChain(C.trimmed(), QStringLiteral(" and "), false, &TRTFReport2::EvaluateOrChain);
}

bool TRTFReport2::EvaluateOrChain(const QString& C)
{
    return EvaluateChain(C, QStringLiteral(" or "), true, &TRTFReport2::EvaluateComparison);
}

bool TRTFReport2::EvaluateChain(const QString& C, const QString& Joiner, bool Decisive, bool (TRTFReport2::*Part)(const QString&))
{
    // Read once for the run while there is room (the map keeps its entries in place while it grows).
    auto& Chains = FCalcCache->Chains[Decisive ? 1 : 0];
    auto It = Chains.find(C);
    std::vector<TChainPart> Unkept;
    if (It == Chains.end()) {
        bool Negate = false;
        int From = 0;
        for (;;) {
            // Any "not " prefixes are taken before each part is cut at the next joiner.
            From = SkipNots(C, From, Negate);
            const int P = PosOutsideQuotes(Joiner, C, From);
            Unkept.push_back({(P < 0 ? C.mid(From) : C.mid(From, P - From)).trimmed(), Negate});
            if (P < 0)
                break;
            From = P + static_cast<int>(Joiner.size());
        }
        // The cost is about the key and the parts' text, plus the part records, in QChar units.
        if (TakeCacheRoom(2 * C.size() + qsizetype(Unkept.size() * sizeof(TChainPart) / sizeof(QChar))))
            It = Chains.emplace(C, std::move(Unkept)).first;
    }
    const std::vector<TChainPart>& Parts = It != Chains.end() ? It->second : Unkept;
    // An and-chain (Decisive false) stops at the first false part and an or-chain at the first
    // true one. The part's Negate is applied to the value returned.
    for (std::size_t k = 0;; ++k) {
        const bool Result = (this->*Part)(Parts[k].Text);
        if (k + 1 == Parts.size())
            return Parts[k].Negate != Result;
        if (Result == Decisive)
            return Parts[k].Negate != Decisive;
    }
}

bool TRTFReport2::EvaluateComparison(const QString& Condition)
{
    // The first operator found and the sides around it, read once for the run while there is room.
    auto& Comparisons = FCalcCache->Comparisons;
    auto It = Comparisons.find(Condition);
    if (It == Comparisons.end()) {
        TComparison Read;
        // Operators are tried in array order, and the first one that occurs anywhere outside
        // quotes is used. For "x>=1", ">=" is found before "=", which splits it into "x" and "1".
        for (int Op = 0; Op < static_cast<int>(std::size(Operators)) && Read.Operator < 0; ++Op) {
            const int P = PosOutsideQuotes(Operators[Op], Condition);
            if (P >= 0)
                Read = {Op, Condition.left(P).trimmed(), Condition.mid(P + Operators[Op].size()).trimmed()};
        }
        if (!TakeCacheRoom(2 * Condition.size() + qsizetype(sizeof(TComparison) / sizeof(QChar))))
            return EvaluateComparison(Read, Condition);
        It = Comparisons.emplace(Condition, std::move(Read)).first;
    }
    return EvaluateComparison(It->second, Condition);
}

bool TRTFReport2::EvaluateComparison(const TComparison& Comparison, const QString& Condition)
{
    if (Comparison.Operator >= 0) {
        const QString& OpText = Operators[Comparison.Operator];
        // Each side as read, trimmed.
        const auto Convert = [this](const QString& S) {
            TOperand R;
            // Quoted text has its hex escapes decoded unless the template is plain text, and every
            // quote character is removed.
            if (IsQuotedText(S)) {
                R.Text = FTxtTemplate ? S : DecodeHexEscapes(S);
                R.Text.remove(QLatin1Char('"'));
                return R;
            }
            try {
                // A side enclosed in "#" must hold 8 or 14 digits (yyyyMMdd or yyyyMMddHHmmss) and
                // is read as a date-time number.
                if (S.size() >= 2 && S.startsWith(QLatin1Char('#')) && S.endsWith(QLatin1Char('#'))) {
                    const QString D = S.mid(1, S.size() - 2);
                    if (D.size() != 8 && D.size() != 14)
                        throw EConvertError(S);
                    const QDateTime DT = QDateTime::fromString(D.size() == 8 ? D + QStringLiteral("000000") : D,
                                                               QStringLiteral("yyyyMMddHHmmss"));
                    if (!DT.isValid())
                        throw EConvertError(S);
                    R.Number = QDateTimeToDateTime(DT);
                    R.IsNumber = true;
                } else {
                    R.IsNumber = TryEvaluateNumber(S, R.Number);
                }
            } catch (const ETemplateNesting&) {
                // Nesting errors always pass through; any other conversion error leaves the side
                // to be read as text.
                throw;
            } catch (const Exception&) {
            }
            if (R.IsNumber)
                return R;
            // A side that is not a number is a field's text or a variable's text; otherwise it
            // raises error 4.
            if (IsSlotLetter(S))
                R.Text = FieldTagValue(S.at(0).unicode() - 'A', S.mid(2), QString()).Text;
            else if (!GetVariable(S, R.Text))
                RaiseReportError(4, S);
            return R;
        };
        const TOperand L = Convert(Comparison.Left);
        const TOperand Rt = Convert(Comparison.Right);
        int Cmp = 0;
        if (L.IsNumber && Rt.IsNumber) {
            Cmp = L.Number < Rt.Number ? -1 : (L.Number > Rt.Number ? 1 : 0);
        } else {
            const QString A = L.IsNumber ? FloatToStr(L.Number) : L.Text;
            const QString B = Rt.IsNumber ? FloatToStr(Rt.Number) : Rt.Text;
            // "==" on text compares exactly; the other operators compare through CompareText.
            if (OpText == QLatin1String("=="))
                return A == B;
            Cmp = CompareText(A, B);
        }
        if (OpText == QLatin1String("==") || OpText == QLatin1String("="))
            return Cmp == 0;
        if (OpText == QLatin1String(">="))
            return Cmp >= 0;
        if (OpText == QLatin1String("<="))
            return Cmp <= 0;
        if (OpText == QLatin1String("<>"))
            return Cmp != 0;
        return OpText == QLatin1String(">") ? Cmp > 0 : Cmp < 0;
    }
    // Without an operator, the whole condition is one operand.
    return EvaluateSingleOperand(Condition);
}

bool TRTFReport2::EvaluateSingleOperand(const QString& S)
{
    if (S.compare(FalseLiteral, Qt::CaseInsensitive) == 0)
        return false;
    if (S.compare(TrueLiteral, Qt::CaseInsensitive) == 0)
        return true;
    if (IsSlotLetter(S)) {
        const int Slot = S.at(0).unicode() - 'A';
        const QString Part = S.mid(2);
        // "A.@" reads the slot's end-of-data flag, even when the data set is inactive; "A.0" tells
        // whether the data set is empty.
        if (Part == QLatin1String("@"))
            return DS_eof[Slot];
        if (DataSetActive(Slot)) {
            if (Part == QLatin1String("0"))
                return DS[Slot]->IsEmpty();
            try {
                return DS[Slot]->FieldByName(Part)->AsBoolean();
            } catch (const Exception&) {
            }
        }
    }
    // Anything not recognised above, including a field that cannot be read as a boolean, raises
    // error 4.
    RaiseReportError(4, S);
}
