// A program folder that cannot be written, as an installed program's: the settings, the report and the update files
// go to the user's own folders, and the program says where. The window runs in a child process with a mount
// namespace of its own, in which the program folder is mounted read-only.
#include "editor/EdPlaces.h"

#include "EdMainFixture.h"
#include "base/vHTMLLabel.h"
#include "platform/rtl/IniFiles.h"
#include "support/SaveShot.h"

#include <QTemporaryDir>
#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

bool WriteProcFile(const char* Path, const QByteArray& Text)
{
    const int Fd = open(Path, O_WRONLY);
    if (Fd < 0)
        return false;
    const bool Written = write(Fd, Text.constData(), Text.size()) == Text.size();
    close(Fd);
    return Written;
}

// Leaves the process in a mount namespace of its own (a user namespace too, without root) in which each of Folders
// is mounted read-only; false where the machine does not allow it.
bool MountReadOnly(const QStringList& Folders)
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
    // Nothing mounted here reaches the namespace the tests run in.
    if (mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
        return false;
    for (const QString& Folder : Folders) {
        const QByteArray Path = QFile::encodeName(Folder);
        if (mount(Path.constData(), Path.constData(), nullptr, MS_BIND, nullptr) != 0
            || mount(nullptr, Path.constData(), nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr) != 0)
            return false;
    }
    return true;
}

enum class TChildResult { Passed, Failed, Unsupported };

// Runs Body in a forked child whose Folders are read-only; its expectations are reported there, its result here.
TChildResult RunWithReadOnly(const QStringList& Folders, const std::function<void()>& Body)
{
    fflush(nullptr);
    const pid_t Child = fork();
    if (Child == 0) {
        if (!MountReadOnly(Folders))
            _exit(77);
        // Only what fails in here counts: the test may have failed before.
        const ::testing::TestResult& Result = *::testing::UnitTest::GetInstance()->current_test_info()->result();
        const int Before = Result.total_part_count();
        Body();
        bool Failed = false;
        for (int I = Before; I < Result.total_part_count(); ++I)
            Failed = Failed || Result.GetTestPartResult(I).failed();
        fflush(nullptr);
        _exit(Failed ? 1 : 0);
    }
    int Status = 0;
    if (Child < 0 || waitpid(Child, &Status, 0) != Child)
        return TChildResult::Failed;
    if (WIFEXITED(Status) && WEXITSTATUS(Status) == 77)
        return TChildResult::Unsupported;
    return WIFEXITED(Status) && WEXITSTATUS(Status) == 0 ? TChildResult::Passed : TChildResult::Failed;
}

class ReadOnlyProgramFolder : public EdMainTest {
protected:
    void SetUp() override
    {
        EdMainTest::SetUp();
        for (const char* Name : {"HOME", "XDG_CONFIG_HOME"})
            Saved.emplace_back(Name, qgetenv(Name));
        qputenv("HOME", QFile::encodeName(Home.path()));
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(Home.path() + QStringLiteral("/.config")));
        QDir().mkpath(Work.path() + QStringLiteral("/demo"));
        for (const char* Db : {"demo/OldDemo.db", "demo/NewDemo.db"})
            ASSERT_TRUE(QFile::copy(BinPath(QLatin1String(Db)), Work.path() + u'/' + QLatin1String(Db)));
        Project = Work.path() + QStringLiteral("/demo.prj");
        ASSERT_TRUE(QFile::copy(Folder.NewProject(QStringLiteral("shipped.prj")), Project));
        ASSERT_EQ(RunSQL(Project, QStringLiteral("UPDATE \"_ProjectInfo\" SET \"ProjectName\" = 'Demo', \"NewDBName\" = "
                                                 "'NewDemo.db', \"NewDBPath\" = '%1/demo/', \"OldDBName\" = 'OldDemo.db', "
                                                 "\"OldDBPath\" = '%1/demo/'").arg(Work.path())),
                  QString());
        // The settings shipped beside the program name the project.
        QFile F(Settings());
        ASSERT_TRUE(F.open(QIODevice::WriteOnly));
        F.write(QStringLiteral("[EdMain]\nLastProject=%1\n").arg(Project).toUtf8());
    }
    void TearDown() override
    {
        EdMainTest::TearDown();
        for (const auto& [Name, Value] : Saved)
            Value.isNull() ? qunsetenv(Name) : qputenv(Name, Value);
    }
    QString UserFile(const QString& Name) const { return Home.path() + u'/' + Name; }
    QStringList ProgramFolderFiles() const
    {
        QStringList Files;
        for (const QFileInfo& F : QDir(Folder.Path()).entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden))
            Files << F.fileName() + u' ' + QString::number(F.size()) + u' ' + F.lastModified().toString(Qt::ISODateWithMs);
        return Files;
    }

    QTemporaryDir Home;
    QTemporaryDir Work;
    QString Project;
    std::vector<std::pair<const char*, QByteArray>> Saved;
};

