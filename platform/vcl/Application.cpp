/*
 * Holds the globals Application and Screen. Each is set by its object's constructor and cleared by
 * its destructor only while it still points at that object. TApplication wraps the Qt event loop:
 * Run shows the main form, enters exec unless Terminate came first, and hides the form afterwards.
 * HandleException rethrows the current exception and sorts it into silence, OnException or
 * ShowException, which goes to ErrorMessageHook or the dialog service. TScreen owns one level of
 * Qt's override-cursor stack and answers geometry questions from a pinned rectangle when one is
 * set.
 */
#include "platform/vcl/Application.h"
#include "platform/vcl/DialogService.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/Graphics.h"

#include <QApplication>
#include <QCursor>
#include <QFileInfo>
#include <QHelpEvent>
#include <QScreen>
#include <QToolTip>
#include <QWidget>
#include <exception>

TApplication* Application = nullptr;
TScreen* Screen = nullptr;

// Any value without a case here, crArrow and crDefault among them, becomes the plain arrow.
Qt::CursorShape CursorToQt(TCursor Cursor)
{
    switch (Cursor) {
    case crHourGlass: return Qt::WaitCursor;
    case crSQLWait: return Qt::BusyCursor;
    case crHelp: return Qt::WhatsThisCursor;
    case crHandPoint: return Qt::PointingHandCursor;
    case crSizeAll: return Qt::SizeAllCursor;
    default: return Qt::ArrowCursor;
    }
}

TApplication::TApplication(TComponent* AOwner)
    : TComponent(AOwner), FScreen(std::make_unique<TScreen>())
{
    // A second TApplication takes over the global; the first one's destructor then leaves it
    // alone.
    Application = this;
}

TApplication::~TApplication()
{
    if (Application == this)
        Application = nullptr;
}

QString TApplication::Title() const
{
    // completeBaseName drops only the last suffix: "/opt/x/tool.bin" gives "tool".
    return FTitle.isEmpty() ? QFileInfo(ExeName()).completeBaseName() : FTitle;
}

// The title names the program in its messages; the captions of its windows read as they are, without it.
void TApplication::SetTitle(const QString& Value)
{
    FTitle = Value;
}

QString TApplication::ExeName() const
{
    const QString real = QCoreApplication::applicationFilePath();
    if (FProgramFolder.isEmpty())
        return real;
    QString folder = FProgramFolder;
    if (!folder.endsWith(u'/'))
        folder += u'/';
    // Only the folder is swapped: with folder "/tmp/t" and real path "/usr/bin/app", the result is
    // "/tmp/t/app".
    return folder + QFileInfo(real).fileName();
}

void TApplication::SetProgramFolder(const QString& Folder)
{
    FProgramFolder = Folder;
}

void TApplication::ProcessMessages()
{
    // Does nothing when no QCoreApplication exists yet.
    if (QCoreApplication::instance())
        QCoreApplication::processEvents();
}

TForm* TApplication::MainForm() const
{
    return FMainForm.data();
}

void TApplication::SetMainForm(TForm* Form)
{
    FMainForm = Form;
}

int TApplication::Run()
{
    // The program ends with its main form, not when its last window happens to close.
    if (qGuiApp)
        QGuiApplication::setQuitOnLastWindowClosed(false);
    // After an early Terminate the form is never shown and the loop never entered.
    if (TForm* Main = MainForm(); Main && !FTerminated)
        Main->Show();
    // Status 0 also when there is no QCoreApplication to run.
    const int Result = FTerminated || !QCoreApplication::instance() ? 0 : QCoreApplication::exec();
    if (TForm* Main = MainForm(); Main && Main->Visible())
        Main->Hide();
    return Result;
}

void TApplication::Terminate()
{
    // The flag is set before exit, so a Run that has not started yet skips exec altogether.
    FTerminated = true;
    // Leaves the loop without asking the windows again: the main form has been asked already.
    QCoreApplication::exit(0);
}

