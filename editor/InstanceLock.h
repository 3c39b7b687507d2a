#pragma once
// The mark that one running instance of the program holds a file: a project open for writing, or a window's place
// among the instances sharing one settings file. It is a lock file beside the file ("<file>.lock") that names the
// process, the program and the host, and it appears whole or, where the file system cannot do that, is taken for
// one being made while it is young. A mark that names no process of this program running on this host (empty,
// unreadable, garbage, not a regular file, another program's process, older than the computer's last start) is
// stale and taken over; one of this program's running process, or of another host, keeps the file.
//
// It is not QLockFile: a held project opens read-only at once and says who holds it in the user's words, the mark
// is read without following a link or waiting on a pipe someone put under its name, a stale mark is taken over by
// moving it aside first so that two instances never both own the file, and a mark that cannot be made says the
// system's reason.

#include "platform/rtl/FileSystem.h"

#include <QString>

class TInstanceLock {
public:
    // lsStuck: the mark is stale but cannot be removed; lsUnwritable: no mark can be made beside the file.
    enum TState { lsNone, lsOwned, lsHeld, lsStuck, lsUnwritable };

    // What the name of a lock adds to its file's; temporaries beside it add TemporarySuffixLength more.
    static const QString Suffix;

    TInstanceLock() = default;
    ~TInstanceLock();
    TInstanceLock(const TInstanceLock&) = delete;
    TInstanceLock& operator=(const TInstanceLock&) = delete;

    // Marks FileName as held here, letting go of the file marked before.
    TState Acquire(const QString& FileName);
    void Release();
    TState State() const { return FState; }
    // For lsHeld: who holds the file, in the user's words.
    QString Holder() const;
    // For lsHeld: the holder runs on another host, where this one cannot tell whether it still runs.
    bool HeldElsewhere() const;
    // For lsUnwritable: why the mark cannot be made, as the system said it.
    int Error() const { return FError; }
    QString LockFileName() const { return FFileName; }

private:
    bool TakeOver() const;
    void RemoveLeftTemporaries() const;

    TState FState = lsNone;
    QString FFileName;
    int FError = 0;
    // The mark this instance made: removed only while it is still that file.
    TFileId FId;
    // The stale mark looked at: removed only once it is seen to be that file, unchanged.
    TFileStatus FJudged;
    qint64 FPid = 0;
    QString FHost;
    QString FApp;
};
