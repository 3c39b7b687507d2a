#include "platform/vcl/Forms.h"

#include <QCoreApplication>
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
