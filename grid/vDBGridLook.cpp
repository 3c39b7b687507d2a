// The grid's look: colour schemes and scaling.
#include "grid/vDBGrid_State.h"

#include "base/vtool.h"

namespace {

// A style entry of clNone has no colour of its own and the fallback is used instead: a style whose
// TextBkColor is clNone leaves the grid on clWindow.
TColor Either(TColor Value, TColor Fallback)
{
    return Value == clNone ? Fallback : Value;
}

} // namespace

void TvDBGrid::SetGridLookStyle(TGridLookStyles Value)
{
    // Choosing the style already in force does nothing, so colours changed by hand after that
    // choice are not overwritten.
    if (Value == FState->FGridLookStyle)
        return;
    FState->FGridLookStyle = Value;
    // While loading, the stored colours are the ones the style gave when the description was written.
    if (ComponentState() & csLoading)
        return;
    FState->ApplyGridLookStyle();
}

void TvDBGrid::TState::ApplyGridLookStyle()
{
    // A value read from a settings file may be out of range: it is kept, and nothing is applied.
    if (FGridLookStyle < grs_Default || FGridLookStyle >= GridLookStyleCount)
        return;
    // The range check above makes the cast and the table index valid: only grs_Default up to
    // GridLookStyleCount - 1 get here.
    const TGridLookStyleDef& S = GridLookStyleDefs[static_cast<size_t>(FGridLookStyle)];
    // Paired with RestoreRowPos at the end, around every colour change this style makes.
    FGrid.SaveRowPos(true);
    FGrid.SetGradientStartColor(Either(S.GradientStartColor, 0xFFFFFF));
    FGrid.SetGradientEndColor(Either(S.GradientEndColor, 0xD6D6D6));
    FGrid.TitleFont()->SetColor(Either(S.TitleFontColor, clWindowText));
    FGrid.Font()->SetColor(Either(S.TextFontColor, clWindowText));
    FGrid.SetColor(Either(S.TextBkColor, clWindow));
    FColorActiveRow = Either(S.TextBkColorActiveRow, clInfoBk);
    FColorOddRow = Either(S.TextBkColorOddRow, 0xC0DCC0);
    // Odd rows are drawn coloured only when the style names an odd-row colour; the fallback is
    // stored in FColorOddRow but not switched on.
    FOptionsEx2->Appearance()->SetDrawColoredRow(S.TextBkColorOddRow != clNone);
    // Read back from the grid, so the title line takes the colours after the fallbacks have been
    // applied.
    FTitleLineText->SetColor(FGrid.GradientStartColor());
    FTitleLineText->Font()->SetColor(FGrid.TitleFont()->Color());
    FGrid.RestoreRowPos();
    FGrid.Invalidate();
}

int TvDBGrid::ScaledValue(int Value) const
{
    // A ratio of 1.5 turns 10 into 15.
    return static_cast<int>(Round(Value * FState->FScaleRatio));
}

void TvDBGrid::ChangeScale(int M, int D)
{
    // M equal to D would change nothing, and D of zero would divide by zero below.
    if (M == D || D == 0)
        return;
    StopUpdate(true);
    // The widths are read before the base grid scales, and each visible column is set below from
    // this earlier value times M/D: 100 at 144/96 gives 150.
    std::vector<int> Widths;
    for (int i = 0; i < Columns()->Count(); ++i)
        Widths.push_back(Columns()->Items(i)->Width());
    TDBGrid::ChangeScale(M, D);
    // The ratio builds up over calls: 96 to 120, then 120 to 144, gives 1.0 * 120/96 * 144/120 =
    // 1.5.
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
        // Parts set to follow the grid's font are skipped here, because they take their font from
        // the grid.
        if (!Part->ParentFont())
            ScaleFontHeight(Part->Font(), M, D);
    }
    StopUpdate(false);
}
