/*
 * Turns a SQLite column's declared type, as the shared type-name table classifies it, into the DAO
 * type code, byte size and fixed-or-variable attribute the DAO layer reports for the field.
 */
#include "platform/dao/SQLiteTypes.h"

#include "platform/dao/DaoObjects.h"
#include "platform/sqlite/SQLiteTypes.h"

namespace DAO {

namespace {

constexpr int TextDefaultSize = 255;

MappedType Fixed(int Type, int Size)
{
    return {Type, Size, dbFixedField};
}

MappedType Variable(int Type, int Size)
{
    return {Type, Size, dbVariableField};
}

} // namespace

MappedType MapDeclaredType(const QString& Declared)
{
    const TDeclaredType T = DeclaredType(Declared);
    // Only the Text and Binary kinds use this size: a text kind declared with size 40 gives 40,
    // and one declared with no size (Size 0) gives 255.
    const int Given = T.Size > 0 ? T.Size : TextDefaultSize;
    switch (T.Kind) {
    case TDeclaredKind::Text: return Variable(dbText, Given);
    // Memo and long binary report size 0 rather than a length.
    case TDeclaredKind::Memo: return Variable(dbMemo, 0);
    case TDeclaredKind::Boolean: return Fixed(dbBoolean, 1);
    case TDeclaredKind::Byte: return Fixed(dbByte, 1);
    case TDeclaredKind::SmallInt: return Fixed(dbInteger, 2);
    case TDeclaredKind::Integer: return Fixed(dbLong, 4);
    case TDeclaredKind::BigInt: return Fixed(dbBigInt, 8);
    case TDeclaredKind::Single: return Fixed(dbSingle, 4);
    case TDeclaredKind::Double: return Fixed(dbDouble, 8);
    case TDeclaredKind::Currency: return Fixed(dbCurrency, 8);
    case TDeclaredKind::Decimal: return Fixed(dbDecimal, 16);
    case TDeclaredKind::Date:
    case TDeclaredKind::DateTime:
    case TDeclaredKind::Time: return Fixed(dbDate, 8);
    case TDeclaredKind::Guid: return Fixed(dbGUID, 16);
    case TDeclaredKind::Binary: return Variable(dbBinary, Given);
    case TDeclaredKind::None: // SQLite gives a column without a type the affinity of BLOB
    case TDeclaredKind::LongBinary: return Variable(dbLongBinary, 0);
    }
    // Reached only for a Kind value outside the listed enumerators, which is then reported like an
    // untyped column.
    return Variable(dbLongBinary, 0);
}

} // namespace DAO
