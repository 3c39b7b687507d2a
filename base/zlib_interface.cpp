/*
 * Wraps zlib's deflate and inflate around TStream objects in 64 KB chunks, with byte-array, UTF-8
 * string and file helpers built on top. The helpers copy their input into a memory stream and pass
 * it to CompressStream or DecompressStream. DecompressString first takes its bytes from a file
 * through LoadBytesFromFile when a name is given. TDeflater and TInflater tie zlib's init and end
 * calls to scope, so a throw in the middle of a stream still releases zlib's state.
 */
#include "base/zlib_interface.h"

#include <QFile>
#include <vector>
#include <zlib.h>

namespace {

constexpr int BufferSize = 65536;
constexpr int WindowBits = 15;
constexpr int MemLevel = 8;

// Ends the zlib stream whichever way the work leaves.
struct TDeflater {
    // Value-initialised, so zalloc, zfree and opaque are null, which zlib takes as "use the
    // default allocator".
    z_stream Z {};
    TDeflater()
    {
        if (deflateInit2(&Z, Z_DEFAULT_COMPRESSION, Z_DEFLATED, WindowBits, MemLevel, Z_DEFAULT_STRATEGY) != Z_OK)
            throw EZlibError(QStringLiteral("Compression cannot start."));
    }
    ~TDeflater() { deflateEnd(&Z); }
};

struct TInflater {
    z_stream Z {};
    TInflater()
    {
        if (inflateInit2(&Z, WindowBits) != Z_OK)
            throw EZlibError(QStringLiteral("Decompression cannot start."));
    }
    ~TInflater() { inflateEnd(&Z); }
};

[[noreturn]] void Damaged()
{
    throw EZlibError(QStringLiteral("Compressed data is damaged or incomplete."));
}

} // namespace

int64_t CompressStream(TStream* Source, TStream* Dest)
{
    TDeflater D;
    std::vector<unsigned char> In(BufferSize), Out(BufferSize);
    Source->SetPosition(0);
    int Flush = Z_NO_FLUSH;
    do {
        const int64_t N = Source->Read(In.data(), BufferSize);
        D.Z.next_in = In.data();
        D.Z.avail_in = uInt(N);
        // Only a read of zero bytes, meaning Source is exhausted, passes Z_FINISH, so the final
        // block and trailer are written on the last outer pass.
        Flush = N == 0 ? Z_FINISH : Z_NO_FLUSH;
        do {
            D.Z.next_out = Out.data();
            D.Z.avail_out = BufferSize;
            // The inner loop repeats while deflate fills the whole output buffer, because more
            // output may still be pending.
            if (deflate(&D.Z, Flush) == Z_STREAM_ERROR)
                throw EZlibError(QStringLiteral("Compression failed."));
            Dest->WriteBuffer(Out.data(), BufferSize - D.Z.avail_out);
        } while (D.Z.avail_out == 0);
    } while (Flush != Z_FINISH);
    return Dest->Size();
}

int64_t DecompressStream(TStream* Source, TStream* Dest, int64_t MaxSize)
{
    TInflater I;
    std::vector<unsigned char> In(BufferSize), Out(BufferSize);
    int64_t Total = 0;
    int Ret = Z_OK;
    while (Ret != Z_STREAM_END) {
        const int64_t N = Source->Read(In.data(), BufferSize);
        if (N == 0)
            Damaged(); // the data ended before the stream did
        I.Z.next_in = In.data();
        I.Z.avail_in = uInt(N);
        do {
            I.Z.next_out = Out.data();
            I.Z.avail_out = BufferSize;
            Ret = inflate(&I.Z, Z_NO_FLUSH);
            // Z_BUF_ERROR only means no progress was possible with these buffers, so it is
            // tolerated and more input is read.
            if (Ret != Z_OK && Ret != Z_STREAM_END && Ret != Z_BUF_ERROR)
                Damaged();
            const int64_t Got = BufferSize - I.Z.avail_out;
            Total += Got;
            // The limit is checked before writing, so the chunk that crosses MaxSize never reaches
            // Dest.
            if (Total > MaxSize)
                throw EZlibError(
                    QStringLiteral("Compressed data inflates beyond %1 bytes.").arg(MaxSize));
            Dest->WriteBuffer(Out.data(), Got);
        } while (I.Z.avail_out == 0 && Ret != Z_STREAM_END);
    }
    return Dest->Size();
}

QByteArray CompressString(const QString& S, const QString& FileName)
{
    TMemoryStream Source, Dest;
    const QByteArray Text = S.toUtf8();
    Source.WriteBuffer(Text.constData(), Text.size());
    // No rewind is needed here, since CompressStream sets Source to position 0 itself.
    CompressStream(&Source, &Dest);
    if (!FileName.isEmpty())
        SaveBytesToFile(FileName, Dest.Bytes());
    return Dest.Bytes();
}

QByteArray DecompressBytes(const QByteArray& Compressed, int64_t MaxSize)
{
    TMemoryStream Source, Dest;
    Source.WriteBuffer(Compressed.constData(), Compressed.size());
    // DecompressStream reads from the current position, and WriteBuffer has left it at the end.
    Source.SetPosition(0);
    DecompressStream(&Source, &Dest, MaxSize);
    return Dest.Bytes();
}

QString DecompressString(const QByteArray& S, const QString& FileName)
{
    return QString::fromUtf8(DecompressBytes(FileName.isEmpty() ? S : LoadBytesFromFile(FileName)));
}

QByteArray LoadBytesFromFile(const QString& FileName, int64_t MaxSize)
{
    QFile File(FileName);
    if (!File.open(QIODevice::ReadOnly))
        throw EFOpenError(QStringLiteral("Cannot open file \"%1\". %2").arg(FileName, File.errorString()));
    // The size is checked before readAll, so an oversized file is rejected without being loaded.
    if (File.size() > MaxSize)
        throw EFOpenError(QStringLiteral("File \"%1\" is larger than %2 bytes.").arg(FileName).arg(MaxSize));
    return File.readAll();
}
