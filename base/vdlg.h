#pragma once
// Message, input, password and status dialogs of the library, shown through the dialog service.

#include "platform/rtl/System.h"
#include "platform/vcl/DialogService.h"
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

// The form of the message and input dialogs, built from its description. Escape presses the cancel button, Enter
// the focused button, else the default one. The focused button shows its focus from the start.
class TvDlgForm : public TForm, public IMessageBoxForm {
    Q_OBJECT
public:
    explicit TvDlgForm(TComponent* AOwner = nullptr);

    // The icon a message box shows; diNone for an input dialog.
    TvDlgIcon Icon = diNone;
    TMsgDlgType MessageType() const override;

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
// text is a line of markup, with "^B", "^I", "^U", "^L", "^X" prefixes. Without "^C" the box is captioned by the
// topic in force (TvDlgTopic), else by its icon. DefaultButton (from 1) makes that button the default one instead
// of the set's; a question whose Yes throws work away passes its No. The default button, else the first, has the
// focus. Escape answers No in a Yes/No question. Returns the modal result.
TModalResult MessageDlgEx(TvDlgIcon Icon, TvDlgButtonSet Buttons, const QVariantList& Lines, bool WordWrap = true,
                          int DefaultButton = 0);
TModalResult ShowInfo(const QString& Msg, bool WordWrap = true);
TModalResult ShowWarning(const QString& Msg, bool WordWrap = true);
TModalResult ShowError(const QString& Msg, bool WordWrap = true);
TModalResult AskYesNo(const QString& Msg, bool WordWrap = true);
TModalResult AskYesNoTitled(const QString& Title, const QString& Msg, bool WordWrap = true);
TModalResult ShowErrorTitled(const QString& Title, const QString& Msg, bool WordWrap = true);

// A message request of the floors below (the class library's MessageDlg and ShowMessage, the application's error
// message) shown as the library's message box: its icon by the request's type (information for a plain message), its
// caption when the request names one other than the application's title, its text as it stands. A confirmation
// answers its No (or Cancel) to Enter. Installed as the dialog service's message box presenter at start.
TModalResult ShowMessageRequest(const TMessageRequest& Request);

// What the message boxes shown while it lives are about: the command the user gave ("Compare", "Open project").
// A box without a caption of its own is captioned with the innermost topic. A failure that leaves the scope leaves
// its topic behind for the message that reports it where the failure is caught.
class TvDlgTopic {
public:
    explicit TvDlgTopic(QString Topic);
    ~TvDlgTopic();
    TvDlgTopic(const TvDlgTopic&) = delete;
    TvDlgTopic& operator=(const TvDlgTopic&) = delete;

    // The innermost topic in force; empty when none.
    static QString Current();
    // The topic the last failure left, emptied by reading it; empty when none (a new outermost topic forgets it).
    static QString TakeFailed();

private:
    int FUncaught;
};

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

// Text as whole sentences for a message box: each line ends with a full stop unless it ends with a question or
// exclamation mark or a colon already, and one that begins with a word of plain letters begins with a capital.
// Failure messages of the engines need it.
QString AsSentences(const QString& Text);

// The box a routine tells something in: each of Lines shown as it stands (never read as markup) as whole
// sentences, with the icon and buttons given, captioned Topic (when not empty) for what the box is about.
TModalResult MessageAbout(const QString& Topic, TvDlgIcon Icon, TvDlgButtonSet Buttons, const QStringList& Lines,
                          int DefaultButton = 0);

// Reports a failed action: "Error description:" and the exception's message, under Title when one is given;
// with TerminateApp the application is then asked to quit. Shows nothing while the application is closing down.
void ShowExceptionDlg(const QString& Title, const std::exception& E, bool TerminateApp = false);
// The same with Afterword, when not empty, as the last line: what the failure left as it was.
void ShowExceptionDlg(const QString& Title, const std::exception& E, const QString& Afterword);
