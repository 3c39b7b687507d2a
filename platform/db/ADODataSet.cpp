/*
 * Loads the rows of a SQLite query, or of an Access query, into the dataset's row store, and
 * writes inserts, updates and deletes back through SQLite statements. InternalOpen drops the
 * cached post statements and the field definitions. LoadRows then builds the fields from declared
 * or inferred column types, ReadTableInfo marks the key, required and auto-increment columns, and
 * LoadCell fills each cell. Every row carries an identity: the table's rowid when a free rowid
 * name exists, otherwise a running ordinal. In the ordinal case the key columns locate the row,
 * and key text that is not valid UTF-8 is kept as raw bytes in FKeyBytes. Posts run inside
 * FConnection->Write, reuse statements cached in FStatements by kind and column list, and end with
 * ReadBack, which reloads the row so it holds what Open would have read.
 */
#include "platform/db/ADODB.h"

#include "platform/db/AccessQuery.h"
#include "platform/db/FieldText.h"
#include "platform/db/PostStatements.h"
#include "platform/db/SQLiteUtil.h"

#include <QUtf8StringView>

#include <algorithm>
#include <limits>

namespace {

// The four types whose values are date-time doubles: they load as floats and are written to the
// engine as ISO text.
bool IsDateType(TFieldType T)
{
    return T == ftDate || T == ftTime || T == ftDateTime || T == ftTimeStamp;
}

// One column as the loader reads it.
struct TColumnPlan {
    // Copied from Store().Kind after PrepareStore; it picks which store setter LoadCell calls.
    TStorage Kind;
    TFieldType Type;
};

// A date or time column holds what its declaration says: the day of a DATE, the time of day of a TIME.
double StoredDateTime(TFieldType Type, double Value)
{
    switch (Type) {
    case ftDate: return DatePartOf(Value);
    case ftTime: return TimePartOf(Value);
    default: return Value;
    }
}

// Copies one column of the statement's current row into one store cell. A NULL value returns
// without writing, so the cell keeps whatever AddRow gave it.
void LoadCell(TRowStore& Store, TRowStore::Row R, int Col, const TColumnPlan& Plan, const TSQLiteStatement& Stmt,
              int Index)
{
    const TSQLiteStatement::TValueType type = Stmt.ColumnType(Index);
    if (type == TSQLiteStatement::vtNull)
        return;
    switch (Plan.Kind) {
    case TStorage::Int:
        Store.SetInt(R, Col, Stmt.ColumnInt64(Index));
        break;
    case TStorage::Float:
        if (IsDateType(Plan.Type)) {
            // A numeric value is taken as the date-time double itself. Text is parsed instead, and
            // text that does not parse leaves the cell unwritten rather than storing the double
            // read from the text.
            TDateTime d = Stmt.ColumnDouble(Index);
            if (type == TSQLiteStatement::vtText && !TryTextToDateTime(Stmt.ColumnText(Index), d))
                break;
            Store.SetFloat(R, Col, StoredDateTime(Plan.Type, d));
        } else {
            Store.SetFloat(R, Col, Stmt.ColumnDouble(Index));
        }
        break;
    case TStorage::Text:
    case TStorage::Bytes:
        // Text and byte columns both take the raw column bytes, so blobs and text that is not
        // valid UTF-8 reach the store unchanged.
        Store.SetText(R, Col, Stmt.ColumnBytes(Index));
        break;
    }
}

// Used only when the declared type yields ftUnknown, and only on the first row's value. For
// example, 42 gives ftInteger, while 3000000000 exceeds 2147483647 and gives ftLargeint. Text,
// NULL and anything else give ftWideString.
TFieldType InferredType(const TSQLiteStatement& Stmt, int Index)
{
    switch (Stmt.ColumnType(Index)) {
    case TSQLiteStatement::vtInteger: {
        const qint64 v = Stmt.ColumnInt64(Index);
        return v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max() ? ftLargeint : ftInteger;
    }
    case TSQLiteStatement::vtFloat: return ftFloat;
    case TSQLiteStatement::vtBlob: return ftBlob;
    default: return ftWideString;
    }
}

// Reads "A DESC,[B C] ASC" into names and directions; raises on anything else.
std::vector<std::pair<QString, bool>> ParseSortText(const QString& Text)
{
    // Blank text gives an empty list. Each item is a name, an optional letters-only direction
    // word, and then either the end or a comma. A missing word means ascending: "A DESC,[B C]"
    // gives ("A", true), ("B C", false).
    std::vector<std::pair<QString, bool>> items;
    if (Text.trimmed().isEmpty())
        return items;
    int i = 0;
    const int n = static_cast<int>(Text.size());
    auto fail = [&Text](const QString& What) {
        throw EDatabaseError(QStringLiteral("Sort order \"%1\" is not valid: %2").arg(Text, What));
    };
    for (;;) {
        while (i < n && Text[i].isSpace())
            ++i;
        QString name;
        if (i < n && Text[i] == u'[') {
            // A bracketed name runs to the first ], so it may hold spaces and commas but never ].
            int close = Text.indexOf(u']', i + 1);
            if (close < 0)
                fail(QStringLiteral("missing ]"));
            name = Text.mid(i + 1, close - i - 1);
            i = close + 1;
        } else {
            int start = i;
            while (i < n && Text[i] != u',' && !Text[i].isSpace())
                ++i;
            name = Text.mid(start, i - start);
        }
        if (name.isEmpty())
            fail(QStringLiteral("a field name is missing"));
        while (i < n && Text[i].isSpace())
            ++i;
        bool desc = false;
        int start = i;
        // The direction word is a run of letters, so "A B" reads B as the direction and fails, and
        // so does "A DESCX".
        while (i < n && Text[i].isLetter())
            ++i;
        QString word = Text.mid(start, i - start);
        if (word.compare(QLatin1String("DESC"), Qt::CaseInsensitive) == 0)
            desc = true;
        else if (!word.isEmpty() && word.compare(QLatin1String("ASC"), Qt::CaseInsensitive) != 0)
            fail(QStringLiteral("ASC or DESC expected after %1").arg(name));
        items.emplace_back(name, desc);
        while (i < n && Text[i].isSpace())
            ++i;
        if (i >= n)
            break;
        if (Text[i] != u',')
            fail(QStringLiteral("',' expected"));
        ++i;
    }
    return items;
}

}  // namespace

