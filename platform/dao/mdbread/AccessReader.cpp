#include "platform/dao/mdbread/AccessReader.h"

#include "platform/dao/DaoSchemaWire.h"
#include "platform/dao/mdbread/ColumnProperties.h"
#include "platform/dao/mdbread/TableIndexes.h"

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

class Writer {
public:
    explicit Writer(std::string& Out) : FOut(Out) {}

    void U8(std::uint8_t Value) { FOut.push_back(char(Value)); }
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

void WriteIndex(Writer& W, const IndexDefinition& Idx)
{
    W.Text(Idx.Name);
    W.Text(Idx.Fields);
    W.U8(Idx.Primary);
    W.U8(Idx.Unique);
    W.U8(Idx.Required);
    W.U8(Idx.IgnoreNulls);
    W.U8(Idx.Foreign);
}

struct TableCloser {
    void operator()(MdbTableDef* T) const { mdb_free_tabledef(T); }
};
using TablePtr = std::unique_ptr<MdbTableDef, TableCloser>;

constexpr unsigned long CatalogPage = 2;  // where MSysObjects starts in every Jet and ACE file
constexpr unsigned char DefinitionPage = 0x02;

// A table of the catalog: the entry libmdb reads it by, what the catalog says of it, and its property blob.
struct CatalogTable {
    MdbCatalogEntry Entry{};
    int Type = CatalogLocalTable;
    std::string Connect, Database, ForeignName;
    std::string Props;
};

// The catalog's own mark of a system table: MSys..., and the tables Access keeps for complex fields.
bool IsSystem(const CatalogTable& T)
{
    return mdb_is_system_table(const_cast<MdbCatalogEntry*>(&T.Entry));
}

// libmdb hands each blob over in a buffer of a megabyte: it is copied and freed at once.
std::string ReadBlob(MdbHandle* Mdb, MdbColumn* Col)
{
    std::size_t Size = 0;
    void* Blob = mdb_ole_read_full(Mdb, Col, &Size);
    std::string Result = Blob ? std::string(static_cast<const char*>(Blob), Size) : std::string();
    g_free(Blob);
    return Result;
}

// The tables and links listed in MSysObjects, in catalog order. libmdb's own catalog would also read and convert
// every property of every object, and leaves links out; only the tables' rows and blobs are taken here.
class CatalogReader {
public:
    explicit CatalogReader(MdbHandle* Mdb) : FMdb(Mdb) {}

    bool Read(std::vector<CatalogTable>& Tables)
    {
        MdbCatalogEntry Objects{};
        Objects.mdb = FMdb;
        std::strcpy(Objects.object_name, "MSysObjects");
        Objects.object_type = MDB_TABLE;
        Objects.table_pg = CatalogPage;
        FTable.reset(mdb_read_table(&Objects));
        if (!FTable || !mdb_read_columns(FTable.get()))
            return false;
        const int PropsColumn = Bind("LvProp", FProps, &FPropsLength);
        if (Bind("Id", FId) < 0 || Bind("Name", FName) < 0 || Bind("Type", FType) < 0 || Bind("Flags", FFlags) < 0 ||
            PropsColumn < 1)
            return false;
        // Files without links may lack these: they stay empty.
        Bind("Connect", FConnect);
        Bind("Database", FDatabase);
        Bind("ForeignName", FForeignName);
        auto* PropsCol = static_cast<MdbColumn*>(g_ptr_array_index(FTable->columns, guint(PropsColumn - 1)));
        mdb_set_bind_size(FMdb, MDB_BIND_SIZE);
        mdb_rewind_table(FTable.get());
        while (mdb_fetch_row(FTable.get())) {
            const int Type = std::atoi(FType.data());
            if (Type != CatalogLocalTable && Type != CatalogOdbcLink && Type != CatalogAccessLink)
                continue;
            CatalogTable& T = Tables.emplace_back();
            T.Entry.mdb = FMdb;
            std::snprintf(T.Entry.object_name, sizeof T.Entry.object_name, "%s", FName.data());
            T.Entry.object_type = MDB_TABLE;
            T.Entry.table_pg = std::atol(FId.data()) & 0x00FFFFFF;
            T.Entry.flags = int(std::atol(FFlags.data()));
            T.Type = Type;
            if (Type != CatalogLocalTable) {
                T.Connect = FConnect.data();
                T.Database = FDatabase.data();
                T.ForeignName = FForeignName.data();
            }
            if (FPropsLength > 0 && !IsSystem(T))
                T.Props = ReadBlob(FMdb, PropsCol);
        }
        return !Tables.empty();
    }

private:
    using Value = std::vector<char>;

