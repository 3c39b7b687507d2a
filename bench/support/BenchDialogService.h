#pragma once
// The dialog service of a benchmark process: no user answers there, so a dialog the measured work shows (an error
// message from an exception that reached the event loop, a question, a modal form) is printed with what it says
// and ends the process with exit code 1 at once, instead of waiting for a click that never comes.

#include "platform/vcl/DialogService.h"

class TBenchDialogService : public TDialogService {
public:
    // Installs itself for its lifetime.
    TBenchDialogService();
    ~TBenchDialogService() override;
    TBenchDialogService(const TBenchDialogService&) = delete;
    TBenchDialogService& operator=(const TBenchDialogService&) = delete;

    TModalResult MessageDlg(const TMessageRequest& Request) override;
    void RunModal(TForm& Form) override;
    std::optional<TFileSelection> SelectFiles(const TFileDialogRequest& Request) override;
    std::optional<QFont> SelectFont(const QFont& Initial) override;
    std::optional<QColor> SelectColor(const QColor& Initial) override;

private:
    TDialogService* FPrevious = nullptr;
};
