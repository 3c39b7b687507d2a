/*
 * Google tests for the picture and colour helpers from vpictool.h: colour names and lists, bitmap
 * resizing and rotation, file types and filters, saving and loading pictures through files,
 * streams and database fields, and drawing bars, bitmaps, icons and animated bounds. Pictures are
 * built from a gradient made by Pattern, so a lost or shifted pixel changes the compared colours.
 * Tests that expect error messages create a TScriptedDialogService and count the entries in its
 * Shown() list. Drawing tests either read pixels back from a TBitmap's canvas or check the
 * canvas's recorded operations.
 */
#include "base/vpictool.h"

#include "base/VelmoCompGlobalCfg.h"
#include "platform/db/ADODB.h"
#include "platform/rtl/Classes.h"
#include "platform/rtl/Streams.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/Jpeg.h"
#include "platform/vcl/PngImage.h"
#include "support/SQLiteFiles.h"

#include <QEvent>
#include <QFile>
#include <QIcon>
#include <QPainter>
#include <QPixmap>
#include <QTest>
#include <QWidget>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Red rises with x and green with y from 0 to 255, and blue stays 80; std::max(1, ...) keeps a
// one-pixel side from dividing by zero. For W = 40, x = 20 gives 20 * 255 / 39 = 130.
QImage Pattern(int W, int H)
{
    QImage Img(W, H, QImage::Format_RGB32);
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x)
            Img.setPixel(x, y, qRgb(x * 255 / std::max(1, W - 1), y * 255 / std::max(1, H - 1), 80));
    return Img;
}

// Goes through a TBitmap so the picture holds a bitmap graphic of exactly W by H pixels.
void FillPicture(TPicture& P, int W, int H)
{
    TBitmap B;
    B.SetImage(Pattern(W, H));
    P.Assign(&B);
}

// Gives an empty array when the file cannot be opened, so a content check fails instead of reading
// nothing silently.
QByteArray ReadAll(const QString& Name)
{
    QFile F(Name);
    return F.open(QIODevice::ReadOnly) ? F.readAll() : QByteArray();
}

// An ASSERT failure here returns only from this helper; the calling test goes on.
void WriteAll(const QString& Name, const QByteArray& Data)
{
    QFile F(Name);
    ASSERT_TRUE(F.open(QIODevice::WriteOnly));
    F.write(Data);
}

} // namespace

TEST(vpictool, ColourNamesBothWays)
{
    struct TCase {
        TColor Color;
        bool Display;
        QString Name;
    };
    // Each row is checked both ways. clNone is shown as "Custom...", a colour outside the list
    // becomes "$" plus eight hex digits, and the flag chooses the spaced display name or the
    // identifier.
    const TCase Cases[] = {
        {clNone, false, "Custom..."}, {0x123456, false, "$00123456"}, {0x0000FF, false, "Red"},
        {0xC0DCC0, true, "Money Green"}, {0xC0DCC0, false, "MoneyGreen"}, {0xA4A0A0, true, "Med Gray"},
        {0x000000, false, "Black"}, {0xFFFFFF, true, "White"},
    };
    for (const TCase& C : Cases) {
        EXPECT_EQ(ColorToName(C.Color, C.Display), C.Name);
        EXPECT_EQ(NameToColor(C.Name), C.Color) << C.Name.toStdString();
    }
    // Lookups ignore case, and an unknown name gives clNone.
    EXPECT_EQ(NameToColor("red"), 0x0000FF);
    EXPECT_EQ(NameToColor("money green"), 0xC0DCC0);
    EXPECT_EQ(NameToColor("no colour"), clNone);
    // The class library's identifiers, as grid definitions are written with them.
    EXPECT_EQ(NameToColor("clRed"), 0x0000FF);
    EXPECT_EQ(NameToColor("CLNAVY"), 0x800000);
    EXPECT_EQ(NameToColor("clMoneyGreen"), 0xC0DCC0);
    EXPECT_EQ(NameToColor("clBtnFace"), clBtnFace);
    EXPECT_EQ(NameToColor("clNothing"), clNone);
    // Both forms of a name give index 16. clNone sits last at 20, so index 21 is past the end and
    // gives clNone, and -1 gives no name.
    EXPECT_EQ(IndexOfColorName("Money Green"), 16);
    EXPECT_EQ(IndexOfColorName("MoneyGreen"), 16);
    EXPECT_EQ(IndexOfColor(clNone), 20);
    EXPECT_EQ(ColorByIndex(21), clNone);
    EXPECT_EQ(ColorNameByIndex(-1, true), QString());
}

