// Hot-tracking: without a grid, what it asks a stand-in host to repaint and let go of; and on the library grid,
// driven by mouse moves only, the row under the mouse in its colour, and the title button under the mouse, which
// lets go in the title line band and when the mouse leaves the grid.
#include "GridFixture.h"

#include "base/vtool.h"
#include "grid/GridHotTrack.h"
#include "support/SaveShot.h"

namespace {

// Titles in row 0; keeps the hot cell and writes down each repaint asked for ("all", "row 3", "cell 2,0").
class THotTrackStandIn : public IGridHotTrackHost {
public:
    bool Designing() const override { return IsDesigning; }
    bool MouseIdle() const override { return Idle; }
    int TitleRow() const override { return 0; }
    TGridCoord HotCell() const override { return Hot; }
    void SetHotCell(const TGridCoord& Cell) override { Hot = Cell; }
    void RepaintAll() override { Repaints << QStringLiteral("all"); }
    void RepaintRow(int Row) override { Repaints << QStringLiteral("row %1").arg(Row); }
    void RepaintCell(const TGridCoord& C) override { Repaints << QStringLiteral("cell %1,%2").arg(C.X).arg(C.Y); }
    // Hands back the repaints asked for since the last call and clears them, so each check sees
    // only what one step asked.
    QStringList Taken() { return std::exchange(Repaints, {}); }

    bool IsDesigning = false;
    bool Idle = true;
    TGridCoord Hot {-1, -1};
    QStringList Repaints;
};

// The rest of the hit keeps its default values.
TGridHitInfo Over(int Col, int Row, TGridHitPart Part)
{
    TGridHitInfo Hit;
    Hit.Cell = {Col, Row};
    Hit.Part = Part;
    return Hit;
}

TEST(GridHotTrack, TheRowUnderTheMouseRepaintsAsItComesAndGoesOnlyWhileThereIsAColour)
{
    // The reference is taken before ownership passes to Track; it stays usable while Track lives.
    auto Owned = std::make_unique<THotTrackStandIn>();
    THotTrackStandIn& Host = *Owned;
    TGridHotTrack Track(std::move(Owned));
    // With no colour set a data row is not tracked and nothing is repainted.
    Track.MouseMoved(Over(1, 3, TGridHitPart::DataCell));
    EXPECT_EQ(Track.Row(), -1) << "no colour, no row";
    EXPECT_EQ(Host.Taken(), QStringList());
    // Setting a colour repaints the whole grid once.
    Track.SetColor(clLime);
    EXPECT_EQ(Host.Taken(), QStringList {"all"});
    // A row is repainted when the mouse comes onto it and when it leaves; staying in row 3 over
    // another part asks for nothing. Over the title Row() still reports 0, yet only the row left
    // is repainted, while leaving row 0 later repaints it.
    const struct {
        int Row;
        TGridHitPart Part;
        QStringList Repaints;
    } Steps[] = {
        {3, TGridHitPart::DataCell, {"row 3"}},
        {3, TGridHitPart::FixedColumn, {}},
        {5, TGridHitPart::FixedColumn, {"row 3", "row 5"}},
        // A title row is no row to paint in the colour.
        {0, TGridHitPart::Title, {"row 5"}},
        {2, TGridHitPart::DataCell, {"row 0", "row 2"}},
        {-1, TGridHitPart::Outside, {"row 2"}},
    };
    for (const auto& S : Steps) {
        SCOPED_TRACE(S.Row);
        Track.MouseMoved(Over(1, S.Row, S.Part));
        EXPECT_EQ(Host.Taken(), S.Repaints);
        EXPECT_EQ(Track.Row(), S.Row);
    }
    // Row 2 was already left, so no repaint is owed here; a grid being designed keeps Row() at -1.
    Host.IsDesigning = true;
    Track.MouseMoved(Over(1, 4, TGridHitPart::DataCell));
    EXPECT_EQ(Track.Row(), -1) << "a grid being designed tracks nothing";
    EXPECT_EQ(Host.Taken(), QStringList());
}

TEST(GridHotTrack, TheTitleButtonLetsGoInTheTitleLineBandWhileTheMouseIsIdleAndWhenItLeaves)
{
    auto Owned = std::make_unique<THotTrackStandIn>();
    THotTrackStandIn& Host = *Owned;
    TGridHotTrack Track(std::move(Owned));
    const TGridCoord None {-1, -1};
    // Each case starts with the title button of column 2 hot and checks the hot cell afterwards:
    // only the band of that button's own title, with the mouse idle, lets it go.
    const struct {
        const char* Why;
        TGridHitInfo Hit;
        bool Idle;
        TGridCoord Left;
    } Cases[] = {
        {"the band of the button's own title", Over(2, 0, TGridHitPart::TitleLineBand), true, None},
        {"the band of another title", Over(3, 0, TGridHitPart::TitleLineBand), true, {2, 0}},
        {"the caption", Over(2, 0, TGridHitPart::Title), true, {2, 0}},
        {"the band while a column is sized", Over(2, 0, TGridHitPart::TitleLineBand), false, {2, 0}},
    };
    for (const auto& C : Cases) {
        SCOPED_TRACE(C.Why);
        Host.Hot = {2, 0};
        Host.Idle = C.Idle;
        Track.MouseMoved(C.Hit);
        EXPECT_EQ(Host.Hot, C.Left);
    }
    Host.Hot = {2, 0};
    Host.Taken();
    // Leaving the grid lets the hot cell go and repaints just that cell.
    Track.MouseLeft();
    EXPECT_EQ(Host.Hot, None);
    EXPECT_EQ(Host.Taken(), QStringList {"cell 2,0"});
}

class GridHotTrackTest : public TGridFixture {
protected:
    void SetUp() override
    {
        Open(QStringLiteral("CREATE TABLE Towns (Id INTEGER PRIMARY KEY, Name VARCHAR(20), Size INTEGER)"),
             QStringLiteral("INSERT INTO Towns VALUES (1, 'Kiel', 3), (2, 'Ulm', 1), (3, 'Hof', 2), (4, 'Bonn', 4)"),
             400, 220);
        // A footer and a title line band give the mouse places that are not data rows.
        Grid->FooterRow()->SetFooterVisible(true);
        Grid->TitleLineText()->SetText(QStringLiteral("Towns"));
        Grid->RefreshLayout();
        // Name's grid column, kept for the cell and footer rectangles below.
        Name = RawCol(QStringLiteral("Name"));
    }
    // The rows whose Name cell is filled with the hot-track colour.
    std::vector<int> HotRows()
    {
        // All four rows are judged from this one recording.
        const std::vector<TCanvasRecord> R = Record();
        std::vector<int> Rows;
        // Rows 1 to 4 hold the four towns below the title row 0.
        for (int Row = 1; Row <= 4; ++Row)
            if (Fill(R, Grid->CellRect(Name, Row)) == clLime)
                Rows.push_back(Row);
        return Rows;
    }
    QPoint InFooter() const
    {
        const TRect F = Grid->FooterRow()->FooterCellRect(Name);
        return QPoint((F.Left + F.Right) / 2, (F.Top + F.Bottom) / 2);
    }
    void Leave() const
    {
        // Sent straight to the grid widget, the leave event reaches it at once.
        QEvent Leave(QEvent::Leave);
        QApplication::sendEvent(Grid->Widget(), &Leave);
    }

