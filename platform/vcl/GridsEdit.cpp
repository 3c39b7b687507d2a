// The grid's in-place editor: when it shows and hides, what it loads and writes back, how its keys reach the grid,
// and the list style with its button and drop-down pick list.
#include "platform/vcl/Grids.h"

#include <QApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QGuiApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QStyle>
#include <QStyledItemDelegate>
#include <algorithm>

// ---- the grid's side ---------------------------------------------------------------------------------------------

bool TCustomGrid::CanEditShow()
{
    // The editor shows only with goEditing set and goRowSelect clear, in editor mode, outside
    // design, loading and destruction, and only while the grid is the active control unless
    // goAlwaysShowEditor is set. For example, goEditing|goRowSelect masks to both bits, not to
    // goEditing alone, so it gives false.
    return (FOptions & (goRowSelect | goEditing)) == goEditing && FEditorMode
        && !(ComponentState() & (csDesigning | csDestroying | csLoading)) && Widget()
        && ((FOptions & goAlwaysShowEditor) || IsActiveControl());
}

// By default every cell may be changed and every character typed is accepted; descendants narrow
// these.
bool TCustomGrid::CanEditModify()
{
    return true;
}

bool TCustomGrid::CanEditAcceptKey(QChar)
{
    return true;
}

// Called once, from UpdateEdit, the first time the editor is needed; the grid is the editor's
// owner.
TInplaceEdit* TCustomGrid::CreateEditor()
{
    return new TInplaceEdit(this);
}

// The defaults: empty text, a limit of 0 (no limit, as UpdateContents passes it on), an empty mask
// and a plain editor without a button.
QString TCustomGrid::GetEditText(int, int)
{
    return QString();
}

void TCustomGrid::SetEditText(int, int, const QString&) {}

int TCustomGrid::GetEditLimit()
{
    return 0;
}

QString TCustomGrid::GetEditMask(int, int)
{
    return QString();
}

TEditStyle TCustomGrid::GetEditStyle(int, int)
{
    return esSimple;
}

// Loads the editor only when it is new or holds another cell than the current one. It then places
// the editor over the current cell.
void TCustomGrid::UpdateEdit()
{
    if (!CanEditShow())
        return;
    // Records the cell first, then loads text, mask and limit from the grid's current cell, and
    // selects it all so that typing replaces it.
    auto Load = [this] {
        FInplaceCol = FCurrent.X;
        FInplaceRow = FCurrent.Y;
        FInplaceEdit->UpdateContents();
        FInplaceEdit->SelectAll();
    };
    if (!FInplaceEdit) {
        FInplaceEdit = CreateEditor();
        FInplaceEdit->SetGrid(this);
        Load();
    }
    else if (FCurrent.X != FInplaceCol || FCurrent.Y != FInplaceRow) {
        // Writes the old cell's text back through SetEditText and hides the editor before the new
        // cell is loaded.
        HideEdit();
        Load();
    }
    // Checked again because CreateEditor, SetEditText and UpdateContents are descendant hooks that
    // run in between.
    if (CanEditShow())
        FInplaceEdit->Move(CellRect(FCurrent.X, FCurrent.Y));
}

void TCustomGrid::UpdateText()
{
    // A column or row of -1 means the editor holds no cell, so nothing is written back.
    if (FInplaceEdit && FInplaceCol != -1 && FInplaceRow != -1)
        SetEditText(FInplaceCol, FInplaceRow, FInplaceEdit->Text());
}

void TCustomGrid::HideEdit()
{
    if (!FInplaceEdit)
        return;
    // The destructor forgets the cell and hides the editor even when SetEditText throws, after the
    // text was offered to the grid.
    struct TForget {
        TCustomGrid* Grid;
        ~TForget()
        {
            Grid->FInplaceCol = -1;
            Grid->FInplaceRow = -1;
            Grid->FInplaceEdit->Hide();
        }
    } Forget{this};
    UpdateText();
}

void TCustomGrid::ShowEditor()
{
    // The mode goes first because CanEditShow, and with it UpdateEdit, does nothing without it.
    FEditorMode = true;
    UpdateEdit();
}

void TCustomGrid::HideEditor()
{
    FEditorMode = false;
    HideEdit();
}

