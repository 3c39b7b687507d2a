/*
 * Exercises the zoomable picture control on a real shown form. It checks how zoom, fitting,
 * stretching, rotation and scroll bars set the drawn size and offset, how dragging, scroll bar
 * clicks and the zoom commands move within clamped bounds, and how points map between control and
 * picture. Further tests drive the built-in popup menu, read-only refusal, the clipboard, loading
 * and saving, resizing and building the control from a form description; several install a
 * scripted dialog service that records each dialog shown. Most cases share TZoomFixture, a
 * 210-pixel square control, and OpenMenu, which prepares the menu as a right click would.
 */
#include "controls/vImageZoom.h"

#include "PictureTestSupport.h"
#include "base/VelmoCompGlobalCfg.h"
#include "platform/vcl/DialogService.h"
#include "platform/vcl/FormLoader.h"
#include "platform/vcl/Jpeg.h"
#include "platform/vcl/Menus.h"
#include "platform/vcl/PngImage.h"
#include "platform/vcl/StdCtrls.h"

#include <QClipboard>
#include <QContextMenuEvent>
#include <QFile>
#include <QGuiApplication>
#include <QMenu>
#include <QPainter>
#include <QScrollBar>
#include <QStyle>
#include <QTemporaryDir>
#include <climits>
#include <gtest/gtest.h>
#include <zlib.h>

namespace {

// Width of a scroll bar in the current style; the tests subtract it from 210 to get the client
// side that is left when both bars show.
int BarSize()
{
    return QApplication::style()->pixelMetric(QStyle::PM_ScrollBarExtent);
}

// A control of Size x Size on a shown form, with a picture of W x H.
struct TZoomFixture {
    THostForm Host;
    TvImageZoom* Z;
    TZoomFixture(int W, int H, int Size = 210)
    {
        // The control is created with the host's form as owner and then parented to it, so it is
        // shown and painted with the form.
        Z = new TvImageZoom(Host.Form.get());
        Z->SetParent(Host.Form.get());
        Z->SetBounds(0, 0, Size, Size);
        // A width of 0 or less leaves the picture empty, which the empty-menu, clipboard and
        // picture-info tests rely on.
        if (W > 0)
            SetBitmapPicture(Z->Picture(), HalvesImage(W, H, Qt::red, Qt::blue));
        // Showing the form gives the control its real size before any test reads geometry or grabs
        // pixels.
        Host.Show();
    }
    // Renders the control's widget into an image, so pixel checks see exactly what painting
    // produces.
    QImage Grab() const { return Z->Widget()->grab().toImage(); }
};

// The signature and header chunk of a PNG picture of Width x Height, without any pixels.
QByteArray PngHeaderOnly(quint32 Width, quint32 Height)
{
    // Appends V most significant byte first, as PNG stores its integers.
    auto Be32 = [](QByteArray& B, quint32 V) {
        for (int Shift = 24; Shift >= 0; Shift -= 8)
            B.append(static_cast<char>((V >> Shift) & 0xFF));
    };
    // The chunk type and its 13 data bytes; the CRC below covers exactly these.
    QByteArray Chunk("IHDR");
    Be32(Chunk, Width);
    Be32(Chunk, Height);
    Chunk.append("\x08\x02\x00\x00\x00", 5); // 8 bits, RGB, no interlace
    QByteArray Png("\x89PNG\r\n\x1A\n", 8);
    // The chunk length counts only the data: 4 bytes of width, 4 of height and 5 one-byte fields
    // make 13.
    Be32(Png, 13);
    Png.append(Chunk);
    // zlib's crc32 over type and data completes the chunk; no image data or end chunk follows, so
    // a reader can learn the size without any pixels.
    Be32(Png, static_cast<quint32>(crc32(0, reinterpret_cast<const Bytef*>(Chunk.constData()), Chunk.size())));
    return Png;
}

// Opens the built-in menu the way a right click does and returns it prepared.
TPopupMenu* OpenMenu(TvImageZoom* Z)
{
    // A mouse context-menu event at (5, 5), carrying its global position as well, is what a right
    // click delivers.
    QContextMenuEvent E(QContextMenuEvent::Mouse, QPoint(5, 5), Z->Widget()->mapToGlobal(QPoint(5, 5)));
    QCoreApplication::sendEvent(Z->Widget(), &E);
    TPopupMenu* M = Z->BuiltInMenu();
    // The menu is closed again, so the test continues with its items set up but nothing left on
    // screen.
    M->Menu()->close();
    return M;
}

} // namespace

