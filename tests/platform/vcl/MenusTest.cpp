#include "platform/vcl/Forms.h"
#include "platform/vcl/Menus.h"
#include "platform/vcl/StdCtrls.h"

#include <QApplication>
#include <QTest>
#include <gtest/gtest.h>

// A control's popup menu answers its shortcuts while that control has the focus: two controls of a form whose menus
// share a shortcut each get their own, and a menu of the form answers wherever the focus is.
TEST(Menus, PopupShortcutsActWhereTheFocusIs)
{
    TForm F;
    F.SetBounds(0, 0, 300, 200);
    QStringList Clicked;
    const auto Item = [&](TComponent* Owner, TMenu* Menu, const QString& Name, const char* Keys) {
        auto* I = new TMenuItem(Owner);
        I->SetCaption(Name);
        I->SetShortCut(TextToShortCut(QLatin1String(Keys)));
        I->OnClick = [&Clicked, Name](TObject*) { Clicked << Name; };
        Menu->Items()->Add(I);
    };
    std::vector<TEdit*> Edits;
    for (const char* Name : {"first", "second"}) {
        auto* E = new TEdit(&F);
        E->SetParent(&F);
        E->SetBounds(10, 10 + 40 * static_cast<int>(Edits.size()), 100, 24);
        auto* Menu = new TPopupMenu(E);
        Item(E, Menu, QLatin1String(Name), "Ctrl+K");
        E->SetPopupMenu(Menu);
        Edits.push_back(E);
    }
    auto* FormMenu = new TPopupMenu(&F);
    Item(&F, FormMenu, QStringLiteral("form"), "Ctrl+J");
    F.Show();
    F.Widget()->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(F.Widget()));
    for (TEdit* E : Edits) {
        E->SetFocus();
        QTest::keyClick(F.Widget()->windowHandle(), Qt::Key_K, Qt::ControlModifier);
        QTest::keyClick(F.Widget()->windowHandle(), Qt::Key_J, Qt::ControlModifier);
    }
    EXPECT_EQ(Clicked, QStringList({"first", "form", "second", "form"}));
}