void TCustomGrid::SetEditorMode(bool Value)
{
    if (!Value)
        HideEditor();
    else {
        ShowEditor();
        // UpdateEdit may have selected the whole text; this leaves the caret at the end with
        // nothing selected.
        if (FInplaceEdit)
            FInplaceEdit->Deselect();
    }
}

void TCustomGrid::InvalidateEditor()
{
    // With the cell forgotten, UpdateEdit reloads it, and HideEdit writes nothing back because the
    // cell is -1, so typed text is dropped.
    FInplaceCol = -1;
    FInplaceRow = -1;
    UpdateEdit();
}

void TCustomGrid::ShowEditorChar(QChar Ch)
{
    ShowEditor();
    // The editor can stay hidden (CanEditShow false, or the cell out of view); the character then
    // reaches the grid's own key handling.
    if (FInplaceEdit && FInplaceEdit->Visible()) {
        FInplaceEdit->TypeChar(Ch);
        return;
    }
    QChar Key = Ch;
    DoKeyPress(Key);
}

// ---- TInplaceEdit ------------------------------------------------------------------------------------------------

TInplaceEdit::TInplaceEdit(TComponent* AOwner)
    : TEdit(AOwner)
{
    // Stays hidden until a cell is loaded and placed. It is no tab stop, so Tab is left to the
    // grid, and it has no frame and a 2 pixel text margin so it sits inside the cell.
    SetVisible(false);
    SetTabStop(false);
    auto* E = static_cast<QLineEdit*>(Widget());
    E->setFrame(false);
    E->setTextMargins(2, 0, 0, 0);
}

TInplaceEdit::~TInplaceEdit() = default;

void TInplaceEdit::SetGrid(TCustomGrid* Value)
{
    FGrid = Value;
    // The editor becomes a child control of its grid.
    SetParent(Value);
}

void TInplaceEdit::UpdateContents()
{
    if (!FGrid)
        return;
    // While FLoading is set, Change writes nothing to the grid, so loading a cell never writes it
    // back; the guard clears the flag even if a hook throws.
    FLoading = true;
    struct TDone {
        bool& Flag;
        ~TDone() { Flag = false; }
    } Done{FLoading};
    SetText(QString());
    FEditMask = FGrid->GetEditMask(FGrid->Col(), FGrid->Row());
    // The limit only stops typing: a longer stored text still shows whole.
    const int Limit = FGrid->GetEditLimit();
    const QString Text = FGrid->GetEditText(FGrid->Col(), FGrid->Row());
    // The length limit is never below the stored text. For example, a limit of 10 with a
    // 14-character text gives 14; a limit of 0 stays 0.
    SetMaxLength(Limit > 0 ? std::max(Limit, static_cast<int>(Text.size())) : 0);
    SetText(Text);
}

void TInplaceEdit::Deselect()
{
    auto* E = static_cast<QLineEdit*>(Widget());
    // Drops the selection and puts the caret after the last character.
    E->deselect();
    E->end(false);
}

void TInplaceEdit::Move(const TRect& Loc)
{
    UpdateLoc(Loc);
}

void TInplaceEdit::UpdateLoc(const TRect& Loc)
{
    // An empty rectangle (hidden or scrolled-out cell) hides the editor instead of placing it.
    if (Loc.IsEmpty()) {
        Hide();
        return;
    }
    SetBoundsRect(Loc);
    // Raised above its siblings, then shown before BoundsChanged, so that the list style can place
    // its button on a visible editor.
    Widget()->raise();
    SetVisible(true);
    BoundsChanged();
    // Takes the focus only from its own grid, never from another control.
    if (FGrid && FGrid->Widget() && FGrid->Widget()->hasFocus())
        Widget()->setFocus(Qt::OtherFocusReason);
}

void TInplaceEdit::Hide()
{
    if (!Visible())
        return;
    // The grid takes the focus before the editor goes, so that it never wanders to another control.
    if (Widget()->hasFocus() && FGrid && FGrid->Widget())
        FGrid->Widget()->setFocus(Qt::OtherFocusReason);
    SetVisible(false);
}

void TInplaceEdit::Invalidate()
{
    Widget()->update();
}

