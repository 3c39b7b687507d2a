/*
 * Checks JPEG encoding and decoding, how damaged or oversized JPEG data is refused, how a picture
 * picks its graphic by file extension, and how bitmaps lay out their bytes and load BMP data.
 * Sample draws a known bitmap and SampleJpeg encodes it. Because JPEG is lossy, colours are
 * compared with Near within a tolerance, read from any graphic through PixelOf.
 */
#include "platform/vcl/Jpeg.h"
#include "platform/vcl/Picture.h"
#include "platform/vcl/PngImage.h"

#include <QFile>
#include <QTemporaryDir>
#include <cstdlib>
#include <gtest/gtest.h>
#include <sys/resource.h>

namespace {

// 32 x 16: left half red, right half blue, a white square in the middle of the blue.
TBitmap* Sample(TBitmap& B)
{
    // Red covers x 0 to 15, blue x 16 to 31, and white the square x 20 to 27, y 4 to 11; the tests
    // probe (4, 8), (17, 1) and (24, 8), one point in each.
    B.SetSize(32, 16);
    TCanvas* c = B.Canvas();
    c->Brush()->SetColor(clRed);
    c->FillRect(Rect(0, 0, 16, 16));
    c->Brush()->SetColor(clBlue);
    c->FillRect(Rect(16, 0, 32, 16));
    c->Brush()->SetColor(clWhite);
    c->FillRect(Rect(20, 4, 28, 12));
    return &B;
}

// A high quality by default keeps the colours within Near's tolerance after the round trip.
QByteArray SampleJpeg(int Quality = 95)
{
    TBitmap b;
    TJPEGImage j;
    j.Assign(Sample(b));
    j.SetCompressionQuality(Quality);
    return j.SaveToBytes();
}

// Each channel may differ by up to 23: (240, 10, 5) counts as red, (230, 0, 0) does not.
bool Near(TColor A, TColor B)
{
    return std::abs(GetRValue(A) - GetRValue(B)) < 24 && std::abs(GetGValue(A) - GetGValue(B)) < 24
        && std::abs(GetBValue(A) - GetBValue(B)) < 24;
}

TColor PixelOf(const TGraphic& G, int X, int Y)
{
    return QColorToColor(G.ToImage().pixelColor(X, Y));
}

} // namespace

TEST(Jpeg, RoundTripKeepsSizeAndColours)
{
    const QByteArray data = SampleJpeg();
    ASSERT_GT(data.size(), 4);
    // A JPEG starts with the start-of-image marker, 0xFF 0xD8.
    EXPECT_EQ(static_cast<unsigned char>(data[0]), 0xFF);
    EXPECT_EQ(static_cast<unsigned char>(data[1]), 0xD8);
    TJPEGImage j;
    j.LoadFromBytes(data);
    EXPECT_EQ(j.Width(), 32);
    EXPECT_EQ(j.Height(), 16);
    EXPECT_TRUE(Near(PixelOf(j, 4, 8), clRed));
    EXPECT_TRUE(Near(PixelOf(j, 17, 1), clBlue));
    EXPECT_TRUE(Near(PixelOf(j, 24, 8), clWhite));

    TBitmap back;
    // Assigning the JPEG to a bitmap decodes it into pixels of the same size.
    back.Assign(&j);
    EXPECT_EQ(back.Width(), 32);
    EXPECT_TRUE(Near(back.Canvas()->Pixels(4, 8), clRed));
}

TEST(Jpeg, KeepsTheLoadedBytesUntilCompressedAnew)
{
    const QByteArray data = SampleJpeg(95);
    TJPEGImage j;
    j.LoadFromBytes(data);
    // Loaded bytes are kept as they came, and a new quality is only stored until Compress encodes
    // the pixels again, here at quality 10, which gives fewer bytes.
    EXPECT_EQ(j.SaveToBytes(), data);
    j.SetCompressionQuality(10);
    EXPECT_EQ(j.SaveToBytes(), data) << "a new quality alone changes nothing";
    j.Compress();
    EXPECT_NE(j.SaveToBytes(), data);
    EXPECT_LT(j.SaveToBytes().size(), data.size());

    TJPEGImage copy;
    // The copy carries the recompressed bytes, not those first loaded.
    copy.Assign(&j);
    EXPECT_EQ(copy.SaveToBytes(), j.SaveToBytes());
}

