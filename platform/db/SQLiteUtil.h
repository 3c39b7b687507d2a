#pragma once
// The dataset layer's side of the SQLite unit: the engine's failures as EDatabaseError, parameters bound by
// name, and the field type a declared column type stands for.

#include "platform/db/DBTypes.h"
#include "platform/sqlite/SQLite.h"

class TParameters;

// Throws EDatabaseError with Message and what Fault tells: the raise function of the dataset layer's connections.
[[noreturn]] void RaiseDatabaseError(const QString& Message, const TSQLiteFault& Fault);

// The field type and size a declared column type stands for (VARCHAR(50) -> ftWideString 50, TEXT -> ftWideMemo);
// ftUnknown for no declared type.
TFieldType FieldTypeOfDeclared(const QString& Declared, int& Size);

// Binds each ":Name" of Stmt from Params; raises for a name Params lacks.
void BindParameters(TSQLiteStatement& Stmt, const TParameters& Params);

// Runs one statement without a result; returns the number of rows changed.
int ExecuteSQL(const TSQLiteConnection& Db, const QString& Sql);
