/*
 * Reads and writes field values for the active record and runs edit, insert, post, cancel and
 * delete. Edits go into FEditBuffer, one QVariant per store column, while the row being edited
 * reads as kNewRow. Post hands the buffer to InternalPost and copies it into the store; Cancel and
 * Delete drop it. OnCalcFields computes calculated fields into a vector per row, cached in
 * FCalcCache, with FEditCalc holding them for the edit buffer. Back-end writes go through
 * WithErrorEvent, so an error handler can fail, abort or retry them.
 */
#include "platform/db/DB.h"
#include "platform/db/InnerState.h"

#include <algorithm>

namespace {

bool IsEditState(TDataSetState State)
{
    return State == dsEdit || State == dsInsert;
}

}  // namespace

// ---- Reading field values --------------------------------------------------------------------------------------

TRowStore::Row TDataSet::ActiveRow() const
{
    // In dsCalcFields or dsFilter the row under evaluation is read, not the cursor's. While
    // editing, the cursor's row reads as kNewRow, meaning the edit buffer, but an override
    // pointing at another row still reads that stored row.
    if (FState == dsCalcFields || FState == dsFilter)
        return FInnerRow;
    int index = ActiveIndex();
    if (index < 0)
        return kNewRow;
    if (IsEditState(FState) && index == FCursor)
        return kNewRow;
    return FView[static_cast<std::size_t>(index)];
}

bool TDataSet::HasRecordToRead() const
{
    if (FState == dsInactive || FState == dsOpening)
        return false;
    return FState == dsCalcFields || FState == dsFilter || ActiveIndex() >= 0;
}

QVariant TDataSet::ReadStored(TRowStore::Row R, const TField* Field) const
{
    int col = DataColumn(Field);
    // A field without a store column reads null; kNewRow reads the edit buffer, and null past its
    // end.
    if (col < 0 || col >= FStore.ColumnCount())
        return QVariant();
    if (R == kNewRow)
        return static_cast<std::size_t>(col) < FEditBuffer.size() ? FEditBuffer[static_cast<std::size_t>(col)]
                                                                    : QVariant();
    return FStore.Value(R, col);
}

QVariant TDataSet::GetFieldValue(const TField* Field) const
{
    if (!HasRecordToRead())
        return QVariant();
    switch (Field->FieldKind()) {
    case fkData:
        return ReadStored(ActiveRow(), Field);
    case fkLookup:
        return ReadLookup(Field);
    case fkCalculated:
    case fkInternalCalc: {
        int slot = CalcSlot(Field);
        if (slot < 0)
            return QVariant();
        // Inside OnCalcFields the vector being built is read, so a handler can use a calculated
        // value it set earlier. The edit row uses FEditCalc and stored rows use the cache.
        if (FState == dsCalcFields && FCalcTarget)
            return (*FCalcTarget)[static_cast<std::size_t>(slot)];
        TRowStore::Row row = ActiveRow();
        if (row == kNewRow)
            return static_cast<std::size_t>(slot) < FEditCalc.size() ? FEditCalc[static_cast<std::size_t>(slot)]
                                                                      : QVariant();
        return CalcValues(row)[static_cast<std::size_t>(slot)];
    }
    default:
        return QVariant();
    }
}

bool TDataSet::FieldIsNullInState(const TField* Field) const
{
    // A stored column of a record that is not being edited: the store knows (as GetFieldValue reads it).
    if (HasRecordToRead() && Field->FieldKind() == fkData) {
        const TRowStore::Row Row = ActiveRow();
        const int Col = DataColumn(Field);
        if (Row != kNewRow)
            return Col < 0 || Col >= FStore.ColumnCount() || FStore.IsNull(Row, Col);
    }
    const QVariant V = GetFieldValue(Field);
    return !V.isValid() || V.isNull();
}

bool TDataSet::GetFieldText(const TField* Field, QString& Value) const
{
    std::string_view Text;
    // Reads through the UTF-8 view; returns false when that gives no text.
    if (!GetFieldUtf8(Field, Text))
        return false;
    Value = Utf8ToText(Text.data(), static_cast<qsizetype>(Text.size()));
    return true;
}

QVariant TDataSet::GetOldValue(const TField* Field) const
{
    // Reads the cursor's stored row, ignoring any ActiveIndex override and the edit buffer; a row
    // being inserted has no old value.
    if (FState == dsInactive || Field->FieldKind() != fkData || FCursor < 0)
        return QVariant();
    TRowStore::Row row = FView[static_cast<std::size_t>(FCursor)];
    return row == kNewRow ? QVariant() : ReadStored(row, Field);
}

