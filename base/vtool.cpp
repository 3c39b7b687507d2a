/*
 * Implements the routines declared in vtool.h. The string routines share TFinder, which
 * upper-cases the pattern and the text once. GetToken, CutToken, StrReplace, ReplaceBetween and
 * ContainsWholeWord then walk the text by calling Find from positions that keep moving forward.
 * The shell, print and folder routines hand each request to ShellService and turn its boolean into
 * ShellSuccess or ShellFileNotFound. TAnsiEncoder keeps one iconv converter per code page and
 * encodes one character at a time. A process-wide list of form-variable addresses, filled by
 * CreateFormOnce, empties each variable when its form sends destroyed.
 */
#include "base/vtool.h"

#include "base/vdlg.h"
#include "base/vstring.h"
#include "platform/rtl/Classes.h"
#include "platform/rtl/SysUtils.h"
#include "platform/shell/ShellService.h"
#include "platform/vcl/ComCtrls.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/Graphics.h"
#include "platform/vcl/Grids.h"
#include "platform/vcl/Menus.h"

#include <QAction>
#include <QCoreApplication>
#include <algorithm>
#include <functional>
#include <optional>
#include <type_traits>
#include <vector>
#include <iconv.h>
#include <QProcess>
#include <QStandardPaths>

namespace {

// Searches one text repeatedly, upper-cased once when the search ignores case.
class TFinder {
public:
    // When CaseSensitive is false, both texts are upper-cased here, once per finder rather than
    // once per Find call.
    TFinder(const QString& SubStr, const QString& S, bool CaseSensitive)
        : FSub(CaseSensitive ? SubStr : AnsiUpperCase(SubStr)), FText(CaseSensitive ? S : AnsiUpperCase(S))
    {
    }

    // 1-based position at or after StartAt, 0 when absent.
    int Find(int StartAt) const
    {
        // An empty pattern would match at every position, so loops that call Find again behind
        // each match would never end; returning 0 stops them, and StrReplace then gives back S
        // unchanged.
        if (FSub.isEmpty())
            return 0;
        if (StartAt < 1)
            StartAt = 1;
        // A StartAt of size+1 or more returns 0 before indexOf is called, so a start just past the
        // end finds nothing.
        if (StartAt > FText.size())
            return 0;
        // Converts between 1-based and 0-based positions. Example: "b" in "abcb" from 3 searches
        // from index 2, finds index 3 and returns 4. An absent pattern's -1 becomes 0.
        return static_cast<int>(FText.indexOf(FSub, StartAt - 1)) + 1;
    }

    int SubLength() const { return static_cast<int>(FSub.size()); }

private:
    QString FSub;
    QString FText;
};

// Empty after trimming blanks and control characters.
bool IsBlank(const QString& S)
{
    return Trim(S).isEmpty();
}

int Length(const QString& S)
{
    return static_cast<int>(S.size());
}

} // namespace

int PosStr(const QString& SubStr, const QString& S, int StartAt, bool CaseSensitive)
{
    return TFinder(SubStr, S, CaseSensitive).Find(StartAt);
}

QString GetToken(const QString& S, const QString& Delimiter, int Index, bool CaseSensitive)
{
    // The blank check trims S first, so a text of only spaces gives an empty token rather than the
    // spaces.
    if (IsBlank(S))
        return QString();
    const TFinder Finder(Delimiter, S, CaseSensitive);
    int Start = 1;
    // Skips Index-1 delimiters, so Index 0 and 1 run no pass. Example: "a;b;c", ";", Index 3: the
    // first pass finds 2 and Start becomes 3, the second finds 4 and Start becomes 5; End is 0 and
    // becomes 6, so mid(4,1) gives "c".
    for (int I = 2; I <= Index; ++I) {
        const int P = Finder.Find(Start);
        if (P == 0)
            return QString();
        Start = P + Finder.SubLength();
    }
    int End = Finder.Find(Start);
    if (End == 0)
        End = Length(S) + 1;
    return S.mid(Start - 1, End - Start);
}

