// A data bar drawn without a grid: the filled part, and the value, the percentage or nothing over it.
#include "CellPresenterFixture.h"

#include "grid/DataBarCellPresenter.h"

namespace {

class DataBarCellPresenterTest : public TCellPresenterFixture {
protected:
    void SetUp() override
    {
        Open(QStringLiteral("CREATE TABLE Jobs (Id INTEGER PRIMARY KEY, Done INTEGER)"),
             QStringLiteral("INSERT INTO Jobs VALUES (1, 25), (2, NULL), (3, 80)"));
    }
};

TEST_F(DataBarCellPresenterTest, TheBarIsFilledToTheValueAndTheTextOverItIsChosen)
{
    const struct {
        int RecNo;
        TvDataBarText ValueType;
        double Filled; // part of the bar; -1 for none
        QStringList Texts;
        bool DefaultText;
    } Cases[] = {
        {1, dbtPercent, 0.5, {"50%"}, false},
        {1, dbtValue, 0.5, {}, true},
        {1, dbtNothing, 0.5, {}, false},
        {3, dbtNothing, 1.0, {}, false}, // above the maximum: full
        {2, dbtPercent, -1, {}, true},   // null: no bar, its own empty text
    };
    for (const auto& C : Cases) {
        Cell("Done", C.RecNo);
        bool DefaultText = true;
        const std::vector<TCanvasRecord> R =
            Draw(TDataBarCellPresenter(0, 50, C.ValueType, clLime, clGreen), DefaultText);
        EXPECT_EQ(DefaultText, C.DefaultText) << C.RecNo << ' ' << C.ValueType;
        EXPECT_EQ(Texts(R, Context.Rect), C.Texts) << C.RecNo << ' ' << C.ValueType;
        const std::vector<TCanvasRecord> Fills = In(R, Context.Rect, "GradientFill");
        if (C.Filled < 0)
            EXPECT_TRUE(Fills.empty()) << C.RecNo;
        else {
            ASSERT_EQ(Fills.size(), 1u) << C.RecNo;
            EXPECT_NEAR(Fills[0].Rect.Width(), (Width - 2) * C.Filled, 1) << C.RecNo;
        }
    }
}

} // namespace
