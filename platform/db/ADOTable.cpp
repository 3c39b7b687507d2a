/*
 * Reads a whole named table as a dataset and can act as the detail of a master-detail pair.
 * TMasterLink receives the master source's events and calls MasterChanged. MasterRange pairs
 * MasterFields with IndexFieldNames by position, resolves each detail name to a column, and takes
 * the master's current field values, which SetRange then applies to the loaded rows.
 * FLastMasterValues holds the values last applied, so an unchanged master does not reapply the
 * range. InitNewRecord copies the master values into a new detail record.
 */
#include "platform/db/ADODB.h"

#include "platform/db/SQLiteUtil.h"

TADOTable::TADOTable(TComponent* AOwner) : TCustomADODataSet(AOwner) {}

TADOTable::~TADOTable()
{
    // The link is detached first so the master source no longer calls into this table.
    FMasterLink.SetDataSource(nullptr);
}

void TADOTable::SetTableName(const QString& Value)
{
    CheckInactive();
    FTableName = Value;
}

bool TADOTable::CanModify() const
{
    return !FReadOnly && TCustomADODataSet::CanModify();
}

QString TADOTable::SelectText() const
{
    return QStringLiteral("SELECT * FROM %1").arg(QuoteIdentifier(FTableName));
}

QString TADOTable::AccessSelectText() const
{
    // The name is wrapped in brackets, which cannot hold a ].
    if (FTableName.contains(u']'))
        DatabaseError(QStringLiteral("Table name \"%1\" cannot be read from an Access database").arg(FTableName), this);
    return QStringLiteral("SELECT * FROM [%1]").arg(FTableName);
}

void TADOTable::InternalOpen()
{
    if (FTableName.trimmed().isEmpty())
        DatabaseError(QStringLiteral("Missing TableName property"), this);
    TCustomADODataSet::InternalOpen();
    // The range is applied right after loading, and its values are remembered so MasterChanged can
    // skip unchanged masters.
    std::vector<TRangeKey> range = MasterRange();
    FLastMasterValues = RangeValues(range);
    SetRange(std::move(range));
}

QVariantList TADOTable::RangeValues(const std::vector<TRangeKey>& Range)
{
    QVariantList values;
    for (const TRangeKey& key : Range)
        values << key.Value;
    return values;
}

// ---- Master-detail ---------------------------------------------------------------------------------------------

void TADOTable::SetMasterSource(TDataSource* Value)
{
    // A table cannot be its own master.
    if (Value && Value->DataSet() == this)
        DatabaseError(QStringLiteral("Circular datalinks are not allowed"), this);
    if (FMasterLink.DataSource())
        RemoveFreeNotification(FMasterLink.DataSource());
    FMasterLink.SetDataSource(Value);
    if (Value)
        FreeNotification(Value);
    MasterChanged();
}

void TADOTable::SetMasterFields(const QString& Value)
{
    FMasterFields = Value;
    MasterChanged();
}

void TADOTable::SetIndexFieldNames(const QString& Value)
{
    FIndexFieldNames = Value;
    MasterChanged();
}

void TADOTable::Notification(TComponent* AComponent, TOperation Operation)
{
    TCustomADODataSet::Notification(AComponent, Operation);
    if (Operation == opRemove && AComponent == FMasterLink.DataSource())
        FMasterLink.SetDataSource(nullptr);
}

std::vector<TDataSet::TRangeKey> TADOTable::MasterRange() const
{
    std::vector<TRangeKey> range;
    TDataSet* master = FMasterLink.DataSet();
    // No master, an inactive link or blank MasterFields gives an empty range.
    if (!master || !FMasterLink.Active() || FMasterFields.trimmed().isEmpty())
        return range;
    QStringList masterNames = SplitFieldNames(FMasterFields);
    // Detail names default to the master names, and names are paired by position, with extras on
    // either side ignored. For example, MasterFields "CustID" with empty IndexFieldNames limits
    // the detail's CustID column to the master's current CustID.
    QStringList detailNames = FIndexFieldNames.trimmed().isEmpty() ? masterNames : SplitFieldNames(FIndexFieldNames);
    for (int i = 0; i < masterNames.size() && i < detailNames.size(); ++i) {
        int col = FieldDefs().IndexOf(detailNames[i]);
        if (col < 0)
            DatabaseError(QStringLiteral("Field \"%1\" not found").arg(detailNames[i]), this);
        range.push_back({col, master->FieldByName(masterNames[i])->Value()});
    }
    return range;
}

void TADOTable::MasterChanged()
{
    // While closed or in another state, master events are ignored; InternalOpen applies the range
    // later.
    if (State() != dsBrowse && State() != dsEdit && State() != dsInsert)
        return;
    std::vector<TRangeKey> range = MasterRange();
    QVariantList values = RangeValues(range);
    // An empty range is always reapplied, so losing the master clears the filter.
    if (values == FLastMasterValues && !values.isEmpty())
        return;
    FLastMasterValues = values;
    SetRange(std::move(range));
}

void TADOTable::InitNewRecord()
{
    TDataSet* master = FMasterLink.DataSet();
    // The same conditions and name pairing as MasterRange apply, but missing or read-only detail
    // fields are skipped instead of raising.
    if (!master || !FMasterLink.Active() || FMasterFields.trimmed().isEmpty())
        return;
    QStringList masterNames = SplitFieldNames(FMasterFields);
    QStringList detailNames = FIndexFieldNames.trimmed().isEmpty() ? masterNames : SplitFieldNames(FIndexFieldNames);
    for (int i = 0; i < masterNames.size() && i < detailNames.size(); ++i) {
        TField* detail = FindField(detailNames[i]);
        if (detail && !detail->ReadOnly())
            detail->SetValue(master->FieldByName(masterNames[i])->Value());
    }
}

void TADOTable::TMasterLink::ActiveChanged()
{
    // Clearing the remembered values forces MasterChanged to reapply the range.
    FTable->FLastMasterValues.clear();
    FTable->MasterChanged();
}

// The master is about to scroll or post: the detail's pending edit is posted first, so that a failing post
// raises while the master still stands on the record the detail row belongs to.
void TADOTable::TMasterLink::CheckBrowseMode()
{
    if (FTable->Active())
        FTable->CheckBrowseMode();
}

void TADOTable::TMasterLink::RecordChanged(TField* Field)
{
    // A record change with no field named is ignored here; scrolls and dataset changes arrive
    // through the handlers below.
    if (Field)
        FTable->MasterChanged();
}

void TADOTable::TMasterLink::DataSetScrolled(int Distance)
{
    (void)Distance;
    FTable->MasterChanged();
}

void TADOTable::TMasterLink::DataSetChanged()
{
    FTable->MasterChanged();
}