bool TInplaceEdit::PosEqual(const TRect& Rect) const
{
    return BoundsRect() == Rect;
}

void TInplaceEdit::BoundsChanged() {}

// Without a grid nothing may be modified.
bool TInplaceEdit::EditCanModify()
{
    return FGrid && FGrid->CanEditModify();
}

void TInplaceEdit::SendToParent(Word& Key, TShiftState Shift)
{
    if (FGrid)
        FGrid->KeyDown(Key, Shift);
    // Zeroed so the line edit does not act on the key as well.
    Key = 0;
}

void TInplaceEdit::KeyDown(Word& Key, TShiftState Shift)
{
    if (!FGrid) {
        TEdit::KeyDown(Key, Shift);
        return;
    }
    auto* E = static_cast<QLineEdit*>(Widget());
    const int Len = static_cast<int>(E->text().size());
    const int Caret = E->cursorPosition();
    const int SelStart = E->hasSelectedText() ? E->selectionStart() : Caret;
    const int SelEnd = E->hasSelectedText() ? E->selectionEnd() : Caret;
    // Left, Right, Home and End leave the text for the grid only with goAlwaysShowEditor, and then
    // only with Ctrl or at the text's edge.
    const bool Forward = FGrid->Options() & goAlwaysShowEditor;
    const bool Ctrl = Shift & ssCtrl;
    // For "abc" with the caret at 0 and no selection, LeftSide holds; with the caret at 3,
    // RightSide holds. With the whole text selected, the caret's end decides which holds.
    const bool LeftSide = Caret == 0 && SelStart == 0 && (SelEnd == 0 || SelEnd == Len);
    const bool RightSide = Caret == Len && (SelStart == 0 || SelEnd == SelStart) && SelEnd == Len;
    switch (Key) {
    case VK_UP:
    case VK_DOWN:
    case VK_PRIOR:
    case VK_NEXT:
    // Vertical moves and Escape always go to the grid.
    case VK_ESCAPE: SendToParent(Key, Shift); break;
    case VK_INSERT:
        // Plain Insert goes to the grid; Shift+Insert is dropped when the cell may not change.
        if (Shift == 0)
            SendToParent(Key, Shift);
        else if (Shift == ssShift && !EditCanModify())
            Key = 0;
        break;
    case VK_LEFT:
    case VK_HOME:
        if (Forward && (Ctrl || LeftSide))
            SendToParent(Key, Shift);
        break;
    case VK_RIGHT:
    case VK_END:
        if (Forward && (Ctrl || RightSide))
            SendToParent(Key, Shift);
        break;
    case VK_F2:
        Deselect();
        Key = 0;
        break;
    // Ctrl+Delete goes to the grid; plain Delete is dropped on a cell that may not change.
    case VK_DELETE:
        if (Ctrl)
            SendToParent(Key, Shift);
        else if (!EditCanModify())
            Key = 0;
        break;
    case VK_TAB:
        // Tab moves between cells through the grid unless Alt is held.
        if (!(Shift & ssAlt))
            SendToParent(Key, Shift);
        break;
    default: break;
    }
    if (Key != 0) {
        // The grid's own key event sees the keys the editor keeps.
        if (FGrid->OnKeyDown)
            FGrid->OnKeyDown(FGrid, Key, Shift);
        if (Key != 0)
            TEdit::KeyDown(Key, Shift);
    }
}

void TInplaceEdit::KeyPress(QChar& Key)
{
    if (!FGrid) {
        TEdit::KeyPress(Key);
        return;
    }
    // The grid's KeyPress sees each character first and may clear or replace it; printable
    // characters then pass CanEditAcceptKey.
    FGrid->KeyPress(Key);
    if (Key >= QChar(32) && !FGrid->CanEditAcceptKey(Key))
        Key = QChar();
    const ushort C = Key.unicode();
    // Tab and Escape never reach the text. Enter toggles between the whole text selected and the
    // caret at the end.
    if (C == 9 || C == 27)
        Key = QChar();
    else if (C == 13) {
        auto* E = static_cast<QLineEdit*>(Widget());
        if (E->selectionStart() == 0 && E->selectedText().size() == E->text().size())
            Deselect();
        else
            SelectAll();
        Key = QChar();
    }
    else if ((C == 8 || C == 22 || C == 24 || C >= 32) && !EditCanModify())
        Key = QChar();
    if (!Key.isNull())
        TEdit::KeyPress(Key);
}