TCustomADODataSet::TCustomADODataSet(TComponent* AOwner)
    : TDataSet(AOwner), FStatements(std::make_unique<TPostStatements>())
{
}

// Unregisters so the connection no longer holds a pointer to a destroyed dataset.
TCustomADODataSet::~TCustomADODataSet()
{
    if (FConnection)
        FConnection->UnregisterDataSet(this);
}

void TCustomADODataSet::SetConnection(TADOConnection* Value)
{
    if (Value == FConnection)
        return;
    // Raises while the dataset is open, so the connection never changes under loaded rows.
    CheckInactive();
    if (FConnection) {
        FConnection->UnregisterDataSet(this);
        RemoveFreeNotification(FConnection);
    }
    FConnection = Value;
    if (FConnection) {
        FConnection->RegisterDataSet(this);
        // Free notification makes Notification clear FConnection when the connection is destroyed
        // first.
        FreeNotification(FConnection);
    }
}

void TCustomADODataSet::Notification(TComponent* AComponent, TOperation Operation)
{
    TDataSet::Notification(AComponent, Operation);
    if (Operation == opRemove && AComponent == FConnection)
        FConnection = nullptr;
}

bool TCustomADODataSet::Updatable() const
{
    // Writing needs a connected SQLite database that is not opened read-only, an update table, and
    // some way to locate a row: either the selected rowid or at least one primary-key column.
    return FConnection && FConnection->Connected() && !FConnection->IsAccess() && FConnection->Mode() != cmRead
           && !UpdateTable().isEmpty() && (FHasRowid || !FKeyColumns.empty());
}

bool TCustomADODataSet::CanModify() const
{
    return Active() && Updatable();
}

