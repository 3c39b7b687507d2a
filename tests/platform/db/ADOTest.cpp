/*
 * Exercises the ADO-style datasets on a SQLite file through the DbTest fixture's connection Conn.
 * The tests cover master-detail linking, date and time columns, sort text, bound query parameters,
 * transactions, rows reached without a usable key, read-only Access files, the write check that
 * runs under the write lock, and texts and keys kept byte for byte. Tables are opened through
 * Table and whole columns read through Column. The results are compared with what a separate
 * connection reads from the file through RunSQL and QueryRows.
 */
#include "DbFixture.h"

#include "platform/rtl/Classes.h"
#include "support/SQLiteFiles.h"
#include "support/TestFixtures.h"

#include <QFile>
#include <functional>
#include <vector>

TEST_F(DbTest, MasterDetailShowsAndKeysTheMastersRows)
{
    // There are two masters, A and B, with Id_table 1 and 2. A owns fields a1 and a2, and B owns
    // b1.
    Exec({"CREATE TABLE _Tables (Id_table INTEGER PRIMARY KEY AUTOINCREMENT, TableName VARCHAR(100))",
          "CREATE TABLE _Fields (Id INTEGER PRIMARY KEY AUTOINCREMENT, Id_table INTEGER, FieldName VARCHAR(100),"
          " \"Delete\" BOOLEAN NOT NULL DEFAULT 0)",
          "INSERT INTO _Tables (TableName) VALUES ('A'), ('B')",
          "INSERT INTO _Fields (Id_table, FieldName) VALUES (1, 'a1'), (1, 'a2'), (2, 'b1')"});
    TADOTable* master = Table(QStringLiteral("_Tables"));
    auto* source = new TDataSource(Owner.get());
    source->SetDataSet(master);
    TADOTable* detail = Table(QStringLiteral("_Fields"));
    // The detail shows only the rows whose index field Id_table equals the master's MasterFields
    // value, and it follows the master as it moves.
    detail->SetMasterSource(source);
    detail->SetMasterFields(QStringLiteral("Id_table"));
    detail->SetIndexFieldNames(QStringLiteral("Id_table"));
    master->Open();
    detail->Open();
    EXPECT_EQ(Column(detail, QStringLiteral("FieldName")), QStringList({"a1", "a2"}));
    master->Next();
    EXPECT_EQ(Column(detail, QStringLiteral("FieldName")), QStringList({"b1"}));

    // A new detail row takes the master's key, 2, without being marked as modified.
    detail->Append();
    EXPECT_EQ(detail->FieldByName(QStringLiteral("Id_table"))->AsInteger(), 2);
    EXPECT_FALSE(detail->Modified());
    detail->FieldByName(QStringLiteral("FieldName"))->SetAsString(QStringLiteral("b2"));
    detail->FieldByName(QStringLiteral("Delete"))->SetAsBoolean(true);
    detail->Post();
    EXPECT_EQ(Column(detail, QStringLiteral("FieldName")), QStringList({"b1", "b2"}));

    master->Append();
    master->FieldByName(QStringLiteral("TableName"))->SetAsString(QStringLiteral("C"));
    // While the new master row is unposted it has no key yet, so the detail shows nothing. Posting
    // assigns Id_table 3 by AUTOINCREMENT, and a row then inserted into the detail takes 3.
    EXPECT_TRUE(detail->IsEmpty());
    master->Post();
    EXPECT_EQ(master->FieldByName(QStringLiteral("Id_table"))->AsInteger(), 3);
    EXPECT_TRUE(detail->IsEmpty());
    detail->Insert();
    detail->FieldByName(QStringLiteral("FieldName"))->SetAsString(QStringLiteral("c1"));
    detail->Post();
    EXPECT_EQ(detail->FieldByName(QStringLiteral("Id_table"))->AsInteger(), 3);

    // Reopened on another master row, the detail still follows the master's moves.
    detail->Close();
    master->First();
    detail->Open();
    EXPECT_EQ(Column(detail, QStringLiteral("FieldName")), QStringList({"a1", "a2"}));
    master->Last();
    EXPECT_EQ(Column(detail, QStringLiteral("FieldName")), QStringList({"c1"}));

    detail->Close();
    // Without a master the detail shows all five rows. The Delete column reads back as the text
    // False or True, and only b2 was set to True.
    detail->SetMasterSource(nullptr);
    detail->Open();
    EXPECT_EQ(Column(detail, QStringLiteral("FieldName")), QStringList({"a1", "a2", "b1", "b2", "c1"}));
    EXPECT_EQ(Column(detail, QStringLiteral("Delete")), QStringList({"False", "False", "False", "True", "False"}));
}

