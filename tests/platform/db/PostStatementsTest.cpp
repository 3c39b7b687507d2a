// A table prepares the statements it writes rows with once and runs them again: these cases change what the
// statements were made from between posts (the connection, the file, the table's columns, the table itself)
// and check what ends up in the file, read through a connection of its own.
#include "DbFixture.h"

#include "support/SQLiteFiles.h"

#include <functional>

namespace {

// The cases below are plain functions of the fixture: what they use is public.
class PostStatementsTest : public DbTest {
public:
    using DbTest::Conn;
    using DbTest::FileName;

    // Opens the fixture's Items table through a new dataset; calling it twice gives two separate
    // datasets on one table, since U is closed in the two-dataset case while T keeps posting.
    TADOTable* OpenItems()
    {
        TADOTable* T = Table(QStringLiteral("Items"));
        T->Open();
        return T;
    }

    // Appends a row with the given values ("Name" first) and posts it.
    static void Append(TADOTable* T, const QList<std::pair<const char*, QVariant>>& Values)
    {
        // Each call runs Append and Post, so each one runs the table's insert once more; after an
        // expected throw the cases call Cancel before posting again.
        T->Append();
        SetAll(T, Values);
        T->Post();
    }

    // Edits the row whose Name is Name and posts it.
    static void EditRow(TADOTable* T, const QString& Name, const QList<std::pair<const char*, QVariant>>& Values)
    {
        // ASSERT_TRUE returns only from this helper: when no row has that Name, the failure is
        // recorded and the case goes on without the edit.
        ASSERT_TRUE(T->Locate(QStringLiteral("Name"), Name, {}));
        T->Edit();
        SetAll(T, Values);
        T->Post();
    }

    static void DeleteRow(TADOTable* T, const QString& Name)
    {
        // Delete writes at once with no Post; a missing Name is handled as in EditRow.
        ASSERT_TRUE(T->Locate(QStringLiteral("Name"), Name, {}));
        T->Delete();
    }

    // Reads through QueryRows rather than the fixture's connection, so only what reached the file
    // counts; rows come back with columns joined by '|' and null shown as '~', as the expected
    // rows show.
    QStringList Rows(const QString& Sql) const { return QueryRows(FileName(), Sql); }

private:
    // Sets fields by name in the order listed, so no case depends on column positions.
    static void SetAll(TADOTable* T, const QList<std::pair<const char*, QVariant>>& Values)
    {
        for (const auto& [Name, Value] : Values)
            T->FieldByName(QString::fromLatin1(Name))->SetValue(Value);
    }
};

// Steps runs on a freshly set up fixture, then Query runs on the fixture's file and its rows must
// equal Expected in order.
struct TPostCase {
    const char* Name;
    std::function<void(PostStatementsTest&)> Steps;
    const char* Query;  // on the file afterwards
    QStringList Expected;
};

}  // namespace

