/*
 * Reads the indexes of one Access table straight from its definition pages. The pages are followed
 * by their next-page links and joined into one byte run. Parser then walks that run in a fixed
 * order using the Jet 3 or Jet 4 offsets, and collects physical indexes (key fields and flags),
 * logical indexes (which physical one they use and their type) and index names. ReadTableIndexes
 * joins each logical index to its physical one and uses libmdb's column list to turn field numbers
 * into "+A;-B" key text.
 */
#include "platform/dao/mdbread/TableIndexes.h"

#include "platform/dao/mdbread/JetText.h"

namespace DAO {

namespace {

// The page-type byte; the first page and every continuation page must carry it.
constexpr unsigned char DefinitionPage = 0x02;
// A table's definition takes a few pages at most; a longer chain is damage (or a loop).
constexpr unsigned MaxDefinitionPages = 256;
// Continuation pages begin with an 8-byte head that is dropped, so entries split across pages join
// up.
constexpr std::size_t ContinuationHead = 8;
constexpr unsigned KeySlots = 10;
// Marks an unused key slot; empty slots are skipped wherever they fall.
constexpr unsigned NoField = 0xFFFF;
constexpr unsigned AscendingKey = 0x01;
constexpr unsigned UniqueFlag = 0x01, IgnoreNullsFlag = 0x02, RequiredFlag = 0x08;
// Logical index types; any other value counts as a plain index.
constexpr unsigned PrimaryIndex = 1, ForeignIndex = 2;

// Where the parts of a definition lie: the counts at fixed offsets, then the entries one after another.
struct Layout {
    // Byte offsets and entry sizes. Jet3 is used for Jet 3 files and Jet4 for every later version.
    // For example, in Jet4 the field count is a u16 at 45, the index count a u32 at 47, the
    // physical count a u32 at 51, and entries start at 63.
    std::size_t FieldCount, IndexCount, PhysicalCount, EntriesStart;
    std::size_t PhysicalHead, FieldEntry, FieldNumber, NameLength;
    std::size_t PhysicalEntry, KeysAt, FlagsAt, LogicalEntry, PhysicalAt, TypeAt;
};
constexpr Layout Jet3{25, 27, 31, 43, 8, 18, 1, 1, 39, 0, 38, 20, 4, 19};
constexpr Layout Jet4{45, 47, 51, 63, 12, 25, 5, 2, 52, 4, 46, 28, 8, 23};

// The definition's bytes, each read checked against their end.
class Definition {
public:
    std::vector<unsigned char> Bytes;

    // Written as Size <= size - Pos so that Pos + Size cannot overflow; a Pos past the end is
    // false.
    bool Has(std::size_t Pos, std::size_t Size) const { return Pos <= Bytes.size() && Size <= Bytes.size() - Pos; }
    unsigned U8(std::size_t Pos) const { return Bytes[Pos]; }
    // No bounds check here: callers check with Has, or check entry counts against the bytes left,
    // before reading.
    unsigned U16(std::size_t Pos) const { return unsigned(Bytes[Pos]) | unsigned(Bytes[Pos + 1]) << 8; }
    std::size_t U32(std::size_t Pos) const { return std::size_t(U16(Pos)) | std::size_t(U16(Pos + 2)) << 16; }
};

// The first page whole, then each continuation page without its head.
bool ReadPages(MdbHandle* Mdb, unsigned long Page, Definition& Def)
{
    const std::size_t PageSize = std::size_t(Mdb->fmt->pg_size);
    // The next page number sits in bytes 4 to 7 of each page, and 0 ends the chain. After 256
    // pages the loop stops with Page still nonzero, so the read fails.
    for (unsigned N = 0; Page != 0 && N < MaxDefinitionPages; ++N) {
        if (mdb_read_alt_pg(Mdb, Page) != ssize_t(PageSize) || Mdb->alt_pg_buf[0] != DefinitionPage)
            return false;
        const unsigned char* P = Mdb->alt_pg_buf;
        // The first page is kept whole so that Layout offsets count from its start. Two pages
        // therefore give PageSize + PageSize - 8 bytes.
        Def.Bytes.insert(Def.Bytes.end(), P + (N == 0 ? 0 : ContinuationHead), P + PageSize);
        Page = (unsigned long)(P[4]) | (unsigned long)(P[5]) << 8 | (unsigned long)(P[6]) << 16 |
               (unsigned long)(P[7]) << 24;
    }
    return !Def.Bytes.empty() && Page == 0;
}

struct Physical {
    unsigned Fields[KeySlots];
    bool Ascending[KeySlots];
    unsigned Flags;
};

// A logical index names its physical index by number, so several logical indexes may share one
// physical index.
struct Logical {
    std::size_t Physical;
    unsigned Type;
};

class Parser {
public:
    Parser(MdbHandle* Mdb, const Definition& Def)
        : FMdb(Mdb), FDef(Def), FL(Mdb->f->jet_version == MDB_VER_JET3 ? Jet3 : Jet4)
    {
    }

