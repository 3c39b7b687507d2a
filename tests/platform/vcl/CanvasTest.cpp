/*
 * Tests TCanvas drawing and measuring against real pixels. Each Sheet binds a canvas to a white
 * image, draws, then reads pixels back. The tests fix the rectangle rules, including exclusive
 * right and bottom edges and nothing drawn for empty or inverted rectangles. They also cover lines
 * that leave out their end point, text extents, DrawText measuring and alignment, and recorded
 * operations. Further tests cover the text colour chosen on dark schemes, bitmap copies,
 * gradients, pies, the state guard and the device size on scaled screens. Sheet releases the
 * painter before every read.
 */
#include "platform/vcl/Bitmap.h"
#include "platform/vcl/Canvas.h"
#include "support/ScaledRun.h"
#include "support/TextContrast.h"

#include <QImage>
#include <QPainter>
#include <QTest>
#include <QWidget>
#include <climits>
#include <functional>
#include <gtest/gtest.h>

namespace {

// A white image of W x H with a canvas bound to it; Pixel() answers in TColor.
struct Sheet {
    QImage Image;
    TCanvas Canvas;

    // RGB32 has no alpha channel, so pixels compare as plain colours.
    Sheet(int W, int H) : Image(W, H, QImage::Format_RGB32)
    {
        Image.fill(Qt::white);
        Canvas.BeginPaint(&Image);
        Canvas.Font()->SetName(QStringLiteral("DejaVu Sans"));
    }
    TColor Pixel(int X, int Y)
    {
        // Ends the painter before reading; a later drawing call goes through the canvas again.
        Canvas.ReleasePainter();
        return QColorToColor(Image.pixelColor(X, Y));
    }
    // The bounding box of the non-white pixels, right and bottom exclusive.
    TRect Inked()
    {
        Canvas.ReleasePainter();
        // Starts inverted, so a sheet with no ink gives Rect(W, H, 0, 0), the value the
        // empty-rectangle test expects.
        TRect r{Image.width(), Image.height(), 0, 0};
        for (int y = 0; y < Image.height(); ++y)
            for (int x = 0; x < Image.width(); ++x)
                if (Image.pixelColor(x, y) != QColor(Qt::white)) {
                    r.Left = std::min(r.Left, x);
                    r.Top = std::min(r.Top, y);
                    r.Right = std::max(r.Right, x + 1);
                    r.Bottom = std::max(r.Bottom, y + 1);
                }
        return r;
    }
};

} // namespace

TEST(Canvas, FillRectCoversExactlyTheRectangle)
{
    Sheet s(10, 10);
    s.Canvas.Brush()->SetColor(clRed);
    // Right and bottom are exclusive: red covers x 2..5 and y 3..4, so (6,4) and (5,5) stay white.
    s.Canvas.FillRect(Rect(2, 3, 6, 5));
    EXPECT_EQ(s.Inked(), Rect(2, 3, 6, 5));
    EXPECT_EQ(s.Pixel(5, 4), clRed);
    EXPECT_EQ(s.Pixel(6, 4), clWhite);
    EXPECT_EQ(s.Pixel(5, 5), clWhite);
}

TEST(Canvas, EmptyOrInvertedRectanglesDrawNothing)
{
    Sheet s(10, 10);
    s.Canvas.Brush()->SetColor(clRed);
    // Rect(5,5,5,8) has no width and Rect(6,6,2,2) is inverted; none of the calls may draw.
    s.Canvas.FillRect(Rect(5, 5, 5, 8));
    s.Canvas.FillRect(Rect(6, 6, 2, 2));
    s.Canvas.FrameRect(Rect(6, 6, 2, 2));
    s.Canvas.Rectangle(6, 6, 2, 2);
    EXPECT_EQ(s.Inked(), Rect(10, 10, 0, 0));
}

TEST(Canvas, FrameRectIsOnePixelInsideTheEdges)
{
    Sheet s(10, 10);
    s.Canvas.Brush()->SetColor(clBlue);
    // Frames x 1..4 and y 1..3; each map character below is one pixel from (0,0).
    s.Canvas.FrameRect(Rect(1, 1, 5, 4));
    const char* expected[] = {
        "......",
        ".####.",
        ".#..#.",
        ".####.",
        "......",
    };
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 6; ++x)
            EXPECT_EQ(s.Pixel(x, y), expected[y][x] == '#' ? clBlue : clWhite) << x << "," << y;
}

