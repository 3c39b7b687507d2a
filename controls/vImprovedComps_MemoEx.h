#pragma once
// TvMemoEx: the library's memo. It highlights listed words and ranges between start and end markers on the lines
// that can be seen, draws page-break guides, and brings its own menu with the edit commands, search, font, word
// wrap and loading and saving.

#include "platform/vcl/Menus.h"
#include "platform/vcl/StdCtrls.h"

#include <QStringList>
#include <functional>
#include <memory>
#include <vector>

class TStringList;

// In a namespace only so that the form loader knows the set by name; the code uses it unqualified.
namespace vMemoExTypes {
Q_NAMESPACE
enum TvMemoOption { moAllowSetFont = 1, moAllowWordWrap = 2, moAllowLoadSaveFile = 4 };
Q_DECLARE_FLAGS(TvMemoOptions, TvMemoOption)
Q_FLAG_NS(TvMemoOptions)
} // namespace vMemoExTypes
Q_DECLARE_OPERATORS_FOR_FLAGS(vMemoExTypes::TvMemoOptions)
using vMemoExTypes::TvMemoOption;
using vMemoExTypes::TvMemoOptions;
using enum vMemoExTypes::TvMemoOption;

// A stretch of a line to show highlighted.
struct THighlightPiece {
    int Line;          // index into the lines highlighted
    int Pos;           // 1-based position in the line
    int Length;
    TColor FontColor;
    TColor BrushColor; // clNone: on the memo's own background
    bool operator==(const THighlightPiece&) const = default;
};

// What to highlight. Words: word, TAB, text colour, TAB, background colour (only the word is needed). Ranges:
// start marker, TAB, end marker ("#EOL#": the line's end), TAB, text colour, TAB, background colour ("#9" in a
// marker is a TAB). A colour field left empty takes the default, "-" the memo's font colour or no background.
struct THighlightRules {
    QStringList Words;
    bool WholeWords = false;
    QString FromStr;
    QString ToStr;
    QStringList FromToEx;
    TColor FontColor = clWindowText;
    TColor BrushColor = clMoneyGreen;
    TColor MemoFontColor = clWindowText;
    // "#EOL#" as end marker closes a range at its line's end; without this it is looked for as it stands.
    bool EolMarker = true;
};

// The pieces to highlight on consecutive lines, in drawing order: the simple range, the ranges, then the words.
// Matching ignores case one character for one; a range open at a line's end goes on at the next line's start.
std::vector<THighlightPiece> HighlightPieces(const QStringList& Lines, const THighlightRules& Rules);

// The highlight settings a memo carries, laid on the lines it shows, and its page-break guides drawn over them;
// a memo class takes them in beside its memo base and publishes them.
class TvMemoHighlighting {
public:
    // One word rule per line; the memo follows every change of the list.
    TStrings* HighlightWords() const;
    QStringList HighlightWordsList() const;
    void SetHighlightWordsList(const QStringList& V);
    bool HighlightWholeWords() const { return FWholeWords; }
    void SetHighlightWholeWords(bool V);
    // The simple range; both markers are needed.
    QString HighlightFromStr() const { return FFromStr; }
    void SetHighlightFromStr(const QString& V);
    QString HighlightToStr() const { return FToStr; }
    void SetHighlightToStr(const QString& V);
    TColor HighlightedFontColor() const { return FFontColor; }
    void SetHighlightedFontColor(TColor V);
    TColor HighlightedBrushColor() const { return FBrushColor; }
    void SetHighlightedBrushColor(TColor V);
    // One range rule per line.
    TStrings* HighlightFromToEx() const;
    QStringList HighlightFromToExList() const;
    void SetHighlightFromToExList(const QStringList& V);
    // ";"-separated character counts at which vertical guides are drawn.
    QString PageBreaksCharNumber() const { return FPageBreaksCharNumber; }
    void SetPageBreaksCharNumber(const QString& V);

    // Lays the highlights on the lines that can be seen now.
    void UpdateHighlights();

protected:
    // EolMarker: an end marker "#EOL#" closes a range at its line's end.
    TvMemoHighlighting(TMemo* Memo, bool EolMarker);
    ~TvMemoHighlighting();
    // Vertical guides at the widths of the given numbers of letters "o", on the memo's canvas.
    void PaintPageBreaks();

private:
    THighlightRules Rules() const;

