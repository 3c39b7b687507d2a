#pragma once
// Message, input, password and status dialogs of the library, shown through the dialog service.

#include "platform/rtl/System.h"
#include "platform/vcl/Forms.h"

#include <QString>
#include <QVariant>
#include <QVariantList>
#include <exception>

class TControl;
class TStrings;
class TButton;
class TImage;
class TImageList;

enum TvDlgIcon : quint8 { diNone, diInformation, diQuestion, diWarning, diError };
enum TvDlgButtonSet : quint8 { btnOk, btnOkCancel, btnYesNo, btnYesNoCancel, btnCustom2, btnCustom3 };

// The form of the message and input dialogs, built from its description. Escape presses the cancel button,
// Enter the default button.
class TvDlgForm : public TForm {
    Q_OBJECT
public:
    explicit TvDlgForm(TComponent* AOwner = nullptr);

    // The information, warning, question and error icons, hidden until a message shows one.
    TImage* imgI = nullptr;
    TImage* imgW = nullptr;
    TImage* imgQ = nullptr;
    TImage* imgE = nullptr;
    // The button images: 0 Ok and Yes, 1 Cancel, 2 No.
    TImageList* ImgDlgBtn = nullptr;
    int HelpContext = 0;

protected:
    void KeyDown(Word& Key, TShiftState Shift) override;
};

// A line of MessageDlgEx that is shown exactly as given: no tags, no "^" prefixes. Text from outside the
// program (file names, exception messages) goes in this way.
struct TvDlgPlainLine {
    QString Text;
    bool Bold = false;
};
Q_DECLARE_METATYPE(TvDlgPlainLine)
QVariant PlainLine(const QString& Text, bool Bold = false);

// Lines: an integer sets the help context; "^C" the window caption; "@1".."@3" a button caption; any other
// text is a line of markup, with "^B", "^I", "^U", "^L", "^X" prefixes. Returns the modal result.
TModalResult MessageDlgEx(TvDlgIcon Icon, TvDlgButtonSet Buttons, const QVariantList& Lines, bool WordWrap = true);
TModalResult ShowInfo(const QString& Msg, bool WordWrap = true);
TModalResult ShowWarning(const QString& Msg, bool WordWrap = true);
TModalResult ShowError(const QString& Msg, bool WordWrap = true);
TModalResult AskYesNo(const QString& Msg, bool WordWrap = true);
TModalResult AskYesNoTitled(const QString& Title, const QString& Msg, bool WordWrap = true);
TModalResult ShowErrorTitled(const QString& Title, const QString& Msg, bool WordWrap = true);

// Drops the first two characters when Skip, then applies the leading "^" prefixes to Font; returns the rest.
QString ApplyLinePrefixes(TFont* Font, bool Skip, const QString& Text);

bool InputString(const QString& Caption, const QString& Prompt, QString& Value);
bool InputInteger(const QString& Caption, const QString& Prompt, int& Value);
bool InputPassword(const QString& Prompt, QString& Value);
bool InputQueryEx(const QString& Caption, const QString& Prompt, QString& Value, int Width, QChar PasswordChar);
bool InputDialog(const QString& Caption, const QString& Prompt, QString& Value, int Width, QChar PasswordChar,
                 const TStrings* Items, bool PickFromList);

// The status window: an empty Text hides it. While it is shown and pumps messages, input to other windows
// is held back, so that the user cannot start a second command; only the window's abort link acts.
void ShowStatus(const QString& Text, TControl* Owner = nullptr);
void ShowStatusAbortable(const QString& Text, TControl* Owner, TNotifyEvent OnAbort);
void ShowStatusProgress(const QString& Text, TControl* Owner, int Percent, TNotifyEvent OnAbort);
// The status window while one is shown.
TForm* StatusForm();

// Reports a failed action: "Error description:" and the exception's message, under Title when one is given;
// with TerminateApp the application is then asked to quit. Shows nothing while the application is closing down.
void ShowExceptionDlg(const QString& Title, const std::exception& E, bool TerminateApp = false);
