// The grid's column filters: text typed into the filter bar (through the keyboard) as conditions per column type,
// hostile text that must stay a value, joining of columns, refused filters that keep the one in force, the bar's
// keys and its remembered texts.
#include "GridFixture.h"

#include "controls/vImprovedComps_Button.h"
#include "controls/vImprovedComps_CheckListBox.h"
#include "controls/vImprovedComps_ComboBox.h"
#include "controls/vdbtool.h"
#include "grid/GridQuery.h"
#include "grid/vDBGrid_FilterForm.h"
#include "platform/vcl/DialogService.h"
#include "support/SaveShot.h"

#include <QLineEdit>
#include <QListWidget>
#include <functional>

namespace {

class vDBGridFilterTest : public TGridFixture {
protected:
    void SetUp() override
    {
        Open(QStringLiteral("CREATE TABLE Items (Id INTEGER PRIMARY KEY, Name VARCHAR(30), Qty INTEGER, "
                            "Price DOUBLE, Born DATETIME, Active BOOLEAN)"),
             QStringLiteral("INSERT INTO Items VALUES "
                            "(1, 'alpha', 5, 1.5, '2019-03-15', 1), "
                            "(2, 'O''Brien', 12, 12.25, '2019-12-31', 0), "
                            "(3, '50% off', 125, 120.0, '2020-01-01', 1), "
                            "(4, 'a*b', 0, 3.75, '2019-12-01', 0), "
                            "(5, '[x] AND y', 129, 130, '2018-06-30', 1), "
                            "(6, 'x OR 1=1', 13, NULL, NULL, NULL), "
                            "(7, 'ALPHA beta', 1, 0.5, '2019-12-15', 0), "
                            "(8, 'it''s a_b', 120, 2, '2021-02-03', 1)"));
        Grid->OptionsEx2()->Filters()->SetTextBar(true);
        Grid->OptionsEx2()->Filters()->SetSetFilterDelay(60000);
    }

    QLineEdit* BarEdit() const { return Grid->FilterCombo()->Widget()->findChild<QLineEdit*>(); }

    // Opens the bar on the field's column, types Text and applies it with Enter.
    void TypeFilter(const QString& FieldName, const QString& Text)
    {
        Grid->ShowTextFilter(Column(FieldName));
        ASSERT_TRUE(Grid->FilterCombo()->Visible()) << FieldName.toStdString();
        QLineEdit* E = BarEdit();
        ASSERT_TRUE(E);
        E->selectAll();
        QTest::keyClick(E, Qt::Key_Delete);
        QTest::keyClicks(E, Text);
        QTest::keyClick(E, Qt::Key_Return);
    }
    QString Ids() const { return Table->IsEmpty() ? QString() : Values(QStringLiteral("Id"), 100).join(u','); }
};

} // namespace

TEST_F(vDBGridFilterTest, TypedTextFiltersEachColumnTypeAndStaysAValue)
{
    struct {
        const char* Field;
        const char* Typed;
        const char* Ids;
    } Cases[] = {
        // text: anywhere, without regard to case; an operator compares the whole value
        {"Name", "alpha", "1,7"},
        {"Name", "=alpha", "1,7"},
        {"Name", "<>alpha", "2,3,4,5,6,7,8"},
        // hostile text is a value: quotes, wildcards, brackets and words of the filter language
        {"Name", "O'Brien", "2"},
        {"Name", "%", "3"},
        {"Name", "*", "4"},
        {"Name", "_", "8"},
        {"Name", "[x]", "5"},
        {"Name", "AND", "5"},
        {"Name", "OR 1=1", "6"},
        {"Name", "' OR ''='", ""},
        {"Name", "x') OR (1=1", ""},
        // numbers: exact, with an operator, with the wild character
        {"Qty", "12", "2"},
        {"Qty", ">100", "3,5,8"},
        {"Qty", "<>0", "1,2,3,5,6,7,8"},
        {"Qty", "12*", "3,5,8"},
        {"Qty", "1*", "2,6"},
        {"Price", "12.25", "2"},
        {"Price", "<=2", "1,7,8"},
        // dates: a whole day, a year, a month in every writing, with operators
        {"Born", "12/31/2019", "2"},
        {"Born", ">12/31/2019", "3,8"},
        {"Born", "2019", "1,2,4,7"},
        {"Born", "12.2019", "2,4,7"},
        {"Born", "2019/12", "2,4,7"},
        {"Born", "12-2019", "2,4,7"},
        {"Born", ">2019", "3,8"},
        {"Born", "<2019", "5"},
        {"Born", "<=3.2019", "1,5"},
        {"Born", ">=12.2019", "2,3,4,7,8"},
        // booleans
        {"Active", "true", "1,3,5,8"},
        {"Active", "0", "2,4,7"},
    };
    for (const auto& C : Cases) {
        Grid->ResetFilter();
        TypeFilter(QString::fromLatin1(C.Field), QString::fromUtf8(C.Typed));
        EXPECT_EQ(Ids(), QString::fromLatin1(C.Ids)) << C.Field << " " << C.Typed << ": " << Table->Filter().toStdString();
    }
}