TEST(Canvas, RectangleOutlinesWithPenAndFillsWithBrush)
{
    Sheet s(10, 10);
    s.Canvas.Pen()->SetColor(clBlack);
    s.Canvas.Brush()->SetColor(clLime);
    // The pen outlines the last column and row inside, 5 and 4, so the ink is exactly
    // Rect(1,1,6,5).
    s.Canvas.Rectangle(1, 1, 6, 5);
    EXPECT_EQ(s.Inked(), Rect(1, 1, 6, 5));
    EXPECT_EQ(s.Pixel(1, 1), clBlack);
    EXPECT_EQ(s.Pixel(5, 4), clBlack);
    EXPECT_EQ(s.Pixel(3, 4), clBlack);
    EXPECT_EQ(s.Pixel(2, 2), clLime);
    EXPECT_EQ(s.Pixel(4, 3), clLime);

    Sheet clear(10, 10);
    clear.Canvas.Pen()->SetStyle(psClear);
    clear.Canvas.Brush()->SetColor(clLime);
    clear.Canvas.Rectangle(1, 1, 6, 5);
    // With psClear the brush covers x 1..4 and y 1..3, one column and one row short.
    EXPECT_EQ(clear.Inked(), Rect(1, 1, 5, 4)) << "without a pen the fill is a pixel smaller";
}

TEST(Canvas, LinesLeaveOutTheirEndPoint)
{
    struct Case {
        TPoint From, To;
        TRect Inked;
    };
    // Each line stops one pixel short: x 1..6, y 1..7, and the diagonal (0,0)..(4,4). PenPos still
    // moves to the end point.
    const Case cases[] = {
        {{1, 2}, {7, 2}, Rect(1, 2, 7, 3)},
        {{3, 1}, {3, 8}, Rect(3, 1, 4, 8)},
        {{0, 0}, {5, 5}, Rect(0, 0, 5, 5)},
    };
    for (const Case& c : cases) {
        Sheet s(10, 10);
        s.Canvas.MoveTo(c.From.X, c.From.Y);
        s.Canvas.LineTo(c.To.X, c.To.Y);
        EXPECT_EQ(s.Inked(), c.Inked) << c.From.X << "," << c.From.Y << " -> " << c.To.X << "," << c.To.Y;
        EXPECT_EQ(s.Canvas.PenPos(), c.To);
    }
}

TEST(Canvas, PolylineJoinsSegments)
{
    Sheet s(10, 10);
    // The corner (6,1) is drawn as the start of the second segment, while the last point (6,6) is
    // left out like any line end.
    s.Canvas.Polyline({{1, 1}, {6, 1}, {6, 6}});
    EXPECT_EQ(s.Inked(), Rect(1, 1, 7, 6));
    EXPECT_EQ(s.Pixel(6, 1), clBlack);
    EXPECT_EQ(s.Pixel(6, 6), clWhite);
}

TEST(Canvas, FocusRectTwiceRestores)
{
    Sheet s(12, 12);
    s.Canvas.Brush()->SetColor(clNavy);
    // Half the sheet is navy, so the focus rectangle crosses a dark ground and a light one.
    s.Canvas.FillRect(Rect(0, 0, 6, 12));
    s.Canvas.ReleasePainter();
    const QImage before = s.Image.copy();
    // Drawing the same focus rectangle twice must give back the image exactly.
    s.Canvas.DrawFocusRect(Rect(2, 2, 10, 9));
    s.Canvas.ReleasePainter();
    EXPECT_NE(s.Image, before);
    int changed = 0;
    for (int x = 2; x < 10; ++x)
        changed += s.Image.pixelColor(x, 2) != before.pixelColor(x, 2);
    // The top edge runs over x 2..9, eight pixels; every other one changes, four in all.
    EXPECT_EQ(changed, 4) << "every other pixel of the top edge";
    EXPECT_EQ(s.Image.pixelColor(5, 5), before.pixelColor(5, 5));
    s.Canvas.DrawFocusRect(Rect(2, 2, 10, 9));
    s.Canvas.ReleasePainter();
    EXPECT_EQ(s.Image, before);
}

