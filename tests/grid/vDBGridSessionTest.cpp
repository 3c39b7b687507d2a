// A whole working session with the library grid over a few thousand records, driven by the mouse and the keyboard
// as a user drives it: sorting by title clicks, the title popup, the filter bar and the funnel list, a column group
// collapsed and expanded, a cell edited after F2, pastes, conditional colours, and the settings kept over closing
// and opening the window again. Every step checks the rows of the dataset, the painted footer and the painted titles.
#include "GridFixture.h"

#include "base/vdlg.h"
#include "controls/vImprovedComps_Button.h"
#include "controls/vImprovedComps_CheckListBox.h"
#include "grid/vDBGrid_CellCond.h"
#include "grid/vDBGrid_FilterForm.h"
#include "platform/vcl/DialogService.h"
#include "support/SQLiteFiles.h"
#include "support/SaveShot.h"

#include <QAction>
#include <QCheckBox>
#include <QClipboard>
#include <QGuiApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QTemporaryDir>
#include <QWindow>
#include <algorithm>
#include <numeric>

namespace {

constexpr int RecordCount = 3000;
const char* const Cities[] = {"Oslo", "Rome", "Bern", "Lima", "Kyiv", "Riga"};

// The generated records, kept here as well, so that every step can be checked against sums made without the grid.
struct TStock {
    int Id;
    QString Name, City, Street;
    int Qty;
};

std::vector<TStock> MakeStock()
{
    std::vector<TStock> L;
    unsigned Seed = 20240517;
    const auto Next = [&Seed] { return (Seed = Seed * 1103515245u + 12345u) >> 8; };
    for (int Id = 1; Id <= RecordCount; ++Id) {
        const int N = static_cast<int>(Next() % 100000);
        L.push_back({Id, QStringLiteral("Item %1").arg(N, 5, 10, QLatin1Char('0')),
                     QString::fromLatin1(Cities[Next() % 6]), QStringLiteral("Street %1").arg(Next() % 500),
                     static_cast<int>(Next() % 100)});
    }
    return L;
}

// The session's window: a grid over the stock table of a database file, set up as an application's form sets it
// up, with the window's persistence reading and writing its settings file.
struct TSessionWindow : TGridOnScreen {
    TSessionWindow(const QString& Database, const QString& SettingsFile)
    {
        Form = std::make_unique<TForm>();
        Form->SetName(QStringLiteral("Session"));
        Form->SetBounds(0, 0, 820, 440);
        Conn = new TADOConnection(Form.get());
        Conn->SetConnectionString(QStringLiteral("Provider=Microsoft.Jet.OLEDB.4.0;Data Source=") + Database);
        Conn->SetLoginPrompt(false);
        Table = NewTableOf(Conn, QStringLiteral("Stock"));
        auto* Source = new TDataSource(Form.get());
        Source->SetDataSet(Table);
        Grid = NewGrid(Form.get(), Source, 790, 400);
        Grid->SetShowHint(true);
        Sorter = new TvDBGridDataSetSorter(Form.get());
        Grid->SetSorter(Sorter);
        TOptionsEx2* O = Grid->OptionsEx2();
        O->Filters()->SetTextBar(true);
        O->Filters()->SetFunnelBtn(true);
        O->Filters()->SetMultiFieldFilter(true);
        O->Filters()->SetSetFilterDelay(60000);
        TFooterRow* Footer = Grid->FooterRow();
        Footer->SetFooterVisible(true);
        Footer->SetRecalculateAfterOpen(true);
        Footer->SetRecalculateAfterFilter(true);
        Footer->FieldFooterDefs()->SetValues(QStringLiteral("Qty"), QStringLiteral("Sum %sum"));
        Footer->FieldFooterDefs()->SetValues(QStringLiteral("Id"), QStringLiteral("%CountAll"));
        TStringList Groups;
        Groups.SetText(QStringLiteral("[1::Address::clRed::clBlue::<<Street>>, <<City>>::0]\nStreet=M\nCity=0\n"));
        Grid->SetFieldsGroups(&Groups);
        O->Groups()->SetActive(true);
        Table->Open();
        for (const auto& [Name, Width] :
             {std::pair {"Id", 50}, {"Name", 110}, {"Street", 120}, {"City", 80}, {"Qty", 100}, {"Note", 60}})
            Column(QString::fromLatin1(Name))->SetWidth(Width);
        Settings = std::make_unique<TGridSettings>(Form.get(), SettingsFile);
        Form->Show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(Form->Widget()));
        Grid->SetFocus();
    }

