#include "platform/dao/mdbread/AccessReader.h"

#include <QStringList>
#include <map>
#include <memory>

namespace DAO {

namespace {

// Jet column type codes that are not DAO's own numbers.
constexpr int JetNumeric = 0x10;
constexpr int JetComplex = 0x12;
// Index types of the table definition.
constexpr int JetPrimaryIndex = 1;
constexpr int JetForeignIndex = 2;

QString Utf8(const char* Text)
{
    return Text ? QString::fromUtf8(Text) : QString();
}

bool PropIsYes(const MdbColumn* Col, const char* Name)
{
    const char* Value = mdb_col_get_prop(Col, Name);
    return Value && qstrcmp(Value, "yes") == 0;
}

int DaoType(int JetType)
{
    switch (JetType) {
    case JetNumeric: return dbDecimal;
    case JetComplex: return dbAttachment;  // which complex kind it is lives in MSysComplexColumns
    default: return JetType;               // 1 to 12 and 15 are DAO's codes too
    }
}

int DaoSize(const MdbHandle* Mdb, const MdbColumn* Col)
{
    switch (Col->col_type) {
    case MDB_TEXT:  // Jet 4 and later store two bytes per character
        return Mdb->f->jet_version == MDB_VER_JET3 ? Col->col_size : Col->col_size / 2;
    case MDB_BOOL: return 1;
    case MDB_MEMO:
    case MDB_OLE: return 0;
    default: return Col->col_size;
    }
}

Field ReadField(const MdbHandle* Mdb, const MdbColumn* Col, int Position)
{
    Field F;
    F.Name = Utf8(Col->name);
    F.Type = DaoType(Col->col_type);
    F.Size = DaoSize(Mdb, Col);
    F.Attributes = (Col->is_fixed ? dbFixedField : dbVariableField) | (Col->is_long_auto ? dbAutoIncrField : 0);
    F.Required = PropIsYes(Col, "Required");
    F.AllowZeroLength = PropIsYes(Col, "AllowZeroLength");
    F.DefaultValue = Utf8(mdb_col_get_prop(Col, "DefaultValue"));
    F.ValidationRule = Utf8(mdb_col_get_prop(Col, "ValidationRule"));
    F.ValidationText = Utf8(mdb_col_get_prop(Col, "ValidationText"));
    F.OrdinalPosition = Position;
    return F;
}

const MdbColumn* ColumnByNumber(const MdbTableDef* Table, int Number)
{
    // Index keys count the table's columns from 1.
    if (Number < 1 || guint(Number) > Table->columns->len)
        return nullptr;
    return static_cast<const MdbColumn*>(g_ptr_array_index(Table->columns, guint(Number - 1)));
}

Index ReadIndex(const MdbTableDef* Table, const MdbIndex* Idx)
{
    Index I;
    I.Name = Utf8(Idx->name);
    I.Primary = Idx->index_type == JetPrimaryIndex;
    I.Foreign = Idx->index_type == JetForeignIndex;
    I.Unique = Idx->flags & MDB_IDX_UNIQUE;
    I.IgnoreNulls = Idx->flags & MDB_IDX_IGNORENULLS;
    I.Required = Idx->flags & MDB_IDX_REQUIRED;
    QStringList Parts;
    const unsigned Keys = std::min<unsigned>(Idx->num_keys, MDB_MAX_IDX_COLS);
    for (unsigned K = 0; K < Keys; ++K) {
        const MdbColumn* Col = ColumnByNumber(Table, Idx->key_col_num[K]);
        if (Col)
            Parts << (Idx->key_col_order[K] == MDB_DESC ? QStringLiteral("-") : QStringLiteral("+")) + Utf8(Col->name);
    }
    I.Fields = Parts.join(u';');
    return I;
}

struct TableCloser {
    void operator()(MdbTableDef* T) const { mdb_free_tabledef(T); }
};
using TablePtr = std::unique_ptr<MdbTableDef, TableCloser>;

bool ReadTable(MdbHandle* Mdb, MdbCatalogEntry* Entry, TableDef& T)
{
    TablePtr Table(mdb_read_table(Entry));
    if (!Table || !mdb_read_columns(Table.get()))
        return false;
    mdb_read_indices(Table.get());  // fills Table->indices; its result says nothing
    if (!Table->indices)
        return false;
    for (guint C = 0; C < Table->columns->len; ++C)
        T.Fields.Add(ReadField(Mdb, static_cast<const MdbColumn*>(g_ptr_array_index(Table->columns, C)), int(C)));
    for (guint I = 0; I < Table->indices->len; ++I)
        T.Indexes.Add(ReadIndex(Table.get(), static_cast<const MdbIndex*>(g_ptr_array_index(Table->indices, I))));
    return true;
}

// Relations live only in the system table MSysRelationships, one row per field pair.
void ReadRelations(MdbHandle* Mdb, MdbCatalogEntry* Entry, Schema& Result)
{
    TablePtr Table(mdb_read_table(Entry));
    if (!Table || !mdb_read_columns(Table.get()))
        return;
    static const char* const Columns[] = {"szRelationship", "grbit", "icolumn", "szObject", "szColumn",
                                          "szReferencedObject", "szReferencedColumn"};
    constexpr int ColumnCount = int(std::size(Columns));
    std::vector<std::vector<char>> Values(ColumnCount, std::vector<char>(MDB_BIND_SIZE + 1, '\0'));
    for (int C = 0; C < ColumnCount; ++C)
        if (mdb_bind_column_by_name(Table.get(), const_cast<gchar*>(Columns[C]), Values[size_t(C)].data(), nullptr) < 0)
            return;
    mdb_set_bind_size(Mdb, MDB_BIND_SIZE);
    mdb_rewind_table(Table.get());
    std::map<int, std::map<int, Field>> FieldsByRelation;  // relation position -> icolumn -> field pair
    while (mdb_fetch_row(Table.get())) {
        const auto Value = [&](int C) { return QString::fromUtf8(Values[size_t(C)].data()); };
        const QString Name = Value(0);
        const Relation* Known = Result.Relations.Find(Name);
        int Position = Known ? int(Known - Result.Relations.Items().data()) : Result.Relations.Count();
        if (!Known) {
            Relation R;
            R.Name = Name;
            R.Attributes = Value(1).toInt();
            R.ForeignTable = Value(3);
            R.Table = Value(5);
            Result.Relations.Add(std::move(R));
        }
        Field F;
        F.Name = Value(6);
        F.ForeignName = Value(4);
        FieldsByRelation[Position][Value(2).toInt()] = F;
    }
    for (auto& [Position, Fields] : FieldsByRelation) {
        Relation& R = Result.Relations.Items()[size_t(Position)];
        for (auto& [Column, F] : Fields) {
            F.OrdinalPosition = R.Fields.Count();
            R.Fields.Add(std::move(F));
        }
    }
}

QString KeyText(const Relation& R, bool ForeignSide)
{
    QStringList Parts;
    for (const Field& F : R.Fields.Items())
        Parts << QStringLiteral("+") + (ForeignSide ? F.ForeignName : F.Name);
    return Parts.join(u';');
}

// The key that every relation to Table refers to; empty when there is none or they differ.
QString ReferencedKey(const Schema& Result, const QString& Table)
{
    QString Key;
    for (const Relation& R : Result.Relations.Items()) {
        if (!SameName(R.Table, Table))
            continue;
        const QString Each = KeyText(R, false);
        if (!Key.isEmpty() && Key != Each)
            return QString();
        Key = Each;
    }
    return Key;
}

// libmdb gives the indexes Jet keeps for enforced relations by name only. The foreign side is named after its
// relation; the primary side (".rB", ".rC" ...) shares the physical index that holds the same key.
void CompleteForeignIndexes(Schema& Result)
{
    for (TableDef& T : Result.TableDefs.Items()) {
        for (Index& I : T.Indexes.Items()) {
            if (!I.Foreign || !I.Fields.isEmpty())
                continue;
            const Relation* Own = Result.Relations.Find(I.Name);
            if (Own && SameName(Own->ForeignTable, T.Name)) {
                I.Fields = KeyText(*Own, true);
                continue;
            }
            const QString Key = ReferencedKey(Result, T.Name);
            const Index* Physical = nullptr;
            for (const Index& Other : T.Indexes.Items())
                if (!Other.Foreign && Other.Fields == Key && (!Physical || Other.Primary))
                    Physical = &Other;
            if (Key.isEmpty() || !Physical)
                continue;
            I.Fields = Key;
            I.Unique = Physical->Unique;
            I.Required = Physical->Required;
            I.IgnoreNulls = Physical->IgnoreNulls;
        }
    }
}

} // namespace

QString CannotReadMessage(const QString& FileName)
{
    return QStringLiteral("Cannot read '%1': the file is damaged, encrypted or not an Access database.")
        .arg(FileName);
}

bool ReadAccessSchema(MdbHandle* Mdb, const QString& FileName, Schema& Result, QString& Error)
{
    const auto Fail = [&] {
        Error = CannotReadMessage(FileName);
        return false;
    };
    GPtrArray* Catalog = mdb_read_catalog(Mdb, MDB_TABLE);
    if (!Catalog || Catalog->len == 0)
        return Fail();
    MdbCatalogEntry* Relationships = nullptr;
    for (guint E = 0; E < Catalog->len; ++E) {
        auto* Entry = static_cast<MdbCatalogEntry*>(g_ptr_array_index(Catalog, E));
        if (Entry->object_type != MDB_TABLE)
            continue;
        if (!Relationships && qstrcmp(Entry->object_name, "MSysRelationships") == 0)
            Relationships = Entry;
        TableDef T;
        T.Name = Utf8(Entry->object_name);
        // System tables are listed as DAO lists them; their insides are the engine's business.
        if (mdb_is_system_table(Entry))
            T.Attributes = dbSystemObject;
        else if (!ReadTable(Mdb, Entry, T))
            return Fail();
        Result.TableDefs.Add(std::move(T));
    }
    if (Relationships)  // found here: libmdb's lookup by name would read the whole catalog again
        ReadRelations(Mdb, Relationships, Result);
    CompleteForeignIndexes(Result);
    return true;
}

} // namespace DAO
