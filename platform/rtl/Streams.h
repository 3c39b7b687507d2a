#pragma once
// Streams of the run-time: TStream and the memory, file and string streams. Included by Classes.h.

#include "platform/rtl/SysUtils.h"
#include "platform/rtl/System.h"

#include <QByteArray>
#include <QFile>
#include <cstdint>

enum class TSeekOrigin { soBeginning, soCurrent, soEnd };
using TSeekOrigin::soBeginning;
using TSeekOrigin::soCurrent;
using TSeekOrigin::soEnd;

class TStream : public TObject {
public:
    // Read and Write move at most Count bytes and return how many they moved.
    virtual int64_t Read(void* Buffer, int64_t Count) = 0;
    virtual int64_t Write(const void* Buffer, int64_t Count) = 0;
    virtual int64_t Seek(int64_t Offset, TSeekOrigin Origin) = 0;

    // As Read and Write, but anything short of Count raises EReadError / EWriteError.
    void ReadBuffer(void* Buffer, int64_t Count);
    void WriteBuffer(const void* Buffer, int64_t Count);

    int64_t Position();
    void SetPosition(int64_t Value) { Seek(Value, soBeginning); }
    virtual int64_t Size();
    virtual void SetSize(int64_t NewSize) = 0;

    // Copies Count bytes from Source's position; Count 0 copies the whole of Source from its start.
    int64_t CopyFrom(TStream* Source, int64_t Count);
};

class TMemoryStream : public TStream {
public:
    int64_t Read(void* Buffer, int64_t Count) override;
    int64_t Write(const void* Buffer, int64_t Count) override;
    int64_t Seek(int64_t Offset, TSeekOrigin Origin) override;
    int64_t Size() override { return FData.size(); }
    void SetSize(int64_t NewSize) override;

    // The stream's bytes, for handing to Qt and zlib.
    const QByteArray& Bytes() const { return FData; }
    void Clear();
    void LoadFromStream(TStream* Stream);
    void SaveToStream(TStream* Stream);
    void LoadFromFile(const QString& FileName);
    void SaveToFile(const QString& FileName);

protected:
    QByteArray FData;
    int64_t FPosition = 0;
};

// Text in an encoding (UTF-8 unless told otherwise) as a stream of bytes.
class TStringStream : public TMemoryStream {
public:
    explicit TStringStream(const QString& S = QString(), const TEncoding* Encoding = nullptr);
    QString DataString() const;

private:
    const TEncoding* FEncoding;
};

// File modes: one of fmCreate / fmOpenRead / fmOpenWrite / fmOpenReadWrite, optionally or-ed with a share mode
// (kept for the callers' sake; files are not locked here).
enum : uint16_t {
    fmOpenRead = 0x0000,
    fmOpenWrite = 0x0001,
    fmOpenReadWrite = 0x0002,
    fmShareExclusive = 0x0010,
    fmShareDenyWrite = 0x0020,
    fmShareDenyNone = 0x0040,
    fmCreate = 0xFF00,
};

class TFileStream : public TStream {
public:
    // Raises EFCreateError (fmCreate) or EFOpenError when the file cannot be opened.
    TFileStream(const QString& FileName, uint16_t Mode);

    int64_t Read(void* Buffer, int64_t Count) override;
    int64_t Write(const void* Buffer, int64_t Count) override;
    int64_t Seek(int64_t Offset, TSeekOrigin Origin) override;
    int64_t Size() override { return FFile.size(); }
    void SetSize(int64_t NewSize) override;
    const QString& FileName() const { return FFileName; }

private:
    QString FFileName;
    QFile FFile;
};
