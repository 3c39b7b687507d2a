/*
 * Turns a column's declared type text into a kind and a size. The text is upper-cased and its
 * whitespace collapsed, then a pattern splits it into a name and an optional "(n)" or "(n,m)". The
 * name is looked up whole in a fixed table. A name the table lacks, or text the pattern does not
 * fit, falls back to the substring rules in ByAffinity.
 */
#include "platform/sqlite/SQLiteTypes.h"

#include <QRegularExpression>

namespace {

using enum TDeclaredKind;

struct TTypeName {
    const char* Name;
    TDeclaredKind Kind;
};

// Entries are matched against the whole captured name, so "INT" matches only INT, never INTEGER or
// "UNSIGNED INT".
const TTypeName TypeNames[] = {
    {"TEXT", Memo}, {"MEMO", Memo}, {"LONGTEXT", Memo}, {"LONGCHAR", Memo}, {"NTEXT", Memo}, {"CLOB", Memo},
    {"VARCHAR", Text}, {"NVARCHAR", Text}, {"CHAR", Text}, {"NCHAR", Text}, {"CHARACTER", Text},
    {"VARYING CHARACTER", Text}, {"NATIVE CHARACTER", Text}, {"STRING", Text},
    {"INTEGER", Integer}, {"INT", Integer}, {"LONG", Integer}, {"MEDIUMINT", Integer}, {"COUNTER", Integer},
    {"AUTOINCREMENT", Integer},
    {"SMALLINT", SmallInt}, {"SHORT", SmallInt}, {"INT2", SmallInt},
    {"TINYINT", Byte}, {"BYTE", Byte},
    {"BIGINT", BigInt}, {"INT8", BigInt},
    {"BOOLEAN", Boolean}, {"BOOL", Boolean}, {"BIT", Boolean}, {"YESNO", Boolean}, {"LOGICAL", Boolean},
    {"REAL", Double}, {"DOUBLE", Double}, {"DOUBLE PRECISION", Double}, {"FLOAT", Double},
    {"SINGLE", Single},
    {"DATE", Date}, {"DATETIME", DateTime}, {"TIMESTAMP", DateTime}, {"TIME", Time},
    {"BLOB", LongBinary}, {"LONGBINARY", LongBinary}, {"IMAGE", LongBinary}, {"OLEOBJECT", LongBinary},
    {"BINARY", Binary}, {"VARBINARY", Binary},
    {"CURRENCY", Currency}, {"MONEY", Currency},
    {"GUID", Guid}, {"UNIQUEIDENTIFIER", Guid},
    {"DECIMAL", Decimal}, {"NUMERIC", Decimal},
};

// SQLite's rules for a type name it does not know, in its order.
TDeclaredKind ByAffinity(const QString& Upper)
{
    // The order is the rule: "INT" wins first, so "FLOATING POINT" becomes Integer. Text with none
    // of these substrings, such as "NUMBER", ends as Double.
    if (Upper.contains(QLatin1String("INT")))
        return Integer;
    if (Upper.contains(QLatin1String("CHAR")) || Upper.contains(QLatin1String("CLOB"))
        || Upper.contains(QLatin1String("TEXT")))
        return Memo;
    if (Upper.contains(QLatin1String("BLOB")))
        return LongBinary;
    return Double;
}

} // namespace

TDeclaredType DeclaredType(const QString& Declared)
{
    // The lazy name stops before the spaces and parenthesis. "VARCHAR (50)" gives name VARCHAR and
    // 50; the second number of DECIMAL(10,2) is matched but dropped.
    static const QRegularExpression Shape(
        QStringLiteral(R"(^([A-Z][A-Z0-9_ ]*?)\s*(?:\(\s*(\d+)\s*(?:,\s*\d+\s*)?\))?$)"));
    // simplified() collapses inner runs of whitespace, so "DOUBLE   PRECISION" meets the table's
    // "DOUBLE PRECISION".
    const QString Upper = Declared.toUpper().simplified();
    if (Upper.isEmpty())
        return {};
    const QRegularExpressionMatch M = Shape.match(Upper);
    // Text the pattern refuses, such as "VARCHAR(MAX)", keeps no size.
    if (!M.hasMatch())
        return {ByAffinity(Upper), 0};
    const QString Name = M.captured(1);
    const int Size = M.capturedLength(2) > 0 ? M.captured(2).toInt() : 0;
    for (const TTypeName& T : TypeNames)
        if (Name == QLatin1String(T.Name))
            return {T.Kind == Memo && Size > 0 ? Text : T.Kind, Size}; // TEXT(n) is a text of n characters
    // "UNSIGNED BIG INT(11)" is not listed, so it gives Integer with size 11.
    return {ByAffinity(Upper), Size};
}
