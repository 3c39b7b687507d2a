// Hot-tracking of the library grid, driven by mouse moves only: the row under the mouse in its colour, and the title
// button under the mouse, which lets go in the title line band and when the mouse leaves the grid.
#include "GridFixture.h"

#include "base/vtool.h"
#include "support/SaveShot.h"

namespace {

class GridHotTrackTest : public TGridFixture {
protected:
    void SetUp() override
    {
        Open(QStringLiteral("CREATE TABLE Towns (Id INTEGER PRIMARY KEY, Name VARCHAR(20), Size INTEGER)"),
             QStringLiteral("INSERT INTO Towns VALUES (1, 'Kiel', 3), (2, 'Ulm', 1), (3, 'Hof', 2), (4, 'Bonn', 4)"),
             400, 220);
        Grid->FooterRow()->SetFooterVisible(true);
        Grid->TitleLineText()->SetText(QStringLiteral("Towns"));
        Grid->RefreshLayout();
        Name = RawCol(QStringLiteral("Name"));
    }
    // The rows whose Name cell is filled with the hot-track colour.
    std::vector<int> HotRows()
    {
        const std::vector<TCanvasRecord> R = Record();
        std::vector<int> Rows;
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
        QEvent Leave(QEvent::Leave);
        QApplication::sendEvent(Grid->Widget(), &Leave);
    }

    int Name = 0;
};

TEST_F(GridHotTrackTest, OnlyADataRowUnderTheMouseTakesTheColour)
{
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
    SaveShot(Paint(), QStringLiteral("grid_hot_row"));
    // No colour, no hot row, wherever the mouse is.
    Grid->SetColorHotTrackRow(clNone);
    EXPECT_EQ(HotRows(), std::vector<int>());
    Grid->SetColorHotTrackRow(clLime);
    EXPECT_EQ(HotRows(), std::vector<int> {4});
    Leave();
    EXPECT_EQ(HotRows(), std::vector<int>());
    EXPECT_EQ(Grid->MouseOverRow(), -1);
}

TEST_F(GridHotTrackTest, ATitleButtonLetsGoInTheTitleLineBandAndWhenTheMouseLeaves)
{
    const TRect Title = Grid->CellRect(Name, 0);
    const QPoint Caption = Center(Name, 0) + QPoint(0, Grid->TitleLineText()->SumHeight / 2);
    const QPoint Band(Caption.x(), Title.Top + 1);
    ASSERT_LT(Band.y(), Grid->TitleLineText()->SumHeight);
    const TGridCoord Over {Name, 0};
    const TGridCoord None {-1, -1};
    QTest::mouseMove(View(), Caption);
    EXPECT_EQ(GetHotTrackCoord(Grid), Over);
    QTest::mouseMove(View(), Band);
    EXPECT_EQ(GetHotTrackCoord(Grid), None);
    QTest::mouseMove(View(), Caption);
    EXPECT_EQ(GetHotTrackCoord(Grid), Over);
    Leave();
    EXPECT_EQ(GetHotTrackCoord(Grid), None);
}

} // namespace
