/*
 * Tests for the routines that read a database's schema: table names, fields, indexes and
 * relations. They also cover compacting a file, deleting a file with a check, and opening a file.
 * Most schemas are SQLite files that RunSql writes into a temporary folder; others are .mdb and
 * .accdb sample fixtures, or a TGivenDatabase built from a hand-made DAO::Schema. The
 * DatabaseRoutines fixture gives each test a fresh file built from Ddl, opened as Db. The schema
 * must be written before OpenMDB opens the file. Each Get* routine refills the list and array it
 * is given, so tests reuse them between calls.
 */
#include "editor/vdbtool_MDB.h"

#include "platform/rtl/Classes.h"
#include "platform/vcl/DialogService.h"
#include "support/SQLiteFiles.h"
#include "support/TestFixtures.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// RunSQL's returned text is compared with the empty string, so any text it returns fails the
// check; EXPECT rather than ASSERT lets the test go on.
void RunSql(const QString& FileName, const char* Sql)
{
    EXPECT_EQ(RunSQL(FileName, QString::fromUtf8(Sql)).toStdString(), "");
}

// Copies a TStringList into a QStringList, so a whole list is compared in one check and both lists
// are printed on a mismatch.
QStringList Lines(const TStringList& List)
{
    QStringList Result;
    for (int I = 0; I < List.Count(); ++I)
        Result << List.Strings(I);
    return Result;
}

// The names are chosen for edge cases. "MSysConf", "msys" and "mSYSx" must be left out of the
// table names, while "USysSettings", "~TMPCLP1" and "Msy" stay. "customersINVOICES" is named like
// a relation but in other letter case. "A+B" has a plus inside a name, and "NameDesc" mixes an
// ascending and a descending field.
const char Ddl[] = R"(BEGIN;
CREATE TABLE "Customers" ("CustId" INTEGER PRIMARY KEY AUTOINCREMENT, "Name" VARCHAR(50) NOT NULL,
  "A+B" VARCHAR(10), "Qty" INTEGER DEFAULT 0, "Notes" TEXT);
CREATE INDEX "NameDesc" ON "Customers"("Name", "Qty" DESC);
CREATE INDEX "PlusIdx" ON "Customers"("A+B");
CREATE TABLE "Invoices" ("InvId" INTEGER PRIMARY KEY, "CustId" INTEGER REFERENCES "Customers"("CustId"));
CREATE INDEX "customersINVOICES" ON "Invoices"("CustId");
CREATE INDEX "InvCust" ON "Invoices"("InvId", "CustId");
CREATE TABLE "MSysConf" ("X" INTEGER);
CREATE TABLE "msys" ("X" INTEGER);
CREATE TABLE "mSYSx" ("X" INTEGER);
CREATE TABLE "USysSettings" ("X" INTEGER);
CREATE TABLE "~TMPCLP1" ("X" INTEGER);
CREATE TABLE "Msy" ("X" INTEGER);
COMMIT;
)";

// Dir, File and Db are remade for every test. Db is declared last, so it is destroyed before Dir
// removes the folder.
class DatabaseRoutines : public ::testing::Test {
protected:
    void SetUp() override
    {
        File = Dir.filePath(QStringLiteral("model.db"));
        RunSql(File, Ddl);
        // OpenMDB must come after RunSql, because the tests read the schema the DDL has just
        // written.
        Db = OpenMDB(File, QString(), true);
    }

    QTemporaryDir Dir;
    QString File;
    DAO::DatabasePtr Db;
};

} // namespace

// Each known id gives ";LANGID=0x....;CP=...;COUNTRY=0", with the id as four uppercase hex digits.
// Both 0 and an id with no entry give an empty string; streaming Id names the failing case.
TEST(vdbtool_MDB, LocaleConnectString)
{
    const std::pair<int, const char*> Cases[] = {
        {0x0405, ";LANGID=0x0405;CP=1250;COUNTRY=0"}, {0x041F, ";LANGID=0x041F;CP=1254;COUNTRY=0"},
        {0x040D, ";LANGID=0x040D;CP=1255;COUNTRY=0"}, {0x0409, ";LANGID=0x0409;CP=1252;COUNTRY=0"},
        {0, ""}, {0x9999, ""},
    };
    for (const auto& [Id, Text] : Cases)
        EXPECT_EQ(LocaleConnectString(Id), QLatin1String(Text)) << Id;
}

