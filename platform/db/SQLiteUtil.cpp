/*
 * Adapts the SQLite layer to the dataset layer: engine faults become EDatabaseError, declared
 * column types map to field types and sizes, named parameters are bound from a parameter list, and
 * one statement runs to its end with a change count returned.
 */
#include "platform/db/SQLiteUtil.h"

#include "platform/db/ADODB.h"
#include "platform/sqlite/SQLiteTypes.h"

void RaiseDatabaseError(const QString& Message, const TSQLiteFault& Fault)
{
    throw EDatabaseError(Message, Fault.Busy, Fault.Unreachable);
}

TFieldType FieldTypeOfDeclared(const QString& Declared, int& Size)
{
    const TDeclaredType T = DeclaredType(Declared);
    // Size is set before the switch, so it holds the declared size even when the result is
    // ftUnknown.
    Size = T.Size;
    switch (T.Kind) {
    case TDeclaredKind::None: return ftUnknown;
    case TDeclaredKind::Text: return ftWideString;
    case TDeclaredKind::Memo: return ftWideMemo;
    case TDeclaredKind::Boolean: return ftBoolean;
    case TDeclaredKind::Byte: return ftWord;
    case TDeclaredKind::SmallInt: return ftSmallint;
    case TDeclaredKind::Integer: return ftInteger;
    case TDeclaredKind::BigInt: return ftLargeint;
    // Single and Double share ftFloat, as Binary and LongBinary share ftBlob.
    case TDeclaredKind::Single:
    case TDeclaredKind::Double: return ftFloat;
    case TDeclaredKind::Currency: return ftCurrency;
    case TDeclaredKind::Decimal: return ftBCD;
    case TDeclaredKind::Date: return ftDate;
    case TDeclaredKind::DateTime: return ftDateTime;
    case TDeclaredKind::Time: return ftTime;
    case TDeclaredKind::Guid: return ftGuid;
    case TDeclaredKind::Binary:
    case TDeclaredKind::LongBinary: return ftBlob;
    }
    return ftUnknown;
}

void BindParameters(TSQLiteStatement& Stmt, const TParameters& Params)
{
    // Parameter indexes start at 1; an unnamed or unknown parameter throws partway, leaving
    // earlier ones bound.
    for (int i = 1; i <= Stmt.ParameterCount(); ++i) {
        const QString Name = Stmt.ParameterName(i);
        if (Name.isEmpty())
            throw EDatabaseError(QStringLiteral("Parameters must be named (:Name)"));
        TParameter* P = Params.FindParam(Name);
        if (!P)
            throw EDatabaseError(QStringLiteral("Parameter \"%1\" not found").arg(Name));
        Stmt.Bind(i, P->Value());
    }
}

int ExecuteSQL(const TSQLiteConnection& Db, const QString& Sql)
{
    TSQLiteStatement Stmt(Db, Sql);
    // Steps until no row remains, discarding any result rows, so Changes is read only after the
    // statement finished.
    while (Stmt.Step()) {
    }
    return Db.Changes();
}
