// The grid's filter bar driven through keys on its box: moving it over the columns applies what was typed, the
// list it offers, and its keys in the simple box style; and the bar alone over a stand-in for its grid.
#include "GridFixture.h"
#include "GridViewStandIn.h"
#include "OptionsStandIn.h"

#include "controls/vImprovedComps_ComboBox.h"
#include "grid/GridFilterBar.h"
#include "grid/PasswordCellPresenter.h"
#include "grid/GridQuery.h"
#include "platform/vcl/DialogService.h"

#include <QLineEdit>

namespace {

class GridFilterBarTest : public TGridFixture {
protected:
    void SetUp() override
    {
        Open(QStringLiteral("CREATE TABLE Items (Id INTEGER PRIMARY KEY, Name VARCHAR(30), Qty INTEGER, "
                            "Price DOUBLE, Born DATETIME)"),
             QStringLiteral("INSERT INTO Items VALUES "
                            "(1, 'alpha', 5, 1.5, '2019-03-15'), "
                            "(2, 'beta', 12, 12.25, '2019-12-31'), "
                            "(3, 'alpha two', 125, 120.0, '2020-01-01'), "
                            "(4, 'gamma', 5, 3.75, '2018-12-01')"));
        Grid->OptionsEx2()->Filters()->SetTextBar(true);
        Grid->OptionsEx2()->Filters()->SetSetFilterDelay(60000);
    }

    QLineEdit* BarEdit() const { return Grid->FilterCombo()->Widget()->findChild<QLineEdit*>(); }
    QString Ids() const { return Table->IsEmpty() ? QString() : Values(QStringLiteral("Id"), 100).join(u','); }
    QString BarField() const { return Grid->FilterBarField() ? Grid->FilterBarField()->FieldName() : QString(); }
};

TEST_F(GridFilterBarTest, MovingTheBarAppliesWhatWasTypedAndSkipsColumnsItCannotFilter)
{
    Column(QStringLiteral("Qty"))->SetVisible(false);
    Grid->ShowTextFilter(Column(QStringLiteral("Name")));
    QTest::keyClicks(BarEdit(), QStringLiteral("alpha"));
    QTest::keyClick(BarEdit(), Qt::Key_Tab, Qt::ControlModifier);
    EXPECT_EQ(Ids(), QStringLiteral("1,3"));
    EXPECT_EQ(BarField(), QStringLiteral("Price")); // past the hidden column
    EXPECT_TRUE(Grid->FilterCombo()->Visible());
    EXPECT_TRUE(BarEdit()->text().isEmpty());

    // Back on the column, the bar shows the text that filters it.
    QTest::keyClick(BarEdit(), Qt::Key_Left, Qt::AltModifier);
    EXPECT_EQ(BarField(), QStringLiteral("Name"));
    EXPECT_EQ(BarEdit()->text(), QStringLiteral("alpha"));
    // Nothing typed: moving on applies nothing new.
    QTest::keyClick(BarEdit(), Qt::Key_Right, Qt::AltModifier);
    EXPECT_EQ(BarField(), QStringLiteral("Price"));
    EXPECT_EQ(Ids(), QStringLiteral("1,3"));

    // A second column's text joins the first one's.
    QTest::keyClicks(BarEdit(), QStringLiteral("<100"));
    QTest::keyClick(BarEdit(), Qt::Key_Return);
    EXPECT_EQ(Ids(), QStringLiteral("1"));
    EXPECT_EQ(TextInFilterBar(QStringLiteral("Price")), QStringLiteral("<100"));
}

TEST_F(GridFilterBarTest, TheListOffersTheColumnsValuesInTheOrderOfTheirKind)
{
    TOptionsFilters* Filters = Grid->OptionsEx2()->Filters();
    Filters->SetTextListAutoLoad(true);
    auto List = [this](const char* Field) {
        Grid->ShowTextFilter(Column(QString::fromLatin1(Field)));
        return Grid->FilterCombo()->Items()->Text();
    };
    EXPECT_EQ(List("Qty"), QStringLiteral("5\r\n12\r\n125\r\n"));
    EXPECT_EQ(List("Name"), QStringLiteral("alpha\r\nalpha two\r\nbeta\r\ngamma\r\n"));
    const QString Born = List("Born");
    EXPECT_LT(Born.indexOf(QStringLiteral("2018")), Born.indexOf(QStringLiteral("2019")));
    EXPECT_LT(Born.indexOf(QStringLiteral("2019")), Born.indexOf(QStringLiteral("2020")));
    // The list shows only what the filter lets through.
    Grid->ShowTextFilter(Column(QStringLiteral("Name")));
    QTest::keyClicks(BarEdit(), QStringLiteral("alpha"));
    QTest::keyClick(BarEdit(), Qt::Key_Return);
    EXPECT_EQ(List("Qty"), QStringLiteral("5\r\n125\r\n"));

    // The application's list takes the place of the values.
    QString Asked;
    Grid->OnLoadFilterList = [&](TObject*, TDataSet*, const QString& FieldName, TStrings* L) {
        Asked = FieldName;
        L->Add(QStringLiteral("12"));
    };
    EXPECT_EQ(List("Qty"), QStringLiteral("12\r\n"));
    EXPECT_EQ(Asked, QStringLiteral("Qty"));
}

TEST_F(GridFilterBarTest, UpAndDownInASimpleBoxGoBackToTheRows)
{
    Grid->OptionsEx2()->Filters()->SetTextComboStyle(csSimple);
    Grid->ShowTextFilter(Column(QStringLiteral("Name")));
    ASSERT_TRUE(Grid->FilterCombo()->Focused());
    QTest::keyClicks(BarEdit(), QStringLiteral("beta"));
    QTest::keyClick(BarEdit(), Qt::Key_Down);
    // Leaving the box applied the text and closed the bar.
    EXPECT_TRUE(Grid->Focused());
    EXPECT_FALSE(Grid->FilterCombo()->Visible());
    EXPECT_EQ(FilterBarOn(), QString());
    EXPECT_EQ(Ids(), QStringLiteral("2"));
}

TEST_F(GridFilterBarTest, TheBarFollowsItsColumnSidewaysAndClosesWhenItLeavesTheView)
{
    Grid->SetWidth(400);
    for (int i = 0; i < Grid->Columns()->Count(); ++i)
        Grid->Columns()->Items(i)->SetWidth(150);
    TColumn* Name = Column(QStringLiteral("Name"));
    const auto BarLeftInGrid = [this] { return Grid->FilterCombo()->Left() - Grid->Left(); };
    const auto TitleCell = [this] { return Grid->CellRect(RawCol(QStringLiteral("Name")), Grid->TitleRowIndex()); };
    Grid->ShowTextFilter(Name);
    QTest::keyClicks(BarEdit(), QStringLiteral("beta"));
    EXPECT_GE(BarLeftInGrid(), TitleCell().Left);

    // One column sideways: the box lies over its column's title again, not over the column now there.
    const int Before = TitleCell().Left;
    Grid->SetLeftCol(Grid->LeftCol() + 1);
    ASSERT_LT(TitleCell().Left, Before);
    EXPECT_GE(BarLeftInGrid(), TitleCell().Left);
    EXPECT_LT(BarLeftInGrid(), TitleCell().Right);
    EXPECT_TRUE(Grid->FilterCombo()->Visible());
    EXPECT_EQ(BarEdit()->text(), QStringLiteral("beta"));

    // Its column out of view: the bar closes as when it is left, and what was typed filters.
    Grid->SetLeftCol(RawCol(QStringLiteral("Name")) + 1);
    ASSERT_TRUE(TitleCell().IsEmpty());
    EXPECT_FALSE(Grid->FilterCombo()->Visible());
    EXPECT_EQ(FilterBarOn(), QString());
    EXPECT_EQ(Ids(), QStringLiteral("2"));
}

} // namespace

