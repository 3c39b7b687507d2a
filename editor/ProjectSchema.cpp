#include "editor/ProjectSchema.h"

#include "platform/rtl/SysUtils.h"
#include "platform/sqlite/SQLite.h"

#include <QRegularExpression>

namespace {

const QString ProjectTables[] = {QStringLiteral("_ProjectInfo"), QStringLiteral("_Tables"), QStringLiteral("_Fields"),
                                 QStringLiteral("_Indexes")};

[[noreturn]] void Refuse(const QString& Reason)
{
    throw Exception(Reason);
}

// A default the template could hold: a number, or no value.
bool IsPlainDefault(const QString& Default)
{
    static const QRegularExpression Number(
        QStringLiteral("^[+-]?(\\d+(\\.\\d*)?|\\.\\d+)([eE][+-]?\\d+)?$|^[+-]?0[xX][0-9a-fA-F]+$"));
    return Number.match(Default).hasMatch() || SameName(Default, u"NULL") || SameName(Default, u"TRUE")
        || SameName(Default, u"FALSE");
}

// The file's own name of the project table Name; raises when the file has no such table of its own, or one whose
// rows have no key of their own.
QString TableOfFile(const TSQLiteConnection& Db, const QString& Name)
{
    TSQLiteStatement Tables(Db, QStringLiteral("SELECT name, type, wr FROM pragma_table_list WHERE schema = 'main'"),
                            TSQLiteStatement::smQuery);
    while (Tables.Step()) {
        if (!SameName(Tables.ColumnText(0), Name))
            continue;
        const QString Type = Tables.ColumnText(1);
        if (Type != QLatin1String("table"))
            Refuse(QStringLiteral("its \"%1\" is no table of its own but a %2")
                       .arg(Name, Type == QLatin1String("virtual") ? QStringLiteral("virtual table")
                                  : Type == QLatin1String("shadow") ? QStringLiteral("virtual table's shadow table")
                                                                    : Type));
        if (Tables.ColumnInt64(2) != 0)
            Refuse(QStringLiteral("the rows of its table \"%1\" have no row ids").arg(Name));
        return Tables.ColumnText(0);
    }
    Refuse(QStringLiteral("it holds no table \"%1\"").arg(Name));
}

void CheckColumns(const TSQLiteConnection& Db, const QString& Table, const QString& Name)
{
    TSQLiteStatement Columns(Db, QStringLiteral("SELECT name, dflt_value, hidden FROM pragma_table_xinfo(?1, 'main')"),
                             TSQLiteStatement::smQuery);
    Columns.Bind(1, Table);
    while (Columns.Step()) {
        const QString Column = Columns.ColumnText(0);
        const auto Says = [&](const char* What) {
            Refuse(QStringLiteral("the column \"%1\" of its table \"%2\" %3").arg(Column, Name, QLatin1String(What)));
        };
        for (const char16_t* Key : {u"rowid", u"_rowid_", u"oid"})
            if (SameName(Column, Key))
                Says("takes the name of the rows' own key");
        if (Columns.ColumnInt64(2) != 0)
            Says("is generated");
        if (Columns.ColumnType(1) != TSQLiteStatement::vtNull && !IsPlainDefault(Columns.ColumnText(1)))
            Says("has a default that is no number");
    }
    TSQLiteStatement Create(Db, QStringLiteral("SELECT sql FROM sqlite_schema WHERE type = 'table' AND name = ?1"),
                            TSQLiteStatement::smQuery);
    Create.Bind(1, Table);
    if (Create.Step() && HoldsKeyword(Create.ColumnText(0), u"CHECK"))
        Refuse(QStringLiteral("its table \"%1\" has a CHECK constraint").arg(Name));
}

void CheckIndexes(const TSQLiteConnection& Db, const QString& Table, const QString& Name)
{
    TSQLiteStatement Indexes(
        Db,
        QStringLiteral("SELECT I.name, I.partial,"
                       " (SELECT count(*) FROM pragma_index_xinfo(I.name, 'main') WHERE cid = -2)"
                       " FROM pragma_index_list(?1, 'main') AS I"),
        TSQLiteStatement::smQuery);
    Indexes.Bind(1, Table);
    while (Indexes.Step()) {
        const auto Says = [&](const char* What) {
            Refuse(QStringLiteral("the index \"%1\" of its table \"%2\" %3")
                       .arg(Indexes.ColumnText(0), Name, QLatin1String(What)));
        };
        if (Indexes.ColumnInt64(1) != 0)
            Says("covers only the rows of a condition");
        if (Indexes.ColumnInt64(2) != 0)
            Says("is over an expression");
    }
}

} // namespace

void CheckProjectTables(const TSQLiteConnection& Db)
{
    for (const QString& Name : ProjectTables) {
        const QString Table = TableOfFile(Db, Name);
        CheckColumns(Db, Table, Name);
        CheckIndexes(Db, Table, Name);
    }
}
