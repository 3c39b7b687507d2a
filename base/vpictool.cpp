/*
 * Draws, converts, stores and loads pictures, and keeps a table of named colours. The colour
 * routines all read ColorTable by index, with each name loaded from a resource text on every call.
 * The drawing and transforming routines copy a picture into a TBitmap first, through BitmapCopy
 * and PictureToBitmap, and work on that copy. The storing routines encode through EncodePicture
 * into a field, a stream or a file. Failures of encoding and writing, and of reading when asked,
 * are reported through ShowFailure, and the routine returns gtNone or gtError; only a file that
 * cannot be created throws to the caller. A successful file load, and any save whose file opened,
 * remember the file name in the configuration.
 */
#include "base/vpictool.h"

#include "base/vDialogsEx.h"
#include "base/vdlg.h"
#include "base/vstring.h"
#include "platform/db/Fields.h"
#include "platform/rtl/Classes.h"
#include "platform/rtl/Streams.h"
#include "platform/rtl/SysUtils.h"
#include "platform/vcl/Controls.h"
#include "platform/vcl/ImgList.h"
#include "platform/vcl/Jpeg.h"
#include "platform/vcl/PngImage.h"

#include <QFileInfo>
#include <QIcon>
#include <QPixmap>
#include <QSaveFile>
#include <QThread>
#include <cmath>

namespace {

// One row of the colour table: the colour value and the resource texts of its identifier name and
// of its name for display.
struct TColorRow {
    TColor Color;
    TResText IdentName;
    TResText DisplayName;
};

// Indices 0 to 15 hold the basic colours, 16 to 19 the extended ones, and 20 the custom entry with
// clNone. FillColorList filters by these indices, and the indices stored with its items point into
// this order.
const TColorRow ColorTable[ColorTableCount] = {
    {0x000000, TResText::ColorBlackIdent, TResText::ColorBlackDisplay},
    {0x000080, TResText::ColorMaroonIdent, TResText::ColorMaroonDisplay},
    {0x008000, TResText::ColorGreenIdent, TResText::ColorGreenDisplay},
    {0x008080, TResText::ColorOliveIdent, TResText::ColorOliveDisplay},
    {0x800000, TResText::ColorNavyIdent, TResText::ColorNavyDisplay},
    {0x800080, TResText::ColorPurpleIdent, TResText::ColorPurpleDisplay},
    {0x808000, TResText::ColorTealIdent, TResText::ColorTealDisplay},
    {0x808080, TResText::ColorGrayIdent, TResText::ColorGrayDisplay},
    {0xC0C0C0, TResText::ColorSilverIdent, TResText::ColorSilverDisplay},
    {0x0000FF, TResText::ColorRedIdent, TResText::ColorRedDisplay},
    {0x00FF00, TResText::ColorLimeIdent, TResText::ColorLimeDisplay},
    {0x00FFFF, TResText::ColorYellowIdent, TResText::ColorYellowDisplay},
    {0xFF0000, TResText::ColorBlueIdent, TResText::ColorBlueDisplay},
    {0xFF00FF, TResText::ColorFuchsiaIdent, TResText::ColorFuchsiaDisplay},
    {0xFFFF00, TResText::ColorAquaIdent, TResText::ColorAquaDisplay},
    {0xFFFFFF, TResText::ColorWhiteIdent, TResText::ColorWhiteDisplay},
    {0xC0DCC0, TResText::ColorMoneyGreenIdent, TResText::ColorMoneyGreenDisplay},
    {0xF0CAA6, TResText::ColorSkyBlueIdent, TResText::ColorSkyBlueDisplay},
    {0xF0FBFF, TResText::ColorCreamIdent, TResText::ColorCreamDisplay},
    {0xA4A0A0, TResText::ColorMedGrayIdent, TResText::ColorMedGrayDisplay},
    {clNone, TResText::ColorCustomIdent, TResText::ColorCustomDisplay},
};

// The topic lives until the box closes, so the report is captioned "Picture" and has no title of
// its own.
void ShowFailure(const std::exception& E)
{
    const TvDlgTopic Topic(QStringLiteral("Picture"));
    ShowExceptionDlg(QString(), E, false);
}

// Img with the pixels of Color made fully transparent.
QImage WithoutColor(const QImage& Source, TColor Color)
{
    // The image is converted to ARGB32 so that the alpha channel can be written. The comparison
    // masks off alpha, so only red, green and blue must match the key. A matching pixel is set to
    // 0, which is fully transparent.
    QImage Img = Source.convertToFormat(QImage::Format_ARGB32);
    const QRgb Key = ColorToQColor(Color).rgb() & 0xFFFFFF;
    for (int y = 0; y < Img.height(); ++y)
        for (int x = 0; x < Img.width(); ++x)
            if ((Img.pixel(x, y) & 0xFFFFFF) == Key)
                Img.setPixel(x, y, 0);
    return Img;
}

// The caller owns the new bitmap. A picture without a graphic gives an empty bitmap.
std::unique_ptr<TBitmap> BitmapCopy(const TPicture* Picture)
{
    auto B = std::make_unique<TBitmap>();
    PictureToBitmap(B.get(), Picture);
    return B;
}

// Encodes Picture as the bytes of GraphicType. JPEG and PNG first take the graphic as it is, and
// use a bitmap copy when that Assign throws. EMF and other types keep the graphic's own encoding
// when it can save itself, else use the bitmap encoding. gtNone and gtError end in
// EInvalidGraphic.
QByteArray EncodePicture(const TPicture* Picture, TvGraphicType GraphicType, int JPEGQuality)
{
    const TGraphic* G = Picture->Graphic();
    switch (GraphicType) {
    case gtBMP: {
        TBitmap B;
        PictureToBitmap(&B, Picture);
        return B.SaveToBytes();
    }
    case gtJPG: {
        TJPEGImage J;
        try {
            J.Assign(G);
        } catch (const Exception&) {
            J.Assign(BitmapCopy(Picture).get());
        }
        J.SetCompressionQuality(JPEGQuality);
        // At quality 100 the image is stored without calling Compress; any other quality
        // compresses first.
        if (JPEGQuality != 100)
            J.Compress();
        return J.SaveToBytes();
    }
    case gtPNG: {
        TPngImage P;
        try {
            P.Assign(G);
        } catch (const Exception&) {
            P.Assign(BitmapCopy(Picture).get());
        }
        return P.SaveToBytes();
    }
    case gtEMF:
    case gtOther:
        try {
            // A null graphic or a failing save falls through to the bitmap copy, which is an empty
            // bitmap when there is no graphic.
            if (G)
                return G->SaveToBytes();
        } catch (const Exception&) {
        }
        return BitmapCopy(Picture)->SaveToBytes();
    case gtNone:
    case gtError: break;
    }
    throw EInvalidGraphic(LoadResString(TResText::BadPictureFormat));
}

} // namespace

