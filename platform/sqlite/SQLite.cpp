/*
 * Wraps the SQLite C interface for the library: a connection opens a file, optionally in a
 * defensive mode, and statements prepared on it are bound, stepped and read column by column. Each
 * statement holds a reference to its connection and uses its handle and raise function, so the
 * connection must outlive its statements. Every failure goes through the caller's raise function
 * with a TSQLiteFault telling busy from unreachable, and a plain Exception follows should that
 * function return. HoldsKeyword and QuoteIdentifier help callers inspect and build SQL text.
 */
#include "platform/sqlite/SQLite.h"

#include "platform/rtl/SysUtils.h"

#include <QFile>
#include <QFileInfo>
#include <sqlite3.h>
#include <utility>

namespace {

// A raise function that returns breaks its promise; the failure is still not lost.
[[noreturn]] void Raise(const TSQLiteRaise& RaiseFn, const QString& Message, const TSQLiteFault& Fault = {})
{
    // RaiseFn is expected to throw; when it returns, the Exception below still carries the
    // message.
    RaiseFn(Message, Fault);
    throw Exception(Message);
}

// What the engine's failure Code (extended), with the system's error SystemError behind it, was about.
TSQLiteFault FaultOf(int Code, int SystemError, const QString& Message)
{
    TSQLiteFault Fault;
    // The low byte of an extended code is its primary code, so every extended busy code counts as
    // Busy.
    Fault.Busy = (Code & 0xff) == SQLITE_BUSY;
    if ((Code & 0xff) == SQLITE_IOERR || (Code & 0xff) == SQLITE_CANTOPEN)
        Fault.Unreachable = SystemError != 0 ? qt_error_string(SystemError) : Message;
    return Fault;
}

QString WithContext(const QString& Context, const QString& Message)
{
    return Context.isEmpty() ? Message : Context + QStringLiteral(": ") + Message;
}

bool IsWordChar(QChar C)
{
    // Any non-ASCII character counts, so an identifier holding one stays a single word.
    return C.isLetterOrNumber() || C == u'_' || C == u'$' || C.unicode() >= 0x80;
}

// Where the quoted part that begins at From ends, after its closing Close (doubled, it stands for itself).
qsizetype QuotedEnd(const QString& Sql, qsizetype From, QChar Close)
{
    for (qsizetype I = From + 1; I < Sql.size(); ++I) {
        if (Sql[I] != Close)
            continue;
        // A doubled closing character stands for itself, as in 'it''s'; a bracketed name has no
        // such escape. An unclosed quote runs to the end of Sql.
        if (Close != u']' && I + 1 < Sql.size() && Sql[I + 1] == Close)
            ++I;
        else
            return I + 1;
    }
    return Sql.size();
}

} // namespace

QString QuoteIdentifier(const QString& Name)
{
    QString Inner = Name;
    // a"b becomes "a""b", so any text is read as one identifier.
    Inner.replace(u'"', QStringLiteral("\"\""));
    return u'"' + Inner + u'"';
}

bool SameName(QStringView A, QStringView B)
{
    if (A.size() != B.size())
        return false;
    // Only ASCII letters are folded; other characters must match exactly.
    const auto Fold = [](char16_t C) { return C >= u'A' && C <= u'Z' ? char16_t(C + (u'a' - u'A')) : C; };
    for (qsizetype I = 0; I < A.size(); ++I)
        if (Fold(A[I].unicode()) != Fold(B[I].unicode()))
            return false;
    return true;
}

bool HoldsKeyword(const QString& Sql, QStringView Word)
{
    const qsizetype N = Sql.size();
    for (qsizetype I = 0; I < N;) {
        const QChar C = Sql[I];
        const QChar Next = I + 1 < N ? Sql[I + 1] : QChar();
        // Quoted text and comments are skipped whole, so "SELECT 'delete'" does not hold the word
        // delete; an unclosed comment runs to the end.
        if (C == u'\'' || C == u'"' || C == u'`' || C == u'[') {
            I = QuotedEnd(Sql, I, C == u'[' ? QChar(u']') : C);
        } else if (C == u'-' && Next == u'-') {
            const qsizetype End = Sql.indexOf(u'\n', I);
            I = End < 0 ? N : End + 1;
        } else if (C == u'/' && Next == u'*') {
            const qsizetype End = Sql.indexOf(QLatin1String("*/"), I + 2);
            I = End < 0 ? N : End + 2;
        } else if (IsWordChar(C)) {
            const qsizetype Start = I;
            while (I < N && IsWordChar(Sql[I]))
                ++I;
            // Whole words only: in "x_delete" the word is x_delete, which does not match delete.
            if (SameName(QStringView(Sql).mid(Start, I - Start), Word))
                return true;
        } else {
            ++I;
        }
    }
    return false;
}