    bool Run(std::vector<Physical>& Physicals, std::vector<Logical>& Logicals, std::vector<std::string>& Names)
    {
        if (!FDef.Has(0, FL.EntriesStart))
            return false;
        const std::size_t Fields = FDef.U16(FL.FieldCount);
        const std::size_t Indexes = FDef.U32(FL.IndexCount);
        const std::size_t PhysicalCount = FDef.U32(FL.PhysicalCount);
        // Each count is checked against the bytes its entries need before anything is sized by it.
        FPos = FL.EntriesStart;
        // The sections are read in this order because each one starts where the previous ends. The
        // && chain stops at the first section that does not fit.
        return Skip(PhysicalCount, FL.PhysicalHead) && Skip(Fields, FL.FieldEntry) && SkipNames(Fields) &&
               ReadPhysicals(PhysicalCount, Physicals) && ReadLogicals(Indexes, Logicals) &&
               ReadNames(Indexes, Names);
    }

private:
    bool Skip(std::size_t Count, std::size_t Size)
    {
        // Division avoids overflowing Count * Size. With 1000 bytes left and Size 12, a count of
        // 83 passes but 84 fails.
        if (Size && Count > (FDef.Bytes.size() - FPos) / Size)
            return false;
        FPos += Count * Size;
        return true;
    }

    // The length prefix is 1 byte in Jet 3 and 2 bytes later. This leaves FPos at the text and
    // checks that the whole text is present.
    bool NameAt(std::size_t& Length)
    {
        if (!FDef.Has(FPos, FL.NameLength))
            return false;
        Length = FL.NameLength == 1 ? FDef.U8(FPos) : FDef.U16(FPos);
        FPos += FL.NameLength;
        return FDef.Has(FPos, Length);
    }

    bool SkipNames(std::size_t Count)
    {
        for (std::size_t N = 0; N < Count; ++N) {
            std::size_t Length = 0;
            if (!NameAt(Length))
                return false;
            FPos += Length;
        }
        return true;
    }

    bool ReadPhysicals(std::size_t Count, std::vector<Physical>& Out)
    {
        // Has(FPos, 0) keeps FPos within the bytes before the subtraction below.
        if (!FDef.Has(FPos, 0) || Count > (FDef.Bytes.size() - FPos) / FL.PhysicalEntry)
            return false;
        Out.resize(Count);
        for (Physical& P : Out) {
            for (unsigned K = 0; K < KeySlots; ++K) {
                // Each slot is 3 bytes: a u16 field number, then an order byte. In Jet4, slot 2
                // starts at FPos + 4 + 6.
                const std::size_t Slot = FPos + FL.KeysAt + 3 * K;
                P.Fields[K] = FDef.U16(Slot);
                P.Ascending[K] = FDef.U8(Slot + 2) == AscendingKey;
            }
            P.Flags = FDef.U8(FPos + FL.FlagsAt);
            FPos += FL.PhysicalEntry;
        }
        return true;
    }

