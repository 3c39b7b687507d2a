/*
 * Tests TEdData, the data module behind the project editor, without a window. TFakeEdView records
 * what the module would show (status label, button states, pick lists, status window lines,
 * password prompts), and TScriptedDialogService answers each dialog in turn and keeps a record of
 * it. Each test works in a temporary program folder (TProgramFolder), opens a project copied from
 * the template, acts through the project's datasets tProjectInfo, tTables, tFields and tIndexes,
 * and checks both the view and the project file, which Rows reads directly by SQL. The groups
 * cover refusing bad project files, numbering and deleting rows, storing database paths, reading a
 * version, emptying a model database and comparing OLD and NEW databases, SQLite and Access alike.
 */
#include "editor/dm_eddata.h"

#include "EdTestSupport.h"
#include "base/vcodestr.h"
#include "platform/rtl/Classes.h"
#include "platform/vcl/DialogService.h"
#include "support/AccessSamples.h"
#include "support/SaveShot.h"

#include <QMap>
#include <gtest/gtest.h>

namespace {

class EdDataTest : public ::testing::Test {
protected:
    // Database names and relative paths stored in a project resolve against this folder, so
    // "New.db" means Folder.File("New.db").
    void SetUp() override { Data.SetAppDir(Folder.Path()); }

    // Returns OpenProject's result so that callers can ASSERT on it.
    bool OpenDemo() { return Data.OpenProject(Folder.NewProject()); }

    // A new project over the SQLite databases "Old.db" and "New.db" that OldSql and NewSql make.
    void OpenOnDatabases(const QString& OldSql, const QString& NewSql)
    {
        // The databases are written before their names are stored; the names carry no path and so
        // resolve against the program folder set in SetUp.
        ASSERT_EQ(RunSQL(Folder.File(QStringLiteral("Old.db")), OldSql), QString());
        ASSERT_EQ(RunSQL(Folder.File(QStringLiteral("New.db")), NewSql), QString());
        ASSERT_TRUE(OpenDemo());
        Data.tProjectInfo->Edit();
        Data.ProjectField(QStringLiteral("NewDBName"))->SetAsString(QStringLiteral("New.db"));
        Data.ProjectField(QStringLiteral("OldDBName"))->SetAsString(QStringLiteral("Old.db"));
        Data.tProjectInfo->Post();
    }

    // Without Order the column is left for TEdData to fill;
    // OrderFollowsTheHighestOrderAndKeepsATypedOne shows the values it picks.
    void AppendTable(const QString& Name, const QVariant& Order = QVariant())
    {
        Data.tTables->Append();
        Data.tTablesTableName->SetAsString(Name);
        if (Order.isValid())
            Data.tTablesOrder->SetValue(Order);
        Data.tTables->Post();
    }

    // Posts to tFields, which the tests treat as the detail rows of the current tTables row, for
    // example when deleting that row removes them.
    void AppendField(const QString& Name)
    {
        Data.tFields->Append();
        Data.tFieldsFieldName->SetAsString(Name);
        Data.tFields->Post();
    }

    // Reads the project file on disk rather than the datasets, so it shows only what was posted;
    // the columns of a row are joined by '|', as in "A|10".
    QStringList Rows(const QString& SQL) const { return QueryRows(Data.ProjectName(), SQL); }

