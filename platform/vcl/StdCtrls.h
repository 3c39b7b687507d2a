#pragma once
// The standard controls, thin over their Qt counterparts.

#include "platform/core/ComponentRef.h"
#include "platform/vcl/ControlStrings.h"
#include "platform/vcl/Controls.h"
#include "platform/vcl/DialogService.h"
#include "platform/vcl/Menus.h"
#include "platform/vcl/ImgList.h"

#include <QPointer>
#include <QStringList>
#include <vector>

class QLineEdit;

// In a namespace only so that the form loader knows the enumerations by name; the code uses them unqualified.
namespace StdCtrlsTypes {
Q_NAMESPACE
enum TTextLayout { tlTop, tlCenter, tlBottom };
Q_ENUM_NS(TTextLayout)
enum TScrollStyle { ssNone, ssHorizontal, ssVertical, ssBoth };
Q_ENUM_NS(TScrollStyle)
enum TComboBoxStyle { csDropDown, csSimple, csDropDownList };
Q_ENUM_NS(TComboBoxStyle)
enum TCheckBoxState { cbUnchecked, cbChecked, cbGrayed };
Q_ENUM_NS(TCheckBoxState)
enum TButtonStyle { bsPushButton, bsCommandLink, bsSplitButton };
Q_ENUM_NS(TButtonStyle)
} // namespace StdCtrlsTypes
using StdCtrlsTypes::TTextLayout;
using enum StdCtrlsTypes::TTextLayout;
using StdCtrlsTypes::TScrollStyle;
using enum StdCtrlsTypes::TScrollStyle;
using StdCtrlsTypes::TComboBoxStyle;
using enum StdCtrlsTypes::TComboBoxStyle;
using StdCtrlsTypes::TCheckBoxState;
using enum StdCtrlsTypes::TCheckBoxState;
using StdCtrlsTypes::TButtonStyle;
using enum StdCtrlsTypes::TButtonStyle;

// Sets are bit masks of their members.
enum TOwnerDrawStateItem { odSelected = 1, odGrayed = 2, odDisabled = 4, odChecked = 8, odFocused = 16,
                           odComboBoxEdit = 0x1000 };
using TOwnerDrawState = int;

// A label painted on the canvas; descendants change the text (GetLabelText) or how it is drawn (DoDrawText).
class TCustomLabel : public TGraphicControl {
    Q_OBJECT
    Q_PROPERTY(TAlignment Alignment READ Alignment WRITE SetAlignment)
    Q_PROPERTY(TTextLayout Layout READ Layout WRITE SetLayout)
    Q_PROPERTY(bool WordWrap READ WordWrap WRITE SetWordWrap)
    Q_PROPERTY(bool AutoSize READ AutoSize WRITE SetAutoSize)
    Q_PROPERTY(bool Transparent READ Transparent WRITE SetTransparent)
    Q_PROPERTY(bool ShowAccelChar READ ShowAccelChar WRITE SetShowAccelChar)
    Q_PROPERTY(TWinControl* FocusControl READ FocusControl WRITE SetFocusControl)
public:
    explicit TCustomLabel(TComponent* AOwner = nullptr);

    TAlignment Alignment() const { return FAlignment; }
    void SetAlignment(TAlignment V);
    TTextLayout Layout() const { return FLayout; }
    void SetLayout(TTextLayout V);
    bool WordWrap() const { return FWordWrap; }
    void SetWordWrap(bool V);
    bool AutoSize() const { return FAutoSize; }
    void SetAutoSize(bool V);
    bool Transparent() const { return FTransparent; }
    void SetTransparent(bool V);
    bool ShowAccelChar() const { return FShowAccelChar; }
    void SetShowAccelChar(bool V);
    TWinControl* FocusControl() const { return FFocusControl; }
    void SetFocusControl(TWinControl* V) { FFocusControl = V; }
    TColor GroundColor() const override;

protected:
    virtual QString GetLabelText() const { return Caption(); }
    // Draws (or with DT_CALCRECT measures) the label's text into R.
    virtual void DoDrawText(TRect& R, int Flags);
    // With AutoSize, the size of the text (a right-aligned label keeps its right edge).
    virtual void AdjustBounds();
    void Paint() override;
    void TextChanged() override;
    void FontChanged() override;
    void Loaded() override;

private:
    TAlignment FAlignment = taLeftJustify;
    TTextLayout FLayout = tlTop;
    bool FWordWrap = false;
    bool FAutoSize = true;
    bool FTransparent = false;
    bool FShowAccelChar = true;
    TComponentRef<TWinControl> FFocusControl;
};

class TLabel : public TCustomLabel {
    Q_OBJECT
public:
    explicit TLabel(TComponent* AOwner = nullptr) : TCustomLabel(AOwner) {}
};

