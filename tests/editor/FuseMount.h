#pragma once
// A folder shown at another place through a FUSE file system (bindfs) whose process the test ends on cue: the files
// under it then cannot be reached ("Transport endpoint is not connected"), as on a network share or a stick that
// went away while the program had them open. Mounted inside a child's mount namespace (ChildMounts.h), it goes away
// with the child.

#include <QFile>
#include <QStandardPaths>
#include <QString>
#include <csignal>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

class TFuseMount {
public:
    TFuseMount() = default;
    TFuseMount(const TFuseMount&) = delete;
    TFuseMount& operator=(const TFuseMount&) = delete;
    ~TFuseMount()
    {
        End();
        if (!FTarget.isEmpty())
            umount2(FTarget.constData(), MNT_DETACH);
    }

    // Shows the folder Source at Target (an empty folder); false where bindfs or FUSE is missing.
    bool Mount(const QString& Source, const QString& Target)
    {
        if (QStandardPaths::findExecutable(QStringLiteral("bindfs")).isEmpty() || access("/dev/fuse", R_OK | W_OK) != 0)
            return false;
        const QByteArray From = QFile::encodeName(Source);
        FTarget = QFile::encodeName(Target);
        FPid = fork();
        if (FPid == 0) {
            // Nothing is kept of what was looked up: once the process ends, every look at a file fails.
            execlp("bindfs", "bindfs", "-f", "-o", "attr_timeout=0,entry_timeout=0,negative_timeout=0",
                   From.constData(), FTarget.constData(), static_cast<char*>(nullptr));
            _exit(127);
        }
        for (int Tries = 0; Tries < 200 && FPid > 0; ++Tries) {
            if (Mounted())
                return true;
            if (waitpid(FPid, nullptr, WNOHANG) == FPid)
                FPid = -1;
            usleep(50 * 1000);
        }
        return false;
    }

    // Ends the file system's process, leaving the mount: what lies under the target cannot be reached any more.
    void End()
    {
        if (FPid <= 0)
            return;
        kill(FPid, SIGKILL);
        waitpid(FPid, nullptr, 0);
        FPid = -1;
    }

private:
    // The target lies on a device of its own.
    bool Mounted() const
    {
        struct stat Target {}, Parent {};
        return stat(FTarget.constData(), &Target) == 0 && stat((FTarget + "/..").constData(), &Parent) == 0
            && Target.st_dev != Parent.st_dev;
    }

    QByteArray FTarget;
    pid_t FPid = -1;
};
