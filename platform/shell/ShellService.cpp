/*
 * Routes every desktop request through one replaceable service: ShellService gives the installed
 * one or a shared desktop one, and SetShellService swaps it. The desktop service checks targets
 * with ClassifyShellTarget before QDesktopServices sees them, starts programs detached, and prints
 * through CUPS' lp and lpstat via RunPrinterTool, which turns any failure into an Exception. The
 * recording service logs requests and installs itself for its lifetime.
 */
#include "platform/shell/ShellService.h"

#include "platform/rtl/SysUtils.h"

#include <QDesktopServices>
#include <QFile>
#include <QFileInfo>
#include <QMimeDatabase>
#include <QProcess>
#include <QRegularExpression>
#include <QUrl>

namespace {

// The service SetShellService installed; null means the desktop service.
TShellService* GInstalled = nullptr;

// Runs one of CUPS' tools with an argument vector and gives its standard output; raises when it fails.
QString RunPrinterTool(const QString& Program, const QStringList& Arguments)
{
    QProcess P;
    P.start(Program, Arguments);
    // Fails when the tool runs past ten seconds, crashes or exits non-zero; the detail is its
    // standard error, or a note that it never started.
    if (!P.waitForFinished(10000) || P.exitStatus() != QProcess::NormalExit || P.exitCode() != 0) {
        const QString Detail = P.error() == QProcess::FailedToStart
            ? QStringLiteral("it could not be started")
            : QString::fromLocal8Bit(P.readAllStandardError()).trimmed();
        throw Exception(QStringLiteral("The printer system failed (%1: %2).").arg(Program, Detail));
    }
    return QString::fromLocal8Bit(P.readAllStandardOutput());
}

} // namespace

TShellService& ShellService()
{
    // Built on first use and shared by every caller while nothing is installed.
    static TDesktopShellService Desktop;
    return GInstalled ? *GInstalled : Desktop;
}

TShellService* SetShellService(TShellService* Service)
{
    // Returning the replaced service lets the caller restore it; recorders restore correctly only
    // when they end in the reverse order of their creation.
    TShellService* Previous = GInstalled;
    GInstalled = Service;
    return Previous;
}

bool IsProgramFile(const QString& Path)
{
    const QFileInfo Info(Path);
    if (Info.isDir())
        return false;
    static const char* const ProgramTypes[] = {
        "application/x-executable", "application/x-pie-executable", "application/x-sharedlib",
        "application/x-desktop", "application/x-shellscript", "application/x-ms-dos-executable",
        "application/x-msdownload", "application/vnd.microsoft.portable-executable", "application/x-msi",
        "application/x-ms-shortcut", "application/x-bat", "application/x-java-archive", "application/x-perl",
        "text/x-python", "application/x-ruby", "application/x-appimage", "application/x-elf",
    };
    // inherits matches derived types too, so a type based on one of these counts as a program.
    const QMimeType Type = QMimeDatabase().mimeTypeForFile(Info);
    for (const char* Name : ProgramTypes)
        if (Type.inherits(QString::fromLatin1(Name)))
            return true;
    // A file the system may run: a script with an interpreter line, or a binary that no document type claims.
    if (Info.isFile() && Info.isExecutable()) {
        QFile F(Path);
        // An executable file counts when it starts with an interpreter line, or when its type is
        // the generic default one; a non-executable file of no listed type is a document.
        if (F.open(QIODevice::ReadOnly) && F.read(2) == "#!")
            return true;
        return Type.isDefault();
    }
    return false;
}

TShellTargetKind ClassifyShellTarget(const QString& Target)
{
    if (Target.trimmed().isEmpty())
        return TShellTargetKind::Refused;
    // A scheme has at least two letters: "c:\x" is a Windows path, not a URL.
    static const QRegularExpression SchemeRe(QStringLiteral("^([A-Za-z][A-Za-z0-9+.-]+):"));
    const QRegularExpressionMatch M = SchemeRe.match(Target);
    if (!M.hasMatch())
        return TShellTargetKind::LocalPath;
    const QString Scheme = M.captured(1).toLower();
    if (Scheme == QLatin1String("http") || Scheme == QLatin1String("https") || Scheme == QLatin1String("mailto")
        || Scheme == QLatin1String("file"))
        return TShellTargetKind::Url;
    return TShellTargetKind::Refused;
}

