#pragma once
// The ADO stand-ins: a connection to a database file, tables, queries and commands over it. A SQLite file is
// read and written; an Access file is read through libmdbsql only, and every write to it is refused.
// Rows are loaded on Open; each Post, Delete or Insert is written through at once with bound parameters and
// quoted identifiers.

#include "platform/db/DB.h"

#include <QStringList>
#include <functional>
#include <memory>
#include <unordered_map>
#include <vector>

class TStrings;
class TCustomADODataSet;
class TSQLiteConnection;
class TPostStatements;
struct TAccessResult;

// In a namespace only so that the form loader knows the enumerations by name; the code uses them unqualified.
namespace ADODBTypes {
Q_NAMESPACE
enum TConnectMode {
    cmUnknown, cmRead, cmWrite, cmReadWrite, cmShareDenyRead, cmShareDenyWrite, cmShareExclusive, cmShareDenyNone
};
Q_ENUM_NS(TConnectMode)
enum TCursorType { ctUnspecified, ctOpenForwardOnly, ctKeyset, ctDynamic, ctStatic };
Q_ENUM_NS(TCursorType)
} // namespace ADODBTypes
using ADODBTypes::TConnectMode;
using enum ADODBTypes::TConnectMode;
using ADODBTypes::TCursorType;
using enum ADODBTypes::TCursorType;
enum TParameterDirection { pdUnknown, pdInput, pdOutput, pdInputOutput, pdReturnValue };

class TADOConnection : public TComponent {
    Q_OBJECT
    Q_PROPERTY(QString ConnectionString READ ConnectionString WRITE SetConnectionString)
    Q_PROPERTY(QString Provider READ Provider WRITE SetProvider)
    Q_PROPERTY(TConnectMode Mode READ Mode WRITE SetMode)
    Q_PROPERTY(bool LoginPrompt READ LoginPrompt WRITE SetLoginPrompt)
public:
    explicit TADOConnection(TComponent* AOwner = nullptr);
    ~TADOConnection() override;

    // "Provider=...;Data Source=FILE[;...]" or a plain file name; ":memory:" is a private in-memory database.
    QString ConnectionString() const { return FConnectionString; }
    void SetConnectionString(const QString& Value);
    QString Provider() const { return FProvider; }
    void SetProvider(const QString& Value) { FProvider = Value; }
    TConnectMode Mode() const { return FMode; }
    void SetMode(TConnectMode Value) { FMode = Value; }
    bool LoginPrompt() const { return FLoginPrompt; }
    void SetLoginPrompt(bool Value) { FLoginPrompt = Value; }
    // A SQLite file from outside whose tables the program knows: opened so that none of the file's own triggers
    // and views run and its schema calls nothing with effects. Takes effect at the next Open.
    bool Untrusted() const { return FUntrusted; }
    void SetUntrusted(bool Value) { FUntrusted = Value; }

    bool Connected() const;
    void SetConnected(bool Value);
    void Open();
    void Close();
    // The file the connection string names.
    QString FileName() const;
    // The database is an Access file, read through libmdbsql.
    bool IsAccess() const { return FAccess; }

    // Runs a statement that returns no rows; the number of rows it changed.
    int Execute(const QString& CommandText);
    // A transaction begins with the write lock taken, and OnWriteCheck asked under it.
    int BeginTrans();
    void CommitTrans();
    void RollbackTrans();
    bool InTransaction() const { return FTransLevel > 0; }

    TNotifyEvent BeforeConnect, AfterConnect, BeforeDisconnect, AfterDisconnect;
    // Asked as a write transaction begins (BeginTrans, or a dataset's write of its own), the write lock held, so that
    // nothing of another connection is written between its answer and the writes: true when the file may be written.
    // When it says no, the lock is let go and OnWriteRefused decides without it: true asks OnWriteCheck again,
    // false gives the write up with a silent abort.
    std::function<bool(TADOConnection* Sender)> OnWriteCheck;
    std::function<bool(TADOConnection* Sender)> OnWriteRefused;
    // Told as the engine fails to read, write or open the connection's file, before the failure is raised, with
    // the reason in the system's words; it may only take note.
    std::function<void(TADOConnection* Sender, const QString& Reason)> OnUnreachable;

    // --- used by the datasets and commands ---
    // The open SQLite engine; raises when the connection is closed or holds an Access file.
    const TSQLiteConnection& SQLite() const;
    // Runs a read-only query on the open Access file, with the connection's database password.
    TAccessResult QueryAccess(const QString& Sql) const;
    void CheckWritable() const;
    // Runs a dataset's statements as one write: a transaction of their own, or part of the one open.
    void Write(const std::function<void()>& Statements);
    void RegisterDataSet(TCustomADODataSet* DataSet);
    void UnregisterDataSet(TCustomADODataSet* DataSet);

private:
    void OpenSqlite(const QString& File);
    // Ends the open transaction, nested ones with it, whatever the engine says.
    void RollbackQuietly();

