/*
 * Opens a SQLite file through DBEngine and checks the DAO structure read from it: the user tables
 * and their order, name lookup as SQLite compares names, field types and defaults, indexes
 * including one made from the primary key, and foreign keys read as relations. Each test starts
 * from a fresh temporary file built from Ddl. The tests also check exclusive opening, Execute's
 * all-or-nothing transaction, refusal after Close, and compacting into a new file.
 */
#include "platform/dao/DAO.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include "support/SQLiteFiles.h"

#include <gtest/gtest.h>

using namespace DAO;

namespace {

void RunSql(const QString& FileName, const char* Sql)
{
    // RunSQL returns an error text, which is empty when every statement ran.
    EXPECT_EQ(RunSQL(FileName, QString::fromUtf8(Sql)).toStdString(), "");
}

qint64 CountRows(const QString& FileName, const char* Table)
{
    return QueryInt(FileName, QStringLiteral("SELECT count(*) FROM ") + QuoteIdentifier(QString::fromUtf8(Table)));
}

// One schema covers what the tests expect: a column of each type the field test checks, a
// descending index and a unique two-column index, an inline and a table-level foreign key, a
// composite key, and an FTS5 table whose own tables must not be listed. The REFERENCES clause
// writes "customers" in lower case, and the relation test expects it to read back spelt as the
// table is.
const char Ddl[] = R"(BEGIN;
CREATE TABLE "Customers" ("CustId" INTEGER PRIMARY KEY AUTOINCREMENT, "Name" VARCHAR(50) NOT NULL,
  "City" VARCHAR(20), "Notes" TEXT, "Credit" CURRENCY DEFAULT 0, "Country" CHAR(2) DEFAULT 'DE',
  "Created" DATETIME, "Paid" BOOLEAN NOT NULL DEFAULT 0, "Photo" BLOB, "Ratio" DOUBLE);
CREATE INDEX "CityIdx" ON "Customers"("City" DESC);
CREATE UNIQUE INDEX "CityNameIdx" ON "Customers"("City", "Name");
CREATE TABLE "Invoices" ("InvId" INTEGER PRIMARY KEY /* no AUTOINCREMENT */,
  "CustId" INTEGER REFERENCES "customers"("CustId") ON DELETE CASCADE, "Total" MONEY,
  "Code" VARCHAR(10) UNIQUE);
CREATE TABLE "Order Lines" ("InvId" INTEGER, "LineNo" INTEGER, "Qty" SMALLINT,
  PRIMARY KEY ("InvId", "LineNo"), FOREIGN KEY ("InvId") REFERENCES "Invoices" ON UPDATE CASCADE);
CREATE VIRTUAL TABLE "Docs" USING fts5(body);
INSERT INTO "Customers" ("Name") VALUES ('Ann'), ('Bob');
COMMIT;
)";

// Each test gets its own directory, database file and engine, and SetUp stops the test if the
// directory could not be made.
class SQLiteDatabaseTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(Dir.isValid());
        File = Dir.filePath(QStringLiteral("db.sqlite"));
        RunSql(File, Ddl);
    }

    QTemporaryDir Dir;
    QString File;
    DBEngine Engine;
};

} // namespace

TEST_F(SQLiteDatabaseTest, ListsUserTablesOnlyInCreationOrder)
{
    DatabasePtr Db = Engine.OpenDatabase(File, false, false, QString());
    QStringList Names;
    for (const TableDef& T : Db->TableDefs().Items())
        Names << T.Name;
    EXPECT_EQ(Names, (QStringList{"Customers", "Invoices", "Order Lines"}));  // no sqlite_sequence, FTS tables
    EXPECT_EQ(Db->TableDefs().Item(QStringLiteral("ORDER LINES")).Name, QStringLiteral("Order Lines"));
    EXPECT_THROW(Db->TableDefs().Item(QStringLiteral("Nothing")), EDAOError);
    // Three tables means the valid positions are 0 to 2, so position 3 raises instead of reading
    // past the end.
    EXPECT_THROW(Db->TableDefs().Item(3), EDAOError);
}

