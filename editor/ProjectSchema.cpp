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

// A project table as the file holds it: its own name and the statement that made it.
struct TFileTable {
    QString Name;
    QString Sql;
};

// The file's own table of the project table Name, found in the engine's own list of the schema, which no table of
// the file can stand in for; raises when the file has no such table of its own, or one whose rows have no key of
// their own. The engine's statements about the schema (PRAGMA) are asked for the same reason, never the functions
// of their names, which a table of that name hides.
TFileTable TableOfFile(const TSQLiteConnection& Db, const QString& Name)
{
    TSQLiteStatement Tables(Db, QStringLiteral("SELECT name, type, sql FROM main.sqlite_schema"
                                               " WHERE type IN ('table', 'view')"),
                            TSQLiteStatement::smQuery);
    while (Tables.Step()) {
        if (!SameName(Tables.ColumnText(0), Name))
            continue;
        TFileTable Table {Tables.ColumnText(0), Tables.ColumnText(2)};
        if (Tables.ColumnText(1) != QLatin1String("table"))
            Refuse(QStringLiteral("its \"%1\" is no table of its own but a view").arg(Name));
        TSQLiteStatement Kind = SchemaPragma(Db, "table_list", Table.Name);
        if (!Kind.Step())
            Refuse(QStringLiteral("it holds no table \"%1\"").arg(Name));
        const QString Type = Kind.ColumnText(2);
        if (Type != QLatin1String("table"))
            Refuse(QStringLiteral("its \"%1\" is no table of its own but a %2")
                       .arg(Name, Type == QLatin1String("virtual") ? QStringLiteral("virtual table")
                                  : Type == QLatin1String("shadow") ? QStringLiteral("virtual table's shadow table")
                                                                    : Type));
        if (Kind.ColumnInt64(4) != 0)
            Refuse(QStringLiteral("the rows of its table \"%1\" have no row ids").arg(Name));
        return Table;
    }
    Refuse(QStringLiteral("it holds no table \"%1\"").arg(Name));
}

void CheckColumns(const TSQLiteConnection& Db, const TFileTable& Table, const QString& Name)
{
    TSQLiteStatement Columns = SchemaPragma(Db, "table_xinfo", Table.Name);
    while (Columns.Step()) {
        const QString Column = Columns.ColumnText(1);
        const auto Says = [&](const char* What) {
            Refuse(QStringLiteral("the column \"%1\" of its table \"%2\" %3").arg(Column, Name, QLatin1String(What)));
        };
        for (const char16_t* Key : {u"rowid", u"_rowid_", u"oid"})
            if (SameName(Column, Key))
                Says("takes the name of the rows' own key");
        if (Columns.ColumnInt64(6) != 0)
            Says("is generated");
        if (Columns.ColumnType(4) != TSQLiteStatement::vtNull && !IsPlainDefault(Columns.ColumnText(4)))
            Says("has a default that is no number");
    }
    if (HoldsKeyword(Table.Sql, u"CHECK"))
        Refuse(QStringLiteral("its table \"%1\" has a CHECK constraint").arg(Name));
}

// Whether the index Index has a part that is an expression.
bool IndexOverExpression(const TSQLiteConnection& Db, const QString& Index)
{
    TSQLiteStatement Parts = SchemaPragma(Db, "index_xinfo", Index);
    while (Parts.Step())
        if (Parts.ColumnInt64(1) == -2)
            return true;
    return false;
}

void CheckIndexes(const TSQLiteConnection& Db, const TFileTable& Table, const QString& Name)
{
    TSQLiteStatement Indexes = SchemaPragma(Db, "index_list", Table.Name);
    while (Indexes.Step()) {
        const QString Index = Indexes.ColumnText(1);
        const auto Says = [&](const char* What) {
            Refuse(QStringLiteral("the index \"%1\" of its table \"%2\" %3").arg(Index, Name, QLatin1String(What)));
        };
        if (Indexes.ColumnInt64(4) != 0)
            Says("covers only the rows of a condition");
        if (IndexOverExpression(Db, Index))
            Says("is over an expression");
    }
}

} // namespace

void CheckProjectTables(const TSQLiteConnection& Db)
{
    for (const QString& Name : ProjectTables) {
        const TFileTable Table = TableOfFile(Db, Name);
        CheckColumns(Db, Table, Name);
        CheckIndexes(Db, Table, Name);
    }
}