void TCustomADODataSet::DoCheckCanModify() const
{
    // For Access the connection's own writability check runs first, ahead of the generic check.
    if (FConnection && FConnection->IsAccess())
        FConnection->CheckWritable();
    TDataSet::DoCheckCanModify();
}

// ---- Loading ---------------------------------------------------------------------------------------------------

void TCustomADODataSet::InternalOpen()
{
    if (!FConnection)
        DatabaseError(QStringLiteral("Missing Connection or ConnectionString"), this);
    // The connection opens before the reset below, because both loaders read through it.
    FConnection->Open();
    // The columns and the key may have changed since the statements were made.
    FStatements->Clear();
    FieldDefs().Clear();
    FHasRowid = false;
    FKeyColumns.clear();
    FKeyBytes.clear();
    if (FConnection->IsAccess())
        LoadAccessRows();
    else
        LoadRows();
    // The sort is applied after the load because ParseSort resolves names against the field defs
    // that were just rebuilt.
    if (!FSort.trimmed().isEmpty())
        TDataSet::SetSortKeys(ParseSort(FSort));
}

void TCustomADODataSet::InternalClose()
{
    FStatements->Clear();
}

void TCustomADODataSet::InternalRefresh()
{
    // Refresh reloads from scratch, so field defs, key columns and kept key bytes are rebuilt too.
    InternalOpen();
}

void TCustomADODataSet::LoadAccessRows()
{
    // The Access path binds nothing. Every column becomes a wide string, and identities are
    // ordinals from 1.
    if (SelectParameters() && SelectParameters()->Count() > 0)
        DatabaseError(QStringLiteral("Parameters cannot be used on an Access database"), this);
    TAccessResult result = FConnection->QueryAccess(AccessSelectText());
    for (const QString& name : result.Columns)
        FieldDefs().Add(name, ftWideString, 0, false);
    PrepareStore();
    qint64 ordinal = 0;
    for (const QStringList& values : result.Rows) {
        TRowStore::Row r = Store().AddRow(++ordinal);
        // A row shorter than the column list leaves its last cells unwritten, and a longer one is
        // cut off.
        for (int c = 0; c < values.size() && c < Store().ColumnCount(); ++c) {
            QByteArray b = values[c].toUtf8();
            Store().SetText(r, c, std::string_view(b.constData(), static_cast<std::size_t>(b.size())));
        }
    }
}

void TCustomADODataSet::ReadTableInfo(const QString& Table)
{
    // The table_info columns are read by position: 1 name, 2 declared type, 3 not-null flag, 4
    // default, 5 primary-key position (0 when not part of the key).
    TSQLiteStatement info(FConnection->SQLite(), QStringLiteral("PRAGMA table_info(%1)").arg(QuoteIdentifier(Table)));
    int pkCount = 0;
    QString pkName;
    QString pkType;
    while (info.Step()) {
        QString name = info.ColumnText(1);
        QString type = info.ColumnText(2);
        bool notNull = info.ColumnInt64(3) != 0;
        bool hasDefault = info.ColumnType(4) != TSQLiteStatement::vtNull;
        int pk = int(info.ColumnInt64(5));
        int i = FieldDefs().IndexOf(name);
        // Table columns that the result set does not contain are ignored, so key and required
        // flags apply only to loaded fields.
        if (i < 0)
            continue;
        if (pk > 0) {
            ++pkCount;
            pkName = name;
            pkType = type;
            // Key columns are kept in the order table_info lists them, which is the order
            // KeyCondition and BindKey follow.
            FKeyColumns.push_back(i);
        }
        // Key columns are never marked required.
        if (notNull && !hasDefault && pk == 0)
            FieldDefs().Items(i)->SetRequired(true);
    }
    // An INTEGER PRIMARY KEY is the rowid itself: an auto-increment key the engine fills in.
    if (pkCount == 1 && pkType.trimmed().compare(QLatin1String("INTEGER"), Qt::CaseInsensitive) == 0 && FHasRowid) {
        TFieldDef* def = FieldDefs().Find(pkName);
        def->SetDataType(ftAutoInc);
        def->SetReadOnly(true);
    }
}

