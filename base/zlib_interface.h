#pragma once
// Compression of streams, strings and files as zlib streams (RFC 1950 framing, default level, window bits 15,
// memory level 8), through 64 KB buffers. Compressed data travels as bytes; text is UTF-8 inside.

#include "platform/rtl/Classes.h"
#include "platform/rtl/SysUtils.h"

#include <QByteArray>
#include <QString>
#include <cstdint>

// A damaged, truncated or oversized compressed stream.
class EZlibError : public Exception {
    using Exception::Exception;
};

// Inflating stops with EZlibError beyond this many bytes, so that a small hostile file cannot fill the memory.
constexpr int64_t MaxDecompressedSize = int64_t(256) << 20;

// Compresses all of Source, from its beginning, into Dest at its position; returns the size of Dest.
int64_t CompressStream(TStream* Source, TStream* Dest);
// Inflates Source from its position into Dest; returns the size of Dest. The stream must end properly: a damaged
// or truncated one, or one inflating beyond MaxSize bytes, raises EZlibError.
int64_t DecompressStream(TStream* Source, TStream* Dest, int64_t MaxSize = MaxDecompressedSize);

// The bytes a whole compressed stream holds; EZlibError as DecompressStream.
QByteArray DecompressBytes(const QByteArray& Compressed, int64_t MaxSize = MaxDecompressedSize);

// S as UTF-8, compressed; when FileName is not empty the bytes also replace that file (atomically).
QByteArray CompressString(const QString& S, const QString& FileName);
// The compressed bytes are FileName's content when it is not empty, else S; the result is the text they hold.
QString DecompressString(const QByteArray& S, const QString& FileName);

// The whole content of FileName; EFOpenError when it cannot be read or is larger than MaxSize bytes.
QByteArray LoadBytesFromFile(const QString& FileName, int64_t MaxSize = MaxDecompressedSize);
