#pragma once
// TGraphic, the base of every picture kind, and TBitmap, a picture held as pixels that has its own canvas.

#include "platform/rtl/SysUtils.h"
#include "platform/vcl/Canvas.h"

#include <QByteArray>
#include <QImage>
#include <QString>
#include <memory>

// Raised for picture data that cannot be read or written.
class EInvalidGraphic : public Exception { using Exception::Exception; };

class TGraphic : public TPersistent {
public:
    virtual int Width() const = 0;
    virtual int Height() const = 0;
    bool Empty() const { return Width() <= 0 || Height() <= 0; }
    // With Transparent on, the pixels of the transparent colour are left out when drawing.
    bool Transparent() const { return FTransparent; }
    virtual void SetTransparent(bool Value);

    // The picture as pixels (a null image when empty).
    virtual QImage ToImage() const = 0;
    // Reads the picture from its file format; raises EInvalidGraphic on data it cannot read.
    virtual void LoadFromBytes(const QByteArray& Data) = 0;
    virtual QByteArray SaveToBytes() const = 0;
    void LoadFromFile(const QString& FileName);
    void SaveToFile(const QString& FileName) const;

    // Draws the picture scaled into R (nearest neighbour unless the canvas is in halftone mode).
    virtual void Draw(TCanvas* ACanvas, const TRect& R) const;

    TNotifyEvent OnChange;

protected:
    void Changed();
    virtual TColor KeyColor() const;

private:
    bool FTransparent = false;
};

enum TPixelFormat { pfDevice, pf24bit, pf32bit };

// A picture kept as a QImage and stored in one of Qt's formats (BMP here; PNG and GIF in PngImage.h).
class TRasterGraphic : public TGraphic {
public:
    explicit TRasterGraphic(const char* Format) : FFormat(Format) {}

    void Assign(const TPersistent* Source) override;
    int Width() const override { return FImage.width(); }
    int Height() const override { return FImage.height(); }
    QImage ToImage() const override { return FImage; }
    void LoadFromBytes(const QByteArray& Data) override;
    QByteArray SaveToBytes() const override;
    // Replaces the pixels.
    virtual void SetImage(const QImage& Image);

protected:
    QImage FImage;

private:
    const char* FFormat;
};

class TBitmap : public TRasterGraphic {
public:
    TBitmap();
    ~TBitmap() override;

    void Assign(const TPersistent* Source) override;
    QImage ToImage() const override;
    void LoadFromBytes(const QByteArray& Data) override;
    QByteArray SaveToBytes() const override;
    void SetImage(const QImage& Image) override;

    void SetWidth(int Value) { SetSize(Value, Height()); }
    void SetHeight(int Value) { SetSize(Width(), Value); }
    // Keeps the pixels that still fit; new ones are white.
    void SetSize(int AWidth, int AHeight);
    TPixelFormat PixelFormat() const { return FPixelFormat; }
    void SetPixelFormat(TPixelFormat Value);
    // A row of pixels: three bytes B, G, R per pixel at 24 bits, four (B, G, R, unused) at 32 bits.
    unsigned char* ScanLine(int Row);

    // Draws on the bitmap; its painter is closed whenever the pixels are read or changed otherwise.
    TCanvas* Canvas();
    // The colour left out when Transparent is on: the bottom-left pixel unless set.
    TColor TransparentColor() const;
    void SetTransparentColor(TColor Value) { FTransparentColor = Value; }

protected:
    TColor KeyColor() const override { return TransparentColor(); }

private:
    void Release() const;
    QImage::Format ImageFormat() const;

    TPixelFormat FPixelFormat = pfDevice;
    TColor FTransparentColor = clDefault;
    std::unique_ptr<TCanvas> FCanvas;
};
