// Feeds arbitrary bytes, as a file, to the Access reader and what it writes to the editor's decoding: the same
// calls the reader program and the editor make.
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
            std::string Result;
            if (DAO::ReadAccessSchema(Mdb, Result))
                DAO::DecodeSchema(QByteArray::fromStdString(Result));
            mdb_close(Mdb);
        }
    }
    close(Fd);
    return 0;
}