    QPoint TitleOf(const QString& FieldName) const
    {
        // The middle of the title's caption, clear of its filter strip and group band.
        const TRect T = Grid->TitleCaptionRect(Grid->CellRect(RawCol(FieldName), 0));
        return QPoint(T.Left + 6, (T.Top + T.Bottom) / 2);
    }
    // A click comes after the events before it were handled, as the user's next click does, and a click into the
    // window makes it the active one again, as the desktop does after a message closed.
    void Click(QPoint At, Qt::KeyboardModifiers M = Qt::NoModifier)
    {
        QCoreApplication::processEvents();
        if (!Form->Widget()->isActiveWindow()) {
            QApplication::setActiveWindow(Form->Widget());
            QCoreApplication::processEvents();
        }
        QTest::mouseClick(View(), Qt::LeftButton, M, At);
    }
    // Through the window, as the desktop delivers it: a right press opens the title popup.
    void WindowPress(Qt::MouseButton Button, QPoint At)
    {
        QWindow* W = View()->window()->windowHandle();
        const QPoint P = View()->mapTo(View()->window(), At);
        QTest::mousePress(W, Button, Qt::NoModifier, P);
        QTest::mouseRelease(W, Button, Qt::NoModifier, P);
        QCoreApplication::processEvents();
    }
    void Type(const QString& Text)
    {
        QWidget* Target = QApplication::focusWidget() ? QApplication::focusWidget() : Grid->Widget();
        QTest::keyClicks(Target, Text);
    }
    QString Footer(const QString& FieldName) const
    {
        return Texts(Record(), Grid->FooterRow()->FooterCellRect(RawCol(FieldName))).join(u'|');
    }
    QStringList Title(const QString& FieldName) const
    {
        QStringList L;
        for (const TCanvasRecord& R : In(Record(), Grid->CellRect(RawCol(FieldName), 0), "TextRect"))
            L << R.Text;
        return L;
    }
    std::vector<int> TitleGlyphs(const QString& FieldName) const
    {
        std::vector<int> L;
        for (const TCanvasRecord& R : In(Record(), Grid->CellRect(RawCol(FieldName), 0), "Glyph"))
            L.push_back(R.Flags);
        return L;
    }
    // The values of a field over every record in the dataset's order; the position is kept.
    QStringList Rows(const QString& FieldName) const { return Values(FieldName, RecordCount * 2); }

    std::unique_ptr<TForm> Form;
    TADOConnection* Conn = nullptr;
    TvDBGridDataSetSorter* Sorter = nullptr;
    std::unique_ptr<TGridSettings> Settings;
};

QString SumOf(const std::vector<TStock>& L, const std::function<bool(const TStock&)>& Keep)
{
    int Sum = 0;
    for (const TStock& S : L)
        Sum += Keep(S) ? S.Qty : 0;
    return QStringLiteral("Sum %1").arg(Sum);
}

int CountOf(const std::vector<TStock>& L, const std::function<bool(const TStock&)>& Keep)
{
    return static_cast<int>(std::count_if(L.begin(), L.end(), Keep));
}

QListWidget* ListOf(TvDBGridFilterForm* F)
{
    return static_cast<QListWidget*>(F->CheckBoxList->Widget());
}

