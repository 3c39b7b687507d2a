// The grid's paint: the cells, then the footer strip under them, then the report of a cell handler that failed.
#include "grid/vDBGrid_State.h"

#include "grid/GridFooter.h"

void TvDBGrid::Paint()
{
    FState->FCellParamsError = nullptr;
    TDBGrid::Paint();
    // The cell under the in-place editor takes the grid's colour again, so nothing shows around the editor.
    if (EditorMode() && Col() < ColCount() && Row() < RowCount())
        DrawCellBackground(CellRect(Col(), Row()), Color(), 0, Col(), Row());
    FState->FFooter->Paint();
    ReportCellParamsError();
}

// The failure of a cell handler is told after the paint, and a failure with the same message only once: a handler
// that fails on every paint must not bring a message with every repaint.
void TvDBGrid::ReportCellParamsError()
{
    const std::exception_ptr Error = std::exchange(FState->FCellParamsError, nullptr);
    if (!Error)
        return;
    QString Message;
    try {
        std::rethrow_exception(Error);
    } catch (const std::exception& E) {
        Message = QString::fromUtf8(E.what());
    } catch (...) {
    }
    if (Message == FState->FCellParamsErrorTold && !Message.isEmpty())
        return;
    FState->FCellParamsErrorTold = Message;
    std::rethrow_exception(Error);
}