    QString FConnectionString;
    QString FProvider;
    QString FAccessFile;
    QString FAccessPassword;  // "Jet OLEDB:Database Password" of the connection string, while open
    TConnectMode FMode = cmUnknown;
    bool FLoginPrompt = true;
    bool FUntrusted = false;
    bool FAccess = false;
    bool FAccessOpen = false;
    int FTransLevel = 0;
    std::unique_ptr<TSQLiteConnection> FDb;
    std::vector<TCustomADODataSet*> FDataSets;
};

class TParameter {
public:
    explicit TParameter(const QString& AName) : FName(AName) {}
    QString Name() const { return FName; }
    QVariant Value() const { return FValue; }
    void SetValue(const QVariant& V) { FValue = V; }
    TFieldType DataType() const { return FDataType; }
    void SetDataType(TFieldType Value) { FDataType = Value; }
    TParameterDirection Direction() const { return FDirection; }
    void SetDirection(TParameterDirection Value) { FDirection = Value; }

private:
    QString FName;
    QVariant FValue;
    TFieldType FDataType = ftUnknown;
    TParameterDirection FDirection = pdInput;
};

// The parameters of a statement, named by ":Name" in its text; their values are always bound, never spliced.
class TParameters {
public:
    int Count() const { return static_cast<int>(FItems.size()); }
    TParameter* Items(int Index) const;
    TParameter* FindParam(const QString& Name) const;
    // Raises for an unknown name.
    TParameter* ParamByName(const QString& Name) const;
    TParameter* AddParameter(const QString& Name);
    void Clear() { FItems.clear(); }
    // Rebuilds the list from the names in a statement text, keeping the values of names that stay.
    void ParseSQL(const QString& SQL);

private:
    std::vector<std::unique_ptr<TParameter>> FItems;
};

class TCustomADODataSet : public TDataSet {
    Q_OBJECT
    Q_PROPERTY(TADOConnection* Connection READ Connection WRITE SetConnection)
    Q_PROPERTY(TCursorType CursorType READ CursorType WRITE SetCursorType)
public:
    explicit TCustomADODataSet(TComponent* AOwner = nullptr);
    ~TCustomADODataSet() override;

    TADOConnection* Connection() const { return FConnection; }
    void SetConnection(TADOConnection* Value);
    TCursorType CursorType() const { return FCursorType; }
    void SetCursorType(TCursorType Value) { FCursorType = Value; }
    // ADO's client-side order: "A DESC,[B C] ASC"; empty for the natural order. Raises for an unknown field.
    QString Sort() const { return FSort; }
    void SetSort(const QString& Value);
    // Reads the rows again from the database; the cursor goes to the first record.
    void Requery();
    bool CanModify() const override;

protected:
    void Notification(TComponent* AComponent, TOperation Operation) override;
    void InternalOpen() override;
    void InternalClose() override;
    void InternalPost(TRecordWrite& Record) override;
    void InternalDelete(const TRecordWrite& Record) override;
    void InternalRefresh() override;
    void DoCheckCanModify() const override;
    // The statement that reads the rows, with the parameters it binds.
    virtual QString SelectText() const = 0;
    virtual const TParameters* SelectParameters() const { return nullptr; }
    // The table posted changes are written to; empty for a read-only result.
    virtual QString UpdateTable() const { return QString(); }
    // The statement for an Access file, in libmdbsql's dialect.
    virtual QString AccessSelectText() const = 0;
    bool Updatable() const;

private:
    friend class TADOConnection;
    void LoadRows();
    void KeepKeyBytes(qint64 Identity, const class TSQLiteStatement& Stmt, int Offset);
    static QString FreeRowidName(const TSQLiteConnection& Db, const QString& Table);
    void LoadAccessRows();
    void ReadTableInfo(const QString& Table);
    std::vector<TSortKey> ParseSort(const QString& Value) const;
    QString KeyCondition(int FirstParam) const;
    QString InsertText(const std::vector<int>& Columns) const;
    QString UpdateText(const std::vector<int>& Columns) const;
    void BindKey(class TSQLiteStatement& Stmt, int FirstParam, qint64 Identity, const std::vector<QVariant>& Values) const;
    void ReadBack(qint64 Identity, TRecordWrite& Record);
    // The statements of a post: the row with the values of Columns, or Columns changed.
    void InsertRow(const std::vector<int>& Columns, TRecordWrite& Record);
    void UpdateRow(const std::vector<int>& Columns, TRecordWrite& Record);
    QVariant ValueForEngine(int Col, const QVariant& V) const;

    TADOConnection* FConnection = nullptr;
    TCursorType FCursorType = ctKeyset;
    QString FSort;
    bool FHasRowid = false;           // rows are identified and written by rowid
    QString FRowidName;               // the name that reaches the rowid, which no column takes
    std::vector<int> FKeyColumns;     // else by these primary-key columns
    qint64 FNextOrdinal = 0;          // identities of rows without a rowid
    // Rows without a rowid whose text key was read as bytes that are no UTF-8 (another program wrote them): the
    // bytes of each key column by identity, empty where the column's text is UTF-8. The row is found by them.
    std::unordered_map<qint64, std::vector<QByteArray>> FKeyBytes;
    std::unique_ptr<TPostStatements> FStatements;  // prepared while open, finalized before the connection closes
};

