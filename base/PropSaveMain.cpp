/*
 * Saves and restores the state of a form's controls in a TPropSaveFile. A TPropSaveMain serves one
 * form: it wraps the form's create/destroy or show/hide handlers and its activate handler. Its
 * ReadSave handles the form's own bounds, then its two built-in savers, then every other
 * TCustomPropSave in the same owner that points to it. Each saver resolves its Components lines as
 * dotted paths and builds a section key "<form key>.<owner path>.<name>". It erases that section
 * before a save or delete, and lets DoProcComp read, write or delete the keys.
 */
#include "base/PropSaveMain.h"

#include "base/VelmoCompGlobalCfg.h"
#include "base/vtool.h"
#include "platform/rtl/SysUtils.h"
#include "platform/vcl/Application.h"
#include "platform/vcl/CheckLst.h"
#include "platform/vcl/ComCtrls.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/FormLoader.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/Menus.h"
#include "platform/vcl/StdCtrls.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <source_location>

namespace {

// A broken promise of the code that set the savers up, reported with this file and line.
[[noreturn]] void AssertionFailure(const QString& Message,
                                   std::source_location Where = std::source_location::current())
{
    // Through the default argument, the reported line is the caller's, not this function's.
    throw EAssertionFailed(QStringLiteral("%1 (PropSaveMain.cpp, line %2)").arg(Message).arg(Where.line()));
}

// This suffix marks the section that holds bounds, kept apart from the values stored under the
// same key.
const QString XY = QStringLiteral("_XY");

} // namespace

// ---- TCustomPropSave

TCustomPropSave::TCustomPropSave(TComponent* AOwner)
    : TComponent(AOwner), FComponents(std::make_unique<TStringList>())
{
    VelmoCompConfig.DoVelmoCompGeneralEventSimple(this, gevComponentCreated);
}

TCustomPropSave::~TCustomPropSave()
{
    SetPropSaveMain(nullptr);
}

void TCustomPropSave::Loaded()
{
    TComponent::Loaded();
    VelmoCompConfig.DoVelmoCompGeneralEventSimple(this, gevComponentLoaded);
}

void TCustomPropSave::SetPropSaveMain(TPropSaveMain* Value)
{
    if (Value == FPropSaveMain)
        return;
    // The free notification moves with the pointer, so a freed driver resets it to null through
    // Notification.
    if (FPropSaveMain)
        FPropSaveMain->RemoveFreeNotification(this);
    FPropSaveMain = Value;
    if (Value)
        Value->FreeNotification(this);
}

void TCustomPropSave::Notification(TComponent* AComponent, TOperation Operation)
{
    TComponent::Notification(AComponent, Operation);
    if (Operation == opRemove && AComponent == FPropSaveMain)
        FPropSaveMain = nullptr;
}

void TCustomPropSave::SetComponents(const TStrings* Value)
{
    FComponents->Assign(Value);
}

QStringList TCustomPropSave::ComponentsList() const
{
    return FComponents->ToStringList();
}

void TCustomPropSave::SetComponentsList(const QStringList& Value)
{
    FComponents->SetStringList(Value);
}

void TCustomPropSave::AddDisabledComponent(TComponent* Comp)
{
    // Null and duplicate entries are not added. Entries are guarded pointers, so a freed
    // component's entry turns null and matches no live component.
    if (Comp && !IsDisabled(Comp))
        FDisableComponents.emplace_back(Comp);
}

void TCustomPropSave::RemoveDisabledComponent(TComponent* Comp)
{
    std::erase_if(FDisableComponents, [Comp](const QPointer<TComponent>& P) { return P == Comp; });
}

bool TCustomPropSave::IsDisabled(TComponent* Comp) const
{
    return std::any_of(FDisableComponents.begin(), FDisableComponents.end(),
                       [Comp](const QPointer<TComponent>& P) { return P == Comp; });
}

TPropSaveFile* TCustomPropSave::Store() const
{
    return FPropSaveMain ? FPropSaveMain->PropSaveFile() : nullptr;
}

