#pragma once
// Names and texts as the file stores them (code page in Jet 3, UCS-2 or compressed UCS-2 later), as UTF-8.

#include <cstddef>
#include <string>
#include <type_traits>  // before libmdb's header: it includes glib, whose C++ parts need it, inside extern "C"
#include <mdbtools.h>

namespace DAO {

std::string JetText(MdbHandle* Mdb, const unsigned char* Data, std::size_t Size);

} // namespace DAO
