#include "editor/InstanceLock.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSysInfo>
#include <QThread>

#include <climits>

const QString TInstanceLock::Suffix = QStringLiteral(".lock");

namespace {

// A mark is three short lines; what lies beyond is never read, however large the file.
constexpr qint64 MaxMarkSize = 4096;
// Where a mark cannot be written before it has its name, an empty or cut one this young is still being written.
constexpr qint64 YoungSeconds = 3;
// The system keeps no more of a process's name.
constexpr qsizetype ProcessNameSize = 15;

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

QByteArray OwnMark()
{
    return QByteArray::number(QCoreApplication::applicationPid()) + '\n'
        + QCoreApplication::applicationName().toUtf8() + '\n' + QSysInfo::machineHostName().toUtf8() + '\n';
}

// What a mark found under a name says.
struct TJudged {
    enum TLook { lkAbsent, lkLive, lkStale, lkYoung };
    TLook Look = lkStale;
    TFileStatus File;  // the file judged
    qint64 Pid = 0;
    QString App;
    QString Host;
};

bool IsYoung(qint64 Modified)
{
    const qint64 Age = QDateTime::currentSecsSinceEpoch() - Modified;
    return Age > -YoungSeconds && Age < YoungSeconds;
}

bool IsElsewhere(const QString& Host)
{
    return !Host.isEmpty() && Host != QSysInfo::machineHostName();
}

// Whether the process of a mark made on this host is an instance of the program that made it: it runs, it was
// started after the mark was made (not before the computer's last start) and its name is the program's.
bool InstanceRuns(const TJudged& Mark, qint64 Modified)
{
    if (const std::optional<qint64> Boot = BootTime(); Boot && Modified < *Boot)
        return false;
    if (!ProcessRuns(Mark.Pid))
        return false;
    const std::optional<QByteArray> Name = ProcessName(Mark.Pid);
    return !Name || Mark.App.isEmpty() || *Name == Mark.App.toUtf8().left(ProcessNameSize);
}

TJudged Judge(const QByteArray& Path)
{
    TJudged Judged;
    const std::optional<TFileStatus> Status = LinkStatus(Path);
    if (!Status) {
        Judged.Look = FileErrorKind(LastSystemError()) == TFileError::NotFound ? TJudged::lkAbsent : TJudged::lkStale;
        return Judged;
    }
    Judged.File = *Status;
    // A directory, a link, a pipe or a device is no mark this program made; a pipe is never opened.
    if (Status->Kind != TFileStatus::fkFile)
        return Judged;
    const std::optional<TFileHead> Head = ReadFileHead(Path, MaxMarkSize);
    if (!Head)
        return Judged;
    // Another file has taken the name since it was looked at.
    if (Head->Id != Status->Id) {
        Judged.Look = TJudged::lkAbsent;
        return Judged;
    }
    const QList<QByteArray> Lines = Head->Bytes.split('\n');
    // Three whole lines: the process number, the program and the host; fewer may still be being written.
    if (Lines.size() < 4) {
        const bool Begun = (Lines.size() == 1 && Lines[0].isEmpty()) || ParsePid(Lines[0]) != 0;
        if (Begun && IsYoung(Status->Modified))
            Judged.Look = TJudged::lkYoung;
        return Judged;
    }
    Judged.Pid = ParsePid(Lines[0]);
    if (Judged.Pid == 0)
        return Judged;
    Judged.App = QString::fromUtf8(Lines[1]);
    Judged.Host = QString::fromUtf8(Lines[2]);
    if (IsElsewhere(Judged.Host) || InstanceRuns(Judged, Status->Modified))
        Judged.Look = TJudged::lkLive;
    return Judged;
}

bool RemoveJudged(const QByteArray& Path, const TFileStatus& Status)
{
    return Status.Kind == TFileStatus::fkFolder ? RemoveEmptyFolder(Path) : RemoveName(Path);
}

} // namespace

TInstanceLock::~TInstanceLock()
{
    Release();
}

