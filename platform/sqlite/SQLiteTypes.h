#pragma once
// What a SQLite column's declared type stands for: one table of type names for every layer that reads SQLite
// files, so that a column is typed alike wherever it is shown or compared.

#include <QString>

enum class TDeclaredKind {
    None, // no declared type (an expression's column)
    Text, Memo, Boolean, Byte, SmallInt, Integer, BigInt, Single, Double, Currency, Decimal, Date, DateTime, Time,
    Guid, Binary, LongBinary
};

struct TDeclaredType {
    TDeclaredKind Kind = TDeclaredKind::None;
    int Size = 0; // the first number in parentheses (VARCHAR(50), DECIMAL(10,2)); 0 when none is given
};

// The names of the table (TEXT -> Memo, TEXT(n) and VARCHAR(n) -> Text, INTEGER -> Integer ...) without regard to
// case; a name it does not list follows SQLite's own affinity rules.
TDeclaredType DeclaredType(const QString& Declared);
