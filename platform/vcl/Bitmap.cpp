/*
 * TGraphic gives each picture file loading and saving, a change callback, and drawing with an
 * optional key colour made transparent. TRasterGraphic keeps a QImage and reads or writes it
 * through Qt's image I/O in one fixed format string, BMP for TBitmap. TBitmap converts each image
 * it takes to its pixel format. Before every reach into FImage it calls Release, which has the
 * canvas release its painter; Canvas begins painting on the image again.
 */
#include "platform/vcl/Bitmap.h"

#include <QBuffer>
#include <QFile>
#include <QImageReader>

void TGraphic::SetTransparent(bool Value)
{
    if (Value == FTransparent)
        return;
    FTransparent = Value;
    Changed();
}

void TGraphic::Changed()
{
    if (OnChange)
        OnChange(this);
}

TColor TGraphic::KeyColor() const
{
    const QImage image = ToImage();
    // The key is the bottom-left pixel: in a 16×16 image, pixel (0, 15).
    return image.isNull() ? clNone : QColorToColor(image.pixelColor(0, image.height() - 1));
}

void TGraphic::LoadFromFile(const QString& FileName)
{
    QFile file(FileName);
    // The message carries Qt's own reason after the file name.
    if (!file.open(QIODevice::ReadOnly))
        throw EFOpenError(QStringLiteral("Cannot open file \"%1\". %2").arg(FileName, file.errorString()));
    // A file this large is no picture this program can show; it is refused before it is read into memory.
    constexpr qint64 MaxPictureFileSize = 256LL * 1024 * 1024;
    // A 300 MB file is refused as "(300 MB; at most 256 MB)".
    if (file.size() > MaxPictureFileSize)
        throw EInvalidGraphic(QStringLiteral("The file \"%1\" is too large for a picture (%2 MB; at most %3 MB).")
                                  .arg(FileName)
                                  .arg(file.size() / (1024 * 1024))
                                  .arg(MaxPictureFileSize / (1024 * 1024)));
    // Only the file's own size is asked for: a read of the largest size takes room for it whatever the file holds.
    LoadFromBytes(file.read(file.size()));
}

void TGraphic::SaveToFile(const QString& FileName) const
{
    SaveBytesToFile(FileName, SaveToBytes());
}

void TGraphic::Draw(TCanvas* ACanvas, const TRect& R) const
{
    QImage image = ToImage();
    if (image.isNull())
        return;
    // Transparent with a clNone key draws the image opaque.
    if (FTransparent) {
        const TColor key = KeyColor();
        if (key != clNone) {
            // MaskOutColor zeroes the key colour's pixels, so as alpha they become fully
            // transparent and all others opaque.
            const QImage mask = image.createMaskFromColor(ColorToQColor(key).rgb(), Qt::MaskOutColor);
            image = image.convertToFormat(QImage::Format_ARGB32);
            image.setAlphaChannel(mask);
        }
    }
    // The whole image is the source rectangle, drawn into R.
    ACanvas->DrawImage(R, image, Bounds(0, 0, image.width(), image.height()));
}

// ---------------------------------------------------------------------------------------------------------------

void TRasterGraphic::Assign(const TPersistent* Source)
{
    const auto* g = dynamic_cast<const TGraphic*>(Source);
    // Anything that is no TGraphic is left to TGraphic::Assign.
    if (!g) {
        TGraphic::Assign(Source);
        return;
    }
    // Assigning a graphic to itself changes nothing and sends no change notice.
    if (g != this) {
        SetTransparent(g->Transparent());
        SetImage(g->ToImage());
    }
}

void TRasterGraphic::LoadFromBytes(const QByteArray& Data)
{
    QBuffer buffer;
    buffer.setData(Data);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, FFormat);
    QImage image;
    if (!reader.read(&image))
        throw EInvalidGraphic(QStringLiteral("%1 image is not valid").arg(QString::fromLatin1(FFormat).toUpper()));
    SetImage(image);
}