TEST(TvImageZoom, GeometryFollowsPictureAndControlSize)
{
    // One row per geometry: picture size, turn, the seven settings applied in the order below, and
    // the expected zoom, drawn size, offset and scroll bars for a 210-pixel control.
    struct Case {
        const char* Name;
        int W, H;
        TRotateType Rotate;
        int Zoom;
        bool Reduce, Enlarge, Stretch, Lock, ScrollBar;
        double InternalZoom;
        TSize DstSize;
        TPoint DstOffset;
        TTypeScrollbar Bars;
        bool CanDragSrcSize; // the visible part is smaller than the picture
    };
    // The client side that is left when both bars are shown.
    const int C = 210 - BarSize();
    // Worked rows: 1000 x 500 fitted gives 210 / 1000 = 21 %, drawn 210 x 105 and centred at (210
    // - 105) / 2 = 52; 300 x 200 turned is 200 x 300, fitted at 70 % to 140 x 210 at x = 35; 50 x
    // 25 kept at 100 % sits at (80, 92), the half pixel dropped; at 200 % it is 100 x 50 at (55,
    // 80). With the zoom locked the shown zoom stays 100 although Zoom is 50.
    const Case Cases[] = {
        {"fit wide picture", 1000, 500, rt0, 100, true, true, false, false, false, 21, {210, 105}, {0, 52}, tsNone, false},
        {"full size with scroll bars", 1000, 500, rt0, 100, false, false, false, false, true, 100, {C, C}, {0, 0}, tsBoth, true},
        {"turned picture fits", 300, 200, rt090, 100, true, true, false, false, false, 70, {140, 210}, {35, 0}, tsNone, false},
        {"stretched", 100, 50, rt0, 100, false, false, true, false, false, 100, {210, 210}, {0, 0}, tsNone, false},
        {"locked zoom ignores fit", 1000, 500, rt0, 50, true, true, false, true, false, 100, {210, 210}, {0, 0}, tsNone, true},
        {"small picture enlarged", 50, 25, rt0, 100, false, true, false, false, false, 420, {210, 105}, {0, 52}, tsNone, false},
        {"small picture kept by reduce", 50, 25, rt0, 100, true, false, false, false, false, 100, {50, 25}, {80, 92}, tsNone, false},
        {"zoomed small picture centred", 50, 25, rt0, 200, false, false, false, false, false, 200, {100, 50}, {55, 80}, tsNone, false},
        {"tall picture scrolls one way", 100, 400, rt0, 100, false, false, false, false, true, 100, {100, C}, {(C - 100) / 2, 0}, tsBoth, true},
        {"large picture without bars", 1000, 500, rt0, 100, false, false, false, false, false, 100, {210, 210}, {0, 0}, tsNone, true},
        {"turned half turn", 300, 200, rt180, 50, false, false, false, false, false, 50, {150, 100}, {30, 55}, tsNone, false},
    };
    // A fresh control per case, so no setting carries over from one row to the next.
    for (const Case& K : Cases) {
        TZoomFixture F(K.W, K.H);
        TvImageZoom* Z = F.Z;
        Z->SetRotateType(K.Rotate);
        Z->SetZoom(K.Zoom);
        Z->SetReduceToFit(K.Reduce);
        Z->SetEnlargeToFit(K.Enlarge);
        Z->SetStretch(K.Stretch);
        Z->SetLockOriginalZoom(K.Lock);
        Z->SetScrollBar(K.ScrollBar);
        // Read once after all the settings, so it reflects their combination.
        const TScaleInfo SI = Z->ScaleInfo();
        EXPECT_DOUBLE_EQ(Z->InternalZoom(), K.InternalZoom) << K.Name;
        EXPECT_EQ(SI.DstSize, K.DstSize) << K.Name;
        EXPECT_EQ(SI.DstOffset, K.DstOffset) << K.Name;
        EXPECT_EQ(Z->TypeScrollBar(), K.Bars) << K.Name;
        EXPECT_EQ(Z->HorzScrollBar()->isVisibleTo(Z->Widget()), K.Bars == tsBoth) << K.Name;
        // A quarter turn swaps the sides; dragging is possible when the visible source part is
        // smaller than the turned picture on either side.
        const TSize Rotated = K.Rotate == rt090 || K.Rotate == rt270 ? TSize {K.H, K.W} : TSize {K.W, K.H};
        EXPECT_EQ(SI.SrcSize.cx < Rotated.cx || SI.SrcSize.cy < Rotated.cy, K.CanDragSrcSize) << K.Name;
        // Shown bars take their width off the client rectangle.
        const int Shown = K.Bars == tsBoth ? 210 - BarSize() : 210;
        EXPECT_EQ(Z->ClientRect(), Rect(0, 0, Shown, Shown)) << K.Name;
    }
}

