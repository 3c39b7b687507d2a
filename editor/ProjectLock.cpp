#include "editor/ProjectLock.h"

#include "editor/FileHead.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QSysInfo>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// A mark is three short lines; what lies beyond is never read, however large the file.
constexpr qint64 MaxMarkSize = 4096;

enum TCreated { crMade, crExists, crFailed };

bool WriteAll(int Fd, const QByteArray& Bytes)
{
    qint64 Done = 0;
    while (Done < Bytes.size()) {
        const ssize_t N = write(Fd, Bytes.constData() + Done, size_t(Bytes.size() - Done));
        if (N < 0 && errno == EINTR)
            continue;
        if (N <= 0)
            return false;
        Done += N;
    }
    return fsync(Fd) == 0;
}

// A process number as the mark writes it: decimal digits, within the range of process numbers; 0 otherwise.
qint64 ParsePid(const QByteArray& Text)
{
    if (Text.isEmpty() || Text.size() > 10)
        return 0;
    for (const char C : Text)
        if (C < '0' || C > '9')
            return 0;
    const qint64 Pid = Text.toLongLong();
    return Pid > 0 && Pid <= INT_MAX ? Pid : 0;
}

// Other users' instances read the mark too.
bool WriteMark(int Fd, const QByteArray& Text)
{
    if (fchmod(Fd, 0644) == 0 && WriteAll(Fd, Text))
        return true;
    errno = EIO;
    return false;
}

// Writes the mark into a file of the lock's folder that has no name yet and then names it Path, so that a kill at
// any point leaves nothing behind. False, to try another way, where the file system has no such files or the
// process cannot name one; otherwise Made tells whether the mark was made, errno why not.
bool LinkUnnamed(const QByteArray& Path, const QByteArray& Text, bool& Made)
{
    const QByteArray Folder = QFile::encodeName(QFileInfo(QFile::decodeName(Path)).absolutePath());
    const int Fd = open(Folder.constData(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0644);
    if (Fd < 0)
        return errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL;
    Made = WriteMark(Fd, Text)
        && linkat(AT_FDCWD, ("/proc/self/fd/" + QByteArray::number(Fd)).constData(), AT_FDCWD, Path.constData(),
                  AT_SYMLINK_FOLLOW) == 0;
    const int Error = errno;
    close(Fd);
    errno = Error;
    return Made || Error == EEXIST || Error == EIO;
}

// Writes the mark under a name of its own beside Path and links it to Path; a kill in between leaves that name.
bool LinkNamed(const QByteArray& Path, const QByteArray& Text)
{
    QByteArray Temp = Path + ".XXXXXX";
    const int Fd = mkostemp(Temp.data(), O_CLOEXEC);
    if (Fd < 0)
        return false;
    bool Made = WriteMark(Fd, Text);
    close(Fd);
    if (Made) {
        Made = link(Temp.constData(), Path.constData()) == 0;
        // A file system without hard links still renames without replacing.
        if (!Made && (errno == EPERM || errno == EOPNOTSUPP))
            Made = renameat2(AT_FDCWD, Temp.constData(), AT_FDCWD, Path.constData(), RENAME_NOREPLACE) == 0;
    }
    const int Error = errno;
    unlink(Temp.constData());
    errno = Error;
    return Made;
}

bool ProcessRuns(qint64 Pid)
{
    return kill(pid_t(Pid), 0) == 0 || errno == EPERM;
}

} // namespace

TProjectLock::~TProjectLock()
{
    Release();
}

TProjectLock::TState TProjectLock::Acquire(const QString& FileName)
{
    Release();
    FFileName = FileName + QStringLiteral(".lock");
    // A stale mark is removed and the making tried again; another instance may make its own meanwhile.
    for (int Attempt = 0; Attempt < 3; ++Attempt) {
        if (Create()) {
            FState = lsOwned;
            return FState;
        }
        if (errno != EEXIST) {
            FState = lsUnwritable;
            return FState;
        }
        switch (Inspect()) {
        case lkLive:
            FState = lsHeld;
            return FState;
        case lkStale:
            if (!RemoveStale()) {
                FState = lsStuck;
                return FState;
            }
            break;
        case lkAbsent:
            break;
        }
    }
    FState = lsStuck;
    return FState;
}