// Conditions against an empty text, on a column holding an empty text: compared as texts without bytes.
TEST_F(vDBGridFilterTest, AnEmptyTextComparesWithAnEmptyValue)
{
    Conn->Execute(QStringLiteral("UPDATE Items SET Name = '' WHERE Id = 4"));
    Table->Refresh();
    const struct {
        const char* Typed;
        const char* Ids;
    } Cases[] = {{"<>", "1,2,3,5,6,7,8"}, {">", "1,2,3,5,6,7,8"}, {"<", ""}, {">=", "1,2,3,4,5,6,7,8"}};
    for (const auto& C : Cases) {
        Grid->ResetFilter();
        TypeFilter(QStringLiteral("Name"), QString::fromLatin1(C.Typed));
        EXPECT_EQ(Ids(), QString::fromLatin1(C.Ids)) << C.Typed << ": " << Table->Filter().toStdString();
    }
}

// An exact value finds the cells that hold it, without regard to case, and never an empty one; LIKE's own
// characters in it are themselves.
TEST_F(vDBGridFilterTest, AnExactValueFindsItsCellsAndNoEmptyOnes)
{
    Conn->Execute(QStringLiteral("UPDATE Items SET Name = '' WHERE Id IN (4, 6)"));
    Table->Refresh();
    Grid->OptionsEx2()->Filters()->SetTextFilterType(oftExactValue);
    const struct {
        const char* Typed;
        const char* Ids;
    } Cases[] = {{"alpha", "1"}, {"[x] AND y", "5"}, {"it's a_b", "8"}, {"%", ""}, {"a*b", ""}, {"50% OFF", "3"}};
    for (const auto& C : Cases) {
        Grid->ResetFilter();
        TypeFilter(QStringLiteral("Name"), QString::fromUtf8(C.Typed));
        EXPECT_EQ(Ids(), QString::fromLatin1(C.Ids)) << C.Typed << ": " << Table->Filter().toStdString();
    }
}

TEST_F(vDBGridFilterTest, ColumnsJoinAndTheBarForgetsNothingItShouldKeep)
{
    TypeFilter(QStringLiteral("Qty"), QStringLiteral(">10"));
    TypeFilter(QStringLiteral("Active"), QStringLiteral("1"));
    EXPECT_EQ(Ids(), QStringLiteral("3,5,8"));
    EXPECT_TRUE(Grid->IsFieldFiltered(QStringLiteral("Qty")));
    EXPECT_TRUE(Grid->IsFieldFiltered(QStringLiteral("Active")));
    EXPECT_FALSE(Grid->IsFieldFiltered(QStringLiteral("Name")));
    EXPECT_EQ(Grid->FilteredFieldNames(), QStringLiteral("Qty;Active;"));
    // The text typed for a column comes back when its bar opens again.
    Grid->ShowTextFilter(Column(QStringLiteral("Qty")));
    EXPECT_EQ(BarEdit()->text(), QStringLiteral(">10"));
    // An empty bar removes that column's condition only.
    TypeFilter(QStringLiteral("Qty"), QString());
    EXPECT_EQ(Ids(), QStringLiteral("1,3,5,8"));
    Grid->ResetFilter();
    EXPECT_EQ(Ids(), QStringLiteral("1,2,3,4,5,6,7,8"));
    EXPECT_FALSE(Table->Filtered());
    EXPECT_TRUE(Grid->FilteredFieldNames().isEmpty());
}

