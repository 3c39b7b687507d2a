/*
 * Edits one cell of TvDBGrid. UpdateContents prepares each cell as it loads: masking, placeholder,
 * read-only state, font and ellipsis button width. It also creates the lookup popup the first time
 * one is needed. F4, double clicks and the edit button lead to DropDown or to the grid's
 * EditButtonClick. DropDown fills either the lookup popup (bound through FLookupSource) or the
 * pick list, lets the base class show it, then sizes and places it. CloseUp reads the chosen
 * value, hides and unbinds the list, and writes the value, maybe through ChooseCustomColor, which
 * uses the colour text saved when the list opened.
 */
#include "grid/vDBGrid_InplaceEdit.h"

#include "base/vpictool.h"
#include "grid/CellPresenters.h"
#include "grid/vDBGrid_State.h"
#include "platform/vcl/Dialogs.h"

#include <QApplication>
#include <QGuiApplication>
#include <QLineEdit>
#include <QScreen>
#include <QStyle>
#include <climits>

namespace {

// The row of the custom entry in the colour table.
constexpr int CustomColorRow = 20;

// The style's scroll bar thickness; AdjustDropDownSize adds it to a colour list's width so the
// scroll bar does not cover the item texts.
int ScrollBarExtent()
{
    return QApplication::style()->pixelMetric(QStyle::PM_ScrollBarExtent);
}

// The rectangle of all screens together.
TRect DesktopRect()
{
    const QScreen* S = QGuiApplication::primaryScreen();
    // Without a primary screen the rectangle is so large that the edge checks in
    // AdjustDropDownSize leave the list where it was put.
    return S ? FromQRect(S->virtualGeometry()) : Rect(0, 0, INT_MAX / 2, INT_MAX / 2);
}

} // namespace

// FLookupSource is owned by this editor. FDefaultButtonWidth keeps the base button width from
// construction, so a width set for one cell by OnGetEllipsisButtonFormat can be undone for the
// next.
TvDBGridInplaceEditEx::TvDBGridInplaceEditEx(TComponent* AOwner)
    : TDBGridInplaceEdit(AOwner)
    , FLookupSource(new TDataSource(this))
    , FDefaultButtonWidth(ButtonWidth())
{
}

TvDBGridInplaceEditEx::~TvDBGridInplaceEditEx() = default;

TvDBGrid* TvDBGridInplaceEditEx::VGrid() const
{
    // Null when the owning grid is not a TvDBGrid; every caller here checks for that.
    return dynamic_cast<TvDBGrid*>(Grid());
}

TColumn* TvDBGridInplaceEditEx::SelectedColumn() const
{
    const TvDBGrid* G = VGrid();
    return G ? G->SelectedColumn() : nullptr;
}

// ---- loading a cell ----------------------------------------------------------------------------------------------

void TvDBGridInplaceEditEx::UpdateContents()
{
    // The base editor loads the cell first; everything below is applied on top of what it set.
    TDBGridInplaceEdit::UpdateContents();
    if (UseDataList()) {
        // The lookup popup is made once and reused for every later lookup cell. A close key
        // accepts or cancels by its flag, while OnClosed always cancels.
        if (!FDataList) {
            FDataList = new TvPopupDataList(this);
            FDataList->OnMouseRelease = [this](bool Inside) { ListMouseUp(Inside); };
            FDataList->OnCloseKey = [this](bool Accept) { CloseUp(Accept); };
            FDataList->OnClosed = [this](TObject*) { CloseUp(false); };
        }
        // Only a pick-list cell takes the lookup popup as its active list.
        if (EditStyle() == esPickList)
            SetActiveList(FDataList);
    }
    TvDBGrid* G = VGrid();
    TColumn* Column = SelectedColumn();
    if (!G || !Column)
        return;
    const TColumnPresentation& Presentation = G->ColumnPresentation(Column);
    const bool Masked = Presentation.Editor() == TCellEditor::Masked;
    // A null QChar turns the mask character off again for cells that are not masked.
    ApplyPasswordChar(Masked ? G->PasswordChar() : QChar());
    // The stored text never comes into a masked editor: until something is typed it shows the cell's mask.
    static_cast<QLineEdit*>(Widget())->setPlaceholderText(Masked ? Presentation.Mask().value_or(QString()) : QString());
    SetReadOnly(Column->ReadOnly());
    SetFont(Column->Font());
    // The input method follows the desktop; the column's settings are kept for form descriptions only.
    int Width = FDefaultButtonWidth;
    TBitmap* Glyph = nullptr;
    bool DrawButton = true;
    // A width from EllipsisFormat is used only for ellipsis cells; every other cell goes back to
    // the default, so no earlier cell's width stays.
    if (EditStyle() == esEllipsis && EllipsisFormat(Width, Glyph, DrawButton))
        SetButtonWidth(Width);
    else
        SetButtonWidth(FDefaultButtonWidth);
}

