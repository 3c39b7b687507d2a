#pragma once
// A test's body run in a forked child with a mount namespace of its own (a user namespace too, without root), in
// which folders and files are mounted read-only, as an installed program's folder or a write-protected project is,
// or a folder is a small file system that fills up. Nothing mounted there reaches the namespace the tests run in.

#include "support/ChildRun.h"

#include <QFile>
#include <QStringList>
#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <unistd.h>

inline bool WriteProcFile(const char* Path, const QByteArray& Text)
{
    const int Fd = open(Path, O_WRONLY);
    if (Fd < 0)
        return false;
    const bool Written = write(Fd, Text.constData(), Text.size()) == Text.size();
    close(Fd);
    return Written;
}

// Leaves the process in a mount namespace of its own; false where the machine does not allow it.
inline bool EnterMountNamespace()
{
    const uid_t Uid = geteuid();
    const gid_t Gid = getegid();
    if (Uid != 0) {
        if (unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0 || !WriteProcFile("/proc/self/setgroups", "deny")
            || !WriteProcFile("/proc/self/uid_map", QByteArray::number(Uid).prepend("0 ") + " 1")
            || !WriteProcFile("/proc/self/gid_map", QByteArray::number(Gid).prepend("0 ") + " 1"))
            return false;
    } else if (unshare(CLONE_NEWNS) != 0) {
        return false;
    }
    return mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0;
}

// Each of Folders (or files) mounted read-only in a namespace of the process's own.
inline bool MountReadOnly(const QStringList& Folders)
{
    if (!EnterMountNamespace())
        return false;
    for (const QString& Folder : Folders) {
        const QByteArray Path = QFile::encodeName(Folder);
        if (mount(Path.constData(), Path.constData(), nullptr, MS_BIND, nullptr) != 0
            || mount(nullptr, Path.constData(), nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr) != 0)
            return false;
    }
    return true;
}

// An empty file system of Bytes (whole pages) mounted on Folder in a namespace of the process's own: a write
// beyond them fails as on a full disk.
inline bool MountSmallDisk(const QString& Folder, qint64 Bytes)
{
    const QByteArray Options = "size=" + QByteArray::number(Bytes);
    return EnterMountNamespace()
        && mount("tmpfs", QFile::encodeName(Folder).constData(), "tmpfs", 0, Options.constData()) == 0;
}

// Runs Body in a forked child whose Folders are read-only.
inline TChildResult RunWithReadOnly(const QStringList& Folders, const std::function<void()>& Body)
{
    return RunInChild([&] { return MountReadOnly(Folders); }, Body);
}
