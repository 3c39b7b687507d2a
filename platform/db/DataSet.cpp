/*
 * Keeps a dataset's open or closed state, its fields and its cursor over the view of stored rows,
 * and passes data events on to the attached data sources. Opening runs InternalOpen, then builds
 * or keeps fields from the field defs, binds them and builds the view. Closing drops the view, the
 * store and the caches. FCursor indexes FView, FBof and FEof mark the ends, and FActiveOverride
 * lets fields read another view row without moving. Move and layout events clear that override and
 * the calculated-value cache before the sources hear of them, unless DisableControls is holding
 * events back.
 */
#include "platform/db/DB.h"
#include "platform/db/FilterExpr.h"
#include "platform/db/FilterTerm.h"
#include "platform/db/ViewSorter.h"

#include <algorithm>

void DatabaseError(const QString& Message, const TComponent* Component)
{
    // Prefixes the component's name and ": " when it has one; either way the function always
    // throws.
    if (Component && !Component->Name().isEmpty())
        throw EDatabaseError(Component->Name() + QStringLiteral(": ") + Message);
    throw EDatabaseError(Message);
}

QStringList SplitFieldNames(const QString& FieldNames)
{
    QStringList result;
    // Splits on ';', trims each part and drops empty ones, so "A; ;B " gives A and B.
    for (const QString& part : FieldNames.split(u';', Qt::SkipEmptyParts)) {
        QString name = part.trimmed();
        if (!name.isEmpty())
            result << name;
    }
    return result;
}

TDataSet::TDataSet(TComponent* AOwner) : TComponent(AOwner), FFields(this) {}

TDataSet::~TDataSet()
{
    // Each source loses its dataset before UpdateState, so it sees itself unlinked; the loop runs
    // over a copy, as TellDataSources does.
    for (TDataSource* source : std::vector<TDataSource*>(FDataSources)) {
        source->FDataSet = nullptr;
        source->UpdateState();
    }
    // Fields are only unlinked here, not deleted.
    for (TField* f : FFields.FList)
        f->FDataSet = nullptr;
    FFields.FList.clear();
}

// ---- State -----------------------------------------------------------------------------------------------------

void TDataSet::CheckActive() const
{
    if (FState == dsInactive)
        DatabaseError(QStringLiteral("Cannot perform this operation on a closed dataset"), this);
}

void TDataSet::CheckInactive() const
{
    if (FState != dsInactive)
        DatabaseError(QStringLiteral("Cannot perform this operation on an open dataset"), this);
}

void TDataSet::SetState(TDataSetState Value)
{
    // A repeated state is ignored; any real change clears FModified and tells the sources with
    // deUpdateState.
    if (FState == Value)
        return;
    FState = Value;
    FModified = false;
    DataEvent(deUpdateState);
}

void TDataSet::SetActive(bool Value)
{
    if (Value == Active())
        return;
    if (Value) {
        Fire(BeforeOpen);
        try {
            // OpenCursor leaves the state at dsOpening if it throws; closing and resetting to
            // dsInactive leave the dataset properly closed before the error passes on.
            OpenCursor();
        } catch (...) {
            CloseCursor();
            FState = dsInactive;
            throw;
        }
        // The cursor starts on the first row, or at -1 with Eof set when the view is empty.
        FCursor = FView.empty() ? -1 : 0;
        FBof = true;
        FEof = FView.empty();
        SetState(dsBrowse);
        Fire(AfterOpen);
        if (!IsEmpty())
            Fire(AfterScroll);
    } else {
        Fire(BeforeClose);
        // A pending edit is dropped, as closing always does.
        FEditBuffer.clear();
        CloseCursor();
        SetState(dsInactive);
        Fire(AfterClose);
    }
}

void TDataSet::OpenCursor()
{
    // The order matters: fields come from the defs that InternalOpen filled, binding needs those
    // fields, and the filter expression must exist before BuildView runs.
    FState = dsOpening;
    InternalOpen();
    CreateFields();
    BindFields();
    if (FFiltered)
        FFilterExpr = MakeFilterExpr(FFilterOptions);
    BuildView();
    // Returning to dsInactive makes SetActive's SetState(dsBrowse) a real change, so deUpdateState
    // fires.
    FState = dsInactive;
}

void TDataSet::CloseCursor()
{
    InternalClose();
    FView.clear();
    FSorter.reset();
    FStore.Reset({});
    FCalcCache.clear();
    FIdentityIndex.clear();
    FIdentityIndexValid = false;
    FViewPosValid = false;
    FFilterExpr.reset();
    FCursor = -1;
    FActiveOverride = -1;
    FBof = FEof = true;
}

void TDataSet::PrepareStore()
{
    // One storage kind per field def, in def order, so store column c matches def c; the identity
    // index and view positions are stale afterwards.
    std::vector<TStorage> kinds;
    for (int i = 0; i < FFieldDefs.Count(); ++i)
        kinds.push_back(StorageOf(FFieldDefs.Items(i)->DataType()));
    FStore.Reset(kinds);
    FIdentityIndexValid = false;
    FViewPosValid = false;
}

