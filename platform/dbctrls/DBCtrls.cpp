/*
 * Data-aware edit, memo, check box and label controls, each owning a TFieldDataLink whose
 * callbacks the constructor routes into the control's own methods. The link's data changes reach
 * DataChange, which fills the control from the field; key handlers start an edit of the record
 * through FieldLinkEdit; Change marks the link modified; leaving the control calls UpdateRecord,
 * and the link's OnUpdateData reaches UpdateData, which writes the control's value into the field.
 * The widget stays read-only unless the link is editing and may modify, and
 * RegisterDBCtrlsFormClasses registers the controls by class name.
 */
#include "platform/dbctrls/DBCtrls.h"

#include "platform/core/ComponentRef.h"
#include "platform/core/FormRegistry.h"
#include "platform/db/DBFormClasses.h"
#include "platform/dbctrls/DBLookup.h"
#include "platform/vcl/Controls.h"

#include <QApplication>
#include <QLineEdit>
#include <QTimer>
#include <functional>

void SetDataLinkControl(TFieldDataLink& Link, TWinControl* Control)
{
    // The focus callback holds a guarded reference rather than the raw pointer: it returns false
    // when the reference no longer holds a control or the control cannot take the focus, and true
    // once the focus is set.
    Link.SetControl(Control);
    if (!Control) {
        Link.OnFocusControl = nullptr;
        return;
    }
    Link.OnFocusControl = [Guarded = TComponentRef<TWinControl>(Control)]() {
        if (!Guarded || !Guarded->CanFocus())
            return false;
        Guarded->SetFocus();
        return true;
    };
}

bool FieldLinkEditing(const TFieldDataLink& Link)
{
    // A dataset in edit state is not enough: a link that may not modify leaves the control
    // read-only.
    return Link.Editing() && Link.CanModify();
}

bool FieldLinkEdit(TFieldDataLink& Link)
{
    // Edit is asked for only where the link may modify. The result is the state reached, so a
    // refused or failed Edit gives false, which Toggle relies on.
    if (Link.CanModify())
        Link.Edit();
    return FieldLinkEditing(Link);
}

namespace {

// The focus is still on its way to another control when a control's exit fails: it is sent back once that move
// is done.
void FocusLater(TWinControl* Control)
{
    QTimer::singleShot(0, Control, [Guarded = TComponentRef<TWinControl>(Control)] {
        if (Guarded && Guarded->CanFocus())
            Guarded->SetFocus();
    });
}

// Characters that start an edit of the record: printable ones, Backspace, and Ctrl+V and Ctrl+X.
bool IsEditChar(QChar Key)
{
    const char16_t C = Key.unicode();
    // 8 is Backspace, 22 Ctrl+V, 24 Ctrl+X, and 32 upward the printable characters except 127. Tab
    // (9), line feed (10), Enter (13) and Escape (27) are not edit characters here; the memo and
    // the key handlers treat them apart.
    return C == 8 || C == 22 || C == 24 || (C >= 32 && C != 127);
}

bool IsPrintable(QChar Key)
{
    return Key.unicode() >= 32 && Key.unicode() != 127;
}

// The text of a field as the control shows it: the edit text while the control has the focus and may change
// it, the display text otherwise; a memo's whole text always.
QString FieldTextFor(const TField* F, bool Editable)
{
    // A memo's raw string is used whatever Editable is.
    if (F->DataType() == ftMemo || F->DataType() == ftWideMemo || F->DataType() == ftFmtMemo)
        return F->AsString();
    return Editable ? F->Text() : F->DisplayText();
}

bool IsStringField(const TField* F)
{
    return F && (F->DataType() == ftString || F->DataType() == ftWideString || F->DataType() == ftFixedChar
                 || F->DataType() == ftFixedWideChar);
}

// Delete, Shift+Insert, Ctrl+V and Ctrl+X change the text: they start an edit of the record. CtrlKey tells the
// key press that follows that Ctrl was down.
void EditOnKeyDown(TFieldDataLink& Link, Word Key, TShiftState Shift, bool& CtrlKey)
{
    // Set on every key down, so it holds for the key press that follows it only.
    CtrlKey = (Shift & ssCtrl) != 0;
    if (Key == VK_DELETE || (Key == VK_INSERT && (Shift & ssShift)) || (CtrlKey && (Key == 'V' || Key == 'X')))
        FieldLinkEdit(Link);
}

// A printable character the field does not take is refused with a beep; true when Key was refused.
bool RefuseChar(const TFieldDataLink& Link, QChar& Key)
{
    const TField* F = Link.Field();
    // Non-printable keys, and any key when there is no field, pass unchanged. A refused key is
    // cleared to a null QChar.
    if (!IsPrintable(Key) || !F || F->IsValidChar(Key))
        return false;
    QApplication::beep();
    Key = QChar();
    return true;
}

// Writes the control's text into the field as the focus leaves; a refused value calls OnRefused and gets the
// focus back.
void WriteOnExitOf(TFieldDataLink& Link, TWinControl* Control, const std::function<void()>& OnRefused)
{
    try {
        Link.UpdateRecord();
    } catch (...) {
        if (OnRefused)
            OnRefused();
        FocusLater(Control);
        // The exception goes on to the caller, so code after this call in its DoExit
        // (SetFocused(false), the base DoExit) is skipped and the control keeps its focused state.
        throw;
    }
}

} // namespace

