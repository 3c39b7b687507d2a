#include "grid/CollapsedGroupCellPresenter.h"

#include "controls/vdbtool.h"

void TCollapsedGroupCellPresenter::Draw(const TCellPaintContext& Cell, TRect&, bool& DefaultText) const
{
    TDataSet* DS = Cell.Field->DataSet();
    const QString Text = !DS || DS->IsEmpty()
        ? QString()
        : ExpandFieldTags(FTemplate, DS, QStringLiteral("<<"), QStringLiteral(">>"), QString(), false);
    Cell.Canvas->Brush()->SetStyle(bsClear);
    Cell.DrawColumnText(Cell.Rect, Text, false);
    DefaultText = false;
}
