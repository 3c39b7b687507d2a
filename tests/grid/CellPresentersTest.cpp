// The grid keeps each column's presenters between paints: what a cell shows still follows every list and option
// that chooses its presentation, changed after the dataset opened. And whatever presents a cell, every use of it
// (paint, copy, hint, width, typed search) takes the one text it stands for; a hidden value leaves the grid by none
// of them, nor by a total, a list of values or a data image.
#include "CellPresenterFixture.h"
#include "GridFixture.h"

#include "base/vpictool.h"
#include "grid/BooleanCellPresenter.h"
#include "grid/CollapsedGroupCellPresenter.h"
#include "grid/ColorCellPresenter.h"
#include "grid/DataBarCellPresenter.h"
#include "grid/LinkCellPresenter.h"
#include "grid/LongTextCellPresenter.h"
#include "grid/MemoCellPresenter.h"
#include "grid/PasswordCellPresenter.h"
#include "grid/PictureCellPresenter.h"
#include "grid/StatusBarCellPresenter.h"
#include "controls/vImprovedComps_Button.h"
#include "controls/vImprovedComps_CheckListBox.h"
#include "grid/vDBGrid_FilterCondForm.h"
#include "grid/vDBGrid_FilterForm.h"
#include "grid/vDBGrid_InplaceEdit.h"
#include "platform/shell/ShellService.h"
#include "platform/vcl/DialogService.h"
#include "support/SaveShot.h"

#include <QClipboard>
#include <QContextMenuEvent>
#include <QHelpEvent>
#include <QMenu>
#include <QToolTip>
#include <functional>
#include <map>
#include <optional>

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

// The uses of a grid's cell beside its paint, as a user makes them: a copy, a hint, a width and a typed search.
class TCellUses : public TGridFixture {
protected:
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
};

