#include "editor/f_edmain_export.h"

#include "ChildMounts.h"
#include "EdTestSupport.h"
#include "base/vcodestr.h"
#include "editor/UpdateFolder.h"
#include "platform/shell/ShellService.h"
#include "platform/sqlite/SQLite.h"
#include "platform/vcl/DialogService.h"
#include "support/SaveFaults.h"
#include "support/SaveShot.h"

#include <QCryptographicHash>
#include <gtest/gtest.h>

namespace {

const char* const OldAppSQL =
    "CREATE TABLE AppVersion (Ver VARCHAR(20)); INSERT INTO AppVersion VALUES ('1.2');"
    "CREATE TABLE Customers (CustId INTEGER PRIMARY KEY, Name VARCHAR(40) NOT NULL, City VARCHAR(20),"
    "  Phone VARCHAR(20), Fax VARCHAR(20));"
    "CREATE INDEX CityIdx ON Customers (City);"
    "CREATE INDEX NameIdx ON Customers (Name);"
    "CREATE INDEX FaxIdx ON Customers (Fax);"
    "CREATE TABLE Invoices (InvId INTEGER PRIMARY KEY, CustId INTEGER, total DOUBLE);"
    "CREATE TABLE Legacy (Id INTEGER PRIMARY KEY AUTOINCREMENT, Note TEXT);"
    "CREATE TABLE MSysLocal (x INTEGER);"
    "CREATE TABLE ORDERS (OrderId INTEGER PRIMARY KEY, Qty INTEGER, Status VARCHAR(10));"
    "CREATE INDEX QtyIdx ON ORDERS (Qty);"
    "INSERT INTO Customers VALUES (1, 'Old', 'Brno', '1', '2'); INSERT INTO Legacy (Note) VALUES ('x');";

const char* const NewAppSQL =
    "CREATE TABLE AppVersion (Ver VARCHAR(20)); INSERT INTO AppVersion VALUES ('1.3');"
    "CREATE TABLE Customers (CustId INTEGER PRIMARY KEY, Name VARCHAR(40) NOT NULL, City VARCHAR(40),"
    "  Phone VARCHAR(20) NOT NULL, Email VARCHAR(60));"
    "CREATE INDEX CityIdx ON Customers (City DESC);"
    "CREATE UNIQUE INDEX NAMEIDX ON Customers (Name);"
    "CREATE INDEX EmailIdx ON Customers (Email);"
    "CREATE TABLE Invoices (InvId INTEGER PRIMARY KEY, CustId INTEGER, Total DOUBLE);"
    "CREATE TABLE MSysConf (x INTEGER); INSERT INTO MSysConf VALUES (1);"
    "CREATE TABLE Orders (OrderId INTEGER PRIMARY KEY, Qty INTEGER DEFAULT 0, Status VARCHAR(10));"
    "CREATE INDEX QtyIdx ON Orders (Qty);"
    "CREATE TABLE Products (ProdId INTEGER PRIMARY KEY, Title VARCHAR(50)); CREATE INDEX TitleIdx ON Products (Title);"
    "CREATE TABLE USysSettings (K VARCHAR(20), V TEXT);"
    "INSERT INTO Customers VALUES (1, 'A', 'Brno', '1', 'a@x'), (2, 'B', 'Praha', '2', 'b@x'), (3, 'C', 'Zlin', '3', NULL);"
    "INSERT INTO Products VALUES (1, 'P1'), (2, 'P2'); INSERT INTO USysSettings VALUES ('k', 'v');"
    "INSERT INTO Invoices VALUES (1, 1, 9.5); INSERT INTO Orders VALUES (1, 2, 'new'), (2, 3, 'old');";

const QString UserTableCounts = QStringLiteral(
    "SELECT (SELECT count(*) FROM AppVersion) + (SELECT count(*) FROM Customers) + (SELECT count(*) FROM Invoices)"
    " + (SELECT count(*) FROM Orders) + (SELECT count(*) FROM Products) + (SELECT count(*) FROM USysSettings),"
    " (SELECT count(*) FROM MSysConf)");

// A program folder with the updater, an OLD and a NEW database below it and a new project that names both.
class ExportTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Data.SetAppDir(Folder.Path());
        ASSERT_EQ(RunSQL(OldFile, QString::fromLatin1(OldAppSQL)), QString());
        ASSERT_EQ(RunSQL(NewFile, QString::fromLatin1(NewAppSQL)), QString());
        QFile Updater(Folder.File(QStringLiteral("RunNorvane.exe")));
        ASSERT_TRUE(Updater.open(QIODevice::WriteOnly));
        Updater.write("updater bytes");
    }

    // The project as the user makes it: new from the template, the data typed, both databases selected.
    void MakeProject()
    {
        ASSERT_TRUE(Data.OpenProject(Folder.NewProject()));
        Data.tProjectInfo->Edit();
        SetText(QStringLiteral("ProjectName"), QStringLiteral("Demo"));
        Data.ProjectField(QStringLiteral("CheckVersion"))->SetAsBoolean(true);
        SetText(QStringLiteral("GetVersionSQL"), QStringLiteral("SELECT Ver FROM AppVersion"));
        Data.tProjectInfo->Post();
        Data.SelOld(OldFile);
        Data.SelNew(NewFile);
        Data.tProjectInfo->Post();
    }

    void SetText(const QString& Field, const QString& Value) { Data.ProjectField(Field)->SetAsString(Value); }
    QString Text(const QString& Field) const { return Data.ProjectField(Field)->AsString(); }
    QString Out(const QString& Name = QString()) const { return Folder.File(QStringLiteral("Demo/") + Name); }
    QStringList OutFiles() const
    {
        return QDir(Out()).entryList(QDir::Files, QDir::Name);
    }
    // Every entry of Dir, hidden ones too, with its size and a digest of its bytes.
    static QStringList Entries(const QString& Dir)
    {
        QStringList Lines;
        const auto Filter = QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System;
        for (const QFileInfo& F : QDir(Dir).entryInfoList(Filter, QDir::Name)) {
            const QByteArray Digest = QCryptographicHash::hash(FileBytes(F.filePath()), QCryptographicHash::Sha1);
            Lines << (F.isDir() ? F.fileName() + u'/'
                                : QStringLiteral("%1 %2 %3").arg(F.fileName()).arg(F.size()).arg(QLatin1String(Digest.toHex())));
        }
        return Lines;
    }
    // Out holds the files of Package (as Entries gives them, copied from From) and nothing else.
    void PutBack(const QString& From)
    {
        QDir(Out()).removeRecursively();
        QDir().mkpath(Out());
        for (const QString& Name : QDir(From).entryList(QDir::Files))
            QFile::copy(From + Name, Out(Name));
    }
    // The next export into the project's folder writes files that differ from the earlier ones in every way: other
    // options, another project text, one file fewer. Returns them as an export into a folder of their own makes them.
    QStringList ChangeTheNextExport()
    {
        Data.tProjectInfo->Edit();
        SetText(QStringLiteral("UpdatedDBFile"), QStringLiteral("changed.db"));
        Data.tProjectInfo->Post();
        Options.TestRun = false;
        Options.DeleteData = false;
        Options.OutputDir = QStringLiteral("Ref");
        EXPECT_TRUE(ExportUpdateFiles(Data, Options));
        Options.OutputDir = QStringLiteral("Demo");
        // Child processes export next, each opening the databases itself.
        Data.CloseDBs();
        return Entries(Folder.File(QStringLiteral("Ref")));
    }

    // The entries a user sees in the folder, as Entries gives them: no hidden ones.
    static QStringList Visible(QStringList Lines)
    {
        Lines.removeIf([](const QString& Line) { return Line.startsWith(u'.'); });
        return Lines;
    }
    // An export into the project's folder whose files are then moved to Earlier, and the files the next export
    // writes (ChangeTheNextExport): a re-export starts from PutBack(Earlier).
    void PrepareReExport()
    {
        MakeProject();
        ASSERT_TRUE(ExportUpdateFiles(Data, Options));
        QDir().rename(Out(), Earlier);
        Old = Entries(Earlier);
        New = ChangeTheNextExport();
    }

    TProgramFolder Folder;
    TScriptedDialogService Dialogs;
    TRecordingShellService Shell;
    TFakeEdView View;
    TEdData Data{View};
    QString OldFile = Folder.File(QStringLiteral("db/OldApp.db"));
    QString NewFile = Folder.File(QStringLiteral("db/NewApp.db"));
    TExportOptions Options{QStringLiteral("Demo")};
    const QString Earlier = Folder.File(QStringLiteral("earlier/"));
    QStringList Old;
    QStringList New;
};

