/*
 * Checks the zlib helpers: stream compression and decompression through TMemoryStream, the size
 * cap on inflating, packing strings to bytes and to files, and bounded file reads and writes.
 * Deflated and Inflated wrap the stream calls so each test can work on byte arrays. RandomBytes
 * gives input that barely compresses, and its fixed seed makes it the same on every run.
 */
#include "base/zlib_interface.h"

#include "platform/rtl/Classes.h"

#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

QByteArray RandomBytes(int Size)
{
    QByteArray B(Size, Qt::Uninitialized);
    QRandomGenerator Gen(42);
    for (char& C : B)
        C = char(Gen.bounded(256));
    return B;
}

QByteArray Deflated(const QByteArray& Plain)
{
    TMemoryStream Source, Dest;
    Source.WriteBuffer(Plain.constData(), Plain.size());
    CompressStream(&Source, &Dest);
    return Dest.Bytes();
}

QByteArray Inflated(const QByteArray& Packed, int64_t MaxSize = MaxDecompressedSize)
{
    TMemoryStream Source, Dest;
    Source.WriteBuffer(Packed.constData(), Packed.size());
    // Rewound so decompression starts at the first packed byte. Deflated needs no rewind, since
    // CompressStream takes the whole source whatever its position.
    Source.SetPosition(0);
    DecompressStream(&Source, &Dest, MaxSize);
    return Dest.Bytes();
}

} // namespace

TEST(zlib_interface, StreamsRoundTripAcrossSeveralBuffers)
{
    // The 200000 random bytes and the 300000 repeated bytes are large enough to need several
    // buffers in each direction, and empty input must still round-trip.
    for (const QByteArray& Plain : {QByteArray(), QByteArray("x"), RandomBytes(200000), QByteArray(300000, 'a')}) {
        const QByteArray Packed = Deflated(Plain);
        ASSERT_GE(Packed.size(), 2);
        EXPECT_EQ(uchar(Packed[0]), 0x78); // zlib framing, default level
        EXPECT_EQ(uchar(Packed[1]), 0x9C);
        EXPECT_EQ(Inflated(Packed), Plain);
    }
}

TEST(zlib_interface, CompressStreamTakesTheWholeSourceAndReturnsTheDestSize)
{
    TMemoryStream Source, Dest;
    Source.WriteBuffer("settings", 8); // position now at the end
    const char Prefix[] = "head";
    Dest.WriteBuffer(Prefix, 4);
    // The packed data goes after the 4 bytes already in Dest, and the return value is the total
    // size of Dest, not the packed length alone.
    const int64_t Size = CompressStream(&Source, &Dest);
    EXPECT_EQ(Size, Dest.Size());
    EXPECT_EQ(Inflated(Dest.Bytes().mid(4)), QByteArray("settings"));
}

TEST(zlib_interface, DamagedOrTruncatedDataRaises)
{
    const QByteArray Packed = Deflated(RandomBytes(100000));
    // Every damaged form must raise EZlibError rather than return partial output, including a
    // stream that is complete except for its trailing 4 bytes.
    const QByteArray Cases[] = {
        Packed.left(Packed.size() / 2),             // truncated in the middle
        Packed.left(Packed.size() - 4),             // only the checksum missing
        QByteArray("not compressed at all"),        // garbage
        QByteArray(),                               // nothing
        Packed.left(10) + QByteArray(50, '\xFF'),  // damaged
    };
    for (const QByteArray& Bad : Cases)
        EXPECT_THROW(Inflated(Bad), EZlibError) << Bad.size();
}

TEST(zlib_interface, InflatingStopsAtTheSizeCap)
{
    const QByteArray Bomb = Deflated(QByteArray(1 << 20, '\0'));
    EXPECT_LT(Bomb.size(), 2000);
    // The cap is the largest output allowed. 65536 is exceeded by the 1 MiB of zeros, while a cap
    // of exactly 1 << 20 lets the full output through.
    EXPECT_THROW(Inflated(Bomb, 65536), EZlibError);
    EXPECT_EQ(Inflated(Bomb, 1 << 20).size(), 1 << 20);
}

TEST(zlib_interface, StringsRoundTripThroughBytesAndFiles)
{
    QTemporaryDir Dir;
    const QString File = Dir.filePath(QStringLiteral("s.compress"));
    for (const QString& S : {QString(), QStringLiteral("[Form]\r\nLeft=10\r\n"),
                             QStringLiteral("Äpfel ünd Öl; Łódź, Ζεύς, 東京")}) {
        // An empty file name keeps the packed bytes in memory only. With a name, the same bytes
        // are also written to the file, and DecompressString then reads that file and ignores its
        // byte argument.
        const QByteArray Packed = CompressString(S, QString());
        EXPECT_EQ(DecompressString(Packed, QString()), S);
        EXPECT_EQ(CompressString(S, File), Packed);
        QFile F(File);
        ASSERT_TRUE(F.open(QIODevice::ReadOnly));
        EXPECT_EQ(F.readAll(), Packed);
        EXPECT_EQ(DecompressString(QByteArray("ignored"), File), S);
    }
}

TEST(zlib_interface, FileReadsAreBounded)
{
    QTemporaryDir Dir;
    const QString File = Dir.filePath(QStringLiteral("big"));
    SaveBytesToFile(File, QByteArray(5000, 'z'));
    EXPECT_EQ(LoadBytesFromFile(File).size(), 5000);
    // A limit below the file size raises EFOpenError, as a missing file does; writing into a
    // folder that does not exist raises EFCreateError.
    EXPECT_THROW(LoadBytesFromFile(File, 4999), EFOpenError);
    EXPECT_THROW(LoadBytesFromFile(Dir.filePath(QStringLiteral("missing"))), EFOpenError);
    EXPECT_THROW(SaveBytesToFile(Dir.filePath(QStringLiteral("no/such/folder/x")), "x"), EFCreateError);
}