QString TCustomPropSave::GetKey(TComponent* Comp) const
{
    // An unnamed component has no key, and nothing of it is stored.
    if (!Comp || Comp->Name().isEmpty())
        return QString();
    QString Key;
    // The handler's string replaces the whole key, form key included.
    if (OnGetKeyString) {
        OnGetKeyString(Comp, Key);
        return Key;
    }
    const TComponent* Form = FPropSaveMain ? FPropSaveMain->OwnForm.data() : nullptr;
    Key = Comp->Name();
    // Owner names are prefixed up to the driver's form: Edit1 owned by Frame1 owned by form Main
    // gives "Main.Frame1.Edit1". Without a form, the walk goes up to the top owner.
    for (const TComponent* O = Comp->Owner(); O && O != Form; O = O->Owner())
        Key = O->Name() + QLatin1Char('.') + Key;
    // A set FormKey replaces the form name; with neither, the key starts with ".".
    const QString FormKey = FPropSaveMain ? FPropSaveMain->GetFormKey() : QString();
    return FormKey + QLatin1Char('.') + Key;
}

// "A.B.C": A among the components of the driver's owner, B among A's, C among B's.
TComponent* TCustomPropSave::FindByPath(const QString& Line) const
{
    // Each part but the last is looked up in the one before, starting at the driver's owner.
    // "Frame1.Edit1" finds Frame1 there, then Edit1 inside it. A missing part, or no driver, gives
    // null.
    TComponent* Found = FPropSaveMain ? FPropSaveMain->Owner() : nullptr;
    QString Rest = Line;
    while (Found && Rest.contains(QLatin1Char('.'))) {
        const QString Part = CutToken(Rest, QStringLiteral("."), false);
        Found = Found->FindComponent(Part);
    }
    return Found ? Found->FindComponent(Rest) : nullptr;
}

void TCustomPropSave::ProcComps(TPropSaveAction psAction)
{
    // With FDisable set, nothing is processed and OnProcComponents is not called.
    if (FDisable)
        return;
    for (int i = 0; i < FComponents->Count(); ++i) {
        const QString Line = FComponents->Strings(i);
        QString Name = Line;
        // A ".*" ending takes the component together with all controls inside it.
        const bool WithChildren = Name.endsWith(QLatin1String(".*"));
        if (WithChildren)
            Name.chop(2);
        TComponent* Comp = FindByPath(Name);
        TComponent* Owner = FPropSaveMain ? FPropSaveMain->Owner() : nullptr;
        // FindComponent does not find the owner itself, so "Main.*" under an owner named Main
        // takes the owner.
        if (!Comp && WithChildren && Owner && Name.compare(Owner->Name(), Qt::CaseInsensitive) == 0)
            Comp = Owner;
        if (Comp)
            ProcComp(psAction, Comp, WithChildren);
        else if (!WithChildren)
            AssertionFailure(QStringLiteral("CustomPropSave: component \"%1\" not found.").arg(Line));
    }
    if (OnProcComponents)
        OnProcComponents(this, psAction);
}

void TCustomPropSave::ProcComp(TPropSaveAction psAction, TComponent* Comp, bool ProcChild)
{
    if (!Comp || Comp->Name().isEmpty())
        return;
    // Only listed components are checked. Controls reached through ".*" go to DoProcComp whatever
    // their type.
    if (!ProcChild && !CanSave(Comp))
        AssertionFailure(QStringLiteral("CustomPropSave: cannot save component \"%1\".").arg(Comp->Name()));
    TPropSaveFile* PSFile = Store();
    if (!PSFile)
        return;
    const QString Key = GetKey(Comp);
    // A disabled component is deleted from the file on every action, reads included.
    if (IsDisabled(Comp))
        psAction = psaDelete;
    // Save and delete start from an empty section, so keys that are no longer written vanish; a
    // read leaves the file alone.
    if (psAction != psaRead)
        PSFile->EraseSection(Key);
    DoProcComp(psAction, PSFile, Key, Comp);
    // Children are processed under their own keys; an unnamed child is skipped together with
    // everything inside it.
    if (auto* W = qobject_cast<TWinControl*>(Comp); W && ProcChild)
        for (int i = 0; i < W->ControlCount(); ++i)
            ProcComp(psAction, W->Controls(i), true);
}