TStorage TDataSet::StorageOf(TFieldType Type)
{
    switch (Type) {
    // Booleans are kept as integers, dates and times as floats, and any type not listed here as
    // text.
    case ftSmallint: case ftInteger: case ftWord: case ftAutoInc: case ftLargeint: case ftBoolean:
    case ftShortint: case ftByte: case ftLongWord:
        return TStorage::Int;
    case ftFloat: case ftCurrency: case ftBCD: case ftFMTBcd: case ftExtended: case ftSingle:
    case ftDate: case ftTime: case ftDateTime: case ftTimeStamp:
        return TStorage::Float;
    case ftBlob: case ftGraphic: case ftTypedBinary: case ftBytes: case ftVarBytes:
        return TStorage::Bytes;
    default:
        return TStorage::Text;
    }
}

void TDataSet::CreateFields()
{
    if (FDefaultFields) {
        // Keep the default fields (controls hold them) when the columns are the same as last time.
        bool same = FFields.Count() == FFieldDefs.Count();
        for (int i = 0; same && i < FFieldDefs.Count(); ++i) {
            TField* f = FFields.Fields(i);
            same = AnsiSameText(f->FieldName(), FFieldDefs.Items(i)->Name())
                   && f->DataType() == FFieldDefs.Items(i)->DataType();
        }
        if (same)
            return;
        for (TField* f : std::vector<TField*>(FFields.FList))
            delete f;
        FDefaultFields = false;
    }
    // Fields still present here are non-default ones, so no default fields are created beside
    // them.
    if (FFields.Count() > 0)
        return;
    for (int i = 0; i < FFieldDefs.Count(); ++i) {
        const TFieldDef* def = FFieldDefs.Items(i);
        TField* f = CreateFieldOfType(def->DataType(), this);
        f->FFieldName = def->Name();
        f->FRequired = def->Required();
        if (def->ReadOnly())
            f->FReadOnly = true;
        f->FDataSet = this;
        FFields.Add(f);
    }
    FDefaultFields = true;
}

void TDataSet::BindFields()
{
    FCalcFields.clear();
    for (TField* f : FFields.FList) {
        // Each data field must find its def by name or opening fails; size is taken only for
        // string and binary fields.
        if (f->FieldKind() == fkData) {
            int i = FFieldDefs.IndexOf(f->FieldName());
            if (i < 0)
                DatabaseError(QStringLiteral("Field \"%1\" not found").arg(f->FieldName()), this);
            const TFieldDef* def = FFieldDefs.Items(i);
            f->FFieldNo = def->FieldNo();
            if (dynamic_cast<TStringField*>(f) || dynamic_cast<TBinaryField*>(f))
                f->FSize = def->Size();
        } else {
            // Non-data fields get FieldNo 0; calculated ones join FCalcFields, whose order gives
            // each field its slot in the calculated-value vectors.
            f->FFieldNo = 0;
            if (f->Calculated())
                FCalcFields.push_back(f);
        }
    }
}

void TDataSet::AttachField(TField* Field)
{
    // Attaching a field first deletes all default fields, so default and attached fields never
    // coexist.
    if (FDefaultFields) {
        for (TField* f : std::vector<TField*>(FFields.FList))
            delete f;
        FDefaultFields = false;
    }
    Field->FDataSet = this;
    FFields.Add(Field);
}

void TDataSet::DetachField(TField* Field)
{
    FFields.Remove(Field);
    Field->FDataSet = nullptr;
    // Removing a calculated field shifts the slots of those after it.
    FCalcFields.erase(std::remove(FCalcFields.begin(), FCalcFields.end(), Field), FCalcFields.end());
}

int TDataSet::CalcSlot(const TField* Field) const
{
    // Linear search; returns -1 for a field that is not a bound calculated field.
    for (std::size_t i = 0; i < FCalcFields.size(); ++i)
        if (FCalcFields[i] == Field)
            return static_cast<int>(i);
    return -1;
}

bool TDataSet::IsEmpty() const
{
    return FView.empty();
}

int TDataSet::RecNo() const
{
    int index = ActiveIndex();
    // Gives the 1-based position of the active row, so view index 0 gives 1; it is -1 when closed,
    // with no row, or on the row being inserted.
    if (FState == dsInactive || index < 0 || FView[static_cast<std::size_t>(index)] == kNewRow)
        return -1;
    return index + 1;
}

void TDataSet::SetRecNo(int Value)
{
    CheckBrowseMode();
    // Out-of-range values and the current number are ignored; otherwise it moves relative to the
    // cursor, so cursor 2 and Value 7 give MoveBy(4).
    if (Value < 1 || Value > ViewCount() || Value == RecNo())
        return;
    MoveBy(Value - (FCursor + 1));
}

int TDataSet::RecordCount() const
{
    return FState == dsInactive ? -1 : ViewCount();
}

bool TDataSet::CanModify() const
{
    return FState != dsInactive;
}

void TDataSet::DoCheckCanModify() const
{
    if (!CanModify())
        DatabaseError(QStringLiteral("Cannot modify a read-only dataset"), this);
}

// ---- Navigation ------------------------------------------------------------------------------------------------