TEST(TvImageZoom, ScrollBarsCoverTheRotatedPictureAndClampTheOffset)
{
    // An unturned and a quarter-turned picture, to check that the bars use the sides as shown.
    for (TRotateType Rotate : {rt0, rt090}) {
        TZoomFixture F(1000, 500);
        F.Z->SetRotateType(Rotate);
        F.Z->SetScrollBar(true);
        const int C = 210 - BarSize();
        const TSize Rotated = Rotate == rt0 ? TSize {1000, 500} : TSize {500, 1000};
        // The range ends where the last client-wide page shows the picture's far edge: 1000 - C
        // across for the unturned picture, 500 - C for the turned one.
        EXPECT_EQ(F.Z->HorzScrollBar()->maximum(), Rotated.cx - C);
        EXPECT_EQ(F.Z->VertScrollBar()->maximum(), Rotated.cy - C);
        EXPECT_EQ(F.Z->HorzScrollBar()->pageStep(), C);
        // An offset beyond both ends is clamped: x to the bar maximum and the negative y to 0, and
        // the bar follows.
        F.Z->SetZoomOffset({5000, -20});
        EXPECT_EQ(F.Z->ZoomOffset(), Point(Rotated.cx - C, 0));
        EXPECT_EQ(F.Z->HorzScrollBar()->value(), Rotated.cx - C);
    }
}

TEST(TvImageZoom, ClickingTheScrollBarTroughPagesByHalfTheClientWidth)
{
    TZoomFixture F(1000, 500);
    F.Z->SetScrollBar(true);
    QScrollBar* Bar = F.Z->HorzScrollBar();
    const int C = 210 - BarSize();
    // A click just left of the right end of the bar lands in the trough, which pages by half the
    // client width, C / 2.
    QTest::mouseClick(Bar, Qt::LeftButton, {}, QPoint(Bar->width() - BarSize() - 4, Bar->height() / 2));
    EXPECT_EQ(F.Z->ZoomOffset().X, C / 2);
    EXPECT_EQ(Bar->value(), C / 2);
    // A click at the very end of the bar steps the offset by a single pixel.
    QTest::mouseClick(Bar, Qt::LeftButton, {}, QPoint(Bar->width() - 2, Bar->height() / 2));
    EXPECT_EQ(F.Z->ZoomOffset().X, C / 2 + 1);
}

TEST(TvImageZoom, DraggingMovesTheOffsetByTheMouseMovementAtTheZoom)
{
    TZoomFixture F(1000, 1000);
    // At 50 % the 1000-pixel picture is 500 pixels on screen, larger than the control, so it can
    // be dragged.
    F.Z->SetZoom(50);
    QWidget* W = F.Z->Widget();
    QTest::mousePress(W, Qt::LeftButton, {}, QPoint(100, 100));
    // The mouse moved by (-20, -10) control pixels; each is two picture pixels at 50 %, so the
    // offset grows by (40, 20).
    QTest::mouseMove(W, QPoint(80, 90));
    EXPECT_EQ(F.Z->ZoomOffset(), Point(40, 20));
    QTest::mouseMove(W, QPoint(-400, -400));
    // 210 pixels of the control show 420 of the picture: the offset stops at 580.
    EXPECT_EQ(F.Z->ZoomOffset(), Point(580, 580));
    // After the release, mouse moves no longer drag.
    QTest::mouseRelease(W, Qt::LeftButton, {}, QPoint(-400, -400));
    QTest::mouseMove(W, QPoint(150, 150));
    EXPECT_EQ(F.Z->ZoomOffset(), Point(580, 580));

    // A picture that fits cannot be dragged.
    F.Z->SetAutoFit(true);
    // With fitting on, the whole picture shows, so the press and move must leave the source offset
    // at the origin.
    QTest::mousePress(W, Qt::LeftButton, {}, QPoint(100, 100));
    QTest::mouseMove(W, QPoint(50, 50));
    QTest::mouseRelease(W, Qt::LeftButton, {}, QPoint(50, 50));
    EXPECT_EQ(F.Z->ScaleInfo().SrcOffset, Point(0, 0));
}