TEST(vpictool, ColourListsByOptions)
{
    TStringList Items;
    // The option flags change the list from 16 entries to 21. The last entry, "Custom...", carries
    // its index 20 as its object, the same index IndexOfColor gives for clNone.
    EXPECT_EQ(FillColorList(&Items, false, false, true), 16);
    EXPECT_EQ(FillColorList(&Items, true, true, true), 21);
    EXPECT_EQ(Items.Strings(20), QStringLiteral("Custom..."));
    EXPECT_EQ(reinterpret_cast<intptr_t>(Items.Objects(20)), 20);
}

TEST(vpictool, ResizeKeepsProportions)
{
    struct TCase {
        int W, H, MaxW, MaxH;
        bool Enlarge;
        int EW, EH;
    };
    // A zero maximum leaves that side free, and the ratio is always kept. 200x100 with a maximum
    // width of 100 becomes 100x50. 50x25 stays as it is unless Enlarge is set, and then grows to
    // 100x50, or to 200x100 when the height is held to 100.
    const TCase Cases[] = {{200, 100, 100, 0, false, 100, 50}, {50, 25, 100, 0, false, 50, 25},
                           {50, 25, 100, 0, true, 100, 50},    {50, 25, 0, 100, true, 200, 100},
                           {200, 100, 0, 50, false, 100, 50}};
    for (const TCase& C : Cases) {
        TBitmap B;
        B.SetImage(Pattern(C.W, C.H));
        ResizeBitmap(&B, C.MaxW, C.MaxH, C.Enlarge);
        EXPECT_EQ(B.Width(), C.EW);
        EXPECT_EQ(B.Height(), C.EH);
    }
}

TEST(vpictool, RotateTurnsClockwiseWithWhiteCorners)
{
    TBitmap B;
    QImage Img(3, 2, QImage::Format_RGB32);
    Img.fill(Qt::black);
    Img.setPixel(0, 0, qRgb(255, 0, 0));
    B.SetImage(Img);
    // 3x2 turned by 90 degrees becomes 2x3. The mask 0xFFFFFF drops the alpha byte before colours
    // are compared.
    RotateBitmap(&B, 90);
    ASSERT_EQ(B.Width(), 2);
    ASSERT_EQ(B.Height(), 3);
    // Turned clockwise, the top-left pixel lands top-right.
    EXPECT_EQ(B.ToImage().pixel(1, 0) & 0xFFFFFF, 0xFF0000u);

    TBitmap C;
    QImage Black(20, 20, QImage::Format_RGB32);
    Black.fill(Qt::black);
    C.SetImage(Black);
    // At 45 degrees the bounding box grows past 20 (about 20 * 1.41 = 28), and the corners the
    // source does not cover are white.
    RotateBitmap(&C, 45);
    EXPECT_GT(C.Width(), 20);
    EXPECT_EQ(C.ToImage().pixel(0, 0) & 0xFFFFFF, 0xFFFFFFu);
}

TEST(vpictool, TypesExtensionsAndFilters)
{
    // The extension is matched without regard to case, and both JPEG and JPG forms give gtJPG.
    EXPECT_EQ(GraphicTypeFromFileName("a/b.JPEG"), gtJPG);
    EXPECT_EQ(GraphicTypeFromFileName("noext"), gtOther);
    EXPECT_EQ(GraphicTypeFromFileName("x.Png"), gtPNG);
    EXPECT_EQ(GraphicTypeExt(gtOther), QString());
    // The filter alternates description and pattern around '|'. That makes 8 pieces, or four
    // pairs, with the flag set, and three pairs without it.
    EXPECT_EQ(PictureFileFilter(true).split('|').size(), 8);
    EXPECT_EQ(PictureFileFilter(false).split('|').size(), 6);
}