// ---- colour table

int FillColorList(TStrings* Items, bool AddExtended, bool AddCustom, bool DisplayNames)
{
    // Each item's object is the table index cast to a pointer, not an object, so the caller turns
    // it back into an index for ColorByIndex. With neither flag, rows 16 to 20 are skipped and 16
    // items result.
    Items->Clear();
    for (int i = 0; i < ColorTableCount; ++i) {
        if ((i >= 16 && i <= 19 && !AddExtended) || (i == 20 && !AddCustom))
            continue;
        Items->AddObject(ColorNameByIndex(i, DisplayNames), reinterpret_cast<TObject*>(static_cast<intptr_t>(i)));
    }
    return Items->Count();
}

TColor ColorByIndex(int Index)
{
    // An index out of range gives clNone, the same value the custom row holds.
    return Index >= 0 && Index < ColorTableCount ? ColorTable[Index].Color : clNone;
}

QString ColorNameByIndex(int Index, bool DisplayName)
{
    if (Index < 0 || Index >= ColorTableCount)
        return {};
    return LoadResString(DisplayName ? ColorTable[Index].DisplayName : ColorTable[Index].IdentName);
}

// Returns the first row holding Color. clNone finds the custom row, 20. A colour outside the table
// gives -1.
int IndexOfColor(TColor Color)
{
    for (int i = 0; i < ColorTableCount; ++i)
        if (ColorTable[i].Color == Color)
            return i;
    return -1;
}

int IndexOfColorName(const QString& Name)
{
    // For each row, both names are compared without regard to case, the identifier name before the
    // display name; the first matching row wins.
    for (int i = 0; i < ColorTableCount; ++i)
        if (SameText(ColorNameByIndex(i, false), Name) || SameText(ColorNameByIndex(i, true), Name))
            return i;
    return -1;
}

QString ColorToName(TColor Color, bool DisplayName)
{
    const int Index = IndexOfColor(Color);
    if (Index >= 0)
        return ColorNameByIndex(Index, DisplayName);
    // A colour outside the table is written as "$" and eight upper-case hex digits of ColorToRGB.
    // For example, a ColorToRGB of 0x00123456 gives "$00123456".
    return u'$' + QStringLiteral("%1").arg(static_cast<quint32>(ColorToRGB(Color)), 8, 16, QLatin1Char('0')).toUpper();
}

TColor NameToColor(const QString& Name)
{
    // Lookup runs in three steps: table names, then "cl" identifiers, then an integer read by
    // TryStrToInt. A name none of them accepts gives clNone.
    const int Index = IndexOfColorName(Name);
    if (Index >= 0)
        return ColorTable[Index].Color;
    // Definitions written with the class library's colour identifiers ("clRed", "clBtnFace") keep their colours.
    TColor Ident = clNone;
    if (Name.startsWith(QLatin1String("cl"), Qt::CaseInsensitive) && IdentToColor(Name.trimmed(), Ident))
        return Ident;
    int V = 0;
    return TryStrToInt(Name, V) ? V : clNone;
}

// ---- drawing

void SetFontEscapement(TFont* Font, int Angle)
{
    Font->SetOrientation(Angle);
}

void AdjustRectToOrientation(TCanvas* Canvas, TRect& Rect)
{
    // Only a canvas that can draw has a painter to ask. Otherwise, and for a left-to-right
    // painter, Rect is left as it was.
    const QPainter* P = Canvas->CanDraw() ? Canvas->Painter() : nullptr;
    if (P && P->layoutDirection() == Qt::RightToLeft)
        std::swap(Rect.Left, Rect.Right);
}

