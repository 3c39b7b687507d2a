/*
 * Tests the automatic child layout of TvGroupBox. Each placement line has the form name=vertical
 * align;column from;column to;reduce width;horizontal align;reduce height and places a child in a
 * grid of columns over the box's client area. TLayoutBox builds a frameless, captionless box with
 * edits eA and eB, a layout delay of 0 so that every resize lays the children out at once, and a
 * counter of OnRefreshAutoPosition calls. The tests also cover margins, tab order from the line
 * order, percentage columns with nested boxes, folding, the delay, reading and writing lines, and
 * AutoResizePos clamping.
 */
#include "controls/vImprovedComps_GroupBox.h"

#include "platform/vcl/Forms.h"

#include <QTest>
#include <gtest/gtest.h>

namespace {

// A box without frame and caption, so that its client area is the whole box, with two edits.
struct TLayoutBox {
    TForm F;
    TvGroupBox* G;
    TEdit* eA;
    TEdit* eB;
    int Runs = 0;

    explicit TLayoutBox(const QStringList& Lines, int Width = 400, int Height = 200)
    {
        F.SetBounds(0, 0, 900, 700);
        G = new TvGroupBox(&F);
        G->SetParent(&F);
        G->SetFrameType(ftNone);
        G->SetCaptionHeight(0);
        G->SetBounds(0, 0, Width, Height);
        eA = AddEdit(QStringLiteral("eA"), Bounds(50, 30, 100, 21));
        eB = AddEdit(QStringLiteral("eB"), Bounds(50, 60, 100, 21));
        G->OnRefreshAutoPosition = [this](TObject*) { ++Runs; };
        // The delay and the lines are set before the layout is switched on, so the first layout
        // already uses them.
        G->AutoResizeChild()->SetAutoResizeDelay(0);
        G->AutoResizeChild()->SetChildCompsPosList(Lines);
        G->AutoResizeChild()->SetAutoResizeActive(true);
    }
    TEdit* AddEdit(const QString& Name, const TRect& R)
    {
        auto* E = new TEdit(&F);
        E->SetName(Name);
        E->SetParent(G);
        E->SetBoundsRect(R);
        return E;
    }
};

} // namespace

