#pragma once
// The library's free routines: string searching and cutting with a case switch.
// Positions are 1-based character indexes. Without CaseSensitive both texts are upper-cased one character for one,
// so positions found stay valid in the original text.

#include "platform/rtl/System.h"
#include "platform/vcl/Application.h"

#include <QByteArray>
#include <QString>
#include <functional>

class TComponent;
class TCustomGrid;
class TFont;
class TMenuItem;
class TPopupMenu;
class TProgressBar;
class TStringList;
struct TGridCoord;

// Position of the first SubStr in S at or after StartAt (below 1 counts as 1); 0 when absent or SubStr is empty.
int PosStr(const QString& SubStr, const QString& S, int StartAt, bool CaseSensitive);
// The Index-th Delimiter-separated token of S (Index 0 and 1 both give the first); empty when S is blank or
// there are fewer tokens.
QString GetToken(const QString& S, const QString& Delimiter, int Index, bool CaseSensitive);
// Returns the text before the first Delimiter and removes it, with the Delimiter, from S; without a Delimiter
// returns all of S and empties it. A blank S gives an empty text and stays unchanged.
QString CutToken(QString& S, const QString& Delimiter, bool CaseSensitive);
// From the first StartMarker up to the first EndMarker behind it (the StartMarker included unless
// RemoveStartMarker); empty when either marker is missing.
QString GetTextBetween(const QString& StartMarker, const QString& EndMarker, const QString& S, bool CaseSensitive,
                       bool RemoveStartMarker);
// S without any non-overlapping occurrence of SubStr, scanning from the left.
QString DeleteAllStr(const QString& SubStr, const QString& S, bool CaseSensitive);
// Replaces the first (or every) OldPattern by NewPattern; the search resumes behind the inserted text.
QString StrReplace(const QString& OldPattern, const QString& NewPattern, const QString& S, bool ReplaceAll,
                   bool CaseSensitive);
// Replaces the span from a StartMarker up to the next EndMarker (that too with IncludeEndMarker) by NewText,
// once or for every pair; stops at the first StartMarker with no EndMarker behind it.
QString ReplaceBetween(const QString& StartMarker, const QString& EndMarker, const QString& NewText, const QString& S,
                       bool IncludeEndMarker, bool ReplaceAll, bool CaseSensitive);
// True when Word occurs in S (without regard to case) bounded by delimiters or the ends of S. Each character of
// Delimiters below code 256 is a delimiter. With AtPos above 0 only an occurrence starting exactly there counts.
bool ContainsWholeWord(const QString& Word, const QString& S, const QString& Delimiters, int AtPos);

// The decimal and thousand separators of the global format settings.
QChar GetDecimalSeparator();
QChar GetThousandSeparator();
// A number typed with "." or "," in the locale's separators: when both occur, the one that comes first is the
// thousand separator; a single one is the decimal separator.
QString NormalizeNumberString(const QString& S);
// S without thousand separators and blanks.
QString RemoveThousandSeparators(const QString& S);
// Custom-sort comparer: items as numbers (blanks removed, no number counts as 0), empty items first.
int CompareAsNumbers(TStringList* List, int Index1, int Index2);
// Custom-sort comparer: items as date-times of the global format settings (no date counts as 0), empty items first.
int CompareAsDates(TStringList* List, int Index1, int Index2);

// S in the 8-bit code page CodePage (0: the platform's ANSI code page, UTF-8 here): composed characters are
// joined first, non-spacing marks that remain are dropped and characters the code page lacks become "?".
QByteArray WideStringToAnsi(const QString& S, quint16 CodePage);

// Texts into one code page as WideStringToAnsi writes them, the system's converter opened once for all of them and
// closed with the encoder.
class TAnsiEncoder {
public:
    // Raises Exception when the system has no such code page.
    explicit TAnsiEncoder(quint16 CodePage);
    ~TAnsiEncoder();
    TAnsiEncoder(const TAnsiEncoder&) = delete;
    TAnsiEncoder& operator=(const TAnsiEncoder&) = delete;

    quint16 CodePage() const { return FCodePage; }
    QByteArray Encode(QStringView S);

private:
    // Appends the bytes of one character to Out; false, nothing appended, when the code page lacks it.
    bool AppendCharacter(char32_t Code, QByteArray& Out);

    quint16 FCodePage;
    void* FConverter = nullptr;  // none for UTF-8
};

// Screen, fonts and styles.

// Value (pixels at 96 pixels per inch) at the screen's pixels per inch, halves rounded to even.
int ScaleByPPI(int Value);
// Font height -11 at 96 pixels per inch, scaled to the screen's.
void SetDefaultFontHeight(TFont* Font);
// Font height × M ÷ D, halves away from zero.
void ScaleFontHeight(TFont* Font, int M, int D);
// False: there are no style services here, everything is drawn the classic way.
bool StyleServicesEnabled();
// "N" clears the style, "B", "I", "U" add to it, a colour name without "cl" sets the colour, a number above 0
// sets the colour when it begins with "$" and the size otherwise.
void ApplyFontToken(TFont* Font, const QString& Token);
// The cell of a grid's hot-track record (the fixed cell under the mouse): read, set from X and Y or from a cell
// coordinate, and compared with X and Y or with a cell coordinate. (-1, -1) is no cell.
TGridCoord GetHotTrackCoord(const TCustomGrid* Grid);
void SetHotTrackCoord(TCustomGrid* Grid, int X, int Y);
void AssignHotTrackCoord(TCustomGrid* Grid, const TGridCoord& Coord);
bool IsHotTrackCoord(const TCustomGrid* Grid, int X, int Y);
bool SameHotTrackCoord(const TCustomGrid* Grid, const TGridCoord& Coord);
// Sets the bar's maximum and position where they differ, and shows the new position at once, also inside a
// long loop that lets no paint event through.
void UpdateProgressBar(TProgressBar* Bar, int Position, int Max);

