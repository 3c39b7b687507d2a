/*
 * Draws on a Qt paint device through the TCanvas interface, turning the current pen, brush and
 * font into Qt pens, brushes and fonts. Most drawing calls first append an entry to the record
 * list when recording is on, then ask Painter() for a painter and draw nothing if none is
 * available. Painter() hands back either a painter passed in with BeginPaint(QPainter*) or one the
 * canvas opens itself on the device it was given, lazily, and EndPaint closes it. Solid and
 * gradient fills are kept in a short list so that text drawn later can pick an ink suited to the
 * ground under it. Shapes treat the right and bottom coordinates as outside the shape;
 * GradientFillCanvas and TCanvasState build on the same members.
 */
#include "platform/vcl/Canvas.h"
#include "platform/vcl/Bitmap.h"

#include <QFontMetrics>
#include <QPaintDevice>
#include <QStringList>
#include <QLineF>
#include <QRegion>
#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

// psSolid, psInsideFrame and any value not listed all map to a solid line.
Qt::PenStyle QtPenStyle(TPenStyle Style)
{
    switch (Style) {
    case psDash: return Qt::DashLine;
    case psDot: return Qt::DotLine;
    case psDashDot: return Qt::DashDotLine;
    case psDashDotDot: return Qt::DashDotDotLine;
    case psClear: return Qt::NoPen;
    case psSolid:
    case psInsideFrame: break;
    }
    return Qt::SolidLine;
}

// "&x" marks an accelerator, "&&" is a plain "&".
QString StripPrefix(const QString& S)
{
    QString r;
    r.reserve(S.size());
    // An '&' followed by any character is dropped and that character is kept, so "S&ave" gives
    // "Save" and "&&" gives "&"; a lone '&' at the end is dropped.
    for (qsizetype i = 0; i < S.size(); ++i) {
        if (S[i] == u'&' && i + 1 < S.size())
            ++i;
        else if (S[i] == u'&')
            continue;
        r += S[i];
    }
    return r;
}

// One line of DrawText output; Prefix says whether '&' marks in Text still have to be stripped for
// measuring and shown as mnemonics when painting.
struct TextLine {
    QString Text;
    bool Prefix = false;
};

QStringList SplitParagraphs(const QString& Text, bool SingleLine)
{
    // Line breaks are removed, not turned into spaces, so "a\nb" becomes "ab".
    if (SingleLine) {
        QString t = Text;
        t.remove(u'\r');
        t.remove(u'\n');
        return {t};
    }
    QString t = Text;
    // CRLF has to become LF before lone CRs are replaced; in the other order "\r\n" would turn
    // into "\n\n" and add an empty line.
    t.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    t.replace(u'\r', u'\n');
    return t.split(u'\n');
}

// A cell's text is drawn right after its ground: a few of the latest fills are enough to find it.
constexpr std::size_t KeptFills = 16;

} // namespace

TCanvas::TCanvas()
    : FFont(std::make_unique<TFont>()), FPen(std::make_unique<TPen>()), FBrush(std::make_unique<TBrush>())
{
}

TCanvas::~TCanvas()
{
    EndPaint();
}

void TCanvas::BeginPaint(QPaintDevice* Device)
{
    // Beginning again on the same device keeps the open painter and the noted fills; any other
    // call ends the current painting first.
    if (Device == FDevice && !FExternal)
        return;
    EndPaint();
    FDevice = Device;
}

void TCanvas::BeginPaint(QPainter* Painter)
{
    // The painter passed in is not owned: EndPaint only forgets it and never ends it.
    EndPaint();
    FExternal = Painter;
}

void TCanvas::EndPaint()
{
    ReleasePainter();
    FDevice = nullptr;
    FExternal = nullptr;
    // The fills and background belong to the device just left, so they must not steer text inks on
    // the next one.
    FFills.clear();
    FBackground = clNone;
}

void TCanvas::NoteFill(const TRect& R, TColor From, TColor To)
{
    if (R.IsEmpty() || !CanDraw())
        return;
    // Only the latest KeptFills fills are kept: the 17th fill pushes out the oldest one.
    if (FFills.size() == KeptFills)
        FFills.erase(FFills.begin());
    FFills.push_back({R, From, To});
}