TEST_F(DbTest, MasterScrollPostsTheDetailFirst)
{
    Exec({"CREATE TABLE M (Id INTEGER PRIMARY KEY, Name VARCHAR(10))",
          "CREATE TABLE D (Id INTEGER PRIMARY KEY, MasterId INTEGER, Name VARCHAR(10) NOT NULL, Qty INTEGER)",
          "INSERT INTO M (Name) VALUES ('one'), ('two'), ('three')",
          "INSERT INTO D (MasterId, Name) VALUES (1, 'a'), (2, 'b')"});
    struct TCase {
        const char* Name;
        std::function<void(TADOTable* Master, const TBookmark& Second)> Move;
        int MasterId;  // where the master stands after the move
    };
    // Each case moves the master a different way from its first row. "edit" does not move the
    // master, so it stays at Id 1.
    const std::vector<TCase> cases = {
        {"next", [](TADOTable* m, const TBookmark&) { m->Next(); }, 2},
        {"last", [](TADOTable* m, const TBookmark&) { m->Last(); }, 3},
        {"recno", [](TADOTable* m, const TBookmark&) { m->SetRecNo(2); }, 2},
        {"bookmark", [](TADOTable* m, const TBookmark& b) { m->GotoBookmark(b); }, 2},
        {"locate", [](TADOTable* m, const TBookmark&) { m->Locate(QStringLiteral("Name"), QStringLiteral("two"), 0); },
         2},
        {"edit", [](TADOTable* m, const TBookmark&) { m->Edit(); }, 1},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        TADOTable* master = Table(QStringLiteral("M"));
        // Every case builds a new master and detail over the same two tables, and deletes both at
        // the end of the case.
        auto* source = new TDataSource(master);
        source->SetDataSet(master);
        TADOTable* detail = Table(QStringLiteral("D"));
        detail->SetMasterSource(source);
        detail->SetMasterFields(QStringLiteral("Id"));
        detail->SetIndexFieldNames(QStringLiteral("MasterId"));
        master->Open();
        detail->Open();
        master->Next();
        TBookmark second = master->GetBookmark();
        master->First();

        // A detail row that cannot be posted (its name is required) stops the master where it stands.
        detail->Append();
        detail->FieldByName(QStringLiteral("Qty"))->SetAsInteger(7);
        // The move must post the detail first. The failed post raises EDatabaseError, leaves the
        // master browsing on row 1, and leaves the detail still inserting under MasterId 1.
        EXPECT_THROW(c.Move(master, second), EDatabaseError);
        EXPECT_EQ(master->FieldByName(QStringLiteral("Id"))->AsInteger(), 1);
        EXPECT_EQ(master->State(), dsBrowse);
        EXPECT_EQ(detail->State(), dsInsert);
        EXPECT_EQ(detail->FieldByName(QStringLiteral("MasterId"))->AsInteger(), 1);

        // Once it can be posted, the same move posts it under the first master row and then moves.
        detail->FieldByName(QStringLiteral("Name"))->SetAsString(QStringLiteral("a2"));
        c.Move(master, second);
        EXPECT_EQ(detail->State(), dsBrowse);
        EXPECT_EQ(master->FieldByName(QStringLiteral("Id"))->AsInteger(), c.MasterId);
        // Cancel ends the edit that the "edit" case left open on the master. The master then goes
        // back to row 1, where the detail lists a and the posted a2.
        master->Cancel();
        master->First();
        EXPECT_EQ(Column(detail, QStringLiteral("Name")), QStringList({"a", "a2"}));
        delete detail;
        delete master;
        // Removing a2 gives each case the same starting rows.
        Exec({"DELETE FROM D WHERE Name = 'a2'"});
    }
}

namespace {

// The texts of the first column of a query, as the database holds them.
QStringList QueryTexts(TADOConnection* Conn, const QString& Sql)
{
    TADOQuery q;
    q.SetConnection(Conn);
    q.SQL()->SetText(Sql);
    q.Open();
    QStringList values;
    for (; !q.Eof(); q.Next())
        values << q.Fields(0)->AsString();
    return values;
}

QString IsoText(const TField* Field)
{
    // A null value reads as "null". Any other value is formatted to the second, so a date alone
    // shows 00:00:00.
    return Field->IsNull() ? QStringLiteral("null")
                           : FormatDateTime(QStringLiteral("yyyy-mm-dd hh:nn:ss"), Field->AsDateTime());
}

}  // namespace