// ---- the bar alone, over a stand-in for its grid

namespace {

// The grid the bar asks: the fields of a dataset as columns 100 pixels wide under titles 40 high, on a form at
// (10, 10) with a control that takes the keyboard where the grid would. It keeps the columns' conditions in a query
// of its own and notes what the bar asked of it.
class TBarStandIn : public TGridViewStandIn<IGridFilterBarHost> {
public:
    explicit TBarStandIn(TADOTable* Data)
    {
        Table = Data;
        AddFieldColumns(Cols, Table);
        Options.DataSet = Data;
        Form.SetBounds(0, 0, 520, 200);
        Grid = new TEdit(&Form);
        Grid->SetParent(&Form);
        Grid->SetBounds(10, 50, 400, 20);
    }

    const TOptionsFilters& FilterOptions() const override { return *Options.Options.Filters(); }
    TField* ColumnField(int Idx) const override { return Idx >= 0 && Idx < Cols.Count() ? Table->Fields(Idx) : nullptr; }
    bool CanFilterColumn(int Idx) const override { return ColumnField(Idx) && !Unfilterable.contains(Idx); }
    bool TitlesShown() const override { return true; }
    TRect TitleCellRect(int Idx) const override { return Rect(100 * Idx, 0, 100 * Idx + 100, 40); }
    int TitleLineHeight() const override { return 0; }
    TRect ClientToParentRect(const TRect& R) const override
    {
        return Rect(R.Left + 10, R.Top + 10, R.Right + 10, R.Bottom + 10);
    }
    int ScaledValue(int Value) const override { return Options.ScaledValue(Value); }
    TGridQuery& Query() override { return FQuery; }
    const TGridQuery& Query() const override { return FQuery; }