TColor TCanvas::TextInk(const TRect& Box, bool Opaque) const
{
    const TColor Ink = FFont->Color();
    if (!CanDraw())
        return Ink;
    // Opaque text sits on the brush colour, so that is the ground to read against.
    if (Opaque)
        return ReadableTextColor(Ink, FBrush->Color(), FBrush->Color());
    const TPoint Centre {(Box.Left + Box.Right) / 2, (Box.Top + Box.Bottom) / 2};
    // Searched newest first, so a fill painted over an earlier one decides the ink; for a box
    // (10,10,50,30) the fill must contain the centre (30,20).
    for (auto Fill = FFills.rbegin(); Fill != FFills.rend(); ++Fill)
        if (Fill->Rect.Contains(Centre))
            return ReadableTextColor(Ink, Fill->From, Fill->To);
    // With no noted fill under the centre, the ink is judged against FBackground, which EndPaint
    // resets to clNone.
    return ReadableTextColor(Ink, FBackground, FBackground);
}

void TCanvas::ReleasePainter()
{
    // Only the painter the canvas opened itself is ended.
    if (FOwnPainter) {
        FOwnPainter->end();
        FOwnPainter.reset();
    }
}

QPaintDevice* TCanvas::LiveDevice() const
{
    // An empty bitmap can neither be painted nor give a resolution to measure with.
    if (FDevice && FDevice->devType() == QInternal::Image && static_cast<QImage*>(FDevice)->isNull())
        return nullptr;
    return FDevice;
}

QPainter* TCanvas::Painter()
{
    // A painter passed in always takes precedence over the canvas's own device.
    if (FExternal)
        return FExternal;
    QPaintDevice* device = LiveDevice();
    if (!device)
        return nullptr;
    // The own painter is opened on the first draw and kept until ReleasePainter; if begin fails
    // nothing is kept, so the next call tries again.
    if (!FOwnPainter) {
        FOwnPainter = std::make_unique<QPainter>();
        if (!FOwnPainter->begin(device)) {
            FOwnPainter.reset();
            return nullptr;
        }
    }
    return FOwnPainter.get();
}

void TCanvas::StartRecording()
{
    FRecording = true;
}

void TCanvas::Record(const QString& Op, const TRect& R, TColor Color, const QString& Text, int Flags)
{
    // Polyline and Polygon set Points on FRecords.back() only inside an FRecording check, so the
    // entry they change is the one just added here.
    if (FRecording)
        FRecords.push_back({Op, R, Text, Color, Flags, {}});
}

QPen TCanvas::MakePen() const
{
    QPen pen(ColorToQColor(FPen->Color()));
    // A pen coloured clNone draws nothing whatever its style, and a width below 1 is raised to 1.
    pen.setStyle(FPen->Color() == clNone ? Qt::NoPen : QtPenStyle(FPen->Style()));
    pen.setWidth(std::max(1, FPen->Width()));
    // Flat caps keep a line from reaching half a pen width past its end points.
    pen.setCapStyle(Qt::FlatCap);
    pen.setJoinStyle(Qt::MiterJoin);
    return pen;
}

void TCanvas::PrepareShape(QPainter* P) const
{
    P->setPen(MakePen());
    // Without a solid brush a shape is only outlined.
    P->setBrush(BrushSolid() ? QBrush(ColorToQColor(FBrush->Color())) : QBrush(Qt::NoBrush));
}

QFont TCanvas::MakeFont() const
{
    return FFont->ToQFont();
}

QFontMetrics TCanvas::Metrics() const
{
    // Fonts are measured against the device being painted, so widths match its resolution; with no
    // usable device the default metrics are used.
    if (FExternal)
        return QFontMetrics(MakeFont(), FExternal->device());
    if (QPaintDevice* device = LiveDevice())
        return QFontMetrics(MakeFont(), device);
    return QFontMetrics(MakeFont());
}

// ---------------------------------------------------------------------------------------------------------------
// Lines and shapes

void TCanvas::MoveTo(int X, int Y)
{
    FPenPos = {X, Y};
}

void TCanvas::DrawLineSegment(QPainter* P, const TPoint& From, const TPoint& To)
{
    if (From == To)
        return;
    // Qt covers a flat-capped line from its lower to its higher major coordinate, leaving out the higher end;
    // a line running backwards is moved one step along itself so that, as in the class library, the pixel
    // left out is always the end point.
    const int dx = To.X - From.X;
    const int dy = To.Y - From.Y;
    const bool horizontal = std::abs(dx) >= std::abs(dy);
    const int major = horizontal ? dx : dy;
    QLineF line(ToQPoint(From), ToQPoint(To));
    // For From (5,0) and To (0,0): major is -5, step is (-1,0), and the line becomes (6,0)-(1,0),
    // covering pixels 1 to 5 and leaving out the end point 0.
    if (major < 0) {
        const QPointF step(double(dx) / std::abs(major), double(dy) / std::abs(major));
        line.translate(-step);
    }
    P->setPen(MakePen());
    P->drawLine(line);
}

