#pragma once
// TRowReader walks the records of a dataset's current view (its filter and order) by pointing the dataset's active
// record at each in turn, as a grid does when it paints its rows: the fields, RecNo and GetBookmark read the walked
// record, while the cursor stays where it is and no scroll or data event fires. The active record in force before
// the walk comes back when the reader goes. A walk reads: editing starts at the cursor's record, as always.

#include "platform/core/ComponentRef.h"

class TDataSet;

class TRowReader {
public:
    explicit TRowReader(TDataSet* DataSet);
    ~TRowReader();
    TRowReader(const TRowReader&) = delete;
    TRowReader& operator=(const TRowReader&) = delete;

    // The records of the view; 0 for a closed or freed dataset.
    int Count() const;
    // The cursor's record (0-based, in view order); -1 when there is none.
    int CursorIndex() const;
    // Makes record Index the one the fields read; false, and nothing changed, when the dataset is closed or freed
    // or has no such record.
    bool Seek(int Index);
    // Gives the active record back as it was before the walk, until the next Seek: a walk that lets the window
    // paint meanwhile shows the user's record as current.
    void Release();

private:
    bool Readable() const;

    TComponentRef<TDataSet> FDataSet;
    // The record read before the walk, and the one the walk points at (-1: none yet, or given back).
    int FSaved = -1;
    int FSeeked = -1;
};