// ---- the connection

TSQLiteConnection::TSQLiteConnection(const QString& FileName, TOpenMode Mode, TSQLiteRaise RaiseFn,
                                     const QString& Context, bool Untrusted)
    : FRaise(RaiseFn)
{
    const int Access = Mode == omReadOnly ? SQLITE_OPEN_READONLY
                     : Mode == omReadWrite ? SQLITE_OPEN_READWRITE
                                           : SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE;
    // NOMUTEX leaves the engine without its own locking, so the connection must be used by one
    // thread at a time.
    const int Flags = Access | SQLITE_OPEN_NOMUTEX;
    if (sqlite3_open_v2(FileName.toUtf8().constData(), &FDb, Flags, nullptr) != SQLITE_OK) {
        // The engine can hand back a handle even when opening fails; a null handle means it could
        // not allocate one.
        const QString Message = FDb ? QString::fromUtf8(sqlite3_errmsg(FDb)) : QStringLiteral("out of memory");
        const TSQLiteFault Fault = FDb ? FaultOf(sqlite3_extended_errcode(FDb), sqlite3_system_errno(FDb), Message)
                                       : TSQLiteFault();
        // Message and fault are read before the close, which discards the handle and its error
        // state.
        sqlite3_close_v2(FDb);
        FDb = nullptr;
        Raise(FRaise, WithContext(Context, Message), Fault);
    }
    // Extended codes are needed by FaultOf to tell one failure from another.
    sqlite3_extended_result_codes(FDb, 1);
    // Runs before any statement, so no part of the schema is read before the settings hold.
    if (Untrusted)
        Defend();
}

namespace {

// A journal the engine would play back into the file: a rollback journal whose header is not cleared, or a log of
// writes ahead.
bool JournalLeft(const QString& FileName)
{
    QFile Journal(FileName + QStringLiteral("-journal"));
    char First = 0;
    // A zero first byte or an empty or missing file leaves the rollback journal with nothing to
    // play back.
    if (Journal.open(QIODevice::ReadOnly) && Journal.read(&First, 1) == 1 && First != 0)
        return true;
    return QFileInfo(FileName + QStringLiteral("-wal")).size() > 0;
}

} // namespace

bool TSQLiteConnection::PlayBackJournal(const QString& FileName)
{
    // True without opening when nothing is left to play back.
    if (!JournalLeft(FileName))
        return true;
    try {
        // The last connection to close also writes a log of writes ahead back into the file and removes it.
        const TSQLiteConnection Db(FileName, omReadWrite, [](const QString&, const TSQLiteFault&) {}, QString(), true);
        // Reading the schema makes the engine play back a rollback journal it finds.
        Db.ExecQuietly("SELECT count(*) FROM sqlite_schema");
    } catch (const std::exception&) {
        // A file that is no database has nothing of its own to play back.
    }
    // Checked after Db has closed at the end of its block, so the result reflects what closing
    // wrote back.
    return !JournalLeft(FileName);
}

// Set before the first statement reads the schema.
void TSQLiteConnection::Defend()
{
    // Triggers and views are turned off and the schema is not trusted, so statements run no SQL
    // the file's schema carries.
    const std::pair<int, int> Settings[] = {{SQLITE_DBCONFIG_DEFENSIVE, 1},
                                            {SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0},
                                            {SQLITE_DBCONFIG_ENABLE_TRIGGER, 0},
                                            {SQLITE_DBCONFIG_ENABLE_VIEW, 0}};
    for (const auto& [Option, Value] : Settings) {
        int Now = -1;
        // Each setting is read back; Now starts at -1 so an engine that answers nothing counts as
        // refusing, and the handle is closed before raising.
        if (sqlite3_db_config(FDb, Option, Value, &Now) != SQLITE_OK || Now != Value) {
            sqlite3_close_v2(FDb);
            FDb = nullptr;
            Raise(FRaise, QStringLiteral("The database engine cannot open a file in its defensive mode"));
        }
    }
}

TSQLiteConnection::~TSQLiteConnection()
{
    sqlite3_close_v2(FDb);
}

void TSQLiteConnection::SetBusyTimeout(int Milliseconds) const
{
    sqlite3_busy_timeout(FDb, Milliseconds);
}