TEST(TvGroupBoxLayout, LinesPlaceTheirChildrenAtBothSizesAndBadLinesChangeNothing)
{
    const TRect Kept = Rect(50, 30, 150, 51);
    struct TCase {
        QString Line;
        TRect At400x200;
        TRect At600x300;
    };
    // At width 400, two equal columns leave 8 on each side and a gap of 4: (400 - 16 - 4) / 2 =
    // 190, giving 8..198 and 202..392. At 600 the columns are 290 wide. CR and CL keep the child's
    // width of 100 at one edge of the column. R with 5 ends at 392 - 5 = 387. E keeps left 50 and
    // stretches to the right edge, and -50 reaches 50 past it. B with 3 puts the bottom at 200 - 8
    // - 3 = 189. Names and codes match regardless of case. Missing trailing fields are allowed and
    // extra ones are ignored.
    const TCase Cases[] = {
        {"eA=C;1;2;0;0;0", Rect(8, 30, 198, 51), Rect(8, 30, 298, 51)},
        {"eA=C;2;2;0;0;0", Rect(202, 30, 392, 51), Rect(302, 30, 592, 51)},
        {"eA=CR;1;2;0;0;0", Rect(98, 30, 198, 51), Rect(198, 30, 298, 51)},
        {"eA=CL;2;2;0;0;0", Rect(202, 30, 302, 51), Rect(302, 30, 402, 51)},
        {"eA=L;1;1;0;0;0", Rect(8, 30, 108, 51), Rect(8, 30, 108, 51)},
        {"eA=R;1;1;5;0;0", Rect(287, 30, 387, 51), Rect(487, 30, 587, 51)},
        {"eA=E;1;1;0;0;0", Rect(50, 30, 392, 51), Rect(50, 30, 592, 51)},
        {"eA=E;1;1;-50;0;0", Rect(50, 30, 442, 51), Rect(50, 30, 642, 51)},
        {"eA=0;0;0;0;B;3", Rect(50, 168, 150, 189), Rect(50, 268, 150, 289)},
        {"eA=C;1;1;0;E;0", Rect(8, 30, 392, 192), Rect(8, 30, 592, 292)},
        {"ea=c;1;2;0;0;0", Rect(8, 30, 198, 51), Rect(8, 30, 298, 51)},
        {"eA=C;1;2", Rect(8, 30, 198, 51), Rect(8, 30, 298, 51)},
        {"eA=C;1;2;0;0;0;more;fields", Rect(8, 30, 198, 51), Rect(8, 30, 298, 51)},
        // Lines that cannot be placed leave the child where it is.
        {"eA=C;0;2;0;0;0", Kept, Kept},
        {"eA=C;3;2;0;0;0", Kept, Kept},
        {"eA=C;-1;2;0;0;0", Kept, Kept},
        {"eA=C;a;2;0;0;0", Kept, Kept},
        {"eA=C;1;2;500;0;0", Kept, Kept},
        {"eA=X;1;2;0;Q;0", Kept, Kept},
        {"eA", Kept, Kept},
        {"eA=", Kept, Kept},
        {"eA=;;;;;", Kept, Kept},
        {"nobody=C;1;2;0;0;0", Kept, Kept},
        {" eA =C;1;2;0;0;0", Kept, Kept},
        {"eA=C;1;99999999999;0;0;0", Kept, Kept},
        {"eA=C;1;2147483647;0;0;0", Kept, Kept},
        {"eA=C;2147483647;2147483647;0;0;0", Kept, Kept},
        {"eA=0;0;0;0;E;2147483647", Kept, Kept},
        {"eA=E;1;1;-2147483647;0;0", Kept, Kept},
        {"eA=" + QString(100000, u';'), Kept, Kept},
    };
    for (const TCase& C : Cases) {
        SCOPED_TRACE(C.Line.left(60).toStdString());
        // eB sits in the second of two columns in every case, so a bad eA line must not disturb
        // other lines.
        TLayoutBox T({C.Line, QStringLiteral("eB=C;2;2;0;0;0")});
        EXPECT_EQ(T.eA->BoundsRect(), C.At400x200);
        EXPECT_EQ(T.eB->BoundsRect(), Rect(202, 60, 392, 81));
        T.G->SetBounds(0, 0, 600, 300);
        EXPECT_EQ(T.eA->BoundsRect(), C.At600x300);
        EXPECT_EQ(T.eB->BoundsRect(), Rect(302, 60, 592, 81));
    }
}

TEST(TvGroupBoxLayout, MarginsAboveAThousandCountBackwards)
{
    struct TCase {
        const char* Line;
        int MarginLeft;
        TRect At;
    };
    // A left margin of 1005 acts as -5, which moves the left edge from 8 to 3.
    const TCase Cases[] = {
        {"eA=C;1;2;0;0;0", 1005, Rect(3, 30, 195, 51)},
        {"eA=CL;1;2;0;0;0", 10, Rect(18, 30, 115, 51)},
        {"eA=CR;1;2;0;0;0", 0, Rect(95, 30, 195, 51)},
        {"eA=0;0;0;0;B;0", 0, Rect(50, 174, 150, 189)},
    };
    for (const TCase& C : Cases) {
        SCOPED_TRACE(C.Line);
        TLayoutBox T({});
        T.eA->Margins()->SetLeft(C.MarginLeft);
        T.eA->SetAlignWithMargins(true);
        T.G->AutoResizeChild()->SetChildCompsPosList({QString::fromLatin1(C.Line)});
        EXPECT_EQ(T.eA->BoundsRect(), C.At);
    }
}

TEST(TvGroupBoxLayout, LinesGiveTheTabOrder)
{
    TLayoutBox T({});
    TEdit* eC = T.AddEdit(QStringLiteral("eC"), Bounds(50, 90, 100, 21));
    // With automatic tab order on, the children take their tab order from the order of the lines.
    T.G->AutoResizeChild()->SetChildCompsPosList({"eC=L;1;1;0;0;0", "eA=L;1;1;0;0;0", "eB=L;1;1;0;0;0"});
    EXPECT_EQ(eC->TabOrder(), 0);
    EXPECT_EQ(T.eA->TabOrder(), 1);
    EXPECT_EQ(T.eB->TabOrder(), 2);
    T.G->AutoResizeChild()->SetAutoSetTabOrder(false);
    T.G->AutoResizeChild()->SetChildCompsPosList({"eB=L;1;1;0;0;0", "eA=L;1;1;0;0;0", "eC=L;1;1;0;0;0"});
    // With it off, a new line order leaves the tab order as it was.
    EXPECT_EQ(eC->TabOrder(), 0);
}

