/*
 * Checks that Enter and Tab pressed in a memo go into its text only while it wants them; otherwise
 * Enter clicks the form's default button and Tab moves the focus on. A memo starts out wanting
 * returns but not tabs.
 */
#include "platform/vcl/Forms.h"
#include "platform/vcl/StdCtrls.h"

#include <QTest>
#include <gtest/gtest.h>

TEST(MemoKeys, EnterAndTabGoToTheTextOnlyWhenTheMemoWantsThem)
{
    TForm F;
    F.SetBounds(0, 0, 300, 200);
    auto* M = new TMemo(&F);
    M->SetParent(&F);
    auto* Ok = new TButton(&F);
    Ok->SetParent(&F);
    Ok->SetTop(150);
    Ok->SetDefault(true);
    int Clicks = 0;
    Ok->OnClick = [&](TObject*) { ++Clicks; };
    F.Show();
    (void)QTest::qWaitForWindowExposed(F.Widget());
    M->SetFocus();
    EXPECT_TRUE(M->WantReturns());
    EXPECT_FALSE(M->WantTabs());

    QTest::keyClicks(M->Widget(), QStringLiteral("a"));
    QTest::keyClick(M->Widget(), Qt::Key_Return);
    QTest::keyClicks(M->Widget(), QStringLiteral("b"));
    // Text gives a typed line break as a carriage return and line feed.
    EXPECT_EQ(M->Text(), QStringLiteral("a\r\nb"));
    EXPECT_EQ(Clicks, 0);

    M->SetWantReturns(false);
    QTest::keyClick(M->Widget(), Qt::Key_Return);
    EXPECT_EQ(M->Text(), QStringLiteral("a\r\nb"));
    // With returns not wanted, Enter clicks the default button and adds nothing to the text.
    EXPECT_EQ(Clicks, 1);

    M->SetWantTabs(true);
    QTest::keyClick(M->Widget(), Qt::Key_Tab);
    EXPECT_EQ(M->Text(), QStringLiteral("a\r\nb\t"));
    M->SetWantTabs(false);
    QTest::keyClick(M->Widget(), Qt::Key_Tab);
    EXPECT_EQ(M->Text(), QStringLiteral("a\r\nb\t"));
    EXPECT_TRUE(Ok->Focused());
}