// A ";" goes in only when the value is not empty, and an empty item still adds it. So "a" + ""
// gives "a;", while "" + "" stays "".
TEST(vdbtool_MDB, AppendItem)
{
    const std::tuple<const char*, const char*, const char*> Cases[] = {
        {"", "a", "a"}, {"a", "b", "a;b"}, {"a", "", "a;"}, {"", "", ""},
    };
    for (const auto& [S, Item, Expected] : Cases) {
        QString Value = QLatin1String(S);
        AppendItem(Value, QLatin1String(Item));
        EXPECT_EQ(Value, QLatin1String(Expected)) << S << "+" << Item;
    }
}

// "stale" is added first to show that GetTableNames clears the list before filling it. The
// expected list keeps creation order. It also lacks sqlite_sequence, which SQLite creates for the
// AUTOINCREMENT column.
TEST_F(DatabaseRoutines, TableNamesLeaveOutMSysNamesOnly)
{
    TStringList List;
    List.Add(QStringLiteral("stale"));
    GetTableNames(*Db, &List);
    EXPECT_EQ(Lines(List), (QStringList{"Customers", "Invoices", "USysSettings", "~TMPCLP1", "Msy"}));
}

TEST_F(DatabaseRoutines, FieldsFollowTheTableAndMatchTheList)
{
    TStringList List;
    TFieldRecArray Fields;
    // The table is asked for as "customers" and "Customers" is found, so the lookup ignores letter
    // case.
    GetTableFields(*Db, QStringLiteral("customers"), &List, Fields);
    ASSERT_EQ(Lines(List), (QStringList{"CustId", "Name", "A+B", "Qty", "Notes"}));
    ASSERT_EQ(Fields.size(), 5u);
    for (size_t I = 0; I < Fields.size(); ++I) {
        EXPECT_EQ(Fields[I].FieldName, List.Strings(int(I)));
        EXPECT_TRUE(Fields[I].ForeignName.isEmpty());
    }
    EXPECT_EQ(Fields[0].Attributes, DAO::dbFixedField | DAO::dbAutoIncrField);
    // NOT NULL maps to Required, and VARCHAR(50) to dbText with FieldSize 50.
    EXPECT_TRUE(Fields[1].Required);
    EXPECT_EQ(Fields[1].FieldType, DAO::dbText);
    EXPECT_EQ(Fields[1].FieldSize, 50);
    // DEFAULT 0 comes back as the text "0", not a number. A column without a default holds a null
    // QString, which is not an invalid QVariant.
    EXPECT_EQ(Fields[3].DefaultValue, QVariant(QStringLiteral("0")));
    EXPECT_EQ(Fields[4].DefaultValue, QVariant(QString()));
    // TEXT without a length maps to dbMemo.
    EXPECT_EQ(Fields[4].FieldType, DAO::dbMemo);
    // Without a list only the records are filled.
    GetTableFields(*Db, QStringLiteral("Invoices"), nullptr, Fields);
    // Fields is replaced, not appended to: it held the 5 Customers records and now holds the 2 of
    // Invoices.
    EXPECT_EQ(Fields.size(), 2u);
    // An unknown table name raises rather than returning an empty array.
    EXPECT_THROW(GetTableFields(*Db, QStringLiteral("Nowhere"), nullptr, Fields), Exception);
}