void TDataSet::MoveToFirst()
{
    CheckBrowseMode();
    Fire(BeforeScroll);
    FActiveOverride = -1;
    FCursor = FView.empty() ? -1 : 0;
    FBof = true;
    FEof = FView.empty();
    // Going to an end is reported as a whole change, not as a scroll.
    DataEvent(deDataSetChange);
    Fire(AfterScroll);
}

void TDataSet::Last()
{
    CheckBrowseMode();
    Fire(BeforeScroll);
    FActiveOverride = -1;
    // On an empty view this is -1, with both ends set.
    FCursor = ViewCount() - 1;
    FEof = true;
    FBof = FView.empty();
    DataEvent(deDataSetChange);
    Fire(AfterScroll);
}

int TDataSet::MoveBy(int Distance)
{
    CheckBrowseMode();
    Fire(BeforeScroll);
    // Moving toward an end already reached does nothing and returns 0.
    if (!((Distance > 0 && !FEof) || (Distance < 0 && !FBof)))
        return 0;
    FActiveOverride = -1;
    FBof = FEof = false;
    int count = ViewCount();
    if (count == 0) {
        FBof = FEof = true;
        Fire(AfterScroll);
        return 0;
    }
    // The target is computed as long long so a huge Distance cannot overflow, then clamped: with
    // 10 rows, cursor 8 and Distance 5, target 13 becomes 9, Eof is set and 1 is returned.
    long long target = static_cast<long long>(FCursor) + Distance;
    if (target >= count) {
        target = count - 1;
        FEof = true;
    } else if (target < 0) {
        target = 0;
        FBof = true;
    }
    int moved = static_cast<int>(target) - FCursor;
    FCursor = static_cast<int>(target);
    if (moved != 0)
        DataEvent(deDataSetScroll);
    Fire(AfterScroll);
    return moved;
}

void TDataSet::SetActiveIndex(int Index)
{
    // An index equal to the cursor is stored as -1, which means no override.
    FActiveOverride = Index == FCursor ? -1 : Index;
}

// ---- Controls --------------------------------------------------------------------------------------------------

void TDataSet::DisableControls()
{
    // Calls nest; only the first records the state and sets deDataSetChange as the event to send
    // on enable.
    if (FDisableCount++ == 0) {
        FDisabledState = FState;
        FEnableEvent = deDataSetChange;
    }
}

void TDataSet::EnableControls()
{
    // Extra calls at zero are ignored. Only the last enable sends anything: deUpdateState if the
    // state moved, then the held event if the dataset was open both before and now.
    if (FDisableCount == 0 || --FDisableCount > 0)
        return;
    if (FDisabledState != FState)
        DataEvent(deUpdateState);
    if (FDisabledState != dsInactive && FState != dsInactive)
        DataEvent(FEnableEvent);
}

void TDataSet::DataEvent(TDataEvent Event, void* Info)
{
    // Moves and layout changes drop the override and the cached calculated values even while
    // controls are disabled.
    if (Event == deDataSetChange || Event == deDataSetScroll || Event == deLayoutChange) {
        FActiveOverride = -1;
        // Calculated values are taken afresh after every move, as records are fetched again.
        if (!FCalcCache.isEmpty())
            FCalcCache.clear();
    }
    if (FDisableCount > 0) {
        // Closed (and perhaps reopened with other columns) meanwhile: the links must rebind their fields.
        if ((Event == deUpdateState && FState == dsInactive) || Event == deLayoutChange)
            FEnableEvent = deLayoutChange;
        // Other held events are dropped; EnableControls sends one event in their place.
        return;
    }
    // None to tell is the common case of a scan.
    if (!FDataSources.empty())
        TellDataSources(Event, Info);
}

void TDataSet::TellDataSources(TDataEvent Event, void* Info)
{
    // A copy: a source may be removed while it hears the event.
    for (TDataSource* source : std::vector<TDataSource*>(FDataSources))
        source->DataEvent(Event, Info);
}

void TDataSet::AddDataSource(TDataSource* Source)
{
    // There is no duplicate check; RemoveDataSource erases every entry of the source.
    FDataSources.push_back(Source);
}

void TDataSet::RemoveDataSource(TDataSource* Source)
{
    FDataSources.erase(std::remove(FDataSources.begin(), FDataSources.end(), Source), FDataSources.end());
}

bool TDataSet::HasDataSource(const TDataSource* Source) const
{
    return std::find(FDataSources.begin(), FDataSources.end(), Source) != FDataSources.end();
}

std::vector<TField*> TDataSet::GetFieldList(const QString& FieldNames) const
{
    std::vector<TField*> result;
    for (const QString& name : SplitFieldNames(FieldNames))
        result.push_back(FieldByName(name));
    return result;
}

QVariant TDataSet::FieldValues(const QString& FieldNames) const
{
    std::vector<TField*> fields = GetFieldList(FieldNames);
    // One name gives the plain value; several give a QVariantList in name order, the form
    // ReadLookup passes to Lookup as keys.
    if (fields.size() == 1)
        return fields[0]->Value();
    QVariantList values;
    for (TField* f : fields)
        values << f->Value();
    return values;
}
