// The funnel list of a grid column and the condition dialog, driven by the mouse and the keyboard: choosing values,
// setting a condition, Ok and Cancel change or keep the grid's filter; the preset periods of the dialog.
#include "GridFixture.h"

#include "base/vdlg.h"
#include "controls/vImprovedComps_Button.h"
#include "controls/vImprovedComps_CheckListBox.h"
#include "controls/vImprovedComps_EditNum.h"
#include "grid/vDBGrid_FilterCondForm.h"
#include "grid/vDBGrid_FilterForm.h"
#include "platform/vcl/ComCtrls.h"
#include "platform/vcl/DialogService.h"
#include "support/SaveShot.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>

namespace {

class vDBGridFilterFormTest : public TGridFixture {
protected:
    void SetUp() override
    {
        Open(QStringLiteral("CREATE TABLE Stock (Id INTEGER PRIMARY KEY, City VARCHAR(20), Qty INTEGER, "
                            "Born DATETIME)"),
             QStringLiteral("INSERT INTO Stock VALUES (1, 'Oslo', 5, '2019-03-15'), (2, 'Rome', 12, '2019-12-31'), "
                            "(3, 'Bern', 125, '2020-01-01'), (4, 'Oslo', 0, NULL), (5, NULL, 129, '2018-06-30'), "
                            "(6, 'it''s*', 13, '2019-12-15')"));
        Grid->OptionsEx2()->Filters()->SetFunnelBtn(true);
    }
    void TearDown() override
    {
        if (Grid->FilterDlg())
            delete Grid->FilterDlg();
    }

    TvDBGridFilterForm* Funnel(const QString& FieldName)
    {
        Grid->ShowFunnelFilter(Column(FieldName));
        auto* F = qobject_cast<TvDBGridFilterForm*>(Grid->FilterDlg());
        EXPECT_TRUE(F && F->Visible());
        return F;
    }
    static QListWidget* List(TvDBGridFilterForm* F) { return static_cast<QListWidget*>(F->CheckBoxList->Widget()); }
    static QStringList Items(TvDBGridFilterForm* F)
    {
        QStringList L;
        for (int i = 0; i < F->CheckBoxList->Count(); ++i)
            L << (F->CheckBoxList->Checked(i) ? u'+' : u'-') + F->CheckBoxList->Items()->Strings(i);
        return L;
    }
    // A double click on an item toggles it, as the list is set up to.
    static void Toggle(TvDBGridFilterForm* F, int Index)
    {
        QListWidget* W = List(F);
        const QPoint At = W->visualItemRect(W->item(Index)).center();
        QTest::mouseClick(W->viewport(), Qt::LeftButton, {}, At);
        QTest::mouseDClick(W->viewport(), Qt::LeftButton, {}, At);
    }
    static void ClickButton(TWinControl* B) { QTest::mouseClick(B->Widget(), Qt::LeftButton); }
    QString Ids() const { return Table->IsEmpty() ? QString() : Values(QStringLiteral("Id"), 100).join(u','); }
};

} // namespace

TEST_F(vDBGridFilterFormTest, CheckedValuesBecomeTheColumnsConditionOnOk)
{
    TvDBGridFilterForm* F = Funnel(QStringLiteral("City"));
    ASSERT_TRUE(F);
    EXPECT_EQ(Items(F).join(u' '), QStringLiteral("+(select all) +(empty) +Bern +it's* +Oslo +Rome"));
    // Unchecking a value unchecks "(select all)"; checking that again checks everything.
    Toggle(F, 1);
    EXPECT_EQ(Items(F).join(u' '), QStringLiteral("-(select all) -(empty) +Bern +it's* +Oslo +Rome"));
    Toggle(F, 0);
    EXPECT_EQ(Items(F).join(u' '), QStringLiteral("+(select all) +(empty) +Bern +it's* +Oslo +Rome"));
    Toggle(F, 0);
    Toggle(F, 3);
    Toggle(F, 4);
    ClickButton(F->btOk);
    EXPECT_FALSE(F->Visible());
    EXPECT_EQ(Ids(), QStringLiteral("1,4,6"));
    EXPECT_TRUE(Grid->IsFieldFiltered(QStringLiteral("City")));
    // Opened again on the filtered grid: the other values show unchecked, "(select all)" too.
    F = Funnel(QStringLiteral("City"));
    EXPECT_EQ(Items(F).join(u' '), QStringLiteral("-(select all) -(empty) -Bern +it's* +Oslo -Rome"));
    // Cancel keeps the filter; "(empty)" filters for the missing values.
    Toggle(F, 1);
    ClickButton(F->btCancel);
    EXPECT_EQ(Ids(), QStringLiteral("1,4,6"));
    F = Funnel(QStringLiteral("City"));
    Toggle(F, 3);
    Toggle(F, 4);
    Toggle(F, 1);
    ClickButton(F->btOk);
    EXPECT_EQ(Ids(), QStringLiteral("5"));
    // "(select all)" on Ok removes the column's condition.
    F = Funnel(QStringLiteral("City"));
    Toggle(F, 0);
    ClickButton(F->btOk);
    EXPECT_EQ(Ids(), QStringLiteral("1,2,3,4,5,6"));
    EXPECT_FALSE(Table->Filtered());
}