TEST_F(DatabaseRoutines, IndexesWithAndWithoutRelationIndexes)
{
    TStringList List;
    TIndexRecArray Indexes;
    // With true, "customersINVOICES" is left out, because it matches the relation name
    // Customers+Invoices regardless of case. "PrimaryKey" is built from the INTEGER PRIMARY KEY
    // column and comes first.
    GetTableIndexes(*Db, QStringLiteral("Invoices"), true, &List, Indexes);
    EXPECT_EQ(Lines(List), (QStringList{"PrimaryKey", "InvCust"}));
    ASSERT_EQ(Indexes.size(), 2u);
    EXPECT_TRUE(Indexes[0].Primary && Indexes[0].Unique && Indexes[0].Required);
    EXPECT_EQ(Indexes[0].FieldNames, QStringLiteral("InvId"));
    EXPECT_EQ(Indexes[1].IndexName, QStringLiteral("InvCust"));
    EXPECT_FALSE(Indexes[1].Relation);

    // With false, the relation's index stays in its place. The list and array are refilled, giving
    // 3 entries, not 2 + 3.
    GetTableIndexes(*Db, QStringLiteral("Invoices"), false, &List, Indexes);
    EXPECT_EQ(Lines(List), (QStringList{"PrimaryKey", "customersINVOICES", "InvCust"}));
    ASSERT_EQ(Indexes.size(), 3u);
    EXPECT_TRUE(Indexes[1].Relation);  // named like the relation CustomersInvoices, in other letter case
    EXPECT_EQ(Indexes[1].FieldNames, QStringLiteral("CustId"));
}

TEST_F(DatabaseRoutines, IndexFieldsLoseOnlyTheirAscendingMarks)
{
    TStringList List;
    TIndexRecArray Indexes;
    GetTableIndexes(*Db, QStringLiteral("Customers"), true, &List, Indexes);
    ASSERT_EQ(Lines(List), (QStringList{"PrimaryKey", "NameDesc", "PlusIdx"}));
    // Ascending fields are written bare and descending ones get "-", all joined by ";": "Name",
    // "Qty" DESC gives "Name;-Qty".
    EXPECT_EQ(Indexes[1].FieldNames, QStringLiteral("Name;-Qty"));
    EXPECT_EQ(Indexes[2].FieldNames, QStringLiteral("A+B"));  // a "+" inside a name is part of the name
}

// An OLD and a NEW SQLite database that differ as a new version does: what the comparison reads of each.
TEST(vdbtool_MDB, SQLitePairShowsItsDifferences)
{
    QTemporaryDir Dir;
    const QString Old = Dir.filePath(QStringLiteral("old.db"));
    const QString New = Dir.filePath(QStringLiteral("new.db"));
    // The OLD file has a plain key, a 20-character City, an INTEGER Status, an ascending index and
    // no foreign key.
    RunSql(Old, R"(CREATE TABLE "Customers" ("CustId" INTEGER PRIMARY KEY, "City" VARCHAR(20), "Status" INTEGER);
                   CREATE INDEX "CityIdx" ON "Customers"("City");
                   CREATE TABLE "Orders" ("OrderId" INTEGER PRIMARY KEY, "CustId" INTEGER);)");
    // The NEW file adds AUTOINCREMENT, widens City to 40 and makes Status a VARCHAR(10). It adds
    // Email, a cascading foreign key from Orders, and an index named like the relation
    // "CustomersOrders".
    RunSql(New, R"(CREATE TABLE "Customers" ("CustId" INTEGER PRIMARY KEY AUTOINCREMENT, "City" VARCHAR(40),
                     "Status" VARCHAR(10), "Email" VARCHAR(100));
                   CREATE INDEX "CityIdx" ON "Customers"("City" DESC);
                   CREATE TABLE "Orders" ("OrderId" INTEGER PRIMARY KEY,
                     "CustId" INTEGER REFERENCES "Customers"("CustId") ON DELETE CASCADE);
                   CREATE INDEX "CustomersOrders" ON "Orders"("CustId");)");
    DAO::DatabasePtr OldDb = OpenMDB(Old, QString(), true);
    DAO::DatabasePtr NewDb = OpenMDB(New, QString(), true);
    TStringList OldList, NewList;
    TFieldRecArray OldF, NewF;
    GetTableFields(*OldDb, QStringLiteral("Customers"), &OldList, OldF);
    GetTableFields(*NewDb, QStringLiteral("Customers"), &NewList, NewF);
    EXPECT_EQ(Lines(OldList), (QStringList{"CustId", "City", "Status"}));
    EXPECT_EQ(Lines(NewList), (QStringList{"CustId", "City", "Status", "Email"}));
    EXPECT_EQ(OldF[0].Attributes, DAO::dbFixedField);
    EXPECT_EQ(NewF[0].Attributes, DAO::dbFixedField | DAO::dbAutoIncrField);
    EXPECT_EQ(OldF[1].FieldSize, 20);
    EXPECT_EQ(NewF[1].FieldSize, 40);
    // An INTEGER column reads as dbLong with size 4, so a changed type shows in both type and
    // size.
    EXPECT_EQ(std::make_pair(OldF[2].FieldType, OldF[2].FieldSize), std::make_pair(int(DAO::dbLong), 4));
    EXPECT_EQ(std::make_pair(NewF[2].FieldType, NewF[2].FieldSize), std::make_pair(int(DAO::dbText), 10));
    TIndexRecArray OldI, NewI;
    // A null list is allowed; only the records are filled.
    GetTableIndexes(*OldDb, QStringLiteral("Customers"), true, nullptr, OldI);
    GetTableIndexes(*NewDb, QStringLiteral("Customers"), true, nullptr, NewI);
    // Both files have two indexes: the synthesized "PrimaryKey" and "CityIdx".
    ASSERT_EQ(OldI.size(), 2u);
    ASSERT_EQ(NewI.size(), 2u);
    EXPECT_EQ(OldI[0].IndexName, QStringLiteral("PrimaryKey"));
    EXPECT_EQ(OldI[1].FieldNames, QStringLiteral("City"));
    EXPECT_EQ(NewI[1].FieldNames, QStringLiteral("-City"));
    TRelationRecArray Relations;
    // The OLD file has no REFERENCES clause, so no relation is found.
    GetRelations(*OldDb, nullptr, true, Relations);
    EXPECT_TRUE(Relations.empty());
    GetRelations(*NewDb, nullptr, true, Relations);
    ASSERT_EQ(Relations.size(), 1u);
    // The relation's name joins the referenced table and the referencing table: Customers +
    // Orders.
    EXPECT_EQ(Relations[0].Name, QStringLiteral("CustomersOrders"));
    // ON DELETE CASCADE is the only attribute set.
    EXPECT_EQ(Relations[0].Attributes, DAO::dbRelationDeleteCascade);
    // With true, the "CustomersOrders" index is skipped, leaving only the primary key.
    GetTableIndexes(*NewDb, QStringLiteral("Orders"), true, nullptr, NewI);
    ASSERT_EQ(NewI.size(), 1u);  // the index named like the relation belongs to it
}