    int Name = 0;
};

TEST_F(GridHotTrackTest, OnlyADataRowUnderTheMouseTakesTheColour)
{
    // The current row and the fixed column still take the colour, while a title and the footer
    // leave every row plain.
    Grid->SetColorHotTrackRow(clLime);
    const struct {
        const char* Where;
        QPoint At;
        std::vector<int> Hot;
    } Cases[] = {
        {"a data row", Center(Name, 3), {3}},
        {"the current row", Center(Name + 1, 1), {1}},
        {"a title", Center(Name, 0), {}},
        {"the footer", InFooter(), {}},
        {"the fixed column", Center(0, 2), {2}},
    };
    for (const auto& C : Cases) {
        SCOPED_TRACE(C.Where);
        QTest::mouseMove(View(), C.At);
        EXPECT_EQ(HotRows(), C.Hot);
    }
    QTest::mouseMove(View(), Center(Name, 4));
    // A picture of the hot row, saved to be looked at by eye.
    SaveShot(Paint(), QStringLiteral("grid_hot_row"));
    // No colour, no hot row, wherever the mouse is.
    Grid->SetColorHotTrackRow(clNone);
    EXPECT_EQ(HotRows(), std::vector<int>());
    // Restoring the colour marks row 4 again without a mouse move, since the mouse still stands
    // over it.
    Grid->SetColorHotTrackRow(clLime);
    EXPECT_EQ(HotRows(), std::vector<int> {4});
    Leave();
    EXPECT_EQ(HotRows(), std::vector<int>());
    // Leaving the grid clears the row itself, not only its colour.
    EXPECT_EQ(Grid->MouseOverRow(), -1);
}

TEST_F(GridHotTrackTest, ATitleButtonLetsGoInTheTitleLineBandAndWhenTheMouseLeaves)
{
    const TRect Title = Grid->CellRect(Name, 0);
    // Half the band height below the title's centre lies in the caption, under the band.
    const QPoint Caption = Center(Name, 0) + QPoint(0, Grid->TitleLineText()->SumHeight / 2);
    // One pixel below the title's top, within the band.
    const QPoint Band(Caption.x(), Title.Top + 1);
    // Guards that the band point lies within the band's height.
    ASSERT_LT(Band.y(), Grid->TitleLineText()->SumHeight);
    const TGridCoord Over {Name, 0};
    const TGridCoord None {-1, -1};
    QTest::mouseMove(View(), Caption);
    EXPECT_EQ(GetHotTrackCoord(Grid), Over);
    QTest::mouseMove(View(), Band);
    // In the band, with the mouse idle, the title button lets go.
    EXPECT_EQ(GetHotTrackCoord(Grid), None);
    QTest::mouseMove(View(), Caption);
    EXPECT_EQ(GetHotTrackCoord(Grid), Over);
    Leave();
    EXPECT_EQ(GetHotTrackCoord(Grid), None);
}

} // namespace
