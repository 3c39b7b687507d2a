#pragma once
// TApplication and TScreen: the program's title and file, message pumping, the standard error message for
// exceptions that reach the event loop, hint settings, the screen cursor, pixels per inch and the desktop.
// The program (and the test runner) creates one TApplication after the QApplication; it sets the globals
// Application and Screen for its lifetime.

#include "platform/rtl/SysUtils.h"
#include "platform/core/Component.h"
#include "platform/core/ComponentRef.h"
#include "platform/vcl/Types.h"

#include <QString>
#include <functional>
#include <memory>
#include <optional>

class QWidget;

using TCursor = int;
constexpr TCursor crDefault = 0;
constexpr TCursor crArrow = -2;
constexpr TCursor crHourGlass = -11;
constexpr TCursor crSQLWait = -17;
constexpr TCursor crHelp = -20;
constexpr TCursor crHandPoint = -21;
constexpr TCursor crSizeAll = -22;

Qt::CursorShape CursorToQt(TCursor Cursor);

class TScreen;
class TForm;

class TApplication : public TComponent {
    Q_OBJECT
public:
    explicit TApplication(TComponent* AOwner = nullptr);
    ~TApplication() override;

    // The caption of the standard error message; the program file's base name until set.
    QString Title() const;
    void SetTitle(const QString& Value);
    // The program file with its full path. Tests replace its folder.
    QString ExeName() const;
    void SetProgramFolder(const QString& Folder); // empty: the executable's real folder

    void ProcessMessages();

    // The form whose closing ends the program; other forms only hide when they close.
    TForm* MainForm() const;
    void SetMainForm(TForm* Form);
    // Shows the main form and runs the message loop until Terminate; the exit status. The main form leaves the
    // screen when the loop ends, before it is destroyed, so that what it keeps when hidden is kept at exit.
    int Run();
    // Ends the message loop; a Run that has not started yet returns at once.
    void Terminate();
    bool Terminated() const { return FTerminated; }

    // Called inside a catch block for an exception that must not go further: EAbort stays silent; otherwise
    // OnException when assigned, else the standard error message.
    void HandleException(TObject* Sender);
    // The standard error message: Message with a full stop added when it ends in a letter or digit.
    void ShowException(const QString& Message);
    std::function<void(TObject* Sender, const Exception& E)> OnException;
    // Shows the standard error message box (caption, text) instead of the dialog service's error box.
    std::function<void(const QString& Caption, const QString& Text)> ErrorMessageHook;

    // The hint of the control under the mouse; HintChanged and OnHint follow every change.
    QString Hint() const { return FHint; }
    void SetHint(const QString& Value);
    TNotifyEvent OnHint;
    // Milliseconds the mouse rests before a hint shows.
    int HintPause() const { return FHintPause; }
    void SetHintPause(int Value) { FHintPause = Value; }
    // Asks the widget under CursorPos (screen coordinates) for its hint now.
    void ActivateHint(const TPoint& CursorPos);
    void CancelHint();

Q_SIGNALS:
    void HintChanged();

private:
    QString FTitle;
    QString FProgramFolder;
    QString FHint;
    int FHintPause = 500;
    TComponentRef<TForm> FMainForm;
    bool FTerminated = false;
    std::unique_ptr<TScreen> FScreen;
};

class TScreen : public TComponent {
    Q_OBJECT
public:
    explicit TScreen(TComponent* AOwner = nullptr);
    ~TScreen() override;

    // The application-wide cursor: anything but crDefault overrides every widget's own cursor.
    TCursor Cursor() const { return FCursor; }
    void SetCursor(TCursor Value);

    // The form of the active window; nullptr when the active window is no form (or none is active).
    TForm* ActiveForm() const;

    // Logical pixels per inch of the screen (96 under the offscreen platform); tests pin another value.
    int PixelsPerInch() const;
    void SetPixelsPerInch(int Value); // 0: the real screen

    // All monitors together; tests pin another desktop.
    TRect DesktopRect() const;
    void SetDesktopRect(std::optional<TRect> Value) { FDesktopRect = Value; }
    // The free part (without the desktop's panels) of the monitor Window shows on, the primary one without a
    // window; the pinned desktop where tests pin one.
    TRect WorkAreaRect(const QWidget* Window = nullptr) const;

private:
    TCursor FCursor = crDefault;
    bool FOverride = false;
    std::optional<TRect> FDesktopRect;
};

extern TApplication* Application;
extern TScreen* Screen;