// The first of the names of a row's own key that no column of Table takes: a column named "rowid" hides the key
// behind values of its own, which any number of rows may share. Empty when the columns take all three.
QString TCustomADODataSet::FreeRowidName(const TSQLiteConnection& Db, const QString& Table)
{
    QStringList Columns;
    TSQLiteStatement Info(Db, QStringLiteral("PRAGMA table_xinfo(%1)").arg(QuoteIdentifier(Table)));
    while (Info.Step())
        Columns << Info.ColumnText(1);
    // The three names are tried in this order. For example, a table with a column named rowid but
    // none named _rowid_ yields "_rowid_".
    for (const char16_t* Name : {u"rowid", u"_rowid_", u"oid"})
        if (std::none_of(Columns.begin(), Columns.end(), [&](const QString& C) { return SameName(C, Name); }))
            return QString::fromUtf16(Name);
    return QString();
}

void TCustomADODataSet::LoadRows()
{
    const TSQLiteConnection& db = FConnection->SQLite();
    QString table = UpdateTable();
    std::unique_ptr<TSQLiteStatement> stmt;
    // With an update table and a free rowid name, the rows come from that table with the rowid as
    // column 0. Otherwise they come from SelectText with the parameters bound, and columns start
    // at 0.
    if (!table.isEmpty()) {
        try {
            FRowidName = FreeRowidName(db, table);
            if (!FRowidName.isEmpty()) {
                stmt = std::make_unique<TSQLiteStatement>(
                    db, QStringLiteral("SELECT %1, * FROM %2").arg(FRowidName, QuoteIdentifier(table)));
                FHasRowid = true;
            }
        } catch (const EDatabaseError&) {
            FHasRowid = false;
        }
    }
    if (!stmt) {
        // Opening reads: a statement that would change the database belongs to ExecSQL.
        stmt = std::make_unique<TSQLiteStatement>(db, SelectText(), TSQLiteStatement::smQuery);
        if (SelectParameters())
            BindParameters(*stmt, *SelectParameters());
    }
    const TSQLiteStatement& h = *stmt;
    // Every result column index below is shifted past the rowid column when one was selected.
    const int offset = FHasRowid ? 1 : 0;
    const int columns = stmt->ColumnCount() - offset;
    // The first row is stepped before the field defs are built so that InferredType can look at
    // its values. With no row, unknown types become wide strings.
    bool hasRow = stmt->Step();
    for (int c = 0; c < columns; ++c) {
        int size = 0;
        TFieldType type = FieldTypeOfDeclared(h.ColumnDeclType(c + offset), size);
        if (type == ftUnknown)
            type = hasRow ? InferredType(h, c + offset) : ftWideString;
        FieldDefs().Add(h.ColumnName(c + offset), type, size, false);
    }
    // ReadTableInfo matches table columns by name against the field defs built above, and may
    // retype the key as ftAutoInc.
    if (!table.isEmpty())
        ReadTableInfo(table);
    // PrepareStore runs after ReadTableInfo so the store's column kinds reflect any type it
    // changed.
    PrepareStore();
    std::vector<TColumnPlan> plan;
    for (int c = 0; c < columns; ++c)
        plan.push_back({Store().Kind(c), FieldDefs().Items(c)->DataType()});
    // Ordinals restart at 1 on every open, and InsertRow continues the same count for new rows.
    FNextOrdinal = 0;
    TRowStore& store = Store();
    while (hasRow) {
        qint64 identity = FHasRowid ? h.ColumnInt64(0) : ++FNextOrdinal;
        TRowStore::Row r = store.AddRow(identity);
        for (int c = 0; c < columns; ++c)
            LoadCell(store, r, c, plan[static_cast<std::size_t>(c)], h, c + offset);
        // Kept key bytes are needed only when rows are located by key values rather than by rowid.
        if (!FHasRowid)
            KeepKeyBytes(identity, h, offset);
        hasRow = stmt->Step();
    }
}