TEST(vpictool, FilesRoundTripInEachFormat)
{
    QTemporaryDir Dir;
    TPicture Src;
    FillPicture(Src, 40, 30);
    struct TCase {
        QString Name;
        TvGraphicType Type;
        int Tolerance;
    };
    // BMP and PNG are lossless and must match exactly, while JPEG may differ by up to 12 per
    // channel. Only red and green are compared, since blue is constant in Pattern.
    const TCase Cases[] = {{"p.bmp", gtBMP, 0}, {"p.png", gtPNG, 0}, {"p.jpg", gtJPG, 12}};
    for (const TCase& C : Cases) {
        const QString Name = Dir.filePath(C.Name);
        // A successful save returns the type it wrote and records the file name in the shared
        // configuration.
        ASSERT_EQ(SavePictureToFile(&Src, Name, C.Type), C.Type);
        EXPECT_EQ(VelmoCompConfig.vDBToolCfg.vpictool_LastFileName, Name);
        TPicture Back;
        ASSERT_EQ(LoadPictureFromFile(&Back, Name, false), C.Type);
        ASSERT_EQ(Back.Width(), 40);
        ASSERT_EQ(Back.Height(), 30);
        const QImage A = Src.Graphic()->ToImage();
        const QImage B = Back.Graphic()->ToImage();
        int Worst = 0;
        for (int y = 0; y < 30; ++y)
            for (int x = 0; x < 40; ++x)
                Worst = std::max({Worst, std::abs(qRed(A.pixel(x, y)) - qRed(B.pixel(x, y))),
                                  std::abs(qGreen(A.pixel(x, y)) - qGreen(B.pixel(x, y)))});
        EXPECT_LE(Worst, C.Tolerance) << C.Name.toStdString();
    }
}

TEST(vpictool, StreamsTakeTheRequestedFormat)
{
    TPicture Src;
    FillPicture(Src, 8, 8);
    TMemoryStream S;
    // The type is checked through the file signatures: "\x89PNG" for PNG, FF D8 for JPEG and "BM"
    // for a bitmap. gtNone falls back to a bitmap.
    EXPECT_EQ(SavePictureToStream(&Src, &S, gtPNG), gtPNG);
    EXPECT_TRUE(S.Bytes().startsWith("\x89PNG"));
    TMemoryStream J;
    EXPECT_EQ(SavePictureToStreamEx(&Src, &J, gtJPG, 50), gtJPG);
    EXPECT_TRUE(J.Bytes().startsWith("\xFF\xD8"));
    TMemoryStream B;
    EXPECT_EQ(SavePictureToStream(&Src, &B, gtNone), gtBMP);
    EXPECT_TRUE(B.Bytes().startsWith("BM"));
}

TEST(vpictool, ACorruptPictureGivesAnErrorAndLeavesTheTargetAsItWas)
{
    QTemporaryDir Dir;
    const QString Corrupt = Dir.filePath("broken.png");
    // Only the PNG signature is valid, so the format is recognised but decoding fails.
    WriteAll(Corrupt, "\x89PNG\r\n\x1a\n this is not a picture");
    TPicture Pic;
    FillPicture(Pic, 5, 5);
    TScriptedDialogService Dlg;
    // With messages enabled, the failed load shows one message and leaves the picture at 5x5.
    EXPECT_EQ(LoadPictureFromFile(&Pic, Corrupt, true), gtError);
    ASSERT_EQ(Dlg.Shown().size(), 1u);
    EXPECT_EQ(Pic.Width(), 5);

    // A save that fails leaves the old file whole.
    const QString Target = Dir.filePath("keep.bmp");
    WriteAll(Target, "old contents");
    // Saving with gtError returns gtNone, shows a second message and leaves the existing file
    // unchanged.
    EXPECT_EQ(SavePictureToFile(&Pic, Target, gtError), gtNone);
    EXPECT_EQ(ReadAll(Target), QByteArray("old contents"));
    EXPECT_EQ(Dlg.Shown().size(), 2u);

    const QString Missing = Dir.filePath("none.png");
    // A missing file gives gtError but adds no message; the count stays at 2.
    EXPECT_EQ(LoadPictureFromFile(&Pic, Missing, true), gtError);
    EXPECT_EQ(Dlg.Shown().size(), 2u);
}

