// The grid's filter bar driven through keys on its box: moving it over the columns applies what was typed, the
// list it offers, and its keys in the simple box style.
#include "GridFixture.h"

#include "controls/vImprovedComps_ComboBox.h"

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
    EXPECT_EQ(Grid->Query().Typed(QStringLiteral("Price")), QStringLiteral("<100"));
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
    EXPECT_EQ(Grid->FilterBar().ColumnIndex(), -1);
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
    EXPECT_EQ(Grid->FilterBar().ColumnIndex(), -1);
    EXPECT_EQ(Ids(), QStringLiteral("2"));
}

} // namespace
