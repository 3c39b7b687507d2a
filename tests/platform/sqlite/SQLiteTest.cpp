/*
 * Exercises the SQLite wrapper. TSQLiteConnection opens a file in a mode and passes each failure
 * to a raise callback. TSQLiteStatement prepares text under a mode that limits what it may hold,
 * binds parameters and steps through rows. Free helpers map declared type names to kinds and find
 * keywords in SQL text. The fixture opens a new file in a temporary folder with one row in table
 * T. RaiseForTest turns every failure into a TRaised, so each test can check the message and
 * whether the failure was a busy lock.
 */
#include "platform/sqlite/SQLite.h"
#include "platform/sqlite/SQLiteTypes.h"

#include "platform/rtl/SysUtils.h"

#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <vector>

namespace {

// Carries a failure's message and busy flag out of the wrapper so a catch can check both.
struct TRaised {
    QString Message;
    bool Busy;
};

// Declared noreturn and always throws, copying Busy from the fault.
[[noreturn]] void RaiseForTest(const QString& Message, const TSQLiteFault& Fault)
{
    throw TRaised{Message, Fault.Busy};
}

class SQLiteTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Db is built with the fixture, before SetUp runs, so the folder is already in use when
        // this check is made.
        ASSERT_TRUE(Dir.isValid());
        Db.Exec(QStringLiteral("CREATE TABLE T (A INTEGER, B TEXT, C BLOB); INSERT INTO T VALUES (1, 'x', NULL)"));
    }

    QString File() const { return Dir.filePath(QStringLiteral("t.db")); }

    QTemporaryDir Dir;
    // Declared after Dir so the temporary folder exists when File() names the database; omCreate
    // makes the file.
    TSQLiteConnection Db{File(), TSQLiteConnection::omCreate, RaiseForTest, QString()};
};

// What each mode lets through; a refused text raises before anything runs.
TEST_F(SQLiteTest, StatementModesRefuseWhatTheyDoNotAllow)
{
    struct Case {
        const char* Sql;
        TSQLiteStatement::TMode Mode;
        const char* Refusal; // nullptr: accepted
    };
    // smQuery takes one reading statement, followed only by semicolons or comments. smSingle takes
    // one statement of any kind. smFirst takes the first statement and ignores the rest. Blank or
    // comment-only text is refused as empty, and an unknown table is refused when the text is
    // prepared.
    const Case Cases[] = {
        {"SELECT A FROM T", TSQLiteStatement::smQuery, nullptr},
        {"SELECT A FROM T; -- only a comment follows", TSQLiteStatement::smQuery, nullptr},
        {"SELECT A FROM T;;", TSQLiteStatement::smSingle, nullptr},
        {"SELECT A FROM T; DELETE FROM T", TSQLiteStatement::smQuery, "Only one statement"},
        {"SELECT A FROM T; DELETE FROM T", TSQLiteStatement::smSingle, "Only one statement"},
        {"SELECT A FROM T; DELETE FROM T", TSQLiteStatement::smFirst, nullptr},
        {"DELETE FROM T", TSQLiteStatement::smQuery, "Only a query that reads"},
        {"DELETE FROM T", TSQLiteStatement::smSingle, nullptr},
        {"CREATE TABLE U (X)", TSQLiteStatement::smQuery, "Only a query that reads"},
        {"", TSQLiteStatement::smFirst, "empty"},
        {"  -- nothing", TSQLiteStatement::smQuery, "empty"},
        {"SELECT Z FROM Nowhere", TSQLiteStatement::smQuery, "no such table"},
    };
    for (const Case& C : Cases) {
        try {
            TSQLiteStatement S(Db, QString::fromUtf8(C.Sql), C.Mode);
            // Getting here means the text was accepted, so the row must expect no refusal.
            EXPECT_EQ(C.Refusal, nullptr) << C.Sql;
        } catch (const TRaised& E) {
            ASSERT_NE(C.Refusal, nullptr) << C.Sql << ": " << E.Message.toStdString();
            EXPECT_TRUE(E.Message.contains(QString::fromUtf8(C.Refusal))) << E.Message.toStdString();
            // A refusal is not a lock conflict, so Busy must stay false.
            EXPECT_FALSE(E.Busy);
        }
    }
    // The single row from SetUp must still be the only one, so none of the DELETE texts ran.
    TSQLiteStatement Count(Db, QStringLiteral("SELECT count(*) FROM T"));
    ASSERT_TRUE(Count.Step());
    EXPECT_EQ(Count.ColumnInt64(0), 1) << "a refused statement ran";
}

