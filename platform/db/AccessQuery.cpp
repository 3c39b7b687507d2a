#include "platform/db/AccessQuery.h"

#include "platform/db/DBTypes.h"

#include <QFile>
#include <mdbsql.h>

namespace {

QByteArray FileHead(const QString& FileName, int Bytes)
{
    QFile f(FileName);
    if (!f.open(QIODevice::ReadOnly))
        return QByteArray();
    return f.read(Bytes);
}

// Frees libmdbsql's state on every exit.
class TMdbSql {
public:
    TMdbSql() : FSql(mdb_sql_init()) {}
    ~TMdbSql()
    {
        if (FBound)
            mdb_sql_unbind_all(FSql);
        mdb_sql_reset(FSql);
        mdb_sql_exit(FSql);
    }
    TMdbSql(const TMdbSql&) = delete;
    TMdbSql& operator=(const TMdbSql&) = delete;
    MdbSQL* operator->() const { return FSql; }
    MdbSQL* Get() const { return FSql; }
    void SetBound() { FBound = true; }

private:
    MdbSQL* FSql;
    bool FBound = false;
};

}  // namespace

bool IsAccessFile(const QString& FileName)
{
    QByteArray head = FileHead(FileName, 20);
    return head.mid(4, 15) == "Standard Jet DB" || head.mid(4, 15) == "Standard ACE DB";
}

bool IsSQLiteFile(const QString& FileName)
{
    return FileHead(FileName, 16) == QByteArray("SQLite format 3\0", 16);
}

TAccessResult RunAccessQuery(const QString& FileName, const QString& Sql)
{
    if (!IsAccessFile(FileName))
        throw EDatabaseError(QStringLiteral("'%1' is not an Access database").arg(FileName));
    TMdbSql sql;
    if (!sql.Get())
        throw EDatabaseError(QStringLiteral("Cannot start the Access reader"));
    QByteArray file = FileName.toLocal8Bit();
    if (!mdb_sql_open(sql.Get(), file.data()))
        throw EDatabaseError(QStringLiteral("Cannot open the Access database '%1'").arg(FileName));
    QByteArray query = Sql.toUtf8();
    if (!mdb_sql_run_query(sql.Get(), query.constData()) || mdb_sql_has_error(sql.Get())) {
        QString message = QString::fromUtf8(mdb_sql_last_error(sql.Get()));
        throw EDatabaseError(QStringLiteral("The query cannot be run on '%1': %2")
                                 .arg(FileName, message.isEmpty() ? QStringLiteral("syntax error") : message));
    }
    TAccessResult result;
    if (!sql->cur_table)
        return result;
    for (unsigned int i = 0; i < sql->num_columns; ++i) {
        auto* col = static_cast<MdbSQLColumn*>(g_ptr_array_index(sql->columns, i));
        result.Columns << QString::fromUtf8(col->name);
    }
    mdb_sql_bind_all(sql.Get());
    sql.SetBound();
    while (mdb_sql_fetch_row(sql.Get(), sql->cur_table)) {
        QStringList row;
        for (unsigned int i = 0; i < sql->num_columns; ++i)
            row << QString::fromUtf8(static_cast<const char*>(g_ptr_array_index(sql->bound_values, i)));
        result.Rows.push_back(row);
    }
    return result;
}