// From a new project to the update files: selection, versions, comparison, editing and export.
TEST_F(ExportTest, WholeRoadFromANewProjectToTheUpdateFiles)
{
    const QByteArray OldBytes = FileBytes(OldFile);
    const QByteArray NewBytes = FileBytes(NewFile);
    MakeProject();
    EXPECT_EQ(Text(QStringLiteral("OldDBName")), QStringLiteral("OldApp.db"));
    EXPECT_EQ(Text(QStringLiteral("OldDBPath")), QStringLiteral("db/"));
    EXPECT_EQ(Text(QStringLiteral("OldPassword")), QString());
    EXPECT_EQ(Text(QStringLiteral("OldVersion")), QStringLiteral("1.2"));
    EXPECT_EQ(Text(QStringLiteral("NewDBPath")), QStringLiteral("db/"));
    EXPECT_EQ(Text(QStringLiteral("NewVersion")), QStringLiteral("1.3"));
    EXPECT_EQ(Text(QStringLiteral("NewPassword")), QString());
    EXPECT_TRUE(View.Prompts.isEmpty()) << "SQLite files have no password to ask for";
    EXPECT_NE(Data.UpdatedDatabase(), nullptr);
    EXPECT_TRUE(Dialogs.Shown().empty());

    Data.LoadTables();
    EXPECT_EQ(View.PickLists[TEdDataView::plTableName],
              (QStringList{"AppVersion", "Customers", "Invoices", "Orders", "Products", "USysSettings"}));

    ASSERT_TRUE(Data.CompareVer());
    const QString Project = Data.ProjectName();
    EXPECT_EQ(QueryRows(Project, QStringLiteral("SELECT \"Order\", \"TableName\", \"Delete\", \"Add\", \"NewName\","
                                                " \"SQL\" FROM \"_Tables\" ORDER BY \"Order\"")),
              (QStringList{"10|Customers|0|0|~|~", "20|Orders|0|0|~|~", "30|Products|0|1|~|~",
                           "40|USysSettings|0|1|~|~", "50|Legacy|1|0|~|~"}));
    const QString Details = QStringLiteral(
        "SELECT t.\"TableName\", d.\"%1\", d.\"Delete\", d.\"Add\", d.\"Modify\", d.\"NewName\" FROM \"%2\" d"
        " JOIN \"_Tables\" t ON t.\"Id_table\" = d.\"Id_table\" ORDER BY d.\"Id\"");
    EXPECT_EQ(QueryRows(Project, Details.arg(QStringLiteral("FieldName"), QStringLiteral("_Fields"))),
              (QStringList{"Customers|City|0|0|1|~", "Customers|Phone|0|0|1|~", "Customers|Email|0|1|0|~",
                           "Customers|Fax|1|0|0|~", "Orders|Qty|0|0|1|~"}));
    EXPECT_EQ(QueryRows(Project, Details.arg(QStringLiteral("IndexName"), QStringLiteral("_Indexes"))),
              (QStringList{"Customers|CityIdx|0|0|1|~", "Customers|CityIdx|0|0|1|~", "Customers|NAMEIDX|0|0|1|~",
                           "Customers|EmailIdx|0|1|0|~", "Customers|FaxIdx|1|0|0|~", "Orders|QtyIdx|0|0|1|~"}));

    // Editing: an SQL text, a field row deleted after a No and a Yes, a table row added, edits left pending.
    ASSERT_TRUE(Data.tTables->Locate(QStringLiteral("TableName"), QStringLiteral("Orders"), 0));
    Data.tTables->Edit();
    Data.tTables->FieldByName(QStringLiteral("SQL"))->SetAsString(QStringLiteral("UPDATE Orders SET Qty = 0"));
    Data.tTables->Post();
    ASSERT_TRUE(Data.tTables->Locate(QStringLiteral("TableName"), QStringLiteral("Customers"), 0));
    ASSERT_TRUE(Data.tFields->Locate(QStringLiteral("FieldName"), QStringLiteral("Phone"), 0));
    Dialogs.Answer(mrNo);
    EXPECT_THROW(Data.tFields->Delete(), EAbort);
    Dialogs.Answer(mrYes);
    Data.tFields->Delete();
    Data.tTables->Append();
    Data.tTablesTableName->SetAsString(QStringLiteral("Invoices"));
    Data.tTables->Post();
    EXPECT_EQ(Data.tTablesOrder->AsInteger(), 60);
    ASSERT_TRUE(Data.tTables->Locate(QStringLiteral("TableName"), QStringLiteral("Legacy"), 0));
    Data.tTables->Edit();
    Data.tTables->FieldByName(QStringLiteral("NewName"))->SetAsString(QStringLiteral("Archive"));
    Data.tProjectInfo->Edit();
    SetText(QStringLiteral("UpdatedDBFile"), QStringLiteral("data/app.db"));
    const size_t DialogsBefore = Dialogs.Shown().size();

    ASSERT_TRUE(ExportUpdateFiles(Data, Options));
    // One message says what was written and where, and so does the status bar.
    ASSERT_EQ(Dialogs.Shown().size(), DialogsBefore + 1);
    EXPECT_EQ(Dialogs.Shown().back().Caption, QStringLiteral("Information"));
    EXPECT_EQ(Dialogs.Shown().back().Text,
              QStringLiteral("The update files were written to the folder \"%1\": "
                             "update_v1.2.info, update_v1.2.model, RunNorvane.exe, TestModel.mdb.").arg(Out()));
    EXPECT_EQ(View.StatusLabel, QStringLiteral("Update files written to \"%1\".").arg(Out()));
    EXPECT_EQ(OutFiles(), (QStringList{"RunNorvane.exe", "TestModel.mdb", "update_v1.2.info", "update_v1.2.model"}));
    const QString Info = Out(QStringLiteral("update_v1.2.info"));
    EXPECT_EQ(QueryRows(Info, QStringLiteral("PRAGMA freelist_count")), QStringList{"0"});
    EXPECT_EQ(QueryRows(Info, QStringLiteral("SELECT \"UpdatedDBFile\", \"OldVersion\", \"NewPassword\" FROM \"_ProjectInfo\"")),
              QStringList{QStringLiteral("data/app.db|1.2|")});
    EXPECT_EQ(QueryRows(Info, QStringLiteral("SELECT \"Order\", \"TableName\", \"NewName\", \"SQL\" FROM \"_Tables\" ORDER BY \"Order\"")),
              (QStringList{"10|Customers|~|~", "20|Orders|~|UPDATE Orders SET Qty = 0", "30|Products|~|~",
                           "40|USysSettings|~|~", "50|Legacy|Archive|~", "60|Invoices|~|~"}));
    EXPECT_EQ(QueryRows(Info, QStringLiteral("SELECT count(*) FROM \"_Fields\"")), QStringList{"4"});
    const QString Model = Out(QStringLiteral("update_v1.2.model"));
    EXPECT_EQ(QueryRows(Model, UserTableCounts), QStringList{"0|1"});
    EXPECT_EQ(FileBytes(Out(QStringLiteral("RunNorvane.exe"))), QByteArray("updater bytes"));
    EXPECT_EQ(FileBytes(Out(QStringLiteral("TestModel.mdb"))), OldBytes);
    ASSERT_EQ(Shell.Requests().size(), 2u);
    EXPECT_EQ(Shell.Requests()[0].Action, TRecordingShellService::saStart);
    EXPECT_EQ(Shell.Requests()[0].Target, Out(QStringLiteral("RunNorvane.exe")));
    EXPECT_EQ(Shell.Requests()[0].Arguments, (QStringList{"update_v1.2.info", "/autorun", "/testrun"}));
    EXPECT_EQ(Shell.Requests()[0].WorkingDir, Out());
    EXPECT_EQ(Shell.Requests()[1].Action, TRecordingShellService::saOpen);
    EXPECT_EQ(Shell.Requests()[1].Target, Out());
    EXPECT_NE(Data.ModelDatabase(), nullptr);
    EXPECT_EQ(Data.UpdatedDatabase(), nullptr);
    Data.CloseDBs();
    EXPECT_EQ(QueryRows(Model, QStringLiteral("SELECT sql FROM sqlite_schema ORDER BY name")),
              QueryRows(NewFile, QStringLiteral("SELECT sql FROM sqlite_schema ORDER BY name")));
    EXPECT_EQ(FileBytes(OldFile), OldBytes);
    EXPECT_EQ(FileBytes(NewFile), NewBytes);

    // A second export into the same folder replaces every file.
    for (const QString& Name : OutFiles())
        QFile(Out(Name)).setFileTime(QDateTime(QDate(2000, 1, 1), QTime(0, 0)), QFileDevice::FileModificationTime);
    ASSERT_TRUE(ExportUpdateFiles(Data, Options));
    for (const QString& Name : OutFiles())
        EXPECT_GT(QFileInfo(Out(Name)).lastModified().date().year(), 2000) << Name.toStdString();
    EXPECT_EQ(Dialogs.Shown().size(), DialogsBefore + 2);
}

