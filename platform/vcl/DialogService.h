#pragma once
// The one way every modal dialog of the library is shown: messages, modal forms, file, font and colour dialogs.
// Tests install a scripted service that answers for the user and records what was shown; the real service runs
// the dialog. The library's own forms show themselves through it; it is implemented in Dialogs.cpp.

#include <QColor>
#include <QFont>
#include <QList>
#include <QString>
#include <QStringList>
#include <deque>
#include <functional>
#include <optional>
#include <vector>

class TForm;

using TModalResult = int;
constexpr TModalResult mrNone = 0;
constexpr TModalResult mrOk = 1;
constexpr TModalResult mrCancel = 2;
constexpr TModalResult mrAbort = 3;
constexpr TModalResult mrRetry = 4;
constexpr TModalResult mrIgnore = 5;
constexpr TModalResult mrYes = 6;
constexpr TModalResult mrNo = 7;
constexpr TModalResult mrClose = 8;
constexpr TModalResult mrHelp = 9;
constexpr TModalResult mrAll = 12;
constexpr TModalResult mrNoToAll = 13;
constexpr TModalResult mrYesToAll = 14;

enum TMsgDlgType { mtWarning, mtError, mtInformation, mtConfirmation, mtCustom };
enum TMsgDlgBtn { mbYes, mbNo, mbOK, mbCancel, mbAbort, mbRetry, mbIgnore, mbAll, mbNoToAll, mbYesToAll, mbHelp, mbClose };
using TMsgDlgButtons = QList<TMsgDlgBtn>;

// The modal result a message button gives.
TModalResult ModalResultOf(TMsgDlgBtn Button);

// A modal form that is a message box tells its kind (by the icon it shows); the scripted service records it.
class IMessageBoxForm {
public:
    virtual ~IMessageBoxForm() = default;
    virtual TMsgDlgType MessageType() const = 0;
};

struct TMessageRequest {
    TMsgDlgType DlgType = mtInformation;
    QString Caption; // empty: the application's title
    QString Text;
    TMsgDlgButtons Buttons {mbOK};
};

// Filter in the class library's form: "Text files|*.txt|All files|*.*"; FilterIndex counts from 1.
struct TFileDialogRequest {
    bool Save = false;
    QString Title;
    QString Filter;
    int FilterIndex = 1;
    QString InitialDir;
    QString FileName;
    QString DefaultExt;
    bool AllowMultiSelect = false;
    bool OverwritePrompt = false;
    bool FileMustExist = false;
};

struct TFileSelection {
    QStringList Files;
    int FilterIndex = 1;
};

class TDialogService {
public:
    virtual ~TDialogService() = default;

    virtual TModalResult MessageDlg(const TMessageRequest& Request) = 0;
    // Returns once Form has a ModalResult (the form itself sets it when the user closes it).
    virtual void RunModal(TForm& Form) = 0;
    // Nothing when the user cancels.
    virtual std::optional<TFileSelection> SelectFiles(const TFileDialogRequest& Request) = 0;
    virtual std::optional<QFont> SelectFont(const QFont& Initial) = 0;
    virtual std::optional<QColor> SelectColor(const QColor& Initial) = 0;
};

// The message box of a higher floor, shown in place of the service's own: the library base installs its message
// dialog here, so that the messages of every floor look alike (its form still runs through the service).
using TMessageBoxPresenter = TModalResult (*)(const TMessageRequest& Request);
// Installs Presenter (nullptr: the service's own message dialog again).
void SetMessageBoxPresenter(TMessageBoxPresenter Presenter);
// Shows Request by the installed presenter, else by the service's MessageDlg.
TModalResult ShowMessageBox(const TMessageRequest& Request);

// The application's standard error message as a message dialog; the program installs it as the application's
// error message at start.
void ShowErrorMessageDialog(const QString& Caption, const QString& Text);

// The service in use: the installed one, else the real one.
TDialogService& DialogService();
// Installs Service (nullptr: the real one again) and returns the one it replaces.
TDialogService* SetDialogService(TDialogService* Service);

// For tests: answers from a queue, records every dialog, never blocks, and installs itself for its lifetime
// (also as the application's standard error message, recorded as an mtError message).
// A dialog with no answer left is recorded as unanswered and cancelled, as if the user pressed Escape.
class TScriptedDialogService : public TDialogService {
public:
    enum TKind { dkMessage, dkForm, dkFile, dkFont, dkColor };
    struct TShown {
        TKind Kind;
        QString ClassName; // of a form
        QString Caption;   // the message's or form's caption, the file dialog's title
        QString Text;      // of a form: the captions of its labels, one line each
        TMsgDlgType DlgType = mtInformation; // of a form: its kind when it is a message box, else mtCustom
        TMsgDlgButtons Buttons;
        TFileDialogRequest File;
        bool Answered = false;
    };
    struct TAnswer {
        TModalResult Result = mrOk;       // mrCancel cancels a file, font or colour dialog
        std::function<void(TForm&)> Act;  // run on a modal form before Result is applied (may set its own result)
        QStringList Files;
        int FilterIndex = 1;
        QFont Font;
        QColor Color;
    };

    TScriptedDialogService();
    ~TScriptedDialogService() override;

    void Answer(TModalResult Result);
    void Answer(TAnswer Answer);
    // Runs on every modal form as it is shown, before its answer.
    std::function<void(TForm&)> Observe;

    const std::vector<TShown>& Shown() const { return FShown; }
    // Answers not used yet.
    int Pending() const { return static_cast<int>(FAnswers.size()); }

    TModalResult MessageDlg(const TMessageRequest& Request) override;
    void RunModal(TForm& Form) override;
    std::optional<TFileSelection> SelectFiles(const TFileDialogRequest& Request) override;
    std::optional<QFont> SelectFont(const QFont& Initial) override;
    std::optional<QColor> SelectColor(const QColor& Initial) override;

private:
    std::optional<TAnswer> Next(TShown Shown);

    std::deque<TAnswer> FAnswers;
    std::vector<TShown> FShown;
    TDialogService* FPrevious = nullptr;
    std::function<void(const QString&, const QString&)> FPreviousErrorHook;
};
