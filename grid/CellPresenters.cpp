#include "grid/CellPresenters.h"

void TColumnPresentation::Draw(const TCellPaintContext& Cell, TRect& Content, bool& DefaultText) const
{
    for (const auto& P : FPresenters)
        P->Draw(Cell, Content, DefaultText);
}

bool TColumnPresentation::StyleText(const TCellPaintContext& Cell) const
{
    bool Own = false;
    for (const auto& P : FPresenters)
        Own = P->StyleText(Cell) || Own;
    return Own;
}

QString TColumnPresentation::DefaultText(const TField* F) const
{
    QString Text;
    for (const auto& P : FPresenters)
        if (P->DefaultTextOf(F, Text))
            return Text;
    return F ? F->DisplayText() : QString();
}

const TColumnPresentation* TCellPresenters::Find(const TColumn* Column, const TPresentationOptions& Options) const
{
    const int I = Column->Index();
    if (I >= static_cast<int>(FEntries.size()))
        return nullptr;
    const TEntry& E = I < 0 ? FLoose : FEntries[static_cast<size_t>(I)];
    const bool Valid = E.Column == Column && E.Field == Column->Field() && E.Generation == FGeneration
        && E.Options == Options;
    return Valid ? &E.Presentation : nullptr;
}

const TColumnPresentation& TCellPresenters::Keep(const TColumn* Column, const TPresentationOptions& Options,
                                                 TColumnPresentation Presentation)
{
    // A column outside a grid's columns (no index) is kept in a place of its own.
    TEntry& E = Column->Index() < 0 ? FLoose : Slot(static_cast<size_t>(Column->Index()));
    E = {Column, Column->Field(), FGeneration, Options, std::move(Presentation)};
    return E.Presentation;
}

TCellPresenters::TEntry& TCellPresenters::Slot(size_t Index)
{
    if (Index >= FEntries.size())
        FEntries.resize(Index + 1);
    return FEntries[Index];
}
