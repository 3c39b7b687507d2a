#pragma once
// The indexes of a table as its definition pages hold them. libmdb pairs each logical index with a physical one by
// position and looks the key fields up by position; that goes wrong once fields have been deleted, or when Access
// stores the entries in another order (it keeps the logical ones sorted by name). Here every logical index follows
// its own reference to its physical index, and every key its own field number.

#include <string>
#include <type_traits>  // before libmdb's header: it includes glib, whose C++ parts need it, inside extern "C"
#include <mdbtools.h>
#include <vector>

namespace DAO {

struct IndexDefinition {
    std::string Name;
    std::string Fields;  // "+A;-B": each field with its direction, in key order
    bool Primary = false;
    bool Unique = false;
    bool Required = false;
    bool IgnoreNulls = false;
    bool Foreign = false;
};

// Reads the definition that starts on Page; Table holds its fields as libmdb read them. Returns false with Error
// naming the table, and the index at fault where there is one, when an index cannot be read.
bool ReadTableIndexes(MdbHandle* Mdb, const MdbTableDef* Table, unsigned long Page,
                      std::vector<IndexDefinition>& Indexes, std::string& Error);

} // namespace DAO
