#pragma once
// Puts a dataset into a transient inner state (computing fields, filtering, searching) looking at one stored
// row, and puts the previous state and row back on every exit.

#include "platform/db/DBTypes.h"
#include "platform/db/RowStore.h"

class TInnerState {
public:
    TInnerState(TDataSetState& State, TRowStore::Row& Row, TDataSetState Inner, TRowStore::Row InnerRow)
        : FState(State), FRow(Row), FSavedState(State), FSavedRow(Row)
    {
        FState = Inner;
        FRow = InnerRow;
    }
    ~TInnerState()
    {
        FState = FSavedState;
        FRow = FSavedRow;
    }
    TInnerState(const TInnerState&) = delete;
    TInnerState& operator=(const TInnerState&) = delete;

private:
    TDataSetState& FState;
    TRowStore::Row& FRow;
    TDataSetState FSavedState;
    TRowStore::Row FSavedRow;
};