// The tables of the samples as the engine lists them: without its own tables, whatever their names (those of
// complex fields are "f_<GUID>_Data", a user-flagged "MSysCompactError" is left out by its name), with links.
TEST(vdbtool_MDB, AccessTableNamesAsTheEngineListsThem)
{
    // Each case pairs a sample file with the tables expected from it, in order.
    const std::pair<const char*, QStringList> Cases[] = {
        {"indexTestV2007.accdb", {"Table1", "Table2", "Table3"}},
        {"indexTestV1997.mdb", {"Table1", "Table2", "Table3"}},
        {"testUnicodeCompV2003.mdb", {"Table"}},
        {"odbcLinkerTestV2007.accdb", {"Lokal", "Ordrar"}},
        {"delColTestV2010.accdb", {"Table1"}},
        {"testEmoticonsV2010.accdb", {"data"}},
        {"extDateTestV2019.accdb", {"Table1"}},
    };
    for (const auto& [Name, Tables] : Cases) {
        DAO::DatabasePtr Db = OpenMDB(FixturePath(QStringLiteral("access/samples/") + QLatin1String(Name)), QString(),
                                      false);
        TStringList List;
        GetTableNames(*Db, &List);
        // Streaming Name tells which sample failed.
        EXPECT_EQ(Lines(List), Tables) << Name;
    }
}

