#include "platform/dao/mdbread/JetText.h"

namespace DAO {

namespace {

// UCS-2 of ASCII characters only, as Jet 4 and later store nearly every name: the text is its low bytes.
// Compressed text starts with FF FE, which is not ASCII.
bool IsAsciiUcs2(const MdbHandle* Mdb, const unsigned char* Data, std::size_t Size)
{
    if (Mdb->f->jet_version == MDB_VER_JET3 || Size % 2 != 0)
        return false;
    for (std::size_t I = 0; I < Size; I += 2)
        if (Data[I] == 0 || Data[I] >= 0x80 || Data[I + 1] != 0)
            return false;
    return true;
}

} // namespace

std::string JetText(MdbHandle* Mdb, const unsigned char* Data, std::size_t Size)
{
    if (IsAsciiUcs2(Mdb, Data, Size)) {
        std::string Result(Size / 2, '\0');
        for (std::size_t I = 0; I < Result.size(); ++I)
            Result[I] = char(Data[2 * I]);
        return Result;
    }
    // At most three bytes of UTF-8 for each byte read, whether code page or UCS-2.
    std::string Result(3 * Size + 4, '\0');
    const int Length = mdb_unicode2ascii(Mdb, reinterpret_cast<const char*>(Data), Size, Result.data(), Result.size());
    Result.resize(Length > 0 ? std::size_t(Length) : 0);
    return Result;
}

} // namespace DAO
