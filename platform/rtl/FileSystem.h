#pragma once
// The file-system steps that locks and whole-or-nothing saves are made of, over the system's own calls: one class
// that owns an open file, and the few steps done on names and processes. Paths are the system's bytes
// (QFile::encodeName). A step that fails returns false (or nothing) and leaves the system's error number for
// LastSystemError, which the caller turns into words with SystemErrorText or sorts with FileErrorKind.

#include <QByteArray>
#include <QString>

#include <optional>
#include <sys/types.h>

// Which file a name led to, to tell it from one put in its place since.
struct TFileId {
    dev_t Dev = 0;
    ino_t Ino = 0;
    bool operator==(const TFileId&) const = default;
};

struct TFileStatus {
    enum TKind { fkFile, fkFolder, fkLink, fkOther };
    TKind Kind = fkOther;
    TFileId Id;
    qint64 Size = 0;
    qint64 Modified = 0;    // seconds since 1970
    qint64 ModifiedNs = 0;  // the same in nanoseconds: with Id and Size, tells a file from one made in its place
    mode_t Mode = 0;        // permission bits

    // The same file, unchanged: a file system may give a removed file's number to the next one made.
    bool SameAs(const TFileStatus& Other) const
    {
        return Id == Other.Id && Kind == Other.Kind && Size == Other.Size && ModifiedNs == Other.ModifiedNs;
    }
};

// A temporary or set-aside name is the file's name and this many characters more: "." and six of its own.
constexpr int TemporarySuffixLength = 7;

class TFileHandle {
public:
    TFileHandle() = default;
    ~TFileHandle();
    TFileHandle(TFileHandle&& Other) noexcept;
    TFileHandle& operator=(TFileHandle&& Other) noexcept;
    TFileHandle(const TFileHandle&) = delete;
    TFileHandle& operator=(const TFileHandle&) = delete;

    // Each gives a closed handle when it fails.
    // A regular file to read, never through a link and never waiting on a pipe or a device.
    static TFileHandle OpenRegular(const QByteArray& Path);
    // An existing file to append to.
    static TFileHandle OpenForAppend(const QByteArray& Path);
    static TFileHandle OpenFolder(const QByteArray& Path);
    // A new file under Path (Mode before the process's mask); fails with EEXIST where Path names anything.
    static TFileHandle CreateNew(const QByteArray& Path, mode_t Mode = 0666);
    // A new file under Path and TemporarySuffixLength characters of its own, which Path is given.
    static TFileHandle CreateTemporary(QByteArray& Path, mode_t Mode = 0666);
    // A new file in Folder that has no name until LinkAs gives it one.
    static TFileHandle CreateUnnamed(const QByteArray& Folder);

    bool IsOpen() const { return FFd >= 0; }
    // All of Bytes, or false.
    bool Write(const QByteArray& Bytes);
    // Up to MaxBytes; less at the file's end.
    std::optional<QByteArray> Read(qint64 MaxBytes);
    // Its data on the disk; a folder's entries. A file system that cannot sync a folder counts as done.
    bool Sync();
    // Permission bits; a file system that has none is no failure.
    void SetMode(mode_t Mode);
    bool Truncate(qint64 Size);
    std::optional<TFileStatus> Status() const;
    // Names an unnamed file; fails with EEXIST where Path names anything.
    bool LinkAs(const QByteArray& Path);
    // An exclusive lock held until the handle closes, which ends with the process; false with EWOULDBLOCK while
    // another handle holds it, or another error where the file system has no locks.
    bool TryLock();
    void Close();

private:
    explicit TFileHandle(int Fd) : FFd(Fd) {}
    int FFd = -1;
};

// The first bytes of a file that something outside the program may have put under a known name: nothing when Path
// names no regular file that can be opened for reading.
struct TFileHead {
    QByteArray Bytes;  // at most the bytes asked for
    TFileId Id;
};
std::optional<TFileHead> ReadFileHead(const QByteArray& Path, qint64 MaxBytes);

// What Path names, a link itself and not what it leads to; nothing when it names nothing (ENOENT) or cannot be
// looked at.
std::optional<TFileStatus> LinkStatus(const QByteArray& Path);
// What Path leads to, through links.
std::optional<TFileStatus> FileStatus(const QByteArray& Path);
// Looks Path up through links: 0 when it is there, else the system's error number: ENOENT when it is not there,
// another when it cannot be reached (a share that went away, a folder on the way that may not be entered).
int LookupError(const QByteArray& Path);
// The longest name and path the file system holding the folder Folder allows (without the ending zero); Default
// where it names none.
long NameMaxOf(const QByteArray& Folder, long Default);
long PathMaxOf(const QByteArray& Folder, long Default);
// The folder's entries on the disk.
bool SyncFolder(const QByteArray& Folder);
// The folder that holds Path.
QByteArray FolderOfPath(const QByteArray& Path);
bool MakeFolder(const QByteArray& Path);
// The folder and those above it that are missing; true when it is there.
bool MakeFolderPath(const QByteArray& Path);
// A file or link; an empty folder.
bool RemoveName(const QByteArray& Path);
bool RemoveEmptyFolder(const QByteArray& Path);
// Renames From to To, replacing what To names.
bool RenameName(const QByteArray& From, const QByteArray& To);
// Renames From to To only while To names nothing; fails with EEXIST otherwise. Where the file system has no such
// rename, To is looked at first: a name that appears in between is replaced.
bool RenameNoReplace(const QByteArray& From, const QByteArray& To);
// Moves whatever Path names to a new name beside it (Path and TemporarySuffixLength characters of its own),
// replacing nothing; that name, or nothing.
std::optional<QByteArray> RenameAside(const QByteArray& Path);
// Gives Path a file of Bytes, written and synced before it has the name (where the file system allows), so that no
// one finds it part written; readable by all. Fails with EEXIST where Path names anything. Where the file system
// has neither unnamed files, hard links nor a rename that replaces nothing, the file is made under Path and written
// at once: an empty or cut file of a moment ago may then be one being made.
bool CreateFileWhole(const QByteArray& Path, const QByteArray& Bytes);

// Adds Bytes to the end of the existing file FileName and syncs it; a failure takes them away again and raises
// EFCreateError with the system's reason.
void AppendBytesToFile(const QString& FileName, const QByteArray& Bytes);

// Whether a process of that number runs on this computer, whoever's it is.
bool ProcessRuns(qint64 Pid);
// The name the system gives a running process: up to 15 bytes of its program's file name; nothing when it cannot
// be read.
std::optional<QByteArray> ProcessName(qint64 Pid);
// When the computer last started, in seconds since 1970; nothing when it cannot be told.
std::optional<qint64> BootTime();

// The error number the last failed step left.
int LastSystemError();
QString SystemErrorText(int Error);
enum class TFileError { Exists, NotFound, Busy, NameTooLong, DiskFull, ReadOnly, NoPermission, Other };
TFileError FileErrorKind(int Error);