// Each column's condition stands in a pair of brackets of its own, whoever made it and whatever it holds, so that
// a program joining the grid's filter text with its own AND keeps the meaning of both: an OR inside stays inside.
// The dataset reads the same text the grid hands out.
TEST_F(vDBGridFilterTest, ALoneConditionKeepsItsBracketsWhenAProgramJoinsIt)
{
    Grid->OptionsEx2()->Filters()->SetFunnelBtn(true);
    const auto Funnel = [this](const QString& FieldName, const QStringList& Checked) {
        Grid->ShowFunnelFilter(Column(FieldName));
        auto* F = qobject_cast<TvDBGridFilterForm*>(Grid->FilterDlg());
        ASSERT_TRUE(F && F->Visible());
        auto* List = static_cast<QListWidget*>(F->CheckBoxList->Widget());
        for (int i = 0; i < List->count(); ++i) {
            const QString Item = F->CheckBoxList->Items()->Strings(i);
            if (i > 0 && F->CheckBoxList->Checked(i) == Checked.contains(Item))
                continue;
            if (i == 0 && !F->CheckBoxList->Checked(0))
                continue;
            // A double click toggles an item; "(select all)" first unchecks everything.
            const QPoint At = List->visualItemRect(List->item(i)).center();
            QTest::mouseClick(List->viewport(), Qt::LeftButton, {}, At);
            QTest::mouseDClick(List->viewport(), Qt::LeftButton, {}, At);
        }
        QTest::mouseClick(F->btOk->Widget(), Qt::LeftButton);
    };
    const QString Born2019 = QStringLiteral("(Born >= '%1') AND (Born < '%2')")
                                 .arg(DateToFilterStr(EncodeDate(2019, 1, 1)), DateToFilterStr(EncodeDate(2020, 1, 1)));
    const struct {
        const char* Made;
        std::function<void()> Make;
        QString Text;
        const char* Ids;
        // The rows of the grid's text joined with " AND (Active = 0)".
        const char* JoinedIds;
    } Cases[] = {
        {"typed text", [&] { TypeFilter(QStringLiteral("Name"), QStringLiteral("a")); },
         QStringLiteral("((Name LIKE '*a*'))"), "1,4,5,7,8", "4,7"},
        {"a typed year, a range", [&] { TypeFilter(QStringLiteral("Born"), QStringLiteral("2019")); },
         u'(' + Born2019 + u')', "1,2,4,7", "2,4,7"},
        {"the funnel's OR", [&] { Funnel(QStringLiteral("Qty"), {QStringLiteral("5"), QStringLiteral("12")}); },
         QStringLiteral("((Qty = 5) OR (Qty = 12))"), "1,2", "2"},
        {"a program's OR",
         [&] {
             Grid->SetFilterForField(Table->FieldByName(QStringLiteral("Qty")), QStringLiteral("Qty = 5 OR Qty = 12"),
                                     true, true, true);
         },
         QStringLiteral("(Qty = 5 OR Qty = 12)"), "1,2", "2"},
    };
    for (const auto& C : Cases) {
        SCOPED_TRACE(C.Made);
        Grid->ResetFilter();
        C.Make();
        EXPECT_EQ(Ids(), QString::fromLatin1(C.Ids));
        const QString Text = Grid->GetColumnFilterString();
        EXPECT_EQ(Text.toStdString(), C.Text.toStdString());
        EXPECT_EQ(Table->Filter(), Text);
        Table->SetFilter(Text + QStringLiteral(" AND (Active = 0)"));
        EXPECT_EQ(Ids(), QString::fromLatin1(C.JoinedIds)) << Table->Filter().toStdString();
    }
    delete Grid->FilterDlg();
}

