/*
 * Decodes and encodes JPEG through libjpeg. Each libjpeg call that can fail runs inside Guarded,
 * which sets a jump point that ErrorExit returns to. A failure then comes back as false, and the
 * caller throws EJPEG with libjpeg's message. Decoder and Encoder own the libjpeg state and output
 * buffer and release them in their destructors, after the jump. TJPEGImage keeps the decoded
 * picture in FImage and the compressed bytes in FData. SetImage clears FData, and SaveToBytes
 * encodes anew only when FData is empty.
 */
#include "platform/vcl/Jpeg.h"

#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <jpeglib.h>
#include <jerror.h>

namespace {

// libjpeg's own error handler ends the process. Ours jumps back to the guarded step that failed; the steps
// hold no object with a destructor, so nothing is skipped, and the caller turns the failure into an exception.
struct JpegError {
    jpeg_error_mgr Manager; // first, so that libjpeg's pointer to it is also a pointer to the whole
    std::jmp_buf Jump;
    char Message[JMSG_LENGTH_MAX];
};

[[noreturn]] void ErrorExit(j_common_ptr Info)
{
    // The cast holds because Manager is JpegError's first member.
    auto* e = reinterpret_cast<JpegError*>(Info->err);
    (*Info->err->format_message)(Info, e->Message);
    std::longjmp(e->Jump, 1);
}

// Warnings mean damaged data (a truncated file, a corrupt stream): treated as errors, except stray bytes
// between markers, which many writers leave and which harm nothing.
void EmitMessage(j_common_ptr Info, int Level)
{
    // Negative levels are warnings; trace messages at level 0 and above are ignored.
    if (Level < 0 && Info->err->msg_code != JWRN_EXTRANEOUS_DATA)
        ErrorExit(Info);
}

void OutputMessage(j_common_ptr)
{
}

template <typename Step>
bool Guarded(JpegError& Error, Step&& S)
{
    // setjmp returns 0 when first called and nonzero after ErrorExit's longjmp, which turns the
    // failed step into false.
    if (setjmp(Error.Jump))
        return false;
    S();
    return true;
}

void InitError(JpegError& Error)
{
    jpeg_std_error(&Error.Manager);
    Error.Manager.error_exit = ErrorExit;
    Error.Manager.emit_message = EmitMessage;
    Error.Manager.output_message = OutputMessage;
    Error.Message[0] = 0;
}

// The byte order of a QImage::Format_RGB32 pixel in memory.
constexpr J_COLOR_SPACE Rgb32Space = Q_BYTE_ORDER == Q_LITTLE_ENDIAN ? JCS_EXT_BGRX : JCS_EXT_XRGB;

// Pictures above this many pixels are refused before any memory is taken for them.
constexpr unsigned long long MaxPixels = 100'000'000ULL;

struct Decoder {
    jpeg_decompress_struct Info{};
    JpegError Error{};
    bool Created = false;

    Decoder() { Info.err = &Error.Manager; InitError(Error); }
    ~Decoder()
    {
        if (Created)
            jpeg_destroy_decompress(&Info);
    }
    // Without Why, the message libjpeg formatted into Error.Message is used.
    [[noreturn]] void Fail(const char* Why = nullptr) const
    {
        throw EJPEG(QStringLiteral("JPEG image is not valid: %1")
                        .arg(QString::fromLatin1(Why ? Why : Error.Message)));
    }
};

struct Encoder {
    jpeg_compress_struct Info{};
    JpegError Error{};
    bool Created = false;
    unsigned char* Buffer = nullptr;
    unsigned long Size = 0;

    Encoder() { Info.err = &Error.Manager; InitError(Error); }
    ~Encoder()
    {
        if (Created)
            jpeg_destroy_compress(&Info);
        // Buffer comes from jpeg_mem_dest, which allocates it with malloc; freeing a null pointer
        // does nothing.
        std::free(Buffer);
    }
};

void CmykToRgb(QImage& Image, bool Inverted)
{
    for (int y = 0; y < Image.height(); ++y) {
        uchar* p = Image.scanLine(y);
        for (int x = 0; x < Image.width(); ++x, p += 4) {
            int c = p[0], m = p[1], yy = p[2], k = p[3];
            // Without the Adobe marker the channels are inverted first, so that every value counts
            // as 255 minus the ink. Example: c = 255, k = 128 gives red 255 * 128 / 255 = 128.
            if (!Inverted) {
                c = 255 - c;
                m = 255 - m;
                yy = 255 - yy;
                k = 255 - k;
            }
            Image.setPixel(x, y, qRgb(c * k / 255, m * k / 255, yy * k / 255));
        }
    }
}

} // namespace