    int Bind(const char* Column, Value& Into, int* Length = nullptr)
    {
        Into.assign(MDB_BIND_SIZE + 1, '\0');
        return mdb_bind_column_by_name(FTable.get(), const_cast<gchar*>(Column), Into.data(), Length);
    }

    MdbHandle* FMdb;
    TablePtr FTable;
    Value FId, FName, FType, FFlags, FProps, FConnect, FDatabase, FForeignName;
    int FPropsLength = 0;
};

// Whether the file holds the table's definition: a link to an ODBC source keeps a copy of the source's on the
// page its catalog entry names; a link to an Access file keeps none, the engine reads the linked file.
bool HasLocalDefinition(MdbHandle* Mdb, const CatalogTable& T)
{
    if (T.Type == CatalogLocalTable)
        return true;
    return T.Type == CatalogOdbcLink && T.Entry.table_pg != 0 &&
           mdb_read_alt_pg(Mdb, T.Entry.table_pg) == Mdb->fmt->pg_size && Mdb->alt_pg_buf[0] == DefinitionPage;
}

bool WriteDefinition(Writer& W, MdbHandle* Mdb, CatalogTable& Entry, std::string& Error)
{
    PropertyBlocks Props;
    if (!Props.Read(Mdb, reinterpret_cast<const unsigned char*>(Entry.Props.data()), Entry.Props.size()))
        return false;
    TablePtr Table(mdb_read_table(&Entry.Entry));
    if (!Table || !mdb_read_columns(Table.get()))
        return false;
    std::vector<IndexDefinition> Indexes;
    if (!ReadTableIndexes(Mdb, Table.get(), Entry.Entry.table_pg, Indexes, Error))
        return false;
    W.U32(Table->columns->len);
    for (guint C = 0; C < Table->columns->len; ++C) {
        const auto* Col = static_cast<const MdbColumn*>(g_ptr_array_index(Table->columns, C));
        WriteField(W, Mdb, Col, Props.Find(Col->name));
    }
    W.U32(std::uint32_t(Indexes.size()));
    for (const IndexDefinition& Idx : Indexes)
        WriteIndex(W, Idx);
    return true;
}

bool WriteTable(Writer& W, MdbHandle* Mdb, CatalogTable& T, std::string& Error)
{
    W.Text(T.Entry.object_name);
    W.U8(IsSystem(T));
    W.U8(T.Type);
    W.Text(T.Connect);
    W.Text(T.Database);
    W.Text(T.ForeignName);
    // System tables are listed as DAO lists them; their insides are the engine's business.
    if (IsSystem(T) || !HasLocalDefinition(Mdb, T)) {
        W.U8(IsSystem(T) ? DefinitionNotRead : DefinitionInSource);
        W.U32(0);
        W.U32(0);
        return true;
    }
    W.U8(DefinitionRead);
    return WriteDefinition(W, Mdb, T, Error);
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

std::string CannotReadMessage(const std::string& FileName, const std::string& Reason)
{
    return "Cannot read '" + FileName + "': " +
           (Reason.empty() ? "the file is damaged, encrypted or not an Access database." : Reason + ".");
}

bool ReadAccessSchema(MdbHandle* Mdb, std::string& Out, std::string& Error)
{
    std::vector<CatalogTable> Tables;
    if (!CatalogReader(Mdb).Read(Tables))
        return false;
    Writer W(Out);
    W.U32(SchemaWireMagic);
    W.U32(std::uint32_t(Tables.size()));
    MdbCatalogEntry* Relationships = nullptr;
    for (CatalogTable& T : Tables) {
        if (!Relationships && T.Type == CatalogLocalTable && std::strcmp(T.Entry.object_name, "MSysRelationships") == 0)
            Relationships = &T.Entry;
        if (!WriteTable(W, Mdb, T, Error))
            return false;
    }
    WriteRelationRows(W, Mdb, Relationships);
    return true;
}

} // namespace DAO