// Sizes beyond the integer at a high zoom: a 25-megapixel-wide picture at 10000 %, and zooms near the integer
// limit. The picture scrolls inside the control, the zoom commands stay within bounds and the control paints.
TEST(TvImageZoom, HugeZoomedSizesStayInsideTheControl)
{
    // Geometry computed directly, without a control: a 25,000,000 x 1 picture at 10000 % would be
    // 2.5 billion pixels wide, beyond INT_MAX.
    TZoomGeometry G;
    G.Rotated = {25000000, 1};
    G.Width = 210;
    G.Height = 210;
    G.ScrollBarSize = BarSize();
    G.Zoom = 10000;
    G.ScrollBar = true;
    TTypeScrollbar Bars = tsNone;
    bool CanDrag = false;
    // Bars and CanDrag start as tsNone and false and are expected to come back set by
    // ComputeScaleInfo.
    const TScaleInfo SI = ComputeScaleInfo(G, EffectiveZoom(G), {0, 0}, Bars, CanDrag);
    EXPECT_EQ(Bars, tsBoth);
    EXPECT_TRUE(CanDrag);
    // The drawn width is limited to the client width, and at 100 screen pixels per picture pixel
    // that is (210 - BarSize) / 100 picture pixels, rounded.
    EXPECT_EQ(SI.DstSize.cx, 210 - BarSize());
    EXPECT_EQ(SI.SrcSize.cx, qRound((210 - BarSize()) / 100.0));

    // A real control with a 2,500,000-pixel-wide picture is tried at zooms near the integer limit.
    TZoomFixture F(2500000, 1);
    F.Z->SetScrollBar(true);
    for (int Zoom : {100000, INT_MAX}) {
        F.Z->SetZoom(Zoom);
        // Zooming in from these zooms must not leave the zoom below half the starting value.
        F.Z->ZoomIn(25, true);
        EXPECT_GE(F.Z->Zoom(), Zoom / 2) << Zoom;
        EXPECT_EQ(F.Z->TypeScrollBar(), tsBoth) << Zoom;
        EXPECT_LE(F.Z->ScaleInfo().DstSize.cx, 210) << Zoom;
        // Painting at these zooms must still produce an image.
        EXPECT_FALSE(F.Grab().isNull()) << Zoom;
    }
}

TEST(TvImageZoom, ZoomCommandsAndFit)
{
    TZoomFixture F(1000, 500);
    TvImageZoom* Z = F.Z;
    int Changes = 0;
    // Counts each notification of a zoom change.
    Z->OnChangeZoom = [&](TObject*) { ++Changes; };
    Z->SetZoom(40);
    EXPECT_EQ(Changes, 1);
    // Steps are percentages of the current zoom: 40 + 25 % = 50, and 50 - 25 % = 37.5, kept as 37.
    Z->ZoomIn(25, false);
    EXPECT_EQ(Z->Zoom(), 50);
    Z->ZoomOut(25, false);
    EXPECT_EQ(Z->Zoom(), 37);
    Z->SetZoom(1);
    // 1 is the lower bound: zooming out from it, or setting 0 or -5, leaves the zoom at 1.
    Z->ZoomOut(25, false);
    EXPECT_EQ(Z->Zoom(), 1);
    Z->SetZoom(0);
    Z->SetZoom(-5);
    EXPECT_EQ(Z->Zoom(), 1);
    Z->SetZoom(100);
    Z->SetZoomOffset({300, 100});
    // Fit resets the offset as well as choosing the fitting zoom, 21 % for 1000 pixels in 210.
    Z->Fit();
    EXPECT_EQ(Z->Zoom(), 21);
    EXPECT_EQ(Z->ZoomOffset(), Point(0, 0));
    // ZoomIn starts from the zoom shown, which fitting may have changed.
    Z->SetAutoFit(true);
    // With fitting on, the set zoom of 300 is not what is shown; the shown zoom stays 21.
    Z->SetZoom(300);
    EXPECT_DOUBLE_EQ(Z->InternalZoom(), 21);
    // The 25 % step is taken from the shown 21 and gives 27.
    Z->ZoomIn(25, false);
    EXPECT_EQ(Z->Zoom(), 27);
}

TEST(TvImageZoom, MoveToCenterCentresTheTurnedPicture)
{
    TZoomFixture F(300, 1000);
    F.Z->SetRotateType(rt090); // 1000 x 300 as shown
    F.Z->MoveToCenter();
    // The turned picture is 1000 x 300 at 100 %; centring puts the offset at half the excess on
    // each side, (395, 45).
    EXPECT_EQ(F.Z->ZoomOffset(), Point((1000 - 210) / 2, (300 - 210) / 2));
}

TEST(TvImageZoom, ControlAndPicturePointsMapBothWays)
{
    TZoomFixture F(1000, 1000);
    F.Z->SetZoom(200);
    // The offset is in picture pixels, and control distances are divided by the zoom.
    F.Z->SetZoomOffset({10, 30});
    EXPECT_EQ(F.Z->Src2Pict({0, 0}), Point(10, 30));
    // (20, 40) in the control is (10 + 20 / 2, 30 + 40 / 2) = (20, 50) in the picture, and the
    // mapping also runs back.
    EXPECT_EQ(F.Z->Src2Pict({20, 40}), Point(20, 50));
    EXPECT_EQ(F.Z->Pict2Src({20, 50}), Point(20, 40));
    F.Z->SetZoom(10); // 100 x 100, centred at (55, 55)
    EXPECT_EQ(F.Z->Src2Pict({55, 55}), Point(0, 0));
    // Picture point (500, 1000) at 10 % is 50 and 100 control pixels past the centred origin (55,
    // 55), giving (105, 155).
    EXPECT_EQ(F.Z->Pict2Src({500, 1000}), Point(105, 155));
    F.Z->Picture()->Assign(nullptr);
    // Without a picture the mapping passes points through unchanged.
    EXPECT_EQ(F.Z->Src2Pict({7, 8}), Point(7, 8));
}