// Names are found as SQLite tells them apart, which folds only ASCII letters: "ärzte" and "ÄRZTE" are two tables,
// "Adı" and "ADI" two columns; in a short list and in one long enough to be searched through its hash.
TEST_F(SQLiteDatabaseTest, NamesAreFoundAsSQLiteTellsThemApart)
{
    // With 0 extra tables the table list stays short, while 20 more make it long enough to be
    // searched through its hash, so both lookup paths are checked.
    for (const int Extra : {0, 20}) {
        SCOPED_TRACE(Extra);
        const QString Name = Dir.filePath(QStringLiteral("names%1.sqlite").arg(Extra));
        QString Sql = QString::fromUtf8("CREATE TABLE \"ärzte\" (\"Adı\" TEXT, \"ADI\" TEXT, Name TEXT);"
                                        "CREATE TABLE \"ÄRZTE\" (Other TEXT);");
        for (int I = 0; I < Extra; ++I)
            Sql += QStringLiteral("CREATE TABLE T%1 (X INTEGER);").arg(I);
        ASSERT_EQ(RunSQL(Name, Sql), QString());
        DatabasePtr Db = Engine.OpenDatabase(Name, false, true, QString());
        // "ÄRzte" differs from "ÄRZTE" only in ASCII letters, so it finds that table, whose single
        // field is Other, and not "ärzte".
        EXPECT_EQ(Db->TableDefs().Item(QString::fromUtf8("ÄRzte")).Fields.Item(0).Name, QStringLiteral("Other"));
        const Collection<Field>& Fields = Db->TableDefs().Item(QString::fromUtf8("ärZTE")).Fields;
        // "adı" folds to "Adı" at position 0, while "adi" finds "ADI" at position 1, because the
        // dotless i is not folded to I.
        EXPECT_EQ(Fields.IndexOf(QString::fromUtf8("adı")), 0);
        EXPECT_EQ(Fields.IndexOf(QStringLiteral("adi")), 1);
        EXPECT_EQ(Fields.IndexOf(QStringLiteral("NAME")), 2);
        Db->Close();
    }
}

TEST_F(SQLiteDatabaseTest, FieldsCarryMappedTypesAndDaoDefaults)
{
    DatabasePtr Db = Engine.OpenDatabase(File, false, false, QString());
    const Collection<Field>& F = Db->TableDefs().Item(QStringLiteral("Customers")).Fields;
    struct Case {
        const char* Name;
        int Type, Size, Attributes;
        bool Required;
        const char* Default;
    };
    // Defaults are kept as the SQL text wrote them, so 'DE' keeps its quotes. NOT NULL gives
    // Required, and only CustId, which is declared AUTOINCREMENT, carries dbAutoIncrField.
    const Case Cases[] = {
        {"CustId", dbLong, 4, dbFixedField | dbAutoIncrField, false, ""},
        {"Name", dbText, 50, dbVariableField, true, ""},
        {"City", dbText, 20, dbVariableField, false, ""},
        {"Notes", dbMemo, 0, dbVariableField, false, ""},
        {"Credit", dbCurrency, 8, dbFixedField, false, "0"},
        {"Country", dbText, 2, dbVariableField, false, "'DE'"},
        {"Created", dbDate, 8, dbFixedField, false, ""},
        {"Paid", dbBoolean, 1, dbFixedField, true, "0"},
        {"Photo", dbLongBinary, 0, dbVariableField, false, ""},
        {"Ratio", dbDouble, 8, dbFixedField, false, ""},
    };
    ASSERT_EQ(F.Count(), int(std::size(Cases)));
    for (int I = 0; I < F.Count(); ++I) {
        const Case& C = Cases[I];
        const Field& Got = F.Item(I);
        EXPECT_EQ(Got.Name, QLatin1String(C.Name));
        EXPECT_EQ(Got.Type, C.Type) << C.Name;
        EXPECT_EQ(Got.Size, C.Size) << C.Name;
        EXPECT_EQ(Got.Attributes, C.Attributes) << C.Name;
        EXPECT_EQ(Got.Required, C.Required) << C.Name;
        EXPECT_EQ(Got.DefaultValue, QVariant(QString::fromLatin1(C.Default))) << C.Name;
        // OrdinalPosition counts from 0 in declaration order.
        EXPECT_EQ(Got.OrdinalPosition, I);
        // What SQLite has no notion of reads as DAO gives it to a new field.
        EXPECT_FALSE(Got.AllowZeroLength);
        EXPECT_TRUE(Got.ValidationRule.isEmpty());
        EXPECT_TRUE(Got.ValidationText.isEmpty());
        EXPECT_TRUE(Got.ForeignName.isEmpty());
    }
    // A rowid key without AUTOINCREMENT is not an autonumber.
    EXPECT_EQ(Db->TableDefs().Item(QStringLiteral("Invoices")).Fields.Item(0).Attributes, dbFixedField);
}