void TInplaceEdit::TypeChar(QChar Key)
{
    if (!Visible())
        return;
    // Runs the editor's key-press chain, so the grid and the filters above see Key first; a
    // cleared key, or an editor hidden on the way, types nothing.
    DoKeyPress(Key);
    if (Key.isNull() || !Visible())
        return;
    auto* E = static_cast<QLineEdit*>(Widget());
    if (Key == QChar(8))
        E->backspace();
    else
        E->insert(QString(Key));
}

// Focus moving between the editor and the list it opened is no focus change at all.
bool TInplaceEdit::KeyEvent(QEvent* Event, bool& Handled)
{
    const bool Focus = Event->type() == QEvent::FocusIn || Event->type() == QEvent::FocusOut;
    if (Focus && static_cast<QFocusEvent*>(Event)->reason() == Qt::PopupFocusReason) {
        Handled = false;
        return false;
    }
    const bool Result = TEdit::KeyEvent(Event, Handled);
    // Other focus changes of the editor also reach the grid's key event; its handled flag is
    // ignored.
    if (Focus && FGrid) {
        bool Ignored = false;
        FGrid->KeyEvent(Event, Ignored);
    }
    return Result;
}

void TInplaceEdit::DblClick()
{
    if (FGrid)
        FGrid->DblClick();
}

void TInplaceEdit::Change()
{
    TEdit::Change();
    // After loading, each edit writes the text straight to the grid's current cell.
    if (!FLoading && FGrid)
        FGrid->UpdateText();
}

// ---- the button of the list style --------------------------------------------------------------------------------

// The button at the editor's right; it paints and reacts through its editor.
class TGridEditButton : public QWidget {
public:
    explicit TGridEditButton(TInplaceEditList* Editor, QWidget* Parent) : QWidget(Parent), FEditor(Editor)
    {
        // The arrow cursor replaces the text cursor over the button, and the button takes no
        // focus, so a click leaves the focus in the editor.
        setCursor(Qt::ArrowCursor);
        setFocusPolicy(Qt::NoFocus);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter P(this);
        TCanvas* C = FEditor->Canvas();
        C->BeginPaint(&P);
        const TRect B = FEditor->ButtonRect();
        // PaintWindow draws in editor coordinates. With an editor 100 wide and a 17 wide button,
        // the button's left of 83 is moved to the widget's 0.
        P.translate(-B.Left, -B.Top);
        FEditor->PaintWindow(C);
        C->EndPaint();
    }
    void mousePressEvent(QMouseEvent* E) override
    {
        // Exceptions from the editor are reported instead of leaving Qt's event handler.
        if (E->button() == Qt::LeftButton)
            Guarded([this] { FEditor->ButtonPress(); });
    }
    void mouseReleaseEvent(QMouseEvent* E) override
    {
        if (E->button() == Qt::LeftButton) {
            // A release counts as a click only inside the button.
            const bool Inside = rect().contains(E->position().toPoint());
            Guarded([this, Inside] { FEditor->ButtonRelease(Inside); });
        }
    }

private:
    void Guarded(const std::function<void()>& Action)
    {
        try {
            Action();
        } catch (...) {
            ShowEventException(FEditor);
        }
    }
    TInplaceEditList* FEditor;
};

// ---- TPopupListbox -----------------------------------------------------------------------------------------------

namespace {

// Draws and measures the items of an owner-drawn list through its events, on the list's canvas.
class TPopupListDelegate : public QStyledItemDelegate {
public:
    explicit TPopupListDelegate(TPopupListbox* List) : QStyledItemDelegate(List->Widget()), FList(List) {}