QString CutToken(QString& S, const QString& Delimiter, bool CaseSensitive)
{
    if (IsBlank(S))
        return QString();
    const TFinder Finder(Delimiter, S, CaseSensitive);
    const int P = Finder.Find(1);
    if (P == 0) {
        QString Result = S;
        S.clear();
        return Result;
    }
    QString Result = S.left(P - 1);
    // Removes the token together with its delimiter. Example: "ab--cd" with "--" has P 3, returns
    // "ab" and removes 2+2 characters, which leaves "cd".
    S.remove(0, P - 1 + Finder.SubLength());
    return Result;
}

QString GetTextBetween(const QString& StartMarker, const QString& EndMarker, const QString& S, bool CaseSensitive,
                       bool RemoveStartMarker)
{
    const int P1 = PosStr(StartMarker, S, 1, CaseSensitive);
    if (P1 == 0)
        return QString();
    // The end marker is searched only behind the whole start marker, so a start marker that
    // contains the end marker cannot end the span. Example: "<b>x</b>" gives P1 1, AfterStart 4
    // and P2 5; with RemoveStartMarker the result is mid(3,1), which is "x".
    const int AfterStart = P1 + Length(StartMarker);
    const int P2 = PosStr(EndMarker, S, AfterStart, CaseSensitive);
    if (P2 == 0)
        return QString();
    const int From = RemoveStartMarker ? AfterStart : P1;
    return S.mid(From - 1, P2 - From);
}

QString DeleteAllStr(const QString& SubStr, const QString& S, bool CaseSensitive)
{
    return StrReplace(SubStr, QString(), S, true, CaseSensitive);
}

QString StrReplace(const QString& OldPattern, const QString& NewPattern, const QString& S, bool ReplaceAll,
                   bool CaseSensitive)
{
    const TFinder Finder(OldPattern, S, CaseSensitive);
    QString Result;
    int From = 1;
    // The finder searches the original S and From moves past each match in S, so the text just
    // inserted is never searched again.
    for (int P = Finder.Find(From); P > 0; P = Finder.Find(From)) {
        Result += S.mid(From - 1, P - From);
        Result += NewPattern;
        From = P + Finder.SubLength();
        if (!ReplaceAll)
            break;
    }
    // Appends the text behind the last match; when nothing was found From is still 1 and all of S
    // is copied.
    Result += S.mid(From - 1);
    return Result;
}

QString ReplaceBetween(const QString& StartMarker, const QString& EndMarker, const QString& NewText, const QString& S,
                       bool IncludeEndMarker, bool ReplaceAll, bool CaseSensitive)
{
    const TFinder Starts(StartMarker, S, CaseSensitive);
    const TFinder Ends(EndMarker, S, CaseSensitive);
    QString Result;
    int From = 1;
    for (int P1 = Starts.Find(From); P1 > 0; P1 = Starts.Find(From)) {
        // The end marker is searched only behind the start marker just found.
        const int P2 = Ends.Find(P1 + Starts.SubLength());
        // Without an end marker the loop stops, and the unmatched start marker and everything
        // after it are copied unchanged.
        if (P2 == 0)
            break;
        Result += S.mid(From - 1, P1 - From);
        Result += NewText;
        // Without IncludeEndMarker, From stays on the end marker, so the marker is kept in the
        // output and the next start marker is searched from there.
        From = IncludeEndMarker ? P2 + Ends.SubLength() : P2;
        if (!ReplaceAll)
            break;
    }
    Result += S.mid(From - 1);
    return Result;
}

