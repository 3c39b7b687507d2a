/*
 * Implements the dialog service: a desktop service backed by Qt's modal dialogs, a global slot for
 * an installed replacement, a presenter hook that takes over message boxes, the scripted test
 * service, and the common dialog components and message helpers. Every component's Execute and
 * every message helper ends in DialogService(), or in ShowMessageBox for messages, which picks the
 * installed service if one is set and otherwise the static real one. The scripted service installs
 * itself in its constructor and puts back the service and error hook it replaced in its
 * destructor, so nested instances have to be destroyed in reverse order of creation.
 */
#include "platform/vcl/Dialogs.h"

#include "platform/vcl/Application.h"
#include "platform/vcl/FileDialogFit.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/StdCtrls.h"

#include <QApplication>
#include <QColorDialog>
#include <QEventLoop>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontDialog>
#include <QMessageBox>

namespace {

// Null means DialogService falls back to the real service; only SetDialogService changes it.
TDialogService* GInstalled = nullptr;
// When set, ShowMessageBox hands every message to it and the service's MessageDlg is not called
// for that message.
TMessageBoxPresenter GPresenter = nullptr;

QMessageBox::StandardButton ToQtButton(TMsgDlgBtn B)
{
    switch (B) {
    case mbYes: return QMessageBox::Yes;
    case mbNo: return QMessageBox::No;
    case mbOK: return QMessageBox::Ok;
    case mbCancel: return QMessageBox::Cancel;
    case mbAbort: return QMessageBox::Abort;
    case mbRetry: return QMessageBox::Retry;
    case mbIgnore: return QMessageBox::Ignore;
    case mbAll: return QMessageBox::YesAll;
    case mbNoToAll: return QMessageBox::NoToAll;
    case mbYesToAll: return QMessageBox::YesToAll;
    case mbHelp: return QMessageBox::Help;
    case mbClose: return QMessageBox::Close;
    }
    // Reached only for a value outside the enumeration.
    return QMessageBox::Ok;
}

QMessageBox::Icon ToQtIcon(TMsgDlgType T)
{
    switch (T) {
    case mtWarning: return QMessageBox::Warning;
    case mtError: return QMessageBox::Critical;
    case mtInformation: return QMessageBox::Information;
    case mtConfirmation: return QMessageBox::Question;
    case mtCustom: break;
    }
    return QMessageBox::NoIcon;
}

QWidget* ActiveWindow()
{
    return QApplication::activeWindow();
}

// The dialogs of the desktop, run modally.
class TQtDialogService : public TDialogService {
public:
    // The box starts with no buttons and gets the requested ones in request order. The clicked
    // button is matched back to its request entry; closing the box in a way that matches none of
    // them gives mrCancel.
    TModalResult MessageDlg(const TMessageRequest& Request) override
    {
        QMessageBox Box(ToQtIcon(Request.DlgType),
                        Request.Caption.isEmpty() && Application ? Application->Title() : Request.Caption,
                        Request.Text, QMessageBox::NoButton, ActiveWindow());
        // Message texts carry file names and failure messages: shown as they are, never as markup.
        Box.setTextFormat(Qt::PlainText);
        for (TMsgDlgBtn B : Request.Buttons)
            Box.addButton(ToQtButton(B));
        Box.exec();
        QAbstractButton* Clicked = Box.clickedButton();
        for (TMsgDlgBtn B : Request.Buttons)
            if (Clicked && Box.button(ToQtButton(B)) == Clicked)
                return ModalResultOf(B);
        return mrCancel;
    }

    // A form whose result is already set returns at once. Otherwise a nested loop runs until
    // ModalResultChanged reports a result other than mrNone; a change back to mrNone keeps it
    // running.
    void RunModal(TForm& Form) override
    {
        if (Form.ModalResult() != mrNone)
            return;
        QEventLoop Loop;
        QObject::connect(&Form, &TForm::ModalResultChanged, &Loop, [&Loop, &Form] {
            if (Form.ModalResult() != mrNone)
                Loop.quit();
        });
        Loop.exec(QEventLoop::DialogExec);
    }