TEST_F(SQLiteTest, ValuesComeBackAsStoredAndBindingsRoundTrip)
{
    TSQLiteStatement Insert(Db, QStringLiteral("INSERT INTO T VALUES (:A, :B, :C)"));
    // Named parameters are numbered from 1 in text order, so :B is number 2.
    ASSERT_EQ(Insert.ParameterCount(), 3);
    EXPECT_EQ(Insert.ParameterName(2), QStringLiteral("B"));
    // 1 << 40 does not fit in 32 bits, so this checks that a 64-bit value survives binding.
    Insert.Bind(1, QVariant(qint64(1) << 40));
    Insert.Bind(2, QStringLiteral("Grüße"));
    Insert.Bind(3, QByteArray("\0\1\2", 3));
    // An INSERT yields no row, so Step returns false once it has run.
    EXPECT_FALSE(Insert.Step());
    EXPECT_EQ(Db.Changes(), 1);
    // SetUp's row has rowid 1, so this one gets 2.
    EXPECT_EQ(Db.LastInsertRowid(), 2);

    TSQLiteStatement S(Db, QStringLiteral("SELECT A, B, C FROM T ORDER BY rowid"), TSQLiteStatement::smQuery);
    EXPECT_TRUE(S.ReadOnly());
    // Index 1 is column B, declared TEXT in SetUp.
    EXPECT_EQ(S.ColumnDeclType(1), QStringLiteral("TEXT"));
    ASSERT_TRUE(S.Step());
    // The first row is SetUp's, whose C is NULL.
    EXPECT_EQ(S.ColumnType(2), TSQLiteStatement::vtNull);
    ASSERT_TRUE(S.Step());
    EXPECT_EQ(S.ColumnType(0), TSQLiteStatement::vtInteger);
    EXPECT_EQ(S.ColumnInt64(0), qint64(1) << 40);
    EXPECT_EQ(S.ColumnText(1), QStringLiteral("Grüße"));
    EXPECT_EQ(S.ColumnType(2), TSQLiteStatement::vtBlob);
    // Compared as bytes with their length, so the embedded zero byte is checked too.
    EXPECT_EQ(S.ColumnBytes(2), std::string_view("\0\1\2", 3));
    EXPECT_FALSE(S.Step());
}

// A text comes back with every character its bytes hold: a byte order mark at its start stays, a byte that starts no
// character is U+FFFD.
TEST_F(SQLiteTest, TextComesBackWithEveryCharacter)
{
    struct TCase {
        const char* Hex;
        QString Text;
    };
    // Each hex string goes into the SQL as a blob literal cast to TEXT, so the bytes reach
    // ColumnText without passing through any binding.
    const std::vector<TCase> Cases {{"EFBBBF616263", QStringLiteral(u"\uFEFFabc")},
                                    {"EFBBBFEFBBBF", QStringLiteral(u"\uFEFF\uFEFF")},
                                    {"61EFBBBF", QStringLiteral(u"a\uFEFF")},
                                    {"EFBBBFFF61", QStringLiteral(u"\uFEFF\uFFFDa")}};
    for (const TCase& Case : Cases) {
        // Names the failing hex in the test output.
        SCOPED_TRACE(Case.Hex);
        TSQLiteStatement S(Db, QStringLiteral("SELECT CAST(X'%1' AS TEXT)").arg(QLatin1String(Case.Hex)),
                           TSQLiteStatement::smQuery);
        ASSERT_TRUE(S.Step());
        EXPECT_EQ(S.ColumnText(0), Case.Text);
    }
}

