// A colour cell drawn without a grid: the swatch left of the text.
#include "CellPresenterFixture.h"

#include "grid/ColorCellPresenter.h"

namespace {

class ColorCellPresenterTest : public TCellPresenterFixture {
protected:
    void SetUp() override
    {
        Open(QStringLiteral("CREATE TABLE Paints (Id INTEGER PRIMARY KEY, Colour VARCHAR(12))"),
             QStringLiteral("INSERT INTO Paints VALUES (1, 'Red'), (2, '$00808000'), (3, 'Nonsense')"));
    }
};

TEST_F(ColorCellPresenterTest, ASquareAsHighAsTheCellLessTwoPixelsAndTheTextRightOfItsPlace)
{
    const struct {
        int RecNo;
        QColor Colour;
    } Cases[] = {{1, QColor(255, 0, 0)}, {2, QColor(0, 128, 128)}, {3, QColor()}};
    for (const auto& C : Cases) {
        Cell("Colour", C.RecNo);
        bool DefaultText = true;
        TRect Content = Rect(10, 0, Width, Height);
        Draw(TColorCellPresenter(), DefaultText, &Content);
        EXPECT_TRUE(DefaultText) << C.RecNo;
        // A name that is no colour draws nothing, but the text moves all the same.
        EXPECT_EQ(Content.Left, 10 + Height) << C.RecNo;
        const QRect Swatch(12, 2, Height - 4, Height - 4);
        if (C.Colour.isValid()) {
            EXPECT_EQ(Pixels(Swatch, C.Colour), Swatch.width() * Swatch.height()) << C.RecNo;
            EXPECT_EQ(Pixels(QRect(0, 0, Width, Height), C.Colour), Swatch.width() * Swatch.height()) << C.RecNo;
        }
        else
            EXPECT_EQ(Pixels(QRect(0, 0, Width, Height), Qt::white), Width * Height) << C.RecNo;
    }
}

} // namespace
