#include "platform/dao/SQLiteDatabase.h"

#include "platform/dao/SQLiteTypes.h"
#include "platform/sqlite/SQLite.h"

#include <QHash>
#include <QStringList>
#include <algorithm>
#include <map>

namespace DAO {

namespace {

// A waiting reader gives up soon: a locked file is reported, not waited for.
constexpr int BusyTimeoutMs = 250;

// The fault handler given to TSQLiteConnection raises EDAOError with the message alone. The
// constructor learns of a busy file from the connection's Fault() instead.
[[noreturn]] void RaiseDAOError(const QString& Message, const TSQLiteFault&)
{
    throw EDAOError(Message);
}

// The structure is read with the first statement of each text.
TSQLiteStatement Query(const TSQLiteConnection& Db, const char* Sql)
{
    return TSQLiteStatement(Db, QString::fromUtf8(Sql), TSQLiteStatement::smFirst);
}

bool StartsWithNoCase(const QString& S, const char* Prefix)
{
    return S.startsWith(QLatin1String(Prefix), Qt::CaseInsensitive);
}

// Sql is the CREATE text from the catalog, searched later for AUTOINCREMENT.
struct TableEntry {
    QString Name;
    QString Sql;
};

struct ColumnInfo {
    Field F;
    QString DeclaredType;
    // As table_xinfo gives it: 0 when the column is not in the primary key, else its 1-based place
    // in the key.
    int PkPosition = 0;
};

std::vector<ColumnInfo> ReadColumns(const TSQLiteConnection& Db, const QString& Table)
{
    TSQLiteStatement S = SchemaPragma(Db, "table_xinfo", Table);  // cid, name, type, notnull, dflt_value, pk, hidden
    std::vector<ColumnInfo> Result;
    int Ordinal = 0;
    while (S.Step()) {
        // A hidden value of 1 is skipped; generated columns, which have other non-zero values, are
        // kept as fields.
        if (int(S.ColumnInt64(6)) == 1)  // a hidden column of a virtual table
            continue;
        ColumnInfo C;
        C.DeclaredType = S.ColumnText(2);
        const MappedType T = MapDeclaredType(C.DeclaredType);
        C.F.Name = S.ColumnText(1);
        C.F.Type = T.Type;
        C.F.Size = T.Size;
        C.F.Attributes = T.Attributes;
        C.F.Required = int(S.ColumnInt64(3)) != 0;
        // A NULL default becomes an empty string, the same as Field's own default.
        C.F.DefaultValue = S.ColumnType(4) == TSQLiteStatement::vtNull ? QString() : S.ColumnText(4);
        // Only kept columns are counted, so positions run 0 to n-1 even after hidden ones are
        // skipped.
        C.F.OrdinalPosition = Ordinal++;
        C.PkPosition = int(S.ColumnInt64(5));
        Result.push_back(std::move(C));
    }
    return Result;
}

// The column that is the table's rowid (INTEGER PRIMARY KEY), or nullptr.
ColumnInfo* RowidAlias(std::vector<ColumnInfo>& Columns, bool WithoutRowid)
{
    // A WITHOUT ROWID table has no rowid, so its key is always reported as an ordinary index.
    if (WithoutRowid)
        return nullptr;
    ColumnInfo* Found = nullptr;
    for (ColumnInfo& C : Columns) {
        if (C.PkPosition == 0)
            continue;
        if (Found)
            return nullptr;  // a key of several columns is an ordinary index
        Found = &C;
    }
    // Only a declared type of exactly INTEGER, in any case and trimmed, makes the key the rowid. A
    // key declared INT or BIGINT stays an ordinary index that index_list reports with origin "pk".
    return Found && Found->DeclaredType.trimmed().compare(QLatin1String("INTEGER"), Qt::CaseInsensitive) == 0
        ? Found : nullptr;
}

QString IndexFieldsText(const TSQLiteConnection& Db, const QString& IndexName)
{
    TSQLiteStatement S = SchemaPragma(Db, "index_xinfo", IndexName);  // seqno, cid, name, desc, coll, key
    QStringList Parts;
    // Only key columns are listed (key = 1); the rowid that the index carries has key 0 and is
    // dropped. Example: an index on (a, b DESC) gives "+a;-b".
    while (S.Step())
        if (int(S.ColumnInt64(5)) == 1)
            Parts << (int(S.ColumnInt64(3)) ? QStringLiteral("-") : QStringLiteral("+")) + S.ColumnText(2);
    return Parts.join(u';');
}

// Example: "+a;-b" gives "Unique_a_b".
QString UniqueConstraintName(const QString& FieldsText)
{
    QStringList Names;
    for (const QString& Part : FieldsText.split(u';'))
        Names << Part.mid(1);
    return QStringLiteral("Unique_") + Names.join(u'_');
}

void ReadIndexes(const TSQLiteConnection& Db, TableDef& T, const QString& PkFields, bool HasRowidKey,
                 const QHash<QString, qint64>& IndexOrder)
{
    // A rowid key has no entry in index_list, so it is added first by hand, with the "+name" text
    // built by ReadStructure.
    if (HasRowidKey)
        T.Indexes.Add({QStringLiteral("PrimaryKey"), PkFields, true, true, true, false, false});
    TSQLiteStatement S = SchemaPragma(Db, "index_list", T.Name);  // seq, name, unique, origin, partial
    struct Pending {
        Index I;
        qint64 Order;
    };
    std::vector<Pending> Found;
    while (S.Step()) {
        const QString SqlName = S.ColumnText(1);
        const QString Origin = S.ColumnText(3);
        Index I;
        I.Fields = IndexFieldsText(Db, SqlName);
        I.Unique = int(S.ColumnInt64(2)) != 0;
        I.Primary = Origin == QLatin1String("pk");
        I.Required = I.Primary;
        if (I.Primary)
            I.Name = QStringLiteral("PrimaryKey");
        else if (Origin == QLatin1String("u"))
            I.Name = UniqueConstraintName(I.Fields);  // SQLite's own name counts constraints, not columns
        else
            I.Name = SqlName;
        const qint64 Order = I.Primary ? -1 : IndexOrder.value(SqlName);
        Found.push_back({std::move(I), Order});
    }
    std::stable_sort(Found.begin(), Found.end(), [](const Pending& A, const Pending& B) { return A.Order < B.Order; });
    for (Pending& P : Found)
        T.Indexes.Add(std::move(P.I));
}

struct ForeignKeyRow {
    QString Table;
    QString From;
    QString To;
    QString OnUpdate;
    QString OnDelete;
};

void ReadForeignKeys(const TSQLiteConnection& Db, const TableDef& Owner, Schema& Target)
{
    // id, seq, table, from, to, on_update, on_delete, match; each key's rows in the order of its columns
    TSQLiteStatement S = SchemaPragma(Db, "foreign_key_list", Owner.Name);
    // SQLite numbers the last key 0, so iterating from the highest id down yields the keys in
    // declaration order.
    std::map<int, std::vector<ForeignKeyRow>, std::greater<int>> Keys;  // SQLite numbers the last one 0
    while (S.Step())
        Keys[int(S.ColumnInt64(0))].push_back(
            {S.ColumnText(2), S.ColumnText(3), S.ColumnText(4), S.ColumnText(5), S.ColumnText(6)});
    for (const auto& [Id, Rows] : Keys) {
        Relation R;
        R.Fields.SetNameCase(NameCase::AsciiOnly);
        // The table is found with ASCII folding, so the relation takes the parent's own spelling.
        // An unknown parent keeps the text as the key wrote it.
        const TableDef* Primary = Target.TableDefs.Find(Rows.front().Table);
        R.Table = Primary ? Primary->Name : Rows.front().Table;
        R.ForeignTable = Owner.Name;
        QStringList PrimaryKey;
        if (Primary)
            for (const Index& I : Primary->Indexes.Items())
                if (I.Primary)
                    for (const QString& Part : I.Fields.split(u';'))
                        PrimaryKey << Part.mid(1);
        for (size_t K = 0; K < Rows.size(); ++K) {
            Field F;
            // A key that names no parent columns refers to the parent's primary key, and SQLite
            // leaves "to" empty. The K-th primary-key column is then used; with no primary index
            // found, the name stays empty.
            F.Name = Rows[K].To.isEmpty() && K < size_t(PrimaryKey.size()) ? PrimaryKey[qsizetype(K)] : Rows[K].To;
            F.ForeignName = Rows[K].From;
            F.OrdinalPosition = int(K);
            R.Fields.Add(std::move(F));
        }
        // The ON UPDATE and ON DELETE actions are read from the first row only.
        if (Rows.front().OnUpdate.compare(QLatin1String("CASCADE"), Qt::CaseInsensitive) == 0)
            R.Attributes |= dbRelationUpdateCascade;
        if (Rows.front().OnDelete.compare(QLatin1String("CASCADE"), Qt::CaseInsensitive) == 0)
            R.Attributes |= dbRelationDeleteCascade;
        // Named after its two tables, as Access names a new relation; a second one between them gets a number.
        const QString Base = R.Table + R.ForeignTable;
        R.Name = Base;
        // Example: two keys from Orders to Customers are named "CustomersOrders" and
        // "CustomersOrders1".
        for (int N = 1; Target.Relations.Find(R.Name); ++N)
            R.Name = Base + QString::number(N);
        Target.Relations.Add(std::move(R));
    }
}

} // namespace

SQLiteDatabase::SQLiteDatabase(const QString& FileName, bool Exclusive, bool ReadOnly)
    : Database(FileName)
{
    FDb = std::make_unique<TSQLiteConnection>(
        FileName, ReadOnly ? TSQLiteConnection::omReadOnly : TSQLiteConnection::omReadWrite, RaiseDAOError,
        QStringLiteral("Cannot open \"%1\"").arg(FileName));
    // The busy timeout is set before the exclusive lock is taken and the structure is read, so a
    // locked file fails within BusyTimeoutMs.
    FDb->SetBusyTimeout(BusyTimeoutMs);
    try {
        if (Exclusive) {
            // EXCLUSIVE locking mode takes effect only at the next lock. A read-only connection
            // cannot take a write lock, so it reads the catalog inside a transaction to take and
            // keep a shared lock.
            FDb->Exec(QStringLiteral("PRAGMA locking_mode=EXCLUSIVE"));
            // The lock is taken now and kept until the database is closed.
            FDb->Exec(ReadOnly ? QStringLiteral("BEGIN; SELECT count(*) FROM sqlite_schema; COMMIT")
                               : QStringLiteral("BEGIN EXCLUSIVE; COMMIT"));
        }
        ReadStructure();
    } catch (const EDAOError& E) {
        // Busy is read before reset, because the fault lives on the connection.
        const bool Busy = FDb->Fault().Busy;
        FDb.reset();
        if (Busy)
            throw EDAOError(QStringLiteral("Could not use \"%1\"; file already in use.").arg(FileName));
        throw EDAOError(QStringLiteral("Cannot open \"%1\": %2").arg(FileName, E.Message()));
    }
}

SQLiteDatabase::~SQLiteDatabase() = default;

const TSQLiteConnection& SQLiteDatabase::Connection() const
{
    if (!FDb)
        RaiseClosed();
    return *FDb;
}

const Schema& SQLiteDatabase::Structure()
{
    // The structure is read again only after Execute has cleared the flag; otherwise the snapshot
    // is returned as it stands.
    if (!FSchemaRead)
        ReadStructure();
    return FSchema;
}

void SQLiteDatabase::ReadStructure()
{
    const TSQLiteConnection& Db = Connection();
    // Both maps are keyed by table name. A table missing from them counts as a rowid table that is
    // not hidden, because value() returns false.
    QHash<QString, bool> WithoutRowid;
    QHash<QString, bool> Hidden;  // shadow and virtual tables
    {
        TSQLiteStatement S = Query(Db, "PRAGMA main.table_list");  // schema, name, type, ncol, wr, strict
        while (S.Step()) {
            const QString Type = S.ColumnText(2);
            Hidden.insert(S.ColumnText(1), Type == QLatin1String("shadow") || Type == QLatin1String("virtual"));
            WithoutRowid.insert(S.ColumnText(1), int(S.ColumnInt64(4)) != 0);
        }
    }
    std::vector<TableEntry> Tables;
    QHash<QString, qint64> IndexOrder;
    {
        // Ordering by rowid gives the tables in order of creation. Each index keeps its rowid so
        // that ReadIndexes can order indexes the same way. SQLite's own "sqlite_" tables and
        // hidden tables are left out.
        TSQLiteStatement S = Query(Db, "SELECT type, name, sql, rowid FROM main.sqlite_schema "
                        "WHERE type IN ('table', 'index') ORDER BY rowid");
        while (S.Step()) {
            const QString Name = S.ColumnText(1);
            if (S.ColumnText(0) == QLatin1String("index"))
                IndexOrder.insert(Name, S.ColumnInt64(3));
            else if (!StartsWithNoCase(Name, "sqlite_") && !Hidden.value(Name))
                Tables.push_back({Name, S.ColumnText(2)});
        }
    }
    // SQLite folds the case of ASCII letters only in the names of tables, columns and indexes.
    Schema Result;
    Result.TableDefs.SetNameCase(NameCase::AsciiOnly);
    Result.Relations.SetNameCase(NameCase::AsciiOnly);
    for (const TableEntry& Entry : Tables) {
        TableDef T;
        T.Fields.SetNameCase(NameCase::AsciiOnly);
        T.Indexes.SetNameCase(NameCase::AsciiOnly);
        T.Name = Entry.Name;
        std::vector<ColumnInfo> Columns = ReadColumns(Db, Entry.Name);
        ColumnInfo* Rowid = RowidAlias(Columns, WithoutRowid.value(Entry.Name));
        // AUTOINCREMENT can only be set on a rowid key, so only that column is marked.
        if (Rowid && HoldsKeyword(Entry.Sql, u"AUTOINCREMENT"))
            Rowid->F.Attributes |= dbAutoIncrField;
        const QString RowidKey = Rowid ? QStringLiteral("+") + Rowid->F.Name : QString();
        for (ColumnInfo& C : Columns)
            T.Fields.Add(std::move(C.F));
        ReadIndexes(Db, T, RowidKey, Rowid != nullptr, IndexOrder);
        Result.TableDefs.Add(std::move(T));
    }
    // Foreign keys are read after all tables are in, so that each parent table and its primary
    // index can be found.
    for (const TableDef& T : Result.TableDefs.Items())
        ReadForeignKeys(Db, T, Result);
    // The result is stored only at the end, so a failing read leaves the previous snapshot and
    // flag as they were.
    FSchema = std::move(Result);
    FSchemaRead = true;
}

void SQLiteDatabase::Execute(const QString& SQL, int)
{
    const TSQLiteConnection& Db = Connection();
    Db.Exec(QStringLiteral("BEGIN"));
    try {
        Db.Exec(SQL);
    } catch (const EDAOError&) {
        // The rollback is quiet, so that its own failure cannot replace the error being rethrown.
        Db.ExecQuietly("ROLLBACK");
        throw;
    }
    Db.Exec(QStringLiteral("COMMIT"));
    // The flag is cleared only after a successful commit; a failed statement leaves the snapshot
    // in place.
    FSchemaRead = false;  // the statement may have changed the structure
}

void SQLiteDatabase::Close()
{
    // Later calls that need the connection raise through Connection(). A structure already read is
    // still returned by Structure.
    FDb.reset();
}

void SQLiteDatabase::Compact(const QString& SrcName, const QString& DstName)
{
    TSQLiteConnection Db(SrcName, TSQLiteConnection::omReadOnly, RaiseDAOError,
                         QStringLiteral("Cannot open \"%1\"").arg(SrcName));
    Db.SetBusyTimeout(BusyTimeoutMs);
    // The destination is bound as a parameter, so a quote in the path cannot change the statement.
    // Only a failure of the step itself gets the "Cannot compact" message.
    TSQLiteStatement S(Db, QStringLiteral("VACUUM INTO ?1"));
    S.Bind(1, DstName);
    try {
        S.Step();
    } catch (const EDAOError& E) {
        throw EDAOError(QStringLiteral("Cannot compact \"%1\" into \"%2\": %3").arg(SrcName, DstName, E.Message()));
    }
}

} // namespace DAO