TEST(ExportNames, TagAndFileNameParts)
{
    EXPECT_EQ(UpdateFileTag(QStringLiteral("1.2"), true), QStringLiteral("v1.2"));
    EXPECT_EQ(UpdateFileTag(QStringLiteral("1.2"), false), QStringLiteral("v"));
    EXPECT_EQ(UpdateFileTag(QString(), true), QStringLiteral("v"));
    for (const char* Good : {"", "1.2", "2024-01_b", "v 3"})
        EXPECT_TRUE(IsPlainFileNamePart(QString::fromLatin1(Good))) << Good;
    for (const char* Bad : {"../x", "..", "a/b", "a\\b", "1\"2", "1'2", "c:x", "a\nb"})
        EXPECT_FALSE(IsPlainFileNamePart(QString::fromLatin1(Bad))) << Bad;
}

TEST_F(ExportTest, VersionThatIsNoFileNamePartIsRefusedBeforeAnythingIsWritten)
{
    MakeProject();
    Data.tProjectInfo->Edit();
    SetText(QStringLiteral("OldVersion"), QStringLiteral("../x"));
    EXPECT_FALSE(ExportUpdateFiles(Data, Options));
    ASSERT_EQ(Dialogs.Shown().size(), 1u);
    EXPECT_TRUE(Dialogs.Shown()[0].Text.contains(QStringLiteral("../x")));
    EXPECT_FALSE(QFileInfo::exists(Out()));
    EXPECT_TRUE(Shell.Requests().empty());
    // Without the version in the names the same project exports.
    Options.UseVersion = false;
    EXPECT_TRUE(ExportUpdateFiles(Data, Options));
    EXPECT_EQ(OutFiles(), (QStringList{"RunNorvane.exe", "TestModel.mdb", "update_v.info", "update_v.model"}));
}