bool ContainsWholeWord(const QString& Word, const QString& S, const QString& Delimiters, int AtPos)
{
    // Only characters below code 256 can be delimiters, whatever Delimiters holds.
    const auto IsDelimiter = [&Delimiters](QChar C) { return C.unicode() < 256 && Delimiters.contains(C); };
    const TFinder Finder(Word, S, false);
    // A negative AtPos acts like 0: Find treats a start below 1 as 1, and the checks on AtPos
    // apply only above 0.
    int Start = AtPos != 0 ? AtPos : 1;
    for (int P = Finder.Find(Start); P > 0; P = Finder.Find(Start)) {
        // With AtPos, the first occurrence at or after AtPos must start exactly there.
        if (AtPos > 0 && P != AtPos)
            return false;
        const int Last = P + Finder.SubLength() - 1;
        // S.at(P-2) is the character before the match, and S.at(Last) below is the one after it.
        // Example: "cat" in "a cat." with delimiters " ." gives P 3 and Last 5; the characters are
        // ' ' and '.', so the result is true.
        const bool StartsWhole = P == 1 || IsDelimiter(S.at(P - 2));
        const bool EndsWhole = Last == Length(S) || IsDelimiter(S.at(Last));
        if (StartsWhole && EndsWhole)
            return true;
        if (AtPos > 0)
            return false;
        // The next search starts just behind this occurrence, so matches do not overlap.
        Start = Last + 1;
    }
    return false;
}

namespace {

QString CannotOpenText(const QString& FileName)
{
    return Format(LoadResString(TResText::CannotOpenFile), {FileName});
}

} // namespace

int ExecuteFile(const QString& FileName, const QString& Params, const QString& Dir, int ShowCmd, bool ShowErrorMsg)
{
    Q_UNUSED(ShowCmd);
    // An empty Params opens the file as a document. Otherwise Params is split like a command line
    // and FileName is started as a program in Dir.
    const bool Done = Params.isEmpty()
        ? ShellService().OpenDocument(FileName)
        : ShellService().StartProgram(FileName, QProcess::splitCommand(Params), Dir);
    if (Done)
        return ShellSuccess;
    // Without ShowErrorMsg the failure is raised rather than returned.
    if (!ShowErrorMsg)
        throw Exception(CannotOpenText(FileName));
    MessageAbout(QStringLiteral("Open file"), diError, btnOk, {CannotOpenText(FileName)});
    return ShellFileNotFound;
}

void ShellOpenFile(const QString& FileName)
{
    // 5 is only passed through; ExecuteFile ignores ShowCmd.
    ExecuteFile(FileName, QString(), QString(), 5, true);
}

int PrintFile(const QString& FileName, const QString& Params, const QString& Dir, int ShowCmd)
{
    if (ShellService().PrintFile(FileName))
        return ShellSuccess;
    // The failure text and the question are joined by CRLF into one message.
    const QString Text = Format(LoadResString(TResText::CannotPrintFile), {FileName}) + QStringLiteral("\r\n") +
                         Format(LoadResString(TResText::OpenFileQuestion), {FileName});
    // ExecuteFile is called with ShowErrorMsg, so if opening fails too it shows a message instead
    // of raising. ShellFileNotFound is returned whether or not the file could be opened.
    if (MessageAbout(QStringLiteral("Print file"), diError, btnYesNo, {Text}) == mrYes)
        ExecuteFile(FileName, Params, Dir, ShowCmd, true);
    return ShellFileNotFound;
}

void ShellPrintFile(const QString& FileName)
{
    PrintFile(FileName, QString(), QString(), 5);
}

QString GetDefaultPrinterName()
{
    return ShellService().DefaultPrinter();
}

bool SetDefaultPrinterName(const QString& Name, bool Broadcast)
{
    // Every program asks the printer system itself: there is nobody to tell of the change.
    Q_UNUSED(Broadcast);
    ShellService().SetDefaultPrinter(Name);
    return true;
}

