/*
 * Draws the window's 16-pixel button and menu pictures and its banner in code with QPainter. Small
 * helpers paint shared shapes (page, folder, database drum, cross, tick and plus) in image
 * coordinates. Pictures maps image indexes to lambdas that combine these shapes, Draw runs one
 * lambda on a clear image, and Greyed derives the disabled look from it. FillEditorImages walks
 * the indexes in order so the two lists stay in step, and PaintEditorBanner draws the wider banner
 * straight into a picture.
 */
#include "editor/f_edmain_images.h"

#include "platform/vcl/Bitmap.h"
#include "platform/vcl/ImgList.h"
#include "platform/vcl/Picture.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <functional>
#include <map>

namespace {

// Both lists get this many entries, indexes 0 to 54. The highest key in Pictures is 54, so a
// picture under key 55 or above would never be added unless this is raised too.
constexpr int ImageCount = 55;
using TPaint = std::function<void(QPainter&)>;

const QColor Ink(0x3a, 0x3f, 0x46);
const QColor Paper(0xfd, 0xfd, 0xfb);
const QColor Blue(0x2f, 0x6f, 0xc6);
const QColor Green(0x2e, 0x9a, 0x48);
const QColor Red(0xc8, 0x3a, 0x32);
const QColor Amber(0xe8, 0xa3, 0x2a);

// A page with its top right corner cut off, and the two lines at x 10 and y 5 drawing the fold.
// The .5 coordinates put 1-pixel antialiased lines on pixel centres, so they stay sharp.
void Sheet(QPainter& P, const QColor& Fill = Paper)
{
    QPainterPath Path;
    Path.moveTo(3.5, 1.5);
    Path.lineTo(10, 1.5);
    Path.lineTo(13.5, 5);
    Path.lineTo(13.5, 14.5);
    Path.lineTo(3.5, 14.5);
    Path.closeSubpath();
    P.setPen(QPen(Ink, 1));
    P.setBrush(Fill);
    P.drawPath(Path);
    P.drawLine(QPointF(10, 1.5), QPointF(10, 5));
    P.drawLine(QPointF(10, 5), QPointF(13.5, 5));
}

void Folder(QPainter& P)
{
    P.setPen(QPen(QColor(0x9a, 0x6b, 0x12), 1));
    P.setBrush(QColor(0xf2, 0xc2, 0x4e));
    P.drawRect(QRectF(1.5, 4.5, 13, 9));
    P.setBrush(QColor(0xf7, 0xd5, 0x7a));
    P.drawRect(QRectF(1.5, 3, 5, 2));
}

// The top ellipse is painted after the body rectangle, so its fill covers the rectangle's top edge
// and reads as a lid.
void Database(QPainter& P, const QColor& Body)
{
    P.setPen(QPen(Ink, 1));
    P.setBrush(Body);
    P.drawRect(QRectF(3.5, 3.5, 9, 10));
    P.drawEllipse(QRectF(3.5, 11, 9, 4));
    P.drawEllipse(QRectF(3.5, 1.5, 9, 4));
}

// For example, R (4,4,8,8) gives lines from (4,4) to (12,12) and from (12,4) to (4,12).
void Cross(QPainter& P, const QColor& C, const QRectF& R)
{
    P.setPen(QPen(C, 2.2, Qt::SolidLine, Qt::RoundCap));
    P.drawLine(R.topLeft(), R.bottomRight());
    P.drawLine(R.topRight(), R.bottomLeft());
}

void Tick(QPainter& P, const QColor& C)
{
    P.setPen(QPen(C, 2.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    P.setBrush(Qt::NoBrush);
    QPainterPath Path;
    Path.moveTo(3, 8.5);
    Path.lineTo(6.5, 12);
    Path.lineTo(13, 4);
    P.drawPath(Path);
}

// Each arm reaches 3 pixels from At, so the plus is 6 pixels across and centred on At.
void Plus(QPainter& P, const QColor& C, QPointF At)
{
    P.setPen(QPen(C, 2, Qt::SolidLine, Qt::FlatCap));
    P.drawLine(At + QPointF(-3, 0), At + QPointF(3, 0));
    P.drawLine(At + QPointF(0, -3), At + QPointF(0, 3));
}

// The pictures by the image indexes the window's description uses.
const std::map<int, TPaint>& Pictures()
{
    // Built once on the first call. Indexes with no entry stay empty images in both lists.
    static const std::map<int, TPaint> Map {
        {0, [](QPainter& P) { Cross(P, Red, QRectF(4, 4, 8, 8)); }},                       // cancel
        {5, [](QPainter& P) { Database(P, QColor(0xb8, 0xc4, 0xd4)); Cross(P, Red, QRectF(8, 8, 6, 6)); }},
        {8, [](QPainter& P) { Folder(P); }},                                                // open project
        {9, [](QPainter& P) { Sheet(P); Plus(P, Green, QPointF(11, 11)); }},               // new project
        {12, [](QPainter& P) {                                                              // clear changes
             Sheet(P);
             P.setPen(QPen(Ink, 1));
             for (int Y : {7, 9, 11})
                 P.drawLine(5, Y, 11, Y);
             Cross(P, Red, QRectF(8.5, 8.5, 5.5, 5.5));
         }},
        {25, [](QPainter& P) { Tick(P, Green); }},                                          // save
        {40, [](QPainter& P) {                                                              // compare
             P.setPen(QPen(Ink, 1));
             P.setBrush(QColor(0xcf, 0xe0, 0xf7));
             P.drawRect(QRectF(1.5, 2.5, 6, 11));
             P.setBrush(QColor(0xd4, 0xf0, 0xd9));
             P.drawRect(QRectF(8.5, 2.5, 6, 11));
             P.setPen(QPen(Blue, 1));
             for (int Y : {5, 8, 11})
                 P.drawLine(3, Y, 6, Y);
             P.setPen(QPen(Green, 1));
             for (int Y : {5, 8})
                 P.drawLine(10, Y, 13, Y);
             P.setPen(QPen(Red, 1));
             P.drawLine(10, 11, 13, 11);
         }},
        {44, [](QPainter& P) {                                                              // create update files
             Folder(P);
             P.setPen(QPen(Blue, 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
             P.drawLine(QPointF(8, 6.5), QPointF(8, 12));
             P.drawLine(QPointF(5.5, 9.5), QPointF(8, 12));
             P.drawLine(QPointF(10.5, 9.5), QPointF(8, 12));
         }},
        {47, [](QPainter& P) {                                                              // report
             Sheet(P);
             P.setPen(QPen(Blue, 1));
             // The first line ends at x 9 and the others at x 12, so the top line reads as a
             // heading.
             for (int Y : {5, 7, 9, 11, 13})
                 P.drawLine(5, Y, Y == 5 ? 9 : 12, Y);
         }},
        {51, [](QPainter& P) { Database(P, QColor(0xcf, 0xe0, 0xf7)); }},                // select database
        {52, [](QPainter& P) {                                                              // read version
             Database(P, QColor(0xd4, 0xf0, 0xd9));
             P.setPen(QPen(Ink, 1));
             P.setBrush(Amber);
             P.drawEllipse(QRectF(8.5, 8.5, 6, 6));
         }},
        {54, [](QPainter& P) {                                                              // project
             Sheet(P, QColor(0xe9, 0xf1, 0xfb));
             P.setPen(QPen(Blue, 1.5));
             P.drawLine(QPointF(5.5, 8), QPointF(11.5, 8));
             P.drawLine(QPointF(5.5, 11), QPointF(9.5, 11));
         }},
    };
    return Map;
}

QImage Draw(const TPaint& Paint)
{
    // The image starts fully transparent, so every pixel the lambda leaves alone stays
    // see-through.
    QImage Image(16, 16, QImage::Format_ARGB32_Premultiplied);
    Image.fill(Qt::transparent);
    QPainter P(&Image);
    P.setRenderHint(QPainter::Antialiasing);
    Paint(P);
    return Image;
}

// A disabled image: grey, lighter and half transparent.
QImage Greyed(const QImage& Source)
{
    // Converted to non-premultiplied ARGB32 so that the grey and alpha written below are stored as
    // they are, without being premultiplied.
    QImage Image = Source.convertToFormat(QImage::Format_ARGB32);
    for (int Y = 0; Y < Image.height(); ++Y) {
        auto* Line = reinterpret_cast<QRgb*>(Image.scanLine(Y));
        for (int X = 0; X < Image.width(); ++X) {
            // Grey is squeezed into 128..255 and alpha is halved. For example, an opaque black
            // pixel becomes grey 128 with alpha 127, while white stays 255.
            const int Grey = 128 + qGray(Line[X]) / 2;
            Line[X] = qRgba(Grey, Grey, Grey, qAlpha(Line[X]) / 2);
        }
    }
    return Image;
}

} // namespace

void FillEditorImages(TCustomImageList* Enabled, TCustomImageList* Disabled)
{
    Enabled->BeginUpdate();
    Disabled->BeginUpdate();
    Enabled->Clear();
    Disabled->Clear();
    const QImage Empty = Draw([](QPainter&) {});
    for (int I = 0; I < ImageCount; ++I) {
        // Images are appended in index order, so a list position equals its key. An index with no
        // picture still gets the transparent Empty image, which keeps every later picture at its
        // own index in both lists.
        const auto It = Pictures().find(I);
        const QImage Image = It == Pictures().end() ? Empty : Draw(It->second);
        Enabled->AddImage(Image);
        Disabled->AddImage(Greyed(Image));
    }
    Disabled->EndUpdate();
    Enabled->EndUpdate();
}

void PaintEditorBanner(TPicture* Picture)
{
    // RGB32 has no alpha, so the fill is the background wherever nothing else is drawn.
    QImage Image(300, 33, QImage::Format_RGB32);
    Image.fill(QColor(0xa6, 0xca, 0xf0));  // the band's sky blue
    QPainter P(&Image);
    P.setRenderHint(QPainter::Antialiasing);
    // Two database drums, OLD and NEW, with an arrow between them.
    const auto Drum = [&P](qreal X, const QColor& Body) {
        P.setPen(QPen(QColor(0x1d, 0x3c, 0x6b), 1.2));
        P.setBrush(Body);
        P.drawRect(QRectF(X, 9, 18, 16));
        P.drawEllipse(QRectF(X, 21, 18, 7));
        P.drawEllipse(QRectF(X, 5, 18, 7));
    };
    Drum(8, QColor(0xdc, 0xe8, 0xf8));
    Drum(56, QColor(0xd9, 0xf2, 0xde));
    P.setPen(QPen(QColor(0x1d, 0x3c, 0x6b), 2.4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    // The shaft runs from x 32 to x 50, in the gap between the first drum (ending at 26) and the
    // second (starting at 56).
    P.drawLine(QPointF(32, 17), QPointF(50, 17));
    P.drawLine(QPointF(44, 12), QPointF(50, 17));
    P.drawLine(QPointF(44, 22), QPointF(50, 17));
    QFont Font(QStringLiteral("Tahoma"));
    Font.setPixelSize(17);
    Font.setBold(true);
    P.setFont(Font);
    P.setPen(QColor(0x12, 0x2d, 0x55));
    // The text box starts at x 86, past the second drum, and takes the rest of the 300-pixel
    // width.
    P.drawText(QRectF(86, 0, 214, 33), Qt::AlignVCenter | Qt::AlignLeft, QStringLiteral("Edit Norvane"));
    // The painter is ended before the image goes to the bitmap, so the drawing is finished when
    // SetImage takes it.
    P.end();
    TBitmap Bitmap;
    Bitmap.SetImage(Image);
    Picture->Assign(&Bitmap);
}
