/*
 * Loads a form from its text, finds the trackbar by name and checks that Min and Frequency are
 * read, that a position past Max is clamped, and that OnChange fires only when the position really
 * moves, whether it is set in code or by keys.
 */
#include "platform/vcl/ComCtrls.h"
#include "platform/vcl/FormLoader.h"
#include "platform/vcl/Forms.h"

#include <QTest>
#include <gtest/gtest.h>

TEST(TrackBar, PositionStaysInRangeAndEveryChangeIsReported)
{
    TForm F;
    int Changes = 0;
    ReadFormText(&F,
                 QStringLiteral("object F: TForm\n  object tr: TTrackBar\n    Max = 50\n    Min = -50\n"
                                "    PageSize = 20\n    Frequency = 5\n  end\nend\n"),
                 QStringLiteral("track.form"), TFormBindings());
    auto* T = qobject_cast<TTrackBar*>(F.FindComponent(QStringLiteral("tr")));
    ASSERT_NE(T, nullptr);
    T->OnChange = [&](TObject*) { ++Changes; };
    EXPECT_EQ(T->Min(), -50);
    EXPECT_EQ(T->Frequency(), 5);
    T->SetPosition(80);
    EXPECT_EQ(T->Position(), 50);
    EXPECT_EQ(Changes, 1);
    T->SetPosition(50);
    EXPECT_EQ(Changes, 1);
    F.Show();
    // PageDown subtracts PageSize, so 50 becomes 30; Left then subtracts one, giving 29.
    QTest::keyClick(T->Widget(), Qt::Key_PageDown);
    EXPECT_EQ(T->Position(), 30);
    QTest::keyClick(T->Widget(), Qt::Key_Left);
    EXPECT_EQ(T->Position(), 29);
    EXPECT_EQ(Changes, 3);
}
