// The grid keeps each column's presenters between paints: what a cell shows still follows every list and option
// that chooses its presentation, changed after the dataset opened.
#include "GridFixture.h"

#include "base/vpictool.h"

namespace {

class CellPresentersTest : public TGridFixture {
protected:
    void SetUp() override
    {
        Open(QStringLiteral("CREATE TABLE Tasks (Id INTEGER PRIMARY KEY, Done VARCHAR(3), Note VARCHAR(200))"),
             QStringLiteral("INSERT INTO Tasks VALUES (1, 'Yes', 'call back'), (2, 'No', '')"), 500, 120);
        Column(QStringLiteral("Done"))->SetWidth(80);
        Column(QStringLiteral("Note"))->SetWidth(120);
    }
    TRect Cell(const char* Field) const { return Grid->CellRect(RawCol(QString::fromLatin1(Field)), 1); }
    // What the first row's cell of Field shows: its texts, or "glyph N".
    QStringList Shows(const char* Field) const
    {
        const std::vector<TCanvasRecord> R = Record();
        const std::vector<TCanvasRecord> G = In(R, Cell(Field), "Glyph");
        return G.empty() ? Texts(R, Cell(Field)) : QStringList {QStringLiteral("glyph %1").arg(G[0].Flags)};
    }
};

TEST_F(CellPresentersTest, ACellFollowsTheListsAndOptionsChangedAfterOpening)
{
    const QStringList Checked {QStringLiteral("glyph %1").arg(GlobalGlyphs.CheckIndex(true))};
    EXPECT_EQ(Shows("Done"), QStringList {"Yes"});
    // A list set, a line added, a line taken away.
    TStringList L;
    L.Add(QStringLiteral("Done=Yes;No"));
    Grid->SetFieldsAsBoolean(&L);
    EXPECT_EQ(Shows("Done"), Checked);
    Grid->FieldsAsBoolean()->Clear();
    EXPECT_EQ(Shows("Done"), QStringList {"Yes"});
    Grid->Fields_SetBoolValues(QStringLiteral("Done"), QStringLiteral("Yes;No"));
    EXPECT_EQ(Shows("Done"), Checked);
    Grid->OptionsEx2()->Editors()->SetBoolGlyphs(false);
    EXPECT_EQ(Shows("Done"), QStringList {"Yes"});

    Grid->FieldsAsPassword()->Add(QStringLiteral("Note=(hidden)"));
    EXPECT_EQ(Shows("Note"), QStringList {"(hidden)"});
    Grid->FieldsAsPassword()->Delete(0);
    EXPECT_EQ(Shows("Note"), QStringList {"call back"});
    // A long text as a memo: the size is set without a repaint of its own.
    Grid->OptionsEx2()->Editors()->SetTextAsMemoSize(100);
    EXPECT_EQ(Shows("Note"), QStringList {QStringLiteral("glyph %1")
                                              .arg(GlobalGlyphs.MemoIndex(false, Grid->GlyphLookStyle()))});
}

} // namespace
