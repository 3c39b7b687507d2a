#pragma once
// System calls that fail from now on in this process with the error a file system or a disk gives, as on a stick
// without hard links or a disk whose writes fail. Linux only; meant for a forked child (RunInChild), since it
// cannot be undone.

#include <cerrno>
#include <cstddef>
#include <fcntl.h>
#include <linux/audit.h>
#include <linux/filter.h>
#include <linux/seccomp.h>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <vector>

struct TSyscallFault {
    long Number;          // SYS_…
    int Error;            // what it fails with
    int FlagsArg = -1;    // with Flags: fails only where this argument holds all of them
    unsigned Flags = 0;
};

// False where the machine does not let a process filter its own calls.
inline bool FailSyscalls(const std::vector<TSyscallFault>& Faults)
{
#if defined(__x86_64__)
    constexpr unsigned Arch = AUDIT_ARCH_X86_64;
#elif defined(__aarch64__)
    constexpr unsigned Arch = AUDIT_ARCH_AARCH64;
#else
    return false;
#endif
    const auto Statement = [](unsigned short Code, unsigned K, unsigned char Jt = 0, unsigned char Jf = 0) {
        return sock_filter{Code, Jt, Jf, K};
    };
    std::vector<sock_filter> Program{
        Statement(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, arch)),
        Statement(BPF_JMP | BPF_JEQ | BPF_K, Arch, 1, 0),
        Statement(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
    };
    for (const TSyscallFault& F : Faults) {
        Program.push_back(Statement(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, nr)));
        if (F.FlagsArg < 0) {
            Program.push_back(Statement(BPF_JMP | BPF_JEQ | BPF_K, unsigned(F.Number), 0, 1));
        } else {
            Program.push_back(Statement(BPF_JMP | BPF_JEQ | BPF_K, unsigned(F.Number), 0, 4));
            // The low half of the argument, as flags are held.
            Program.push_back(Statement(BPF_LD | BPF_W | BPF_ABS,
                                        unsigned(offsetof(seccomp_data, args) + 8 * F.FlagsArg)));
            Program.push_back(Statement(BPF_ALU | BPF_AND | BPF_K, F.Flags));
            Program.push_back(Statement(BPF_JMP | BPF_JEQ | BPF_K, F.Flags, 0, 1));
        }
        Program.push_back(Statement(BPF_RET | BPF_K, SECCOMP_RET_ERRNO | (unsigned(F.Error) & SECCOMP_RET_DATA)));
    }
    Program.push_back(Statement(BPF_RET | BPF_K, SECCOMP_RET_ALLOW));
    const sock_fprog Filter{static_cast<unsigned short>(Program.size()), Program.data()};
    return prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) == 0 && prctl(PR_SET_SECCOMP, SECCOMP_MODE_FILTER, &Filter) == 0;
}

// The file system's own ways of making a file whole under its name, each missing as on some sticks and shares.
inline TSyscallFault NoUnnamedFiles()
{
    return {SYS_openat, EOPNOTSUPP, 2, unsigned(O_TMPFILE)};
}
inline std::vector<TSyscallFault> NoHardLinks()
{
    return {{SYS_linkat, EPERM},
#ifdef SYS_link
            {SYS_link, EPERM},
#endif
    };
}
inline TSyscallFault NoNoReplaceRename()
{
    return {SYS_renameat2, EINVAL};
}
inline TSyscallFault NoPermissionBits()
{
    return {SYS_fchmod, ENOSYS};
}
// Syncs that the disk refuses.
inline std::vector<TSyscallFault> FailingSyncs(int Error)
{
    return {{SYS_fsync, Error}, {SYS_fdatasync, Error}};
}