class TEdit : public TWinControl {
    Q_OBJECT
    Q_PROPERTY(bool ReadOnly READ ReadOnly WRITE SetReadOnly)
    Q_PROPERTY(int MaxLength READ MaxLength WRITE SetMaxLength)
    Q_PROPERTY(QString PasswordChar READ PasswordChar WRITE SetPasswordChar)
public:
    explicit TEdit(TComponent* AOwner = nullptr);

    // Virtual: a data-aware edit keeps its own read-only flag and sets the widget's by the record's state.
    virtual bool ReadOnly() const;
    virtual void SetReadOnly(bool V);
    int MaxLength() const;
    void SetMaxLength(int V);
    QString PasswordChar() const { return FPasswordChar; }
    void SetPasswordChar(const QString& V);
    int SelStart() const;
    void SetSelStart(int V);
    int SelLength() const;
    void SetSelLength(int V);
    void SelectAll();

    TNotifyEvent OnChange;

protected:
    QString GetText() const override;
    void TextChanged() override;
    virtual void Change();

private:
    QString FPasswordChar;
};

class TMemo : public TWinControl {
    Q_OBJECT
    Q_PROPERTY(QStringList Lines READ LinesList WRITE SetLinesList)
    Q_PROPERTY(bool ReadOnly READ ReadOnly WRITE SetReadOnly)
    Q_PROPERTY(bool WordWrap READ WordWrap WRITE SetWordWrap)
    Q_PROPERTY(TScrollStyle ScrollBars READ ScrollBars WRITE SetScrollBars)
    Q_PROPERTY(bool WantReturns READ WantReturns WRITE SetWantReturns)
    Q_PROPERTY(bool WantTabs READ WantTabs WRITE SetWantTabs)
public:
    explicit TMemo(TComponent* AOwner = nullptr);

    // The lines of the text (Text joins them with CR LF).
    TStrings* Lines() const { return FLines.get(); }
    QStringList LinesList() const;
    void SetLinesList(const QStringList& V);
    // Virtual: a data-aware memo keeps its own read-only flag and sets the widget's by the record's state.
    virtual bool ReadOnly() const;
    virtual void SetReadOnly(bool V);
    bool WordWrap() const { return FWordWrap; }
    void SetWordWrap(bool V);
    TScrollStyle ScrollBars() const { return FScrollBars; }
    void SetScrollBars(TScrollStyle V);
    // Enter starts a new line; without it Enter goes to the form (its default button) and adds nothing.
    bool WantReturns() const { return FWantReturns; }
    void SetWantReturns(bool V) { FWantReturns = V; }
    // Tab is typed into the text; without it Tab moves the focus on.
    bool WantTabs() const;
    void SetWantTabs(bool V);
    int SelStart() const;
    void SetSelStart(int V);
    int SelLength() const;
    void SetSelLength(int V);
    void SelectAll();
    bool CanUndo() const;
    void Undo();
    void CutToClipboard();
    void CopyToClipboard();
    void PasteFromClipboard();
    // Deletes the selected text.
    void ClearSelection();

    // A line as the text area shows it (a wrapped paragraph shows as several): where it starts in the text,
    // counting each line break as one character, its text, its top in the text area and its height.
    struct TDisplayLine {
        int Start;
        QString Text;
        int Top;
        int Height;
    };
    // The display lines that can be seen, top to bottom, the partly visible ones included.
    std::vector<TDisplayLine> VisibleLines() const;
    // Stretches of the text (positions as VisibleLines gives them) shown in other colours; clNone keeps the
    // text's own colour, or its background.
    struct TTextHighlight {
        int Start;
        int Length;
        TColor FontColor;
        TColor BrushColor;
        bool operator==(const TTextHighlight&) const = default;
    };
    void SetTextHighlights(const std::vector<TTextHighlight>& Highlights);
    // The text area's rectangle in its own coordinates, where PaintOverText draws.
    TRect TextAreaRect() const;

    TNotifyEvent OnChange;

    // For the widget: the text has been painted; the text area has scrolled, changed size or been laid out anew.
    void TextPainted();
    void TextAreaUpdated() { Guard([this] { TextAreaChanged(); }); }

protected:
    QString GetText() const override;
    void TextChanged() override;
    virtual void Change();
    bool WantsKey(Word Key) const override { return Key == VK_RETURN && FWantReturns; }
    void KeyPress(QChar& Key) override;
    // Draws over the painted text with Canvas bound to the text area.
    virtual void PaintOverText() {}
    // The lines that can be seen may have changed.
    virtual void TextAreaChanged() {}

private:
    std::unique_ptr<TMemoStrings> FLines;
    bool FWordWrap = true;
    bool FWantReturns = true;
    TScrollStyle FScrollBars = ssNone;
};