// A password cell shows its mask character for every character typed.
void TvDBGridInplaceEditEx::ApplyPasswordChar(QChar Char)
{
    // The null character becomes an empty string, which switches masking off.
    SetPasswordChar(Char.isNull() ? QString() : QString(Char));
}

// ---- keys and clicks ---------------------------------------------------------------------------------------------

void TvDBGridInplaceEditEx::KeyDown(Word& Key, TShiftState Shift)
{
    // Only F4 with no modifiers is taken. An ellipsis cell runs the grid's button click and a pick
    // list drops down; zeroing Key keeps the base editor from seeing it. F4 in any other style
    // passes on.
    if (Key == VK_F4 && Shift == 0) {
        if (EditStyle() == esEllipsis) {
            if (TvDBGrid* G = VGrid())
                G->EditButtonClick();
            Key = 0;
        }
        else if (EditStyle() == esPickList) {
            DropDown();
            Key = 0;
        }
    }
    // Left and Right leave the editor only from the edge of its text, so inside the text they
    // still move the caret.
    if ((Key == VK_LEFT || Key == VK_RIGHT) && VGrid()) {
        auto* E = static_cast<QLineEdit*>(Widget());
        const int Len = static_cast<int>(E->text().size());
        const int Caret = E->cursorPosition();
        const int SelLen = E->hasSelectedText() ? static_cast<int>(E->selectedText().size()) : 0;
        const int SelStart = E->hasSelectedText() ? E->selectionStart() : Caret;
        const int SelEnd = SelStart + SelLen;
        // Example with text "abc": caret 0 and no selection is the left edge; caret 0 with all
        // three characters selected is too, since the selection ends at 3. Caret 0 with only "ab"
        // selected is not.
        const bool LeftEdge = Caret == 0 && SelStart == 0 && (SelLen == 0 || SelEnd == Len);
        const bool RightEdge = Caret == Len && SelEnd == Len && (SelLen == 0 || SelStart == 0);
        // Key stays non-zero, so after the parent has it the base editor still gets it below.
        if ((Key == VK_LEFT && LeftEdge) || (Key == VK_RIGHT && RightEdge))
            SendToParent(Key, Shift);
    }
    // A key zeroed above goes no further.
    if (Key != 0)
        TDBGridInplaceEdit::KeyDown(Key, Shift);
}

void TvDBGridInplaceEditEx::DblClick()
{
    // A double click in a pick-list cell opens the list in place of the base behaviour.
    if (EditStyle() == esPickList)
        DropDown();
    else
        TDBGridInplaceEdit::DblClick();
}

void TvDBGridInplaceEditEx::DoEditButtonClick()
{
    // The editor's button is handled by the grid, the same as F4 in an ellipsis cell.
    if (TvDBGrid* G = VGrid())
        G->EditButtonClick();
}

// ---- dropping the list down --------------------------------------------------------------------------------------

