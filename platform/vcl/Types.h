#pragma once
// Points, sizes and rectangles with the class library's conventions: a rectangle's Right and Bottom are
// exclusive, so Rect(0, 0, 10, 5) covers the pixels 0..9 by 0..4 and is 10 wide.

#include <QPoint>
#include <QRect>
#include <QSize>

// The widest or tallest a control part, a cell or a drawn picture gets, far beyond any screen: a stored or
// described size past it is damaged, and sums of a few such sizes stay far from the integer limit.
constexpr int MaxScreenExtent = 32767;

struct TPoint {
    int X = 0;
    int Y = 0;
    bool operator==(const TPoint&) const = default;
};

struct TSize {
    int cx = 0;
    int cy = 0;
    bool operator==(const TSize&) const = default;
};

struct TRect {
    int Left = 0;
    int Top = 0;
    int Right = 0;
    int Bottom = 0;

    int Width() const { return Right - Left; }
    int Height() const { return Bottom - Top; }
    // Empty or inverted: nothing is drawn into such a rectangle.
    bool IsEmpty() const { return Right <= Left || Bottom <= Top; }
    bool Contains(const TPoint& P) const { return P.X >= Left && P.X < Right && P.Y >= Top && P.Y < Bottom; }
    TPoint TopLeft() const { return {Left, Top}; }
    TPoint BottomRight() const { return {Right, Bottom}; }
    bool operator==(const TRect&) const = default;
};

inline TPoint Point(int X, int Y) { return {X, Y}; }
inline TRect Rect(int Left, int Top, int Right, int Bottom) { return {Left, Top, Right, Bottom}; }
inline TRect Bounds(int Left, int Top, int Width, int Height) { return {Left, Top, Left + Width, Top + Height}; }

void InflateRect(TRect& R, int DX, int DY);
void OffsetRect(TRect& R, int DX, int DY);
// The common part of A and B; false (and an all-zero Dest) when they do not overlap.
bool IntersectRect(TRect& Dest, const TRect& A, const TRect& B);

// Conversions to Qt, whose QRect has an inclusive right and bottom: widths stay the same on both sides.
QRect ToQRect(const TRect& R);
TRect FromQRect(const QRect& R);
inline QPoint ToQPoint(const TPoint& P) { return {P.X, P.Y}; }
inline TPoint FromQPoint(const QPoint& P) { return {P.x(), P.y()}; }
inline QSize ToQSize(const TSize& S) { return {S.cx, S.cy}; }
inline TSize FromQSize(const QSize& S) { return {S.width(), S.height()}; }