    TProgramFolder Folder;
    TScriptedDialogService Dialogs;
    TFakeEdView View;
    // Declared after View, so View is already constructed when Data is built with a reference to
    // it.
    TEdData Data{View};
};

TEST_F(EdDataTest, OpensAProjectMadeFromTheTemplate)
{
    const QString File = Folder.NewProject();
    ASSERT_TRUE(Data.OpenProject(File));
    EXPECT_EQ(Data.ProjectName(), File);
    EXPECT_EQ(View.StatusLabel, QStringLiteral("Project: ") + File);
    // Opening a project sorts the view exactly once.
    EXPECT_EQ(View.ReSorts, 1);
    EXPECT_TRUE(View.Buttons[TEdDataView::vbOpen1] && View.Buttons[TEdDataView::vbOpen2]
                && View.Buttons[TEdDataView::vbCheckVer]);
    EXPECT_EQ(Data.tProjectInfo->RecordCount(), 1);
    EXPECT_TRUE(Data.tIndexes->Active());
    EXPECT_TRUE(Dialogs.Shown().empty());
}

// SQL runs on a copy of "empty.prj"; Text, used when SQL is null, is written as a plain file; when
// both are null, no file is made.
struct BadProject {
    const char* Name;
    const char* SQL;  // nullptr: no SQLite file
    const char* Text; // written as the file's content when there is no SQL
};

class EdDataBadProject : public EdDataTest, public ::testing::WithParamInterface<BadProject> {};

// A file that is not a project is refused with one message; a missing one is not made. Without a project open,
// nothing stays open; a project that was open stays open.
TEST_P(EdDataBadProject, IsRefusedAndTheOpenProjectStays)
{
    const QString File = Folder.File(QStringLiteral("bad.prj"));
    if (GetParam().SQL) {
        QFile::copy(Folder.File(QStringLiteral("empty.prj")), File);
        // Owner read and write, so the SQL below can change the copy whatever permissions the copy
        // took from its source.
        QFile(File).setPermissions(QFile::ReadOwner | QFile::WriteOwner);
        ASSERT_EQ(RunSQL(File, QString::fromUtf8(GetParam().SQL)), QString());
    } else if (GetParam().Text) {
        QFile F(File);
        ASSERT_TRUE(F.open(QIODevice::WriteOnly));
        F.write(GetParam().Text);
    }
    // Saves a picture of the error dialog under the case's name before it is answered.
    TScriptedDialogService::TAnswer Look;
    Look.Act = [](TForm& F) {
        SaveShot(F.Widget()->grab().toImage(), QStringLiteral("bad_project_%1").arg(QLatin1String(GetParam().Name)));
    };
    Dialogs.Answer(Look);
    EXPECT_FALSE(Data.OpenProject(File));
    // With no project open before, a refused file leaves no name, and the status label keeps only
    // its prefix.
    EXPECT_EQ(Data.ProjectName(), QString());
    EXPECT_EQ(View.StatusLabel, QStringLiteral("Project: "));
    ASSERT_EQ(Dialogs.Shown().size(), 1u);
    EXPECT_EQ(Dialogs.Shown()[0].Caption, QStringLiteral("Error"));
    EXPECT_FALSE(Data.ConProject->Connected());
    EXPECT_FALSE(Data.tProjectInfo->Active() || Data.tTables->Active() || Data.tFields->Active());
    EXPECT_FALSE(View.Buttons[TEdDataView::vbOpen1] || View.Buttons[TEdDataView::vbCheckVer]);
    // The file exists afterwards only if the case wrote one, so a refused open never creates a
    // missing file.
    EXPECT_EQ(QFileInfo::exists(File), GetParam().SQL || GetParam().Text);

    // Second half: with a project open and a new row "Kept" current, the same refusal must leave
    // that project, its datasets and its current row as they were.
    ASSERT_TRUE(OpenDemo());
    const QString Open = Data.ProjectName();
    AppendTable(QStringLiteral("Kept"));
    EXPECT_FALSE(Data.OpenProject(File));
    EXPECT_EQ(Dialogs.Shown().size(), 2u);
    EXPECT_EQ(Data.ProjectName(), Open);
    EXPECT_EQ(View.StatusLabel, QStringLiteral("Project: ") + Open);
    EXPECT_TRUE(Data.tProjectInfo->Active() && Data.tTables->Active() && Data.tFields->Active() && Data.tIndexes->Active());
    EXPECT_EQ(Data.tTablesTableName->AsString(), QStringLiteral("Kept"));
    EXPECT_TRUE(View.Buttons[TEdDataView::vbOpen1] && View.Buttons[TEdDataView::vbCheckVer]);
    EXPECT_EQ(QFileInfo::exists(File), GetParam().SQL || GetParam().Text);
}

// Each case is a structure that the template does not hold; AProjectWithExtrasOfItsOwnKindOpens
// shows look-alikes that must still open, and the lambda names each test after its case.
INSTANTIATE_TEST_SUITE_P(
    Files, EdDataBadProject,
    ::testing::Values(BadProject{"Missing", nullptr, nullptr}, BadProject{"Text", nullptr, "just some text\n"},
                      BadProject{"NoTables", "DROP TABLE \"_Indexes\"; DROP TABLE \"_Fields\";", nullptr},
                      BadProject{"MissingColumn", "ALTER TABLE \"_Tables\" DROP COLUMN \"NewName\";", nullptr},
                      // A view in a table's place: over an endless query it would fill the memory on opening.
                      BadProject{"EndlessView",
                                 "DROP TABLE \"_Tables\"; CREATE VIEW \"_Tables\" AS WITH RECURSIVE C(X) AS"
                                 " (SELECT 1 UNION ALL SELECT X + 1 FROM C) SELECT X AS \"Id_table\", X AS \"Order\","
                                 " 'T' AS \"TableName\", 0 AS \"Delete\", 0 AS \"Add\", '' AS \"NewName\","
                                 " '' AS \"SQL\" FROM C;",
                                 nullptr},
                      BadProject{"View", "ALTER TABLE \"_Indexes\" RENAME TO \"Idx\";"
                                         " CREATE VIEW \"_Indexes\" AS SELECT * FROM \"Idx\";",
                                 nullptr},
                      // A real table whose name folds to "_Fields" by Unicode rules, beside a virtual "_Fields"
                      // (the long s is no "s" to the engine).
                      BadProject{"LongS",
                                 "ALTER TABLE \"_Fields\" RENAME TO \"_Field\u017f\"; CREATE VIRTUAL TABLE \"_Fields\""
                                 " USING fts4(\"Id\", \"Id_table\", \"FieldName\", \"Delete\", \"Add\", \"Modify\","
                                 " \"NewName\");",
                                 nullptr},
                      // A column named "rowid" hides the rows' own key: one saved record would change both rows.
                      BadProject{"RowidColumn",
                                 "ALTER TABLE \"_ProjectInfo\" ADD COLUMN \"ROWID\" INTEGER;"
                                 " UPDATE \"_ProjectInfo\" SET \"ROWID\" = 1;"
                                 " INSERT INTO \"_ProjectInfo\" (\"ROWID\") VALUES (1);",
                                 nullptr},
                      BadProject{"WithoutRowid",
                                 "DROP TABLE \"_Indexes\"; CREATE TABLE \"_Indexes\" (\"Id\" INTEGER PRIMARY KEY,"
                                 " \"Id_table\" INTEGER, \"IndexName\" VARCHAR(50), \"Delete\" BOOLEAN, \"Add\" BOOLEAN,"
                                 " \"Modify\" BOOLEAN, \"NewName\" VARCHAR(50)) WITHOUT ROWID;",
                                 nullptr},
                      // A table of the file named as the engine's own list of tables says that all is well.
                      BadProject{"WithoutRowidBehindAListOfItsOwn",
                                 "DROP TABLE \"_Indexes\"; CREATE TABLE \"_Indexes\" (\"Id\" INTEGER PRIMARY KEY,"
                                 " \"Id_table\" INTEGER, \"IndexName\" VARCHAR(50), \"Delete\" BOOLEAN, \"Add\" BOOLEAN,"
                                 " \"Modify\" BOOLEAN, \"NewName\" VARCHAR(50)) WITHOUT ROWID;"
                                 " CREATE TABLE pragma_table_list (schema, name, type, ncol, wr, strict);"
                                 " INSERT INTO pragma_table_list SELECT 'main', name, 'table', 7, 0, 0"
                                 " FROM sqlite_schema WHERE type = 'table';",
                                 nullptr},
                      // A value the file computes for every row read: here a blob of a hundred megabytes.
                      BadProject{"GeneratedColumn",
                                 "ALTER TABLE \"_Tables\" ADD COLUMN \"Big\" AS (zeroblob(100000000)) VIRTUAL;"
                                 " INSERT INTO \"_Tables\" (\"TableName\") VALUES ('T');",
                                 nullptr},
                      BadProject{"CheckConstraint",
                                 "ALTER TABLE \"_Fields\" ADD COLUMN \"C\" INTEGER CONSTRAINT \"X\" cHeCk (\"C\" > 0);",
                                 nullptr},
                      BadProject{"TextDefault", "ALTER TABLE \"_Tables\" ADD COLUMN \"Note\" TEXT DEFAULT 'x';", nullptr},
                      BadProject{"ExpressionDefault",
                                 "ALTER TABLE \"_Indexes\" ADD COLUMN \"Note\" TEXT DEFAULT (length('abc') * 2);", nullptr},
                      BadProject{"IndexExpression",
                                 "CREATE INDEX \"Lower\" ON \"_Fields\" (lower(\"FieldName\"));", nullptr},
                      BadProject{"PartialIndex",
                                 "CREATE INDEX \"Added\" ON \"_Fields\" (\"FieldName\") WHERE \"Add\";", nullptr}),
    [](const ::testing::TestParamInfo<BadProject>& Info) { return Info.param.Name; });

// What the template holds, and names, comments and plain values that merely look like what is refused, open.
TEST_F(EdDataTest, AProjectWithExtrasOfItsOwnKindOpens)
{
    const QString File = Folder.NewProject();
    ASSERT_EQ(RunSQL(File, QStringLiteral("ALTER TABLE \"_Tables\" ADD COLUMN \"Check\" TEXT DEFAULT -1.5e3 /* CHECK */;"
                                          "ALTER TABLE \"_Fields\" ADD COLUMN [rowid's] INTEGER DEFAULT NULL;"
                                          "CREATE INDEX \"By \"\"Name\"\" it's\" ON \"_Fields\" (\"FieldName\", \"Id_table\");"
                                          // Tables named as the engine's lists of the schema are tables like any other.
                                          "CREATE TABLE pragma_table_list (X); CREATE TABLE pragma_table_xinfo (X);"
                                          "CREATE TABLE pragma_index_list (X); CREATE TABLE pragma_index_xinfo (X);")),
              QString());
    ASSERT_TRUE(Data.OpenProject(File));
    EXPECT_TRUE(Dialogs.Shown().empty());
}

// Worked through: A gets 10 when no row exists, B gets 20, and C keeps its typed 50; once C is
// deleted the highest is 20, so D gets 30. E's 15 and F's 10 are kept, although 10 is A's order
// too.
TEST_F(EdDataTest, OrderFollowsTheHighestOrderAndKeepsATypedOne)
{
    ASSERT_TRUE(OpenDemo());
    AppendTable(QStringLiteral("A"));
    EXPECT_EQ(Data.tTablesOrder->AsInteger(), 10);
    AppendTable(QStringLiteral("B"));
    AppendTable(QStringLiteral("C"), 50);
    Dialogs.Answer(mrYes);
    ASSERT_TRUE(Data.tTables->Locate(QStringLiteral("TableName"), QStringLiteral("C"), 0));
    Data.tTables->Delete();
    AppendTable(QStringLiteral("D"));
    AppendTable(QStringLiteral("E"), 15);
    AppendTable(QStringLiteral("F"), 10);
    EXPECT_EQ(Rows(QStringLiteral("SELECT \"TableName\", \"Order\" FROM \"_Tables\" ORDER BY \"Id_table\"")),
              (QStringList{"A|10", "B|20", "D|30", "E|15", "F|10"}));
}

// After each Post the dataset is read again, and the row just posted is still the current one, not
// the first row.
TEST_F(EdDataTest, PostedRowStaysCurrentAfterTheRequery)
{
    ASSERT_TRUE(OpenDemo());
    AppendTable(QStringLiteral("A"));
    AppendTable(QStringLiteral("B"));
    EXPECT_EQ(Data.tTablesTableName->AsString(), QStringLiteral("B"));
    AppendField(QStringLiteral("X"));
    AppendField(QStringLiteral("Y"));
    EXPECT_EQ(Data.tFieldsFieldName->AsString(), QStringLiteral("Y"));
}

TEST_F(EdDataTest, ClearingTheChangesAsksAndTakesTheDetailRowsAlong)
{
    ASSERT_TRUE(OpenDemo());
    AppendTable(QStringLiteral("A"));
    AppendField(QStringLiteral("X"));
    Dialogs.Answer(mrNo);
    // true makes the module ask before clearing; mrNo leaves the one table row in place.
    Data.ClearTableChanges(true);
    EXPECT_EQ(Data.tTables->RecordCount(), 1);
    ASSERT_EQ(Dialogs.Shown().size(), 1u);
    EXPECT_EQ(Dialogs.Shown()[0].Text, QStringLiteral("Clear all table changes?"));

    Dialogs.Answer(mrYes);
    Data.ClearTableChanges(true);
    EXPECT_EQ(Data.tTables->RecordCount(), 0);
    EXPECT_EQ(Rows(QStringLiteral("SELECT count(*) FROM \"_Fields\"")), QStringList{"0"});
    // A table row made afterwards never gets an old id, so no old detail row turns up under it.
    AppendTable(QStringLiteral("B"));
    EXPECT_EQ(Data.tFields->RecordCount(), 0);
    // A had Id_table 1; B gets 2 although _Tables was emptied, so B cannot take over A's cleared
    // detail rows.
    EXPECT_EQ(Rows(QStringLiteral("SELECT \"Id_table\" FROM \"_Tables\"")), QStringList{"2"});
    // Detail rows of no table row are not the program's to delete; one table row deleted still takes its own.
    AppendField(QStringLiteral("Y"));
    // Written through the module's own connection, this index row names Id_table 99, which no
    // table row has.
    Data.ConProject->Execute(QStringLiteral("INSERT INTO \"_Indexes\" (\"Id_table\", \"IndexName\") VALUES (99, 'Z')"));
    Dialogs.Answer(mrYes);
    Data.tTables->Delete();
    EXPECT_EQ(Rows(QStringLiteral("SELECT \"FieldName\" FROM \"_Fields\" UNION ALL SELECT \"IndexName\" FROM \"_Indexes\"")),
              QStringList{"Z"});
}

// A project file may carry triggers of any kind: none of them runs, not even one that never ends or one that
// adds rows of its own; the detail rows still go with their table row.
TEST_F(EdDataTest, TheProjectFilesOwnTriggersDoNotRun)
{
    const QString File = Folder.NewProject();
    // The template's trigger _Tables_DeleteDetails is dropped, and two are planted: Endless would
    // run an unbounded recursive query before any update of _ProjectInfo, and Extra would add an
    // _Indexes row for each new table row.
    ASSERT_EQ(RunSQL(File, QStringLiteral(
                               "DROP TRIGGER \"_Tables_DeleteDetails\";"
                               "CREATE TRIGGER Endless BEFORE UPDATE ON \"_ProjectInfo\" BEGIN SELECT count(*) FROM"
                               " (WITH RECURSIVE C(X) AS (SELECT 1 UNION ALL SELECT X + 1 FROM C) SELECT X FROM C); END;"
                               "CREATE TRIGGER Extra AFTER INSERT ON \"_Tables\" BEGIN INSERT INTO \"_Indexes\""
                               " (\"Id_table\", \"IndexName\") VALUES (NEW.\"Id_table\", 'planted'); END;")),
              QString());
    ASSERT_TRUE(Data.OpenProject(File));
    Data.tProjectInfo->Edit();
    Data.ProjectField(QStringLiteral("ProjectName"))->SetAsString(QStringLiteral("Saved"));
    // This Post returns and is stored, so Endless did not run.
    Data.tProjectInfo->Post();
    EXPECT_EQ(Rows(QStringLiteral("SELECT \"ProjectName\" FROM \"_ProjectInfo\"")), QStringList{"Saved"});
    AppendTable(QStringLiteral("A"));
    AppendField(QStringLiteral("X"));
    // Still 0 after a table row was added, so Extra did not run.
    EXPECT_EQ(Rows(QStringLiteral("SELECT count(*) FROM \"_Indexes\"")), QStringList{"0"});
    Dialogs.Answer(mrYes);
    Data.tTables->Delete();
    EXPECT_EQ(Rows(QStringLiteral("SELECT count(*) FROM \"_Fields\"")), QStringList{"0"});
    // The only dialog is the delete question; with the template's trigger gone, the field row X
    // was still removed along with A.
    EXPECT_TRUE(Dialogs.Shown().size() == 1u);
}

TEST_F(EdDataTest, DeletingARowAsksFirstAndNoKeepsItSilently)
{
    ASSERT_TRUE(OpenDemo());
    AppendTable(QStringLiteral("A"));
    AppendField(QStringLiteral("X"));
    Dialogs.Answer(mrNo);
    // A No answer ends the delete with EAbort, which shows no message of its own.
    EXPECT_THROW(Data.tFields->Delete(), EAbort);
    EXPECT_EQ(Data.tFields->RecordCount(), 1);
    ASSERT_EQ(Dialogs.Shown().size(), 1u);
    EXPECT_EQ(Dialogs.Shown()[0].Text, QStringLiteral("Delete selected record?"));
    Dialogs.Answer(mrYes);
    Data.tTables->Delete();
    EXPECT_EQ(Rows(QStringLiteral("SELECT count(*) FROM \"_Fields\"")), QStringList{"0"});
}

TEST_F(EdDataTest, ButtonsFollowTheProjectRecordState)
{
    ASSERT_TRUE(OpenDemo());
    Data.tProjectInfo->Edit();
    // While the record is edited, the project button is off and Save and Cancel are on; Cancel
    // turns them back.
    EXPECT_FALSE(View.Buttons[TEdDataView::vbProj]);
    EXPECT_TRUE(View.Buttons[TEdDataView::vbSave] && View.Buttons[TEdDataView::vbCancel]);
    Data.tProjectInfo->Cancel();
    EXPECT_TRUE(View.Buttons[TEdDataView::vbProj]);
    EXPECT_FALSE(View.Buttons[TEdDataView::vbSave] || View.Buttons[TEdDataView::vbCancel]);
}

// Worked cases: "db/New.db" stored relative gives name "New.db" and path "db/"; "New.db" relative
// gives an empty path; "db/New.db" absolute gives Folder.Path() + "db/", since Folder.Path() ends
// with a slash.
struct StoredPath {
    const char* Name;
    const char* File;  // below the program folder
    bool Relative;
    const char* DBName;
    const char* DBPath; // "@" stands for the program folder
};

class EdDataSelection : public EdDataTest, public ::testing::WithParamInterface<StoredPath> {};

TEST_P(EdDataSelection, StoresNameAndFolderAndFindsTheFileAgain)
{
    ASSERT_TRUE(OpenDemo());
    const QString File = Folder.File(QString::fromLatin1(GetParam().File));
    ASSERT_EQ(RunSQL(File, QStringLiteral("CREATE TABLE T (X INTEGER)")), QString());
    // Stands for the view's "Use relative path" setting.
    View.RelativePath = GetParam().Relative;
    Data.SelNew(File);
    EXPECT_EQ(Data.ProjectField(QStringLiteral("NewDBName"))->AsString(), QString::fromLatin1(GetParam().DBName));
    EXPECT_EQ(Data.ProjectField(QStringLiteral("NewDBPath"))->AsString(),
              QString::fromLatin1(GetParam().DBPath).replace(QStringLiteral("@"), Folder.Path()));
    EXPECT_EQ(Data.GetFName(true), File);
    EXPECT_NE(Data.ModelDatabase(), nullptr);
    // SelNew leaves the project record in edit with the new name and path, for the user to save.
    EXPECT_EQ(Data.tProjectInfo->State(), dsEdit);
    EXPECT_TRUE(Dialogs.Shown().empty());
    EXPECT_TRUE(View.Prompts.isEmpty()) << "a SQLite file has no password to ask for";
}

INSTANTIATE_TEST_SUITE_P(Paths, EdDataSelection,
                         ::testing::Values(StoredPath{"SubfolderRelative", "db/New.db", true, "New.db", "db/"},
                                           StoredPath{"ProgramFolderRelative", "New.db", true, "New.db", ""},
                                           StoredPath{"Absolute", "db/New.db", false, "New.db", "@db/"}),
                         [](const ::testing::TestParamInfo<StoredPath>& Info) { return Info.param.Name; });

// A database outside the program folder is stored with its own absolute folder though "Use relative path" is on: a
// folder relative to the program folder would name another place once the program lies elsewhere.
TEST_F(EdDataTest, ADatabaseOutsideTheProgramFolderIsStoredAbsolute)
{
    ASSERT_TRUE(OpenDemo());
    // The program folder is moved to "program" under a new temporary folder, so that places
    // outside it can be made beside it.
    const QTemporaryDir Disk;
    const QString ProgramFolder = Disk.filePath(QStringLiteral("program"));
    ASSERT_TRUE(QDir().mkpath(ProgramFolder));
    Data.SetAppDir(ProgramFolder + u'/');
    // Three places outside: a sibling folder whose name holds a space, a sibling "program 2" whose
    // path begins with the program folder's path as text, and the parent folder.
    for (const QString& Where : {Disk.filePath(QStringLiteral("Kunden Daten")), ProgramFolder + QStringLiteral(" 2"),
                                 Disk.path()}) {
        SCOPED_TRACE(Where.toStdString());
        ASSERT_TRUE(QDir().mkpath(Where));
        const QString File = Where + QStringLiteral("/New.db");
        ASSERT_EQ(RunSQL(File, QStringLiteral("CREATE TABLE T (X INTEGER)")), QString());
        Data.SelNew(File);
        EXPECT_EQ(Data.ProjectField(QStringLiteral("NewDBPath"))->AsString(), Where + u'/');
        EXPECT_EQ(Data.GetFName(true), File);
        EXPECT_NE(Data.ModelDatabase(), nullptr);
        // The model database is closed before its file is removed, so that the next place starts
        // with no open database.
        Data.CloseDBs();
        QFile::remove(File);
    }
    EXPECT_TRUE(Dialogs.Shown().empty());
}

// A project written while the program lay in another folder stored its databases' folders relative to that one
// ("../../home/..."): from here they name no file, and the databases beside the project are taken.
TEST_F(EdDataTest, AnOldProjectFindsItsDatabasesBesideIt)
{
    const QTemporaryDir Customer;
    const QString Project = Customer.filePath(QStringLiteral("update.prj"));
    ASSERT_TRUE(QFile::copy(Folder.File(QStringLiteral("empty.prj")), Project));
    QFile(Project).setPermissions(QFile::ReadOwner | QFile::WriteOwner);
    // A path relative to some other program folder; joined to this program folder, it names a
    // folder that does not exist.
    const QString Stored = QStringLiteral("../../home/user/Kunden Daten/");
    ASSERT_EQ(RunSQL(Project, QStringLiteral("UPDATE \"_ProjectInfo\" SET \"NewDBName\" = 'New.db', \"OldDBName\" ="
                                             " 'Old.db', \"NewDBPath\" = '%1', \"OldDBPath\" = '%1'")
                                  .arg(Stored)),
              QString());
    ASSERT_EQ(RunSQL(Customer.filePath(QStringLiteral("New.db")), QStringLiteral("CREATE TABLE A (X INTEGER, Y TEXT)")),
              QString());
    ASSERT_EQ(RunSQL(Customer.filePath(QStringLiteral("Old.db")), QStringLiteral("CREATE TABLE A (X INTEGER)")), QString());
    ASSERT_TRUE(Data.OpenProject(Project));
    // Both databases are found beside the project, because their stored folder holds neither file.
    EXPECT_EQ(Data.GetFName(true), Customer.filePath(QStringLiteral("New.db")));
    EXPECT_EQ(Data.GetFName(false), Customer.filePath(QStringLiteral("Old.db")));
    EXPECT_EQ(Data.MissingDatabases(), QString());
    EXPECT_TRUE(Data.CompareVer());
    EXPECT_EQ(Rows(QStringLiteral("SELECT \"FieldName\" FROM \"_Fields\"")), QStringList{"Y"});
    // The stored path is only looked past and never rewritten.
    EXPECT_EQ(Data.ProjectField(QStringLiteral("NewDBPath"))->AsString(), Stored) << "the project is left as it was";
    EXPECT_TRUE(Dialogs.Shown().empty());

    // Where the database is in neither place, the one named from the program folder is missing.
    ASSERT_TRUE(QFile::remove(Customer.filePath(QStringLiteral("New.db"))));
    // With the file beside the project removed, GetFName gives the path built from the program
    // folder, the stored folder and the name, tidied by cleanPath.
    EXPECT_EQ(Data.GetFName(true), QDir::cleanPath(Folder.Path() + Stored + QStringLiteral("New.db")));
}

// An Access database is asked for its password (a SQLite one has none to ask for).
TEST_F(EdDataTest, PasswordQuestionCancelledKeepsTheStoredOne)
{
    ASSERT_TRUE(OpenDemo());
    const QString File = WriteTestFile(Folder.Path(), QStringLiteral("Old.mdb"),
                                       FixtureBytes(QStringLiteral("access/pair1/OldApp.mdb")));
    // Answers to the three prompts in turn: "pw1", a cancelled prompt (std::nullopt) and an empty
    // answer.
    View.Passwords = {QStringLiteral("pw1"), std::nullopt, QString()};
    Data.SelOld(File);
    // The password is stored in the form CodeStr gives, not as typed.
    EXPECT_EQ(Data.ProjectField(QStringLiteral("OldPassword"))->AsString(), CodeStr(QStringLiteral("pw1")));
    Data.SelOld(File);
    // A cancelled prompt keeps what was stored, which still decodes to "pw1".
    EXPECT_EQ(DecodeStr(Data.ProjectField(QStringLiteral("OldPassword"))->AsString()), QStringLiteral("pw1"));
    Data.SelOld(File);
    // An empty answer clears the stored password.
    EXPECT_EQ(Data.ProjectField(QStringLiteral("OldPassword"))->AsString(), QString());
    EXPECT_EQ(View.Prompts.size(), 3);
}

class EdDataVersion : public EdDataTest {
protected:
    // Every test here starts with New.db holding AppVersion "1.3", CheckVersion on and NewDBName
    // set in the saved project record.
    void SetUp() override
    {
        EdDataTest::SetUp();
        ASSERT_TRUE(OpenDemo());
        ASSERT_EQ(RunSQL(NewFile, QStringLiteral("CREATE TABLE AppVersion (Ver VARCHAR(20));"
                                                 "INSERT INTO AppVersion VALUES ('1.3');")),
                  QString());
        Data.tProjectInfo->Edit();
        Data.ProjectField(QStringLiteral("CheckVersion"))->SetAsBoolean(true);
        Data.ProjectField(QStringLiteral("NewDBName"))->SetAsString(QStringLiteral("New.db"));
        Data.tProjectInfo->Post();
    }

