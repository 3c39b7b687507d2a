/*
 * Replaces the dialog service for as long as the object lives. Every dialog request goes to
 * FailBench, which names the kind of dialog and what it says, then ends the process, so none of
 * these methods returns.
 */
#include "BenchDialogService.h"

#include "platform/vcl/Forms.h"

#include <cstdio>
#include <cstdlib>

namespace {

const char* KindName(TMsgDlgType Type)
{
    switch (Type) {
    case mtWarning: return "warning";
    case mtError: return "error";
    case mtInformation: return "information";
    case mtConfirmation: return "question";
    case mtCustom: break;
    }
    // mtCustom, and any value without a case, reads as a plain message.
    return "message";
}

// Prints "<What>: <Text>" as the reason the benchmark fails and ends the process with exit code 1.
[[noreturn]] void FailBench(const QString& What, const QString& Text)
{
    // Standard output is flushed first so that the results printed so far appear before the
    // failure.
    std::fflush(stdout);
    std::fprintf(stderr, "%s: %s\n", qPrintable(What), qPrintable(Text));
    std::fflush(stderr);
    // The work that showed the dialog is half done: its destructors may not run safely from here.
    std::_Exit(1);
}

} // namespace

// SetDialogService hands back the service it replaces, which the destructor puts back.
TBenchDialogService::TBenchDialogService() : FPrevious(SetDialogService(this)) {}

TBenchDialogService::~TBenchDialogService()
{
    SetDialogService(FPrevious);
}

TModalResult TBenchDialogService::MessageDlg(const TMessageRequest& Request)
{
    // Caption and text are joined as "Caption: Text", or the text stands alone when the caption is
    // empty.
    FailBench(QStringLiteral("a message was shown (%1)").arg(QLatin1String(KindName(Request.DlgType))),
              Request.Caption.isEmpty() ? Request.Text : Request.Caption + QStringLiteral(": ") + Request.Text);
}

void TBenchDialogService::RunModal(TForm& Form)
{
    FailBench(QStringLiteral("a modal form was shown"),
              QStringLiteral("%1 \"%2\"").arg(Form.ClassName(), Form.Caption()));
}

std::optional<TFileSelection> TBenchDialogService::SelectFiles(const TFileDialogRequest& Request)
{
    FailBench(QStringLiteral("a file dialog was shown"), Request.Title);
}

std::optional<QFont> TBenchDialogService::SelectFont(const QFont&)
{
    FailBench(QStringLiteral("a font dialog was shown"), QString());
}

std::optional<QColor> TBenchDialogService::SelectColor(const QColor&)
{
    FailBench(QStringLiteral("a colour dialog was shown"), QString());
}
