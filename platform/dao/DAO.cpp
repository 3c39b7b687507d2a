/*
 * Works out which engine keeps a file from its first bytes, then opens or compacts it through that
 * engine. It also holds the two process-wide settings for the Access reader helper, its path and
 * its timeout. OpenDatabase and CompactDatabase both start with DetectDatabaseKind, so a missing
 * or foreign file raises before any engine object is built.
 */
#include "platform/dao/DAO.h"

#include "platform/dao/AccessDatabase.h"
#include "platform/dao/SQLiteDatabase.h"
#include "platform/rtl/FileSystem.h"
#include "platform/rtl/SysUtils.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>

namespace DAO {

namespace {

const char ReaderName[] = "norvane-mdbread";

// A function-local static is built on first use, so the setting never depends on the order in
// which statics start up. Empty means not set, and AccessReaderPath then looks the helper up.
QString& ReaderPathSetting()
{
    static QString Path;
    return Path;
}

// Milliseconds, so the default of 30000 is 30 seconds.
int& ReadTimeoutSetting()
{
    // The structure of a large file reads in well under a second; a damaged one can keep libmdb busy for ever.
    static int Timeout = 30000;
    return Timeout;
}

// The password of a connect text: what follows ";pwd=", to the end, so that no character of it adds an option.
QString ConnectPassword(const QString& Connect)
{
    static const QString Key = QStringLiteral(";pwd=");
    // Example: "ODBC;PWD=a;b" finds ";PWD=" at 4 and returns mid(9), "a;b". A text without the key
    // gives an empty password.
    const qsizetype At = Connect.indexOf(Key, 0, Qt::CaseInsensitive);
    return At < 0 ? QString() : Connect.mid(At + Key.size());
}

} // namespace

void Database::RaiseClosed() const
{
    throw EDAOError(QStringLiteral("Object invalid or no longer set."));
}

DatabaseKind DetectDatabaseKind(const QString& FileName)
{
    const QFileInfo Info(FileName);
    // Only an error other than ENOENT is reported with its system text here; ENOENT falls through
    // so a missing file gets the "Could not find" message below.
    if (const int Missing = LookupError(QFile::encodeName(FileName)); Missing != 0 && Missing != ENOENT)
        throw EDAOError(QStringLiteral("Cannot reach the file \"%1\": %2").arg(FileName, SystemErrorText(Missing)));
    if (!Info.exists() || Info.isDir())
        throw EDAOError(QStringLiteral("Could not find file \"%1\".").arg(FileName));
    QFile F(FileName);
    if (!F.open(QIODevice::ReadOnly))
        throw EDAOError(QStringLiteral("Cannot open \"%1\": %2").arg(FileName, F.errorString()));
    // A file shorter than 32 bytes yields fewer bytes, matches neither signature and ends in the
    // error below. The SQLite literal is 16 bytes long, its trailing NUL included.
    const QByteArray Head = F.read(32);
    if (Head.startsWith(QByteArrayLiteral("SQLite format 3\0")))
        return DatabaseKind::SQLite;
    // Bytes 4 to 18 hold the 15-character engine signature of an Access file.
    const QByteArray Signature = Head.mid(4, 15);
    if (Signature == "Standard Jet DB" || Signature == "Standard ACE DB")
        return DatabaseKind::Access;
    throw EDAOError(QStringLiteral("\"%1\" is not a database: it is neither a SQLite nor an Access file.").arg(FileName));
}

DatabasePtr DBEngine::OpenDatabase(const QString& Name, bool Exclusive, bool ReadOnly, const QString& Connect)
{
    // Exclusive and ReadOnly apply to SQLite only; an Access file is always opened read-only.
    if (DetectDatabaseKind(Name) == DatabaseKind::SQLite)
        return std::make_shared<SQLiteDatabase>(Name, Exclusive, ReadOnly);
    return std::make_shared<AccessDatabase>(Name, ConnectPassword(Connect));
}

void DBEngine::CompactDatabase(const QString& SrcName, const QString& DstName, const QString&, int, const QString&)
{
    // The Access source is refused before the destination is looked at, so nothing is created.
    if (DetectDatabaseKind(SrcName) == DatabaseKind::Access)
        RaiseAccessReadOnly(SrcName);
    const QFileInfo Dst(DstName);
    // An existing empty file is accepted as the destination; a directory or a non-empty file is
    // refused.
    if (Dst.exists() && (Dst.isDir() || Dst.size() > 0))
        throw EDAOError(QStringLiteral("Database \"%1\" already exists.").arg(DstName));
    SQLiteDatabase::Compact(SrcName, DstName);
}

void SetAccessReaderPath(const QString& Path)
{
    ReaderPathSetting() = Path;
}

QString AccessReaderPath()
{
    // An explicit setting wins; otherwise the helper is looked up by name, with the build-time
    // location added when the build defines one.
    if (!ReaderPathSetting().isEmpty())
        return ReaderPathSetting();
#ifdef NORVANE_MDBREAD_BUILT
    return HelperProgramPath(QLatin1String(ReaderName), QStringLiteral(NORVANE_MDBREAD_BUILT));
#else
    return HelperProgramPath(QLatin1String(ReaderName));
#endif
}

void SetAccessReadTimeout(int Milliseconds)
{
    ReadTimeoutSetting() = Milliseconds;
}

int AccessReadTimeout()
{
    return ReadTimeoutSetting();
}

} // namespace DAO
