#include "platform/db/SQLiteUtil.h"

#include "platform/db/ADODB.h"

#include <QRegularExpression>
#include <sqlite3.h>

QString QuoteIdentifier(const QString& Name)
{
    QString inner = Name;
    inner.replace(u'"', QStringLiteral("\"\""));
    return u'"' + inner + u'"';
}

TFieldType FieldTypeOfDeclared(const QString& Declared, int& Size)
{
    static const QRegularExpression sized(QStringLiteral("^\\s*([A-Za-z ]+?)\\s*\\(\\s*(\\d+)"));
    QString upper = Declared.trimmed().toUpper();
    Size = 0;
    QString base = upper;
    QRegularExpressionMatch m = sized.match(upper);
    if (m.hasMatch()) {
        base = m.captured(1).trimmed();
        Size = m.captured(2).toInt();
    }
    if (base.isEmpty())
        return ftUnknown;
    if (base == QLatin1String("VARCHAR") || base == QLatin1String("CHAR") || base == QLatin1String("NVARCHAR")
        || base == QLatin1String("NCHAR") || base == QLatin1String("CHARACTER") || (base == QLatin1String("TEXT") && Size > 0)
        || base == QLatin1String("VARYING CHARACTER") || base == QLatin1String("NATIVE CHARACTER"))
        return ftWideString;
    if (base == QLatin1String("TEXT") || base == QLatin1String("MEMO") || base == QLatin1String("CLOB")
        || base == QLatin1String("LONGTEXT") || base == QLatin1String("NTEXT"))
        return ftWideMemo;
    if (base == QLatin1String("BOOLEAN") || base == QLatin1String("BOOL") || base == QLatin1String("BIT")
        || base == QLatin1String("YESNO"))
        return ftBoolean;
    if (base == QLatin1String("SMALLINT") || base == QLatin1String("SHORT"))
        return ftSmallint;
    if (base == QLatin1String("TINYINT") || base == QLatin1String("BYTE"))
        return ftWord;
    if (base == QLatin1String("BIGINT") || base == QLatin1String("INT8"))
        return ftLargeint;
    if (base.contains(QLatin1String("INT")) || base == QLatin1String("LONG") || base == QLatin1String("COUNTER")
        || base == QLatin1String("AUTOINCREMENT"))
        return ftInteger;
    if (base == QLatin1String("CURRENCY") || base == QLatin1String("MONEY"))
        return ftCurrency;
    if (base == QLatin1String("NUMERIC") || base == QLatin1String("DECIMAL"))
        return ftBCD;
    if (base == QLatin1String("REAL") || base == QLatin1String("DOUBLE") || base == QLatin1String("FLOAT")
        || base == QLatin1String("DOUBLE PRECISION") || base == QLatin1String("SINGLE"))
        return ftFloat;
    if (base == QLatin1String("DATE"))
        return ftDate;
    if (base == QLatin1String("DATETIME") || base == QLatin1String("TIMESTAMP"))
        return ftDateTime;
    if (base == QLatin1String("TIME"))
        return ftTime;
    if (base == QLatin1String("GUID") || base == QLatin1String("UNIQUEIDENTIFIER"))
        return ftGuid;
    if (base == QLatin1String("BLOB") || base == QLatin1String("IMAGE") || base == QLatin1String("LONGBINARY")
        || base == QLatin1String("OLEOBJECT") || base == QLatin1String("BINARY") || base == QLatin1String("VARBINARY"))
        return ftBlob;
    // SQLite's affinity rules for anything else.
    if (base.contains(QLatin1String("CHAR")) || base.contains(QLatin1String("CLOB")) || base.contains(QLatin1String("TEXT")))
        return ftWideMemo;
    if (base.contains(QLatin1String("BLOB")))
        return ftBlob;
    if (base.contains(QLatin1String("REAL")) || base.contains(QLatin1String("FLOA")) || base.contains(QLatin1String("DOUB")))
        return ftFloat;
    return ftFloat;
}

