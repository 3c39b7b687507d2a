// One project in two places: an instance that finds the project open elsewhere works read-only, and a save never
// replaces what another program wrote to the file since it was read without asking.
#include "editor/InstanceLock.h"

#include "EdMainFixture.h"
#include "ChildMounts.h"
#include "base/vHTMLLabel.h"
#include "controls/vDBComponents_Memo.h"
#include "controls/vdbtool.h"
#include "platform/rtl/IniFiles.h"
#include "support/ChildRun.h"
#include "support/SaveFaults.h"
#include "support/SaveShot.h"
#include "support/SyscallFaults.h"

#include <QDeadlineTimer>
#include <QRegularExpression>
#include <QSysInfo>
#include <QThread>
#include <climits>
#include <csignal>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <utility>

namespace {

// The number of a process that has ended.
pid_t GonePid()
{
    const pid_t Child = fork();
    if (Child == 0)
        _exit(0);
    waitpid(Child, nullptr, 0);
    return Child;
}

// A lock as an instance of Program (by default this test program, as the processes forked here are) writes it.
QByteArray Mark(qint64 Pid, const QString& Host = QSysInfo::machineHostName(),
               const QString& Program = QCoreApplication::applicationName())
{
    return QByteArray::number(Pid) + '\n' + Program.toUtf8() + '\n' + Host.toUtf8() + '\n';
}

void WriteFile(const QByteArray& Path, const QByteArray& Bytes)
{
    QFile F(QFile::decodeName(Path));
    ASSERT_TRUE(F.open(QIODevice::WriteOnly));
    ASSERT_EQ(F.write(Bytes), Bytes.size());
}

// A lock of Size bytes, Unit over and over.
void WriteRepeated(const QByteArray& Path, const QByteArray& Unit, qint64 Size)
{
    QFile F(QFile::decodeName(Path));
    ASSERT_TRUE(F.open(QIODevice::WriteOnly));
    const QByteArray Block = Unit.repeated(int((1 << 20) / Unit.size()));
    for (qint64 Done = 0; Done < Size; Done += Block.size())
        ASSERT_EQ(F.write(Block), Block.size());
}

// What Path names (a link itself) was last changed Seconds ago, as a lock left by a kill a while before.
void Age(const QByteArray& Path, int Seconds)
{
    timespec Times[2] {};
    clock_gettime(CLOCK_REALTIME, &Times[0]);
    Times[0].tv_sec -= Seconds;
    Times[1] = Times[0];
    ASSERT_EQ(utimensat(AT_FDCWD, Path.constData(), Times, AT_SYMLINK_NOFOLLOW), 0);
}

struct TLockCase {
    const char* Name;
    std::function<void(const QByteArray& Path)> Make;
};

// A lock that names no process running on this computer, or is no lock this program writes at all, left a while
// ago, is taken over: the new one is whole and names this process. None of them is read further than its first few KB, and none that
// is not a regular file is opened.
TEST(InstanceLock, AStaleOrHostileLockIsTakenOver)
{
    constexpr qint64 Big = qint64(100) << 20;
    const std::vector<TLockCase> Cases {
        {"empty", [](const QByteArray& P) { WriteFile(P, {}); }},
        {"garbage text", [](const QByteArray& P) { WriteFile(P, "not a lock at all\nreally\nnot\n"); }},
        {"binary", [](const QByteArray& P) { WriteFile(P, QByteArrayLiteral("\x00\xff\x7f\n\x01\n\xfe\n")); }},
        {"pid 0", [](const QByteArray& P) { WriteFile(P, Mark(0)); }},
        {"pid -1", [](const QByteArray& P) { WriteFile(P, "-1\nEditNorvane\n" + QSysInfo::machineHostName().toUtf8() + '\n'); }},
        {"pid out of range", [](const QByteArray& P) { WriteFile(P, Mark(99999999999LL)); }},
        {"pid beyond any process", [](const QByteArray& P) { WriteFile(P, Mark(INT_MAX)); }},
        {"a process that has ended", [](const QByteArray& P) { WriteFile(P, Mark(GonePid())); }},
        {"cut off before its line end", [](const QByteArray& P) { WriteFile(P, QByteArray::number(getpid())); }},
        {"an empty directory", [](const QByteArray& P) { ASSERT_EQ(mkdir(P.constData(), 0755), 0); }},
        {"a dangling symlink", [](const QByteArray& P) { ASSERT_EQ(symlink("/nonexistent/lock", P.constData()), 0); }},
        {"a FIFO", [](const QByteArray& P) { ASSERT_EQ(mkfifo(P.constData(), 0644), 0); }},
        {"100 MB without a line end", [](const QByteArray& P) {
             WriteFile(P, {});
             ASSERT_EQ(truncate(P.constData(), Big), 0);
         }},
        {"100 MB of a lock repeated", [](const QByteArray& P) { WriteRepeated(P, Mark(GonePid()), Big); }},
    };
    for (const TLockCase& Case : Cases) {
        SCOPED_TRACE(Case.Name);
        QTemporaryDir Dir;
        const QString Project = Dir.filePath(QStringLiteral("p.prj"));
        const QByteArray Path = QFile::encodeName(Project + QStringLiteral(".lock"));
        Case.Make(Path);
        Age(Path, 60);
        TInstanceLock Lock;
        ASSERT_EQ(Lock.Acquire(Project), TInstanceLock::lsOwned);
        struct stat St {};
        ASSERT_EQ(lstat(Path.constData(), &St), 0);
        EXPECT_TRUE(S_ISREG(St.st_mode));
        EXPECT_EQ(FileBytes(QFile::decodeName(Path)),
                  Mark(getpid(), QSysInfo::machineHostName(), QCoreApplication::applicationName()));
        Lock.Release();
        EXPECT_FALSE(QFileInfo::exists(QFile::decodeName(Path))) << "let go of, the lock goes";
        EXPECT_EQ(QDir(Dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden), QStringList())
            << "nothing is left beside the project";
    }
}

// A lock of a process that runs here, or of one on another computer (which cannot be told), holds the project.
TEST(InstanceLock, ALiveOrDistantHolderKeepsTheProject)
{
    const struct {
        const char* Name;
        qint64 Pid;
        QString Host;
        bool Elsewhere;
    } Cases[] {
        {"this computer", getpid(), QSysInfo::machineHostName(), false},
        {"another computer", GonePid(), QStringLiteral("far-away-host"), true},
    };
    for (const auto& Case : Cases) {
        SCOPED_TRACE(Case.Name);
        QTemporaryDir Dir;
        const QString Project = Dir.filePath(QStringLiteral("p.prj"));
        WriteFile(QFile::encodeName(Project + QStringLiteral(".lock")), Mark(Case.Pid, Case.Host));
        TInstanceLock Lock;
        ASSERT_EQ(Lock.Acquire(Project), TInstanceLock::lsHeld);
        EXPECT_EQ(Lock.HeldElsewhere(), Case.Elsewhere);
        EXPECT_TRUE(Lock.Holder().contains(QStringLiteral("process %1").arg(Case.Pid))) << Lock.Holder().toStdString();
        Lock.Release();
        EXPECT_EQ(FileBytes(Project + QStringLiteral(".lock")), Mark(Case.Pid, Case.Host)) << "another's lock stays";
    }
}

// The ways a file system may lack to make a lock whole under its name, each missing in turn as on sticks and
// shares: unnamed files, then hard links too, then a rename that replaces nothing too (the lock is then made under
// its name and written at once), and permission bits.
struct TFileSystemCase {
    const char* Name;
    std::vector<TSyscallFault> Missing;
    bool MadeUnderItsName = false;  // an empty or cut lock may be seen while it is written
};

std::vector<TFileSystemCase> FileSystemCases()
{
    std::vector<TSyscallFault> NoLinks = NoHardLinks();
    NoLinks.push_back(NoUnnamedFiles());
    std::vector<TSyscallFault> NoWay = NoLinks;
    NoWay.push_back(NoNoReplaceRename());
    std::vector<TSyscallFault> Bare = NoWay;
    Bare.push_back(NoPermissionBits());
    return {
        {"every way", {}},
        {"no unnamed files", {NoUnnamedFiles()}},
        {"no unnamed files or hard links", NoLinks},
        {"no unnamed files, hard links or renames that replace nothing", NoWay, true},
        {"none of them and no permission bits", Bare, true},
        {"no permission bits", {NoPermissionBits()}},
    };
}

// Wherever a file can be made, a lock is made: whole, readable by all, with nothing beside it, and a second
// instance finds it held.
TEST(InstanceLock, EachWayOfMakingTheLockGivesAWholeOne)
{
    for (const TFileSystemCase& Case : FileSystemCases()) {
        SCOPED_TRACE(Case.Name);
        QTemporaryDir Dir;
        const QString Project = Dir.filePath(QStringLiteral("p.prj"));
        const TChildResult Result = RunInChild([&] { return FailSyscalls(Case.Missing); }, [&] {
            TInstanceLock Lock;
            ASSERT_EQ(Lock.Acquire(Project), TInstanceLock::lsOwned) << SystemErrorText(Lock.Error()).toStdString();
            EXPECT_EQ(FileBytes(Project + TInstanceLock::Suffix), Mark(getpid()));
            EXPECT_EQ(QDir(Dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
                      QStringList {QStringLiteral("p.prj.lock")});
            TInstanceLock Second;
            EXPECT_EQ(Second.Acquire(Project), TInstanceLock::lsHeld);
            Lock.Release();
            EXPECT_FALSE(QFileInfo::exists(Project + TInstanceLock::Suffix));
        });
        if (Result == TChildResult::Unsupported)
            GTEST_SKIP() << "this machine does not let a process filter its own system calls";
        EXPECT_EQ(Result, TChildResult::Passed) << "see the child's failures above";
    }
}

// A lock whose name is longer than the file system takes is not made, and says so, whichever way it was tried.
TEST(InstanceLock, ALockNameTooLongIsSaid)
{
    QTemporaryDir Dir;
    const QString Project = Dir.filePath(QString(251, u'n'));
    TInstanceLock Lock;
    ASSERT_EQ(Lock.Acquire(Project), TInstanceLock::lsUnwritable);
    EXPECT_EQ(FileErrorKind(Lock.Error()), TFileError::NameTooLong) << SystemErrorText(Lock.Error()).toStdString();
    EXPECT_EQ(QDir(Dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden), QStringList());
}

// A lock that is empty or cut off and was changed a moment ago is one that another instance is writing, where the
// file system makes it under its name: it is waited for, and then holds the project. One that stays so is taken
// over once it is a few seconds old.
TEST(InstanceLock, AYoungEmptyOrCutLockIsOneBeingMade)
{
    const QByteArray Whole = Mark(getpid());
    for (const qsizetype Cut : {qsizetype(0), Whole.indexOf('\n'), Whole.indexOf('\n') + 3}) {
        SCOPED_TRACE(Cut);
        QTemporaryDir Dir;
        const QString Project = Dir.filePath(QStringLiteral("p.prj"));
        const QByteArray Path = QFile::encodeName(Project + TInstanceLock::Suffix);
        WriteFile(Path, Whole.left(Cut));
        std::thread Writer([&] {
            QThread::msleep(300);
            QFile F(QFile::decodeName(Path));
            if (F.open(QIODevice::WriteOnly | QIODevice::Append))
                F.write(Whole.mid(Cut));
        });
        TInstanceLock Lock;
        EXPECT_EQ(Lock.Acquire(Project), TInstanceLock::lsHeld);
        Writer.join();
        EXPECT_TRUE(Lock.Holder().contains(QStringLiteral("process %1").arg(getpid()))) << Lock.Holder().toStdString();
        EXPECT_EQ(FileBytes(QFile::decodeName(Path)), Whole);
    }
    QTemporaryDir Dir;
    const QString Project = Dir.filePath(QStringLiteral("p.prj"));
    WriteFile(QFile::encodeName(Project + TInstanceLock::Suffix), {});
    TInstanceLock Lock;
    EXPECT_EQ(Lock.Acquire(Project), TInstanceLock::lsOwned);
    EXPECT_EQ(FileBytes(Project + TInstanceLock::Suffix), Whole);
}

// A lock whose process number another program has now (as after a reboot, when numbers are given out again), or
// that is older than the computer's last start, was left by an instance that has ended: it is taken over.
TEST(InstanceLock, AProcessOfAnotherProgramOrOfAnEarlierStartHoldsNothing)
{
    const pid_t Sleeper = fork();
    if (Sleeper == 0) {
        execlp("sleep", "sleep", "60", static_cast<char*>(nullptr));
        _exit(127);
    }
    // The child has its program's name once it has started it.
    QDeadlineTimer Started(5000);
    while (FileBytes(QStringLiteral("/proc/%1/comm").arg(Sleeper)) != "sleep\n" && !Started.hasExpired())
        QThread::msleep(10);
    ASSERT_EQ(FileBytes(QStringLiteral("/proc/%1/comm").arg(Sleeper)), QByteArray("sleep\n"));
    const QByteArray Stat = FileBytes(QStringLiteral("/proc/stat"));
    const qsizetype At = Stat.indexOf("btime ");
    ASSERT_GE(At, 0);
    const qint64 Boot = Stat.mid(At + 6, Stat.indexOf('\n', At) - At - 6).toLongLong();
    const int SinceBoot = int(QDateTime::currentSecsSinceEpoch() - Boot);
    struct TCase {
        const char* Name;
        QByteArray Lock;
        int Age;
    };
    for (const TCase& Case : {TCase{"another program's process", Mark(Sleeper), 0},
                              TCase{"another program's process, named as this program", Mark(Sleeper, QSysInfo::machineHostName(), QStringLiteral("EditNorvane")), 0},
                              TCase{"this program's process, before the last start", Mark(getpid()), SinceBoot + 60}}) {
        SCOPED_TRACE(Case.Name);
        QTemporaryDir Dir;
        const QString Project = Dir.filePath(QStringLiteral("p.prj"));
        const QByteArray Path = QFile::encodeName(Project + TInstanceLock::Suffix);
        WriteFile(Path, Case.Lock);
        if (Case.Age > 0)
            Age(Path, Case.Age);
        TInstanceLock Lock;
        EXPECT_EQ(Lock.Acquire(Project), TInstanceLock::lsOwned);
    }
    kill(Sleeper, SIGKILL);
    waitpid(Sleeper, nullptr, 0);
}

// Two instances that find one stale lock never both own the project: one is held up at each step of its taking it
// over that changes a file (another process, stopped there) while the other takes it; the first then finds the
// lock held.
TEST(InstanceLock, TwoInstancesTakingOverOneStaleLockNeverBothOwnIt)
{
    QTemporaryDir Dir;
    const QString Project = Dir.filePath(QStringLiteral("p.prj"));
    const QByteArray Path = QFile::encodeName(Project + TInstanceLock::Suffix);
    const auto TakeOver = [&] {
        TInstanceLock Lock;
        const bool Owned = Lock.Acquire(Project) == TInstanceLock::lsOwned;
        _exit(Owned ? 10 : 11);  // as a kill: an owned lock stays
    };
    int Point = 1;
    for (;; ++Point) {
        SCOPED_TRACE(Point);
        QDir(Dir.path()).removeRecursively();
        QDir().mkpath(Dir.path());
        WriteFile(Path, Mark(GonePid()));
        TKillResult Result;
        const pid_t Held = StopAtFileStep(Point, TakeOver, Result);
        if (Result == TKillResult::Untraceable)
            GTEST_SKIP() << "this machine does not let a test trace its child";
        if (Held < 0)
            break;
        TInstanceLock Other;
        const bool OtherOwns = Other.Acquire(Project) == TInstanceLock::lsOwned;
        ptrace(PTRACE_DETACH, Held, nullptr, 0);
        int Status = 0;
        waitpid(Held, &Status, 0);
        const bool HeldOwned = WIFEXITED(Status) && WEXITSTATUS(Status) == 10;
        EXPECT_FALSE(OtherOwns && HeldOwned) << "both own the project";
        EXPECT_TRUE(OtherOwns || HeldOwned);
        EXPECT_EQ(FileBytes(QFile::decodeName(Path)), Mark(OtherOwns ? getpid() : Held));
    }
    EXPECT_GT(Point, 2);
}

// A kill at every step of taking over a stale lock and making its own, in each way the file system allows, leaves
// no lock or one that is whole (or, where it is made under its name, one being written), never another instance's;
// the next start takes it over and leaves nothing else beside the project.
TEST(InstanceLock, AKillWhileLockingLeavesNothingAfterTheNextStart)
{
    QTemporaryDir Dir;
    const QString Project = Dir.filePath(QStringLiteral("p.prj"));
    const QString LockFile = Project + TInstanceLock::Suffix;
    const QRegularExpression Whole(QStringLiteral("^[0-9]+\n[^\n]*\n[^\n]*\n$"));
    for (const TFileSystemCase& Case : FileSystemCases()) {
        SCOPED_TRACE(Case.Name);
        int Point = 1;
        for (;; ++Point) {
            SCOPED_TRACE(Point);
            const QByteArray Stale = Mark(GonePid());
            WriteFile(QFile::encodeName(LockFile), Stale);
            const TKillResult Result = RunKilledAt(Point, [&] {
                if (!FailSyscalls(Case.Missing))
                    _exit(77);
                TInstanceLock Lock;
                Lock.Acquire(Project);
                _exit(0);  // as a kill after it: the lock stays
            });
            if (Result == TKillResult::Untraceable)
                GTEST_SKIP() << "this machine does not let a test trace its child";
            // With unnamed files, a kill leaves nothing but a whole lock at once, and the stale one it was moving
            // aside.
            if (Case.Missing.empty() || Case.Missing.front().Number == NoPermissionBits().Number) {
                for (const QString& Name :
                     QDir(Dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden)) {
                    if (Name != QStringLiteral("p.prj.lock")) {
                        EXPECT_EQ(FileBytes(Dir.filePath(Name)), Stale) << Name.toStdString();
                    }
                }
            }
            const QByteArray Left = FileBytes(LockFile);
            if (QFileInfo::exists(LockFile) && !Case.MadeUnderItsName) {
                EXPECT_TRUE(Whole.match(QString::fromUtf8(Left)).hasMatch()) << Left.toStdString();
            }
            // The next start, a while later.
            for (const QString& Name : QDir(Dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden))
                Age(QFile::encodeName(Dir.filePath(Name)), 60);
            TInstanceLock Next;
            EXPECT_EQ(Next.Acquire(Project), TInstanceLock::lsOwned);
            EXPECT_EQ(QDir(Dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
                      QStringList {QStringLiteral("p.prj.lock")});
            Next.Release();
            if (Result == TKillResult::Finished)
                break;
        }
        EXPECT_GT(Point, 2);
    }
}

class ProjectSharing : public EdMainTest {
protected:
    // A project that the settings name, so that the window opens it at start.
    QString LastProject(const QString& Name = QStringLiteral("shared.prj"))
    {
        const QString Project = Folder.NewProject(Name);
        EXPECT_EQ(RunSQL(Project, QStringLiteral("UPDATE \"_ProjectInfo\" SET \"ProjectName\" = 'Shared', "
                                                 "\"ProjectDescription\" = 'As saved';"
                                                 "INSERT INTO \"_Tables\" (\"Order\", \"TableName\") VALUES (10, 'Customers');")),
                  QString());
        QFile F(Settings());
        EXPECT_TRUE(F.open(QIODevice::WriteOnly));
        F.write(QStringLiteral("[EdMain]\nLastProject=%1\n").arg(Project).toUtf8());
        return Project;
    }
    QString Stored(const QString& Field) const
    {
        return QueryRows(Data().ProjectName(), QStringLiteral("SELECT \"%1\" FROM \"_ProjectInfo\"").arg(Field)).value(0);
    }
    // The question asked before a save over what another program wrote; Answer: mrYes saves, mrNo reads the file
    // again, mrCancel waits.
    void SaveAnswering(TModalResult Result)
    {
        TScriptedDialogService::TAnswer A;
        A.Result = Result;
        SaveAnswering(A);
    }
    // The same question answered by a key typed into it.
    void SaveAnswering(Qt::Key Key) { SaveAnswering(KeyAnswer(Key)); }
    void SaveAnswering(const TScriptedDialogService::TAnswer& Answer)
    {
        Dialogs.Answer(Answer);
        const size_t Before = Dialogs.Shown().size();
        Click(Main->btSave);
        ASSERT_EQ(Dialogs.Shown().size(), Before + 1) << "one question";
        const auto& Question = Dialogs.Shown().back();
        EXPECT_TRUE(Question.Text.contains(QStringLiteral("was changed by another program"))) << Question.Text.toStdString();
        EXPECT_TRUE(Question.Text.contains(Data().ProjectName()));
    }
};

// Another instance holds the project: this one says so once, opens it read-only, keeps Save and every command that
// would write off, and leaves the file as it was when it closes.
TEST_F(ProjectSharing, AProjectOpenElsewhereOpensReadOnly)
{
    const QString Project = LastProject();
    TInstanceLock Other;
    ASSERT_EQ(Other.Acquire(Project), TInstanceLock::lsOwned);
    const QByteArray Before = FileBytes(Project);
    Start();
    ASSERT_EQ(Data().ProjectName(), Project);
    ASSERT_EQ(Warnings().size(), 1);
    EXPECT_TRUE(Warnings().first().contains(QStringLiteral("is open in"))) << Warnings().first().toStdString();
    EXPECT_TRUE(Warnings().first().contains(QStringLiteral("read-only")));
    EXPECT_EQ(Main->Caption(), QStringLiteral("Generate Access DB update - %1 (read-only)").arg(QFileInfo(Project).fileName()));
    EXPECT_EQ(Main->lblStatus1->Caption(), QStringLiteral("Project: %1 (read-only)").arg(Project));
    SaveShot(Main->Widget()->grab().toImage(), QStringLiteral("project_open_elsewhere"));
    for (TControl* Command : std::initializer_list<TControl*> {Main->btSave, Main->btOpen1, Main->btOpen2, Main->btCheckVer,
                                                                Main->btCompare})
        EXPECT_FALSE(Command->Enabled()) << Command->Name().toStdString();
    EXPECT_FALSE(Main->mnClearTbl->Enabled());

    Type(Main->eProjectName, QStringLiteral("Mine"));
    Type(Main->mProjectDescription, QStringLiteral("Mine"));
    EXPECT_FALSE(IsDataSetEditing(Data().tProjectInfo));
    EXPECT_FALSE(Main->btSave->Enabled());
    EXPECT_EQ(Main->eProjectName->Text(), QStringLiteral("Shared"));
    const size_t Shown = Dialogs.Shown().size();
    EXPECT_TRUE(CloseWindow());
    EXPECT_EQ(Dialogs.Shown().size(), Shown) << "closing asked about nothing";
    EXPECT_EQ(FileBytes(Project), Before);

    // Once the other instance has let go, the project opens for writing again.
    Other.Release();
    Main.reset();
    Start();
    EXPECT_EQ(Main->Caption(), QStringLiteral("Generate Access DB update - ") + QFileInfo(Project).fileName());
    EXPECT_TRUE(Main->btOpen1->Enabled());
    for (auto& W : Warnings()) std::cerr << W.toStdString() << "\n";
    EXPECT_EQ(Warnings().size(), 1) << "nothing more to tell";
}

// "New project" does not replace a project that another instance has open.
TEST_F(ProjectSharing, ANewProjectDoesNotReplaceOneOpenElsewhere)
{
    const QString Other = LastProject(QStringLiteral("other.prj"));
    TInstanceLock Holder;
    ASSERT_EQ(Holder.Acquire(Other), TInstanceLock::lsOwned);
    Start();
    NewProject(QStringLiteral("mine.prj"));
    const QByteArray Before = FileBytes(Other);
    const size_t Shown = Dialogs.Shown().size();
    AnswerFile(Other);
    ChooseMenu(Main->mnNew);
    ASSERT_EQ(Dialogs.Shown().size(), Shown + 2) << "the file dialog and one message";
    EXPECT_TRUE(Dialogs.Shown().back().Text.contains(QStringLiteral("is open in"))) << Dialogs.Shown().back().Text.toStdString();
    EXPECT_EQ(FileBytes(Other), Before);
    EXPECT_EQ(Data().ProjectName(), Folder.File(QStringLiteral("mine.prj")));
}

// What another program saves meanwhile is shown when the window is activated, and a save over it asks first: Read
// again takes theirs, Cancel keeps the edit and writes nothing, Save writes over it.
TEST_F(ProjectSharing, ASaveAsksBeforeReplacingWhatChangedOnDisk)
{
    const QString Project = LastProject();
    Start();
    const auto WriteBeside = [&](const QString& Description) {
        ASSERT_EQ(RunSQL(Project, QStringLiteral("UPDATE \"_ProjectInfo\" SET \"ProjectDescription\" = '%1'").arg(Description)),
                  QString());
    };
    WriteBeside(QStringLiteral("Theirs 1"));
    // The user looks at another window and comes back.
    {
        QWidget Other;
        Other.show();
        Other.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&Other));
    }
    Reactivate();
    EXPECT_EQ(Main->mProjectDescription->Text(), QStringLiteral("Theirs 1")) << "shown at the activation";

    Type(Main->mProjectDescription, QStringLiteral("Mine"));
    WriteBeside(QStringLiteral("Theirs 2"));
    SaveAnswering(mrNo);
    EXPECT_FALSE(IsDataSetEditing(Data().tProjectInfo));
    EXPECT_EQ(Main->mProjectDescription->Text(), QStringLiteral("Theirs 2"));
    EXPECT_EQ(Stored(QStringLiteral("ProjectDescription")), QStringLiteral("Theirs 2"));

    Type(Main->mProjectDescription, QStringLiteral("Mine again"));
    WriteBeside(QStringLiteral("Theirs 3"));
    SaveAnswering(mrCancel);
    EXPECT_TRUE(IsDataSetEditing(Data().tProjectInfo));
    EXPECT_EQ(Main->mProjectDescription->Text(), QStringLiteral("Mine again"));
    EXPECT_EQ(Stored(QStringLiteral("ProjectDescription")), QStringLiteral("Theirs 3"));
    // Both Save and Read again throw someone's work away: Enter and Escape cancel.
    for (const Qt::Key Key : {Qt::Key_Return, Qt::Key_Escape}) {
        SaveAnswering(Key);
        EXPECT_TRUE(IsDataSetEditing(Data().tProjectInfo));
        EXPECT_EQ(Main->mProjectDescription->Text(), QStringLiteral("Mine again"));
        EXPECT_EQ(Stored(QStringLiteral("ProjectDescription")), QStringLiteral("Theirs 3"));
    }

    SaveAnswering(mrYes);
    EXPECT_FALSE(IsDataSetEditing(Data().tProjectInfo));
    EXPECT_EQ(Stored(QStringLiteral("ProjectDescription")), QStringLiteral("Mine again"));
    // Saved over it once, the file is this window's again: the next save asks nothing.
    Type(Main->eProjectName, QStringLiteral("Renamed"));
    const size_t Before = Dialogs.Shown().size();
    Click(Main->btSave);
    EXPECT_EQ(Dialogs.Shown().size(), Before);
    EXPECT_EQ(Stored(QStringLiteral("ProjectName")), QStringLiteral("Renamed"));
}

// Another program's write that lands while a row is posted, after the post has begun to read what it needs, is not
// written over: the check for it and the write are one transaction, the write lock taken first, and the user is
// asked. Cancel keeps theirs and the edit; Save writes over it.
TEST_F(ProjectSharing, AWriteLandingDuringAPostIsAskedAbout)
{
    const QString Project = LastProject();
    Start();
    ClickTab(Main->pc, 1);
    ASSERT_EQ(Data().tTablesTableName->AsString(), QStringLiteral("Customers"));
    // A row without an order is given the next one, looked up as it is posted: just then the other program writes.
    bool Written = false;
    Data().qOrderMax->AfterOpen = [&](TDataSet*) {
        if (!std::exchange(Written, true)) {
            EXPECT_EQ(RunSQL(Project, QStringLiteral("UPDATE \"_Tables\" SET \"NewName\" = 'Theirs'")), QString());
        }
    };
    Data().tTables->Edit();
    Data().tTablesOrder->Clear();
    Data().tTables->FieldByName(QStringLiteral("NewName"))->SetAsString(QStringLiteral("Mine"));
    const auto StoredName = [&] {
        return QueryRows(Project, QStringLiteral("SELECT \"NewName\" FROM \"_Tables\"")).value(0);
    };
    for (const TModalResult Answer : {mrCancel, mrYes}) {
        Dialogs.Answer(Answer);
        const size_t Before = Dialogs.Shown().size();
        Click(Main->findChild<TvDBMoveButton*>(QStringLiteral("btTablesPost")));
        ASSERT_EQ(Dialogs.Shown().size(), Before + 1) << "one question";
        EXPECT_TRUE(Dialogs.Shown().back().Text.contains(QStringLiteral("was changed by another program")));
        EXPECT_TRUE(Written);
        if (Answer == mrCancel) {
            // Nothing is written; the same change is asked about again until the user decides.
            EXPECT_EQ(StoredName(), QStringLiteral("Theirs"));
            EXPECT_TRUE(IsDataSetEditing(Data().tTables));
        } else {
            EXPECT_EQ(StoredName(), QStringLiteral("Mine"));
            EXPECT_FALSE(IsDataSetEditing(Data().tTables));
        }
    }
}

// The question about another program's change is titled by the command that writes: a change row's Post, a row's
// deletion, the project's Save.
TEST_F(ProjectSharing, TheQuestionIsTitledByItsCommand)
{
    const QString Project = LastProject();
    Start();
    ClickTab(Main->pc, 1);
    struct TCase {
        const char* Command;
        std::function<void()> Begin;  // the edit the command writes
        TControl* Button;
    };
    const std::vector<TCase> Cases {
        {"Post",
         [&] {
             Data().tTables->Edit();
             Data().tTables->FieldByName(QStringLiteral("NewName"))->SetAsString(QStringLiteral("Mine"));
         },
         Main->findChild<TvDBMoveButton*>(QStringLiteral("btTablesPost"))},
        {"Delete record", [&] { Dialogs.Answer(mrYes); },  // "Delete selected record?"
         Main->findChild<TvDBMoveButton*>(QStringLiteral("btTablesDelete"))},
        {"Save changes", [&] { ClickTab(Main->pc, 0); Type(Main->eProjectName, QStringLiteral("Mine")); }, Main->btSave},
    };
    for (const TCase& Case : Cases) {
        SCOPED_TRACE(Case.Command);
        Case.Begin();
        ASSERT_EQ(RunSQL(Project, QStringLiteral("UPDATE \"_ProjectInfo\" SET \"ProjectDescription\" = '%1'")
                                      .arg(QLatin1String(Case.Command))),
                  QString());
        TScriptedDialogService::TAnswer Wait;
        Wait.Result = mrCancel;
        Wait.Act = [&](TForm& F) {
            SaveShot(F.Widget()->grab().toImage(), QStringLiteral("changed_elsewhere_%1").arg(QLatin1String(Case.Command)));
        };
        Dialogs.Answer(Wait);
        Click(Case.Button);
        ASSERT_EQ(Dialogs.Pending(), 0);
        EXPECT_TRUE(Dialogs.Shown().back().Text.contains(QStringLiteral("was changed by another program")));
        EXPECT_EQ(Dialogs.Shown().back().Caption, QLatin1String(Case.Command));
        Data().ReloadProject();
    }
}

// A row that another program deleted cannot be saved over: the message says so in the user's words, without the
// name the program gives its lists.
TEST_F(ProjectSharing, ARowDeletedElsewhereIsSaidPlainly)
{
    const QString Project = LastProject();
    Start();
    ClickTab(Main->pc, 1);
    ASSERT_EQ(Data().tTablesTableName->AsString(), QStringLiteral("Customers"));
    ASSERT_EQ(RunSQL(Project, QStringLiteral("DELETE FROM \"_Tables\"")), QString());
    Data().tTables->Edit();
    Data().tTables->FieldByName(QStringLiteral("NewName"))->SetAsString(QStringLiteral("Clients"));
    Dialogs.Answer(mrYes);  // save over what changed
    const size_t Before = Dialogs.Shown().size();
    Click(Main->findChild<TvDBMoveButton*>(QStringLiteral("btTablesPost")));
    ASSERT_EQ(Dialogs.Shown().size(), Before + 2) << "the question and one message";
    const QString Message = Dialogs.Shown().back().Text;
    EXPECT_TRUE(Message.contains(QStringLiteral("cannot be saved"))) << Message.toStdString();
    EXPECT_FALSE(Message.contains(QStringLiteral("tTables"))) << Message.toStdString();
    EXPECT_EQ(Dialogs.Shown().back().Caption, QStringLiteral("Post"));
}

// Every project that opens read-only says why, once, in words, and the window shows it read-only: another instance
// holds it (who), its lock is stale but cannot be removed (which file to delete), its folder or the file itself
// cannot be written, or it lies in the folder of the installed program.
TEST_F(ProjectSharing, AReadOnlyProjectSaysWhy)
{
    QTemporaryDir Work, Home;
    const QString Sub = Work.path() + QStringLiteral("/sub");
    ASSERT_TRUE(QDir().mkpath(Sub));
    const QString Own = Sub + QStringLiteral("/own.prj");
    ASSERT_TRUE(QFile::copy(Folder.NewProject(QStringLiteral("copied.prj")), Own));
    const QString Shipped = Folder.NewProject(QStringLiteral("shipped.prj"));
    TInstanceLock Other;
    const struct {
        const char* Name;
        QString Project;
        std::function<void()> Prepare;
        QStringList ReadOnly;  // mounted read-only
        QStringList Words;
    } Cases[] {
        {"held by another instance", Own, [&] { ASSERT_EQ(Other.Acquire(Own), TInstanceLock::lsOwned); }, {},
         {QStringLiteral("is open in"), QStringLiteral("(process %1)").arg(getpid()),
          QStringLiteral("If you are sure that no other instance of the program runs, delete the file \"%1.lock\"")
              .arg(Own)}},
        {"a stale lock that cannot be removed", Own,
         [&] {
             Other.Release();
             ASSERT_TRUE(QDir().mkpath(Own + QStringLiteral(".lock/inside")));
         },
         {}, {QStringLiteral("Delete \"%1.lock\"").arg(Own)}},
        {"the folder cannot be written", Own, [&] { ASSERT_TRUE(QDir(Own + QStringLiteral(".lock")).removeRecursively()); },
         {Sub}, {QStringLiteral("its folder \"%1\" cannot be written").arg(Sub)}},
        {"the file cannot be written", Own, [] {}, {Own}, {QStringLiteral("the file cannot be written")}},
        {"in the installed program folder", Shipped, [] {}, {Folder.Path()},
         {QStringLiteral("lies in the folder of the installed program"), QStringLiteral("copy it to a folder of your own")}},
    };
    for (const auto& Case : Cases) {
        SCOPED_TRACE(Case.Name);
        Case.Prepare();
        const TChildResult Result = RunWithReadOnly(Case.ReadOnly, [&] {
            qputenv("HOME", QFile::encodeName(Home.path()));
            qputenv("XDG_CONFIG_HOME", QFile::encodeName(Home.path() + QStringLiteral("/.config")));
            Start();
            const qsizetype Before = Warnings().size();
            AnswerFile(Case.Project);
            ChooseMenu(Main->mnOpen);
            ASSERT_EQ(Data().ProjectName(), Case.Project);
            EXPECT_TRUE(Data().ProjectReadOnly());
            EXPECT_TRUE(Main->Caption().contains(QStringLiteral("(read-only)"))) << Main->Caption().toStdString();
            EXPECT_FALSE(Main->btOpen1->Enabled());
            ASSERT_EQ(Warnings().size(), Before + 1) << "one message";
            for (const QString& Word : Case.Words)
                EXPECT_TRUE(Warnings().last().contains(Word)) << Warnings().last().toStdString();
            SaveShot(Main->Widget()->grab().toImage(), QStringLiteral("read_only_") + QString::fromLatin1(Case.Name).replace(u' ', u'_'));
            Main.reset();
        });
        if (Result == TChildResult::Unsupported)
            GTEST_SKIP() << "this machine lets no test mount a folder read-only in a namespace of its own";
        EXPECT_EQ(Result, TChildResult::Passed) << "see the child's failures above";
    }
}

// A project whose lock cannot be made says the system's reason: no permission, a full disk; never that its folder
// cannot be written where it can. Where the file system lacks every way of making a lock whole under its name, and
// permission bits, the project opens writable all the same.
TEST_F(ProjectSharing, ALockThatCannotBeMadeSaysWhyAndOneThatCanIsMade)
{
    QTemporaryDir Work;
    const QString Sub = Work.path();
    const QString Project = Sub + QStringLiteral("/mine.prj");
    ASSERT_TRUE(QFile::copy(Folder.NewProject(QStringLiteral("copied.prj")), Project));
    std::vector<TSyscallFault> Bare = NoHardLinks();
    for (const TSyscallFault& F : {NoUnnamedFiles(), NoNoReplaceRename(), NoPermissionBits()})
        Bare.push_back(F);
    const struct {
        const char* Name;
        std::vector<TSyscallFault> Faults;
        QString Words;  // empty: the project opens writable
    } Cases[] {
        {"no permission", {{SYS_openat, EACCES, 2, unsigned(O_TMPFILE)}},
         QStringLiteral("its folder \"%1\" cannot be written (%2)").arg(Sub, qt_error_string(EACCES))},
        {"a full disk", {{SYS_openat, ENOSPC, 2, unsigned(O_TMPFILE)}},
         QStringLiteral("its lock file \"%1.lock\" cannot be made, the disk is full").arg(Project)},
        {"no way to make a file whole under its name", Bare, QString()},
    };
    for (const auto& Case : Cases) {
        SCOPED_TRACE(Case.Name);
        const TChildResult Result = RunInChild([&] { return FailSyscalls(Case.Faults); }, [&] {
            Start();
            const qsizetype Before = Warnings().size();
            Dialogs.Observe = [&](TForm& Form) {
                SaveShot(Form.Widget()->grab().toImage(),
                         QStringLiteral("lock_not_made_") + QString::fromLatin1(Case.Name).replace(u' ', u'_'));
            };
            AnswerFile(Project);
            ChooseMenu(Main->mnOpen);
            Dialogs.Observe = nullptr;
            ASSERT_EQ(Data().ProjectName(), Project);
            EXPECT_EQ(Data().ProjectReadOnly(), !Case.Words.isEmpty());
            if (Case.Words.isEmpty()) {
                EXPECT_EQ(Warnings().size(), Before);
                EXPECT_EQ(FileBytes(Project + TInstanceLock::Suffix).left(QByteArray::number(getpid()).size() + 1),
                          QByteArray::number(getpid()) + '\n');
                return;
            }
            ASSERT_EQ(Warnings().size(), Before + 1) << "one message";
            EXPECT_TRUE(Warnings().last().contains(Case.Words)) << Warnings().last().toStdString();
            EXPECT_FALSE(Warnings().last().contains(QStringLiteral("its folder \"%1\" cannot be written.").arg(Sub)));
            Main.reset();
        });
        if (Result == TChildResult::Unsupported)
            GTEST_SKIP() << "this machine does not let a process filter its own system calls";
        EXPECT_EQ(Result, TChildResult::Passed) << "see the child's failures above";
    }
}

// The project in use is in the settings as soon as it is opened or made, not only once the window closes, so that a
// start after a crash opens it again.
TEST_F(ProjectSharing, TheProjectInUseIsRecordedAsItOpens)
{
    Start();
    const QString Opened = Folder.NewProject(QStringLiteral("opened.prj"));
    const struct {
        const char* Name;
        std::function<void()> Act;
        QString Project;
    } Cases[] {
        {"new", [&] { NewProject(QStringLiteral("made.prj")); }, Folder.File(QStringLiteral("made.prj"))},
        {"open", [&] {
             AnswerFile(Opened);
             ChooseMenu(Main->mnOpen);
         }, Opened},
    };
    for (const auto& Case : Cases) {
        SCOPED_TRACE(Case.Name);
        Case.Act();
        ASSERT_EQ(Data().ProjectName(), Case.Project);
        EXPECT_EQ(TMemIniFile(Settings()).ReadString(QStringLiteral("EdMain"), QStringLiteral("LastProject"), QString()),
                  Case.Project);
    }
}

// A second instance finds the place its settings keep taken by the first and opens offset from it, a third from the
// second; once the first has closed, its place is free again.
TEST_F(ProjectSharing, AFurtherWindowOpensOffsetFromTheOneBefore)
{
    const auto Show = [](TEdMain& W) {
        W.Show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(W.Widget()));
        W.Widget()->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(W.Widget()));
        QApplication::processEvents();
    };
    const auto Place = [](const TEdMain& W) { return QRect(W.Left(), W.Top(), W.Width(), W.Height()); };
    Start();
    const QRect First = Place(*Main);
    QRect Before = First;
    std::vector<std::unique_ptr<TEdMain>> Others;
    for (int I = 0; I < 2; ++I) {
        Others.push_back(std::make_unique<TEdMain>());
        Show(*Others.back());
        const QRect Now = Place(*Others.back());
        EXPECT_GT(Now.left(), Before.left());
        EXPECT_GT(Now.top(), Before.top());
        EXPECT_EQ(Now.size(), Before.size());
        Before = Now;
    }
    ASSERT_TRUE(CloseWindow());
    Main.reset();
    Start();
    EXPECT_EQ(Place(*Main), First);
}

} // namespace
