/*
 * Tests the combo box's events and selection. Typing and picking from the list fire OnChange,
 * while setting text or index from code fires nothing. Picking from an open list reports drop,
 * then close, then change, so a change handler sees the list already shut. Enter leaves the item
 * list alone, and the list style with no edit part reports no selection.
 */
#include "platform/vcl/Forms.h"
#include "platform/vcl/StdCtrls.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QTest>
#include <gtest/gtest.h>

TEST(ComboBox, TypingAndPickingAreEachOneChangeAndAPickClosesTheListFirst)
{
    TForm F;
    F.SetBounds(0, 0, 300, 200);
    auto* C = new TComboBox(&F);
    C->SetParent(&F);
    C->Items()->SetStringList({"Orders", "Items"});
    QStringList Log;
    C->OnDropDown = [&](TObject*) { Log << QStringLiteral("drop"); };
    C->OnCloseUp = [&](TObject*) { Log << QStringLiteral("close"); };
    C->OnChange = [&](TObject*) { Log << QStringLiteral("change:") + C->Text(); };
    F.Show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(F.Widget()));
    C->SetFocus();

    // Each typed character fires its own change, carrying the text so far.
    QTest::keyClicks(C->Widget(), QStringLiteral("xy"));
    EXPECT_EQ(Log, QStringList({"change:x", "change:xy"}));
    Log.clear();
    C->SetText(QStringLiteral("by code"));
    C->SetItemIndex(0);
    EXPECT_TRUE(Log.isEmpty());

    C->SetDroppedDown(true);
    EXPECT_TRUE(C->DroppedDown());
    EXPECT_FALSE(C->ListBounds().IsEmpty());
    QAbstractItemView* V = static_cast<QComboBox*>(C->Widget())->view();
    QTest::mouseClick(V->viewport(), Qt::LeftButton, Qt::NoModifier, V->visualRect(V->model()->index(1, 0)).center());
    // Close precedes change, so a change handler runs with the list shut and ListBounds empty.
    EXPECT_EQ(Log, QStringList({"drop", "close", "change:Items"}));
    EXPECT_FALSE(C->DroppedDown());
    EXPECT_TRUE(C->ListBounds().IsEmpty());

    // Enter adds nothing to the items.
    C->SetText(QStringLiteral("new text"));
    QTest::keyClick(C->Widget(), Qt::Key_Return);
    EXPECT_EQ(C->Items()->Count(), 2);
}

TEST(ComboBox, SelectionOfTheEditPart)
{
    TComboBox C;
    C.SetText(QStringLiteral("Prague"));
    C.SetSelStart(2);
    C.SetSelLength(3);
    EXPECT_EQ(C.SelStart(), 2);
    EXPECT_EQ(C.SelLength(), 3);
    C.SetStyle(csDropDownList);
    // csDropDownList has no edit part, so the selection length reads 0.
    EXPECT_EQ(C.SelLength(), 0);
}
