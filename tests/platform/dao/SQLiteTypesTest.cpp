/*
 * Checks the DAO type, size and field attributes that MapDeclaredType gives for SQLite declared
 * column types, including type names outside its own list.
 */
#include "platform/dao/SQLiteTypes.h"

#include "platform/dao/DaoObjects.h"

#include <gtest/gtest.h>

using namespace DAO;

TEST(SQLiteTypes, DeclaredTypesMapToDaoTypes)
{
    struct Case {
        const char* Declared;
        int Type;
        int Size;
        int Attributes;
    };
    // Sizes follow the declared length where one is given, as VARCHAR(50) gives 50. Text without a
    // length is a memo, except NVARCHAR, which gets 255.
    const Case Cases[] = {
        {"TEXT", dbMemo, 0, dbVariableField},
        {"text(40)", dbText, 40, dbVariableField},
        {"VARCHAR(50)", dbText, 50, dbVariableField},
        {"varchar ( 7 )", dbText, 7, dbVariableField},
        {"CHAR(2)", dbText, 2, dbVariableField},
        {"NVARCHAR", dbText, 255, dbVariableField},
        {"MEMO", dbMemo, 0, dbVariableField},
        {"INTEGER", dbLong, 4, dbFixedField},
        {"int", dbLong, 4, dbFixedField},
        {"SMALLINT", dbInteger, 2, dbFixedField},
        {"TINYINT", dbByte, 1, dbFixedField},
        {"BIGINT", dbBigInt, 8, dbFixedField},
        {"BOOLEAN", dbBoolean, 1, dbFixedField},
        {"BIT", dbBoolean, 1, dbFixedField},
        {"REAL", dbDouble, 8, dbFixedField},
        {"DOUBLE PRECISION", dbDouble, 8, dbFixedField},
        {"FLOAT", dbDouble, 8, dbFixedField},
        {"DATETIME", dbDate, 8, dbFixedField},
        {"DATE", dbDate, 8, dbFixedField},
        {"BLOB", dbLongBinary, 0, dbVariableField},
        {"BINARY(16)", dbBinary, 16, dbVariableField},
        {"CURRENCY", dbCurrency, 8, dbFixedField},
        {"MONEY", dbCurrency, 8, dbFixedField},
        {"DECIMAL(10,2)", dbDecimal, 16, dbFixedField},
        {"GUID", dbGUID, 16, dbFixedField},
        // Not in the table: SQLite's affinity rules decide.
        {"UNSIGNED BIG INT", dbLong, 4, dbFixedField},
        {"VARYING TEXTS", dbMemo, 0, dbVariableField},
        {"", dbLongBinary, 0, dbVariableField},
        {"WHATEVER", dbDouble, 8, dbFixedField},
    };
    // By SQLite's affinity rules the last four cases go as follows: a name containing INT gets
    // integer affinity, one containing TEXT gets text, an empty type gets blob, and anything else
    // is numeric, read here as double.
    for (const Case& C : Cases) {
        const MappedType T = MapDeclaredType(QString::fromLatin1(C.Declared));
        EXPECT_EQ(T.Type, C.Type) << C.Declared;
        EXPECT_EQ(T.Size, C.Size) << C.Declared;
        EXPECT_EQ(T.Attributes, C.Attributes) << C.Declared;
    }
}