void DrawFrame(TCanvas* Canvas, const TRect& Rect, TColor Color)
{
    TRect R = Rect;
    AdjustRectToOrientation(Canvas, R);
    // The frame is drawn in the brush colour, so Color goes on the brush for FrameRect and the
    // previous colour is put back afterwards. With clNone the brush's current colour is used.
    const TColor Old = Canvas->Brush()->Color();
    if (Color != clNone)
        Canvas->Brush()->SetColor(Color);
    Canvas->FrameRect(R);
    Canvas->Brush()->SetColor(Old);
}

void DrawFocusFrame(TCanvas* Canvas, const TRect& Rect)
{
    TRect R = Rect;
    AdjustRectToOrientation(Canvas, R);
    Canvas->DrawFocusRect(R);
}

void DrawGradient(TCanvas* Canvas, const TRect& Rect, TColor StartColor, TColor EndColor, bool Vertical)
{
    GradientFillCanvas(Canvas, StartColor, EndColor, Rect, Vertical ? gdVertical : gdHorizontal);
}

void DrawGradientHorz(TCanvas* Canvas, const TRect& Rect, TColor StartColor, TColor EndColor)
{
    DrawGradient(Canvas, Rect, StartColor, EndColor, false);
}

// Shrinks the longer side to the shorter one, keeping the square centred. For a 100 by 40 rect,
// Left moves 30 to the right and the width becomes 40.
void CenterSquareRect(TRect& Rect)
{
    const int W = Rect.Width();
    const int H = Rect.Height();
    if (H < W) {
        Rect.Left += (W - H) / 2;
        Rect.Right = Rect.Left + H;
    } else if (H > W) {
        Rect.Top += (H - W) / 2;
        Rect.Bottom = Rect.Top + W;
    }
}

// Clamps Value to the range and returns its ratio, which is 0 when MinValue equals MaxValue. The
// bar fills that share of Rect inset by one pixel. For example, Rect 102 wide, range 0 to 100 and
// Value 25 give ratio 0.25 and a bar from Left+1 to Left+26. A ratio of 0 draws nothing.
double DrawDataBar(TCanvas* Canvas, const TRect& Rect, TColor BarColor, double Value, double MinValue,
                   double MaxValue, TColor BarEndColor)
{
    // These defaults are the values of the table's SkyBlue and White rows.
    if (BarColor == clNone)
        BarColor = 0xF0CAA6;
    if (BarEndColor == clNone)
        BarEndColor = 0xFFFFFF;
    double V = std::max(Value, MinValue);
    V = std::min(V, MaxValue);
    const double Ratio = MinValue == MaxValue ? 0 : (V - MinValue) / (MaxValue - MinValue);
    if (Ratio > 0) {
        TRect R = Rect;
        InflateRect(R, -1, -1);
        R.Right = R.Left + static_cast<int>(Round((R.Right - R.Left) * Ratio));
        Canvas->Brush()->SetStyle(bsSolid);
        Canvas->Brush()->SetColor(BarColor);
        // Different end colours draw a gradient framed in the bar colour; equal ones a plain fill.
        if (BarEndColor != BarColor) {
            DrawGradientHorz(Canvas, R, BarColor, BarEndColor);
            DrawFrame(Canvas, R, BarColor);
        } else {
            Canvas->FillRect(R);
        }
    }
    return Ratio;
}

