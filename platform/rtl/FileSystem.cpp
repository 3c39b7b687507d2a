/*
 * Linux file access works through TFileHandle and free functions, with errno as the error channel.
 * A TFileHandle owns one descriptor, gives it up when moved and closes it on destruction; its
 * opens and writes retry when a signal interrupts them. CreateFileWhole makes a new file that
 * never replaces an existing name. It tries an unnamed file linked into place, then a temporary
 * name linked or renamed to Path, then a plain exclusive create. TKeepError holds errno across
 * clean-up, so callers see the first failure. Process checks read /proc and use kill, and
 * FileErrorKind sorts errno values into TFileError kinds.
 */
#include "platform/rtl/FileSystem.h"

#include "platform/rtl/SysUtils.h"

#include <QFile>
#include <QRandomGenerator>

#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace {

// Runs a call again while a signal cuts it short.
template <typename F>
auto Retried(F Call)
{
    // Returns any non-negative result, or a negative one whose errno is not EINTR. This fits int
    // and ssize_t calls alike.
    for (;;) {
        const auto Result = Call();
        if (Result >= 0 || errno != EINTR)
            return Result;
    }
}

// Keeps errno across the clean-up that follows a failure.
class TKeepError {
public:
    // Takes errno when constructed and puts it back when destroyed. It is declared after the
    // failing call so later unlink or close calls cannot change the reported error.
    TKeepError() : FError(errno) {}
    ~TKeepError() { errno = FError; }
    TKeepError(const TKeepError&) = delete;
    TKeepError& operator=(const TKeepError&) = delete;

private:
    int FError;
};

TFileStatus StatusOf(const struct stat& St)
{
    TFileStatus Status;
    Status.Kind = S_ISREG(St.st_mode)   ? TFileStatus::fkFile
                  : S_ISDIR(St.st_mode) ? TFileStatus::fkFolder
                  : S_ISLNK(St.st_mode) ? TFileStatus::fkLink
                                        : TFileStatus::fkOther;
    // Device and inode identify the file itself, whatever name reached it.
    Status.Id = {St.st_dev, St.st_ino};
    Status.Size = St.st_size;
    Status.Modified = St.st_mtime;
    Status.ModifiedNs = qint64(St.st_mtim.tv_sec) * 1000000000 + St.st_mtim.tv_nsec;
    // Keeps the permission bits, including setuid, setgid and sticky, and drops the type bits.
    Status.Mode = St.st_mode & 07777;
    return Status;
}

QByteArray OwnSuffix()
{
    // sizeof Letters - 1 leaves out the ending zero. The dot plus TemporarySuffixLength - 1
    // letters makes the suffix TemporarySuffixLength long.
    static const char Letters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    QByteArray Suffix(".");
    for (int I = 1; I < TemporarySuffixLength; ++I)
        Suffix += Letters[QRandomGenerator::global()->bounded(int(sizeof Letters - 1))];
    return Suffix;
}

// Written and synced, readable by all, as a file of CreateFileWhole.
bool WriteWhole(TFileHandle& File, const QByteArray& Bytes)
{
    // fchmod sets the mode regardless of the umask, which lowers open's mode. A failed fchmod does
    // not fail the write.
    File.SetMode(0644);
    return File.Write(Bytes) && File.Sync();
}

// The errors that say a file system has no such thing, so that another way is to be tried.
bool Unsupported(int Error)
{
    // Any of these makes the caller try the next way instead of failing.
    return Error == EOPNOTSUPP || Error == EINVAL || Error == ENOSYS || Error == EISDIR || Error == EPERM
        || Error == EXDEV || Error == ENOENT;
}

enum TMade { mdMade, mdFailed, mdOtherWay };

