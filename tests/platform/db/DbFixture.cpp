/*
 * Builds a fresh database for each test. SetUp fills a file in a temporary folder with the Items
 * table and its four rows, then makes Conn point at that file. Table hands out unopened tables
 * that Owner frees. Column reads one field across the visible records and puts the cursor back
 * where it was.
 */
#include "DbFixture.h"

#include "support/SQLiteFiles.h"

void DbTest::SetUp()
{
    ASSERT_TRUE(FDir.isValid());
    Owner = std::make_unique<TComponent>();
    // The rows are written through RunSQL before Conn exists, so every test starts from the same
    // four rows. An empty result from RunSQL counts as success.
    Exec({QStringLiteral("CREATE TABLE Items (Id INTEGER PRIMARY KEY AUTOINCREMENT, Name VARCHAR(20) NOT NULL,"
                         " Qty INTEGER, Price REAL, Active BOOLEAN NOT NULL DEFAULT 0, Notes TEXT, D DATETIME)"),
          QStringLiteral("INSERT INTO Items (Name, Qty, Price, Active, Notes, D) VALUES"
                         " ('Apple', 5, 1.5, 1, 'red', '2024-01-31'),"
                         " ('banana', 12, 0.25, 0, NULL, '2024-02-15 10:30:00'),"
                         " ('Cherry', NULL, 7, 1, 'O''Brien', NULL),"
                         " ('date', 3, 2, 0, 'x', '2023-12-24')")});
    Conn = new TADOConnection(Owner.get());
    Conn->SetConnectionString(QStringLiteral("Provider=Microsoft.Jet.OLEDB.4.0;Data Source=") + FileName());
    Conn->SetLoginPrompt(false);
}

void DbTest::Exec(const QStringList& Statements)
{
    // EXPECT rather than ASSERT, so one failing statement is reported with its text and the rest
    // still run.
    for (const QString& s : Statements)
        EXPECT_EQ(RunSQL(FileName(), s).toStdString(), "") << " in " << s.toStdString();
}

TADOTable* DbTest::Table(const QString& Name)
{
    // Owner frees the table together with the fixture, so tests never delete what this returns.
    auto* t = new TADOTable(Owner.get());
    t->SetConnection(Conn);
    t->SetTableName(Name);
    return t;
}

QStringList DbTest::Column(TDataSet* DataSet, const QString& FieldName)
{
    QStringList values;
    // The bookmark is taken before the walk so the caller's record is current again afterwards. If
    // it is no longer valid, the cursor stays at Eof.
    TBookmark b = DataSet->GetBookmark();
    DataSet->First();
    while (!DataSet->Eof()) {
        values << DataSet->FieldByName(FieldName)->AsString();
        DataSet->Next();
    }
    if (DataSet->BookmarkValid(b))
        DataSet->GotoBookmark(b);
    return values;
}