TEST(Jpeg, DamagedDataRaisesAClearException)
{
    const QByteArray good = SampleJpeg();
    QByteArray garbled = good;
    // Bytes 2 to 39 are overwritten, so the start marker stays but the header behind it is
    // spoiled.
    for (int i = 2; i < 40; ++i)
        garbled[i] = static_cast<char>(0x5A);
    QByteArray noData = good.left(good.size() / 2);
    struct Case {
        const char* Name;
        QByteArray Data;
    };
    const Case cases[] = {
        {"empty", QByteArray()},
        {"not a JPEG", QByteArray("hello, world")},
        {"only the start marker", good.left(2)},
        {"garbled header", garbled},
        {"truncated", noData},
        {"without the end marker", good.left(good.size() - 2)},
    };
    for (const Case& c : cases) {
        TJPEGImage j;
        try {
            j.LoadFromBytes(c.Data);
            ADD_FAILURE() << c.Name << ": no exception";
        } catch (const EJPEG& e) {
            EXPECT_TRUE(e.Message().startsWith(QStringLiteral("JPEG image is not valid: "))) << c.Name;
            // The fixed prefix is 25 characters, so more than 26 means at least two characters of
            // reason follow it.
            EXPECT_GT(e.Message().size(), 26) << c.Name << ": the reason is given";
        }
        // A failed load leaves the image empty, not half filled.
        EXPECT_TRUE(j.Empty()) << c.Name;
    }
}

TEST(Jpeg, RefusesHugeDimensionsBeforeAllocating)
{
    QByteArray data = SampleJpeg();
    // The frame header marker; past it come two bytes of length and one of precision, so offsets 5
    // and 6 hold the height and 7 and 8 the width.
    const int sof = data.indexOf(QByteArray("\xFF\xC0", 2));
    ASSERT_GT(sof, 0);
    for (int i : {5, 6, 7, 8})
        data[sof + i] = static_cast<char>(0xEA); // height and width 60138
    TJPEGImage j;
    // 60138 x 60138 is about 3.6 billion pixels, which the load must refuse with EJPEG.
    EXPECT_THROW(j.LoadFromBytes(data), EJPEG);
}

TEST(Picture, LoadsByExtensionAndKeepsTheKind)
{
    QTemporaryDir dir;
    TBitmap b;
    Sample(b);
    TPngImage png;
    png.Assign(&b);
    // The extensions differ in case, so the picture must match them without regard to case.
    png.SaveToFile(dir.filePath(QStringLiteral("a.PNG")));
    b.SaveToFile(dir.filePath(QStringLiteral("a.bmp")));
    TJPEGImage jpeg;
    jpeg.Assign(&b);
    jpeg.SaveToFile(dir.filePath(QStringLiteral("a.Jpeg")));

    TPicture p;
    int changes = 0;
    p.OnChange = [&](TObject*) { ++changes; };
    p.LoadFromFile(dir.filePath(QStringLiteral("a.PNG")));
    EXPECT_NE(dynamic_cast<TPngImage*>(p.Graphic()), nullptr);
    EXPECT_EQ(PixelOf(*p.Graphic(), 24, 8), clWhite);
    p.LoadFromFile(dir.filePath(QStringLiteral("a.bmp")));
    EXPECT_NE(dynamic_cast<TBitmap*>(p.Graphic()), nullptr);
    EXPECT_EQ(p.Width(), 32);
    p.LoadFromFile(dir.filePath(QStringLiteral("a.Jpeg")));
    EXPECT_NE(dynamic_cast<TJPEGImage*>(p.Graphic()), nullptr);
    EXPECT_TRUE(p.Graphic()->ClassName().contains(QStringLiteral("JPEG")));
    // Each of the three successful loads announces one change.
    EXPECT_EQ(changes, 3);

    TPicture q;
    q.Assign(&p);
    EXPECT_NE(dynamic_cast<TJPEGImage*>(q.Graphic()), nullptr);
    // Assign gives the second picture its own graphic of the same kind with the same bytes.
    EXPECT_NE(q.Graphic(), p.Graphic());
    EXPECT_EQ(q.Graphic()->SaveToBytes(), p.Graphic()->SaveToBytes());

    // An unknown extension raises EInvalidGraphic.
    EXPECT_THROW(q.LoadFromFile(dir.filePath(QStringLiteral("a.xyz"))), EInvalidGraphic);
    EXPECT_NE(dynamic_cast<TJPEGImage*>(q.Graphic()), nullptr) << "a failed load leaves the picture as it was";
    q.Assign(nullptr);
    EXPECT_EQ(q.Graphic(), nullptr);
    EXPECT_EQ(q.Width(), 0);
}