// sqlite3_exec runs every statement in Sql in turn and stops at the first failure.
void TSQLiteConnection::Exec(const QString& Sql) const
{
    if (sqlite3_exec(FDb, Sql.toUtf8().constData(), nullptr, nullptr, nullptr) != SQLITE_OK)
        Fail();
}

void TSQLiteConnection::ExecQuietly(const char* Sql) const noexcept
{
    // The result is ignored.
    sqlite3_exec(FDb, Sql, nullptr, nullptr, nullptr);
}

qint64 TSQLiteConnection::LastInsertRowid() const
{
    return sqlite3_last_insert_rowid(FDb);
}

int TSQLiteConnection::Changes() const
{
    return sqlite3_changes(FDb);
}

TSQLiteFault TSQLiteConnection::Fault() const
{
    return FaultOf(sqlite3_extended_errcode(FDb), sqlite3_system_errno(FDb), QString::fromUtf8(sqlite3_errmsg(FDb)));
}

int TSQLiteConnection::MaxPathBytes()
{
    // The engine refuses a file whose full path leaves no room for the 8 bytes of "-journal" within its limit.
    const sqlite3_vfs* Vfs = sqlite3_vfs_find(nullptr);
    // With no default file system 512 is assumed, giving 504 bytes.
    return (Vfs ? Vfs->mxPathname : 512) - 8;
}

void TSQLiteConnection::Fail(const QString& Context) const
{
    // The message and fault come from the handle's most recent error.
    Raise(FRaise, WithContext(Context, QString::fromUtf8(sqlite3_errmsg(FDb))), Fault());
}

// ---- statements

TSQLiteStatement::TSQLiteStatement(const TSQLiteConnection& Db, const QString& Sql, TMode Mode) : FDb(Db)
{
    // Tail points into Utf8, which stays alive until the end of the constructor.
    const QByteArray Utf8 = Sql.toUtf8();
    const char* Tail = nullptr;
    if (sqlite3_prepare_v2(Db.FDb, Utf8.constData(), int(Utf8.size()), &FStmt, &Tail) != SQLITE_OK)
        Fail();
    // Text of only blanks or comments prepares without error but yields no statement.
    if (!FStmt)
        Refuse(QStringLiteral("The command text is empty"));
    if (Mode == smFirst)
        return;
    // Whatever follows the first statement must be blanks, comments or semicolons.
    sqlite3_stmt* Next = nullptr;
    // Next stays null when only blanks, comments or semicolons remain: "SELECT 1;" passes, "SELECT
    // 1; SELECT 2" is refused.
    const int Rc = Tail ? sqlite3_prepare_v2(Db.FDb, Tail, -1, &Next, nullptr) : SQLITE_OK;
    sqlite3_finalize(Next);
    if (Rc != SQLITE_OK || Next)
        Refuse(QStringLiteral("Only one statement can be run at a time"));
    // "DELETE FROM t" is refused here even though it prepared.
    if (Mode == smQuery && !ReadOnly())
        Refuse(QStringLiteral("Only a query that reads can be opened; run statements that change data with ExecSQL"));
}

TSQLiteStatement::~TSQLiteStatement()
{
    sqlite3_finalize(FStmt);
}

void TSQLiteStatement::Fail() const
{
    FDb.Fail();
}

void TSQLiteStatement::Refuse(const QString& Message)
{
    // Finalized here because a constructor that throws runs no destructor.
    sqlite3_finalize(FStmt);
    FStmt = nullptr;
    Raise(FDb.FRaise, Message);
}

bool TSQLiteStatement::ReadOnly() const
{
    return sqlite3_stmt_readonly(FStmt) != 0;
}

void TSQLiteStatement::Bind(int Index, const QVariant& Value)
{
    int Rc = SQLITE_OK;
    // Invalid and null values bind as NULL, true and false as 1 and 0, and any type not listed as
    // its text.
    if (!Value.isValid() || Value.isNull()) {
        Rc = sqlite3_bind_null(FStmt, Index);
    } else {
        switch (Value.typeId()) {
        case QMetaType::Bool:
            Rc = sqlite3_bind_int64(FStmt, Index, Value.toBool() ? 1 : 0);
            break;
        case QMetaType::Int: case QMetaType::UInt: case QMetaType::LongLong: case QMetaType::ULongLong:
        case QMetaType::Short: case QMetaType::UShort:
            Rc = sqlite3_bind_int64(FStmt, Index, Value.toLongLong());
            break;
        case QMetaType::Double: case QMetaType::Float:
            Rc = sqlite3_bind_double(FStmt, Index, Value.toDouble());
            break;
        case QMetaType::QByteArray: {
            const QByteArray B = Value.toByteArray();
            // SQLITE_TRANSIENT makes the engine copy B, a local that ends with this case.
            Rc = sqlite3_bind_blob64(FStmt, Index, B.constData(), sqlite3_uint64(B.size()), SQLITE_TRANSIENT);
            break;
        }
        default: {
            const QByteArray B = Value.toString().toUtf8();
            Rc = sqlite3_bind_text64(FStmt, Index, B.constData(), sqlite3_uint64(B.size()), SQLITE_TRANSIENT,
                                     SQLITE_UTF8);
            break;
        }
        }
    }
    if (Rc != SQLITE_OK)
        Fail();
}

