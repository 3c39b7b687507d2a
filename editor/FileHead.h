#pragma once
// The first bytes of a file that something outside the program may have put under a known name (a lock, an
// export's list): only a regular file is read, never through a link, never waiting on a pipe or a device.

#include <QByteArray>

#include <optional>
#include <sys/types.h>

struct TFileHead {
    QByteArray Bytes;  // at most the bytes asked for
    dev_t Dev = 0;     // which file was read, to tell it from one put in its place since
    ino_t Ino = 0;
};

// Nothing when Path names no regular file that can be opened for reading.
std::optional<TFileHead> ReadFileHead(const QByteArray& Path, qint64 MaxBytes);