TEST(Canvas, TextStaysInsideItsExtent)
{
    Sheet s(120, 40);
    s.Canvas.Brush()->SetStyle(bsClear);
    s.Canvas.Font()->SetColor(clBlack);
    s.Canvas.Font()->SetHeight(-13);
    const TSize ext = s.Canvas.TextExtent(QStringLiteral("Wg|"));
    EXPECT_GT(ext.cx, 10);
    // The extent's height equals the line height whatever the text.
    EXPECT_EQ(ext.cy, s.Canvas.TextHeight(QStringLiteral("x")));
    s.Canvas.TextOut(10, 5, QStringLiteral("Wg|"));
    const TRect ink = s.Inked();
    EXPECT_GE(ink.Left, 10);
    EXPECT_GE(ink.Top, 5);
    // One pixel of slack is allowed on the right; the ink must stay within the extent's height.
    EXPECT_LE(ink.Right, 10 + ext.cx + 1);
    EXPECT_LE(ink.Bottom, 5 + ext.cy);
    // TextOut leaves the pen after the text, on the same top row.
    EXPECT_EQ(s.Canvas.PenPos(), Point(10 + ext.cx, 5));
}

TEST(Canvas, TextOutWithSolidBrushFillsTheTextCell)
{
    Sheet s(80, 30);
    s.Canvas.Brush()->SetColor(clYellow);
    // With the default solid brush the whole text cell is filled, so the ink is exactly
    // Bounds(3,4,cx,cy).
    s.Canvas.TextOut(3, 4, QStringLiteral("ab"));
    const TSize ext = s.Canvas.TextExtent(QStringLiteral("ab"));
    EXPECT_EQ(s.Inked(), Bounds(3, 4, ext.cx, ext.cy));
    EXPECT_EQ(s.Pixel(3, 4), clYellow);
}

TEST(Canvas, TextRectClipsToTheRectangle)
{
    Sheet s(80, 30);
    s.Canvas.Brush()->SetColor(clAqua);
    // Neither the fill nor the text may leave Rect(5,5,20,15).
    s.Canvas.TextRect(Rect(5, 5, 20, 15), 0, 0, QStringLiteral("A long text that does not fit"));
    EXPECT_EQ(s.Inked(), Rect(5, 5, 20, 15));
}

TEST(Canvas, DrawTextMeasuresWithCalcRect)
{
    TCanvas c; // no device: measuring only
    c.Font()->SetName(QStringLiteral("DejaVu Sans"));
    const int h = c.TextHeight(QStringLiteral("Wg"));
    const QString text = QStringLiteral("one two three four");
    // This makes the word-break case below break: "three four" cannot fit a box sized for "one
    // two".
    ASSERT_GT(c.TextWidth(QStringLiteral("three four")), c.TextWidth(QStringLiteral("one two")) + 1);

    TRect r = Rect(10, 20, 10, 20);
    // DT_CALCRECT only measures. It returns the height and grows r from its top-left to the text's
    // size.
    EXPECT_EQ(c.DrawText(text, r, DT_CALCRECT | DT_SINGLELINE), h);
    EXPECT_EQ(r, Rect(10, 20, 10 + c.TextWidth(text), 20 + h));

    // The width is that of "one two" plus one, so "one two three" and "three four" cannot fit,
    // giving three lines. r.Right then shrinks to the widest line.
    r = Rect(0, 0, c.TextWidth(QStringLiteral("one two")) + 1, 0);
    EXPECT_EQ(c.DrawText(text, r, DT_CALCRECT | DT_WORDBREAK), 3 * h) << "one two / three / four";
    EXPECT_EQ(r.Right, c.TextWidth(QStringLiteral("one two")));

    r = Rect(0, 0, 1000, 0);
    // \r\n breaks lines even without DT_WORDBREAK; the width is that of the longest line.
    c.DrawText(QStringLiteral("a\r\nlonger line\r\nb"), r, DT_CALCRECT);
    EXPECT_EQ(r, Rect(0, 0, c.TextWidth(QStringLiteral("longer line")), 3 * h));

    r = Rect(0, 0, 1000, 0);
    // '&' marks an accelerator and takes no width, unless DT_NOPREFIX is given.
    c.DrawText(QStringLiteral("&Save"), r, DT_CALCRECT | DT_SINGLELINE);
    EXPECT_EQ(r.Right, c.TextWidth(QStringLiteral("Save")));
    r = Rect(0, 0, 1000, 0);
    c.DrawText(QStringLiteral("&Save"), r, DT_CALCRECT | DT_SINGLELINE | DT_NOPREFIX);
    EXPECT_EQ(r.Right, c.TextWidth(QStringLiteral("&Save")));

    r = Rect(0, 0, 1000, 0);
    // Empty text measures zero and collapses r to its top-left.
    EXPECT_EQ(c.DrawText(QString(), r, DT_CALCRECT), 0);
    EXPECT_EQ(r, Rect(0, 0, 0, 0));
}