void TCanvas::LineTo(int X, int Y)
{
    // The segment is recorded, and the pen moves, even when there is no painter, so later LineTo
    // calls continue from the right place.
    Record(QStringLiteral("LineTo"), {FPenPos.X, FPenPos.Y, X, Y}, FPen->Color());
    if (QPainter* p = Painter())
        DrawLineSegment(p, FPenPos, {X, Y});
    FPenPos = {X, Y};
}

void TCanvas::Polyline(const std::vector<TPoint>& Points)
{
    if (FRecording) {
        Record(QStringLiteral("Polyline"), {}, FPen->Color());
        FRecords.back().Points = Points;
    }
    QPainter* p = Painter();
    if (!p)
        return;
    // Each segment leaves out its end point, which the next segment starts on, so every vertex is
    // drawn once except the last; fewer than two points draw nothing.
    for (size_t i = 1; i < Points.size(); ++i)
        DrawLineSegment(p, Points[i - 1], Points[i]);
}

void TCanvas::Polygon(const std::vector<TPoint>& Points)
{
    if (FRecording) {
        Record(QStringLiteral("Polygon"), {}, FBrush->Color());
        FRecords.back().Points = Points;
    }
    QPainter* p = Painter();
    if (!p || Points.empty())
        return;
    QPolygon poly;
    for (const TPoint& pt : Points)
        poly << ToQPoint(pt);
    PrepareShape(p);
    p->drawPolygon(poly);
}

void TCanvas::Rectangle(int X1, int Y1, int X2, int Y2)
{
    const TRect r{X1, Y1, X2, Y2};
    Record(QStringLiteral("Rectangle"), r, FPen->Color());
    // The fill is noted before the painter is looked up, so text inks follow it even when no
    // painter is open yet.
    if (BrushSolid())
        NoteFill(r, FBrush->Color(), FBrush->Color());
    QPainter* p = Painter();
    if (!p || r.IsEmpty())
        return;
    const QPen pen = MakePen();
    if (pen.style() == Qt::NoPen) {
        // Without a pen the filled area is one pixel smaller on the right and at the bottom.
        if (BrushSolid())
            p->fillRect(QRect(X1, Y1, r.Width() - 1, r.Height() - 1), ColorToQColor(FBrush->Color()));
        return;
    }
    if (BrushSolid())
        p->fillRect(ToQRect(r), ColorToQColor(FBrush->Color()));
    p->setPen(pen);
    p->setBrush(Qt::NoBrush);
    // A rectangle one pixel wide or high is filled with the pen colour, because drawRect on a
    // zero-sized rectangle would not give that line. Otherwise, for (0,0,10,5), drawRect(0,0,9,4)
    // outlines columns 0 to 9 and rows 0 to 4.
    if (r.Width() == 1 || r.Height() == 1)
        p->fillRect(ToQRect(r), pen.color());
    else
        p->drawRect(QRect(X1, Y1, r.Width() - 1, r.Height() - 1));
}

void TCanvas::RoundRect(int X1, int Y1, int X2, int Y2, int X3, int Y3)
{
    const TRect r{X1, Y1, X2, Y2};
    Record(QStringLiteral("RoundRect"), r, FPen->Color());
    QPainter* p = Painter();
    if (!p || r.IsEmpty())
        return;
    PrepareShape(p);
    // X3 and Y3 give the full size of the corner ellipse; Qt wants radii, so 8 becomes 4.
    p->drawRoundedRect(QRect(X1, Y1, r.Width() - 1, r.Height() - 1), X3 / 2.0, Y3 / 2.0);
}

void TCanvas::Ellipse(int X1, int Y1, int X2, int Y2)
{
    const TRect r{X1, Y1, X2, Y2};
    Record(QStringLiteral("Ellipse"), r, FPen->Color());
    QPainter* p = Painter();
    if (!p || r.IsEmpty())
        return;
    PrepareShape(p);
    // The box is shrunk by one so the ellipse stays inside columns X1 to X2-1.
    p->drawEllipse(QRect(X1, Y1, r.Width() - 1, r.Height() - 1));
}

void TCanvas::Pie(int X1, int Y1, int X2, int Y2, int X3, int Y3, int X4, int Y4)
{
    const TRect r{X1, Y1, X2, Y2};
    Record(QStringLiteral("Pie"), r, FBrush->Color());
    QPainter* p = Painter();
    if (!p || r.IsEmpty())
        return;
    const QRectF box(X1, Y1, r.Width() - 1, r.Height() - 1);
    const QPointF c = box.center();
    // Qt counts degrees counter-clockwise from three o'clock with y growing upwards.
    auto angle = [&](int X, int Y) { return std::atan2(c.y() - Y, X - c.x()) * 180.0 / M_PI; };
    const double start = angle(X3, Y3);
    // For centre (50,50), start (100,50) gives 0° and end (50,0) gives 90°, so the pie spans 90°
    // counter-clockwise and Qt gets 0 and 1440 sixteenths. The loop keeps the span in (0,360], so
    // equal radials give a full circle.
    double span = angle(X4, Y4) - start;
    while (span <= 0)
        span += 360.0;
    PrepareShape(p);
    p->drawPie(box, static_cast<int>(std::lround(start * 16)), static_cast<int>(std::lround(span * 16)));
}

