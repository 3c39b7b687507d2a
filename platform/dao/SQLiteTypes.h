#pragma once
// How a SQLite column's declared type is reported as a DAO field type, size and attributes.

#include <QString>

namespace DAO {

struct MappedType {
    int Type = 0;
    int Size = 0;
    int Attributes = 0;  // dbFixedField or dbVariableField
};

// One fixed table of declared types (TEXT -> Memo, VARCHAR(n) -> Text n, INTEGER -> Long ...); a type it does
// not list follows SQLite's own affinity rules.
MappedType MapDeclaredType(const QString& Declared);

} // namespace DAO