TEST(Canvas, DrawTextAlignsSingleLines)
{
    struct Case {
        int Flags;
        bool Right, Bottom;
    };
    // The solid red brush fills the text cell, so the ink shows where the line was placed.
    const Case cases[] = {
        {DT_SINGLELINE, false, false},
        {DT_SINGLELINE | DT_RIGHT | DT_BOTTOM, true, true},
        {DT_SINGLELINE | DT_CENTER | DT_VCENTER, false, false},
    };
    for (const Case& c : cases) {
        Sheet s(100, 40);
        s.Canvas.Brush()->SetColor(clRed); // the text cell shows where the line went
        TRect r = Rect(10, 5, 90, 35);
        s.Canvas.DrawText(QStringLiteral("Ab"), r, c.Flags);
        const TRect ink = s.Inked();
        const TSize ext = s.Canvas.TextExtent(QStringLiteral("Ab"));
        EXPECT_EQ(ink.Width(), ext.cx);
        EXPECT_EQ(ink.Height(), ext.cy);
        if (c.Flags & DT_CENTER) {
            // Centring rounds down: a cell 17 wide in 80 starts at 10 + 63 / 2 = 41.
            EXPECT_EQ(ink.Left, 10 + (80 - ext.cx) / 2);
            EXPECT_EQ(ink.Top, 5 + (30 - ext.cy) / 2);
        } else {
            EXPECT_EQ(ink.Left, c.Right ? 90 - ext.cx : 10);
            EXPECT_EQ(ink.Top, c.Bottom ? 35 - ext.cy : 5);
        }
    }
}

TEST(Canvas, DrawTextEndEllipsisKeepsInsideTheBox)
{
    TCanvas c;
    const QString text = QStringLiteral("A rather long caption for a narrow cell");
    TRect r = Rect(0, 0, 60, 20);
    // The ellipsis must keep the measured width within 60 without emptying it.
    c.DrawText(text, r, DT_CALCRECT | DT_SINGLELINE | DT_END_ELLIPSIS);
    EXPECT_LE(r.Width(), 60);
    EXPECT_GT(r.Width(), 0);
}

TEST(Canvas, RotatedTextRunsUpwards)
{
    Sheet s(40, 120);
    s.Canvas.Brush()->SetStyle(bsClear);
    // 900 is in tenths of a degree, a quarter turn. Text starting at (5,100) runs upwards, so its
    // ink is taller than wide and ends by row 100.
    s.Canvas.Font()->SetOrientation(900);
    s.Canvas.TextOut(5, 100, QStringLiteral("Rotated"));
    const TRect ink = s.Inked();
    EXPECT_GT(ink.Height(), ink.Width());
    EXPECT_LE(ink.Bottom, 101);
    EXPECT_GE(ink.Left, 5);
}

TEST(Canvas, RecordingKeepsTheOperations)
{
    TCanvas c;
    // Records are kept with no device attached. MoveTo and colour changes add none of their own,
    // so four calls give four records.
    c.StartRecording();
    c.Brush()->SetColor(clRed);
    c.FillRect(Rect(0, 0, 5, 5));
    c.Pen()->SetColor(clBlue);
    c.MoveTo(1, 2);
    c.LineTo(3, 4);
    c.Font()->SetColor(clGreen);
    c.TextOut(7, 8, QStringLiteral("x"));
    TRect r = Rect(0, 0, 50, 10);
    c.DrawText(QStringLiteral("y"), r, DT_SINGLELINE | DT_VCENTER);
    ASSERT_EQ(c.Records().size(), 4u);
    EXPECT_EQ(c.Records()[0].Op, QStringLiteral("FillRect"));
    EXPECT_EQ(c.Records()[0].Color, clRed);
    EXPECT_EQ(c.Records()[1].Op, QStringLiteral("LineTo"));
    // A line is recorded as a rectangle from its start point to its end point.
    EXPECT_EQ(c.Records()[1].Rect, Rect(1, 2, 3, 4));
    EXPECT_EQ(c.Records()[1].Color, clBlue);
    EXPECT_EQ(c.Records()[2].Text, QStringLiteral("x"));
    EXPECT_EQ(c.Records()[2].Color, clGreen);
    EXPECT_EQ(c.Records()[3].Flags, DT_SINGLELINE | DT_VCENTER);
}