const std::vector<QVariant>& TDataSet::CalcValues(TRowStore::Row R) const
{
    // Each row is computed once and kept until a move or layout event clears the cache, or the row
    // is written or deleted.
    auto it = FCalcCache.find(R);
    if (it != FCalcCache.end())
        return it.value();
    std::vector<QVariant> values;
    RunCalcFields(R, values);
    return FCalcCache.insert(R, std::move(values)).value();
}

void TDataSet::RunCalcFields(TRowStore::Row R, std::vector<QVariant>& Into) const
{
    auto* self = const_cast<TDataSet*>(this);
    // Every slot starts null, so a slot the handler leaves unset reads null; without a handler all
    // slots stay null.
    Into.assign(FCalcFields.size(), QVariant());
    if (!OnCalcFields)
        return;
    // The handler runs in dsCalcFields with R as the row that fields read. FCalcTarget is saved
    // and put back, even when the handler throws, so a nested run for another row keeps the outer
    // target.
    TInnerState inner(self->FState, self->FInnerRow, dsCalcFields, R);
    std::vector<QVariant>* savedTarget = self->FCalcTarget;
    self->FCalcTarget = &Into;
    try {
        OnCalcFields(self);
    } catch (...) {
        self->FCalcTarget = savedTarget;
        throw;
    }
    self->FCalcTarget = savedTarget;
}

QVariant TDataSet::ReadLookup(const TField* Field) const
{
    TDataSet* lookup = Field->LookupDataSet();
    // There is no lookup without an open lookup dataset and key fields; keys come from this
    // record's key fields, as one value or a list.
    if (!lookup || !lookup->Active() || Field->KeyFields().isEmpty())
        return QVariant();
    QVariant keys = FieldValues(Field->KeyFields());
    return lookup->Lookup(Field->LookupKeyFields(), keys, Field->LookupResultField());
}

// ---- Writing field values --------------------------------------------------------------------------------------

void TDataSet::CheckEditing(const TField* Field) const
{
    if (!IsEditState(FState))
        DatabaseError(QStringLiteral("Dataset not in edit or insert mode"), this);
    if (Field->ReadOnly())
        DatabaseError(QStringLiteral("Field \"%1\" cannot be modified").arg(Field->DisplayName()), this);
}

void TDataSet::SetFieldValue(TField* Field, const QVariant& Value)
{
    // Calculated fields can be set only from OnCalcFields, into the vector being built.
    if (Field->Calculated()) {
        int slot = CalcSlot(Field);
        if (FState != dsCalcFields || !FCalcTarget || slot < 0)
            DatabaseError(QStringLiteral("Field \"%1\" cannot be modified").arg(Field->DisplayName()), this);
        (*FCalcTarget)[static_cast<std::size_t>(slot)] = Value;
        return;
    }
    if (Field->Lookup()) {
        TDataSet* lookup = Field->LookupDataSet();
        if (!lookup)
            DatabaseError(QStringLiteral("Field \"%1\" cannot be modified").arg(Field->DisplayName()), this);
        // Sets a lookup field by reverse lookup: the result value is looked up to find its keys,
        // which go into this dataset's key fields. A single key field takes the value as is;
        // several take list items, and missing items set null.
        QVariant keys = lookup->Lookup(Field->LookupResultField(), Value, Field->LookupKeyFields());
        std::vector<TField*> keyFields = GetFieldList(Field->KeyFields());
        QVariantList list = keyFields.size() == 1 ? QVariantList{keys} : keys.toList();
        for (std::size_t i = 0; i < keyFields.size(); ++i)
            keyFields[i]->SetValue(i < static_cast<std::size_t>(list.size()) ? list[static_cast<int>(i)] : QVariant());
        return;
    }
    CheckEditing(Field);
    std::size_t col = static_cast<std::size_t>(DataColumn(Field));
    if (col >= FEditBuffer.size())
        DatabaseError(QStringLiteral("Field \"%1\" cannot be modified").arg(Field->DisplayName()), this);
    // The value is placed before OnValidate so the handler sees it; if the handler throws, the old
    // value comes back and nothing is marked changed.
    QVariant old = FEditBuffer[col];
    FEditBuffer[col] = Value;
    try {
        if (Field->OnValidate)
            Field->OnValidate(Field);
    } catch (...) {
        FEditBuffer[col] = old;
        throw;
    }
    FEditChanged[col] = true;
    FModified = true;
    // The edit buffer's calculated values are recomputed after each change, before OnChange and
    // the controls hear of it.
    if (!FCalcFields.empty())
        RunCalcFields(kNewRow, FEditCalc);
    if (Field->OnChange)
        Field->OnChange(Field);
    DataEvent(deFieldChange, Field);
}