TEST(TvGroupBoxLayout, NestedBoxesShareThePercentageGridAndLayOutAtOnce)
{
    // Width 401 leaves 381 for two 50% columns; each gets 190, and one pixel is left over.
    TLayoutBox T({}, 401, 200);
    T.G->AutoResizeChild()->SetColWidthsPercentList({"50", "50"});
    T.G->AutoResizeChild()->SetRowHeightsPercentList({"100"});
    auto* G1 = new TvGroupBox(&T.F);
    G1->SetParent(T.G);
    G1->SetFrameType(ftNone);
    G1->SetCaptionHeight(0);
    auto* Inner = new TEdit(&T.F);
    Inner->SetName(QStringLiteral("eInner"));
    Inner->SetParent(G1);
    G1->AutoResizeChild()->SetChildCompsPosList({"eInner=C;1;1;0;0;0"});
    G1->AutoResizeChild()->SetAutoResizeActive(true); // with its own delay of 100 ms
    auto* G2 = new TvGroupBox(&T.F);
    G2->SetParent(T.G);
    G1->AutoResizePos()->SetColumnIndexFrom(1);
    G1->AutoResizePos()->SetRowIndexTo(1);
    G1->AutoResizePos()->SetRowIndexFrom(1);
    G2->AutoResizePos()->SetColumnIndexTo(2);
    G2->AutoResizePos()->SetColumnIndexFrom(2);
    G2->AutoResizePos()->SetRowIndexTo(1);
    G2->AutoResizePos()->SetRowIndexFrom(1);
    EXPECT_EQ(G2->AutoResizePos()->ColumnIndexTo(), 2);
    EXPECT_EQ(G1->BoundsRect(), Rect(8, 8, 198, 192));
    EXPECT_EQ(G2->BoundsRect(), Rect(202, 8, 392, 192));
    G2->AutoResizePos()->SetLastColumn(true);
    // LastColumn stretches G2 over the leftover pixel, so it ends at 393 instead of 392.
    EXPECT_EQ(G2->BoundsRect(), Rect(202, 8, 393, 192));

    // The nested box placed its own child without waiting for its delay.
    T.G->SetBounds(0, 0, 601, 300);
    EXPECT_EQ(G1->BoundsRect(), Rect(8, 8, 298, 292));
    // At width 601, each column is 290 wide, and the inner edit fills G1 less 8 on each side.
    EXPECT_EQ(Inner->BoundsRect(), Bounds(8, Inner->Top(), 290 - 16, Inner->Height()));

    // A folded nested box keeps its folded height and learns the one to unfold to.
    G2->SetMinimized(true);
    const int Folded = G2->Height();
    T.G->SetBounds(0, 0, 401, 250);
    EXPECT_EQ(G2->Height(), Folded);
    EXPECT_EQ(G2->Left(), 202);
    EXPECT_EQ(G2->Width(), 191);
    // 234 is the new height 250 less 8 at top and bottom. The folded box keeps this height for
    // when it unfolds.
    EXPECT_EQ(G2->OriginSize(), 234);
    G2->SetMinimized(false);
    EXPECT_EQ(G2->Height(), 234);

    // Percentages that are no numbers, or negative, take no room.
    T.G->AutoResizeChild()->SetColWidthsPercentList({"x", "-40", "50"});
    // Column numbers start at 1, and an index past the list gives 0.
    EXPECT_EQ(T.G->AutoResizeChild()->GetColWidthPercent(1), 0);
    EXPECT_EQ(T.G->AutoResizeChild()->GetColWidthPercent(2), 0);
    EXPECT_EQ(T.G->AutoResizeChild()->GetColWidthPercent(3), 50);
    EXPECT_EQ(T.G->AutoResizeChild()->GetColWidthPercent(4), 0);
    EXPECT_GT(G1->Width(), 0);
    EXPECT_GT(G2->Width(), 0);
}

