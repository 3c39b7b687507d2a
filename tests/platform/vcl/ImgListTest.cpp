/*
 * Checks how the image list cuts bitmaps into pieces of its set size, where their transparency
 * comes from, how it draws them enabled, disabled and out of range, and how it announces changes.
 * The helpers build a strip of 4 x 4 pieces with one known pixel each and read a pixel back, so
 * each test can check exactly where a piece landed.
 */
#include "platform/vcl/ImgList.h"

#include <gtest/gtest.h>

namespace {

// A strip of Count 4 x 4 pictures: each a fuchsia background with one coloured pixel at (1, 1).
void Strip(TBitmap& B, const std::vector<TColor>& Colours)
{
    // Each colour adds one 4-pixel-wide piece, so three colours give a 12 x 4 strip.
    B.SetSize(4 * static_cast<int>(Colours.size()), 4);
    B.Canvas()->Brush()->SetColor(clFuchsia);
    B.Canvas()->FillRect(Rect(0, 0, B.Width(), 4));
    // The coloured pixel sits at (1, 1) inside its own piece: for piece i that is x = 4 * i + 1.
    for (size_t i = 0; i < Colours.size(); ++i)
        B.Canvas()->SetPixels(4 * static_cast<int>(i) + 1, 1, Colours[i]);
}

TColor At(TBitmap& B, int X, int Y)
{
    return B.Canvas()->Pixels(X, Y);
}

} // namespace

TEST(ImageList, AddCutsAStripIntoPieces)
{
    TImageList list;
    list.SetSize(4, 4);
    TBitmap strip;
    Strip(strip, {clRed, clGreen, clBlue});
    // A 12-wide strip over 4-wide pieces gives three pieces, and the index returned is that of the
    // first of them.
    EXPECT_EQ(list.AddMasked(&strip, clFuchsia), 0);
    EXPECT_EQ(list.Count(), 3);
    EXPECT_EQ(list.AddMasked(&strip, clDefault), 3) << "the bottom-left pixel is the mask colour";
    EXPECT_EQ(list.Count(), 6);

    TBitmap sheet;
    sheet.SetSize(10, 6);
    // Piece 1 (green) is drawn with its top-left corner at (2, 1), so its pixel (1, 1) lands on
    // (3, 2) of the sheet.
    list.Draw(sheet.Canvas(), 2, 1, 1);
    EXPECT_EQ(At(sheet, 3, 2), clGreen);
    EXPECT_EQ(At(sheet, 2, 1), clWhite) << "the mask colour is transparent";
    list.Draw(sheet.Canvas(), 6, 1, 99); // out of range: nothing
    // Had piece 99 been drawn at (6, 1), its coloured pixel would have landed here.
    EXPECT_EQ(At(sheet, 7, 2), clWhite);

    TBitmap one;
    // Piece 2 comes from the first strip's blue, and it comes out as a whole 4 x 4 bitmap with its
    // masked pixels reading white.
    list.GetBitmap(2, &one);
    EXPECT_EQ(one.Width(), 4);
    EXPECT_EQ(At(one, 1, 1), clBlue);
    EXPECT_EQ(At(one, 0, 0), clWhite);
}

TEST(ImageList, AnImageForAScaledScreenIsOnePieceWhole)
{
    TImageList list;
    list.SetSize(4, 4);
    // An icon drawn for a screen scaled twice: 8 x 8 pixels showing 4 x 4, red with a blue bottom-right corner.
    QImage icon(8, 8, QImage::Format_ARGB32);
    icon.fill(Qt::red);
    for (int y = 6; y < 8; ++y)
        for (int x = 6; x < 8; ++x)
            icon.setPixel(x, y, qRgb(0, 0, 255));
    icon.setDevicePixelRatio(2.0);
    // With a ratio of 2 the 8 pixels count as the list's 4, so the icon is added as one piece
    // rather than cut.
    EXPECT_EQ(list.AddImage(icon), 0);
    EXPECT_EQ(list.Count(), 1);

    TBitmap one;
    list.GetBitmap(0, &one);
    EXPECT_EQ(At(one, 0, 0), clRed);
    EXPECT_EQ(At(one, 3, 3), clBlue) << "the whole icon, not its top-left quarter";
}

TEST(ImageList, AddWithAMaskBitmap)
{
    TImageList list;
    list.SetSize(2, 1);
    TBitmap image;
    image.SetSize(2, 1);
    image.Canvas()->SetPixels(0, 0, clRed);
    image.Canvas()->SetPixels(1, 0, clRed);
    TBitmap mask;
    mask.SetSize(2, 1);
    mask.Canvas()->SetPixels(0, 0, clBlack); // shown
    // The mask's second pixel keeps the new bitmap's default, and the stored alpha there is 0, so
    // only the black-masked pixel is shown.
    EXPECT_EQ(list.Add(&image, &mask), 0);
    const QImage stored = list.Image(0);
    EXPECT_EQ(qAlpha(stored.pixel(0, 0)), 255);
    EXPECT_EQ(qAlpha(stored.pixel(1, 0)), 0);
}

TEST(ImageList, DisabledImagesAreGrey)
{
    TImageList list;
    list.SetSize(4, 4);
    TBitmap strip;
    Strip(strip, {clRed});
    list.AddMasked(&strip, clFuchsia);
    TBitmap sheet;
    sheet.SetSize(4, 4);
    // The last argument draws the piece as disabled: red comes out as a grey with equal red, green
    // and blue.
    list.Draw(sheet.Canvas(), 0, 0, 0, false);
    const TColor c = At(sheet, 1, 1);
    EXPECT_EQ(GetRValue(c), GetGValue(c));
    EXPECT_EQ(GetGValue(c), GetBValue(c));
    EXPECT_EQ(At(sheet, 0, 0), clWhite);
}

TEST(ImageList, ChangesAreAnnouncedOncePerUpdate)
{
    TImageList list;
    int changes = 0;
    QObject::connect(&list, &TCustomImageList::Change, [&] { ++changes; });
    TBitmap strip;
    Strip(strip, {clRed, clBlue});
    // Setting the size on its own announces one change.
    list.SetSize(4, 4);
    EXPECT_EQ(changes, 1);
    // Between BeginUpdate and EndUpdate the add of two pieces and the delete are announced
    // together, once: 1 + 1 = 2 changes, leaving one piece.
    list.BeginUpdate();
    list.AddMasked(&strip, clFuchsia);
    list.Delete(0);
    list.EndUpdate();
    EXPECT_EQ(changes, 2);
    EXPECT_EQ(list.Count(), 1);
    list.SetWidth(8);
    EXPECT_EQ(list.Count(), 0) << "a new size empties the list";
}

TEST(ImageList, DrawsAreRecorded)
{
    TImageList list;
    TCanvas c;
    // A list given no size draws 16 x 16, and the record keeps the image index passed, here 5, in
    // Flags.
    c.StartRecording();
    list.Draw(&c, 3, 4, 5);
    ASSERT_EQ(c.Records().size(), 1u);
    EXPECT_EQ(c.Records()[0].Op, QStringLiteral("ImageList.Draw"));
    EXPECT_EQ(c.Records()[0].Rect, Bounds(3, 4, 16, 16));
    EXPECT_EQ(c.Records()[0].Flags, 5);
}
