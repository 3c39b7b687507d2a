// Controls whose state the user picks: radio groups, tab controls, colour boxes, multiple selection in list
// boxes, the date picker's check box, and a form's place and window state as the desktop changes them.
#include "platform/vcl/ComCtrls.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/FormLoader.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/StdCtrls.h"
#include "support/CalendarKeys.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QListWidget>
#include <QRadioButton>
#include <QTabBar>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// Returns the Index-th widget of type T among all descendants of the control's Qt widget, in
// findChildren order, so Index must be below the number of such widgets found.
template <class T>
T* Child(TControl* C, int Index = 0)
{
    return C->Widget()->findChildren<T*>().at(Index);
}

} // namespace

// Four items in two columns give two rows per column, so items 0 and 1 fill the first column and
// item 2 starts the second.
TEST(ChoiceControls, RadioGroupTakesTheClickedItemInColumns)
{
    TForm F;
    auto* G = new TRadioGroup(&F);
    G->SetParent(&F);
    G->SetBounds(0, 0, 200, 120);
    G->SetColumns(2);
    G->SetItemsList({"North", "South", "East", "West"});
    F.Show();
    // No item is chosen until the user clicks one or code sets an index.
    ASSERT_EQ(G->ItemIndex(), -1);
    auto Buttons = G->Widget()->findChildren<QRadioButton*>();
    ASSERT_EQ(Buttons.size(), 4);
    // Top to bottom, then the next column.
    EXPECT_EQ(Buttons.at(1)->x(), Buttons.at(0)->x());
    // Item 2 heads the second column, so it lies right of item 0 on the same row.
    EXPECT_GT(Buttons.at(2)->x(), Buttons.at(0)->x());
    EXPECT_EQ(Buttons.at(2)->y(), Buttons.at(0)->y());
    // The click lands 6 pixels in from the left edge at half the button's height, a point on the
    // button itself.
    QTest::mouseClick(Buttons.at(2), Qt::LeftButton, {}, QPoint(6, Buttons.at(2)->height() / 2));
    EXPECT_EQ(G->ItemIndex(), 2);
    // Index -1 must uncheck the button that was checked, leaving none chosen.
    G->SetItemIndex(-1);
    EXPECT_FALSE(Buttons.at(2)->isChecked());
    G->SetItemIndex(1);
    EXPECT_TRUE(Buttons.at(1)->isChecked());
}

TEST(ChoiceControls, TabControlFollowsTheClickedTab)
{
    TForm F;
    auto* T = new TTabControl(&F);
    T->SetParent(&F);
    T->SetTabs({"One", "Two", "Three"});
    F.Show();
    // Once the tabs are set, the first one is current before any click.
    EXPECT_EQ(T->TabIndex(), 0);
    auto* Bar = Child<QTabBar>(T);
    // Clicks the centre of the third tab's rectangle, so TabIndex must follow a user change of the
    // bar.
    QTest::mouseClick(Bar, Qt::LeftButton, {}, Bar->tabRect(2).center());
    EXPECT_EQ(T->TabIndex(), 2);
    // The link also runs the other way: setting the index from code moves the bar.
    T->SetTabIndex(1);
    EXPECT_EQ(Bar->currentIndex(), 1);
}

TEST(ChoiceControls, ColorBoxSelectsStandardAndOtherColours)
{
    TForm F;
    auto* C = new TColorBox(&F);
    C->SetParent(&F);
    F.Show();
    // With nothing chosen yet, the box reports black.
    EXPECT_EQ(C->Selected(), clBlack);
    C->SetSelected(clTeal);
    EXPECT_EQ(C->Selected(), clTeal);
    // A colour outside the standard list is still kept and reported back as it was set.
    C->SetSelected(RGB(1, 2, 3));
    EXPECT_EQ(C->Selected(), RGB(1, 2, 3));
    C->SetSelected(clRed);
    C->SetFocus();
    // Down moves one entry on from red, and the expected result fixes lime as the next entry in
    // the box's list.
    QTest::keyClick(C->Widget(), Qt::Key_Down);
    EXPECT_EQ(C->Selected(), clLime);
}

TEST(ChoiceControls, MultiSelectListBoxKeepsEveryPickedItem)
{
    TForm F;
    auto* L = new TListBox(&F);
    L->SetParent(&F);
    L->SetItemsList({"a", "b", "c", "d"});
    // Multiple selection is switched on after the items are in, so the setting must apply to an
    // already filled list.
    L->SetMultiSelect(true);
    F.Show();
    // The cast relies on the list box's widget being a QListWidget.
    auto* W = static_cast<QListWidget*>(L->Widget());
    QTest::mouseClick(W->viewport(), Qt::LeftButton, {}, W->visualItemRect(W->item(1)).center());
    // Control-click adds item 3 and keeps item 1, while item 0 stays unselected.
    QTest::mouseClick(W->viewport(), Qt::LeftButton, Qt::ControlModifier, W->visualItemRect(W->item(3)).center());
    EXPECT_FALSE(L->Selected(0));
    EXPECT_TRUE(L->Selected(1));
    EXPECT_TRUE(L->Selected(3));
    L->SetSelected(0, true);
    EXPECT_TRUE(L->Selected(0));
    // Index 4 is one past the last of the four items and must raise EListError.
    EXPECT_THROW(L->Selected(4), EListError);
}