TEST_F(DbTest, DatesAndTimesReadAndWriteAsTheirColumnsDeclare)
{
    // Rows 1 and 2 hold dates before the day TDateTime counts from, and row 3 holds a time just
    // after it. The D and T columns of row 2 hold full date-times, which must read back as the day
    // alone or the time alone.
    Exec({"CREATE TABLE Dates (Id INTEGER PRIMARY KEY, DT DATETIME, D DATE, T TIME)",
          "INSERT INTO Dates VALUES (1, '1850-06-15 06:30:00', '2024-02-29', '06:30:00'),"
          " (2, '1899-12-29 18:00:00', '1850-06-15 10:00:00', '1999-01-01 23:59:59'),"
          " (3, '1899-12-30 00:00:01', NULL, NULL)"});
    TADOTable* t = Table(QStringLiteral("Dates"));
    t->Open();
    EXPECT_EQ(t->FieldByName(QStringLiteral("DT"))->DataType(), ftDateTime);
    EXPECT_EQ(t->FieldByName(QStringLiteral("D"))->DataType(), ftDate);
    EXPECT_EQ(t->FieldByName(QStringLiteral("T"))->DataType(), ftTime);
    struct TRead {
        const char* Field;
        QStringList Values;  // over the three rows
    };
    // A time alone reads on 1899-12-30, day 0, as row 2's T value '1999-01-01 23:59:59' shows by
    // giving 1899-12-30 23:59:59. A date alone reads at midnight.
    const std::vector<TRead> reads = {
        {"DT", {"1850-06-15 06:30:00", "1899-12-29 18:00:00", "1899-12-30 00:00:01"}},
        {"D", {"2024-02-29 00:00:00", "1850-06-15 00:00:00", "null"}},
        {"T", {"1899-12-30 06:30:00", "1899-12-30 23:59:59", "null"}},
    };
    for (const TRead& r : reads) {
        SCOPED_TRACE(r.Field);
        QStringList values;
        for (t->First(); !t->Eof(); t->Next())
            values << IsoText(t->FieldByName(QString::fromLatin1(r.Field)));
        EXPECT_EQ(values, r.Values);
    }
    // The loop leaves row 3 current, and 1899-12-30 00:00:01 is one second past day 0, which is
    // 1/86400 of a day.
    EXPECT_EQ(t->FieldByName(QStringLiteral("DT"))->AsDateTime(), 1.0 / 86400);

    // Written back: an old date keeps its time of day; a date column gets the day alone, a time column the time.
    struct TWrite {
        const char* Field;
        QVariant Value;
        const char* Stored;
    };
    // Before day 0 the fraction still counts the time forward from midnight, even though the
    // number is negative. So subtracting 06:30 from 1850-06-15 gives 06:30 on that day, as the
    // second DT case expects.
    const TDateTime oldMorning = EncodeDate(1850, 6, 15) - EncodeTime(6, 30, 0, 0);
    // Each case writes row 3 and reads back the stored text. 0.75 of a day is 18:00, so from the
    // same value a T column stores "18:00:00" and a D column stores "2024-03-01".
    const std::vector<TWrite> writes = {
        {"DT", QStringLiteral("1850-06-15 06:30"), "1850-06-15 06:30:00"},
        {"DT", oldMorning, "1850-06-15 06:30:00"},
        {"DT", QStringLiteral("1899-12-29 18:00:00"), "1899-12-29 18:00:00"},
        {"D", EncodeDate(2024, 3, 1) + 0.75, "2024-03-01"},
        {"D", oldMorning, "1850-06-15"},
        {"D", QStringLiteral("2024-02-29 23:00:00"), "2024-02-29"},
        {"T", EncodeDate(2024, 3, 1) + 0.75, "18:00:00"},
        {"T", oldMorning, "06:30:00"},
    };
    for (const TWrite& w : writes) {
        SCOPED_TRACE(std::string(w.Field) + " " + w.Value.toString().toStdString());
        t->Last();
        t->Edit();
        TField* f = t->FieldByName(QString::fromLatin1(w.Field));
        f->SetAsVariant(w.Value);
        t->Post();
        // Concatenating '' makes SQLite return the stored value as text, whatever its type.
        EXPECT_EQ(QueryTexts(Conn, QStringLiteral("SELECT \"%1\" || '' FROM Dates WHERE Id = 3").arg(w.Field)),
                  QStringList({QString::fromLatin1(w.Stored)}));
        // Read again as it is stored, the value is the one the field held.
        TDateTime held = f->AsDateTime();
        // Refresh reads the row again from the file, and the field must still hold the value it
        // had before storing.
        t->Refresh();
        EXPECT_EQ(f->AsDateTime(), held);
    }
    t->Append();
    t->FieldByName(QStringLiteral("D"))->SetAsDateTime(EncodeDate(2024, 2, 29) + 0.5);
    t->Post();
    // The new row's D column stores only 2024-02-29, as row 1 does and as row 3 does after its
    // last D write. Equality on that day therefore finds Ids 1, 3 and 4.
    EXPECT_EQ(QueryTexts(Conn, QStringLiteral("SELECT Id FROM Dates WHERE D = '2024-02-29' ORDER BY Id")),
              QStringList({"1", "3", "4"}));
}