TEST_F(vDBGridFilterTest, TheFooterIsCountedAgainWhenTheDataOpensAndAfterEveryFilter)
{
    TFooterRow* Footer = Grid->FooterRow();
    Footer->SetFooterVisible(true);
    Footer->FieldFooterDefs()->SetValues(QStringLiteral("Qty"), QStringLiteral("%sum in %CountAll"));
    Footer->SetRecalculateAfterOpen(true);
    Footer->SetRecalculateAfterFilter(true);
    const auto Painted = [&] {
        return Texts(Record(), Grid->FooterRow()->FooterCellRect(RawCol(QStringLiteral("Qty")))).join(u'|');
    };
    Table->Close();
    Table->Open();
    EXPECT_EQ(Painted(), QStringLiteral("405 in 8"));
    TypeFilter(QStringLiteral("Qty"), QStringLiteral(">100"));
    EXPECT_EQ(Painted(), QStringLiteral("374 in 3"));
    TypeFilter(QStringLiteral("Active"), QStringLiteral("0"));
    EXPECT_EQ(Painted(), QStringLiteral("0 in 0"));
    // The strip of the title marker takes every filter back: the footer counts every record again.
    TRect Reset;
    Grid->GetFilterBarRect(Grid->CellRect(0, 0), false, Reset);
    QTest::mouseClick(View(), Qt::LeftButton, Qt::NoModifier, ToQRect(Reset).center());
    EXPECT_EQ(Painted(), QStringLiteral("405 in 8"));
    // A filter the application sets itself through OnSetColumnFilter counts as well.
    Grid->OnSetColumnFilter = [](TObject*, TDataSet* DS, TField*, const QString& Condition, const QString&, TForm*,
                                 bool& Result) { Result = SetDataSetFilter(DS, Condition, false); };
    TypeFilter(QStringLiteral("Qty"), QStringLiteral("<10"));
    EXPECT_EQ(Painted(), QStringLiteral("6 in 3"));
}

TEST_F(vDBGridFilterTest, TextThatIsNoValueIsToldAndKeepsTheFilterInForce)
{
    TScriptedDialogService Dialogs;
    TypeFilter(QStringLiteral("Qty"), QStringLiteral(">100"));
    ASSERT_EQ(Ids(), QStringLiteral("3,5,8"));
    const char* Refused[][2] = {{"Qty", "abc"}, {"Qty", "*5"}, {"Qty", ">5 OR 1=1"}, {"Qty", "<="},
                                {"Born", "someday"}, {"Price", "1e999x"}, {"Qty", "nan"}, {"Qty", "<>nan"},
                                {"Price", ">=inf"}, {"Price", "<= NaN"}};
    for (const auto& R : Refused) {
        const size_t Before = Dialogs.Shown().size();
        TypeFilter(QString::fromLatin1(R[0]), QString::fromLatin1(R[1]));
        ASSERT_EQ(Dialogs.Shown().size(), Before + 1) << R[1];
        EXPECT_TRUE(Dialogs.Shown().back().Text.contains(QString::fromLatin1(R[1]))) << R[1];
        EXPECT_EQ(Ids(), QStringLiteral("3,5,8")) << R[1];
    }
    // The refused text was never joined: the next column filters together with the first one only.
    TypeFilter(QStringLiteral("Name"), QStringLiteral("x"));
    EXPECT_EQ(Ids(), QStringLiteral("5"));
}

