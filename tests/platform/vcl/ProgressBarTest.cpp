/*
 * Checks that a progress bar keeps its position inside its minimum and maximum, and that a form
 * description sets both its maximum and its position.
 */
#include "platform/vcl/ComCtrls.h"
#include "platform/vcl/FormLoader.h"
#include "platform/vcl/Forms.h"

#include <QProgressBar>
#include <gtest/gtest.h>

TEST(TProgressBar, KeepsItsPositionWithinItsRange)
{
    TForm F;
    auto* Bar = new TProgressBar(&F);
    EXPECT_EQ(Bar->Min(), 0);
    EXPECT_EQ(Bar->Max(), 100);
    EXPECT_EQ(Bar->Position(), 0);
    Bar->SetPosition(40);
    EXPECT_EQ(Bar->Position(), 40);
    Bar->SetPosition(140);
    // Positions past the range are clamped: 140 becomes the maximum 100, and once the minimum is
    // 10, -3 becomes 10.
    EXPECT_EQ(Bar->Position(), 100);
    Bar->SetMin(10);
    Bar->SetPosition(-3);
    EXPECT_EQ(Bar->Position(), 10);
    Bar->SetMax(20);
    Bar->SetPosition(15);
    // The position reaches the widget itself as its value.
    EXPECT_EQ(static_cast<QProgressBar*>(Bar->Widget())->value(), 15);
}

TEST(TProgressBar, ComesFromAFormDescription)
{
    TForm F;
    // The description gives no minimum, so the position 20 lies within the default 0 to the given
    // 50.
    ReadFormText(&F, QStringLiteral("object F: TForm\n"
                                    "  object Bar: TProgressBar\n"
                                    "    Max = 50\n"
                                    "    Position = 20\n"
                                    "  end\n"
                                    "end\n"),
                 QStringLiteral("test"), TFormBindings());
    auto* Bar = qobject_cast<TProgressBar*>(F.FindComponent(QStringLiteral("Bar")));
    ASSERT_NE(Bar, nullptr);
    EXPECT_EQ(Bar->Max(), 50);
    EXPECT_EQ(Bar->Position(), 20);
}