TEST_F(ExportTest, EmptyOutputFolderWarnsAndWritesNothing)
{
    MakeProject();
    Data.tProjectInfo->Edit();
    SetText(QStringLiteral("UpdatedDBFile"), QStringLiteral("x.db"));
    Options.OutputDir.clear();
    EXPECT_FALSE(ExportUpdateFiles(Data, Options));
    ASSERT_EQ(Dialogs.Shown().size(), 1u);
    EXPECT_EQ(Dialogs.Shown()[0].Caption, QStringLiteral("Warning"));
    EXPECT_EQ(Data.tProjectInfo->State(), dsBrowse);
    EXPECT_EQ(QDir(Folder.Path()).entryList(QDir::Dirs | QDir::NoDotAndDotDot), QStringList{"db"});
}

TEST_F(ExportTest, OptionsOffKeepRowsAndStartNothing)
{
    MakeProject();
    Options.OutputDir = QStringLiteral("a/b");
    Options.DeleteData = false;
    Options.TestRun = false;
    ASSERT_TRUE(ExportUpdateFiles(Data, Options));
    EXPECT_EQ(QDir(Folder.File(QStringLiteral("a/b"))).entryList(QDir::Files, QDir::Name),
              (QStringList{"RunNorvane.exe", "update_v1.2.info", "update_v1.2.model"}));
    EXPECT_EQ(QueryRows(Folder.File(QStringLiteral("a/b/update_v1.2.model")), UserTableCounts), QStringList{"10|1"});
    ASSERT_EQ(Shell.Requests().size(), 1u);
    EXPECT_EQ(Shell.Requests()[0].Action, TRecordingShellService::saOpen);
    EXPECT_EQ(Shell.Requests()[0].Target, Folder.File(QStringLiteral("a/b/")));
}

// An absolute output folder is used as typed, outside the program folder; a relative one lies below the program
// folder.
TEST_F(ExportTest, AnAbsoluteOutputFolderIsUsedAsTyped)
{
    MakeProject();
    QTemporaryDir Elsewhere;
    const QString Typed = Elsewhere.path() + QStringLiteral("/out/v2");
    Options.OutputDir = Typed;
    Options.TestRun = false;
    ASSERT_TRUE(ExportUpdateFiles(Data, Options));
    EXPECT_EQ(QDir(Typed).entryList(QDir::Files, QDir::Name),
              (QStringList{"RunNorvane.exe", "update_v1.2.info", "update_v1.2.model"}));
    EXPECT_EQ(QDir(Folder.Path()).entryList(QDir::Dirs | QDir::NoDotAndDotDot), QStringList{"db"})
        << "nothing was made below the program folder";
    EXPECT_EQ(Shell.Requests().back().Target, Typed + u'/');
    EXPECT_EQ(View.StatusLabel, QStringLiteral("Update files written to \"%1/\".").arg(Typed));
}