TEST(ChoiceControls, DatePickerCheckBoxSwitchesTheDateOff)
{
    TForm F;
    auto* D = new TDateTimePicker(&F);
    D->SetParent(&F);
    int Changes = 0;
    // Counts OnChange calls, so the test can tell one user click from several.
    D->OnChange = [&](TObject*) { ++Changes; };
    D->SetShowCheckbox(true);
    F.Show();
    // With the check box just shown, the date starts switched on.
    ASSERT_TRUE(D->Checked());
    auto* Box = Child<QCheckBox>(D);
    // The click goes 4 pixels from the left, on the box's indicator.
    QTest::mouseClick(Box, Qt::LeftButton, {}, QPoint(4, Box->height() / 2));
    EXPECT_FALSE(D->Checked());
    // One click by the user fires exactly one OnChange.
    EXPECT_EQ(Changes, 1);
    D->SetChecked(true);
    // Setting Checked from code must also tick the visible box.
    EXPECT_TRUE(Box->isChecked());
    D->SetShowCheckbox(false);
    // Hiding the check box removes the QCheckBox widget altogether rather than just hiding it.
    EXPECT_TRUE(D->Widget()->findChildren<QCheckBox*>().isEmpty());
}

TEST(ChoiceControls, DatePickerTellsOfItsCalendarClosingButNotWhenItIsFreed)
{
    TForm F;
    auto* D = new TDateTimePicker(&F);
    D->SetParent(&F);
    int CloseUps = 0;
    D->OnCloseUp = [&](TObject*) { ++CloseUps; };
    F.Show();
    // The form must be on screen before a popup can open over it.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(F.Widget()));

    D->DropDown();
    ASSERT_NE(QApplication::activePopupWidget(), nullptr);
    // Escape closes the calendar popup, and that close must reach OnCloseUp once.
    QTest::keyClick(QApplication::activePopupWidget(), Qt::Key_Escape);
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
    EXPECT_EQ(CloseUps, 1);

    // Freed with its calendar open, the picker calls no one: its owner may be going as well.
    D->DropDown();
    ASSERT_NE(QApplication::activePopupWidget(), nullptr);
    // Deleting the picker while its calendar is open must close the popup, yet CloseUps stays at
    // 1.
    delete D;
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
    EXPECT_EQ(CloseUps, 1);
}

TEST(ChoiceControls, DatePickerTellsWhetherADayWasChosen)
{
    TForm F;
    auto* D = new TDateTimePicker(&F);
    D->SetParent(&F);
    F.Show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(F.Widget()));
    const struct {
        Qt::Key Closing;
        bool Picked;
    } Cases[] = {{Qt::Key_Escape, false}, {Qt::Key_Return, true}, {Qt::Key_Escape, false}};
    for (const auto& C : Cases) {
        D->DropDown();
        // Keys go to the widget the support helper returns, which must not be null.
        QWidget* Keys = CalendarWeekOn();
        ASSERT_NE(Keys, nullptr);
        QTest::keyClick(Keys, C.Closing);
        EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
        // On failure the message shows the closing key's code.
        EXPECT_EQ(D->Picked(), C.Picked) << C.Closing;
    }
}

TEST(ChoiceControls, FormFollowsItsWindow)
{
    TForm F;
    F.SetBounds(40, 30, 300, 200);
    F.Show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(F.Widget()));
    // SetBounds after showing must move the native window too.
    F.SetBounds(60, 50, 300, 200);
    EXPECT_EQ(F.Widget()->pos(), QPoint(60, 50));
    F.Widget()->move(90, 70);
    // processEvents lets the window's move event reach the form, so Left and Top report 90 and 70.
    QCoreApplication::processEvents();
    EXPECT_EQ(F.Left(), 90);
    EXPECT_EQ(F.Top(), 70);
    F.Widget()->showMaximized();
    QCoreApplication::processEvents();
    // Maximising the window directly through Qt must show up in WindowState.
    EXPECT_EQ(F.WindowState(), wsMaximized);
    F.Widget()->showNormal();
    QCoreApplication::processEvents();
    EXPECT_EQ(F.WindowState(), wsNormal);
}

TEST(ChoiceControls, DescriptionsBuildTheNewControls)
{
    TForm F;
    // ItemIndex and TabIndex follow their item lists in the text, so each index names an item
    // already read.
    ReadFormText(&F, QStringLiteral(R"(object F: TForm
  object RadioGroup1: TRadioGroup
    Columns = 2
    Items.Strings = ('a' 'b' 'c')
    ItemIndex = 1
  end
  object TabControl1: TTabControl
    Tabs.Strings = ('x' 'y')
    TabIndex = 1
  end
  object ColorBox1: TColorBox
    Selected = clNavy
  end
  object ListBox1: TListBox
    MultiSelect = True
  end
  object DateTimePicker1: TDateTimePicker
    ShowCheckbox = True
    Checked = False
  end
end)"),
                 QStringLiteral("test"), TFormBindings());
    EXPECT_EQ(qobject_cast<TRadioGroup*>(F.FindComponent("RadioGroup1"))->ItemIndex(), 1);
    EXPECT_EQ(qobject_cast<TTabControl*>(F.FindComponent("TabControl1"))->TabIndex(), 1);
    EXPECT_EQ(qobject_cast<TColorBox*>(F.FindComponent("ColorBox1"))->Selected(), clNavy);
    EXPECT_TRUE(qobject_cast<TListBox*>(F.FindComponent("ListBox1"))->MultiSelect());
    EXPECT_FALSE(qobject_cast<TDateTimePicker*>(F.FindComponent("DateTimePicker1"))->Checked());
}
