#include "grid/CollapsedGroupCellPresenter.h"

#include "controls/vdbtool.h"
#include "grid/vDBGrid.h"

namespace {

std::unique_ptr<TCellPresenter> Choose(const TPresentationChoice& C)
{
    const QString Template =
        C.Grid.OptionsEx2()->Groups()->Active() ? C.Grid.CollapsedGroupTemplate(C.Field) : QString();
    return Template.isEmpty() ? nullptr : std::make_unique<TCollapsedGroupCellPresenter>(Template);
}

} // namespace

const TCellPresentationKind TCollapsedGroupCellPresenter::Kind {nullptr, Choose, false};

void TCollapsedGroupCellPresenter::Draw(const TCellPaintContext& Cell, TRect&, bool& DefaultText) const
{
    QString Text;
    TextOf(Cell.Field, Text);
    Cell.Canvas->Brush()->SetStyle(bsClear);
    Cell.DrawColumnText(Cell.Rect, Text, false);
    DefaultText = false;
}

bool TCollapsedGroupCellPresenter::TextOf(const TField* F, QString& Text) const
{
    TDataSet* DS = F->DataSet();
    Text = !DS || DS->IsEmpty()
        ? QString()
        : ExpandFieldTags(FTemplate, DS, QStringLiteral("<<"), QStringLiteral(">>"), QString(), false);
    return true;
}