    TMemo* FMemo;
    bool FEolMarker;
    std::unique_ptr<TStringList> FWords;
    bool FWholeWords = false;
    QString FFromStr;
    QString FToStr;
    TColor FFontColor = clWindowText;
    TColor FBrushColor = clMoneyGreen;
    std::unique_ptr<TStringList> FFromToEx;
    QString FPageBreaksCharNumber;
    std::vector<TMemo::TTextHighlight> FShown;
};

// A memo's menu "pmSearch" (the edit commands, search, font, word wrap, loading and saving) and its search.
class TvMemoCommands {
public:
    // BeginChange prepares a change of the text and tells whether it may be made (a data-aware memo puts its
    // record into edit state); CanChange tells whether it could be made, for the menu.
    TvMemoCommands(TMemo* Memo, std::function<bool()> BeginChange, std::function<bool()> CanChange);

    TvMemoOptions Options() const { return FOptions; }
    void SetOptions(TvMemoOptions V) { FOptions = V; }
    TPopupMenu* Menu() const { return FMenu; }
    // Looks for Search (asked for when empty) from the start or after the selection, and selects it; a search
    // that finds nothing says "Not found". True when found.
    bool SearchText(const QString& Search, bool FromStart, bool IgnoreCase);
    // The last search again, after the selection.
    bool SearchNext();

private:
    void MenuPopup();
    void MenuClick(TObject* Sender);
    void ToggleWordWrap();
    void LoadFile();
    TMenuItem* MenuItem(int Tag) const;

    TMemo* FMemo;
    std::function<bool()> FBeginChange;
    std::function<bool()> FCanChange;
    TvMemoOptions FOptions = moAllowSetFont | moAllowLoadSaveFile;
    TPopupMenu* FMenu;
    QString FSearchText;
    bool FSearchIgnoreCase = false;
};

class TvMemoEx : public TMemo, public TvMemoHighlighting {
    Q_OBJECT
    Q_PROPERTY(QStringList HighlightWords READ HighlightWordsList WRITE SetHighlightWordsList)
    Q_PROPERTY(bool HighlightWholeWords READ HighlightWholeWords WRITE SetHighlightWholeWords)
    Q_PROPERTY(QString HighlightFromStr READ HighlightFromStr WRITE SetHighlightFromStr)
    Q_PROPERTY(QString HighlightToStr READ HighlightToStr WRITE SetHighlightToStr)
    Q_PROPERTY(int HighlightedFontColor READ HighlightedFontColor WRITE SetHighlightedFontColor)
    Q_PROPERTY(int HighlightedBrushColor READ HighlightedBrushColor WRITE SetHighlightedBrushColor)
    Q_PROPERTY(QStringList HighlightFromToEx READ HighlightFromToExList WRITE SetHighlightFromToExList)
    Q_PROPERTY(QString PageBreaksCharNumber READ PageBreaksCharNumber WRITE SetPageBreaksCharNumber)
    Q_PROPERTY(TvMemoOptions OptionsEx READ OptionsEx WRITE SetOptionsEx)
public:
    explicit TvMemoEx(TComponent* AOwner = nullptr);
    ~TvMemoEx() override;

    // Which menu commands are offered: font, word wrap, loading and saving.
    TvMemoOptions OptionsEx() const { return FCommands->Options(); }
    void SetOptionsEx(TvMemoOptions V) { FCommands->SetOptions(V); }

    bool SearchText(const QString& Search, bool FromStart, bool IgnoreCase)
    {
        return FCommands->SearchText(Search, FromStart, IgnoreCase);
    }
    bool SearchNext() { return FCommands->SearchNext(); }
    // The menu "pmSearch".
    TPopupMenu* SearchMenu() const { return FCommands->Menu(); }

    void Loaded() override;

protected:
    void Change() override;
    void PaintOverText() override { PaintPageBreaks(); }
    void TextAreaChanged() override { UpdateHighlights(); }

private:
    std::unique_ptr<TvMemoCommands> FCommands;
};
