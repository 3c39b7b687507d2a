// Feeds arbitrary bytes, as a database file, to the Access reader and what it writes to the editor's decoding: the same
// calls the reader program and the editor make.
#include "platform/dao/DaoSchemaCodec.h"
#include "platform/dao/mdbread/AccessReader.h"

#include <cstdint>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* Data, std::size_t Size)
{
    // The reader program hands libmdb the mapped file as a buffer; a copy stands in for the mapping.
    std::vector<std::uint8_t> Bytes(Data, Data + Size);
    if (MdbHandle* Mdb = mdb_open_buffer(Bytes.data(), Bytes.size(), MDB_NOFLAGS)) {
        std::string Result, Error;
        if (DAO::ReadAccessSchema(Mdb, Result, Error))
            DAO::DecodeSchema(QByteArray::fromStdString(Result));
        mdb_close(Mdb);
    }
    return 0;
}