// For each key column holding text that is not valid UTF-8, keeps its exact bytes under the row's
// identity, because a value converted to a QString would no longer match in a WHERE clause. A row
// whose keys all decode gets no entry, and inside an entry the columns that decode stay null.
void TCustomADODataSet::KeepKeyBytes(qint64 Identity, const TSQLiteStatement& Stmt, int Offset)
{
    for (std::size_t k = 0; k < FKeyColumns.size(); ++k) {
        const int Index = FKeyColumns[k] + Offset;
        if (Stmt.ColumnType(Index) != TSQLiteStatement::vtText)
            continue;
        const std::string_view Bytes = Stmt.ColumnBytes(Index);
        if (QUtf8StringView(Bytes.data(), qsizetype(Bytes.size())).isValidUtf8())
            continue;
        std::vector<QByteArray>& Kept = FKeyBytes[Identity];
        Kept.resize(FKeyColumns.size());
        Kept[k] = QByteArray(Bytes.data(), qsizetype(Bytes.size()));
    }
}

// ---- Sorting ---------------------------------------------------------------------------------------------------

std::vector<TDataSet::TSortKey> TCustomADODataSet::ParseSort(const QString& Value) const
{
    // Resolves each parsed name to a column index and raises on a name the field defs lack.
    std::vector<TSortKey> keys;
    for (const auto& [name, desc] : ParseSortText(Value)) {
        int col = FieldDefs().IndexOf(name);
        if (col < 0)
            DatabaseError(QStringLiteral("Sort order \"%1\" is not valid: field \"%2\" not found").arg(Value, name), this);
        keys.push_back({col, desc});
    }
    return keys;
}

void TCustomADODataSet::SetSort(const QString& Value)
{
    // While closed, only the syntax is checked; the field names are resolved at the next open.
    if (!Active()) {
        ParseSortText(Value);
        FSort = Value;
        return;
    }
    // Parsing comes before CheckBrowseMode and before FSort changes, so an invalid value leaves
    // the current sort in place.
    std::vector<TSortKey> keys = ParseSort(Value);
    CheckBrowseMode();
    FSort = Value;
    SetSortKeys(std::move(keys));
}

void TCustomADODataSet::Requery()
{
    CheckActive();
    Refresh();
    First();
}

// ---- Writing ---------------------------------------------------------------------------------------------------

QVariant TCustomADODataSet::ValueForEngine(int Col, const QVariant& V) const
{
    // Invalid or null values bind as SQL NULL.
    if (!V.isValid() || V.isNull())
        return QVariant();
    TFieldType type = FieldDefs().Items(Col)->DataType();
    if (IsDateType(type))
        return DateTimeToIsoText(V.toDouble(), type == ftTimeStamp ? ftDateTime : type);
    if (type == ftBoolean)
        return QVariant(V.toLongLong() != 0 || V.toBool() ? 1 : 0);
    return V;
}

// Builds the WHERE clause, numbering parameters from FirstParam. For example, key columns a and b
// with FirstParam 3 give a = ?3 AND b = ?4, with the names quoted. The rowid name is one of three
// fixed names and is used unquoted.
QString TCustomADODataSet::KeyCondition(int FirstParam) const
{
    if (FHasRowid)
        return QStringLiteral("%1 = ?%2").arg(FRowidName).arg(FirstParam);
    QStringList parts;
    int p = FirstParam;
    for (int col : FKeyColumns)
        parts << QStringLiteral("%1 = ?%2").arg(QuoteIdentifier(FieldDefs().Items(col)->Name())).arg(p++);
    return parts.join(QStringLiteral(" AND "));
}