TEST_F(DbTest, SortTextIsParsedAndApplied)
{
    Exec({"CREATE TABLE S (\"Order\" INTEGER, \"New Name\" VARCHAR(20))",
          "INSERT INTO S VALUES (20, 'b'), (10, 'a'), (20, 'A'), (NULL, 'c')"});
    TADOTable* t = Table(QStringLiteral("S"));
    t->Open();
    struct TCase {
        const char* Sort;
        QStringList Names;
    };
    // In table order the rows are (20 b), (10 a), (20 A) and (null c). Null sorts first when
    // ascending and last when descending, text compares without letter case, and ties keep table
    // order, so "[New Name]" gives a before A.
    const std::vector<TCase> cases = {
        {"Order", {"c", "a", "b", "A"}},
        {"Order ASC", {"c", "a", "b", "A"}},
        {"[Order] DESC", {"b", "A", "a", "c"}},
        {"Order DESC,[New Name] DESC", {"b", "A", "a", "c"}},
        {" order desc , [new name] asc ", {"A", "b", "a", "c"}},
        {"[New Name]", {"a", "A", "b", "c"}},
        {"", {"b", "a", "A", "c"}},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Sort);
        t->SetSort(QString::fromUtf8(c.Sort));
        EXPECT_EQ(Column(t, QStringLiteral("New Name")), c.Names);
    }
    t->SetSort(QStringLiteral("[New Name] DESC"));
    // Each bad text raises: an unknown direction, an unclosed bracket, an unknown field, an empty
    // item, a missing comma or a lone comma. Each one leaves the previous sort and row order in
    // place. Because a and A tie, descending still lists a before A.
    for (const char* bad : {"Order DOWN", "[Order", "Missing", "Order,,", "Order DESC [New Name]", ","}) {
        SCOPED_TRACE(bad);
        EXPECT_THROW(t->SetSort(QString::fromUtf8(bad)), EDatabaseError);
        EXPECT_EQ(t->Sort(), QStringLiteral("[New Name] DESC"));
        EXPECT_EQ(Column(t, QStringLiteral("New Name")), QStringList({"c", "b", "a", "A"}));
    }
}

TEST_F(DbTest, QueryParametersAreBoundNeverSpliced)
{
    auto* q = new TADOQuery(Owner.get());
    q->SetConnection(Conn);
    q->SQL()->SetText(QStringLiteral("SELECT Name, Qty FROM Items WHERE Name = :Name OR Qty > :Min ORDER BY Name"));
    ASSERT_EQ(q->Parameters()->Count(), 2);
    // The parameter is found even though it is spelt "name". The value full of quotes is bound
    // rather than spliced, so it matches no Name, and with Min at 100 no row is returned.
    q->Parameters()->ParamByName(QStringLiteral("name"))->SetValue(QStringLiteral("x' OR '1'='1"));
    q->Parameters()->ParamByName(QStringLiteral("Min"))->SetValue(100);
    q->Open();
    EXPECT_TRUE(q->IsEmpty());
    // A query's rows cannot be modified, so Edit on them raises further down.
    EXPECT_FALSE(q->CanModify());
    q->Close();
    q->Parameters()->ParamByName(QStringLiteral("Min"))->SetValue(4);
    q->Open();
    EXPECT_EQ(Column(q, QStringLiteral("Name")), QStringList({"Apple", "banana"}));
    EXPECT_THROW(q->Edit(), EDatabaseError);
    EXPECT_THROW(q->Parameters()->ParamByName(QStringLiteral("Nope")), EDatabaseError);

    // Setting new SQL closes the query and parses its parameters again. ':NotAParam' sits inside a
    // string literal and is not taken as a parameter.
    q->SQL()->SetText(QStringLiteral("SELECT Max(\"Qty\") AS MaxQty FROM Items WHERE Name <> ':NotAParam'"));
    EXPECT_FALSE(q->Active());
    EXPECT_EQ(q->Parameters()->Count(), 0);
    q->Open();
    // Max over an INTEGER column comes back typed as ftInteger, here with the value 12.
    EXPECT_EQ(q->FieldByName(QStringLiteral("MaxQty"))->DataType(), ftInteger);
    EXPECT_EQ(q->FieldByName(QStringLiteral("MaxQty"))->AsInteger(), 12);

    q->Close();
    q->SQL()->SetText(QStringLiteral("UPDATE Items SET Qty = :Q WHERE Name = :N"));
    EXPECT_THROW(q->Open(), EDatabaseError);  // opening only reads
    EXPECT_FALSE(q->Active());
    // ExecSQL runs the UPDATE with its bound values and returns the number of rows changed; date
    // is the one row given Qty 7.
    q->Parameters()->ParamByName(QStringLiteral("Q"))->SetValue(7);
    q->Parameters()->ParamByName(QStringLiteral("N"))->SetValue(QStringLiteral("date"));
    EXPECT_EQ(q->ExecSQL(), 1);

    auto* cmd = new TADOCommand(Owner.get());
    cmd->SetConnection(Conn);
    cmd->SetCommandText(QStringLiteral("DELETE FROM Items WHERE Qty = :Q"));
    cmd->Parameters()->ParamByName(QStringLiteral("Q"))->SetValue(7);
    // The command deletes that row. A text of two statements raises, and neither statement is run.
    EXPECT_EQ(cmd->Execute(), 1);
    cmd->SetCommandText(QStringLiteral("DELETE FROM Items; DROP TABLE Items"));
    EXPECT_THROW(cmd->Execute(), EDatabaseError);
    // Execute on the connection returns the count of changed rows, here the one row with no Qty.
    EXPECT_EQ(Conn->Execute(QStringLiteral("UPDATE Items SET Qty = 1 WHERE Qty IS NULL")), 1);
    TADOTable* t = Table(QStringLiteral("Items"));
    t->Open();
    // Three rows remain, the four less the deleted date, so the two-statement text deleted
    // nothing.
    EXPECT_EQ(t->RecordCount(), 3);
}

