// One project in two places: an instance that finds the project open elsewhere works read-only, and a save never
// replaces what another program wrote to the file since it was read without asking.
#include "editor/ProjectLock.h"

#include "EdMainFixture.h"
#include "base/vHTMLLabel.h"
#include "controls/vDBComponents_Memo.h"
#include "controls/vdbtool.h"
#include "support/SaveShot.h"

namespace {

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
    TProjectLock Other;
    ASSERT_EQ(Other.Acquire(Project), TProjectLock::lsOwned);
    const QByteArray Before = FileBytes(Project);
    Start();
    ASSERT_EQ(Data().ProjectName(), Project);
    ASSERT_EQ(Warnings().size(), 1);
    EXPECT_TRUE(Warnings().first().contains(QStringLiteral("is open in"))) << Warnings().first().toStdString();
    EXPECT_TRUE(Warnings().first().contains(QStringLiteral("read-only")));
    EXPECT_EQ(Main->Caption(), QStringLiteral("Generate Access DB update (read-only)"));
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
    EXPECT_EQ(Main->Caption(), QStringLiteral("Generate Access DB update"));
    EXPECT_TRUE(Main->btOpen1->Enabled());
    for (auto& W : Warnings()) std::cerr << W.toStdString() << "\n";
    EXPECT_EQ(Warnings().size(), 1) << "nothing more to tell";
}

// "New project" does not replace a project that another instance has open.
TEST_F(ProjectSharing, ANewProjectDoesNotReplaceOneOpenElsewhere)
{
    const QString Other = LastProject(QStringLiteral("other.prj"));
    TProjectLock Holder;
    ASSERT_EQ(Holder.Acquire(Other), TProjectLock::lsOwned);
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
    EXPECT_EQ(Dialogs.Shown().back().Caption, QStringLiteral("Error"));
}

} // namespace