// On a dark scheme the scheme's white text finds the ground it is drawn on: the latest fill under it (a plain one, a
// gradient, one that a style drew), the brush of text that fills its own ground, or the device's background; there a
// light ground gives it black. A ground of the scheme, or none known, keeps the scheme's text.
TEST(Canvas, TextTakesAColourItsGroundLetsBeRead)
{
    const TColourScheme Dark("dark");
    struct Case {
        const char* Name;
        std::function<void(TCanvas&)> Ground;
        bool Opaque;
        TColor Expected;
    };
    // Fills with the brush so the canvas notes the rectangle as the ground under later text.
    const auto Fill = [](TCanvas& C, TColor Color, const TRect& R) {
        C.Brush()->SetColor(Color);
        C.FillRect(R);
    };
    // Opaque means the text is drawn with a solid brush, on a ground of its own. A fill at y
    // 30..49 does not lie under the text at (2,2), so the scheme colour stays. clWindow drawn last
    // makes the ground the scheme's own again.
    const Case Cases[] = {
        {"a fill", [&](TCanvas& C) { Fill(C, clMoneyGreen, Rect(0, 0, 60, 20)); }, false, clBlack},
        {"a gradient", [](TCanvas& C) { GradientFillCanvas(&C, 0xFFFFFF, 0xD6D6D6, Rect(0, 0, 60, 20), gdVertical); },
         false, clBlack},
        {"a fill by a style", [](TCanvas& C) { C.NoteFill(Rect(0, 0, 60, 20), clSkyBlue, clSkyBlue); }, false, clBlack},
        {"the latest fill",
         [&](TCanvas& C) {
             Fill(C, clMoneyGreen, Rect(0, 0, 60, 20));
             Fill(C, clWindow, Rect(0, 0, 60, 20));
         },
         false, clWindowText},
        {"a fill elsewhere", [&](TCanvas& C) { Fill(C, clMoneyGreen, Rect(0, 30, 60, 50)); }, false, clWindowText},
        {"the background", [](TCanvas& C) { C.SetBackground(clSkyBlue); }, false, clBlack},
        {"its own ground", [](TCanvas& C) { C.Brush()->SetColor(clSkyBlue); }, true, clBlack},
    };
    for (const Case& K : Cases) {
        Sheet S(60, 50);
        // Recording keeps each text call's colour for the loop below.
        S.Canvas.StartRecording();
        K.Ground(S.Canvas);
        S.Canvas.Brush()->SetStyle(K.Opaque ? bsSolid : bsClear);
        S.Canvas.Font()->SetColor(clWindowText);
        // All three text calls must choose the same colour on the same ground.
        S.Canvas.TextOut(2, 2, QStringLiteral("Wide"));
        TRect R = Rect(2, 2, 60, 20);
        S.Canvas.DrawText(QStringLiteral("Wide"), R, DT_SINGLELINE);
        S.Canvas.TextRect(Rect(2, 2, 60, 20), 2, 2, QStringLiteral("Wide"));
        for (const TCanvasRecord& Op : S.Canvas.Records()) {
            // The fills are recorded too; only text records are checked.
            if (Op.Text.isEmpty())
                continue;
            EXPECT_EQ(Op.Color, K.Expected) << K.Name << ": " << Op.Op.toStdString();
        }
        // The colour recorded is the one drawn.
        bool Dark = false;
        for (int Y = 2; Y < 16; ++Y)
            for (int X = 2; X < 40; ++X) {
                const TColor P = S.Pixel(X, Y);
                // A pixel below 40 in every channel counts as dark; such pixels should appear only
                // when black was chosen.
                Dark = Dark || (GetRValue(P) < 40 && GetGValue(P) < 40 && GetBValue(P) < 40);
            }
        EXPECT_EQ(Dark, K.Expected == clBlack) << K.Name;
    }
    // A new paint forgets the fills of the last one.
    Sheet S(60, 20);
    S.Canvas.Brush()->SetColor(clMoneyGreen);
    S.Canvas.FillRect(Rect(0, 0, 60, 20));
    // Ending and starting the paint again must drop the remembered fill, so the scheme colour
    // comes back.
    S.Canvas.EndPaint();
    S.Canvas.BeginPaint(&S.Image);
    S.Canvas.StartRecording();
    S.Canvas.Font()->SetColor(clWindowText);
    S.Canvas.Brush()->SetStyle(bsClear);
    S.Canvas.TextOut(2, 2, QStringLiteral("Wide"));
    EXPECT_EQ(S.Canvas.Records().back().Color, clWindowText);
}

