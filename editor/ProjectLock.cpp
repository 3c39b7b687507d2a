#include "editor/ProjectLock.h"

#include <QLockFile>
#include <QSysInfo>

TProjectLock::TProjectLock() = default;

TProjectLock::~TProjectLock() = default;

TProjectLock::TState TProjectLock::Acquire(const QString& FileName)
{
    Release();
    FFileName = FileName + QStringLiteral(".lock");
    FLock = std::make_unique<QLockFile>(FFileName);
    // A project stays open for hours: only a holder that no longer runs makes the mark stale, never its age.
    FLock->setStaleLockTime(0);
    if (FLock->tryLock(0)) {
        FState = lsOwned;
        return FState;
    }
    if (FLock->error() == QLockFile::LockFailedError && FLock->getLockInfo(&FPid, &FHost, &FApp))
        FState = lsHeld;
    else
        FState = lsUnwritable;
    FLock.reset();
    return FState;
}

void TProjectLock::Release()
{
    FLock.reset();
    FState = lsNone;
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