TEST(TvImageZoom, PaintsTheTurnedPictureCentredOverTheBackground)
{
    TZoomFixture F(100, 50);
    TvImageZoom* Z = F.Z;
    Z->SetBackgroundColor(clWhite);
    Z->SetBorderColor(clBlack);
    Z->SetAutoFit(true);
    Z->SetRotateType(rt090); // turned clockwise: the left (red) half on top
    const QImage I = F.Grab();
    // Fitted, the turned 50 x 100 picture scales by 210 / 100 = 2.1 to 105 x 210, centred at x =
    // (210 - 105) / 2 = 52.
    EXPECT_EQ(Z->ScaleInfo().DstOffset, Point(52, 0));
    // Column 0 shows the border colour and x = 20 the background, both left of the picture; at x =
    // 105 the top is red and the bottom blue.
    EXPECT_EQ(I.pixelColor(0, 100), QColor(Qt::black));
    EXPECT_EQ(I.pixelColor(20, 100), QColor(Qt::white));
    EXPECT_EQ(I.pixelColor(105, 50), QColor(Qt::red));
    EXPECT_EQ(I.pixelColor(105, 160), QColor(Qt::blue));
    // Stores the image for inspection.
    SaveShot(I, QStringLiteral("imagezoom_fit_turned"));
}

TEST(TvImageZoom, BackgroundTextIsDrawnAlsoOverAPicture)
{
    TZoomFixture F(400, 400);
    F.Z->SetAutoFit(true);
    // A 20-pixel white font, so the text stands out against the red and blue halves.
    F.Z->Font()->SetHeight(-20);
    F.Z->Font()->SetColor(clWhite);
    const QImage Without = F.Grab();
    F.Z->SetBackgroundText(QStringLiteral("Empty"));
    const QImage With = F.Grab();
    // Counts changed pixels in a band around the middle row, where centred text falls; more than
    // 20 means the text was drawn over the picture.
    int Differ = 0;
    for (int Y = 95; Y < 115; ++Y)
        for (int X = 0; X < 210; ++X)
            Differ += Without.pixel(X, Y) != With.pixel(X, Y) ? 1 : 0;
    EXPECT_GT(Differ, 20);
    F.Z->SetShowBackgroundText(false);
    // Turning the text off must give exactly the image without it.
    EXPECT_EQ(F.Grab(), Without);
}

TEST(TvImageZoom, MenuShowsWhatThePictureAllows)
{
    // Info is the caption of the information item, and Enabled follows the tag order below.
    struct Case {
        const char* Name;
        bool Picture, ReadOnly;
        TImageShowEditor Editor;
        QString Info;
        // Enabled: resolution, editor, zoom in, cut, copy, paste, save, load
        bool Enabled[8];
        bool EditorVisible;
    };
    const Case Cases[] = {
        {"empty", false, false, ieShowModal, "(empty)", {false, false, false, false, false, true, false, true}, true},
        {"picture", true, false, ieShowModal, "BMP: 120 x 80; Zoom: 100%", {true, true, true, true, true, true, true, true}, true},
        {"read-only", true, true, ieNone, "BMP: 120 x 80; Zoom: 100%", {false, true, true, false, true, false, true, false}, false},
    };
    // Tags of the items in the order of Enabled; tag 32 is the information item.
    const int Tags[8] = {21, 22, 12, 1, 2, 3, 5, 4};
    for (const Case& K : Cases) {
        TZoomFixture F(K.Picture ? 120 : 0, 80);
        F.Z->SetReadOnly(K.ReadOnly);
        F.Z->SetShowEditor(K.Editor);
        // The menu is opened first, so the items reflect the current picture and settings.
        OpenMenu(F.Z);
        EXPECT_EQ(F.Z->FindPopupItem(32)->Caption(), K.Info) << K.Name;
        for (int i = 0; i < 8; ++i) {
            // A hidden editor item is checked only for visibility, not for its enabled state.
            if (Tags[i] == 22 && !K.EditorVisible)
                continue;
            EXPECT_EQ(F.Z->FindPopupItem(Tags[i])->Enabled(), K.Enabled[i]) << K.Name << " tag " << Tags[i];
        }
        EXPECT_EQ(F.Z->FindPopupItem(22)->Visible(), K.EditorVisible) << K.Name;
    }
}