void TvDBGridInplaceEditEx::DropDown()
{
    if (!ActiveList())
        return;
    // Read before the base DropDown changes visibility. Items are filled and the size adjusted
    // only when the list was hidden, so a call on an open list does not reload it.
    const bool WasHidden = !ListVisible();
    TColumn* Column = SelectedColumn();
    if (WasHidden && Column) {
        if (FDataList && ActiveList() == FDataList)
            DropDownLookup(Column);
        else
            DropDownPickList(Column);
    }
    // The base class shows the active list.
    TInplaceEditList::DropDown();
    // A list drawn here gets its owner-draw style and visibility set once more after the base
    // call.
    if (FDrawnHere && ActiveList() == PickList()) {
        PickList()->SetStyle(lbOwnerDrawVariable);
        PickList()->SetVisible(true);
    }
    // Sizing happens only on the change from hidden to shown.
    if (WasHidden && ListVisible())
        AdjustDropDownSize();
}

// Binds the lookup list to the lookup dataset of the column's field, on the record of the cell's key.
void TvDBGridInplaceEditEx::DropDownLookup(TColumn* Column)
{
    TvDBGrid* G = VGrid();
    TField* F = Column->Field();
    if (!G || !F)
        return;
    FDataList->SetColor(Color());
    FDataList->SetFont(Font());
    // The binding to the lookup dataset lasts until CloseUp, which clears it on every close.
    FLookupSource->SetDataSet(F->LookupDataSet());
    FDataList->SetKeyField(F->LookupKeyFields());
    FDataList->SetListField(F->LookupResultField());
    FDataList->SetListSource(FLookupSource);
    // The key field is looked up by the KeyFields name in the field's own dataset; it is null
    // without a dataset or a match.
    TField* Key = F->DataSet() ? F->DataSet()->FindField(F->KeyFields()) : nullptr;
    // A hidden value opens the list on nothing: the selected entry would show it.
    FDataList->SetKeyValue(Key && !G->ValueMask(F) ? Key->Value() : QVariant());
    // The grid's item height is the default, which OnGetLookupListItemHeight may change.
    int Height = G->LookupListItemHeight();
    if (G->OnGetLookupListItemHeight)
        G->OnGetLookupListItemHeight(G, FDataList->Canvas(), GetLookupKeyField(FDataList), F->LookupResultField(),
                                     Height);
    FDataList->SetItemHeight(Height);
    FDataList->SetItemIncreaseHeight(G->LookupListItemIncreaseHeight());
    FDataList->SetItemIncreaseWidth(G->LookupListItemIncreaseWidth());
    FDataList->GetListItemProps = G->OnGetLookupListItemProps;
    TDataSet* Lookup = F->LookupDataSet();
    // The row count is the smaller of the record count and the column's DropDownRows when the
    // lookup dataset is active. Example: 3 records and 7 rows give 3; an inactive dataset gives 7.
    const int Rows = Lookup && Lookup->Active() && Lookup->RecordCount() < Column->DropDownRows()
                         ? Lookup->RecordCount()
                         : Column->DropDownRows();
    FDataList->SetRowCount(Rows);
}

void TvDBGridInplaceEditEx::DropDownPickList(TColumn* Column)
{
    TvDBGrid* G = VGrid();
    TPopupListbox* List = PickList();
    // Items come fresh from the column each time. Style, height and draw handlers are reset, so
    // the settings of an earlier colour or drawn list do not carry over.
    List->Items()->Assign(Column->PickList());
    List->SetStyle(lbStandard);
    List->SetItemHeight(0);
    List->OnMeasureItem = nullptr;
    List->OnDrawItem = nullptr;
    FDrawnHere = false;
    TField* F = G ? G->SelectedField() : nullptr;
    const bool Colours = G && G->SelectedCellEditor() == TCellEditor::ColorList;
    if (G && (Colours || G->IsDrawDropDown(F))) {
        List->OnDrawItem = [this](TObject* C, int I, const TRect& R, TOwnerDrawState S) { PickListDrawItem(C, I, R, S); };
        List->OnMeasureItem = [this](TObject* C, int I, int& H) { PickListMeasureItem(C, I, H); };
        FDrawnHere = true;
        // The list is sized by its measured rows.
        List->SetStyle(lbOwnerDrawVariable);
        int Height = List->ItemHeight();
        // Measuring item 0 gives the one height used to size the list.
        PickListMeasureItem(List, 0, Height);
        List->SetItemHeight(Height);
    }
    // PickListDrawItem also reads the saved text to paint the custom entry's swatch.
    if (Colours)
        oldFieldColorString = F->AsString();
    // A pick list shows at least the grid's rows; the column's own count stays the column's.
    SetDropDownRows(std::max(Column->DropDownRows(), G ? G->FState->FDropDownRowsCount : 0));
}