TEST_F(DbTest, TransactionsRollBack)
{
    Conn->BeginTrans();
    EXPECT_TRUE(Conn->InTransaction());
    Conn->Execute(QStringLiteral("DELETE FROM Items"));
    // After the rollback all four rows are back, and committing with no transaction open raises.
    Conn->RollbackTrans();
    EXPECT_FALSE(Conn->InTransaction());
    TADOTable* t = Table(QStringLiteral("Items"));
    t->Open();
    EXPECT_EQ(t->RecordCount(), 4);
    EXPECT_THROW(Conn->CommitTrans(), EDatabaseError);
}

TEST_F(DbTest, TableWithoutKeyIsUpdatedByRowid)
{
    // The two rows are identical and there is no primary key, so only the rowid tells them apart.
    Exec({"CREATE TABLE _ProjectInfo (ProjectName VARCHAR(30), CheckVersion BOOLEAN NOT NULL DEFAULT 0)",
          "INSERT INTO _ProjectInfo (ProjectName) VALUES ('one'), ('one')"});
    TADOTable* t = Table(QStringLiteral("_ProjectInfo"));
    t->Open();
    t->Next();
    t->Edit();
    t->FieldByName(QStringLiteral("ProjectName"))->SetAsString(QStringLiteral("two"));
    t->FieldByName(QStringLiteral("CheckVersion"))->SetAsBoolean(true);
    t->Post();
    t->Close();
    t->Open();
    // Only the second row was changed, and the first keeps one and False.
    EXPECT_EQ(Column(t, QStringLiteral("ProjectName")), QStringList({"one", "two"}));
    EXPECT_EQ(Column(t, QStringLiteral("CheckVersion")), QStringList({"False", "True"}));
}

// A column named like the row's own key hides it behind its values, which rows may share: rows are reached by the
// next name of the key that no column takes, and by their primary key when the columns take every name.
TEST_F(DbTest, AColumnNamedRowidDoesNotStandForTheRowsKey)
{
    struct {
        const char* Create;
        const char* Key;
    } Cases[] = {
        {"CREATE TABLE T (rowid INTEGER, Name TEXT)", "rowid"},
        {"CREATE TABLE T (ROWID INTEGER, _Rowid_ INTEGER, Name TEXT)", "_rowid_"},
        {"CREATE TABLE T (RowId INTEGER, _rowid_ INTEGER, OID INTEGER, Name TEXT, Id INTEGER PRIMARY KEY)", "oid"},
    };
    // Each create takes one more of the names rowid, _rowid_ and oid. The three rows share the
    // value 7 in the column Key names, so that column cannot tell them apart. The last table takes
    // all three names, and its INTEGER PRIMARY KEY Id is what reaches the rows.
    for (const auto& C : Cases) {
        SCOPED_TRACE(C.Create);
        Exec({"DROP TABLE IF EXISTS T", QString::fromLatin1(C.Create),
              QStringLiteral("INSERT INTO T (%1, Name) VALUES (7, 'a'), (7, 'b'), (7, 'c')").arg(QLatin1String(C.Key))});
        TADOTable* t = Table(QStringLiteral("T"));
        t->Open();
        t->Next();
        t->Edit();
        t->FieldByName(QStringLiteral("Name"))->SetAsString(QStringLiteral("saved"));
        t->Post();
        t->Last();
        t->Delete();
        t->Close();
        t->Open();
        // Editing row 2 and deleting row 3 must touch only those two rows.
        EXPECT_EQ(Column(t, QStringLiteral("Name")), QStringList({"a", "saved"}));
        delete t;
    }
}

TEST_F(DbTest, ConnectionRefusesFilesItCannotRead)
{
    auto* c = new TADOConnection(Owner.get());
    // Both a missing file and a text file named .mdb must fail to open, and the connection stays
    // closed.
    c->SetConnectionString(QStringLiteral("Provider=X;Data Source=") + FDir.filePath(QStringLiteral("missing.db")));
    EXPECT_THROW(c->Open(), EDatabaseError);
    QFile text(FDir.filePath(QStringLiteral("text.mdb")));
    ASSERT_TRUE(text.open(QIODevice::WriteOnly));
    text.write("not a database at all");
    text.close();
    c->SetConnectionString(text.fileName());
    EXPECT_THROW(c->Open(), EDatabaseError);
    EXPECT_FALSE(c->Connected());
    // Opening a table that does not exist raises and leaves the table inactive.
    TADOTable* t = Table(QStringLiteral("NoSuchTable"));
    EXPECT_THROW(t->Open(), EDatabaseError);
    EXPECT_FALSE(t->Active());
}