    std::optional<TFileSelection> SelectFiles(const TFileDialogRequest& R) override
    {
        QFileDialog Dlg(ActiveWindow(), R.Title, R.InitialDir, FilterToQt(R.Filter));
        Dlg.setAcceptMode(R.Save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
        // Save always allows any name. Open with multiselect asks for existing files whatever
        // FileMustExist says; single open requires an existing file only with FileMustExist.
        Dlg.setFileMode(R.Save ? QFileDialog::AnyFile
                               : R.AllowMultiSelect ? QFileDialog::ExistingFiles
                               : R.FileMustExist ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
        if (!R.OverwritePrompt)
            Dlg.setOption(QFileDialog::DontConfirmOverwrite);
        if (!R.DefaultExt.isEmpty())
            Dlg.setDefaultSuffix(R.DefaultExt);
        // The list is read back after FilterToQt, so the 1-based index addresses Qt's converted
        // entries; an index out of range leaves Qt's own choice.
        const QStringList Filters = Dlg.nameFilters();
        if (R.FilterIndex >= 1 && R.FilterIndex <= Filters.size())
            Dlg.selectNameFilter(Filters.at(R.FilterIndex - 1));
        if (!R.FileName.isEmpty())
            Dlg.selectFile(R.FileName);
        const TFileDialogFit Fit(Dlg);
        if (Dlg.exec() != QDialog::Accepted)
            return std::nullopt;
        // With the second filter chosen, indexOf gives 1 and FilterIndex becomes 2. A chosen
        // filter not in the list gives -1, so FilterIndex becomes 0.
        return TFileSelection {Dlg.selectedFiles(), static_cast<int>(Filters.indexOf(Dlg.selectedNameFilter())) + 1};
    }

    std::optional<QFont> SelectFont(const QFont& Initial) override
    {
        bool Ok = false;
        const QFont F = QFontDialog::getFont(&Ok, Initial, ActiveWindow());
        // Ok stays false when the user cancels.
        return Ok ? std::optional<QFont>(F) : std::nullopt;
    }

    std::optional<QColor> SelectColor(const QColor& Initial) override
    {
        const QColor C = QColorDialog::getColor(Initial, ActiveWindow());
        // getColor returns an invalid colour on cancel, which becomes nullopt here.
        return C.isValid() ? std::optional<QColor>(C) : std::nullopt;
    }
};

} // namespace

TModalResult ModalResultOf(TMsgDlgBtn Button)
{
    switch (Button) {
    case mbYes: return mrYes;
    case mbNo: return mrNo;
    case mbOK: return mrOk;
    case mbCancel: return mrCancel;
    case mbAbort: return mrAbort;
    case mbRetry: return mrRetry;
    case mbIgnore: return mrIgnore;
    case mbAll: return mrAll;
    case mbNoToAll: return mrNoToAll;
    case mbYesToAll: return mrYesToAll;
    case mbHelp: return mrHelp;
    case mbClose: return mrClose;
    }
    // Reached only for a value outside the enumeration.
    return mrNone;
}

// Reads the text as description and pattern pairs. For "Project (*.prj)|*.prj" the named patterns
// equal the real ones, so the output is "Project (*.prj)" rather than "Project (*.prj) (*.prj)".
QString FilterToQt(const QString& Filter)
{
    const QStringList Parts = Filter.split(QLatin1Char('|'));
    QStringList Out;
    // Stops at the last complete pair, so a trailing description without patterns is dropped.
    for (int i = 0; i + 1 < Parts.size(); i += 2) {
        QString Patterns = Parts.at(i + 1);
        Patterns.replace(QLatin1Char(';'), QLatin1Char(' '));
        // A description that names its patterns already ("Project (*.prj)") shows them once.
        QString Description = Parts.at(i).trimmed();
        const qsizetype Open = Description.lastIndexOf(QLatin1Char('('));
        if (Open >= 0 && Description.endsWith(QLatin1Char(')'))) {
            QString Named = Description.mid(Open + 1, Description.size() - Open - 2);
            // Semicolons count as spaces and runs of whitespace collapse, so "(*.a;*.b)" matches
            // the patterns "*.a;*.b".
            if (Named.replace(QLatin1Char(';'), QLatin1Char(' ')).simplified() == Patterns.simplified())
                Description = Description.left(Open).trimmed();
        }
        Out << QStringLiteral("%1 (%2)").arg(Description, Patterns);
    }
    return Out.join(QStringLiteral(";;"));
}

TDialogService& DialogService()
{
    // Built on the first call and used whenever nothing is installed.
    static TQtDialogService Real;
    return GInstalled ? *GInstalled : Real;
}

// Takes no ownership; the returned pointer lets the caller restore what was there before.
TDialogService* SetDialogService(TDialogService* Service)
{
    TDialogService* Previous = GInstalled;
    GInstalled = Service;
    return Previous;
}

void SetMessageBoxPresenter(TMessageBoxPresenter Presenter)
{
    GPresenter = Presenter;
}

TModalResult ShowMessageBox(const TMessageRequest& Request)
{
    return GPresenter ? GPresenter(Request) : DialogService().MessageDlg(Request);
}

// ---- scripted service for tests

void ShowErrorMessageDialog(const QString& Caption, const QString& Text)
{
    // Routed through ShowMessageBox, so an installed presenter or scripted service gets it as an
    // mtError message. The result is ignored.
    TMessageRequest R;
    R.DlgType = mtError;
    R.Caption = Caption;
    R.Text = Text;
    ShowMessageBox(R);
}

// The service is installed in the member initializer, before the body runs. The error hook is
// swapped only when an Application exists.
TScriptedDialogService::TScriptedDialogService()
    : FPrevious(SetDialogService(this))
{
    if (Application) {
        FPreviousErrorHook = Application->ErrorMessageHook;
        Application->ErrorMessageHook = ShowErrorMessageDialog;
    }
}

TScriptedDialogService::~TScriptedDialogService()
{
    // Restores the service it replaced, not the real one, so nested scripted services unwind
    // correctly when destroyed in reverse order.
    SetDialogService(FPrevious);
    if (Application)
        Application->ErrorMessageHook = FPreviousErrorHook;
}

void TScriptedDialogService::Answer(TModalResult Result)
{
    // Only Result is scripted; files, font and colour keep their defaults.
    TAnswer A;
    A.Result = Result;
    FAnswers.push_back(std::move(A));
}

void TScriptedDialogService::Answer(TAnswer A)
{
    FAnswers.push_back(std::move(A));
}

// Every dialog is recorded before an answer is taken, so Shown() also lists unanswered ones.
// Answers are used in the order they were queued.
std::optional<TScriptedDialogService::TAnswer> TScriptedDialogService::Next(TShown Shown)
{
    Shown.Answered = !FAnswers.empty();
    FShown.push_back(std::move(Shown));
    if (FAnswers.empty())
        return std::nullopt;
    TAnswer A = std::move(FAnswers.front());
    FAnswers.pop_front();
    return A;
}

TModalResult TScriptedDialogService::MessageDlg(const TMessageRequest& Request)
{
    // Aggregate order: kind, class name, caption, text, type, buttons, file request, answered
    // flag; Next sets the flag.
    TShown S {dkMessage, {}, Request.Caption, Request.Text, Request.DlgType, Request.Buttons, {}, false};
    const auto A = Next(std::move(S));
    return A ? A->Result : mrCancel;
}

void TScriptedDialogService::RunModal(TForm& Form)
{
    QStringList Labels;
    // Labels are collected before Observe runs, so label changes Observe makes are not in the
    // record.
    for (const TLabel* L : Form.findChildren<TLabel*>())
        Labels << L->Caption();
    const auto* Box = dynamic_cast<const IMessageBoxForm*>(&Form);
    TShown S {dkForm, Form.ClassName(), Form.Caption(), Labels.join(QStringLiteral("\r\n")),
              Box ? Box->MessageType() : mtCustom, {}, {}, false};
    if (Observe)
        Observe(Form);
    auto A = Next(std::move(S));
    if (A && A->Act)
        A->Act(Form);
    // A result set by Act, or already set before the call, is kept. Otherwise the scripted result
    // is applied, or mrCancel when no answer is left. No event loop runs, unlike the real
    // RunModal.
    if (Form.ModalResult() == mrNone)
        Form.SetModalResult(A ? A->Result : mrCancel);
}

std::optional<TFileSelection> TScriptedDialogService::SelectFiles(const TFileDialogRequest& Request)
{
    TShown S {dkFile, {}, Request.Title, {}, mtCustom, {}, Request, false};
    const auto A = Next(std::move(S));
    // Any result other than mrCancel accepts, even with an empty Files list, which TOpenDialog
    // then treats as cancelled.
    if (!A || A->Result == mrCancel)
        return std::nullopt;
    return TFileSelection {A->Files, A->FilterIndex};
}

std::optional<QFont> TScriptedDialogService::SelectFont(const QFont& Initial)
{
    // The initial family is recorded as the text, for tests to check.
    const auto A = Next(TShown {dkFont, {}, {}, Initial.family(), mtCustom, {}, {}, false});
    if (!A || A->Result == mrCancel)
        return std::nullopt;
    return A->Font;
}

std::optional<QColor> TScriptedDialogService::SelectColor(const QColor& Initial)
{
    // The initial colour is recorded as Qt's "#rrggbb" name.
    const auto A = Next(TShown {dkColor, {}, {}, Initial.name(), mtCustom, {}, {}, false});
    if (!A || A->Result == mrCancel)
        return std::nullopt;
    return A->Color;
}

// ---- components

bool TOpenDialog::Execute()
{
    TFileDialogRequest R;
    R.Save = IsSave();
    R.Title = FTitle;
    R.Filter = FFilter;
    R.FilterIndex = FFilterIndex;
    R.InitialDir = FInitialDir;
    R.FileName = FFileName;
    R.DefaultExt = FDefaultExt;
    R.AllowMultiSelect = (FOptions & ofAllowMultiSelect) != 0;
    R.OverwritePrompt = (FOptions & ofOverwritePrompt) != 0;
    R.FileMustExist = (FOptions & ofFileMustExist) != 0;
    const std::optional<TFileSelection> Sel = DialogService().SelectFiles(R);
    // An empty selection counts as a cancel; the properties then stay as they were.
    if (!Sel || Sel->Files.isEmpty())
        return false;
    FFiles = Sel->Files;
    // A name saved without an extension gets the default one (written with or without its dot), whichever dialog
    // the desktop showed.
    const QString Ext = FDefaultExt.startsWith(u'.') ? FDefaultExt.mid(1) : FDefaultExt;
    if (R.Save && !Ext.isEmpty())
        for (QString& File : FFiles)
            if (QFileInfo(File).suffix().isEmpty())
                File += u'.' + Ext;
    FFileName = FFiles.first();
    // Taken from the selection, so it can be 0 when the desktop reports a filter outside the list.
    FFilterIndex = Sel->FilterIndex;
    return true;
}

TFontDialog::TFontDialog(TComponent* AOwner)
    : TComponent(AOwner), FFont(std::make_unique<TFont>())
{
}

TFontDialog::~TFontDialog() = default;

bool TFontDialog::Execute()
{
    // The current font seeds the dialog; on cancel Font is untouched.
    const std::optional<QFont> F = DialogService().SelectFont(FFont->ToQFont());
    if (!F)
        return false;
    FFont->AssignQFont(*F);
    return true;
}

bool TColorDialog::Execute()
{
    // On cancel Color keeps its value.
    const std::optional<QColor> C = DialogService().SelectColor(ColorToQColor(FColor));
    if (!C)
        return false;
    FColor = QColorToColor(*C);
    return true;
}

TModalResult MessageDlg(const QString& Msg, TMsgDlgType DlgType, const TMsgDlgButtons& Buttons)
{
    // The caption is left empty, so the desktop service shows the application's title.
    TMessageRequest R;
    R.DlgType = DlgType;
    R.Text = Msg;
    R.Buttons = Buttons;
    return ShowMessageBox(R);
}

void ShowMessage(const QString& Msg)
{
    // mtCustom shows no icon; the result is discarded.
    MessageDlg(Msg, mtCustom, {mbOK});
}