// The status line tells the outcome of the last export, also when it failed after one that worked.
TEST_F(ExportTest, TheStatusLineTellsTheLastOutcome)
{
    MakeProject();
    ASSERT_TRUE(ExportUpdateFiles(Data, Options));
    EXPECT_TRUE(View.StatusLabel.startsWith(QStringLiteral("Update files written to"))) << View.StatusLabel.toStdString();
    Data.CloseDBs();
    ASSERT_TRUE(QFile::remove(NewFile));
    EXPECT_FALSE(ExportUpdateFiles(Data, Options));
    EXPECT_EQ(View.StatusLabel, QStringLiteral("No update files were written."));
    Options.OutputDir.clear();
    EXPECT_FALSE(ExportUpdateFiles(Data, Options));
    EXPECT_EQ(View.StatusLabel, QStringLiteral("No update files were written."));
}

const QString KeptAll = QStringLiteral("The previous update files in the folder \"%1\" were kept: update_v1.2.info, "
                                      "update_v1.2.model, RunNorvane.exe, TestModel.mdb.");

// A step that fails ends the export with one message, which says that the earlier files were kept; they are, byte
// for byte, and nothing of the failed export is left.
TEST_F(ExportTest, AFailedStepKeepsTheEarlierFilesAndSaysSo)
{
    MakeProject();
    ASSERT_TRUE(ExportUpdateFiles(Data, Options));
    const QStringList Before = Entries(Out());
    const size_t Shown = Dialogs.Shown().size();
    Data.CloseDBs();
    ASSERT_TRUE(QFile::remove(NewFile));
    EXPECT_FALSE(ExportUpdateFiles(Data, Options));
    ASSERT_EQ(Dialogs.Shown().size(), Shown + 1);
    EXPECT_TRUE(Dialogs.Shown().back().Text.contains(QStringLiteral("NewApp.db")));
    EXPECT_TRUE(Dialogs.Shown().back().Text.endsWith(KeptAll.arg(Out()))) << Dialogs.Shown().back().Text.toStdString();
    EXPECT_EQ(Entries(Out()), Before);
    EXPECT_EQ(Shell.Requests().size(), 2u);
}

// A folder that stands where an update file goes is found before any file is put in place: the earlier files are
// kept, and the message says why and that they were kept.
TEST_F(ExportTest, AFolderInTheWayKeepsTheEarlierFiles)
{
    MakeProject();
    Options.TestRun = false;
    ASSERT_TRUE(ExportUpdateFiles(Data, Options));
    ASSERT_TRUE(QDir().mkpath(Out(QStringLiteral("TestModel.mdb/own"))));
    const QStringList Before = Entries(Out());
    Options.TestRun = true;
    EXPECT_FALSE(ExportUpdateFiles(Data, Options));
    EXPECT_EQ(Entries(Out()), Before);
    const QString Text = Dialogs.Shown().back().Text;
    EXPECT_TRUE(Text.contains(QStringLiteral("The folder \"%1\" stands where an update file goes.")
                                  .arg(Out(QStringLiteral("TestModel.mdb")))))
        << Text.toStdString();
    EXPECT_TRUE(Text.endsWith(QStringLiteral("The previous update files in the folder \"%1\" were kept: "
                                             "update_v1.2.info, update_v1.2.model, RunNorvane.exe.").arg(Out())))
        << Text.toStdString();
}

// A re-export onto a disk that fills up, at one step or another, fails with one message that says the earlier files
// were kept, and they are, byte for byte, with nothing of the failed export beside them; with room enough the new
// files take their place. The disk is a small file system mounted on the output folder for a child process.
TEST_F(ExportTest, AReExportOntoAFullDiskKeepsTheEarlierFiles)
{
    PrepareReExport();
    const QStringList& Before = Old;
    // The room the earlier files take, and the new ones: short of the latter, the export cannot be done.
    const auto Room = [](const QString& Dir) {
        qint64 Bytes = 0;
        for (const QFileInfo& F : QDir(Dir).entryInfoList(QDir::Files))
            Bytes += (F.size() + 4095) / 4096 * 4096;
        return Bytes;
    };
    const qint64 Used = Room(Earlier);
    const qint64 Needed = Room(Folder.File(QStringLiteral("Ref")));
    struct TCase {
        int FreePercent;
        bool Fits;
    };
    for (const TCase& Case : {TCase{0, false}, TCase{3, false}, TCase{20, false}, TCase{50, false},
                              TCase{90, false}, TCase{300, true}}) {
        SCOPED_TRACE(Case.FreePercent);
        QDir().mkpath(Out());
        const auto FullDisk = [&] { return MountSmallDisk(Out(), Used + Needed * Case.FreePercent / 100); };
        const TChildResult Result = RunInChild(FullDisk, [&] {
            PutBack(Earlier);
            ASSERT_EQ(Entries(Out()), Before);
            Dialogs.Observe = [&](TForm& Form) {
                if (Case.FreePercent == 20)
                    SaveShot(Form.Widget()->grab().toImage(), QStringLiteral("export_full_disk"));
            };
            const size_t Shown = Dialogs.Shown().size();
            EXPECT_EQ(ExportUpdateFiles(Data, Options), Case.Fits);
            ASSERT_EQ(Dialogs.Shown().size(), Shown + 1);
            if (Case.Fits) {
                EXPECT_EQ(Dialogs.Shown().back().DlgType, mtInformation);
                EXPECT_EQ(Entries(Out()), New);
                return;
            }
            const QString Text = Dialogs.Shown().back().Text;
            EXPECT_TRUE(Text.endsWith(KeptAll.arg(Out()))) << Text.toStdString();
            EXPECT_FALSE(Text.contains(QStringLiteral(".update-new"))) << Text.toStdString();
            EXPECT_FALSE(Text.contains(QStringLiteral("_compact_"))) << Text.toStdString();
            EXPECT_EQ(Entries(Out()), Before);
            EXPECT_EQ(View.StatusLabel, QStringLiteral("No update files were written."));
        });
        if (Result == TChildResult::Unsupported)
            GTEST_SKIP() << "this machine does not let a test mount a file system of its own";
        EXPECT_EQ(Result, TChildResult::Passed) << "see the child's failures above";
    }
}