bool TDesktopShellService::OpenDocument(const QString& Target)
{
    switch (ClassifyShellTarget(Target)) {
    case TShellTargetKind::LocalPath:
        // fromLocalFile keeps characters such as # or ? part of the file name instead of URL
        // parts.
        return QDesktopServices::openUrl(QUrl::fromLocalFile(Target));
    case TShellTargetKind::Url:
        return QDesktopServices::openUrl(QUrl(Target, QUrl::TolerantMode));
    case TShellTargetKind::Refused:
        break;
    }
    return false;
}

bool TDesktopShellService::StartProgram(const QString& Program, const QStringList& Arguments,
                                        const QString& WorkingDir)
{
    // The argument list goes straight to the program, so no shell interprets it.
    return QProcess::startDetached(Program, Arguments, WorkingDir);
}

bool TDesktopShellService::PrintFile(const QString& FileName)
{
    try {
        QStringList Arguments;
        if (!FPrinter.isEmpty())
            Arguments << QStringLiteral("-d") << FPrinter;
        // "--" ends lp's options, so a file name beginning with "-" is printed, not read as an
        // option.
        RunPrinterTool(QStringLiteral("lp"), Arguments << QStringLiteral("--") << FileName);
        return true;
    } catch (const Exception&) {
        // Any printer-system failure becomes false instead of an exception.
        return false;
    }
}

QString TDesktopShellService::DefaultPrinter()
{
    if (!FPrinter.isEmpty())
        return FPrinter;
    // "system default destination: NAME", or "no system default destination".
    const QString Out = RunPrinterTool(QStringLiteral("lpstat"), {QStringLiteral("-d")});
    const int Colon = Out.indexOf(QLatin1Char(':'));
    // "no system default destination" has no colon and gives an empty name.
    return Colon < 0 ? QString() : Out.mid(Colon + 1).trimmed();
}

void TDesktopShellService::SetDefaultPrinter(const QString& Name)
{
    // Only a printer the printer system knows; the choice stays inside this program.
    if (!Name.isEmpty())
        RunPrinterTool(QStringLiteral("lpstat"), {QStringLiteral("-p"), Name});
    // Reached only when lpstat knows the printer, so an unknown name raises and keeps the earlier
    // choice; an empty name goes back to the system's default unasked.
    FPrinter = Name;
}

TRecordingShellService::TRecordingShellService()
    : FPrevious(SetShellService(this))
{
}

TRecordingShellService::~TRecordingShellService()
{
    SetShellService(FPrevious);
}

bool TRecordingShellService::OpenDocument(const QString& Target)
{
    FRequests.push_back({saOpen, Target, {}, {}});
    // Every target is recorded, refused ones too, but a refused one reports false as the desktop
    // service would.
    return FSucceeds && ClassifyShellTarget(Target) != TShellTargetKind::Refused;
}

bool TRecordingShellService::StartProgram(const QString& Program, const QStringList& Arguments,
                                          const QString& WorkingDir)
{
    FRequests.push_back({saStart, Program, Arguments, WorkingDir});
    return FSucceeds;
}

bool TRecordingShellService::PrintFile(const QString& FileName)
{
    FRequests.push_back({saPrint, FileName, {}, {}});
    return FSucceeds;
}

QString TRecordingShellService::DefaultPrinter()
{
    if (!FSucceeds)
        throw Exception(QStringLiteral("The printer system failed."));
    return FPrinter;
}

void TRecordingShellService::SetDefaultPrinter(const QString& Name)
{
    // Recorded before the failure check, so failed attempts appear in Requests too.
    FRequests.push_back({saSetPrinter, Name, {}, {}});
    if (!FSucceeds)
        throw Exception(QStringLiteral("The printer system failed."));
    FPrinter = Name;
}