bool TCustomPropSave::PropsIsStored(TComponent* Comp) const
{
    TPropSaveFile* PSFile = Store();
    return PSFile && PSFile->SectionExists(GetKey(Comp));
}

void TCustomPropSave::DoProcComp(TPropSaveAction, TPropSaveFile*, const QString&, TComponent*)
{
    // Reached only by a saver class that overrides neither this nor CanSave.
    throw EAbstractError(QStringLiteral("Abstract Error"));
}

bool TCustomPropSave::CanSave(TComponent*)
{
    throw EAbstractError(QStringLiteral("Abstract Error"));
}

// ---- TLimitRect

// A rectangle beyond the far edge is moved back inside with its size kept; then it is cut to the limits, never
// below the minimum size.
TRect TLimitRect::Limit(const TRect& R) const
{
    // In 64 bits: limits and minimum come from form descriptions, and no sum of them may overflow.
    auto Fit = [M = int64_t(FMinWidthHeight)](int& A, int& B, int Low, int High) {
        // Worked example with Low 0, High 1920 and minimum 120: Left 1800, Right 2100 is shifted
        // back by 180 to 1620..1920. Left -50, Right 30 becomes 0..120, the minimum size.
        int64_t From = A, To = B;
        if (To > High) {
            From -= To - High;
            To = High;
        }
        From = std::max<int64_t>(Low, From);
        // The minimum wins over High, so a limit range narrower than the minimum ends past High.
        To = std::max(From + M, std::min<int64_t>(High, To));
        A = static_cast<int>(std::clamp<int64_t>(From, INT_MIN, INT_MAX));
        B = static_cast<int>(std::clamp<int64_t>(To, INT_MIN, INT_MAX));
    };
    TRect Result = R;
    Fit(Result.Left, Result.Right, FLeft, FRight);
    Fit(Result.Top, Result.Bottom, FTop, FBottom);
    return Result;
}

// ---- TPositionPropSave

TPositionPropSave::TPositionPropSave(TComponent* AOwner)
    : TCustomPropSave(AOwner), FLimitRect(std::make_unique<TLimitRect>())
{
}

TPositionPropSave::~TPositionPropSave() = default;

bool TPositionPropSave::CanSave(TComponent* Comp)
{
    // Every control has bounds, so any control may be listed.
    return qobject_cast<TControl*>(Comp) != nullptr;
}

void TPositionPropSave::DoProcComp(TPropSaveAction psAction, TPropSaveFile* PSFile, const QString& Key,
                                   TComponent* Comp)
{
    auto* C = qobject_cast<TControl*>(Comp);
    if (!C)
        return;
    // Bounds live in Key + "_XY", apart from the values under Key.
    const QString Section = Key + XY;
    static const char* const Names[] = {"Left", "Right", "Top", "Bottom"};
    switch (psAction) {
    case psaRead: {
        const TRect B = C->BoundsRect();
        // An edge beyond any screen is damaged and keeps the control's own.
        const auto Edge = [&](const char* Ident, int Current) {
            // An edge that is missing from the file keeps the control's current one.
            return PSFile->ReadInteger(Section, QString::fromLatin1(Ident), Current, -MaxScreenExtent, MaxScreenExtent);
        };
        TRect R;
        R.Left = Edge("Left", B.Left);
        R.Right = Edge("Right", B.Right);
        R.Top = Edge("Top", B.Top);
        R.Bottom = Edge("Bottom", B.Bottom);
        if (FLimitToRect)
            R = FLimitRect->Limit(R);
        C->SetBoundsRect(R);
        break;
    }
    case psaSave: {
        const TRect B = C->BoundsRect();
        PSFile->WriteInteger(Section, QStringLiteral("Left"), B.Left);
        PSFile->WriteInteger(Section, QStringLiteral("Right"), B.Right);
        PSFile->WriteInteger(Section, QStringLiteral("Top"), B.Top);
        PSFile->WriteInteger(Section, QStringLiteral("Bottom"), B.Bottom);
        break;
    }
    case psaDelete:
        // ProcComp erased Key, not Key + "_XY", so each bounds key is deleted here.
        for (const char* N : Names)
            PSFile->DeleteKey(Section, QString::fromLatin1(N));
        break;
    }
}

