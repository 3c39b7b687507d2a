#include "platform/dao/AccessDatabase.h"

#include "platform/dao/DaoSchemaCodec.h"
#include "platform/jet/AccessHeader.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryFile>

namespace DAO {

namespace {

// The reader's exit code when it knows why the file cannot be read and says so on its standard output.
constexpr int ReaderReportedError = 2;

QString Unreadable(const QString& FileName)
{
    return QStringLiteral("Cannot read \"%1\": the file is damaged or not a readable Access database.")
        .arg(FileName);
}

[[noreturn]] void RaiseDAOError(const QString& Message)
{
    throw EDAOError(Message);
}

// Failure: the reader's own explanation where it gives one, else Failure.
Schema ReadWithHelper(const QString& FileName, const QString& Failure)
{
    const QString Reader = AccessReaderPath();
    if (!QFileInfo(Reader).isExecutable())
        throw EDAOError(QStringLiteral("Cannot read \"%1\": the Access reader \"%2\" is missing.").arg(FileName, Reader));
    // The reader writes into a file of its own that is read here in place: a pipe would copy the structure of a
    // large database twice more on its way in.
    QTemporaryFile Output(QDir::tempPath() + QStringLiteral("/norvane-mdbread-XXXXXX"));
    if (!Output.open())
        throw EDAOError(QStringLiteral("Cannot read \"%1\": no temporary file for the Access reader: %2")
                            .arg(FileName, Output.errorString()));
    QProcess P;
    P.setStandardInputFile(QProcess::nullDevice());
    P.setStandardOutputFile(Output.fileName());
    // libmdb complains on standard error, on a damaged file without end: the exit code says what happened.
    P.setStandardErrorFile(QProcess::nullDevice());
    P.start(Reader, {QFileInfo(FileName).absoluteFilePath()});
    if (!P.waitForStarted())
        throw EDAOError(QStringLiteral("Cannot read \"%1\": the Access reader did not start.").arg(FileName));
    if (!P.waitForFinished(AccessReadTimeout())) {
        P.kill();
        P.waitForFinished();
        throw EDAOError(QStringLiteral("Cannot read \"%1\": reading the file did not finish.").arg(FileName));
    }
    const qint64 Size = Output.size();
    const uchar* Mapped = Size > 0 ? Output.map(0, Size) : nullptr;
    const QByteArray Out = Mapped ? QByteArray::fromRawData(reinterpret_cast<const char*>(Mapped), Size)
                                  : QByteArray();
    if (P.exitStatus() == QProcess::NormalExit && P.exitCode() == ReaderReportedError && !Out.isEmpty())
        throw EDAOError(QString::fromUtf8(Out).trimmed());
    if (P.exitStatus() != QProcess::NormalExit || P.exitCode() != 0 || (Size > 0 && !Mapped))
        throw EDAOError(Failure);
    try {
        return DecodeSchema(Out);
    } catch (const EDAOError&) {
        throw EDAOError(Failure);
    }
}

Schema ReadProtected(const QString& FileName, const QString& Password)
{
    const AccessHeader Header = ReadAccessHeader(FileName, RaiseDAOError);
    CheckAccessProtection(Header, FileName, Password, RaiseDAOError);
    // Older files whose pages are encrypted are read with the key of the header; when that fails, the encryption
    // is the likelier reason.
    return ReadWithHelper(FileName, Header.EncodingKey != 0 ? AccessEncryptedMessage(FileName) : Unreadable(FileName));
}

} // namespace

void RaiseAccessReadOnly(const QString& FileName)
{
    throw EDAOError(QStringLiteral("\"%1\" is an Access database: Access files are only read here, "
                                   "they cannot be changed or compacted.").arg(FileName));
}

AccessDatabase::AccessDatabase(const QString& FileName, const QString& Password)
    : Database(FileName), FSchema(ReadProtected(FileName, Password))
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