    void SetQuery(const QString& SQL)
    {
        Data.tProjectInfo->Edit();
        Data.ProjectField(QStringLiteral("GetVersionSQL"))->SetAsString(SQL);
        Data.tProjectInfo->Post();
    }

    QString NewVersion() const { return Data.ProjectField(QStringLiteral("NewVersion"))->AsString(); }

    // Initialised after the base class, so Folder already exists.
    QString NewFile = Folder.File(QStringLiteral("New.db"));
};

TEST_F(EdDataVersion, IsReadIntoTheRecordOnlyWhenItChanged)
{
    SetQuery(QStringLiteral("SELECT Ver FROM AppVersion"));
    // true reads the version with GetVersionSQL; the result is written to NewVersion.
    EXPECT_TRUE(Data.OpenNew(true));
    EXPECT_EQ(NewVersion(), QStringLiteral("1.3"));
    // The value changed from empty to "1.3", so the record is left in edit for the user to save.
    EXPECT_EQ(Data.tProjectInfo->State(), dsEdit);
    Data.tProjectInfo->Post();
    EXPECT_TRUE(Data.OpenNew(true));
    // A second read gives the same "1.3" and leaves the record in browse, with nothing to save.
    EXPECT_EQ(Data.tProjectInfo->State(), dsBrowse);
    Data.CloseDBs();
    ASSERT_EQ(RunSQL(NewFile, QStringLiteral("DELETE FROM AppVersion")), QString());
    // A query that gives no row leaves the version empty, and no message is shown.
    EXPECT_TRUE(Data.OpenNew(true));
    EXPECT_EQ(NewVersion(), QString());
    EXPECT_TRUE(Dialogs.Shown().empty());
}

TEST_F(EdDataVersion, NumberIsTextWithoutTheLocale)
{
    // Both the program's decimal separator and Qt's default locale are set to use ','; a version
    // shown with either would read "1,5".
    const QChar Saved = FormatSettings.DecimalSeparator;
    FormatSettings.DecimalSeparator = u',';
    QLocale::setDefault(QLocale(QLocale::German));
    SetQuery(QStringLiteral("SELECT 1.5"));
    EXPECT_TRUE(Data.OpenNew(true));
    // Both are put back before the check, so that later tests run with the C locale and the saved
    // separator.
    QLocale::setDefault(QLocale::c());
    FormatSettings.DecimalSeparator = Saved;
    EXPECT_EQ(NewVersion(), QStringLiteral("1.5"));
}

// The query only reads: anything else is refused with one message, the file stays as it was and the database
// is opened all the same.
TEST_F(EdDataVersion, QueryThatWouldWriteOrIsWrongIsRefused)
{
    const QByteArray Before = FileBytes(NewFile);
    // A write, a write after a SELECT in a second statement, a CREATE, an unknown table and an
    // empty query.
    for (const char* SQL : {"DELETE FROM AppVersion", "SELECT Ver FROM AppVersion; DELETE FROM AppVersion",
                            "CREATE TABLE X (Y INTEGER)", "SELECT Nothing FROM Nowhere", ""}) {
        SetQuery(QString::fromLatin1(SQL));
        const size_t Shown = Dialogs.Shown().size();
        // OpenNew still succeeds: the database is open, and only the version was refused.
        EXPECT_TRUE(Data.OpenNew(true)) << SQL;
        EXPECT_EQ(Dialogs.Shown().size(), Shown + 1) << SQL;
        EXPECT_EQ(NewVersion(), QString()) << SQL;
        Data.CloseDBs();
    }
    // Compared after all five queries ran, so none of them reached the file.
    EXPECT_EQ(FileBytes(NewFile), Before);
}

struct AccessVersionCase {
    const char* Stored;  // the file's database password; nullptr: none
    const char* Given;   // the project's; nullptr: none
    bool Reads;
};

// The version of a protected Access file is read only with its password: otherwise the engine's message is shown
// and the version the project holds stays as it was.
TEST_F(EdDataVersion, AccessFileGivesItsVersionOnlyWithItsPassword)
{
    // Rows read as stored password, given password, version read: with no stored password any
    // given one works; the match is case-sensitive and exact in length; ';', '=' and '"' and
    // leading or trailing spaces are kept as they are.
    const AccessVersionCase Cases[] = {
        {nullptr, nullptr, true},     {nullptr, "any", true},      {"Geheim", "Geheim", true},
        {"Geheim", nullptr, false},   {"Geheim", "geheim", false}, {"Geheim", "Geheim2", false},
        {"a;b=\"c\"", "a;b=\"c\"", true}, {" padded ", " padded ", true},
    };
    const QString File = Folder.File(QStringLiteral("New.mdb"));
    const QByteArray Plain = FixtureBytes(QStringLiteral("access/pair1/NewApp.mdb"));
    SetQuery(QStringLiteral("SELECT Ver FROM AppVersion"));
    for (const AccessVersionCase& C : Cases) {
        // The file is written anew each round, with a database password only when Stored is set.
        WriteTestFile(Folder.Path(), QStringLiteral("New.mdb"),
                      C.Stored ? WithAccessPassword(Plain, QString::fromUtf8(C.Stored)) : Plain);
        Data.tProjectInfo->Edit();
        Data.ProjectField(QStringLiteral("NewDBName"))->SetAsString(QStringLiteral("New.mdb"));
        // Stored in the same encoded form that the password prompt stores.
        Data.ProjectField(QStringLiteral("NewPassword"))->SetAsString(C.Given ? CodeStr(QString::fromUtf8(C.Given))
                                                                              : QString());
        // A preset "0.9" shows whether a failed read left the stored version alone.
        Data.ProjectField(QStringLiteral("NewVersion"))->SetAsString(QStringLiteral("0.9"));
        Data.tProjectInfo->Post();
        const size_t Shown = Dialogs.Shown().size();
        const std::string Where = std::string("stored ") + (C.Stored ? C.Stored : "-") + " given " +
                                  (C.Given ? C.Given : "-");
        EXPECT_EQ(Data.OpenNew(true), C.Reads) << Where;
        EXPECT_EQ(NewVersion(), C.Reads ? QStringLiteral("1.3") : QStringLiteral("0.9")) << Where;
        if (C.Reads) {
            EXPECT_EQ(Dialogs.Shown().size(), Shown) << Where;
        } else {
            ASSERT_GT(Dialogs.Shown().size(), Shown) << Where;
            // The first new dialog carries the engine's message after the "Error description:"
            // prefix and a carriage return.
            EXPECT_EQ(Dialogs.Shown()[Shown].Text, QStringLiteral("Error description:\rNot a valid password.")) << Where;
        }
        // A successful read leaves the record in edit (the version changed from "0.9"), and it is
        // posted here so that the next round's Edit starts from browse.
        if (Data.tProjectInfo->State() == dsEdit)
            Data.tProjectInfo->Post();
        // Closed before the next round writes over New.mdb.
        Data.CloseDBs();
    }
}

TEST_F(EdDataTest, OpeningAMissingDatabaseFailsWithOneMessage)
{
    ASSERT_TRUE(OpenDemo());
    Data.tProjectInfo->Edit();
    Data.ProjectField(QStringLiteral("NewDBName"))->SetAsString(QStringLiteral("Nowhere.db"));
    // false opens without reading the version; the record is still in edit with the unsaved name,
    // and that name is the one opened.
    EXPECT_FALSE(Data.OpenNew(false));
    EXPECT_EQ(Data.ModelDatabase(), nullptr);
    EXPECT_EQ(Dialogs.Shown().size(), 1u);
    // The failed open does not create the database.
    EXPECT_FALSE(QFileInfo::exists(Folder.File(QStringLiteral("Nowhere.db"))));
}

// A project that another program holds in an exclusive transaction is in use, to be tried again, not "no project";
// once that program lets go, it opens. A file that cannot be looked at is said to be out of reach, with the system's
// reason, not to be missing; only one that is not there does not exist. The project that was open stays open.
TEST_F(EdDataTest, ABusyOrUnreachableProjectIsToldSo)
{
    ASSERT_TRUE(OpenDemo());
    const QString Open = Data.ProjectName();
    const QString Busy = Folder.NewProject(QStringLiteral("busy.prj"));
    const auto LastMessage = [&] { return Dialogs.Shown().back().Text.simplified(); };
    {
        // A second connection that holds an exclusive transaction, so the project file cannot be
        // read while it is open.
        TSQLiteConnection Holder(Busy, TSQLiteConnection::omReadWrite, SQLiteFiles::Raise, QString());
        // While this transaction lasts, OpenProject must report the file as in use.
        Holder.Exec(QStringLiteral("BEGIN EXCLUSIVE"));
        EXPECT_FALSE(Data.OpenProject(Busy));
        EXPECT_EQ(LastMessage(), QStringLiteral("Error description: The project \"%1\" is in use by another program; "
                                                "try again.").arg(Busy));
        EXPECT_EQ(Data.ProjectName(), Open);
        // Ends the transaction; the connection closes at the end of this block, after which the
        // same file opens.
        Holder.ExecQuietly("ROLLBACK");
    }
    EXPECT_TRUE(Data.OpenProject(Busy));

    struct TCase {
        QString File;
        QString Said;
    };
    // A path below the busy project file, which is a plain file and so cannot be a folder; the
    // system's reason is "Not a directory".
    const QString UnderAFile = Busy + QStringLiteral("/inner.prj");
    const QString Missing = Folder.File(QStringLiteral("missing.prj"));
    // For both files the open fails and the last message carries the expected wording, with the
    // file name filled in by arg().
    for (const TCase& Case : {TCase {UnderAFile, QStringLiteral("The project file \"%1\" cannot be reached: Not a directory.")},
                              TCase {Missing, QStringLiteral("Cannot open the database \"%1\": the file does not exist.")}}) {
        SCOPED_TRACE(Case.File.toStdString());
        EXPECT_FALSE(Data.OpenProject(Case.File));
        EXPECT_EQ(LastMessage(), QStringLiteral("Error description: ") + Case.Said.arg(Case.File));
        EXPECT_EQ(Data.ProjectName(), Busy);
    }
    // A compared database alike.
    Data.tProjectInfo->Edit();
    Data.ProjectField(QStringLiteral("NewDBPath"))->SetAsString(Busy + u'/');
    Data.ProjectField(QStringLiteral("NewDBName"))->SetAsString(QStringLiteral("New.db"));
    // The NEW database's folder is set to the project file itself, so its path is unreachable
    // rather than missing.
    EXPECT_EQ(Data.MissingDatabase(true),
              QStringLiteral("The NEW database \"%1/New.db\" cannot be reached: Not a directory.").arg(Busy));
    Data.ProjectField(QStringLiteral("NewDBPath"))->SetAsString(Folder.Path());
    EXPECT_EQ(Data.MissingDatabase(true), QStringLiteral("The NEW database \"%1\" does not exist.").arg(Folder.File(QStringLiteral("New.db"))));
    // Discards the path changes made only to exercise MissingDatabase.
    Data.tProjectInfo->Cancel();
}

// Selecting a file that is no database, or none at all, while versions are read says so once, naming the file.
TEST_F(EdDataTest, SelectingAFileThatIsNoDatabaseGivesOneMessage)
{
    const QString Garbage = Folder.File(QStringLiteral("garbage.mdb"));
    {
        QFile F(Garbage);
        ASSERT_TRUE(F.open(QIODevice::WriteOnly));
        // 4096 'x' bytes with an Access extension: a file that is there but holds no database.
        F.write(QByteArray(4096, 'x'));
    }
    ASSERT_TRUE(OpenDemo());
    Data.tProjectInfo->Edit();
    Data.ProjectField(QStringLiteral("CheckVersion"))->SetAsBoolean(true);
    Data.ProjectField(QStringLiteral("GetVersionSQL"))->SetAsString(QStringLiteral("SELECT 1"));
    Data.tProjectInfo->Post();
    for (const QString& File : {Garbage, Folder.File(QStringLiteral("gone.db"))}) {
        SCOPED_TRACE(File.toStdString());
        const size_t Before = Dialogs.Shown().size();
        // One empty answer is queued, ready for a password prompt when the file is taken for an
        // Access database.
        View.Passwords = {QString()};
        Data.SelNew(File);
        EXPECT_EQ(Data.ModelDatabase(), nullptr);
        ASSERT_EQ(Dialogs.Shown().size(), Before + 1);
        EXPECT_TRUE(Dialogs.Shown().back().Text.contains(File)) << Dialogs.Shown().back().Text.toStdString();
    }
}

TEST_F(EdDataTest, FieldAndIndexPickListsStayEmptyWithoutATableOrModel)
{
    ASSERT_TRUE(OpenDemo());
    // The list holds a stale entry, so the test can see LoadFI clearing it.
    View.PickLists[TEdDataView::plFieldName] = {QStringLiteral("old")};
    Data.LoadFI(QStringLiteral("T"));
    EXPECT_TRUE(View.PickLists[TEdDataView::plFieldName].isEmpty());
    EXPECT_TRUE(View.PickLists[TEdDataView::plIndexName].isEmpty());
}

// Without a NEW database one message says that none is chosen; a chosen one that is not there is named in the same
// one message, in the words Compare uses.
TEST_F(EdDataTest, TableListWithoutModelWarns)
{
    ASSERT_TRUE(OpenDemo());
    View.PickLists[TEdDataView::plTableName] = {QStringLiteral("old")};
    // With no NEW database named, the table list is cleared and one message explains why.
    Data.LoadTables();
    EXPECT_TRUE(View.PickLists[TEdDataView::plTableName].isEmpty());
    ASSERT_EQ(Dialogs.Shown().size(), 1u);
    EXPECT_EQ(Dialogs.Shown()[0].Text, QStringLiteral("No NEW database chosen. Missing model database, cannot load table list."));

    Data.tProjectInfo->Edit();
    Data.ProjectField(QStringLiteral("NewDBName"))->SetAsString(QStringLiteral("gone.db"));
    Data.tProjectInfo->Post();
    Data.LoadTables();
    ASSERT_EQ(Dialogs.Shown().size(), 2u);
    EXPECT_EQ(Dialogs.Shown()[1].Text, QStringLiteral("The NEW database \"%1\" does not exist. Missing model database, "
                                                      "cannot load table list.")
                                           .arg(Folder.File(QStringLiteral("gone.db"))));
}

class EdDataEmptying : public EdDataTest {
protected:
    QString Model = Folder.File(QStringLiteral("copy.model"));
};

// Every user table is emptied in one go, whatever the order of the references between them; names that need
// quoting are safe, and tables whose names begin with MSys stay as they are.
TEST_F(EdDataEmptying, EmptiesEveryUserTable)
{
    // Child refers to Parent before Parent exists, so there is no single order of the tables that
    // follows the references; the third name holds ']', a space and a quote; MSysConf must keep
    // its row.
    ASSERT_EQ(RunSQL(Model, QStringLiteral(
                                "PRAGMA foreign_keys = ON;"
                                "CREATE TABLE Child (Id INTEGER PRIMARY KEY, ParentId INTEGER REFERENCES Parent(Id));"
                                "CREATE TABLE Parent (Id INTEGER PRIMARY KEY);"
                                "CREATE TABLE \"a]b \"\"c\" (X TEXT);"
                                "CREATE TABLE MSysConf (X INTEGER);"
                                "INSERT INTO Parent VALUES (1); INSERT INTO Child VALUES (1, 1);"
                                "INSERT INTO \"a]b \"\"c\" VALUES ('v'); INSERT INTO MSysConf VALUES (1);")),
              QString());
    // An empty password is passed; the model is a SQLite file that has none.
    EXPECT_TRUE(Data.DeleteModelData(Model, QString()));
    EXPECT_TRUE(Dialogs.Shown().empty());
    EXPECT_EQ(QueryRows(Model, QStringLiteral("SELECT (SELECT count(*) FROM Child) + (SELECT count(*) FROM Parent)"
                                              " + (SELECT count(*) FROM \"a]b \"\"c\"), (SELECT count(*) FROM MSysConf)")),
              QStringList{"0|1"});
    // The status window shows its message while the tables are emptied and is then cleared with an
    // empty line.
    EXPECT_EQ(View.StatusWindow, (QStringList{"Deleting data from model...", ""}));
}

TEST_F(EdDataEmptying, ReportsATableThatDidNotStayEmpty)
{
    // Audit writes a row into Log whenever a row of Items is deleted, so emptying the tables can
    // leave Log holding a row.
    ASSERT_EQ(RunSQL(Model, QStringLiteral("CREATE TABLE Log (X TEXT); CREATE TABLE Items (X TEXT);"
                                           "CREATE TRIGGER Audit AFTER DELETE ON Items BEGIN"
                                           " INSERT INTO Log VALUES (OLD.X); END;"
                                           "INSERT INTO Items VALUES ('a');")),
              QString());
    // The call reports failure, and its message names Log as the table that was not left empty.
    EXPECT_FALSE(Data.DeleteModelData(Model, QString()));
    ASSERT_EQ(Dialogs.Shown().size(), 1u);
    EXPECT_EQ(Dialogs.Shown()[0].Caption, QStringLiteral("Error"));
    EXPECT_TRUE(Dialogs.Shown()[0].Text.startsWith(QStringLiteral("Deleting data from model...\r\n")));
    EXPECT_TRUE(Dialogs.Shown()[0].Text.contains(QStringLiteral("Log")));
}

TEST_F(EdDataEmptying, AnAccessDatabaseIsNotChanged)
{
    QFile::copy(FixturePath(QStringLiteral("access/pair1/NewApp.mdb")), Model);
    const QByteArray Before = FileBytes(Model);
    // Refused with one message; the byte comparison shows the file was not written.
    EXPECT_FALSE(Data.DeleteModelData(Model, QString()));
    EXPECT_EQ(Dialogs.Shown().size(), 1u);
    EXPECT_EQ(FileBytes(Model), Before);
}

class EdDataCompare : public EdDataTest {
protected:
    void SetUp() override
    {
        EdDataTest::SetUp();
        // OLD has A, B and C with X only; NEW adds Y to A, Z with index ZIdx to B, and Boom to C.
        // The rows "Manual" and "Kept" stand for lists made before any comparison.
        ASSERT_NO_FATAL_FAILURE(
            OpenOnDatabases(QStringLiteral("CREATE TABLE A (X INTEGER); CREATE TABLE B (X INTEGER); CREATE TABLE C (X INTEGER);"),
                            QStringLiteral("CREATE TABLE A (X INTEGER, Y TEXT); CREATE TABLE B (X INTEGER, Z TEXT);"
                                           "CREATE TABLE C (X INTEGER, Boom TEXT); CREATE INDEX ZIdx ON B (Z);")));
        AppendTable(QStringLiteral("Manual"));
        AppendField(QStringLiteral("Kept"));
    }

