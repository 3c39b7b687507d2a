#include "editor/f_edmain.h"

#include "ChildMounts.h"
#include "EdMainFixture.h"
#include "FuseMount.h"
#include "base/vHTMLLabel.h"
#include "base/vcodestr.h"
#include "editor/EdDialogs.h"
#include "editor/InstanceLock.h"
#include "controls/vDBComponents.h"
#include "controls/vDBComponents_Edit.h"
#include "controls/vDBComponents_Memo.h"
#include "controls/vDBGrid_MemoForm.h"
#include "controls/vImprovedComps.h"
#include "controls/vdbtool.h"
#include "grid/vDBGrid.h"
#include "platform/dbctrls/DBCtrls.h"
#include "platform/rtl/IniFiles.h"
#include "platform/shell/ShellService.h"
#include "platform/vcl/Application.h"
#include "platform/vcl/ComCtrls.h"
#include "platform/vcl/DialogService.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/FileDialogFit.h"
#include "platform/vcl/Menus.h"
#include "support/SaveFaults.h"
#include "support/SaveShot.h"
#include "support/ScaledRun.h"

#include <QApplication>
#include <QDirIterator>
#include <QMenu>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTextCursor>
#include <QProcess>
#include <QBackingStore>
#include <QScreen>
#include <QScrollArea>
#include <QWindow>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QUrl>
#include <QTabBar>
#include <QTest>
#include <gtest/gtest.h>

namespace {

const QString sSelectProject = QStringLiteral("Select project or open new one.");

// ---- The whole road, for both Access formats --------------------------------------------------------------------

class EdMainEndToEnd : public EdMainTest, public ::testing::WithParamInterface<const char*> {
protected:
    QString Db(const char* Name) const { return QStringLiteral("%1.%2").arg(QLatin1String(Name), QLatin1String(GetParam())); }
    void SetUp() override
    {
        EdMainTest::SetUp();
        QDir().mkpath(Folder.File(QStringLiteral("db")));
        for (const char* Name : {"OldApp", "NewApp"})
            ASSERT_TRUE(QFile::copy(FixturePath(QStringLiteral("access/pair1/") + Db(Name)),
                                    Folder.File(QStringLiteral("db/") + Db(Name))));
    }
    // Selects a compared database by its button: the file dialog, then the password question (no password).
    void Select(TControl* Button, const char* Name)
    {
        AnswerFile(Folder.File(QStringLiteral("db/") + Db(Name)));
        Dialogs.Answer(mrOk);
        Click(Button);
    }
};

TEST_P(EdMainEndToEnd, ComparesExportsReportsAndComesBack)
{
    // A first start: no settings, no project; the other pages wait for one.
    Start();
    EXPECT_TRUE(Data().ProjectName().isEmpty());
    EXPECT_EQ(Main->lblStatus1->Caption(), QString());
    ClickTab(Main->pc, 1);
    EXPECT_EQ(Main->pc->ActivePageIndex(), 0);
    EXPECT_EQ(Warnings(), QStringList{sSelectProject});

    // New project: made from the template, its record in edit state until saved.
    AnswerFile(Folder.File(QStringLiteral("demo.prj")));
    ChooseMenu(Main->mnNew);
    EXPECT_EQ(Data().ProjectName(), Folder.File(QStringLiteral("demo.prj")));
    EXPECT_EQ(Main->lblStatus1->Caption(), QStringLiteral("Project: ") + Folder.File(QStringLiteral("demo.prj")));
    EXPECT_TRUE(IsDataSetEditing(Data().tProjectInfo));
    EXPECT_TRUE(Main->btSave->Enabled());
    EXPECT_FALSE(Main->btProj->Enabled());
    Type(Main->eProjectName, QStringLiteral("Demo"));
    Type(Main->mGetVersionSQL, QStringLiteral("SELECT Ver FROM AppVersion"));
    Click(Main->btSave);
    EXPECT_FALSE(IsDataSetEditing(Data().tProjectInfo));
    EXPECT_TRUE(Main->btProj->Enabled());
    EXPECT_EQ(Main->lblStatus1->Caption(), QStringLiteral("The project was saved."));

    // Both databases, then their versions; the status line tells each outcome.
    Select(Main->btOpen2, "OldApp");
    EXPECT_EQ(Main->lblStatus1->Caption(),
              QStringLiteral("The OLD database is \"%1\".").arg(Folder.File(QStringLiteral("db/") + Db("OldApp"))));
    Select(Main->btOpen1, "NewApp");
    EXPECT_EQ(Field(QStringLiteral("OldDBName")), Db("OldApp"));
    EXPECT_EQ(Field(QStringLiteral("NewDBPath")), QStringLiteral("db/"));
    EXPECT_EQ(Main->eOldDBName->Text(), Db("OldApp"));
    Click(Main->btCheckVer);
    EXPECT_TRUE(Data().ProjectField(QStringLiteral("CheckVersion"))->AsBoolean());
    EXPECT_EQ(Field(QStringLiteral("OldVersion")), QStringLiteral("1.2"));
    EXPECT_EQ(Field(QStringLiteral("NewVersion")), QStringLiteral("1.3"));
    EXPECT_EQ(Main->lblStatus1->Caption(), QStringLiteral("Versions read: OLD \"1.2\", NEW \"1.3\"."));
    Click(Main->btSave);

    // Compare: the three grids show the lists.
    ClickTab(Main->pc, 1);
    ASSERT_EQ(Main->pc->ActivePageIndex(), 1);
    EXPECT_TRUE(Main->grTables->Columns()->Items(1)->PickList()->IndexOf(QStringLiteral("Products")) >= 0);
    Click(Main->btCompare);
    EXPECT_EQ(Values(Main->grTables->DataSource()->DataSet(), QStringLiteral("TableName")),
              (QStringList{"Customers", "Order Lines", "Orders", "Products", "USysSettings", "Legacy"}));
    EXPECT_EQ(Values(Main->grTables->DataSource()->DataSet(), QStringLiteral("Order")),
              (QStringList{"10", "20", "30", "40", "50", "60"}));
    EXPECT_EQ(Data().ProjectField(QStringLiteral("TablesChanged"))->AsBoolean(), true);
    EXPECT_EQ(Data().ProjectField(QStringLiteral("RelationsChanged"))->AsBoolean(), false);

    // The first row's details; edit a change row in the grid and post it with the move button.
    ClickCell(Main->grTables, QStringLiteral("TableName"), 1);
    EXPECT_TRUE(Values(Main->grFields->DataSource()->DataSet(), QStringLiteral("FieldName")).contains("Email"));
    EXPECT_TRUE(Values(Main->grIndexes->DataSource()->DataSet(), QStringLiteral("IndexName")).size() > 0);
    ClickCell(Main->grTables, QStringLiteral("NewName"), 1);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F2);
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("Clients"));
    Click(Main->findChild<TvDBMoveButton*>(QStringLiteral("btTablesPost")));
    EXPECT_EQ(QueryRows(Data().ProjectName(), QStringLiteral("SELECT \"NewName\" FROM \"_Tables\" WHERE \"TableName\" = 'Customers'")),
              QStringList{"Clients"});

    // Sort by a title click; the field grid keeps the table order until sorted by one of its own columns.
    EXPECT_EQ(Data().tFields->Sort(), QString());
    QTest::mouseClick(Main->grTables->Viewport(), Qt::LeftButton, {}, CellCenter(Main->grTables, "TableName", 0));
    QApplication::processEvents();
    EXPECT_EQ(Data().tTables->Sort().toLower(), QStringLiteral("tablename"));
    EXPECT_EQ(Values(Data().tTables, QStringLiteral("TableName")),
              (QStringList{"Customers", "Legacy", "Order Lines", "Orders", "Products", "USysSettings"}));

    // Export into the output folder below the program folder.
    ClickTab(Main->pc, 2);
    ASSERT_EQ(Main->pc->ActivePageIndex(), 2);
    EXPECT_EQ(Main->eDir->Text(), QStringLiteral("Demo"));
    // An Access model is only read: "Delete table data" says so and does not apply; the default options export.
    EXPECT_FALSE(Main->chDelData->Enabled());
    EXPECT_FALSE(Main->chDelData->Checked());
    EXPECT_TRUE(Main->chDelData->Hint().contains(QStringLiteral("Access database"))) << Main->chDelData->Hint().toStdString();
    Click(Main->btExport);
    for (const char* File : {"Demo/update_v1.2.info", "Demo/update_v1.2.model", "Demo/TestModel.mdb"})
        EXPECT_TRUE(QFileInfo::exists(Folder.File(QLatin1String(File)))) << File;
    EXPECT_EQ(FileBytes(Folder.File(QStringLiteral("Demo/update_v1.2.model"))),
              FileBytes(Folder.File(QStringLiteral("db/") + Db("NewApp"))));
    ASSERT_FALSE(Shell.Requests().empty());
    EXPECT_EQ(Shell.Requests().back().Target, Folder.File(QStringLiteral("Demo/")));

    // The report, opened by the shell.
    Click(Main->btReport);
    ASSERT_EQ(Shell.Requests().back().Action, TRecordingShellService::saOpen);
    EXPECT_EQ(Shell.Requests().back().Target, Folder.File(QStringLiteral("UpdateReport.rtf")));
    const QString Report = QString::fromLatin1(FileBytes(Folder.File(QStringLiteral("UpdateReport.rtf"))));
    for (const char* Text : {"Demo", "Customers", "new name: Clients", "Email", "table added", "table deleted",
                             "Legacy", "version 1.2"})
        EXPECT_TRUE(Report.contains(QLatin1String(Text))) << Text;
    EXPECT_FALSE(Report.contains(QLatin1String("\\\\"))) << "a tag was left in the report";

    // What the user sees after a comparison, page by page.
    for (int Page = 0; Page < 4; ++Page) {
        ClickTab(Main->pc, Page);
        SaveShot(Main->Widget()->grab().toImage(), QStringLiteral("edmain_%1_page%2").arg(QLatin1String(GetParam())).arg(Page));
    }

    // Start again with the same settings: the project and the window's place come back.
    Main->SetBounds(20, 30, 760, 560);
    Main->pc2->SetHeight(230);
    Main->grTables->Columns()->Items(5)->SetVisible(false);  // SQL
    const TRect Bounds = Main->BoundsRect();
    Restart();
    EXPECT_EQ(Data().ProjectName(), Folder.File(QStringLiteral("demo.prj")));
    EXPECT_EQ(Main->eProjectName->Text(), QStringLiteral("Demo"));
    EXPECT_EQ(Main->BoundsRect(), Bounds);
    EXPECT_EQ(Main->pc2->Height(), 230);
    EXPECT_EQ(Main->grTables->SortFieldName().toLower(), QStringLiteral("tablename"));
    EXPECT_EQ(Data().tTables->Sort().toLower(), QStringLiteral("tablename"));
    EXPECT_FALSE(Main->grTables->Columns()->Items(5)->Visible());
}

INSTANTIATE_TEST_SUITE_P(Formats, EdMainEndToEnd, ::testing::Values("mdb", "accdb"));

// ---- Edge cases -----------------------------------------------------------------------------------------------

struct TStartCase {
    const char* Name;
    const char* Settings;  // nullptr: no settings file
    bool Missing;          // LastProject names a file that is not there
};

void PrintTo(const TStartCase& Case, std::ostream* Os)
{
    *Os << Case.Name;
}

class EdMainStart : public EdMainTest, public ::testing::WithParamInterface<TStartCase> {};

// Without a project to open the window opens none; the other pages wait for one.
TEST_P(EdMainStart, WithoutAProjectTheFirstPageStays)
{
    const QString Missing = Folder.File(QStringLiteral("gone.prj"));
    if (GetParam().Settings) {
        QFile F(Settings());
        ASSERT_TRUE(F.open(QIODevice::WriteOnly));
        F.write(QByteArray(GetParam().Settings).replace("%s", Missing.toUtf8()));
    }
    Start();
    EXPECT_TRUE(Data().ProjectName().isEmpty());
    EXPECT_FALSE(QFileInfo::exists(Missing));
    EXPECT_EQ(Main->lblStatus1->Caption(), GetParam().Missing ? QStringLiteral("Project: ") : QString());
    EXPECT_EQ(Warnings().size(), GetParam().Missing ? 1 : 0) << "one message for a project that cannot be opened";
    EXPECT_FALSE(Main->btOpen1->Enabled());
    ClickTab(Main->pc, 2);
    EXPECT_EQ(Main->pc->ActivePageIndex(), 0);
    EXPECT_EQ(Warnings().last(), sSelectProject);
}

INSTANTIATE_TEST_SUITE_P(Settings, EdMainStart,
                         ::testing::Values(TStartCase {"NoSettingsFile", nullptr, false},
                                           TStartCase {"EmptyLastProject", "[EdMain]\nLastProject=\n", false},
                                           TStartCase {"MissingProject", "[EdMain]\nLastProject=%s\n", true}),
                         [](const auto& Info) { return std::string(Info.param.Name); });