// Settings, report and update files go to the user's configuration and documents folders; a message says where, once;
// closing writes the settings there without a word; a project in the read-only folder opens read-only; nothing in
// the program folder changes.
TEST_F(ReadOnlyProgramFolder, WhatTheProgramWritesGoesToTheUsersFolders)
{
    const QStringList Before = ProgramFolderFiles();
    const QString Output = UserFile(QStringLiteral("Documents/test_editor/"));
    const QString UserSettings = UserFile(QStringLiteral(".config/test_editor/") + QFileInfo(Settings()).fileName());
    const TChildResult Result = RunWithReadOnly({Folder.Path()}, [&] {
        EXPECT_FALSE(TEdPlaces(Folder.Path()).ProgramFolderWritable());
        Start();
        ASSERT_EQ(Data().ProjectName(), Project) << "the shipped settings name the project";
        ASSERT_EQ(Warnings().size(), 1);
        EXPECT_EQ(Warnings().first(), QStringLiteral("The program folder \"%1\" cannot be written: the settings are kept in "
                                                     "\"%2\", and the update report and the update files go to \"%3\".")
                                          .arg(Folder.Path(), UserSettings, Output));
        EXPECT_EQ(Main->Caption(), QStringLiteral("Generate Access DB update"));

        ClickTab(Main->pc, 2);
        Click(Main->btReport);
        EXPECT_EQ(Main->lblStatus1->Caption(), QStringLiteral("Update report written to \"%1UpdateReport.rtf\".").arg(Output));
        Click(Main->btExport);
        EXPECT_EQ(Main->lblStatus1->Caption(), QStringLiteral("Update files written to \"%1Demo/\".").arg(Output));
        SaveShot(Main->Widget()->grab().toImage(), QStringLiteral("read_only_program_folder"));

        // A project in the program folder is only read.
        AnswerFile(Folder.File(QStringLiteral("shipped.prj")));
        ChooseMenu(Main->mnOpen);
        EXPECT_EQ(Main->Caption(), QStringLiteral("Generate Access DB update (read-only)"));
        EXPECT_FALSE(Main->btOpen1->Enabled());
        AnswerFile(Project);
        ChooseMenu(Main->mnOpen);
        const size_t Shown = Dialogs.Shown().size();
        EXPECT_TRUE(CloseWindow());
        Main.reset();  // the settings are written when the store goes
        EXPECT_EQ(Dialogs.Shown().size(), Shown) << "closing said nothing";
    });
    if (Result == TChildResult::Unsupported)
        GTEST_SKIP() << "this machine lets no test mount a folder read-only in a namespace of its own";
    ASSERT_EQ(Result, TChildResult::Passed) << "see the child's failures above";
    EXPECT_EQ(ProgramFolderFiles(), Before);
    EXPECT_TRUE(QFileInfo::exists(Output + QStringLiteral("UpdateReport.rtf")));
    EXPECT_TRUE(QFileInfo::exists(Output + QStringLiteral("Demo/update_v.info")));
    EXPECT_EQ(TMemIniFile(UserSettings).ReadString(QStringLiteral("EdMain"), QStringLiteral("LastProject"), QString()), Project);

    // Started again, the user's settings are read and nothing more is said.
    const TChildResult Again = RunWithReadOnly({Folder.Path()}, [&] {
        Start();
        EXPECT_EQ(Data().ProjectName(), Project);
        EXPECT_TRUE(Warnings().isEmpty());
    });
    EXPECT_EQ(Again, TChildResult::Passed) << "see the child's failures above";
}

// Where the program folder can be written, everything stays beside the program.
TEST(EdPlaces, AWritableProgramFolderKeepsEverythingBesideTheProgram)
{
    QTemporaryDir Program;
    const TEdPlaces Places(Program.path());
    EXPECT_TRUE(Places.ProgramFolderWritable());
    EXPECT_EQ(Places.SettingsFile(Program.path() + QStringLiteral("/x.ini")), Program.path() + QStringLiteral("/x.ini"));
    EXPECT_EQ(Places.OutputBase(), Program.path() + u'/');
    EXPECT_EQ(Places.OutputFolder(QStringLiteral("a/b")), Program.path() + QStringLiteral("/a/b/"));
    EXPECT_EQ(Places.OutputFolder(QStringLiteral("/srv/out")), QStringLiteral("/srv/out/"));
    EXPECT_TRUE(QDir(Program.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden).isEmpty())
        << "the look leaves nothing behind";
}

} // namespace
