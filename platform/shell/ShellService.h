#pragma once
// The one way the library hands something to the desktop: open a document, folder or URL, start a program,
// print a file, read or change the default printer. Tests install a recording service instead of the real one.

#include <QString>
#include <QStringList>
#include <vector>

class TShellService {
public:
    virtual ~TShellService() = default;

    // A local file or folder goes to the desktop's default application; a URL only when it is http, https,
    // mailto or file. Anything else is refused. False when nothing could be opened.
    virtual bool OpenDocument(const QString& Target) = 0;
    // Starts Program with its arguments as given (no shell in between) and does not wait for it.
    virtual bool StartProgram(const QString& Program, const QStringList& Arguments, const QString& WorkingDir) = 0;
    // Sends the file to the default printer.
    virtual bool PrintFile(const QString& FileName) = 0;
    // The default printer is the program's own: the printer PrintFile prints to, the system's default until the
    // program chooses another; other programs' default never changes. Both raise an Exception when the printer
    // system cannot be asked or has no such printer.
    virtual QString DefaultPrinter() = 0;
    virtual void SetDefaultPrinter(const QString& Name) = 0;
};

// The service in use: the installed one, else the desktop's.
TShellService& ShellService();
// Installs Service (nullptr: the desktop's again) and returns the one it replaces.
TShellService* SetShellService(TShellService* Service);

// Whether the local file Path is a program or a launcher (an executable, a script, a desktop entry) rather
// than a document: a value taken from data must never be handed to the desktop as one.
bool IsProgramFile(const QString& Path);

// How OpenDocument reads its target: a URL with one of the allowed schemes, a local path, or neither.
enum class TShellTargetKind { LocalPath, Url, Refused };
TShellTargetKind ClassifyShellTarget(const QString& Target);

// The desktop's service: QDesktopServices, detached processes and CUPS' command-line tools.
class TDesktopShellService : public TShellService {
public:
    bool OpenDocument(const QString& Target) override;
    bool StartProgram(const QString& Program, const QStringList& Arguments, const QString& WorkingDir) override;
    bool PrintFile(const QString& FileName) override;
    QString DefaultPrinter() override;
    void SetDefaultPrinter(const QString& Name) override;

private:
    QString FPrinter; // chosen by the program; empty: the system's default
};

// For tests: records every request, performs none, and installs itself for its lifetime.
class TRecordingShellService : public TShellService {
public:
    enum TAction { saOpen, saStart, saPrint, saSetPrinter };
    struct TRequest {
        TAction Action;
        QString Target;
        QStringList Arguments;
        QString WorkingDir;
    };

    TRecordingShellService();
    ~TRecordingShellService() override;

    bool OpenDocument(const QString& Target) override;
    bool StartProgram(const QString& Program, const QStringList& Arguments, const QString& WorkingDir) override;
    bool PrintFile(const QString& FileName) override;
    QString DefaultPrinter() override;
    void SetDefaultPrinter(const QString& Name) override;

    const std::vector<TRequest>& Requests() const { return FRequests; }
    // What the recorded actions report: success unless told otherwise.
    void SetSucceeds(bool Value) { FSucceeds = Value; }
    // The printer the service reports; SetDefaultPrinter changes it.
    void SetPrinter(const QString& Name) { FPrinter = Name; }

private:
    std::vector<TRequest> FRequests;
    QString FPrinter;
    bool FSucceeds = true;
    TShellService* FPrevious = nullptr;
};