    // One line per row of the three lists, tagged T, F or I, in the order the union returns them.
    QStringList Lists() const
    {
        return Rows(QStringLiteral("SELECT 'T', \"TableName\" FROM \"_Tables\" UNION ALL SELECT 'F', \"FieldName\""
                                   " FROM \"_Fields\" UNION ALL SELECT 'I', \"IndexName\" FROM \"_Indexes\""));
    }
};

// A failure part way through keeps the previous lists whole instead of leaving part of a new one.
TEST_F(EdDataCompare, FailureOnTheThirdTableKeepsThePreviousLists)
{
    // A row of no table that the field Boom cannot join: the project file's own triggers do not run, its
    // indexes hold.
    ASSERT_EQ(RunSQL(Data.ProjectName(), QStringLiteral("INSERT INTO \"_Fields\" (\"Id_table\", \"FieldName\")"
                                                        " VALUES (-1, 'Boom'); CREATE UNIQUE INDEX Fail ON"
                                                        " \"_Fields\" (\"FieldName\") WHERE \"FieldName\" = 'Boom';")),
              QString());
    // Reloaded so that the datasets see the rows written straight into the file.
    Data.ReloadProject();  // the program reads what was written beside it
    // Includes the planted row of Id_table -1, so the check below shows that nothing was added or
    // removed.
    const QStringList Before = Lists();
    EXPECT_FALSE(Data.CompareVer());
    ASSERT_EQ(Dialogs.Shown().size(), 1u);
    EXPECT_TRUE(Dialogs.Shown()[0].Text.contains(QStringLiteral("UNIQUE constraint failed")));
    // The unique index rejects the second "Boom", the field of the third table C, and the lists
    // are left as they were before.
    EXPECT_EQ(Lists(), Before);
    EXPECT_EQ(Data.tTables->RecordCount(), 1);
    EXPECT_EQ(Data.tTablesTableName->AsString(), QStringLiteral("Manual"));
    EXPECT_EQ(View.StatusWindow, (QStringList{"Comparing of database...", ""}));
    // Neither dataset is left with its controls disabled after the failure.
    EXPECT_FALSE(Data.tTables->ControlsDisabled() || Data.tFields->ControlsDisabled());
    // The same comparison without the obstacle replaces the lists.
    ASSERT_EQ(RunSQL(Data.ProjectName(), QStringLiteral("DROP INDEX Fail; DELETE FROM \"_Fields\" WHERE"
                                                        " \"Id_table\" = -1;")),
              QString());
    Data.ReloadProject();
    EXPECT_TRUE(Data.CompareVer());
    // "Manual" and "Kept" are gone: a successful comparison replaces the lists, with tables in
    // order A, B, C and their fields and index after them.
    EXPECT_EQ(Lists(), (QStringList{"T|A", "T|B", "T|C", "F|Y", "F|Z", "F|Boom", "I|ZIdx"}));
}

TEST_F(EdDataCompare, MissingDatabaseWarnsAndKeepsTheLists)
{
    ASSERT_TRUE(QFile::remove(Folder.File(QStringLiteral("Old.db"))));
    const QStringList Before = Lists();
    EXPECT_FALSE(Data.CompareVer());
    // The message checked is the second of the two shown.
    ASSERT_EQ(Dialogs.Shown().size(), 2u);
    EXPECT_EQ(Dialogs.Shown()[1].Text, QStringLiteral("Missing model or updated database, cannot compare."));
    EXPECT_EQ(Lists(), Before);
}

TEST_F(EdDataCompare, PickListsFollowTheModel)
{
    Data.LoadTables();
    EXPECT_EQ(View.PickLists[TEdDataView::plTableName], (QStringList{"A", "B", "C"}));
    // Lower-case "b" finds table B, and its fields are listed in column order.
    Data.LoadFI(QStringLiteral("b"));
    EXPECT_EQ(View.PickLists[TEdDataView::plFieldName], (QStringList{"X", "Z"}));
    EXPECT_EQ(View.PickLists[TEdDataView::plIndexName], QStringList{"ZIdx"});
    // An empty table name clears the field list.
    Data.LoadFI(QString());
    EXPECT_TRUE(View.PickLists[TEdDataView::plFieldName].isEmpty());
}

// Two SQLite databases pair their names as SQLite does, which folds only ASCII letters: the fields "Adı" and "ADI"
// are two columns, one dropped and one added, and the index on them changes with them; "Name" and "NAME" are one
// column, and its index is the same.
TEST_F(EdDataTest, SQLiteNamesPairAsTheEngineTellsThemApart)
{
    ASSERT_NO_FATAL_FAILURE(
        OpenOnDatabases(QString::fromUtf8("CREATE TABLE P (\"Adı\" TEXT, Name TEXT); CREATE INDEX AdIdx ON P (\"Adı\");"
                                          " CREATE INDEX NameIdx ON P (Name);"),
                        QStringLiteral("CREATE TABLE P (ADI TEXT, NAME TEXT); CREATE INDEX AdIdx ON P (ADI);"
                                       " CREATE INDEX NameIdx ON P (NAME);")));
    // No message: these names pair without conflict.
    ASSERT_TRUE(Data.CompareVer());
    EXPECT_TRUE(Dialogs.Shown().empty());
    const QString Details = QStringLiteral("SELECT t.\"TableName\", d.\"%1\", d.\"Delete\", d.\"Add\", d.\"Modify\" FROM"
                                           " \"%2\" d JOIN \"_Tables\" t ON t.\"Id_table\" = d.\"Id_table\" ORDER BY d.\"Id\"");
    // Ordered by Id: ADI is added (0|1|0) and Adı dropped (1|0|0); Name and NAME pair and give no
    // row.
    EXPECT_EQ(Rows(Details.arg(QStringLiteral("FieldName"), QStringLiteral("_Fields"))),
              (QStringList{QStringLiteral("P|ADI|0|1|0"), QString::fromUtf8("P|Adı|1|0|0")}));
    // Only AdIdx changes (Modify 1), because its column changed; NameIdx gives no row.
    EXPECT_EQ(Rows(Details.arg(QStringLiteral("IndexName"), QStringLiteral("_Indexes"))), QStringList{"P|AdIdx|0|0|1"});
}

// The Access pair whose differences its manifest lists, in both file formats.
class EdDataAccessPair : public EdDataTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(EdDataAccessPair, ComparisonGivesTheListedDifferences)
{
    // "mdb" or "accdb", chosen by the suite below.
    const QString Ext = QString::fromLatin1(GetParam());
    for (const char* Name : {"OldApp", "NewApp"})
        ASSERT_TRUE(QFile::copy(FixturePath(QStringLiteral("access/pair1/%1.%2").arg(QString::fromLatin1(Name), Ext)),
                                Folder.File(QStringLiteral("%1.%2").arg(QString::fromLatin1(Name), Ext))));
    ASSERT_TRUE(OpenDemo());
    Data.tProjectInfo->Edit();
    Data.ProjectField(QStringLiteral("NewDBName"))->SetAsString(QStringLiteral("NewApp.") + Ext);
    Data.ProjectField(QStringLiteral("OldDBName"))->SetAsString(QStringLiteral("OldApp.") + Ext);
    Data.tProjectInfo->Post();
    ASSERT_TRUE(Data.CompareVer());
    EXPECT_TRUE(Dialogs.Shown().empty());

