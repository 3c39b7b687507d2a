/*
 * Tests the extended image list: saving its pictures to a compressed file beside the program and
 * loading them back, reading them from a form description, refusing damaged files, and resizing.
 * TFormX builds a data module from form text, so ImgA gets its properties just as a loaded form
 * would give them. TProgramFolder points the application at a temporary folder that holds the
 * external file. Stream turns a list into the bytes ImageList_Write produces, and the tests feed
 * those bytes back, compress them or damage them.
 */
#include "controls/ControlsInit.h"
#include "controls/vImprovedComps_ImageList.h"

#include "base/zlib_interface.h"
#include "platform/vcl/Application.h"
#include "platform/vcl/CommCtrl.h"
#include "platform/vcl/FormLoader.h"
#include "platform/vcl/Forms.h"

#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// A 16 x 16 picture of one colour with a transparent corner pixel.
QImage Tile(QRgb Color)
{
    // The transparent pixel at (0, 0) lets a test check that alpha survives a round trip.
    QImage I(16, 16, QImage::Format_ARGB32);
    I.fill(Color);
    I.setPixel(0, 0, 0);
    return I;
}

void Fill(TCustomImageList& L, int Count)
{
    // Each image gets its own colour, so ExpectSameImages would catch images in the wrong order.
    for (int i = 0; i < Count; ++i)
        L.AddImage(Tile(qRgb(10 * i, 255 - 10 * i, 77)));
}

QByteArray Compressed(const QByteArray& Raw)
{
    TMemoryStream In, Out;
    In.Write(Raw.constData(), Raw.size());
    CompressStream(&In, &Out);
    return Out.Bytes();
}

QByteArray Stream(const TCustomImageList& L)
{
    TMemoryStream S;
    EXPECT_TRUE(ImageList_Write(L, S));
    return S.Bytes();
}

// Runs the program from Folder for the life of the object.
struct TProgramFolder {
    // The destructor clears the folder so later tests run with none set.
    explicit TProgramFolder(const QString& Folder) { Application->SetProgramFolder(Folder); }
    ~TProgramFolder() { Application->SetProgramFolder(QString()); }
};

class TFormX : public TDataModule {
public:
    explicit TFormX(const QString& ListProps)
    {
        InitializeLibraryControls();
        TFormBindings B;
        B.Field(QStringLiteral("ImgA"), ImgA);
        // The list's properties are spliced between the object lines, so each ListProps line must
        // be indented and end with a newline.
        ReadFormText(this, QStringLiteral("object FormX: TDataModule\n  object ImgA: TvImageListEx\n") + ListProps
                               + QStringLiteral("  end\nend\n"),
                     QStringLiteral("formx.form"), B);
    }
    TvImageListEx* ImgA = nullptr;
};

void ExpectSameImages(const TCustomImageList& A, const TCustomImageList& B)
{
    ASSERT_EQ(A.Count(), B.Count());
    EXPECT_EQ(A.Width(), B.Width());
    EXPECT_EQ(A.Height(), B.Height());
    for (int i = 0; i < A.Count(); ++i)
        EXPECT_EQ(A.Image(i), B.Image(i)) << "image " << i;
}

} // namespace

TEST(TvImageListEx, ExternalFileBesideTheProgramRoundTrips)
{
    QTemporaryDir Dir;
    const TProgramFolder Folder(Dir.path());
    TImageList Source;
    Fill(Source, 6);
    {
        TFormX Form(QStringLiteral("    StoreToExternalFile = True\n"));
        // The file name joins the form's name and the list's name and sits in the program folder.
        EXPECT_EQ(Form.ImgA->ExternalFilePath(), Dir.path() + QStringLiteral("/FormX_ImgA.rsc"));
        EXPECT_EQ(Form.ImgA->Count(), 0); // no file yet: nothing changes, no error
        Form.ImgA->SetBitmap(Stream(Source));
        Form.ImgA->WriteExternalFile();
    }
    QFile F(Dir.path() + QStringLiteral("/FormX_ImgA.rsc"));
    ASSERT_TRUE(F.open(QIODevice::ReadOnly));
    const QByteArray Bytes = F.readAll();
    EXPECT_EQ(Bytes.left(2), QByteArray("\x78\x9C"));
    EXPECT_EQ(DecompressBytes(Bytes).left(2), QByteArray("IL"));

    // A fresh form with the same setting reads the file back, and OriginalImages must hold the
    // same images.
    TFormX Again(QStringLiteral("    StoreToExternalFile = True\n"));
    ExpectSameImages(*Again.ImgA, Source);
    ExpectSameImages(*Again.ImgA->OriginalImages(), Source);
    EXPECT_EQ(qAlpha(Again.ImgA->Image(2).pixel(0, 0)), 0);
}

TEST(TvImageListEx, PicturesInTheDescriptionCountOnlyWithStoreToDFM)
{
    TImageList Source;
    Fill(Source, 3);
    const QString Hex = QString::fromLatin1(Stream(Source).toHex());
    // Images given as hex bytes in braces are loaded. Adding StoreToDFM = False makes the list
    // ignore them.
    TFormX Stored(QStringLiteral("    Bitmap = {%1}\n").arg(Hex));
    ExpectSameImages(*Stored.ImgA, Source);
    TFormX Ignored(QStringLiteral("    Bitmap = {%1}\n    StoreToDFM = False\n").arg(Hex));
    EXPECT_EQ(Ignored.ImgA->Count(), 0);
}