// Loads the picture file Name with room for 64 MB more than the process uses now, far less than the largest
// picture file accepted; ends the process, with 0 when the picture came in whole.
[[noreturn]] void LoadWithLittleRoom(const QString& Name, int Width)
{
    QFile F(QStringLiteral("/proc/self/statm"));
    if (!F.open(QIODevice::ReadOnly))
        std::exit(2);
    // The first field of statm is the process's size in pages; times the page size it gives bytes,
    // for example 50000 pages of 4096 bytes are about 205 MB.
    const rlim_t InUse = F.readAll().split(' ').first().toULongLong() * rlim_t(sysconf(_SC_PAGESIZE));
    const rlimit Bound {InUse + (rlim_t(64) << 20), InUse + (rlim_t(64) << 20)};
    // The soft and hard limits are both set, so the load cannot raise its own bound.
    setrlimit(RLIMIT_AS, &Bound);
    TPicture p;
    p.LoadFromFile(Name);
    // Exit code 1 tells a picture that loaded but with the wrong width from a failed load; 2 tells
    // that statm could not be read.
    std::exit(p.Width() == Width ? 0 : 1);
}

TEST(Picture, ASmallFileLoadsWithinMemoryForItsSize)
{
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the sanitizer reserves more address space than any limit leaves";
#else
    QTemporaryDir dir;
    TBitmap b;
    Sample(b);
    const QString name = dir.filePath(QStringLiteral("small.bmp"));
    b.SaveToFile(name);
    // The threadsafe style starts the test binary again for the child, so LoadWithLittleRoom runs
    // in a fresh process and its memory limit does not reach the test itself.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(LoadWithLittleRoom(name, 32), ::testing::ExitedWithCode(0), "");
#endif
}

TEST(Picture, CorruptJpegFileFailsWithoutChangingThePicture)
{
    QTemporaryDir dir;
    const QString name = dir.filePath(QStringLiteral("broken.jpg"));
    {
        QFile f(name);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // Only the first 60 bytes are written, so the header is begun but the image data is
        // missing.
        f.write(SampleJpeg().left(60));
    }
    TPicture p;
    TBitmap b;
    p.Assign(Sample(b));
    EXPECT_THROW(p.LoadFromFile(name), EJPEG);
    // The picture still holds the bitmap it had, at its old width.
    EXPECT_NE(dynamic_cast<TBitmap*>(p.Graphic()), nullptr);
    EXPECT_EQ(p.Width(), 32);
}

TEST(Picture, BitmapReplacesAnotherKind)
{
    TPicture p;
    TBitmap b;
    TPngImage png;
    png.Assign(Sample(b));
    p.Assign(&png);
    // Asking a picture that holds a PNG for its bitmap replaces the PNG with a new, empty bitmap.
    TBitmap* bmp = p.Bitmap();
    ASSERT_NE(bmp, nullptr);
    EXPECT_TRUE(bmp->Empty());
}

TEST(Bitmap, PixelFormatsKeepTheClassLibrarysByteOrder)
{
    TBitmap b;
    b.SetPixelFormat(pf24bit);
    b.SetSize(2, 1);
    b.Canvas()->SetPixels(1, 0, RGB(10, 20, 30));
    // In pf24bit each pixel takes three bytes, so pixel 1 starts at byte 3.
    const unsigned char* row = b.ScanLine(0);
    EXPECT_EQ(row[3], 30); // blue first
    EXPECT_EQ(row[4], 20);
    EXPECT_EQ(row[5], 10);
    b.SetPixelFormat(pf32bit);
    // In pf32bit each pixel takes four bytes: pixel 1 spans bytes 4 to 7, with blue at 4 and red
    // at 6.
    row = b.ScanLine(0);
    EXPECT_EQ(row[4], 30);
    EXPECT_EQ(row[6], 10);
    // The bitmap is one row high, so row 1 is out of range.
    EXPECT_THROW(b.ScanLine(1), EInvalidGraphic);
}

TEST(Bitmap, BmpRoundTripAndBadData)
{
    TBitmap a;
    Sample(a);
    TBitmap b;
    b.LoadFromBytes(a.SaveToBytes());
    EXPECT_EQ(b.ToImage(), a.ToImage());
    // The data starts like a BMP but stops long before a whole header.
    EXPECT_THROW(b.LoadFromBytes(QByteArray("BMxxxx")), EInvalidGraphic);
    EXPECT_EQ(b.Width(), 32) << "a failed load keeps the pixels";
}
