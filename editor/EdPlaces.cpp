/*
 * Chooses where files go from one write probe, made when the object is constructed. While the
 * program folder can be written, settings and output stay there. Otherwise settings go to the
 * user's configuration location and output goes below the documents folder, in a folder named
 * after the application.
 */
#include "editor/EdPlaces.h"

#include "base/vtool.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryFile>

bool CanWriteInFolder(const QString& Folder)
{
    QTemporaryFile Probe(QDir(Folder).filePath(QStringLiteral(".write-test-XXXXXX")));
    // QTemporaryFile removes its file when Probe is destroyed, so a successful check leaves
    // nothing behind.
    return Probe.open();
}

bool IsInFolder(const QString& FileName, const QString& Folder)
{
    const QString Dir = QFileInfo(Folder).canonicalFilePath();
    const QString File = QFileInfo(FileName).canonicalFilePath();
    // canonicalFilePath is empty for a missing path, so a missing folder or file never matches;
    // the trailing separator keeps /a/bc from counting as inside /a/b.
    return !Dir.isEmpty() && File.startsWith(AddBackslash(Dir));
}

TEdPlaces::TEdPlaces(const QString& ProgramFolder)
    : FProgramFolder(AddBackslash(ProgramFolder)), FWritable(CanWriteInFolder(ProgramFolder))
{
}

QString TEdPlaces::SettingsFile(const QString& ProgramFile) const
{
    if (FWritable)
        return ProgramFile;
    return AddBackslash(QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation))
        + QFileInfo(ProgramFile).fileName();
}

QString TEdPlaces::OutputBase() const
{
    if (FWritable)
        return FProgramFolder;
    return AddBackslash(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation))
        + AddBackslash(QCoreApplication::applicationName());
}

QString TEdPlaces::OutputFolder(const QString& Typed) const
{
    // E.g. "out" with an unwritable program folder gives the documents folder, then the
    // application name, then out/.
    return AddBackslash(QDir::isAbsolutePath(Typed) ? Typed : OutputBase() + Typed);
}
