/*
 * Implements the rectangle helpers and the Qt conversions, all on rectangles whose Right and
 * Bottom are exclusive.
 */
#include "platform/vcl/Types.h"

#include <algorithm>

void InflateRect(TRect& R, int DX, int DY)
{
    R.Left -= DX;
    R.Right += DX;
    R.Top -= DY;
    R.Bottom += DY;
}

void OffsetRect(TRect& R, int DX, int DY)
{
    R.Left += DX;
    R.Right += DX;
    R.Top += DY;
    R.Bottom += DY;
}

bool IntersectRect(TRect& Dest, const TRect& A, const TRect& B)
{
    TRect R{std::max(A.Left, B.Left), std::max(A.Top, B.Top), std::min(A.Right, B.Right), std::min(A.Bottom, B.Bottom)};
    if (R.IsEmpty()) {
        Dest = TRect{};
        return false;
    }
    Dest = R;
    return true;
}

QRect ToQRect(const TRect& R)
{
    // Passing width and height lets QRect compute its inclusive edge, so Rect(0, 0, 10, 5) becomes
    // a 10 by 5 QRect.
    return QRect(R.Left, R.Top, R.Width(), R.Height());
}

TRect FromQRect(const QRect& R)
{
    return Bounds(R.x(), R.y(), R.width(), R.height());
}
