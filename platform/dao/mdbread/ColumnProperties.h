#pragma once
// The properties DAO gives a field (Required, DefaultValue ...), read from the property blob (LvProp) of a
// table's catalog row. libmdb's own reading of these blobs converts and stores every property of every object
// in the file, which takes longer than reading the tables themselves; here only these five are kept.

#include <string>
#include <type_traits>  // before libmdb's header: it includes glib, whose C++ parts need it, inside extern "C"
#include <mdbtools.h>
#include <unordered_map>
#include <vector>

namespace DAO {

enum ColumnProperty { PropRequired, PropAllowZeroLength, PropDefaultValue, PropValidationRule, PropValidationText,
                      PropCount };

// Each value as libmdb gives it: "yes"/"no" for a flag, the text converted to UTF-8; empty when not set.
struct ColumnProperties {
    std::string Values[PropCount];
};

class PropertyBlocks {
public:
    // Returns false when the blob is damaged. A blob in a format other than the two known ones holds nothing.
    bool Read(MdbHandle* Mdb, const unsigned char* Blob, std::size_t Size);
    // The properties of the column libmdb names Name; null when it has none. The first block of that name counts.
    const ColumnProperties* Find(const char* Name) const;

private:
    bool ReadNames(MdbHandle* Mdb, const unsigned char* Next, const unsigned char* End);
    bool ReadBlock(MdbHandle* Mdb, const unsigned char* Next, const unsigned char* End);

    std::vector<int> FWanted;  // per name of the blob's name pool: the ColumnProperty it is, or -1
    std::vector<ColumnProperties> FBlocks;
    std::unordered_map<std::string, std::size_t> FByName;
};

} // namespace DAO