// Draws MaxValue cells, of which the first Value are in the active colour. The progress bar and
// the pie are drawn whole when i is 1. A MaxValue below 1 draws nothing. The brush style is left
// at bsClear.
void DrawStatusBar(TCanvas* Canvas, const TRect& Rect, int Value, int MaxValue, TvStatusBarType BarType,
                   TColor InactiveColor, TColor ActiveColor)
{
    // These defaults are the values of the table's Silver and Teal rows.
    if (InactiveColor == clNone)
        InactiveColor = 0xC0C0C0;
    if (ActiveColor == clNone)
        ActiveColor = 0x808000;
    TRect R = Rect;
    InflateRect(R, -1, -1);
    const int W = R.Width();
    const int H = R.Height();
    Canvas->Brush()->SetStyle(bsSolid);
    if (MaxValue >= 1) {
        const int N = Value;
        for (int i = 1; i <= MaxValue; ++i) {
            Canvas->Brush()->SetColor(i <= N ? ActiveColor : InactiveColor);
            Canvas->Pen()->SetColor(InactiveColor);
            // Each cell gets an equal whole share of the width. With W 50 and MaxValue 5, Step is
            // 10, and cell 3 starts at R.Left+21.
            const int Step = W / MaxValue;
            const int L = R.Left + 1 + Step * (i - 1);
            switch (BarType) {
            case sbtProgressBar:
                if (i == 1) {
                    // N is clamped to the range before the split. With W 100, N 3 and MaxValue 4,
                    // the active part ends at R.Left+75.
                    const int Split = R.Left + static_cast<int>(Round(double(W) * std::clamp(N, 0, MaxValue) / MaxValue));
                    Canvas->Brush()->SetColor(ActiveColor);
                    Canvas->FillRect(TRect {R.Left, R.Top, Split, R.Bottom});
                    Canvas->Brush()->SetColor(InactiveColor);
                    Canvas->FillRect(TRect {Split, R.Top, R.Right, R.Bottom});
                    DrawFrame(Canvas, R, InactiveColor);
                }
                break;
            case sbtDots: Canvas->FillRect(TRect {L, R.Top + 1, L + Step - 3, R.Bottom - 1}); break;
            case sbtCircles: {
                TRect C {L, R.Top + 1, L + Step - 2, R.Bottom - 1};
                CenterSquareRect(C);
                Canvas->Ellipse(C);
                break;
            }
            case sbtEllipses: Canvas->Ellipse(TRect {L, R.Top + 1, L + Step - 3, R.Bottom - 1}); break;
            case sbtSignalStrength: {
                // The bars are 2 pixels wide, 3 apart, centred, and bar i is H*i/MaxValue high.
                // With W 40 and MaxValue 4, the first bar starts at R.Left+14.
                const int B = R.Left + (W - 3 * MaxValue) / 2 + 3 * (i - 1);
                Canvas->FillRect(TRect {B, R.Bottom - (H * i) / MaxValue, B + 2, R.Bottom});
                break;
            }
            case sbtPie:
                if (i == 1) {
                    TRect S = R;
                    CenterSquareRect(S);
                    const double Radius = S.Width() / 2.0;
                    // Unless the pie is full, an inactive circle is drawn first and the active
                    // slice over it.
                    if (N < MaxValue) {
                        Canvas->Brush()->SetColor(InactiveColor);
                        Canvas->Ellipse(S);
                    }
                    Canvas->Brush()->SetColor(ActiveColor);
                    if (N >= MaxValue) {
                        Canvas->Ellipse(S);
                    } else if (N > 0) {
                        // The angle is measured from the top, so N=1 of 4 gives Theta 0, the point
                        // at the right middle, a quarter turn from the top.
                        const double Theta = 2 * M_PI * N / MaxValue - M_PI / 2;
                        const int PX = static_cast<int>(Round(S.Left + Radius + Radius * std::cos(Theta)));
                        const int PY = static_cast<int>(Round(S.Top + Radius + Radius * std::sin(Theta)));
                        // Pie runs counter-clockwise: from P back to the top is clockwise from the top to P.
                        Canvas->Pie(S.Left, S.Top, S.Right, S.Bottom, PX, PY, S.Left + S.Width() / 2, S.Top);
                    }
                }
                break;
            }
        }
    }
    Canvas->Brush()->SetStyle(bsClear);
}

// Moves Control to NewBounds in ten equal steps, repainting and sleeping 10 ms after each, so the
// calling thread is held for about 100 ms. The tenth step lands on NewBounds itself.
void AnimateBounds(TControl* Control, const TRect& NewBounds)
{
    const TRect Old = Control->BoundsRect();
    const double SL = (NewBounds.Left - Old.Left) / 10.0, ST = (NewBounds.Top - Old.Top) / 10.0;
    const double SR = (NewBounds.Right - Old.Right) / 10.0, SB = (NewBounds.Bottom - Old.Bottom) / 10.0;
    for (int k = 1; k <= 10; ++k) {
        const TRect R {static_cast<int>(Round(Old.Left + k * SL)), static_cast<int>(Round(Old.Top + k * ST)),
                       static_cast<int>(Round(Old.Right + k * SR)), static_cast<int>(Round(Old.Bottom + k * SB))};
        Control->SetBoundsRect(R);
        if (QWidget* W = Control->Widget())
            W->repaint();
        QThread::msleep(10);
    }
}

// ---- bitmaps and pictures

void PictureToBitmap(TBitmap* Bitmap, const TPicture* Picture)
{
    // A picture that is null or has no graphic leaves a 0 by 0 bitmap.
    const TGraphic* G = Picture ? Picture->Graphic() : nullptr;
    if (!G) {
        Bitmap->SetSize(0, 0);
        return;
    }
    Bitmap->Assign(G);
}

// Does nothing for a zero-width bitmap or a rect under 3 pixels either way. Without Stretch, the
// bitmap is centred and cropped from its middle. For a 200 by 50 bitmap in a 100 by 100 rect,
// source X 50 is the start, 100 by 50 pixels are drawn, and they land at Rect.Left, Rect.Top+25.
void DrawBitmapEx(TCanvas* Canvas, const TRect& Rect, const TBitmap* Bitmap, bool Stretch)
{
    if (Bitmap->Width() == 0 || Rect.Width() < 3 || Rect.Height() < 3)
        return;
    if (Stretch) {
        Canvas->StretchDraw(Rect, Bitmap);
        return;
    }
    const int BW = Bitmap->Width(), BH = Bitmap->Height(), RW = Rect.Width(), RH = Rect.Height();
    const int W = std::min(BW, RW), H = std::min(BH, RH);
    const int X = std::max(Rect.Left, Rect.Left + (RW - BW) / 2);
    const int Y = std::max(Rect.Top, Rect.Top + (RH - BH) / 2);
    const int SX = std::max(0, (BW - W) / 2), SY = std::max(0, (BH - H) / 2);
    QImage Img = Bitmap->ToImage().copy(SX, SY, W, H);
    // A transparent bitmap has its transparent colour cleared in the drawn image.
    if (Bitmap->Transparent())
        Img = WithoutColor(Img, Bitmap->TransparentColor());
    Canvas->DrawImage(TRect {X, Y, X + W, Y + H}, Img, TRect {0, 0, W, H});
}

