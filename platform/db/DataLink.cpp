/*
 * TDataSource sits between one dataset and many TDataLinks. It keeps the dataset's state, or
 * dsInactive while it is disabled or has no dataset, and passes data events on to its links and
 * then to its own handlers. Each link mirrors the source's state as Active and Editing and keeps a
 * window of FBufferCount visible rows starting at FFirstRecord, moved just enough to keep the
 * cursor inside. TFieldDataLink binds one named field and reports value, editing and focus changes
 * through its callbacks. Links join a source through SetDataSource, and sources join a dataset
 * through SetDataSet.
 */
#include "platform/db/DB.h"

#include <algorithm>

// ---- TDataSource -----------------------------------------------------------------------------------------------

TDataSource::TDataSource(TComponent* AOwner) : TComponent(AOwner) {}

TDataSource::~TDataSource()
{
    // Loops over a copy because SetDataSource(nullptr) calls RemoveLink, which erases from FLinks
    // during the loop.
    for (TDataLink* link : std::vector<TDataLink*>(FLinks))
        link->SetDataSource(nullptr);
    if (FDataSet)
        FDataSet->RemoveDataSource(this);
}

void TDataSource::SetDataSet(TDataSet* Value)
{
    if (Value == FDataSet)
        return;
    if (FDataSet) {
        FDataSet->RemoveDataSource(this);
        RemoveFreeNotification(FDataSet);
        // The links see the old dataset go before the new one comes, so that each lets go of the old one's
        // fields and rows and takes the new one's, even when both are open.
        FDataSet = nullptr;
        UpdateState();
    }
    FDataSet = Value;
    if (FDataSet) {
        FDataSet->AddDataSource(this);
        // Asks to be told when the dataset is freed, so that Notification can clear FDataSet.
        FreeNotification(FDataSet);
    }
    UpdateState();
    // The links hear this only when the new state is not inactive, because DataEvent returns early
    // on dsInactive.
    DataEvent(deDataSetChange, nullptr);
}

void TDataSource::SetEnabled(bool Value)
{
    FEnabled = Value;
    UpdateState();
}

void TDataSource::Edit()
{
    // Only a browsing source with AutoEdit on starts an edit; in edit or insert state the call
    // does nothing.
    if (FAutoEdit && FDataSet && FState == dsBrowse)
        FDataSet->Edit();
}

bool TDataSource::IsLinkedTo(const TDataSet* ADataSet) const
{
    // A null ADataSet gives false even when no dataset is set.
    return FDataSet && FDataSet == ADataSet;
}

void TDataSource::Notification(TComponent* AComponent, TOperation Operation)
{
    TComponent::Notification(AComponent, Operation);
    if (Operation == opRemove && AComponent == FDataSet) {
        FDataSet = nullptr;
        UpdateState();
    }
}

void TDataSource::UpdateState()
{
    TDataSetState state = FEnabled && FDataSet ? FDataSet->State() : dsInactive;
    if (state == FState)
        return;
    // True only when the state crosses to or from inactive: inactive to browse counts, browse to
    // edit does not.
    bool activeChanged = (state == dsInactive) != (FState == dsInactive);
    FState = state;
    for (TDataLink* link : std::vector<TDataLink*>(FLinks))
        link->UpdateState();
    // Every link has already updated its state, so an active link rebuilds against the new state.
    if (activeChanged)
        for (TDataLink* link : std::vector<TDataLink*>(FLinks))
            if (link->Active())
                link->DataEvent(deDataSetChange, nullptr);
    if (OnStateChange)
        OnStateChange(this);
}

void TDataSource::DataEvent(TDataEvent Event, void* Info)
{
    // State updates are handled even while inactive, since they are what can make the source
    // active.
    if (Event == deUpdateState) {
        UpdateState();
        return;
    }
    if (FState == dsInactive)
        return;
    for (TDataLink* link : std::vector<TDataLink*>(FLinks))
        link->DataEvent(Event, Info);
    switch (Event) {
    case deFieldChange:
    case deRecordChange:
        // Info carries the changed field for deFieldChange; a null field means the whole record.
        if (OnDataChange)
            OnDataChange(this, static_cast<TField*>(Info));
        break;
    case deDataSetChange:
    case deDataSetScroll:
    case deLayoutChange:
        if (OnDataChange)
            OnDataChange(this, nullptr);
        break;
    case deUpdateRecord:
        if (OnUpdateData)
            OnUpdateData(this);
        break;
    default:
        break;
    }
}

void TDataSource::AddLink(TDataLink* Link)
{
    // Nothing checks for duplicates; RemoveLink erases every copy of a link.
    FLinks.push_back(Link);
}