TEST(TvImageZoom, PictureInfoNamesTheKindSizeAndShownZoom)
{
    // A 400-pixel control with no picture, filled below from JPEG and PNG graphics.
    TZoomFixture F(0, 0, 400);
    TJPEGImage Jpeg;
    Jpeg.SetImage(SolidImage(800, 600, Qt::green));
    F.Z->Picture()->Assign(&Jpeg);
    F.Z->SetZoom(50);
    EXPECT_EQ(F.Z->PictureInfo(), QStringLiteral("JPG: 800 x 600; Zoom: 50%"));
    TPngImage Png;
    Png.SetImage(SolidImage(10, 20, Qt::green));
    F.Z->Picture()->Assign(&Png);
    // Replacing the graphic changes the kind and the size but keeps the zoom.
    EXPECT_EQ(F.Z->PictureInfo(), QStringLiteral("PNG: 10 x 20; Zoom: 50%"));
    // Forcing the error type makes the info report corruption whatever graphic is held.
    F.Z->ImgGraphicType = gtError;
    EXPECT_EQ(F.Z->PictureInfo(), QStringLiteral("(corrupted)"));
}

TEST(TvImageZoom, MenuCommandsZoomAndFit)
{
    TZoomFixture F(1000, 500);
    F.Z->SetAutoFit(true);
    TPopupMenu* M = OpenMenu(F.Z);
    // Item 11 is checked while fitting is on.
    EXPECT_TRUE(F.Z->FindPopupItem(11)->Checked());
    F.Z->FindPopupItem(12)->Action()->trigger(); // zoom in: 21 -> 27, fitting off
    EXPECT_FALSE(F.Z->AutoFit());
    EXPECT_EQ(F.Z->Zoom(), 27);
    EXPECT_DOUBLE_EQ(F.Z->InternalZoom(), 27);
    // Triggering item 11 again switches fitting back on.
    F.Z->FindPopupItem(11)->Action()->trigger();
    EXPECT_TRUE(F.Z->AutoFit());
    // The built-in menu carries this object name.
    EXPECT_EQ(M->Name(), QStringLiteral("_ImagePopup"));

    // The JPG switch takes its check from SaveInJPG on the first opening, then toggles it.
    TZoomFixture G(10, 10);
    G.Z->SetSaveInJPG(true);
    OpenMenu(G.Z);
    // Item 31 starts checked from SaveInJPG, and each trigger flips the property.
    EXPECT_TRUE(G.Z->FindPopupItem(31)->Checked());
    G.Z->FindPopupItem(31)->Action()->trigger();
    EXPECT_FALSE(G.Z->SaveInJPG());
    G.Z->FindPopupItem(31)->Action()->trigger();
    EXPECT_TRUE(G.Z->SaveInJPG());
}

TEST(TvImageZoom, ReadOnlyRefusesEveryChangeOfThePicture)
{
    // The scripted service records every dialog, so the final check proves that none was shown.
    TScriptedDialogService Dlg;
    TZoomFixture F(120, 80);
    F.Z->SetReadOnly(true);
    // Each change is refused with false, including loading a missing file and resizing to 50 %.
    EXPECT_FALSE(F.Z->CutImageToClipboard());
    EXPECT_FALSE(F.Z->PasteImageFromClipboard());
    EXPECT_FALSE(F.Z->LoadFromFile(QStringLiteral("/nonexistent.png")));
    EXPECT_FALSE(F.Z->ResizePic(50));
    // The picture keeps its width after all the refusals.
    EXPECT_EQ(F.Z->Picture()->Width(), 120);
    EXPECT_TRUE(Dlg.Shown().empty());
}

TEST(TvImageZoom, CopyPasteCutThroughTheClipboard)
{
    TZoomFixture A(60, 40);
    // A holds a 60 x 40 picture and B none.
    TZoomFixture B(0, 0);
    ASSERT_TRUE(A.Z->CopyImageToClipboard());
    ASSERT_TRUE(B.Z->PasteImageFromClipboard());
    // Both are compared as RGB32, so only the pixels count, not the stored format.
    EXPECT_EQ(B.Z->Picture()->Graphic()->ToImage().convertToFormat(QImage::Format_RGB32),
              A.Z->Picture()->Graphic()->ToImage().convertToFormat(QImage::Format_RGB32));
    // A pasted picture is reported as BMP.
    EXPECT_EQ(B.Z->PictureInfo(), QStringLiteral("BMP: 60 x 40; Zoom: 100%"));
    ASSERT_TRUE(A.Z->CutImageToClipboard());
    // Cutting both copies and empties the picture, and resets the graphic type.
    EXPECT_EQ(A.Z->Picture()->Graphic(), nullptr);
    EXPECT_EQ(A.Z->ImgGraphicType, gtNone);
    // With an empty clipboard the paste fails, and A, now empty, has nothing to copy.
    QGuiApplication::clipboard()->clear();
    EXPECT_FALSE(A.Z->PasteImageFromClipboard());
    EXPECT_FALSE(A.Z->CopyImageToClipboard());
}

