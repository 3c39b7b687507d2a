#pragma once
// Reads the structure of an Access file through libmdb and writes it in the form DaoSchemaWire.h describes.
// It runs inside the reader program (and the fuzz harness), never inside the editor: libmdb trusts the file
// it reads.

#include <string>
#include <type_traits>  // before libmdb's header: it includes glib, whose C++ parts need it, inside extern "C"
#include <mdbtools.h>

namespace DAO {

// The message for a file that cannot be read; Reason says why, when it is known.
std::string CannotReadMessage(const std::string& FileName, const std::string& Reason);

// Returns false when the file cannot be read; Out then holds a part of the structure, and Error says why where
// that is known (an index that cannot be read is named with its table).
bool ReadAccessSchema(MdbHandle* Mdb, std::string& Out, std::string& Error);

} // namespace DAO
