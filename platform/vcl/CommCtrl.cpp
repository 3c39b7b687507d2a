/*
 * Converts between an image list and the stream format described in CommCtrl.h. Writing puts all
 * images on one sheet, four to a row, then emits the header and two bitmap files that BitmapFile
 * builds from that same sheet: one with 32-bit colour and one as a 1-bit mask. Reading loads the
 * rest of the stream into memory and walks it with TReader, whose reads check the remaining bytes
 * and fail instead of running past them. ReadBitmapFile decodes each bitmap file into an ARGB32
 * sheet. List is cleared and refilled only after the header, both sheets and the grid size have
 * passed every check.
 */
#include "platform/vcl/CommCtrl.h"

#include "platform/vcl/ImgList.h"

#include <QImage>
#include <QtEndian>
#include <algorithm>
#include <cstdint>
#include <optional>
#include <vector>

namespace {

constexpr quint16 IlMagic = 0x4C49; // "IL"
constexpr quint16 IlVersion = 0x0101;
constexpr quint16 IlcMask = 0x0001;
constexpr quint16 IlcColor32 = 0x0020;
constexpr int HeaderSize = 28;
// Used as the layout when writing and, through MaxSide, to cap the width of a sheet being read.
constexpr int ImagesPerRow = 4;
// Far beyond any icon list, small enough that a hostile header cannot ask for much memory.
constexpr int MaxSide = 1024;
constexpr qint64 MaxPixels = qint64(16) << 20;

// ---- writing

void Put16(QByteArray& B, int V)
{
    const quint16 L = qToLittleEndian(static_cast<quint16>(V));
    B.append(reinterpret_cast<const char*>(&L), 2);
}

void Put32(QByteArray& B, quint32 V)
{
    const quint32 L = qToLittleEndian(V);
    B.append(reinterpret_cast<const char*>(&L), 4);
}

int Stride(int Width, int Bits)
{
    // Row bytes padded to a multiple of four: width 10 at 1 bit gives 4 bytes, and width 3 at 24
    // bits gives 12.
    return ((Width * Bits + 31) / 32) * 4;
}

// A bottom-up bitmap file of Sheet: 32 bits with alpha, or one bit per pixel set where Sheet is transparent.
QByteArray BitmapFile(const QImage& Sheet, bool AsMask)
{
    const int Bits = AsMask ? 1 : 32;
    const int W = Sheet.width(), H = Sheet.height();
    const int RowBytes = Stride(W, Bits);
    // The mask carries a two-entry palette of 4 bytes each.
    const int Palette = AsMask ? 2 * 4 : 0;
    // Pixels follow the 14-byte file header, the 40-byte info header and the palette.
    const quint32 Offset = 14 + 40 + Palette;
    QByteArray B;
    B.append("BM", 2);
    Put32(B, Offset + static_cast<quint32>(RowBytes * H));
    Put32(B, 0);
    Put32(B, Offset);
    Put32(B, 40);
    Put32(B, static_cast<quint32>(W));
    // A positive height marks the rows as stored bottom-up, which is why the loop below writes the
    // last row first.
    Put32(B, static_cast<quint32>(H));
    Put16(B, 1);
    Put16(B, Bits);
    Put32(B, 0); // no compression
    Put32(B, static_cast<quint32>(RowBytes * H));
    // Resolution, colours used and important colours are all written as 0.
    for (int i = 0; i < 4; ++i)
        Put32(B, 0);
    if (AsMask) {
        // Index 1 has non-zero red, and the reader treats a non-zero red mask pixel as
        // transparent.
        Put32(B, 0x00000000);
        Put32(B, 0x00FFFFFF);
    }
    for (int y = H - 1; y >= 0; --y) {
        QByteArray Row(RowBytes, '\0');
        const auto* Px = reinterpret_cast<const QRgb*>(Sheet.constScanLine(y));
        for (int x = 0; x < W; ++x) {
            if (AsMask) {
                if (qAlpha(Px[x]) == 0)
                    Row[x / 8] = static_cast<char>(Row[x / 8] | (0x80 >> (x % 8)));
            } else {
                // Stored in blue, green, red, alpha byte order.
                Row[4 * x] = static_cast<char>(qBlue(Px[x]));
                Row[4 * x + 1] = static_cast<char>(qGreen(Px[x]));
                Row[4 * x + 2] = static_cast<char>(qRed(Px[x]));
                Row[4 * x + 3] = static_cast<char>(qAlpha(Px[x]));
            }
        }
        B.append(Row);
    }
    return B;
}

// ---- reading

class TReader {
public:
    explicit TReader(const QByteArray& Data) : FData(Data) {}
    int Pos() const { return FPos; }
    int Left() const { return static_cast<int>(FData.size()) - FPos; }
    bool Skip(qint64 N)
    {
        // Refuses a negative step or a step past the end and leaves the position unchanged.
        if (N < 0 || N > Left())
            return false;
        FPos += static_cast<int>(N);
        return true;
    }
    std::optional<quint16> U16()
    {
        // Each read advances only when the bytes are there; otherwise it returns nullopt.
        if (Left() < 2)
            return std::nullopt;
        const quint16 V = qFromLittleEndian<quint16>(FData.constData() + FPos);
        FPos += 2;
        return V;
    }
    std::optional<quint32> U32()
    {
        if (Left() < 4)
            return std::nullopt;
        const quint32 V = qFromLittleEndian<quint32>(FData.constData() + FPos);
        FPos += 4;
        return V;
    }
    // Does no bounds check; it is used only on ranges that Skip has already passed.
    const uchar* At(int Offset) const { return reinterpret_cast<const uchar*>(FData.constData()) + Offset; }

private:
    const QByteArray& FData;
    int FPos = 0;
};

struct TSheet {
    QImage Image; // ARGB32
    bool HasAlpha = false;
};

// One bitmap file at the reader's position; the reader ends behind its pixels.
std::optional<TSheet> ReadBitmapFile(TReader& R)
{
    // OffBits counts from the start of this bitmap file, not from the start of the stream.
    const int Start = R.Pos();
    const auto Magic = R.U16();
    const auto FileSize = R.U32();
    const auto Reserved = R.U32();
    const auto OffBits = R.U32();
    const auto InfoSize = R.U32();
    if (!Magic || *Magic != 0x4D42 || !FileSize || !Reserved || !OffBits || !InfoSize || *InfoSize < 40
        || *InfoSize > 1024)
        return std::nullopt;
    const auto Width = R.U32(), Height = R.U32();
    const auto Planes = R.U16(), Bits = R.U16();
    const auto Compression = R.U32(), SizeImage = R.U32(), XPels = R.U32(), YPels = R.U32();
    const auto ClrUsed = R.U32(), ClrImportant = R.U32();
    // Fields are read in sequence, so if ClrImportant, the last field, is present, then every
    // field before it is present too.
    if (!ClrImportant || !SizeImage || !XPels || !YPels || !Planes)
        return std::nullopt;
    const auto W = static_cast<qint32>(*Width);
    const auto SignedH = static_cast<qint32>(*Height);
    // Width may reach MaxSide × ImagesPerRow = 4096. A negative height means the rows are stored
    // top-down; INT32_MIN is rejected because it has no positive counterpart.
    if (W <= 0 || W > MaxSide * ImagesPerRow || SignedH == 0 || SignedH == INT32_MIN)
        return std::nullopt;
    const bool TopDown = SignedH < 0;
    const int H = TopDown ? -SignedH : SignedH;
    const int BitCount = *Bits;
    // Accepts uncompressed data, or bit fields when the depth is 32 bits.
    const bool Plain = *Compression == 0 || (*Compression == 3 && BitCount == 32);
    if (!Plain || (BitCount != 1 && BitCount != 4 && BitCount != 8 && BitCount != 24 && BitCount != 32)
        || qint64(W) * H > MaxPixels)
        return std::nullopt;
    if (!R.Skip(qint64(*InfoSize) - 40))
        return std::nullopt;
    // With a 40-byte header, the three 4-byte channel masks follow the header and are skipped. The
    // pixels are then read in the same order as plain 32-bit rows.
    if (*Compression == 3 && !R.Skip(*InfoSize == 40 ? 12 : 0))
        return std::nullopt;
    std::vector<QRgb> Palette;
    if (BitCount <= 8) {
        // A ClrUsed of 0 means a full table, for example 16 entries at 4 bits.
        const quint32 Count = *ClrUsed ? *ClrUsed : (1u << BitCount);
        if (Count > (1u << BitCount))
            return std::nullopt;
        for (quint32 i = 0; i < Count; ++i) {
            const auto Entry = R.U32();
            if (!Entry)
                return std::nullopt;
            Palette.push_back(0xFF000000 | (*Entry & 0xFFFFFF));
        }
        // Padded to the full size so that every index a row can hold is valid. A 4-bit file
        // listing 3 colours still gets 16 entries, and the rest are opaque black.
        Palette.resize(size_t(1) << BitCount, 0xFF000000);
    }
    const int RowBytes = Stride(W, BitCount);
    const qint64 PixelsAt = qint64(Start) + *OffBits;
    // The pixels must start at or after the current position; a backward offset fails.
    if (PixelsAt < R.Pos() || !R.Skip(PixelsAt - R.Pos()))
        return std::nullopt;
    const int First = R.Pos();
    // Every row must be present before any is decoded, so the At reads below stay inside Data.
    if (!R.Skip(qint64(RowBytes) * H))
        return std::nullopt;
    TSheet S;
    S.Image = QImage(W, H, QImage::Format_ARGB32);
    for (int y = 0; y < H; ++y) {
        // A bottom-up file stores the last image row first.
        const uchar* Row = R.At(First + RowBytes * (TopDown ? y : H - 1 - y));
        auto* Out = reinterpret_cast<QRgb*>(S.Image.scanLine(y));
        for (int x = 0; x < W; ++x) {
            switch (BitCount) {
            case 1: Out[x] = Palette[(Row[x / 8] >> (7 - x % 8)) & 1]; break;
            // The high nibble holds the left pixel.
            case 4: Out[x] = Palette[(Row[x / 2] >> (x % 2 ? 0 : 4)) & 0xF]; break;
            case 8: Out[x] = Palette[Row[x]]; break;
            case 24: Out[x] = qRgb(Row[3 * x + 2], Row[3 * x + 1], Row[3 * x]); break;
            default:
                Out[x] = qRgba(Row[4 * x + 2], Row[4 * x + 1], Row[4 * x], Row[4 * x + 3]);
                // If every alpha byte is 0, HasAlpha stays false and ImageList_Read later makes
                // the pixels opaque.
                S.HasAlpha = S.HasAlpha || Row[4 * x + 3] != 0;
                break;
            }
        }
    }
    return S;
}

} // namespace

