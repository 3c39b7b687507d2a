// The grid keeps each column's presenters between paints: what a cell shows still follows every list and option
// that chooses its presentation, changed after the dataset opened. And whatever presents a cell, every use of it
// (paint, copy, hint, width, typed search) takes the one text it stands for.
#include "GridFixture.h"

#include "base/vpictool.h"
#include "platform/shell/ShellService.h"
#include "support/SaveShot.h"

#include <QClipboard>
#include <QHelpEvent>
#include <QToolTip>
#include <map>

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

namespace {

// One cell of each presentation, over records whose texts differ from their stored values: a password, the master
// of a collapsed group, a boolean, a link, a memo, a lookup, a date and a number with display formats.
class CellPresentationRolesTest : public TGridFixture {
protected:
    void SetUp() override
    {
        Open(QStringLiteral("CREATE TABLE Cells (Id INTEGER PRIMARY KEY, Pass VARCHAR(20), Street VARCHAR(20), "
                            "Zip VARCHAR(8), Done VARCHAR(3), Site VARCHAR(30), Note TEXT, CityCode INTEGER, "
                            "Born DATE, Qty INTEGER, Tail INTEGER)"),
             QStringLiteral("INSERT INTO Cells VALUES "
                            "(1, 'hunter2', 'Main St', '10115', 'Yes', 'example.org', 'call back', 1, '2024-03-05', "
                            "42, 0), "
                            "(2, 'letmein', 'Hill Rd', '80331', 'No', 'norvane.test', 'write', 2, '2023-11-17', 7, 0)"),
             1400, 200, [this] { Prepare(); });
        Grid->SetOptions(Grid->Options() & ~TDBGridOptions(dgEditing));
        Grid->SetShowHint(true);
        Grid->OptionsEx2()->Appearance()->SetColumnMinWidth(10);
        Grid->SetColumnWidthAfterDblClick(cwDataWidth);
        Grid->FieldsAsPassword()->Add(QStringLiteral("Pass=(hidden)"));
        Grid->FieldsAsBoolean()->Add(QStringLiteral("Done=Yes;No"));
        Grid->Fields_SetLinkType(QStringLiteral("Site"), ltHTTP);
        Grid->OptionsEx2()->Editors()->SetMemo(obtContent);
        TStringList Groups;
        Groups.SetText(QStringLiteral("[1::Address::::::<<Zip>> <<Street>>::0]\nStreet=M\nZip=0\n"));
        Grid->SetFieldsGroups(&Groups);
        Grid->OptionsEx2()->Groups()->SetActive(true);
        Grid->CollapseGroup(1);
        for (int i = 0; i < Grid->Columns()->Count(); ++i)
            Grid->Columns()->Items(i)->SetWidth(130);
    }
    void Prepare()
    {
        Conn->Execute(QStringLiteral("CREATE TABLE Cities (Code INTEGER PRIMARY KEY, Label VARCHAR(20))"));
        Conn->Execute(QStringLiteral("INSERT INTO Cities VALUES (1, 'Brno'), (2, 'Ostrava')"));
        Cities = new TADOTable(&Form);
        Cities->SetConnection(Conn);
        Cities->SetTableName(QStringLiteral("Cities"));
        Cities->Open();
        AddField(new TIntegerField(&Form), "Id", 0);
        for (const char* Name : {"Pass", "Street", "Zip", "Done", "Site"})
            AddField(new TStringField(&Form), Name, 30);
        AddField(new TMemoField(&Form), "Note", 0);
        AddField(new TIntegerField(&Form), "CityCode", 0);
        auto* Town = new TStringField(&Form);
        Town->SetFieldKind(fkLookup);
        Town->SetLookupDataSet(Cities);
        Town->SetLookupKeyFields(QStringLiteral("Code"));
        Town->SetLookupResultField(QStringLiteral("Label"));
        Town->SetKeyFields(QStringLiteral("CityCode"));
        AddField(Town, "Town", 20);
        auto* Born = new TDateField(&Form);
        Born->SetDisplayFormat(QStringLiteral("dd.mm.yy"));
        AddField(Born, "Born", 0);
        auto* Qty = new TIntegerField(&Form);
        Qty->SetDisplayFormat(QStringLiteral("000000"));
        AddField(Qty, "Qty", 0);
        // The border right of the last title is a title's too.
        AddField(new TIntegerField(&Form), "Tail", 0);
    }
    void AddField(TField* F, const char* Name, int Size)
    {
        F->SetFieldName(QString::fromLatin1(Name));
        if (Size > 0)
            F->SetSize(Size);
        F->SetDataSet(Table);
    }

