/*
 * Reads up to MaxBytes from the start of a regular file, along with its device and inode. A final
 * symlink is not followed, and nullopt comes back when the file can't be opened or isn't a regular
 * file.
 */
#include "editor/FileHead.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

std::optional<TFileHead> ReadFileHead(const QByteArray& Path, qint64 MaxBytes)
{
    // O_NONBLOCK keeps the open from hanging on a FIFO or device before fstat rejects it.
    const int Fd = open(Path.constData(), O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC);
    if (Fd < 0)
        return std::nullopt;
    struct stat St {};
    std::optional<TFileHead> Head;
    if (fstat(Fd, &St) == 0 && S_ISREG(St.st_mode)) {
        Head.emplace();
        Head->Dev = St.st_dev;
        Head->Ino = St.st_ino;
        Head->Bytes.resize(MaxBytes);
        qint64 Done = 0;
        while (Done < MaxBytes) {
            const ssize_t N = read(Fd, Head->Bytes.data() + Done, size_t(MaxBytes - Done));
            // A read interrupted by a signal is retried; end of file or an error stops the loop
            // and keeps what was read, and truncate drops the unused tail.
            if (N < 0 && errno == EINTR)
                continue;
            if (N <= 0)
                break;
            Done += N;
        }
        Head->Bytes.truncate(Done);
    }
    close(Fd);
    return Head;
}