TEST(TvImageZoom, ResizePicAsksForAPercentageWithinBounds)
{
    TScriptedDialogService Dlg;
    // Queues an answer that types Text into the first edit of the dialog's form.
    auto Type = [&Dlg](const QString& Text) {
        TScriptedDialogService::TAnswer A;
        A.Act = [Text](TForm& F) { F.findChildren<TEdit*>().at(0)->SetText(Text); };
        Dlg.Answer(A);
    };
    TZoomFixture F(100, 80);
    for (const char* Refused : {"0", "501"}) {
        Type(QString::fromLatin1(Refused));
        // With 0 as the argument ResizePic asks through the dialog; 0 and 501 are refused, and the
        // picture keeps its width.
        EXPECT_FALSE(F.Z->ResizePic(0)) << Refused;
        EXPECT_EQ(F.Z->Picture()->Width(), 100) << Refused;
    }
    // A cancelled dialog also refuses.
    Dlg.Answer(mrCancel);
    EXPECT_FALSE(F.Z->ResizePic(0));
    Type(QStringLiteral("50"));
    OpenMenu(F.Z);
    // The menu's resolution item asks the same way; 50 % turns 100 x 80 into 50 x 40.
    F.Z->FindPopupItem(21)->Action()->trigger();
    EXPECT_EQ(F.Z->Picture()->Width(), 50);
    EXPECT_EQ(F.Z->Picture()->Height(), 40);
    EXPECT_EQ(F.Z->PictureInfo(), QStringLiteral("BMP: 50 x 40; Zoom: 100%"));
    EXPECT_EQ(Dlg.Shown().back().Caption, QStringLiteral("Input"));
}

TEST(TvImageZoom, ResizeToNothingOrToGigapixelsIsRefusedWithAMessage)
{
    TScriptedDialogService Dlg;
    TZoomFixture F(1000, 10);
    // 1 % of 1000 x 10 gives 10 x 0; the empty result is refused with one error message.
    EXPECT_FALSE(F.Z->ResizePic(1)); // 10 x 0
    EXPECT_EQ(F.Z->Picture()->Height(), 10);
    ASSERT_EQ(Dlg.Shown().size(), 1u);
    EXPECT_EQ(Dlg.Shown()[0].Caption, QStringLiteral("Change resolution"));
    EXPECT_EQ(Dlg.Shown()[0].DlgType, mtError);
    SetBitmapPicture(F.Z->Picture(), SolidImage(5000, 5000, Qt::gray));
    // 500 % of 5000 x 5000 is 25000 x 25000, 625 million pixels, which is refused with a second
    // message.
    EXPECT_FALSE(F.Z->ResizePic(500)); // 625 million pixels
    EXPECT_EQ(F.Z->Picture()->Width(), 5000);
    EXPECT_EQ(Dlg.Shown().size(), 2u);
}

TEST(TvImageZoom, FilesLoadAndSaveAndDamagedFilesAreRefused)
{
    TScriptedDialogService Dlg;
    QTemporaryDir Dir;
    TZoomFixture F(64, 32);
    const QString Png = Dir.filePath(QStringLiteral("pic.png"));
    // Saving under a .png name records the type as PNG and remembers the file name.
    ASSERT_TRUE(F.Z->SaveAsFile(Png));
    EXPECT_EQ(F.Z->ImgGraphicType, gtPNG);
    EXPECT_EQ(F.Z->LastFileName, Png);

    TZoomFixture G(10, 10);
    // Loading replaces G's 10 x 10 picture.
    ASSERT_TRUE(G.Z->LoadFromFile(Png));
    EXPECT_EQ(G.Z->PictureInfo(), QStringLiteral("PNG: 64 x 32; Zoom: 100%"));

    const QString Bad = Dir.filePath(QStringLiteral("bad.jpg"));
    QFile File(Bad);
    ASSERT_TRUE(File.open(QIODevice::WriteOnly));
    // A file that starts like a JPEG but is cut short.
    File.write(QByteArray("\xFF\xD8\xFF\xE0 truncated", 15));
    File.close();
    // The failed load leaves the previous picture and type and shows one message captioned
    // Picture.
    EXPECT_FALSE(G.Z->LoadFromFile(Bad));
    EXPECT_EQ(G.Z->Picture()->Width(), 64);
    EXPECT_EQ(G.Z->ImgGraphicType, gtPNG);
    ASSERT_EQ(Dlg.Shown().size(), 1u);
    EXPECT_EQ(Dlg.Shown().back().Caption, QStringLiteral("Picture"));

    // A picture that says it is 60000 x 60000 pixels is refused before its pixels are allocated.
    const QString Huge = Dir.filePath(QStringLiteral("huge.png"));
    QFile HugeFile(Huge);
    ASSERT_TRUE(HugeFile.open(QIODevice::WriteOnly));
    HugeFile.write(PngHeaderOnly(60000, 60000));
    HugeFile.close();
    // Refused with a second message; the picture is still 64 wide.
    EXPECT_FALSE(G.Z->LoadFromFile(Huge));
    EXPECT_EQ(G.Z->Picture()->Width(), 64);
    EXPECT_EQ(Dlg.Shown().size(), 2u);

    // The menu's save asks for a name; a cancelled dialog changes nothing.
    Dlg.Answer(mrCancel);
    OpenMenu(G.Z);
    // Item 5 opens a file dialog in save mode, and the queued cancel ends it.
    G.Z->FindPopupItem(5)->Action()->trigger();
    EXPECT_EQ(Dlg.Shown().back().Kind, TScriptedDialogService::dkFile);
    EXPECT_TRUE(Dlg.Shown().back().File.Save);
}