TEST_F(PostStatementsTest, StatementsFollowWhatTheyWereMadeFrom)
{
    // A second file in the fixture's folder, removed before every case, so only the case that
    // moves the connection there has an Items table in it.
    const QString Other = FDir.filePath(QStringLiteral("other.db"));
    const TPostCase Cases[] = {
        {"many posts in a row: inserts, updates and deletes",
         [](PostStatementsTest& F) {
             // From the four seeded rows: 60 appends, 30 edits of even rows to 1000 + I, 30
             // deletes of odd ones, leaving 4 + 60 - 30 = 34; the even rows sum to 30 * 1000 + (0
             // + 2 + ... + 58) = 30870, from 1000 to 1058.
             TADOTable* T = F.OpenItems();
             for (int I = 0; I < 60; ++I)
                 Append(T, {{"Name", QStringLiteral("n%1").arg(I)}, {"Qty", I}});
             for (int I = 0; I < 60; I += 2)
                 EditRow(T, QStringLiteral("n%1").arg(I), {{"Qty", 1000 + I}});
             for (int I = 1; I < 60; I += 2)
                 DeleteRow(T, QStringLiteral("n%1").arg(I));
             EXPECT_EQ(T->RecordCount(), 34);
         },
         "SELECT count(*), sum(Qty), min(Qty), max(Qty) FROM Items WHERE Name LIKE 'n%'",
         {"30|30870|1000|1058"}},
        {"the connection closed and opened again",
         [](PostStatementsTest& F) {
             TADOTable* T = F.OpenItems();
             Append(T, {{"Name", "Fig"}, {"Qty", 1}});
             // Closing the connection deactivates the dataset; once both are open again, insert,
             // update and delete must all run on the reopened connection.
             F.Conn->Close();
             EXPECT_FALSE(T->Active());
             F.Conn->Open();
             T->Open();
             Append(T, {{"Name", "Grape"}, {"Qty", 2}});
             EditRow(T, QStringLiteral("Fig"), {{"Qty", 10}});
             DeleteRow(T, QStringLiteral("Apple"));
         },
         "SELECT Name, Qty FROM Items ORDER BY Id", {"banana|12", "Cherry|~", "date|3", "Fig|10", "Grape|2"}},
        {"the connection moved to another file whose table has its columns in another order",
         [Other](PostStatementsTest& F) {
             // The new file lists the columns in reverse order; after the switch Lime must land
             // there with each value in its named column, while Fig stays behind in the first file
             // as the only row with Id above 4.
             TADOTable* T = F.OpenItems();
             Append(T, {{"Name", "Fig"}, {"Qty", 1}, {"Price", 2.5}});
             EXPECT_EQ(RunSQL(Other, QStringLiteral("CREATE TABLE Items (Price REAL, Qty INTEGER, Name TEXT,"
                                                    " Id INTEGER PRIMARY KEY)")).toStdString(), "");
             F.Conn->SetConnectionString(QStringLiteral("Data Source=") + Other);
             T->Open();
             Append(T, {{"Name", "Lime"}, {"Qty", 7}, {"Price", 0.5}});
             EXPECT_EQ(QueryRows(Other, QStringLiteral("SELECT Name, Qty, Price FROM Items")),
                       QStringList({"Lime|7|0.5"}));
         },
         "SELECT Name, Qty, Price FROM Items WHERE Id > 4", {"Fig|1|2.5"}},
        {"a column added, the table opened again",
         [](PostStatementsTest& F) {
             TADOTable* T = F.OpenItems();
             Append(T, {{"Name", "Fig"}, {"Qty", 1}});
             // The column is added while the dataset stays open.
             F.Conn->Execute(QStringLiteral("ALTER TABLE Items ADD COLUMN Extra TEXT"));
             Append(T, {{"Name", "Kiwi"}, {"Qty", 4}});  // still the columns it was opened with
             // Reopening picks up Extra, so Lime can set it and the update of Fig writes only
             // Extra, leaving Qty 1.
             T->Close();
             T->Open();
             Append(T, {{"Name", "Lime"}, {"Qty", 2}, {"Extra", "e"}});
             EditRow(T, QStringLiteral("Fig"), {{"Extra", "f"}});
         },
         "SELECT Name, Qty, Extra FROM Items WHERE Id > 4 ORDER BY Id", {"Fig|1|f", "Kiwi|4|~", "Lime|2|e"}},
        {"a column dropped: the same positions now stand for other columns",
         [](PostStatementsTest& F) {
             // Price is posted twice before the drop; afterwards Active, Notes and D each sit one
             // place earlier, and Fig|1|1 shows Active written and Qty untouched.
             TADOTable* T = F.OpenItems();
             Append(T, {{"Name", "Fig"}, {"Qty", 1}, {"Price", 2.5}});
             EditRow(T, QStringLiteral("Fig"), {{"Price", 3.5}});
             T->Close();
             F.Conn->Execute(QStringLiteral("ALTER TABLE Items DROP COLUMN Price"));
             T->Open();
             Append(T, {{"Name", "Lime"}, {"Qty", 2}, {"Active", true}});
             EditRow(T, QStringLiteral("Fig"), {{"Active", true}});
         },
         "SELECT Name, Qty, Active FROM Items WHERE Id > 4 ORDER BY Id", {"Fig|1|1", "Lime|2|1"}},
        {"the table dropped and made again while the dataset is open",
         [](PostStatementsTest& F) {
             TADOTable* T = F.OpenItems();
             Append(T, {{"Name", "Fig"}, {"Qty", 1}});
             F.Conn->Execute(QStringLiteral("DROP TABLE Items"));
             // The post fails while Items is missing; Cancel then drops the row still being
             // inserted so the next Append starts clean.
             EXPECT_THROW(Append(T, {{"Name", "Gone"}}), EDatabaseError);
             T->Cancel();
             F.Conn->Execute(QStringLiteral("CREATE TABLE Items (Id INTEGER PRIMARY KEY AUTOINCREMENT,"
                                            " Name VARCHAR(20) NOT NULL, Qty INTEGER, Price REAL,"
                                            " Active BOOLEAN NOT NULL DEFAULT 0, Notes TEXT, D DATETIME)"));
             Append(T, {{"Name", "Lime"}, {"Qty", 2}});
             // The recreated table numbers its rows from 1, and the dataset reports the Id the new
             // table gave.
             EXPECT_EQ(T->FieldByName(QStringLiteral("Id"))->AsInteger(), 1);
         },
         "SELECT Id, Name, Qty FROM Items", {"1|Lime|2"}},
        {"two datasets on one table, posting in turn",
         [](PostStatementsTest& F) {
             TADOTable* T = F.OpenItems();
             TADOTable* U = F.OpenItems();
             // T and U post in turn; after U closes, T must still append, and the expected rows
             // show every edit and delete of both reached the file.
             Append(T, {{"Name", "Fig"}, {"Qty", 1}});
             Append(U, {{"Name", "Lime"}, {"Qty", 2}});
             EditRow(T, QStringLiteral("Apple"), {{"Qty", 50}});
             EditRow(U, QStringLiteral("banana"), {{"Qty", 60}});
             DeleteRow(U, QStringLiteral("date"));
             DeleteRow(T, QStringLiteral("Cherry"));
             U->Close();
             Append(T, {{"Name", "Plum"}, {"Qty", 3}});
         },
         "SELECT Name, Qty FROM Items ORDER BY Id", {"Apple|50", "banana|60", "Fig|1", "Lime|2", "Plum|3"}},
        {"a broken constraint, then a good post",
         [](PostStatementsTest& F) {
             // Each duplicate Name makes Post throw, and the post after it must still succeed;
             // Banana differs from banana by case only and passes the index, as Banana|12 shows.
             F.Conn->Execute(QStringLiteral("CREATE UNIQUE INDEX ItemsName ON Items (Name)"));
             TADOTable* T = F.OpenItems();
             EXPECT_THROW(Append(T, {{"Name", "Apple"}, {"Qty", 1}}), EDatabaseError);
             T->Cancel();
             Append(T, {{"Name", "Fig"}, {"Qty", 1}});
             EXPECT_THROW(EditRow(T, QStringLiteral("banana"), {{"Name", "Apple"}}), EDatabaseError);
             T->Cancel();
             EditRow(T, QStringLiteral("banana"), {{"Name", "Banana"}});
             EXPECT_THROW(Append(T, {{"Name", "Fig"}, {"Qty", 2}}), EDatabaseError);
             T->Cancel();
             Append(T, {{"Name", "Lime"}, {"Qty", 2}});
         },
         "SELECT Name, Qty FROM Items ORDER BY Id", {"Apple|5", "Banana|12", "Cherry|~", "date|3", "Fig|1", "Lime|2"}},
        {"another connection writes between posts: an idle statement holds no lock",
         [](PostStatementsTest& F) {
             TADOTable* T = F.OpenItems();
             Append(T, {{"Name", "Fig"}, {"Qty", 1}});
             EditRow(T, QStringLiteral("Apple"), {{"Qty", 6}});
             // RunSQL returns empty text on success, so these pass only if the dataset's
             // statements, idle between posts, leave the file writable by another connection.
             EXPECT_EQ(RunSQL(F.FileName(), QStringLiteral("UPDATE Items SET Qty = 0 WHERE Name = 'date'")).toStdString(), "");
             DeleteRow(T, QStringLiteral("Cherry"));
             EXPECT_EQ(RunSQL(F.FileName(), QStringLiteral("DELETE FROM Items WHERE Name = 'banana'")).toStdString(), "");
         },
         "SELECT Name, Qty FROM Items ORDER BY Id", {"Apple|6", "date|0", "Fig|1"}},
        {"more sets of changed columns than the cache keeps",
         [](PostStatementsTest& F) {
             TADOTable* T = F.OpenItems();
             const char* Names[] = {"Qty", "Price", "Notes", "Active", "D"};
             // Masks 1 to 31 are every non-empty set of the five columns, so Apple is updated with
             // 31 different sets; the last, 31, sets all five: Qty 310, Price 311, Notes 312,
             // Active true as 31 is odd, D 45031.
             for (int Mask = 1; Mask < 32; ++Mask) {
                 QList<std::pair<const char*, QVariant>> Values;
                 for (int B = 0; B < 5; ++B)
                     if (Mask & (1 << B))
                         Values.append({Names[B], B == 3   ? QVariant(Mask % 2 == 1)
                                                  : B == 4 ? QVariant(45000.0 + Mask)
                                                           : QVariant(Mask * 10 + B)});
                 EditRow(T, QStringLiteral("Apple"), Values);
             }
         },
         "SELECT Qty, Price, Notes, Active, date(D) FROM Items WHERE Name = 'Apple'", {"310|311.0|312|1|2023-04-15"}},
        {"a transaction rolled back between posts",
         [](PostStatementsTest& F) {
             TADOTable* T = F.OpenItems();
             // Fig is appended inside the transaction and rolled back; Requery reloads the rows so
             // the dataset drops Fig before Lime is appended.
             F.Conn->BeginTrans();
             Append(T, {{"Name", "Fig"}, {"Qty", 1}});
             F.Conn->RollbackTrans();
             T->Requery();
             Append(T, {{"Name", "Lime"}, {"Qty", 2}});
         },
         "SELECT Name, Qty FROM Items WHERE Id > 4", {"Lime|2"}},
        {"the connection freed before the dataset",
         [](PostStatementsTest& F) {
             TADOTable* T = F.OpenItems();
             Append(T, {{"Name", "Fig"}, {"Qty", 1}});
             // The connection is freed while T is open and the pointer cleared so nothing uses it
             // again; T must then report no connection and be deleted without one, and another
             // connection must still drop the table.
             delete F.Conn;
             F.Conn = nullptr;
             EXPECT_EQ(T->Connection(), nullptr);
             delete T;
             EXPECT_EQ(RunSQL(F.FileName(), QStringLiteral("DROP TABLE Items")).toStdString(), "");
         },
         "SELECT count(*) FROM sqlite_schema WHERE name = 'Items'", {"0"}},
    };
    // Each case starts from scratch: Owner.reset() frees what the fixture made, both files are
    // removed, and SetUp rebuilds the file and connection, so no case sees another's changes.
    for (const TPostCase& C : Cases) {
        SCOPED_TRACE(C.Name);
        Owner.reset();
        QFile::remove(FileName());
        QFile::remove(Other);
        SetUp();
        // An unexpected exception is recorded as a failure and the file is still checked; throws a
        // case expects are caught by its own EXPECT_THROW.
        EXPECT_NO_THROW(C.Steps(*this));
        // Both sides are joined into one string so a mismatch prints every row.
        EXPECT_EQ(Rows(QString::fromLatin1(C.Query)).join(QStringLiteral(" / ")).toStdString(),
                  C.Expected.join(QStringLiteral(" / ")).toStdString());
    }
}
