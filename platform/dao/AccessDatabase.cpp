#include "platform/dao/AccessDatabase.h"

#include "platform/dao/DaoSchemaCodec.h"

#include <QFileInfo>
#include <QProcess>

namespace DAO {

namespace {

// The reader's exit code when it explains the failure itself, on its standard output.
constexpr int ReaderReportedError = 2;

QString Unreadable(const QString& FileName)
{
    return QStringLiteral("Cannot read '%1': the file is damaged or not a readable Access database.")
        .arg(FileName);
}

Schema ReadWithHelper(const QString& FileName)
{
    const QString Reader = AccessReaderPath();
    if (!QFileInfo(Reader).isExecutable())
        throw EDAOError(QStringLiteral("Cannot read '%1': the Access reader '%2' is missing.").arg(FileName, Reader));
    QProcess P;
    P.setStandardInputFile(QProcess::nullDevice());
    // libmdb complains on standard error, on a damaged file without end: the exit code says what happened.
    P.setStandardErrorFile(QProcess::nullDevice());
    P.start(Reader, {QFileInfo(FileName).absoluteFilePath()});
    if (!P.waitForStarted())
        throw EDAOError(QStringLiteral("Cannot read '%1': the Access reader did not start.").arg(FileName));
    if (!P.waitForFinished(AccessReadTimeout())) {
        P.kill();
        P.waitForFinished();
        throw EDAOError(QStringLiteral("Cannot read '%1': reading the file did not finish.").arg(FileName));
    }
    const QByteArray Out = P.readAllStandardOutput();
    if (P.exitStatus() == QProcess::NormalExit && P.exitCode() == ReaderReportedError && !Out.isEmpty())
        throw EDAOError(QString::fromUtf8(Out).trimmed());
    if (P.exitStatus() != QProcess::NormalExit || P.exitCode() != 0)
        throw EDAOError(Unreadable(FileName));
    try {
        return DecodeSchema(Out);
    } catch (const EDAOError&) {
        throw EDAOError(Unreadable(FileName));
    }
}

} // namespace

void RaiseAccessReadOnly(const QString& FileName)
{
    throw EDAOError(QStringLiteral("'%1' is an Access database: Access files are only read here, "
                                   "they cannot be changed or compacted.").arg(FileName));
}

AccessDatabase::AccessDatabase(const QString& FileName)
    : Database(FileName), FSchema(ReadWithHelper(FileName))
{
}

void AccessDatabase::Execute(const QString&, int)
{
    if (!FOpen)
        RaiseClosed();
    RaiseAccessReadOnly(Name());
}

void AccessDatabase::Close()
{
    FOpen = false;
}

const Schema& AccessDatabase::Structure()
{
    if (!FOpen)
        RaiseClosed();
    return FSchema;
}

} // namespace DAO