// Centres the whole bitmap on Rect without cropping, so a larger bitmap reaches past Rect's edges.
void DrawBitmapToDC(TCanvas* Canvas, const TRect& Rect, const TBitmap* Bitmap, bool Transparent)
{
    const int BW = Bitmap->Width(), BH = Bitmap->Height();
    if (BW == 0 || BH == 0)
        return;
    QImage Img = Bitmap->ToImage();
    if (Transparent)
        Img = WithoutColor(Img, QColorToColor(Img.pixelColor(0, BH - 1)));
    const int X = Rect.Left + (Rect.Width() - BW) / 2;
    const int Y = Rect.Top + (Rect.Height() - BH) / 2;
    Canvas->DrawImage(TRect {X, Y, X + BW, Y + BH}, Img, TRect {0, 0, BW, BH});
}

void DrawBitmap(TCanvas* Canvas, const TRect& Rect, const TBitmap* Bitmap)
{
    DrawBitmapEx(Canvas, Rect, Bitmap, false);
}

// Draws the bitmap, unstretched and centred, onto a Size square filled with clBtnFace. It then
// passes the square through an image list, masked with the square's transparent colour, and builds
// the icon from image 0.
void BitmapToIcon(const TBitmap* Bitmap, QIcon& Icon, int Size)
{
    TBitmap Square;
    Square.SetSize(Size, Size);
    TCanvas* C = Square.Canvas();
    C->Brush()->SetColor(clBtnFace);
    C->FillRect(TRect {0, 0, Size, Size});
    DrawBitmap(C, TRect {0, 0, Size, Size}, Bitmap);
    // The painter is released so that the image list reads the finished square.
    C->ReleasePainter();
    TImageList List;
    List.SetSize(Size, Size);
    List.AddMasked(&Square, Square.TransparentColor());
    Icon = QIcon(QPixmap::fromImage(List.Image(0)));
}

void DrawPicture(TCanvas* Canvas, const TRect& Rect, const TPicture* Picture, bool Stretch, bool Transparent)
{
    if (Picture->Width() == 0)
        return;
    auto B = BitmapCopy(Picture);
    // The flag set here is read by DrawBitmapEx when it draws without stretching.
    B->SetTransparent(Transparent);
    DrawBitmapEx(Canvas, Rect, B.get(), Stretch);
}

void TileBitmap(TCanvas* Canvas, const TRect& Rect, const TBitmap* Bitmap)
{
    const int BW = Bitmap->Width(), BH = Bitmap->Height();
    if (BW == 0 || BH == 0)
        return;
    // Both loops run to the quotient inclusive so that a partial last tile is covered. With Rect
    // 100 wide and tiles 30 wide, tiles start at 0, 30, 60 and 90, and the last one reaches 120,
    // past Rect.
    for (int i = 0; i <= Rect.Width() / BW; ++i)
        for (int j = 0; j <= Rect.Height() / BH; ++j)
            Canvas->Draw(Rect.Left + i * BW, Rect.Top + j * BH, Bitmap);
}

void DrawPictureTiled(TCanvas* Canvas, const TRect& Rect, const TPicture* Picture, bool Transparent)
{
    if (Picture->Width() == 0)
        return;
    auto B = BitmapCopy(Picture);
    B->SetTransparent(Transparent);
    TileBitmap(Canvas, Rect, B.get());
}

// Resamples Src into Dest's current size by bilinear interpolation in 16.16 fixed point, 3 bytes a
// pixel. Both are set to 24 bits first. Equal sizes copy Src, and an empty source or target does
// nothing.
void StretchBitmapBilinear(TBitmap* Src, TBitmap* Dest)
{
    Src->SetPixelFormat(pf24bit);
    Dest->SetPixelFormat(pf24bit);
    const int SW = Src->Width(), SH = Src->Height(), DW = Dest->Width(), DH = Dest->Height();
    if (SW == DW && SH == DH) {
        Dest->Assign(Src);
        return;
    }
    if (SW == 0 || SH == 0 || DW == 0 || DH == 0)
        return;
    // With SW 3 and DW 4, XStep is 32768, so the source columns are 0, 0.5, 1 and 1.5.
    const int XStep = MulDiv(SW - 1, 65536, DW);
    const int YStep = MulDiv(SH - 1, 65536, DH);
    std::vector<const unsigned char*> Rows(SH);
    for (int r = 0; r < SH; ++r)
        Rows[r] = Src->ScanLine(r);
    int SY = 0;
    for (int y = 0; y < DH; ++y, SY += YStep) {
        const int R0 = std::min(SY >> 16, SH - 1);
        // At the last row or column, the neighbour is the pixel itself.
        const int R1 = R0 + 1 < SH ? R0 + 1 : R0;
        const int FY = SY & 65535;
        const int WT = 65536 - FY;
        // WT and WB add up to 65537, so a sum can pass 255 after the shift; the cap keeps it in a
        // byte.
        const int WB = FY + 1;
        unsigned char* Out = Dest->ScanLine(y);
        int SX = 0;
        for (int x = 0; x < DW; ++x, SX += XStep) {
            const int C = std::min(SX >> 16, SW - 1);
            const int C1 = C + 1 < SW ? C + 1 : C;
            const int FX = SX & 65535;
            const int WTR = MulDiv(FX, WT, 65536);
            const int WTL = WT - WTR;
            const int WBR = MulDiv(FX, WB, 65536);
            const int WBL = WB - WBR;
            for (int ch = 0; ch < 3; ++ch) {
                const int64_t V = int64_t(Rows[R0][C * 3 + ch]) * WTL + int64_t(Rows[R0][C1 * 3 + ch]) * WTR +
                                  int64_t(Rows[R1][C * 3 + ch]) * WBL + int64_t(Rows[R1][C1 * 3 + ch]) * WBR;
                Out[x * 3 + ch] = static_cast<unsigned char>(std::min<int64_t>(V >> 16, 255));
            }
        }
    }
}

