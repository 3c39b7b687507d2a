/*
 * Drives a TvCheckListBox with real mouse events on its Qt list widget, checking which gesture
 * toggles a check box under each TCheckboxUpdateMode and how ChangeScale sets the row height and
 * the check size shared by all instances. TBox builds a shown form with three items, the third
 * disabled, and counts OnClickCheck calls. Its point helpers turn a row into viewport coordinates
 * for QTest. The scaling test changes static state, so it sets that state back at the end.
 */
#include "controls/vImprovedComps_CheckListBox.h"

#include "platform/vcl/Forms.h"

#include <QListWidget>
#include <QStyleOptionViewItem>
#include <QTest>
#include <gtest/gtest.h>

namespace {

struct TBox {
    TForm F;
    TvCheckListBox* L;
    int Checks = 0;
    int Clicks = 0;

    explicit TBox(TCheckboxUpdateMode Mode)
    {
        F.SetBounds(0, 0, 300, 200);
        L = new TvCheckListBox(&F);
        L->SetParent(&F);
        L->SetBounds(10, 10, 250, 150);
        for (const char* S : {"Tables", "Fields", "Indexes"})
            L->Items()->Add(QString::fromLatin1(S));
        // Row 2 is disabled so the table can check that no gesture toggles a disabled item.
        L->SetItemEnabled(2, false);
        L->SetCheckboxUpdateMode(Mode);
        L->OnClickCheck = [this](TObject*) { ++Checks; };
        L->OnClick = [this](TObject*) { ++Clicks; };
        F.Show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(F.Widget()));
    }
    QListWidget* List() const { return static_cast<QListWidget*>(L->Widget()); }
    // A point on the item's text, or on its check box.
    QPoint TextPoint(int Row) const { return List()->visualItemRect(List()->item(Row)).center() + QPoint(40, 0); }
    // Asks the list's own style where it draws the check indicator in that row, using the features
    // a checkable item has. BoxPoint then lands on the box whatever that style's layout is.
    QRect BoxRect(int Row) const
    {
        QStyleOptionViewItem Opt;
        Opt.initFrom(List()->viewport());
        Opt.rect = List()->visualItemRect(List()->item(Row));
        Opt.features = QStyleOptionViewItem::HasCheckIndicator | QStyleOptionViewItem::HasDisplay;
        return List()->style()->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &Opt, List());
    }
    QPoint BoxPoint(int Row) const { return BoxRect(Row).center(); }
};

} // namespace

TEST(TvCheckListBox, EachModeTogglesOnceForItsGesture)
{
    enum TGesture { TextClick, BoxClick, TextDblClick };
    struct TCase {
        TCheckboxUpdateMode Mode;
        TGesture Gesture;
        int Row;
        bool Toggled;
    };
    const TCase Cases[] = {
        {chmCheckboxClick, TextClick, 0, false}, {chmCheckboxClick, BoxClick, 0, true},
        {chmCheckboxClick, TextDblClick, 0, false}, {chmItemClick, TextClick, 0, true},
        {chmItemClick, BoxClick, 0, true}, {chmItemDblClick, TextClick, 1, false},
        {chmItemDblClick, BoxClick, 1, true}, {chmItemDblClick, TextDblClick, 1, true},
        {chmItemClick, TextClick, 2, false}, {chmItemDblClick, TextDblClick, 2, false},
    };
    for (const TCase& C : Cases) {
        SCOPED_TRACE(testing::Message() << "mode " << C.Mode << ", gesture " << C.Gesture << ", row " << C.Row);
        TBox B(C.Mode);
        QWidget* V = B.List()->viewport();
        switch (C.Gesture) {
        case TextClick: QTest::mouseClick(V, Qt::LeftButton, Qt::NoModifier, B.TextPoint(C.Row)); break;
        case BoxClick: QTest::mouseClick(V, Qt::LeftButton, Qt::NoModifier, B.BoxPoint(C.Row)); break;
        // The single click comes first because a real double click begins with one. In
        // chmItemDblClick mode, row 1 must still end up toggled exactly once.
        case TextDblClick:
            QTest::mouseClick(V, Qt::LeftButton, Qt::NoModifier, B.TextPoint(C.Row));
            QTest::mouseDClick(V, Qt::LeftButton, Qt::NoModifier, B.TextPoint(C.Row));
            break;
        }
        EXPECT_EQ(B.L->Checked(C.Row), C.Toggled);
        // A toggle must fire OnClickCheck exactly once; a gesture that toggles nothing must fire
        // it zero times.
        EXPECT_EQ(B.Checks, C.Toggled ? 1 : 0);
    }
}

TEST(TvCheckListBox, ScalingSetsTheItemHeightAndTheSharedCheckSize)
{
    const struct {
        int M, D, ItemHeight, CheckSize;
    } Cases[] = {{120, 96, 20, 16}, {144, 96, 24, 19}};
    for (const auto& C : Cases) {
        TBox B(chmCheckboxClick);
        B.L->ChangeScale(C.M, C.D);
        EXPECT_EQ(B.L->ItemHeight(), C.ItemHeight);
        // CheckSize is static, so each case reads the value its own ChangeScale just set. The item
        // heights 20 and 24 are 16 times 1.25 and 1.5.
        EXPECT_EQ(TvCheckListBox::CheckSize(), C.CheckSize);
        EXPECT_DOUBLE_EQ(B.L->ScaleRatio(), double(C.M) / C.D);
        // Polls, because the view may lay its rows out again only after events are processed.
        QTRY_COMPARE(B.List()->visualItemRect(B.List()->item(1)).height(), C.ItemHeight);
        EXPECT_EQ(B.BoxRect(0).width(), C.CheckSize);
    }
    // Puts the static size back to 0 so the last case's value does not reach later tests in the
    // same process.
    TvCheckListBox::SetCheckSize(0);
}
