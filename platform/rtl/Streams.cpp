/*
 * Implements the stream classes. TStream builds exact-count transfers, position, size and copying
 * on top of the three primitives Read, Write and Seek, which each subclass supplies. TMemoryStream
 * keeps its bytes in a QByteArray with a position of its own that may sit past the end, and
 * writing there grows the array with zero bytes. TStringStream fills that array from a string
 * through a TEncoding and decodes it back. TFileStream wraps a QFile opened according to the fm
 * mode, and memory streams load from files through it and save to them through SaveBytesToFile.
 */
#include "platform/rtl/Streams.h"

#include <QFileInfo>
#include <algorithm>
#include <cstring>

// ---- TStream -------------------------------------------------------------------------------------------------

void TStream::ReadBuffer(void* Buffer, int64_t Count)
{
    // A zero count returns before Read is called, so an empty request never raises, even at the
    // end of the stream.
    if (Count != 0 && Read(Buffer, Count) != Count)
        throw EReadError(QStringLiteral("Stream read error"));
}

void TStream::WriteBuffer(const void* Buffer, int64_t Count)
{
    if (Count != 0 && Write(Buffer, Count) != Count)
        throw EWriteError(QStringLiteral("Stream write error"));
}

int64_t TStream::Position()
{
    // Seeking zero from the current position moves nothing and reports where the stream is, so one
    // primitive serves both.
    return Seek(0, soCurrent);
}

int64_t TStream::Size()
{
    // Size is found by seeking to the end and then back to the saved position; subclasses that
    // know their size override this.
    const int64_t Pos = Seek(0, soCurrent);
    const int64_t Result = Seek(0, soEnd);
    Seek(Pos, soBeginning);
    return Result;
}

int64_t TStream::CopyFrom(TStream* Source, int64_t Count)
{
    // Count 0 rewinds Source and copies all of it, so afterwards Source sits at its end.
    if (Count == 0) {
        Source->SetPosition(0);
        Count = Source->Size();
    }
    constexpr int64_t ChunkSize = 64 * 1024;
    // One reusable buffer of at most 64 KB: 200 KB copies as three full chunks plus 8 KB. If
    // Source runs short, ReadBuffer raises and the bytes already written stay written.
    QByteArray Chunk(int(std::min(Count, ChunkSize)), Qt::Uninitialized);
    int64_t Left = Count;
    while (Left > 0) {
        const int64_t N = std::min(Left, ChunkSize);
        Source->ReadBuffer(Chunk.data(), N);
        WriteBuffer(Chunk.constData(), N);
        Left -= N;
    }
    return Count;
}

// ---- TMemoryStream -------------------------------------------------------------------------------------------

int64_t TMemoryStream::Read(void* Buffer, int64_t Count)
{
    // Takes the bytes left after the position, clamped to between 0 and Count. A position past the
    // end, or a negative count, reads nothing and leaves the position where it is.
    const int64_t N = std::clamp<int64_t>(FData.size() - FPosition, 0, std::max<int64_t>(Count, 0));
    if (N > 0)
        std::memcpy(Buffer, FData.constData() + FPosition, size_t(N));
    FPosition += N;
    return N;
}

int64_t TMemoryStream::Write(const void* Buffer, int64_t Count)
{
    if (Count <= 0)
        return 0;
    // Writing past the end zero-fills the gap. With size 10, position 20 and 5 bytes, the size
    // becomes 25 and bytes 10..19 are zero.
    if (FPosition + Count > FData.size())
        FData.resize(qsizetype(FPosition + Count), '\0');
    std::memcpy(FData.data() + FPosition, Buffer, size_t(Count));
    FPosition += Count;
    return Count;
}

int64_t TMemoryStream::Seek(int64_t Offset, TSeekOrigin Origin)
{
    const int64_t Base = Origin == soBeginning ? 0 : Origin == soCurrent ? FPosition : FData.size();
    // The position may go beyond the end but never below 0.
    FPosition = std::max<int64_t>(Base + Offset, 0);
    return FPosition;
}

