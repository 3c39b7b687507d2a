#pragma once
// TCanvas: the class library's drawing surface over QPainter. Right and bottom edges of rectangles are
// exclusive; a line leaves out its last pixel. A canvas without a device still measures text; in recording
// mode it also keeps a list of what was drawn, for tests.

#include "platform/vcl/Graphics.h"
#include "platform/vcl/Types.h"

#include <QImage>
#include <QPainter>
#include <QString>
#include <memory>
#include <vector>

class TGraphic;

// DrawText flags.
constexpr int DT_TOP = 0x0;
constexpr int DT_LEFT = 0x0;
constexpr int DT_CENTER = 0x1;
constexpr int DT_RIGHT = 0x2;
constexpr int DT_VCENTER = 0x4;
constexpr int DT_BOTTOM = 0x8;
constexpr int DT_WORDBREAK = 0x10;
constexpr int DT_SINGLELINE = 0x20;
constexpr int DT_EXPANDTABS = 0x40;
constexpr int DT_NOCLIP = 0x100;
constexpr int DT_CALCRECT = 0x400;
constexpr int DT_NOPREFIX = 0x800;
constexpr int DT_PATH_ELLIPSIS = 0x4000;
constexpr int DT_END_ELLIPSIS = 0x8000;
constexpr int DT_RTLREADING = 0x20000;
constexpr int DT_WORD_ELLIPSIS = 0x40000;

// DrawEdge edges and sides.
constexpr int BDR_RAISEDOUTER = 0x1;
constexpr int BDR_SUNKENOUTER = 0x2;
constexpr int BDR_RAISEDINNER = 0x4;
constexpr int BDR_SUNKENINNER = 0x8;
constexpr int BF_LEFT = 0x1;
constexpr int BF_TOP = 0x2;
constexpr int BF_RIGHT = 0x4;
constexpr int BF_BOTTOM = 0x8;
constexpr int BF_TOPLEFT = BF_TOP | BF_LEFT;
constexpr int BF_BOTTOMRIGHT = BF_BOTTOM | BF_RIGHT;
constexpr int BF_RECT = BF_TOPLEFT | BF_BOTTOMRIGHT;

enum TGradientDirection { gdHorizontal, gdVertical };

// One drawing operation as the recording mode keeps it.
struct TCanvasRecord {
    QString Op;                  // the method's name: "FillRect", "TextOut", "LineTo" ...
    TRect Rect;                  // the target; for a line its two end points, for TextOut the text's extent at (X, Y)
    QString Text;
    TColor Color = clNone;       // brush colour of fills, pen colour of lines and outlines, the colour text took
    int Flags = 0;               // DrawText flags, DrawEdge edges, the image index of a drawn glyph
    std::vector<TPoint> Points;  // Polygon and Polyline
};

class TCanvas : public TPersistent {
public:
    TCanvas();
    ~TCanvas() override;

    TFont* Font() const { return FFont.get(); }
    TPen* Pen() const { return FPen.get(); }
    TBrush* Brush() const { return FBrush.get(); }
    void SetFont(const TFont* Value) { FFont->Assign(Value); }
    void SetPen(const TPen* Value) { FPen->Assign(Value); }
    void SetBrush(const TBrush* Value) { FBrush->Assign(Value); }
    TPoint PenPos() const { return FPenPos; }
    void SetPenPos(const TPoint& Value) { FPenPos = Value; }

    // Draws on Device from now on (a painter is opened on the first drawing call), until EndPaint or another
    // device; a widget's canvas is bound in its paint event and unbound at its end.
    void BeginPaint(QPaintDevice* Device);
    // Draws through a painter that the caller has begun and still owns.
    void BeginPaint(QPainter* Painter);
    void EndPaint();
    // Closes the painter but stays bound: the device may be read or changed, the next call opens a new one.
    void ReleasePainter();
    bool CanDraw() const { return FDevice || FExternal; }
    // The active painter, opened when needed; nullptr without a device.
    QPainter* Painter();

    // The colour under everything drawn on the device until a fill covers it: a control's own colour, or its
    // parent's where it is transparent; clNone where it is not known. Unbound with the device.
    void SetBackground(TColor Value) { FBackground = Value; }
    // Tells that R was filled with a blend from From to To (one colour: the same twice) by drawing the canvas did not
    // do itself; text drawn over it then takes a colour that can be read on it.
    void NoteFill(const TRect& R, TColor From, TColor To);

    void StartRecording();
    // Adds an operation to the recording; drawing helpers outside the canvas (image lists) use it too.
    void Record(const QString& Op, const TRect& R, TColor Color, const QString& Text = {}, int Flags = 0);
    void StopRecording() { FRecording = false; }
    const std::vector<TCanvasRecord>& Records() const { return FRecords; }
    void ClearRecords() { FRecords.clear(); }