// ---- TDBEdit -------------------------------------------------------------------------------------------------------

TDBEdit::TDBEdit(TComponent* AOwner)
    : TEdit(AOwner), FDataLink(std::make_unique<TFieldDataLink>())
{
    FDataLink->SetVisualControl(true);
    SetDataLinkControl(*FDataLink, this);
    FDataLink->OnDataChange = [this](TObject*) { DataChange(); };
    FDataLink->OnUpdateData = [this](TObject*) { UpdateData(); };
    FDataLink->OnEditingChange = [this](TObject*) { EditingChange(); };
    FDataLink->OnActiveChange = [this](TObject*) { ActiveChange(); };
    // Called once the callbacks are wired, so the widget starts read-only to match the link.
    EditingChange();
}

TDBEdit::~TDBEdit()
{
    // The link's callbacks capture this; it is detached here, before the members and bases are
    // torn down.
    FDataLink->SetDataSource(nullptr);
}

void TDBEdit::SetDataSource(TDataSource* Value)
{
    FDataLink->SetDataSource(Value);
    // Whether the control may edit depends on the source, so the read-only state is taken again.
    EditingChange();
}

void TDBEdit::SetDataField(const QString& Value)
{
    FDataLink->SetFieldName(Value);
}

void TDBEdit::SetReadOnly(bool V)
{
    FDataLink->SetReadOnly(V);
    EditingChange();
}

void TDBEdit::EditingChange()
{
    TEdit::SetReadOnly(!FieldLinkEditing(*FDataLink));
}

void TDBEdit::ActiveChange()
{
    // A length taken from the last field is no limit of the user's.
    const TField* F = Field();
    // DataChange sets MaxLength to a string field's size when none is set. A limit equal to the
    // current field's size is cleared on a change of activity so the next field sets its own: a
    // size-20 field gives 20, a later size-50 field gives 50.
    if (MaxLength() > 0 && IsStringField(F) && MaxLength() == F->Size())
        SetMaxLength(0);
    EditingChange();
}

void TDBEdit::DataChange()
{
    if (TField* F = Field()) {
        FAlignment = F->Alignment();
        if (IsStringField(F) && MaxLength() == 0)
            SetMaxLength(F->Size());
        // Edit text only while focused and modifiable; otherwise the display text.
        SetText(FieldTextFor(F, FFocused && FDataLink->CanModify()));
    }
    else {
        FAlignment = taLeftJustify;
        SetText(QString());
    }
    ShowAlignment();
    EditingChange();
}

void TDBEdit::UpdateData()
{
    if (TField* F = Field())
        F->SetText(Text());
}

void TDBEdit::ShowAlignment()
{
    // Left while typing, as the field wants it otherwise.
    const TAlignment A = FFocused ? taLeftJustify : FAlignment;
    // The alignment chosen is mapped to Qt's, always centred vertically.
    const Qt::Alignment H = A == taRightJustify ? Qt::AlignRight : A == taCenter ? Qt::AlignHCenter : Qt::AlignLeft;
    static_cast<QLineEdit*>(Widget())->setAlignment(H | Qt::AlignVCenter);
}

void TDBEdit::SetFocused(bool Value)
{
    // Only a real change of focus resets the link; FieldTextFor's choice of text depends on
    // FFocused.
    if (FFocused == Value)
        return;
    FFocused = Value;
    ShowAlignment();
    FDataLink->Reset();
}

void TDBEdit::KeyDown(Word& Key, TShiftState Shift)
{
    // The base control handles the key first; the edit of the record is started afterwards.
    TEdit::KeyDown(Key, Shift);
    EditOnKeyDown(*FDataLink, Key, Shift, FCtrlKey);
}