// The size the user gave the file dialogs is kept in the settings: read as the window opens (a damaged one is
// none), written as it closes.
TEST_F(EdMainTest, TheFileDialogsSizeIsKeptInTheSettings)
{
    const struct {
        const char* Settings;
        QSize Kept;
    } Cases[] = {{"[EdMain]\nFileDialogWidth=640\nFileDialogHeight=420\n", QSize(640, 420)},
                 {"[EdMain]\nFileDialogWidth=-5\nFileDialogHeight=420\n", QSize()},
                 {"[EdMain]\nFileDialogWidth=wide\n", QSize()}};
    for (const auto& C : Cases) {
        SCOPED_TRACE(C.Settings);
        {
            QFile F(Settings());
            ASSERT_TRUE(F.open(QIODevice::WriteOnly));
            F.write(C.Settings);
        }
        TFileDialogFit::SetKeptSize(QSize(1, 1));
        Start();
        EXPECT_EQ(TFileDialogFit::KeptSize(), C.Kept);
        TFileDialogFit::SetKeptSize(QSize(700, 500));
        ASSERT_TRUE(CloseWindow());
        Main.reset();
        const TMemIniFile Ini(Settings());
        EXPECT_EQ(Ini.ReadInteger(QStringLiteral("EdMain"), QStringLiteral("FileDialogWidth"), 0), 700);
        EXPECT_EQ(Ini.ReadInteger(QStringLiteral("EdMain"), QStringLiteral("FileDialogHeight"), 0), 500);
    }
    TFileDialogFit::SetKeptSize(QSize());
}

// Cancel on "Save changes?" keeps the window and the typed text; No closes and throws the edit away.
TEST_F(EdMainTest, ClosingAsksAboutUnsavedEdits)
{
    Start();
    NewProject();
    Type(Main->eProjectName, QStringLiteral("Renamed"));
    ASSERT_TRUE(IsDataSetEditing(Data().tProjectInfo));
    Dialogs.Answer(mrCancel);
    EXPECT_FALSE(CloseWindow());
    EXPECT_EQ(Warnings().last(), QStringLiteral("Save changes?"));
    EXPECT_TRUE(IsDataSetEditing(Data().tProjectInfo));
    EXPECT_EQ(Main->eProjectName->Text(), QStringLiteral("Renamed"));
    Dialogs.Answer(mrNo);
    EXPECT_TRUE(CloseWindow());
    EXPECT_EQ(QueryRows(Folder.File(QStringLiteral("demo.prj")), QStringLiteral("SELECT \"ProjectName\" FROM \"_ProjectInfo\"")),
              QStringList{"Demo"});
}

// A closed dialog activates the window again: the project is not opened anew and the edit stays.
TEST_F(EdMainTest, ActivationKeepsTheUsersEdits)
{
    Start();
    NewProject();
    Type(Main->eProjectName, QStringLiteral("Typed"));
    Dialogs.Answer(mrCancel);  // the file dialog of "Select"
    Click(Main->btOpen1);
    QWidget Other;
    Other.show();
    Other.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&Other));
    Reactivate();
    ASSERT_TRUE(QTest::qWaitForWindowActive(Main->Widget()));
    EXPECT_TRUE(IsDataSetEditing(Data().tProjectInfo));
    EXPECT_EQ(Data().ProjectField(QStringLiteral("ProjectName"))->AsString(), QStringLiteral("Typed"));
    EXPECT_EQ(Main->eProjectName->Text(), QStringLiteral("Typed"));
}

// The field and index grids carry the sort field "Order", which their tables lack: that sort is refused and
// their rows stay in table order; the tables grid sorts by any of its columns, descending on each.
TEST_F(EdMainTest, SortsThatTheTablesCannotTakeAreRefused)
{
    Start();
    NewProject();
    EXPECT_EQ(Data().tFields->Sort(), QString());
    EXPECT_FALSE(Main->grFields->ChangeSort(QStringLiteral("Order"), false));
    EXPECT_FALSE(Main->grIndexes->ChangeSort(QStringLiteral("Order"), true));
    EXPECT_EQ(Data().tFields->Sort(), QString());
    EXPECT_EQ(Data().tIndexes->Sort(), QString());
    EXPECT_TRUE(Main->grTables->ChangeSort(QStringLiteral("TableName,NewName"), true));
    EXPECT_EQ(Data().tTables->Sort().toLower(), QStringLiteral("tablename desc,newname desc"));
}

// "New project" without its template says so and keeps the open project.
TEST_F(EdMainTest, ANewProjectWithoutTheTemplateKeepsTheOpenOne)
{
    Start();
    NewProject();
    const QString Open = Data().ProjectName();
    QFile::remove(Folder.File(QStringLiteral("empty.prj")));
    AnswerFile(Folder.File(QStringLiteral("second.prj")));
    const size_t Before = Dialogs.Shown().size();
    ChooseMenu(Main->mnNew);
    EXPECT_EQ(Dialogs.Shown().size(), Before + 2) << "the file dialog and one message";
    EXPECT_EQ(Dialogs.Shown().back().ClassName, QStringLiteral("TvDlgForm"));
    EXPECT_EQ(Dialogs.Shown().back().Caption, QStringLiteral("New project"));
    EXPECT_EQ(Dialogs.Shown().back().DlgType, mtError);
    EXPECT_FALSE(QFileInfo::exists(Folder.File(QStringLiteral("second.prj"))));
    EXPECT_EQ(Data().ProjectName(), Open);
    EXPECT_TRUE(Data().tProjectInfo->Active());
}

// "New project" over an existing project, killed at every step of writing it: the file is the old project or the
// new one, whole. A write that fails as on a full disk keeps the old one, and the user is told.
TEST_F(EdMainTest, ANewProjectCutOffOrOnAFullDiskLeavesAWholeFile)
{
    Start();
    NewProject();
    const QString Target = Folder.File(QStringLiteral("demo.prj"));
    Data().ConProject->Close();
    ASSERT_EQ(RunSQL(Target, QStringLiteral("INSERT INTO \"_Tables\" (\"TableName\") VALUES ('Kept')")), QString());
    ASSERT_TRUE(Data().OpenProject(Target));
    const QByteArray Old = FileBytes(Target);
    // The new project may already hold what the program wrote into its record; it has no table rows.
    const auto WholeNew = [&] {
        return QueryRows(Target, QStringLiteral("PRAGMA integrity_check")) == QStringList{"ok"}
            && QueryRows(Target, QStringLiteral("SELECT count(*) FROM \"_Tables\"")) == QStringList{"0"};
    };
    int Point = 1;
    for (;; ++Point) {
        // The child chooses the command without the menu's popup: it only has to write.
        const TKillResult Result = RunKilledAt(Point, [&] {
            AnswerFile(Target);
            Dialogs.Answer(mrYes);  // replace it
            Main->mnNew->Click();
        });
        if (Result == TKillResult::Untraceable)
            GTEST_SKIP() << "this machine does not let a test trace its child";
        const bool IsOld = FileBytes(Target) == Old;
        EXPECT_TRUE(IsOld || WholeNew()) << "cut off at step " << Point;
        // The killed child's mark of the project as open is no temporary of the write.
        QFile::remove(Target + QStringLiteral(".lock"));
        EXPECT_TRUE(RemoveLeftTemporaries(Target)) << "cut off at step " << Point;
        if (Result == TKillResult::Finished) {
            EXPECT_FALSE(IsOld);
            break;
        }
        if (!IsOld)
            SaveBytesToFile(Target, Old);
    }
    EXPECT_GT(Point, 3);

    SaveBytesToFile(Target, Old);
    ASSERT_TRUE(Data().OpenProject(Target));
    const size_t Shown = Dialogs.Shown().size();
    AnswerFile(Target);
    Dialogs.Answer(mrYes);  // replace it
    TScriptedDialogService::TAnswer Look;
    Look.Act = [](TForm& F) { SaveShot(F.Widget()->grab().toImage(), QStringLiteral("new_project_full_disk")); };
    Dialogs.Answer(Look);
    {
        TFileSizeLimit Full(FileBytes(Folder.File(QStringLiteral("empty.prj"))).size() / 2);
        ChooseMenu(Main->mnNew);
    }
    EXPECT_EQ(FileBytes(Target), Old);
    ASSERT_EQ(Dialogs.Shown().size(), Shown + 3) << "the file dialog, the question whether to replace it and one message";
    EXPECT_EQ(Dialogs.Shown().back().Caption, QStringLiteral("New project"));
    EXPECT_EQ(Dialogs.Shown().back().DlgType, mtError);
    EXPECT_TRUE(Dialogs.Shown().back().Text.contains(QStringLiteral("kept as it was")))
        << Dialogs.Shown().back().Text.toStdString();
    EXPECT_EQ(Data().ProjectName(), Target);
    EXPECT_TRUE(Data().tProjectInfo->Active());
    EXPECT_EQ(QDir(Folder.Path()).entryList({QStringLiteral("demo.prj.*")}, QDir::Files), QStringList{"demo.prj.lock"})
        << "only the mark that the project is open here";
}

// "New project" over a project whose save was killed half way, its journal beside it: the journal is played back
// into the old project first, so the file becomes the new project whole, never the template with pages of the
// old project written into it when it is next opened.
TEST_F(EdMainTest, ANewProjectOverAHalfSavedOneIsTheNewOneWhole)
{
    Start();
    NewProject();
    const QString Old = Folder.File(QStringLiteral("demo.prj"));
    // Pages of field rows that the save does not touch, and so are not in its journal.
    ASSERT_EQ(RunSQL(Old, QStringLiteral("UPDATE \"_ProjectInfo\" SET \"ProjectName\" = 'Old';"
                                         "INSERT INTO \"_Tables\" (\"TableName\") VALUES ('Kept');"
                                         "WITH RECURSIVE N(I) AS (SELECT 1 UNION ALL SELECT I + 1 FROM N WHERE I < 300)"
                                         " INSERT INTO \"_Fields\" (\"Id_table\", \"FieldName\")"
                                         " SELECT 1, printf('%.1000c', 'f') FROM N")),
              QString());
    const QByteArray OldBytes = FileBytes(Old);
    // The save: the pages it changes are in the journal, synced, and some of them written into the file when the
    // writer stops; the file and its journal are copied as a killed writer leaves them.
    const QString Half = Folder.File(QStringLiteral("half.prj"));
    {
        TSQLiteConnection Db(Old, TSQLiteConnection::omReadWrite, SQLiteFiles::Raise, QString());
        Db.Exec(QStringLiteral("PRAGMA cache_size = 10; BEGIN; UPDATE \"_ProjectInfo\" SET \"ProjectName\" = 'Half';"
                               "WITH RECURSIVE N(I) AS (SELECT 1 UNION ALL SELECT I + 1 FROM N WHERE I < 400)"
                               " INSERT INTO \"_Tables\" (\"TableName\", \"SQL\") SELECT 'T', printf('%.4000c', 'x') FROM N"));
        ASSERT_TRUE(QFile::copy(Old, Half));
        ASSERT_TRUE(QFile::copy(Old + QStringLiteral("-journal"), Half + QStringLiteral("-journal")));
        Db.Exec(QStringLiteral("ROLLBACK"));
    }
    ASSERT_NE(FileBytes(Half), OldBytes) << "the writer has written into the file";
    AnswerFile(Half);
    Dialogs.Answer(mrYes);  // replace it
    const size_t Shown = Dialogs.Shown().size();
    ChooseMenu(Main->mnNew);
    EXPECT_EQ(Dialogs.Shown().size(), Shown + 2) << "the file dialog and the question whether to replace it only";
    EXPECT_EQ(Data().ProjectName(), Half);
    Data().tProjectInfo->Cancel();
    Data().ConProject->Close();
    EXPECT_EQ(QueryRows(Half, QStringLiteral("PRAGMA integrity_check")), QStringList{"ok"});
    EXPECT_EQ(QueryRows(Half, QStringLiteral("SELECT \"ProjectName\", (SELECT count(*) FROM \"_Tables\")"
                                             " FROM \"_ProjectInfo\"")),
              QStringList{"~|0"});
    EXPECT_FALSE(QFileInfo::exists(Half + QStringLiteral("-journal")));

    // A writer at work on the file, its journal synced: the journal cannot be played back, and the file is kept.
    TSQLiteConnection Writer(Half, TSQLiteConnection::omReadWrite, SQLiteFiles::Raise, QString());
    Writer.Exec(QStringLiteral("PRAGMA cache_size = 10; BEGIN; UPDATE \"_ProjectInfo\" SET \"ProjectName\" = 'Busy';"
                               "WITH RECURSIVE N(I) AS (SELECT 1 UNION ALL SELECT I + 1 FROM N WHERE I < 400)"
                               " INSERT INTO \"_Tables\" (\"TableName\", \"SQL\") SELECT 'T', printf('%.4000c', 'x') FROM N"));
    const QByteArray Busy = FileBytes(Half);
    AnswerFile(Half);
    Dialogs.Answer(mrYes);  // replace it
    TScriptedDialogService::TAnswer Look;
    Look.Act = [](TForm& F) { SaveShot(F.Widget()->grab().toImage(), QStringLiteral("new_project_over_a_writer")); };
    Dialogs.Answer(Look);
    ChooseMenu(Main->mnNew);
    ASSERT_EQ(Dialogs.Shown().size(), Shown + 5) << "the file dialog, the question and one message";
    EXPECT_EQ(Dialogs.Shown().back().Caption, QStringLiteral("New project"));
    EXPECT_EQ(Dialogs.Shown().back().DlgType, mtError);
    EXPECT_TRUE(Dialogs.Shown().back().Text.contains(QStringLiteral("kept as it was")))
        << Dialogs.Shown().back().Text.toStdString();
    EXPECT_EQ(FileBytes(Half), Busy);
    Writer.Exec(QStringLiteral("ROLLBACK"));
}