// A re-export killed at any step that writes, syncs, renames or removes a file leaves the earlier files or the new
// ones, whole: at once, unless the list of a whole new package was written; and once the next export has taken the
// folder (which no lock of the killed one keeps it from), in any case, with nothing else left.
TEST_F(ExportTest, AReExportKilledAtAnyStepLeavesTheEarlierOrTheNewFilesWhole)
{
    PrepareReExport();
    ASSERT_NE(Old, New);
    int Point = 1;
    for (;; ++Point) {
        PutBack(Earlier);
        const TKillResult Result = RunKilledAt(Point, [&] { ExportUpdateFiles(Data, Options); });
        if (Result == TKillResult::Untraceable)
            GTEST_SKIP() << "this machine does not let a test trace its child";
        if (!QFileInfo::exists(Out(QStringLiteral(".update-new/list")))) {
            const QStringList Now = Visible(Entries(Out()));
            EXPECT_TRUE(Now == Old || Now == New) << "at step " << Point << ":\n" << Now.join(u'\n').toStdString();
        }
        TUpdateFolder(Out()).Take();
        const QStringList After = Entries(Out());
        EXPECT_TRUE(After == Old || After == New) << "at step " << Point << ":\n" << After.join(u'\n').toStdString();
        if (Result == TKillResult::Finished) {
            EXPECT_EQ(After, New);
            break;
        }
    }
    EXPECT_GT(Point, 20);
}

// A step that puts a file in place, takes one away or syncs one fails (an I/O error) once, on every try, or from
// then on: the folder holds the earlier package or the new one, byte for byte, and the message says which; where
// putting the earlier files back failed too, it says that the folder holds a mix, and the next export puts the new
// package in place. Whatever is left hidden, the next export into the folder ends in one of the two packages.
TEST_F(ExportTest, AFailureWhileTheFilesArePutInPlaceLeavesOnePackageAndSaysWhich)
{
    PrepareReExport();
    int Mixed = 0;
    int Kept = 0;
    for (const int Count : {1, 3, 1000}) {
        int Point = 1;
        for (;; ++Point) {
            SCOPED_TRACE(QStringLiteral("%1 failures from step %2").arg(Count).arg(Point).toStdString());
            PutBack(Earlier);
            bool Failed = false;
            const TFaultResult Result = RunFailingAt(Point, Count, EIO, PlacesFiles, [&] {
                const size_t Shown = Dialogs.Shown().size();
                const bool Written = ExportUpdateFiles(Data, Options);
                ASSERT_GT(Dialogs.Shown().size(), Shown);
                const QString Text = Dialogs.Shown().back().Text;
                const QStringList Now = Visible(Entries(Out()));
                if (Written)
                    EXPECT_EQ(Now, New);
                else if (Now == Old)
                    EXPECT_TRUE(Text.endsWith(KeptAll.arg(Out()))) << Text.toStdString();
                else
                    EXPECT_TRUE(Text.contains(QStringLiteral("which do not belong together"))) << Text.toStdString();
                EXPECT_FALSE(Text.contains(QStringLiteral("complete"))) << Text.toStdString();
            }, Failed);
            if (Result == TFaultResult::Untraceable)
                GTEST_SKIP() << "this machine does not let a test trace its child";
            if (Result == TFaultResult::Finished)
                break;
            EXPECT_FALSE(Failed) << "see the child's failures above";
            const QStringList Now = Visible(Entries(Out()));
            Kept += Now == Old;
            Mixed += Now != Old && Now != New;
            TUpdateFolder(Out()).Take();
            const QStringList After = Entries(Out());
            EXPECT_TRUE(After == Old || After == New) << After.join(u'\n').toStdString();
            if (Now != Old && Now != New) {
                EXPECT_EQ(After, New);
            }
        }
        EXPECT_GT(Point, 10);
    }
    EXPECT_GT(Kept, 0);
    EXPECT_GT(Mixed, 0);
}

