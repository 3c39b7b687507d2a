/*
 * TvDataLink passes its data source's active, editing and dataset notifications on to three
 * callbacks. The button rules decide from the dataset's position and state whether a
 * TvDBButtonType is enabled, and DoDBButtonAction performs its move or edit. TvDBMoveButton owns
 * such a link, whose callbacks all recompute its Enabled, and runs its action when clicked. Two
 * helpers serve data-aware controls: one names a control at design time from a prefix and its
 * field, the other shows or hides it by its field's visibility.
 */
#include "controls/vDBComponents.h"

#include "base/VelmoCompGlobalCfg.h"
#include "controls/vDBComponents_CheckBox.h"
#include "controls/vDBComponents_Edit.h"
#include "controls/vDBComponents_Image.h"
#include "controls/vDBComponents_Memo.h"
#include "controls/vdbtool.h"
#include "platform/dbctrls/DBCtrls.h"
#include "platform/vcl/FormLoader.h"

// ---- TvDataLink ----------------------------------------------------------------------------------------------------

TvDataLink::TvDataLink(TNotifyEvent ActiveChEvent, TNotifyEvent EditingChEvent, TNotifyEvent DataSetChEvent)
    : FActiveChEvent(std::move(ActiveChEvent)), FEditingChEvent(std::move(EditingChEvent)),
      FDataSetChEvent(std::move(DataSetChEvent))
{
    SetVisualControl(true);
}

bool TvDataLink::Editing() const
{
    // A link without a data source counts as editing, which the navigation rules below read as
    // disabled.
    return !DataSource() || IsDataSetEditing(DataSource());
}

void TvDataLink::ActiveChanged()
{
    TDataLink::ActiveChanged();
    if (FActiveChEvent)
        FActiveChEvent(this);
}

void TvDataLink::EditingChanged()
{
    TDataLink::EditingChanged();
    if (FEditingChEvent)
        FEditingChEvent(this);
}

void TvDataLink::DataSetChanged()
{
    TDataLink::DataSetChanged();
    if (FDataSetChEvent)
        FDataSetChEvent(this);
}

// ---- button rules and actions --------------------------------------------------------------------------------------

namespace {

bool EvaluateRule(const TvDataLink& Link, TvDBButtonType ButtonType)
{
    TDataSet* DS = Link.DataSet();
    if (!DS)
        return false;
    const bool Editing = IsDataSetEditing(DS);
    const bool Empty = DS->IsEmpty();
    const bool CanModify = DS->CanModify();
    switch (ButtonType) {
    case btFirst:
    // Navigation needs the link to be away from the matching end and not editing: at the first
    // record First and Prior are off while Next and Last are on.
    case btPrior: return !Link.Bof() && !Link.Editing();
    case btNext:
    case btLast: return !Link.Eof() && !Link.Editing();
    case btAdd:
    case btInsert: return !Editing && CanModify;
    case btDuplic:
    case btEdit:
    // Editing, duplicating and deleting also need a record, so they are off on an empty dataset.
    case btDelete: return !Editing && CanModify && !Empty;
    case btPost:
    case btCancel:
    case btEnaIfEdit: return Editing;
    case btEnaIfNew: return DS->State() == dsInsert;
    case btEnaIfBrowse: return !Editing;
    case btEnaIfNotEmpty: return !Empty;
    case btEnaIfCanModify: return CanModify;
    case btEnaIfBrowseCanEdit: return !Editing && CanModify;
    case btEnaIfBrowseNotEmpty: return !Editing && !Empty;
    }
    return false;
}

} // namespace

bool IsDBButtonEnabled(const TvDataLink* Link, TvDBButtonType ButtonType)
{
    if (!Link || !Link->Active())
        return false;
    // A dataset that throws while its state is read leaves the button disabled instead of passing
    // the exception on.
    try {
        return EvaluateRule(*Link, ButtonType);
    } catch (...) {
        return false;
    }
}

void DoDBButtonAction(TvDataLink* Link, TvDBButtonType ButtonType)
{
    TDataSet* DS = Link ? Link->DataSet() : nullptr;
    if (!DS)
        return;
    switch (ButtonType) {
    case btFirst: DS->First(); break;
    case btPrior: DS->Prior(); break;
    case btNext: DS->Next(); break;
    case btLast: DS->Last(); break;
    case btAdd: DS->Append(); break;
    case btInsert: DS->Insert(); break;
    case btEdit: DS->Edit(); break;
    // Delete is the only action checked again at click time, so it never runs in edit state or on
    // an empty dataset. Kinds without a case here, such as btDuplic, do nothing.
    case btDelete:
        if (IsDBButtonEnabled(Link, btDelete))
            DS->Delete();
        break;
    case btPost: DS->Post(); break;
    case btCancel: DS->Cancel(); break;
    default: break;
    }
}