    bool ApplicationFilterList(TField*, TStrings* Items) override
    {
        for (const QString& T : OwnList)
            Items->Add(T);
        return !OwnList.isEmpty();
    }
    void ScanRecords(const std::function<void()>& Record) override
    {
        for (Table->First(); !Table->Eof(); Table->Next())
            Record();
    }
    bool ApplyCondition(TField* F, const TGridCondition& Condition, const QString& Typed) override
    {
        Asked << F->FieldName() + u' ' + Condition.Text();
        if (Accept)
            FQuery.SetCondition(F->FieldName(), Condition, Typed, true);
        return Accept;
    }
    void ResetFilters() override
    {
        Asked << QStringLiteral("reset");
        FQuery.Clear();
    }
    void FocusGrid() override { Grid->SetFocus(); }
    void RepaintTitles() override { ++Repaints; }

    TOptionsStandIn Options;
    TForm Form;
    // Takes the keyboard where the grid would.
    TEdit* Grid = nullptr;
    QSet<int> Unfilterable;
    QStringList OwnList;
    bool Accept = true;
    QStringList Asked;
    int Repaints = 0;

private:
    TGridQuery FQuery;
};

class GridFilterBarAloneTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Table = OpenMemoryTable(&Owner,
            QStringLiteral("CREATE TABLE Items (Name VARCHAR(30), Qty INTEGER, Price DOUBLE, Born DATETIME)"),
            QStringLiteral("INSERT INTO Items VALUES ('alpha', 12, 1.5, '2019-03-15'), "
                           "('beta', 5, 12.25, '2019-12-31'), ('alpha two', 125, 120, '2020-01-01')"));
        auto Owned = std::make_unique<TBarStandIn>(Table);
        Host = Owned.get();
        Host->Options.Options.Filters()->SetTextBar(true);
        Host->Options.Options.Filters()->SetSetFilterDelay(60000);
        Bar = std::make_unique<TGridFilterBar>(std::move(Owned));
        Bar->CreateCombo(&Host->Form);
        Bar->SetParent(&Host->Form);
        Host->Form.Show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(Host->Form.Widget()));
    }

    QLineEdit* Edit() const { return Bar->Combo()->Widget()->findChild<QLineEdit*>(); }
    // Opens the bar on data column Idx and types Text, without applying it.
    void Type(int Idx, const QString& Text)
    {
        Bar->ShowOn(Idx);
        ASSERT_TRUE(Bar->Combo()->Visible());
        Edit()->selectAll();
        QTest::keyClick(Edit(), Qt::Key_Delete);
        QTest::keyClicks(Edit(), Text);
    }

    TComponent Owner;
    TADOTable* Table = nullptr;
    TBarStandIn* Host = nullptr;
    std::unique_ptr<TGridFilterBar> Bar;
};

} // namespace

TEST_F(GridFilterBarAloneTest, TypedTextBecomesTheConditionTheHostIsAskedToSet)
{
    TScriptedDialogService Dialogs;
    // The box lies over the title's strip, inside the margins, in the coordinates of the grid's parent.
    Bar->ShowOn(1);
    const TRect Strip = Bar->Rect(Host->TitleCellRect(1), true);
    EXPECT_EQ(Bar->Combo()->BoundsRect(), Host->ClientToParentRect(Strip));
    EXPECT_TRUE(Bar->Combo()->Focused());
    EXPECT_TRUE(Bar->Contains(Host->TitleCellRect(1), Point(Strip.Left + 1, Strip.Top + 1), true, 1));
    // Enter applies: the host is asked to set the condition of the typed text, and the strip shows it.
    Type(1, QStringLiteral(">100"));
    QTest::keyClick(Edit(), Qt::Key_Return);
    EXPECT_EQ(Host->Asked, QStringList({"Qty (Qty > 100)"}));
    EXPECT_EQ(Bar->StripText(1), QStringLiteral(">100"));
    // Escape closes without asking, and the grid takes the keyboard.
    Type(0, QStringLiteral("alpha"));
    QTest::keyClick(Edit(), Qt::Key_Escape);
    EXPECT_FALSE(Bar->Combo()->Visible());
    EXPECT_EQ(Bar->ColumnIndex(), -1);
    EXPECT_TRUE(Host->Grid->Focused());
    EXPECT_EQ(Host->Asked.size(), 1);
    // Leaving the box applies what is pending.
    Type(0, QStringLiteral("alp"));
    Host->Grid->SetFocus();
    EXPECT_FALSE(Bar->Combo()->Visible());
    EXPECT_EQ(Host->Asked.last(), QStringLiteral("Name (Name LIKE '*alp*')"));
    // Text that is no value of the column is told and never asked for; one the host refuses is told too.
    Type(1, QStringLiteral("abc"));
    QTest::keyClick(Edit(), Qt::Key_Return);
    EXPECT_EQ(Host->Asked.size(), 2);
    Host->Accept = false;
    Type(1, QStringLiteral("<50"));
    QTest::keyClick(Edit(), Qt::Key_Return);
    EXPECT_EQ(Host->Asked.last(), QStringLiteral("Qty (Qty < 50)"));
    ASSERT_EQ(Dialogs.Shown().size(), 2u);
    EXPECT_TRUE(Dialogs.Shown()[0].Text.contains(QStringLiteral("\"abc\" is not a value")));
    EXPECT_TRUE(Dialogs.Shown()[1].Text.contains(QStringLiteral("cannot be set")));
    EXPECT_EQ(Bar->StripText(1), QStringLiteral(">100"));
}