QImage DecodeJpeg(const QByteArray& Data)
{
    Decoder d;
    // Empty data is refused before any libjpeg state is created.
    if (Data.isEmpty())
        d.Fail("no data");
    if (!Guarded(d.Error, [&] { jpeg_create_decompress(&d.Info); }))
        d.Fail();
    // Created is set only once creation succeeded, so the destructor never destroys uninitialised
    // state.
    d.Created = true;
    const auto* bytes = reinterpret_cast<const unsigned char*>(Data.constData());
    const auto size = static_cast<unsigned long>(Data.size());
    if (!Guarded(d.Error, [&] {
            jpeg_mem_src(&d.Info, bytes, size);
            jpeg_read_header(&d.Info, TRUE);
        }))
        d.Fail();
    // The 1ULL factor keeps the product from overflowing. Example: 20000 by 6000 is 120,000,000
    // pixels and is refused before the QImage is allocated.
    const unsigned long long pixels = 1ULL * d.Info.image_width * d.Info.image_height;
    if (pixels == 0 || pixels > MaxPixels)
        d.Fail("the picture is too large");
    const bool cmyk = d.Info.jpeg_color_space == JCS_CMYK || d.Info.jpeg_color_space == JCS_YCCK;
    // CMYK output is decoded as four bytes per pixel and converted afterwards; everything else is
    // written straight in RGB32 byte order.
    d.Info.out_color_space = cmyk ? JCS_CMYK : Rgb32Space;

    // RGB32 rows also hold 4 bytes per pixel, so the same buffer takes CMYK scanlines.
    QImage image(static_cast<int>(d.Info.image_width), static_cast<int>(d.Info.image_height), QImage::Format_RGB32);
    if (image.isNull())
        d.Fail("out of memory");
    uchar* bits = image.bits();
    const qsizetype stride = image.bytesPerLine();
    if (!Guarded(d.Error, [&] {
            jpeg_start_decompress(&d.Info);
            while (d.Info.output_scanline < d.Info.output_height) {
                // Each scanline is written directly into the image's own row, one per call.
                JSAMPROW row = bits + stride * d.Info.output_scanline;
                jpeg_read_scanlines(&d.Info, &row, 1);
            }
            jpeg_finish_decompress(&d.Info);
        }))
        d.Fail();
    if (cmyk)
        CmykToRgb(image, d.Info.saw_Adobe_marker);
    return image;
}

QByteArray EncodeJpeg(const QImage& Image, int Quality)
{
    if (Image.isNull())
        throw EJPEG(QStringLiteral("Cannot compress an empty JPEG image"));
    // Conversion to RGB32 makes every input four bytes per pixel, in the order Rgb32Space names.
    const QImage rgb = Image.convertToFormat(QImage::Format_RGB32);
    Encoder e;
    const uchar* bits = rgb.constBits();
    const qsizetype stride = rgb.bytesPerLine();
    const bool ok = Guarded(e.Error, [&] {
        jpeg_create_compress(&e.Info);
        // Set inside the guarded step, right after creation, so a later failure in the step still
        // leads to jpeg_destroy_compress.
        e.Created = true;
        jpeg_mem_dest(&e.Info, &e.Buffer, &e.Size);
        e.Info.image_width = static_cast<JDIMENSION>(rgb.width());
        e.Info.image_height = static_cast<JDIMENSION>(rgb.height());
        e.Info.input_components = 4;
        e.Info.in_color_space = Rgb32Space;
        jpeg_set_defaults(&e.Info);
        jpeg_set_quality(&e.Info, std::clamp(Quality, 1, 100), TRUE);
        jpeg_start_compress(&e.Info, TRUE);
        while (e.Info.next_scanline < e.Info.image_height) {
            JSAMPROW row = const_cast<uchar*>(bits + stride * e.Info.next_scanline);
            jpeg_write_scanlines(&e.Info, &row, 1);
        }
        jpeg_finish_compress(&e.Info);
    });
    if (!ok)
        throw EJPEG(QStringLiteral("Cannot compress the JPEG image: %1").arg(QString::fromLatin1(e.Error.Message)));
    // The bytes are copied out here, and the Encoder's destructor then frees libjpeg's buffer.
    return QByteArray(reinterpret_cast<const char*>(e.Buffer), static_cast<qsizetype>(e.Size));
}

// ---------------------------------------------------------------------------------------------------------------

void TJPEGImage::Assign(const TPersistent* Source)
{
    if (Source == this)
        return;
    // Copying from another JPEG keeps its compressed bytes as they are. Any other graphic goes
    // through SetImage, which leaves no bytes, so saving encodes afresh.
    if (const auto* j = dynamic_cast<const TJPEGImage*>(Source)) {
        FData = j->FData;
        FImage = j->FImage;
        FQuality = j->FQuality;
        SetTransparent(j->Transparent());
        Changed();
        return;
    }
    if (const auto* g = dynamic_cast<const TGraphic*>(Source)) {
        SetImage(g->ToImage());
        return;
    }
    TGraphic::Assign(Source);
}

void TJPEGImage::LoadFromBytes(const QByteArray& Data)
{
    // Decoding comes first, so a failure leaves FImage and FData unchanged.
    FImage = DecodeJpeg(Data);
    FData = Data;
    Changed();
}

QByteArray TJPEGImage::SaveToBytes() const
{
    // Stored bytes are returned as they are, with no re-encoding at the current quality.
    return FData.isEmpty() ? EncodeJpeg(FImage, FQuality) : FData;
}

void TJPEGImage::SetCompressionQuality(int Value)
{
    // A new quality leaves FData untouched; it takes effect at the next Compress, or at a save
    // after SetImage.
    FQuality = std::clamp(Value, 1, 100);
}

void TJPEGImage::Compress()
{
    FData = EncodeJpeg(FImage, FQuality);
    Changed();
}

void TJPEGImage::SetImage(const QImage& Image)
{
    FImage = Image.isNull() ? QImage() : Image.convertToFormat(QImage::Format_RGB32);
    FData.clear();
    Changed();
}