void TCanvas::FillRect(const TRect& R)
{
    Record(QStringLiteral("FillRect"), R, FBrush->Color());
    // A non-solid brush is still recorded, but nothing is drawn or noted.
    if (!BrushSolid())
        return;
    NoteFill(R, FBrush->Color(), FBrush->Color());
    QPainter* p = Painter();
    if (p && !R.IsEmpty())
        p->fillRect(ToQRect(R), ColorToQColor(FBrush->Color()));
}

void TCanvas::FrameRect(const TRect& R)
{
    Record(QStringLiteral("FrameRect"), R, FBrush->Color());
    QPainter* p = Painter();
    if (!p || R.IsEmpty() || !BrushSolid())
        return;
    const QColor c = ColorToQColor(FBrush->Color());
    // Four one-pixel strips in the brush colour lie just inside R; the pen plays no part.
    p->fillRect(QRect(R.Left, R.Top, R.Width(), 1), c);
    p->fillRect(QRect(R.Left, R.Bottom - 1, R.Width(), 1), c);
    p->fillRect(QRect(R.Left, R.Top, 1, R.Height()), c);
    p->fillRect(QRect(R.Right - 1, R.Top, 1, R.Height()), c);
}

void TCanvas::DrawFocusRect(const TRect& R)
{
    Record(QStringLiteral("DrawFocusRect"), R, clNone);
    QPainter* p = Painter();
    if (!p || R.IsEmpty())
        return;
    // Every other pixel of the frame, counted from the device's origin, is inverted.
    QRegion dots;
    auto dot = [&](int X, int Y) {
        if ((X + Y) % 2 == 0)
            dots += QRect(X, Y, 1, 1);
    };
    for (int x = R.Left; x < R.Right; ++x) {
        dot(x, R.Top);
        // The bottom row and the side columns skip pixels already taken, so no pixel is inverted
        // twice.
        if (R.Height() > 1)
            dot(x, R.Bottom - 1);
    }
    for (int y = R.Top + 1; y < R.Bottom - 1; ++y) {
        dot(R.Left, y);
        if (R.Width() > 1)
            dot(R.Right - 1, y);
    }
    p->save();
    // Inverting means a second draw of the same rectangle puts the pixels back.
    p->setCompositionMode(QPainter::RasterOp_NotDestination);
    for (const QRect& r : dots)
        p->fillRect(r, Qt::white);
    p->restore();
}

void TCanvas::DrawEdge(const TRect& R, int Edge, int Flags)
{
    // Edge sits in the low byte of the recorded flags, with Flags shifted up by eight bits.
    Record(QStringLiteral("DrawEdge"), R, clNone, {}, Edge | (Flags << 8));
    QPainter* p = Painter();
    if (!p || R.IsEmpty())
        return;
    struct Ring {
        int Bit;
        TColor TopLeft;
        TColor BottomRight;
    };
    // Outer ring first, then the inner one a pixel further in.
    const Ring outer[] = {{BDR_RAISEDOUTER, cl3DLight, cl3DDkShadow}, {BDR_SUNKENOUTER, clBtnShadow, clBtnHighlight}};
    const Ring inner[] = {{BDR_RAISEDINNER, clBtnHighlight, clBtnShadow}, {BDR_SUNKENINNER, cl3DDkShadow, cl3DLight}};
    TRect r = R;
    auto drawRing = [&](const Ring& ring) {
        const QColor tl = ColorToQColor(ring.TopLeft);
        const QColor br = ColorToQColor(ring.BottomRight);
        // Bottom and right go first in the bottom-right colour; top and left stop one pixel short
        // of them, so the shared corners keep that colour. For R (0,0,4,4) with all four sides,
        // the bottom row and right column are full, the top row covers x 0 to 2, and r shrinks to
        // (1,1,3,3).
        if (Flags & BF_BOTTOM)
            p->fillRect(QRect(r.Left, r.Bottom - 1, r.Width(), 1), br);
        if (Flags & BF_RIGHT)
            p->fillRect(QRect(r.Right - 1, r.Top, 1, r.Height()), br);
        if (Flags & BF_TOP)
            p->fillRect(QRect(r.Left, r.Top, r.Width() - ((Flags & BF_RIGHT) ? 1 : 0), 1), tl);
        if (Flags & BF_LEFT)
            p->fillRect(QRect(r.Left, r.Top, 1, r.Height() - ((Flags & BF_BOTTOM) ? 1 : 0)), tl);
        r = {r.Left + ((Flags & BF_LEFT) ? 1 : 0), r.Top + ((Flags & BF_TOP) ? 1 : 0),
             r.Right - ((Flags & BF_RIGHT) ? 1 : 0), r.Bottom - ((Flags & BF_BOTTOM) ? 1 : 0)};
    };
    for (const Ring& ring : outer)
        if (Edge & ring.Bit)
            drawRing(ring);
    // An inner ring is skipped once the outer rings have used up the rectangle.
    for (const Ring& ring : inner)
        if ((Edge & ring.Bit) && !r.IsEmpty())
            drawRing(ring);
}

