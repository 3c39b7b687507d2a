#include "editor/UpdateFolder.h"

#include "editor/FileHead.h"

#include "platform/rtl/SysUtils.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace {

const QString sStage = QStringLiteral(".update-new/");
const QString sList = QStringLiteral("list");
const QString sPut = QStringLiteral("put ");
const QString sRemove = QStringLiteral("remove ");
// A list is a few lines of file names; anything longer was not written by an export.
constexpr qint64 MaxListBytes = 4096;

QString SystemReason()
{
    return qt_error_string(errno);
}

// Writes what the system holds of Path (a file or a folder's entries) to the disk.
void SyncToDisk(const QString& Path)
{
    const int Fd = ::open(QFile::encodeName(Path).constData(), O_RDONLY | O_CLOEXEC);
    // A file system that cannot sync a folder says so with EINVAL: there is nothing more to do for it.
    if (Fd >= 0 && (::fsync(Fd) == 0 || errno == EINVAL)) {
        ::close(Fd);
        return;
    }
    const QString Reason = SystemReason();
    if (Fd >= 0)
        ::close(Fd);
    throw Exception(QStringLiteral("Cannot write \"%1\" to the disk. %2").arg(Path, Reason));
}

// A name the list may hold: a plain file name of the folder, never the staging folder or a path.
bool IsListedName(const QString& Name)
{
    if (Name.isEmpty() || Name.startsWith(u'.') || Name.size() > 255)
        return false;
    for (const QChar C : Name)
        if (C == u'/' || C == u'\\' || C.unicode() < 0x20)
            return false;
    return true;
}

// The steps of the list at Path; empty when there is none or it is no list an export wrote.
QStringList ReadList(const QString& Path)
{
    // Only a regular file is read, so nothing placed under the name can block or flood the read.
    const std::optional<TFileHead> Head = ReadFileHead(QFile::encodeName(Path), MaxListBytes + 1);
    if (!Head || Head->Bytes.size() > MaxListBytes)
        return {};
    const QStringList Steps = QString::fromUtf8(Head->Bytes).split(u'\n', Qt::SkipEmptyParts);
    for (const QString& Step : Steps) {
        const QString Prefix = Step.startsWith(sPut) ? sPut : Step.startsWith(sRemove) ? sRemove : QString();
        if (Prefix.isEmpty() || !IsListedName(Step.mid(Prefix.size())))
            return {};
    }
    return Steps;
}

} // namespace

TUpdateFolder::TUpdateFolder(QString Out) : FOut(std::move(Out)), FStage(FOut + sStage)
{
}

TUpdateFolder::~TUpdateFolder()
{
    if (FStaging && !FCommitted)
        RemoveStage();
    if (FLockFd >= 0)
        ::close(FLockFd);
}

void TUpdateFolder::Take()
{
    if (!QDir().mkpath(FOut))
        throw Exception(QStringLiteral("Cannot create the folder \"%1\".").arg(FOut));
    Lock();
    const QFileInfo Stage(FStage.chopped(1));
    if (Stage.exists() || Stage.isSymLink()) {
        const QStringList Steps = Stage.isDir() && !Stage.isSymLink() ? ReadList(FStage + sList) : QStringList();
        if (Steps.isEmpty())
            RemoveStage();
        else
            Apply(Steps);
    }
    if (!QDir().mkdir(FStage))
        throw Exception(QStringLiteral("Cannot create the folder \"%1\".").arg(FStage));
    FStaging = true;
}

// The lock dies with the process that holds it, so a killed export never keeps the folder from the next one. It is
// taken on the folder itself: no file of its own can be left behind or be planted.
void TUpdateFolder::Lock()
{
    FLockFd = ::open(QFile::encodeName(FOut).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (FLockFd < 0)
        throw Exception(QStringLiteral("Cannot open the folder \"%1\". %2").arg(FOut, SystemReason()));
    if (::flock(FLockFd, LOCK_EX | LOCK_NB) == 0)
        return;
    if (errno == EWOULDBLOCK)
        throw Exception(QStringLiteral("Another export is writing into the folder \"%1\". Nothing was written; try "
                                       "again when it has finished.").arg(FOut));
    // A file system without locks (some network shares) cannot keep two exports apart: the export goes on alone.
}

QString TUpdateFolder::Staged(const QString& Name) const
{
    return FStage + Name;
}

void TUpdateFolder::Commit(const QStringList& Names)
{
    // What would stop the files being put in place is looked for while the earlier ones can still stay.
    for (const QString& Name : Names)
        if (const QFileInfo Target(FOut + Name); Target.isDir() && !Target.isSymLink())
            throw Exception(QStringLiteral("The folder \"%1\" stands where an update file goes.").arg(FOut + Name));
    QStringList Steps;
    for (const QString& Name : Names) {
        const bool Made = QFileInfo::exists(Staged(Name));
        if (Made)
            SyncToDisk(Staged(Name));
        Steps << (Made ? sPut : sRemove) + Name;
    }
    SyncToDisk(FStage);
    SaveBytesToFile(FStage + sList, Steps.join(u'\n').toUtf8());
    SyncToDisk(FStage);
    FCommitted = true;
    Apply(Steps);
}

// Idempotent, so that a kill at any of its steps leaves a list the next run carries out to its end.
void TUpdateFolder::Apply(const QStringList& Steps)
{
    for (const QString& Step : Steps) {
        const bool Put = Step.startsWith(sPut);
        const QString Name = Step.mid((Put ? sPut : sRemove).size());
        const QByteArray Target = QFile::encodeName(FOut + Name);
        if (Put) {
            const QByteArray Source = QFile::encodeName(Staged(Name));
            if (::rename(Source.constData(), Target.constData()) != 0 && errno != ENOENT)
                throw Exception(QStringLiteral("Cannot put \"%1\" in place. %2").arg(FOut + Name, SystemReason()));
        } else if (::unlink(Target.constData()) != 0 && errno != ENOENT) {
            throw Exception(QStringLiteral("Cannot delete file: %1. %2").arg(FOut + Name, SystemReason()));
        }
    }
    SyncToDisk(FOut);
    // The removal needs no sync: should the disk lose it, the list acts again on what it did, which changes nothing.
    RemoveStage();
}

void TUpdateFolder::RemoveStage()
{
    const QFileInfo Stage(FStage.chopped(1));
    if (Stage.isDir() && !Stage.isSymLink())
        QDir(Stage.filePath()).removeRecursively();
    else
        QFile::remove(Stage.filePath());
    FStaging = false;
}
