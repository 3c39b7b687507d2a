#pragma once
// The mark that one instance of the program has a file open for writing: a lock file beside it ("<file>.lock")
// that names the process, the program and the host. The mark appears whole or not at all (it is written before
// it gets its name), so a kill never leaves an empty one. A mark that names no process running
// on this host (empty, unreadable, garbage, not a regular file) is stale and taken over; one of a process that
// runs, or of another host, keeps the file read-only here.

#include <QString>

#include <sys/types.h>

class TProjectLock {
public:
    // lsStuck: the mark is stale but cannot be removed; lsUnwritable: no mark can be made beside the file.
    enum TState { lsNone, lsOwned, lsHeld, lsStuck, lsUnwritable };

    TProjectLock() = default;
    ~TProjectLock();
    TProjectLock(const TProjectLock&) = delete;
    TProjectLock& operator=(const TProjectLock&) = delete;

    // Marks FileName as open here, letting go of the file marked before.
    TState Acquire(const QString& FileName);
    void Release();
    TState State() const { return FState; }
    // For lsHeld: who holds the file, in the user's words.
    QString Holder() const;
    // For lsHeld: the holder runs on another host, where this one cannot tell whether it still runs.
    bool HeldElsewhere() const;
    QString LockFileName() const { return FFileName; }

private:
    enum TLook { lkAbsent, lkLive, lkStale };
    bool Create();
    TLook Inspect();
    bool RemoveStale() const;

    TState FState = lsNone;
    QString FFileName;
    // The mark this instance made, or the stale one it looked at: removed only while it is still that file.
    dev_t FDev = 0;
    ino_t FIno = 0;
    qint64 FPid = 0;
    QString FHost;
    QString FApp;
};
