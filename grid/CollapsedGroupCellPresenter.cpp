/*
 * Draws a collapsed group's template, filled from the record under the cell's field, across the
 * whole cell rect in place of the field's own text.
 */
#include "grid/CollapsedGroupCellPresenter.h"

#include "controls/vdbtool.h"

namespace {

std::unique_ptr<TCellPresenter> Choose(const TPresentationChoice& C)
{
    // Without a template nothing would be filled, so no collapsed-group presenter is made for the
    // column.
    const bool Shown = C.Options.GroupsActive && !C.GroupTemplate.isEmpty();
    return Shown ? std::make_unique<TCollapsedGroupCellPresenter>(C.GroupTemplate, C.Mask) : nullptr;
}

} // namespace

const TCellPresentationKind TCollapsedGroupCellPresenter::Kind {nullptr, Choose, false};

void TCollapsedGroupCellPresenter::Draw(const TCellPaintContext& Cell, TRect&, bool& DefaultText) const
{
    QString Text;
    TextOf(Cell.Field, Text);
    Cell.Canvas->Brush()->SetStyle(bsClear);
    Cell.DrawColumnText(Cell.Rect, Text, false);
    // Cleared so the field's own text is not written over the filled template.
    DefaultText = false;
}

bool TCollapsedGroupCellPresenter::TextOf(const TField* F, QString& Text) const
{
    TDataSet* DS = F->DataSet();
    Text = !DS || DS->IsEmpty()
        ? QString()
        : ExpandFieldTags(FTemplate, DS, QStringLiteral("<<"), QStringLiteral(">>"), QString(), false, FMask);
    return true;
}