TEST_F(DbTest, AccessFilesAreReadOnly)
{
    auto* c = new TADOConnection(Owner.get());
    // The Jet provider string opens an Access file from the test fixtures. Rows read normally, but
    // the query, the table and Execute all refuse to write, and Edit leaves the table browsing.
    c->SetConnectionString(QStringLiteral("Provider=Microsoft.Jet.OLEDB.4.0;Data Source=")
                           + FixturePath(QStringLiteral("access/pair1/NewApp.mdb")));
    auto* q = new TADOQuery(Owner.get());
    q->SetConnection(c);
    q->SQL()->SetText(QStringLiteral("SELECT Ver FROM AppVersion"));
    q->Open();
    EXPECT_TRUE(c->IsAccess());
    EXPECT_EQ(q->Fields(0)->AsString(), QStringLiteral("1.3"));
    EXPECT_FALSE(q->CanModify());
    auto* t = new TADOTable(Owner.get());
    t->SetConnection(c);
    t->SetTableName(QStringLiteral("AppVersion"));
    t->Open();
    EXPECT_EQ(t->FieldByName(QStringLiteral("Ver"))->AsString(), QStringLiteral("1.3"));
    EXPECT_THROW(t->Edit(), EDatabaseError);
    EXPECT_EQ(t->State(), dsBrowse);
    EXPECT_THROW(c->Execute(QStringLiteral("DELETE FROM AppVersion")), EDatabaseError);
    q->Close();
    // An ORDER BY with no column is a syntax error, which is raised as EDatabaseError.
    q->SQL()->SetText(QStringLiteral("SELECT Max(Ver) FROM AppVersion ORDER BY"));
    EXPECT_THROW(q->Open(), EDatabaseError);
}

TEST_F(DbTest, DamagedAccessFileIsAnErrorNotACrash)
{
    QFile damaged(FDir.filePath(QStringLiteral("damaged.mdb")));
    ASSERT_TRUE(damaged.open(QIODevice::WriteOnly));
    // The file is 8192 bytes: the first 20 are replaced by a header and the rest stay one repeated
    // byte. Opening it must fail with EDatabaseError and leave the query inactive.
    QByteArray bytes(8192, '\xA5');
    bytes.replace(0, 20, QByteArray("\0\x01\0\0Standard Jet DB\0", 20));
    damaged.write(bytes);
    damaged.close();
    auto* c = new TADOConnection(Owner.get());
    c->SetConnectionString(QStringLiteral("Data Source=") + damaged.fileName());
    auto* q = new TADOQuery(Owner.get());
    q->SetConnection(c);
    q->SQL()->SetText(QStringLiteral("SELECT Ver FROM AppVersion"));
    EXPECT_THROW(q->Open(), EDatabaseError);
    EXPECT_FALSE(q->Active());
}

// A write begins with the write lock and runs the connection's check under it, once per transaction: no other
// connection can write between the check and the write.
TEST_F(DbTest, TheWriteCheckRunsUnderTheWriteLock)
{
    QStringList Others;  // what another connection's write said during each check
    // Each time the check runs, another connection tries to write. Its error text is kept, and the
    // check then allows the write.
    Conn->OnWriteCheck = [&](TADOConnection*) {
        Others << RunSQL(FileName(), QStringLiteral("UPDATE Items SET Qty = 0"));
        return true;
    };
    TADOTable* t = Table(QStringLiteral("Items"));
    t->Open();
    struct TCase {
        const char* Name;
        std::function<void()> Write;
    };
    // The cases leave the rows as follows: the first row is renamed Apricot, Fig is appended and
    // then deleted as the current row, and Price is set to 1 inside two nested transactions, which
    // still run the check only once.
    const std::vector<TCase> Cases {
        {"edit",
         [&] {
             t->Edit();
             t->FieldByName(QStringLiteral("Name"))->SetAsString(QStringLiteral("Apricot"));
             t->Post();
         }},
        {"insert",
         [&] {
             t->Append();
             t->FieldByName(QStringLiteral("Name"))->SetAsString(QStringLiteral("Fig"));
             t->Post();
         }},
        {"delete", [&] { t->Delete(); }},
        {"transaction",
         [&] {
             Conn->BeginTrans();
             Conn->BeginTrans();
             Conn->Execute(QStringLiteral("UPDATE Items SET Price = 1"));
             Conn->CommitTrans();
             Conn->CommitTrans();
         }},
    };
    for (const TCase& Case : Cases) {
        SCOPED_TRACE(Case.Name);
        Others.clear();
        Case.Write();
        // There is one check per write, during which the other connection's write was refused as
        // locked, and no transaction is left open afterwards.
        ASSERT_EQ(Others.size(), 1);
        EXPECT_TRUE(Others[0].contains(QStringLiteral("locked"))) << Others[0].toStdString();
        EXPECT_FALSE(Conn->InTransaction());
    }
    // No row has Qty 0, which shows that none of the other connection's writes got through.
    EXPECT_EQ(QueryRows(FileName(), QStringLiteral("SELECT count(*) FROM Items WHERE Qty = 0")), QStringList{"0"});
    EXPECT_EQ(QueryRows(FileName(), QStringLiteral("SELECT group_concat(Name) FROM Items WHERE Price = 1")),
              QStringList{"Apricot,banana,Cherry,date"});
    // Nothing to write begins nothing.
    Others.clear();
    // An edit posted without changes writes nothing, so no check runs.
    t->First();
    t->Edit();
    t->Post();
    EXPECT_TRUE(Others.isEmpty());
}

