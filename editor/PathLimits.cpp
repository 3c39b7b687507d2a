/*
 * Checks, before anything is made or opened, that each planned file fits the limits of names and
 * paths. Problem handles one TPlannedFile: it finds the nearest folder that exists, asks that
 * folder's limits, then checks each folder still to be made and finally the file's name with the
 * longest suffix added. After that it checks the whole path against the engine's limit or the
 * system's. PathLimitProblem returns the first message found, and the suffix lists give the names
 * made beside a file.
 */
#include "editor/PathLimits.h"

#include "editor/InstanceLock.h"
#include "platform/rtl/FileSystem.h"
#include "platform/sqlite/SQLite.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <climits>

namespace {

// The limits are in bytes of the encoded name, not in characters: in UTF-8 "é" counts as 2 bytes.
qsizetype Bytes(const QString& Text)
{
    return QFile::encodeName(Text).size();
}

QString Number(qint64 Value)
{
    return QString::number(Value);
}

// The nearest folder on the way to Folder that is there (Folder itself when it is).
QString ExistingFolder(QString Folder)
{
    // Stopping at the root ends the climb even when no folder on the way exists.
    while (!QFileInfo(Folder).isDir() && !QDir(Folder).isRoot())
        Folder = QFileInfo(Folder).absolutePath();
    return Folder;
}

QString LongestSuffix(const QStringList& Suffixes)
{
    // Ties keep the earlier suffix. An empty list gives an empty suffix, so only the bare name is
    // checked.
    QString Longest;
    for (const QString& Suffix : Suffixes)
        if (Bytes(Suffix) > Bytes(Longest))
            Longest = Suffix;
    return Longest;
}

QString NameProblem(const QString& Name, const QString& Suffix, const QString& Folder, long Limit)
{
    if (Bytes(Name) > Limit)
        return QStringLiteral("The name \"%1\" is %2 bytes long; the file system of the folder \"%3\" allows names of "
                              "at most %4 bytes. Choose a shorter name.")
            .arg(Name, Number(Bytes(Name)), Folder, Number(Limit));
    // This runs only once the bare name fits, so the suggested length is positive: with a limit of
    // 255 and "-journal" (8 bytes), it asks for at most 247.
    if (Bytes(Name + Suffix) > Limit)
        return QStringLiteral("The name \"%1\" is too long: beside the file the program makes files named up to "
                              "\"%2\" (%3 bytes), and the file system of the folder \"%4\" allows names of at most %5 "
                              "bytes. Choose a name of at most %6 bytes.")
            .arg(Name, Name + Suffix, Number(Bytes(Name + Suffix)), Folder, Number(Limit), Number(Limit - Bytes(Suffix)));
    return QString();
}

QString Problem(const TPlannedFile& File)
{
    const QString Path = QDir::cleanPath(QFileInfo(File.Path).absoluteFilePath());
    const QString Existing = ExistingFolder(QFileInfo(Path).absolutePath());
    // The limits are asked of the folder that exists, because a folder still to be made cannot be
    // asked.
    const long NameLimit = NameMaxOf(QFile::encodeName(Existing), NAME_MAX);
    // What is still to be made below the folder that is there: folders, then the file.
    const QStringList Made = QDir(Existing).relativeFilePath(Path).split(u'/');
    const QString Suffix = LongestSuffix(File.Suffixes);
    for (qsizetype I = 0; I < Made.size(); ++I) {
        const bool IsFile = I + 1 == Made.size();
        // Names the folder that will hold Made[I]: for I = 0 that is Existing itself.
        const QString Folder = QDir::cleanPath(Existing + u'/' + QStringList(Made.mid(0, I)).join(u'/'));
        if (const QString Text = NameProblem(Made[I], IsFile ? Suffix : QString(), Folder, NameLimit); !Text.isEmpty())
            return Text;
    }
    // The engine resolves the links on the way.
    const QString Full = QDir::cleanPath(QFileInfo(Existing).canonicalFilePath() + u'/' + Made.join(u'/'));
    if (File.Engine && Bytes(Full) > TSQLiteConnection::MaxPathBytes())
        return QStringLiteral("The path \"%1\" is %2 bytes long; the database engine opens files whose path is at most "
                              "%3 bytes long. Choose a shorter name or a folder with a shorter path.")
            .arg(Full, Number(Bytes(Full)), Number(TSQLiteConnection::MaxPathBytes()));
    // PATH_MAX counts the closing null byte, so a path holds one byte fewer.
    const long PathLimit = PathMaxOf(QFile::encodeName(Existing), PATH_MAX - 1);
    if (Bytes(Full + Suffix) > PathLimit)
        return QStringLiteral("The path \"%1\" is too long: the files made there take paths of up to %2 bytes, and the "
                              "system allows paths of at most %3 bytes. Choose a shorter name or a folder with a "
                              "shorter path.")
            .arg(Full, Number(Bytes(Full + Suffix)), Number(PathLimit));
    return QString();
}

} // namespace

QString CopySuffix()
{
    // A whole copy (and a lock being made or set aside) is written under its name followed by a dot and characters
    // of its own, then renamed.
    return u'.' + QString(TemporarySuffixLength - 1, u'X');
}

QStringList EngineFileSuffixes()
{
    return {QStringLiteral("-journal"), QStringLiteral("-wal"), QStringLiteral("-shm")};
}

QStringList ProjectFileSuffixes()
{
    return EngineFileSuffixes()
        + QStringList {TInstanceLock::Suffix, TInstanceLock::Suffix + CopySuffix(), CopySuffix()};
}

QString PathLimitProblem(const std::vector<TPlannedFile>& Files)
{
    // Files after the first one refused are not checked.
    for (const TPlannedFile& File : Files)
        if (const QString Text = Problem(File); !Text.isEmpty())
            return Text;
    return QString();
}