TEST_F(SQLiteDatabaseTest, IndexesIncludeTheSynthesisedPrimaryKey)
{
    DatabasePtr Db = Engine.OpenDatabase(File, false, false, QString());
    struct Case {
        const char* Table;
        const char* Name;
        const char* Fields;
        bool Primary, Unique, Required;
    };
    // The primary key is listed as "PrimaryKey" whether it was written on a column or as a table
    // constraint. A UNIQUE column constraint shows as "Unique_" plus the column name, and DESC
    // gives a "-" prefix.
    const Case Cases[] = {
        {"Customers", "PrimaryKey", "+CustId", true, true, true},
        {"Customers", "CityIdx", "-City", false, false, false},
        {"Customers", "CityNameIdx", "+City;+Name", false, true, false},
        {"Invoices", "PrimaryKey", "+InvId", true, true, true},
        {"Invoices", "Unique_Code", "+Code", false, true, false},
        {"Order Lines", "PrimaryKey", "+InvId;+LineNo", true, true, true},
    };
    for (const Case& C : Cases) {
        const Index* I = Db->TableDefs().Item(QLatin1String(C.Table)).Indexes.Find(QLatin1String(C.Name));
        ASSERT_TRUE(I) << C.Table << "." << C.Name;
        EXPECT_EQ(I->Fields, QLatin1String(C.Fields)) << C.Name;
        EXPECT_EQ(I->Primary, C.Primary) << C.Name;
        EXPECT_EQ(I->Unique, C.Unique) << C.Name;
        EXPECT_EQ(I->Required, C.Required) << C.Name;
        EXPECT_FALSE(I->IgnoreNulls);
        EXPECT_FALSE(I->Foreign);
    }
    // Customers has exactly the key and its two named indexes, with the key listed first.
    EXPECT_EQ(Db->TableDefs().Item(QStringLiteral("Customers")).Indexes.Count(), 3);
    EXPECT_EQ(Db->TableDefs().Item(QStringLiteral("Customers")).Indexes.Item(0).Name, QStringLiteral("PrimaryKey"));
}

TEST_F(SQLiteDatabaseTest, ForeignKeysAreRelationsNamedAfterTheirTables)
{
    DatabasePtr Db = Engine.OpenDatabase(File, false, false, QString());
    // There is one relation per foreign key, each named parent table then child table, so the
    // space in "Order Lines" stays in the name.
    const Collection<Relation>& R = Db->Relations();
    ASSERT_EQ(R.Count(), 2);
    const Relation& Inv = R.Item(QStringLiteral("CustomersInvoices"));
    EXPECT_EQ(Inv.Table, QStringLiteral("Customers"));  // spelt as the table is, not as the clause wrote it
    EXPECT_EQ(Inv.ForeignTable, QStringLiteral("Invoices"));
    // ON DELETE CASCADE maps to dbRelationDeleteCascade, and the Order Lines key's ON UPDATE
    // CASCADE maps to dbRelationUpdateCascade.
    EXPECT_EQ(Inv.Attributes, dbRelationDeleteCascade);
    ASSERT_EQ(Inv.Fields.Count(), 1);
    EXPECT_EQ(Inv.Fields.Item(0).Name, QStringLiteral("CustId"));
    EXPECT_EQ(Inv.Fields.Item(0).ForeignName, QStringLiteral("CustId"));
    const Relation& Lines = R.Item(QStringLiteral("InvoicesOrder Lines"));
    EXPECT_EQ(Lines.Attributes, dbRelationUpdateCascade);
    ASSERT_EQ(Lines.Fields.Count(), 1);
    EXPECT_EQ(Lines.Fields.Item(0).Name, QStringLiteral("InvId"));  // the referenced key, though not written
}