// A comparison that cannot run leaves the change flags as they were.
TEST_F(EdMainTest, AFailedComparisonLeavesTheFlags)
{
    Start();
    NewProject();
    ClickTab(Main->pc, 1);
    ASSERT_EQ(Main->pc->ActivePageIndex(), 1);
    Click(Main->btCompare);
    EXPECT_FALSE(Data().ProjectField(QStringLiteral("TablesChanged"))->AsBoolean());
    EXPECT_FALSE(Data().ProjectField(QStringLiteral("QueriesChanged"))->AsBoolean());
    EXPECT_FALSE(IsDataSetEditing(Data().tProjectInfo));
}

// Compare says which database is missing before it asks anything, and the status line says it did not compare.
TEST_F(EdMainTest, CompareSaysWhichDatabaseIsMissingBeforeAnyQuestion)
{
    ASSERT_EQ(RunSQL(Folder.File(QStringLiteral("old.db")), QStringLiteral("CREATE TABLE T (X INTEGER);")), QString());
    Start();
    NewProject();
    Data().tTables->Append();
    Data().tTablesTableName->SetAsString(QStringLiteral("Typed"));
    Data().tTables->Post();  // rows that Compare would ask about
    ClickTab(Main->pc, 1);
    const auto CompareSays = [&](const QString& Text) {
        const size_t Before = Dialogs.Shown().size();
        Click(Main->btCompare);
        ASSERT_EQ(Dialogs.Shown().size(), Before + 1) << "one message, no question";
        EXPECT_EQ(Dialogs.Shown().back().Text, Text);
        EXPECT_EQ(Main->lblStatus1->Caption(), QStringLiteral("The databases were not compared."));
        EXPECT_EQ(Values(Data().tTables, QStringLiteral("TableName")), QStringList{"Typed"});
    };
    CompareSays(QStringLiteral("No OLD database chosen. No NEW database chosen. Missing model or updated database, cannot compare."));
    ClickTab(Main->pc, 0);
    AnswerFile(Folder.File(QStringLiteral("old.db")));
    Click(Main->btOpen2);
    Click(Main->btSave);
    Data().CloseDBs();
    ASSERT_TRUE(QFile::remove(Folder.File(QStringLiteral("old.db"))));
    ClickTab(Main->pc, 1);
    CompareSays(QStringLiteral("The OLD database \"%1\" does not exist. No NEW database chosen. Missing model or updated "
                               "database, cannot compare.").arg(Folder.File(QStringLiteral("old.db"))));
}

// A NEW database taken away while the project is open is named once, in the words of Compare, on the page of
// differences as by Compare; put back, the next Compare reads it afresh, whether the page was first visited with the
// file there or without it.
TEST_F(EdMainTest, ADatabaseTakenAwayIsNamedOnceAndWorksWhenPutBack)
{
    ASSERT_EQ(RunSQL(Folder.File(QStringLiteral("old.db")), QStringLiteral("CREATE TABLE T (X INTEGER);")), QString());
    ASSERT_EQ(RunSQL(Folder.File(QStringLiteral("new.db")),
                     QStringLiteral("CREATE TABLE T (X INTEGER, Y TEXT); CREATE TABLE U (X INTEGER);")),
              QString());
    const QString New = Folder.File(QStringLiteral("new.db"));
    const QString Away = Folder.File(QStringLiteral("away.db"));
    const QString Gone = QStringLiteral("The NEW database \"%1\" does not exist. ").arg(New);
    Start();
    NewProject();
    SelectDatabases(QStringLiteral("old.db"), QStringLiteral("new.db"));
    Click(Main->btSave);
    const auto TablePickList = [&] {
        for (int I = 0; I < Main->grTables->Columns()->Count(); ++I)
            if (Main->grTables->Columns()->Items(I)->FieldName() == QLatin1String("TableName"))
                return Main->grTables->Columns()->Items(I)->PickListLines();
        return QStringList {QStringLiteral("no column")};
    };
    const auto Says = [&](const std::function<void()>& Act, const QString& Caption, const QString& Text) {
        const size_t Before = Dialogs.Shown().size();
        Act();
        ASSERT_EQ(Dialogs.Shown().size(), Before + 1) << "one message";
        EXPECT_EQ(Dialogs.Shown().back().Caption, Caption);
        EXPECT_EQ(Dialogs.Shown().back().Text, Text);
    };
    const auto VisitDifferences = [&] {
        ClickTab(Main->pc, 0);
        ClickTab(Main->pc, 1);
        ASSERT_EQ(Main->pc->ActivePageIndex(), 1);
    };
    const auto ComparesWhole = [&] {
        const bool Replaces = Data().HasTableChanges();
        if (Replaces)
            Dialogs.Answer(mrYes);  // the lists of the comparison before go
        const size_t Before = Dialogs.Shown().size();
        Click(Main->btCompare);
        EXPECT_EQ(Dialogs.Shown().size(), Before + (Replaces ? 1 : 0)) << "no message";
        EXPECT_EQ(Main->lblStatus1->Caption(), QStringLiteral("Compared: 2 tables to change."));
        EXPECT_EQ(Values(Data().tTables, QStringLiteral("TableName")), (QStringList{"T", "U"}));
        EXPECT_EQ(TablePickList(), (QStringList{"T", "U"}));
    };
    for (const bool VisitedBefore : {false, true}) {
        SCOPED_TRACE(VisitedBefore ? "page visited with the file there" : "page first visited without the file");
        if (VisitedBefore)
            VisitDifferences();
        ASSERT_TRUE(QFile::rename(New, Away));
        Says(VisitDifferences, QStringLiteral("Version differences"),
             Gone + QStringLiteral("Missing model database, cannot load table list."));
        EXPECT_TRUE(TablePickList().isEmpty());
        Says([&] { Click(Main->btCompare); }, QStringLiteral("Compare"),
             Gone + QStringLiteral("Missing model or updated database, cannot compare."));
        EXPECT_EQ(Main->lblStatus1->Caption(), QStringLiteral("The databases were not compared."));
        ASSERT_TRUE(QFile::rename(Away, New));
        ComparesWhole();
    }
}

// A database that cannot be opened is said once and not kept: the one chosen before stays chosen and open, and a
// record that was not being edited is not left in edit state.
TEST_F(EdMainTest, ARefusedDatabaseIsNotKept)
{
    ASSERT_EQ(RunSQL(Folder.File(QStringLiteral("good.db")), QStringLiteral("CREATE TABLE T (X INTEGER);")), QString());
    {
        QFile Text(Folder.File(QStringLiteral("notes.db")));
        ASSERT_TRUE(Text.open(QIODevice::WriteOnly));
        Text.write("no database\n");
    }
    Start();
    NewProject();
    const auto Select = [&](const char* Name) {
        AnswerFile(Folder.File(QLatin1String(Name)));
        const size_t Before = Dialogs.Shown().size();
        Click(Main->btOpen2);
        return Dialogs.Shown().size() - Before;
    };
    EXPECT_EQ(Select("notes.db"), 2u) << "the file dialog and one message";
    EXPECT_EQ(Main->lblStatus1->Caption(), QStringLiteral("The OLD database was not changed."));
    EXPECT_EQ(Field(QStringLiteral("OldDBName")), QString());
    EXPECT_FALSE(IsDataSetEditing(Data().tProjectInfo));
    EXPECT_FALSE(Main->btSave->Enabled());

    Select("good.db");
    Click(Main->btSave);
    ASSERT_NE(Data().UpdatedDatabase(), nullptr);
    EXPECT_EQ(Select("notes.db"), 2u);
    EXPECT_EQ(Field(QStringLiteral("OldDBName")), QStringLiteral("good.db"));
    EXPECT_EQ(Main->eOldDBName->Text(), QStringLiteral("good.db"));
    EXPECT_NE(Data().UpdatedDatabase(), nullptr) << "the database chosen before is open again";
    EXPECT_FALSE(Main->btSave->Enabled());
}

// Cancel after a selection takes the selection back, and the status line goes with it: it tells the project again,
// not a database that is no longer chosen.
TEST_F(EdMainTest, CancelAfterASelectionLeavesTheStatusLineAsTheFieldsAre)
{
    ASSERT_EQ(RunSQL(Folder.File(QStringLiteral("good.db")), QStringLiteral("CREATE TABLE T (X INTEGER);")), QString());
    Start();
    NewProject();
    AnswerFile(Folder.File(QStringLiteral("good.db")));
    Click(Main->btOpen2);
    ASSERT_EQ(Main->lblStatus1->Caption(), QStringLiteral("The OLD database is \"%1\".").arg(Folder.File(QStringLiteral("good.db"))));
    Click(Main->btCancel);
    EXPECT_EQ(Field(QStringLiteral("OldDBName")), QString());
    EXPECT_EQ(Main->lblStatus1->Caption(), QStringLiteral("Project: ") + Data().ProjectName());
}

// "Read ver." over two SQLite databases reads both versions, each before its database is opened and held, and the
// status line tells them.
TEST_F(EdMainTest, ReadVersionsOfSQLiteDatabases)
{
    for (const auto& [Name, Version] : {std::pair {"old.db", "1.0"}, std::pair {"new.db", "1.1"}})
        ASSERT_EQ(RunSQL(Folder.File(QLatin1String(Name)),
                         QStringLiteral("CREATE TABLE AppVersion (Ver TEXT); INSERT INTO AppVersion VALUES ('%1');")
                             .arg(QLatin1String(Version))),
                  QString());
    Start();
    NewProject();
    SelectDatabases(QStringLiteral("old.db"), QStringLiteral("new.db"));
    Type(Main->mGetVersionSQL, QStringLiteral("SELECT Ver FROM AppVersion"));
    Click(Main->btSave);
    const size_t Before = Dialogs.Shown().size();
    Click(Main->btCheckVer);
    EXPECT_EQ(Dialogs.Shown().size(), Before) << Warnings().join(u'\n').toStdString();
    EXPECT_EQ(Field(QStringLiteral("OldVersion")), QStringLiteral("1.0"));
    EXPECT_EQ(Field(QStringLiteral("NewVersion")), QStringLiteral("1.1"));
    EXPECT_EQ(Main->lblStatus1->Caption(), QStringLiteral("Versions read: OLD \"1.0\", NEW \"1.1\"."));
    EXPECT_NE(Data().ModelDatabase(), nullptr);
    EXPECT_NE(Data().UpdatedDatabase(), nullptr);
}

// "Read ver." without a version query says which query is missing and changes no option; the empty project's page of
// differences names the database that is missing, not a folder.
TEST_F(EdMainTest, MissingInputsAreNamed)
{
    Start();
    NewProject();
    size_t Before = Dialogs.Shown().size();
    Click(Main->btCheckVer);
    ASSERT_EQ(Dialogs.Shown().size(), Before + 1);
    EXPECT_TRUE(Dialogs.Shown().back().Text.contains(QStringLiteral("\"Get version SQL\""))) << Dialogs.Shown().back().Text.toStdString();
    EXPECT_FALSE(Data().ProjectField(QStringLiteral("CheckVersion"))->AsBoolean());
    EXPECT_FALSE(IsDataSetEditing(Data().tProjectInfo));
    EXPECT_EQ(QueryRows(Data().ProjectName(), QStringLiteral("SELECT \"CheckVersion\" FROM \"_ProjectInfo\"")), QStringList{"0"});
    EXPECT_EQ(Main->lblStatus1->Caption(), QStringLiteral("The versions were not read."));

    Before = Dialogs.Shown().size();
    ClickTab(Main->pc, 1);
    ASSERT_EQ(Main->pc->ActivePageIndex(), 1);
    ASSERT_EQ(Dialogs.Shown().size(), Before + 1);
    EXPECT_TRUE(Dialogs.Shown().back().Text.startsWith(QStringLiteral("No NEW database chosen."))) << Dialogs.Shown().back().Text.toStdString();
    EXPECT_FALSE(Dialogs.Shown().back().Text.contains(Folder.Path()));
}

// Over lists that hold rows Compare asks first: No keeps every row and what was typed into it, Yes writes the lists
// anew. Over empty lists it asks nothing.
TEST_F(EdMainTest, CompareAsksBeforeItReplacesTheLists)
{
    ASSERT_EQ(RunSQL(Folder.File(QStringLiteral("db/old.db")),
                     QStringLiteral("CREATE TABLE Kept (X INTEGER); CREATE TABLE Gone (X INTEGER);")), QString());
    ASSERT_EQ(RunSQL(Folder.File(QStringLiteral("db/new.db")),
                     QStringLiteral("CREATE TABLE Kept (X INTEGER, Y TEXT); CREATE TABLE Added (X INTEGER);")), QString());
    ASSERT_NO_FATAL_FAILURE(StartOnDifferences(QStringLiteral("db/old.db"), QStringLiteral("db/new.db")));
    const QString Lists = QStringLiteral("SELECT \"TableName\", \"NewName\" FROM \"_Tables\" ORDER BY \"TableName\"");
    size_t Before = Dialogs.Shown().size();
    Click(Main->btCompare);
    EXPECT_EQ(Dialogs.Shown().size(), Before) << "nothing to lose, nothing asked";
    const QStringList Compared = QueryRows(Data().ProjectName(), Lists);
    ASSERT_EQ(Compared, (QStringList {"Added|~", "Gone|~", "Kept|~"}));

    ClickCell(Main->grTables, QStringLiteral("NewName"), 1);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F2);
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("Renamed"));
    Click(Main->findChild<TvDBMoveButton*>(QStringLiteral("btTablesPost")));
    const QStringList Typed = QueryRows(Data().ProjectName(), Lists);
    ASSERT_TRUE(Typed.join(u' ').contains(QStringLiteral("|Renamed")));

    Dialogs.Answer(mrNo);
    Before = Dialogs.Shown().size();
    Click(Main->btCompare);
    ASSERT_EQ(Dialogs.Shown().size(), Before + 1);
    EXPECT_TRUE(Dialogs.Shown().back().Text.contains(QStringLiteral("Clear all table changes")));
    EXPECT_EQ(QueryRows(Data().ProjectName(), Lists), Typed);
    EXPECT_EQ(Values(Data().tTables, QStringLiteral("NewName")).join(u' ').trimmed(), QStringLiteral("Renamed"));

    Dialogs.Answer(mrYes);
    Click(Main->btCompare);
    EXPECT_EQ(QueryRows(Data().ProjectName(), Lists), Compared);
}