// ---------------------------------------------------------------------------------------------------------------
// Text

int TCanvas::TextWidth(const QString& Text) const
{
    return Metrics().horizontalAdvance(Text);
}

int TCanvas::TextHeight(const QString&) const
{
    // Only the font's line height counts; the text is ignored.
    return Metrics().height();
}

TSize TCanvas::TextExtent(const QString& Text) const
{
    const QFontMetrics fm = Metrics();
    return {fm.horizontalAdvance(Text), fm.height()};
}

void TCanvas::PaintText(QPainter* P, int X, int Y, const QString& Text, bool Opaque, TColor Ink)
{
    const QFontMetrics fm = Metrics();
    P->save();
    P->translate(X, Y);
    // Orientation is counted in tenths of a degree counter-clockwise, and Qt rotates clockwise on
    // a y-down device, hence the minus sign. The opaque ground rotates with the text.
    if (FFont->Orientation() != 0)
        P->rotate(-FFont->Orientation() / 10.0);
    if (Opaque)
        P->fillRect(QRect(0, 0, fm.horizontalAdvance(Text), fm.height()), ColorToQColor(FBrush->Color()));
    P->setFont(MakeFont());
    P->setPen(ColorToQColor(Ink));
    // Y is the top of the text; drawText wants the baseline, which lies an ascent below it.
    P->drawText(0, fm.ascent(), Text);
    P->restore();
}

void TCanvas::TextOut(int X, int Y, const QString& Text)
{
    const TSize Extent = TextExtent(Text);
    const TRect Box {X, Y, X + Extent.cx, Y + Extent.cy};
    const TColor Ink = TextInk(Box, BrushSolid());
    Record(QStringLiteral("TextOut"), Box, Ink, Text);
    if (QPainter* p = Painter())
        PaintText(p, X, Y, Text, BrushSolid(), Ink);
    // The pen position moves to the end of the text on the same Y, so consecutive TextOut calls
    // run on.
    FPenPos = {X + Extent.cx, Y};
}

void TCanvas::TextRect(const TRect& R, int X, int Y, const QString& Text)
{
    // Noting R before TextInk means R's own ground contains its centre and so decides the ink.
    if (BrushSolid())
        NoteFill(R, FBrush->Color(), FBrush->Color());
    const TColor Ink = TextInk(R, false);
    Record(QStringLiteral("TextRect"), R, Ink, Text);
    QPainter* p = Painter();
    if (!p || R.IsEmpty())
        return;
    p->save();
    // The clip is intersected with any existing one and dropped again by restore.
    p->setClipRect(ToQRect(R), Qt::IntersectClip);
    if (BrushSolid())
        p->fillRect(ToQRect(R), ColorToQColor(FBrush->Color()));
    PaintText(p, X, Y, Text, false, Ink);
    p->restore();
}

namespace {

// Measures and draws one line of DrawText: tab stops every eight average characters when tabs are expanded,
// otherwise tabs take no room.
class LinePainter {
public:
    // FM is a reference, so a LinePainter must not outlive the metrics it was given.
    LinePainter(const QFontMetrics& Metrics, bool ExpandTabs) : FM(Metrics), Expand(ExpandTabs) {}

    int Width(const TextLine& L) const
    {
        int x = 0;
        const QStringList parts = L.Text.split(u'\t');
        for (qsizetype i = 0; i < parts.size(); ++i) {
            x += FM.horizontalAdvance(L.Prefix ? StripPrefix(parts[i]) : parts[i]);
            if (i + 1 < parts.size())
                x = NextTab(x);
        }
        return x;
    }

