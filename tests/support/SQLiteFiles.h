#pragma once
// SQLite files for the tests, made, read and locked through the platform's one SQLite unit.

#include "platform/sqlite/SQLite.h"

#include <QDir>
#include <QFileInfo>
#include <QStringList>
#include <stdexcept>

namespace SQLiteFiles {

// A failure leaves the helper as an exception carrying the engine's message.
[[noreturn]] inline void Raise(const QString& Message, const TSQLiteFault&)
{
    throw std::runtime_error(Message.toStdString());
}

}  // namespace SQLiteFiles

// Runs statements on a SQLite file, creating it and its folder; returns the engine's message, empty on success.
inline QString RunSQL(const QString& FileName, const QString& Sql)
{
    QDir().mkpath(QFileInfo(FileName).path());
    try {
        TSQLiteConnection Db(FileName, TSQLiteConnection::omCreate, SQLiteFiles::Raise, QString());
        Db.Exec(Sql);
        return {};
    } catch (const std::runtime_error& E) {
        return QString::fromStdString(E.what());
    }
}

// The rows of a query on the file opened read-only, columns joined by "|", NULL as "~"; the engine's message
// as the last row when the query fails.
inline QStringList QueryRows(const QString& FileName, const QString& Sql)
{
    QStringList Rows;
    try {
        TSQLiteConnection Db(FileName, TSQLiteConnection::omReadOnly, SQLiteFiles::Raise, QString());
        TSQLiteStatement Query(Db, Sql, TSQLiteStatement::smFirst);
        while (Query.Step()) {
            QStringList Cols;
            for (int C = 0; C < Query.ColumnCount(); ++C)
                Cols << (Query.ColumnType(C) == TSQLiteStatement::vtNull ? QStringLiteral("~") : Query.ColumnText(C));
            Rows << Cols.join(u'|');
        }
    } catch (const std::runtime_error& E) {
        Rows << QString::fromStdString(E.what());
    }
    return Rows;
}

// The first column of the query's first row as a number; -1 when there is no row or the query fails.
inline qint64 QueryInt(const QString& FileName, const QString& Sql)
{
    try {
        TSQLiteConnection Db(FileName, TSQLiteConnection::omReadOnly, SQLiteFiles::Raise, QString());
        TSQLiteStatement Query(Db, Sql, TSQLiteStatement::smFirst);
        return Query.Step() ? Query.ColumnInt64(0) : -1;
    } catch (const std::runtime_error&) {
        return -1;
    }
}
