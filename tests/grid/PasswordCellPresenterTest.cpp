// A password cell drawn without a grid: its stand-in text, never its value.
#include "CellPresenterFixture.h"

#include "grid/PasswordCellPresenter.h"

namespace {

class PasswordCellPresenterTest : public TCellPresenterFixture {
protected:
    void SetUp() override
    {
        Open(QStringLiteral("CREATE TABLE Users (Id INTEGER PRIMARY KEY, Pass VARCHAR(12))"),
             QStringLiteral("INSERT INTO Users VALUES (1, 'hunter2')"));
        Cell("Pass", 1);
    }
};

TEST_F(PasswordCellPresenterTest, TheStandInTextIsWrittenWhereTheTextGoesAndTheValueNowhere)
{
    const TPasswordCellPresenter P(QStringLiteral("####"));
    bool DefaultText = true;
    TRect Content = Rect(30, 0, Width, Height);
    const std::vector<TCanvasRecord> R = Draw(P, DefaultText, &Content);
    EXPECT_FALSE(DefaultText);
    EXPECT_EQ(Texts(R, Context.Rect), QStringList {"####"});
    EXPECT_TRUE(In(R, Rect(0, 0, 30, Height)).empty());
    for (const TCanvasRecord& Op : R)
        EXPECT_FALSE(Op.Text.contains(QStringLiteral("hunter2")));
    // Where the cell's own text is written after all (a data bar writes the value over itself), it is the
    // stand-in too.
    QString Text;
    ASSERT_TRUE(P.TextOf(Context.Field, Text));
    EXPECT_EQ(Text, QStringLiteral("####"));
}

} // namespace