bool ImageList_Write(const TCustomImageList& List, TStream& Stream)
{
    const int Count = List.Count();
    const int Cx = List.Width(), Cy = List.Height();
    // At least one row, so an empty list still writes a sheet; 5 images give 2 rows.
    const int Rows = std::max(1, (Count + ImagesPerRow - 1) / ImagesPerRow);
    QImage Sheet(Cx * ImagesPerRow, Cy * Rows, QImage::Format_ARGB32);
    // Cells without an image stay transparent, so they come out set in the mask.
    Sheet.fill(Qt::transparent);
    for (int i = 0; i < Count; ++i) {
        const QImage Img = List.Image(i).convertToFormat(QImage::Format_ARGB32);
        const int X0 = (i % ImagesPerRow) * Cx, Y0 = (i / ImagesPerRow) * Cy;
        for (int y = 0; y < Cy; ++y)
            std::copy_n(reinterpret_cast<const QRgb*>(Img.constScanLine(y)), Cx,
                        reinterpret_cast<QRgb*>(Sheet.scanLine(Y0 + y)) + X0);
    }
    QByteArray B;
    Put16(B, IlMagic);
    Put16(B, IlVersion);
    // Capacity is the number of cells on the sheet, and the grow size is ImagesPerRow.
    Put16(B, Count);
    Put16(B, Rows * ImagesPerRow);
    Put16(B, ImagesPerRow);
    Put16(B, Cx);
    Put16(B, Cy);
    Put32(B, 0xFFFFFFFF);
    Put16(B, IlcMask | IlcColor32);
    for (int i = 0; i < 4; ++i)
        Put16(B, 0xFFFF);
    B.append(BitmapFile(Sheet, false));
    B.append(BitmapFile(Sheet, true));
    // Succeeds only when the stream took every byte.
    return Stream.Write(B.constData(), B.size()) == B.size();
}

