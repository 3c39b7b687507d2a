#include "platform/vcl/Application.h"
#include "platform/vcl/Forms.h"

#include <QCoreApplication>
#include <QScreen>
#include <QTest>
#include <QWindow>
#include <gtest/gtest.h>

TEST(FormPlace, AShownFormReportsThePlaceItWasPutAt)
{
    TForm F;
    F.SetBounds(10, 20, 300, 200);
    F.Show();
    QCoreApplication::processEvents();
    EXPECT_EQ(F.BoundsRect(), Bounds(10, 20, 300, 200));
    EXPECT_EQ(F.Widget()->pos(), QPoint(10, 20));
    F.Hide();
    F.Show();
    EXPECT_EQ(F.BoundsRect(), Bounds(10, 20, 300, 200));
}

// A window the desktop maximises or makes full-screen stays as the desktop made it, also where the room measured
// for it is smaller than what the desktop gave it (as when its frame while maximised is narrower than the one it
// had before); restored, it has its place and size back.
TEST(FormPlace, AWindowTheDesktopSizesStaysAsItMadeIt)
{
    const struct {
        const char* Name;
        bool ShownMaximised;
        Qt::WindowState State;
    } Cases[] = {{"maximised once shown", false, Qt::WindowMaximized},
                 {"shown maximised", true, Qt::WindowMaximized},
                 {"full screen", false, Qt::WindowFullScreen}};
    for (const auto& C : Cases) {
        SCOPED_TRACE(C.Name);
        TForm F;
        F.SetBounds(10, 20, 300, 200);
        if (C.ShownMaximised)
            F.SetWindowState(wsMaximized);
        F.Show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(F.Widget()));
        QWidget* W = F.Widget();
        ASSERT_FALSE(W->windowHandle()->frameMargins().isNull());
        Screen->SetDesktopRect(Rect(0, 0, 200, 150));
        if (!C.ShownMaximised)
            C.State == Qt::WindowFullScreen ? W->showFullScreen() : W->showMaximized();
        QTest::qWait(50);
        EXPECT_TRUE(W->windowState() & C.State);
        const QRect Whole = W->screen()->geometry();
        const QRect Made = C.State == Qt::WindowFullScreen ? Whole : W->screen()->availableGeometry();
        EXPECT_EQ(W->frameGeometry(), Made);
        if (C.State == Qt::WindowMaximized) {
            EXPECT_EQ(F.WindowState(), wsMaximized);
        }
        Screen->SetDesktopRect(std::nullopt);
        W->showNormal();
        QTest::qWait(50);
        EXPECT_EQ(F.WindowState(), wsNormal);
        EXPECT_EQ(F.BoundsRect(), Bounds(10, 20, 300, 200));
    }
}