    TRect Cell(const QString& Field, int Row) const { return Grid->CellRect(RawCol(Field), Row); }
    // Selects the cell by a click beside its text (which a link would open).
    void Select(const QString& Field, int Row) const
    {
        const TRect R = Cell(Field, Row);
        QTest::mouseClick(View(), Qt::LeftButton, {}, QPoint(R.Right - 2, (R.Top + R.Bottom) / 2));
    }
    QString Copied(const QString& Field)
    {
        Select(Field, 1);
        Press(Qt::Key_C, Qt::ControlModifier);
        return QGuiApplication::clipboard()->text();
    }
    QString Hinted(const QString& Field)
    {
        const TRect R = Cell(Field, 1);
        const QPoint At((R.Left + R.Right) / 2, (R.Top + R.Bottom) / 2);
        QTest::mouseMove(View(), At);
        QHelpEvent Help(QEvent::ToolTip, At, View()->mapToGlobal(At));
        QApplication::sendEvent(View(), &Help);
        const QString Shown = QToolTip::isVisible() ? QToolTip::text() : QString();
        QToolTip::hideText();
        return Shown;
    }
    // The width a double click on the border right of the column's title gives it.
    int SizedWidth(const QString& Field)
    {
        const TRect R = Cell(Field, 0);
        QTest::mouseDClick(View(), Qt::LeftButton, {}, QPoint(R.Right + 2, (R.Top + R.Bottom) / 2));
        return Column(Field)->Width();
    }
    // The record the typed text finds, searched from the other record.
    int Found(const QString& Field, const QString& Typed, int From)
    {
        Select(Field, From);
        QTest::keyClicks(QApplication::focusWidget(), Typed);
        const int RecNo = Table->RecNo();
        Press(Qt::Key_Escape);
        return RecNo;
    }

    TADOTable* Cities = nullptr;
    TRecordingShellService Shell;
};

// Copies, hints, widths, the typed search and the paint all take one text for a cell, whatever presents it.
TEST_F(CellPresentationRolesTest, EveryUseOfACellTakesTheTextItShows)
{
    const TNoDoubleClicks Apart;
    struct {
        const char* Field;
        QString Text;   // record 1's
        QString Second; // record 2's
        bool Glyph;     // painted as a glyph, without its text
        QString Typed;
        int Found; // the first record whose text begins with Typed
    } const Cases[] = {
        {"Pass", "(hidden)", "(hidden)", false, "(hi", 1},
        {"Street", "10115 Main St", "80331 Hill Rd", false, "803", 2},
        {"Done", "Yes", "No", true, "no", 2},
        {"Site", "example.org", "norvane.test", false, "nor", 2},
        {"Note", "call back", "write", false, "wri", 2},
        {"Town", "Brno", "Ostrava", false, "ost", 2},
        {"Born", "05.03.24", "17.11.23", false, "17.", 2},
        {"Qty", "000042", "000007", false, "00000", 2},
    };
    const std::vector<TCanvasRecord> Painted = Record();
    SaveShot(Paint(), QStringLiteral("grid-cell-presentations"));
    std::map<const char*, QStringList> PaintedTexts;
    for (const auto& C : Cases)
        PaintedTexts[C.Field] = Texts(Painted, Cell(QString::fromLatin1(C.Field), 1));
    for (const auto& C : Cases) {
        const QString F = QString::fromLatin1(C.Field);
        SCOPED_TRACE(C.Field);
        EXPECT_EQ(PaintedTexts[C.Field], C.Glyph ? QStringList() : QStringList {C.Text});
        EXPECT_EQ(Copied(F), C.Text);
        // Too narrow for its text, the cell hints it.
        Column(F)->SetWidth(20);
        EXPECT_EQ(Hinted(F), C.Text);
        EXPECT_EQ(SizedWidth(F), TFixedTextMeasurer::CharWidth * std::max(C.Text.size(), C.Second.size()) + 8);
        EXPECT_EQ(Found(F, C.Typed, 3 - C.Found), C.Found);
    }
    // A password is found by what stands for it, never by its value.
    EXPECT_EQ(Found(QStringLiteral("Pass"), QStringLiteral("let"), 1), 1);
    EXPECT_TRUE(Shell.Requests().empty());
}

// A password shows its stand-in alone: no check glyph, bar or memo text tells the value it hides, wherever else
// the field is listed; the cell is drawn as a plain password cell is.
TEST_F(CellPresentationRolesTest, APasswordShowsItsStandInAloneWhateverElseListsIt)
{
    Grid->FieldsAsPassword()->SetText(QStringLiteral("Pass\r\nDone\r\nNote\r\nQty\r\n"));
    Grid->Fields_SetDataBarSettings(QStringLiteral("Qty"), 0, 100, dbtPercent, clRed, clBlue);
    const std::vector<TCanvasRecord> R = Record();
    SaveShot(Paint(), QStringLiteral("grid-cell-passwords"));
    const auto Drawn = [&](const char* Field) {
        QStringList Ops;
        for (const TCanvasRecord& Op : In(R, Cell(QString::fromLatin1(Field), 1)))
            Ops << Op.Op + u' ' + Op.Text;
        return Ops;
    };
    for (const char* Field : {"Done", "Note", "Qty"}) {
        EXPECT_EQ(Texts(R, Cell(QString::fromLatin1(Field), 1)), QStringList {"***"}) << Field;
        EXPECT_EQ(Drawn(Field), Drawn("Pass")) << Field;
        EXPECT_EQ(Copied(QString::fromLatin1(Field)), QStringLiteral("***")) << Field;
    }
}

} // namespace