TEST(TvImageZoom, BackgroundColourStopsTakingTheParentsColour)
{
    TZoomFixture F(0, 0);
    F.Z->SetParentColor(true);
    // Setting a background colour turns off taking the parent's colour, and the control paints
    // yellow.
    F.Z->SetBackgroundColor(clYellow);
    EXPECT_FALSE(F.Z->ParentColor());
    EXPECT_EQ(F.Grab().pixelColor(100, 100), QColor(Qt::yellow));
    // Turning the parent's colour back on clears the own colour to clNone.
    F.Z->SetParentColor(true);
    EXPECT_EQ(F.Z->BackgroundColor(), clNone);
}

TEST(TvImageZoom, IsBuiltFromAFormDescriptionAndAnnouncesItself)
{
    std::vector<int> Events;
    // The global hook records event ids only from image zoom controls, so events of the form
    // itself do not count.
    VelmoCompConfig.Global_OnVelmoCompGeneralEvent = [&](TObject* Sender, int Id, TObject*, TObject*, QVariant&) {
        if (dynamic_cast<TvImageZoom*>(Sender))
            Events.push_back(Id);
    };
    TForm Form;
    // Reading the description creates the control and applies each listed property.
    ReadFormText(&Form,
                 QStringLiteral("object F: TForm\n"
                                "  object Img: TvImageZoom\n"
                                "    Left = 0\n    Top = 0\n    Width = 300\n    Height = 200\n"
                                "    Zoom = 50\n    ScrollBar = True\n    RotateType = rt090\n"
                                "    ShowEditor = ieNone\n    SaveInJPG = False\n    BackgroundColor = clBtnFace\n"
                                "  end\n"
                                "end\n"),
                 QStringLiteral("test.form"), TFormBindings());
    // Cleared before Events goes out of scope, because the hook captures it by reference.
    VelmoCompConfig.Global_OnVelmoCompGeneralEvent = nullptr;
    auto* Img = dynamic_cast<TvImageZoom*>(Form.FindComponent(QStringLiteral("Img")));
    ASSERT_NE(Img, nullptr);
    EXPECT_EQ(Img->Zoom(), 50);
    EXPECT_TRUE(Img->ScrollBar());
    EXPECT_EQ(Img->RotateType(), rt090);
    EXPECT_EQ(Img->ShowEditor(), ieNone);
    EXPECT_EQ(Img->BackgroundColor(), clBtnFace);
    // Exactly two announcements, creation and then loading, in that order.
    EXPECT_EQ(Events, (std::vector<int> {gevComponentCreated, gevComponentLoaded}));
}

TEST(TvImageZoom, RendersZoomedWithScrollBars)
{
    TZoomFixture F(0, 0, 260);
    // A house on the landscape, so that the zoom shows.
    QImage Photo = LandscapeImage(900, 600);
    {
        // Draws a house onto the landscape, so the zoomed part has distinct shapes.
        QPainter P(&Photo);
        P.setRenderHint(QPainter::Antialiasing);
        P.setPen(Qt::NoPen);
        P.setBrush(QColor(180, 70, 50));
        P.drawRect(420, 380, 120, 90);
        P.setBrush(QColor(120, 40, 30));
        P.drawPolygon(QPolygon({QPoint(405, 380), QPoint(480, 320), QPoint(555, 380)}));
        P.setBrush(QColor(250, 240, 200));
        P.drawRect(445, 400, 30, 25);
    }
    SetBitmapPicture(F.Z->Picture(), Photo);
    F.Z->SetScrollBar(true);
    // At 150 % the 900 x 600 picture is 1350 x 900, larger than the 260-pixel control, so bars
    // show and centring moves the offset past 0.
    F.Z->SetZoom(150);
    F.Z->MoveToCenter();
    const QImage I = F.Grab();
    EXPECT_TRUE(F.Z->HorzScrollBar()->isVisibleTo(F.Z->Widget()));
    EXPECT_GT(F.Z->ZoomOffset().X, 0);
    SaveShot(I, QStringLiteral("imagezoom_zoomed"));
}