// The space kept around a button's image.
class TImageMargins : public TLayoutSides {
    Q_OBJECT
public:
    TImageMargins() : TLayoutSides(0) {}
};

class TButton : public TWinControl {
    Q_OBJECT
    Q_PROPERTY(int ModalResult READ ModalResult WRITE SetModalResult)
    Q_PROPERTY(bool Default READ Default WRITE SetDefault)
    Q_PROPERTY(bool Cancel READ Cancel WRITE SetCancel)
    Q_PROPERTY(TCustomImageList* Images READ Images WRITE SetImages)
    Q_PROPERTY(int ImageIndex READ ImageIndex WRITE SetImageIndex)
    Q_PROPERTY(TImageMargins* ImageMargins READ ImageMargins)
    Q_PROPERTY(bool WordWrap READ WordWrap WRITE SetWordWrap)
    Q_PROPERTY(TButtonStyle Style READ Style WRITE SetStyle)
    Q_PROPERTY(TPopupMenu* DropDownMenu READ DropDownMenu WRITE SetDropDownMenu)
public:
    explicit TButton(TComponent* AOwner = nullptr);
    ~TButton() override;

    TModalResult ModalResult() const { return FModalResult; }
    void SetModalResult(TModalResult V) { FModalResult = V; }
    bool Default() const { return FDefault; }
    void SetDefault(bool V);
    bool Cancel() const { return FCancel; }
    void SetCancel(bool V) { FCancel = V; }
    // The image ImageIndex of Images stands left of the caption, ImageMargins()->Left() from the edge;
    // a disabled button shows it greyed.
    TCustomImageList* Images() const { return FImages; }
    void SetImages(TCustomImageList* V);
    int ImageIndex() const { return FImageIndex; }
    void SetImageIndex(int V);
    TImageMargins* ImageMargins() const { return FImageMargins.get(); }
    // The caption breaks into lines to fit the button.
    bool WordWrap() const { return FWordWrap; }
    void SetWordWrap(bool V);
    // Kept for the descendants that open DropDownMenu themselves; the button draws no split part.
    TButtonStyle Style() const { return FStyle; }
    void SetStyle(TButtonStyle V) { FStyle = V; }
    TPopupMenu* DropDownMenu() const { return FDropDownMenu; }
    void SetDropDownMenu(TPopupMenu* V) { FDropDownMenu = V; }
    // Clicks the button as the user would.
    void Click() override;

protected:
    bool ClicksOnRelease() const override { return false; }
    // Whether a disabled button draws its image greyed; a descendant with images of its own for that says no.
    virtual bool GreysDisabledImage() const { return true; }
    void TextChanged() override;
    bool PaintsItself() const override { return FWordWrap || HasImage(); }
    void Paint() override;

private:
    bool HasImage() const;

    TModalResult FModalResult = mrNone;
    bool FDefault = false;
    bool FCancel = false;
    TComponentRef<TCustomImageList> FImages;
    QMetaObject::Connection FImagesChange;
    int FImageIndex = -1;
    std::unique_ptr<TImageMargins> FImageMargins;
    bool FWordWrap = false;
    TButtonStyle FStyle = bsPushButton;
    TComponentRef<TPopupMenu> FDropDownMenu;
};

// A button with a glyph; the glyph comes from the code that uses it.
class TBitBtn : public TButton {
    Q_OBJECT
public:
    explicit TBitBtn(TComponent* AOwner = nullptr) : TButton(AOwner) {}
};

class TCheckBox : public TWinControl {
    Q_OBJECT
    Q_PROPERTY(bool Checked READ Checked WRITE SetChecked)
    Q_PROPERTY(TCheckBoxState State READ State WRITE SetState)
    Q_PROPERTY(bool AllowGrayed READ AllowGrayed WRITE SetAllowGrayed)
public:
    explicit TCheckBox(TComponent* AOwner = nullptr);

    bool Checked() const { return State() == cbChecked; }
    // Changing the state fires OnClick, from code as from the user.
    void SetChecked(bool V) { SetState(V ? cbChecked : cbUnchecked); }
    TCheckBoxState State() const;
    void SetState(TCheckBoxState V);
    bool AllowGrayed() const;
    void SetAllowGrayed(bool V);
    // The user's click or Space: unchecked goes to grayed (with AllowGrayed) or checked, checked to unchecked,
    // grayed to checked. A data-aware check box first asks its record.
    virtual void Toggle();

protected:
    bool ClicksOnRelease() const override { return false; }
    void TextChanged() override;
};

class TRadioButton : public TWinControl {
    Q_OBJECT
    Q_PROPERTY(bool Checked READ Checked WRITE SetChecked)
public:
    explicit TRadioButton(TComponent* AOwner = nullptr);
    bool Checked() const;
    void SetChecked(bool V);

protected:
    bool ClicksOnRelease() const override { return false; }
    void TextChanged() override;
};