TEST(vpictool, MetafilesGiveAClearError)
{
    QTemporaryDir Dir;
    const QString Name = Dir.filePath("drawing.emf");
    // A .emf name with filler bytes is refused with gtError even when messages are off.
    WriteAll(Name, QByteArray(64, '\1'));
    TPicture Pic;
    EXPECT_EQ(LoadPictureFromFile(&Pic, Name, false), gtError);
}

TEST(vpictool, SaveDialogAppendsTheExtensionAndFollowsIt)
{
    QTemporaryDir Dir;
    TScriptedDialogService Dlg;
    TScriptedDialogService::TAnswer A;
    A.Result = mrOk;
    // The scripted dialog answers OK with a name that has no extension, so SavePictureDlg must add
    // ".jpg" itself.
    A.Files = {Dir.filePath("shot")};
    Dlg.Answer(A);
    TPicture Pic;
    FillPicture(Pic, 6, 6);
    EXPECT_EQ(SavePictureDlg(&Pic, Dir.path(), gtJPG), gtJPG);
    EXPECT_TRUE(ReadAll(Dir.filePath("shot.jpg")).startsWith("\xFF\xD8"));
    // The dialog opens on the filter for the requested type and asks before overwriting.
    EXPECT_EQ(Dlg.Shown()[0].File.FilterIndex, 2);
    EXPECT_TRUE(Dlg.Shown()[0].File.OverwritePrompt);
}

TEST(vpictool, DataBarAndStatusBarLimits)
{
    TBitmap B;
    B.SetImage(QImage(40, 10, QImage::Format_RGB32));
    B.Canvas()->StartRecording();
    // Two calls draw nothing and return 0: the first has equal last numbers (3, 3), and the second
    // has a first value of 2, below the second of 3.
    EXPECT_EQ(DrawDataBar(B.Canvas(), TRect {0, 0, 40, 10}, clRed, 5, 3, 3, clRed), 0);
    EXPECT_EQ(DrawDataBar(B.Canvas(), TRect {0, 0, 40, 10}, clRed, 2, 3, 10, clRed), 0);
    EXPECT_TRUE(B.Canvas()->Records().empty());
    // A value of 20 above the limit of 10 still draws and returns 1. The bar fills the whole cell
    // less one pixel on each side, {1, 1, 39, 9}.
    EXPECT_EQ(DrawDataBar(B.Canvas(), TRect {0, 0, 40, 10}, clRed, 20, 0, 10, clRed), 1);
    ASSERT_FALSE(B.Canvas()->Records().empty());
    EXPECT_EQ(B.Canvas()->Records().back().Rect, (TRect {1, 1, 39, 9}));
    B.Canvas()->ClearRecords();
    // A maximum of 0 makes the status bar draw nothing.
    DrawStatusBar(B.Canvas(), TRect {0, 0, 40, 10}, 3, 0, sbtDots, clNone, clNone);
    EXPECT_TRUE(B.Canvas()->Records().empty());
}

