// A program folder that cannot be written, as an installed program's: the settings, the report and the update files
// go to the user's own folders, and the program says where. The window runs in a child process with a mount
// namespace of its own, in which the program folder is mounted read-only.
#include "editor/EdPlaces.h"

#include "EdMainFixture.h"
#include "ChildMounts.h"
#include "base/vHTMLLabel.h"
#include "platform/rtl/IniFiles.h"
#include "support/SaveShot.h"

#include <QProcess>
#include <QTemporaryDir>

namespace {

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
        EXPECT_EQ(Main->Caption(), QStringLiteral("Generate Access DB update - ") + QFileInfo(Project).fileName());

        ClickTab(Main->pc, 2);
        Click(Main->btReport);
        EXPECT_EQ(Main->lblStatus1->Caption(), QStringLiteral("Update report written to \"%1UpdateReport.rtf\".").arg(Output));
        Click(Main->btExport);
        EXPECT_EQ(Main->lblStatus1->Caption(), QStringLiteral("Update files written to \"%1Demo/\".").arg(Output));
        SaveShot(Main->Widget()->grab().toImage(), QStringLiteral("read_only_program_folder"));

        // A project in the program folder is only read.
        AnswerFile(Folder.File(QStringLiteral("shipped.prj")));
        ChooseMenu(Main->mnOpen);
        EXPECT_EQ(Main->Caption(), QStringLiteral("Generate Access DB update - shipped.prj (read-only)"));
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

// The embedded default in the installed layout: the demo project that `make run` prepares in the program folder is
// copied, on the first start, below the user's output folder and opened from there, where Compare, Export and Report
// work at once; the message says where; the next start opens the copy again, and the program folder stays as it was.
TEST_F(ReadOnlyProgramFolder, TheShippedDemoIsCopiedToTheUsersFolder)
{
    ASSERT_TRUE(QFile::remove(Settings()));
    QDir().mkpath(Folder.File(QStringLiteral("demo")));
    for (const char* Db : {"demo/OldDemo.db", "demo/NewDemo.db"})
        ASSERT_TRUE(QFile::copy(BinPath(QLatin1String(Db)), Folder.File(QLatin1String(Db))));
    ASSERT_EQ(QProcess::execute(QStringLiteral("bash"), {FixturePath(QStringLiteral("../../scripts/demo.sh")), Folder.Path(),
                                                          QFileInfo(Settings()).fileName()}),
              0);
    const QString Shipped = Folder.File(QStringLiteral("demo/demo.prj"));
    const QStringList Before = ProgramFolderFiles();
    const QByteArray ShippedBytes = FileBytes(Shipped);
    const QString Output = UserFile(QStringLiteral("Documents/test_editor/"));
    const QString Copy = Output + QStringLiteral("demo/demo.prj");
    const TChildResult Result = RunWithReadOnly({Folder.Path()}, [&] {
        Start();
        ASSERT_EQ(Data().ProjectName(), Copy);
        EXPECT_FALSE(Data().ProjectReadOnly());
        EXPECT_FALSE(Main->Caption().contains(QStringLiteral("read-only")));
        ASSERT_EQ(Warnings().size(), 1);
        EXPECT_TRUE(Warnings().first().endsWith(
            QStringLiteral(" The project shipped with the program is copied to \"%1\" and opened from there.").arg(Copy)))
            << Warnings().first().toStdString();
        ClickTab(Main->pc, 1);
        Click(Main->btCompare);
        EXPECT_EQ(Values(Data().tTables, QStringLiteral("TableName")),
                  (QStringList {"Customers", "Orders", "Products", "Notes"}));
        ClickTab(Main->pc, 2);
        Click(Main->btExport);
        Click(Main->btReport);
        SaveShot(Main->Widget()->grab().toImage(), QStringLiteral("shipped_demo_copied"));
        ClickTab(Main->pc, 0);
        Type(Main->eProjectName, QStringLiteral("Mine"));
        Click(Main->btSave);
        EXPECT_TRUE(CloseWindow());
        Main.reset();
    });
    if (Result == TChildResult::Unsupported)
        GTEST_SKIP() << "this machine lets no test mount a folder read-only in a namespace of its own";
    ASSERT_EQ(Result, TChildResult::Passed) << "see the child's failures above";
    EXPECT_EQ(ProgramFolderFiles(), Before);
    EXPECT_EQ(FileBytes(Shipped), ShippedBytes);
    EXPECT_TRUE(QFileInfo::exists(Output + QStringLiteral("Demo/update_v1.0.model")));
    EXPECT_TRUE(QString::fromLatin1(FileBytes(Output + QStringLiteral("UpdateReport.rtf"))).contains("Products"));

    const TChildResult Again = RunWithReadOnly({Folder.Path()}, [&] {
        Start();
        EXPECT_EQ(Data().ProjectName(), Copy);
        EXPECT_EQ(Main->eProjectName->Text(), QStringLiteral("Mine")) << "the copy is kept";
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