class TADOTable : public TCustomADODataSet {
    Q_OBJECT
    Q_PROPERTY(QString TableName READ TableName WRITE SetTableName)
    Q_PROPERTY(TDataSource* MasterSource READ MasterSource WRITE SetMasterSource)
    Q_PROPERTY(QString MasterFields READ MasterFields WRITE SetMasterFields)
    Q_PROPERTY(QString IndexFieldNames READ IndexFieldNames WRITE SetIndexFieldNames)
public:
    explicit TADOTable(TComponent* AOwner = nullptr);
    ~TADOTable() override;

    QString TableName() const { return FTableName; }
    void SetTableName(const QString& Value);
    bool ReadOnly() const { return FReadOnly; }
    void SetReadOnly(bool Value) { FReadOnly = Value; }
    // Master-detail: the detail shows the rows whose IndexFieldNames equal the master's MasterFields, and a
    // new detail row takes the master's values.
    TDataSource* MasterSource() const { return FMasterLink.DataSource(); }
    void SetMasterSource(TDataSource* Value);
    QString MasterFields() const { return FMasterFields; }
    void SetMasterFields(const QString& Value);
    QString IndexFieldNames() const { return FIndexFieldNames; }
    void SetIndexFieldNames(const QString& Value);
    bool CanModify() const override;

protected:
    void Notification(TComponent* AComponent, TOperation Operation) override;
    QString SelectText() const override;
    QString UpdateTable() const override { return FTableName; }
    QString AccessSelectText() const override;
    void InternalOpen() override;
    void InitNewRecord() override;

private:
    class TMasterLink : public TDataLink {
    public:
        explicit TMasterLink(TADOTable* ATable) : FTable(ATable) {}

    protected:
        void ActiveChanged() override;
        void CheckBrowseMode() override;
        void RecordChanged(TField* Field) override;
        void DataSetScrolled(int Distance) override;
        void DataSetChanged() override;

    private:
        TADOTable* FTable;
    };

    void MasterChanged();
    std::vector<TRangeKey> MasterRange() const;
    static QVariantList RangeValues(const std::vector<TRangeKey>& Range);

    QString FTableName;
    QString FMasterFields;
    QString FIndexFieldNames;
    bool FReadOnly = false;
    TMasterLink FMasterLink{this};
    QVariantList FLastMasterValues;
};

class TADOQuery : public TCustomADODataSet {
    Q_OBJECT
    Q_PROPERTY(QStringList SQL READ SQLLines WRITE SetSQLLines)
    Q_PROPERTY(bool ParamCheck READ ParamCheck WRITE SetParamCheck)
public:
    explicit TADOQuery(TComponent* AOwner = nullptr);
    ~TADOQuery() override;

    // The statement's lines; changing them closes the query and rebuilds Parameters.
    TStrings* SQL() const { return FSQL.get(); }
    // The lines as the form description holds them.
    QStringList SQLLines() const;
    void SetSQLLines(const QStringList& Value);
    TParameters* Parameters() { return &FParameters; }
    bool ParamCheck() const { return FParamCheck; }
    void SetParamCheck(bool Value) { FParamCheck = Value; }
    // Runs the statement without a result; the number of rows changed.
    int ExecSQL();
    int RowsAffected() const { return FRowsAffected; }

protected:
    QString SelectText() const override;
    QString AccessSelectText() const override;
    const TParameters* SelectParameters() const override { return &FParameters; }

private:
    void SQLChanged();

    std::unique_ptr<TStrings> FSQL;
    TParameters FParameters;
    bool FParamCheck = true;
    int FRowsAffected = 0;
};

class TADOCommand : public TComponent {
    Q_OBJECT
    Q_PROPERTY(TADOConnection* Connection READ Connection WRITE SetConnection)
    Q_PROPERTY(QString CommandText READ CommandText WRITE SetCommandText)
public:
    explicit TADOCommand(TComponent* AOwner = nullptr);

    TADOConnection* Connection() const { return FConnection; }
    void SetConnection(TADOConnection* Value);
    QString CommandText() const { return FCommandText; }
    // Rebuilds Parameters from the ":Name" markers of the text.
    void SetCommandText(const QString& Value);
    TParameters* Parameters() { return &FParameters; }
    bool ParamCheck() const { return FParamCheck; }
    void SetParamCheck(bool Value) { FParamCheck = Value; }
    // Runs the command; the number of rows it changed.
    int Execute();

protected:
    void Notification(TComponent* AComponent, TOperation Operation) override;

private:
    TADOConnection* FConnection = nullptr;
    QString FCommandText;
    TParameters FParameters;
    bool FParamCheck = true;
};