    // Tables in the order NEW lists them, each at its first change, then those only in OLD.
    QStringList Expected;
    // The NEW database's own table order, read from the model database that CompareVer left open.
    TStringList NewTables;
    GetTableNames(*Data.ModelDatabase(), &NewTables);
    // Values are "Delete|Add" for each table expected to change.
    const QMap<QString, QString> Changed{{"Customers", "0|0"}, {"Order Lines", "0|0"}, {"Orders", "0|0"},
                                         {"Products", "0|1"}, {"USysSettings", "0|1"}};
    for (int I = 0; I < NewTables.Count(); ++I)
        if (Changed.contains(NewTables.Strings(I)))
            Expected << QStringLiteral("%1|%2|%3").arg(10 * (Expected.size() + 1)).arg(NewTables.Strings(I),
                                                                                       Changed[NewTables.Strings(I)]);
    // Legacy exists only in OLD and comes last; with all five changed tables found in NEW it gets
    // order 60 and Delete 1.
    Expected << QStringLiteral("%1|Legacy|1|0").arg(10 * (Expected.size() + 1));
    EXPECT_EQ(Rows(QStringLiteral("SELECT \"Order\", \"TableName\", \"Delete\", \"Add\" FROM \"_Tables\" ORDER BY \"Order\"")),
              Expected);

