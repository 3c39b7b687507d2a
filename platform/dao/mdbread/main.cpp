// Reads the structure of one Access file and writes it, encoded, to standard output. The editor starts it for
// every Access file it opens, so that a file libmdb cannot cope with costs this process, not the editor.
// Exit codes: 0 structure written; 1 wrong arguments; 2 the file cannot be read, and the message on standard
// output says why; 3 the file cannot be read, for no reason known (damage, encryption, not an Access file).

#include "platform/dao/mdbread/AccessReader.h"
#include "platform/rtl/ProcessLimits.h"

#include <algorithm>
#include <cstdio>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The most the result reserves ahead: the structure takes a few percent of a file.
constexpr std::size_t MaxReserve = std::size_t(64) << 20;
// The largest file read through a mapping: a larger one leaves libmdb the address space the process may use.
constexpr off_t MaxMapped = off_t(256) << 20;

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

// The file mapped into memory, for libmdb to read from: it seeks to the end and back for every page it reads,
// which on a file costs four system calls a page and on memory none.
class MappedFile {
public:
    explicit MappedFile(const char* FileName)
    {
        const int Fd = open(FileName, O_RDONLY | O_CLOEXEC);
        struct stat Info {};
        if (Fd >= 0 && fstat(Fd, &Info) == 0 && S_ISREG(Info.st_mode) && Info.st_size > 0 &&
            Info.st_size <= MaxMapped) {
            void* Data = mmap(nullptr, std::size_t(Info.st_size), PROT_READ, MAP_PRIVATE, Fd, 0);
            if (Data != MAP_FAILED) {
                FData = Data;
                FSize = std::size_t(Info.st_size);
            }
        }
        if (Fd >= 0)
            close(Fd);
    }
    MappedFile(const MappedFile&) = delete;
    MappedFile& operator=(const MappedFile&) = delete;
    ~MappedFile()
    {
        if (FData)
            munmap(FData, FSize);
    }

    std::size_t Size() const { return FSize; }

    // libmdb's handle on the mapped bytes; on the file itself when it is not mapped (a large file, or not a plain
    // file).
    MdbHandle* Open(const char* FileName) const
    {
        return FData ? mdb_open_buffer(FData, FSize, MDB_NOFLAGS) : mdb_open(FileName, MDB_NOFLAGS);
    }

private:
    void* FData = nullptr;
    std::size_t FSize = 0;
};

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fputs("usage: norvane-mdbread FILE\n", stderr);
        return 1;
    }
    LimitHelperResources(60, rlim_t(1) << 30);
    const int Out = TakeStandardOutput();
    const MappedFile File(argv[1]);
    MdbHandle* Mdb = File.Open(argv[1]);
    std::string Result, Error;
    // Room for the structure of nearly any file at once: a reserve takes address space only, pages are touched as
    // they are written, while growing by copies touches every page twice or more.
    Result.reserve(std::min(File.Size(), MaxReserve));
    const bool Ok = Mdb && DAO::ReadAccessSchema(Mdb, Result, Error);
    if (Mdb)
        mdb_close(Mdb);
    const int Code = Ok ? 0 : Error.empty() ? 3 : 2;
    if (!WriteAll(Out, Ok ? Result : DAO::CannotReadMessage(argv[1], Error)) && Ok)
        return 3;
    return Code;
}