// Enter and Escape, typed into each question that would throw rows away, keep the rows: "Compare" over lists with
// rows, "Clear all table changes" and "Delete record". Each question is captioned with what it is about.
TEST_F(EdMainTest, EnterAndEscapeOnADestructiveQuestionLeaveTheRows)
{
    ASSERT_EQ(RunSQL(Folder.File(QStringLiteral("db/old.db")), QStringLiteral("CREATE TABLE Gone (X INTEGER);")), QString());
    ASSERT_EQ(RunSQL(Folder.File(QStringLiteral("db/new.db")), QStringLiteral("CREATE TABLE Added (X INTEGER);")),
              QString());
    ASSERT_NO_FATAL_FAILURE(StartOnDifferences(QStringLiteral("db/old.db"), QStringLiteral("db/new.db")));
    Click(Main->btCompare);
    const QString Rows = QStringLiteral("SELECT \"TableName\" FROM \"_Tables\" ORDER BY \"TableName\"");
    const QStringList Compared = QueryRows(Data().ProjectName(), Rows);
    ASSERT_EQ(Compared, (QStringList {"Added", "Gone"}));

    const std::pair<const char*, std::function<void()>> Questions[] = {
        {"Compare", [&] { Click(Main->btCompare); }},
        {"Clear all table changes", [&] { ChooseMenu(Main->mnClearTbl); }},
        {"Delete record", [&] {
             ClickCell(Main->grTables, QStringLiteral("TableName"), 1);
             Click(Main->findChild<TvDBMoveButton*>(QStringLiteral("btTablesDelete")));
         }},
    };
    for (const auto& [Topic, Ask] : Questions) {
        for (const Qt::Key Key : {Qt::Key_Return, Qt::Key_Escape}) {
            SCOPED_TRACE(std::string(Topic) + (Key == Qt::Key_Return ? ", Enter" : ", Escape"));
            Dialogs.Answer(KeyAnswer(Key));
            const size_t Before = Dialogs.Shown().size();
            Ask();
            ASSERT_EQ(Dialogs.Shown().size(), Before + 1);
            EXPECT_EQ(Dialogs.Shown().back().DlgType, mtConfirmation);
            EXPECT_EQ(Dialogs.Shown().back().Caption, QLatin1String(Topic));
            EXPECT_EQ(QueryRows(Data().ProjectName(), Rows), Compared);
            EXPECT_EQ(Values(Data().tTables, QStringLiteral("TableName")), Compared);
        }
    }
}

// The name of the control that has the focus (of the control a focused part belongs to).
QString FocusedControl()
{
    for (const QWidget* W = QApplication::focusWidget(); W; W = W->parentWidget())
        if (const TControl* C = FindControl(W))
            return C->Name();
    return QString();
}

// Tab goes through each page's controls as they are seen, top to bottom and left to right: a group's fields, then
// the buttons beside it. From the row of tabs it comes back to the row of tabs.
TEST_F(EdMainTest, TabFollowsEachPageFromTopToBottomAndLeftToRight)
{
    Start();
    NewProject();
    const QStringList Pages[] = {
        {"pc", "eProjectName", "mProjectDescription", "btProj", "eOldDBName", "eOldDBPath", "btOpen2", "eNewDBName",
         "eNewDBPath", "btOpen1", "chRelPath", "cbCheckVersion", "mGetVersionSQL", "mUpdateVersionSQL", "eOldVersion",
         "eNewVersion", "btCheckVer"},
        {"pc", "btCompare", "grTables", "btTablesAdd", "pc2", "grFields", "btFieldsAdd"},
        {"pc", "cbRelations", "cbTables", "cbQueries", "eDir", "chUseVer", "chDelData", "chTestRun", "eUpdatedDBFile",
         "cbUserCanSelectDB", "cbLeftBackupFile", "btExport", "btReport"},
        {"pc"},
    };
    for (int Page = 0; Page < Main->pc->PageCount(); ++Page) {
        SCOPED_TRACE(Page);
        ClickTab(Main->pc, Page);
        ASSERT_EQ(Main->pc->ActivePageIndex(), Page);
        Reactivate();
        Main->pc->Widget()->findChild<QTabBar*>()->setFocus(Qt::TabFocusReason);
        ASSERT_EQ(FocusedControl(), QStringLiteral("pc"));
        QStringList Order {FocusedControl()};
        for (int I = 0; I < 40 && QApplication::focusWidget(); ++I) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            if (FocusedControl() == Order.first())
                break;
            Order << FocusedControl();
        }
        EXPECT_EQ(Order, Pages[Page]);
    }
}

// Ctrl+Tab and Ctrl+PgDn show the next page, Ctrl+Shift+Tab and Ctrl+PgUp the previous one, round the ends, from
// wherever the focus is in the window; without a project they are refused as a click on a tab is.
TEST_F(EdMainTest, ThePageKeysSwitchPages)
{
    Start();
    const auto Press = [this](Qt::Key Key, Qt::KeyboardModifiers Modifiers) {
        ASSERT_NE(QApplication::focusWidget(), nullptr);
        QTest::keyClick(QApplication::focusWidget(), Key, Modifiers);
        QApplication::processEvents();
        Reactivate();
    };
    Main->pc->Widget()->findChild<QTabBar*>()->setFocus(Qt::TabFocusReason);
    Press(Qt::Key_Tab, Qt::ControlModifier);
    EXPECT_EQ(Main->pc->ActivePageIndex(), 0);
    EXPECT_EQ(Warnings().last(), sSelectProject);

    NewProject();
    Click(Main->eProjectName);
    const struct {
        Qt::Key Key;
        Qt::KeyboardModifiers Modifiers;
        int Page;
    } Steps[] = {
        {Qt::Key_Tab, Qt::ControlModifier, 1},
        {Qt::Key_Tab, Qt::ControlModifier, 2},
        {Qt::Key_PageDown, Qt::ControlModifier, 3},
        {Qt::Key_PageDown, Qt::ControlModifier, 0},
        {Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier, 3},
        {Qt::Key_PageUp, Qt::ControlModifier, 2},
        {Qt::Key_PageUp, Qt::ControlModifier, 1},
    };
    for (const auto& S : Steps) {
        SCOPED_TRACE(S.Page);
        Press(S.Key, S.Modifiers);
        EXPECT_EQ(Main->pc->ActivePageIndex(), S.Page);
    }
    // From inside a grid of the lower pane the keys still switch the window's pages.
    Click(Main->grFields);
    ASSERT_EQ(FocusedControl(), QStringLiteral("grFields"));
    Press(Qt::Key_Tab, Qt::ControlModifier);
    EXPECT_EQ(Main->pc->ActivePageIndex(), 2);
    EXPECT_EQ(Main->pc2->ActivePageIndex(), 0);
}

// The project commands look for projects first and "New project" gives a name typed without an extension the
// projects' one; selecting a database keeps the databases' filter.
TEST_F(EdMainTest, ProjectDialogsAreForProjects)
{
    const QString sProjects = QStringLiteral("Project (*.prj)|*.prj|All files (*.*)|*.*");
    const auto LastFileDialog = [this] {
        for (auto It = Dialogs.Shown().rbegin(); It != Dialogs.Shown().rend(); ++It)
            if (It->Kind == TScriptedDialogService::dkFile)
                return It->File;
        return TFileDialogRequest();
    };
    Start();
    AnswerFile(Folder.File(QStringLiteral("second")));
    ChooseMenu(Main->mnNew);
    EXPECT_TRUE(LastFileDialog().Save);
    EXPECT_EQ(LastFileDialog().Title, QStringLiteral("New project"));
    EXPECT_EQ(LastFileDialog().Filter, sProjects);
    EXPECT_EQ(Data().ProjectName(), Folder.File(QStringLiteral("second.prj")));
    EXPECT_TRUE(QFileInfo::exists(Folder.File(QStringLiteral("second.prj"))));
    EXPECT_FALSE(QFileInfo::exists(Folder.File(QStringLiteral("second"))));
    Click(Main->btSave);

    // The database dialogs offer every database the program reads first, then the catalogue's filters.
    for (TControl* Button : {static_cast<TControl*>(Main->btOpen1), static_cast<TControl*>(Main->btOpen2)}) {
        Dialogs.Answer(mrCancel);
        Click(Button);
        EXPECT_EQ(LastFileDialog().Title, Button->Hint());
        EXPECT_EQ(LastFileDialog().Filter,
                  QStringLiteral("Databases (*.mdb *.accdb *.db *.sqlite *.sqlite3)|*.mdb;*.accdb;*.db;*.sqlite;*.sqlite3|"
                                 "Database MS Access (*.mdb)|*.mdb|All files (*.*)|*.*"));
        EXPECT_EQ(LastFileDialog().FilterIndex, 1);
    }
    EXPECT_EQ(LastFileDialog().Title, QStringLiteral("Select old version database"));
    Dialogs.Answer(mrCancel);
    ChooseMenu(Main->mnOpen);
    EXPECT_FALSE(LastFileDialog().Save);
    EXPECT_EQ(LastFileDialog().Title, QStringLiteral("Open project"));
    EXPECT_EQ(LastFileDialog().Filter, sProjects);
    EXPECT_EQ(LastFileDialog().FilterIndex, 1);
}

// A SQLite database has no password: selecting one asks for none (and keeps none chosen for an Access database
// before it); an Access database is asked for its password. "Delete table data" follows the model: greyed with its
// reason for an Access model, the user's choice again for a SQLite one.
TEST_F(EdMainTest, OnlyAnAccessDatabaseIsAskedForAPasswordAndKeepsItsRows)
{
    const QString Sqlite = Folder.File(QStringLiteral("db/new.db"));
    ASSERT_EQ(RunSQL(Sqlite, QStringLiteral("CREATE TABLE T (X INTEGER);")), QString());
    const QString Access = Folder.File(QStringLiteral("db/NewApp.mdb"));
    ASSERT_TRUE(QFile::copy(FixturePath(QStringLiteral("access/pair1/NewApp.mdb")), Access));
    Start();
    NewProject();
    const auto Select = [&](const QString& File, bool Asked) {
        const size_t Before = Dialogs.Shown().size();
        AnswerFile(File);
        if (Asked)
            Dialogs.Answer(mrOk);  // an empty password
        Click(Main->btOpen1);
        QStringList Shown;
        for (size_t I = Before; I < Dialogs.Shown().size(); ++I)
            Shown << (Dialogs.Shown()[I].Kind == TScriptedDialogService::dkFile ? QStringLiteral("file")
                                                                                 : Dialogs.Shown()[I].Text.trimmed());
        return Shown;
    };
    EXPECT_EQ(Select(Access, true), (QStringList {"file", "Input database password:"}));
    Click(Main->btSave);
    ClickTab(Main->pc, 2);
    ASSERT_EQ(Main->pc->ActivePageIndex(), 2);
    EXPECT_FALSE(Main->chDelData->Enabled());
    EXPECT_FALSE(Main->chDelData->Checked());
    EXPECT_FALSE(Main->chDelData->Hint().isEmpty());

    ClickTab(Main->pc, 0);
    Data().tProjectInfo->Edit();
    Data().ProjectField(QStringLiteral("NewPassword"))->SetAsString(CodeStr(QStringLiteral("old secret")));
    EXPECT_EQ(Select(Sqlite, false), QStringList {"file"}) << "no password question for a SQLite file";
    EXPECT_EQ(Field(QStringLiteral("NewPassword")), QString());
    EXPECT_NE(Data().ModelDatabase(), nullptr);
    Click(Main->btSave);
    ClickTab(Main->pc, 2);
    EXPECT_TRUE(Main->chDelData->Enabled());
    EXPECT_TRUE(Main->chDelData->Checked());
    EXPECT_TRUE(Main->chDelData->Hint().isEmpty());
}