TEST(Canvas, PixelsAndClipRectOnABitmap)
{
    TBitmap b;
    b.SetSize(8, 6);
    TCanvas* c = b.Canvas();
    // A bitmap's clip starts as the whole bitmap.
    EXPECT_EQ(c->ClipRect(), Rect(0, 0, 8, 6));
    c->SetPixels(2, 3, clRed);
    EXPECT_EQ(c->Pixels(2, 3), clRed);
    EXPECT_EQ(c->Pixels(0, 0), clWhite);
    // x 8 is past the last column, so Pixels returns clNone.
    EXPECT_EQ(c->Pixels(8, 0), clNone);
    c->SetClipRect(Rect(1, 1, 4, 4));
    EXPECT_EQ(c->ClipRect(), Rect(1, 1, 4, 4));
}

TEST(Canvas, CopyRectAndStretchDrawAreNearestNeighbour)
{
    TBitmap src;
    src.SetSize(2, 1);
    src.Canvas()->SetPixels(0, 0, clRed);
    src.Canvas()->SetPixels(1, 0, clBlue);
    Sheet s(10, 10);
    // 2 x 1 stretched to 4 x 2: each source pixel becomes a 2 x 2 block, red at x 0..1 and blue at
    // x 2..3, with nothing at x 4.
    s.Canvas.StretchDraw(Rect(0, 0, 4, 2), &src);
    EXPECT_EQ(s.Pixel(1, 1), clRed);
    EXPECT_EQ(s.Pixel(2, 0), clBlue);
    EXPECT_EQ(s.Pixel(4, 0), clWhite);
    // Copies the blue source pixel into the one-pixel target at (5,5).
    s.Canvas.CopyRect(Rect(5, 5, 6, 6), src.Canvas(), Rect(1, 0, 2, 1));
    EXPECT_EQ(s.Pixel(5, 5), clBlue);
    s.Canvas.Draw(6, 6, &src);
    EXPECT_EQ(s.Pixel(6, 6), clRed);
    EXPECT_EQ(s.Pixel(7, 6), clBlue);
}

TEST(Canvas, TransparentBitmapLeavesOutItsKeyColour)
{
    TBitmap glyph;
    glyph.SetSize(2, 2);
    glyph.Canvas()->Brush()->SetColor(clFuchsia);
    glyph.Canvas()->FillRect(Rect(0, 0, 2, 2));
    glyph.Canvas()->SetPixels(1, 0, clGreen);
    // The key colour comes out as fuchsia, and pixels of that colour are not drawn.
    glyph.SetTransparent(true);
    EXPECT_EQ(glyph.TransparentColor(), clFuchsia);
    Sheet s(4, 4);
    s.Canvas.Draw(1, 1, &glyph);
    EXPECT_EQ(s.Pixel(2, 1), clGreen);
    EXPECT_EQ(s.Pixel(1, 1), clWhite);
    EXPECT_EQ(s.Pixel(1, 2), clWhite);
}

TEST(Canvas, BackwardLinesLeaveOutTheirEndPointToo)
{
    struct Case {
        TPoint From, To;
        TPoint First, Missing;
    };
    // Drawn backwards, each line keeps its start pixel and drops its end pixel. The ink spans the
    // longer of the two distances.
    const Case cases[] = {
        {{7, 2}, {1, 2}, {7, 2}, {1, 2}},
        {{3, 8}, {3, 1}, {3, 8}, {3, 1}},
        {{5, 5}, {0, 0}, {5, 5}, {0, 0}},
        {{5, 0}, {0, 5}, {5, 0}, {0, 5}},
    };
    for (const Case& c : cases) {
        Sheet s(10, 10);
        s.Canvas.MoveTo(c.From.X, c.From.Y);
        s.Canvas.LineTo(c.To.X, c.To.Y);
        EXPECT_EQ(s.Pixel(c.First.X, c.First.Y), clBlack) << c.From.X << "," << c.From.Y;
        EXPECT_EQ(s.Pixel(c.Missing.X, c.Missing.Y), clWhite) << c.From.X << "," << c.From.Y;
        const TRect ink = s.Inked();
        EXPECT_EQ(std::max(ink.Width(), ink.Height()), std::max(std::abs(c.To.X - c.From.X), std::abs(c.To.Y - c.From.Y)));
    }
}