QString GetSpecialFolder(int CSIDL)
{
    // Only the value 5 maps to a folder; any other CSIDL leaves Path empty and raises below, as
    // does an empty documents location.
    constexpr int CSIDL_PERSONAL = 5;
    QString Path;
    if (CSIDL == CSIDL_PERSONAL)
        Path = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (Path.isEmpty())
        throw Exception(QStringLiteral("SHGetPathFromIDList failed : invalid ppidl"));
    return AddBackslash(Path);
}

QString GetAppDir()
{
    // Application may be null; then Qt's program folder is used and a "/" is appended.
    if (Application)
        return ExtractFilePath(Application->ExeName());
    return AddBackslash(QCoreApplication::applicationDirPath());
}

QString AddBackslash(const QString& Path)
{
    // An empty path stays empty, so a name placed after it stays relative.
    if (Path.isEmpty() || Path.endsWith(u'/'))
        return Path;
    return Path + u'/';
}

QChar GetDecimalSeparator()
{
    return FormatSettings.DecimalSeparator;
}

QChar GetThousandSeparator()
{
    return FormatSettings.ThousandSeparator;
}

QString NormalizeNumberString(const QString& S)
{
    // Holds the thousand separator aside while the other separator is converted. Example: decimal
    // ',' and thousand '.' with "1,234.5": the comma comes first and becomes "_##_"; '.' then
    // becomes ',', giving "1_##_234,5", and the placeholder becomes '.', giving "1.234,5".
    const QString Parked = QStringLiteral("_##_");
    QString Result = S;
    const qsizetype Dot = Result.indexOf(u'.');
    const qsizetype Comma = Result.indexOf(u',');
    if (Dot >= 0 && Comma >= 0)
        Result.replace(Dot < Comma ? u'.' : u',', Parked);
    // With a decimal separator other than '.' or ',', both characters are left as they are.
    if (GetDecimalSeparator() == u',')
        Result.replace(u'.', u',');
    else if (GetDecimalSeparator() == u'.')
        Result.replace(u',', u'.');
    return Result.replace(Parked, QString(GetThousandSeparator()));
}

QString RemoveThousandSeparators(const QString& S)
{
    QString Result = S;
    Result.remove(GetThousandSeparator());
    return Result.remove(u' ');
}

namespace {

// Empty items first; two empty items are equal, since a comparer that calls each less than the other breaks the
// sort. Other items by their values.
int CompareItems(const QString& S1, const QString& S2, const std::function<double(const QString&)>& ValueOf)
{
    // Only the text is tested here; a value of 0 sorts like any other value.
    if (S1.isEmpty())
        return S2.isEmpty() ? 0 : -1;
    if (S2.isEmpty())
        return 1;
    const double V1 = ValueOf(S1);
    const double V2 = ValueOf(S2);
    return V1 < V2 ? -1 : (V1 > V2 ? 1 : 0);
}

} // namespace

int CompareAsNumbers(TStringList* List, int Index1, int Index2)
{
    const QString Blank = QStringLiteral(" ");
    // Blanks are removed before the emptiness test, so an item of only spaces sorts as empty.
    return CompareItems(DeleteAllStr(Blank, List->Strings(Index1), false),
                        DeleteAllStr(Blank, List->Strings(Index2), false),
                        [](const QString& S) { return StrToFloatDef(S, 0); });
}

int CompareAsDates(TStringList* List, int Index1, int Index2)
{
    return CompareItems(List->Strings(Index1), List->Strings(Index2),
                        [](const QString& S) { return StrToDateTimeDef(S, 0); });
}

QByteArray WideStringToAnsi(const QString& S, quint16 CodePage)
{
    // Opens and closes a converter on each call; a TAnsiEncoder kept by the caller opens it once
    // for many texts.
    return TAnsiEncoder(CodePage).Encode(S);
}

// The header stores the converter as void*; this assertion stops the build if iconv_t has another
// type.
static_assert(std::is_same_v<iconv_t, void*>, "TAnsiEncoder keeps the converter as a void*");