void TDBEdit::KeyPress(QChar& Key)
{
    TEdit::KeyPress(Key);
    // A key after Ctrl down was handled at key down (Ctrl+V, Ctrl+X); a refused key has already
    // beeped and been cleared.
    if (FCtrlKey || RefuseChar(*FDataLink, Key))
        return;
    if (IsEditChar(Key))
        FieldLinkEdit(*FDataLink);
    else if (Key == QChar(27)) {
        // Escape resets the link, selects the whole text and is swallowed.
        FDataLink->Reset();
        SelectAll();
        Key = QChar();
    }
}

void TDBEdit::Change()
{
    // The link is marked modified before the base handler runs.
    FDataLink->Modified();
    TEdit::Change();
}

void TDBEdit::DoEnter()
{
    // The focused state is set before the base handler, so the text it shows is already the edit
    // text.
    SetFocused(true);
    TEdit::DoEnter();
}

void TDBEdit::DoExit()
{
    // When the write throws, TEdit::DoExit does not run.
    WriteOnExit();
    TEdit::DoExit();
}

void TDBEdit::WriteOnExit()
{
    WriteOnExitOf(*FDataLink, this, [this] { SelectAll(); });
    SetFocused(false);
}

// ---- TDBMemo -------------------------------------------------------------------------------------------------------

TDBMemo::TDBMemo(TComponent* AOwner)
    : TMemo(AOwner), FDataLink(std::make_unique<TFieldDataLink>())
{
    FDataLink->SetVisualControl(true);
    SetDataLinkControl(*FDataLink, this);
    FDataLink->OnDataChange = [this](TObject*) { DataChange(); };
    FDataLink->OnUpdateData = [this](TObject*) { UpdateData(); };
    FDataLink->OnEditingChange = [this](TObject*) { EditingChange(); };
    // The memo sets no length limit, so a change of activity only takes the read-only state again.
    FDataLink->OnActiveChange = [this](TObject*) { EditingChange(); };
    EditingChange();
}

TDBMemo::~TDBMemo()
{
    FDataLink->SetDataSource(nullptr);
}

void TDBMemo::SetDataSource(TDataSource* Value)
{
    FDataLink->SetDataSource(Value);
    EditingChange();
}

void TDBMemo::SetDataField(const QString& Value)
{
    FDataLink->SetFieldName(Value);
}

void TDBMemo::SetReadOnly(bool V)
{
    FDataLink->SetReadOnly(V);
    EditingChange();
}

void TDBMemo::EditingChange()
{
    TMemo::SetReadOnly(!FieldLinkEditing(*FDataLink));
}

void TDBMemo::DataChange()
{
    const TField* F = Field();
    SetText(F ? FieldTextFor(F, FFocused && FDataLink->CanModify()) : QString());
    EditingChange();
}

void TDBMemo::UpdateData()
{
    // The memo's text is stored as it stands.
    if (TField* F = Field())
        F->SetAsString(Text());
}

void TDBMemo::SetFocused(bool Value)
{
    if (FFocused == Value)
        return;
    FFocused = Value;
    FDataLink->Reset();
}

void TDBMemo::KeyDown(Word& Key, TShiftState Shift)
{
    TMemo::KeyDown(Key, Shift);
    EditOnKeyDown(*FDataLink, Key, Shift, FCtrlKey);
}

void TDBMemo::KeyPress(QChar& Key)
{
    TMemo::KeyPress(Key);
    if (FCtrlKey || RefuseChar(*FDataLink, Key))
        return;
    // Tab, line feed and Enter change a memo's text as well, where the memo takes them; a Tab it does not take
    // only moves the focus on.
    if (IsEditChar(Key) || (Key == QChar(9) && WantTabs()) || Key == QChar(10) || Key == QChar(13))
        FieldLinkEdit(*FDataLink);
    else if (Key == QChar(27))
        FDataLink->Reset();
}

void TDBMemo::Change()
{
    FDataLink->Modified();
    TMemo::Change();
}

void TDBMemo::DoEnter()
{
    SetFocused(true);
    TMemo::DoEnter();
}

void TDBMemo::DoExit()
{
    WriteOnExit();
    TMemo::DoExit();
}

void TDBMemo::WriteOnExit()
{
    // Unlike the edit, a refused memo keeps its selection.
    WriteOnExitOf(*FDataLink, this, nullptr);
    SetFocused(false);
}

// ---- TDBCheckBox ---------------------------------------------------------------------------------------------------

