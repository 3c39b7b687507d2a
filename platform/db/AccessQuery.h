#pragma once
// Read-only queries over Access (Jet/ACE) files through libmdbsql, whose SQL is a small SELECT dialect.

#include <QString>
#include <QStringList>
#include <vector>

struct TAccessResult {
    QStringList Columns;
    std::vector<QStringList> Rows;
};

// True when the file starts like a Jet or ACE database.
bool IsAccessFile(const QString& FileName);
// True when the file starts like a SQLite 3 database.
bool IsSQLiteFile(const QString& FileName);
// Raises EDatabaseError when the file cannot be read or the query is not understood.
TAccessResult RunAccessQuery(const QString& FileName, const QString& Sql);