// ---- TStdCtrlPropSave

namespace {

// A stored index is taken only when it names an item (or none); anything else leaves the control as it is.
int ReadIndex(TPropSaveFile* PSFile, const QString& Key, const QString& Ident, int Current, int Count)
{
    const int V = PSFile->ReadInteger(Key, Ident, Current);
    // -1 stands for no selection. With Count 3, a stored 2 is taken, while 3 or -2 keep Current.
    return V >= -1 && V < Count ? V : Current;
}

// Reads or saves one value of a control; Delete removes its name.
template <class Get, class Set>
void ProcInteger(TPropSaveAction A, TPropSaveFile* F, const QString& Key, const QString& Ident, Get G, Set S,
                 int Count)
{
    switch (A) {
    case psaRead: S(ReadIndex(F, Key, Ident, G(), Count)); break;
    case psaSave: F->WriteInteger(Key, Ident, G()); break;
    case psaDelete: F->DeleteKey(Key, Ident); break;
    }
}

template <class Get, class Set>
void ProcBool(TPropSaveAction A, TPropSaveFile* F, const QString& Key, const QString& Ident, Get G, Set S)
{
    switch (A) {
    case psaRead: S(F->ReadBool(Key, Ident, G())); break;
    case psaSave: F->WriteBool(Key, Ident, G()); break;
    case psaDelete: F->DeleteKey(Key, Ident); break;
    }
}

void ProcItems(TPropSaveAction A, TPropSaveFile* F, const QString& Key, TStrings* Items)
{
    // Delete does nothing here: the items lie in the section ProcComp has already erased.
    if (A == psaRead)
        F->ReadStrings(Key, Items);
    else if (A == psaSave)
        F->WriteStrings(Key, Items);
}

bool BlocksItems(const TComponent* C)
{
    // A control whose name holds the configured suffix keeps its items out of the file; its
    // selection is still stored.
    return C->Name().contains(VelmoCompConfig.PropSaveCfg.Suffix_BlockSaveItems, Qt::CaseSensitive);
}

void ProcListBox(TPropSaveAction A, TPropSaveFile* F, const QString& Key, TListBox* L)
{
    // Items come first, so the selection below is checked against the list as read.
    if (!BlocksItems(L))
        ProcItems(A, F, Key, L->Items());
    if (A == psaDelete)
        return;
    // A multi-select list stores each item's state as Selected<i>; a single-select list stores
    // ItemIndex.
    if (L->MultiSelect())
        for (int i = 0; i < L->Count(); ++i)
            ProcBool(A, F, Key, QStringLiteral("Selected%1").arg(i), [&] { return L->Selected(i); },
                     [&](bool V) { L->SetSelected(i, V); });
    else
        ProcInteger(A, F, Key, QStringLiteral("ItemIndex"), [&] { return L->ItemIndex(); },
                    [&](int V) { L->SetItemIndex(V); }, L->Count());
    // A check list box also stores each item's Checked<i>.
    if (auto* C = qobject_cast<TCheckListBox*>(L))
        for (int i = 0; i < C->Count(); ++i)
            ProcBool(A, F, Key, QStringLiteral("Checked%1").arg(i), [&] { return C->Checked(i); },
                     [&](bool V) { C->SetChecked(i, V); });
}

void ProcComboBox(TPropSaveAction A, TPropSaveFile* F, const QString& Key, TComboBox* C)
{
    if (!BlocksItems(C))
        ProcItems(A, F, Key, C->Items());
    if (A == psaDelete)
        return;
    // A drop-down list stores its index; any other style stores its free text.
    if (C->Style() == csDropDownList)
        ProcInteger(A, F, Key, QStringLiteral("ItemIndex"), [&] { return C->ItemIndex(); },
                    [&](int V) { C->SetItemIndex(V); }, C->Items()->Count());
    else if (A == psaRead)
        C->SetText(F->ReadString(Key, QStringLiteral("Text"), C->Text()));
    else
        F->WriteString(Key, QStringLiteral("Text"), C->Text());
}

// A password never reaches the settings file: its key is deleted instead, and a stored one is not read back.
void ProcEdit(TPropSaveAction A, TPropSaveFile* F, const QString& Key, TEdit* E)
{
    const QString Ident = QStringLiteral("Text");
    if (A == psaDelete || (A == psaSave && !E->PasswordChar().isEmpty()))
        F->DeleteKey(Key, Ident);
    else if (A == psaSave)
        F->WriteString(Key, Ident, E->Text());
    else if (E->PasswordChar().isEmpty())
        E->SetText(F->ReadString(Key, Ident, E->Text()));
}

// The date alone: the time of day is dropped, so an afternoon stays on its own day.
void ProcDateTimePicker(TPropSaveAction A, TPropSaveFile* F, const QString& Key, TDateTimePicker* D)
{
    const QString Ident = QStringLiteral("Date");
    switch (A) {
    // floor drops the fraction of the day, so 45000.75 reads as 45000.
    case psaRead: D->SetDate(std::floor(F->ReadDateTime(Key, Ident, D->Date()))); break;
    case psaSave: F->WriteDateTime(Key, Ident, D->Date()); break;
    case psaDelete: F->DeleteKey(Key, Ident); break;
    }
    // When the checkbox is shown, its state is kept under DateChecked.
    if (D->ShowCheckbox())
        ProcBool(A, F, Key, QStringLiteral("DateChecked"), [&] { return D->Checked(); },
                 [&](bool V) { D->SetChecked(V); });
}

} // namespace

