// The grid's keyboard: Tab and Enter as focus moves or column steps, the clipboard keys, Del, and the search
// that moves to the first record whose value in the current column begins with what was typed.
#include "grid/vDBGrid.h"

#include "base/vdlg.h"
#include "base/vtool.h"
#include "controls/vdbtool.h"
#include "platform/db/RowReader.h"
#include "platform/vcl/Application.h"

#include <QApplication>
#include <QScopedValueRollback>
#include <QToolTip>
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
    const TOptionsAppearance* Look = FOptionsEx2->Appearance();
    const TOptionsEditors* Ed = FOptionsEx2->Editors();
    const bool Ctrl = (Shift & ssCtrl) && !(Shift & ssAlt);
    const bool NoShift = !(Shift & (ssShift | ssCtrl | ssAlt));
    if (Key == VK_TAB && !Look->StandardTabKey() && !IsDataSetEditing(GridDataSet())) {
        FocusNextControl(Widget(), (Shift & (ssShift | ssCtrl | ssAlt)) != ssShift);
        Key = 0;
    } else if (Key == VK_RETURN && NoShift && Look->ReturnAsTabKey() && !EditorMode()) {
        isReturnAsTabKeyActive = true;
        Key = VK_TAB;
    } else if (Key == VK_RETURN) {
        isReturnAsTabKeyActive = false;
    }
    if ((Ctrl && IsKey(Key, 'C')) || (Ctrl && Key == VK_INSERT)) {
        CopyCellData(true);
        Key = 0;
    } else if (Ctrl && IsKey(Key, 'X')) {
        CopyCellData(true);
        FClipboard.ClearSelectedCell();
        Key = 0;
    } else if ((Ctrl && IsKey(Key, 'V')) || (Shift == ssShift && Key == VK_INSERT)) {
        FClipboard.PasteIntoCell();
        Key = 0;
    } else if (Key == VK_DELETE && NoShift && !EditorMode()) {
        FClipboard.ClearSelectedCell();
        Key = 0;
    } else if (Key == VK_ESCAPE) {
        FLookupText.clear();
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
    const TOptionsAppearance* Look = FOptionsEx2->Appearance();
    if (Key == QChar(13) && Look->ReturnAsTabKey() && !EditorMode() && isReturnAsTabKeyActive) {
        Key = QChar(9);
        isReturnAsTabKeyActive = false;
    }
    TField* F = SelectedField();
    if (Key == u' ' && F && IsFieldAsBoolean(F) && ChangeBooleanValue(false)) {
        Key = QChar();
        return;
    }
    if (Key == QChar(13)) {
        ResetLookupText();
        if (F && IsGraphicCell(F)) {
            ShowGraphic(F);
            Key = QChar();
        } else if (F && IsMemoGlyphCell(F, true)) {
            ShowMemo(F);
            Key = QChar();
        }
    }
    if (F && !Key.isNull() && (Key == QChar(8) || Key.unicode() >= 28)) {
        // Keys typed into a cell editor the user opened (F2, Enter, a click) edit the cell, even before the record
        // is in edit mode; a key typed into the grid itself, which opens the editor with it, may search.
        const bool EditorOpened = InplaceEditor() && InplaceEditor()->Visible() && !FKeyOpensEditor
            && !(Options() & dgAlwaysShowEditor);
        const bool Browse = !EditorOpened
            && ((FLookupCondition == lcNotEdit && !IsDataSetEditing(GridDataSet()))
                || (FLookupCondition == lcBrowse && !(Options() & dgEditing)));
        if (Browse) {
            BrowseSearch(Key);
            // The search leaves the grid browsing: the editor the key opened goes again.
            if (FKeyOpensEditor && !(Options() & dgAlwaysShowEditor) && EditorMode()) {
                HideEditor();
                SetFocus();
            }
        }
        else
            EditCompletion(Key);
    }
    if (!Key.isNull())
        TDBGrid::KeyPress(Key);
}

bool TvDBGrid::KeyEvent(QEvent* Event, bool& Handled)
{
    // A key that reaches the grid itself finds no editor open; typed, it opens one with itself.
    const bool Opens = Event->type() == QEvent::KeyPress && !(InplaceEditor() && InplaceEditor()->Visible());
    const QScopedValueRollback<bool> Typing(FKeyOpensEditor, Opens);
    return TDBGrid::KeyEvent(Event, Handled);
}

void TvDBGrid::ResetLookupText()
{
    const QString Typed = FLookupText;
    FLookupText.clear();
    if (FTimer)
        FTimer->SetEnabled(false);
    // The hint that showed the typed text goes with it; any other hint stays.
    if (!Typed.isEmpty() && QToolTip::isVisible() && QToolTip::text() == Typed)
        QToolTip::hideText();
}

// Moves to the first record whose value in the selected column begins with the typed text; the key is used up.
void TvDBGrid::BrowseSearch(QChar& Key)
{
    if (FTimer) {
        FTimer->SetEnabled(false);
        FTimer->SetInterval(FOptionsEx2->Appearance()->LookupResetDelay());
        FTimer->SetEnabled(true);
    }
    if (Key == QChar(8)) {
        FLookupText.chop(1);
        Key = QChar();
        return;
    }
    TField* F = SelectedField();
    TDataSet* DS = GridDataSet();
    try {
        const QString Wanted = FLookupText + Key;
        TBookmark Found;
        AnnouncedScan(srIncrementalSearch, [&] { Found = FindTypedRecord(F, Wanted); });
        if (Found.isEmpty()) {
            QApplication::beep();
        } else {
            // One move to the record found; the grid follows it at once, and its own move ends no search.
            DS->DisableControls();
            const struct TEnable {
                TDataSet* DS;
                ~TEnable() { DS->EnableControls(); }
            } Enable {DS};
            DS->GotoBookmark(Found);
            FLookupText = Wanted;
        }
    } catch (...) {
    }
    ShowSearchHint();
    Key = QChar();
}