    void Paint(QPainter* P, int X, int Y, const TextLine& L) const
    {
        int x = X;
        const QStringList parts = L.Text.split(u'\t');
        const int flags = Qt::AlignLeft | Qt::AlignTop | Qt::TextDontClip | Qt::TextSingleLine
            | (L.Prefix ? Qt::TextShowMnemonic : 0);
        for (qsizetype i = 0; i < parts.size(); ++i) {
            const QString& part = parts[i];
            const int w = FM.horizontalAdvance(L.Prefix ? StripPrefix(part) : part);
            // Each part gets its own rectangle, and tab stops are counted from X, as Width counts
            // them from 0, so painted and measured widths agree.
            P->drawText(QRect(x, Y, w + 1, FM.height()), flags, part);
            x += w;
            if (i + 1 < parts.size())
                x = X + NextTab(x - X);
        }
    }

private:
    int NextTab(int X) const
    {
        if (!Expand)
            return X;
        // With averageCharWidth 7, stops fall every 56 pixels: 30 moves to 56, and 56 moves to
        // 112, so a tab always advances.
        const int tab = std::max(1, 8 * FM.averageCharWidth());
        return (X / tab + 1) * tab;
    }

    const QFontMetrics& FM;
    bool Expand;
};

std::vector<TextLine> WrapParagraph(const QString& Paragraph, bool Prefix, int MaxWidth, const LinePainter& LP)
{
    std::vector<TextLine> lines;
    // Words are split on single spaces, so runs of spaces give empty words that stay in the line.
    const QStringList words = Paragraph.split(u' ');
    QString current;
    bool started = false;
    for (const QString& word : words) {
        const QString candidate = started ? current + u' ' + word : word;
        // The first word of a line is always taken even when it is wider than MaxWidth, so words
        // are never broken. With words 20 wide, a space 5 wide and MaxWidth 50, "aa bb cc" wraps
        // into "aa bb" (45) and "cc".
        if (!started || LP.Width({candidate, Prefix}) <= MaxWidth) {
            current = candidate;
            started = true;
            continue;
        }
        lines.push_back({current, Prefix});
        current = word;
    }
    lines.push_back({current, Prefix});
    return lines;
}

} // namespace

int TCanvas::DrawText(const QString& Text, TRect& R, int Flags)
{
    // Measuring alone leaves the ink unchosen and the call unrecorded.
    const TColor Ink = Flags & DT_CALCRECT ? FFont->Color() : TextInk(R, BrushSolid());
    if (!(Flags & DT_CALCRECT))
        Record(QStringLiteral("DrawText"), R, Ink, Text, Flags);
    const QFontMetrics fm = Metrics();
    const LinePainter lp(fm, Flags & DT_EXPANDTABS);
    const bool prefix = !(Flags & DT_NOPREFIX);
    const int boxWidth = R.Width();

    std::vector<TextLine> lines;
    if (!Text.isEmpty())
        for (const QString& para : SplitParagraphs(Text, Flags & DT_SINGLELINE)) {
            // Wrapping needs a positive box width; otherwise each paragraph stays one line.
            if ((Flags & DT_WORDBREAK) && !(Flags & DT_SINGLELINE) && boxWidth > 0)
                for (TextLine& l : WrapParagraph(para, prefix, boxWidth, lp))
                    lines.push_back(std::move(l));
            else
                lines.push_back({para, prefix});
        }

    const Qt::TextElideMode elide = (Flags & DT_PATH_ELLIPSIS) ? Qt::ElideMiddle
        : (Flags & (DT_END_ELLIPSIS | DT_WORD_ELLIPSIS)) ? Qt::ElideRight
                                                         : Qt::ElideNone;
    if (elide != Qt::ElideNone)
        for (TextLine& l : lines)
            if (lp.Width(l) > boxWidth) {
                const QString plain = l.Prefix ? StripPrefix(l.Text) : l.Text;
                // The elided text is built from the plain string, so the line is marked as having
                // no '&' marks left.
                l = {fm.elidedText(plain, elide, std::max(0, boxWidth)), false};
            }

    const int lineHeight = fm.height();
    const int height = lineHeight * static_cast<int>(lines.size());
    // Measuring sets Right and Bottom to the widest line and the total height and draws nothing.
    if (Flags & DT_CALCRECT) {
        int widest = 0;
        for (const TextLine& l : lines)
            widest = std::max(widest, lp.Width(l));
        R.Right = R.Left + widest;
        R.Bottom = R.Top + height;
        return height;
    }

    QPainter* p = Painter();
    if (!p || lines.empty())
        return height;
    int y = R.Top;
    // Vertical centring and bottom alignment apply to single-line text only; several lines always
    // start at the top.
    if (Flags & DT_SINGLELINE) {
        if (Flags & DT_VCENTER)
            y = R.Top + (R.Height() - height) / 2;
        else if (Flags & DT_BOTTOM)
            y = R.Bottom - height;
    }
    p->save();
    if (!(Flags & DT_NOCLIP))
        p->setClipRect(ToQRect(R), Qt::IntersectClip);
    p->setFont(MakeFont());
    const QColor background = ColorToQColor(FBrush->Color());
    for (const TextLine& l : lines) {
        const int w = lp.Width(l);
        const int x = (Flags & DT_CENTER) ? R.Left + (boxWidth - w) / 2 : (Flags & DT_RIGHT) ? R.Right - w : R.Left;
        // The brush fills only behind each line, not the whole box.
        if (BrushSolid())
            p->fillRect(QRect(x, y, w, lineHeight), background);
        p->setPen(ColorToQColor(Ink));
        lp.Paint(p, x, y, l);
        y += lineHeight;
    }
    p->restore();
    // The return value is the line height times the line count, even when nothing was drawn.
    return height;
}