// A double click on an item of the funnel list toggles it, as the list is set up to.
void Toggle(TvDBGridFilterForm* F, int Index)
{
    QListWidget* W = ListOf(F);
    const QPoint At = W->visualItemRect(W->item(Index)).center();
    QTest::mouseClick(W->viewport(), Qt::LeftButton, {}, At);
    QTest::mouseDClick(W->viewport(), Qt::LeftButton, {}, At);
}

} // namespace

TEST(vDBGridSession, AWorkingSessionOnThreeThousandRecords)
{
    QTemporaryDir Dir;
    const QString Database = Dir.filePath(QStringLiteral("stock.db"));
    const QString Settings = Dir.filePath(QStringLiteral("session.ini"));
    std::vector<TStock> Stock = MakeStock();
    {
        QStringList Values;
        for (const TStock& S : Stock)
            Values << QStringLiteral("(%1, '%2', '%3', '%4', %5, 'note of %1')")
                          .arg(S.Id)
                          .arg(S.Name, S.City, S.Street)
                          .arg(S.Qty);
        ASSERT_EQ(RunSQL(Database, QStringLiteral("CREATE TABLE Stock (Id INTEGER PRIMARY KEY, Name VARCHAR(20), "
                                                  "City VARCHAR(20), Street VARCHAR(30), Qty INTEGER, Note TEXT); "
                                                  "INSERT INTO Stock VALUES ")
                                       + Values.join(u',')),
                  QString());
    }
    const auto All = [](const TStock&) { return true; };
    TScriptedDialogService Dialogs;
    // Clicks follow each other as the user's do, seconds apart: none of them makes a double click.
    const TNoDoubleClicks Apart;

    auto W = std::make_unique<TSessionWindow>(Database, Settings);
    TvDBGrid* G = W->Grid;
    // Opened: every record, the footer counted as the data opened, the group put together, its band named.
    ASSERT_EQ(W->Table->RecordCount(), RecordCount);
    EXPECT_EQ(W->Footer(QStringLiteral("Qty")), SumOf(Stock, All));
    EXPECT_EQ(W->Footer(QStringLiteral("Id")), QString::number(RecordCount));
    EXPECT_EQ(W->Column(QStringLiteral("City"))->Index(), W->Column(QStringLiteral("Street"))->Index() + 1);
    EXPECT_TRUE(W->Title(QStringLiteral("Street")).contains(QStringLiteral("Address")));
    EXPECT_TRUE(W->Title(QStringLiteral("Qty")).contains(QStringLiteral("Qty")));
    SaveShot(W->View()->grab().toImage(), QStringLiteral("grid-session-opened"));

    // Sort by a title click, and back the other way.
    W->Click(W->TitleOf(QStringLiteral("Qty")));
    QStringList Qty = W->Rows(QStringLiteral("Qty"));
    std::vector<int> Sorted;
    for (const TStock& S : Stock)
        Sorted.push_back(S.Qty);
    std::sort(Sorted.begin(), Sorted.end());
    EXPECT_EQ(Qty.first().toInt(), Sorted.front());
    EXPECT_EQ(Qty.last().toInt(), Sorted.back());
    EXPECT_TRUE(std::is_sorted(Qty.begin(), Qty.end(), [](const QString& A, const QString& B) {
        return A.toInt() < B.toInt();
    }));
    EXPECT_EQ(W->TitleGlyphs(QStringLiteral("Qty")).front(), GlobalGlyphs.SortIndex(false));
    W->Click(W->TitleOf(QStringLiteral("Qty")));
    Qty = W->Rows(QStringLiteral("Qty"));
    EXPECT_EQ(Qty.first().toInt(), Sorted.back());
    EXPECT_EQ(G->SortFieldName(), QStringLiteral("QTY"));
    EXPECT_EQ(G->SortDirections(), QStringLiteral("D"));
    EXPECT_EQ(W->TitleGlyphs(QStringLiteral("Qty")).front(), GlobalGlyphs.SortIndex(true));

    // Conditional colours: the highest quantities, now on top, in yellow; a plain one not.
    TCellParamsCond* High = G->CellParamsCondList()->Add();
    High->FieldName = QStringLiteral("Qty");
    High->CondOperator = cpoGreater;
    High->Value = QStringLiteral("95");
    High->BkColor = clYellow;
    High->WholeRow = true;
    G->OptionsEx2()->CellCondition()->SetActive(true);
    W->Table->First();
    {
        const std::vector<TCanvasRecord> R = W->Record();
        EXPECT_EQ(Fill(R, G->CellRect(W->RawCol(QStringLiteral("Name")), 1)), clYellow);
        EXPECT_EQ(Fill(R, G->CellRect(W->RawCol(QStringLiteral("Qty")), 1)), clYellow);
        EXPECT_EQ(Fill(R, G->CellRect(W->RawCol(QStringLiteral("Note")), 1)), clYellow) << "the memo cell too";
    }

    // The title popup shows the column's aggregates; the click that closes it on another title sorts there.
    W->WindowPress(Qt::RightButton, W->TitleOf(QStringLiteral("Qty")));
    auto* Popup = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    ASSERT_TRUE(Popup);
    QStringList Captions;
    for (const QAction* A : Popup->actions())
        Captions << A->text();
    EXPECT_TRUE(Captions.contains(SumOf(Stock, All).replace(QStringLiteral("Sum "), QStringLiteral("Sum = "))))
        << Captions.join(u'/').toStdString();
    W->WindowPress(Qt::LeftButton, W->TitleOf(QStringLiteral("Name")));
    EXPECT_FALSE(QApplication::activePopupWidget());
    EXPECT_EQ(G->SortFieldName(), QStringLiteral("NAME"));
    const QStringList Names = W->Rows(QStringLiteral("Name"));
    EXPECT_TRUE(std::is_sorted(Names.begin(), Names.end()) || std::is_sorted(Names.rbegin(), Names.rend()));

    // The filter bar on City: only Oslo, and the footer counts Oslo.
    const auto InOslo = [](const TStock& S) { return S.City == QLatin1String("Oslo"); };
    TRect Strip;
    G->GetFilterBarRect(G->CellRect(W->RawCol(QStringLiteral("City")), 0), true, Strip);
    W->Click(ToQRect(Strip).center());
    ASSERT_TRUE(G->FilterCombo()->Visible());
    W->Type(QStringLiteral("Oslo"));
    W->Press(Qt::Key_Return);
    EXPECT_EQ(W->Table->RecordCount(), CountOf(Stock, InOslo));
    EXPECT_EQ(W->Rows(QStringLiteral("City")).removeDuplicates(), CountOf(Stock, InOslo) - 1);
    EXPECT_EQ(W->Footer(QStringLiteral("Qty")), SumOf(Stock, InOslo));
    EXPECT_EQ(W->Footer(QStringLiteral("Id")), QString::number(CountOf(Stock, InOslo)));

    // The funnel of Qty, added to the filter in force: Oslo with the two lowest quantities.
    W->Click(W->Center(W->RawCol(QStringLiteral("Name")), 1)); // the bar goes, its text applied
    const TRect QtyTitle = G->TitleCaptionRect(G->CellRect(W->RawCol(QStringLiteral("Qty")), 0));
    const int FunnelX = QtyTitle.Right - 1 - 2 - GlobalGlyphs.FilterWidth(G->ScaleRatio()) / 2;
    W->Click(QPoint(FunnelX, (QtyTitle.Top + QtyTitle.Bottom) / 2));
    auto* Funnel = qobject_cast<TvDBGridFilterForm*>(G->FilterDlg());
    ASSERT_TRUE(Funnel && Funnel->Visible());
    EXPECT_FALSE(StatusForm() && StatusForm()->Visible()) << "the progress of loading the values went with it";
    ASSERT_TRUE(Funnel->chAnd->Visible());
    QTest::mouseClick(Funnel->chAnd->Widget(), Qt::LeftButton);
    ASSERT_TRUE(Funnel->chAnd->Checked());
    // Every value is listed, those of Oslo checked: all off, then the two lowest on.
    if (!Funnel->CheckBoxList->Checked(0))
        Toggle(Funnel, 0);
    Toggle(Funnel, 0);
    std::vector<int> AllQty;
    for (const TStock& S : Stock)
        AllQty.push_back(S.Qty);
    std::sort(AllQty.begin(), AllQty.end());
    AllQty.erase(std::unique(AllQty.begin(), AllQty.end()), AllQty.end());
    ASSERT_EQ(Funnel->CheckBoxList->Items()->Strings(1), QString::number(AllQty[0]));
    ASSERT_EQ(Funnel->CheckBoxList->Items()->Strings(2), QString::number(AllQty[1]));
    Toggle(Funnel, 1);
    Toggle(Funnel, 2);
    QTest::mouseClick(Funnel->btOk->Widget(), Qt::LeftButton);
    const auto OsloLow = [&](const TStock& S) { return InOslo(S) && (S.Qty == AllQty[0] || S.Qty == AllQty[1]); };
    EXPECT_EQ(W->Table->RecordCount(), CountOf(Stock, OsloLow));
    EXPECT_EQ(W->Footer(QStringLiteral("Qty")), SumOf(Stock, OsloLow));
    EXPECT_TRUE(G->IsFieldFiltered(QStringLiteral("City")));
    EXPECT_TRUE(G->IsFieldFiltered(QStringLiteral("Qty")));

    // The title marker's strip takes every filter back.
    TRect Reset;
    G->GetFilterBarRect(G->CellRect(0, 0), false, Reset);
    W->Click(ToQRect(Reset).center());
    EXPECT_EQ(W->Table->RecordCount(), RecordCount);
    EXPECT_EQ(W->Footer(QStringLiteral("Qty")), SumOf(Stock, All));

    // The group collapsed by its button: the master shows the group's title and the text made of the record, and
    // that is what a copy takes; expanded again it names itself in its band.
    TRect Box = G->CellRect(W->RawCol(QStringLiteral("Street")), 0);
    TPoint Centre;
    G->CollapseButtonRect(Box, Centre);
    W->Click(QPoint(Centre.X, Centre.Y));
    EXPECT_FALSE(W->Column(QStringLiteral("City"))->Visible());
    EXPECT_EQ(W->Title(QStringLiteral("Street")), QStringList {"Address"});
    W->Click(W->Center(W->RawCol(QStringLiteral("Street")), 2));
    const QString Made = W->Table->FieldByName(QStringLiteral("Street"))->AsString() + QStringLiteral(", ")
        + W->Table->FieldByName(QStringLiteral("City"))->AsString();
    EXPECT_EQ(Texts(W->Record(), G->CellRect(W->RawCol(QStringLiteral("Street")), 2)), QStringList {Made});
    W->Press(Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), Made);
    SaveShot(W->View()->grab().toImage(), QStringLiteral("grid-session-collapsed"));
    W->Click(QPoint(Centre.X, Centre.Y));
    EXPECT_TRUE(W->Column(QStringLiteral("City"))->Visible());

    // A cell edited after F2: the digits go into the cell, the record stays where it is.
    W->Click(W->Center(W->RawCol(QStringLiteral("Qty")), 3));
    const int Edited = W->Table->FieldByName(QStringLiteral("Id"))->AsInteger();
    const int RecNo = W->Table->RecNo();
    W->Press(Qt::Key_F2);
    W->Press(Qt::Key_A, Qt::ControlModifier);
    W->Type(QStringLiteral("77"));
    EXPECT_EQ(W->Table->RecNo(), RecNo);
    W->Press(Qt::Key_Return);
    W->Press(Qt::Key_Down);
    EXPECT_EQ(W->Table->State(), dsBrowse);
    EXPECT_EQ(QueryInt(Database, QStringLiteral("SELECT Qty FROM Stock WHERE Id = %1").arg(Edited)), 77);
    for (TStock& S : Stock)
        if (S.Id == Edited)
            S.Qty = 77;

    // Pastes: a text the number column cannot take is told and changes nothing; two lines as new records.
    QGuiApplication::clipboard()->setText(QStringLiteral("many"));
    W->Press(Qt::Key_V, Qt::ControlModifier);
    ASSERT_FALSE(Dialogs.Shown().empty());
    EXPECT_TRUE(Dialogs.Shown().back().Text.contains(QStringLiteral("cannot take \"many\"")));
    EXPECT_EQ(W->Table->State(), dsBrowse);
    W->Click(W->Center(W->RawCol(QStringLiteral("Name")), 1));
    QGuiApplication::clipboard()->setText(QStringLiteral("Pasted A\tStreet 1\r\nPasted B\tStreet 2\r\n"));
    G->PasteData(true);
    for (auto& D : Dialogs.Shown()) std::fprintf(stderr, "  %s\n", qPrintable(D.Text));
    EXPECT_EQ(W->Table->RecordCount(), RecordCount + 2);
    EXPECT_EQ(QueryInt(Database, QStringLiteral("SELECT COUNT(*) FROM Stock WHERE Name LIKE 'Pasted %'")), 2);

    // A column widened by dragging its title's border; the settings go with the window.
    const TRect NameTitle = G->CellRect(W->RawCol(QStringLiteral("Name")), 0);
    const QPoint Border(NameTitle.Right, (NameTitle.Top + NameTitle.Bottom) / 2);
    QTest::mousePress(W->View(), Qt::LeftButton, Qt::NoModifier, Border);
    for (int Step = 1; Step <= 4; ++Step) {
        QMouseEvent Move(QEvent::MouseMove, Border + QPoint(10 * Step, 0), W->View()->mapToGlobal(Border),
                         Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(W->View(), &Move);
    }
    QTest::mouseRelease(W->View(), Qt::LeftButton, Qt::NoModifier, Border + QPoint(40, 0));
    const int NameWidth = W->Column(QStringLiteral("Name"))->Width();
    EXPECT_EQ(NameWidth, NameTitle.Width() + 40);
    EXPECT_EQ(G->SortFieldName(), QStringLiteral("NAME")) << "sizing a column sorts nothing";
    W->Settings->Driver->SaveProperties();
    ASSERT_TRUE(W->Settings->Store->SaveFile());
    W.reset();

    // Opened again: the sort, widths, group and colours are back; the data sorts again and the footer counts it.
    W = std::make_unique<TSessionWindow>(Database, Settings);
    G = W->Grid;
    W->Settings->Driver->ReadProperties();
    ASSERT_TRUE(G->ReSort());
    EXPECT_EQ(G->SortFieldName(), QStringLiteral("NAME"));
    EXPECT_EQ(W->Column(QStringLiteral("Name"))->Width(), NameWidth);
    ASSERT_EQ(G->CellParamsCondList()->Count(), 1);
    const QStringList Reopened = W->Rows(QStringLiteral("Name"));
    EXPECT_EQ(Reopened.size(), RecordCount + 2);
    EXPECT_TRUE(std::is_sorted(Reopened.begin(), Reopened.end())
                || std::is_sorted(Reopened.rbegin(), Reopened.rend()));
    EXPECT_EQ(W->TitleGlyphs(QStringLiteral("Name")).size(), 2u) << "the sort mark and the funnel";
    EXPECT_EQ(W->Footer(QStringLiteral("Qty")), SumOf(Stock, All));
    EXPECT_EQ(W->Footer(QStringLiteral("Id")), QString::number(RecordCount + 2));
    W->Table->First();
    const std::vector<TCanvasRecord> R = W->Record();
    const bool FirstHigh = W->Table->FieldByName(QStringLiteral("Qty"))->AsInteger() > 95;
    EXPECT_EQ(Fill(R, G->CellRect(W->RawCol(QStringLiteral("Street")), 1)) == clYellow, FirstHigh);
    SaveShot(W->View()->grab().toImage(), QStringLiteral("grid-session-reopened"));
}
