// Feeds arbitrary bytes, as a file, to the Access reader: the same calls the reader program makes.
#include "platform/dao/DaoSchemaCodec.h"
#include "platform/dao/mdbread/AccessReader.h"

#include <cstdint>
#include <cstdio>
#include <sys/mman.h>
#include <unistd.h>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* Data, std::size_t Size)
{
    // An in-memory file: libmdb reads files, and a buffer would read differently past its end.
    const int Fd = memfd_create("mdb", 0);
    if (Fd < 0)
        return 0;
    if (write(Fd, Data, Size) == ssize_t(Size)) {
        char Path[64];
        std::snprintf(Path, sizeof Path, "/proc/self/fd/%d", Fd);
        if (MdbHandle* Mdb = mdb_open(Path, MDB_NOFLAGS)) {
            DAO::Schema Result;
            QString Error;
            if (DAO::ReadAccessSchema(Mdb, QStringLiteral("input"), Result, Error))
                DAO::EncodeSchema(Result);
            mdb_close(Mdb);
        }
    }
    close(Fd);
    return 0;
}