    void MoveTo(int X, int Y);
    void LineTo(int X, int Y);
    void Polyline(const std::vector<TPoint>& Points);
    void Polygon(const std::vector<TPoint>& Points);
    void Rectangle(int X1, int Y1, int X2, int Y2);
    void Rectangle(const TRect& R) { Rectangle(R.Left, R.Top, R.Right, R.Bottom); }
    void RoundRect(int X1, int Y1, int X2, int Y2, int X3, int Y3);
    void Ellipse(int X1, int Y1, int X2, int Y2);
    void Ellipse(const TRect& R) { Ellipse(R.Left, R.Top, R.Right, R.Bottom); }
    // The sector of the ellipse in the rectangle from the ray through (X3, Y3) counter-clockwise to the ray
    // through (X4, Y4); the same ray twice gives the whole ellipse.
    void Pie(int X1, int Y1, int X2, int Y2, int X3, int Y3, int X4, int Y4);
    void FillRect(const TRect& R);
    void FrameRect(const TRect& R);
    // A dotted frame drawn by inverting pixels: drawing it twice restores what was there.
    void DrawFocusRect(const TRect& R);
    void DrawEdge(const TRect& R, int Edge, int Flags);

    void TextOut(int X, int Y, const QString& Text);
    void TextRect(const TRect& R, int X, int Y, const QString& Text);
    int TextWidth(const QString& Text) const;
    int TextHeight(const QString& Text) const;
    TSize TextExtent(const QString& Text) const;
    // Draws Text into R by the DT_ flags and returns the text's height; with DT_CALCRECT it only measures and
    // sets R's Right and Bottom to the text's extent.
    int DrawText(const QString& Text, TRect& R, int Flags);

    void Draw(int X, int Y, const TGraphic* Graphic);
    void StretchDraw(const TRect& R, const TGraphic* Graphic);
    void CopyRect(const TRect& Dest, TCanvas* Source, const TRect& SourceRect);
    // Copies Source of Bitmap into Dest with the pixels of Color painted in the brush colour.
    void BrushCopy(const TRect& Dest, const TGraphic* Bitmap, const TRect& Source, TColor Color);
    // Draws Image scaled into Dest: nearest neighbour, or smoothed in halftone mode.
    void DrawImage(const TRect& Dest, const QImage& Image, const TRect& SourceRect);
    bool Halftone() const { return FHalftone; }
    void SetHalftone(bool Value) { FHalftone = Value; }

    // Reading works on bitmaps only; outside the bitmap, or on other devices, it gives clNone.
    TColor Pixels(int X, int Y) const;
    void SetPixels(int X, int Y, TColor Color);

    // The part of the device that drawing reaches; empty without a device.
    TRect ClipRect();
    // The whole device, in the canvas's coordinates; empty without a device.
    TRect DeviceRect();
    void SetClipRect(const TRect& R);
    void ExcludeClipRect(const TRect& R);

private:
    QPen MakePen() const;
    void PrepareShape(QPainter* P) const; // pen for the outline, brush (or none) for the inside
    QFont MakeFont() const;
    QFontMetrics Metrics() const;
    bool BrushSolid() const { return FBrush->Style() == bsSolid && FBrush->Color() != clNone; }
    void DrawLineSegment(QPainter* P, const TPoint& From, const TPoint& To);
    // The colour text of the font's colour is drawn in over Box: readable on the latest fill under the box's centre,
    // on the brush where the text fills its own ground, else on the background.
    TColor TextInk(const TRect& Box, bool Opaque) const;
    void PaintText(QPainter* P, int X, int Y, const QString& Text, bool Opaque, TColor Ink);
    const QImage* DeviceImage() const;
    QPaintDevice* LiveDevice() const;

    std::unique_ptr<TFont> FFont;
    std::unique_ptr<TPen> FPen;
    std::unique_ptr<TBrush> FBrush;
    TPoint FPenPos;
    QPaintDevice* FDevice = nullptr;
    std::unique_ptr<QPainter> FOwnPainter;
    QPainter* FExternal = nullptr;
    bool FHalftone = false;
    bool FRecording = false;
    std::vector<TCanvasRecord> FRecords;

    // The latest fills, newest last: text finds its ground among them.
    struct TFill {
        TRect Rect;
        TColor From;
        TColor To;
    };
    std::vector<TFill> FFills;
    TColor FBackground = clNone;
};

// The parts of a canvas's drawing state a TCanvasState keeps.
enum TCanvasPart { cpPen = 1, cpBrush = 2, cpFont = 4, cpAll = cpPen | cpBrush | cpFont };

// A canvas's pen, brush and font (those of Parts) as they were, given back when the guard goes: a drawing routine
// that changes them leaves the canvas as it found it, also when it returns early or raises.
class TCanvasState {
public:
    explicit TCanvasState(TCanvas* Canvas, int Parts = cpAll);
    ~TCanvasState();
    TCanvasState(const TCanvasState&) = delete;
    TCanvasState& operator=(const TCanvasState&) = delete;

private:
    TCanvas* FCanvas;
    int FParts;
    std::unique_ptr<TPen> FPen;
    std::unique_ptr<TBrush> FBrush;
    std::unique_ptr<TFont> FFont;
};

// Fills R with a linear blend from StartColor (top or left) to EndColor (bottom or right), one colour per
// row (gdVertical) or column (gdHorizontal); the first and last exactly the two colours.
void GradientFillCanvas(TCanvas* Canvas, TColor StartColor, TColor EndColor, const TRect& R, TGradientDirection Direction);