    void paint(QPainter* Painter, const QStyleOptionViewItem& Option, const QModelIndex& Index) const override
    {
        // Standard lists, and owner-drawn ones without OnDrawItem, are drawn by Qt.
        if (FList->Style() == lbStandard || !FList->OnDrawItem) {
            QStyledItemDelegate::paint(Painter, Option, Index);
            return;
        }
        TOwnerDrawState State = 0;
        if (Option.state & QStyle::State_Selected)
            State |= odSelected;
        if (Option.state & QStyle::State_HasFocus)
            State |= odFocused;
        TCanvas* C = FList->Canvas();
        C->BeginPaint(Painter);
        C->SetFont(FList->Font());
        C->Brush()->SetStyle(bsSolid);
        // The item is filled in the highlight or list color, and the font set, before the
        // application draws on it.
        C->Brush()->SetColor((State & odSelected) ? clHighlight : FList->Color());
        if (State & odSelected)
            C->Font()->SetColor(clHighlightText);
        const TRect R = FromQRect(Option.rect);
        C->FillRect(R);
        try {
            FList->OnDrawItem(FList, Index.row(), R, State);
        } catch (...) {
            // The canvas is released from the painter before the exception is reported.
            C->EndPaint();
            ShowEventException(FList);
            return;
        }
        C->EndPaint();
    }
    QSize sizeHint(const QStyleOptionViewItem& Option, const QModelIndex& Index) const override
    {
        QSize S = QStyledItemDelegate::sizeHint(Option, Index);
        if (FList->Style() == lbStandard)
            return S;
        // Owner-drawn items start at ItemHeight; the variable style lets OnMeasureItem change that
        // value per item.
        int Height = FList->ItemHeight();
        if (FList->Style() == lbOwnerDrawVariable && FList->OnMeasureItem)
            FList->OnMeasureItem(FList, Index.row(), Height);
        S.setHeight(Height);
        return S;
    }

private:
    TPopupListbox* FList;
};

} // namespace

namespace {

void GuardPopup(TControl* List, const std::function<void()>& Action)
{
    try {
        Action();
    } catch (...) {
        ShowEventException(List);
    }
}

} // namespace

bool TPopupListEvents::PopupEvent(TControl* List, QEvent* Event, const std::function<bool()>& Inherited)
{
    // Enter, Return and Escape are consumed only when OnCloseKey is set; Escape is the one that
    // rejects.
    if (Event->type() == QEvent::KeyPress && OnCloseKey) {
        const int K = static_cast<QKeyEvent*>(Event)->key();
        if (K == Qt::Key_Return || K == Qt::Key_Enter || K == Qt::Key_Escape) {
            const bool Accept = K != Qt::Key_Escape;
            GuardPopup(List, [&] { OnCloseKey(Accept); });
            return true;
        }
    }
    const bool Result = Inherited();
    // Closed from outside (a click elsewhere): the editor hears of it.
    if (Event->type() == QEvent::Hide && List->Visible()) {
        List->SetVisible(false);
        GuardPopup(List, [this, List] {
            if (OnClosed)
                OnClosed(List);
        });
    }
    return Result;
}

void TPopupListEvents::PopupMouseUp(TControl* List, TMouseButton Button, int X, int Y)
{
    // Only the left button counts; Inside is whether the release lies in the list's client
    // rectangle.
    if (Button == mbLeft && OnMouseRelease)
        OnMouseRelease(List->ClientRect().Contains(Point(X, Y)));
}

void MakePopupWindow(TWinControl* List)
{
    // Hidden first, since changing a widget's window flags hides it in Qt. The popup flag makes Qt
    // close the list on a click elsewhere, and the list takes no activation or focus.
    List->SetVisible(false);
    List->Widget()->setWindowFlags(Qt::Popup);
    List->Widget()->setAttribute(Qt::WA_ShowWithoutActivating);
    List->Widget()->setFocusPolicy(Qt::NoFocus);
}

TPopupListbox::TPopupListbox(TComponent* AOwner)
    : TListBox(AOwner)
{
    MakePopupWindow(this);
    auto* L = static_cast<QListWidget*>(Widget());
    L->setUniformItemSizes(true);
    // The horizontal bar stays off because DropDown widens the pick list to its longest item.
    L->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    L->setItemDelegate(new TPopupListDelegate(this));
}

void TPopupListbox::SetStyle(TListBoxStyle Value)
{
    FStyle = Value;
    auto* L = static_cast<QListWidget*>(Widget());
    // Variable heights need Qt to measure each row; the layout and the view are redone for the new
    // style.
    L->setUniformItemSizes(Value != lbOwnerDrawVariable);
    L->doItemsLayout();
    L->viewport()->update();
}