TEST(Canvas, GradientEndsOnItsTwoColours)
{
    Sheet s(10, 6);
    // Row 1, the first of the rectangle, has the start colour, and row 4, the last, has the end
    // colour; rows between them are mixed.
    GradientFillCanvas(&s.Canvas, clBlack, clWhite, Rect(0, 1, 10, 5), gdVertical);
    EXPECT_EQ(s.Pixel(3, 1), clBlack);
    EXPECT_EQ(s.Pixel(3, 4), clWhite);
    const TColor mid = s.Pixel(3, 2);
    EXPECT_GT(GetRValue(mid), 0);
    EXPECT_LT(GetRValue(mid), 255);
    // Horizontal: column 0 is red and column 9 is blue.
    GradientFillCanvas(&s.Canvas, clRed, clBlue, Rect(0, 0, 10, 1), gdHorizontal);
    EXPECT_EQ(s.Pixel(0, 0), clRed);
    EXPECT_EQ(s.Pixel(9, 0), clBlue);
}

// A rectangle reaching far beyond the sheet: only the lines on the sheet are drawn, in the colours they have as
// lines of the whole rectangle.
TEST(Canvas, AGradientFarBeyondTheDeviceDrawsWhatShows)
{
    Sheet s(10, 6);
    // Each row's colour comes from its place in the full INT_MAX height, so the six visible rows
    // at the very start stay black.
    GradientFillCanvas(&s.Canvas, clBlack, clWhite, Rect(0, 0, 10, INT_MAX), gdVertical);
    EXPECT_EQ(s.Pixel(3, 0), clBlack);
    EXPECT_EQ(s.Pixel(3, 5), clBlack);
    // The rectangle starts two billion pixels to the left, so the ten visible columns sit at the
    // very end and are nearly pure blue.
    GradientFillCanvas(&s.Canvas, clRed, clBlue, Rect(-2000000000, 0, 10, 6), gdHorizontal);
    EXPECT_EQ(s.Pixel(9, 3), clBlue);
    EXPECT_GE(GetBValue(s.Pixel(0, 3)), 250);
    EXPECT_LE(GetRValue(s.Pixel(0, 3)), 5);
}

TEST(Canvas, BrushCopyRecoloursOneColour)
{
    TBitmap glyph;
    glyph.SetSize(2, 1);
    glyph.Canvas()->SetPixels(0, 0, clBlack);
    Sheet s(4, 4);
    s.Canvas.Brush()->SetColor(clRed);
    // Glyph pixels of clBlack are drawn in the brush colour. The glyph's other pixel, white, stays
    // white.
    s.Canvas.BrushCopy(Rect(1, 1, 3, 2), &glyph, Rect(0, 0, 2, 1), clBlack);
    EXPECT_EQ(s.Pixel(1, 1), clRed);
    EXPECT_EQ(s.Pixel(2, 1), clWhite);
}

TEST(Canvas, PieFromOneRayCounterClockwiseToTheOther)
{
    // A quarter: from the right ray to the top ray, the upper right quarter of a 21 x 21 circle.
    Sheet s(30, 30);
    s.Canvas.Pen()->SetStyle(psClear);
    s.Canvas.Brush()->SetColor(clBlue);
    // The box is 0,0..21,21. The arc runs counter-clockwise from the ray toward (20,10), pointing
    // right, to the ray toward (10,0), pointing up. Only the upper right quarter is filled.
    s.Canvas.Pie(0, 0, 21, 21, 20, 10, 10, 0);
    EXPECT_EQ(s.Pixel(15, 5), clBlue);
    EXPECT_EQ(s.Pixel(5, 5), clWhite);
    EXPECT_EQ(s.Pixel(15, 15), clWhite);
    EXPECT_EQ(s.Pixel(5, 15), clWhite);
}

