// Runs one read-only query, read from standard input, on an Access file and writes the result, encoded, to
// standard output. The editor starts it for every query on an Access file, so that a file libmdbsql cannot
// cope with costs this process, not the editor.
// Exit codes: 0 result written; 1 wrong arguments; 2 the query failed (message on standard output); 3 the file's
// catalog cannot be read (damage, or pages encrypted under a key libmdb cannot use): the caller knows why.

#include "platform/rtl/ProcessLimits.h"

#include <QDataStream>
#include <QFile>
#include <QStringList>
#include <cstdio>
#include <mdbsql.h>
#include <unistd.h>

namespace {

constexpr int CatalogUnreadable = 3;

int Fail(QFile& Out, const QString& Message)
{
    Out.write(Message.toUtf8());
    return 2;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fputs("usage: norvane-mdbquery FILE < QUERY\n", stderr);
        return 1;
    }
    LimitHelperResources(60, rlim_t(2) << 30);
    // libmdbsql prints to standard output now and then: keep the real one for the result alone.
    std::fflush(stdout);
    const int ResultFd = dup(STDOUT_FILENO);
    if (ResultFd < 0 || dup2(STDERR_FILENO, STDOUT_FILENO) < 0)
        return 1;
    QFile In;
    QFile Out;
    if (!In.open(stdin, QIODevice::ReadOnly) || !Out.open(ResultFd, QIODevice::WriteOnly))
        return 1;
    const QByteArray Query = In.readAll();
    MdbSQL* Sql = mdb_sql_init();
    if (!Sql || !mdb_sql_open(Sql, argv[1]))
        return Fail(Out, QStringLiteral("Cannot open the Access database \"%1\"").arg(QFile::decodeName(argv[1])));
    // Every readable file lists at least its own system tables.
    if (!mdb_read_catalog(Sql->mdb, MDB_ANY) || Sql->mdb->num_catalog == 0)
        return CatalogUnreadable;
    if (!mdb_sql_run_query(Sql, Query.constData()) || mdb_sql_has_error(Sql)) {
        QString message = QString::fromUtf8(mdb_sql_last_error(Sql));
        return Fail(Out, QStringLiteral("The query cannot be run: %1")
                             .arg(message.isEmpty() ? QStringLiteral("syntax error") : message));
    }
    QStringList Columns;
    std::vector<QStringList> Rows;
    if (Sql->cur_table) {
        for (unsigned int i = 0; i < Sql->num_columns; ++i)
            Columns << QString::fromUtf8(static_cast<MdbSQLColumn*>(g_ptr_array_index(Sql->columns, i))->name);
        while (mdb_sql_fetch_row(Sql, Sql->cur_table)) {
            QStringList Row;
            for (unsigned int i = 0; i < Sql->num_columns; ++i)
                Row << QString::fromUtf8(static_cast<const char*>(g_ptr_array_index(Sql->bound_values, i)));
            Rows.push_back(Row);
        }
    }
    mdb_sql_reset(Sql);
    mdb_sql_exit(Sql);
    QByteArray Bytes;
    QDataStream S(&Bytes, QIODevice::WriteOnly);
    S << Columns << static_cast<qint64>(Rows.size());
    for (const QStringList& Row : Rows)
        S << Row;
    Out.write(Bytes);
    return 0;
}