TInstanceLock::TState TInstanceLock::Acquire(const QString& FileName)
{
    Release();
    FFileName = FileName + Suffix;
    const QByteArray Path = QFile::encodeName(FFileName);
    const QDeadlineTimer Patience(YoungSeconds * 1000);
    // A stale mark is taken over and the making tried again; another instance may make its own meanwhile.
    for (int TakeOvers = 0; TakeOvers < 4;) {
        if (CreateFileWhole(Path, OwnMark())) {
            if (const std::optional<TFileStatus> Status = LinkStatus(Path))
                FId = Status->Id;
            FState = lsOwned;
            RemoveLeftTemporaries();
            return FState;
        }
        FError = LastSystemError();
        if (FileErrorKind(FError) != TFileError::Exists) {
            FState = lsUnwritable;
            return FState;
        }
        const TJudged Judged = Judge(Path);
        FJudged = Judged.File;
        FPid = Judged.Pid;
        FApp = Judged.App;
        FHost = Judged.Host;
        switch (Judged.Look) {
        case TJudged::lkLive:
            FState = lsHeld;
            return FState;
        case TJudged::lkYoung:
            if (!Patience.hasExpired()) {
                QThread::msleep(50);
                continue;
            }
            [[fallthrough]];
        case TJudged::lkStale:
            if (!TakeOver()) {
                FState = lsStuck;
                return FState;
            }
            break;
        case TJudged::lkAbsent:
            break;
        }
        ++TakeOvers;
    }
    FState = lsStuck;
    return FState;
}

// Moves the name aside first, so that what is removed is the mark judged stale and never one another instance made
// in its place meanwhile, which is put back. An empty directory goes too; a full one is left to the user. True when
// the name is free for the next try.
bool TInstanceLock::TakeOver() const
{
    const QByteArray Path = QFile::encodeName(FFileName);
    const std::optional<QByteArray> Aside = RenameAside(Path);
    if (!Aside)
        return FileErrorKind(LastSystemError()) == TFileError::NotFound;
    const std::optional<TFileStatus> Moved = LinkStatus(*Aside);
    const bool Judged = Moved && Moved->SameAs(FJudged);
    if (Judged && RemoveJudged(*Aside, *Moved))
        return true;
    RenameNoReplace(*Aside, Path);
    return !Judged;
}

// Temporaries beside the mark that a killed instance left (of making its mark, or of moving a stale one aside) go
// once the mark is this instance's; those of an instance at work now stay.
void TInstanceLock::RemoveLeftTemporaries() const
{
    const QFileInfo Lock(FFileName);
    const QString Prefix = Lock.fileName() + u'.';
    const QDir Folder = Lock.dir();
    for (const QString& Name :
         Folder.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot)) {
        if (!Name.startsWith(Prefix) || Name.size() != Lock.fileName().size() + TemporarySuffixLength)
            continue;
        const QByteArray Path = QFile::encodeName(Folder.filePath(Name));
        const TJudged Judged = Judge(Path);
        const std::optional<TFileStatus> Status = LinkStatus(Path);
        if (Status && Status->SameAs(Judged.File) && Judged.Look == TJudged::lkStale)
            RemoveJudged(Path, *Status);
    }
}

void TInstanceLock::Release()
{
    if (FState == lsOwned) {
        const QByteArray Path = QFile::encodeName(FFileName);
        if (const std::optional<TFileStatus> Status = LinkStatus(Path); Status && Status->Id == FId)
            RemoveName(Path);
    }
    FState = lsNone;
    FError = 0;
    FId = {};
    FJudged = {};
    FPid = 0;
    FHost.clear();
    FApp.clear();
}

QString TInstanceLock::Holder() const
{
    const QString Program = FApp.isEmpty() ? QStringLiteral("another instance of the program") : QStringLiteral("\"%1\"").arg(FApp);
    return HeldElsewhere() ? QStringLiteral("%1 (process %2 on the computer \"%3\")").arg(Program).arg(FPid).arg(FHost)
                           : QStringLiteral("%1 (process %2)").arg(Program).arg(FPid);
}

bool TInstanceLock::HeldElsewhere() const
{
    return IsElsewhere(FHost);
}