void TApplication::HandleException(TObject* Sender)
{
    // Outside a catch block there is nothing to rethrow; the call returns without showing
    // anything.
    if (!std::current_exception())
        return;
    try {
        // Rethrowing the in-flight exception lets the clauses below sort it by type; the first
        // matching clause wins, so EAbort is tested before Exception.
        throw;
    } catch (const EAbort&) {
    } catch (const Exception& E) {
        if (OnException)
            OnException(Sender, E);
        else
            ShowException(E.Message());
    } catch (const std::exception& E) {
        // what() is read as local 8-bit text.
        ShowException(QString::fromLocal8Bit(E.what()));
    } catch (...) {
        ShowException(QStringLiteral("Unknown error"));
    }
}

void TApplication::ShowException(const QString& Message)
{
    QString text = Message;
    // Any last character above '.' gains a stop: "Disk full" becomes "Disk full.", while "Done."
    // and "(x)" stay as they are.
    if (!text.isEmpty() && text.back() > u'.')
        text += u'.';
    // The hook replaces the box entirely and gets the same caption and text.
    if (ErrorMessageHook) {
        ErrorMessageHook(Title(), text);
        return;
    }
    TMessageRequest request;
    request.DlgType = mtError;
    request.Caption = Title();
    request.Text = text;
    ShowMessageBox(request);
}

void TApplication::SetHint(const QString& Value)
{
    // Setting the same hint again emits nothing and does not call OnHint.
    if (Value == FHint)
        return;
    FHint = Value;
    Q_EMIT HintChanged();
    if (OnHint)
        OnHint(this);
}

void TApplication::ActivateHint(const TPoint& CursorPos)
{
    const QPoint global = ToQPoint(CursorPos);
    // Without a QApplication, or with no widget under the point, nothing happens.
    QWidget* w = qApp ? QApplication::widgetAt(global) : nullptr;
    if (!w)
        return;
    // The tool-tip event carries the point in the widget's own coordinates as well as the global
    // one, as Qt's own hover would.
    QHelpEvent e(QEvent::ToolTip, w->mapFromGlobal(global), global);
    QApplication::sendEvent(w, &e);
}

void TApplication::CancelHint()
{
    if (qApp)
        QToolTip::hideText();
}

// ---------------------------------------------------------------------------------------------------------------

TScreen::TScreen(TComponent* AOwner)
    : TComponent(AOwner)
{
    Screen = this;
}

TScreen::~TScreen()
{
    // Returning to crDefault pops this screen's override level, so the cursor does not stay
    // changed after the screen is gone.
    SetCursor(crDefault);
    if (Screen == this)
        Screen = nullptr;
}

void TScreen::SetCursor(TCursor Value)
{
    // An unchanged value makes no Qt call, so repeated sets never push a second level.
    if (Value == FCursor)
        return;
    FCursor = Value;
    // Without a QGuiApplication only FCursor changes; FOverride stays false.
    if (!qGuiApp)
        return;
    // One level of Qt's override stack is ours; changing the cursor replaces it rather than stacking.
    if (Value == crDefault) {
        if (FOverride)
            QGuiApplication::restoreOverrideCursor();
        FOverride = false;
    } else if (FOverride) {
        QGuiApplication::changeOverrideCursor(QCursor(CursorToQt(Value)));
    } else {
        QGuiApplication::setOverrideCursor(QCursor(CursorToQt(Value)));
        FOverride = true;
    }
}

int TScreen::PixelsPerInch() const
{
    return ScreenPixelsPerInch();
}

void TScreen::SetPixelsPerInch(int Value)
{
    SetScreenPixelsPerInchOverride(Value);
}

TRect TScreen::DesktopRect() const
{
    // A pinned rectangle wins over every monitor.
    if (FDesktopRect)
        return *FDesktopRect;
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? FromQRect(screen->virtualGeometry()) : TRect{};
}

TRect TScreen::WorkAreaRect(const QWidget* Window) const
{
    if (FDesktopRect)
        return *FDesktopRect;
    // A window that reports no screen falls back to the primary one.
    const QScreen* S = Window && Window->screen() ? Window->screen() : QGuiApplication::primaryScreen();
    return S ? FromQRect(S->availableGeometry()) : TRect{};
}

TForm* TScreen::ActiveForm() const
{
    QWidget* W = QApplication::activeWindow();
    // qobject_cast yields nullptr when the control found for the window is not a TForm.
    return W ? qobject_cast<TForm*>(FindControl(W)) : nullptr;
}
