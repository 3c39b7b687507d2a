/*
 * Opens one database file named by the connection string and hands the open engine to the datasets
 * registered with it. Open tries ":memory:", then a missing or unreachable file, then a file
 * IsSQLiteFile accepts, then one IsAccessFile accepts. An Access file is only checked and
 * remembered with its password: each QueryAccess runs RunAccessQuery on the file afresh. Writes
 * reach SQLite only, through BeginTrans, which takes the write lock and asks OnWriteCheck; nested
 * levels are savepoints. Close closes every registered dataset and finalizes its statements before
 * the engine is released.
 */
#include "platform/db/ADODB.h"

#include "platform/db/AccessQuery.h"
#include "platform/db/PostStatements.h"
#include "platform/db/SQLiteUtil.h"
#include "platform/rtl/FileSystem.h"
#include "platform/rtl/SysUtils.h"

#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <cerrno>

namespace {

// One value of a connection text from From on, to the ';' that ends it; the position after that ';'. A value in
// double or single quotes may hold ';', and its own quote doubled.
qsizetype ReadConnectionValue(const QString& Text, qsizetype From, QString& Value)
{
    // Leading blanks are skipped; an unquoted value runs to the next ';' and is trimmed. For " a b
    // ;x" from 0: end is 5, Value is "a b", and 6 is returned.
    qsizetype i = From;
    while (i < Text.size() && Text[i].isSpace())
        ++i;
    if (i >= Text.size() || (Text[i] != u'"' && Text[i] != u'\'')) {
        const qsizetype end = Text.indexOf(u';', i);
        Value = Text.mid(i, end < 0 ? -1 : end - i).trimmed();
        return end < 0 ? Text.size() : end + 1;
    }
    const QChar quote = Text[i];
    // Value is appended to, so callers pass it empty. A doubled quote adds one quote and a single
    // one ends the value: "'it''s';" gives it's. An unclosed quote runs to the end of the text.
    for (++i; i < Text.size(); ++i) {
        if (Text[i] == quote) {
            if (i + 1 >= Text.size() || Text[i + 1] != quote)
                break;
            ++i;
        }
        Value += Text[i];
    }
    // Whatever stands between the closing quote and the next ';' is dropped.
    const qsizetype end = Text.indexOf(u';', i);
    return end < 0 ? Text.size() : end + 1;
}

// The value of Key in a "Key=Value;Key=Value" text (keys without regard to case); Found tells whether it is there.
QString ConnectionPart(const QString& Text, const QString& Key, bool& Found)
{
    Found = false;
    qsizetype i = 0;
    while (i < Text.size()) {
        const qsizetype eq = Text.indexOf(u'=', i);
        const qsizetype semi = Text.indexOf(u';', i);
        if (eq < 0)
            break;
        // In "Foo;Data Source=x" the ';' at 3 comes before the '=' at 15, so "Foo" is skipped and
        // the scan goes on from 4.
        if (semi >= 0 && semi < eq) {  // a part without a value
            i = semi + 1;
            continue;
        }
        QString value;
        const QString key = Text.mid(i, eq - i).trimmed();
        // Reading through ReadConnectionValue steps over a quoted ';' even in a key that does not
        // match, so it cannot end a part early.
        i = ReadConnectionValue(Text, eq + 1, value);
        // The first matching key wins; a later duplicate is never read.
        if (key.compare(Key, Qt::CaseInsensitive) == 0) {
            Found = true;
            return value;
        }
    }
    return QString();
}

}  // namespace

TADOConnection::TADOConnection(TComponent* AOwner) : TComponent(AOwner) {}

TADOConnection::~TADOConnection()
{
    // The datasets' statements are finalized while the engine is still open.
    for (TCustomADODataSet* ds : std::vector<TCustomADODataSet*>(FDataSets)) {
        ds->FStatements->Clear();
        ds->FConnection = nullptr;
    }
}