void TDataSource::RemoveLink(TDataLink* Link)
{
    FLinks.erase(std::remove(FLinks.begin(), FLinks.end(), Link), FLinks.end());
}

// ---- TDataLink -------------------------------------------------------------------------------------------------

TDataLink::TDataLink() = default;

TDataLink::~TDataLink()
{
    if (FDataSource)
        FDataSource->RemoveLink(this);
}

void TDataLink::SetDataSource(TDataSource* Value)
{
    if (Value == FDataSource)
        return;
    // DatabaseError does not return, so a fixed link keeps its source.
    if (FDataSourceFixed)
        DatabaseError(QStringLiteral("Operation not allowed in a DBCtrlGrid"));
    if (FDataSource)
        FDataSource->RemoveLink(this);
    FDataSource = Value;
    if (FDataSource)
        FDataSource->AddLink(this);
    UpdateState();
}

TDataSet* TDataLink::DataSet() const
{
    return FDataSource ? FDataSource->DataSet() : nullptr;
}

void TDataLink::SetReadOnly(bool Value)
{
    if (Value == FReadOnly)
        return;
    FReadOnly = Value;
    UpdateState();
}

void TDataLink::UpdateState()
{
    bool active = FDataSource && FDataSource->State() != dsInactive;
    if (active != FActive) {
        FActive = active;
        // The window is set before ActiveChanged runs, so handlers see the rows that match the new
        // state.
        UpdateWindow();
        ActiveChanged();
    }
    TDataSetState state = FDataSource ? FDataSource->State() : dsInactive;
    // A read-only link never counts as editing, whatever the dataset's state.
    bool editing = !FReadOnly && (state == dsEdit || state == dsInsert);
    if (editing != FEditing) {
        FEditing = editing;
        EditingChanged();
    }
}

void TDataLink::UpdateWindow(bool KeepRow)
{
    TDataSet* ds = DataSet();
    const int cur = ds && FActive ? ds->CursorIndex() : -1;
    // While a buffered record is read in place of the cursor's, the cursor's record is not at hand.
    const bool atCursor = cur >= 0 && ds->ActiveIndex() == cur;
    const TBookmark current = atCursor ? ds->GetBookmark() : TBookmark();
    if (cur < 0) {
        FFirstRecord = 0;
        FShownRecord.clear();
        return;
    }
    // Keeps the same record on the same screen row: it was shown at row 3 and is now at index 10,
    // so FFirstRecord becomes 7.
    if (KeepRow && !current.isEmpty() && current == FShownRecord)
        FFirstRecord = cur - FShownRow;
    // Otherwise scrolls just far enough: with a buffer of 5, a first record of 0 and the cursor at
    // 7, FFirstRecord becomes 3.
    if (cur < FFirstRecord)
        FFirstRecord = cur;
    else if (cur >= FFirstRecord + FBufferCount)
        FFirstRecord = cur - FBufferCount + 1;
    // Keep the window full where there are records to fill it.
    FFirstRecord = std::max(0, std::min(FFirstRecord, ds->ViewCount() - FBufferCount));
    FShownRecord = current;
    FShownRow = cur - FFirstRecord;
}

int TDataLink::ActiveRecord() const
{
    TDataSet* ds = DataSet();
    if (!ds || !FActive || ds->ActiveIndex() < 0)
        return 0;
    // This can fall outside 0 to FBufferCount-1 while SetActiveIndex points at a row outside the
    // window.
    return ds->ActiveIndex() - FFirstRecord;
}

void TDataLink::SetActiveRecord(int Value)
{
    TDataSet* ds = DataSet();
    if (!ds || !FActive)
        return;
    int index = FFirstRecord + Value;
    // Rows past either end of the view are ignored, leaving the active index unchanged.
    if (index < 0 || index >= ds->ViewCount())
        return;
    ds->SetActiveIndex(index);
}

void TDataLink::SetBufferCount(int Value)
{
    // A buffer always holds at least one row, so the window arithmetic never divides the view into
    // empty windows.
    FBufferCount = std::max(1, Value);
    if (FActive)
        UpdateWindow();
}

int TDataLink::RecordCount() const
{
    TDataSet* ds = DataSet();
    if (!ds || !FActive)
        return 0;
    // With 12 rows, FFirstRecord at 10 and a buffer of 5, this gives 2.
    return std::clamp(ds->ViewCount() - FFirstRecord, 0, FBufferCount);
}