TMade LinkUnnamed(const QByteArray& Path, const QByteArray& Bytes)
{
    // With O_TMPFILE the file has no name until LinkAs. On a failed write it vanishes when File
    // closes, and an EPERM on open counts as a real failure.
    TFileHandle File = TFileHandle::CreateUnnamed(FolderOfPath(Path));
    if (!File.IsOpen())
        return Unsupported(errno) && errno != EPERM ? mdOtherWay : mdFailed;
    if (!WriteWhole(File, Bytes))
        return mdFailed;
    // linkat fails when Path exists, so an existing file is never replaced.
    if (File.LinkAs(Path))
        return mdMade;
    return Unsupported(errno) ? mdOtherWay : mdFailed;
}

// Written under a name of its own beside Path, which a kill leaves behind, then linked or renamed to Path.
TMade NameTemporary(const QByteArray& Path, const QByteArray& Bytes)
{
    QByteArray Temp = Path;
    // CreateTemporary changes Temp to the name it actually created. ENAMETOOLONG means the suffix
    // made the name too long, so the plain create is tried.
    TFileHandle File = TFileHandle::CreateTemporary(Temp, 0644);
    if (!File.IsOpen())
        return errno == ENAMETOOLONG ? mdOtherWay : mdFailed;
    TMade Made = mdFailed;
    if (WriteWhole(File, Bytes)) {
        File.Close();
        // link also refuses to replace Path. Once linked, the temporary name is removed below and
        // only Path remains.
        if (::link(Temp.constData(), Path.constData()) == 0) {
            Made = mdMade;
        } else if (Unsupported(errno)) {
            if (::renameat2(AT_FDCWD, Temp.constData(), AT_FDCWD, Path.constData(), RENAME_NOREPLACE) == 0)
                return mdMade;
            Made = Unsupported(errno) ? mdOtherWay : mdFailed;
        }
    }
    TKeepError Keep;
    ::unlink(Temp.constData());
    return Made;
}

} // namespace

// ---- TFileHandle -----------------------------------------------------------------------------------------------

TFileHandle::~TFileHandle()
{
    Close();
}

// Other is left at -1, so its destructor closes nothing.
TFileHandle::TFileHandle(TFileHandle&& Other) noexcept : FFd(std::exchange(Other.FFd, -1))
{
}

TFileHandle& TFileHandle::operator=(TFileHandle&& Other) noexcept
{
    // Without this check, assigning a handle to itself would close its own descriptor.
    if (this != &Other) {
        Close();
        FFd = std::exchange(Other.FFd, -1);
    }
    return *this;
}

TFileHandle TFileHandle::OpenRegular(const QByteArray& Path)
{
    TFileHandle File(Retried([&] {
        // O_NOFOLLOW fails on a symbolic link, and O_NONBLOCK keeps a FIFO from blocking the open.
        return ::open(Path.constData(), O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC);
    }));
    const std::optional<TFileStatus> Status = File.Status();
    // Status finds nothing on a closed handle, so a failed open keeps open's errno; only an open
    // non-regular file is closed and reported as EINVAL.
    if (File.IsOpen() && (!Status || Status->Kind != TFileStatus::fkFile)) {
        File.Close();
        errno = EINVAL;
    }
    return File;
}

TFileHandle TFileHandle::OpenForAppend(const QByteArray& Path)
{
    return TFileHandle(Retried([&] { return ::open(Path.constData(), O_WRONLY | O_APPEND | O_CLOEXEC); }));
}

TFileHandle TFileHandle::OpenFolder(const QByteArray& Path)
{
    return TFileHandle(Retried([&] { return ::open(Path.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); }));
}

TFileHandle TFileHandle::CreateNew(const QByteArray& Path, mode_t Mode)
{
    return TFileHandle(Retried([&] {
        // O_EXCL with O_NOFOLLOW fails with EEXIST if the name exists, even as a dangling link.
        return ::open(Path.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, Mode);
    }));
}

TFileHandle TFileHandle::CreateTemporary(QByteArray& Path, mode_t Mode)
{
    const QByteArray Base = Path;
    for (int Attempt = 0; Attempt < 100; ++Attempt) {
        Path = Base + OwnSuffix();
        TFileHandle File = CreateNew(Path, Mode);
        // Only a name clash tries again, up to 100 names. Path holds the last name tried, and on
        // success the created one.
        if (File.IsOpen() || errno != EEXIST)
            return File;
    }
    return TFileHandle();
}

