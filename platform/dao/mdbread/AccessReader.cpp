#include "platform/dao/mdbread/AccessReader.h"

#include "platform/dao/DaoSchemaWire.h"

#include <algorithm>
#include <cstring>
#include <iterator>
#include <memory>
#include <vector>

namespace DAO {

namespace {

// DAO's codes, as platform/dao/DaoObjects.h has them; this program does without Qt.
constexpr int dbDecimal = 20, dbAttachment = 101;
constexpr int dbFixedField = 1, dbVariableField = 2, dbAutoIncrField = 16;
// Jet column type codes that are not DAO's own numbers.
constexpr int JetNumeric = 0x10;
constexpr int JetComplex = 0x12;
// Index types of the table definition.
constexpr int JetPrimaryIndex = 1;
constexpr int JetForeignIndex = 2;

class Writer {
public:
    explicit Writer(std::string& Out) : FOut(Out) {}

    void U8(bool Value) { FOut.push_back(Value ? '\1' : '\0'); }
    void U32(std::uint32_t Value)
    {
        const char Bytes[4] = {char(Value), char(Value >> 8), char(Value >> 16), char(Value >> 24)};
        FOut.append(Bytes, 4);
    }
    void I32(int Value) { U32(std::uint32_t(Value)); }
    void Text(const char* Value, std::size_t Size)
    {
        U32(std::uint32_t(Size));
        FOut.append(Value, Size);
    }
    void Text(const char* Value) { Text(Value ? Value : "", Value ? std::strlen(Value) : 0); }
    void Text(const std::string& Value) { Text(Value.data(), Value.size()); }
    void Raw(const std::string& Bytes) { FOut += Bytes; }

private:
    std::string& FOut;
};

bool PropIsYes(const MdbColumn* Col, const char* Name)
{
    const char* Value = mdb_col_get_prop(Col, Name);
    return Value && std::strcmp(Value, "yes") == 0;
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

void WriteField(Writer& W, const MdbHandle* Mdb, const MdbColumn* Col)
{
    W.Text(Col->name);
    W.I32(DaoType(Col->col_type));
    W.I32(DaoSize(Mdb, Col));
    W.I32((Col->is_fixed ? dbFixedField : dbVariableField) | (Col->is_long_auto ? dbAutoIncrField : 0));
    // Most columns have no properties at all: nothing to look up.
    const bool HasProps = Col->props != nullptr;
    W.U8(HasProps && PropIsYes(Col, "Required"));
    W.U8(HasProps && PropIsYes(Col, "AllowZeroLength"));
    W.Text(HasProps ? mdb_col_get_prop(Col, "DefaultValue") : nullptr);
    W.Text(HasProps ? mdb_col_get_prop(Col, "ValidationRule") : nullptr);
    W.Text(HasProps ? mdb_col_get_prop(Col, "ValidationText") : nullptr);
}

const MdbColumn* ColumnByNumber(const MdbTableDef* Table, int Number)
{
    // Index keys count the table's columns from 1.
    if (Number < 1 || guint(Number) > Table->columns->len)
        return nullptr;
    return static_cast<const MdbColumn*>(g_ptr_array_index(Table->columns, guint(Number - 1)));
}

void WriteIndex(Writer& W, const MdbTableDef* Table, const MdbIndex* Idx)
{
    W.Text(Idx->name);
    std::string Fields;
    const unsigned Keys = std::min<unsigned>(Idx->num_keys, MDB_MAX_IDX_COLS);
    for (unsigned K = 0; K < Keys; ++K) {
        const MdbColumn* Col = ColumnByNumber(Table, Idx->key_col_num[K]);
        if (!Col)
            continue;
        if (!Fields.empty())
            Fields += ';';
        Fields += Idx->key_col_order[K] == MDB_DESC ? '-' : '+';
        Fields += Col->name;
    }
    W.Text(Fields);
    W.U8(Idx->index_type == JetPrimaryIndex);
    W.U8(Idx->flags & MDB_IDX_UNIQUE);
    W.U8(Idx->flags & MDB_IDX_REQUIRED);
    W.U8(Idx->flags & MDB_IDX_IGNORENULLS);
    W.U8(Idx->index_type == JetForeignIndex);
}

struct TableCloser {
    void operator()(MdbTableDef* T) const { mdb_free_tabledef(T); }
};
using TablePtr = std::unique_ptr<MdbTableDef, TableCloser>;

bool WriteTable(Writer& W, MdbHandle* Mdb, MdbCatalogEntry* Entry)
{
    TablePtr Table(mdb_read_table(Entry));
    if (!Table || !mdb_read_columns(Table.get()))
        return false;
    mdb_read_indices(Table.get());  // fills Table->indices; its result says nothing
    if (!Table->indices)
        return false;
    W.U32(Table->columns->len);
    for (guint C = 0; C < Table->columns->len; ++C)
        WriteField(W, Mdb, static_cast<const MdbColumn*>(g_ptr_array_index(Table->columns, C)));
    W.U32(Table->indices->len);
    for (guint I = 0; I < Table->indices->len; ++I)
        WriteIndex(W, Table.get(), static_cast<const MdbIndex*>(g_ptr_array_index(Table->indices, I)));
    return true;
}

// Relations live only in the system table MSysRelationships, one row per field pair; the editor groups them.
void WriteRelationRows(Writer& W, MdbHandle* Mdb, MdbCatalogEntry* Entry)
{
    TablePtr Table(Entry ? mdb_read_table(Entry) : nullptr);
    static const char* const Columns[] = {"szRelationship", "grbit", "icolumn", "szObject", "szColumn",
                                          "szReferencedObject", "szReferencedColumn"};
    constexpr std::size_t ColumnCount = std::size(Columns);
    std::vector<std::vector<char>> Values(ColumnCount, std::vector<char>(MDB_BIND_SIZE + 1, '\0'));
    bool Bound = Table && mdb_read_columns(Table.get());
    for (std::size_t C = 0; Bound && C < ColumnCount; ++C)
        Bound = mdb_bind_column_by_name(Table.get(), const_cast<gchar*>(Columns[C]), Values[C].data(), nullptr) >= 0;
    std::string Rows;
    std::uint32_t Count = 0;
    if (Bound) {
        Writer R(Rows);
        mdb_set_bind_size(Mdb, MDB_BIND_SIZE);
        mdb_rewind_table(Table.get());
        while (mdb_fetch_row(Table.get())) {
            for (const std::vector<char>& Value : Values)
                R.Text(Value.data());
            ++Count;
        }
    }
    W.U32(Count);
    W.Raw(Rows);
}

} // namespace

std::string CannotReadMessage(const std::string& FileName)
{
    return "Cannot read '" + FileName + "': the file is damaged, encrypted or not an Access database.";
}

bool ReadAccessSchema(MdbHandle* Mdb, std::string& Out)
{
    GPtrArray* Catalog = mdb_read_catalog(Mdb, MDB_TABLE);
    if (!Catalog || Catalog->len == 0)
        return false;
    Writer W(Out);
    W.U32(SchemaWireMagic);
    std::uint32_t Tables = 0;
    for (guint E = 0; E < Catalog->len; ++E)
        Tables += static_cast<MdbCatalogEntry*>(g_ptr_array_index(Catalog, E))->object_type == MDB_TABLE;
    W.U32(Tables);
    MdbCatalogEntry* Relationships = nullptr;
    for (guint E = 0; E < Catalog->len; ++E) {
        auto* Entry = static_cast<MdbCatalogEntry*>(g_ptr_array_index(Catalog, E));
        if (Entry->object_type != MDB_TABLE)
            continue;
        // Found here: libmdb's lookup by name would read the whole catalog again.
        if (!Relationships && std::strcmp(Entry->object_name, "MSysRelationships") == 0)
            Relationships = Entry;
        W.Text(Entry->object_name);
        // System tables are listed as DAO lists them; their insides are the engine's business.
        const bool System = mdb_is_system_table(Entry);
        W.U8(System);
        if (System) {
            W.U32(0);
            W.U32(0);
        } else if (!WriteTable(W, Mdb, Entry)) {
            return false;
        }
    }
    WriteRelationRows(W, Mdb, Relationships);
    return true;
}

} // namespace DAO
