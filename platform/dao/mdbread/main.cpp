// Reads the structure of one Access file and writes it, encoded, to standard output. The editor starts it for
// every Access file it opens, so that a file libmdb cannot cope with costs this process, not the editor.
// Exit codes: 0 structure written; 1 wrong arguments; 2 the file cannot be read, and the message on standard
// output says why; 3 the file cannot be read, for no reason known (damage, encryption, not an Access file).

#include "platform/dao/mdbread/AccessReader.h"
#include "platform/rtl/ProcessLimits.h"

#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

namespace {

// libmdb prints dumps of what it cannot parse on standard output: only the result may go there.
int TakeStandardOutput()
{
    const int Result = dup(STDOUT_FILENO);
    const int Null = open("/dev/null", O_WRONLY);
    if (Null >= 0) {
        dup2(Null, STDOUT_FILENO);
        close(Null);
    }
    return Result;
}

bool WriteAll(int Fd, const std::string& Bytes)
{
    std::size_t Done = 0;
    while (Done < Bytes.size()) {
        const ssize_t N = write(Fd, Bytes.data() + Done, Bytes.size() - Done);
        if (N <= 0)
            return false;
        Done += N;
    }
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fputs("usage: norvane-mdbread FILE\n", stderr);
        return 1;
    }
    LimitHelperResources(60, rlim_t(1) << 30);
    const int Out = TakeStandardOutput();
    MdbHandle* Mdb = mdb_open(argv[1], MDB_NOFLAGS);
    std::string Result, Error;
    const bool Ok = Mdb && DAO::ReadAccessSchema(Mdb, Result, Error);
    if (Mdb)
        mdb_close(Mdb);
    const int Code = Ok ? 0 : Error.empty() ? 3 : 2;
    if (!WriteAll(Out, Ok ? Result : DAO::CannotReadMessage(argv[1], Error)) && Ok)
        return 3;
    return Code;
}
