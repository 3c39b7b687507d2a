#pragma once
// The library's data-aware memos. TvDBMemo: a caption label bound to the field, a background that tells whether
// the record can be typed into, a check on leaving, and the memo menu with search, font, word wrap and files.
// TvDBMemoEx: for texts that carry RTF or HTML marks: highlighting, a format menu and a large editing window
// opened from two small buttons above its top-right corner, shortcuts for bold, italic and underline, and a list
// of lines kept in the settings file.

#include "controls/vDBComponents.h"
#include "controls/vDBComponents_BoundLabel.h"
#include "controls/vImprovedComps_MemoEx.h"
#include "platform/core/ComponentRef.h"
#include "platform/dbctrls/DBCtrls.h"

#include <memory>
#include <optional>

class TPopupMenu;
class TStringList;

using TDBMemoOptions = TvMemoOptions;

class TvDBMemo : public TDBMemo {
    Q_OBJECT
    Q_PROPERTY(int ReadOnlyColor READ ReadOnlyColor WRITE SetReadOnlyColor)
    Q_PROPERTY(TDBBoundLabel* DBEditLabel READ DBEditLabel)
    Q_PROPERTY(QString DefaultPrefix READ DefaultPrefix WRITE SetDefaultPrefix)
    Q_PROPERTY(TDBMemoOptions OptionsEx READ OptionsEx WRITE SetOptionsEx)
public:
    explicit TvDBMemo(TComponent* AOwner = nullptr);
    ~TvDBMemo() override;

    TColor ReadOnlyColor() const { return FReadOnlyColor; }
    void SetReadOnlyColor(TColor Value) { FReadOnlyColor = Value; }
    TDBBoundLabel* DBEditLabel() const { return FDBEditLabel; }
    QString DefaultPrefix() const { return FDefaultPrefix; }
    void SetDefaultPrefix(const QString& Value);
    TDBMemoOptions OptionsEx() const { return FCommands->Options(); }
    void SetOptionsEx(TDBMemoOptions Value) { FCommands->SetOptions(Value); }
    // The product of every rescale's M / D.
    double ScaleRatio() const { return FScaleRatio; }
    TvDataLink* StateLink() const { return FStateLink.get(); }
    // The menu "pmSearch".
    TPopupMenu* SearchMenu() const { return FCommands->Menu(); }

    bool SearchText(const QString& Search, bool FromStart, bool IgnoreCase)
    {
        return FCommands->SearchText(Search, FromStart, IgnoreCase);
    }
    bool SearchNext() { return FCommands->SearchNext(); }

    // Binds the memo and its own state link; the colour and label follow at once.
    void SetDataSource(TDataSource* ADataSource, const QString& ADataField);
    void SetDataSource(TDataSource* Value) override;
    void SetDataField(const QString& Value) override;
    void SetReadOnly(bool V) override;
    void SetBounds(int ALeft, int ATop, int AWidth, int AHeight) override;
    void SetParent(TWinControl* AParent) override;
    void Loaded() override;
    void ChangeScale(int M, int D) override;
    virtual void UpdateState(TObject* Sender);
    // The text cannot be changed: the memo's own flag or a field that refuses changes.
    bool ReadOnlyNow() const;

protected:
    void KeyDown(Word& Key, TShiftState Shift) override;
    void DoExit() override;
    void EnabledChanged() override;
    void VisibleChanged() override;
    void ColorChanged() override;

private:
    TColor FOldColor = clWindow;
    TColor FReadOnlyColor = clBtnFace;
    TComponentRef<TDBBoundLabel> FDBEditLabel;
    QString FDefaultPrefix;
    double FScaleRatio = 1.0;
    std::unique_ptr<TvDataLink> FStateLink;
    std::unique_ptr<TvMemoCommands> FCommands;
    bool FApplyingStateColor = false;
};

// In a namespace only so that the form loader knows the enumeration by name; the code uses it unqualified.
namespace vDBMemoTypes {
Q_NAMESPACE
enum TFormatType { ftRTF, ftHTML };
Q_ENUM_NS(TFormatType)
} // namespace vDBMemoTypes
using vDBMemoTypes::TFormatType;
using enum vDBMemoTypes::TFormatType;

// The marks a format command puts into a memo's text, as a change of the text and its selection.
struct TMemoFormatEdit {
    QString Text;
    int SelStart;
};
// FormatID: 1 to 3 bold, italic and underline around the selection; 11 and 12 the selected lines as an
// unnumbered or numbered HTML list; 21 "\page ", 22 "<br>", 24 "<hr>" and 31 a link template inserted at the
// selection's start; 23 "<br>" at the end of every line that lacks it; 99 every mark of the kind removed. Text
// breaks lines with CR LF and SelStart and SelLength count them as two characters. Nothing for another FormatID.
std::optional<TMemoFormatEdit> FormatMemoText(const QString& Text, int SelStart, int SelLength, TFormatType Kind,
                                              int FormatID);