TAnsiEncoder::TAnsiEncoder(quint16 CodePage) : FCodePage(CodePage)
{
    // For 0 and 65001 no converter is opened; Encode then gives UTF-8.
    if (CodePage == 0 || CodePage == 65001)
        return;
    // The target is "CP" followed by the number, for example "CP1252" for 1252, and the source is
    // UTF-8.
    FConverter = iconv_open(("CP" + QByteArray::number(CodePage)).constData(), "UTF-8");
    // iconv_open signals failure with (iconv_t)-1. The throw leaves no constructed object, so the
    // destructor does not run on that value.
    if (FConverter == reinterpret_cast<iconv_t>(-1))
        throw Exception(Format(QStringLiteral("Code page %d is not available."), {static_cast<int>(CodePage)}));
}

TAnsiEncoder::~TAnsiEncoder()
{
    if (FConverter)
        iconv_close(FConverter);
}

QByteArray TAnsiEncoder::Encode(QStringView S)
{
    // Composing first turns a base letter and a combining mark that have a precomposed form into
    // one character, for example "e" with U+0301 into "é", which the code page may have.
    const QString Composed = S.toString().normalized(QString::NormalizationForm_C);
    if (!FConverter)
        return Composed.toUtf8();
    QByteArray Result;
    // Works on code points, so a surrogate pair is converted as one character.
    for (const char32_t Code : Composed.toUcs4()) {
        if (AppendCharacter(Code, Result))
            continue;
        // A non-spacing mark that cannot be converted is dropped; any other such character becomes
        // "?".
        if (QChar::category(Code) != QChar::Mark_NonSpacing)
            Result.append('?');
    }
    return Result;
}

bool TAnsiEncoder::AppendCharacter(char32_t Code, QByteArray& Out)
{
    // Each character from the converter's initial state, whatever the one before left.
    iconv(FConverter, nullptr, nullptr, nullptr, nullptr);
    // One code point as UTF-8, at most four bytes.
    QByteArray Utf8 = QString::fromUcs4(&Code, 1).toUtf8();
    char Buffer[16];
    char* In = Utf8.data();
    size_t InLeft = static_cast<size_t>(Utf8.size());
    char* OutPtr = Buffer;
    size_t OutLeft = sizeof(Buffer);
    // Failure is either iconv's -1 or input it did not consume; Buffer is then discarded and Out
    // is left as it was.
    if (iconv(FConverter, &In, &InLeft, &OutPtr, &OutLeft) == static_cast<size_t>(-1) || InLeft != 0)
        return false;
    // The bytes written are the buffer size less the space left.
    Out.append(Buffer, static_cast<qsizetype>(sizeof(Buffer) - OutLeft));
    return true;
}

int ScaleByPPI(int Value)
{
    // Multiplies before dividing, to keep the precision. Example: 20 at 144 pixels per inch gives
    // 2880/96, which is 30; 5 at 120 gives 6.25, which rounds to 6.
    return static_cast<int>(Round(static_cast<double>(Value * ScreenPixelsPerInch()) / 96.0));
}

void SetDefaultFontHeight(TFont* Font)
{
    // Example: at 120 pixels per inch, -11×120/96 is -13.75, which rounds to -14.
    Font->SetHeight(static_cast<int>(Round(-11.0 * ScreenPixelsPerInch() / 96.0)));
}

void ScaleFontHeight(TFont* Font, int M, int D)
{
    Font->SetHeight(MulDiv(Font->Height(), M, D));
}

bool StyleServicesEnabled()
{
    return false;
}

