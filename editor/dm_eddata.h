#pragma once
// The editor's data module: the project database (the project record and the three change lists), the two
// compared databases, their selection and version reading, the structure comparison and the emptying of a model
// copy. It reaches the main window only through TEdDataView.

#include "editor/EdPlaces.h"
#include "editor/InstanceLock.h"
#include "editor/dm_eddata_compare.h"
#include "editor/vdbtool_MDB.h"
#include "platform/db/ADODB.h"
#include "platform/vcl/Forms.h"

#include <QStringList>
#include <functional>
#include <optional>

class TFormBindings;
class TvStringsHolder;

// What the data module needs of the main window.
class TEdDataView {
public:
    enum TButton { vbCheckVer, vbOpen1, vbOpen2, vbProj, vbSave, vbCancel };
    enum TPickList { plTableName, plFieldName, plIndexName };

    virtual ~TEdDataView() = default;
    virtual void SetStatusLabel(const QString& Text) = 0;
    virtual void SetPickList(TPickList List, const QStringList& Items) = 0;
    // The tables grid applies its current sort again.
    virtual void ReSortTables() = 0;
    // Runs Change on a change list and shows the record that was current on the row of its grid it was shown on.
    virtual void KeepListPlace(TDataSet* List, const std::function<void()>& Change) = 0;
    virtual void SetButtonEnabled(TButton Button, bool Enabled) = 0;
    // "Use relative path" is checked.
    virtual bool UseRelativePath() const = 0;
    // The status window over the main window; an empty text hides it.
    virtual void ShowStatus(const QString& Text) = 0;
    // Asks for a password; false when the user cancels.
    virtual bool InputPassword(const QString& Prompt, QString& Value) = 0;
    // The open project can only be read: what would change it is off, and the window says so.
    virtual void SetProjectReadOnly(bool ReadOnly) = 0;
    // A project was opened: from now on it is the one a start after a crash opens again.
    virtual void ProjectOpened() = 0;
};

class TEdData : public TDataModule {
    Q_OBJECT
public:
    explicit TEdData(TEdDataView& View, TComponent* AOwner = nullptr);
    ~TEdData() override;

    // Components
    TADOConnection* ConProject = nullptr;
    TADOTable* tProjectInfo = nullptr;
    TADOTable* tTables = nullptr;
    TADOTable* tFields = nullptr;
    TADOTable* tIndexes = nullptr;
    TDataSource* dsProjectInfo = nullptr;
    TDataSource* dsTables = nullptr;
    TDataSource* dsFields = nullptr;
    TDataSource* dsIndexes = nullptr;
    TADOQuery* qOrderMax = nullptr;
    TIntegerField* qOrderMaxMaxOrder = nullptr;
    TADOConnection* tmpCon = nullptr;
    TADOQuery* qVer = nullptr;
    TADOCommand* cmd = nullptr;
    TvStringsHolder* ModTList = nullptr;
    TvStringsHolder* UpdTList = nullptr;
    TvStringsHolder* ModFList = nullptr;
    TvStringsHolder* UpdFList = nullptr;
    TvStringsHolder* ModIList = nullptr;
    TvStringsHolder* UpdIList = nullptr;
    TvStringsHolder* tmpList = nullptr;

    // Persistent fields the code addresses; every other column has one too, named table + field.
    TAutoIncField* tTablesId_table = nullptr;
    TIntegerField* tTablesOrder = nullptr;
    TStringField* tTablesTableName = nullptr;
    TBooleanField* tTablesDelete = nullptr;
    TBooleanField* tTablesAdd = nullptr;
    TAutoIncField* tFieldsId = nullptr;
    TStringField* tFieldsFieldName = nullptr;
    TBooleanField* tFieldsDelete = nullptr;
    TBooleanField* tFieldsAdd = nullptr;
    TBooleanField* tFieldsModify = nullptr;
    TAutoIncField* tIndexesId = nullptr;
    TStringField* tIndexesIndexName = nullptr;
    TBooleanField* tIndexesDelete = nullptr;
    TBooleanField* tIndexesAdd = nullptr;
    TBooleanField* tIndexesModify = nullptr;

    // Project
    bool OpenProject(const QString& FileName);
    QString ProjectName() const { return FProjectName; }
    void SetProjectName(const QString& Value) { FProjectName = Value; }
    // The open project is only read here: another instance has it open, its file or folder cannot be written, or
    // its file cannot be reached any more.
    bool ProjectReadOnly() const { return FReadOnly; }
    // What the title and the status line say after the project's name: "read-only", with the reason when its file
    // cannot be reached; empty for a project that is written here.
    QString ReadOnlyNote() const;
    // The status line of the open project: its file, and why it is only read here.
    QString ProjectStatus() const;
    // Why the open project's file cannot be reached any more, in the system's words; empty while it can.
    QString Unreachable() const { return FUnreachable; }
    // When E is a failure to reach the open project's file: tells once that the file cannot be reached (the project
    // then stays open read-only) and returns true.
    bool TellUnreachable(const std::exception& E);
    // Another program wrote to the project file since it was read here. Not asked of a file that cannot be reached.
    bool ChangedOnDisk();
    // Drops every pending edit and reads the project file again, the lists keeping their places.
    void ReloadProject();
    // The program's own template of new projects, which no project may replace.
    bool IsTemplate(const QString& FileName) const;
    // Refuses the template as a project, in one message whichever command it came to; true when it was refused.
    bool RefuseTemplate(const QString& FileName) const;
    // Refuses a project whose name or path passes a limit of the file system or the database engine (PathLimits.h),
    // in one message that begins with Refusal; true when it was refused.
    bool RefuseLimits(const QString& FileName, const QString& Refusal) const;
    void LoadTables();
    void LoadFI(const QString& TableName);
    void ClearTableChanges(bool Ask);
    // The change lists hold at least one table row.
    bool HasTableChanges() const;
    void CloseDBs();
    void CompressDBs();
    // Empties every user table of a copy; false (after a message in Words, ending with Afterword) when that failed.
    bool DeleteModelData(const QString& FileName, const QString& Pwd, const QString& Afterword = QString(),
                         const TFileWords& Words = {});