void TSQLiteStatement::BindText(int Index, std::string_view Bytes)
{
    // An empty view may have no data pointer; "" keeps it an empty text, since a null pointer
    // would bind NULL.
    if (sqlite3_bind_text64(FStmt, Index, Bytes.data() ? Bytes.data() : "", sqlite3_uint64(Bytes.size()),
                            SQLITE_TRANSIENT, SQLITE_UTF8)
        != SQLITE_OK)
        Fail();
}

int TSQLiteStatement::ParameterCount() const
{
    return sqlite3_bind_parameter_count(FStmt);
}

QString TSQLiteStatement::ParameterName(int Index) const
{
    const char* Raw = sqlite3_bind_parameter_name(FStmt, Index);
    // Drops the prefix character, so ":name" gives "name"; a nameless "?" parameter gives an empty
    // string.
    return Raw ? QString::fromUtf8(Raw + 1) : QString();
}

void TSQLiteStatement::Reset()
{
    sqlite3_reset(FStmt);
    // Bindings are cleared too, so every run must bind its parameters again.
    sqlite3_clear_bindings(FStmt);
}

bool TSQLiteStatement::Step()
{
    const int Rc = sqlite3_step(FStmt);
    if (Rc == SQLITE_ROW)
        return true;
    if (Rc == SQLITE_DONE)
        return false;
    // Message and fault are taken before the reset, which readies the statement to run again.
    const QString Message = QString::fromUtf8(sqlite3_errmsg(FDb.FDb));
    const TSQLiteFault Fault = FDb.Fault();
    sqlite3_reset(FStmt);
    Raise(FDb.FRaise, Message, Fault);
}

int TSQLiteStatement::ColumnCount() const
{
    return sqlite3_column_count(FStmt);
}

QString TSQLiteStatement::ColumnName(int Column) const
{
    return QString::fromUtf8(sqlite3_column_name(FStmt, Column));
}

QString TSQLiteStatement::ColumnDeclType(int Column) const
{
    return QString::fromUtf8(sqlite3_column_decltype(FStmt, Column));
}

TSQLiteStatement::TValueType TSQLiteStatement::ColumnType(int Column) const
{
    switch (sqlite3_column_type(FStmt, Column)) {
    case SQLITE_INTEGER: return vtInteger;
    case SQLITE_FLOAT: return vtFloat;
    case SQLITE_TEXT: return vtText;
    case SQLITE_BLOB: return vtBlob;
    default: return vtNull;
    }
}

qint64 TSQLiteStatement::ColumnInt64(int Column) const
{
    return sqlite3_column_int64(FStmt, Column);
}

double TSQLiteStatement::ColumnDouble(int Column) const
{
    return sqlite3_column_double(FStmt, Column);
}

QString TSQLiteStatement::ColumnText(int Column) const
{
    const std::string_view Bytes = ColumnBytes(Column);
    // Utf8ToText keeps a leading byte order mark and turns malformed bytes into U+FFFD.
    return Utf8ToText(Bytes.data(), qsizetype(Bytes.size()));
}

std::string_view TSQLiteStatement::ColumnBytes(int Column) const
{
    // Asking for the bytes first and then their size is the order the engine documents for a stable pointer.
    const auto* Data = static_cast<const char*>(sqlite3_column_blob(FStmt, Column));
    const int Size = sqlite3_column_bytes(FStmt, Column);
    // A NULL or empty value gives an empty view.
    return Data && Size > 0 ? std::string_view(Data, std::size_t(Size)) : std::string_view();
}

TSQLiteStatement SchemaPragma(const TSQLiteConnection& Db, const char* Name, const QString& Object)
{
    return TSQLiteStatement(
        Db, QStringLiteral("PRAGMA main.%1(%2)").arg(QLatin1String(Name), QuoteIdentifier(Object)),
        TSQLiteStatement::smQuery);
}
