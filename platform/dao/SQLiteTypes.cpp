#include "platform/dao/SQLiteTypes.h"

#include "platform/dao/DaoObjects.h"

#include <QRegularExpression>

namespace DAO {

namespace {

struct TypeRow {
    const char* Name;
    int Type;
    int Size;  // -1: the size given in parentheses, else DefaultSize
};

constexpr int TextDefaultSize = 255;

const TypeRow TypeTable[] = {
    {"TEXT", dbMemo, 0}, {"MEMO", dbMemo, 0}, {"LONGTEXT", dbMemo, 0}, {"LONGCHAR", dbMemo, 0},
    {"NTEXT", dbMemo, 0}, {"CLOB", dbMemo, 0},
    {"VARCHAR", dbText, -1}, {"NVARCHAR", dbText, -1}, {"CHAR", dbText, -1}, {"NCHAR", dbText, -1},
    {"CHARACTER", dbText, -1}, {"VARYING CHARACTER", dbText, -1}, {"NATIVE CHARACTER", dbText, -1},
    {"STRING", dbText, -1},
    {"INTEGER", dbLong, 4}, {"INT", dbLong, 4}, {"LONG", dbLong, 4}, {"MEDIUMINT", dbLong, 4},
    {"SMALLINT", dbInteger, 2}, {"SHORT", dbInteger, 2}, {"INT2", dbInteger, 2},
    {"TINYINT", dbByte, 1}, {"BYTE", dbByte, 1},
    {"BIGINT", dbBigInt, 8}, {"INT8", dbBigInt, 8},
    {"BOOLEAN", dbBoolean, 1}, {"BOOL", dbBoolean, 1}, {"BIT", dbBoolean, 1}, {"YESNO", dbBoolean, 1},
    {"LOGICAL", dbBoolean, 1},
    {"REAL", dbDouble, 8}, {"DOUBLE", dbDouble, 8}, {"DOUBLE PRECISION", dbDouble, 8}, {"FLOAT", dbDouble, 8},
    {"SINGLE", dbSingle, 4},
    {"DATETIME", dbDate, 8}, {"DATE", dbDate, 8}, {"TIME", dbDate, 8}, {"TIMESTAMP", dbDate, 8},
    {"BLOB", dbLongBinary, 0}, {"LONGBINARY", dbLongBinary, 0}, {"IMAGE", dbLongBinary, 0},
    {"OLEOBJECT", dbLongBinary, 0},
    {"BINARY", dbBinary, -1}, {"VARBINARY", dbBinary, -1},
    {"CURRENCY", dbCurrency, 8}, {"MONEY", dbCurrency, 8},
    {"GUID", dbGUID, 16}, {"UNIQUEIDENTIFIER", dbGUID, 16},
    {"DECIMAL", dbDecimal, 16}, {"NUMERIC", dbDecimal, 16},
};

bool IsVariable(int Type)
{
    return Type == dbText || Type == dbMemo || Type == dbBinary || Type == dbLongBinary;
}

MappedType Make(int Type, int Size)
{
    return {Type, Size, IsVariable(Type) ? dbVariableField : dbFixedField};
}

// SQLite's rules for a type name it does not know, in its order.
MappedType ByAffinity(const QString& Upper)
{
    if (Upper.contains(QLatin1String("INT")))
        return Make(dbLong, 4);
    if (Upper.contains(QLatin1String("CHAR")) || Upper.contains(QLatin1String("CLOB"))
        || Upper.contains(QLatin1String("TEXT")))
        return Make(dbMemo, 0);
    if (Upper.isEmpty() || Upper.contains(QLatin1String("BLOB")))
        return Make(dbLongBinary, 0);
    return Make(dbDouble, 8);
}

} // namespace

MappedType MapDeclaredType(const QString& Declared)
{
    static const QRegularExpression Shape(QStringLiteral(R"(^\s*([A-Z][A-Z0-9_ ]*?)\s*(?:\(\s*(\d+)\s*(?:,\s*\d+\s*)?\))?\s*$)"));
    const QString Upper = Declared.toUpper().simplified();
    const QRegularExpressionMatch M = Shape.match(Upper);
    if (!M.hasMatch())
        return ByAffinity(Upper);
    const QString Name = M.captured(1);
    const bool HasSize = M.capturedLength(2) > 0;
    for (const TypeRow& Row : TypeTable) {
        if (Name != QLatin1String(Row.Name))
            continue;
        if (Row.Type == dbMemo && HasSize)  // TEXT(n) is a text of n characters
            return Make(dbText, M.captured(2).toInt());
        if (Row.Size >= 0)
            return Make(Row.Type, Row.Size);
        return Make(Row.Type, HasSize ? M.captured(2).toInt() : TextDefaultSize);
    }
    return ByAffinity(Upper);
}

} // namespace DAO