TEST(TvGroupBoxLayout, ResizesInARowEndInOneLayoutAfterTheDelay)
{
    TLayoutBox T({QStringLiteral("eA=C;1;1;0;0;0")});
    T.G->AutoResizeChild()->SetAutoResizeDelay(100);
    T.Runs = 0;
    for (int i = 0; i < 10; ++i)
        T.G->SetWidth(300 + 10 * i);
    // Ten resizes within the delay run no layout, so eA keeps the width 384 from the 400-wide
    // layout.
    EXPECT_EQ(T.Runs, 0);
    EXPECT_EQ(T.eA->Width(), 384);
    QTRY_COMPARE_WITH_TIMEOUT(T.Runs, 1, 2000);
    // One layout follows the last resize, to width 390, giving 390 - 16.
    EXPECT_EQ(T.eA->Width(), 390 - 16);
    QTest::qWait(200);
    EXPECT_EQ(T.Runs, 1);

    T.G->AutoResizeChild()->SetAutoResizeDelay(0);
    T.Runs = 0;
    T.G->SetWidth(200);
    T.G->SetWidth(250);
    // With no delay, each resize lays out at once, so two resizes give two runs.
    EXPECT_EQ(T.Runs, 2);
    EXPECT_EQ(T.eA->Width(), 250 - 16);
}

TEST(TvGroupBoxLayout, PlacementValuesAreReadAndWritten)
{
    TLayoutBox T({QStringLiteral("eA=C;1;2;0;0;0")});
    TChildCompPos P;
    // A value that starts with '*' is parsed as a placement without a name. Codes are read
    // regardless of case, and 'b' gives gbhaBottom.
    ASSERT_TRUE(T.G->GetAutoResizeChildComponentPos(QStringLiteral("*e;0;0;5;b;3"), P));
    EXPECT_EQ(P.VerticalAlign, gbvaExpand);
    EXPECT_EQ(P.ColumnIndexFrom, 0);
    EXPECT_EQ(P.ReduceWidth, 5);
    EXPECT_EQ(P.HorizontalAlign, gbhaBottom);
    EXPECT_EQ(P.ReduceHeight, 3);

    TChildCompPos Untouched;
    Untouched.ReduceWidth = 77;
    // eB has no line here, and "*" alone holds no placement; in both cases P is left untouched.
    EXPECT_FALSE(T.G->GetAutoResizeChildComponentPos(QStringLiteral("eB"), Untouched));
    EXPECT_FALSE(T.G->GetAutoResizeChildComponentPos(QStringLiteral("*"), Untouched));
    EXPECT_EQ(Untouched.ReduceWidth, 77);

    // An empty name only builds the value string and does not add a line to the list.
    EXPECT_EQ(T.G->SetAutoResizeChildComponentPos(QString(), gbvaColumnLeft, 1, 3, 2, gbhaNothing, 0),
              QStringLiteral("CL;1;3;2;0;0"));
    EXPECT_EQ(T.G->AutoResizeChild()->ChildCompsPos()->Count(), 1);
    // "EA" replaces the existing "eA" line, and the line then carries the name as it was passed.
    EXPECT_EQ(T.G->SetAutoResizeChildComponentPos(QStringLiteral("EA"), gbvaRight, 1, 1, 0, gbhaExpand, 4),
              QStringLiteral("R;1;1;0;E;4"));
    EXPECT_EQ(T.G->AutoResizeChild()->ChildCompsPosList(), QStringList({"EA=R;1;1;0;E;4"}));
    // The bottom is the client bottom 192 less the reduce height 4.
    EXPECT_EQ(T.eA->BoundsRect(), Rect(202, 30, 392, 188)); // the width the earlier line gave
    ASSERT_TRUE(T.G->GetAutoResizeChildComponentPos(QStringLiteral("ea"), P));
    EXPECT_EQ(P.VerticalAlign, gbvaRight);
    EXPECT_EQ(P.ReduceHeight, 4);
}

TEST(TvGroupBoxLayout, NestedBoxPositionKeepsFromNotAboveTo)
{
    TvGroupBox G;
    TAutoResizePos* P = G.AutoResizePos();
    P->SetColumnIndexFrom(5);
    // Setting From above To raises To to match.
    EXPECT_EQ(P->ColumnIndexTo(), 5);
    P->SetColumnIndexTo(2);
    // Setting To below From lowers From to match.
    EXPECT_EQ(P->ColumnIndexFrom(), 2);
    P->SetRowIndexTo(-3);
    // Negative indexes are clamped to 0, and From follows To down.
    EXPECT_EQ(P->RowIndexTo(), 0);
    EXPECT_EQ(P->RowIndexFrom(), 0);
}