TEST_F(vDBGridFilterTest, ARejectedConditionLeavesEveryConditionAsItWas)
{
    TScriptedDialogService Dialogs;
    TypeFilter(QStringLiteral("Qty"), QStringLiteral(">100"));
    // A condition the dataset cannot read, handed over as a program would.
    EXPECT_FALSE(Grid->SetFilterForField(Table->FieldByName(QStringLiteral("Name")), QStringLiteral("Name LIKE"),
                                         true, true, false));
    EXPECT_EQ(Ids(), QStringLiteral("3,5,8"));
    ASSERT_EQ(Grid->ColumnFilters().size(), 1u);
    EXPECT_EQ(Grid->GetColumnFilterString(), QStringLiteral("((Qty > 100))"));
    TypeFilter(QStringLiteral("Active"), QStringLiteral("0"));
    EXPECT_EQ(Ids(), QString());
    TypeFilter(QStringLiteral("Active"), QStringLiteral("1"));
    EXPECT_EQ(Ids(), QStringLiteral("3,5,8"));
}

TEST_F(vDBGridFilterTest, TheBarsKeysApplyCancelMoveAndRemember)
{
    // Escape closes without applying.
    Grid->ShowTextFilter(Column(QStringLiteral("Name")));
    QTest::keyClicks(BarEdit(), QStringLiteral("alpha"));
    QTest::keyClick(BarEdit(), Qt::Key_Escape);
    EXPECT_FALSE(Grid->FilterCombo()->Visible());
    EXPECT_EQ(FilterBarOn(), QString());
    EXPECT_EQ(Grid->FilterBarField(), nullptr);
    EXPECT_EQ(Ids(), QStringLiteral("1,2,3,4,5,6,7,8"));
    EXPECT_TRUE(Grid->Focused());
    // Leaving the bar applies what is pending; the text is remembered once, short texts not at all.
    Grid->ShowTextFilter(Column(QStringLiteral("Name")));
    QTest::keyClicks(BarEdit(), QStringLiteral("alpha"));
    Grid->SetFocus();
    EXPECT_FALSE(Grid->FilterCombo()->Visible());
    EXPECT_EQ(Ids(), QStringLiteral("1,7"));
    TypeFilter(QStringLiteral("Name"), QStringLiteral("alpha"));
    TypeFilter(QStringLiteral("Name"), QStringLiteral("ab"));
    Grid->ShowTextFilter(Column(QStringLiteral("Name")));
    EXPECT_EQ(Grid->FilterCombo()->Items()->Text(), QStringLiteral("alpha\r\n"));
    // Texts are remembered as they were typed, comparison signs and all.
    TypeFilter(QStringLiteral("Qty"), QStringLiteral(">=100"));
    TypeFilter(QStringLiteral("Name"), QStringLiteral("=al"));
    TypeFilter(QStringLiteral("Name"), QStringLiteral("ALPHA"));
    Grid->ShowTextFilter(Column(QStringLiteral("Qty")));
    EXPECT_EQ(Grid->FilterCombo()->Items()->Text(), QStringLiteral(">=100\r\n"));
    Grid->ShowTextFilter(Column(QStringLiteral("Name")));
    EXPECT_EQ(Grid->FilterCombo()->Items()->Text(), QStringLiteral("alpha\r\n=al\r\n"));
    // Ctrl+Tab and Alt+arrows move the bar over the filterable columns, wrapping at the ends.
    const int Last = Grid->Columns()->Count() - 1;
    Grid->ShowTextFilter(Grid->Columns()->Items(Last));
    QTest::keyClick(BarEdit(), Qt::Key_Tab, Qt::ControlModifier);
    EXPECT_EQ(FilterBarOn(), Grid->Columns()->Items(0)->FieldName());
    QTest::keyClick(BarEdit(), Qt::Key_Left, Qt::AltModifier);
    EXPECT_EQ(FilterBarOn(), Grid->Columns()->Items(Last)->FieldName());
    QTest::keyClick(BarEdit(), Qt::Key_Right, Qt::AltModifier);
    EXPECT_EQ(FilterBarOn(), Grid->Columns()->Items(0)->FieldName());
}