TEST_F(vDBGridFilterFormTest, ColumnsJoinOnlyWhenAskedAndClearRemovesTheirConditions)
{
    Grid->OptionsEx2()->Filters()->SetMultiFieldFilter(true);
    TvDBGridFilterForm* F = Funnel(QStringLiteral("City"));
    EXPECT_TRUE(F->chAnd->Visible());
    Toggle(F, 0);
    Toggle(F, 4);
    ClickButton(F->btOk);
    EXPECT_EQ(Ids(), QStringLiteral("1,4"));
    F = Funnel(QStringLiteral("Qty"));
    // Numbers are listed in their order, not as texts.
    EXPECT_EQ(Items(F).join(u' '), QStringLiteral("-(select all) +0 +5 -12 -13 -125 -129"));
    QTest::mouseClick(F->chAnd->Widget(), Qt::LeftButton);
    EXPECT_TRUE(F->chAnd->Checked());
    Toggle(F, 1);
    ClickButton(F->btOk);
    EXPECT_EQ(Ids(), QStringLiteral("1"));
    EXPECT_EQ(Grid->FilteredFieldNames(), QStringLiteral("City;Qty;"));
    // Clear with "Add to act. filter" unchecked removes every column's condition.
    F = Funnel(QStringLiteral("Qty"));
    EXPECT_TRUE(F->tbClear->Enabled());
    QTest::mouseClick(F->chAnd->Widget(), Qt::LeftButton);
    EXPECT_FALSE(F->chAnd->Checked());
    ClickButton(F->tbClear);
    EXPECT_EQ(Ids(), QStringLiteral("1,2,3,4,5,6"));
}

// The progress of loading the values goes with the loading, also when only the walk over every record, the filter
// off, was long enough to show it.
TEST_F(vDBGridFilterFormTest, TheProgressOfLoadingTheValuesGoesWithIt)
{
    Conn->Execute(QStringLiteral("INSERT INTO Stock WITH RECURSIVE n(i) AS (SELECT 7 UNION ALL SELECT i + 1 FROM n "
                                 "WHERE i < 1506) SELECT i, 'Town' || (i % 50), i % 97, NULL FROM n"));
    Table->Refresh();
    for (const bool Filtered : {false, true}) {
        if (Filtered) {
            ASSERT_TRUE(Grid->SetFilterForField(Table->FieldByName(QStringLiteral("City")),
                                                QStringLiteral("City = 'Oslo'"), true, true, false));
        }
        ASSERT_TRUE(Funnel(QStringLiteral("Qty")));
        EXPECT_FALSE(StatusForm() && StatusForm()->Visible()) << Filtered;
        ClickButton(qobject_cast<TvDBGridFilterForm*>(Grid->FilterDlg())->btCancel);
    }
}

// Closed by its buttons, the list gives the keyboard and the mouse back to the grid it dropped down from.
TEST_F(vDBGridFilterFormTest, TheGridTakesTheKeysAgainWhenTheListCloses)
{
    for (const bool Ok : {true, false}) {
        TvDBGridFilterForm* F = Funnel(QStringLiteral("City"));
        ASSERT_TRUE(F);
        QApplication::setActiveWindow(F->Widget());
        QCoreApplication::processEvents();
        ClickButton(Ok ? F->btOk : F->btCancel);
        QCoreApplication::processEvents();
        EXPECT_TRUE(Grid->Focused()) << Ok;
        Table->First();
        QTest::mouseClick(View(), Qt::LeftButton, Qt::NoModifier, Center(RawCol(QStringLiteral("Qty")), 3));
        EXPECT_EQ(Table->RecNo(), 3) << Ok;
    }
}