bool TStdCtrlPropSave::CanSave(TComponent* Comp)
{
    return qobject_cast<TMemo*>(Comp) || qobject_cast<TListBox*>(Comp) || qobject_cast<TComboBox*>(Comp)
           || qobject_cast<TCheckBox*>(Comp) || qobject_cast<TRadioGroup*>(Comp) || qobject_cast<TRadioButton*>(Comp)
           || qobject_cast<TEdit*>(Comp) || qobject_cast<TMenuItem*>(Comp) || qobject_cast<TTabControl*>(Comp)
           || qobject_cast<TPageControl*>(Comp) || qobject_cast<TColorBox*>(Comp)
           || qobject_cast<TDateTimePicker*>(Comp);
}

void TStdCtrlPropSave::DoProcComp(TPropSaveAction A, TPropSaveFile* F, const QString& Key, TComponent* Comp)
{
    // The first matching type wins; a component of none of these types is left alone.
    if (auto* M = qobject_cast<TMemo*>(Comp))
        ProcItems(A, F, Key, M->Lines());
    else if (auto* L = qobject_cast<TListBox*>(Comp))
        ProcListBox(A, F, Key, L);
    else if (auto* C = qobject_cast<TComboBox*>(Comp))
        ProcComboBox(A, F, Key, C);
    else if (auto* B = qobject_cast<TCheckBox*>(Comp))
        ProcInteger(A, F, Key, QStringLiteral("State"), [&] { return static_cast<int>(B->State()); },
                    [&](int V) {
                        // ReadIndex keeps the state within -1..cbGrayed, and -1 leaves the box as
                        // it is.
                        if (V >= 0)
                            B->SetState(static_cast<TCheckBoxState>(V));
                    },
                    cbGrayed + 1);
    else if (auto* G = qobject_cast<TRadioGroup*>(Comp))
        ProcInteger(A, F, Key, QStringLiteral("ItemIndex"), [&] { return G->ItemIndex(); },
                    [&](int V) { G->SetItemIndex(V); }, G->Items()->Count());
    else if (auto* R = qobject_cast<TRadioButton*>(Comp))
        ProcBool(A, F, Key, QStringLiteral("Checked"), [&] { return R->Checked(); },
                 [&](bool V) { R->SetChecked(V); });
    else if (auto* E = qobject_cast<TEdit*>(Comp))
        ProcEdit(A, F, Key, E);
    else if (auto* Mi = qobject_cast<TMenuItem*>(Comp))
        ProcBool(A, F, Key, QStringLiteral("Checked"), [&] { return Mi->Checked(); },
                 [&](bool V) { Mi->SetChecked(V); });
    else if (auto* T = qobject_cast<TTabControl*>(Comp))
        ProcInteger(A, F, Key, QStringLiteral("ItemIndex"), [&] { return T->TabIndex(); },
                    [&](int V) { T->SetTabIndex(V); }, static_cast<int>(T->Tabs().size()));
    else if (auto* P = qobject_cast<TPageControl*>(Comp))
        ProcInteger(A, F, Key, QStringLiteral("ItemIndex"), [&] { return P->ActivePageIndex(); },
                    [&](int V) { P->SetActivePageIndex(V); }, P->PageCount());
    else if (auto* Cb = qobject_cast<TColorBox*>(Comp)) {
        const QString Ident = QStringLiteral("Color");
        switch (A) {
        case psaRead: Cb->SetSelected(F->ReadInteger(Key, Ident, Cb->Selected())); break;
        case psaSave: F->WriteInteger(Key, Ident, Cb->Selected()); break;
        case psaDelete: F->DeleteKey(Key, Ident); break;
        }
    } else if (auto* D = qobject_cast<TDateTimePicker*>(Comp))
        ProcDateTimePicker(A, F, Key, D);
}