// The first record whose value of F begins with Wanted (a text field's also with "ch" for a last "c"), read where
// the records are; an empty bookmark when there is none.
TBookmark TvDBGrid::FindTypedRecord(TField* F, const QString& Wanted)
{
    TDataSet* DS = GridDataSet();
    TRowReader Reader(DS);
    const auto Find = [&](const std::function<bool(const QString&)>& Matches) {
        for (int i = 0; Reader.Seek(i); ++i)
            if (Matches(F->AsString()))
                return DS->GetBookmark();
        return TBookmark();
    };
    if (!qobject_cast<TStringField*>(F) || F->FieldKind() != fkData) {
        const QString Upper = Wanted.toUpper();
        return Find([&](const QString& V) { return V.toUpper().startsWith(Upper); });
    }
    TBookmark Found = Find([&](const QString& V) { return V.startsWith(Wanted, Qt::CaseInsensitive); });
    if (Found.isEmpty() && Wanted.endsWith(u'c', Qt::CaseInsensitive))
        Found = Find([&](const QString& V) { return V.startsWith(Wanted + u'h', Qt::CaseInsensitive); });
    return Found;
}

// The text searched for so far shows at once beside the current cell; a key that found nothing leaves it as it was.
void TvDBGrid::ShowSearchHint()
{
    if (!ShowHint() || FLookupText.isEmpty() || !Viewport()->isVisible())
        return;
    const TRect R = CellRect(Col(), Row());
    QToolTip::showText(Viewport()->mapToGlobal(QPoint(R.Left, R.Bottom)), FLookupText, Viewport());
}

// While editing, a typed text is completed from the column's pick list; the completed rest is selected, so that
// the next key replaces it.
void TvDBGrid::EditCompletion(QChar& Key)
{
    TColumn* C = SelectedIndex() >= 0 && SelectedIndex() < Columns()->Count() ? Columns()->Items(SelectedIndex())
                                                                             : nullptr;
    TField* F = SelectedField();
    if (!C || !F || C->ReadOnly() || F->ReadOnly())
        return;
    const bool Lookup = F->FieldKind() == fkLookup;
    bool HasPickList = C->PickList()->Count() > 0;
    if (HasPickList && FOptionsEx2->Editors()->OnlyPickListValues()) {
        Key = QChar();
        return;
    }
    if ((!HasPickList && !Lookup) || !CanModifySelectedField())
        return;
    if (FTimer)
        FTimer->SetEnabled(false);
    if (!EditorMode())
        ShowEditor();
    TInplaceEdit* E = InplaceEditor();
    if (!E)
        return;
    if (FLookupText.size() != E->SelStart()) {
        FLookupText.clear();
        // A lookup cell shows a value of the lookup data: typing searches it afresh, it never edits the text shown.
        if (!Lookup)
            return;
    }
    QString NewText;
    if (Key == QChar(8)) {
        FLookupText.chop(1);
        NewText = Lookup ? F->DisplayText() : FLookupText;
    } else if (Lookup) {
        if (LookupTyped(F, FLookupText + Key))
            FLookupText += Key;
        else
            QApplication::beep();
        NewText = F->DisplayText();
    } else {
        const QString Wanted = FLookupText + Key;
        NewText = Wanted;
        for (int i = 0; i < C->PickList()->Count(); ++i)
            if (C->PickList()->Strings(i).startsWith(Wanted, Qt::CaseInsensitive)) {
                NewText = C->PickList()->Strings(i);
                break;
            }
        FLookupText = Wanted;
    }
    if (CanEditModify()) {
        E->SetText(NewText);
        SetEditText(Col(), Row(), NewText);
    }
    E->SetSelStart(static_cast<int>(FLookupText.size()));
    E->SetSelLength(static_cast<int>(E->Text().size() - FLookupText.size()));
    Key = QChar();
}

// Finds the first record of the lookup field's data whose shown value begins with Wanted (a "c" also as "ch") and
// gives the record the keys of that value; false when there is none.
bool TvDBGrid::LookupTyped(TField* F, const QString& Wanted)
{
    TDataSet* Lookup = F->LookupDataSet();
    TDataSet* DS = F->DataSet();
    if (!Lookup || !Lookup->Active() || !DS)
        return false;
    const TLocateOptions Options = loCaseInsensitive | loPartialKey;
    const QChar Last = Wanted.isEmpty() ? QChar() : Wanted.back();
    bool Found = Lookup->Locate(F->LookupResultField(), Wanted, Options);
    if (!Found && (Last == u'C' || Last == u'c'))
        Found = Lookup->Locate(F->LookupResultField(), Wanted + u'h', Options);
    if (!Found)
        return false;
    const QStringList Keys = SplitFieldNames(F->KeyFields());
    const QStringList LookupKeys = SplitFieldNames(F->LookupKeyFields());
    for (qsizetype i = 0; i < Keys.size() && i < LookupKeys.size(); ++i)
        DS->FieldByName(Keys[i])->SetValue(Lookup->FieldByName(LookupKeys[i])->Value());
    return true;
}