// A checked date with a time of day keeps its own record: the value is compared with its time, not by its date.
TEST_F(vDBGridFilterFormTest, ACheckedDateTimeKeepsItsRecord)
{
    Conn->Execute(QStringLiteral("UPDATE Stock SET Born = '2019-03-15 10:30:00' WHERE Id = 1"));
    Conn->Execute(QStringLiteral("UPDATE Stock SET Born = '2019-03-15 18:45:10' WHERE Id = 6"));
    Table->Refresh();
    TvDBGridFilterForm* F = Funnel(QStringLiteral("Born"));
    ASSERT_TRUE(F);
    const QStringList Listed = Items(F);
    ASSERT_EQ(Listed.size(), 7) << Listed.join(u' ').toStdString(); // all, empty and five values
    Toggle(F, 0);
    int Checked = -1;
    for (int i = 2; i < F->CheckBoxList->Count(); ++i)
        if (F->CheckBoxList->Items()->Strings(i).contains(QStringLiteral("10:30")))
            Checked = i;
    ASSERT_GT(Checked, 0) << Listed.join(u' ').toStdString();
    Toggle(F, Checked);
    ClickButton(F->btOk);
    EXPECT_EQ(Ids(), QStringLiteral("1"));
    // A whole day is compared as the date.
    F = Funnel(QStringLiteral("Born"));
    Toggle(F, 0);
    Toggle(F, 0);
    for (int i = 2; i < F->CheckBoxList->Count(); ++i)
        if (F->CheckBoxList->Items()->Strings(i).contains(QStringLiteral("2020")))
            Toggle(F, i);
    ClickButton(F->btOk);
    EXPECT_EQ(Ids(), QStringLiteral("3"));
}

TEST_F(vDBGridFilterFormTest, TheConditionDialogFiltersByWhatIsTypedOrKeepsTheFilterOnCancel)
{
    TScriptedDialogService Dialogs;
    struct {
        const char* Field;
        const char* Sign;
        const char* Value1;
        const char* Value2;
        TModalResult Result;
        const char* Ids;
    } Cases[] = {
        {"Qty", "is greater", "12", "", mrOk, "3,5,6"},
        {"Qty", "is between", "5", "13", mrOk, "1,2,6"},
        {"Qty", "is smaller", "5", "", mrCancel, "1,2,3,4,5,6"},
        {"City", "contain", "s*", "", mrOk, "6"},
        {"City", "begin ", "O", "", mrOk, "1,4"},
        {"City", "is not equal", "Oslo", "", mrOk, "2,3,6"},
        {"City", "is equal", "it's*", "", mrOk, "6"},
        {"City", "is equal", "x' OR 'a'='a", "", mrOk, ""},
    };
    for (const auto& C : Cases) {
        Grid->ResetFilter();
        TvDBGridFilterForm* F = Funnel(QString::fromLatin1(C.Field));
        TScriptedDialogService::TAnswer A;
        A.Result = C.Result;
        A.Act = [&](TForm& Form) {
            auto* D = qobject_cast<TvDBGridFilterCondForm*>(&Form);
            ASSERT_TRUE(D);
            TListBox* Signs = D->pc->ActivePage() == D->tsNum ? D->lbSignNum_nostore : D->lbSignText_nostore;
            auto* SignList = static_cast<QListWidget*>(Signs->Widget());
            const auto Found = SignList->findItems(QString::fromLatin1(C.Sign), Qt::MatchExactly);
            ASSERT_EQ(Found.size(), 1) << C.Sign;
            QTest::mouseClick(SignList->viewport(), Qt::LeftButton, {}, SignList->visualItemRect(Found[0]).center());
            if (D->pc->ActivePage() == D->tsNum) {
                for (TvEditNum* E : {D->eValNum1, D->eValNum2}) {
                    E->SelectAll();
                    QTest::keyClick(E->Widget(), Qt::Key_Delete);
                }
                QTest::keyClicks(D->eValNum1->Widget(), QString::fromLatin1(C.Value1));
                EXPECT_EQ(D->btOk->Enabled(), !D->eValNum2->Visible()) << C.Sign;
                QTest::keyClicks(D->eValNum2->Widget(), QString::fromLatin1(C.Value2));
            } else {
                // The text typed last time for this field comes back; it is replaced.
                auto* Edit = D->cbValText1_nostore->Widget()->findChild<QLineEdit*>();
                Edit->selectAll();
                QTest::keyClick(Edit, Qt::Key_Delete);
                QTest::keyClicks(Edit, QString::fromLatin1(C.Value1));
            }
            EXPECT_TRUE(D->btOk->Enabled()) << C.Sign;
            if (C.Result == mrOk)
                QTest::mouseClick(D->btOk->Widget(), Qt::LeftButton);
        };
        Dialogs.Answer(A);
        ClickButton(F->tbEnter);
        EXPECT_FALSE(F->Visible());
        EXPECT_EQ(Ids(), QString::fromLatin1(C.Ids)) << C.Field << " " << C.Sign << " " << C.Value1 << ": "
                                                     << Table->Filter().toStdString();
    }
    EXPECT_EQ(Dialogs.Pending(), 0);
}