TFileHandle TFileHandle::CreateUnnamed(const QByteArray& Folder)
{
    return TFileHandle(Retried([&] { return ::open(Folder.constData(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0644); }));
}

bool TFileHandle::Write(const QByteArray& Bytes)
{
    qint64 Done = 0;
    while (Done < Bytes.size()) {
        const ssize_t N = Retried([&] { return ::write(FFd, Bytes.constData() + Done, size_t(Bytes.size() - Done)); });
        // A write of zero bytes is given EIO, so the caller always has an errno.
        if (N <= 0) {
            if (N == 0)
                errno = EIO;
            return false;
        }
        Done += N;
    }
    return true;
}

std::optional<QByteArray> TFileHandle::Read(qint64 MaxBytes)
{
    // Reads until MaxBytes or the end of the file, so a longer file gives only its first MaxBytes
    // bytes.
    QByteArray Bytes(MaxBytes, Qt::Uninitialized);
    qint64 Done = 0;
    while (Done < MaxBytes) {
        const ssize_t N = Retried([&] { return ::read(FFd, Bytes.data() + Done, size_t(MaxBytes - Done)); });
        if (N < 0)
            return std::nullopt;
        if (N == 0)
            break;
        Done += N;
    }
    Bytes.truncate(Done);
    return Bytes;
}

bool TFileHandle::Sync()
{
    if (::fsync(FFd) == 0)
        return true;
    // Some file systems refuse fsync on a folder with EINVAL; that counts as success for folders
    // only, and errno is set back after Status.
    if (errno != EINVAL)
        return false;
    const std::optional<TFileStatus> Own = Status();
    errno = EINVAL;
    return Own && Own->Kind == TFileStatus::fkFolder;
}

void TFileHandle::SetMode(mode_t Mode)
{
    TKeepError Keep;
    ::fchmod(FFd, Mode);
}

bool TFileHandle::Truncate(qint64 Size)
{
    return Retried([&] { return ::ftruncate(FFd, Size); }) == 0;
}

std::optional<TFileStatus> TFileHandle::Status() const
{
    struct stat St {};
    if (FFd < 0 || ::fstat(FFd, &St) != 0)
        return std::nullopt;
    return StatusOf(St);
}

bool TFileHandle::LinkAs(const QByteArray& Path)
{
    // AT_SYMLINK_FOLLOW makes linkat follow the descriptor's /proc entry to the open file, which
    // gives an unnamed O_TMPFILE file its name.
    const QByteArray Own = "/proc/self/fd/" + QByteArray::number(FFd);
    return ::linkat(AT_FDCWD, Own.constData(), AT_FDCWD, Path.constData(), AT_SYMLINK_FOLLOW) == 0;
}

bool TFileHandle::TryLock()
{
    // A held lock makes this fail at once with EWOULDBLOCK, which FileErrorKind reports as Busy.
    // The lock lasts until the descriptor is closed.
    return Retried([&] { return ::flock(FFd, LOCK_EX | LOCK_NB); }) == 0;
}

void TFileHandle::Close()
{
    if (FFd >= 0) {
        TKeepError Keep;
        ::close(FFd);
        FFd = -1;
    }
}

// ---- Names -----------------------------------------------------------------------------------------------------

std::optional<TFileHead> ReadFileHead(const QByteArray& Path, qint64 MaxBytes)
{
    // The status and the bytes come from the same open file, so Id matches what was read even if
    // the name changes meanwhile.
    TFileHandle File = TFileHandle::OpenRegular(Path);
    const std::optional<TFileStatus> Status = File.Status();
    if (!Status)
        return std::nullopt;
    std::optional<QByteArray> Bytes = File.Read(MaxBytes);
    if (!Bytes)
        return std::nullopt;
    return TFileHead{std::move(*Bytes), Status->Id};
}

std::optional<TFileStatus> LinkStatus(const QByteArray& Path)
{
    struct stat St {};
    if (::lstat(Path.constData(), &St) != 0)
        return std::nullopt;
    return StatusOf(St);
}

std::optional<TFileStatus> FileStatus(const QByteArray& Path)
{
    struct stat St {};
    if (::stat(Path.constData(), &St) != 0)
        return std::nullopt;
    return StatusOf(St);
}

int LookupError(const QByteArray& Path)
{
    // Returns 0 when stat succeeds, following links, else that call's errno.
    return FileStatus(Path) ? 0 : LastSystemError();
}

long NameMaxOf(const QByteArray& Folder, long Default)
{
    const long Limit = pathconf(Folder.constData(), _PC_NAME_MAX);
    // pathconf gives -1 for no limit or on error; both give Default.
    return Limit > 0 ? Limit : Default;
}

long PathMaxOf(const QByteArray& Folder, long Default)
{
    // The system counts a path with its ending zero.
    const long Limit = pathconf(Folder.constData(), _PC_PATH_MAX);
    // A limit of 4096 gives 4095. Default is taken as a length without the zero and comes back
    // unchanged.
    return (Limit > 0 ? Limit : Default + 1) - 1;
}

bool SyncFolder(const QByteArray& Folder)
{
    TFileHandle File = TFileHandle::OpenFolder(Folder);
    return File.IsOpen() && File.Sync();
}

QByteArray FolderOfPath(const QByteArray& Path)
{
    const qsizetype Slash = Path.lastIndexOf('/');
    // "a" gives ".", "/a" gives "/" and "a/b/c" gives "a/b".
    return Slash < 0 ? QByteArray(".") : Slash == 0 ? QByteArray("/") : Path.left(Slash);
}

bool MakeFolder(const QByteArray& Path)
{
    return ::mkdir(Path.constData(), 0777) == 0;
}

bool MakeFolderPath(const QByteArray& Path)
{
    const auto IsFolder = [](const QByteArray& P) {
        const std::optional<TFileStatus> Status = FileStatus(P);
        return Status && Status->Kind == TFileStatus::fkFolder;
    };
    // Each folder from the top down; those there already are passed over.
    QByteArray Done = Path.startsWith('/') ? QByteArray("/") : QByteArray();
    for (const QByteArray& Part : Path.split('/')) {
        // Empty parts from repeated or trailing slashes are skipped, so "/x//y/" makes "/x", then
        // "/x/y".
        if (Part.isEmpty())
            continue;
        Done += Part;
        if (!MakeFolder(Done) && !(errno == EEXIST && IsFolder(Done))) {
            // A name that exists but is not a folder is reported as ENOTDIR.
            if (errno == EEXIST)
                errno = ENOTDIR;
            return false;
        }
        Done += '/';
    }
    return true;
}

bool RemoveName(const QByteArray& Path)
{
    return ::unlink(Path.constData()) == 0;
}

bool RemoveEmptyFolder(const QByteArray& Path)
{
    return ::rmdir(Path.constData()) == 0;
}

bool RenameName(const QByteArray& From, const QByteArray& To)
{
    return ::rename(From.constData(), To.constData()) == 0;
}

bool RenameNoReplace(const QByteArray& From, const QByteArray& To)
{
    if (::renameat2(AT_FDCWD, From.constData(), AT_FDCWD, To.constData(), RENAME_NOREPLACE) == 0)
        return true;
    // Only when renameat2 lacks support is the name checked with lstat, so a dangling link at To
    // also counts as existing.
    if (errno != EINVAL && errno != ENOSYS && errno != EOPNOTSUPP)
        return false;
    if (LinkStatus(To)) {
        errno = EEXIST;
        return false;
    }
    return RenameName(From, To);
}

std::optional<QByteArray> RenameAside(const QByteArray& Path)
{
    for (int Attempt = 0; Attempt < 100; ++Attempt) {
        const QByteArray Aside = Path + OwnSuffix();
        // Moves Path to a free random name beside it and returns that name; up to 100 clashes are
        // tried.
        if (RenameNoReplace(Path, Aside))
            return Aside;
        if (errno != EEXIST)
            return std::nullopt;
    }
    return std::nullopt;
}

bool CreateFileWhole(const QByteArray& Path, const QByteArray& Bytes)
{
    TMade Made = LinkUnnamed(Path, Bytes);
    if (Made == mdOtherWay)
        Made = NameTemporary(Path, Bytes);
    // Each way either settles the result or hands over to the next. Only the plain create below
    // writes under Path directly, and it removes Path again if the write fails.
    if (Made != mdOtherWay)
        return Made == mdMade;
    TFileHandle File = TFileHandle::CreateNew(Path, 0644);
    if (!File.IsOpen())
        return false;
    if (WriteWhole(File, Bytes))
        return true;
    TKeepError Keep;
    ::unlink(Path.constData());
    return false;
}

void AppendBytesToFile(const QString& FileName, const QByteArray& Bytes)
{
    TFileHandle File = TFileHandle::OpenForAppend(QFile::encodeName(FileName));
    const std::optional<TFileStatus> Before = File.Status();
    const auto Fail = [&] {
        // The error is taken before Truncate, which could change errno. A failed open has no
        // Before, so nothing is truncated.
        const int Error = LastSystemError();
        // A retry must not add the bytes twice.
        if (Before)
            File.Truncate(Before->Size);
        throw EFCreateError(QStringLiteral("Cannot write file \"%1\". %2").arg(FileName, SystemErrorText(Error)));
    };
    if (!Before || !File.Write(Bytes) || !File.Sync())
        Fail();
}

// ---- Processes -------------------------------------------------------------------------------------------------

bool ProcessRuns(qint64 Pid)
{
    // Signal 0 only tests the process. EPERM means it exists under another user, and the range
    // check keeps 0 and negative values, which name process groups, out of kill.
    return Pid > 0 && Pid <= INT_MAX && (::kill(pid_t(Pid), 0) == 0 || errno == EPERM);
}

std::optional<QByteArray> ProcessName(qint64 Pid)
{
    const std::optional<TFileHead> Head = ReadFileHead("/proc/" + QByteArray::number(Pid) + "/comm", 64);
    // comm holds the name and a newline; text without the newline gives nothing.
    if (!Head || !Head->Bytes.endsWith('\n'))
        return std::nullopt;
    return Head->Bytes.chopped(1);
}

std::optional<qint64> BootTime()
{
    const std::optional<TFileHead> Head = ReadFileHead("/proc/stat", 1 << 20);
    if (!Head)
        return std::nullopt;
    for (const QByteArray& Line : Head->Bytes.split('\n')) {
        if (!Line.startsWith("btime "))
            continue;
        bool Ok = false;
        // The btime line gives the boot time in seconds since the epoch; /proc/stat is read up to
        // 1 MiB.
        const qint64 Seconds = Line.mid(6).trimmed().toLongLong(&Ok);
        return Ok && Seconds > 0 ? std::optional<qint64>(Seconds) : std::nullopt;
    }
    return std::nullopt;
}

// ---- Errors ----------------------------------------------------------------------------------------------------

int LastSystemError()
{
    return errno;
}

QString SystemErrorText(int Error)
{
    return qt_error_string(Error);
}

TFileError FileErrorKind(int Error)
{
    switch (Error) {
    case EEXIST: return TFileError::Exists;
    case ENOENT: return TFileError::NotFound;
    // flock with LOCK_NB reports a lock held elsewhere this way.
    case EWOULDBLOCK: return TFileError::Busy;
    case ENAMETOOLONG: return TFileError::NameTooLong;
    case ENOSPC: case EDQUOT: return TFileError::DiskFull;
    case EROFS: return TFileError::ReadOnly;
    case EACCES: case EPERM: return TFileError::NoPermission;
    default: return TFileError::Other;
    }
}