TEST_F(vDBGridFilterTest, WhichColumnsFilterAndWhereTheBarSits)
{
    Grid->FieldsFilterButton()->Add(QStringLiteral("Qty"));
    EXPECT_TRUE(Grid->CanFilterColumn(Column(QStringLiteral("Qty"))->Index(), false));
    EXPECT_FALSE(Grid->CanFilterColumn(Column(QStringLiteral("Name"))->Index(), false));
    EXPECT_TRUE(Grid->CanFilterColumn(-999, false));
    EXPECT_FALSE(Grid->CanFilterColumn(Grid->Columns()->Count(), true));
    Grid->ShowTextFilter(Column(QStringLiteral("Name")));
    EXPECT_FALSE(Grid->FilterCombo()->Visible());
    Grid->FieldsFilterButton()->Clear();
    // The bar lies over the bottom strip of the title cell, inside the margins, on the grid's parent.
    Grid->ShowTextFilter(Column(QStringLiteral("Name")));
    const TRect Cell = Grid->CellRect(RawCol(QStringLiteral("Name")), 0);
    TRect Bar;
    Grid->GetFilterBarRect(Cell, true, Bar);
    EXPECT_EQ(Bar.Bottom, Cell.Bottom - 1);
    EXPECT_EQ(Bar.Left, Cell.Left + 2);
    EXPECT_EQ(Grid->FilterCombo()->BoundsRect(), Grid->ClientToParentRect(Bar));
    EXPECT_TRUE(Grid->PtInFilterBar(Cell, Point(Bar.Left + 1, Bar.Top + 1), true, Column(QStringLiteral("Name"))->Index()));
    EXPECT_FALSE(Grid->PtInFilterBar(Cell, Point(Bar.Left + 1, Cell.Top), true, Column(QStringLiteral("Name"))->Index()));
}

TEST_F(vDBGridFilterTest, TheFilterBarInUseLooksFinished)
{
    // A column's new width keeps the title row high enough for the bar.
    Column(QStringLiteral("Name"))->SetWidth(120);
    EXPECT_EQ(Grid->RowHeights(0), 13 + 4 + Grid->OptionsEx2()->Filters()->BottomTextBarHeight());
    TypeFilter(QStringLiteral("Qty"), QStringLiteral(">10"));
    Grid->ShowTextFilter(Column(QStringLiteral("Name")));
    QTest::keyClicks(BarEdit(), QStringLiteral("a"));
    QTest::keyClick(BarEdit(), Qt::Key_Return);
    EXPECT_EQ(Ids(), QStringLiteral("5,8"));
    const QImage Image = Form.Widget()->grab().toImage();
    SaveShot(Image, QStringLiteral("grid_filter_bar"));
    EXPECT_FALSE(Image.isNull());
}

// The strip under a title shows the text of the column's condition in force: also after Enter applied it and
// Escape closed the bar, and not a text the column could not be filtered by.
TEST_F(vDBGridFilterTest, TheStripShowsTheTextThatFilters)
{
    TScriptedDialogService Dialogs;
    const auto Strip = [this] {
        return Texts(Record(), Grid->CellRect(RawCol(QStringLiteral("Qty")), 0));
    };
    TypeFilter(QStringLiteral("Qty"), QStringLiteral(">100"));
    QTest::keyClick(BarEdit(), Qt::Key_Escape);
    EXPECT_FALSE(Grid->FilterCombo()->Visible());
    EXPECT_EQ(Ids(), QStringLiteral("3,5,8"));
    EXPECT_TRUE(Strip().contains(QStringLiteral(">100"))) << Strip().join(u'|').toStdString();
    SaveShot(Paint(), QStringLiteral("grid_filter_strip"));
    TypeFilter(QStringLiteral("Qty"), QStringLiteral("many"));
    Grid->SetFocus();
    EXPECT_EQ(Ids(), QStringLiteral("3,5,8"));
    EXPECT_TRUE(Strip().contains(QStringLiteral(">100"))) << Strip().join(u'|').toStdString();
    EXPECT_FALSE(Strip().contains(QStringLiteral("many")));
}