bool ImageList_Read(TStream& Stream, TCustomImageList& List)
{
    const int64_t Available = Stream.Size() - Stream.Position();
    // Needs at least a full header and takes at most 1 GiB into memory.
    if (Available < HeaderSize || Available > (int64_t(1) << 30))
        return false;
    QByteArray Data(static_cast<qsizetype>(Available), Qt::Uninitialized);
    if (Stream.Read(Data.data(), Available) != Available)
        return false;
    TReader R(Data);
    const auto Magic = R.U16(), Version = R.U16();
    const auto Count = R.U16(), Capacity = R.U16(), Grow = R.U16(), Cx = R.U16(), Cy = R.U16();
    const auto Bk = R.U32();
    const auto Flags = R.U16();
    // Only the magic is compared. The other fields need only be present, and the 8 bytes of
    // overlay indexes are skipped.
    if (!Magic || *Magic != IlMagic || !Version || !Capacity || !Grow || !Bk || !Flags || !R.Skip(8))
        return false;
    // The fields are read as signed 16-bit values, so anything from 0x8000 upwards turns negative
    // and fails the checks below.
    const int N = static_cast<qint16>(*Count);
    const int W = static_cast<qint16>(*Cx), H = static_cast<qint16>(*Cy);
    if (N < 0 || W <= 0 || H <= 0 || W > MaxSide || H > MaxSide || qint64(N) * W * H > MaxPixels)
        return false;
    const std::optional<TSheet> Images = ReadBitmapFile(R);
    if (!Images)
        return false;
    std::optional<TSheet> Mask;
    if (*Flags & IlcMask) {
        Mask = ReadBitmapFile(R);
        if (!Mask || Mask->Image.size() != Images->Image.size())
            return false;
    }
    const int Cols = Images->Image.width() / W;
    // The sheet's grid must hold N cells: a 64×48 sheet of 16×16 images has 4 × 3 = 12 cells.
    if (Cols == 0 || qint64(Cols) * (Images->Image.height() / H) < N)
        return false;
    List.BeginUpdate();
    List.SetSize(W, H);
    List.Clear();
    for (int i = 0; i < N; ++i) {
        QImage Img = Images->Image.copy((i % Cols) * W, (i / Cols) * H, W, H);
        for (int y = 0; y < H; ++y) {
            auto* Px = reinterpret_cast<QRgb*>(Img.scanLine(y));
            for (int x = 0; x < W; ++x) {
                // A mask pixel with non-zero red makes the image pixel fully transparent.
                const bool Hidden = Mask && qRed(Mask->Image.pixel((i % Cols) * W + x, (i / Cols) * H + y)) != 0;
                if (Hidden)
                    Px[x] = 0;
                else if (!Images->HasAlpha)
                    Px[x] |= 0xFF000000;
            }
        }
        List.AddImage(Img);
    }
    List.EndUpdate();
    return true;
}