void TvDBGridInplaceEditEx::AdjustDropDownSize()
{
    TvDBGrid* G = VGrid();
    TWinControl* List = ActiveList();
    if (!G || !List)
        return;
    int W = List->Width();
    int H = List->Height();
    bool Changed = false;
    // Widening only happens with AutoPickListWidth, and only in one of three ways.
    if (G->OptionsEx2()->Editors()->AutoPickListWidth()) {
        if (List == FDataList) {
            const int M = FDataList->GetMaxItemWidth();
            if (M > W) {
                W = M;
                Changed = true;
            }
        }
        else if (G->SelectedCellEditor() == TCellEditor::ColorList) {
            TPopupListbox* P = PickList();
            P->Canvas()->SetFont(P->Font());
            int Widest = 0;
            for (int I = 0; I < P->Items()->Count(); ++I)
                Widest = std::max(Widest, P->Canvas()->TextWidth(P->Items()->Strings(I)));
            // Example: widest name 80, scroll bar 16, editor height 20: 80 + 16 + 20 + 12 = 128
            // pixels, used only if wider than the list now.
            const int M = Widest + ScrollBarExtent() + Height() + 12;
            if (M > W) {
                W = M;
                Changed = true;
            }
        }
        else if (W != Width()) {
            W += 12;
            Changed = true;
        }
    }
    // The event may change W, H and Changed even when nothing was widened; its Changed decides
    // whether the list is moved at all.
    if (G->OnPickListSetSize)
        G->OnPickListSetSize(List, W, H, Changed);
    if (!Changed)
        return;
    // The list's left edge is placed under the editor's left edge, in screen coordinates.
    const TPoint P = ClientToScreen(Point(0, 0));
    const TRect D = DesktopRect();
    // Width is cut at the desktop's right edge. Example: list at x 900 and 200 wide on a desktop
    // ending at 1024 gives 124.
    if (P.X + W > D.Right)
        W = D.Right - P.X;
    int Y = P.Y + Height();
    // The list opens above the editor when it would run past the bottom. Example: editor at y 700
    // and 20 high, list 200, bottom 800: 720 + 200 > 800, so Y = 500.
    if (Y + H > D.Bottom)
        Y = P.Y - H;
    List->SetBoundsRect(Bounds(P.X, Y, W, H));
    List->SetVisible(true);
}

// ---- closing it --------------------------------------------------------------------------------------------------

void TvDBGridInplaceEditEx::CloseUp(bool Accept)
{
    // Nothing happens with no list shown, so a second call, such as OnClosed after a close key,
    // does nothing.
    if (!ListVisible())
        return;
    // Whatever widget holds the mouse grab lets it go before the list is hidden.
    if (QWidget* Grabber = QWidget::mouseGrabber())
        Grabber->releaseMouse();
    TWinControl* List = ActiveList();
    // The value is read while the list is still shown and bound.
    QVariant Value;
    if (List == PickList()) {
        if (PickList()->ItemIndex() >= 0)
            Value = PickList()->Items()->Strings(PickList()->ItemIndex());
    }
    else if (FDataList && List == FDataList)
        Value = FDataList->KeyValue();
    // The list is hidden and the lookup binding cleared on every close, accepted or not.
    if (List)
        List->SetVisible(false);
    SetListVisible(false);
    if (FDataList)
        FDataList->SetListSource(nullptr);
    FLookupSource->SetDataSet(nullptr);
    Invalidate();
    TvDBGrid* G = VGrid();
    TColumn* Column = SelectedColumn();
    // A cancelled close ends here and writes nothing.
    if (!Accept || !G || !Column || !Column->Field())
        return;
    TField* F = Column->Field();
    // A lookup writes its key into the record's key field, after the data link has put the record
    // into edit. It returns whether or not that worked.
    if (FDataList && List == FDataList) {
        TField* Key = F->DataSet() ? F->DataSet()->FindField(F->KeyFields()) : nullptr;
        if (Key && Key->CanModify() && G->DataLink()->Edit())
            Key->SetValue(Value);
        return;
    }
    // A pick list with no selected item writes nothing.
    if (Value.isNull() || !EditCanModify())
        return;
    const QString Text = Value.toString();
    // The text goes both into the grid's cell text and into the field.
    G->SetEditText(G->Col(), G->Row(), Text);
    F->SetEditText(Text);
    G->InvalidateEditor();
    // Choosing the custom entry of a colour list opens the colour dialog.
    if (G->SelectedCellEditor() == TCellEditor::ColorList)
        ChooseCustomColor(F);
}

