#pragma once
// Restores the screen cursor that was set before, when the scope ends.

#include "base/vtool.h"

class TEdWaitCursor {
public:
    // Previous: what the routine that set the wait cursor returned.
    explicit TEdWaitCursor(TCursor Previous) : FPrevious(Previous) {}
    ~TEdWaitCursor() { SetScreenCursor(FPrevious); }
    TEdWaitCursor(const TEdWaitCursor&) = delete;
    TEdWaitCursor& operator=(const TEdWaitCursor&) = delete;

private:
    TCursor FPrevious;
};
