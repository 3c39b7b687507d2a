// The grid's look: colour schemes and scaling.
#include "grid/vDBGrid_State.h"

#include "base/vtool.h"

namespace {

TColor Either(TColor Value, TColor Fallback)
{
    return Value == clNone ? Fallback : Value;
}

} // namespace

void TvDBGrid::SetGridLookStyle(TGridLookStyles Value)
{
    if (Value == FState->FGridLookStyle)
        return;
    FState->FGridLookStyle = Value;
    // While loading, the stored colours are the ones the style gave when the description was written.
    if (ComponentState() & csLoading)
        return;
    ApplyGridLookStyle();
}

void TvDBGrid::ApplyGridLookStyle()
{
    // A value read from a settings file may be out of range: it is kept, and nothing is applied.
    if (FState->FGridLookStyle < grs_Default || FState->FGridLookStyle >= GridLookStyleCount)
        return;
    const TGridLookStyleDef& S = GridLookStyleDefs[static_cast<size_t>(FState->FGridLookStyle)];
    SaveRowPos(true);
    SetGradientStartColor(Either(S.GradientStartColor, 0xFFFFFF));
    SetGradientEndColor(Either(S.GradientEndColor, 0xD6D6D6));
    TitleFont()->SetColor(Either(S.TitleFontColor, clWindowText));
    Font()->SetColor(Either(S.TextFontColor, clWindowText));
    SetColor(Either(S.TextBkColor, clWindow));
    FState->FColorActiveRow = Either(S.TextBkColorActiveRow, clInfoBk);
    FState->FColorOddRow = Either(S.TextBkColorOddRow, 0xC0DCC0);
    FState->FOptionsEx2->Appearance()->SetDrawColoredRow(S.TextBkColorOddRow != clNone);
    FState->FTitleLineText->SetColor(GradientStartColor());
    FState->FTitleLineText->Font()->SetColor(TitleFont()->Color());
    RestoreRowPos();
    Invalidate();
}

int TvDBGrid::ScaledValue(int Value) const
{
    return static_cast<int>(Round(Value * FState->FScaleRatio));
}

void TvDBGrid::ChangeScale(int M, int D)
{
    if (M == D || D == 0)
        return;
    StopUpdate(true);
    std::vector<int> Widths;
    for (int i = 0; i < Columns()->Count(); ++i)
        Widths.push_back(Columns()->Items(i)->Width());
    TDBGrid::ChangeScale(M, D);
    FState->FScaleRatio = M * FState->FScaleRatio / D;
    FState->FFilterBar.SetHeight(MulDiv(FState->FFilterBar.Height(), M, D));
    FState->FFixedColText->ScaleFixedColWidth(M, D);
    for (int i = Columns()->Count() - 1; i >= 0; --i) {
        TColumn* C = Columns()->Items(i);
        if (C->Visible())
            C->SetWidth(MulDiv(Widths[static_cast<size_t>(i)], M, D));
        if (C->AssignedValues() & cvFont)
            ScaleFontHeight(C->Font(), M, D);
        if (C->AssignedValues() & cvTitleFont)
            ScaleFontHeight(C->Title()->Font(), M, D);
    }
    for (TvDBGridFontPart* Part : {static_cast<TvDBGridFontPart*>(FState->FTitleLineText.get()),
                                   static_cast<TvDBGridFontPart*>(FState->FFixedColText.get()),
                                   static_cast<TvDBGridFontPart*>(FState->FFooterRow.get())}) {
        if (!Part->ParentFont())
            ScaleFontHeight(Part->Font(), M, D);
    }
    StopUpdate(false);
}
