#include "platform/dao/mdbread/ColumnProperties.h"

#include "platform/dao/mdbread/JetText.h"

#include <algorithm>
#include <cstring>
#include <iterator>

namespace DAO {

namespace {

// The blob: a 4-byte signature, then chunks of u32 size (with its 6-byte head) and u16 type. The chunk of
// type 0x80 lists the property names (u16 size, text); each other chunk holds the properties of the table or
// of one column: u32 size and u16 size of its name, the name, then entries of u16 size, u8 flags, u8 data type,
// u16 name number, u16 data size and the data.
constexpr unsigned NamesChunk = 0x80;
constexpr std::size_t ChunkHead = 6;
constexpr std::size_t EntryHead = 8;

const char* const Names[PropCount] = {"Required", "AllowZeroLength", "DefaultValue", "ValidationRule",
                                      "ValidationText"};

unsigned U16(const unsigned char* P)
{
    return unsigned(P[0]) | unsigned(P[1]) << 8;
}

std::size_t U32(const unsigned char* P)
{
    return std::size_t(P[0]) | std::size_t(P[1]) << 8 | std::size_t(P[2]) << 16 | std::size_t(P[3]) << 24;
}

std::string Value(MdbHandle* Mdb, unsigned Type, const unsigned char* Data, std::size_t Size)
{
    switch (Type) {
    case MDB_BOOL: return Size && Data[0] ? "yes" : "no";
    case MDB_TEXT:
    case MDB_MEMO: return JetText(Mdb, Data, Size);
    default: {
        // libmdb reads as many bytes as the type takes, whatever the data size says: give it room.
        std::vector<unsigned char> Padded(Data, Data + Size);
        Padded.resize(Size + 32, 0);
        char* Converted = mdb_col_to_string(Mdb, Padded.data(), 0, int(Type), int(Size));
        std::string Result = Converted ? Converted : "";
        g_free(Converted);
        return Result;
    }
    }
}

} // namespace

bool PropertyBlocks::Read(MdbHandle* Mdb, const unsigned char* Blob, std::size_t Size)
{
    if (Size < 4 || (std::memcmp(Blob, "MR2", 4) != 0 && std::memcmp(Blob, "KKD", 4) != 0))
        return true;
    const unsigned char* const End = Blob + Size;
    const unsigned char* Next = Blob + 4;
    while (std::size_t(End - Next) >= ChunkHead) {
        const std::size_t ChunkSize = U32(Next);
        if (ChunkSize < ChunkHead || ChunkSize > std::size_t(End - Next))
            return false;
        const bool Ok = U16(Next + 4) == NamesChunk ? ReadNames(Mdb, Next + ChunkHead, Next + ChunkSize)
                                                   : ReadBlock(Mdb, Next + ChunkHead, Next + ChunkSize);
        if (!Ok)
            return false;
        Next += ChunkSize;
    }
    return true;
}

bool PropertyBlocks::ReadNames(MdbHandle* Mdb, const unsigned char* Next, const unsigned char* End)
{
    while (End - Next >= 2) {
        const std::size_t Size = U16(Next);
        Next += 2;
        if (Size > std::size_t(End - Next))
            return false;
        const std::string Name = JetText(Mdb, Next, Size);
        const auto Found = std::find_if(std::begin(Names), std::end(Names), [&](const char* N) { return Name == N; });
        FWanted.push_back(Found == std::end(Names) ? -1 : int(Found - std::begin(Names)));
        Next += Size;
    }
    return true;
}

bool PropertyBlocks::ReadBlock(MdbHandle* Mdb, const unsigned char* Next, const unsigned char* End)
{
    if (End - Next < 6)
        return false;
    const std::size_t NameBlock = U32(Next);
    const std::size_t NameSize = U16(Next + 4);
    if (NameBlock < 6 || NameBlock > std::size_t(End - Next) || NameSize > NameBlock - 6)
        return false;
    FByName.emplace(JetText(Mdb, Next + 6, NameSize), FBlocks.size());  // an earlier block of the name stays
    ColumnProperties& Props = FBlocks.emplace_back();
    for (Next += NameBlock; std::size_t(End - Next) >= EntryHead;) {
        const std::size_t EntrySize = U16(Next);
        const std::size_t DataSize = U16(Next + 6);
        if (EntrySize < EntryHead || EntrySize > std::size_t(End - Next) || DataSize > EntrySize - EntryHead)
            return false;
        const unsigned Name = U16(Next + 4);
        if (Name < FWanted.size() && FWanted[Name] >= 0)
            Props.Values[FWanted[Name]] = Value(Mdb, Next[3], Next + EntryHead, DataSize);
        Next += EntrySize;
    }
    return true;
}

const ColumnProperties* PropertyBlocks::Find(const char* Name) const
{
    const auto Found = FByName.find(Name);
    return Found == FByName.end() ? nullptr : &FBlocks[Found->second];
}

} // namespace DAO