// Each file dialog starts empty or with a file of its own kind, in that file's folder: the project dialogs beside the
// open project (the documents folder without one), a database dialog with the database chosen before, never with
// the name of a project.
TEST_F(EdMainTest, FileDialogsStartWhereTheirFilesAre)
{
    const auto LastFileDialog = [this] {
        for (auto It = Dialogs.Shown().rbegin(); It != Dialogs.Shown().rend(); ++It)
            if (It->Kind == TScriptedDialogService::dkFile)
                return It->File;
        return TFileDialogRequest();
    };
    const QString Documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    QTemporaryDir Work;
    const QString Projects = Work.path() + QStringLiteral("/projects");
    const QString Databases = Work.path() + QStringLiteral("/databases");
    QDir().mkpath(Projects);
    QDir().mkpath(Databases);
    for (const char* Name : {"old.db", "new.db"})
        ASSERT_EQ(RunSQL(Databases + u'/' + QLatin1String(Name), QStringLiteral("CREATE TABLE T (X INTEGER);")), QString());
    Start();
    struct TCase {
        const char* Command;
        std::function<void()> Run;
        QString Folder;
        QString File;
    };
    const auto Check = [&](const TCase& C) {
        SCOPED_TRACE(C.Command);
        Dialogs.Answer(mrCancel);
        C.Run();
        EXPECT_EQ(QDir(LastFileDialog().InitialDir).absolutePath(), QDir(C.Folder).absolutePath());
        EXPECT_EQ(LastFileDialog().FileName, C.File);
    };
    Check({"Open project without one", [&] { ChooseMenu(Main->mnOpen); }, Documents, QString()});
    Check({"New project without one", [&] { ChooseMenu(Main->mnNew); }, Documents, QString()});

    AnswerFile(Projects + QStringLiteral("/first.prj"));
    ChooseMenu(Main->mnNew);
    Click(Main->btSave);
    AnswerFile(Projects + QStringLiteral("/first.prj"));
    ChooseMenu(Main->mnOpen);
    ASSERT_EQ(Data().ProjectName(), Projects + QStringLiteral("/first.prj"));
    Check({"Open project", [&] { ChooseMenu(Main->mnOpen); }, Projects, QString()});
    Check({"New project", [&] { ChooseMenu(Main->mnNew); }, Projects, QString()});
    Check({"Select OLD, none chosen", [&] { Click(Main->btOpen2); }, Projects, QString()});

    AnswerFile(Databases + QStringLiteral("/old.db"));
    Click(Main->btOpen2);
    ASSERT_EQ(Data().ProjectField(QStringLiteral("OldDBName"))->AsString(), QStringLiteral("old.db"));
    Check({"Select OLD", [&] { Click(Main->btOpen2); }, Databases, QStringLiteral("old.db")});
    Check({"Select NEW, none chosen", [&] { Click(Main->btOpen1); }, Databases, QString()});
    Check({"Open project after a database", [&] { ChooseMenu(Main->mnOpen); }, Projects, QString()});
}

// The program's template of new projects never becomes a project: "Open project" refuses it, "New project" does not
// write over it, and every later new project starts from the empty template.
TEST_F(EdMainTest, TheTemplateCannotBecomeAProject)
{
    const QString Template = Folder.File(QStringLiteral("empty.prj"));
    const QByteArray Empty = FileBytes(Template);
    Start();
    NewProject();
    const QString Open = Data().ProjectName();
    for (TMenuItem* Command : {Main->mnOpen, Main->mnNew}) {
        SCOPED_TRACE(Command->Name().toStdString());
        const size_t Before = Dialogs.Shown().size();
        AnswerFile(Template);
        ChooseMenu(Command);
        ASSERT_EQ(Dialogs.Shown().size(), Before + 2) << "the file dialog and one message";
        EXPECT_TRUE(Dialogs.Shown().back().Text.contains(QStringLiteral("template of new projects")))
            << Dialogs.Shown().back().Text.toStdString();
        EXPECT_EQ(Data().ProjectName(), Open);
        EXPECT_EQ(FileBytes(Template), Empty);
    }
    // However it comes, as the last project or dropped, the data module refuses it.
    EXPECT_FALSE(Data().OpenProject(Template));
    EXPECT_EQ(Data().ProjectName(), Open);
    EXPECT_EQ(FileBytes(Template), Empty);
    EXPECT_FALSE(QFileInfo::exists(Template + QStringLiteral(".lock")));
}

// Opening a file that is no project, by the menu or by a drop, says so once and leaves the open project open.
TEST_F(EdMainTest, AFileThatIsNoProjectKeepsTheOpenOne)
{
    const QString Text = Folder.File(QStringLiteral("notes.prj"));
    {
        QFile F(Text);
        ASSERT_TRUE(F.open(QIODevice::WriteOnly));
        F.write("not a project\n");
    }
    const QString Database = Folder.File(QStringLiteral("plain.db"));
    ASSERT_EQ(RunSQL(Database, QStringLiteral("CREATE TABLE T (X INTEGER);")), QString());
    Start();
    NewProject();
    const QString Open = Data().ProjectName();
    for (const QString& File : {Text, Database}) {
        SCOPED_TRACE(File.toStdString());
        const size_t Before = Dialogs.Shown().size();
        AnswerFile(File);
        ChooseMenu(Main->mnOpen);
        ASSERT_EQ(Dialogs.Shown().size(), Before + 2) << "the file dialog and one message";
        EXPECT_TRUE(Dialogs.Shown().back().Text.contains(File)) << Dialogs.Shown().back().Text.toStdString();
        EXPECT_EQ(Data().ProjectName(), Open);
        EXPECT_TRUE(Data().tProjectInfo->Active());
        EXPECT_EQ(Main->eProjectName->Text(), QStringLiteral("Demo"));
        EXPECT_EQ(Main->lblStatus1->Caption(), QStringLiteral("Project: ") + Open);
        EXPECT_TRUE(Main->btOpen1->Enabled());
    }
}

// A report that was written says so and where, in the status bar and in one information message; a viewer that
// cannot be started is said plainly, without an error.
TEST_F(EdMainTest, AWrittenReportSaysWhere)
{
    const QString Report = Folder.File(QStringLiteral("UpdateReport.rtf"));
    Start();
    NewProject();
    ClickTab(Main->pc, 2);
    for (const bool Viewer : {true, false}) {
        SCOPED_TRACE(Viewer ? "with a viewer" : "without a viewer");
        Shell.SetSucceeds(Viewer);
        const size_t Before = Dialogs.Shown().size();
        Click(Main->btReport);
        ASSERT_EQ(Dialogs.Shown().size(), Before + 1);
        const auto& Message = Dialogs.Shown().back();
        EXPECT_EQ(Message.ClassName, QStringLiteral("TvDlgForm"));
        EXPECT_EQ(Message.Caption, QStringLiteral("Create update report"));
        EXPECT_EQ(Message.DlgType, mtInformation);
        EXPECT_TRUE(Message.Text.contains(Report)) << Message.Text.toStdString();
        EXPECT_EQ(Message.Text.contains(QStringLiteral("No program could be started to show it.")), !Viewer);
        EXPECT_EQ(Main->lblStatus1->Caption(), QStringLiteral("Update report written to \"%1\".").arg(Report));
        EXPECT_EQ(Shell.Requests().back().Target, Report);
    }
}

// What is wrong with the layout of Container's visible controls, as lines: a control that reaches out of its
// container, two that cover each other, a button whose caption does not fit beside its image.
QStringList LayoutFaults(const TWinControl* Container)
{
    QStringList Faults;
    std::vector<const TControl*> Shown;
    for (int I = 0; I < Container->ControlCount(); ++I)
        if (Container->Controls(I)->Visible())
            Shown.push_back(Container->Controls(I));
    const TRect Area = Rect(0, 0, Container->Width(), Container->Height());
    for (size_t A = 0; A < Shown.size(); ++A) {
        const TRect R = Shown[A]->BoundsRect();
        if (R.Left < Area.Left || R.Top < Area.Top || R.Right > Area.Right || R.Bottom > Area.Bottom)
            Faults << Shown[A]->Name() + QStringLiteral(" reaches out of ") + Container->Name();
        for (size_t B = A + 1; B < Shown.size(); ++B)
            if (ToQRect(R).intersects(ToQRect(Shown[B]->BoundsRect())))
                Faults << Shown[A]->Name() + QStringLiteral(" covers ") + Shown[B]->Name();
        if (const auto* Button = qobject_cast<const TButton*>(Shown[A])) {
            const int Image = Button->Images() ? Button->ImageMargins()->Left() + Button->Images()->Width() : 0;
            const int Text = Button->Widget()->fontMetrics().horizontalAdvance(QString(Button->Caption()).remove(u'&'));
            // Some room on either side of the caption, as a button's frame needs.
            if (Image + Text + 2 * 8 > Button->Width())
                Faults << QStringLiteral("the caption of ") + Button->Name() + QStringLiteral(" does not fit");
        }
        if (const auto* Inner = qobject_cast<const TWinControl*>(Shown[A]))
            Faults << LayoutFaults(Inner);
    }
    return Faults;
}

// At the smallest size and maximized on a large desktop the database fields keep their proportions (the file name a
// third of its group, the folder the rest) and the version SQL memos take the height the window gives their group,
// with the version fields below them.
TEST_F(EdMainTest, TheFieldsKeepTheirProportionsAndTheSQLGrowsWithTheWindow)
{
    Start();
    NewProject();
    const auto Bottom = [](const TControl* C) { return C->Top() + C->Height(); };
    int SmallMemo = 0;
    for (const QSize Size : {QSize(540, 550), QSize(1280, 900)}) {
        SCOPED_TRACE(Size.width());
        Main->Widget()->resize(Size);
        QApplication::processEvents();
        ASSERT_EQ(Main->Widget()->size(), Size);
        for (const auto& [Name, Path] : {std::pair {Main->eOldDBName, Main->eOldDBPath},
                                         std::pair {Main->eNewDBName, Main->eNewDBPath}}) {
            const int Inner = Path->Left() + Path->Width() - Name->Left();
            EXPECT_NEAR(Name->Width(), Inner / 3, 8) << "the name takes a third";
            EXPECT_GT(Path->Left(), Name->Left() + Name->Width()) << "the folder starts after the name";
        }
        for (const auto& [Memo, Version] : {std::pair {Main->mGetVersionSQL, Main->eOldVersion},
                                            std::pair {Main->mUpdateVersionSQL, Main->eNewVersion}}) {
            EXPECT_LT(Bottom(Memo), Version->Top()) << "the version field stays below its memo";
            EXPECT_GE(Version->Top() - Bottom(Memo), 2);
            EXPECT_LE(Version->Top() - Bottom(Memo), 8);
            EXPECT_GE(Main->vGroupBox1->ClientHeight() - Bottom(Version), 4);
            EXPECT_LE(Main->vGroupBox1->ClientHeight() - Bottom(Version), 12) << "at the bottom of its group";
        }
        if (Size.width() == 540)
            SmallMemo = Main->mGetVersionSQL->Height();
        else
            EXPECT_GE(Main->mGetVersionSQL->Height(), SmallMemo + 300) << "the memos grow with the window";
        for (int Page = 0; Page < Main->pc->PageCount(); ++Page) {
            ClickTab(Main->pc, Page);
            SaveShot(Main->Widget()->grab().toImage(),
                     QStringLiteral("edmain_%1_page%2").arg(Size.width() == 540 ? "smallest" : "maximized").arg(Page));
        }
        ClickTab(Main->pc, 0);
    }
}

// At its smallest the window keeps every page in order: nothing covers anything, nothing is cut off, every
// button's caption fits, every tab shows. The window system cannot make it smaller, also when it was larger.
TEST_F(EdMainTest, AtItsSmallestNothingOverlaps)
{
    {
        QFile F(Settings());
        ASSERT_TRUE(F.open(QIODevice::WriteOnly));
        F.write("[EdMain_XY]\nLeft=10\nTop=10\nRight=1010\nBottom=810\n");
    }
    Start();
    NewProject();
    Main->Widget()->resize(400, 400);
    QApplication::processEvents();
    EXPECT_EQ(Main->Widget()->size(), QSize(540, 550));
    EXPECT_EQ(Main->Widget()->minimumSize(), QSize(540, 550));
    const auto* Tabs = Main->pc->Widget()->findChild<QTabBar*>();
    EXPECT_LE(Tabs->tabRect(Tabs->count() - 1).right(), Tabs->width());
    for (int Tab = 0; Tab < Tabs->count(); ++Tab)
        EXPECT_GT(Tabs->tabRect(Tab).width(), Tabs->fontMetrics().horizontalAdvance(Tabs->tabText(Tab))) << Tab;
    for (int Page = 0; Page < Main->pc->PageCount(); ++Page) {
        ClickTab(Main->pc, Page);
        ASSERT_EQ(Main->pc->ActivePageIndex(), Page);
        SaveShot(Main->Widget()->grab().toImage(), QStringLiteral("edmain_smallest_page%1").arg(Page));
        EXPECT_EQ(LayoutFaults(Main->pc->ActivePage()), QStringList()) << "page " << Page;
    }
}

// The SQL of a table row is edited in a dialog over the window; cancelled, it leaves the row as it was, so that
// closing the window asks nothing.
TEST_F(EdMainTest, TheSQLEditorOpensOverTheWindowAndCancelLeavesNoEdit)
{
    Start();
    NewProject();
    Data().tTables->Append();
    Data().tTablesTableName->SetAsString(QStringLiteral("Customers"));
    Data().tTables->Post();
    ClickTab(Main->pc, 1);
    ASSERT_EQ(Main->pc->ActivePageIndex(), 1);
    QRect Editor;
    TScriptedDialogService::TAnswer A;
    A.Result = mrCancel;
    A.Act = [&](TForm& F) {
        Editor = F.Widget()->frameGeometry();
        QTest::keyClicks(static_cast<TvDBGridMemoForm&>(F).Memo->Widget(), QStringLiteral("UPDATE Customers SET X = 1"));
    };
    Main->grTables->SetSelectedField(Data().tTables->FieldByName(QStringLiteral("SQL")));
    const size_t Before = Dialogs.Shown().size();
    Dialogs.Answer(A);
    QTest::keyClick(Main->grTables->Widget(), Qt::Key_Return);
    QApplication::processEvents();
    ASSERT_EQ(Dialogs.Shown().size(), Before + 1);
    EXPECT_EQ(Dialogs.Shown().back().ClassName, QStringLiteral("TvDBGridMemoForm"));
    EXPECT_LE((Editor.center() - Main->Widget()->frameGeometry().center()).manhattanLength(), 10);
    EXPECT_FALSE(IsDataSetEditing(Data().tTables));
    EXPECT_TRUE(CloseWindow());
    EXPECT_EQ(Dialogs.Shown().size(), Before + 1) << "closing asked about nothing";
}

