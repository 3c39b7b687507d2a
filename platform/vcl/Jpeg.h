#pragma once
// TJPEGImage: a JPEG picture through libjpeg. It keeps the compressed bytes it was loaded with and writes them
// back unchanged until new pixels arrive or Compress is called.

#include "platform/vcl/Bitmap.h"

// Raised for JPEG data that libjpeg cannot read or write; the process always survives it.
class EJPEG : public EInvalidGraphic { using EInvalidGraphic::EInvalidGraphic; };

class TJPEGImage : public TGraphic {
public:
    void Assign(const TPersistent* Source) override;
    int Width() const override { return FImage.width(); }
    int Height() const override { return FImage.height(); }
    QImage ToImage() const override { return FImage; }
    // Decodes at once, so that damaged data fails here and not later while painting.
    void LoadFromBytes(const QByteArray& Data) override;
    QByteArray SaveToBytes() const override;

    // 1..100, used when the pixels are compressed.
    int CompressionQuality() const { return FQuality; }
    void SetCompressionQuality(int Value);
    // Compresses the current pixels anew with CompressionQuality.
    void Compress();
    // Takes new pixels; they are compressed when saved.
    void SetImage(const QImage& Image);

private:
    QByteArray FData;
    QImage FImage;
    int FQuality = 90;
};

// The codec itself, for callers that hold plain pixels.
QImage DecodeJpeg(const QByteArray& Data);
QByteArray EncodeJpeg(const QImage& Image, int Quality);
