// Editing in the record view: which editor a value cell gets, where its pick list comes from, how typed text
// becomes the field's value, Boolean toggling, the date picker, and the keyboard and clipboard commands.
#include "controls/vDBRecView.h"

#include "base/vtool.h"
#include "controls/vdbtool.h"
#include "platform/dbctrls/DBGrids.h"
#include "platform/vcl/Application.h"

#include <QApplication>
#include <QClipboard>
#include <QDate>
#include <QGuiApplication>
#include <QLineEdit>

// ---- the editor

TvDBRecViewInplaceEdit::TvDBRecViewInplaceEdit(TComponent* AOwner)
    : TInplaceEditList(AOwner)
{
    // The drop-down list of a pick-list editor shows up to twelve lines before it scrolls.
    SetDropDownRows(12);
}

// A double click in a pick-list editor opens its list; the other edit styles keep the inherited
// behaviour.
void TvDBRecViewInplaceEdit::DblClick()
{
    if (EditStyle() == esPickList)
        DropDown();
    else
        TInplaceEditList::DblClick();
}

TInplaceEdit* TvDBRecView::CreateEditor()
{
    // The editor asks the view for its list lines and its button clicks, so the list is always
    // GridPickList as GetEditStyle last filled it, and the button runs EditButtonClick.
    auto* E = new TvDBRecViewInplaceEdit(this);
    E->OnGetPickListItems = [this](int ACol, int ARow, TStrings* Items) { GetPickListItems(ACol, ARow, Items); };
    E->OnEditButtonClick = [this](TObject*) { EditButtonClick(); };
    return E;
}

TvDBRecViewInplaceEdit* TvDBRecView::Editor() const
{
    // Null when no editor exists yet or when the grid's editor is of another class.
    return dynamic_cast<TvDBRecViewInplaceEdit*>(InplaceEditor());
}

// ---- permission

bool TvDBRecView::CanEditField(bool StartEdit)
{
    // Editable means a focused field that is not read-only, in a dataset already editing or whose
    // data source has AutoEdit; with StartEdit the dataset is put into edit mode here.
    const TField* F = FocusedField();
    if (!F || F->ReadOnly())
        return false;
    if (IsDataSetEditing(DataSource()))
        return true;
    TDataSource* DS = DataSource();
    if (!DS || !DS->AutoEdit())
        return false;
    // A failing Edit, such as one refused by the dataset, counts as not editable instead of
    // escaping.
    try {
        if (StartEdit)
            DS->Edit();
    } catch (const std::exception&) {
        return false;
    }
    return true;
}

bool TvDBRecView::CanEditShow()
{
    if (!TCustomGrid::CanEditShow())
        return false;
    const TField* F = FocusedField();
    // Boolean rows never get an editor: space and double click toggle them. Because CanEditField
    // gets true, opening the editor also puts the dataset into edit mode.
    return F && (IsSimpleField(F) || IsMemoField(F)) && !IsBooleanField(F) && CanEditField(true);
}

bool TvDBRecView::SelectCell(int ACol, int ARow)
{
    // Text typed in the row being left is written into its field before the selection moves.
    PostEditedValue();
    bool Can = TCustomGrid::SelectCell(ACol, ARow);
    // The handler is given the inherited answer in Can, and the view returns Can after the call.
    if (OnSelectCell)
        OnSelectCell(this, ACol, ARow, Can);
    return Can;
}

bool TvDBRecView::CanEditAcceptKey(QChar Key)
{
    const TField* F = FocusedField();
    // The field decides which characters its type accepts.
    return F && F->IsValidChar(Key);
}

QString TvDBRecView::GetEditText(int, int ARow)
{
    // The stored text of a hidden field never comes into the editor, nor its mask.
    const TField* F = GetField(ARow);
    return ValueMask(F) ? QString() : GetFieldText(F);
}

int TvDBRecView::GetEditLimit()
{
    const TField* F = FocusedField();
    // Memo fields get 0, the editor's unlimited case; other fields are limited to their
    // DisplayWidth.
    return !F || IsMemoField(F) ? 0 : F->DisplayWidth();
}

QString TvDBRecView::GetEditMask(int, int ARow)
{
    const TField* F = GetField(ARow);
    return F ? F->EditMask() : QString();
}

// ---- the pending edit

void TvDBRecView::SetPendingEdit(TField* Field, const QString& Text)
{
    // The text is only remembered here; PostEditedValue writes it into the field later.
    FLastEditedField = Field;
    LastEditedValue = Text;
}

void TvDBRecView::ClearPendingEdit()
{
    FLastEditedField = nullptr;
    LastEditedValue.clear();
}