// Fits Width by Height into the maxima while keeping the ratio; a maximum of 0 or less sets no
// limit. For 400 by 200 with MaxWidth 100, the result is 100 by 50. With MaxWidth 0 and MaxHeight
// 50, cy 200 is too high, giving 100 by 50. Enlarge grows to MaxWidth, or to MaxHeight when no
// width is given. A size that is not positive comes back as it was.
TSize ResizedBitmapSize(int Width, int Height, int MaxWidth, int MaxHeight, bool Enlarge)
{
    TSize S{Width, Height};
    if (Width <= 0 || Height <= 0)
        return S;
    if (MaxWidth > 0 && (Width > MaxWidth || Enlarge))
        S.cx = MaxWidth;
    S.cy = MulDiv(S.cx, Height, Width);
    if (MaxHeight > 0 && (S.cy > MaxHeight || (MaxWidth <= 0 && Enlarge))) {
        S.cy = MaxHeight;
        S.cx = MulDiv(MaxHeight, Width, Height);
    }
    return S;
}

void ResizeBitmap(TBitmap* Bitmap, int MaxWidth, int MaxHeight, bool Enlarge)
{
    const int W = Bitmap->Width(), H = Bitmap->Height();
    if (W <= 0 || H <= 0)
        return;
    const auto [NW, NH] = ResizedBitmapSize(W, H, MaxWidth, MaxHeight, Enlarge);
    // An unchanged width is taken as no change.
    if (NW == W || NW <= 0 || NH <= 0)
        return;
    TBitmap New;
    New.SetPixelFormat(pf24bit);
    New.SetSize(NW, NH);
    StretchBitmapBilinear(Bitmap, &New);
    Bitmap->Assign(&New);
}

void ResizePicture(TPicture* Picture, int MaxWidth, int MaxHeight, bool Enlarge)
{
    if (Picture->Width() == 0)
        return;
    auto B = BitmapCopy(Picture);
    B->SetTransparent(true);
    ResizeBitmap(B.get(), MaxWidth, MaxHeight, Enlarge);
    // The result goes back into the picture's current graphic, so the picture keeps its graphic's
    // kind.
    Picture->Graphic()->Assign(B.get());
}

// Rotates by Angle degrees about the top-left corner. With y running down, a positive angle turns
// the image clockwise.
void RotateBitmap(TBitmap* Bitmap, double Angle)
{
    const int W = Bitmap->Width(), H = Bitmap->Height();
    if (W <= 0 || H <= 0)
        return;
    const double A = M_PI * Angle / 180;
    const double Cos = std::cos(A), Sin = std::sin(A);
    const int W1 = W - 1, H1 = H - 1;
    // The new size is the bounding box of the four rotated corners. At 90 degrees a 4 by 2 bitmap
    // gives Xs {0,0,-1,-1} and Ys {0,3,0,3}, so the result is 2 by 4.
    const int Xs[] = {0, int(Round(W1 * Cos)), int(Round(-H1 * Sin)), int(Round(W1 * Cos - H1 * Sin))};
    const int Ys[] = {0, int(Round(W1 * Sin)), int(Round(H1 * Cos)), int(Round(W1 * Sin + H1 * Cos))};
    const int MinX = *std::min_element(Xs, Xs + 4), MaxX = *std::max_element(Xs, Xs + 4);
    const int MinY = *std::min_element(Ys, Ys + 4), MaxY = *std::max_element(Ys, Ys + 4);
    const int NW = MaxX - MinX + 1, NH = MaxY - MinY + 1;
    const QImage Src = Bitmap->ToImage().convertToFormat(QImage::Format_RGB32);
    QImage Out(NW, NH, QImage::Format_RGB32);
    for (int y = 0; y < NH; ++y) {
        for (int x = 0; x < NW; ++x) {
            const int X = x + MinX, Y = y + MinY;
            // Each target pixel is mapped back by the inverse rotation to its nearest source
            // pixel. Target pixels outside the source are opaque white.
            const int SX = int(Round(X * Cos + Y * Sin));
            const int SY = int(Round(Y * Cos - X * Sin));
            Out.setPixel(x, y, SX >= 0 && SX < W && SY >= 0 && SY < H ? Src.pixel(SX, SY) : 0xFFFFFFFF);
        }
    }
    Bitmap->SetImage(Out);
}