// A link to an ODBC table keeps a copy of the source's definition in the file: it is read like a table's.
TEST(vdbtool_MDB, AnOdbcLinkGivesItsFieldsAndIndexes)
{
    DAO::DatabasePtr Db = OpenMDB(FixturePath(QStringLiteral("access/samples/odbcLinkerTestV2007.accdb")), QString(),
                                  false);
    TStringList List;
    TFieldRecArray Fields;
    GetTableFields(*Db, QStringLiteral("Ordrar"), &List, Fields);
    // All 20 fields of the link's stored definition are read. The checks sample both ends of the
    // list, and names keep their spaces and non-ASCII letters.
    ASSERT_EQ(Fields.size(), 20u);
    EXPECT_EQ(Lines(List).mid(0, 3), (QStringList{"ID", "Kund företag", "Kund Beställare"}));
    EXPECT_EQ(Lines(List).mid(17, 3), (QStringList{"Uppdaterad", "Extern ID", "Web status"}));
    // Field 5 is compared as a name/type pair, so a shifted index shows up as a name mismatch.
    EXPECT_EQ(std::make_pair(Fields[5].FieldName, Fields[5].FieldType), std::make_pair(QStringLiteral("Order datum"),
                                                                                        int(DAO::dbDate)));
    TIndexRecArray Indexes;
    // List is reused: it is cleared of the field names and refilled with index names.
    GetTableIndexes(*Db, QStringLiteral("Ordrar"), true, &List, Indexes);
    EXPECT_EQ(Lines(List), (QStringList{"aaaaaOrdrar_PK", "KunderOrdrar", "OrdrarNamn", "StatusOrdrar",
                                        "TeknikerOrdrar"}));
    // The key index is recognised as primary by its flags, whatever its name.
    EXPECT_TRUE(Indexes[0].Primary && Indexes[0].Unique && Indexes[0].Required);
    EXPECT_EQ(Indexes[0].FieldNames, QStringLiteral("ID"));
    EXPECT_EQ(Indexes[4].FieldNames, QStringLiteral("Kund Beställare"));
}

// A database whose structure is given as it is.
class TGivenDatabase : public DAO::Database {
public:
    // The schema is moved in and handed out unchanged by Structure.
    explicit TGivenDatabase(DAO::Schema Schema) : Database(QStringLiteral("given")), FSchema(std::move(Schema)) {}
    // Execute and Close do nothing, so the routines under test only reach the schema through
    // Structure.
    void Execute(const QString&, int) override {}
    void Close() override {}
    DAO::DatabaseKind Kind() const override { return DAO::DatabaseKind::Access; }

protected:
    const DAO::Schema& Structure() override { return FSchema; }

private:
    DAO::Schema FSchema;
};

// A link whose definition lives only in its source is listed, but its fields and indexes are not made up.
TEST(vdbtool_MDB, ALinkWithoutItsDefinitionIsListedButNotReadAsEmpty)
{
    DAO::TableDef Link;
    Link.Name = QStringLiteral("Archive");
    // The link's Unreadable text is set, so it carries no fields or indexes to read.
    Link.Attributes = DAO::dbAttachedTable;
    Link.Unreadable = QStringLiteral("The structure of the linked table 'Archive' is kept in its source.");
    DAO::Schema Schema;
    Schema.TableDefs.Add(Link);
    TGivenDatabase Db(std::move(Schema));
    TStringList List;
    // Listing only needs the table's name, so the link is listed although its structure is
    // unreadable.
    GetTableNames(Db, &List);
    EXPECT_EQ(Lines(List), QStringList{"Archive"});
    TFieldRecArray Fields;
    TIndexRecArray Indexes;
    // Reading fields or indexes raises EDAOError rather than returning empty arrays that would
    // look like an empty table.
    EXPECT_THROW(GetTableFields(Db, QStringLiteral("Archive"), &List, Fields), DAO::EDAOError);
    EXPECT_THROW(GetTableIndexes(Db, QStringLiteral("Archive"), true, &List, Indexes), DAO::EDAOError);
}

TEST(vdbtool_MDB, AccessIndexesOfRelationsAreSkippedOnRequest)
{
    DAO::DatabasePtr Db = OpenMDB(FixturePath(QStringLiteral("access/pair1/NewApp.mdb")), QString(), true);
    TStringList List;
    TIndexRecArray Indexes;
    GetTableIndexes(*Db, QStringLiteral("Invoices"), true, &List, Indexes);
    // With true, Invoices keeps only its key and its own index; indexes named like relations are
    // gone.
    EXPECT_EQ(Lines(List), (QStringList{"PrimaryKey", "InvDateIdx"}));
    GetTableIndexes(*Db, QStringLiteral("Customers"), true, &List, Indexes);
    ASSERT_EQ(Indexes.size(), 9u);  // ".rB" and ".rC" are not named like a relation
    EXPECT_EQ(Indexes[1].IndexName, QStringLiteral("CityIdx"));
    // A descending single field is written "-City".
    EXPECT_EQ(Indexes[1].FieldNames, QStringLiteral("-City"));
    // Two ascending fields are joined by ";" with no marks.
    EXPECT_EQ(Indexes[4].FieldNames, QStringLiteral("City;Name"));
}