// Highlighting as the library memo does it, except that "#EOL#" is an end marker like any other.
class TvDBMemoEx : public TvDBMemo, public TvMemoHighlighting {
    Q_OBJECT
    Q_PROPERTY(QStringList HighlightWords READ HighlightWordsList WRITE SetHighlightWordsList)
    Q_PROPERTY(bool HighlightWholeWords READ HighlightWholeWords WRITE SetHighlightWholeWords)
    Q_PROPERTY(QString HighlightFromStr READ HighlightFromStr WRITE SetHighlightFromStr)
    Q_PROPERTY(QString HighlightToStr READ HighlightToStr WRITE SetHighlightToStr)
    Q_PROPERTY(int HighlightedFontColor READ HighlightedFontColor WRITE SetHighlightedFontColor)
    Q_PROPERTY(int HighlightedBrushColor READ HighlightedBrushColor WRITE SetHighlightedBrushColor)
    Q_PROPERTY(QStringList HighlightFromToEx READ HighlightFromToExList WRITE SetHighlightFromToExList)
    Q_PROPERTY(QString PageBreaksCharNumber READ PageBreaksCharNumber WRITE SetPageBreaksCharNumber)
    Q_PROPERTY(TBoundSpeedButton* ButtonFrm READ ButtonFrm)
    Q_PROPERTY(TBoundSpeedButton* ButtonEdit READ ButtonEdit)
    Q_PROPERTY(TBoundLabel* BoundLabel READ BoundLabel)
    Q_PROPERTY(bool ShowButtonFrm READ ShowButtonFrm WRITE SetShowButtonFrm)
    Q_PROPERTY(bool ShowButtonEdit READ ShowButtonEdit WRITE SetShowButtonEdit)
    Q_PROPERTY(QStringList StoredLines READ StoredLinesList WRITE SetStoredLinesList)
    Q_PROPERTY(TFormatType FormatType READ FormatType WRITE SetFormatType)
public:
    explicit TvDBMemoEx(TComponent* AOwner = nullptr);
    ~TvDBMemoEx() override;

    TBoundSpeedButton* ButtonFrm() const { return FButtonFrm; }
    TBoundSpeedButton* ButtonEdit() const { return FButtonEdit; }
    TBoundLabel* BoundLabel() const { return FBoundLabel; }
    bool ShowButtonFrm() const { return FShowButtonFrm; }
    void SetShowButtonFrm(bool Value);
    bool ShowButtonEdit() const { return FShowButtonEdit; }
    void SetShowButtonEdit(bool Value);
    // Lines the application keeps in the settings file with the memo.
    TStrings* StoredLines() const;
    QStringList StoredLinesList() const;
    void SetStoredLinesList(const QStringList& Value);
    // Takes effect when the format menu is built the next time.
    TFormatType FormatType() const { return FFormatType; }
    void SetFormatType(TFormatType Value) { FFormatType = Value; }
    // The format menu; nullptr until it is built.
    TPopupMenu* FormatPopupMenu() const { return FFormatPopupMenu; }

    // Escape closes the owning form.
    bool CloseOnCancel = false;

    void FormatBold() { DoFormat(1); }
    void FormatItalic() { DoFormat(2); }
    void FormatUnderline() { DoFormat(3); }
    void FormatHTMLUnnumberedList() { DoFormat(11); }
    void FormatHTMLNumberedList() { DoFormat(12); }
    void FormatNewPage() { DoFormat(21); }
    void FormatHTMLNewLine() { DoFormat(22); }
    void FormatHTMLNewLinesAuto() { DoFormat(23); }
    void FormatHTMLHorLine() { DoFormat(24); }
    void FormatHTMLLink() { DoFormat(31); }
    void FormatClear() { DoFormat(99); }
    // Changes the text by FormatMemoText once the record is in edit state and the text may change.
    virtual void DoFormat(int FormatID);
    virtual void ButtonClick(TObject* Sender);
    // The memo's text in a large modal window with the same settings, bound to the same field.
    void ShowEditWin();
    // (Re)fills the format menu with the commands of FormatType.
    void BuildFormatMenu();

    void Loaded() override;
    void SetBounds(int ALeft, int ATop, int AWidth, int AHeight) override;
    void SetParent(TWinControl* AParent) override;
    void UpdateState(TObject* Sender) override;

protected:
    void KeyDown(Word& Key, TShiftState Shift) override;
    void Change() override;
    void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    void EnabledChanged() override;
    void VisibleChanged() override;
    void PaintOverText() override { PaintPageBreaks(); }
    void TextAreaChanged() override { UpdateHighlights(); }

private:
    void PlaceButtons();

    TComponentRef<TBoundSpeedButton> FButtonFrm;
    TComponentRef<TBoundSpeedButton> FButtonEdit;
    TComponentRef<TBoundLabel> FBoundLabel;
    bool FShowButtonFrm = false;
    bool FShowButtonEdit = true;
    TComponentRef<TPopupMenu> FFormatPopupMenu;
    std::unique_ptr<TStringList> FStoredLines;
    TFormatType FFormatType = ftRTF;
};

void RegisterDBMemoClasses();