// Focus passing through the project's memos starts no edit: Save stays off and closing asks nothing.
TEST_F(EdMainTest, TabThroughTheMemosLeavesSaveOff)
{
    Start();
    NewProject();
    ASSERT_FALSE(Main->btSave->Enabled());
    for (TControl* Memo : {static_cast<TControl*>(Main->mProjectDescription), static_cast<TControl*>(Main->mGetVersionSQL),
                           static_cast<TControl*>(Main->mUpdateVersionSQL)}) {
        Click(Memo);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QApplication::processEvents();
        EXPECT_NE(QApplication::focusWidget(), Memo->Widget()) << Memo->Name().toStdString();
        EXPECT_FALSE(Main->btSave->Enabled()) << Memo->Name().toStdString();
    }
    const size_t Before = Dialogs.Shown().size();
    EXPECT_TRUE(CloseWindow());
    EXPECT_EQ(Dialogs.Shown().size(), Before) << "closing asked about nothing";
}

// The project description's memo shows two lines whole.
TEST_F(EdMainTest, TheDescriptionShowsTwoWholeLines)
{
    Start();
    NewProject();
    Type(Main->mProjectDescription, QStringLiteral("First line"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("Second line"));
    QApplication::processEvents();
    auto* Editor = qobject_cast<QPlainTextEdit*>(Main->mProjectDescription->Widget());
    ASSERT_NE(Editor, nullptr);
    ASSERT_EQ(Editor->document()->blockCount(), 2);
    Editor->verticalScrollBar()->setValue(0);
    QTextCursor End(Editor->document());
    End.movePosition(QTextCursor::End);
    EXPECT_LT(Editor->cursorRect(End).bottom(), Editor->viewport()->height());
    EXPECT_EQ(Editor->verticalScrollBar()->maximum(), 0);
}

} // namespace

// The embedded default of a first start: the demo project that `make run` prepares opens, and Compare, Export
// and Report work on it at once. A settings file that exists is left alone.
TEST_F(EdMainTest, TheDemoProjectWorksAtOnce)
{
    QDir().mkpath(Folder.File(QStringLiteral("demo")));
    for (const char* Db : {"demo/OldDemo.db", "demo/NewDemo.db"})
        ASSERT_TRUE(QFile::copy(BinPath(QLatin1String(Db)), Folder.File(QLatin1String(Db))));
    const QString Script = FixturePath(QStringLiteral("../../scripts/demo.sh"));
    const QString SettingsName = QFileInfo(Settings()).fileName();
    ASSERT_EQ(QProcess::execute(QStringLiteral("bash"), {Script, Folder.Path(), SettingsName}), 0);
    ASSERT_TRUE(QFileInfo::exists(Settings()));
    const QByteArray Written = FileBytes(Settings());
    ASSERT_EQ(QProcess::execute(QStringLiteral("bash"), {Script, Folder.Path(), SettingsName}), 0);
    EXPECT_EQ(FileBytes(Settings()), Written);

    Start();
    EXPECT_EQ(Data().ProjectName(), QDir(Folder.Path()).absoluteFilePath(QStringLiteral("demo/demo.prj")));
    EXPECT_EQ(Main->eProjectName->Text(), QStringLiteral("Demo"));
    ClickTab(Main->pc, 1);
    Click(Main->btCompare);
    EXPECT_EQ(Values(Data().tTables, QStringLiteral("TableName")),
              (QStringList{"Customers", "Orders", "Products", "Notes"}));
    ClickTab(Main->pc, 2);
    Click(Main->btExport);
    EXPECT_TRUE(QFileInfo::exists(Folder.File(QStringLiteral("Demo/update_v1.0.model"))));
    EXPECT_EQ(QueryRows(Folder.File(QStringLiteral("Demo/update_v1.0.model")), QStringLiteral("SELECT count(*) FROM Customers")),
              QStringList{"0"});
    Click(Main->btReport);
    EXPECT_TRUE(QString::fromLatin1(FileBytes(Folder.File(QStringLiteral("UpdateReport.rtf")))).contains("Products"));
}

// The tables grid's sort mark and its rows agree: after Compare, after opening the project and after a restart.
TEST_F(EdMainTest, TheSortMarkAndTheRowsAgree)
{
    QDir().mkpath(Folder.File(QStringLiteral("demo")));
    for (const char* Db : {"demo/OldDemo.db", "demo/NewDemo.db"})
        ASSERT_TRUE(QFile::copy(BinPath(QLatin1String(Db)), Folder.File(QLatin1String(Db))));
    {
        QFile F(Settings());
        ASSERT_TRUE(F.open(QIODevice::WriteOnly));
        F.write("[EdMain.grTables]\nSortField=TableName\nSortDesc=0\n");
    }
    const QStringList Sorted {"Customers", "Notes", "Orders", "Products"};
    ASSERT_NO_FATAL_FAILURE(StartOnDifferences(QStringLiteral("demo/OldDemo.db"), QStringLiteral("demo/NewDemo.db")));
    Click(Main->btCompare);
    EXPECT_EQ(Main->grTables->SortFieldName(), QStringLiteral("TableName"));
    EXPECT_EQ(Values(Data().tTables, QStringLiteral("TableName")), Sorted) << "after Compare";
    EXPECT_EQ(Main->lblStatus1->Caption(), QStringLiteral("Compared: 4 tables to change."));
    EXPECT_EQ(Data().tTablesTableName->AsString(), Sorted.first()) << "the first row shown is current";

    AnswerFile(Data().ProjectName());
    ChooseMenu(Main->mnOpen);
    EXPECT_EQ(Values(Data().tTables, QStringLiteral("TableName")), Sorted) << "after opening the project";
    Restart();
    EXPECT_EQ(Main->grTables->SortFieldName(), QStringLiteral("TableName"));
    EXPECT_EQ(Values(Data().tTables, QStringLiteral("TableName")), Sorted) << "after a restart";
}

// The table list keeps its current row on the row of the grid it was shown on: across Post, the report, the export
// and a restart.
TEST_F(EdMainTest, TheTableListKeepsItsPlace)
{
    QDir().mkpath(Folder.File(QStringLiteral("demo")));
    for (const char* Db : {"demo/OldDemo.db", "demo/NewDemo.db"})
        ASSERT_TRUE(QFile::copy(BinPath(QLatin1String(Db)), Folder.File(QLatin1String(Db))));
    const QString Project = Folder.NewProject(QStringLiteral("many.prj"));
    QString SQL = QStringLiteral("UPDATE \"_ProjectInfo\" SET \"ProjectName\" = 'Many', \"NewDBName\" = 'NewDemo.db', "
                                 "\"NewDBPath\" = 'demo/', \"OldDBName\" = 'OldDemo.db', \"OldDBPath\" = 'demo/';");
    for (int I = 1; I <= 60; ++I)
        SQL += QStringLiteral("INSERT INTO \"_Tables\" (\"Order\", \"TableName\") VALUES (%1, 'Table%2');").arg(I * 10).arg(I, 2, 10, QLatin1Char('0'));
    ASSERT_EQ(RunSQL(Project, SQL), QString());
    {
        QFile F(Settings());
        ASSERT_TRUE(F.open(QIODevice::WriteOnly));
        F.write(QStringLiteral("[EdMain]\nLastProject=%1\n").arg(Project).toUtf8());
    }
    Start();
    ClickTab(Main->pc, 1);
    ClickCell(Main->grTables, QStringLiteral("TableName"), 1);
    for (const Qt::Key Key : {Qt::Key_PageDown, Qt::Key_PageDown, Qt::Key_Up, Qt::Key_Up, Qt::Key_Up})
        QTest::keyClick(Main->grTables->Widget(), Key);
    QApplication::processEvents();
    const QString Current = Data().tTablesTableName->AsString();
    const int Row = Main->grTables->Row();
    const int Top = Main->grTables->DataLink()->FirstRecord();
    ASSERT_GT(Top, 0) << "the list is scrolled";
    ASSERT_GT(Row, 1);
    ASSERT_LT(Row, Main->grTables->VisibleRowCount()) << "the current row is not the last one shown";
    const auto ExpectKept = [&](const char* After) {
        EXPECT_EQ(Data().tTablesTableName->AsString(), Current) << After;
        EXPECT_EQ(Main->grTables->DataLink()->FirstRecord(), Top) << After;
        EXPECT_EQ(Main->grTables->Row(), Row) << After;
    };

    ClickCell(Main->grTables, QStringLiteral("NewName"), Row);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F2);
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("Renamed"));
    Click(Main->findChild<TvDBMoveButton*>(QStringLiteral("btTablesPost")));
    ASSERT_EQ(Data().tTables->FieldByName(QStringLiteral("NewName"))->AsString(), QStringLiteral("Renamed"));
    ExpectKept("Post");

    ClickTab(Main->pc, 2);
    Click(Main->btReport);
    Click(Main->btExport);
    ClickTab(Main->pc, 1);
    ExpectKept("the report and the export");

    Restart();
    ClickTab(Main->pc, 1);
    ExpectKept("a restart");
}