void TADOConnection::SetConnectionString(const QString& Value)
{
    // Closing first keeps an open engine from disagreeing with the new text.
    if (Connected())
        Close();
    FConnectionString = Value;
    bool found = false;
    QString provider = ConnectionPart(Value, QStringLiteral("Provider"), found);
    // A text without Provider keeps the provider set before.
    if (found)
        FProvider = provider;
}

QString TADOConnection::FileName() const
{
    bool found = false;
    QString file = ConnectionPart(FConnectionString, QStringLiteral("Data Source"), found);
    if (found)
        return file;
    // Without Data Source, a text holding no '=' is a plain file name: "db.sqlite" gives that
    // name, "Provider=X" gives empty, which Open refuses.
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
    // Open does nothing when connected, so Execute and BeginTrans can call it each time.
    if (Connected())
        return;
    if (BeforeConnect)
        BeforeConnect(this);
    QString file = FileName();
    if (file.isEmpty())
        throw EDatabaseError(QStringLiteral("The connection string names no database file"));
    // ":memory:" names no file, so the existence checks are skipped.
    if (file == QStringLiteral(":memory:")) {
        OpenSqlite(file);
    } else if (const int Missing = LookupError(QFile::encodeName(file)); Missing == ENOENT) {
        throw EDatabaseError(QStringLiteral("Cannot open the database \"%1\": the file does not exist").arg(file));
    } else if (Missing != 0) {
        throw EDatabaseError(QStringLiteral("Cannot open the database \"%1\": the file cannot be reached: %2")
                                 .arg(file, SystemErrorText(Missing)),
                             false, SystemErrorText(Missing));
    } else if (IsSQLiteFile(file)) {
        OpenSqlite(file);
    } else if (IsAccessFile(file)) {
        // The engine checks the database password on connecting, and refuses a file it cannot read.
        bool found = false;
        const QString password =
            ConnectionPart(FConnectionString, QStringLiteral("Jet OLEDB:Database Password"), found);
        // Runs before any flag is set: if it raises, the connection stays closed.
        CheckAccessFile(file, password);
        FAccess = true;
        FAccessOpen = true;
        FAccessFile = file;
        FAccessPassword = password;
    } else {
        throw EDatabaseError(QStringLiteral("Cannot open \"%1\": it is neither a SQLite nor an Access database").arg(file));
    }
    if (AfterConnect)
        AfterConnect(this);
}

void TADOConnection::OpenSqlite(const QString& File)
{
    // OnUnreachable hears the system's reason before the error is raised.
    const auto Raise = [this](const QString& Message, const TSQLiteFault& Fault) {
        if (!Fault.Unreachable.isEmpty() && OnUnreachable)
            OnUnreachable(this, Fault.Unreachable);
        RaiseDatabaseError(Message, Fault);
    };
    FDb = std::make_unique<TSQLiteConnection>(
        File, FMode == cmRead ? TSQLiteConnection::omReadOnly : TSQLiteConnection::omReadWrite, Raise,
        QStringLiteral("Cannot open the database \"%1\"").arg(File), FUntrusted);
    FAccess = false;
}

void TADOConnection::Close()
{
    if (!Connected())
        return;
    if (BeforeDisconnect)
        BeforeDisconnect(this);
    // Datasets close and finalize their statements while FDb is still alive.
    for (TCustomADODataSet* ds : std::vector<TCustomADODataSet*>(FDataSets)) {
        ds->Close();
        ds->FStatements->Clear();
    }
    if (FDb) {
        // An open transaction is rolled back whatever its level, nested ones with it.
        if (FTransLevel > 0)
            FDb->ExecQuietly("ROLLBACK");
        FDb.reset();
    }
    FTransLevel = 0;
    FAccess = false;
    FAccessOpen = false;
    FAccessFile.clear();
    FAccessPassword.clear();
    if (AfterDisconnect)
        AfterDisconnect(this);
}

void TADOConnection::CheckWritable() const
{
    if (!Connected())
        throw EDatabaseError(QStringLiteral("The connection is not open"));
    // Checked before the mode, so an Access file is refused even when Mode allows writing.
    if (FAccess)
        throw EDatabaseError(QStringLiteral("The Access database \"%1\" can only be read here").arg(FAccessFile));
    if (FMode == cmRead)
        throw EDatabaseError(QStringLiteral("The connection is open for reading only"));
}