// ---- TPropSaveMain

namespace {

// The form a driver serves: its owner, or its owner's owner.
TForm* FindOwnForm(TComponent* Owner)
{
    // A driver placed on a form serves that form, and one on a component owned by a form serves
    // that form; anything else gives null.
    if (auto* F = qobject_cast<TForm*>(Owner))
        return F;
    return Owner ? qobject_cast<TForm*>(Owner->Owner()) : nullptr;
}

} // namespace

TPropSaveMain::TPropSaveMain(TComponent* AOwner)
    : TComponent(AOwner), OwnForm(FindOwnForm(AOwner))
{
    // The two built-in savers are owned by the driver itself, not by its owner, and point back to
    // it.
    FCtrlPosition = new TPositionPropSave(this);
    FCtrlPosition->SetName(QStringLiteral("CtrlPosition"));
    FCtrlPosition->SetPropSaveMain(this);
    FStdCtrl = new TStdCtrlPropSave(this);
    FStdCtrl->SetName(QStringLiteral("StdCtrl"));
    FStdCtrl->SetPropSaveMain(this);
    VelmoCompConfig.DoVelmoCompGeneralEventSimple(this, gevComponentCreated);
}

TPropSaveMain::~TPropSaveMain()
{
    OwnForm = nullptr;
    SetPropSaveFile(nullptr);
}

void TPropSaveMain::SetPropSaveFile(TPropSaveFile* Value)
{
    if (Value == FPropSaveFile)
        return;
    if (FPropSaveFile)
        FPropSaveFile->RemoveFreeNotification(this);
    FPropSaveFile = Value;
    if (Value)
        Value->FreeNotification(this);
}

void TPropSaveMain::Notification(TComponent* AComponent, TOperation Operation)
{
    TComponent::Notification(AComponent, Operation);
    if (Operation == opRemove && AComponent == FPropSaveFile)
        FPropSaveFile = nullptr;
}

void TPropSaveMain::Loaded()
{
    TComponent::Loaded();
    // In the designer, without a form or with pseNone, no handler is wrapped. Nothing is then read
    // or saved automatically, and the loaded event is not raised.
    if ((ComponentState() & csDesigning) || !OwnForm || FPropSaveEvents == pseNone)
        return;
    HookForm();
    VelmoCompConfig.DoVelmoCompGeneralEventSimple(this, gevComponentLoaded);
}

