// The check glyph of a boolean cell, drawn without a grid.
#include "CellPresenterFixture.h"

#include "grid/BooleanCellPresenter.h"

namespace {

// The Done texts differ only in case ('Yes' and 'yes'); there is also a false text and a NULL, in
// records 1 to 4.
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
        // Starts true, so the check below shows the presenter took over the text and cleared it.
        bool DefaultText = true;
        const std::vector<TCanvasRecord> R =
            Draw(TBooleanCellPresenter(QStringLiteral("Yes"), QStringLiteral("No")), DefaultText);
        EXPECT_FALSE(DefaultText) << RecNo;
        // Only glyph records inside the cell count. A missing or doubled glyph returns -100.
        const std::vector<TCanvasRecord> G = In(R, Context.Rect, "Glyph");
        return G.size() == 1 ? G[0].Flags : -100;
    }
};

TEST_F(BooleanCellPresenterTest, TheTrueTextWithoutRegardToCaseIsChecked)
{
    // 'yes' is checked like 'Yes', so the true text matches regardless of case; 'No' and NULL both
    // show the unchecked glyph.
    EXPECT_EQ(Glyph(1), GlobalGlyphs.CheckIndex(true));
    EXPECT_EQ(Glyph(2), GlobalGlyphs.CheckIndex(true));
    EXPECT_EQ(Glyph(3), GlobalGlyphs.CheckIndex(false));
    EXPECT_EQ(Glyph(4), GlobalGlyphs.CheckIndex(false));
}

TEST_F(BooleanCellPresenterTest, TheGlyphTakesTheFontColourOnlyInAnUnselectedCellWithoutPickedRows)
{
    // A lime font makes a recoloured glyph show as pure green pixels.
    Bitmap.Canvas()->Font()->SetColor(clLime);
    auto Green = [&] {
        Glyph(1);
        return Pixels(QRect(0, 0, Width, Height), QColor(Qt::green)) > 0;
    };
    EXPECT_TRUE(Green());
    // A selected cell does not recolour the glyph.
    Context.State = gdSelected;
    EXPECT_FALSE(Green());
    // State is reset first, so only RecolourGlyphs differs in the last check.
    Context.State = 0;
    Context.RecolourGlyphs = false;
    EXPECT_FALSE(Green());
}

// What a toggle writes is the presentation's answer, as its list line chose it: the other text (the false one for
// any text but the true one), the false one when cleared; a Boolean field takes the other value.
TEST_F(BooleanCellPresenterTest, AToggleWritesTheOtherTextOfTheLineThatChoseIt)
{
    Conn->Execute(QStringLiteral("CREATE TABLE Flags (Id INTEGER PRIMARY KEY, Done BOOLEAN)"));
    Conn->Execute(QStringLiteral("INSERT INTO Flags VALUES (1, 1), (2, 0)"));
    TADOTable* Flags = NewTableOf(Conn, QStringLiteral("Flags"));
    Flags->Open();
    TPresentationOptions Glyphs;
    Glyphs.BoolGlyphs = true;
    const struct {
        TADOTable* Table;
        int RecNo;
        const char* Line;
        bool Clear;
        QVariant Written;
    } Cases[] = {
        {Table, 1, "Done=YES;NO", false, QStringLiteral("NO")},
        {Table, 3, "Done=Yes; No ", false, QStringLiteral("Yes")},
        {Table, 3, "Done=Yes;No", true, QStringLiteral("No")},
        {Table, 4, "Done", false, QStringLiteral("1")},
        {Table, 2, "Done", true, QStringLiteral("0")},
        {Flags, 1, "", false, false},
        {Flags, 2, "", false, true},
        {Flags, 2, "Done=Y;N", true, false},
    };
    for (const auto& C : Cases) {
        SCOPED_TRACE(testing::Message() << C.RecNo << ' ' << C.Line << ' ' << C.Clear);
        C.Table->SetRecNo(C.RecNo);
        TStringList List;
        List.SetText(QString::fromLatin1(C.Line));
        TField* F = C.Table->FieldByName(QStringLiteral("Done"));
        // BoolGlyphs is set, because without it no presenter is chosen.
        const std::unique_ptr<TCellPresenter> P = TBooleanCellPresenter::Kind.Choose({F, &List, Glyphs, {}, {}});
        ASSERT_TRUE(P);
        const std::optional<QVariant> Written = P->Toggled(F, C.Clear);
        ASSERT_TRUE(Written);
        // The type is checked first, so text written for a Boolean field fails even if the values
        // would compare equal.
        EXPECT_EQ(Written->typeId(), C.Written.typeId());
        EXPECT_EQ(*Written, C.Written);
    }
}

} // namespace
