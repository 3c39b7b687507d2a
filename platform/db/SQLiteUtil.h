#pragma once
// Small helpers over the SQLite C interface: statements that clean up after themselves, values bound as
// parameters, identifiers quoted, and the field type a declared column type stands for.

#include "platform/db/DBTypes.h"

#include <QString>
#include <QVariant>

struct sqlite3;
struct sqlite3_stmt;
class TParameters;

// "name" with embedded quotes doubled: safe for any identifier, reserved words included.
QString QuoteIdentifier(const QString& Name);

// The field type and size a declared column type stands for (VARCHAR(50) -> ftWideString 50, TEXT -> ftWideMemo).
TFieldType FieldTypeOfDeclared(const QString& Declared, int& Size);

class TSQLiteStatement {
public:
    // Raises EDatabaseError with the engine's message when the text does not compile.
    TSQLiteStatement(sqlite3* Db, const QString& Sql);
    ~TSQLiteStatement();
    TSQLiteStatement(const TSQLiteStatement&) = delete;
    TSQLiteStatement& operator=(const TSQLiteStatement&) = delete;

    sqlite3_stmt* Handle() const { return FStmt; }
    // 1-based, as the engine counts parameters.
    void Bind(int Index, const QVariant& Value);
    // Binds each ":Name" of the statement from Params; raises for a name Params lacks.
    void BindParameters(const TParameters& Params);
    // True while a row is ready; raises EDatabaseError on failure (a broken constraint among them).
    bool Step();
    int ColumnCount() const;
    // The number of rows the statement changed.
    int Changes() const;

private:
    [[noreturn]] void Fail() const;

    sqlite3* FDb;
    sqlite3_stmt* FStmt = nullptr;
};

// Runs a statement without a result; returns the number of rows changed.
int ExecuteSQL(sqlite3* Db, const QString& Sql);