// Binds the key parameters in KeyCondition's order. Values is indexed by column, so UpdateRow and
// InternalDelete pass OldValues to find the row as it was read.
void TCustomADODataSet::BindKey(TSQLiteStatement& Stmt, int FirstParam, qint64 Identity,
                                const std::vector<QVariant>& Values) const
{
    if (FHasRowid) {
        Stmt.Bind(FirstParam, Identity);
        return;
    }
    const auto Kept = FKeyBytes.find(Identity);
    for (std::size_t k = 0; k < FKeyColumns.size(); ++k) {
        const int col = FKeyColumns[k];
        const QVariant& v = Values[static_cast<std::size_t>(col)];
        const int p = FirstParam + static_cast<int>(k);
        // The key as read, while the record still holds what it was read as.
        if (Kept != FKeyBytes.end() && !Kept->second[k].isNull() && v.toString() == Utf8ToText(Kept->second[k]))
            Stmt.BindText(p, std::string_view(Kept->second[k].constData(), std::size_t(Kept->second[k].size())));
        else
            Stmt.Bind(p, ValueForEngine(col, v));
    }
}

QString TCustomADODataSet::InsertText(const std::vector<int>& Columns) const
{
    const QString table = QuoteIdentifier(UpdateTable());
    // An insert with no non-null values fills every column with its default.
    if (Columns.empty())
        return QStringLiteral("INSERT INTO %1 DEFAULT VALUES").arg(table);
    QStringList names;
    QStringList marks;
    for (int col : Columns) {
        names << QuoteIdentifier(FieldDefs().Items(col)->Name());
        // Placeholders are numbered ?1..?n in the order of Columns, which matches how InsertRow
        // binds them.
        marks << QStringLiteral("?%1").arg(marks.size() + 1);
    }
    return QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)").arg(table, names.join(u','), marks.join(u','));
}

// The changed columns are parameters 1..n, the key follows them.
QString TCustomADODataSet::UpdateText(const std::vector<int>& Columns) const
{
    // For example, changed columns c2 and c5 with key a give UPDATE t SET c2 = ?1, c5 = ?2 WHERE a
    // = ?3.
    QStringList sets;
    for (int col : Columns)
        sets << QStringLiteral("%1 = ?%2").arg(QuoteIdentifier(FieldDefs().Items(col)->Name())).arg(sets.size() + 1);
    return QStringLiteral("UPDATE %1 SET %2 WHERE %3")
        .arg(QuoteIdentifier(UpdateTable()), sets.join(QStringLiteral(", ")),
             KeyCondition(static_cast<int>(Columns.size()) + 1));
}

void TCustomADODataSet::ReadBack(qint64 Identity, TRecordWrite& Record)
{
    // The statement's text does not depend on any column list, so it is cached under an empty one.
    TPostStatements::TRun stmt = FStatements->Use(FConnection->SQLite(), TPostStatements::skReadBack, {}, [this] {
        return QStringLiteral("SELECT * FROM %1 WHERE %2").arg(QuoteIdentifier(UpdateTable()), KeyCondition(1));
    });
    BindKey(*stmt, 1, Identity, Record.Values);
    // When no row matches, the record keeps the values it was posted with.
    if (!stmt->Step())
        return;
    // Load through a one-row store so the values are converted exactly as on Open.
    TRowStore one;
    std::vector<TStorage> kinds;
    for (int c = 0; c < Store().ColumnCount(); ++c)
        kinds.push_back(Store().Kind(c));
    one.Reset(kinds);
    TRowStore::Row r = one.AddRow(Identity);
    // SELECT * carries no rowid column, so result indices line up with store columns directly.
    for (int c = 0; c < one.ColumnCount() && c < stmt->ColumnCount(); ++c)
        LoadCell(one, r, c, {kinds[static_cast<std::size_t>(c)], FieldDefs().Items(c)->DataType()},
                 *stmt, c);
    for (int c = 0; c < one.ColumnCount(); ++c)
        Record.Values[static_cast<std::size_t>(c)] = one.Value(r, c);
}