const TSQLiteConnection& TADOConnection::SQLite() const
{
    if (!FDb)
        throw EDatabaseError(QStringLiteral("The connection is not open"));
    return *FDb;
}

TAccessResult TADOConnection::QueryAccess(const QString& Sql) const
{
    if (!FAccessOpen)
        throw EDatabaseError(QStringLiteral("The connection is not open"));
    // No handle is held: the file is opened again for each query.
    return RunAccessQuery(FAccessFile, Sql, FAccessPassword);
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
    // A nested level is a savepoint named by the current level: at level 1 this runs "SAVEPOINT
    // level1" and returns 2.
    if (FTransLevel > 0) {
        ExecuteSQL(SQLite(), QStringLiteral("SAVEPOINT level%1").arg(FTransLevel));
        return ++FTransLevel;
    }
    // Refused by OnWriteCheck, the lock is let go; a true from OnWriteRefused retries, a false or
    // no handler ends in Abort.
    for (;;) {
        ExecuteSQL(SQLite(), QStringLiteral("BEGIN IMMEDIATE"));
        // Set before asking, so InTransaction is true while OnWriteCheck runs under the lock.
        FTransLevel = 1;
        bool Allowed = false;
        try {
            Allowed = !OnWriteCheck || OnWriteCheck(this);
        } catch (...) {
            RollbackQuietly();
            throw;
        }
        if (Allowed)
            return FTransLevel;
        RollbackQuietly();
        if (!OnWriteRefused || !OnWriteRefused(this))
            Abort();
    }
}

void TADOConnection::CommitTrans()
{
    if (FTransLevel == 0)
        throw EDatabaseError(QStringLiteral("No transaction is active"));
    // The level drops once the engine has committed: a commit it refuses (a deferred key, a busy file) leaves the
    // transaction open, for the caller's RollbackTrans to end.
    const int Level = FTransLevel - 1;
    // Matches BeginTrans's names: at level 2, Level is 1 and "RELEASE level1" ends the savepoint
    // taken at level 1.
    ExecuteSQL(SQLite(), Level == 0 ? QStringLiteral("COMMIT") : QStringLiteral("RELEASE level%1").arg(Level));
    FTransLevel = Level;
}

void TADOConnection::RollbackTrans()
{
    if (FTransLevel == 0)
        throw EDatabaseError(QStringLiteral("No transaction is active"));
    // Unlike CommitTrans, the level drops before the engine runs, so a failed rollback still
    // lowers it.
    --FTransLevel;
    if (FTransLevel == 0)
        ExecuteSQL(SQLite(), QStringLiteral("ROLLBACK"));
    else
        ExecuteSQL(SQLite(), QStringLiteral("ROLLBACK TO level%1").arg(FTransLevel));
}

void TADOConnection::RollbackQuietly()
{
    FTransLevel = 0;
    if (FDb)
        FDb->ExecQuietly("ROLLBACK");
}

void TADOConnection::Write(const std::function<void()>& Statements)
{
    if (InTransaction()) {
        // Inside an open transaction the statements join it; a failure reaches the caller, whose
        // transaction is left for it to end.
        Statements();
        return;
    }
    BeginTrans();
    try {
        Statements();
        CommitTrans();
    } catch (...) {
        // A commit that failed leaves the engine's transaction open.
        RollbackQuietly();
        throw;
    }
}

void TADOConnection::RegisterDataSet(TCustomADODataSet* DataSet)
{
    // A dataset registered twice is listed once.
    if (std::find(FDataSets.begin(), FDataSets.end(), DataSet) == FDataSets.end())
        FDataSets.push_back(DataSet);
}

void TADOConnection::UnregisterDataSet(TCustomADODataSet* DataSet)
{
    FDataSets.erase(std::remove(FDataSets.begin(), FDataSets.end(), DataSet), FDataSets.end());
}
