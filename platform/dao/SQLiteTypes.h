#pragma once
// How a SQLite column's declared type is reported as a DAO field type, size and attributes.

#include <QString>

namespace DAO {

struct MappedType {
    int Type = 0;
    int Size = 0;
    int Attributes = 0;  // dbFixedField or dbVariableField
};

// The declared type read through the shared table of type names (TEXT -> Memo, VARCHAR(n) -> Text n, INTEGER
// -> Long ...); a text or binary without a size holds 255.
MappedType MapDeclaredType(const QString& Declared);

} // namespace DAO
