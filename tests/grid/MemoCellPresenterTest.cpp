// A memo cell drawn without a grid: the glyph that tells whether it is empty, or its text.
#include "CellPresenterFixture.h"

#include "grid/MemoCellPresenter.h"

namespace {

class MemoCellPresenterTest : public TCellPresenterFixture {
protected:
    void SetUp() override
    {
        Open(QStringLiteral("CREATE TABLE Notes (Id INTEGER PRIMARY KEY, Note TEXT)"),
             QStringLiteral("INSERT INTO Notes VALUES (1, 'first line' || char(13) || char(10) || 'second line'), "
                            "(2, ''), (3, 'x')"));
    }
    std::vector<TCanvasRecord> DrawNote(int RecNo, bool ShowContent)
    {
        Cell("Note", RecNo);
        bool DefaultText = true;
        std::vector<TCanvasRecord> R = Draw(TMemoCellPresenter(ShowContent), DefaultText);
        EXPECT_FALSE(DefaultText);
        return R;
    }
};

TEST_F(MemoCellPresenterTest, TheGlyphTellsAnEmptyMemo)
{
    Context.GlyphLookStyle = glsFlatGray;
    for (const int RecNo : {1, 2}) {
        const std::vector<TCanvasRecord> G = In(DrawNote(RecNo, false), Context.Rect, "Glyph");
        ASSERT_EQ(G.size(), 1u);
        EXPECT_EQ(G[0].Flags, GlobalGlyphs.MemoIndex(RecNo == 2, glsFlatGray));
    }
}

TEST_F(MemoCellPresenterTest, OnOneLineTheLinesAreJoinedAndCutToTheCell)
{
    // 100 pixels less 4 hold 13 characters of 7 pixels.
    EXPECT_EQ(Texts(DrawNote(1, true), Context.Rect), QStringList {"first line..."});
    EXPECT_EQ(Texts(DrawNote(3, true), Context.Rect), QStringList {"x"});
    Context.Rect = Rect(0, 0, 200, Height);
    EXPECT_EQ(Texts(DrawNote(1, true), Context.Rect), QStringList {"first line | second line"});
    // On two lines the line break stays.
    Context.RowLines = 2;
    EXPECT_EQ(Texts(DrawNote(1, true), Context.Rect), QStringList {"first line\r\nsecond line"});
}

} // namespace