// One cell of each presentation, over records whose texts differ from their stored values: a password, the master
// of a collapsed group, a boolean, a link, a memo, a lookup, a date and a number with display formats.
class CellPresentationRolesTest : public TCellUses {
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

// The expansions of field tags write the mask of a hidden field: the template of a collapsed group (with a shown
// field beside it) and the fixed column's text; every use of the master's cell takes the text it shows.
TEST_F(CellPresentationRolesTest, TheTagsOfAHiddenFieldWriteItsMask)
{
    const TNoDoubleClicks Apart;
    Grid->FieldsAsPassword()->Add(QStringLiteral("Zip"));
    Grid->FixedColText()->SetTextMask(QStringLiteral("<<#>> <<Pass>>"));
    Grid->FixedColText()->SetFixedColWidth(120);
    const std::vector<TCanvasRecord> R = Record();
    SaveShot(Paint(), QStringLiteral("grid-hidden-tags"));
    EXPECT_EQ(Texts(R, Cell(QStringLiteral("Street"), 1)), QStringList {"*** Main St"});
    EXPECT_EQ(Texts(R, Grid->CellRect(Grid->IndicatorColIndex(), 2)), QStringList {"2 (hidden)"});
    for (const TCanvasRecord& Op : R)
        for (const char* Hidden : {"10115", "80331", "hunter2", "letmein"})
            EXPECT_FALSE(Op.Text.contains(QString::fromLatin1(Hidden))) << Op.Text.toStdString();
    EXPECT_EQ(Copied(QStringLiteral("Street")), QStringLiteral("*** Main St"));
    Column(QStringLiteral("Street"))->SetWidth(20);
    EXPECT_EQ(Hinted(QStringLiteral("Street")), QStringLiteral("*** Main St"));
    Column(QStringLiteral("Street"))->SetWidth(130);
    // The typed search finds the master by the text it shows, never by the hidden value.
    EXPECT_EQ(Found(QStringLiteral("Street"), QStringLiteral("803"), 1), 1);
    EXPECT_EQ(Found(QStringLiteral("Street"), QStringLiteral("*** h"), 1), 2);
}

// A hidden value comes into no editor: a date opens its picker on today, as an empty one does; a lookup opens its
// list on no entry; and keys typed into a masked lookup cell never bring the stored text into the editor.
TEST_F(CellPresentationRolesTest, AHiddenValueOpensItsEditorsOnNothing)
{
    const TNoDoubleClicks Apart;
    Grid->SetOptions(Grid->Options() | dgEditing);
    Grid->OptionsEx2()->Editors()->SetDateTimePicker(true);
    Grid->FieldsAsPassword()->Add(QStringLiteral("Born"));
    Grid->FieldsAsPassword()->Add(QStringLiteral("Town"));
    std::optional<TDateTime> Given;
    Grid->DateTimePickerEvent = [&](TObject*, TWinControl*, TDateTimePickerAction Action, TDateTime& Value, bool&) {
        if (Action == dpaSetDate)
            Given = Value;
    };
    const auto Edit = [&](const char* Field, int Row) {
        QTest::mouseClick(View(), Qt::LeftButton, {}, Center(RawCol(QString::fromLatin1(Field)), Row));
        Press(Qt::Key_F2);
        auto* E = dynamic_cast<TvDBGridInplaceEditEx*>(Grid->InplaceEditor());
        EXPECT_TRUE(E && E->Visible()) << Field;
        return E;
    };
    const auto Close = [&] {
        while (QWidget* P = QApplication::activePopupWidget())
            P->close();
        Press(Qt::Key_Escape);
        Press(Qt::Key_Escape);
    };

    ASSERT_TRUE(Edit("Born", 1));
    Press(Qt::Key_F4);
    ASSERT_TRUE(Given.has_value());
    EXPECT_EQ(*Given, Date());
    Close();

    TvDBGridInplaceEditEx* E = Edit("Town", 2);
    ASSERT_TRUE(E);
    EXPECT_EQ(E->Text(), QString());
    Press(Qt::Key_F4);
    ASSERT_TRUE(E->DataList() && E->ListVisible());
    EXPECT_FALSE(E->DataList()->KeyValue().isValid()) << E->DataList()->KeyValue().toString().toStdString();
    Close();

    E = Edit("Town", 2);
    ASSERT_TRUE(E);
    Press(Qt::Key_Backspace);
    EXPECT_EQ(E->Text(), QString());
    QTest::keyClicks(E->Widget(), QStringLiteral("b"));
    EXPECT_FALSE(E->Text().contains(QStringLiteral("Brno"))) << E->Text().toStdString();
    Close();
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

namespace {

// A text and a number the grid shows as passwords, over every setting that lists, adds up, pictures or offers
// values: the footer, the title popup with its distinct values, data images writing the field's text, the filter
// bar's list, the funnel list and its condition dialog, and the pick list filled from the data.
class HiddenValuesTest : public TCellUses {
protected:
    void SetUp() override
    {
        Open(QStringLiteral("CREATE TABLE Secrets (Id INTEGER PRIMARY KEY, Name VARCHAR(20), Pin INTEGER)"),
             QStringLiteral("INSERT INTO Secrets VALUES (1, 'Annabel', 130500), (2, 'Bobby', 131250), "
                            "(3, 'Carlotta', 1700)"),
             500, 200);
        Grid->SetOptions(Grid->Options() & ~TDBGridOptions(dgEditing));
        Grid->SetShowHint(true);
        Grid->OptionsEx2()->Appearance()->SetColumnMinWidth(10);
        Grid->SetColumnWidthAfterDblClick(cwDataWidth);
        Grid->FieldsAsPassword()->SetText(QStringLiteral("Name\r\nPin=####\r\n"));
        Grid->OptionsEx2()->FixedCell()->SetTitlePopupDistinctValues(true);
        Grid->FooterRow()->SetFooterVisible(true);
        Grid->OptionsEx2()->Filters()->SetFunnelBtn(true);
        Grid->OptionsEx2()->Filters()->SetTextBar(true);
        Grid->OptionsEx2()->Filters()->SetTextListAutoLoad(true);
        for (const char* F : {"Name", "Pin"}) {
            const QString Name = QString::fromLatin1(F);
            Column(Name)->SetWidth(120);
            Grid->FooterRow()->FieldFooterDefs()->SetValues(Name, QStringLiteral("%min..%max sum %sum"));
            Grid->FieldsAutoPickList()->Add(Name);
        }
        TStringList Images;
        Images.SetText(QStringLiteral("[Name]\n*=+\n[Pin]\n*=+\n"));
        Grid->SetDataImages(&Images);
    }
    void TearDown() override
    {
        while (QWidget* P = QApplication::activePopupWidget())
            P->close();
        if (Grid->FilterDlg())
            delete Grid->FilterDlg();
    }
    // Every text of the menu and its sub-menus, and what each item copies when clicked.
    static void MenuTexts(const QMenu* Menu, QStringList& Texts)
    {
        for (QAction* A : Menu->actions()) {
            Texts << A->text();
            if (A->menu())
                MenuTexts(A->menu(), Texts);
            else if (!A->isSeparator()) {
                QGuiApplication::clipboard()->clear();
                A->trigger();
                Texts << QGuiApplication::clipboard()->text();
            }
        }
    }
    QStringList Popup(const QString& Field)
    {
        const QPoint At = Center(RawCol(Field), 0);
        QContextMenuEvent Event(QContextMenuEvent::Mouse, At, View()->mapToGlobal(At));
        QApplication::sendEvent(View(), &Event);
        QStringList Texts;
        if (const auto* Menu = qobject_cast<QMenu*>(QApplication::activePopupWidget()))
            MenuTexts(Menu, Texts);
        TearDown();
        return Texts;
    }
    TvDBGridFilterForm* Funnel(const QString& Field)
    {
        Grid->ShowFunnelFilter(Column(Field));
        return qobject_cast<TvDBGridFilterForm*>(Grid->FilterDlg());
    }
    QStringList FunnelItems(const QString& Field)
    {
        TvDBGridFilterForm* F = Funnel(Field);
        const QStringList Items = F ? F->CheckBoxList->Items()->Text().split(u'\n') : QStringList();
        TearDown();
        return Items;
    }
    // The values the condition dialog offers to pick, opened from the funnel list.
    QStringList ConditionChoices(const QString& Field)
    {
        TScriptedDialogService Dialogs;
        QStringList Choices;
        TScriptedDialogService::TAnswer A;
        A.Result = mrCancel;
        A.Act = [&](TForm& Form) {
            if (auto* D = qobject_cast<TvDBGridFilterCondForm*>(&Form))
                Choices = D->cbValText1_nostore->Items()->Text().split(u'\n');
        };
        Dialogs.Answer(A);
        if (TvDBGridFilterForm* F = Funnel(Field))
            QTest::mouseClick(F->tbEnter->Widget(), Qt::LeftButton);
        TearDown();
        return Choices;
    }
    QStringList BarList(const QString& Field)
    {
        Grid->ShowTextFilter(Column(Field));
        const QStringList Items = Grid->FilterCombo()->Items()->Text().split(u'\n');
        Grid->HideFilterBar(true, true);
        return Items;
    }
    QStringList PickList(const QString& Field)
    {
        Grid->LoadAutoPickList();
        return Column(Field)->PickList()->Text().split(u'\n');
    }
    QStringList Footer(const QString& Field)
    {
        Grid->RecalculateSummaryResults(false);
        return {Grid->FooterRow()->GetFooterText(Table->FieldByName(Field))};
    }
    // What the grid hands out as the column's aggregates.
    QStringList Aggregates(const QString& Field)
    {
        const TSummaryResults SR = Grid->SummaryResults(Column(Field), true);
        QStringList L {QString::number(SR.Sum, 'f', 0), QString::number(SR.Min, 'f', 0),
                       QString::number(SR.Max, 'f', 0)};
        for (const TDistinctValues& D : SR.DistinctValues)
            L << D.Value;
        return L;
    }
    QStringList Painted(const QString& Field)
    {
        const std::vector<TCanvasRecord> R = Record();
        QStringList L;
        for (int Row = 1; Row <= 3; ++Row)
            L << Texts(R, Cell(Field, Row));
        return L;
    }
    // The cell's hint, and the row's values a hint handler is given.
    QStringList Hints(const QString& Field)
    {
        QStringList Given;
        Grid->OnGetHintStringEx = [&](TObject*, TColumn*, bool, bool, TStrings* Values, const QString&, QString&) {
            Given << Values->Text();
        };
        Column(Field)->SetWidth(20);
        Given << Hinted(Field);
        Column(Field)->SetWidth(120);
        Grid->OnGetHintStringEx = nullptr;
        return Given;
    }
    // The values whose text the double click on the title's border sized the column to.
    QStringList SizedTo(const QString& Field)
    {
        const int Width = SizedWidth(Field);
        QStringList L;
        for (const QString& V : Values(Field, 3))
            if (Width == TFixedTextMeasurer::CharWidth * V.size() + 8)
                L << V;
        Column(Field)->SetWidth(120);
        return L;
    }
    // The value of the record a typed search finds from the first one; nothing when it stays there.
    QStringList Searched(const QString& Field)
    {
        const QString Last = Values(Field, 3).last();
        return Found(Field, Last.left(3), 1) == 1 ? QStringList() : QStringList {Last};
    }
    QStringList Exported(const QString&)
    {
        Grid->CopyAllData(true, false);
        return {QGuiApplication::clipboard()->text()};
    }
};

// Wherever a text of a column may go, what a password hides stays hidden: what must show something shows the
// stand-in, and nothing is listed, added up or pictured of the values.
TEST_F(HiddenValuesTest, NoRoadOutOfTheGridCarriesAHiddenValue)
{
    const TNoDoubleClicks Apart;
    const struct {
        const char* Name;
        std::function<QStringList(const QString&)> Road;
    } Roads[] = {
        {"paint, data images included", [this](const QString& F) { return QStringList(Painted(F)); }},
        {"copy", [this](const QString& F) { return QStringList(Copied(F)); }},
        {"export of the rows", [this](const QString& F) { return QStringList(Exported(F)); }},
        {"hint", [this](const QString& F) { return QStringList(Hints(F)); }},
        {"width", [this](const QString& F) { return QStringList(SizedTo(F)); }},
        {"typed search", [this](const QString& F) { return QStringList(Searched(F)); }},
        {"footer", [this](const QString& F) { return QStringList(Footer(F)); }},
        {"aggregates", [this](const QString& F) { return QStringList(Aggregates(F)); }},
        {"title popup", [this](const QString& F) { return QStringList(Popup(F)); }},
        {"funnel list", [this](const QString& F) { return QStringList(FunnelItems(F)); }},
        {"condition dialog", [this](const QString& F) { return QStringList(ConditionChoices(F)); }},
        {"filter bar list", [this](const QString& F) { return QStringList(BarList(F)); }},
        {"pick list", [this](const QString& F) { return QStringList(PickList(F)); }},
    };
    const struct {
        const char* Field;
        const char* Mask;
        QStringList Values; // with the sum of the numbers
    } Columns[] = {
        {"Name", "***", {"Annabel", "Bobby", "Carlotta"}},
        {"Pin", "####", {"130500", "131250", "1700", "263450"}},
    };
    Grid->RecalculateSummaryResults(false);
    SaveShot(Paint(), QStringLiteral("grid-hidden-values"));
    for (const auto& C : Columns) {
        const QString Field = QString::fromLatin1(C.Field);
        for (const auto& R : Roads) {
            SCOPED_TRACE(std::string(C.Field) + ", " + R.Name);
            const QString Shown = R.Road(Field).join(u'|');
            for (const QString& V : C.Values)
                EXPECT_FALSE(Shown.contains(V)) << Shown.toStdString();
        }
        // What must show something shows the stand-in.
        EXPECT_EQ(Footer(Field), QStringList {QString::fromLatin1(C.Mask)});
        EXPECT_TRUE(Popup(Field).contains(QString::fromLatin1(C.Mask)));
        EXPECT_EQ(Painted(Field), QStringList(3, QString::fromLatin1(C.Mask)));
    }
}

} // namespace

namespace {

// Each presentation chooses from its own list and the options, with no grid: the field's line, its value and the
// options decide whether it shows the field and how the cell is edited.
class PresentationChoiceTest : public TCellPresenterFixture {
protected:
    void SetUp() override
    {
        Open(QStringLiteral("CREATE TABLE Things (Id INTEGER PRIMARY KEY, Name VARCHAR(20), Qty INTEGER, Note TEXT)"),
             QStringLiteral("INSERT INTO Things VALUES (1, 'hunter2', 5, 'memo')"));
    }
};

TEST_F(PresentationChoiceTest, APresentationChoosesFromItsOwnListAndTheOptions)
{
    TPresentationOptions Glyphs;
    Glyphs.BoolGlyphs = true;
    Glyphs.Memo = obtGlyph;
    Glyphs.Graphic = obtGlyph;
    Glyphs.GroupsActive = true;
    const TPresentationOptions None;
    TPresentationOptions Content = Glyphs;
    Content.Memo = obtContent;
    // Name's 20 characters are a long text.
    TPresentationOptions LongGlyphs = Glyphs;
    LongGlyphs.TextAsMemoSize = 10;
    TPresentationOptions LongPlain;
    LongPlain.TextAsMemoSize = 10;
    const struct {
        const TCellPresentationKind& Kind;
        const char* Field;
        const char* Line;
        const TPresentationOptions& Options;
        const char* GroupTemplate;
        bool Chosen;
        TCellEditor Editor;
    } Cases[] = {
        {TPasswordCellPresenter::Kind, "Name", "Name=####", None, "", true, TCellEditor::Masked},
        {TPasswordCellPresenter::Kind, "Name", "Qty", None, "", false, TCellEditor::Text},
        {TLinkCellPresenter::Kind, "Name", "name=http://", None, "", true, TCellEditor::Text},
        {TLinkCellPresenter::Kind, "Name", "Name", None, "", false, TCellEditor::Text},
        {TLinkCellPresenter::Kind, "Name", "Name=  ", None, "", false, TCellEditor::Text},
        {TBooleanCellPresenter::Kind, "Qty", "Qty=5;0", Glyphs, "", true, TCellEditor::Text},
        {TBooleanCellPresenter::Kind, "Qty", "Qty=5;0", None, "", false, TCellEditor::Text},
        {TPictureCellPresenter::Kind, "Name", "Name", Glyphs, "", true, TCellEditor::PictureDialog},
        {TPictureCellPresenter::Kind, "Name", "Name", None, "", false, TCellEditor::Text},
        {TColorCellPresenter::Kind, "Name", " Name ", None, "", true, TCellEditor::ColorList},
        {TDataBarCellPresenter::Kind, "Qty", "Qty=0;10", None, "", true, TCellEditor::Text},
        {TDataBarCellPresenter::Kind, "Qty", "Qty", None, "", false, TCellEditor::Text},
        {TStatusBarCellPresenter::Kind, "Qty", "Qty", None, "", true, TCellEditor::Text},
        {TMemoCellPresenter::Kind, "Note", "", Glyphs, "", true, TCellEditor::MemoDialog},
        {TMemoCellPresenter::Kind, "Note", "", Content, "", true, TCellEditor::MemoText},
        {TMemoCellPresenter::Kind, "Note", "", None, "", false, TCellEditor::Text},
        {TLongTextCellPresenter::Kind, "Name", "", LongGlyphs, "", true, TCellEditor::MemoDialog},
        {TLongTextCellPresenter::Kind, "Name", "", LongPlain, "", true, TCellEditor::MemoText},
        {TLongTextCellPresenter::Kind, "Name", "", Glyphs, "", false, TCellEditor::Text},
        {TLongTextCellPresenter::Kind, "Note", "", LongPlain, "", false, TCellEditor::Text},
        {TCollapsedGroupCellPresenter::Kind, "Qty", "", Glyphs, "<<Name>>", true, TCellEditor::Text},
        {TCollapsedGroupCellPresenter::Kind, "Qty", "", None, "<<Name>>", false, TCellEditor::Text},
    };
    for (const auto& C : Cases) {
        SCOPED_TRACE(std::string(C.Kind.ListName ? C.Kind.ListName : "no list") + " " + C.Line);
        TStringList List;
        List.SetText(QString::fromLatin1(C.Line));
        Cell(C.Field, 1);
        const std::unique_ptr<TCellPresenter> P =
            C.Kind.Choose({Column.Field(), C.Kind.ListName ? &List : nullptr, C.Options,
                           QString::fromLatin1(C.GroupTemplate), {}});
        ASSERT_EQ(P != nullptr, C.Chosen);
        const TCellEditor Editor = P ? P->Editor().value_or(TCellEditor::Text) : TCellEditor::Text;
        EXPECT_EQ(Editor, C.Editor);
    }
}

} // namespace