void RotatePicture(TPicture* Picture, double Angle)
{
    if (Picture->Width() == 0)
        return;
    auto B = BitmapCopy(Picture);
    RotateBitmap(B.get(), Angle);
    // As with ResizePicture, the rotated copy goes back into the current graphic.
    Picture->Graphic()->Assign(B.get());
}

// ---- picture storage

bool IsPictureType(TvGraphicType T)
{
    // Compares by enumeration order: gtBMP and every later value count.
    return T >= gtBMP;
}

QString GraphicTypeExt(TvGraphicType T)
{
    switch (T) {
    case gtBMP: return QStringLiteral(".bmp");
    case gtJPG: return QStringLiteral(".jpg");
    case gtPNG: return QStringLiteral(".png");
    case gtEMF: return QStringLiteral(".emf");
    default: return {};
    }
}

TvGraphicType GraphicTypeFromFileName(const QString& FileName)
{
    // The suffix after the last dot is compared without regard to case. No suffix, or an unknown
    // one, gives gtOther.
    const QString Ext = QFileInfo(FileName).suffix();
    if (SameText(Ext, QStringLiteral("bmp")))
        return gtBMP;
    if (SameText(Ext, QStringLiteral("jpg")) || SameText(Ext, QStringLiteral("jpeg")))
        return gtJPG;
    if (SameText(Ext, QStringLiteral("png")))
        return gtPNG;
    if (SameText(Ext, QStringLiteral("emf")))
        return gtEMF;
    return gtOther;
}

QString PictureFileFilter(bool ForOpen)
{
    // The filter entries are joined by "|". For opening, the all-graphics entry goes first when
    // its text is not empty, so filter index 1 selects it.
    QString F = LoadResString(TResText::FilterBitmaps) + u'|' + LoadResString(TResText::FilterJpeg) + u'|'
                + LoadResString(TResText::FilterPng);
    const QString All = LoadResString(TResText::FilterGraphics);
    if (ForOpen && !All.isEmpty())
        F = All + u'|' + F;
    return F;
}

TvGraphicType LoadPictureFromField(const TField* Field, TPicture* Picture)
{
    if (Field->IsNull())
        return gtNone;
    // The decoders are tried in turn, and the first that loads the bytes sets Picture and the
    // result. When none does, Picture is left as it was and gtError is returned.
    const QByteArray Data = Field->AsBytes();
    // Metafiles cannot be read here; the raster kinds are tried in the class library's order.
    const std::pair<TvGraphicType, std::function<std::unique_ptr<TGraphic>()>> Kinds[] = {
        {gtBMP, [] { return std::make_unique<TBitmap>(); }},
        {gtJPG, [] { return std::make_unique<TJPEGImage>(); }},
        {gtPNG, [] { return std::make_unique<TPngImage>(); }},
    };
    for (const auto& [Type, Make] : Kinds) {
        try {
            std::unique_ptr<TGraphic> G = Make();
            G->LoadFromBytes(Data);
            Picture->Assign(G.get());
            return Type;
        } catch (const std::exception&) {
        }
    }
    return gtError;
}

TvGraphicType LoadBitmapFromField(const TField* Field, TBitmap* Bitmap)
{
    // The width is cleared first so that a field that does not load leaves a zero-width bitmap,
    // which the drawing routines skip.
    Bitmap->SetSize(0, Bitmap->Height());
    TPicture P;
    const TvGraphicType T = LoadPictureFromField(Field, &P);
    if (IsPictureType(T))
        PictureToBitmap(Bitmap, &P);
    return T;
}

bool SavePictureToFieldEx(TField* Field, const TPicture* Picture, TvGraphicType GraphicType, int JPEGQuality)
{
    try {
        // An empty picture, or gtNone, clears the field and counts as success. gtError reaches
        // EncodePicture, which throws, and the failure is reported with false returned.
        if (GraphicType == gtNone || (GraphicType != gtError && Picture->Width() == 0)) {
            Field->Clear();
            return true;
        }
        // EMF and other types are stored as bitmaps.
        Field->SetAsBytes(EncodePicture(Picture, GraphicType == gtEMF || GraphicType == gtOther ? gtBMP : GraphicType,
                                        JPEGQuality));
        return true;
    } catch (const std::exception& E) {
        ShowFailure(E);
        return false;
    }
}

bool SavePictureToField(TField* Field, const TPicture* Picture, TvGraphicType GraphicType)
{
    return SavePictureToFieldEx(Field, Picture, GraphicType, 100);
}

TvGraphicType SavePictureToStreamEx(const TPicture* Picture, TStream* Stream, TvGraphicType GraphicType,
                                    int JPEGQuality)
{
    // gtNone is stored as a bitmap and returned as gtBMP. A failure is reported and returns
    // gtNone.
    if (GraphicType == gtNone)
        GraphicType = gtBMP;
    try {
        const QByteArray Data = EncodePicture(Picture, GraphicType, JPEGQuality);
        Stream->WriteBuffer(Data.constData(), Data.size());
        return GraphicType;
    } catch (const std::exception& E) {
        ShowFailure(E);
        return gtNone;
    }
}