// Files dropped on a group select what that group shows; the version group selects the NEW database with the file
// dropped on itself, never with one dropped earlier on another group.
TEST_F(EdMainTest, DroppedFilesSelectWhatTheirGroupShows)
{
    for (const char* Name : {"a.db", "b.db", "c.db"})
        ASSERT_EQ(RunSQL(Folder.File(QLatin1String(Name)), QStringLiteral("CREATE TABLE T (X INTEGER);")), QString());
    Start();
    NewProject();
    const auto Drop = [&](TControl* Group, const QString& File) {
        QMimeData Mime;
        Mime.setUrls({QUrl::fromLocalFile(File)});
        const QPoint At = Group->Widget()->rect().center();
        QDragEnterEvent Enter(At, Qt::CopyAction, &Mime, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(Group->Widget(), &Enter);
        ASSERT_TRUE(Enter.isAccepted());
        QDropEvent DropEvent(At, Qt::CopyAction, &Mime, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(Group->Widget(), &DropEvent);
        QApplication::processEvents();
    };
    Drop(Main->gbfUpd, Folder.File(QStringLiteral("a.db")));
    EXPECT_EQ(Field(QStringLiteral("OldDBName")), QStringLiteral("a.db"));
    Drop(Main->gbfMod, Folder.File(QStringLiteral("b.db")));
    EXPECT_EQ(Field(QStringLiteral("NewDBName")), QStringLiteral("b.db"));
    Drop(Main->vGroupBox1, Folder.File(QStringLiteral("c.db")));
    EXPECT_EQ(Field(QStringLiteral("NewDBName")), QStringLiteral("c.db"));
    EXPECT_EQ(Field(QStringLiteral("OldDBName")), QStringLiteral("a.db"));
}

// A handler that fails says so once and leaves the project as it was: a report without its template, a close
// whose save is refused.
TEST_F(EdMainTest, AFailingHandlerShowsOneMessageAndKeepsTheProject)
{
    Application->ErrorMessageHook = EdShowApplicationError;  // as the program shows such failures
    Start();
    NewProject();
    QFile::remove(Folder.File(QStringLiteral("UpdateReport_template.rtf")));
    ClickTab(Main->pc, 2);
    size_t Before = Dialogs.Shown().size();
    Click(Main->btReport);
    EXPECT_EQ(Dialogs.Shown().size(), Before + 1);
    EXPECT_TRUE(Dialogs.Shown().back().Text.contains(QStringLiteral("UpdateReport_template.rtf"))) << Dialogs.Shown().back().Text.toStdString();
    EXPECT_EQ(Dialogs.Shown().back().ClassName, QStringLiteral("TvDlgForm")) << "the program's one message box";
    EXPECT_FALSE(QFileInfo::exists(Folder.File(QStringLiteral("UpdateReport.rtf"))));
    EXPECT_EQ(Main->lblStatus1->Caption(), QStringLiteral("No update report was written."));
    EXPECT_TRUE(Shell.Requests().empty());
    EXPECT_TRUE(Data().tProjectInfo->Active());

    // Another program holds the project file locked: saving on closing fails and the window stays with the edit.
    ClickTab(Main->pc, 0);
    Type(Main->eProjectName, QStringLiteral("Renamed"));
    {
        TSQLiteConnection Lock(Data().ProjectName(), TSQLiteConnection::omReadWrite, SQLiteFiles::Raise, QString());
        Lock.Exec(QStringLiteral("BEGIN EXCLUSIVE"));
        Before = Dialogs.Shown().size();
        Dialogs.Answer(mrYes);
        EXPECT_FALSE(CloseWindow());
        Lock.ExecQuietly("ROLLBACK");
    }
    EXPECT_EQ(Dialogs.Shown().size(), Before + 2) << "the question and one message";
    EXPECT_TRUE(Dialogs.Shown().back().Text.contains(QStringLiteral("locked"))) << Dialogs.Shown().back().Text.toStdString();
    EXPECT_TRUE(IsDataSetEditing(Data().tProjectInfo));
    EXPECT_EQ(Main->eProjectName->Text(), QStringLiteral("Renamed"));
    Dialogs.Answer(mrNo);
    EXPECT_TRUE(CloseWindow());
}

// A project whose file goes away while it is open (the process of the share it lies on ends) is told once, in
// words that say the file cannot be reached and with the system's reason: switching windows does not ask the file
// again, and the title and the status line keep the reason. What was typed before stays in its field, and each Save
// says why it cannot save. Another project opens, and the window closes.
TEST_F(EdMainTest, AProjectWhoseFileGoesAwayIsToldOnceAndStaysOpenReadOnly)
{
    const QString sGone = QStringLiteral("Transport endpoint is not connected");
    const QStringList Shares {Folder.File(QStringLiteral("share1/")), Folder.File(QStringLiteral("share2/"))};
    const QStringList Mounts {Folder.File(QStringLiteral("mount1/")), Folder.File(QStringLiteral("mount2/"))};
    for (int I = 0; I < 2; ++I) {
        QDir().mkpath(Mounts[I]);
        QDir().mkpath(Shares[I]);
        ASSERT_TRUE(QFile::copy(Folder.File(QStringLiteral("empty.prj")), Shares[I] + QStringLiteral("away.prj")));
    }
    const QString Other = Folder.NewProject(QStringLiteral("other.prj"));
    TFuseMount Fuse[2];
    const auto Prepare = [&] { return EnterMountNamespace() && Fuse[0].Mount(Shares[0], Mounts[0]) && Fuse[1].Mount(Shares[1], Mounts[1]); };
    const TChildResult Result = RunInChild(Prepare, [&] {
        QWidget Elsewhere;
        Elsewhere.setGeometry(900, 0, 100, 100);
        Elsewhere.show();
        const auto SwitchBack = [&] {
            Elsewhere.activateWindow();
            ASSERT_TRUE(QTest::qWaitForWindowActive(&Elsewhere));
            Reactivate();
            // A box that opened took the activation; its closing hands it back, as the window system does.
            if (!Main->Widget()->isActiveWindow())
                Reactivate();
        };
        Dialogs.Observe = [](TForm& Form) {
            if (Form.Caption() == QStringLiteral("Project file"))
                SaveShot(Form.Widget()->grab().toImage(), QStringLiteral("project_unreachable"));
        };
        Start();
        const QString Away = Mounts[0] + QStringLiteral("away.prj");
        AnswerFile(Away);
        ChooseMenu(Main->mnOpen);
        ASSERT_EQ(Data().ProjectName(), Away);
        ASSERT_FALSE(Data().ProjectReadOnly());
        Fuse[0].End();
        for (int I = 0; I < 4; ++I)
            SwitchBack();
        ASSERT_EQ(Errors().size(), 1) << Errors().join(u'\n').toStdString();
        EXPECT_TRUE(Errors()[0].startsWith(QStringLiteral("Project file: The project file \"%1\" cannot be reached: %2.")
                                               .arg(Away, sGone)))
            << Errors()[0].toStdString();
        const QString Note = QStringLiteral("(read-only: the file cannot be reached: %1)").arg(sGone);
        EXPECT_EQ(Main->Widget()->windowTitle(), QStringLiteral("Generate Access DB update - away.prj ") + Note);
        EXPECT_EQ(Main->lblStatus1->Caption(), QStringLiteral("Project: ") + Away + u' ' + Note);
        EXPECT_FALSE(Main->btCompare->Enabled());

        // Another project opens in its place.
        AnswerFile(Other);
        ChooseMenu(Main->mnOpen);
        EXPECT_EQ(Data().ProjectName(), Other);
        EXPECT_FALSE(Data().ProjectReadOnly());
        EXPECT_EQ(Errors().size(), 1);

        // An edit typed before the file went away stays; each Save says why it cannot save.
        const QString Typed = Mounts[1] + QStringLiteral("away.prj");
        AnswerFile(Typed);
        ChooseMenu(Main->mnOpen);
        ASSERT_EQ(Data().ProjectName(), Typed);
        Type(Main->eProjectName, QStringLiteral("Typed before"));
        Fuse[1].End();
        Click(Main->btSave);
        Click(Main->btSave);
        SwitchBack();
        ASSERT_EQ(Errors().size(), 3) << Errors().join(u'\n').toStdString();
        EXPECT_TRUE(Errors()[1].contains(QStringLiteral("The project file \"%1\" cannot be reached: %2.").arg(Typed, sGone)))
            << Errors()[1].toStdString();
        EXPECT_TRUE(Errors()[2].contains(QStringLiteral("The change cannot be saved: the project file \"%1\" cannot be "
                                                        "reached: %2.").arg(Typed, sGone)))
            << Errors()[2].toStdString();
        EXPECT_EQ(Main->eProjectName->Text(), QStringLiteral("Typed before"));
        EXPECT_TRUE(IsDataSetEditing(Data().tProjectInfo));
        EXPECT_EQ(Main->lblStatus1->Caption(), QStringLiteral("The project was not saved: its file cannot be reached: %1.").arg(sGone));
        Dialogs.Answer(mrNo);  // "Save changes?"
        EXPECT_TRUE(CloseWindow());
        EXPECT_EQ(Errors().size(), 3);
    });
    if (Result == TChildResult::Unsupported)
        GTEST_SKIP() << "this machine does not let a test mount a FUSE file system (bindfs) of its own";
    EXPECT_EQ(Result, TChildResult::Passed) << "see the child's failures above";
}

// A change typed into a list when the project's file has gone away: leaving the row tells once that the file cannot
// be reached, and the edit stays; each later try to save it says why it cannot be saved, once per try, in a box
// titled by what was tried.
TEST_F(EdMainTest, AListEditOfAProjectWhoseFileGoesAwayIsToldOncePerTry)
{
    const QString Share = Folder.File(QStringLiteral("share/"));
    const QString Mount = Folder.File(QStringLiteral("mount/"));
    QDir().mkpath(Share);
    QDir().mkpath(Mount);
    QDir().mkpath(Folder.File(QStringLiteral("db")));
    ASSERT_EQ(RunSQL(Folder.File(QStringLiteral("db/old.db")), QStringLiteral("CREATE TABLE Kept (X INTEGER);")), QString());
    ASSERT_EQ(RunSQL(Folder.File(QStringLiteral("db/new.db")), QStringLiteral("CREATE TABLE Kept (X INTEGER, Y TEXT);")),
              QString());
    TFuseMount Fuse;
    const auto Prepare = [&] { return EnterMountNamespace() && Fuse.Mount(Share, Mount); };
    const TChildResult Result = RunInChild(Prepare, [&] {
        Start();
        AnswerFile(Mount + QStringLiteral("away.prj"));
        ChooseMenu(Main->mnNew);
        Type(Main->eProjectName, QStringLiteral("Away"));
        Click(Main->btSave);
        SelectDatabases(QStringLiteral("db/old.db"), QStringLiteral("db/new.db"));
        Click(Main->btSave);
        ClickTab(Main->pc, 1);
        Click(Main->btCompare);
        ASSERT_EQ(Data().tTables->RecordCount(), 1);
        ASSERT_TRUE(Errors().isEmpty()) << Errors().join(u'\n').toStdString();

        Fuse.End();
        ClickCell(Main->grTables, QStringLiteral("NewName"), 1);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_F2);
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("Renamed"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
        ASSERT_EQ(Errors().size(), 1) << Errors().join(u'\n').toStdString();
        EXPECT_TRUE(Errors()[0].contains(QStringLiteral("cannot be reached"))) << Errors()[0].toStdString();
        EXPECT_TRUE(IsDataSetEditing(Data().tTables));
        EXPECT_EQ(Data().tTables->FieldByName(QStringLiteral("NewName"))->AsString(), QStringLiteral("Renamed"));

        Click(Main->findChild<TvDBMoveButton*>(QStringLiteral("btTablesPost")));
        ASSERT_EQ(Errors().size(), 2) << Errors().join(u'\n').toStdString();
        EXPECT_TRUE(Errors()[1].contains(QStringLiteral("The change cannot be saved"))) << Errors()[1].toStdString();
        EXPECT_NE(Errors()[1].section(u':', 0, 0), QStringLiteral("Error")) << Errors()[1].toStdString();
        Dialogs.Answer(mrNo);  // "Save changes?"
        EXPECT_TRUE(CloseWindow());
        EXPECT_EQ(Errors().size(), 2) << Errors().join(u'\n').toStdString();
    });
    if (Result == TChildResult::Unsupported)
        GTEST_SKIP() << "this machine does not let a test mount a FUSE file system (bindfs) of its own";
    EXPECT_EQ(Result, TChildResult::Passed) << "see the child's failures above";
}

// Each name the program or the database engine makes beside a project must keep the file system's limit of a name,
// and its path the engine's limit of a path. A new project named 250 or 255 bytes (its lock's temporary name would
// pass 255), or lying 600 bytes deep, is refused in one message naming the limit and the path, before anything is
// made; so is opening such a file, which then gets no lock or journal; and so is an export whose output folder lies
// that deep, which makes no folder. The open project stays. The longest name that is allowed is made and saved.
TEST_F(EdMainTest, NamesAndPathsBeyondTheLimitsAreRefusedAndLeaveNothingBehind)
{
    const auto Tree = [](const QString& Dir) {
        QStringList Files;
        for (QDirIterator It(Dir, QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
             It.hasNext();)
            Files << It.next();
        Files.sort();
        return Files;
    };
    // One line of text each; a box breaks a long path into lines of its own.
    const auto Errors = [&] {
        QStringList L;
        for (const auto& S : Dialogs.Shown())
            if (S.DlgType == mtError)
                L << QString(S.Text).remove(u'\n').simplified();
        return L;
    };
    Start();
    NewProject();
    const QString Open = Data().ProjectName();
    const QString Base = QFileInfo(Folder.Path()).canonicalFilePath() + u'/';
    // Folders of at most 200 bytes, down to where a name of 8 bytes makes a path of 600.
    QString Deep = Base;
    while (Deep.size() < 592)
        Deep += QString(std::min<qsizetype>(200, 592 - Deep.size() - 1), u'd') + u'/';
    ASSERT_TRUE(QDir().mkpath(Deep));
    struct TCase {
        QString File;
        QString Said;
    };
    const QString sEngine = QStringLiteral("the database engine opens files whose path is at most 504 bytes long");
    for (const TCase& Case : {TCase {Base + QString(246, u'n') + QStringLiteral(".prj"), QStringLiteral("(262 bytes), and the "
                                     "file system of the folder \"%1\" allows names of at most 255 bytes").arg(Base.chopped(1))},
                              TCase {Base + QString(251, u'n') + QStringLiteral(".prj"), QStringLiteral("Choose a name of at "
                                     "most 243 bytes.")},
                              TCase {Deep + QStringLiteral("deep.prj"), QStringLiteral("The path \"%1deep.prj\" is 600 bytes "
                                     "long; %2").arg(Deep, sEngine)}}) {
        SCOPED_TRACE(Case.File.toStdString());
        // The command refuses the file in one message, and the folder and the open project stay as they were.
        const auto ExpectRefused = [&](TMenuItem* Command, const QString& Refusal) {
            const QStringList Before = Tree(Folder.Path());
            const qsizetype Shown = Errors().size();
            AnswerFile(Case.File);
            ChooseMenu(Command);
            ASSERT_EQ(Errors().size(), Shown + 1);
            EXPECT_TRUE(Errors().last().startsWith(Refusal)) << Errors().last().toStdString();
            EXPECT_TRUE(Errors().last().contains(Case.Said)) << Errors().last().toStdString();
            EXPECT_EQ(Tree(Folder.Path()), Before);
            EXPECT_EQ(Data().ProjectName(), Open);
        };
        ExpectRefused(Main->mnNew, QStringLiteral("The project cannot be made."));
        ASSERT_TRUE(QFile::copy(Folder.File(QStringLiteral("empty.prj")), Case.File));
        ExpectRefused(Main->mnOpen, QStringLiteral("The project cannot be opened."));
        QFile::remove(Case.File);
    }

    const QString Out = Deep + QStringLiteral("out");
    ClickTab(Main->pc, 2);
    Type(Main->eDir, Out);
    const QStringList Before = Tree(Folder.Path());
    const qsizetype Shown = Errors().size();
    Click(Main->btExport);
    ASSERT_EQ(Errors().size(), Shown + 1);
    EXPECT_TRUE(Errors().last().contains(QStringLiteral("is too long")) || Errors().last().contains(sEngine))
        << Errors().last().toStdString();
    EXPECT_EQ(Tree(Folder.Path()), Before);
    EXPECT_EQ(Main->lblStatus1->Caption(), QStringLiteral("No update files were written."));

    ClickTab(Main->pc, 0);
    const QString Longest = Base + QString(239, u'n') + QStringLiteral(".prj");
    AnswerFile(Longest);
    ChooseMenu(Main->mnNew);
    ASSERT_EQ(Data().ProjectName(), Longest);
    Type(Main->eProjectName, QStringLiteral("Longest"));
    Click(Main->btSave);
    EXPECT_EQ(Main->lblStatus1->Caption(), QStringLiteral("The project was saved."));
    EXPECT_EQ(QueryRows(Longest, QStringLiteral("SELECT \"ProjectName\" FROM \"_ProjectInfo\"")), QStringList {"Longest"});
    EXPECT_EQ(Errors().size(), Shown + 1);
}

// "Output subdirectory" takes the project's name while it is empty. Opening another project empties it, so that the
// other project's update files go to a folder of its own, not over the first one's; opened from that page, the
// other project's name is there at once. Reopening the same project keeps what the user typed.
TEST_F(EdMainTest, AnotherProjectGetsAnOutputFolderOfItsOwn)
{
    Start();
    NewProject();
    const QString First = Data().ProjectName();
    const QString Other = Folder.NewProject(QStringLiteral("other.prj"));
    ASSERT_EQ(RunSQL(Other, QStringLiteral("UPDATE \"_ProjectInfo\" SET \"ProjectName\" = 'Other'")), QString());
    ClickTab(Main->pc, 2);
    EXPECT_EQ(Main->eDir->Text(), QStringLiteral("Demo"));

    ClickTab(Main->pc, 0);
    AnswerFile(Other);
    ChooseMenu(Main->mnOpen);
    ASSERT_EQ(Data().ProjectName(), Other);
    ClickTab(Main->pc, 2);
    EXPECT_EQ(Main->eDir->Text(), QStringLiteral("Other"));

    AnswerFile(First);
    Main->eDir->SetFocus();
    QTest::keySequence(QApplication::focusWidget(), QKeySequence::Open);
    QApplication::processEvents();
    Reactivate();
    ASSERT_EQ(Data().ProjectName(), First);
    EXPECT_EQ(Main->eDir->Text(), QStringLiteral("Demo"));

    Type(Main->eDir, QStringLiteral("Typed"));
    AnswerFile(First);
    QTest::keySequence(QApplication::focusWidget(), QKeySequence::Open);
    QApplication::processEvents();
    Reactivate();
    EXPECT_EQ(Main->eDir->Text(), QStringLiteral("Typed"));
}

// ---- Beyond the developer's screen: scaled and small screens, the title, the keyboard ----------------------------

namespace {

struct TScreenCase {
    const char* Name;
    double Factor;
    QSize Pixels;  // the screen's device pixels
};

void PrintTo(const TScreenCase& Case, std::ostream* Os)
{
    *Os << Case.Name;
}

class EdMainScaled : public EdMainTest, public ::testing::WithParamInterface<TScreenCase> {
protected:
    // A project over the demo databases, started on this screen.
    void StartWithDemo()
    {
        QDir().mkpath(Folder.File(QStringLiteral("demo")));
        for (const char* Db : {"demo/OldDemo.db", "demo/NewDemo.db"})
            ASSERT_TRUE(QFile::copy(BinPath(QLatin1String(Db)), Folder.File(QLatin1String(Db))));
        ASSERT_NO_FATAL_FAILURE(StartOnDifferences(QStringLiteral("demo/OldDemo.db"), QStringLiteral("demo/NewDemo.db")));
    }
    // What the window shows now: the pixels its window holds for the screen (those the headless screen hands out
    // are cut to the window's unscaled size).
    QImage OnScreen() const
    {
        const QPaintDevice* Pixels = Main->Widget()->backingStore()->paintDevice();
        if (Pixels->devType() != QInternal::Image)
            return {};
        return static_cast<const QImage*>(Pixels)->convertToFormat(QImage::Format_RGB32);
    }
    // The window painted anew, Pixels large, onto a colour no control paints: a pixel that no control paints keeps
    // that colour.
    QImage PaintedAnew(QSize Pixels) const
    {
        QWidget* W = Main->Widget();
        const qreal Ratio = W->devicePixelRatio();
        QImage Image(Pixels, QImage::Format_RGB32);
        Image.setDevicePixelRatio(Ratio);
        Image.fill(QColor(255, 0, 255));
        W->render(&Image);
        return Image.convertToFormat(QImage::Format_RGB32);
    }
};

// However large the scale and small the screen, the whole window fits the screen's free area, the status line in
// sight: its least size gives way, and a page that needs more room than it gets scrolls.
TEST_P(EdMainScaled, TheWindowFitsTheScreenWithItsStatusLine)
{
    if (!InScaledRun())
        return RunScaled(GetParam().Factor, GetParam().Pixels);
    Start();
    NewProject();
    QWidget* W = Main->Widget();
    const QRect Free = W->screen()->availableGeometry();
    const QMargins Frame = W->windowHandle()->frameMargins();
    const QSize Least = W->minimumSize().grownBy(Frame);
    EXPECT_LE(Least.width(), Free.width());
    EXPECT_LE(Least.height(), Free.height());
    EXPECT_TRUE(Free.contains(W->frameGeometry())) << "window " << W->frameGeometry().width() << "x"
                                                    << W->frameGeometry().height() << " on " << Free.width() << "x"
                                                    << Free.height();
    // Made as small as the window system lets it, the window still shows its status line whole.
    W->resize(1, 1);
    QApplication::processEvents();
    EXPECT_EQ(W->size(), W->minimumSize());
    const QRect Status(Main->gbStatus->Widget()->mapTo(W, QPoint(0, 0)), Main->gbStatus->Widget()->size());
    EXPECT_TRUE(W->rect().contains(Status));
    EXPECT_GE(Status.height(), Main->lblStatus1->Height());
    EXPECT_TRUE(Main->lblStatus1->Widget()->isVisible());
    // The page's last button is reached by scrolling it.
    auto* Page = qobject_cast<QScrollArea*>(Main->tsProject->Widget());
    ASSERT_NE(Page, nullptr);
    Page->ensureWidgetVisible(Main->btCheckVer->Widget());
    const QRect Button(Main->btCheckVer->Widget()->mapTo(Page->viewport(), QPoint(0, 0)), Main->btCheckVer->Widget()->size());
    EXPECT_TRUE(Page->viewport()->rect().contains(Button));
    SaveShot(W->grab().toImage(), QStringLiteral("edmain_fits_%1").arg(QLatin1String(GetParam().Name)));
}

// After a switch of pages every pixel of the window is painted anew: none of the page shown before stays, in the
// grids' title rows and indicator columns as anywhere else.
TEST_P(EdMainScaled, APageSwitchLeavesNothingOfThePageBefore)
{
    if (!InScaledRun())
        return RunScaled(GetParam().Factor, GetParam().Pixels);
    ASSERT_NO_FATAL_FAILURE(StartWithDemo());
    Click(Main->btCompare);
    for (int Page : {0, 1, 2, 1}) {
        SCOPED_TRACE(Page);
        ClickTab(Main->pc, Page);
        ASSERT_EQ(Main->pc->ActivePageIndex(), Page);
        QApplication::processEvents();
        const QImage Shown = OnScreen();
        ASSERT_FALSE(Shown.isNull());
        const QImage Anew = PaintedAnew(Shown.size());
        SaveShot(Shown, QStringLiteral("edmain_%1_shown_page%2").arg(QLatin1String(GetParam().Name)).arg(Page));
        SaveShot(Anew, QStringLiteral("edmain_%1_anew_page%2").arg(QLatin1String(GetParam().Name)).arg(Page));
        EXPECT_TRUE(Shown == Anew) << "pixels differ from a window painted anew";
    }
}

INSTANTIATE_TEST_SUITE_P(Screens, EdMainScaled,
                         ::testing::Values(TScreenCase {"Scale1_1024x768", 1, QSize(1024, 768)},
                                           TScreenCase {"Scale125_1024x768", 1.25, QSize(1024, 768)},
                                           TScreenCase {"Scale15_1920x1080", 1.5, QSize(1920, 1080)},
                                           TScreenCase {"Scale2_1920x1080", 2, QSize(1920, 1080)}),
                         [](const auto& Info) { return std::string(Info.param.Name); });

} // namespace

// The title names the open project by its file name after the window's caption, and says when it is read-only.
TEST_F(EdMainTest, TheTitleNamesTheOpenProject)
{
    const QString sCaption = QStringLiteral("Generate Access DB update");
    Start();
    EXPECT_EQ(Main->Widget()->windowTitle(), sCaption);
    NewProject(QStringLiteral("Kunden Daten.prj"));
    EXPECT_EQ(Main->Widget()->windowTitle(), sCaption + QStringLiteral(" - Kunden Daten.prj"));
    Click(Main->btSave);
    // Open in another instance: the same project here is read-only.
    const QString Other = Folder.NewProject(QStringLiteral("other.prj"));
    TInstanceLock Elsewhere;
    ASSERT_EQ(Elsewhere.Acquire(Other), TInstanceLock::lsOwned);
    AnswerFile(Other);
    ChooseMenu(Main->mnOpen);
    EXPECT_EQ(Main->Widget()->windowTitle(), sCaption + QStringLiteral(" - other.prj (read-only)"));
}

// The project button opens its menu on the keys that click a button, as on a press of the mouse.
TEST_F(EdMainTest, SpaceAndEnterOpenTheProjectMenu)
{
    Start();
    QMenu* Menu = Main->pmProject->Menu();
    for (const Qt::Key Key : {Qt::Key_Space, Qt::Key_Return}) {
        SCOPED_TRACE(Key);
        Main->btProj->SetFocus();
        ASSERT_EQ(FocusedControl(), QStringLiteral("btProj"));
        QTest::keyClick(Main->btProj->Widget(), Key);
        QApplication::processEvents();
        ASSERT_TRUE(Menu->isVisible());
        // The menu is the keyboard's: Down and Enter choose its first command, "Open project".
        Dialogs.Answer(mrCancel);
        QTest::keyClick(Menu, Qt::Key_Down);
        QTest::keyClick(Menu, Qt::Key_Return);
        QApplication::processEvents();
        Reactivate();
        EXPECT_FALSE(Menu->isVisible());
        ASSERT_FALSE(Dialogs.Shown().empty());
        EXPECT_EQ(Dialogs.Shown().back().Caption, QStringLiteral("Open project"));
    }
}

// The platform's keys for Open, New and Save run those commands from wherever the focus is in the window.
TEST_F(EdMainTest, TheStandardKeysOpenMakeAndSaveProjects)
{
    Start();
    NewProject();
    const QString First = Data().ProjectName();
    Type(Main->eProjectName, QStringLiteral("Typed"));
    QTest::keySequence(QApplication::focusWidget(), QKeySequence::Save);
    QApplication::processEvents();
    EXPECT_FALSE(IsDataSetEditing(Data().tProjectInfo));
    EXPECT_EQ(QueryRows(First, QStringLiteral("SELECT \"ProjectName\" FROM \"_ProjectInfo\"")), QStringList {"Typed"});
    EXPECT_EQ(Main->lblStatus1->Caption(), QStringLiteral("The project was saved."));

    AnswerFile(Folder.File(QStringLiteral("second.prj")));
    Click(Main->mProjectDescription);
    QTest::keySequence(QApplication::focusWidget(), QKeySequence::New);
    QApplication::processEvents();
    Reactivate();
    EXPECT_EQ(Data().ProjectName(), Folder.File(QStringLiteral("second.prj")));
    Click(Main->btCancel);

    AnswerFile(First);
    Main->pc->SetFocus();
    QTest::keySequence(QApplication::focusWidget(), QKeySequence::Open);
    QApplication::processEvents();
    Reactivate();
    EXPECT_EQ(Data().ProjectName(), First);
    EXPECT_EQ(Main->eProjectName->Text(), QStringLiteral("Typed"));
}

// A command run from the keyboard leaves the focus on its button once its result is told, so that the next key
// goes on from there.
TEST_F(EdMainTest, TheFocusComesBackToTheCommandAfterItsMessage)
{
    Start();
    NewProject();
    ClickTab(Main->pc, 2);
    for (TControl* Command : {static_cast<TControl*>(Main->btExport), static_cast<TControl*>(Main->btReport)}) {
        SCOPED_TRACE(Command->Name().toStdString());
        static_cast<TWinControl*>(Command)->SetFocus();
        const size_t Before = Dialogs.Shown().size();
        QTest::keyClick(Command->Widget(), Qt::Key_Space);
        QApplication::processEvents();
        Reactivate();
        ASSERT_GT(Dialogs.Shown().size(), Before) << "a result box";
        EXPECT_EQ(FocusedControl(), Command->Name());
    }
}

// The template of new projects is refused before anything is asked, in one message, from "Open project" and from
// "New project"; "New project" asks itself, in the program's words, before it replaces another file.
TEST_F(EdMainTest, TheTemplateIsRefusedFirstAndAlike)
{
    const QString Template = Folder.File(QStringLiteral("empty.prj"));
    Start();
    NewProject();
    std::vector<TScriptedDialogService::TShown> Refusals;
    for (TMenuItem* Command : {Main->mnOpen, Main->mnNew}) {
        SCOPED_TRACE(Command->Name().toStdString());
        const size_t Before = Dialogs.Shown().size();
        AnswerFile(Template);
        ChooseMenu(Command);
        ASSERT_EQ(Dialogs.Shown().size(), Before + 2) << "the file dialog and one message";
        EXPECT_FALSE(Dialogs.Shown()[Before].File.OverwritePrompt) << "the file dialog asks nothing of its own";
        Refusals.push_back(Dialogs.Shown().back());
    }
    EXPECT_EQ(Refusals[0].Text, Refusals[1].Text);
    EXPECT_EQ(Refusals[0].ClassName, Refusals[1].ClassName);
    EXPECT_EQ(Refusals[0].DlgType, Refusals[1].DlgType);
    EXPECT_EQ(Refusals[0].Buttons, Refusals[1].Buttons);
    EXPECT_EQ(Refusals[0].DlgType, mtError);
    EXPECT_TRUE(Refusals[0].Text.contains(Template)) << Refusals[0].Text.toStdString();

    // Another existing file: the program's own question, which No answers by keeping the file.
    const QString Other = Folder.NewProject(QStringLiteral("other.prj"));
    const QByteArray Kept = FileBytes(Other);
    const size_t Before = Dialogs.Shown().size();
    AnswerFile(Other);
    Dialogs.Answer(mrNo);
    ChooseMenu(Main->mnNew);
    ASSERT_EQ(Dialogs.Shown().size(), Before + 2);
    EXPECT_EQ(Dialogs.Shown().back().Caption, QStringLiteral("New project"));
    EXPECT_TRUE(Dialogs.Shown().back().Text.contains(Other)) << Dialogs.Shown().back().Text.toStdString();
    EXPECT_EQ(FileBytes(Other), Kept);
    EXPECT_NE(Data().ProjectName(), Other);
}