void TPopupListbox::SetItemHeight(int Value)
{
    // A negative height is stored as 0, meaning the height is worked out instead.
    FItemHeight = std::max(0, Value);
    static_cast<QListWidget*>(Widget())->doItemsLayout();
}

int TPopupListbox::ItemHeight() const
{
    if (FItemHeight > 0)
        return FItemHeight;
    auto* L = static_cast<QListWidget*>(Widget());
    // A standard list with items takes row 0's height. Otherwise the font's height plus 2 is used:
    // a 16 pixel font gives 18.
    if (FStyle == lbStandard && L->count() > 0 && L->sizeHintForRow(0) > 0)
        return L->sizeHintForRow(0);
    return QFontMetrics(L->font()).height() + 2;
}

void TPopupListbox::Popup(const TRect& Bounds)
{
    // Bounds are screen coordinates, since the list is a window of its own.
    SetBoundsRect(Bounds);
    SetVisible(true);
}

void TPopupListbox::Close()
{
    SetVisible(false);
}

bool TPopupListbox::IsOpen() const
{
    // Open only when the flag is set and Qt really shows the widget.
    return Visible() && Widget()->isVisible();
}

bool TPopupListbox::WidgetEvent(QEvent* Event)
{
    return PopupEvent(this, Event, [&] { return TListBox::WidgetEvent(Event); });
}

void TPopupListbox::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y)
{
    // The list updates its selection first, so CloseUp reads the clicked item.
    TListBox::MouseUp(Button, Shift, X, Y);
    PopupMouseUp(this, Button, X, Y);
}

// ---- TInplaceEditList --------------------------------------------------------------------------------------------

TInplaceEditList::TInplaceEditList(TComponent* AOwner)
    : TInplaceEdit(AOwner)
{
    // The button is as wide as the style's scroll bar and stays hidden until a style with a button
    // is set.
    FButtonWidth = Widget()->style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    FButton = new TGridEditButton(this, Widget());
    FButton->hide();
}

TInplaceEditList::~TInplaceEditList() = default;

void TInplaceEditList::SetEditStyle(TEditStyle Value)
{
    // Setting the same style places nothing.
    if (Value == FEditStyle)
        return;
    FEditStyle = Value;
    PlaceButton();
}

void TInplaceEditList::SetButtonWidth(int Value)
{
    FButtonWidth = std::max(0, Value);
    PlaceButton();
}

TPopupListbox* TInplaceEditList::PickList()
{
    if (!FPickList) {
        // Its release closes the list (accepting when inside); Enter and Escape close it; a close
        // from outside rejects.
        FPickList = new TPopupListbox(this);
        FPickList->OnMouseRelease = [this](bool Inside) { ListMouseUp(Inside); };
        FPickList->OnCloseKey = [this](bool Accept) { CloseUp(Accept); };
        FPickList->OnClosed = [this](TObject*) { CloseUp(false); };
    }
    return FPickList;
}

TRect TInplaceEditList::ButtonRect() const
{
    if (FEditStyle == esSimple)
        return TRect{};
    // A strip at the right, full height: a 100 wide editor with a 17 wide button gives 83 to 100.
    return Rect(Width() - FButtonWidth, 0, Width(), Height());
}

bool TInplaceEditList::OverButton(const TPoint& P) const
{
    return ButtonRect().Contains(P);
}

void TInplaceEditList::PlaceButton()
{
    auto* E = static_cast<QLineEdit*>(Widget());
    const TRect B = ButtonRect();
    // The right text margin keeps the text from running under the button.
    E->setTextMargins(2, 0, B.IsEmpty() ? 0 : B.Width(), 0);
    if (B.IsEmpty()) {
        FButton->hide();
        return;
    }
    FButton->setGeometry(ToQRect(B));
    FButton->show();
    FButton->update();
}

void TInplaceEditList::BoundsChanged()
{
    TInplaceEdit::BoundsChanged();
    PlaceButton();
}

