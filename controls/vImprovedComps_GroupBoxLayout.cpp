// Proportional layout of TvGroupBox children: the placement lines, the percentage grid of nested boxes and the
// delayed layout after a resize. Lines come from descriptions and settings: a line that cannot be read or
// placed is left out, the others still apply, and no child gets a size of zero or less.
#include "controls/vImprovedComps_GroupBox.h"

#include "platform/rtl/Classes.h"

#include <algorithm>
#include <array>

namespace {

// Pairs a text code with an enumeration value; the two tables convert a placement line's alignment
// fields in both directions.
struct TCode {
    const char* Text;
    int Value;
};

// The first entry, "0", is the fallback both when reading and when writing.
constexpr std::array<TCode, 7> VerticalCodes {{{"0", gbvaNothing}, {"C", gbvaColumn}, {"CL", gbvaColumnLeft},
                                               {"CR", gbvaColumnRight}, {"L", gbvaLeft}, {"R", gbvaRight},
                                               {"E", gbvaExpand}}};
constexpr std::array<TCode, 3> HorizontalCodes {{{"0", gbhaNothing}, {"E", gbhaExpand}, {"B", gbhaBottom}}};

// A code outside the table counts as its first value.
template <size_t N>
int CodeValue(const std::array<TCode, N>& Codes, const QString& Text)
{
    // The comparison ignores case, so "cl" reads as gbvaColumnLeft; an empty or unknown code gives
    // the first value.
    for (const TCode& C : Codes)
        if (Text.compare(QLatin1String(C.Text), Qt::CaseInsensitive) == 0)
            return C.Value;
    return Codes[0].Value;
}

template <size_t N>
QString CodeText(const std::array<TCode, N>& Codes, int Value)
{
    // A value not in the table is written as the first code.
    for (const TCode& C : Codes)
        if (C.Value == Value)
            return QString::fromLatin1(C.Text);
    return QString::fromLatin1(Codes[0].Text);
}

int IntField(const QString& S)
{
    int V = 0;
    // Empty or non-numeric text gives 0, and in an index field 0 makes LayoutChildren skip the
    // line.
    return TryStrToInt(S, V) ? V : 0;
}

// The six fields of a placement value; missing fields count as empty.
TChildCompPos ParseChildCompPos(const QString& Value)
{
    // Example: "C;2;3;4;E;0" is column 2 of 3 equal columns, 4 pixels narrower, stretched to the
    // bottom. Fields past the sixth are ignored.
    const QStringList F = Value.split(u';');
    TChildCompPos P;
    P.VerticalAlign = static_cast<TvGroupBoxVerticalAlignment>(CodeValue(VerticalCodes, F.value(0)));
    P.ColumnIndexFrom = IntField(F.value(1));
    P.ColumnIndexTo = IntField(F.value(2));
    P.ReduceWidth = IntField(F.value(3));
    P.HorizontalAlign = static_cast<TvGroupBoxHorizontalAlignment>(CodeValue(HorizontalCodes, F.value(4)));
    P.ReduceHeight = IntField(F.value(5));
    return P;
}

// Far more than any sensible percentage, small enough that sums of them cannot overflow.
constexpr int MaxPercent = 100000;

int PercentAt(const TStrings* L, int Index)
{
    // The index is 1-based; "-5" and "abc" both give 0, and values above MaxPercent are cut to it.
    if (Index < 1 || Index > L->Count())
        return 0;
    return std::clamp(IntField(L->Strings(Index - 1)), 0, MaxPercent);
}

// A margin above 1000 stands for a negative one: 1001 is -1.
int64_t MarginValue(int M)
{
    // Example: 1005 gives -5, while 1000 stays 1000.
    return M > 1000 ? 1000 - int64_t(M) : M;
}

// Child coordinates beyond this are a line's mistake, not a place.
constexpr int64_t MaxCoordinate = int64_t(1) << 20;

// Spacings and indexes from a description, brought into a range in which their sums and products stay exact.
int64_t Bounded(int64_t V)
{
    // The clamp to ±2^20 keeps products such as (N - 1) * Spacing well inside int64_t.
    return std::clamp(V, -MaxCoordinate, MaxCoordinate);
}

struct TBounds {
    int64_t Left, Top, Right, Bottom;
};

bool Placeable(const TBounds& B)
{
    // The rectangle must have a positive width and height and lie strictly within ±MaxCoordinate;
    // reversed or empty results are rejected.
    return B.Right > B.Left && B.Bottom > B.Top && B.Left > -MaxCoordinate && B.Top > -MaxCoordinate
           && B.Right < MaxCoordinate && B.Bottom < MaxCoordinate;
}

TRect ToRect(const TBounds& B)
{
    // The casts cannot overflow, because callers convert only rectangles that Placeable accepted.
    return Rect(static_cast<int>(B.Left), static_cast<int>(B.Top), static_cast<int>(B.Right),
                static_cast<int>(B.Bottom));
}

TBounds FromRect(const TRect& R)
{
    return {R.Left, R.Top, R.Right, R.Bottom};
}

} // namespace