// The strip shows the column's condition in force as it would be typed, whoever made it; a column without one shows
// the text left in its bar.
TEST_F(GridFilterBarAloneTest, TheStripShowsTheConditionInForceAsItIsTyped)
{
    TGridQuery& Q = Host->Query();
    TField* Qty = Table->FieldByName(QStringLiteral("Qty"));
    Q.SetCondition(QStringLiteral("Qty"), TGridCondition::ForField(Qty, QStringLiteral("5"), false, QString()),
                   QString(), true);
    EXPECT_EQ(Bar->StripText(1), QStringLiteral("5"));
    Q.SetCondition(QStringLiteral("Qty"),
                   TGridCondition::AnyOf({TGridCondition::ForField(Qty, QStringLiteral("5"), false, QString()),
                                          TGridCondition::ForField(Qty, QStringLiteral("12"), false, QString())}),
                   QString(), true);
    EXPECT_EQ(Bar->StripText(1), QString());
    Type(0, QStringLiteral("=alp"));
    QTest::keyClick(Edit(), Qt::Key_Return);
    EXPECT_EQ(Bar->StripText(0), QStringLiteral("alp"));
    Type(3, QStringLiteral("2019/12"));
    QTest::keyClick(Edit(), Qt::Key_Return);
    EXPECT_EQ(Bar->StripText(3), QStringLiteral("12.2019"));
    Q.SetTyped(QStringLiteral("Price"), QStringLiteral("left here"));
    EXPECT_EQ(Bar->StripText(2), QStringLiteral("left here"));
    // Closing with the texts cleared and the filters reset asks the host to reset them.
    Bar->Hide(true, true);
    EXPECT_FALSE(Q.HasTyped());
    EXPECT_EQ(Host->Asked.last(), QStringLiteral("reset"));
}

TEST_F(GridFilterBarAloneTest, TheBarMovesOverTheColumnsItCanFilterAndOffersItsList)
{
    Host->Cols.Items(2)->SetVisible(false);
    Host->Unfilterable = {1};
    Bar->ShowOn(0);
    QTest::keyClick(Edit(), Qt::Key_Tab, Qt::ControlModifier);
    EXPECT_EQ(Bar->ColumnIndex(), 3);
    QTest::keyClick(Edit(), Qt::Key_Tab, Qt::ControlModifier);
    EXPECT_EQ(Bar->ColumnIndex(), 0);
    QTest::keyClick(Edit(), Qt::Key_Left, Qt::AltModifier);
    EXPECT_EQ(Bar->ColumnIndex(), 3);
    Bar->ShowOn(1);
    EXPECT_EQ(Bar->ColumnIndex(), 3);
    // Texts that filtered come back in the list, short ones not; the application's list, or the column's values.
    Type(0, QStringLiteral("alpha"));
    QTest::keyClick(Edit(), Qt::Key_Return);
    Type(0, QStringLiteral("ph"));
    QTest::keyClick(Edit(), Qt::Key_Return);
    Bar->ShowOn(0);
    EXPECT_EQ(Bar->Combo()->Items()->Text(), QStringLiteral("alpha\r\n"));
    EXPECT_EQ(Edit()->text(), QStringLiteral("ph"));
    Host->OwnList = {QStringLiteral("x"), QStringLiteral("y")};
    Bar->ShowOn(3);
    EXPECT_EQ(Bar->Combo()->Items()->Text(), QStringLiteral("x\r\ny\r\n"));
    Host->OwnList.clear();
    Host->Options.Options.Filters()->SetTextListAutoLoad(true);
    Host->Unfilterable.clear();
    Bar->ShowOn(1);
    EXPECT_EQ(Bar->Combo()->Items()->Text(), QStringLiteral("5\r\n12\r\n125\r\n"));
    // A column whose presenters hide its values offers none of them.
    Host->Cells[1].Add(std::make_unique<TPasswordCellPresenter>(QStringLiteral("***")));
    Bar->ShowOn(0);
    Bar->ShowOn(1);
    EXPECT_EQ(Bar->Combo()->Items()->Text(), QString());
}
