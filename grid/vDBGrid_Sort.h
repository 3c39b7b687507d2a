#pragma once
// The sorters of the data grid: the grid never sorts records itself but hands the wanted sort to a sorter (or to
// its sort events). TvDBGridCustomSorter builds the sort texts and leaves the sorting to ApplySort;
// TvDBGridDataSetSorter sorts our datasets in memory by their client-side order.

#include "grid/GridSort.h"
#include "platform/core/Component.h"
#include "platform/db/DB.h"

#include <QString>

class TvDBGrid;

class TvDBGridCustomSorter : public TComponent {
    Q_OBJECT
    Q_PROPERTY(bool GoToFirstAfterSort READ GoToFirstAfterSort WRITE SetGoToFirstAfterSort)
    Q_PROPERTY(bool GoToFirstAfterRefresh READ GoToFirstAfterRefresh WRITE SetGoToFirstAfterRefresh)
public:
    explicit TvDBGridCustomSorter(TComponent* AOwner = nullptr) : TComponent(AOwner) {}

    bool GoToFirstAfterSort() const { return FGoToFirstAfterSort; }
    void SetGoToFirstAfterSort(bool Value) { FGoToFirstAfterSort = Value; }
    bool GoToFirstAfterRefresh() const { return FGoToFirstAfterRefresh; }
    void SetGoToFirstAfterRefresh(bool Value) { FGoToFirstAfterRefresh = Value; }

    QString SortFieldSeparator = QStringLiteral("; ");
    QString SortStringSeparator = QStringLiteral(", ");
    QString DescendingString = QStringLiteral("DESC");

    // A name with a blank goes into brackets.
    virtual void QuoteSortFieldName(QString& FieldName);
    // Sorts DataSet; SortString is "A, [B C] DESC", FieldList "A; [B C]", DescFieldList "[B C]". The base
    // sorts nothing and answers false.
    virtual bool ApplySort(TDataSet* DataSet, const QString& SortString, const QString& FieldList,
                           const QString& DescFieldList);
    // Closes and opens the dataset again.
    virtual void RefreshDataSet(TDataSet* DataSet);
    // Sorts by the named fields, staying on the current record (or going to the first one). False, and the
    // dataset as it was, for a closed or edited dataset or a field that cannot be sorted by; a failure is shown.
    virtual bool DoSort(TvDBGrid* Sender, TDataSet* DataSet, const TSortFieldNames& SortFieldNames,
                        const TSortDirections& SortDirections);
    virtual void DoRefresh(TvDBGrid* Sender, TDataSet* DataSet);

private:
    bool FGoToFirstAfterSort = false;
    bool FGoToFirstAfterRefresh = false;
};

// Sorts the datasets of the data layer (the ADO stand-ins) by their client-side order, in memory.
class TvDBGridDataSetSorter : public TvDBGridCustomSorter {
    Q_OBJECT
public:
    using TvDBGridCustomSorter::TvDBGridCustomSorter;
    // Every name goes into brackets, so that any field name reads back as one name.
    void QuoteSortFieldName(QString& FieldName) override;
    bool ApplySort(TDataSet* DataSet, const QString& SortString, const QString& FieldList,
                   const QString& DescFieldList) override;
};