// A write the check refuses lets the lock go before OnWriteRefused decides: it tries again, or the write is given up
// with a silent abort, the edit kept.
TEST_F(DbTest, ARefusedWriteIsTriedAgainOrGivenUp)
{
    TADOTable* t = Table(QStringLiteral("Items"));
    t->Open();
    int Checks = 0;
    // The first check of each round refuses, and every later one allows.
    Conn->OnWriteCheck = [&](TADOConnection*) { return ++Checks > 1; };
    for (const bool Again : {false, true}) {
        SCOPED_TRACE(Again ? "again" : "given up");
        Checks = 0;
        // While OnWriteRefused runs, no transaction is open and another connection can write,
        // which shows the lock was let go.
        Conn->OnWriteRefused = [&](TADOConnection*) {
            EXPECT_FALSE(Conn->InTransaction());
            EXPECT_EQ(RunSQL(FileName(), QStringLiteral("UPDATE Items SET Qty = 99 WHERE Name = 'date'")), QString());
            return Again;
        };
        t->Edit();
        t->FieldByName(QStringLiteral("Name"))->SetAsString(Again ? QStringLiteral("Written") : QStringLiteral("Kept"));
        if (Again) {
            t->Post();
            EXPECT_EQ(Checks, 2);
        } else {
            // When the write is given up, the post raises EAbort and the row stays in edit with
            // Kept unwritten; Cancel then drops it.
            EXPECT_THROW(t->Post(), EAbort);
            EXPECT_EQ(t->State(), dsEdit);
            t->Cancel();
        }
        EXPECT_FALSE(Conn->InTransaction());
    }
    // Row 1 holds Written from the retried round and keeps its Qty of 5, while date holds the 99
    // written from outside in both rounds.
    EXPECT_EQ(QueryRows(FileName(), QStringLiteral("SELECT Name, Qty FROM Items WHERE Id IN (1, 4) ORDER BY Id")),
              (QStringList{"Written|5", "date|99"}));
}

// A commit the engine refuses leaves the transaction open: the caller's rollback undoes its writes, and the
// connection begins and commits again.
TEST_F(DbTest, ACommitThatFailsIsRolledBack)
{
    // The foreign key is deferred, so the orphan Child row is refused only at commit.
    Exec({"CREATE TABLE Parent (Id INTEGER PRIMARY KEY)",
          "CREATE TABLE Child (Id INTEGER PRIMARY KEY,"
          " ParentId INTEGER REFERENCES Parent (Id) DEFERRABLE INITIALLY DEFERRED)"});
    Conn->Execute(QStringLiteral("PRAGMA foreign_keys = ON"));
    Conn->BeginTrans();
    Conn->Execute(QStringLiteral("INSERT INTO Child (ParentId) VALUES (7)"));
    // The failed commit leaves the transaction open for the caller to roll back, and a new
    // transaction then commits a valid parent and child pair.
    EXPECT_THROW(Conn->CommitTrans(), std::exception);
    EXPECT_TRUE(Conn->InTransaction());
    EXPECT_NO_THROW(Conn->RollbackTrans());
    EXPECT_FALSE(Conn->InTransaction());

    Conn->BeginTrans();
    Conn->Execute(QStringLiteral("INSERT INTO Parent (Id) VALUES (7)"));
    Conn->Execute(QStringLiteral("INSERT INTO Child (ParentId) VALUES (7)"));
    Conn->CommitTrans();
    EXPECT_EQ(QueryRows(FileName(), QStringLiteral("SELECT count(*) FROM Child")), QStringList{"1"});
}