void ApplyFontToken(TFont* Font, const QString& Token)
{
    // Tokens match exactly and with case: "N" clears every style, and "n" falls through to the
    // checks below.
    if (Token == u"N") {
        Font->SetStyle({});
        return;
    }
    const struct {
        const char16_t* Token;
        TFontStyle Style;
    } Styles[] = {{u"B", fsBold}, {u"I", fsItalic}, {u"U", fsUnderline}};
    for (const auto& S : Styles) {
        if (Token == S.Token) {
            Font->SetStyle(Font->Style() | S.Style);
            return;
        }
    }
    TColor Color = clNone;
    // A colour name is tried with "cl" in front, so "Red" is looked up as "clRed".
    if (IdentToColor(QStringLiteral("cl") + Token, Color)) {
        Font->SetColor(Color);
        return;
    }
    // Non-numbers parse as 0, and those and any value at or below 0 change nothing.
    const int Value = StrToIntDef(Token, 0);
    if (Value <= 0)
        return;
    if (Token.startsWith(u'$'))
        Font->SetColor(Value);
    else
        Font->SetSize(Value);
}

TGridCoord GetHotTrackCoord(const TCustomGrid* Grid)
{
    return Grid->HotTrackCell().Coord;
}

void SetHotTrackCoord(TCustomGrid* Grid, int X, int Y)
{
    // The whole record is read and written back, so every field other than Coord keeps its value.
    THotTrackCellInfo Info = Grid->HotTrackCell();
    Info.Coord = {X, Y};
    Grid->SetHotTrackCell(Info);
}

void AssignHotTrackCoord(TCustomGrid* Grid, const TGridCoord& Coord)
{
    SetHotTrackCoord(Grid, Coord.X, Coord.Y);
}

bool IsHotTrackCoord(const TCustomGrid* Grid, int X, int Y)
{
    return GetHotTrackCoord(Grid) == TGridCoord {X, Y};
}

bool SameHotTrackCoord(const TCustomGrid* Grid, const TGridCoord& Coord)
{
    return GetHotTrackCoord(Grid) == Coord;
}

void UpdateProgressBar(TProgressBar* Bar, int Position, int Max)
{
    if (!Bar)
        return;
    // Each property is set only when it differs, so an unchanged call causes no repaint.
    if (Bar->Max() != Max)
        Bar->SetMax(Max);
    // The bar repaints itself at once when the change shows.
    if (Bar->Position() != Position)
        Bar->SetPosition(Position);
}

TMenuItem* MakeMenuItem(TComponent* AOwner, const QString& Caption, int Tag, const TNotifyEvent& OnClick)
{
    // The caption doubles as the hint; shortcut 0 and image -1 mean none.
    return MakeMenuItemEx(AOwner, Caption, Caption, 0, Tag, -1, OnClick);
}

TMenuItem* MakeMenuItemEx(TComponent* AOwner, const QString& Caption, const QString& Hint, int ShortCut, int Tag,
                          int ImageIndex, const TNotifyEvent& OnClick)
{
    // The item is owned by AOwner but not yet part of any menu; the caller adds it.
    auto* Item = new TMenuItem(AOwner);
    Item->SetCaption(Caption);
    Item->SetHint(Hint);
    Item->SetShortCut(ShortCut);
    Item->SetTag(Tag);
    Item->SetImageIndex(ImageIndex);
    Item->OnClick = OnClick;
    return Item;
}

