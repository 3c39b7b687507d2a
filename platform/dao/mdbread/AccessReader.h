#pragma once
// Reads the structure of an Access file through libmdb into DAO's objects. It runs inside the reader
// program (and the fuzz harness), never inside the editor: libmdb trusts the file it reads.

#include "platform/dao/DaoObjects.h"

#include <mdbtools.h>

namespace DAO {

QString CannotReadMessage(const QString& FileName);

// Returns false with a message naming FileName when the file cannot be read.
bool ReadAccessSchema(MdbHandle* Mdb, const QString& FileName, Schema& Result, QString& Error);

} // namespace DAO