void TvDBRecView::SetEditText(int, int ARow, const QString& Value)
{
    // Text changes arriving while the dataset is not editing are dropped.
    if (!IsDataSetEditing(DataSource()))
        return;
    TField* F = GetField(ARow);
    if (!F)
        return;
    // The editor over a hidden value opens empty: only a text typed into it is a new value.
    const auto* Line = InplaceEditor() ? qobject_cast<const QLineEdit*>(InplaceEditor()->Widget()) : nullptr;
    // A hidden value is replaced only once the user has typed into the editor.
    if (ValueMask(F) && !(Line && Line->isModified()))
        return;
    // Ordinary fields keep the text pending until it is posted, while a lookup field maps the text
    // straight to a key. For example, "Paris" is located exactly in the lookup dataset, and the
    // key field gets that record's key.
    if (F->FieldKind() != fkLookup) {
        SetPendingEdit(F, Value);
        return;
    }
    // A lookup row holds no pending text; its value lives in the key field.
    ClearPendingEdit();
    LookupSetKey(F, Value, false, nullptr);
}

// Finds ResultValue in the lookup field's dataset and gives the edited record that record's key; an error in
// the search counts as not found.
bool TvDBRecView::LookupSetKey(TField* Field, const QVariant& ResultValue, bool Partial, QString* FoundText)
{
    try {
        TDataSet* Lookup = Field->LookupDataSet();
        if (!Lookup)
            return false;
        // A partial search finds a prefix regardless of case: typing "par" finds "Paris".
        const TLocateOptions Options = Partial ? (loPartialKey | loCaseInsensitive) : 0;
        if (!Lookup->Locate(Field->LookupResultField(), ResultValue, Options))
            return false;
        if (FoundText)
            *FoundText = Lookup->FieldByName(Field->LookupResultField())->AsString();
        TField* Key = Field->DataSet()->FieldByName(Field->KeyFields());
        // Only the first choice of a run records the key's old value, so Escape after several
        // typed letters restores the value from before the first one.
        if (!FLookupKeyField) {
            FLookupKeyField = Key;
            FLookupKeyBefore = Key->Value();
        }
        Key->SetValue(Lookup->FieldByName(Field->LookupKeyFields())->Value());
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

void TvDBRecView::TakeBackLookupChoice()
{
    // The choice is forgotten before the old value is written back, so it is restored at most
    // once; outside edit mode nothing is written.
    TField* Key = FLookupKeyField;
    const QVariant Before = FLookupKeyBefore;
    ForgetLookupChoice();
    if (Key && IsDataSetEditing(DataSource()))
        Key->SetValue(Before);
}

void TvDBRecView::ForgetLookupChoice()
{
    FLookupKeyField = nullptr;
    FLookupKeyBefore.clear();
}

void TvDBRecView::PostEditedValue()
{
    // Posting ends a lookup typing run: the search prefix is reset and the lookup choice becomes
    // final, so Escape no longer undoes it.
    FLookupText.clear();
    ForgetLookupChoice();
    if (!FLastEditedField || !IsDataSetEditing(DataSource()))
        return;
    TField* F = FLastEditedField;
    const QString Text = LastEditedValue;
    // The pending text is cleared before it is written, so a value that SetAsString rejects is not
    // written again on the next post.
    ClearPendingEdit();
    F->SetAsString(Text);
}

void TvDBRecView::DoExit()
{
    try {
        // When the value cannot be written, the inherited exit handling is skipped and the
        // exception goes on.
        PostEditedValue();
    } catch (...) {
        // The focus comes back to the view with the value still to be corrected.
        SetFocus();
        throw;
    }
    TCustomGrid::DoExit();
}

// ---- edit styles and pick lists

TEditStyle TvDBRecView::GetEditStyle(int, int ARow)
{
    // Runs whenever the editor is prepared for a row, so the list is rebuilt here. The rules are
    // applied in order: ellipsis fields and date fields get a button; lookup fields get the lookup
    // dataset's result values; then the grid column applies, and a PickLists section for the field
    // overrides it.
    GridPickList->Clear();
    TField* F = GetField(ARow);
    if (!F)
        return esSimple;
    if (InplaceEditor())
        ApplySpecFont(F->FieldName(), InplaceEditor()->Font());
    if (FEllipsisFields->IndexOf(F->FieldName()) >= 0 || IsDateField(F))
        return esEllipsis;
    if (F->FieldKind() == fkLookup) {
        // If reading the lookup dataset fails, the row stays a pick list with an empty list.
        try {
            if (TDataSet* Lookup = F->LookupDataSet())
                FillStringsFromDataSet(Lookup->FieldByName(F->LookupResultField()), nullptr, GridPickList.get());
        } catch (const std::exception&) {
        }
        return esPickList;
    }
    TEditStyle Style = esSimple;
    // Only the first grid column whose field name matches, ignoring case, decides, and only for
    // the options that are set.
    if (FDBGrid && (FOptionsEx & (goUseGridEllipsis | goUseGridPickList))) {
        TDBGridColumns* Columns = FDBGrid->Columns();
        for (int i = 0; i < Columns->Count(); ++i) {
            TColumn* C = Columns->Items(i);
            if (C->FieldName().compare(F->FieldName(), Qt::CaseInsensitive) != 0)
                continue;
            if (C->ButtonStyle() == cbsEllipsis && (FOptionsEx & goUseGridEllipsis))
                Style = esEllipsis;
            else if (!C->PickListLines().isEmpty() && (FOptionsEx & goUseGridPickList)) {
                Style = esPickList;
                GridPickList->SetStringList(C->PickListLines());
            }
            break;
        }
    }
    // Example: PickLists text "[Status]", "Open", "Closed" makes the Status row a two-line pick
    // list, even when its grid column has an ellipsis button.
    if (ReadPickListSection(FPickLists.get(), F->FieldName(), GridPickList.get()))
        Style = esPickList;
    return Style;
}

void TvDBRecView::GetPickListItems(int, int, TStrings* Items)
{
    // The editor gets a copy; GridPickList stays with the view for the typing search.
    Items->Assign(GridPickList.get());
}

// The lines of the section [Section] of an INI text, blank ones left out; false when there is no such section.
bool ReadPickListSection(const TStrings* Text, const QString& Section, TStrings* Items)
{
    // Example: lines "[A]", "x", "", "[ b ]", "y", "[a]", "z" with Section "a" give x and z. Items
    // is cleared only at the first match, so repeated sections add up, and it is left untouched
    // when the section is missing.
    bool Found = false;
    bool Inside = false;
    for (int i = 0; i < Text->Count(); ++i) {
        const QString Line = Text->Strings(i).trimmed();
        if (Line.startsWith(u'[') && Line.endsWith(u']')) {
            Inside = Line.mid(1, Line.length() - 2).trimmed().compare(Section, Qt::CaseInsensitive) == 0;
            if (Inside && !Found) {
                Found = true;
                Items->Clear();
            }
        } else if (Inside && !Line.isEmpty()) {
            Items->Add(Line);
        }
    }
    return Found;
}

// ---- Boolean values

bool TvDBRecView::ToggleBooleanValue()
{
    // Toggling needs goEditing, no row selection and an editable field; the dataset is put into
    // edit mode on the way.
    if (!(Options() & goEditing) || (Options() & goRowSelect) || !CanEditField(true))
        return false;
    TField* F = FocusedField();
    if (F->DataType() == ftBoolean) {
        F->SetAsBoolean(!F->AsBoolean());
    } else {
        // Other fields take their BooleanFields entry "Name=On;Off", with "1;0" when there is
        // none. For "Paid=Y;N", a value "y" becomes "N", and any other value, empty included,
        // becomes "Y".
        QString V = FBooleanFields->Values(F->FieldName()).trimmed();
        if (V.isEmpty())
            V = QStringLiteral("1;0");
        const int Semi = V.indexOf(u';');
        const QString On = (Semi < 0 ? V : V.left(Semi)).trimmed();
        const QString Off = Semi < 0 ? QString() : V.mid(Semi + 1).trimmed();
        F->SetAsString(F->AsString().compare(On, Qt::CaseInsensitive) == 0 ? Off : On);
    }
    // The editor is hidden and the rows are refreshed so the check glyph shows the new value.
    HideEditor();
    RefreshData();
    return true;
}

// ---- keys

void TvDBRecView::ClearFieldValue()
{
    if (!CanEditField(true))
        return;
    FocusedField()->Clear();
    // The pending text is dropped first; otherwise PostEditedValue would write it over the cleared
    // value.
    ClearPendingEdit();
    PostEditedValue();
    HideEditor();
    RefreshData();
}

void TvDBRecView::CopyFieldText()
{
    QGuiApplication::clipboard()->setText(GetFieldText(FocusedField()));
}

void TvDBRecView::PasteFieldText()
{
    if (!FocusedField() || !CanEditField(true))
        return;
    // The clipboard text goes through the field's string conversion. Afterwards any typed text is
    // dropped, as in ClearFieldValue.
    FocusedField()->SetAsString(QGuiApplication::clipboard()->text());
    ClearPendingEdit();
    PostEditedValue();
    HideEditor();
    RefreshData();
}

void TvDBRecView::KeyDown(Word& Key, TShiftState Shift)
{
    const TField* F = FocusedField();
    const bool Ctrl = Shift & ssCtrl;
    // A view that may not edit changes no value by keys either.
    const bool Editing = (Options() & goEditing) && !EditorMode();
    // Escape discards the typed text and any unconfirmed lookup choice, but it does not cancel the
    // dataset's edit.
    if (Key == VK_ESCAPE) {
        HideEditor();
        ClearPendingEdit();
        TakeBackLookupChoice();
        Key = 0;
    } else if (Key == VK_SPACE && !Ctrl && IsBooleanField(F)) {
        ToggleBooleanValue();
        Key = 0;
    } else if (Key == VK_DELETE && !Ctrl && !(Shift & ssShift) && F && !IsBooleanField(F) && Editing) {
        ClearFieldValue();
        Key = 0;
    } else if (Ctrl && (Key == 'C' || Key == VK_INSERT) && !EditorMode()) {
        CopyFieldText();
        Key = 0;
    } else if (Ctrl && Key == 'X' && Editing) {
        CopyFieldText();
        ClearFieldValue();
        Key = 0;
    } else if (((Ctrl && Key == 'V') || ((Shift & ssShift) && Key == VK_INSERT)) && Editing) {
        PasteFieldText();
        Key = 0;
    }
    // A key handled above is zeroed, so the inherited handling never sees it.
    if (Key != 0)
        TCustomGrid::KeyDown(Key, Shift);
}

// Typing into a pick-list editor finds the first list line (or lookup record) that begins with what was typed.
bool TvDBRecView::PickListKeyPress(QChar& Key)
{
    TvDBRecViewInplaceEdit* E = Editor();
    // Returns true when the key was consumed, so KeyPress does not pass it on.
    if (!E || !E->Visible() || E->EditStyle() != esPickList)
        return false;
    try {
        const QChar Typed = Key;
        // In list-only mode, every key is swallowed, so only the search below can change the text.
        if (FOptionsEx & goOnlyPickListValues)
            Key = QChar();
        TField* F = FocusedField();
        // Only backspace (8) and codes 28 to 255 search; with other keys, the return value still
        // reports a swallowed key.
        const bool Searchable = Typed == QChar(8) || (Typed.unicode() >= 28 && Typed.unicode() <= 255);
        if (!F || !Searchable || !CanEditField(true))
            return Key.isNull();
        // The search continues only while the caret sits right after the prefix typed so far.
        // Otherwise the prefix is reset and the key is passed on.
        if (E->SelStart() == FLookupText.length()) {
            const bool Lookup = F->FieldKind() == fkLookup;
            // Backspace shortens the prefix. A lookup field keeps the key already chosen, and its
            // text is left as it is.
            if (Typed == QChar(8)) {
                FLookupText.chop(1);
                if (!Lookup)
                    E->SetText(FLookupText);
            } else if (Lookup) {
                QString Found;
                if (LookupSetKey(F, FLookupText + Typed, true, &Found)) {
                    FLookupText += Typed;
                    E->SetText(Found);
                } else {
                    QApplication::beep();
                }
            } else {
                // Example: with lines "Apple" and "Apricot", typing "a" shows "Apple"; typing "p"
                // and "r" then gives "apr", which shows "Apricot".
                const QString Wanted = FLookupText + Typed;
                int Match = -1;
                for (int i = 0; i < GridPickList->Count() && Match < 0; ++i)
                    if (GridPickList->Strings(i).startsWith(Wanted, Qt::CaseInsensitive))
                        Match = i;
                if (Match >= 0 || !(FOptionsEx & goOnlyPickListValues)) {
                    FLookupText = Wanted;
                    E->SetText(Match >= 0 ? GridPickList->Strings(Match) : FLookupText);
                } else {
                    // Only the list chooses: a text that no line begins with is not taken.
                    QApplication::beep();
                }
            }
            // The completed tail is selected, so the next key typed replaces it.
            E->SetSelStart(FLookupText.length());
            E->SetSelLength(E->Text().length() - FLookupText.length());
            Key = QChar();
        } else {
            FLookupText.clear();
        }
        // Ordinary rows keep the editor's text pending; lookup rows have already set their key.
        if (F->FieldKind() != fkLookup)
            SetPendingEdit(F, E->Text());
    } catch (const std::exception&) {
    }
    return Key.isNull();
}

void TvDBRecView::KeyPress(QChar& Key)
{
    if (Key == QChar(13)) {
        TInplaceEdit* E = InplaceEditor();
        // With goEnterNewLineMemo in a visible memo editor, Enter puts CR LF in place of the
        // selection. For example, text "ab" with the caret at 1 becomes a CR LF b, with the caret
        // at 3.
        if ((FOptionsEx & goEnterNewLineMemo) && IsMemoField(FocusedField()) && E && E->Visible()) {
            const int Start = E->SelStart();
            QString Text = E->Text();
            Text.replace(Start, E->SelLength(), QStringLiteral("\r\n"));
            E->SetText(Text);
            E->SetSelStart(Start + 2);
            E->SetSelLength(0);
            SetPendingEdit(FocusedField(), Text);
            Key = QChar();
            return;
        }
        // Any other Enter writes the pending text before the key goes on.
        PostEditedValue();
    }
    if (PickListKeyPress(Key))
        return;
    TCustomGrid::KeyPress(Key);
}

void TvDBRecView::DblClick()
{
    if (IsBooleanField(FocusedField())) {
        ToggleBooleanValue();
        return;
    }
    TCustomGrid::DblClick();
    if (!(Options() & goEditing))
        return;
    // The style is taken before the editor opens, which also rebuilds the list the drop-down will
    // show.
    const TEditStyle Style = GetEditStyle(Col(), Row());
    ShowEditor();
    TvDBRecViewInplaceEdit* E = Editor();
    if (!E || !EditorMode())
        return;
    if (Style == esEllipsis)
        EditButtonClick();
    else if (Style == esPickList)
        E->DropDown();
}

// ---- the ellipsis button and the date picker

void TvDBRecView::EditButtonClick()
{
    // Date fields get the picker over the cell; every other field goes to OnEditButtonClick.
    TField* F = FocusedField();
    if (F && IsDateField(F))
        ShowDateTimePicker(F, CellRect(Col(), Row()));
    else if (OnEditButtonClick)
        OnEditButtonClick(this);
}

void TvDBRecView::ShowDateTimePicker(TField* Field, TRect Rect)
{
    if (!FDateTimePicker || !Field)
        return;
    // The picker is at least 84 pixels wide at scale 1; at a ratio of 1.5 it is at least 126.
    const int MinWidth = static_cast<int>(Round(84 * FScaleRatio));
    if (Rect.Right - Rect.Left < MinWidth)
        Rect.Right = Rect.Left + MinWidth;
    FDateTimePicker->SetBounds(Rect.Left, Rect.Top, Rect.Right - Rect.Left, Rect.Bottom - Rect.Top);
    TDateTime Value = 0;
    try {
        if (!Field->IsNull())
            Value = Field->AsDateTime();
    } catch (const std::exception&) {
        Value = 0;
    }
    // A null or unreadable value opens the picker on today's date.
    FDateTimePicker->SetDateTime(Value == 0 ? Date() : Value);
    // The field and its value are remembered so that closing without a choice can restore the
    // value.
    FPickerField = Field;
    FPickerBefore = Field->Value();
    FDateTimePicker->SetVisible(true);
    FDateTimePicker->Widget()->raise();
    FDateTimePicker->SetFocus();
    FDateTimePicker->DropDown();
}

void TvDBRecView::DateTimePickerChange(TObject*)
{
    TField* F = FPickerField;
    // The SetDateTime in ShowDateTimePicker runs before the picker is visible, so the change it
    // raises is ignored here.
    if (!F || !FDateTimePicker->Visible())
        return;
    try {
        // Only the date part is written, and it is posted at once.
        F->SetAsDateTime(Trunc(FDateTimePicker->DateTime()));
        if (TInplaceEdit* E = InplaceEditor())
            E->SetText(F->EditText());
        PostEditedValue();
    } catch (const std::exception&) {
    }
}

void TvDBRecView::DateTimePickerCloseUp(TObject*)
{
    try {
        // The days gone through on the way are written as they come; a calendar closed without a choice gives
        // the field back what it held.
        TField* F = FPickerField;
        // The field is let go first, so change events raised while closing are ignored.
        FPickerField = nullptr;
        if (F && !FDateTimePicker->Picked() && IsDataSetEditing(DataSource()) && F->Value() != FPickerBefore) {
            F->SetValue(FPickerBefore);
            if (TInplaceEdit* E = InplaceEditor())
                E->SetText(F->EditText());
        }
        // After closing, the focus returns to the view, then to its editor if one is showing, with
        // the editor's text selected.
        FDateTimePicker->SetVisible(false);
        SetFocus();
        if (TInplaceEdit* E = InplaceEditor(); E && E->Visible()) {
            E->SetFocus();
            E->SelectAll();
        }
    } catch (const std::exception&) {
    }
}
