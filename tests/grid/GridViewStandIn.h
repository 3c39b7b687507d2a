#pragma once
// The reads of a grid's view (grid/IGridView.h) for a feature's stand-in host, with no grid: a table of a few
// records, its fields as the columns, each column's presenters its own (none shows the field's text), and the
// column selected by its index. A stand-in derives from it over the feature's host and adds that host's own reads.

#include "GridFixture.h"

#include "grid/CellPresenters.h"

#include <map>

template <class THost>
class TGridViewStandIn : public THost {
public:
    TDBGridColumns* Columns() const override { return &Cols; }
    TDataSet* DataSet() const override { return Table; }
    bool Active() const override { return Table && Table->Active(); }
    TColumn* SelectedColumn() const override
    {
        return Selected >= 0 && Selected < Cols.Count() ? Cols.Items(Selected) : nullptr;
    }
    const TColumnPresentation& Presentation(TColumn* Column) const override { return Cells[Column->Index()]; }

    // Opens the table CreateSql makes and InsertSql fills, with a column for each of its fields.
    void Open(const QString& CreateSql, const QString& InsertSql)
    {
        Table = OpenMemoryTable(&Owner, CreateSql, InsertSql);
        AddFieldColumns(Cols, Table);
    }

    mutable TComponent Owner;
    TADOTable* Table = nullptr;
    mutable TDBGridColumns Cols {nullptr};
    // The presenters by column index.
    mutable std::map<int, TColumnPresentation> Cells;
    int Selected = 0;
};