QByteArray TRasterGraphic::SaveToBytes() const
{
    QByteArray data;
    QBuffer buffer(&data);
    buffer.open(QIODevice::WriteOnly);
    const QImage image = ToImage();
    // A null image is refused rather than saved as empty bytes.
    if (image.isNull() || !image.save(&buffer, FFormat))
        throw EInvalidGraphic(QStringLiteral("Cannot save an empty or unsupported %1 image")
                                  .arg(QString::fromLatin1(FFormat).toUpper()));
    return data;
}

void TRasterGraphic::SetImage(const QImage& Image)
{
    FImage = Image;
    Changed();
}

// ---------------------------------------------------------------------------------------------------------------

TBitmap::TBitmap()
    : TRasterGraphic("BMP")
{
}

TBitmap::~TBitmap() = default;

void TBitmap::Release() const
{
    if (FCanvas)
        FCanvas->ReleasePainter();
}

QImage::Format TBitmap::ImageFormat() const
{
    // pf24bit stores 3 bytes a pixel in BGR order; every other pixel format uses 4-byte RGB32.
    return FPixelFormat == pf24bit ? QImage::Format_BGR888 : QImage::Format_RGB32;
}

void TBitmap::Assign(const TPersistent* Source)
{
    // Format and transparent colour are copied before the base Assign takes the source's image.
    if (const auto* b = dynamic_cast<const TBitmap*>(Source); b && b != this) {
        FPixelFormat = b->FPixelFormat;
        FTransparentColor = b->FTransparentColor;
    }
    TRasterGraphic::Assign(Source);
}

QImage TBitmap::ToImage() const
{
    Release();
    return FImage;
}

void TBitmap::LoadFromBytes(const QByteArray& Data)
{
    Release();
    TRasterGraphic::LoadFromBytes(Data);
}

QByteArray TBitmap::SaveToBytes() const
{
    Release();
    return TRasterGraphic::SaveToBytes();
}

void TBitmap::SetImage(const QImage& Image)
{
    Release();
    TRasterGraphic::SetImage(Image.isNull() ? QImage() : Image.convertToFormat(ImageFormat()));
}

void TBitmap::SetSize(int AWidth, int AHeight)
{
    // Negative sizes clamp to 0, and a 0 in either gives a null image.
    AWidth = std::max(0, AWidth);
    AHeight = std::max(0, AHeight);
    if (AWidth == Width() && AHeight == Height())
        return;
    Release();
    QImage image;
    if (AWidth > 0 && AHeight > 0) {
        image = QImage(AWidth, AHeight, ImageFormat());
        // New area is white and the old image is drawn at the top-left: a 10×10 bitmap resized to
        // 20×5 keeps the top 5 rows of its 10 columns.
        image.fill(Qt::white);
        if (!FImage.isNull()) {
            QPainter p(&image);
            p.drawImage(0, 0, FImage);
        }
    }
    FImage = image;
    Changed();
}

void TBitmap::SetPixelFormat(TPixelFormat Value)
{
    if (Value == FPixelFormat)
        return;
    Release();
    FPixelFormat = Value;
    if (!FImage.isNull())
        FImage = FImage.convertToFormat(ImageFormat());
    Changed();
}

unsigned char* TBitmap::ScanLine(int Row)
{
    Release();
    // A null image has height 0, so every row is out of range.
    if (Row < 0 || Row >= Height())
        throw EInvalidGraphic(QStringLiteral("Scan line index out of range"));
    // A writable row in FImage's own layout: 3 bytes a pixel for pf24bit, 4 otherwise.
    return FImage.scanLine(Row);
}

TCanvas* TBitmap::Canvas()
{
    if (!FCanvas)
        FCanvas = std::make_unique<TCanvas>();
    // With a null image the canvas is returned without painting begun on it.
    if (!FImage.isNull())
        FCanvas->BeginPaint(&FImage);
    return FCanvas.get();
}

TColor TBitmap::TransparentColor() const
{
    // An explicit colour wins; otherwise the bottom-left pixel, as KeyColor picks it.
    if (FTransparentColor != clDefault)
        return FTransparentColor;
    Release();
    return FImage.isNull() ? clNone : QColorToColor(FImage.pixelColor(0, FImage.height() - 1));
}
