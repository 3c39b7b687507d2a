#pragma once
// The mark that one instance of the program has a project file open for writing: a lock file beside it
// ("<project>.lock") that names the process and its host. A mark left by a process that no longer runs on this
// host is taken over; one of a process that runs, or of another host, keeps the project read-only here.

#include <QString>
#include <memory>

class QLockFile;

class TProjectLock {
public:
    enum TState { lsNone, lsOwned, lsHeld, lsUnwritable };

    TProjectLock();
    ~TProjectLock();

    // Marks FileName as open here, letting go of the project marked before.
    TState Acquire(const QString& FileName);
    void Release();
    TState State() const { return FState; }
    // For lsHeld: who holds the project, in the user's words.
    QString Holder() const;
    // For lsHeld: the holder runs on another host, where this one cannot tell whether it still runs.
    bool HeldElsewhere() const;
    QString LockFileName() const { return FFileName; }

private:
    std::unique_ptr<QLockFile> FLock;
    TState FState = lsNone;
    QString FFileName;
    qint64 FPid = 0;
    QString FHost;
    QString FApp;
};
