// What the option objects ask of the grid, and the grid's small services around cells: frozen data columns,
// the hot-tracked row and cell, the title caption area and the footer strip.
#include "grid/vDBGrid_State.h"

#include "base/vtool.h"
#include "controls/vImprovedComps_ComboBox.h"
#include "controls/vdbtool.h"

#include <QFrame>
#include <algorithm>

// ---- frozen data columns

int TvDBGrid::SetDataFixedCols(int Count)
{
    const int Offset = IndicatorOffset();
    // Each frozen column takes at least a pixel: no more of them than a screen shows.
    int N = Offset + std::clamp(Count, 0, MaxScreenExtent);
    if (IsActive() && !(ComponentState() & csLoading) && Offset + 1 < ColCount()) {
        // At least one column stays scrollable.
        N = std::min(N, ColCount() - 1);
        const int OldRow = Row();
        TCustomGrid::SetFixedCols(N);
        SetRow(OldRow);
    }
    return N - Offset;
}

int TvDBGrid::GetDataFixedCols() const
{
    if (!IsActive())
        return FState->FOptionsEx2->FixedCell()->StoredFixedCols();
    return FixedCols() - IndicatorOffset();
}

void TvDBGrid::SetColumnAttributes()
{
    TDBGrid::SetColumnAttributes();
    if (!FState->FOptionsEx2)
        return;
    if ((Options() & dgIndicator) && FState->FFixedColText->FixedColWidth() != TFixedColText::BaseIndicatorWidth)
        SetColWidths(0, FState->FFixedColText->FixedColWidth());
    // The stored count stays as set, also while fewer columns allow fewer frozen ones.
    SetDataFixedCols(FState->FOptionsEx2->FixedCell()->StoredFixedCols());
}

// ---- switches of the base grid

void TvDBGrid::SetTitleClickOption(bool On)
{
    SetOptions(On ? Options() | dgTitleClick : Options() & ~TDBGridOptions(dgTitleClick));
}

void TvDBGrid::SetFixedColClickOption(bool On)
{
    const TGridOptions Grid = TCustomGrid::Options();
    TCustomGrid::SetOptions(On ? Grid | goFixedColClick : Grid & ~TGridOptions(goFixedColClick));
}

void TvDBGrid::SetHorzScrollBar(bool Show)
{
    // The vertical bar stands for the record position and always shows.
    SetScrollBars(Show ? ssBoth : ssVertical);
}

void TvDBGrid::SetFilterComboStyle(TComboBoxStyle Style)
{
    FState->FFilterBar.SetStyle(Style);
}

void TvDBGrid::SetDateColumnsButtonStyle(bool Ellipsis)
{
    for (int i = 0; i < Columns()->Count(); ++i) {
        TColumn* C = Columns()->Items(i);
        const TField* F = C->Field();
        if (!F || !(IsFieldAsDate(F) || IsDateField(F)))
            continue;
        // Only the buttons this option gave are taken back: an application's own ellipsis stays.
        const auto Given = std::find(FState->FDatePickerColumns.begin(), FState->FDatePickerColumns.end(), C);
        if (Ellipsis && C->ButtonStyle() == cbsAuto) {
            C->SetButtonStyle(cbsEllipsis);
            FState->FDatePickerColumns.emplace_back(C);
        }
        else if (!Ellipsis && Given != FState->FDatePickerColumns.end()) {
            if (C->ButtonStyle() == cbsEllipsis)
                C->SetButtonStyle(cbsAuto);
            FState->FDatePickerColumns.erase(Given);
        }
    }
    std::erase_if(FState->FDatePickerColumns, [](const TComponentRef<TColumn>& C) { return C.isNull(); });
}

TField* TvDBGrid::GridColumnField(int Index) const
{
    return Index >= 0 && Index < Columns()->Count() ? Columns()->Items(Index)->Field() : nullptr;
}

// ---- geometry

TRect TvDBGrid::ClientRect() const
{
    TRect R = TDBGrid::ClientRect();
    if (FState->FFooterRow)
        R.Bottom = std::max(R.Top, R.Bottom - FState->FFooterRow->FooterHeightPixels());
    return R;
}

void TvDBGrid::PaintFooter()
{
    if (!FState->FFooterRow || !FState->FFooterRow->FooterVisible() || (ComponentState() & csDestroying))
        return;
    // Painted in the next paint event.
    Viewport()->update(ToQRect(FState->FFooterRow->FooterRect()));
}

int TvDBGrid::TitleRowIndex() const
{
    return (Options() & dgTitles) ? 0 : -1;
}

int TvDBGrid::IndicatorColIndex() const
{
    return IndicatorOffset() - 1;
}

TRect TvDBGrid::ClientToParentRect(const TRect& R) const
{
    TRect P = R;
    OffsetRect(P, Left(), Top());
    if (BorderStyle() == bsSingle) {
        const int Frame = static_cast<const QFrame*>(Widget())->frameWidth();
        OffsetRect(P, Frame, Frame);
    }
    return P;
}

TRect TvDBGrid::TitleCaptionRect(const TRect& R) const
{
    const TOptionsFilters* Filters = FState->FOptionsEx2->Filters();
    TRect T = R;
    T.Top += FState->FTitleLineText->SumHeight + Filters->TopTextBarHeight()
        + FState->FOptionsEx2->Groups()->GroupBandHeight();
    T.Bottom -= Filters->BottomTextBarHeight();
    return T;
}

void TvDBGrid::SetFilteredFieldNames(const QString& Names)
{
    if (Names != FState->FQuery.FilteredFieldNames()) {
        FState->FQuery.SetFilteredFieldNames(Names);
        Invalidate();
    }
    FState->FFilterDlgLastColIdx = -1;
}

void TvDBGrid::MouseLeave()
{
    Viewport()->setCursor(CursorToQt(Cursor()));
    FState->FHotTrack.MouseLeft();
    TDBGrid::MouseLeave();
}

void TvDBGrid::FontChanged()
{
    TDBGrid::FontChanged();
    // The parts that follow the grid's font take it and go on following it.
    if (FState->FTitleLineText) {
        FState->FTitleLineText->GridFontChanged();
        FState->FFixedColText->GridFontChanged();
        FState->FFooterRow->GridFontChanged();
    }
}