    const QString Details = QStringLiteral(
        "SELECT t.\"TableName\", d.\"%1\", d.\"Delete\", d.\"Add\", d.\"Modify\" FROM \"%2\" d"
        " JOIN \"_Tables\" t ON t.\"Id_table\" = d.\"Id_table\" ORDER BY t.\"TableName\", d.\"Id\"");
    // Ordered by table name, then by row id, so fields appear in the order the comparison wrote
    // them.
    EXPECT_EQ(Rows(Details.arg(QStringLiteral("FieldName"), QStringLiteral("_Fields"))),
              (QStringList{"Customers|CustId|0|0|1", "Customers|City|0|0|1", "Customers|Status|0|0|1",
                           "Customers|Phone|0|0|1", "Customers|Email|0|1|0", "Customers|Street|0|0|1",
                           "Customers|Zip|0|0|1", "Customers|Credit|0|0|1", "Customers|Fax|1|0|0",
                           "Order Lines|Discount %|0|1|0", "Orders|Qty|0|0|1"}));
    // The primary key and the primary-side index ".rB" sit on CustId alone, so its change brings a row for each;
    // ".rC" is not named like its relation and counts as a new index. IgnoreNulls (CountryIdx) is not compared.
    EXPECT_EQ(Rows(Details.arg(QStringLiteral("IndexName"), QStringLiteral("_Indexes"))),
              (QStringList{"Customers|PrimaryKey|0|0|1", "Customers|.rB|0|0|1", "Customers|CityIdx|0|0|1",
                           "Customers|CityIdx|0|0|1", "Customers|NAMEIDX|0|0|1", "Customers|EmailIdx|0|1|0",
                           "Customers|CreatedIdx|0|0|1", "Customers|.rC|0|1|0", "Customers|FaxIdx|1|0|0"}));
}

INSTANTIATE_TEST_SUITE_P(Formats, EdDataAccessPair, ::testing::Values("mdb", "accdb"));

// Two Access files of the same content, in other formats or with Access's own tables beside the user's (the hidden
// tables of complex fields, a user-flagged "MSysCompactError"): nothing to change in either direction.
struct SamePair {
    const char* New;
    const char* Old;
};

// Compare copies both fixtures into the program folder under their bare file names, stores those
// names and expects a comparison with no table row and no message.
class EdDataSameContent : public EdDataTest, public ::testing::WithParamInterface<SamePair> {
protected:
    void Compare(const char* NewName, const char* OldName)
    {
        // When New and Old name the same file, the second copy finds it already there and the
        // first copy is used for both.
        for (const char* Name : {NewName, OldName})
            QFile::copy(FixturePath(QStringLiteral("access/") + QLatin1String(Name)),
                        Folder.File(QFileInfo(QLatin1String(Name)).fileName()));
        Data.tProjectInfo->Edit();
        Data.ProjectField(QStringLiteral("NewDBName"))->SetAsString(QFileInfo(QLatin1String(NewName)).fileName());
        Data.ProjectField(QStringLiteral("OldDBName"))->SetAsString(QFileInfo(QLatin1String(OldName)).fileName());
        Data.tProjectInfo->Post();
        ASSERT_TRUE(Data.CompareVer()) << NewName << " / " << OldName;
        EXPECT_TRUE(Dialogs.Shown().empty()) << NewName << " / " << OldName;
        EXPECT_EQ(Rows(QStringLiteral("SELECT \"TableName\" FROM \"_Tables\"")), QStringList())
            << NewName << " / " << OldName;
    }
};

TEST_P(EdDataSameContent, GivesNoChangeRows)
{
    ASSERT_TRUE(OpenDemo());
    // Compared both ways, so that neither file has something the other lacks.
    Compare(GetParam().New, GetParam().Old);
    Compare(GetParam().Old, GetParam().New);
}

INSTANTIATE_TEST_SUITE_P(
    Samples, EdDataSameContent,
    ::testing::Values(SamePair{"samples/indexTestV2007.accdb", "samples/indexTestV2000.mdb"},
                      SamePair{"samples/indexTestV2007.accdb", "samples/indexTestV1997.mdb"},
                      SamePair{"samples/delColTestV2010.accdb", "samples/delColTestV2000.mdb"},
                      SamePair{"samples/odbcLinkerTestV2007.accdb", "samples/odbcLinkerTestV2007.accdb"},
                      SamePair{"pair1/OldApp.accdb", "pair1/OldApp.mdb"},
                      SamePair{"pair1/NewApp.accdb", "pair1/NewApp.mdb"}),
    [](const ::testing::TestParamInfo<SamePair>& Info) {
        QString Name = QFileInfo(QLatin1String(Info.param.New)).fileName() + QLatin1String("_") +
                       QFileInfo(QLatin1String(Info.param.Old)).fileName();
        // Test names may hold only letters, digits and underscores, so each '.' becomes '_'.
        return Name.replace(u'.', u'_').toStdString();
    });

} // namespace
