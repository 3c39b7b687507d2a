#include "grid/StatusBarCellPresenter.h"

#include "base/vpictool.h"

void TStatusBarCellPresenter::Draw(const TCellPaintContext& Cell, TRect&, bool& DefaultText) const
{
    TField* F = Cell.Field;
    if (F->IsNull())
        return;
    if (FSettings) {
        int Value = 0;
        try {
            Value = F->AsInteger();
        } catch (...) {
        }
        const TSettings& S = *FSettings;
        DrawStatusBar(Cell.Canvas, Cell.Rect, Value, S.Steps, S.BarType, S.ColorAll, S.ColorDone);
        Cell.Canvas->Brush()->SetStyle(bsClear);
    }
    DefaultText = false;
}