TEST_F(SQLiteTest, AFileLockedByAnotherConnectionFailsAsBusy)
{
    // In exclusive locking mode the lock that BEGIN EXCLUSIVE takes is kept after COMMIT, so Db
    // goes on holding the file.
    Db.Exec(QStringLiteral("PRAGMA locking_mode=EXCLUSIVE; BEGIN EXCLUSIVE; COMMIT"));
    // Opening is expected to succeed; the failure should come only when this connection reads.
    TSQLiteConnection Other(File(), TSQLiteConnection::omReadOnly, RaiseForTest, QString());
    try {
        Other.Exec(QStringLiteral("SELECT count(*) FROM T"));
        FAIL() << "read through another connection's exclusive lock";
    } catch (const TRaised& E) {
        // The read must fail as busy, not as some other error.
        EXPECT_TRUE(E.Busy) << E.Message.toStdString();
    }
}

TEST(SQLiteConnection, AMissingFileIsRaisedWithTheContext)
{
    QTemporaryDir Dir;
    try {
        // The last argument is a context; the message must start with it, then a colon and a
        // space.
        TSQLiteConnection Db(Dir.filePath(QStringLiteral("none.db")), TSQLiteConnection::omReadWrite, RaiseForTest,
                             QStringLiteral("Cannot open it"));
        FAIL() << "opened a missing file";
    } catch (const TRaised& E) {
        EXPECT_TRUE(E.Message.startsWith(QStringLiteral("Cannot open it: "))) << E.Message.toStdString();
    }
    // omReadWrite must not create a missing file, unlike the fixture's omCreate.
    EXPECT_FALSE(QFileInfo::exists(Dir.filePath(QStringLiteral("none.db"))));
}

// One table for every layer: each name's kind and the size given with it.
TEST(SQLiteTypes, DeclaredTypeNamesAndSQLiteAffinity)
{
    using enum TDeclaredKind;
    struct Case {
        const char* Declared;
        TDeclaredKind Kind;
        int Size;
    };
    // A size is read from the first number in parentheses, so DECIMAL(10,2) gives 10; without
    // parentheses it is 0. For names outside the table, INT anywhere gives Integer, CHAR or TEXT
    // gives Memo, and BLOB gives LongBinary. Any other name gives Double. An unclosed parenthesis
    // is not read as a size, and blank names give None.
    const Case Cases[] = {
        {"TEXT", Memo, 0}, {"text(40)", Text, 40}, {"VARCHAR ( 7 )", Text, 7}, {"NVARCHAR", Text, 0},
        {"LONGCHAR", Memo, 0}, {"STRING", Text, 0}, {"integer", Integer, 0}, {"COUNTER", Integer, 0},
        {"INT2", SmallInt, 0}, {"TINYINT", Byte, 0}, {"BIGINT", BigInt, 0}, {"LOGICAL", Boolean, 0},
        {"DOUBLE   PRECISION", Double, 0}, {"SINGLE", Single, 0}, {"DATE", Date, 0}, {"TIMESTAMP", DateTime, 0},
        {"TIME", Time, 0}, {"BINARY(16)", Binary, 16}, {"OLEOBJECT", LongBinary, 0}, {"DECIMAL(10,2)", Decimal, 10},
        {"GUID", Guid, 0}, {"MONEY", Currency, 0},
        // Not in the table: SQLite's affinity rules decide.
        {"UNSIGNED BIG INT", Integer, 0}, {"VARYING TEXTS", Memo, 0}, {"MY BLOB", LongBinary, 0},
        {"WHATEVER", Double, 0}, {"VARCHAR(50", Memo, 0},
        {"", None, 0}, {"   ", None, 0},
    };
    for (const Case& C : Cases) {
        const TDeclaredType T = DeclaredType(QString::fromLatin1(C.Declared));
        EXPECT_EQ(T.Kind, C.Kind) << C.Declared;
        EXPECT_EQ(T.Size, C.Size) << C.Declared;
    }
}

