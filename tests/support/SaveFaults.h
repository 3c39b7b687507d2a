#pragma once
// Faults a save must survive: the program killed at any step of writing a file, and writes that fail as on a full
// disk. Linux only; a child is traced with ptrace to stop it at its system calls.

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <csignal>
#include <fcntl.h>
#include <functional>
#include <sys/ptrace.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

enum class TKillResult { Killed, Finished, Untraceable };

// The system calls that change files: writing, syncing, opening for writing, linking, renaming and removing them.
inline bool ChangesFiles(const __ptrace_syscall_info& Info)
{
    const auto Writes = [](unsigned long long Flags) { return (Flags & (O_WRONLY | O_RDWR | O_CREAT | O_TRUNC)) != 0; };
    switch (Info.entry.nr) {
    case SYS_write: case SYS_pwrite64: case SYS_writev: case SYS_pwritev: case SYS_fsync: case SYS_fdatasync:
    case SYS_ftruncate: case SYS_fallocate: case SYS_linkat: case SYS_renameat: case SYS_renameat2:
    case SYS_unlinkat:
#ifdef SYS_rename
    case SYS_rename: case SYS_link: case SYS_unlink: case SYS_creat:
#endif
        return true;
    case SYS_openat:
        return Writes(Info.entry.args[2]);
#ifdef SYS_open
    case SYS_open:
        return Writes(Info.entry.args[1]);
#endif
    default:
        return false;
    }
}

// A child forked for each step draws the same random names as the one before: the temporary files a killed save
// leaves beside File (File + "." + six characters) are removed for the next. False when another file is there.
inline bool RemoveLeftTemporaries(const QString& File)
{
    const QFileInfo Target(File);
    bool OnlyTemporaries = true;
    for (const QFileInfo& F : Target.dir().entryInfoList({Target.fileName() + QStringLiteral(".*")}, QDir::Files)) {
        OnlyTemporaries = OnlyTemporaries && F.fileName().size() == Target.fileName().size() + 7;
        QFile::remove(F.filePath());
    }
    return OnlyTemporaries;
}

// Forks; the child runs Save and ends at once. The parent stops the child at every system call that changes files
// and kills it (SIGKILL) on entering the Point-th of them, counted from 1, so that the call never runs. Finished:
// Save was done before; Untraceable: the machine does not let a process trace its child.
inline TKillResult RunKilledAt(int Point, const std::function<void()>& Save)
{
    const pid_t Child = fork();
    if (Child == 0) {
        if (ptrace(PTRACE_TRACEME, 0, nullptr, nullptr) != 0)
            _exit(77);
        raise(SIGSTOP);
        Save();
        _exit(0);
    }
    int Status = 0;
    if (Child < 0 || waitpid(Child, &Status, 0) != Child || !WIFSTOPPED(Status))
        return TKillResult::Untraceable;
    ptrace(PTRACE_SETOPTIONS, Child, nullptr, PTRACE_O_TRACESYSGOOD | PTRACE_O_EXITKILL);
    int Seen = 0;
    int Pass = 0;
    for (;;) {
        ptrace(PTRACE_SYSCALL, Child, nullptr, Pass);
        Pass = 0;
        if (waitpid(Child, &Status, 0) != Child || WIFEXITED(Status) || WIFSIGNALED(Status))
            return TKillResult::Finished;
        if (WSTOPSIG(Status) != (SIGTRAP | 0x80)) {
            Pass = WSTOPSIG(Status); // the child's own signals go on to it
            continue;
        }
        __ptrace_syscall_info Info {};
        ptrace(PTRACE_GET_SYSCALL_INFO, Child, sizeof Info, &Info);
        if (Info.op == PTRACE_SYSCALL_INFO_ENTRY && ChangesFiles(Info) && ++Seen == Point) {
            kill(Child, SIGKILL);
            waitpid(Child, &Status, 0);
            return TKillResult::Killed;
        }
    }
}

// While it lives, no file of this process grows beyond Bytes: a write past them fails as on a full disk.
class TFileSizeLimit {
public:
    explicit TFileSizeLimit(rlim_t Bytes)
    {
        getrlimit(RLIMIT_FSIZE, &FOld);
        FOldHandler = signal(SIGXFSZ, SIG_IGN);
        const rlimit Limit {Bytes, FOld.rlim_max};
        setrlimit(RLIMIT_FSIZE, &Limit);
    }
    ~TFileSizeLimit()
    {
        setrlimit(RLIMIT_FSIZE, &FOld);
        signal(SIGXFSZ, FOldHandler);
    }
    TFileSizeLimit(const TFileSizeLimit&) = delete;
    TFileSizeLimit& operator=(const TFileSizeLimit&) = delete;

private:
    rlimit FOld {};
    void (*FOldHandler)(int) = nullptr;
};