class TComboBox : public TWinControl {
    Q_OBJECT
    Q_PROPERTY(QStringList Items READ ItemsList WRITE SetItemsList)
    Q_PROPERTY(int ItemIndex READ ItemIndex WRITE SetItemIndex)
    Q_PROPERTY(TComboBoxStyle Style READ Style WRITE SetStyle)
    Q_PROPERTY(int DropDownCount READ DropDownCount WRITE SetDropDownCount)
    Q_PROPERTY(int ItemHeight READ ItemHeight WRITE SetItemHeight)
public:
    explicit TComboBox(TComponent* AOwner = nullptr);

    TStrings* Items() const { return FItems.get(); }
    QStringList ItemsList() const;
    void SetItemsList(const QStringList& V);
    int ItemIndex() const;
    void SetItemIndex(int V);
    TComboBoxStyle Style() const { return FStyle; }
    void SetStyle(TComboBoxStyle V);
    int DropDownCount() const;
    void SetDropDownCount(int V);
    // The height of the items an owner-drawn list draws.
    int ItemHeight() const { return FItemHeight; }
    void SetItemHeight(int V);
    // The selection in the edit part (in a drop-down list style, where there is none, 0).
    int SelStart() const;
    void SetSelStart(int V);
    int SelLength() const;
    void SetSelLength(int V);

    // Whether the list is open; setting opens or closes it.
    bool DroppedDown() const { return FDroppedDown; }
    void SetDroppedDown(bool V);
    // The least width of the open list; it is never narrower than the control.
    int DroppedWidth() const { return FDroppedWidth; }
    void SetDroppedWidth(int V) { FDroppedWidth = V; }
    // Where the open list lies on the screen; empty while it is closed.
    TRect ListBounds() const;

    // User edits and picks only, as in the class library. A pick from the list closes it first (OnCloseUp).
    TNotifyEvent OnChange;
    TNotifyEvent OnSelect;
    TNotifyEvent OnDropDown;
    TNotifyEvent OnCloseUp;

    // For the widget: the list opens and closes, its items are drawn.
    void ListOpening();
    void ListOpened();
    void ListClosed();
    // The list's items when IsOwnerDrawn: the canvas is bound, its brush and font set for the item's state.
    void PaintListItem(QPainter* Painter, int Index, const TRect& Rect, TOwnerDrawState State);
    // Whether DrawItem draws the list's items.
    virtual bool IsOwnerDrawn() const { return false; }

protected:
    QString GetText() const override;
    void TextChanged() override;
    virtual void Change();
    virtual void DropDown();
    virtual void CloseUp();
    // Draws item Index of the list in Rect: by default its text on the brush's colour.
    virtual void DrawItem(int Index, const TRect& Rect, TOwnerDrawState State);
    // The list has been placed at ListBounds (screen coordinates), before it is drawn; it may be moved.
    virtual void ListPlaced(TRect& ListBounds);

private:
    std::unique_ptr<TComboBoxStrings> FItems;
    TComboBoxStyle FStyle = csDropDown;
    bool FSetting = false;
    QPointer<QLineEdit> FEdit;
    bool FDroppedDown = false;
    int FDroppedWidth = 0;
    int FItemHeight = 16;
};

class TListBox : public TWinControl {
    Q_OBJECT
    Q_PROPERTY(QStringList Items READ ItemsList WRITE SetItemsList)
    Q_PROPERTY(int ItemIndex READ ItemIndex WRITE SetItemIndex)
    Q_PROPERTY(bool MultiSelect READ MultiSelect WRITE SetMultiSelect)
public:
    explicit TListBox(TComponent* AOwner = nullptr);

    TStrings* Items() const { return FItems.get(); }
    QStringList ItemsList() const;
    void SetItemsList(const QStringList& V);
    int ItemIndex() const;
    void SetItemIndex(int V);
    int Count() const;
    // With MultiSelect the user picks several items (with Shift and Ctrl); Selected tells which.
    bool MultiSelect() const;
    void SetMultiSelect(bool V);
    bool Selected(int Index) const;
    void SetSelected(int Index, bool V);

protected:
    TListBoxStrings* ListItems() const { return FItems.get(); }

private:
    std::unique_ptr<TListBoxStrings> FItems;
};

// A frame with its caption at the top left; painted on the canvas so that descendants can paint their own.
class TGroupBox : public TCustomControl {
    Q_OBJECT
public:
    explicit TGroupBox(TComponent* AOwner = nullptr);

protected:
    void Paint() override;
    void TextChanged() override { Invalidate(); }
    // Below the caption, inside the frame.
    void AdjustClientRect(TRect& Rect) override;
};
