#include "grid/StatusBarCellPresenter.h"

#include "base/vpictool.h"
#include "grid/vDBGrid.h"

namespace {

std::unique_ptr<TCellPresenter> Choose(const TPresentationChoice& C)
{
    if (!C.Grid.IsFieldAsStatusBar(C.Field))
        return nullptr;
    TStatusBarCellPresenter::TSettings S;
    const bool Set = C.Grid.Fields_GetStatusBarSettings(C.Field->FieldName(), S.Steps, S.BarType, S.ColorAll,
                                                        S.ColorDone);
    return std::make_unique<TStatusBarCellPresenter>(Set ? std::optional(S) : std::nullopt);
}

} // namespace

const TCellPresentationKind TStatusBarCellPresenter::Kind {"FieldsAsStatusBar", Choose, false};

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