// Texts come back as they were written, byte for byte, whether the program or another one wrote them: reading them,
// posting another field of their row and reading them again changes none of them.
TEST_F(DbTest, TextsRoundTripExactly)
{
    // The texts include byte-order marks at the start, alone, doubled and inside, a lone carriage
    // return, leading and trailing blanks, a character outside the 16-bit range, and an embedded
    // NUL.
    const QStringList Texts {QStringLiteral(u"\uFEFFabc"),
                             QStringLiteral(u"\uFEFF"),
                             QStringLiteral(u"\uFEFF\uFEFFtwo marks"),
                             QStringLiteral(u"mark \uFEFF inside"),
                             QStringLiteral("lone\rreturn"),
                             QStringLiteral("trailing blanks  "),
                             QStringLiteral("  leading blanks"),
                             QStringLiteral(u"surrogates \U0001F600"),
                             QString::fromUtf16(u"nul\0inside", 10)};
    TADOTable* t = Table(QStringLiteral("Items"));
    t->Open();
    for (const QString& Text : Texts) {
        t->Append();
        t->FieldByName(QStringLiteral("Name"))->SetAsString(Text);
        t->FieldByName(QStringLiteral("Notes"))->SetAsString(Text);
        t->Post();
    }
    // Written by another program, as its bytes.
    for (const QString& Text : Texts)
        Exec({QStringLiteral("INSERT INTO Items (Name, Notes) VALUES (CAST(X'%1' AS TEXT), CAST(X'%1' AS TEXT))")
                  .arg(QString::fromLatin1(Text.toUtf8().toHex()))});
    // Requery reloads the rows, and MoveBy(4) skips the four rows Items started with. The first
    // round covers the rows posted through the table, and the second those inserted as raw bytes.
    // Each row must read back equal through AsString and Value, and its stored bytes must be the
    // UTF-8 of the text twice, once for Name and once for Notes.
    const auto Check = [&](const char* When) {
        SCOPED_TRACE(When);
        t->Requery();
        t->MoveBy(4);
        for (int Round = 0; Round < 2; ++Round)
            for (const QString& Text : Texts) {
                SCOPED_TRACE(Text.toUtf8().toHex().toStdString());
                for (const char* Name : {"Name", "Notes"}) {
                    TField* F = t->FieldByName(QLatin1String(Name));
                    EXPECT_EQ(F->AsString(), Text) << Name;
                    EXPECT_EQ(F->Value().toString(), Text) << Name;
                }
                EXPECT_EQ(QueryRows(FileName(), QStringLiteral("SELECT hex(Name) || hex(Notes) FROM Items WHERE Id = %1")
                                                     .arg(t->FieldByName(QStringLiteral("Id"))->AsInteger())),
                          QStringList{QString::fromLatin1((Text.toUtf8() + Text.toUtf8()).toHex().toUpper())});
                t->Next();
            }
    };
    Check("read");
    t->Requery();
    t->MoveBy(4);
    // Posting Qty on every added row must leave Name and Notes as they were, which the second
    // check confirms.
    while (!t->Eof()) {
        t->Edit();
        t->FieldByName(QStringLiteral("Qty"))->SetAsInteger(7);
        t->Post();
        t->Next();
    }
    Check("after another field was posted");
}

// A row of a table without a rowid is found again by the key bytes it was read with, also where another program
// wrote bytes that are no UTF-8 (two such keys read as the same text): its other fields are posted, again and again,
// and it is deleted, each time the one row meant; the keys keep their bytes.
TEST_F(DbTest, AKeyThatIsNoUtf8IsFoundByItsBytes)
{
    Exec({"CREATE TABLE K (Code TEXT PRIMARY KEY, Name TEXT) WITHOUT ROWID",
          "INSERT INTO K VALUES (CAST(X'41FE42' AS TEXT), 'a'), (CAST(X'41FF42' AS TEXT), 'b'), ('C', 'c')"});
    TADOTable* t = Table(QStringLiteral("K"));
    t->Open();
    // Two rounds of edits append 1 and then 2 to every Name. Each post must find its row by the
    // key bytes it was read with, so the two keys that read as the same text each keep their own
    // row's name.
    for (const char* Round : {"1", "2"}) {
        t->First();
        while (!t->Eof()) {
            t->Edit();
            TField* Name = t->FieldByName(QStringLiteral("Name"));
            Name->SetAsString(Name->AsString() + QLatin1String(Round));
            t->Post();
            t->Next();
        }
    }
    EXPECT_EQ(QueryRows(FileName(), QStringLiteral("SELECT hex(Code), Name FROM K ORDER BY Code")),
              (QStringList{"41FE42|a12", "41FF42|b12", "43|c12"}));
    t->First();
    t->Next();
    // Deleting the second row removes only that key.
    t->Delete();
    EXPECT_EQ(QueryRows(FileName(), QStringLiteral("SELECT hex(Code), Name FROM K ORDER BY Code")),
              (QStringList{"41FE42|a12", "43|c12"}));
    // A key given a new value is found by it.
    t->First();
    t->Edit();
    // After the key changes, the next post must find the row by its new key.
    t->FieldByName(QStringLiteral("Code"))->SetAsString(QStringLiteral("D"));
    t->Post();
    t->Edit();
    t->FieldByName(QStringLiteral("Name"))->SetAsString(QStringLiteral("d"));
    t->Post();
    EXPECT_EQ(QueryRows(FileName(), QStringLiteral("SELECT hex(Code), Name FROM K ORDER BY Code")),
              (QStringList{"43|c12", "44|d"}));
}
