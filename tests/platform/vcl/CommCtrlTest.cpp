/*
 * Checks ImageList_Read against streams built by hand and ImageList_Write against its own output.
 * Header builds a 28-byte little-endian header, Bmp encodes a QImage as BMP bytes, and Read copies
 * the bytes into a memory stream rewound to position 0 before reading. A stream is the header,
 * then the colour sheet, then the mask bitmap when the header says Masked. The second test writes
 * seven images, reads them back pixel for pixel, and feeds the reader cut-off streams, which must
 * fail and leave the target list untouched.
 */
#include "platform/vcl/CommCtrl.h"
#include "platform/vcl/ImgList.h"

#include <QBuffer>
#include <QtEndian>
#include <gtest/gtest.h>

namespace {

// Count goes to offsets 4 and 6, the image size to 10 and 12 and the mask flag to 18; the other
// words are fixed.
QByteArray Header(int Count, int Cx, int Cy, bool Masked)
{
    QByteArray B(28, '\0');
    auto Put = [&](int At, quint16 V) { qToLittleEndian(V, B.data() + At); };
    Put(0, 0x4C49);
    Put(2, 0x0101);
    Put(4, static_cast<quint16>(Count));
    Put(6, static_cast<quint16>(Count));
    Put(8, 4);
    Put(10, static_cast<quint16>(Cx));
    Put(12, static_cast<quint16>(Cy));
    qToLittleEndian<quint32>(0xFFFFFFFF, B.data() + 14);
    Put(18, Masked ? 0x0001 : 0x0000);
    return B;
}

QByteArray Bmp(const QImage& Image)
{
    QByteArray Bytes;
    QBuffer Buf(&Bytes);
    Buf.open(QIODevice::WriteOnly);
    Image.save(&Buf, "BMP");
    return Bytes;
}

bool Read(const QByteArray& Bytes, TCustomImageList& L)
{
    TMemoryStream S;
    S.Write(Bytes.constData(), Bytes.size());
    S.SetPosition(0);
    return ImageList_Read(S, L);
}

} // namespace

// Bitmaps of other depths and another number of images per row, as other writers make them.
TEST(CommCtrl, ReadsTwentyFourBitImagesWithAMaskAndEightBitWithout)
{
    QImage Sheet(16, 16, QImage::Format_RGB32);
    const QRgb Colors[4] = {qRgb(255, 0, 0), qRgb(0, 255, 0), qRgb(0, 0, 255), qRgb(255, 255, 0)};
    // A 16-pixel sheet with 8-pixel images holds two per row: image i sits at column i % 2 and row
    // i / 2, so image 3 starts at (8, 8).
    for (int i = 0; i < 4; ++i)
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 8; ++x)
                Sheet.setPixel((i % 2) * 8 + x, (i / 2) * 8 + y, Colors[i]);
    QImage Mask(16, 16, QImage::Format_Mono);
    Mask.setColorTable({qRgb(0, 0, 0), qRgb(255, 255, 255)});
    Mask.fill(0);
    Mask.setPixel(8 + 1, 2, 1); // image 1, pixel (1, 2) transparent

    TImageList L;
    ASSERT_TRUE(Read(Header(4, 8, 8, true) + Bmp(Sheet) + Bmp(Mask), L));
    ASSERT_EQ(L.Count(), 4);
    EXPECT_EQ(L.Width(), 8);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(L.Image(i).pixel(5, 5), Colors[i]) << i;
    // The one set mask bit makes only that pixel transparent; its neighbour at (2, 2) stays
    // opaque.
    EXPECT_EQ(qAlpha(L.Image(1).pixel(1, 2)), 0);
    EXPECT_EQ(qAlpha(L.Image(1).pixel(2, 2)), 255);

    TImageList Indexed;
    // With no mask, an 8-bit indexed sheet must still give back the original colours.
    ASSERT_TRUE(Read(Header(4, 8, 8, false) + Bmp(Sheet.convertToFormat(QImage::Format_Indexed8)), Indexed));
    ASSERT_EQ(Indexed.Count(), 4);
    EXPECT_EQ(Indexed.Image(3).pixel(0, 0), Colors[3]);
}

TEST(CommCtrl, WritesWhatItReadsAndRefusesOtherBytes)
{
    TImageList L;
    L.SetSize(12, 10);
    for (int i = 0; i < 7; ++i) {
        QImage I(12, 10, QImage::Format_ARGB32);
        I.fill(qRgba(20 * i, 100, 200, 255));
        // A half-transparent pixel checks that alpha survives writing and reading back.
        I.setPixel(3, 4, qRgba(1, 2, 3, 128));
        L.AddImage(I);
    }
    TMemoryStream S;
    ASSERT_TRUE(ImageList_Write(L, S));
    TImageList Back;
    ASSERT_TRUE(Read(S.Bytes(), Back));
    ASSERT_EQ(Back.Count(), 7);
    EXPECT_EQ(Back.Width(), 12);
    EXPECT_EQ(Back.Height(), 10);
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ(Back.Image(i), L.Image(i)) << i;

    TImageList Kept;
    // Kept holds one image before the failed reads, so a change in its count would show a partial
    // read.
    Kept.AddImage(QImage(16, 16, QImage::Format_ARGB32));
    // Every 37-byte prefix of the written stream, starting with the empty one, must be refused.
    for (int Cut = 0; Cut < S.Bytes().size(); Cut += 37)
        EXPECT_FALSE(Read(S.Bytes().left(Cut), Kept)) << Cut;
    EXPECT_EQ(Kept.Count(), 1);
}