// ---- Edit, insert, post, cancel, delete ------------------------------------------------------------------------

void TDataSet::InitRecordBuffer(bool FromCurrent)
{
    std::size_t n = static_cast<std::size_t>(FStore.ColumnCount());
    // One slot per store column. Edit copies the cursor's row; an insert starts all null, with no
    // column marked changed.
    FEditBuffer.assign(n, QVariant());
    FEditChanged.assign(n, false);
    if (FromCurrent) {
        TRowStore::Row row = FView[static_cast<std::size_t>(FCursor)];
        for (std::size_t c = 0; c < n; ++c)
            FEditBuffer[c] = FStore.Value(row, static_cast<int>(c));
    }
    FEditCalc.assign(FCalcFields.size(), QVariant());
}

void TDataSet::Edit()
{
    // Does nothing when already editing; an empty dataset gets a new record through Insert
    // instead.
    if (IsEditState(FState))
        return;
    CheckActive();
    if (IsEmpty()) {
        Insert();
        return;
    }
    CheckBrowseMode();
    DoCheckCanModify();
    Fire(BeforeEdit);
    FActiveOverride = -1;
    InitRecordBuffer(true);
    // Calculated values are ready before the state change, so controls repainting on deUpdateState
    // see them.
    if (!FCalcFields.empty())
        RunCalcFields(kNewRow, FEditCalc);
    SetState(dsEdit);
    DataEvent(deRecordChange);
    Fire(AfterEdit);
}

void TDataSet::Insert()
{
    BeginInsertAppend(false);
}

void TDataSet::Append()
{
    BeginInsertAppend(true);
}

void TDataSet::BeginInsertAppend(bool Append)
{
    CheckBrowseMode();
    DoCheckCanModify();
    Fire(BeforeInsert);
    Fire(BeforeScroll);
    FActiveOverride = -1;
    FInsertPrevCursor = FCursor;
    // Insert puts the new row at the cursor and pushes the current row down; Append, or no cursor,
    // puts it at the end. With 5 rows and cursor 2, Insert uses index 2 and Append uses 5.
    int pos = Append || FCursor < 0 ? ViewCount() : FCursor;
    InitRecordBuffer(false);
    InsertViewRow(pos, kNewRow);
    FCursor = pos;
    FBof = FEof = false;
    SetState(dsInsert);
    try {
        InitNewRecord();
        if (OnNewRecord)
            OnNewRecord(this);
    } catch (...) {
        // If InitNewRecord or OnNewRecord throws, the placeholder row is removed and browsing
        // resumes on the previous cursor.
        RemoveViewRow(FCursor);
        FCursor = FInsertPrevCursor;
        FEditBuffer.clear();
        SetState(dsBrowse);
        FBof = FEof = FView.empty();
        DataEvent(deDataSetChange);
        throw;
    }
    // Values set by InitNewRecord or OnNewRecord mark FModified; clearing it means an untouched
    // insert is cancelled, not posted, by CheckBrowseModeNow.
    FModified = false;
    DataEvent(deDataSetChange);
    Fire(AfterInsert);
    Fire(AfterScroll);
}

void TDataSet::UpdateRecord()
{
    if (!IsEditState(FState))
        DatabaseError(QStringLiteral("Dataset not in edit or insert mode"), this);
    // Links write pending control data into the fields on this event.
    DataEvent(deUpdateRecord);
}

void TDataSet::CheckBrowseModeNow()
{
    CheckActive();
    DataEvent(deCheckBrowseMode);
    // Pending control data is written first; then a modified record is posted and an unmodified
    // one cancelled.
    if (IsEditState(FState)) {
        UpdateRecord();
        if (FModified)
            Post();
        else
            Cancel();
    }
}

void TDataSet::CheckRequiredFields() const
{
    for (TField* f : FFields.FList)
        if (f->Required() && !f->ReadOnly() && f->FieldKind() == fkData && f->IsNull()) {
            f->FocusControl();
            DatabaseError(QStringLiteral("Field \"%1\" must have a value").arg(f->DisplayName()), this);
        }
}

void TDataSet::Post()
{
    CheckActive();
    // UpdateRecord throws when not editing. The order matters: controls write their data and leave
    // their edit, BeforePost runs and required fields are checked before anything is written.
    UpdateRecord();
    DataEvent(deCheckBrowseMode);
    Fire(BeforePost);
    CheckRequiredFields();
    WithErrorEvent([this] { WriteRecord(); }, OnPostError);
    // The buffer is dropped only after the write succeeds; a failure leaves the dataset editing
    // with its data intact.
    FEditBuffer.clear();
    SetState(dsBrowse);
    DataEvent(deDataSetChange);
    Fire(AfterPost);
}