// An export into a folder that another export is writing into (here one of another process, stopped at each of its
// steps that change files) is refused with a message and changes nothing there; the first goes on to its end and
// its files are whole. Once the first has put its files in place the folder is free again.
TEST_F(ExportTest, TwoExportsIntoOneFolderNeverInterleave)
{
    PrepareReExport();
    PutBack(Earlier);
    const auto Export = [&] { ExportUpdateFiles(Data, Options); };
    const int Steps = CountFileSteps(Export);
    int Refused = 0;
    for (int Point = 1; Point <= Steps; ++Point) {
        SCOPED_TRACE(Point);
        PutBack(Earlier);
        const size_t Shown = Dialogs.Shown().size();
        bool Busy = false;
        bool Second = false;
        Dialogs.Observe = [&](TForm& Form) {
            if (Busy && Point == Steps / 2)
                SaveShot(Form.Widget()->grab().toImage(), QStringLiteral("export_refused"));
        };
        const TKillResult Result = RunPausedAt(Point, Export, [&] {
            Busy = QFileInfo::exists(Out(QStringLiteral(".update-new")));
            Second = ExportUpdateFiles(Data, Options);
            Data.CloseDBs();
        });
        if (Result == TKillResult::Untraceable)
            GTEST_SKIP() << "this machine does not let a test trace its child";
        ASSERT_EQ(Result, TKillResult::Paused);
        if (Busy) {
            ++Refused;
            EXPECT_FALSE(Second);
            ASSERT_EQ(Dialogs.Shown().size(), Shown + 1);
            EXPECT_TRUE(Dialogs.Shown().back().Text.endsWith(
                QStringLiteral("Another export is writing into the folder \"%1\". Nothing was written; try again when "
                               "it has finished.").arg(Out())))
                << Dialogs.Shown().back().Text.toStdString();
        } else {
            EXPECT_TRUE(Second) << Dialogs.Shown().back().Text.toStdString();
        }
        EXPECT_EQ(Entries(Out()), New);
    }
    EXPECT_GT(Refused, Steps / 2);
}

// The project goes into the package as the engine holds it: what another program is writing and has not committed
// is never in it. A write whose pages are in the file already is waited for a moment, then the export is refused
// with a message and the earlier files are kept.
TEST_F(ExportTest, AnExportHoldsOnlyWhatTheProjectHasCommitted)
{
    MakeProject();
    Options.TestRun = false;
    const QString Info = Out(QStringLiteral("update_v1.2.info"));
    for (const bool InTheFile : {false, true}) {
        SCOPED_TRACE(InTheFile ? "pages written to the file" : "pages in memory");
        QDir(Out()).removeRecursively();
        TSQLiteConnection Other(Data.ProjectName(), TSQLiteConnection::omReadWrite,
                                [](const QString& Message, const TSQLiteFault&) { throw Exception(Message); }, QString());
        if (InTheFile)
            Other.Exec(QStringLiteral("PRAGMA cache_size = 2"));
        Other.Exec(QStringLiteral(
            "BEGIN; UPDATE \"_ProjectInfo\" SET \"ProjectDescription\" = 'uncommitted';"
            "WITH RECURSIVE N(I) AS (SELECT 1 UNION ALL SELECT I + 1 FROM N WHERE I < 2000)"
            " INSERT INTO \"_Tables\" (\"Order\", \"TableName\", \"SQL\") SELECT I, 'T' || I, hex(zeroblob(200)) FROM N;"));
        const size_t Shown = Dialogs.Shown().size();
        const bool Written = ExportUpdateFiles(Data, Options);
        EXPECT_EQ(Written, !InTheFile);
        ASSERT_EQ(Dialogs.Shown().size(), Shown + 1);
        if (InTheFile) {
            EXPECT_TRUE(Dialogs.Shown().back().Text.contains(
                QStringLiteral("The project \"%1\" is being written by another program.").arg(Data.ProjectName())))
                << Dialogs.Shown().back().Text.toStdString();
            EXPECT_FALSE(QFileInfo::exists(Info));
        }
        Other.ExecQuietly("ROLLBACK");
        if (QFileInfo::exists(Info)) {
            EXPECT_EQ(QueryRows(Info, QStringLiteral("SELECT count(*) FROM \"_Tables\" WHERE \"TableName\" LIKE 'T%'")),
                      QStringList{"0"});
            EXPECT_NE(QueryRows(Info, QStringLiteral("SELECT \"ProjectDescription\" FROM \"_ProjectInfo\"")),
                      QStringList{"uncommitted"});
        }
    }
}

// Messages name the user's files and the system's reason: a folder that cannot be made says why, and the files kept
// after a failure are every file of an earlier package, whichever version made them.
TEST_F(ExportTest, MessagesNameTheUsersFilesAndTheSystemsReason)
{
    MakeProject();
    QFile Blocker(Folder.File(QStringLiteral("blocker")));
    ASSERT_TRUE(Blocker.open(QIODevice::WriteOnly));
    Blocker.close();
    Options.OutputDir = QStringLiteral("blocker/v2");
    EXPECT_FALSE(ExportUpdateFiles(Data, Options));
    EXPECT_TRUE(Dialogs.Shown().back().Text.contains(QStringLiteral("Cannot create the folder \"%1\". %2")
                                                         .arg(Folder.File(QStringLiteral("blocker/v2/")),
                                                              qt_error_string(ENOTDIR))))
        << Dialogs.Shown().back().Text.toStdString();

    Options.OutputDir = QStringLiteral("Demo");
    QDir().mkpath(Out());
    for (const char* Name : {"update_v0.9.info", "update_v0.9.model", "RunNorvane.exe", "TestModel.mdb", "notes.txt"}) {
        QFile F(Out(QLatin1String(Name)));
        ASSERT_TRUE(F.open(QIODevice::WriteOnly));
        F.write(Name);
    }
    const QStringList Before = Entries(Out());
    Data.CloseDBs();
    ASSERT_TRUE(QFile::remove(NewFile));
    EXPECT_FALSE(ExportUpdateFiles(Data, Options));
    EXPECT_TRUE(Dialogs.Shown().back().Text.endsWith(
        QStringLiteral("The previous update files in the folder \"%1\" were kept: update_v0.9.info, "
                       "update_v0.9.model, RunNorvane.exe, TestModel.mdb.").arg(Out())))
        << Dialogs.Shown().back().Text.toStdString();
    EXPECT_EQ(Entries(Out()), Before);
}