void TMemoryStream::SetSize(int64_t NewSize)
{
    FData.resize(qsizetype(std::max<int64_t>(NewSize, 0)), '\0');
    // Shrinking pulls the position back to the new end; growing zero-fills.
    FPosition = std::min<int64_t>(FPosition, FData.size());
}

void TMemoryStream::Clear()
{
    FData.clear();
    FPosition = 0;
}

void TMemoryStream::LoadFromStream(TStream* Stream)
{
    // The source is rewound and read whole, and this stream ends at position 0 whatever its
    // earlier position was.
    Stream->SetPosition(0);
    const int64_t Count = Stream->Size();
    SetSize(Count);
    if (Count > 0)
        Stream->ReadBuffer(FData.data(), Count);
    FPosition = 0;
}

void TMemoryStream::SaveToStream(TStream* Stream)
{
    // Writes all bytes at the target's position, whatever this stream's own position is.
    Stream->WriteBuffer(FData.constData(), FData.size());
}

void TMemoryStream::LoadFromFile(const QString& FileName)
{
    TFileStream File(FileName, fmOpenRead | fmShareDenyWrite);
    LoadFromStream(&File);
}

void TMemoryStream::SaveToFile(const QString& FileName)
{
    SaveBytesToFile(FileName, FData);
}

// ---- TStringStream -------------------------------------------------------------------------------------------

TStringStream::TStringStream(const QString& S, const TEncoding* Encoding)
    : FEncoding(Encoding ? Encoding : TEncoding::Default())
{
    // A null encoding selects TEncoding::Default, which GetBytes writes as UTF-8.
    FData = FEncoding->GetBytes(S);
}

QString TStringStream::DataString() const
{
    return FEncoding->GetString(FData);
}

// ---- TFileStream ---------------------------------------------------------------------------------------------

TFileStream::TFileStream(const QString& FileName, uint16_t Mode) : FFileName(FileName), FFile(FileName)
{
    // fmCreate fills the whole high byte, while the share bits lie in the low byte, so or-ing in a
    // share mode leaves this test unchanged. Creating truncates an existing file and opens it for
    // reading too.
    if ((Mode & fmCreate) == fmCreate) {
        if (!FFile.open(QIODevice::ReadWrite | QIODevice::Truncate))
            throw EFCreateError(QStringLiteral("Cannot create file \"%1\". %2").arg(FileName, FFile.errorString()));
        return;
    }
    // Only the low two bits choose the access. The value 3 has no name and opens read-only.
    const uint16_t Access = Mode & 0x0003;
    const QIODevice::OpenMode Open = Access == fmOpenWrite       ? QIODevice::WriteOnly
                                     : Access == fmOpenReadWrite ? QIODevice::ReadWrite
                                                                 : QIODevice::ReadOnly;
    // Opening for writing must not create the file.
    if (!QFileInfo::exists(FileName) || !FFile.open(Open | QIODevice::ExistingOnly))
        throw EFOpenError(QStringLiteral("Cannot open file \"%1\". %2").arg(FileName, FFile.errorString()));
}

int64_t TFileStream::Read(void* Buffer, int64_t Count)
{
    // QFile's -1 for an error becomes 0 bytes moved, which ReadBuffer turns into an exception.
    return Count <= 0 ? 0 : std::max<int64_t>(FFile.read(static_cast<char*>(Buffer), Count), 0);
}

int64_t TFileStream::Write(const void* Buffer, int64_t Count)
{
    return Count <= 0 ? 0 : std::max<int64_t>(FFile.write(static_cast<const char*>(Buffer), Count), 0);
}

int64_t TFileStream::Seek(int64_t Offset, TSeekOrigin Origin)
{
    const int64_t Base = Origin == soBeginning ? 0 : Origin == soCurrent ? FFile.pos() : FFile.size();
    // The result is where QFile actually ended up, not the requested offset.
    FFile.seek(std::max<int64_t>(Base + Offset, 0));
    return FFile.pos();
}

void TFileStream::SetSize(int64_t NewSize)
{
    if (!FFile.resize(NewSize))
        throw EWriteError(QStringLiteral("Stream write error"));
}