TEST(vdbtool_MDB, RelationsWithAndWithoutSystemRelations)
{
    DAO::DatabasePtr Db = OpenMDB(FixturePath(QStringLiteral("access/samples/indexTestV2000.mdb")), QString(), false);
    TStringList List;
    TRelationRecArray Relations;
    // With false, system relations are counted too, giving 4; with true, only the 2 named ones are
    // left.
    GetRelations(*Db, &List, false, Relations);
    EXPECT_EQ(Relations.size(), 4u);
    GetRelations(*Db, &List, true, Relations);
    ASSERT_EQ(Lines(List), (QStringList{"Table2Table1", "Table3Table1"}));
    const TRelationRec& R = Relations[0];
    // In "Table2Table1", Table is Table2 and ForeignTable is Table1, with cascading deletes.
    EXPECT_EQ(R.Table, QStringLiteral("Table2"));
    EXPECT_EQ(R.ForeignTable, QStringLiteral("Table1"));
    EXPECT_EQ(R.Attributes, DAO::dbRelationDeleteCascade);
    ASSERT_EQ(R.Fields.size(), 1u);
    EXPECT_EQ(R.FieldNames, QStringLiteral("id"));
    // With one field, ForeignFieldNames equals that field's ForeignName.
    EXPECT_EQ(R.ForeignFieldNames, QStringLiteral("otherfk1"));
    EXPECT_EQ(R.Fields[0].ForeignName, QStringLiteral("otherfk1"));
}

TEST(vdbtool_MDB, CompactMDBFileLeavesOneCompactedFile)
{
    QTemporaryDir Dir;
    const QString File = Dir.filePath(QStringLiteral("update.model"));
    // 300 rows of 4000 random bytes (about 1.2 MB) are written, then all but row 1 are deleted.
    // This leaves free pages for compaction to remove.
    RunSql(File, "CREATE TABLE T (X BLOB); WITH RECURSIVE N(I) AS (SELECT 1 UNION ALL SELECT I + 1 FROM N "
                 "WHERE I < 300) INSERT INTO T SELECT randomblob(4000) FROM N; DELETE FROM T WHERE rowid > 1;");
    // Unusual permissions are set, so the check below shows that the compacted file keeps them.
    QFile::setPermissions(File, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup);
    const qint64 Before = QFileInfo(File).size();
    // Created before the call, so any dialog CompactMDBFile shows is recorded in Shown().
    TScriptedDialogService Dialogs;
    EXPECT_TRUE(CompactMDBFile(File, QString(), QString(), 0, 0));
    EXPECT_TRUE(Dialogs.Shown().empty());
    // Hidden files are listed too, so no temporary or backup file may be left beside the result.
    EXPECT_EQ(QDir(Dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"update.model"});
    // Below a tenth of the size: about 1.2 MB before, one 4000-byte row after.
    EXPECT_LT(QFileInfo(File).size(), Before / 10);
    EXPECT_EQ(QueryInt(File, "PRAGMA freelist_count"), 0);
    EXPECT_EQ(QueryInt(File, "SELECT count(*) FROM T"), 1);
    // The mask leaves out Qt's User permission bits, so only owner, group and other permissions
    // are compared.
    EXPECT_EQ(QFileInfo(File).permissions() & 0xF0FF, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup);
}