// An earlier export's leftover that cannot be finished (here its list names a folder of the user's) is named to
// the user, set aside, and the export goes on; the user's folder is not touched.
TEST_F(ExportTest, AStuckLeftoverIsSetAsideAfterTheUserIsTold)
{
    MakeProject();
    QDir().mkpath(Out(QStringLiteral(".update-new")));
    QDir().mkpath(Out(QStringLiteral("my-folder/own")));
    QFile List(Out(QStringLiteral(".update-new/list")));
    ASSERT_TRUE(List.open(QIODevice::WriteOnly));
    List.write("remove my-folder");
    List.close();
    Dialogs.Observe = [&](TForm& Form) {
        if (Dialogs.Shown().empty())
            SaveShot(Form.Widget()->grab().toImage(), QStringLiteral("export_leftover_set_aside"));
    };
    ASSERT_TRUE(ExportUpdateFiles(Data, Options));
    ASSERT_EQ(Dialogs.Shown().size(), 2u) << "the leftover, then what was written";
    const QString Told = Dialogs.Shown()[0].Text;
    EXPECT_EQ(Dialogs.Shown()[0].DlgType, mtWarning);
    for (const QString& Word : {QStringLiteral("\".update-new\""), Out(QStringLiteral("my-folder")),
                                QStringLiteral("\"%1\"").arg(Out(QStringLiteral(".update-aside-1")))})
        EXPECT_TRUE(Told.contains(Word)) << Told.toStdString();
    EXPECT_EQ(Dialogs.Shown()[1].DlgType, mtInformation);
    EXPECT_TRUE(QFileInfo::exists(Out(QStringLiteral("my-folder/own"))));
    EXPECT_EQ(FileBytes(Out(QStringLiteral(".update-aside-1/list"))), QByteArray("remove my-folder"));
    EXPECT_EQ(OutFiles(), (QStringList{"RunNorvane.exe", "TestModel.mdb", "update_v1.2.info", "update_v1.2.model"}));
}

TEST_F(ExportTest, MissingUpdaterIsReportedAndNotStarted)
{
    MakeProject();
    ASSERT_TRUE(QFile::remove(Folder.File(QStringLiteral("RunNorvane.exe"))));
    EXPECT_TRUE(ExportUpdateFiles(Data, Options));
    EXPECT_EQ(OutFiles(), (QStringList{"TestModel.mdb", "update_v1.2.info", "update_v1.2.model"}));
    ASSERT_EQ(Dialogs.Shown().size(), 1u) << "one message says what was written and what was not";
    EXPECT_EQ(Dialogs.Shown()[0].Caption, QStringLiteral("Information"));
    EXPECT_TRUE(Dialogs.Shown()[0].Text.contains(QStringLiteral("update_v1.2.info, update_v1.2.model, TestModel.mdb")));
    EXPECT_TRUE(Dialogs.Shown()[0].Text.contains(QStringLiteral("The updater \"RunNorvane.exe\" is not in the program folder")));
    ASSERT_EQ(Shell.Requests().size(), 1u);
    EXPECT_EQ(Shell.Requests()[0].Action, TRecordingShellService::saOpen);
}

TEST_F(ExportTest, UpdaterThatDoesNotStartIsReported)
{
    MakeProject();
    Shell.SetSucceeds(false);
    ExportUpdateFiles(Data, Options);
    ASSERT_GE(Dialogs.Shown().size(), 1u);
    EXPECT_EQ(Dialogs.Shown()[0].Text,
              QStringLiteral("Cannot open file \"%1\".").arg(Out(QStringLiteral("RunNorvane.exe"))));
    EXPECT_EQ(OutFiles().size(), 4);
    // Neither can the folder be shown: the export still says what it wrote, and that plainly.
    ASSERT_EQ(Dialogs.Shown().size(), 2u);
    EXPECT_EQ(Dialogs.Shown()[1].Caption, QStringLiteral("Information"));
    EXPECT_TRUE(Dialogs.Shown()[1].Text.endsWith(QStringLiteral("No file manager could be started to show the folder.")));
}

// An Access model is only read here: with the default options ("Delete table data" on) the export goes on without
// emptying it, and its copy is the file as it is.
TEST_F(ExportTest, AnAccessModelIsCopiedAsItIsWithTheDefaultOptions)
{
    MakeProject();
    const QString Access = Folder.File(QStringLiteral("db/NewApp.mdb"));
    QFile::copy(FixturePath(QStringLiteral("access/pair1/NewApp.mdb")), Access);
    Data.tProjectInfo->Edit();
    SetText(QStringLiteral("NewDBName"), QStringLiteral("NewApp.mdb"));
    Data.tProjectInfo->Post();
    ASSERT_TRUE(TExportOptions().DeleteData);
    EXPECT_TRUE(ExportUpdateFiles(Data, Options));
    EXPECT_EQ(FileBytes(Out(QStringLiteral("update_v1.2.model"))), FileBytes(Access));
    ASSERT_EQ(Dialogs.Shown().size(), 1u);
    EXPECT_EQ(Dialogs.Shown()[0].DlgType, mtInformation);
}

} // namespace