namespace {

// Whether Value is one of the ";"-separated texts of List, without regard to case.
bool ValueMatch(const QString& List, const QString& Value)
{
    // For example, the list "True;Yes" matches "yes" but not "Ye".
    const QStringList Items = List.split(QLatin1Char(';'));
    for (const QString& Item : Items)
        if (Item.compare(Value, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

} // namespace

TDBCheckBox::TDBCheckBox(TComponent* AOwner)
    : TCheckBox(AOwner), FDataLink(std::make_unique<TFieldDataLink>()),
      FValueCheck(QStringLiteral("True")), FValueUncheck(QStringLiteral("False"))
{
    FDataLink->SetVisualControl(true);
    SetDataLinkControl(*FDataLink, this);
    FDataLink->OnDataChange = [this](TObject*) { DataChange(); };
    FDataLink->OnUpdateData = [this](TObject*) { UpdateData(); };
    SetState(cbUnchecked);
}

TDBCheckBox::~TDBCheckBox()
{
    FDataLink->SetDataSource(nullptr);
}

void TDBCheckBox::SetDataSource(TDataSource* Value)
{
    FDataLink->SetDataSource(Value);
}

void TDBCheckBox::SetDataField(const QString& Value)
{
    FDataLink->SetFieldName(Value);
}

void TDBCheckBox::SetValueChecked(const QString& Value)
{
    FValueCheck = Value;
    DataChange();
}

void TDBCheckBox::SetValueUnchecked(const QString& Value)
{
    FValueUncheck = Value;
    DataChange();
}

TCheckBoxState TDBCheckBox::GetFieldState() const
{
    const TField* F = Field();
    if (!F)
        return cbUnchecked;
    if (F->IsNull())
        return cbGrayed;
    // A boolean field is read directly; the text lists apply only to other types.
    if (F->DataType() == ftBoolean)
        return F->AsBoolean() ? cbChecked : cbUnchecked;
    const QString Text = F->Text();
    // The checked list is tried first, so a text in both lists checks the box; a text in neither
    // grays it.
    if (ValueMatch(FValueCheck, Text))
        return cbChecked;
    if (ValueMatch(FValueUncheck, Text))
        return cbUnchecked;
    return cbGrayed;
}

void TDBCheckBox::DataChange()
{
    SetState(GetFieldState());
}

void TDBCheckBox::UpdateData()
{
    TField* F = Field();
    if (!F)
        return;
    // Grayed clears the field to null. Otherwise a non-boolean field gets the first text of the
    // list: "Yes;Y" writes "Yes".
    if (State() == cbGrayed)
        F->Clear();
    else if (F->DataType() == ftBoolean)
        F->SetAsBoolean(Checked());
    else
        F->SetText((Checked() ? FValueCheck : FValueUncheck).section(QLatin1Char(';'), 0, 0));
}

void TDBCheckBox::Toggle()
{
    // The box does not change unless the record could be put into editing.
    if (!FieldLinkEdit(*FDataLink))
        return;
    TCheckBox::Toggle();
    FDataLink->Modified();
}

void TDBCheckBox::KeyPress(QChar& Key)
{
    TCheckBox::KeyPress(Key);
    // Backspace and Space start an edit; Escape resets the link.
    if (Key == QChar(8) || Key == QChar(32))
        FieldLinkEdit(*FDataLink);
    else if (Key == QChar(27))
        FDataLink->Reset();
}

void TDBCheckBox::DoExit()
{
    try {
        // Like WriteOnExitOf without a refusal callback: on failure the focus is queued back and
        // the base DoExit is skipped.
        FDataLink->UpdateRecord();
    } catch (...) {
        FocusLater(this);
        throw;
    }
    TCheckBox::DoExit();
}

// ---- TDBText -------------------------------------------------------------------------------------------------------

TDBText::TDBText(TComponent* AOwner)
    : TCustomLabel(AOwner), FDataLink(std::make_unique<TFieldDataLink>())
{
    // The label only shows: it is given no control for focus, and only data changes are wired,
    // which re-bound and repaint it.
    SetAutoSize(false);
    FDataLink->SetVisualControl(true);
    FDataLink->OnDataChange = [this](TObject*) {
        AdjustBounds();
        Invalidate();
    };
}

TDBText::~TDBText()
{
    FDataLink->SetDataSource(nullptr);
}

QString TDBText::GetLabelText() const
{
    const TField* F = Field();
    // With no field the label is empty.
    return F ? F->DisplayText() : QString();
}

// ---- registration --------------------------------------------------------------------------------------------------

void RegisterDBCtrlsFormClasses()
{
    // The dataset classes these controls link to are registered first.
    RegisterDBFormClasses();
    RegisterComponentClass<TDBEdit>(QStringLiteral("TDBEdit"));
    RegisterComponentClass<TDBMemo>(QStringLiteral("TDBMemo"));
    RegisterComponentClass<TDBCheckBox>(QStringLiteral("TDBCheckBox"));
    RegisterComponentClass<TDBText>(QStringLiteral("TDBText"));
    RegisterComponentClass<TDBLookupListBox>(QStringLiteral("TDBLookupListBox"));
}