// The mark is written whole before it gets its name, which fails when a mark is there; errno tells why it was not
// made.
bool TProjectLock::Create()
{
    const QByteArray Path = QFile::encodeName(FFileName);
    const QByteArray Text = QByteArray::number(qint64(getpid())) + '\n' + QCoreApplication::applicationName().toUtf8()
        + '\n' + QSysInfo::machineHostName().toUtf8() + '\n';
    bool Made = false;
    if (!LinkUnnamed(Path, Text, Made))
        Made = LinkNamed(Path, Text);
    const int Error = errno;
    struct stat St {};
    if (Made && lstat(Path.constData(), &St) == 0) {
        FDev = St.st_dev;
        FIno = St.st_ino;
    }
    errno = Error;
    return Made;
}

// Whether the mark found names a process that runs on this host (or one of another host, which cannot be told).
TProjectLock::TLook TProjectLock::Inspect()
{
    FPid = 0;
    FHost.clear();
    FApp.clear();
    const QByteArray Path = QFile::encodeName(FFileName);
    struct stat St {};
    if (lstat(Path.constData(), &St) != 0)
        return errno == ENOENT ? lkAbsent : lkStale;
    FDev = St.st_dev;
    FIno = St.st_ino;
    // A directory, a link, a pipe or a device is no mark this program made; a pipe is never opened.
    if (!S_ISREG(St.st_mode))
        return lkStale;
    const std::optional<TFileHead> Head = ReadFileHead(Path, MaxMarkSize);
    // Another file has taken the name since it was looked at.
    if (Head && (Head->Dev != St.st_dev || Head->Ino != St.st_ino))
        return lkAbsent;
    const QList<QByteArray> Lines = Head ? Head->Bytes.split('\n') : QList<QByteArray>();
    // Three whole lines: the process number, the program and the host.
    if (Lines.size() < 4)
        return lkStale;
    const qint64 Pid = ParsePid(Lines[0]);
    if (Pid == 0)
        return lkStale;
    FPid = Pid;
    FApp = QString::fromUtf8(Lines[1]);
    FHost = QString::fromUtf8(Lines[2]);
    if (HeldElsewhere() || ProcessRuns(Pid))
        return lkLive;
    return lkStale;
}

// Removes the stale mark looked at, unless another instance has put its own in its place since; an empty directory
// goes too, a full one is left to the user.
bool TProjectLock::RemoveStale() const
{
    const QByteArray Path = QFile::encodeName(FFileName);
    struct stat St {};
    if (lstat(Path.constData(), &St) != 0)
        return errno == ENOENT;
    if (St.st_dev != FDev || St.st_ino != FIno)
        return true;
    if (S_ISDIR(St.st_mode))
        return rmdir(Path.constData()) == 0;
    return unlink(Path.constData()) == 0 || errno == ENOENT;
}

void TProjectLock::Release()
{
    if (FState == lsOwned) {
        const QByteArray Path = QFile::encodeName(FFileName);
        struct stat St {};
        if (lstat(Path.constData(), &St) == 0 && St.st_dev == FDev && St.st_ino == FIno)
            unlink(Path.constData());
    }
    FState = lsNone;
    FDev = 0;
    FIno = 0;
    FPid = 0;
    FHost.clear();
    FApp.clear();
}

QString TProjectLock::Holder() const
{
    const QString Program = FApp.isEmpty() ? QStringLiteral("another instance of the program") : QStringLiteral("\"%1\"").arg(FApp);
    return HeldElsewhere() ? QStringLiteral("%1 (process %2 on the computer \"%3\")").arg(Program).arg(FPid).arg(FHost)
                           : QStringLiteral("%1 (process %2)").arg(Program).arg(FPid);
}

bool TProjectLock::HeldElsewhere() const
{
    return !FHost.isEmpty() && FHost != QSysInfo::machineHostName();
}
