#pragma once
// TvMemoEx: the library's memo. It highlights listed words and ranges between start and end markers on the lines
// that can be seen, draws page-break guides, and brings its own menu with the edit commands, search, font, word
// wrap and loading and saving.

#include "platform/vcl/Menus.h"
#include "platform/vcl/StdCtrls.h"

#include <QStringList>
#include <memory>
#include <vector>

class TStringList;

enum TvMemoOption { moAllowSetFont = 1, moAllowWordWrap = 2, moAllowLoadSaveFile = 4 };
using TvMemoOptions = int;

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
};

// The pieces to highlight on consecutive lines, in drawing order: the simple range, the ranges, then the words.
// Matching ignores case one character for one; a range open at a line's end goes on at the next line's start.
std::vector<THighlightPiece> HighlightPieces(const QStringList& Lines, const THighlightRules& Rules);

class TvMemoEx : public TMemo {
    Q_OBJECT
    Q_PROPERTY(QStringList HighlightWords READ HighlightWordsList WRITE SetHighlightWordsList)
    Q_PROPERTY(bool HighlightWholeWords READ HighlightWholeWords WRITE SetHighlightWholeWords)
    Q_PROPERTY(QString HighlightFromStr READ HighlightFromStr WRITE SetHighlightFromStr)
    Q_PROPERTY(QString HighlightToStr READ HighlightToStr WRITE SetHighlightToStr)
    Q_PROPERTY(int HighlightedFontColor READ HighlightedFontColor WRITE SetHighlightedFontColor)
    Q_PROPERTY(int HighlightedBrushColor READ HighlightedBrushColor WRITE SetHighlightedBrushColor)
    Q_PROPERTY(QStringList HighlightFromToEx READ HighlightFromToExList WRITE SetHighlightFromToExList)
    Q_PROPERTY(QString PageBreaksCharNumber READ PageBreaksCharNumber WRITE SetPageBreaksCharNumber)
    Q_PROPERTY(int OptionsEx READ OptionsEx WRITE SetOptionsEx)
public:
    explicit TvMemoEx(TComponent* AOwner = nullptr);
    ~TvMemoEx() override;

    // One word specification per line; the memo follows every change of the list.
    TStrings* HighlightWords() const;
    QStringList HighlightWordsList() const;
    void SetHighlightWordsList(const QStringList& V);
    bool HighlightWholeWords() const { return FHighlightWholeWords; }
    void SetHighlightWholeWords(bool V);
    // The simple range; both markers are needed.
    QString HighlightFromStr() const { return FHighlightFromStr; }
    void SetHighlightFromStr(const QString& V);
    QString HighlightToStr() const { return FHighlightToStr; }
    void SetHighlightToStr(const QString& V);
    TColor HighlightedFontColor() const { return FHighlightedFontColor; }
    void SetHighlightedFontColor(TColor V);
    TColor HighlightedBrushColor() const { return FHighlightedBrushColor; }
    void SetHighlightedBrushColor(TColor V);
    // One range specification per line.
    TStrings* HighlightFromToEx() const;
    QStringList HighlightFromToExList() const;
    void SetHighlightFromToExList(const QStringList& V);
    // ";"-separated character counts at which vertical guides are drawn.
    QString PageBreaksCharNumber() const { return FPageBreaksCharNumber; }
    void SetPageBreaksCharNumber(const QString& V);
    // Which menu commands are offered: font, word wrap, loading and saving.
    TvMemoOptions OptionsEx() const { return FOptionsEx; }
    void SetOptionsEx(TvMemoOptions V) { FOptionsEx = V; }

    // Looks for Search (asked for when empty) from the start or after the selection, and selects it; a search
    // that finds nothing says "Not found". True when found.
    bool SearchText(const QString& Search, bool FromStart, bool IgnoreCase);
    // The last search again, after the selection.
    bool SearchNext();
    // The menu "pmSearch".
    TPopupMenu* SearchMenu() const { return FPopupMenu; }
    // Lays the highlights on the lines that can be seen now.
    void UpdateHighlights();

    void Loaded() override;

protected:
    void Change() override;
    void PaintOverText() override;
    void TextAreaChanged() override { UpdateHighlights(); }

private:
    void MemoMenuPopup(TObject* Sender);
    void MemoMenuClick(TObject* Sender);
    void ToggleWordWrap();
    TMenuItem* MenuItem(int Tag) const;
    THighlightRules Rules() const;

    TvMemoOptions FOptionsEx = moAllowSetFont | moAllowLoadSaveFile;
    std::unique_ptr<TStringList> FHighlightWords;
    bool FHighlightWholeWords = false;
    QString FHighlightFromStr;
    QString FHighlightToStr;
    TColor FHighlightedFontColor = clWindowText;
    TColor FHighlightedBrushColor = clMoneyGreen;
    std::unique_ptr<TStringList> FHighlightFromToEx;
    QString FPageBreaksCharNumber;
    TPopupMenu* FPopupMenu = nullptr;
    QString FSearchText;
    bool FSearchIgnoreCase = false;
    std::vector<TMemo::TTextHighlight> FShown;
};