// ---- TAutoResizePos

void TAutoResizePos::Changed()
{
    // Only a box nested in a TvGroupBox reacts; the parent lays out all its nested boxes again,
    // not just this one.
    if (auto* Parent = qobject_cast<TvGroupBox*>(FOwner->Parent()))
        Parent->RefreshAutoPosition();
}

void TAutoResizePos::SetColumnIndexFrom(int V)
{
    // From ≤ To always holds: with To at 3, setting From to 5 raises To to 5, and then setting To
    // to 2 lowers From to 2.
    FColumnIndexFrom = std::max(0, V);
    FColumnIndexTo = std::max(FColumnIndexTo, FColumnIndexFrom);
    Changed();
}

void TAutoResizePos::SetColumnIndexTo(int V)
{
    FColumnIndexTo = std::max(0, V);
    FColumnIndexFrom = std::min(FColumnIndexFrom, FColumnIndexTo);
    Changed();
}

void TAutoResizePos::SetRowIndexFrom(int V)
{
    FRowIndexFrom = std::max(0, V);
    FRowIndexTo = std::max(FRowIndexTo, FRowIndexFrom);
    Changed();
}

void TAutoResizePos::SetRowIndexTo(int V)
{
    FRowIndexTo = std::max(0, V);
    FRowIndexFrom = std::min(FRowIndexFrom, FRowIndexTo);
    Changed();
}

void TAutoResizePos::SetLastColumn(bool V)
{
    FLastColumn = V;
    Changed();
}

void TAutoResizePos::SetLastRow(bool V)
{
    FLastRow = V;
    Changed();
}

// ---- TAutoResizeChild

TAutoResizeChild::TAutoResizeChild(TvGroupBox* AOwner)
    : FOwner(AOwner), FColWidthsPercent(std::make_unique<TStringList>()),
      FRowHeightsPercent(std::make_unique<TStringList>()), FChildCompsPos(std::make_unique<TStringList>())
{
}

TAutoResizeChild::~TAutoResizeChild() = default;

void TAutoResizeChild::Changed(bool Repaint)
{
    // While inactive, the settings are only stored; a requested repaint still happens.
    if (FAutoResizeActive)
        FOwner->RefreshAutoPosition();
    if (Repaint)
        FOwner->Invalidate();
}

void TAutoResizeChild::SetAutoResizeActive(bool V)
{
    FAutoResizeActive = V;
    // Switching on lays out at once; switching off only repaints.
    Changed(true);
}

void TAutoResizeChild::SetColSpacing(int V)
{
    FColSpacing = V;
    Changed(true);
}

void TAutoResizeChild::SetRowSpacing(int V)
{
    FRowSpacing = V;
    Changed(true);
}

void TAutoResizeChild::SetBorderSpacing(int V)
{
    FBorderSpacing = V;
    Changed(true);
}

void TAutoResizeChild::SetBorderLeftAddSpacing(int V)
{
    FBorderLeftAddSpacing = V;
    Changed(true);
}

TStrings* TAutoResizeChild::ColWidthsPercent() const
{
    return FColWidthsPercent.get();
}

void TAutoResizeChild::SetColWidthsPercent(const TStrings* V)
{
    FColWidthsPercent->Assign(V);
    Changed(true);
}

TStrings* TAutoResizeChild::RowHeightsPercent() const
{
    return FRowHeightsPercent.get();
}

void TAutoResizeChild::SetRowHeightsPercent(const TStrings* V)
{
    FRowHeightsPercent->Assign(V);
    Changed(true);
}

TStrings* TAutoResizeChild::ChildCompsPos() const
{
    return FChildCompsPos.get();
}

void TAutoResizeChild::SetChildCompsPos(const TStrings* V)
{
    FChildCompsPos->Assign(V);
    // Placement lines lay children out but the guide lines do not show them, so no repaint is
    // asked for.
    Changed(false);
}

QStringList TAutoResizeChild::ColWidthsPercentList() const
{
    return FColWidthsPercent->ToStringList();
}

