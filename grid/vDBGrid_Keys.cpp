// The grid's keyboard: Tab and Enter as focus moves or column steps, the clipboard keys, Del, and the keys handed to
// the typed search (GridIncrementalSearch).
#include "grid/vDBGrid_State.h"

#include "base/vdlg.h"
#include "base/vtool.h"
#include "controls/vdbtool.h"
#include "platform/vcl/Application.h"

#include <QEvent>
#include <QScopedValueRollback>
#include <QWidget>

namespace {

// The next (or previous) control of the window that takes the focus by Tab, as a dialog steps.
void FocusNextControl(QWidget* From, bool Forward)
{
    QWidget* W = From;
    for (;;) {
        W = Forward ? W->nextInFocusChain() : W->previousInFocusChain();
        if (!W || W == From)
            return;
        if (W->window() == From->window() && (W->focusPolicy() & Qt::TabFocus) && W->isEnabled()
            && W->isVisibleTo(From->window()) && !From->isAncestorOf(W)) {
            W->setFocus(Qt::TabFocusReason);
            return;
        }
    }
}

bool IsKey(Word Key, char Upper)
{
    return Key == static_cast<Word>(Upper);
}

} // namespace

void TvDBGrid::KeyDown(Word& Key, TShiftState Shift)
{
    const TOptionsAppearance* Look = FState->FOptionsEx2->Appearance();
    const TOptionsEditors* Ed = FState->FOptionsEx2->Editors();
    const bool Ctrl = (Shift & ssCtrl) && !(Shift & ssAlt);
    const bool NoShift = !(Shift & (ssShift | ssCtrl | ssAlt));
    if (Key == VK_TAB && !Look->StandardTabKey() && !IsDataSetEditing(GridDataSet())) {
        FocusNextControl(Widget(), (Shift & (ssShift | ssCtrl | ssAlt)) != ssShift);
        Key = 0;
    } else if (Key == VK_RETURN && NoShift && Look->ReturnAsTabKey() && !EditorMode()) {
        FState->isReturnAsTabKeyActive = true;
        Key = VK_TAB;
    } else if (Key == VK_RETURN) {
        FState->isReturnAsTabKeyActive = false;
    }
    if ((Ctrl && IsKey(Key, 'C')) || (Ctrl && Key == VK_INSERT)) {
        CopyCellData(true);
        Key = 0;
    } else if (Ctrl && IsKey(Key, 'X')) {
        CopyCellData(true);
        FState->FClipboard.ClearSelectedCell();
        Key = 0;
    } else if ((Ctrl && IsKey(Key, 'V')) || (Shift == ssShift && Key == VK_INSERT)) {
        FState->FClipboard.PasteIntoCell();
        Key = 0;
    } else if (Key == VK_DELETE && NoShift && !EditorMode()) {
        FState->FClipboard.ClearSelectedCell();
        Key = 0;
    } else if (Key == VK_ESCAPE) {
        FState->FSearch.Reset();
    }
    bool MarkedDown = false;
    if (Ed->BlockInsertByKey() && IsActive()) {
        if (Key == VK_INSERT && NoShift)
            Key = 0;
        MarkedDown = Key == VK_DOWN && !(Shift & ssCtrl) && GridDataSet()->State() == dsBrowse;
    }
    if (Key != 0)
        TDBGrid::KeyDown(Key, Shift);
    if (MarkedDown && GridDataSet()->State() == dsInsert)
        GridDataSet()->Cancel();
}

void TvDBGrid::KeyPress(QChar& Key)
{
    const TOptionsAppearance* Look = FState->FOptionsEx2->Appearance();
    if (Key == QChar(13) && Look->ReturnAsTabKey() && !EditorMode() && FState->isReturnAsTabKeyActive) {
        Key = QChar(9);
        FState->isReturnAsTabKeyActive = false;
    }
    TField* F = SelectedField();
    if (Key == u' ' && F && SelectedCellClicks(TCellClick::Toggle) && ChangeBooleanValue(false)) {
        Key = QChar();
        return;
    }
    if (Key == QChar(13)) {
        FState->FSearch.Reset();
        const TCellEditor Editor = SelectedCellEditor();
        if (F && Editor == TCellEditor::PictureDialog) {
            ShowGraphic(F);
            Key = QChar();
        } else if (F && Editor == TCellEditor::MemoDialog) {
            ShowMemo(F);
            Key = QChar();
        }
    }
    if (F && !Key.isNull() && (Key == QChar(8) || Key.unicode() >= 28)) {
        // Keys typed into a cell editor the user opened (F2, Enter, a click) edit the cell, even before the record
        // is in edit mode; a key typed into the grid itself, which opens the editor with it, may search.
        const bool EditorOpened = InplaceEditor() && InplaceEditor()->Visible() && !FState->FKeyOpensEditor
            && !(Options() & dgAlwaysShowEditor);
        const bool Browse = !EditorOpened
            && ((FState->FLookupCondition == lcNotEdit && !IsDataSetEditing(GridDataSet()))
                || (FState->FLookupCondition == lcBrowse && !(Options() & dgEditing)));
        if (Browse) {
            FState->FSearch.BrowseKey(Key);
            // The search leaves the grid browsing: the editor the key opened goes again.
            if (FState->FKeyOpensEditor && !(Options() & dgAlwaysShowEditor) && EditorMode()) {
                HideEditor();
                SetFocus();
            }
        }
        else
            FState->FSearch.EditKey(Key);
    }
    if (!Key.isNull())
        TDBGrid::KeyPress(Key);
}

bool TvDBGrid::KeyEvent(QEvent* Event, bool& Handled)
{
    // A key that reaches the grid itself finds no editor open; typed, it opens one with itself.
    const bool Opens = Event->type() == QEvent::KeyPress && !(InplaceEditor() && InplaceEditor()->Visible());
    const QScopedValueRollback<bool> Typing(FState->FKeyOpensEditor, Opens);
    return TDBGrid::KeyEvent(Event, Handled);
}