TEST(Canvas, AnEmptyBitmapStillMeasures)
{
    TBitmap b;
    b.SetSize(4, 4);
    TCanvas* c = b.Canvas();
    // The canvas taken before the resize is used after the bitmap shrinks to nothing.
    b.SetSize(0, 0);
    c->FillRect(Rect(0, 0, 2, 2)); // nothing to draw on, and no failure
    TCanvas measuring;
    // With nothing to draw on, the canvas still measures like one that never had a device.
    EXPECT_EQ(c->TextWidth(QStringLiteral("Wg")), measuring.TextWidth(QStringLiteral("Wg")));
    // The clip of an empty bitmap is the all-default rectangle.
    EXPECT_EQ(c->ClipRect(), TRect{});
}

// A drawing routine's guard gives back the parts it keeps, also when the routine leaves by an exception, and leaves
// the others as the routine set them.
TEST(Canvas, AStateGuardGivesBackThePartsItKeeps)
{
    TCanvas C;
    C.Pen()->SetColor(clRed);
    C.Brush()->SetColor(clBlue);
    C.Font()->SetSize(9);
    try {
        // Guards only the pen and font, so the brush change made inside survives.
        const TCanvasState Kept(&C, cpPen | cpFont);
        C.Pen()->SetColor(clGreen);
        C.Pen()->SetWidth(3);
        C.Brush()->SetColor(clYellow);
        C.Font()->SetSize(20);
        throw std::runtime_error("drawing failed");
    } catch (const std::runtime_error&) {
    }
    EXPECT_EQ(C.Pen()->Color(), clRed);
    // The width set inside returns to 1 too, so the whole pen is given back, not only its colour.
    EXPECT_EQ(C.Pen()->Width(), 1);
    EXPECT_EQ(C.Font()->Size(), 9);
    EXPECT_EQ(C.Brush()->Color(), clYellow);
    {
        // With no parts named, every part is kept, including the brush style.
        const TCanvasState All(&C);
        C.Brush()->SetColor(clBlack);
        C.Brush()->SetStyle(bsClear);
    }
    EXPECT_EQ(C.Brush()->Color(), clYellow);
    EXPECT_EQ(C.Brush()->Style(), bsSolid);
}

namespace {

// A widget that keeps what its canvas takes for the whole device while it paints.
class TDeviceRectWidget : public QWidget {
public:
    TRect Seen;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter P(this);
        TCanvas C;
        C.BeginPaint(&P);
        // Read while painting, when the canvas has the widget as its device.
        Seen = C.DeviceRect();
        C.EndPaint();
    }
};

class CanvasOnAScaledScreen : public ::testing::TestWithParam<double> {};

} // namespace

// On a scaled screen a widget's canvas still reaches the whole widget, in the widget's own pixels, as an image's
// canvas reaches the whole image: drawing clipped to it covers every pixel.
TEST_P(CanvasOnAScaledScreen, AWidgetsDeviceIsTheWholeWidget)
{
    // Outside a scaled run, the test hands over to RunScaled with the scale and a 1920 x 1080
    // screen and does nothing more itself.
    if (!InScaledRun())
        return RunScaled(GetParam(), QSize(1920, 1080));
    TDeviceRectWidget W;
    W.resize(400, 300);
    W.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&W));
    // repaint paints at once, so Seen is set by the next line.
    W.repaint();
    // In widget pixels, not device pixels, whatever the scale.
    EXPECT_EQ(W.Seen, Rect(0, 0, 400, 300));
    // At a scale of 1.5 the image holds 1200 x 900 device pixels, yet the canvas must report 800 x
    // 600.
    QImage Image(QSize(800, 600) * GetParam(), QImage::Format_ARGB32);
    Image.setDevicePixelRatio(GetParam());
    TCanvas C;
    C.BeginPaint(&Image);
    EXPECT_EQ(C.DeviceRect(), Rect(0, 0, 800, 600));
    C.EndPaint();
}

// Names the cases Scale100, Scale150 and Scale200, from the scale times 100.
INSTANTIATE_TEST_SUITE_P(Scales, CanvasOnAScaledScreen, ::testing::Values(1.0, 1.5, 2.0),
                         [](const auto& Info) { return "Scale" + std::to_string(static_cast<int>(Info.param * 100)); });
