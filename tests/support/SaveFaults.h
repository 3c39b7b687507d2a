#pragma once
// Faults a save must survive: the program killed at any step of writing a file, and writes that fail as on a full
// disk. Linux only; a child is traced with ptrace to stop it at its system calls.

#include "support/ChildRun.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <csignal>
#include <cstddef>
#include <fcntl.h>
#include <functional>
#include <limits>
#include <sys/ptrace.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <sys/user.h>
#include <sys/wait.h>
#include <unistd.h>

enum class TKillResult { Killed, Paused, Finished, Untraceable };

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

// Forks a child that the parent traces, stopped before it runs Body and ends (RunAndExit); -1 where the machine
// does not let a process trace its child.
inline pid_t StartTraced(const std::function<void()>& Body)
{
    fflush(nullptr);
    const pid_t Child = fork();
    if (Child == 0) {
        if (ptrace(PTRACE_TRACEME, 0, nullptr, nullptr) != 0)
            _exit(77);
        raise(SIGSTOP);
        RunAndExit(Body);
    }
    int Status = 0;
    if (Child < 0 || waitpid(Child, &Status, 0) != Child || !WIFSTOPPED(Status))
        return -1;
    ptrace(PTRACE_SETOPTIONS, Child, nullptr, PTRACE_O_TRACESYSGOOD | PTRACE_O_EXITKILL);
    return Child;
}

// Forks; the child runs Save and ends at once. The parent stops the child at every system call that changes files
// and returns it stopped on entering the Point-th of them, counted from 1, before that call runs; else -1, with
// Finished: Save was done before, after Seen steps; Untraceable: the machine does not let a process trace its child.
inline pid_t StopAtFileStep(int Point, const std::function<void()>& Save, TKillResult& Result, int* Seen = nullptr)
{
    Result = TKillResult::Untraceable;
    const pid_t Child = StartTraced(Save);
    if (Child < 0)
        return -1;
    Result = TKillResult::Finished;
    int Status = 0;
    int Steps = 0;
    int Pass = 0;
    for (;;) {
        ptrace(PTRACE_SYSCALL, Child, nullptr, Pass);
        Pass = 0;
        if (waitpid(Child, &Status, 0) != Child || WIFEXITED(Status) || WIFSIGNALED(Status)) {
            if (Seen)
                *Seen = Steps;
            return -1;
        }
        if (WSTOPSIG(Status) != (SIGTRAP | 0x80)) {
            Pass = WSTOPSIG(Status); // the child's own signals go on to it
            continue;
        }
        __ptrace_syscall_info Info {};
        ptrace(PTRACE_GET_SYSCALL_INFO, Child, sizeof Info, &Info);
        if (Info.op == PTRACE_SYSCALL_INFO_ENTRY && ChangesFiles(Info) && ++Steps == Point)
            return Child;
    }
}

// How many steps that change files Save takes in a child of its own.
inline int CountFileSteps(const std::function<void()>& Save)
{
    TKillResult Result;
    int Seen = 0;
    StopAtFileStep(std::numeric_limits<int>::max(), Save, Result, &Seen);
    return Seen;
}

// The child of StopAtFileStep killed (SIGKILL) where it stopped, so that the call never runs.
inline TKillResult RunKilledAt(int Point, const std::function<void()>& Save)
{
    TKillResult Result;
    const pid_t Child = StopAtFileStep(Point, Save, Result);
    if (Child < 0)
        return Result;
    kill(Child, SIGKILL);
    int Status = 0;
    waitpid(Child, &Status, 0);
    return TKillResult::Killed;
}

// The child of StopAtFileStep held where it stopped while WhilePaused runs here, then let go to its end.
inline TKillResult RunPausedAt(int Point, const std::function<void()>& Save, const std::function<void()>& WhilePaused)
{
    TKillResult Result;
    const pid_t Child = StopAtFileStep(Point, Save, Result);
    if (Child < 0)
        return Result;
    WhilePaused();
    ptrace(PTRACE_DETACH, Child, nullptr, 0);
    int Status = 0;
    waitpid(Child, &Status, 0);
    return TKillResult::Paused;
}

// The system calls that put a file in place or take it away, and those that sync one: the steps of a save that
// can fail after everything was written.
inline bool PlacesFiles(const __ptrace_syscall_info& Info)
{
    switch (Info.entry.nr) {
    case SYS_renameat: case SYS_renameat2: case SYS_unlinkat: case SYS_fsync: case SYS_fdatasync:
#ifdef SYS_rename
    case SYS_rename: case SYS_unlink: case SYS_rmdir:
#endif
        return true;
    default:
        return false;
    }
}

enum class TFaultResult { Injected, Finished, Untraceable };

// Forks; the child runs Body, with the Point-th call (counted from 1) for which Counts holds, and the Count - 1 such
// calls after it, failing with Error without running. Body's expectations are reported in the child; Failed tells
// whether any of them failed. Finished: fewer than Point such calls came. x86-64 only: elsewhere Untraceable.
inline TFaultResult RunFailingAt(int Point, int Count, int Error,
                                 const std::function<bool(const __ptrace_syscall_info&)>& Counts,
                                 const std::function<void()>& Body, bool& Failed)
{
    Failed = false;
#if !defined(__x86_64__)
    return TFaultResult::Untraceable;
#else
    const pid_t Child = StartTraced(Body);
    if (Child < 0)
        return TFaultResult::Untraceable;
    int Status = 0;
    const auto Register = [](std::size_t Offset) { return reinterpret_cast<void*>(offsetof(user, regs) + Offset); };
    int Steps = 0;
    int Pass = 0;
    bool Failing = false;
    for (;;) {
        ptrace(PTRACE_SYSCALL, Child, nullptr, Pass);
        Pass = 0;
        if (waitpid(Child, &Status, 0) != Child || WIFEXITED(Status) || WIFSIGNALED(Status))
            break;
        if (WSTOPSIG(Status) != (SIGTRAP | 0x80)) {
            Pass = WSTOPSIG(Status);
            continue;
        }
        __ptrace_syscall_info Info {};
        ptrace(PTRACE_GET_SYSCALL_INFO, Child, sizeof Info, &Info);
        if (Info.op == PTRACE_SYSCALL_INFO_ENTRY && Counts(Info) && ++Steps >= Point && Steps < Point + Count) {
            // No call at all: the kernel skips it, and its result is the error.
            ptrace(PTRACE_POKEUSER, Child, Register(offsetof(user_regs_struct, orig_rax)), -1L);
            Failing = true;
        } else if (Info.op == PTRACE_SYSCALL_INFO_EXIT && Failing) {
            ptrace(PTRACE_POKEUSER, Child, Register(offsetof(user_regs_struct, rax)), long(-Error));
            Failing = false;
        }
    }
    Failed = !WIFEXITED(Status) || WEXITSTATUS(Status) != 0;
    return Steps >= Point ? TFaultResult::Injected : TFaultResult::Finished;
#endif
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