// The form's own handlers are kept and called; should the driver go before its form, they alone remain.
void TPropSaveMain::HookForm()
{
    TForm* F = OwnForm;
    const bool CreateDestroy = FPropSaveEvents == pseFormCreateDestroy;
    // These are references to the form's own event members: create/destroy with
    // pseFormCreateDestroy, show/hide otherwise.
    TNotifyEvent& ReadEvent = CreateDestroy ? F->OnCreate : F->OnShow;
    TNotifyEvent& SaveEvent = CreateDestroy ? F->OnDestroy : F->OnHide;
    oldOnRead = ReadEvent;
    oldOnSave = SaveEvent;
    oldOnActivate = F->OnActivate;
    auto Hook = [Self = TComponentRef<TPropSaveMain>(this)](void (TPropSaveMain::*Handler)(TObject*), TNotifyEvent Old) {
        // While the driver lives, its method runs and calls the saved handler itself; once the
        // driver is gone, the saved handler is called directly.
        return [Self, Handler, Old](TObject* Sender) {
            if (Self)
                (Self.data()->*Handler)(Sender);
            else if (Old)
                Old(Sender);
        };
    };
    ReadEvent = Hook(&TPropSaveMain::FormRead, oldOnRead);
    SaveEvent = Hook(&TPropSaveMain::FormSave, oldOnSave);
    F->OnActivate = Hook(&TPropSaveMain::FormActivate, oldOnActivate);
}

void TPropSaveMain::FormRead(TObject* Sender)
{
    // WasRead allows one read per save cycle, so a second show before a hide does not read again.
    if (!WasRead) {
        // The read runs before the form's handler, so that handler sees the restored values.
        ReadSave(psaRead, false);
        WasRead = true;
    }
    if (oldOnRead)
        oldOnRead(Sender);
}

void TPropSaveMain::FormSave(TObject* Sender)
{
    // The form's handler runs before the save, so changes it makes are saved.
    if (oldOnSave)
        oldOnSave(Sender);
    ReadSave(psaSave, false);
    // Cleared so that the next show or create reads again.
    WasRead = false;
}

void TPropSaveMain::FormActivate(TObject* Sender)
{
    // When ReadSave found stored bounds, they are applied once more on the next activation.
    if (OwnForm && WasFormPosSaved) {
        WasFormPosSaved = false;
        OwnForm->SetBoundsRect(FormPosRect);
    }
    // A stored maximized state is applied here, once, rather than during the read.
    if (OwnForm && IsMaximized) {
        IsMaximized = false;
        OwnForm->SetWindowState(wsMaximized);
    }
    if (oldOnActivate)
        oldOnActivate(Sender);
}

QString TPropSaveMain::GetFormKey() const
{
    if (!FFormKey.isEmpty())
        return FFormKey;
    return OwnForm ? OwnForm->Name() : QString();
}

bool TPropSaveMain::FormIsSaved() const
{
    // True when the file holds the form's "_XY" section and saving is not disabled.
    return FPropSaveFile && !FPropSaveFile->DisableAll() && FPropSaveFile->SectionExists(GetFormKey() + XY);
}

void TPropSaveMain::ReadSave(TPropSaveAction Action, bool Forced)
{
    WasFormPosSaved = false;
    // Forced bypasses DisableAll; no form or no file stops everything.
    if (!OwnForm || !FPropSaveFile || (!Forced && FPropSaveFile->DisableAll()))
        return;
    if (FFormSavePos)
        ReadSaveFormPos(Action);
    FCtrlPosition->ProcComps(Action);
    FStdCtrl->ProcComps(Action);
    // The built-in savers are owned by the driver, not by its owner, so this loop does not run
    // them a second time.
    if (TComponent* O = Owner())
        for (int i = 0; i < O->ComponentCount(); ++i)
            if (auto* S = qobject_cast<TCustomPropSave*>(O->Components(i)); S && S->PropSaveMain() == this)
                S->ProcComps(Action);
    // The closing hook gets the file and the form key.
    const TOnReadSaveProp& Done = Action == psaRead ? OnReadProperties : OnSaveProperties;
    if (Done)
        Done(FPropSaveFile, GetFormKey());
}