void TDataSet::WriteRecord()
{
    TRecordWrite record;
    record.Inserting = FState == dsInsert;
    record.Values = FEditBuffer;
    record.Changed = FEditChanged;
    // For an edit, the back end also gets the row's identity and its stored values from before the
    // change.
    if (!record.Inserting) {
        TRowStore::Row row = FView[static_cast<std::size_t>(FCursor)];
        record.Identity = FStore.Identity(row);
        for (int c = 0; c < FStore.ColumnCount(); ++c)
            record.OldValues.push_back(FStore.Value(row, c));
    }
    InternalPost(record);
    // For an insert, StoreRecord adds a store row under record.Identity as it stands after
    // InternalPost.
    StoreRecord(record, record.Inserting);
}

void TDataSet::StoreRecord(const TRecordWrite& Record, bool Inserting)
{
    TRowStore::Row row;
    if (Inserting) {
        row = FStore.AddRow(Record.Identity);
        // The kNewRow placeholder in the view becomes the real row; the identity index and view
        // positions are updated only while they are valid.
        FView[static_cast<std::size_t>(FCursor)] = row;
        if (FIdentityIndexValid)
            FIdentityIndex.insert(Record.Identity, row);
        if (FViewPosValid) {
            FViewPos.resize(FStore.RowCount(), -1);
            FViewPos[row] = FCursor;
        }
    } else {
        row = FView[static_cast<std::size_t>(FCursor)];
    }
    // All columns are copied, not only the changed ones, and the row's cached calculated values
    // are dropped.
    for (int c = 0; c < FStore.ColumnCount(); ++c)
        FStore.SetValue(row, c, Record.Values[static_cast<std::size_t>(c)]);
    FCalcCache.remove(row);
}

void TDataSet::WithErrorEvent(const std::function<void()>& Write, const TDataSetErrorEvent& Event)
{
    for (;;) {
        try {
            Write();
            return;
        } catch (EDatabaseError& e) {
            // Only EDatabaseError reaches the handler. daFail, which is also the result without a
            // handler, rethrows; daAbort calls Abort; any other action runs Write again.
            TDataAction action = daFail;
            if (Event)
                Event(this, e, action);
            if (action == daFail)
                throw;
            if (action == daAbort)
                Abort();
        }
    }
}

void TDataSet::Cancel()
{
    if (!IsEditState(FState))
        return;
    // The controls leave their edit (an in-place editor closes) as they do before a post.
    DataEvent(deCheckBrowseMode);
    Fire(BeforeCancel);
    if (FState == dsInsert) {
        // The placeholder row is removed and the cursor returns to the row current before the
        // insert, or to the last row if that index is gone: a previous 7 with 5 rows left gives 4.
        RemoveViewRow(FCursor);
        int count = ViewCount();
        FCursor = FInsertPrevCursor >= 0 && FInsertPrevCursor < count ? FInsertPrevCursor : count - 1;
    }
    FEditBuffer.clear();
    SetState(dsBrowse);
    if (FView.empty())
        FBof = FEof = true;
    DataEvent(deDataSetChange);
    Fire(AfterCancel);
}

void TDataSet::Delete()
{
    CheckActive();
    // Deleting a row that is being inserted just cancels the insert.
    if (FState == dsInsert) {
        Cancel();
        return;
    }
    if (IsEmpty())
        DatabaseError(QStringLiteral("Cannot perform this operation on an empty dataset"), this);
    DataEvent(deCheckBrowseMode);
    Fire(BeforeDelete);
    Fire(BeforeScroll);
    TRowStore::Row row = FView[static_cast<std::size_t>(FCursor)];
    TRecordWrite record;
    record.Identity = FStore.Identity(row);
    for (int c = 0; c < FStore.ColumnCount(); ++c)
        record.OldValues.push_back(FStore.Value(row, c));
    // The back end deletes first, and the error handler may retry; only after that is the row
    // marked deleted in the store and taken out of the view.
    WithErrorEvent([this, &record] { InternalDelete(record); }, OnDeleteError);
    FStore.SetDeleted(row);
    FCalcCache.remove(row);
    RemoveViewRow(FCursor);
    // The cursor keeps its index, which now holds the next row, or moves to the new last row:
    // deleting index 2 of 3 rows leaves the cursor on 1.
    if (FCursor >= ViewCount())
        FCursor = ViewCount() - 1;
    FEditBuffer.clear();
    SetState(dsBrowse);
    FBof = FEof = FView.empty();
    DataEvent(deDataSetChange);
    Fire(AfterDelete);
    Fire(AfterScroll);
}
