#pragma once
// What the typed search (GridIncrementalSearch.h) sees of its grid, and what it asks the grid to do: walk the
// records, open the cell editor and write into the cell as typing would.

#include "grid/IGridView.h"

#include <QString>
#include <functional>

class QWidget;
class TInplaceEdit;
struct TRect;

class IGridIncrementalSearchHost : public IGridView {
public:
    virtual ~IGridIncrementalSearchHost() = default;

    // ---- its own view
    // How long a typed text waits for the next key, in milliseconds.
    virtual int ResetDelay() const = 0;
    // A cell with a pick list takes none but the list's values.
    virtual bool OnlyPickListValues() const = 0;
    // The widget the typed text shows on as a hint, beside the selected cell (in its coordinates); nullptr while
    // the grid shows no hints.
    virtual QWidget* HintView() const = 0;
    virtual TRect SelectedCellRect() const = 0;

    // ---- what it asks
    // Runs Walk, a walk over the records, announced as the typed search's.
    virtual void Scan(const std::function<void()>& Walk) = 0;
    // Puts the record into edit mode when the selected cell may be changed; false when it may not.
    virtual bool EditSelected() = 0;
    // The selected cell's editor, shown; nullptr when there is none.
    virtual TInplaceEdit* OpenEditor() = 0;
    // Writes Text into the editor and the cell as typing would, when the cell may be changed.
    virtual void TypeIntoCell(const QString& Text) = 0;
};
