#pragma once
// Tables of fresh in-memory databases, for tests that put controls over a few rows of their own.

#include "platform/db/ADODB.h"

#include <QString>

// An empty in-memory database owned by Owner; a test makes and fills its tables with Execute.
inline TADOConnection* NewMemoryDatabase(TComponent* Owner)
{
    auto* Conn = new TADOConnection(Owner);
    Conn->SetConnectionString(QStringLiteral("Provider=Microsoft.Jet.OLEDB.4.0;Data Source=:memory:"));
    Conn->SetLoginPrompt(false);
    return Conn;
}

// The table Name of Conn, owned by the connection's owner and left closed, so that a test can set its fields and
// events before it opens.
inline TADOTable* NewTableOf(TADOConnection* Conn, const QString& Name)
{
    auto* Table = new TADOTable(Conn->Owner());
    Table->SetConnection(Conn);
    Table->SetTableName(Name);
    return Table;
}

// The table that CreateSql makes in a fresh in-memory database owned by Owner, filled by InsertSql and open.
inline TADOTable* OpenMemoryTable(TComponent* Owner, const QString& CreateSql, const QString& InsertSql)
{
    TADOConnection* Conn = NewMemoryDatabase(Owner);
    Conn->Execute(CreateSql);
    Conn->Execute(InsertSql);
    TADOTable* Table = NewTableOf(Conn, CreateSql.section(u' ', 2, 2));
    Table->Open();
    return Table;
}

// The first value that Sql reads from Conn, as text: what a table holds now, whatever a dataset shows.
inline QString StoredText(TADOConnection* Conn, const QString& Sql)
{
    TADOQuery Q;
    Q.SetConnection(Conn);
    Q.SQL()->SetText(Sql);
    Q.Open();
    return Q.Fields(0)->AsString();
}
