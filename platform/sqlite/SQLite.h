#pragma once
// The one door to the SQLite engine: a connection that owns its handle and statements that clean up after
// themselves. Failures are raised as the caller's own exception type, so that the dataset layer and the DAO
// stand-in report them as before.

#include <QString>
#include <QVariant>
#include <functional>
#include <string_view>

struct sqlite3;
struct sqlite3_stmt;

// What an engine failure was about, beyond its message.
struct TSQLiteFault {
    // Another connection holds the file.
    bool Busy = false;
    // Set when the file or the engine's files beside it could not be read, written or opened (a share that went
    // away, a device pulled out): why, in the system's words ("Transport endpoint is not connected"), else the
    // engine's.
    QString Unreachable;
};

// Throws the caller's exception for an engine failure.
using TSQLiteRaise = std::function<void(const QString& Message, const TSQLiteFault& Fault)>;

// "name" with embedded quotes doubled: safe for any identifier, reserved words included.
QString QuoteIdentifier(const QString& Name);
// Whether the engine takes two names of tables or columns for one: ASCII letters match without regard to case,
// every other character only itself.
bool SameName(QStringView A, QStringView B);
// Whether a statement's text holds the keyword Word outside its strings, quoted names and comments, as the engine
// reads its words.
bool HoldsKeyword(const QString& Sql, QStringView Word);

class TSQLiteConnection {
public:
    // omCreate: read and write, making the file when it is missing.
    enum TOpenMode { omReadOnly, omReadWrite, omCreate };

    // Raises "Context: message" through Raise when the file cannot be opened. An Untrusted file runs none of its
    // own triggers and views, its schema calls no function that has effects (trusted_schema off), and the engine
    // keeps it from being damaged on purpose (defensive mode); triggers this connection makes as TEMP still run.
    TSQLiteConnection(const QString& FileName, TOpenMode Mode, TSQLiteRaise Raise, const QString& Context,
                      bool Untrusted = false);
    ~TSQLiteConnection();
    TSQLiteConnection(const TSQLiteConnection&) = delete;
    TSQLiteConnection& operator=(const TSQLiteConnection&) = delete;

    // Plays back the journal that a writer killed half way left beside FileName, as the first read of the file
    // does, so that the file is as it was before that write; false when a journal that could still be played
    // back is left (a writer at work holds it).
    static bool PlayBackJournal(const QString& FileName);

    // How long a statement waits for another connection's lock before it fails as busy.
    void SetBusyTimeout(int Milliseconds) const;
    // Runs one or more statements that return nothing.
    void Exec(const QString& Sql) const;
    // Runs Sql and ignores a failure: for a ROLLBACK on the way out of an error.
    void ExecQuietly(const char* Sql) const noexcept;
    // The key the last INSERT gave its row, and the rows the last statement changed.
    qint64 LastInsertRowid() const;
    int Changes() const;
    // What the last failure was about.
    TSQLiteFault Fault() const;

    // The longest full path of a database file the engine opens: it keeps room for the names of its journals.
    static int MaxPathBytes();

    // Raises the engine's last message, after "Context: " when given.
    [[noreturn]] void Fail(const QString& Context = QString()) const;

private:
    friend class TSQLiteStatement;

    void Defend();

    sqlite3* FDb = nullptr;
    TSQLiteRaise FRaise;
};

class TSQLiteStatement {
public:
    // What a statement's text may hold. smFirst runs the first statement and ignores the rest; smSingle refuses
    // a second one (it would silently not run); smQuery also refuses a statement that would change the database.
    enum TMode { smFirst, smSingle, smQuery };
    enum TValueType { vtNull, vtInteger, vtFloat, vtText, vtBlob };

    // Raises the engine's message when the text does not compile, and refuses what Mode does not allow.
    TSQLiteStatement(const TSQLiteConnection& Db, const QString& Sql, TMode Mode = smSingle);
    ~TSQLiteStatement();
    TSQLiteStatement(const TSQLiteStatement&) = delete;
    TSQLiteStatement& operator=(const TSQLiteStatement&) = delete;

    // True when running the statement leaves the database as it was.
    bool ReadOnly() const;

    // Parameters are 1-based, as the engine counts them.
    void Bind(int Index, const QVariant& Value);
    // A text as the bytes it was read with, whether or not they are UTF-8, so that it compares equal to them.
    void BindText(int Index, std::string_view Bytes);
    int ParameterCount() const;
    // The parameter's name without its ":" (empty for an unnamed one).
    QString ParameterName(int Index) const;
    // Ready to run again with new parameters.
    void Reset();

    // True while a row is ready; raises the engine's message on failure (a broken constraint among them).
    bool Step();

    // Columns are 0-based.
    int ColumnCount() const;
    QString ColumnName(int Column) const;
    // The column's declared type; empty for an expression.
    QString ColumnDeclType(int Column) const;
    TValueType ColumnType(int Column) const;
    qint64 ColumnInt64(int Column) const;
    double ColumnDouble(int Column) const;
    QString ColumnText(int Column) const;
    // The column's text or bytes as the engine holds them, valid until the next Step.
    std::string_view ColumnBytes(int Column) const;

private:
    [[noreturn]] void Fail() const;
    [[noreturn]] void Refuse(const QString& Message);

    const TSQLiteConnection& FDb;
    sqlite3_stmt* FStmt = nullptr;
};

// The engine's statement "PRAGMA main.Name(Object)" about the schema, Object quoted: unlike the function of the same
// name (pragma_Name), it is never a table of the file that stands in for it.
TSQLiteStatement SchemaPragma(const TSQLiteConnection& Db, const char* Name, const QString& Object);