TEST(TvImageListEx, DamagedFilesAreClearErrorsAndLeaveTheListAlone)
{
    QTemporaryDir Dir;
    const TProgramFolder Folder(Dir.path());
    TImageList Source;
    Fill(Source, 5);
    const QByteArray Good = Stream(Source);
    QByteArray Huge = Good;
    Huge[8] = '\x00'; // capacity and count left, but images of 1024 x 1024
    Huge[10] = '\x00';
    Huge[11] = '\x04';
    Huge[12] = '\x00';
    Huge[13] = '\x04';
    QByteArray NegativeCount = Good;
    NegativeCount[4] = '\xFF';
    NegativeCount[5] = '\xFF';
    QByteArray WideBitmap = Good;
    WideBitmap[28 + 18 + 3] = '\x7F'; // the bitmap claims to be 2 billion pixels wide
    const struct {
        const char* Name;
        QByteArray File;
    } Cases[] = {
        {"no zlib stream", QByteArray("plain text, not compressed")},
        {"no image list", Compressed("just some bytes that are no image list at all")},
        {"truncated", Compressed(Good.left(Good.size() - 40))},
        {"header only", Compressed(Good.left(28))},
        {"images larger than the bitmap", Compressed(Huge)},
        {"negative count", Compressed(NegativeCount)},
        {"bitmap wider than its bytes", Compressed(WideBitmap)},
        {"zlib stream cut short", Compressed(Good).left(30)},
    };
    // Each damaged file must raise EReadError with the same message and leave the list with the
    // two 16-pixel tiles it held before.
    for (const auto& C : Cases) {
        SCOPED_TRACE(C.Name);
        QFile F(Dir.path() + QStringLiteral("/FormX_ImgA.rsc"));
        ASSERT_TRUE(F.open(QIODevice::WriteOnly));
        F.write(C.File);
        F.close();
        TvImageListEx L;
        L.SetName(QStringLiteral("ImgA"));
        L.SetExternalFileName(QStringLiteral("FormX_ImgA.rsc"));
        Fill(L, 2);
        try {
            L.ReadExternalFile();
            ADD_FAILURE() << "no error";
        } catch (const EReadError& E) {
            EXPECT_EQ(E.Message(), QStringLiteral("Failed to read ImageList data from stream"));
        }
        EXPECT_EQ(L.Count(), 2);
        EXPECT_EQ(L.Width(), 16);
    }
}

TEST(TvImageListEx, ResizeCentresBelowTheThresholdAndResamplesFromIt)
{
    TvImageListEx L;
    QImage Red(16, 16, QImage::Format_ARGB32);
    Red.fill(qRgb(255, 0, 0));
    L.AddImage(Red);
    L.AddImage(Red);
    // StoreAsOriginalImages keeps the 16 x 16 images as the source that every later resize starts
    // from.
    L.StoreAsOriginalImages();

    // At 1.5 the images are not scaled but centred in 24 x 24: pixels 4..19 are red and the
    // 4-pixel margin is transparent.
    L.ResizeImages(1.5);
    ASSERT_EQ(L.Count(), 2);
    EXPECT_EQ(L.Width(), 24);
    EXPECT_EQ(L.Height(), 24);
    const QImage Centred = L.Image(1);
    EXPECT_EQ(qAlpha(Centred.pixel(3, 3)), 0);
    EXPECT_EQ(Centred.pixel(4, 4), qRgb(255, 0, 0));
    EXPECT_EQ(Centred.pixel(19, 19), qRgb(255, 0, 0));
    EXPECT_EQ(qAlpha(Centred.pixel(20, 20)), 0);

    // At 2.0 the images are resampled from the originals and fill all 32 pixels.
    L.ResizeImages(2.0);
    EXPECT_EQ(L.Width(), 32);
    EXPECT_EQ(L.Image(0).pixel(0, 0), qRgb(255, 0, 0));
    EXPECT_EQ(L.Image(0).pixel(31, 31), qRgb(255, 0, 0));

    // The same size again, and ratios that make no size, change nothing.
    QSignalSpy Changes(&L, &TCustomImageList::Change);
    L.ResizeImages(2.0);
    L.ResizeImages(0);
    L.ResizeImages(-1);
    EXPECT_EQ(Changes.count(), 0);
    EXPECT_EQ(L.Count(), 2);
    // 16 x 0.01 comes to less than one pixel, yet the width becomes 1 and both images stay.
    L.ResizeImages(0.01);
    EXPECT_EQ(L.Width(), 1);
    EXPECT_EQ(L.Count(), 2);
    // Going back to 1.0 restores the original image exactly, because the resize starts from the
    // stored originals and not from the 1-pixel copies.
    L.ResizeImages(1.0);
    EXPECT_EQ(L.Image(0), Red);
}