// ---------------------------------------------------------------------------------------------------------------
// Pictures and pixels

void TCanvas::Draw(int X, int Y, const TGraphic* Graphic)
{
    // A null or empty graphic is neither recorded nor drawn, and Draw uses the graphic's own size.
    if (!Graphic || Graphic->Empty())
        return;
    Record(QStringLiteral("Draw"), Bounds(X, Y, Graphic->Width(), Graphic->Height()), clNone);
    Graphic->Draw(this, Bounds(X, Y, Graphic->Width(), Graphic->Height()));
}

void TCanvas::StretchDraw(const TRect& R, const TGraphic* Graphic)
{
    if (!Graphic || Graphic->Empty())
        return;
    Record(QStringLiteral("StretchDraw"), R, clNone);
    Graphic->Draw(this, R);
}

void TCanvas::DrawImage(const TRect& Dest, const QImage& Image, const TRect& SourceRect)
{
    QPainter* p = Painter();
    if (!p || Dest.IsEmpty() || SourceRect.IsEmpty() || Image.isNull())
        return;
    p->save();
    // Smooth scaling is used only in halftone mode; otherwise pixels are scaled by nearest
    // neighbour.
    p->setRenderHint(QPainter::SmoothPixmapTransform, FHalftone);
    p->drawImage(ToQRect(Dest), Image, ToQRect(SourceRect));
    p->restore();
}

const QImage* TCanvas::DeviceImage() const
{
    // Pixels can be read only when the device being painted is a QImage; otherwise CopyRect copies
    // nothing and Pixels returns clNone.
    const QPaintDevice* device = FExternal ? FExternal->device() : FDevice;
    if (device && device->devType() == QInternal::Image)
        return static_cast<const QImage*>(device);
    return nullptr;
}

void TCanvas::CopyRect(const TRect& Dest, TCanvas* Source, const TRect& SourceRect)
{
    Record(QStringLiteral("CopyRect"), Dest, clNone);
    if (!Source)
        return;
    if (const QImage* image = Source->DeviceImage())
        DrawImage(Dest, image->copy(ToQRect(SourceRect)), Bounds(0, 0, SourceRect.Width(), SourceRect.Height()));
}

void TCanvas::BrushCopy(const TRect& Dest, const TGraphic* Bitmap, const TRect& Source, TColor Color)
{
    Record(QStringLiteral("BrushCopy"), Dest, FBrush->Color());
    // Without a painter, the conversion below is skipped.
    if (!Bitmap || Bitmap->Empty() || !Painter())
        return;
    QImage image = Bitmap->ToImage().copy(ToQRect(Source)).convertToFormat(QImage::Format_ARGB32);
    const QRgb from = ColorToQColor(Color).rgb() & 0xFFFFFF;
    const QRgb to = ColorToQColor(FBrush->Color()).rgb();
    for (int y = 0; y < image.height(); ++y) {
        auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x)
            if ((row[x] & 0xFFFFFF) == from)
                row[x] = to;
    }
    DrawImage(Dest, image, Bounds(0, 0, image.width(), image.height()));
}

TColor TCanvas::Pixels(int X, int Y) const
{
    const QImage* image = DeviceImage();
    if (!image || !image->valid(X, Y))
        return clNone;
    return QColorToColor(image->pixelColor(X, Y));
}

void TCanvas::SetPixels(int X, int Y, TColor Color)
{
    QPainter* p = Painter();
    if (!p)
        return;
    p->save();
    // Source composition replaces the pixel, alpha included, rather than blending over it.
    p->setCompositionMode(QPainter::CompositionMode_Source);
    p->fillRect(QRect(X, Y, 1, 1), ColorToQColor(Color));
    p->restore();
}

// ---------------------------------------------------------------------------------------------------------------
// Clipping

