/*
 * Recognises Access and SQLite files by their header bytes, and runs SQL against an Access file
 * through a separate helper program. The file's header and protection are checked first. The
 * helper then receives the file path as its argument and the SQL on standard input, and returns a
 * QDataStream holding the column list, a row count and each row as a string list. Every failure,
 * from a missing helper to a timeout, an exit status or an unreadable result, is raised as
 * EDatabaseError.
 */
#include "platform/db/AccessQuery.h"

#include "platform/db/DBTypes.h"
#include "platform/jet/AccessHeader.h"
#include "platform/rtl/SysUtils.h"

#include <QDataStream>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

namespace {

// The helper's exit code for an error it describes itself on standard output.
constexpr int kReportedError = 2;
// Limit in milliseconds for one query, 60 seconds.
constexpr int kQueryTimeoutMs = 60000;
const char* const kProgramName = "norvane-mdbquery";

QByteArray FileHead(const QString& FileName, int Bytes)
{
    QFile f(FileName);
    // An unreadable file gives an empty head, so the file checks answer false instead of raising.
    if (!f.open(QIODevice::ReadOnly))
        return QByteArray();
    return f.read(Bytes);
}

QString QueryProgram()
{
#ifdef NORVANE_MDBQUERY_BUILT
    return HelperProgramPath(QLatin1String(kProgramName), QStringLiteral(NORVANE_MDBQUERY_BUILT));
#else
    return HelperProgramPath(QLatin1String(kProgramName));
#endif
}

TAccessResult Decode(const QByteArray& Bytes, const QString& FileName)
{
    TAccessResult result;
    QDataStream s(Bytes);
    qint64 count = 0;
    s >> result.Columns >> count;
    // Reading stops at the first stream error, and any error, including in the column list or
    // count, raises below.
    for (qint64 i = 0; i < count && s.status() == QDataStream::Ok; ++i) {
        QStringList row;
        s >> row;
        result.Rows.push_back(row);
    }
    if (s.status() != QDataStream::Ok)
        throw EDatabaseError(QStringLiteral("Cannot read \"%1\": the Access query gave no readable result").arg(FileName));
    return result;
}

[[noreturn]] void RaiseAccessError(const QString& Message)
{
    throw EDatabaseError(Message);
}

AccessHeader CheckedHeader(const QString& FileName, const QString& Password)
{
    if (!IsAccessFile(FileName))
        throw EDatabaseError(QStringLiteral("\"%1\" is not an Access database").arg(FileName));
    const AccessHeader header = ReadAccessHeader(FileName, RaiseAccessError);
    CheckAccessProtection(header, FileName, Password, RaiseAccessError);
    return header;
}

}  // namespace

bool IsAccessFile(const QString& FileName)
{
    QByteArray head = FileHead(FileName, 20);
    // The signature text sits at byte offset 4 and is 15 bytes long.
    return head.mid(4, 15) == "Standard Jet DB" || head.mid(4, 15) == "Standard ACE DB";
}

bool IsSQLiteFile(const QString& FileName)
{
    // The signature is the first 16 bytes, including its trailing NUL.
    return FileHead(FileName, 16) == QByteArray("SQLite format 3\0", 16);
}

void CheckAccessFile(const QString& FileName, const QString& Password)
{
    CheckedHeader(FileName, Password);
}

TAccessResult RunAccessQuery(const QString& FileName, const QString& Sql, const QString& Password)
{
    // The header and password are checked before the helper is started.
    const AccessHeader header = CheckedHeader(FileName, Password);
    const QString program = QueryProgram();
    if (!QFileInfo(program).isExecutable())
        throw EDatabaseError(QStringLiteral("Cannot query \"%1\": the Access query program \"%2\" is missing").arg(FileName, program));
    QProcess p;
    p.setProcessChannelMode(QProcess::SeparateChannels);
    p.start(program, {QFileInfo(FileName).absoluteFilePath()});
    if (!p.waitForStarted())
        throw EDatabaseError(QStringLiteral("Cannot query \"%1\": the Access query program did not start").arg(FileName));
    p.write(Sql.toUtf8());
    // Closing standard input tells the helper the SQL is complete.
    p.closeWriteChannel();
    if (!p.waitForFinished(kQueryTimeoutMs)) {
        // A query past the time limit is killed and reaped before raising.
        p.kill();
        p.waitForFinished();
        throw EDatabaseError(QStringLiteral("Cannot query \"%1\": the query did not finish").arg(FileName));
    }
    const QByteArray out = p.readAllStandardOutput();
    p.readAllStandardError();  // libmdbsql's own complaints; the exit code says what happened
    // Exit code 2 with output makes the helper's message the error text, followed by the file
    // name.
    if (p.exitStatus() == QProcess::NormalExit && p.exitCode() == kReportedError && !out.isEmpty())
        throw EDatabaseError(QStringLiteral("%1 (\"%2\")").arg(QString::fromUtf8(out).trimmed(), FileName));
    if (p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
        // Older files whose pages are encrypted are read with the key of the header; when that fails, the
        // encryption is the likelier reason.
        if (header.EncodingKey != 0)
            throw EDatabaseError(AccessEncryptedMessage(FileName));
        throw EDatabaseError(
            QStringLiteral("Cannot read \"%1\": the file is damaged or not a readable Access database").arg(FileName));
    }
    return Decode(out, FileName);
}