TvGraphicType SavePictureToStream(const TPicture* Picture, TStream* Stream, TvGraphicType GraphicType)
{
    return SavePictureToStreamEx(Picture, Stream, GraphicType, 100);
}

// Encoding to memory comes first, so an encoding failure leaves the target untouched. A file that
// cannot be opened throws to the caller. The name is remembered as soon as the file opens.
TvGraphicType SavePictureToFile(const TPicture* Picture, const QString& FileName, TvGraphicType GraphicType)
{
    // Written beside the target and renamed over it when complete: a failure never costs the old file.
    QSaveFile File(FileName);
    if (!File.open(QIODevice::WriteOnly))
        throw EFCreateError(QStringLiteral("Cannot create file \"%1\". %2").arg(FileName, File.errorString()));
    VelmoCompConfig.vDBToolCfg.vpictool_LastFileName = FileName;
    TMemoryStream Stream;
    const TvGraphicType Result = SavePictureToStream(Picture, &Stream, GraphicType);
    // An uncommitted QSaveFile discards its temporary file, so the old file stays.
    if (Result == gtNone)
        return gtNone;
    try {
        const QByteArray& Data = Stream.Bytes();
        if (File.write(Data) != Data.size() || !File.commit())
            throw EWriteError(QStringLiteral("Cannot write file \"%1\". %2").arg(FileName, File.errorString()));
    } catch (const std::exception& E) {
        ShowFailure(E);
        return gtNone;
    }
    return Result;
}

TvGraphicType LoadPictureFromFile(TPicture* Picture, const QString& FileName, bool ShowError)
{
    // A missing path gives gtError without any report.
    if (!QFileInfo(FileName).isFile())
        return gtError;
    // The decoder is chosen by the extension, not the content. Metafiles are refused, and other
    // types are left to the picture's own loading. Failures return gtError and are shown only when
    // ShowError is set.
    const TvGraphicType T = GraphicTypeFromFileName(FileName);
    try {
        switch (T) {
        case gtBMP:
        case gtJPG:
        case gtPNG: {
            std::unique_ptr<TGraphic> G;
            if (T == gtBMP)
                G = std::make_unique<TBitmap>();
            else if (T == gtJPG)
                G = std::make_unique<TJPEGImage>();
            else
                G = std::make_unique<TPngImage>();
            G->LoadFromFile(FileName);
            Picture->Assign(G.get());
            break;
        }
        case gtEMF:
            throw EInvalidGraphic(
                QStringLiteral("\"%1\" is a metafile; metafiles cannot be read by this program.").arg(FileName));
        default: Picture->LoadFromFile(FileName); break;
        }
    } catch (const std::exception& E) {
        if (ShowError)
            ShowFailure(E);
        return gtError;
    }
    // Only a successful load is remembered.
    VelmoCompConfig.vDBToolCfg.vpictool_LastFileName = FileName;
    return T;
}

namespace {

QString WithExt(const QString& Name, TvGraphicType GraphicType)
{
    // The type's extension is appended only to a name without a suffix: "photo" with gtPNG becomes
    // "photo.png", while "photo.jpg" stays. For a type with no extension, the name is unchanged.
    return QFileInfo(Name).suffix().isEmpty() ? Name + GraphicTypeExt(GraphicType) : Name;
}

} // namespace

TvGraphicType LoadPictureDlg(TPicture* Picture, const QString& InitialDir, TvGraphicType GraphicType)
{
    TvOpenDialog Dlg(nullptr);
    if (!InitialDir.isEmpty())
        Dlg.SetInitialDir(InitialDir);
    Dlg.SetDefaultExt(GraphicTypeExt(GraphicType));
    Dlg.SetFilter(PictureFileFilter(true));
    // Index 1 is the all-graphics entry when PictureFileFilter puts one first.
    Dlg.SetFilterIndex(1);
    // A cancelled dialog gives gtNone. A failed load is reported and gives gtError.
    if (!Dlg.Execute())
        return gtNone;
    return LoadPictureFromFile(Picture, WithExt(Dlg.FileName(), GraphicType), true);
}

TvGraphicType SavePictureDlg(TPicture* Picture, const QString& InitialDir, TvGraphicType GraphicType)
{
    TvSaveDialog Dlg(nullptr);
    Dlg.SetOptions(Dlg.Options() | ofOverwritePrompt);
    if (!InitialDir.isEmpty())
        Dlg.SetInitialDir(InitialDir);
    Dlg.SetDefaultExt(GraphicTypeExt(GraphicType));
    Dlg.SetFilter(PictureFileFilter(false));
    // The index is the type's enumeration value less one, over the list of bitmaps, JPEG and PNG.
    Dlg.SetFilterIndex(static_cast<int>(GraphicType) - 1);
    if (!Dlg.Execute())
        return gtNone;
    const QString Name = WithExt(Dlg.FileName(), GraphicType);
    // The saved kind follows the final name's extension, not GraphicType or the chosen filter. An
    // unknown extension saves as gtOther.
    return SavePictureToFile(Picture, Name, GraphicTypeFromFileName(Name));
}