void TAutoResizeChild::SetColWidthsPercentList(const QStringList& V)
{
    FColWidthsPercent->SetStringList(V);
    Changed(true);
}

QStringList TAutoResizeChild::RowHeightsPercentList() const
{
    return FRowHeightsPercent->ToStringList();
}

void TAutoResizeChild::SetRowHeightsPercentList(const QStringList& V)
{
    FRowHeightsPercent->SetStringList(V);
    Changed(true);
}

QStringList TAutoResizeChild::ChildCompsPosList() const
{
    return FChildCompsPos->ToStringList();
}

void TAutoResizeChild::SetChildCompsPosList(const QStringList& V)
{
    FChildCompsPos->SetStringList(V);
    Changed(false);
}

int TAutoResizeChild::GetColWidthPercent(int ColIndex) const
{
    return PercentAt(FColWidthsPercent.get(), ColIndex);
}

int TAutoResizeChild::GetRowHeightPercent(int RowIndex) const
{
    return PercentAt(FRowHeightsPercent.get(), RowIndex);
}

// ---- TvGroupBox: placement lines

QString TvGroupBox::SetAutoResizeChildComponentPos(const QString& CompName, TvGroupBoxVerticalAlignment VerticalAlign,
                                                   int ColumnIndexFrom, int ColumnIndexTo, int ReduceWidth,
                                                   TvGroupBoxHorizontalAlignment HorizontalAlign, int ReduceHeight)
{
    // Example: gbvaColumn, 1, 2, 0, gbhaBottom, 3 gives "C;1;2;0;B;3".
    const QString Value = QStringList {CodeText(VerticalCodes, VerticalAlign), QString::number(ColumnIndexFrom),
                                       QString::number(ColumnIndexTo), QString::number(ReduceWidth),
                                       CodeText(HorizontalCodes, HorizontalAlign), QString::number(ReduceHeight)}
                              .join(u';');
    // With an empty name, the value is only returned and nothing is stored or laid out.
    if (!CompName.isEmpty()) {
        // SetValues replaces the line of that name or appends a new one; the value is never empty
        // here.
        FAutoResizeChild->ChildCompsPos()->SetValues(CompName, Value);
        RefreshAutoPosition();
    }
    return Value;
}

bool TvGroupBox::GetAutoResizeChildComponentPos(const QString& CompName, TChildCompPos& Pos) const
{
    // "*C;1;2;0;0;0" parses the text after the star without looking in the list; an empty value,
    // found or given, returns false.
    const QString Value = CompName.startsWith(u'*') ? CompName.mid(1)
                                                    : FAutoResizeChild->ChildCompsPos()->Values(CompName);
    if (Value.isEmpty())
        return false;
    Pos = ParseChildCompPos(Value);
    return true;
}

// ---- TvGroupBox: layout runs

void TvGroupBox::Resize()
{
    const int Delay = FAutoResizeChild->AutoResizeDelay();
    // FRefPosImmediately is set by the parent box just before it moves this one, so a nested box
    // lays out in the same pass; a delay of 0 or less also lays out at once.
    if (!FRefPosImmediately && Delay > 0) {
        // Switching the timer off and on again restarts its countdown, so only the last resize in
        // a burst counts.
        IntTimer->SetEnabled(false);
        IntTimer->SetInterval(Delay);
        IntTimer->SetEnabled(true);
    } else {
        RefreshAutoPosition();
    }
    TGroupBox::Resize();
}

TRect TvGroupBox::LayoutRect()
{
    // The same rectangle that aligned children get: the client area less frame and caption band.
    TRect R = ClientRect();
    AdjustClientRect(R);
    return R;
}

void TvGroupBox::RefreshAutoPosition()
{
    // The one-shot flag and any pending timer are cleared even when layout is inactive.
    FRefPosImmediately = false;
    IntTimer->SetEnabled(false);
    if (!FAutoResizeChild->AutoResizeActive())
        return;
    const TRect R = LayoutRect();
    // Nested boxes are placed even while this box is folded; ordinary children only when it is
    // fully unfolded.
    LayoutNestedBoxes(R);
    if (!FMinimized && !FMinimizing)
        LayoutChildren(R);
    if (OnRefreshAutoPosition)
        OnRefreshAutoPosition(this);
}