TSQLiteStatement::TSQLiteStatement(sqlite3* Db, const QString& Sql) : FDb(Db)
{
    if (!Db)
        throw EDatabaseError(QStringLiteral("The connection is not open"));
    QByteArray utf8 = Sql.toUtf8();
    const char* tail = nullptr;
    if (sqlite3_prepare_v2(Db, utf8.constData(), static_cast<int>(utf8.size()), &FStmt, &tail) != SQLITE_OK) {
        QString message = QString::fromUtf8(sqlite3_errmsg(Db));
        sqlite3_finalize(FStmt);
        FStmt = nullptr;
        throw EDatabaseError(message);
    }
    if (!FStmt)
        throw EDatabaseError(QStringLiteral("The command text is empty"));
    // One statement only: anything after the first one would silently not run.
    if (tail && !QString::fromUtf8(tail).trimmed().isEmpty() && QString::fromUtf8(tail).trimmed() != QStringLiteral(";")) {
        sqlite3_finalize(FStmt);
        FStmt = nullptr;
        throw EDatabaseError(QStringLiteral("Only one statement can be run at a time"));
    }
}

TSQLiteStatement::~TSQLiteStatement()
{
    sqlite3_finalize(FStmt);
}

void TSQLiteStatement::Fail() const
{
    throw EDatabaseError(QString::fromUtf8(sqlite3_errmsg(FDb)));
}

void TSQLiteStatement::Bind(int Index, const QVariant& Value)
{
    int rc = SQLITE_OK;
    if (!Value.isValid() || Value.isNull()) {
        rc = sqlite3_bind_null(FStmt, Index);
    } else {
        switch (Value.typeId()) {
        case QMetaType::Bool:
            rc = sqlite3_bind_int64(FStmt, Index, Value.toBool() ? 1 : 0);
            break;
        case QMetaType::Int: case QMetaType::UInt: case QMetaType::LongLong: case QMetaType::ULongLong:
        case QMetaType::Short: case QMetaType::UShort:
            rc = sqlite3_bind_int64(FStmt, Index, Value.toLongLong());
            break;
        case QMetaType::Double: case QMetaType::Float:
            rc = sqlite3_bind_double(FStmt, Index, Value.toDouble());
            break;
        case QMetaType::QByteArray: {
            QByteArray b = Value.toByteArray();
            rc = sqlite3_bind_blob64(FStmt, Index, b.constData(), static_cast<sqlite3_uint64>(b.size()),
                                     SQLITE_TRANSIENT);
            break;
        }
        default: {
            QByteArray b = Value.toString().toUtf8();
            rc = sqlite3_bind_text64(FStmt, Index, b.constData(), static_cast<sqlite3_uint64>(b.size()),
                                     SQLITE_TRANSIENT, SQLITE_UTF8);
            break;
        }
        }
    }
    if (rc != SQLITE_OK)
        Fail();
}

void TSQLiteStatement::BindParameters(const TParameters& Params)
{
    int count = sqlite3_bind_parameter_count(FStmt);
    for (int i = 1; i <= count; ++i) {
        const char* raw = sqlite3_bind_parameter_name(FStmt, i);
        if (!raw)
            throw EDatabaseError(QStringLiteral("Parameters must be named (:Name)"));
        QString name = QString::fromUtf8(raw + 1);
        TParameter* p = Params.FindParam(name);
        if (!p)
            throw EDatabaseError(QStringLiteral("Parameter '%1' not found").arg(name));
        Bind(i, p->Value());
    }
}

bool TSQLiteStatement::Step()
{
    int rc = sqlite3_step(FStmt);
    if (rc == SQLITE_ROW)
        return true;
    if (rc == SQLITE_DONE)
        return false;
    QString message = QString::fromUtf8(sqlite3_errmsg(FDb));
    sqlite3_reset(FStmt);
    throw EDatabaseError(message);
}

int TSQLiteStatement::ColumnCount() const
{
    return sqlite3_column_count(FStmt);
}

int TSQLiteStatement::Changes() const
{
    return sqlite3_changes(FDb);
}

int ExecuteSQL(sqlite3* Db, const QString& Sql)
{
    TSQLiteStatement stmt(Db, Sql);
    while (stmt.Step()) {
    }
    return stmt.Changes();
}
