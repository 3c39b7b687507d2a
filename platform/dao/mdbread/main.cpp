// Reads the structure of one Access file and writes it, encoded, to standard output. The editor starts it for
// every Access file it opens, so that a file libmdb cannot cope with costs this process, not the editor.
// Exit codes: 0 structure written; 1 wrong arguments; 2 the file cannot be read (message on standard output).

#include "platform/dao/DaoSchemaCodec.h"
#include "platform/dao/mdbread/AccessReader.h"

#include <QFile>
#include <cstdio>

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fputs("usage: norvane-mdbread FILE\n", stderr);
        return 1;
    }
    const QString FileName = QFile::decodeName(argv[1]);
    MdbHandle* Mdb = mdb_open(argv[1], MDB_NOFLAGS);
    DAO::Schema Result;
    QString Error;
    bool Ok = false;
    if (Mdb) {
        Ok = DAO::ReadAccessSchema(Mdb, FileName, Result, Error);
        mdb_close(Mdb);
    } else {
        Error = DAO::CannotReadMessage(FileName);
    }
    QFile Out;
    if (!Out.open(stdout, QIODevice::WriteOnly))
        return 2;
    Out.write(Ok ? DAO::EncodeSchema(Result) : Error.toUtf8());
    return Ok ? 0 : 2;
}