namespace {

// A component name as the class library accepts it: a letter or "_", then letters, digits and "_".
bool IsValidComponentName(const QString& Name)
{
    if (Name.isEmpty() || !(Name.at(0).isLetter() || Name.at(0) == u'_'))
        return false;
    for (QChar C : Name)
        if (!(C.isLetterOrNumber() || C == u'_'))
            return false;
    return true;
}

} // namespace

void RenameByDefaultPrefix(TComponent* Component, const QString& Prefix, const QString& FieldName)
{
    if (!Component || !(Component->ComponentState() & csDesigning) || Prefix.isEmpty())
        return;
    // Prefix "ed" with field "Name" gives "edName", and an empty field gives "edNoDataField". A
    // field such as "Order Date" gives an invalid name and no rename.
    const QString Base = Prefix + (FieldName.isEmpty() ? QStringLiteral("NoDataField") : FieldName);
    if (!IsValidComponentName(Base))
        return;
    // A field name that never makes a valid name must not keep us trying.
    constexpr int MaxAttempts = 100;
    for (int N = 0; N < MaxAttempts; ++N) {
        try {
            // When SetName rejects a name by throwing, the name is tried again with a number, from
            // edName1 up to edName99. The component keeps its old name when all of these fail.
            Component->SetName(N == 0 ? Base : Base + QString::number(N));
            return;
        } catch (const Exception&) {
        }
    }
}

void SetVisibilityFromField(TControl* Control, TDataSource* DataSource, const QString& FieldName)
{
    TDataSet* DS = DataSource ? DataSource->DataSet() : nullptr;
    const TField* F = DS ? DS->FindField(FieldName) : nullptr;
    if (!Control || !F)
        return;
    const TvDBComponentsCfg& Cfg = VelmoCompConfig.vDBComponentsCfg;
    // Each direction applies only when its setting is on; otherwise the control keeps its
    // visibility.
    if (F->Visible() && Cfg.VisibilityFromField_AutoShow)
        Control->SetVisible(true);
    else if (!F->Visible() && Cfg.VisibilityFromField_AutoHide)
        Control->SetVisible(false);
}

// ---- TvDBMoveButton ------------------------------------------------------------------------------------------------

TvDBMoveButton::TvDBMoveButton(TComponent* AOwner)
    : TvButton(AOwner)
{
    // One callback serves all three notifications, so any change of source, state or data
    // recomputes Enabled.
    const TNotifyEvent Update = [this](TObject*) { UpdateEnabled(); };
    FDataLink = std::make_unique<TvDataLink>(Update, Update, Update);
    // A button made in code without a data source is off from the start, as one loaded from a form is.
    UpdateEnabled();
}

TvDBMoveButton::~TvDBMoveButton()
{
    // The link, whose callbacks call UpdateEnabled on this button, goes before the rest of the
    // button.
    FDataLink.reset();
}

void TvDBMoveButton::SetEnabledAll(bool Value)
{
    if (Value == FEnabledAll)
        return;
    FEnabledAll = Value;
    UpdateEnabled();
}

void TvDBMoveButton::SetDataSource(TDataSource* Value)
{
    if (Value == FDataLink->DataSource())
        return;
    FDataLink->SetDataSource(Value);
    UpdateEnabled();
}

void TvDBMoveButton::Loaded()
{
    TvButton::Loaded();
    UpdateEnabled();
}

void TvDBMoveButton::UpdateEnabled()
{
    // At design time Enabled stays as the designer set it.
    if (ComponentState() & csDesigning)
        return;
    // FEnabledAll false keeps the button off whatever the dataset allows.
    SetEnabled(IsDBButtonEnabled(FDataLink.get(), FButtonType) && FEnabledAll);
}

void TvDBMoveButton::Click()
{
    // With FSkipDBAction set, only the base click runs and the dataset is left alone; otherwise
    // the action runs before it.
    if (!FSkipDBAction)
        DoDBButtonAction(FDataLink.get(), FButtonType);
    TvButton::Click();
}

// ---- registration --------------------------------------------------------------------------------------------------

void RegisterDBComponents()
{
    RegisterDBCtrlsFormClasses();
    RegisterComponentClass<TvDBMoveButton>(QStringLiteral("TvDBMoveButton"));
    RegisterDBEditClasses();
    RegisterDBCheckBoxClasses();
    RegisterDBMemoClasses();
    RegisterDBImageClasses();
}