TEST(vpictool, FieldsKeepPicturesInTheChosenFormat)
{
    QTemporaryDir Dir;
    TComponent Owner;
    auto* Conn = new TADOConnection(&Owner);
    Conn->SetConnectionString("Provider=Microsoft.Jet.OLEDB.4.0;Data Source=" + Dir.filePath("p.db"));
    Conn->SetLoginPrompt(false);
    // RunSQL returns an empty string on success, so a failure message appears in the assertion.
    ASSERT_EQ(RunSQL(Dir.filePath("p.db"), "CREATE TABLE Pics (Id INTEGER PRIMARY KEY, Pic BLOB); INSERT INTO Pics (Id) VALUES (1);")
                  .toStdString(),
              "");
    auto* T = new TADOTable(&Owner);
    T->SetConnection(Conn);
    T->SetTableName("Pics");
    T->Open();
    TField* F = T->FieldByName("Pic");
    TPicture Pic;
    FillPicture(Pic, 12, 9);
    TPicture Back;
    // An empty (NULL) field loads as gtNone.
    EXPECT_EQ(LoadPictureFromField(F, &Back), gtNone);

    for (TvGraphicType Type : {gtPNG, gtJPG, gtBMP}) {
        T->Edit();
        // The picture is written inside Edit and Post, and reading it back must report the same
        // format each time.
        ASSERT_TRUE(SavePictureToField(F, &Pic, Type));
        T->Post();
        EXPECT_EQ(LoadPictureFromField(F, &Back), Type);
        EXPECT_EQ(Back.Width(), 12);
    }

    TScriptedDialogService Dlg;
    T->Edit();
    // gtError fails with one message, while gtNone succeeds and sets the field to NULL.
    EXPECT_FALSE(SavePictureToFieldEx(F, &Pic, gtError, 100));
    EXPECT_EQ(Dlg.Shown().size(), 1u);
    EXPECT_TRUE(SavePictureToField(F, &Pic, gtNone));
    EXPECT_TRUE(F->IsNull());
    F->SetAsBytes("not a picture");
    // Bytes that are not a picture give gtError and leave Back at its previous width of 12. Cancel
    // then discards the edits.
    EXPECT_EQ(LoadPictureFromField(F, &Back), gtError);
    EXPECT_EQ(Back.Width(), 12);
    T->Cancel();
}

TEST(vpictool, BitmapsDrawnCentredAndTransparent)
{
    TBitmap Src;
    QImage Img(4, 4, QImage::Format_RGB32);
    Img.fill(qRgb(0, 255, 0));
    Img.setPixel(1, 1, qRgb(255, 0, 0));
    Src.SetImage(Img);
    TBitmap Dest;
    QImage White(10, 10, QImage::Format_RGB32);
    White.fill(Qt::white);
    Dest.SetImage(White);
    // The 4x4 bitmap is centred in 10x10 at offset (10 - 4) / 2 = 3. With transparency on, its
    // bottom-left colour (green) is skipped, so (3, 3) stays white and the red pixel lands at (4,
    // 4).
    DrawBitmapToDC(Dest.Canvas(), TRect {0, 0, 10, 10}, &Src, true);
    // Centred at (3, 3); the green of the bottom-left corner is left out.
    EXPECT_EQ(Dest.Canvas()->Pixels(3, 3), clWhite);
    EXPECT_EQ(Dest.Canvas()->Pixels(4, 4), clRed);

    Dest.SetImage(White);
    // A bitmap does not fit a 2x2 target, so nothing is drawn.
    DrawBitmap(Dest.Canvas(), TRect {0, 0, 2, 2}, &Src); // too small: nothing
    EXPECT_EQ(Dest.Canvas()->Pixels(0, 0), clWhite);
    // Without transparency the green corner is drawn at (3, 3) as clLime.
    DrawBitmap(Dest.Canvas(), TRect {0, 0, 10, 10}, &Src);
    EXPECT_EQ(Dest.Canvas()->Pixels(3, 3), clLime);
}

