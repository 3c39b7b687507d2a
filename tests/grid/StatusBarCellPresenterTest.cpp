// A status bar drawn without a grid: the steps done in their colour, never the value's text.
#include "CellPresenterFixture.h"

#include "grid/StatusBarCellPresenter.h"

namespace {

class StatusBarCellPresenterTest : public TCellPresenterFixture {
protected:
    void SetUp() override
    {
        Open(QStringLiteral("CREATE TABLE Jobs (Id INTEGER PRIMARY KEY, Step INTEGER)"),
             QStringLiteral("INSERT INTO Jobs VALUES (1, 2), (2, 4), (3, NULL)"));
    }
    // The blue pixels of the cell of record RecNo drawn with Settings; -1 when its own text stays.
    int Done(int RecNo, std::optional<TStatusBarCellPresenter::TSettings> Settings)
    {
        Cell("Step", RecNo);
        bool DefaultText = true;
        const std::vector<TCanvasRecord> R = Draw(TStatusBarCellPresenter(Settings), DefaultText);
        EXPECT_TRUE(Texts(R, Context.Rect).isEmpty()) << RecNo;
        return DefaultText ? -1 : Pixels(QRect(0, 0, Width, Height), QColor(0, 0, 255));
    }
};

TEST_F(StatusBarCellPresenterTest, TheStepsDoneTakeTheirColourAndTheTextIsNeverWritten)
{
    const TStatusBarCellPresenter::TSettings FourSteps {4, sbtProgressBar, clSilver, clBlue};
    const int Half = Done(1, FourSteps);
    const int Full = Done(2, FourSteps);
    EXPECT_GT(Half, 0);
    EXPECT_NEAR(Full, 2 * Half, Half / 5);
    // Without settings nothing shows, not even the value; a null value keeps its own empty text.
    EXPECT_EQ(Done(1, std::nullopt), 0);
    EXPECT_EQ(Done(3, FourSteps), -1);
}

} // namespace