void TCustomADODataSet::InternalPost(TRecordWrite& Record)
{
    FConnection->CheckWritable();
    if (!Updatable())
        DatabaseError(QStringLiteral("Cannot modify a read-only dataset"), this);
    const int n = Store().ColumnCount();
    std::vector<int> cols;
    // An insert sends every non-null value. An update sends only columns flagged as changed whose
    // value really differs from the old one, so an update with no differences runs no statement.
    for (int c = 0; c < n; ++c) {
        const std::size_t i = static_cast<std::size_t>(c);
        const QVariant& v = Record.Values[i];
        if (Record.Inserting ? v.isValid() && !v.isNull() : Record.Changed[i] && v != Record.OldValues[i])
            cols.push_back(c);
    }
    if (Record.Inserting)
        FConnection->Write([&] { InsertRow(cols, Record); });
    else if (!cols.empty())
        FConnection->Write([&] { UpdateRow(cols, Record); });
}

void TCustomADODataSet::InsertRow(const std::vector<int>& Columns, TRecordWrite& Record)
{
    const TSQLiteConnection& db = FConnection->SQLite();
    {
        TPostStatements::TRun stmt =
            FStatements->Use(db, TPostStatements::skInsert, Columns, [this, &Columns] { return InsertText(Columns); });
        for (std::size_t i = 0; i < Columns.size(); ++i)
            stmt->Bind(static_cast<int>(i) + 1,
                       ValueForEngine(Columns[i], Record.Values[static_cast<std::size_t>(Columns[i])]));
        stmt->Step();
    }
    // Without a rowid, the identity is the next ordinal after the rows loaded so far.
    Record.Identity = FHasRowid ? db.LastInsertRowid() : ++FNextOrdinal;
    // Without a rowid, ReadBack finds the row by the inserted key values. Identity 0 matches no
    // kept bytes, because ordinals start at 1.
    ReadBack(FHasRowid ? Record.Identity : 0, Record);
}

void TCustomADODataSet::UpdateRow(const std::vector<int>& Columns, TRecordWrite& Record)
{
    const TSQLiteConnection& db = FConnection->SQLite();
    {
        TPostStatements::TRun stmt =
            FStatements->Use(db, TPostStatements::skUpdate, Columns, [this, &Columns] { return UpdateText(Columns); });
        for (std::size_t i = 0; i < Columns.size(); ++i)
            stmt->Bind(static_cast<int>(i) + 1,
                       ValueForEngine(Columns[i], Record.Values[static_cast<std::size_t>(Columns[i])]));
        // The key comes from OldValues, so a row whose key column was just edited is still found
        // under its old value.
        BindKey(*stmt, static_cast<int>(Columns.size()) + 1, Record.Identity, Record.OldValues);
        stmt->Step();
    }
    // Zero changed rows means the old key no longer matches any row, for example after another
    // writer changed it.
    if (db.Changes() == 0)
        DatabaseError(QStringLiteral("Row cannot be located for updating. Some values may have been changed since it was last read."), this);
    ReadBack(Record.Identity, Record);
    // A key given a new value is found by that from now on.
    if (const auto Kept = FKeyBytes.find(Record.Identity); Kept != FKeyBytes.end())
        for (std::size_t k = 0; k < FKeyColumns.size(); ++k)
            if (std::find(Columns.begin(), Columns.end(), FKeyColumns[k]) != Columns.end())
                Kept->second[k] = QByteArray();
}

void TCustomADODataSet::InternalDelete(const TRecordWrite& Record)
{
    FConnection->CheckWritable();
    if (!Updatable())
        DatabaseError(QStringLiteral("Cannot modify a read-only dataset"), this);
    FConnection->Write([this, &Record] {
        const TSQLiteConnection& db = FConnection->SQLite();
        {
            TPostStatements::TRun stmt = FStatements->Use(db, TPostStatements::skDelete, {}, [this] {
                return QStringLiteral("DELETE FROM %1 WHERE %2").arg(QuoteIdentifier(UpdateTable()), KeyCondition(1));
            });
            // The row is located by the values it was read with, as in UpdateRow.
            BindKey(*stmt, 1, Record.Identity, Record.OldValues);
            stmt->Step();
        }
        if (db.Changes() == 0)
            DatabaseError(QStringLiteral("Row cannot be located for deleting. It may have been deleted since it was last read."), this);
        // Kept bytes are dropped only after a delete that removed a row.
        FKeyBytes.erase(Record.Identity);
    });
}