TEST(vpictool, FramesFollowTheCanvasOrientation)
{
    QImage Img(20, 10, QImage::Format_RGB32);
    for (const bool Rtl : {false, true}) {
        QPainter P(&Img);
        P.setLayoutDirection(Rtl ? Qt::RightToLeft : Qt::LeftToRight);
        TCanvas C;
        C.BeginPaint(&P);
        TRect R {2, 1, 8, 5};
        // Under a right-to-left painter, Left and Right swap places. A canvas with no painter
        // leaves the rectangle unchanged.
        AdjustRectToOrientation(&C, R);
        EXPECT_EQ(R, Rtl ? (TRect {8, 1, 2, 5}) : (TRect {2, 1, 8, 5}));
        C.EndPaint();
    }
    TCanvas NoDevice;
    TRect R {2, 1, 8, 5};
    AdjustRectToOrientation(&NoDevice, R);
    EXPECT_EQ(R, (TRect {2, 1, 8, 5}));
}

TEST(vpictool, BitmapToIconCentresOnATransparentSquare)
{
    TBitmap Src;
    QImage Img(4, 2, QImage::Format_RGB32);
    Img.fill(qRgb(255, 0, 0));
    Src.SetImage(Img);
    QIcon Icon;
    // 4x2 placed in 8x8 starts at ((8 - 4) / 2, (8 - 2) / 2) = (2, 3). That covers columns 2 to 5
    // and rows 3 to 4, which are opaque red; everything else has alpha 0.
    BitmapToIcon(&Src, Icon, 8);
    const QImage Out = Icon.pixmap(8, 8).toImage();
    ASSERT_EQ(Out.size(), QSize(8, 8));
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) {
            const bool Inside = x >= 2 && x < 6 && y >= 3 && y < 5;
            EXPECT_EQ(qAlpha(Out.pixel(x, y)), Inside ? 255 : 0) << x << "," << y;
            if (Inside) {
                EXPECT_EQ(Out.pixel(x, y) & 0xFFFFFF, 0xFF0000u);
            }
        }
    // A bitmap larger than the icon shows its central part; the colour of its bottom-left pixel is the mask.
    QImage Big(20, 20, QImage::Format_RGB32);
    Big.fill(qRgb(0, 0, 255));
    Big.setPixel(10, 10, qRgb(0, 255, 0));
    Src.SetImage(Big);
    // A 20x20 source is cut from offset (20 - 8) / 2 = 6, so its pixel (10, 10) shows at (4, 4).
    // The blue of the bottom-left pixel becomes transparent.
    BitmapToIcon(&Src, Icon, 8);
    const QImage Part = Icon.pixmap(8, 8).toImage();
    EXPECT_EQ(Part.pixel(4, 4) & 0xFFFFFF, 0x00FF00u);
    EXPECT_EQ(qAlpha(Part.pixel(0, 0)), 0);
}

