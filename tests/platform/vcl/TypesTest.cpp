/*
 * Checks the rectangle helpers, whose Right and Bottom lie just outside the rectangle, the
 * conversion to and from QRect, which carries a size instead, and intersection, inflation and
 * offset.
 */
#include "platform/vcl/Types.h"

#include <gtest/gtest.h>

TEST(Types, RectsAreRightAndBottomExclusive)
{
    const TRect r = Rect(2, 3, 12, 8);
    EXPECT_EQ(r.Width(), 10);
    EXPECT_EQ(r.Height(), 5);
    EXPECT_TRUE(r.Contains(Point(11, 7)));
    EXPECT_FALSE(r.Contains(Point(12, 7)));
    EXPECT_FALSE(r.Contains(Point(11, 8)));
    EXPECT_EQ(Bounds(2, 3, 10, 5), r);
    EXPECT_TRUE(Rect(5, 5, 5, 9).IsEmpty());
    EXPECT_TRUE(Rect(5, 5, 4, 9).IsEmpty());
}

TEST(Types, QRectConversionKeepsTheSize)
{
    const TRect r = Rect(2, 3, 12, 8);
    const QRect q = ToQRect(r);
    EXPECT_EQ(q, QRect(2, 3, 10, 5));
    // QRect's right() is the last column inside, one less than TRect's Right of 12.
    EXPECT_EQ(q.right(), 11);
    EXPECT_EQ(FromQRect(q), r);
}

TEST(Types, IntersectInflateOffset)
{
    TRect d;
    EXPECT_TRUE(IntersectRect(d, Rect(0, 0, 10, 10), Rect(5, 5, 20, 20)));
    EXPECT_EQ(d, Rect(5, 5, 10, 10));
    EXPECT_FALSE(IntersectRect(d, Rect(0, 0, 10, 10), Rect(10, 0, 20, 10)));
    EXPECT_EQ(d, TRect{});
    TRect r = Rect(5, 5, 10, 10);
    // Horizontally each side moves out by 2, vertically each moves in by 1: (5,5,10,10) becomes
    // (3,6,12,9).
    InflateRect(r, 2, -1);
    EXPECT_EQ(r, Rect(3, 6, 12, 9));
    OffsetRect(r, -3, 4);
    EXPECT_EQ(r, Rect(0, 10, 9, 13));
}
