#pragma once
// What several features read of their grid alike (grid/IGrid<Feature>Host.h derive from it): the grid implements it
// once for them all (vDBGrid_Hosts.cpp). A read only one feature makes stays in that feature's host.

class TColumn;
class TColumnPresentation;
class TDataSet;
class TDBGridColumns;

class IGridView {
public:
    virtual ~IGridView() = default;

    virtual TDBGridColumns* Columns() const = 0;
    // The dataset the grid shows, open or not; nullptr for none. Active tells whether it is open.
    virtual TDataSet* DataSet() const = 0;
    virtual bool Active() const = 0;
    // The column of the selected cell; nullptr for none.
    virtual TColumn* SelectedColumn() const = 0;
    // The presenters of Column's cells: they give the text a cell stands for.
    virtual const TColumnPresentation& Presentation(TColumn* Column) const = 0;
};