void TInplaceEditList::PaintWindow(TCanvas* Canvas)
{
    const TRect B = ButtonRect();
    if (B.IsEmpty())
        return;
    Canvas->Brush()->SetColor(clBtnFace);
    Canvas->Brush()->SetStyle(bsSolid);
    Canvas->FillRect(B);
    // Pressed, the edge is sunken and the glyph moves one pixel right and down.
    if (FPressed)
        Canvas->DrawEdge(B, BDR_SUNKENOUTER, BF_RECT);
    else
        Canvas->DrawEdge(B, BDR_RAISEDINNER | BDR_RAISEDOUTER, BF_RECT);
    const int Shift = FPressed ? 1 : 0;
    const int CX = (B.Left + B.Right) / 2 + Shift;
    const int CY = (B.Top + B.Bottom) / 2 + Shift;
    Canvas->Brush()->SetColor(clBtnText);
    Canvas->Pen()->SetColor(clBtnText);
    if (FEditStyle == esEllipsis) {
        // Three dots.
        const int S = std::max(1, FButtonWidth / 8);
        for (int I = -1; I <= 1; ++I)
            Canvas->FillRect(Bounds(CX - S / 2 + I * 2 * S, CY, S, S));
    }
    else {
        // An arrow pointing down.
        Canvas->Polygon({{CX - 4, CY - 2}, {CX + 4, CY - 2}, {CX, CY + 2}});
    }
}

void TInplaceEditList::UpdateContents()
{
    // The style comes from the grid before the text loads; only the pick-list style makes and uses
    // the pick list.
    FActiveList = nullptr;
    if (Grid()) {
        SetEditStyle(Grid()->GetEditStyle(Grid()->Col(), Grid()->Row()));
        if (FEditStyle == esPickList)
            FActiveList = PickList();
    }
    TInplaceEdit::UpdateContents();
}

void TInplaceEditList::DropDown()
{
    // Nothing happens when a list is open, none is set or there is no grid.
    if (FListVisible || !FActiveList || !Grid())
        return;
    if (FActiveList == FPickList) {
        TStrings* Items = FPickList->Items();
        // The items are asked for on each drop-down, for the current cell.
        if (OnGetPickListItems)
            OnGetPickListItems(Grid()->Col(), Grid()->Row(), Items);
        FPickList->SetFont(Font());
        FPickList->SetColor(Color());
        const int Count = Items->Count();
        // With 7 drop-down rows, 3 items give 3 rows and 20 give 7; no items still give one row,
        // plus 4 pixels of border.
        const int Rows = (FDropDownRows > 0 && Count >= FDropDownRows) ? FDropDownRows : Count;
        FPickList->SetHeight(std::max(1, Rows) * FPickList->ItemHeight() + 4);
        // The item equal to the text is selected; an empty text selects none.
        FPickList->SetItemIndex(Text().isEmpty() ? -1 : Items->IndexOf(Text()));
        // At least as wide as the editor, widened to the longest item plus 8.
        int W = Width();
        FPickList->Canvas()->SetFont(FPickList->Font());
        for (int I = 0; I < Count; ++I)
            W = std::max(W, FPickList->Canvas()->TextWidth(Items->Strings(I)) + 8);
        FPickList->SetWidth(W);
    }
    else
        FActiveList->SetWidth(Width());
    const TPoint P = ClientToScreen(Point(0, 0));
    int Y = P.Y + Height();
    const QScreen* S = Widget()->screen() ? Widget()->screen() : QGuiApplication::primaryScreen();
    // The list opens below the editor, or above it when it would pass the screen's bottom.
    if (S && Y + FActiveList->Height() > S->geometry().bottom())
        Y = P.Y - FActiveList->Height();
    FActiveList->SetBoundsRect(Bounds(P.X, Y, FActiveList->Width(), FActiveList->Height()));
    FActiveList->SetVisible(true);
    FListVisible = true;
    Invalidate();
    FButton->update();
}

