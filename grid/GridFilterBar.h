#pragma once
// The state of a grid's filter bar between the events of its box: the column it is open on, whether text was
// typed since it applied, the height of its box, and the texts that filtered, offered again per field.

#include "platform/rtl/IniFiles.h"

class TGridFilterBar {
public:
    // The data column the bar is open on; -1 while it is closed.
    int ColumnIndex() const { return FColumnIndex; }
    void SetColumnIndex(int Value) { FColumnIndex = Value; }
    // Text was typed since the bar applied last.
    bool Changed() const { return FChanged; }
    void SetChanged(bool Value) { FChanged = Value; }
    // The height of the bar's box; scaled with the grid.
    int Height() const { return FHeight; }
    void SetHeight(int Value) { FHeight = Value; }
    // Per field (a section), the typed texts that filtered.
    TMemIniFile& Remembered() { return FRemembered; }

private:
    int FColumnIndex = -1;
    bool FChanged = false;
    int FHeight = 21;
    TMemIniFile FRemembered;
};