bool TvDBGridInplaceEditEx::ChooseCustomColor(TField* Field)
{
    // Only the custom row (CustomColorRow) opens the dialog.
    if (!Field || IndexOfColorName(Field->AsString()) != CustomColorRow)
        return false;
    TColorDialog Dialog(this);
    // The dialog starts from the colour the field had before the list was opened.
    Dialog.SetColor(NameToColor(oldFieldColorString));
    if (Dialog.Execute()) {
        const unsigned RGB = static_cast<unsigned>(ColorToRGB(Dialog.Color()));
        // Eight upper-case hex digits after "$". Example: RGB 0x00FF8000 is stored as "$00FF8000".
        Field->SetAsString(QStringLiteral("$") + QStringLiteral("%1").arg(RGB, 8, 16, QLatin1Char('0')).toUpper());
        return true;
    }
    // On cancel the saved text replaces the custom entry's name that CloseUp has just written.
    Field->SetAsString(oldFieldColorString);
    return false;
}

// ---- drawing the lists -------------------------------------------------------------------------------------------

void TvDBGridInplaceEditEx::PickListMeasureItem(TObject* Control, int Index, int& Height)
{
    TvDBGrid* G = VGrid();
    TField* F = G ? G->SelectedField() : nullptr;
    if (!G)
        return;
    if (G->SelectedCellEditor() == TCellEditor::ColorList) {
        TCanvas* C = PickList()->Canvas();
        C->SetFont(PickList()->Font());
        // Colour rows are as high as the text "Wg" plus 2. Example: text 14 pixels high gives rows
        // of 16.
        Height = C->TextHeight(QStringLiteral("Wg")) + 2;
    }
    // The application's measure event may still change the height after the colour height is set.
    if (G->IsDrawDropDown(F) && G->OnPickListMeasureItem)
        G->OnPickListMeasureItem(Control, Index, Height);
}

void TvDBGridInplaceEditEx::PickListDrawItem(TObject* Control, int Index, const TRect& R, TOwnerDrawState State)
{
    TvDBGrid* G = VGrid();
    TField* F = G ? G->SelectedField() : nullptr;
    if (!G)
        return;
    // Lists other than colour lists are drawn only by the grid's OnPickListDrawItem, and only when
    // IsDrawDropDown allows it.
    if (G->SelectedCellEditor() != TCellEditor::ColorList) {
        if (G->IsDrawDropDown(F) && G->OnPickListDrawItem)
            G->OnPickListDrawItem(Control, Index, R, State);
        return;
    }
    TPopupListbox* List = PickList();
    TCanvas* C = List->Canvas();
    const QString Text = List->Items()->Strings(Index);
    const int Row = IndexOfColorName(Text);
    TColor Swatch = ColorByIndex(Row);
    if (Row == CustomColorRow)
        Swatch = oldFieldColorString.startsWith(u'$') ? NameToColor(oldFieldColorString) : clNone;
    // The swatch is a square as wide as the row is high. Example: a 16-pixel row gives a 14-pixel
    // frame and a 12-pixel fill inside it.
    const int Side = R.Height();
    TRect Square = Rect(R.Left, R.Top, R.Left + Side, R.Bottom);
    InflateRect(Square, -1, -1);
    DrawFrame(C, Square, clBlack);
    InflateRect(Square, -1, -1);
    if (Swatch != clNone) {
        const TCanvasState Recall(C, cpBrush);
        C->Brush()->SetColor(Swatch);
        C->FillRect(Square);
    }
    const TRect TextRect = Rect(R.Left + Side, R.Top, R.Right, R.Bottom);
    // The text is drawn over a clear brush, then the solid brush is set back.
    C->Brush()->SetStyle(bsClear);
    C->TextRect(TextRect, TextRect.Left + 2, TextRect.Top + 1, Text);
    C->Brush()->SetStyle(bsSolid);
}