namespace {

// One axis of the percentage grid: the span of cells From..To (1-based, To capped at the count) inside
// [Start, End) less the borders, with Spacing between cells and Lead added at the start only.
bool GridSpan(const TStrings* Percents, int From, int To, int64_t Start, int64_t End, int64_t Border, int64_t Lead,
              int64_t Spacing, int64_t& SpanStart, int64_t& SpanEnd)
{
    // Example: percentages 50 and 50, span 0 to 200, border 8, no lead, spacing 4, cell 2: Avail
    // is 200 - 16 - 4 = 180, First is 8 + 4 + 90 = 102, and Last is 102 + 90 = 192, the border.
    // The percentages need not add up to 100.
    const int N = Percents->Count();
    To = std::min(To, N);
    // A start cell out of range or at 0 percent returns false, and the caller's current edges
    // stay.
    if (From < 1 || From > N || PercentAt(Percents, From) <= 0)
        return false;
    const int64_t Avail = (End - Start) - 2 * Border - Lead - int64_t(N - 1) * Spacing;
    if (Avail <= 0 || Avail > MaxCoordinate)
        return false;
    int64_t First = Start + Border + Lead + int64_t(From - 1) * Spacing;
    // The loops stop adding once past MaxCoordinate, and Placeable rejects the result later.
    for (int k = 1; k < From && First < MaxCoordinate; ++k)
        First += PercentAt(Percents, k) * Avail / 100;
    int64_t Last = First + (To > From ? int64_t(To - From) * Spacing : 0);
    for (int k = From; k <= To && Last < MaxCoordinate; ++k)
        Last += PercentAt(Percents, k) * Avail / 100;
    SpanStart = First;
    SpanEnd = Last;
    return true;
}

} // namespace

void TvGroupBox::LayoutNestedBoxes(const TRect& R)
{
    const TAutoResizeChild& A = *FAutoResizeChild;
    const int64_t Border = Bounded(S(A.BorderSpacing())), Lead = Bounded(S(A.BorderLeftAddSpacing()));
    for (int i = 0; i < ControlCount(); ++i) {
        auto* G = qobject_cast<TvGroupBox*>(Controls(i));
        if (!G)
            continue;
        const TAutoResizePos& P = *G->AutoResizePos();
        TBounds B = FromRect(G->BoundsRect());
        // The result is ignored: if it fails, B keeps the box's current left and right edges, so a
        // box can be placed along one axis only.
        GridSpan(A.ColWidthsPercent(), P.ColumnIndexFrom(), P.ColumnIndexTo(), R.Left, R.Right, Border, Lead,
                 Bounded(S(A.ColSpacing())), B.Left, B.Right);
        // LastColumn overrides the grid's right edge: with R.Right 400 and a border of 8, the
        // right edge is 392.
        if (P.LastColumn())
            B.Right = R.Right - Border;
        GridSpan(A.RowHeightsPercent(), P.RowIndexFrom(), P.RowIndexTo(), R.Top, R.Bottom, Border, 0,
                 Bounded(S(A.RowSpacing())), B.Top, B.Bottom);
        if (P.LastRow())
            B.Bottom = R.Bottom - Border;
        if (!Placeable(B))
            continue;
        const TRect N = ToRect(B);
        if (G->Minimized()) {
            // A folded box keeps its folded size and only learns the size to unfold to, along its own fold.
            const bool Sideways = G->FoldsSideways();
            // Unscaled, just as Fold stores it.
            G->SetOriginSize(static_cast<int>(Round((Sideways ? N.Width() : N.Height()) / G->ScaleRatio())));
            if (Sideways)
                G->SetBounds(G->Left(), N.Top, G->Width(), N.Height());
            else
                G->SetBounds(N.Left, G->Top(), N.Width(), G->Height());
        } else {
            // The flag makes the nested box's Resize lay out its own children at once instead of
            // waiting for its timer.
            G->FRefPosImmediately = true;
            G->SetBoundsRect(N);
        }
    }
}

namespace {

// The child a line names: a windowed one first, then any, the name compared without regard to case.
TControl* FindLineChild(const TWinControl* Box, const QString& Name)
{
    if (Name.isEmpty())
        return nullptr;
    TControl* Any = nullptr;
    for (int i = 0; i < Box->ControlCount(); ++i) {
        TControl* C = Box->Controls(i);
        if (C->Name().compare(Name, Qt::CaseInsensitive) != 0)
            continue;
        // A windowed child wins even when a non-windowed one of the same name comes earlier.
        if (qobject_cast<TWinControl*>(C))
            return C;
        if (!Any)
            Any = C;
    }
    return Any;
}

} // namespace

