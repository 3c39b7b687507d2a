// The check glyph of a boolean cell, drawn without a grid.
#include "CellPresenterFixture.h"

#include "grid/BooleanCellPresenter.h"

namespace {

class BooleanCellPresenterTest : public TCellPresenterFixture {
protected:
    void SetUp() override
    {
        Open(QStringLiteral("CREATE TABLE Tasks (Id INTEGER PRIMARY KEY, Done VARCHAR(3))"),
             QStringLiteral("INSERT INTO Tasks VALUES (1, 'Yes'), (2, 'yes'), (3, 'No'), (4, NULL)"));
    }
    // The glyph the cell of record RecNo shows.
    int Glyph(int RecNo)
    {
        Cell("Done", RecNo);
        bool DefaultText = true;
        const std::vector<TCanvasRecord> R = Draw(TBooleanCellPresenter(QStringLiteral("Yes")), DefaultText);
        EXPECT_FALSE(DefaultText) << RecNo;
        const std::vector<TCanvasRecord> G = In(R, Context.Rect, "Glyph");
        return G.size() == 1 ? G[0].Flags : -100;
    }
};

TEST_F(BooleanCellPresenterTest, TheTrueTextWithoutRegardToCaseIsChecked)
{
    EXPECT_EQ(Glyph(1), GlobalGlyphs.CheckIndex(true));
    EXPECT_EQ(Glyph(2), GlobalGlyphs.CheckIndex(true));
    EXPECT_EQ(Glyph(3), GlobalGlyphs.CheckIndex(false));
    EXPECT_EQ(Glyph(4), GlobalGlyphs.CheckIndex(false));
}

TEST_F(BooleanCellPresenterTest, TheGlyphTakesTheFontColourOnlyInAnUnselectedCellWithoutPickedRows)
{
    Bitmap.Canvas()->Font()->SetColor(clLime);
    auto Green = [&] {
        Glyph(1);
        return Pixels(QRect(0, 0, Width, Height), QColor(Qt::green)) > 0;
    };
    EXPECT_TRUE(Green());
    Context.State = gdSelected;
    EXPECT_FALSE(Green());
    Context.State = 0;
    Context.RecolourGlyphs = false;
    EXPECT_FALSE(Green());
}

} // namespace