TEST(vpictool, StatusBarShapes)
{
    const TColor On = clRed, Off = clBlue, Bg = clWhite;
    struct TProbe {
        int X, Y;
        TColor Expected;
    };
    struct TCase {
        TvStatusBarType Type;
        TRect Rect;
        int Value, Max;
        std::vector<TProbe> Probes;
    };
    // A 40 x 10 inside (the rectangle less one pixel); four items of 10 pixels for the dots and circles.
    const TRect Bar {0, 0, 42, 12};
    const TRect Square {0, 0, 42, 42};
    // The dots cases check gaps between items at x = 10. A value below 0 lights no dot, and a
    // value above the maximum lights all of them.
    const TCase Cases[] = {
        {sbtProgressBar, Bar, 2, 4, {{10, 5, On}, {30, 5, Off}, {1, 5, Off}, {0, 5, Bg}}},
        {sbtDots, Bar, 2, 4, {{5, 5, On}, {15, 5, On}, {25, 5, Off}, {35, 5, Off}, {10, 5, Bg}, {5, 1, Bg}}},
        {sbtDots, Bar, -3, 4, {{5, 5, Off}, {35, 5, Off}}},
        {sbtDots, Bar, 9, 4, {{5, 5, On}, {35, 5, On}}},
        {sbtCircles, Bar, 1, 4, {{6, 6, On}, {16, 6, Off}, {2, 2, Bg}}},
        {sbtEllipses, Bar, 3, 4, {{5, 6, On}, {25, 6, On}, {35, 6, Off}}},
        // Bars 2 wide, 3 apart, centred from x 15, growing to the right from the bottom.
        {sbtSignalStrength, Bar, 2, 4, {{15, 10, On}, {16, 9, On}, {15, 8, Bg}, {18, 6, On}, {17, 10, Bg},
                                         {21, 4, Off}, {24, 1, Off}, {14, 10, Bg}}},
        // A circle of radius 20 around (21, 21): one of four is the quarter from 12 to 3 o'clock.
        {sbtPie, Square, 1, 4, {{28, 13, On}, {13, 13, Off}, {28, 28, Off}, {13, 28, Off}, {1, 1, Bg}}},
        {sbtPie, Square, 4, 4, {{28, 13, On}, {13, 13, On}, {28, 28, On}, {13, 28, On}}},
        {sbtPie, Square, 0, 4, {{28, 13, Off}, {13, 28, Off}}},
    };
    for (const TCase& C : Cases) {
        // Type * 100 + value tells the failing case apart, for example two pies with values 1 and
        // 4.
        SCOPED_TRACE(static_cast<int>(C.Type) * 100 + C.Value);
        TBitmap B;
        QImage White(C.Rect.Width(), C.Rect.Height(), QImage::Format_RGB32);
        White.fill(Qt::white);
        B.SetImage(White);
        DrawStatusBar(B.Canvas(), C.Rect, C.Value, C.Max, C.Type, Off, On);
        // Drawing leaves the canvas brush clear.
        EXPECT_EQ(B.Canvas()->Brush()->Style(), bsClear);
        for (const TProbe& P : C.Probes)
            EXPECT_EQ(B.Canvas()->Pixels(P.X, P.Y), P.Expected) << P.X << "," << P.Y;
    }
}

TEST(vpictool, AnimateBoundsMovesInTenRoundedStepsAndRepaintsEach)
{
    TForm Form;
    Form.SetBounds(0, 0, 200, 200);
    auto* Panel = new TPanel(&Form);
    Panel->SetParent(&Form);
    Panel->SetBounds(0, 0, 10, 10);
    Form.SetVisible(true);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(Form.Widget()));
    QList<TRect> Steps;
    // OnResize records the bounds after each step, so the ten intermediate rectangles can be
    // compared.
    Panel->OnResize = [&](TObject*) { Steps << Panel->BoundsRect(); };
    struct TPaintCounter : QObject {
        int Paints = 0;
        bool eventFilter(QObject*, QEvent* E) override
        {
            // Paint events are counted but passed on, since the filter returns false. At least one
            // repaint per step is expected.
            Paints += E->type() == QEvent::Paint;
            return false;
        }
    } Counter;
    Panel->Widget()->installEventFilter(&Counter);
    // The panel starts at {0, 0, 10, 10}. Left goes 0 to 10 and Right 10 to 30 in whole steps of 1
    // and 2, while Bottom goes 10 to 25 in steps of 1.5. For example, 10 + 1.5 * 3 = 14.5 rounds
    // to 14, and 10 + 1.5 * 5 = 17.5 rounds to 18.
    AnimateBounds(Panel, TRect {10, 0, 30, 25});
    // Halves go to the even neighbour: the bottom edge grows by 1.5 a step.
    const QList<int> Bottoms {12, 13, 14, 16, 18, 19, 20, 22, 24, 25};
    ASSERT_EQ(Steps.size(), 10);
    for (int k = 1; k <= 10; ++k) {
        EXPECT_EQ(Steps[k - 1].Left, k);
        EXPECT_EQ(Steps[k - 1].Right, 10 + 2 * k);
        EXPECT_EQ(Steps[k - 1].Bottom, Bottoms[k - 1]);
    }
    EXPECT_EQ(Panel->BoundsRect(), (TRect {10, 0, 30, 25}));
    EXPECT_GE(Counter.Paints, 10);
}