// The structure is read from the engine itself: tables named like the engine's lists are tables like any other and
// stand in for none of them, so a WITHOUT ROWID table keeps its one key and the full-text index's tables stay hidden.
TEST_F(SQLiteDatabaseTest, TablesNamedLikeTheEnginesListsStandInForNone)
{
    RunSql(File, R"(BEGIN;
CREATE TABLE "Codes" ("Code" INTEGER PRIMARY KEY, "Name" TEXT) WITHOUT ROWID;
CREATE TABLE pragma_table_list (schema, name, type, ncol, wr, strict);
INSERT INTO pragma_table_list VALUES ('main', 'Codes', 'table', 2, 0, 0), ('main', 'Docs_data', 'table', 2, 0, 0);
CREATE TABLE pragma_table_xinfo (x);
CREATE TABLE pragma_index_list (x);
CREATE TABLE pragma_index_xinfo (x);
CREATE TABLE pragma_foreign_key_list (x);
COMMIT;
)");
    DatabasePtr Db = Engine.OpenDatabase(File, false, false, QString());
    QStringList Names;
    for (const TableDef& T : Db->TableDefs().Items())
        Names << T.Name;
    // The new tables follow the three from Ddl in creation order.
    EXPECT_EQ(Names, (QStringList{"Customers", "Invoices", "Order Lines", "Codes", "pragma_table_list",
                                  "pragma_table_xinfo", "pragma_index_list", "pragma_index_xinfo",
                                  "pragma_foreign_key_list"}));
    const TableDef& Codes = Db->TableDefs().Item(QStringLiteral("Codes"));
    ASSERT_EQ(Codes.Indexes.Count(), 1);
    EXPECT_EQ(Codes.Indexes.Item(0).Name, QStringLiteral("PrimaryKey"));
    EXPECT_EQ(Codes.Indexes.Item(0).Fields, QStringLiteral("+Code"));
    EXPECT_EQ(Codes.Fields.Count(), 2);
    EXPECT_EQ(Db->TableDefs().Item(QStringLiteral("Customers")).Indexes.Count(), 3);
    EXPECT_EQ(Db->Relations().Count(), 2);
}

TEST_F(SQLiteDatabaseTest, ExclusiveOpenKeepsOthersOut)
{
    // With the second argument true the file is opened exclusively, and any further open of it
    // must fail with a message saying it is in use until Close.
    DatabasePtr Db = Engine.OpenDatabase(File, true, false, QString());
    try {
        Engine.OpenDatabase(File, false, false, QString());
        FAIL() << "a second open succeeded";
    } catch (const EDAOError& E) {
        EXPECT_TRUE(E.Message().contains(QStringLiteral("already in use"))) << E.what();
    }
    Db->Close();
    EXPECT_NO_THROW(Engine.OpenDatabase(File, false, false, QString()));
}

TEST_F(SQLiteDatabaseTest, ExecuteRunsAsOneTransaction)
{
    DatabasePtr Db = Engine.OpenDatabase(File, false, false, QString());
    // The insert into a missing table fails, and the delete before it is undone as well, which
    // leaves both rows.
    EXPECT_THROW(Db->Execute(QStringLiteral("DELETE FROM [Customers]; INSERT INTO Nowhere VALUES (1)"), 64), EDAOError);
    EXPECT_EQ(CountRows(File, "Customers"), 2);
    Db->Execute(QStringLiteral("DELETE FROM [Customers]; CREATE TABLE \"Extra\" (\"X\" INTEGER)"), 64);
    EXPECT_EQ(CountRows(File, "Customers"), 0);
    EXPECT_EQ(Db->TableDefs().Count(), 4);  // the structure follows what was executed
}

TEST_F(SQLiteDatabaseTest, ClosedDatabaseRefusesUse)
{
    DatabasePtr Db = Engine.OpenDatabase(File, false, false, QString());
    // A statement is executed first, so the database has been in use before it is closed.
    Db->Execute(QStringLiteral("CREATE TABLE \"Extra\" (\"X\" INTEGER)"));
    Db->Close();
    EXPECT_THROW(Db->TableDefs(), EDAOError);
    EXPECT_THROW(Db->Execute(QStringLiteral("DELETE FROM Customers")), EDAOError);
}

TEST_F(SQLiteDatabaseTest, CompactWritesACopyAndLeavesTheSource)
{
    // 200 blobs of 4000 bytes, about 800 KB, are written and then deleted, so the file keeps its
    // size with free pages inside. A compacted copy drops those pages and ends well below a
    // quarter of that size.
    RunSql(File, "CREATE TABLE Big (X BLOB); WITH RECURSIVE N(I) AS (SELECT 1 UNION ALL SELECT I + 1 FROM N "
                 "WHERE I < 200) INSERT INTO Big SELECT randomblob(4000) FROM N; DELETE FROM Big;");
    const qint64 Before = QFileInfo(File).size();
    const QString Copy = Dir.filePath(QStringLiteral("copy.sqlite"));
    // The source keeps its size and the copy holds the two Customers rows. Compacting again onto
    // the existing copy raises.
    Engine.CompactDatabase(File, Copy, QString(), 0, QString());
    EXPECT_EQ(QFileInfo(File).size(), Before);
    EXPECT_LT(QFileInfo(Copy).size(), Before / 4);
    EXPECT_EQ(CountRows(Copy, "Customers"), 2);
    EXPECT_THROW(Engine.CompactDatabase(File, Copy, QString(), 0, QString()), EDAOError);  // never overwrites
}