TEST_F(vDBGridFilterFormTest, TheConditionDialogKeepsOkOffUntilItHasItsValues)
{
    TScriptedDialogService Dialogs;
    TScriptedDialogService::TAnswer A;
    A.Result = mrCancel;
    A.Act = [](TForm& Form) {
        auto* D = qobject_cast<TvDBGridFilterCondForm*>(&Form);
        ASSERT_TRUE(D);
        EXPECT_EQ(D->Caption(), QStringLiteral("City"));
        EXPECT_EQ(D->pc->ActivePage(), D->tsText);
        EXPECT_EQ(D->cbValText1_nostore->Items()->Text(), QStringLiteral("Bern\r\nit's*\r\nOslo\r\nRome\r\n"));
        EXPECT_TRUE(D->btOk->Enabled());
        D->lbSignText_nostore->SetItemIndex(3);
        D->cbValText1_nostoreChange(D);
        EXPECT_FALSE(D->btOk->Enabled());
        SaveShot(Form.Widget()->grab().toImage(), QStringLiteral("grid_filter_cond_dialog"));
    };
    Dialogs.Answer(A);
    TvDBGridFilterForm* F = Funnel(QStringLiteral("City"));
    {
        // The list drops down as a window of its own below the title: the picture shows both.
        QImage Shot = Form.Widget()->grab().toImage();
        QPainter P(&Shot);
        P.drawImage(Form.Widget()->mapFromGlobal(F->Widget()->pos()), F->Widget()->grab().toImage());
        P.end();
        SaveShot(Shot, QStringLiteral("grid_filter_funnel_list"));
    }
    ClickButton(F->tbEnter);
    // A boolean, calculated or lookup column has no condition dialog.
    EXPECT_EQ(Dialogs.Pending(), 0);
}

TEST(vDBGridFilterCondForm, PresetPeriods)
{
    auto D = [](int Y, int M, int Day) { return EncodeDate(Y, M, Day); };
    auto Text = [](TDateTime V) { return FormatDateTime(QStringLiteral("yyyy-mm-dd"), V); };
    struct {
        const char* Item;
        int Tag;
        TDateTime Today;
        const char* From;
        const char* To;
    } Cases[] = {
        {"rDay1", -1, D(2024, 3, 1), "2024-02-29", "2024-02-29"},
        {"aDay1", 1, D(2024, 3, 17), "2024-03-01", "2024-03-01"},
        {"aDay2", 0, D(2024, 2, 17), "2024-02-29", "2024-02-29"},
        // a Sunday: this week began six days earlier
        {"rWeek2", 0, D(2024, 3, 17), "2024-03-11", "2024-03-17"},
        {"rWeek3", 1, D(2024, 3, 18), "2024-03-25", "2024-03-31"},
        {"rMonth1", -1, D(2024, 3, 31), "2024-02-01", "2024-02-29"},
        {"rMonth1", -1, D(2024, 1, 15), "2023-12-01", "2023-12-31"},
        {"aMonth3", 3, D(2024, 11, 5), "2024-03-01", "2024-03-31"},
        {"rQuarter2", 0, D(2024, 5, 5), "2024-04-01", "2024-06-30"},
        {"rQuarter3", 1, D(2024, 11, 5), "2025-01-01", "2025-03-31"},
        {"aQuarter4", 4, D(2024, 2, 5), "2024-10-01", "2024-12-31"},
        {"rHalf1", -1, D(2024, 3, 5), "2023-07-01", "2023-12-31"},
        {"aHalf2", 2, D(2024, 3, 5), "2024-07-01", "2024-12-31"},
        {"rYear1", -1, D(2024, 3, 5), "2023-01-01", "2023-12-31"},
        {"aYear1", -5, D(2024, 3, 5), "2019-01-01", "2019-12-31"},
        {"rOther2", -2, D(2024, 8, 20), "2024-07-01", "2024-08-20"},
        {"rOther8", 4, D(2024, 8, 20), "2024-08-20", "2024-12-31"},
    };
    for (const auto& C : Cases) {
        TDateTime From = 0, To = 0;
        TvDBGridFilterCondForm::PeriodRange(QString::fromLatin1(C.Item), C.Tag, C.Today, From, To);
        EXPECT_EQ(Text(From), QString::fromLatin1(C.From)) << C.Item << " " << Text(C.Today).toStdString();
        EXPECT_EQ(Text(To), QString::fromLatin1(C.To)) << C.Item << " " << Text(C.Today).toStdString();
    }
}