// ---- the ellipsis button -----------------------------------------------------------------------------------------

bool TvDBGridInplaceEditEx::EllipsisFormat(int& Width, TBitmap*& Glyph, bool& DrawButton)
{
    TvDBGrid* G = VGrid();
    if (!G)
        return false;
    // The default glyph comes from the global set at the grid's scale, with its custom glyphs.
    Glyph = GlobalGlyphs.BmpFromIndex(GlobalGlyphs.EllipsisIndex(), G->ScaleRatio(), G->CustomGlyphs());
    Width = FDefaultButtonWidth;
    DrawButton = true;
    // With the event set the result is always true. A width of zero or less hides the button face
    // and takes the glyph width plus 4, or the default. Example: width 0 and a 12-pixel glyph give
    // 16.
    if (G->OnGetEllipsisButtonFormat) {
        TColumn* Column = SelectedColumn();
        G->OnGetEllipsisButtonFormat(G, Column ? Column->Index() : -1, G->SelectedField(), Width, Glyph);
        DrawButton = Width > 0;
        if (Width <= 0)
            Width = Glyph && Glyph->Width() >= 1 ? Glyph->Width() + 4 : FDefaultButtonWidth;
        return true;
    }
    // Without the event the own button is painted only when the glyph has a width.
    return Glyph && Glyph->Width() >= 1;
}

void TvDBGridInplaceEditEx::PaintWindow(TCanvas* Canvas)
{
    int Width = 0;
    TBitmap* Glyph = nullptr;
    bool DrawButton = true;
    // The base editor paints everything except ellipsis cells that EllipsisFormat takes.
    if (EditStyle() != esEllipsis || !EllipsisFormat(Width, Glyph, DrawButton)) {
        TDBGridInplaceEdit::PaintWindow(Canvas);
        return;
    }
    TRect R = ButtonRect();
    // The button keeps its right edge and gets the width from EllipsisFormat.
    R.Left = R.Right - Width;
    PaintEllipsis(Canvas, R, Glyph, DrawButton);
}

void TvDBGridInplaceEditEx::PaintEllipsis(TCanvas* Canvas, TRect R, TBitmap* Glyph, bool DrawButton)
{
    Canvas->Brush()->SetStyle(bsSolid);
    // Without a button face the area is filled with the editor's colour and no edge is drawn.
    Canvas->Brush()->SetColor(DrawButton ? clBtnFace : Color());
    Canvas->FillRect(R);
    if (DrawButton)
        Canvas->DrawEdge(R, Pressed() ? BDR_SUNKENOUTER : BDR_RAISEDINNER | BDR_RAISEDOUTER, BF_RECT);
    if (Glyph && Glyph->Width() >= 1) {
        DrawBitmapToDC(Canvas, R, Glyph, true);
        return;
    }
    // Three square dots are drawn when there is no glyph. Example: width 16 gives S = 2; the dots
    // sit at X-4, X and X+4 around the centre, and a press moves them 1 pixel right and down.
    const int S = std::max(1, R.Width() / 8);
    const int Shift = Pressed() ? 1 : 0;
    const int X = R.Left + R.Width() / 2 - 1 + Shift;
    const int Y = R.Top + R.Height() / 2 - 1 + Shift;
    Canvas->Brush()->SetColor(clBlack);
    for (int Dot = -1; Dot <= 1; ++Dot)
        Canvas->FillRect(Bounds(X + Dot * 2 * S, Y, S, S));
}
