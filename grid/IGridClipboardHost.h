#pragma once
// What the clipboard (GridClipboard.h) sees of its grid, and what it asks the grid to do: walk the records, edit
// the selected cell and repaint.

#include "grid/IGridView.h"

#include <QString>
#include <functional>

class IGridClipboardHost : public IGridView {
public:
    virtual ~IGridClipboardHost() = default;

    // ---- its own view
    // The selected data column's index, -1 for none.
    virtual int SelectedIndex() const = 0;
    // The record is being edited.
    virtual bool Editing() const = 0;
    // The text Column's cell stands for in the current record, as its presenters give it: what is copied.
    virtual QString CellText(TColumn* Column) const = 0;
    // Column's title as the grid shows it.
    virtual QString TitleText(TColumn* Column) const = 0;
    // A paste into a cell may fill the cells after it.
    virtual bool PastesMultipleCells() const = 0;
    // A click on the selected cell toggles its value.
    virtual bool SelectedCellToggles() const = 0;

    // ---- what it asks
    // Calls Line for the current record, or with AllRecords for every record from the first on, each being the
    // current one while it is read.
    virtual void ScanRecords(bool AllRecords, const std::function<void()>& Line) = 0;
    virtual void SetSelectedIndex(int Index) = 0;
    // Puts the record into edit mode when the selected cell may be changed; false when it may not.
    virtual bool EditSelected() = 0;
    virtual void ShowEditor() = 0;
    // Clears the toggle of the selected cell.
    virtual void ClearToggle() = 0;
    virtual void Repaint() = 0;
};