// Menus.

// A new menu item owned by AOwner with the caption as its hint, no shortcut and no image.
TMenuItem* MakeMenuItem(TComponent* AOwner, const QString& Caption, int Tag, const TNotifyEvent& OnClick);
TMenuItem* MakeMenuItemEx(TComponent* AOwner, const QString& Caption, const QString& Hint, int ShortCut, int Tag,
                          int ImageIndex, const TNotifyEvent& OnClick);
// Appends the standard memo menu to Menu; OnClick tells its items apart by their tags (1 undo, 2 cut, 3 copy,
// 4 paste, 5 delete, 10 select all, 11 find, 12 find next, 13 change font, 20 word wrap, 21 load, 22 save).
void AddMemoPopupItems(TPopupMenu* Menu, const TNotifyEvent& OnClick);

// Cursors: each sets the screen cursor and returns the one set before, for the caller's clean-up.
TCursor SetScreenCursor(TCursor Cursor);
TCursor SetHourGlass();
TCursor SetDefaultCursor();
TCursor SetSQLWaitCursor();

// Sets the screen cursor back to Previous (what one of the routines above returned) when the scope ends.
class TCursorRestorer {
public:
    explicit TCursorRestorer(TCursor Previous) : FPrevious(Previous) {}
    ~TCursorRestorer() { SetScreenCursor(FPrevious); }
    TCursorRestorer(const TCursorRestorer&) = delete;
    TCursorRestorer& operator=(const TCursorRestorer&) = delete;

private:
    TCursor FPrevious;
};

// Forms created on demand.

namespace vtool_detail {
// Keeps Address (a form variable) in the list of registered form variables; when Form is freed while the
// variable is still listed, Clear empties the variable, so that it never points to a freed form.
void RegisterFormVariable(void* Address, QObject* Form, std::function<void()> Clear);
// Removes Address from the list; false when it was not listed.
bool UnregisterFormVariable(void* Address);
} // namespace vtool_detail

// Creates Form, owned by the application, under the hourglass when it does not exist yet; with Register its
// variable is listed. False when Form already exists. The cursor is restored also when the creation fails.
template <class T>
bool CreateFormOnce(T*& Form, bool Register)
{
    if (Form)
        return false;
    const TCursor Previous = SetHourGlass();
    try {
        Form = new T(Application);
    } catch (...) {
        SetScreenCursor(Previous);
        throw;
    }
    if (Register)
        vtool_detail::RegisterFormVariable(&Form, Form, [&Form] { Form = nullptr; });
    SetScreenCursor(Previous);
    return true;
}

// Frees Form and empties its variable (unlisting it); false when there is no form.
template <class T>
bool FreeFormOnce(T*& Form)
{
    if (!Form)
        return false;
    vtool_detail::UnregisterFormVariable(&Form);
    T* Old = Form;
    Form = nullptr;
    delete Old;
    return true;
}
// Empties the list of registered form variables (the forms stay).
void FreeRegisteredForms();
// The owner of every library dialog: the active form when there is one, else the application.
TComponent* GetDialogOwner();

// Shell, printer and folders. Every hand-over to the desktop goes through the shell service; the results follow
// the shell's convention: a value above 32 is success.
constexpr int ShellSuccess = 42;
constexpr int ShellFileNotFound = 2;

// Opens FileName (a document, folder or URL) with the desktop; with Params, starts FileName as a program in Dir
// with Params split into arguments (never through a shell). On failure raises "Cannot open file "%s"." or, with
// ShowErrorMsg, shows it and returns the failed result. ShowCmd is kept for callers; the desktop decides.
int ExecuteFile(const QString& FileName, const QString& Params, const QString& Dir, int ShowCmd, bool ShowErrorMsg);
void ShellOpenFile(const QString& FileName);
// Prints FileName; on failure asks whether to open it instead. Returns the print result.
int PrintFile(const QString& FileName, const QString& Params, const QString& Dir, int ShowCmd);
void ShellPrintFile(const QString& FileName);
// The default printer; failures of the printer system raise.
QString GetDefaultPrinterName();
bool SetDefaultPrinterName(const QString& Name, bool Broadcast);
// The special folder CSIDL (5: the user's documents) with a trailing "/".
QString GetSpecialFolder(int CSIDL);
// The program's folder with a trailing "/", its case kept.
QString GetAppDir();
// Path with "/" appended unless it is empty or already ends with one.
QString AddBackslash(const QString& Path);