bool TDataLink::Bof() const
{
    TDataSet* ds = DataSet();
    // With no dataset, the link reads as being at both ends.
    return ds ? ds->Bof() : true;
}

bool TDataLink::Eof() const
{
    TDataSet* ds = DataSet();
    return ds ? ds->Eof() : true;
}

int TDataLink::MoveBy(int Distance)
{
    TDataSet* ds = DataSet();
    return ds && FActive ? ds->MoveBy(Distance) : 0;
}

bool TDataLink::Edit()
{
    if (!FReadOnly && FDataSource)
        FDataSource->Edit();
    // Gives the editing flag as it stands after the attempt, which UpdateState sets when the state
    // change comes through the source.
    return FEditing;
}

void TDataLink::UpdateRecord()
{
    // While set, RecordChanged is suppressed, so the field change caused by the control's own
    // write does not reload the control.
    FUpdating = true;
    try {
        UpdateData();
    } catch (...) {
        // The flag is cleared on failure as well, or the link would ignore record changes from
        // then on.
        FUpdating = false;
        throw;
    }
    FUpdating = false;
}

void TDataLink::DataSetScrolled(int Distance)
{
    (void)Distance;
    // The distance is dropped; a scroll is handled as a full change unless an override uses it.
    DataSetChanged();
}

void TDataLink::DataEvent(TDataEvent Event, void* Info)
{
    switch (Event) {
    case deFieldChange:
    case deRecordChange:
        if (!FUpdating)
            RecordChanged(static_cast<TField*>(Info));
        break;
    case deDataSetChange:
    case deDataSetScroll:
    case deLayoutChange: {
        int before = FFirstRecord;
        // A scroll moves the window minimally; a change or a layout change keeps the shown record
        // on its screen row where it can.
        UpdateWindow(Event != deDataSetScroll);
        if (Event == deDataSetChange)
            DataSetChanged();
        else if (Event == deDataSetScroll)
            DataSetScrolled(FFirstRecord - before);
        else
            LayoutChanged();
        break;
    }
    case deUpdateRecord:
        UpdateRecord();
        break;
    case deCheckBrowseMode:
        CheckBrowseMode();
        break;
    case deFocusControl:
        // For deFocusControl, Info holds a TField** rather than a TField*.
        FocusControl(static_cast<TField**>(Info));
        break;
    default:
        break;
    }
}

// ---- TFieldDataLink --------------------------------------------------------------------------------------------

void TFieldDataLink::SetFieldName(const QString& Value)
{
    if (Value == FFieldName)
        return;
    FFieldName = Value;
    UpdateField();
}

void TFieldDataLink::SetField(TField* Value)
{
    if (Value == FField)
        return;
    FField = Value;
    // A new field changes both what can be edited and what is shown, so both are reported.
    EditingChanged();
    RecordChanged(nullptr);
}

void TFieldDataLink::UpdateField()
{
    TDataSet* ds = DataSet();
    // There is no field unless the link is active, has a dataset and has a non-empty name.
    SetField(Active() && ds && !FFieldName.isEmpty() ? ds->FindField(FFieldName) : nullptr);
}

bool TFieldDataLink::CanModify() const
{
    return !ReadOnly() && FField && FField->CanModify();
}

void TFieldDataLink::Reset()
{
    RecordChanged(nullptr);
}

void TFieldDataLink::ActiveChanged()
{
    UpdateField();
    if (OnActiveChange)
        OnActiveChange(this);
}

void TFieldDataLink::EditingChanged()
{
    if (OnEditingChange)
        OnEditingChange(this);
}

void TFieldDataLink::FocusControl(TField** Field)
{
    // Clearing *Field tells the caller that this link's control took the focus.
    if (Field && *Field && *Field == FField && OnFocusControl && OnFocusControl())
        *Field = nullptr;
}

void TFieldDataLink::LayoutChanged()
{
    // The fields may be new objects and the rows other rows: rebind, and show the value even when the field
    // object stayed the same.
    TField* before = FField;
    UpdateField();
    if (FField == before)
        RecordChanged(nullptr);
}

void TFieldDataLink::RecordChanged(TField* Field)
{
    // A null Field means the whole record changed, which includes this link's field.
    if (!Field || Field == FField) {
        if (OnDataChange)
            OnDataChange(this);
        // The reloaded value replaces any pending edit, so a later UpdateData does not write it.
        ResetModified();
    }
}

void TFieldDataLink::UpdateData()
{
    // Writes only a modified value, and clears the mark even without a field or handler, which
    // drops that change.
    if (IsModified()) {
        if (FField && OnUpdateData)
            OnUpdateData(this);
        ResetModified();
    }
}
