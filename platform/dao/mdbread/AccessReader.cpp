#include "platform/dao/mdbread/AccessReader.h"

#include "platform/dao/DaoSchemaWire.h"
#include "platform/dao/mdbread/ColumnProperties.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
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

void WriteField(Writer& W, const MdbHandle* Mdb, const MdbColumn* Col, const ColumnProperties* Props)
{
    static const ColumnProperties None;
    const std::string* Values = (Props ? Props : &None)->Values;
    W.Text(Col->name);
    W.I32(DaoType(Col->col_type));
    W.I32(DaoSize(Mdb, Col));
    W.I32((Col->is_fixed ? dbFixedField : dbVariableField) | (Col->is_long_auto ? dbAutoIncrField : 0));
    W.U8(Values[PropRequired] == "yes");
    W.U8(Values[PropAllowZeroLength] == "yes");
    W.Text(Values[PropDefaultValue]);
    W.Text(Values[PropValidationRule]);
    W.Text(Values[PropValidationText]);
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

// A table of the catalog: the entry libmdb reads it by, and its property blob (for user tables only).
struct CatalogTable {
    MdbCatalogEntry Entry{};
    std::string Props;
};

// libmdb hands each blob over in a buffer of a megabyte: it is copied and freed at once.
std::string ReadBlob(MdbHandle* Mdb, MdbColumn* Col)
{
    std::size_t Size = 0;
    void* Blob = mdb_ole_read_full(Mdb, Col, &Size);
    std::string Result = Blob ? std::string(static_cast<const char*>(Blob), Size) : std::string();
    g_free(Blob);
    return Result;
}

constexpr int JetTableObject = 1;         // MSysObjects.Type of a local table
constexpr unsigned long CatalogPage = 2;  // where MSysObjects starts in every Jet and ACE file

// The local tables listed in MSysObjects, in catalog order. libmdb's own catalog would also read and convert
// every property of every object; only the tables' rows and blobs are taken here.
bool ReadCatalog(MdbHandle* Mdb, std::vector<CatalogTable>& Tables)
{
    MdbCatalogEntry Objects{};
    Objects.mdb = Mdb;
    std::strcpy(Objects.object_name, "MSysObjects");
    Objects.object_type = MDB_TABLE;
    Objects.table_pg = CatalogPage;
    TablePtr Table(mdb_read_table(&Objects));
    if (!Table || !mdb_read_columns(Table.get()))
        return false;
    std::vector<char> Id(MDB_BIND_SIZE + 1), Name(MDB_BIND_SIZE + 1), Type(MDB_BIND_SIZE + 1),
        Flags(MDB_BIND_SIZE + 1), Props(MDB_BIND_SIZE + 1);
    int PropsLength = 0;
    const auto Bind = [&](const char* Column, std::vector<char>& Value, int* Length) {
        return mdb_bind_column_by_name(Table.get(), const_cast<gchar*>(Column), Value.data(), Length);
    };
    const int PropsColumn = Bind("LvProp", Props, &PropsLength);
    if (Bind("Id", Id, nullptr) < 0 || Bind("Name", Name, nullptr) < 0 || Bind("Type", Type, nullptr) < 0 ||
        Bind("Flags", Flags, nullptr) < 0 || PropsColumn < 1)
        return false;
    auto* PropsCol = static_cast<MdbColumn*>(g_ptr_array_index(Table->columns, guint(PropsColumn - 1)));
    mdb_set_bind_size(Mdb, MDB_BIND_SIZE);
    mdb_rewind_table(Table.get());
    while (mdb_fetch_row(Table.get())) {
        if (std::atoi(Type.data()) != JetTableObject)
            continue;
        CatalogTable& T = Tables.emplace_back();
        T.Entry.mdb = Mdb;
        std::snprintf(T.Entry.object_name, sizeof T.Entry.object_name, "%s", Name.data());
        T.Entry.object_type = MDB_TABLE;
        T.Entry.table_pg = std::atol(Id.data()) & 0x00FFFFFF;
        T.Entry.flags = int(std::atol(Flags.data()));
        if (PropsLength > 0 && !mdb_is_system_table(&T.Entry))
            T.Props = ReadBlob(Mdb, PropsCol);
    }
    return !Tables.empty();
}

bool WriteTable(Writer& W, MdbHandle* Mdb, CatalogTable& Entry)
{
    PropertyBlocks Props;
    if (!Props.Read(Mdb, reinterpret_cast<const unsigned char*>(Entry.Props.data()), Entry.Props.size()))
        return false;
    TablePtr Table(mdb_read_table(&Entry.Entry));
    if (!Table || !mdb_read_columns(Table.get()))
        return false;
    mdb_read_indices(Table.get());  // fills Table->indices; its result says nothing
    if (!Table->indices)
        return false;
    W.U32(Table->columns->len);
    for (guint C = 0; C < Table->columns->len; ++C) {
        const auto* Col = static_cast<const MdbColumn*>(g_ptr_array_index(Table->columns, C));
        WriteField(W, Mdb, Col, Props.Find(Col->name));
    }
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
    std::vector<CatalogTable> Tables;
    if (!ReadCatalog(Mdb, Tables))
        return false;
    Writer W(Out);
    W.U32(SchemaWireMagic);
    W.U32(std::uint32_t(Tables.size()));
    MdbCatalogEntry* Relationships = nullptr;
    for (CatalogTable& T : Tables) {
        if (!Relationships && std::strcmp(T.Entry.object_name, "MSysRelationships") == 0)
            Relationships = &T.Entry;
        W.Text(T.Entry.object_name);
        // System tables are listed as DAO lists them; their insides are the engine's business.
        const bool System = mdb_is_system_table(&T.Entry);
        W.U8(System);
        if (System) {
            W.U32(0);
            W.U32(0);
        } else if (!WriteTable(W, Mdb, T)) {
            return false;
        }
    }
    WriteRelationRows(W, Mdb, Relationships);
    return true;
}

} // namespace DAO