    bool ReadLogicals(std::size_t Count, std::vector<Logical>& Out)
    {
        if (Count > (FDef.Bytes.size() - FPos) / FL.LogicalEntry)
            return false;
        Out.resize(Count);
        for (Logical& L : Out) {
            // Not range-checked here; ReadTableIndexes compares it with the number of physical
            // indexes.
            L.Physical = FDef.U32(FPos + FL.PhysicalAt);
            L.Type = FDef.U8(FPos + FL.TypeAt);
            FPos += FL.LogicalEntry;
        }
        return true;
    }

    bool ReadNames(std::size_t Count, std::vector<std::string>& Out)
    {
        Out.resize(Count);
        for (std::string& Name : Out) {
            std::size_t Length = 0;
            if (!NameAt(Length))
                return false;
            Name = JetText(FMdb, FDef.Bytes.data() + FPos, Length);
            FPos += Length;
        }
        return true;
    }

    MdbHandle* FMdb;
    const Definition& FDef;
    const Layout& FL;
    std::size_t FPos = 0;
};

const MdbColumn* FieldByNumber(const MdbTableDef* Table, unsigned Number)
{
    // Matches libmdb's col_num, not the column's position in the list; negative numbers never
    // match.
    for (guint C = 0; C < Table->columns->len; ++C) {
        const auto* Col = static_cast<const MdbColumn*>(g_ptr_array_index(Table->columns, C));
        if (Col->col_num >= 0 && unsigned(Col->col_num) == Number)
            return Col;
    }
    return nullptr;
}

// The keys of P as "+A;-B"; empty with Error set when a key names no field of the table.
bool KeyText(const MdbTableDef* Table, const Physical& P, std::string& Fields, std::string& Error)
{
    // Slots holding field 3 ascending ("ID") and field 5 descending ("Date") give "+ID;-Date".
    for (unsigned K = 0; K < KeySlots; ++K) {
        if (P.Fields[K] == NoField)
            continue;
        const MdbColumn* Col = FieldByNumber(Table, P.Fields[K]);
        if (!Col) {
            Error = "refers to field number " + std::to_string(P.Fields[K]) + ", which the table does not have";
            return false;
        }
        if (!Fields.empty())
            Fields += ';';
        Fields += P.Ascending[K] ? '+' : '-';
        Fields += Col->name;
    }
    if (Fields.empty())
        Error = "has no fields";
    return !Fields.empty();
}

} // namespace

bool ReadTableIndexes(MdbHandle* Mdb, const MdbTableDef* Table, unsigned long Page,
                      std::vector<IndexDefinition>& Indexes, std::string& Error)
{
    const std::string TableName = std::string("table '") + Table->name + "'";
    Definition Def;
    std::vector<Physical> Physicals;
    std::vector<Logical> Logicals;
    std::vector<std::string> Names;
    // Any paging or parsing failure gives the same damage message, and Indexes is left untouched.
    if (!ReadPages(Mdb, Page, Def) || !Parser(Mdb, Def).Run(Physicals, Logicals, Names)) {
        Error = "the definition of " + TableName + " is damaged";
        return false;
    }
    // If a later index fails, the entries before it stay filled and the failing one is partly
    // filled.
    Indexes.resize(Logicals.size());
    for (std::size_t I = 0; I < Logicals.size(); ++I) {
        IndexDefinition& Out = Indexes[I];
        Out.Name = Names[I];
        const Logical& L = Logicals[I];
        // Preset for an out-of-range physical number; KeyText replaces it when a key is at fault.
        std::string Why = "refers to a physical index the table does not have";
        if (L.Physical >= Physicals.size() || !KeyText(Table, Physicals[L.Physical], Out.Fields, Why)) {
            Error = "index '" + Out.Name + "' of " + TableName + " " + Why;
            return false;
        }
        // Unique, IgnoreNulls and Required come from the physical index, while Primary and Foreign
        // come from the logical type. For example, flags 0x09 set Unique and Required.
        const unsigned Flags = Physicals[L.Physical].Flags;
        Out.Primary = L.Type == PrimaryIndex;
        Out.Foreign = L.Type == ForeignIndex;
        Out.Unique = Flags & UniqueFlag;
        Out.IgnoreNulls = Flags & IgnoreNullsFlag;
        Out.Required = Flags & RequiredFlag;
    }
    return true;
}

} // namespace DAO