// An untrusted file's triggers and views do not run and its schema cannot be written around the engine; what the
// connection itself makes as TEMP still runs.
TEST_F(SQLiteTest, AnUntrustedFileRunsNoneOfItsTriggersAndViews)
{
    // Made through the fixture connection: a trigger that copies each new A into Log, and a view
    // whose recursive query has no end.
    Db.Exec(QStringLiteral("CREATE TABLE Log (X INTEGER);"
                           "CREATE TRIGGER Planted AFTER INSERT ON T BEGIN INSERT INTO Log VALUES (NEW.A); END;"
                           "CREATE VIEW Endless AS WITH RECURSIVE C(X) AS (SELECT 1 UNION ALL SELECT X + 1 FROM C)"
                           " SELECT X FROM C;"));
    // The last argument opens the same file as untrusted.
    TSQLiteConnection Untrusted(File(), TSQLiteConnection::omReadWrite, RaiseForTest, QString(), true);
    // Planted would add a row to Log if the file's triggers ran here.
    Untrusted.Exec(QStringLiteral("INSERT INTO T VALUES (2, 'y', NULL)"));
    const auto Count = [&](const char* Sql) {
        TSQLiteStatement S(Untrusted, QString::fromLatin1(Sql), TSQLiteStatement::smQuery);
        // Gives -1 when the query yields no row.
        return S.Step() ? S.ColumnInt64(0) : -1;
    };
    // Log is still empty, so Planted did not fire for the insert above.
    EXPECT_EQ(Count("SELECT count(*) FROM Log"), 0);
    // Reading the endless view must be refused instead of running.
    EXPECT_THROW(Count("SELECT count(*) FROM Endless"), TRaised);
    // Turning on writable_schema to delete schema rows must be refused.
    EXPECT_THROW(Untrusted.Exec(QStringLiteral("PRAGMA writable_schema = ON; DELETE FROM sqlite_schema")), TRaised);
    // A TEMP trigger this connection makes is its own, so it is allowed to run.
    Untrusted.Exec(QStringLiteral("CREATE TEMP TRIGGER Own AFTER INSERT ON main.T BEGIN INSERT INTO Log VALUES (0); END"));
    Untrusted.Exec(QStringLiteral("INSERT INTO T VALUES (3, 'z', NULL)"));
    // Only the insert after Own was logged, giving one row.
    EXPECT_EQ(Count("SELECT count(*) FROM Log"), 1);
    // The same file trusted runs them.
    Db.Exec(QStringLiteral("INSERT INTO T VALUES (4, 'w', NULL)"));
    // Own belongs to Untrusted only, so the insert through Db adds just Planted's row, making 2.
    EXPECT_EQ(Count("SELECT count(*) FROM Log"), 2);
}

} // namespace

// A keyword counts where the engine reads it as a word: not in a string, a quoted name or a comment, not as a part of
// a longer word, and in any case of its ASCII letters.
TEST(SQLiteText, AKeywordIsFoundOnlyWhereTheEngineReadsItAsAWord)
{
    // Each row says whether CHECK is found. A doubled quote inside a quoted name does not end the
    // name, so "a""CHECK" stays one name. A block comment with no close runs to the end of the
    // text. A $ or _ joined to the word makes it part of a longer name. A line comment ends at its
    // newline, so CHECK on the next line counts.
    const std::pair<const char*, bool> Cases[] = {
        {"CREATE TABLE T (X INTEGER CHECK (X > 0))", true},
        {"create table t (x integer check(x > 0))", true},
        {"CREATE TABLE T (X TEXT DEFAULT 'CHECK')", false},
        {"CREATE TABLE \"CHECK\" (X)", false},
        {"CREATE TABLE T (\"a\"\"CHECK\" TEXT)", false},
        {"CREATE TABLE [CHECK] (X)", false},
        {"CREATE TABLE `CHECK` (X)", false},
        {"CREATE TABLE T (X) -- CHECK\n", false},
        {"CREATE TABLE T (X /* CHECK */)", false},
        {"CREATE TABLE T (X) /* open comment CHECK", false},
        {"CREATE TABLE T (CHECKS INTEGER, X_CHECK, $CHECK)", false},
        {"CREATE TABLE T (X) -- a line\n CHECK (X)", true},
    };
    for (const auto& [Sql, Holds] : Cases)
        EXPECT_EQ(HoldsKeyword(QString::fromLatin1(Sql), u"CHECK"), Holds) << Sql;
}