// The form's bounds under the form key, limited to the desktop; a fixed-border form keeps its designed size.
void TPropSaveMain::ReadSaveFormPos(TPropSaveAction Action)
{
    TForm* F = OwnForm;
    const QString Key = GetFormKey();
    // Also computed on save, where it decides below whether bounds are written.
    WasFormPosSaved = FormIsSaved();
    // A local saver, used only for its limits and DoProcComp; no owner lists it.
    TPositionPropSave Pos;
    Pos.SetLimitToRect(FFormLimitToScreen);
    const TRect Desktop = Screen ? Screen->DesktopRect() : TRect{};
    Pos.LimitRect()->SetLeft(Desktop.Left);
    Pos.LimitRect()->SetTop(Desktop.Top);
    // The limits span the whole desktop, with 120 as the minimum width and height.
    Pos.LimitRect()->SetRight(Desktop.Left + Desktop.Width());
    Pos.LimitRect()->SetBottom(Desktop.Top + Desktop.Height());
    Pos.LimitRect()->SetMinWidthHeight(120);
    if (Action == psaRead && WasFormPosSaved) {
        if (FPropSaveEvents == pseFormCreateDestroy)
            F->SetPosition(poDesigned);
        const TWindowState Current = F->WindowState();
        // The form is returned to normal state so the stored bounds apply to its normal window.
        if (Current != wsNormal)
            F->SetWindowState(wsNormal);
        // Only the low byte is compared with wsMaximized, and a missing value falls back to the
        // form's state. The maximize itself waits for FormActivate.
        IsMaximized = (FPropSaveFile->ReadInteger(Key + XY, QStringLiteral("WinMinMax"), Current) & 0xFF) == wsMaximized;
    }
    if (Action == psaSave)
        FPropSaveFile->WriteInteger(Key + XY, QStringLiteral("WinMinMax"), F->WindowState());
    // Width and height are taken before the read, for the fixed-border case below.
    const int Width = F->Width();
    const int Height = F->Height();
    // A maximized or minimized form whose bounds are already stored keeps them, instead of writing
    // its current non-normal bounds.
    if (!(Action == psaSave && F->WindowState() != wsNormal && WasFormPosSaved))
        Pos.DoProcComp(Action, FPropSaveFile, Key, F);
    const TFormBorderStyle Border = F->BorderStyle();
    // A form with fixed borders takes only the stored position and keeps the size it had before
    // the read.
    if (Action == psaRead && F->WindowState() == wsNormal
        && (Border == bsNone || Border == bsSingle || Border == bsDialog))
        F->SetBounds(F->Left(), F->Top(), Width, Height);
    // Remembered for FormActivate, which reapplies it when WasFormPosSaved is set.
    FormPosRect = F->BoundsRect();
}

void RegisterPropSaveMain()
{
    // Registers the driver and the built-in savers for form loading, with their events bound by
    // name.
    RegisterComponentClass<TPropSaveMain>(QStringLiteral("TPropSaveMain"));
    RegisterComponentClass<TPositionPropSave>(QStringLiteral("TPositionPropSave"));
    RegisterComponentClass<TStdCtrlPropSave>(QStringLiteral("TStdCtrlPropSave"));
    RegisterEvent(QStringLiteral("OnSaveProperties"), &TPropSaveMain::OnSaveProperties);
    RegisterEvent(QStringLiteral("OnReadProperties"), &TPropSaveMain::OnReadProperties);
    RegisterEvent(QStringLiteral("OnGetKeyString"), &TCustomPropSave::OnGetKeyString);
    RegisterEvent(QStringLiteral("OnProcComponents"), &TCustomPropSave::OnProcComponents);
}