// The funnel's "Add to act. filter" keeps the condition typed into the bar on another column, and Cancel or a
// condition on the same column leaves the other column's condition alone.
TEST_F(vDBGridFilterFormTest, TheFunnelAddsToTheConditionOfTheBar)
{
    Grid->OptionsEx2()->Filters()->SetMultiFieldFilter(true);
    Grid->OptionsEx2()->Filters()->SetTextBar(true);
    Grid->SetTextFilter(Column(QStringLiteral("City")), QStringLiteral("o"), true);
    ASSERT_EQ(Ids(), QStringLiteral("1,2,4"));
    TvDBGridFilterForm* F = Funnel(QStringLiteral("Qty"));
    EXPECT_EQ(Items(F).join(u' '), QStringLiteral("-(select all) +0 +5 +12 -13 -125 -129"));
    if (!F->chAnd->Checked())
        QTest::mouseClick(F->chAnd->Widget(), Qt::LeftButton);
    Toggle(F, 0);
    Toggle(F, 0);
    Toggle(F, 2);
    ClickButton(F->btOk);
    EXPECT_EQ(Ids(), QStringLiteral("1"));
    EXPECT_TRUE(Grid->IsFieldFiltered(QStringLiteral("City")));
    EXPECT_TRUE(Grid->IsFieldFiltered(QStringLiteral("Qty")));
    // The funnel on Qty again, all values: the bar's condition stays.
    F = Funnel(QStringLiteral("Qty"));
    if (!F->chAnd->Checked())
        QTest::mouseClick(F->chAnd->Widget(), Qt::LeftButton);
    Toggle(F, 0);
    Toggle(F, 0);
    ClickButton(F->btOk);
    EXPECT_EQ(Ids(), QStringLiteral("1,2,4"));
    EXPECT_TRUE(Grid->IsFieldFiltered(QStringLiteral("City")));
    EXPECT_FALSE(Grid->IsFieldFiltered(QStringLiteral("Qty")));
}

// The funnel opened while another column filters lists the values the filter hides too, and the record the user
// was on stays the current one.
TEST_F(vDBGridFilterFormTest, TheFunnelKeepsTheCurrentRecordUnderAnotherFilter)
{
    Grid->OptionsEx2()->Filters()->SetTextBar(true);
    Grid->SetTextFilter(Column(QStringLiteral("City")), QStringLiteral("o"), true);
    ASSERT_EQ(Ids(), QStringLiteral("1,2,4"));
    QTest::mouseClick(View(), Qt::LeftButton, {}, Center(RawCol(QStringLiteral("Id")), 3));
    ASSERT_EQ(Table->FieldByName(QStringLiteral("Id"))->AsInteger(), 4);
    const TRect Caption = Grid->TitleCaptionRect(Grid->CellRect(RawCol(QStringLiteral("Qty")), 0));
    QTest::mouseClick(View(), Qt::LeftButton, {}, QPoint(Caption.Right - 5, (Caption.Top + Caption.Bottom) / 2));
    auto* F = qobject_cast<TvDBGridFilterForm*>(Grid->FilterDlg());
    ASSERT_TRUE(F && F->Visible());
    EXPECT_EQ(Items(F).join(u' '), QStringLiteral("-(select all) +0 +5 +12 -13 -125 -129"));
    EXPECT_EQ(Table->FieldByName(QStringLiteral("Id"))->AsInteger(), 4);
    EXPECT_EQ(Ids(), QStringLiteral("1,2,4"));
}