void TInplaceEditList::CloseUp(bool Accept)
{
    if (!FListVisible)
        return;
    // The choice is read before the list hides.
    QString ListValue;
    bool HasValue = false;
    if (FActiveList == FPickList && FPickList && FPickList->ItemIndex() >= 0) {
        ListValue = FPickList->Items()->Strings(FPickList->ItemIndex());
        HasValue = true;
    }
    // FListVisible and the list's flag are cleared first, so the Hide event from hiding it reaches
    // no OnClosed and no second CloseUp.
    FListVisible = false;
    if (FActiveList)
        FActiveList->SetVisible(false);
    Invalidate();
    FButton->update();
    // An accepted choice goes into the text, selected, and is written to the current cell.
    if (Accept && HasValue && EditCanModify() && Grid()) {
        SetText(ListValue);
        SelectAll();
        Grid()->SetEditText(Grid()->Col(), Grid()->Row(), ListValue);
    }
}

void TInplaceEditList::ListMouseUp(bool Inside)
{
    CloseUp(Inside);
}

void TInplaceEditList::DoEditButtonClick()
{
    // OnEditButtonClick takes precedence over the grid's EditButtonClick.
    if (OnEditButtonClick)
        OnEditButtonClick(this);
    else if (Grid())
        Grid()->EditButtonClick();
}

void TInplaceEditList::ButtonPress()
{
    // A press while the list is open closes it without a choice and does not press the button.
    if (FListVisible) {
        CloseUp(false);
        return;
    }
    FPressed = true;
    FButton->update();
    if (FActiveList)
        DropDown();
}

void TInplaceEditList::ButtonRelease(bool Inside)
{
    const bool WasPressed = FPressed;
    FPressed = false;
    FButton->update();
    // The ellipsis click fires only when the press began on the button and the release ends inside
    // it.
    if (Inside && WasPressed && FEditStyle == esEllipsis)
        DoEditButtonClick();
}

void TInplaceEditList::DoDropDownKeys(Word& Key, TShiftState Shift)
{
    switch (Key) {
    case VK_UP:
    case VK_DOWN:
        // Alt+Up or Alt+Down opens the list, or closes it accepting the choice.
        if (Shift & ssAlt) {
            if (FListVisible)
                CloseUp(true);
            else
                DropDown();
            Key = 0;
        }
        break;
    case VK_RETURN:
    case VK_ESCAPE:
        // With the list open, Enter accepts and Escape rejects, unless Alt is held.
        if (FListVisible && !(Shift & ssAlt)) {
            CloseUp(Key == VK_RETURN);
            Key = 0;
        }
        break;
    default: break;
    }
}

void TInplaceEditList::KeyDown(Word& Key, TShiftState Shift)
{
    // Ctrl+Enter on an ellipsis cell is the button's click.
    if (FEditStyle == esEllipsis && Key == VK_RETURN && Shift == ssCtrl) {
        DoEditButtonClick();
        Key = 0;
        return;
    }
    DoDropDownKeys(Key, Shift);
    if (Key != 0)
        TInplaceEdit::KeyDown(Key, Shift);
}

void TInplaceEditList::KeyPress(QChar& Key)
{
    // Enter and Escape typed while the list is open close it, instead of selecting text or being
    // dropped.
    if (FListVisible && (Key == QChar(13) || Key == QChar(27))) {
        CloseUp(Key == QChar(13));
        Key = QChar();
        return;
    }
    TInplaceEdit::KeyPress(Key);
}

// A double click steps through the pick list; on an ellipsis cell it is the button's click.
void TInplaceEditList::DblClick()
{
    if (FEditStyle == esSimple || !Grid()) {
        TInplaceEdit::DblClick();
        return;
    }
    if (FEditStyle == esEllipsis) {
        DoEditButtonClick();
        return;
    }
    // Only the pick list is stepped through.
    if (FActiveList != FPickList || !FPickList)
        return;
    TStrings* Items = FPickList->Items();
    if (OnGetPickListItems)
        OnGetPickListItems(Grid()->Col(), Grid()->Row(), Items);
    if (Items->Count() == 0 || !EditCanModify())
        return;
    // With items A, B, C, text B gives C and text C gives A; a text not in the list gives the
    // first item.
    const int Index = (Items->IndexOf(Text()) + 1) % Items->Count();
    const QString Value = Items->Strings(Index);
    SetText(Value);
    SelectAll();
    Grid()->SetEditText(Grid()->Col(), Grid()->Row(), Value);
}

void TInplaceEditList::DoExit()
{
    // Leaving the editor closes an open list without taking its choice.
    CloseUp(false);
    TInplaceEdit::DoExit();
}