    // Compared databases
    // The full name of a compared database: its stored folder and name, a relative folder taken from the program
    // folder; one not found there is taken beside the project when it lies there.
    QString GetFName(bool Model) const;
    bool DatabaseChosen(bool Model) const;
    // Why a database cannot be opened when it is not chosen or not there; empty when it is there.
    QString MissingDatabase(bool Model) const;
    // Why a comparison cannot run: which database is not chosen or not there; empty when both are.
    QString MissingDatabases() const;
    // Choose a compared database; false, after its message, when it was refused and the one before stays.
    bool SelNew(const QString& FileName);
    bool SelOld(const QString& FileName);
    bool OpenNew(bool CheckVer);
    bool OpenOld(bool CheckVer);
    // Reads a database's version into the project; false, after its message, when it could not be read.
    bool GetSetVer(bool Model);
    // Opens both databases and reads their versions anew; true when both opened and both versions were read.
    bool ReadVersions();
    DAO::Database* ModelDatabase() const { return dbModel.get(); }
    DAO::Database* UpdatedDatabase() const { return dbUpd.get(); }

    // Comparison
    bool CompareVer();

    // The program folder with a trailing "/": the executable's unless one was set (tests set their own).
    QString AppDir() const;
    void SetAppDir(const QString& Value);
    // Where the program writes its settings, the update files and the report, looked up once per program folder.
    const TEdPlaces& Places() const;
    // A project record field by its column name.
    TField* ProjectField(const QString& Name) const { return tProjectInfo->FieldByName(Name); }
    TEdDataView& View() const { return FView; }

    // Handlers
    void DataModuleCreate(TObject* Sender);
    void tTablesBeforePost(TDataSet* DataSet);
    void tTablesAfterPost(TDataSet* DataSet);
    void tTablesAfterScroll(TDataSet* DataSet);
    void tTablesBeforeDelete(TDataSet* DataSet);
    void tFieldsAfterPost(TDataSet* DataSet);
    void tIndexesAfterPost(TDataSet* DataSet);
    void dsProjectInfoStateChange(TObject* Sender);
    void ProjectWriteError(TDataSet* DataSet, EDatabaseError& E, TDataAction& Action);

private:
    void BindComponents(TFormBindings& B);
    void CheckProjectSchema() const;
    void CloseProject();
    // When another program changed the project file since it was read, the user chooses between writing over it,
    // reading it again and waiting: true to write over it. Asked without the write lock held; the write then checks
    // again under it.
    bool WriteOverChange();
    // The command a write of the project belongs to: the one in force, else the Post of a change row being edited,
    // the Save of the project record, or a deletion.
    QString WriteCommand() const;
    // SQLite's count of what other connections committed to the project file.
    qint64 DataVersion() const;
    // The engine could not reach the open project's file: from now on the project is only read, and its file is
    // not asked again until it is opened again. Only notes it: the failure is on its way to be reported.
    void ProjectUnreachable(const QString& Reason);
    // Says, once, that the project's file cannot be reached, in a box and in the title and status line.
    void TellUnreachableOnce();
    QString ReadOnlyReason(const QString& FileName, TInstanceLock::TState State);
    QString UnlockableReason(const QString& Folder) const;
    // Opens FileName as the project; false, after its message, when it is none.
    bool TryOpenProject(const QString& FileName);
    bool SelectDatabase(const QString& FileName, bool Model);
    // The folder of a selected database as the project stores it: relative to the program folder when "Use relative
    // path" is on and it lies inside the program folder, else as it is.
    QString StoredFolder(const QString& Folder) const;
    static QString NotChosen(bool Model);
    // Opens a compared database, reading its version first when CheckVer and the project asks for it; false, after
    // its message, when it cannot be opened. VersionRead, when given, is cleared by a version that could not be read.
    bool OpenDatabase(bool Model, bool CheckVer, bool* VersionRead = nullptr);
    QString ReadVersion(const QString& FileName, const QString& Password);
    void EditProjectInfo();
    // Reads both databases table by table and compares them: the change rows.
    std::vector<TChangeRow> CompareDatabases();
    void WriteChangeRows(const std::vector<TChangeRow>& Rows);
    // The order a new table row gets: after every row the table holds.
    int NextTableOrder();
    void AppendDetailRow(TADOTable* Table, TField* NameField, const TChangeRow& Row, const QVariant& TableId);
    void RequeryChangeLists();

    TEdDataView& FView;
    bool runproc = false;
    TFieldRecArray ModelF, UpdF;
    TIndexRecArray ModelI, UpdI;
    QString FProjectName;
    QString FAppDir;
    mutable std::optional<TEdPlaces> FPlaces;
    TInstanceLock FLock;
    bool FReadOnly = false;
    QString FReadOnlyReason;
    QString FUnreachable;
    bool FUnreachableTold = false;
    qint64 FStamp = 0;
    DAO::DatabasePtr dbModel, dbUpd;
};

// The data module of the program.
extern TEdData* EdData;