void TvGroupBox::LayoutChildren(const TRect& R)
{
    const TAutoResizeChild& A = *FAutoResizeChild;
    const TStrings* Lines = A.ChildCompsPos();
    const int64_t Border = Bounded(S(A.BorderSpacing())), Lead = Bounded(S(A.BorderLeftAddSpacing()));
    const int64_t Spacing = Bounded(S(A.ColSpacing()));
    for (int i = 0; i < Lines->Count(); ++i) {
        TControl* Child = FindLineChild(this, Lines->Names(i));
        if (!Child)
            continue;
        auto* Win = qobject_cast<TWinControl*>(Child);
        // The tab order is the line's index, set before the value is checked, so lines that are
        // skipped, or whose child is missing, still use up an index.
        if (A.AutoSetTabOrder() && Win && Win->TabOrder() != i)
            Win->SetTabOrder(i);
        const QString Value = Lines->ValueFromIndex(i);
        // A name with no value only gets its tab order.
        if (Value.isEmpty())
            continue;
        const TChildCompPos P = ParseChildCompPos(Value);
        TBounds B = FromRect(Child->BoundsRect());
        const int64_t W = Child->Width(), H = Child->Height();
        const TvGroupBoxVerticalAlignment V = P.VerticalAlign;
        bool Skip = false;
        switch (V) {
        case gbvaColumn:
        case gbvaColumnLeft:
        case gbvaColumnRight: {
            // In a placement line, ColumnIndexFrom is the column and ColumnIndexTo the number of
            // equal columns, not a grid index.
            const int64_t C = P.ColumnIndexFrom, N = P.ColumnIndexTo;
            const int64_t Avail = (R.Right - R.Left) - 2 * Border - Lead - (Bounded(N) - 1) * Spacing;
            // No column, a column beyond the count, or columns with no room.
            if (C <= 0 || N <= 0 || C > N || N > MaxCoordinate || Avail <= 0 || Avail > MaxCoordinate) {
                Skip = true;
                break;
            }
            // Example: width 400, border 8, no lead, spacing 4, column 2 of 3: Avail = 400 - 16 -
            // 8 = 376, Left = 8 + 4 + 125 = 137, and Right = 262 less ReduceWidth.
            B.Left = R.Left + Border + Lead + (C - 1) * Spacing + ((C - 1) * Avail) / N;
            B.Right = B.Left + Avail / N - Bounded(S(P.ReduceWidth));
            // ColumnLeft keeps the child's width at the column's left edge; ColumnRight keeps it
            // at the right edge, after ReduceWidth.
            if (V == gbvaColumnLeft)
                B.Right = B.Left + W;
            else if (V == gbvaColumnRight)
                B.Left = B.Right - W;
            break;
        }
        case gbvaLeft:
            // The width is kept and ReduceWidth is not used.
            B.Left = R.Left + Border + Lead;
            B.Right = B.Left + W;
            break;
        case gbvaRight:
            B.Right = R.Right - Border - Bounded(S(P.ReduceWidth));
            B.Left = B.Right - W;
            break;
        // The left edge stays and only the right edge stretches.
        case gbvaExpand: B.Right = R.Right - Border - Bounded(S(P.ReduceWidth)); break;
        case gbvaNothing: break;
        }
        if (Skip)
            continue;
        // gbhaExpand keeps the top and stretches the bottom; gbhaBottom keeps the height and
        // stands the child on the bottom.
        if (P.HorizontalAlign != gbhaNothing) {
            B.Bottom = R.Bottom - Border - Bounded(S(P.ReduceHeight));
            if (P.HorizontalAlign == gbhaBottom)
                B.Top = B.Bottom - H;
        }
        if (Child->AlignWithMargins()) {
            const TMargins& M = *Child->Margins();
            // The edge the child is anchored to is moved by its margin, while the other margin
            // takes from the width: for gbvaLeft with margins 5 and 3, the child moves 5 right and
            // loses 3 pixels of width.
            if (V != gbvaNothing) {
                const int64_t ML = MarginValue(M.Left()), MR = MarginValue(M.Right());
                B.Left += ML;
                if (V == gbvaColumnLeft || V == gbvaLeft)
                    B.Right += ML;
                B.Right -= MR;
                if (V == gbvaColumnRight || V == gbvaRight)
                    B.Left -= MR;
            }
            // The bottom margin raises the bottom edge; the top margin moves the top only for
            // gbhaBottom.
            if (P.HorizontalAlign != gbhaNothing) {
                B.Bottom -= MarginValue(M.Bottom());
                if (P.HorizontalAlign == gbhaBottom)
                    B.Top += MarginValue(M.Top());
            }
        }
        // A line whose result cannot be placed leaves the child's bounds as they are.
        if (Placeable(B))
            Child->SetBoundsRect(ToRect(B));
    }
}
