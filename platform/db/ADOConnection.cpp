#include "platform/db/ADODB.h"

#include "platform/db/AccessQuery.h"
#include "platform/db/SQLiteUtil.h"

#include <QFileInfo>
#include <algorithm>

namespace {

// The value of Key in a "Key=Value;Key=Value" text (keys without regard to case); Found tells whether it is there.
QString ConnectionPart(const QString& Text, const QString& Key, bool& Found)
{
    Found = false;
    for (const QString& part : Text.split(u';')) {
        int eq = part.indexOf(u'=');
        if (eq < 0)
            continue;
        if (part.left(eq).trimmed().compare(Key, Qt::CaseInsensitive) == 0) {
            Found = true;
            QString value = part.mid(eq + 1).trimmed();
            if (value.size() >= 2 && (value.startsWith(u'"') || value.startsWith(u'\'')) && value.endsWith(value[0]))
                value = value.mid(1, value.size() - 2);
            return value;
        }
    }
    return QString();
}

}  // namespace

TADOConnection::TADOConnection(TComponent* AOwner) : TComponent(AOwner) {}

TADOConnection::~TADOConnection()
{
    for (TCustomADODataSet* ds : std::vector<TCustomADODataSet*>(FDataSets))
        ds->FConnection = nullptr;
}

void TADOConnection::SetConnectionString(const QString& Value)
{
    if (Connected())
        Close();
    FConnectionString = Value;
    bool found = false;
    QString provider = ConnectionPart(Value, QStringLiteral("Provider"), found);
    if (found)
        FProvider = provider;
}

QString TADOConnection::FileName() const
{
    bool found = false;
    QString file = ConnectionPart(FConnectionString, QStringLiteral("Data Source"), found);
    if (found)
        return file;
    return FConnectionString.contains(u'=') ? QString() : FConnectionString.trimmed();
}

bool TADOConnection::Connected() const
{
    return FDb != nullptr || FAccessOpen;
}

void TADOConnection::SetConnected(bool Value)
{
    if (Value)
        Open();
    else
        Close();
}

void TADOConnection::Open()
{
    if (Connected())
        return;
    if (BeforeConnect)
        BeforeConnect(this);
    QString file = FileName();
    if (file.isEmpty())
        throw EDatabaseError(QStringLiteral("The connection string names no database file"));
    if (file == QStringLiteral(":memory:")) {
        OpenSqlite(file);
    } else if (!QFileInfo::exists(file)) {
        throw EDatabaseError(QStringLiteral("Cannot open the database '%1': the file does not exist").arg(file));
    } else if (IsSQLiteFile(file)) {
        OpenSqlite(file);
    } else if (IsAccessFile(file)) {
        FAccess = true;
        FAccessOpen = true;
        FAccessFile = file;
    } else {
        throw EDatabaseError(QStringLiteral("Cannot open '%1': it is neither a SQLite nor an Access database").arg(file));
    }
    if (AfterConnect)
        AfterConnect(this);
}

void TADOConnection::OpenSqlite(const QString& File)
{
    FDb = std::make_unique<TSQLiteConnection>(
        File, FMode == cmRead ? TSQLiteConnection::omReadOnly : TSQLiteConnection::omReadWrite, RaiseDatabaseError,
        QStringLiteral("Cannot open the database '%1'").arg(File));
    FAccess = false;
}

void TADOConnection::Close()
{
    if (!Connected())
        return;
    if (BeforeDisconnect)
        BeforeDisconnect(this);
    for (TCustomADODataSet* ds : std::vector<TCustomADODataSet*>(FDataSets))
        ds->Close();
    if (FDb) {
        if (FTransLevel > 0)
            FDb->ExecQuietly("ROLLBACK");
        FDb.reset();
    }
    FTransLevel = 0;
    FAccess = false;
    FAccessOpen = false;
    FAccessFile.clear();
    if (AfterDisconnect)
        AfterDisconnect(this);
}

void TADOConnection::CheckWritable() const
{
    if (!Connected())
        throw EDatabaseError(QStringLiteral("The connection is not open"));
    if (FAccess)
        throw EDatabaseError(QStringLiteral("The Access database '%1' can only be read here").arg(FAccessFile));
    if (FMode == cmRead)
        throw EDatabaseError(QStringLiteral("The connection is open for reading only"));
}

const TSQLiteConnection& TADOConnection::SQLite() const
{
    if (!FDb)
        throw EDatabaseError(QStringLiteral("The connection is not open"));
    return *FDb;
}

int TADOConnection::Execute(const QString& CommandText)
{
    Open();
    CheckWritable();
    return ExecuteSQL(SQLite(), CommandText);
}

int TADOConnection::BeginTrans()
{
    Open();
    CheckWritable();
    if (FTransLevel == 0)
        ExecuteSQL(SQLite(), QStringLiteral("BEGIN"));
    else
        ExecuteSQL(SQLite(), QStringLiteral("SAVEPOINT level%1").arg(FTransLevel));
    return ++FTransLevel;
}

void TADOConnection::CommitTrans()
{
    if (FTransLevel == 0)
        throw EDatabaseError(QStringLiteral("No transaction is active"));
    --FTransLevel;
    ExecuteSQL(SQLite(), FTransLevel == 0 ? QStringLiteral("COMMIT") : QStringLiteral("RELEASE level%1").arg(FTransLevel));
}

void TADOConnection::RollbackTrans()
{
    if (FTransLevel == 0)
        throw EDatabaseError(QStringLiteral("No transaction is active"));
    --FTransLevel;
    if (FTransLevel == 0)
        ExecuteSQL(SQLite(), QStringLiteral("ROLLBACK"));
    else
        ExecuteSQL(SQLite(), QStringLiteral("ROLLBACK TO level%1").arg(FTransLevel));
}

void TADOConnection::RegisterDataSet(TCustomADODataSet* DataSet)
{
    if (std::find(FDataSets.begin(), FDataSets.end(), DataSet) == FDataSets.end())
        FDataSets.push_back(DataSet);
}

void TADOConnection::UnregisterDataSet(TCustomADODataSet* DataSet)
{
    FDataSets.erase(std::remove(FDataSets.begin(), FDataSets.end(), DataSet), FDataSets.end());
}