TRect TCanvas::ClipRect()
{
    QPainter* p = Painter();
    if (!p)
        return {};
    // The clip's bounding box, in logical coordinates and rounded outwards; with no clip it is the
    // whole visible device, and with no painter it is empty.
    if (p->hasClipping())
        return FromQRect(p->clipBoundingRect().toAlignedRect());
    return DeviceRect();
}

TRect TCanvas::DeviceRect()
{
    QPainter* p = Painter();
    if (!p)
        return {};
    // The transform ends in the device's pixels. An image or a pixmap counts its size in those; a widget counts it in
    // its own, which a scaled screen multiplies.
    const QPaintDevice* device = p->device();
    const qreal Ratio = device->devType() == QInternal::Widget ? device->devicePixelRatio() : 1.0;
    const QRectF Pixels(0, 0, device->width() * Ratio, device->height() * Ratio);
    // On an image 200×100 painted through a transform scaling by 2, the result is (0,0,100,50).
    return FromQRect(p->combinedTransform().inverted().mapRect(Pixels).toAlignedRect());
}

void TCanvas::SetClipRect(const TRect& R)
{
    // This replaces any existing clip rather than intersecting with it.
    if (QPainter* p = Painter())
        p->setClipRect(ToQRect(R));
}

void TCanvas::ExcludeClipRect(const TRect& R)
{
    QPainter* p = Painter();
    if (!p || R.IsEmpty())
        return;
    // With no clip yet, the visible area is the starting point, so the result is everything except
    // R.
    const QRegion current = p->hasClipping() ? p->clipRegion() : QRegion(ToQRect(ClipRect()));
    p->setClipRegion(current.subtracted(QRegion(ToQRect(R))));
}

void GradientFillCanvas(TCanvas* Canvas, TColor StartColor, TColor EndColor, const TRect& R, TGradientDirection Direction)
{
    if (!Canvas)
        return;
    // EndColor travels in the record's flags field.
    Canvas->Record(QStringLiteral("GradientFill"), R, StartColor, {}, EndColor);
    Canvas->NoteFill(R, StartColor, EndColor);
    QPainter* p = Canvas->Painter();
    if (!p || R.IsEmpty())
        return;
    const TColor a = ColorToRGB(StartColor);
    const TColor b = ColorToRGB(EndColor);
    const int steps = Direction == gdVertical ? R.Height() : R.Width();
    auto mix = [&](int From, int To, int I) {
        // Dividing by steps-1 makes the first line exactly the start colour and the last exactly
        // the end: width 5 with red going 0 to 100 gives 0, 25, 50, 75, 100. The 64-bit product
        // keeps a long rectangle from overflowing.
        return steps > 1 ? From + static_cast<int>((To - From) * int64_t(I) / (steps - 1)) : From;
    };
    // Only the lines that can show are drawn: a rectangle may reach far beyond the device.
    TRect Shown;
    if (!IntersectRect(Shown, R, Canvas->ClipRect()))
        return;
    // Indexes stay relative to R, so a part that is clipped still gets its colours from the full
    // gradient.
    const int First = Direction == gdVertical ? Shown.Top - R.Top : Shown.Left - R.Left;
    const int Last = Direction == gdVertical ? Shown.Bottom - R.Top : Shown.Right - R.Left;
    for (int i = First; i < Last; ++i) {
        const QColor c(mix(GetRValue(a), GetRValue(b), i), mix(GetGValue(a), GetGValue(b), i),
                       mix(GetBValue(a), GetBValue(b), i));
        p->fillRect(Direction == gdVertical ? QRect(R.Left, R.Top + i, R.Width(), 1)
                                            : QRect(R.Left + i, R.Top, 1, R.Height()),
                    c);
    }
}

TCanvasState::TCanvasState(TCanvas* Canvas, int Parts) : FCanvas(Canvas), FParts(Parts)
{
    // Only the parts named in Parts are copied; the destructor puts back just those, and the
    // canvas must outlive this object.
    if (Parts & cpPen) {
        FPen = std::make_unique<TPen>();
        FPen->Assign(Canvas->Pen());
    }
    if (Parts & cpBrush) {
        FBrush = std::make_unique<TBrush>();
        FBrush->Assign(Canvas->Brush());
    }
    if (Parts & cpFont) {
        FFont = std::make_unique<TFont>();
        FFont->Assign(Canvas->Font());
    }
}

TCanvasState::~TCanvasState()
{
    if (FPen)
        FCanvas->SetPen(FPen.get());
    if (FBrush)
        FCanvas->SetBrush(FBrush.get());
    if (FFont)
        FCanvas->SetFont(FFont.get());
}
