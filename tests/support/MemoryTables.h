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