void AddMemoPopupItems(TPopupMenu* Menu, const TNotifyEvent& OnClick)
{
    // A "-" caption makes the item a separator; separators get tag 0.
    const QString Line = QStringLiteral("-");
    const struct {
        std::optional<TResText> Text; // none: a separator
        int Tag;
        const char* ShortCut;
    } Items[] = {
        {TResText::MenuUndo, 1, nullptr},
        {std::nullopt, 0, nullptr},
        {TResText::MenuCut, 2, nullptr},
        {TResText::MenuCopy, 3, nullptr},
        {TResText::MenuPaste, 4, nullptr},
        {TResText::MenuDelete, 5, nullptr},
        {std::nullopt, 0, nullptr},
        {TResText::MenuSelectAll, 10, "Ctrl+A"},
        {std::nullopt, 0, nullptr},
        {TResText::MenuFind, 11, "Ctrl+F"},
        {TResText::MenuFindNext, 12, "Ctrl+R"},
        {TResText::MenuChangeFont, 13, nullptr},
        {TResText::MenuWordWrap, 20, nullptr},
        {std::nullopt, 0, nullptr},
        {TResText::MenuLoadFromFile, 21, nullptr},
        {TResText::MenuSaveToFile, 22, nullptr},
    };
    for (const auto& Entry : Items) {
        TMenuItem* Item;
        // Items with a shortcut get an empty hint; the others get their caption as the hint
        // through MakeMenuItem.
        if (!Entry.Text)
            Item = MakeMenuItem(Menu, Line, 0, OnClick);
        else if (Entry.ShortCut)
            Item = MakeMenuItemEx(Menu, LoadResString(*Entry.Text), QString(),
                                  TextToShortCut(QString::fromLatin1(Entry.ShortCut)), Entry.Tag, -1, OnClick);
        else
            Item = MakeMenuItem(Menu, LoadResString(*Entry.Text), Entry.Tag, OnClick);
        // Only the word-wrap item (tag 20) toggles its own check mark when clicked.
        Item->SetAutoCheck(Entry.Tag == 20);
        Menu->Items()->Add(Item);
    }
}

TCursor SetScreenCursor(TCursor Cursor)
{
    // Without a Screen nothing is set and crDefault is returned as the previous cursor.
    if (!Screen)
        return crDefault;
    const TCursor Previous = Screen->Cursor();
    Screen->SetCursor(Cursor);
    return Previous;
}

TCursor SetHourGlass()
{
    return SetScreenCursor(crHourGlass);
}

TCursor SetDefaultCursor()
{
    return SetScreenCursor(crDefault);
}

TCursor SetSQLWaitCursor()
{
    return SetScreenCursor(crSQLWait);
}

namespace {

struct TRegisteredForm {
    void* Address;
    const QObject* Form; // compared only: the form the variable was listed with
    std::function<void()> Clear;
};

std::vector<TRegisteredForm>& RegisteredForms()
{
    // Built on first use and shared by every registration.
    static std::vector<TRegisteredForm> List;
    return List;
}

std::vector<TRegisteredForm>::iterator FindRegistered(void* Address)
{
    auto& List = RegisteredForms();
    return std::find_if(List.begin(), List.end(), [Address](const TRegisteredForm& R) { return R.Address == Address; });
}

} // namespace

void vtool_detail::RegisterFormVariable(void* Address, QObject* Form, std::function<void()> Clear)
{
    // Registering an address again replaces its entry, so each address is listed at most once.
    const auto Listed = FindRegistered(Address);
    if (Listed != RegisteredForms().end())
        RegisteredForms().erase(Listed);
    RegisteredForms().push_back({Address, Form, std::move(Clear)});
    // The handler checks that the entry still belongs to this Form. A connection left over from an
    // earlier registration of the same variable therefore cannot clear a variable that now points
    // to a newer form, and an unregistered variable is left alone.
    QObject::connect(Form, &QObject::destroyed, [Address, Form] {
        const auto It = FindRegistered(Address);
        if (It == RegisteredForms().end() || It->Form != Form)
            return;
        // Clear runs before the entry is erased; CreateFormOnce passes a Clear that sets the
        // variable to null.
        It->Clear();
        RegisteredForms().erase(It);
    });
}

bool vtool_detail::UnregisterFormVariable(void* Address)
{
    const auto It = FindRegistered(Address);
    if (It == RegisteredForms().end())
        return false;
    RegisteredForms().erase(It);
    return true;
}

void FreeRegisteredForms()
{
    // The destroyed connections remain, but they no longer find an entry, so the variables keep
    // their values.
    RegisteredForms().clear();
}

TComponent* GetDialogOwner()
{
    // Every form here has the normal style, so the active one always qualifies.
    if (TForm* Active = Screen ? Screen->ActiveForm() : nullptr)
        return Active;
    // Used when there is no Screen or no active form.
    return Application;
}