TEST(vdbtool_MDB, CompactMDBFileNeverRemovesFilesItDidNotWrite)
{
    QTemporaryDir Dir;
    const QString File = Dir.filePath(QStringLiteral("a.db"));
    RunSql(File, "CREATE TABLE T (X INTEGER)");
    // Names an earlier program version left behind may be the only copy of a database.
    for (const char* Left : {"_compact_.mdb", "_old_.mdb"}) {
        // Both files get the content "keep", so they must still exist afterwards.
        QFile F(Dir.filePath(QLatin1String(Left)));
        ASSERT_TRUE(F.open(QIODevice::WriteOnly));
        F.write("keep");
    }
    TScriptedDialogService Dialogs;
    EXPECT_TRUE(CompactMDBFile(File, QString(), QString(), 0, 0));
    // The listing shows the two files left as they were, next to the compacted one.
    EXPECT_EQ(QDir(Dir.path()).entryList(QDir::Files | QDir::Hidden),
              (QStringList{"_compact_.mdb", "_old_.mdb", "a.db"}));
}

TEST(vdbtool_MDB, CompactMDBFileFailuresAreShownAndChangeNothing)
{
    QTemporaryDir Dir;
    const QString Access = Dir.filePath(QStringLiteral("copy.mdb"));
    ASSERT_TRUE(QFile::copy(FixturePath(QStringLiteral("access/pair1/OldApp.mdb")), Access));
    const QString Text = Dir.filePath(QStringLiteral("notes.txt"));
    QFile T(Text);
    ASSERT_TRUE(T.open(QIODevice::WriteOnly));
    T.write("not a database");
    T.close();
    // Three failing inputs: a missing file, a copy of a sample .mdb, and a text file that is not a
    // database.
    const QString Cases[] = {Dir.filePath(QStringLiteral("missing.db")), Access, Text};
    for (const QString& File : Cases) {
        const QStringList Before = QDir(Dir.path()).entryList(QDir::Files | QDir::Hidden);
        // The bytes are read before the call and compared after it. The missing file gives an
        // empty array, which skips that comparison.
        const QByteArray Bytes = QFileInfo::exists(File) ? [&] { QFile F(File); F.open(QIODevice::ReadOnly); return F.readAll(); }()
                                                         : QByteArray();
        TScriptedDialogService Dialogs;
        EXPECT_FALSE(CompactMDBFile(File, QString(), QString(), 0, 0)) << File.toStdString();
        // Exactly one dialog is shown per failure; its text names both the error and the file.
        ASSERT_EQ(Dialogs.Shown().size(), 1u) << File.toStdString();
        const auto& Shown = Dialogs.Shown().front();
        EXPECT_EQ(Shown.Caption, QStringLiteral("Error"));
        EXPECT_TRUE(Shown.Text.contains(QStringLiteral("Error: Cannot compress data.")));
        EXPECT_TRUE(Shown.Text.contains(File)) << Shown.Text.toStdString();
        // The folder listing is unchanged, so a failure leaves no new file and removes none.
        EXPECT_EQ(QDir(Dir.path()).entryList(QDir::Files | QDir::Hidden), Before);
        if (!Bytes.isEmpty()) {
            QFile F(File);
            ASSERT_TRUE(F.open(QIODevice::ReadOnly));
            EXPECT_EQ(F.readAll(), Bytes);
        }
    }
}

TEST(vdbtool_MDB, DeleteFileChecked)
{
    QTemporaryDir Dir;
    // A missing file is not an error.
    EXPECT_NO_THROW(DeleteFileChecked(Dir.filePath(QStringLiteral("none"))));
    const QString File = Dir.filePath(QStringLiteral("x"));
    QFile F(File);
    ASSERT_TRUE(F.open(QIODevice::WriteOnly));
    F.close();
    DeleteFileChecked(File);
    EXPECT_FALSE(QFileInfo::exists(File));
    try {
        // Deleting a folder path raises an Exception whose message is "Cannot delete file: "
        // followed by the path.
        DeleteFileChecked(Dir.path());  // a folder is not deleted as a file
        // Reached only if no exception was raised.
        ADD_FAILURE() << "no exception";
    } catch (const Exception& E) {
        EXPECT_EQ(E.Message(), QStringLiteral("Cannot delete file: ") + Dir.path());
    }
}

TEST(vdbtool_MDB, OpenMDBOfAMissingFileRaises)
{
    // Opening a missing path raises EDAOError, with or without a password.
    EXPECT_THROW(OpenMDB(QStringLiteral("/nonexistent/x.mdb"), QStringLiteral("secret"), true), DAO::EDAOError);
}
