// Cell painting: the row colours of the grid (active row, odd rows, the row under the mouse, frozen columns,
// filtered text) over the class library's cells.
#include "grid/vDBGrid.h"

void TvDBGrid::DrawCell(int ACol, int ARow, const TRect& ARect, TGridDrawState AState)
{
    // Read by the data-cell painting of this cell.
    isActiveRow = IsActive() && DataLink()->ActiveRecord() == ARow - TitleOffset();
    isHotTrackRow = FMouseOverRow == ARow;
    TDBGrid::DrawCell(ACol, ARow, ARect, AState);
}

void TvDBGrid::DrawCellBackground(const TRect& ARect, TColor AColor, TGridDrawState AState, int ACol, int ARow)
{
    if (OnDrawCellBackground)
        OnDrawCellBackground(this, ACol, ARow, ARect, AState);
    else
        TDBGrid::DrawCellBackground(ARect, AColor, AState, ACol, ARow);
}

void TvDBGrid::DrawColumnCell(const TRect& Rect, int DataCol, TColumn* Column, TGridDrawState State)
{
    TCanvas* C = Canvas();
    const TOptionsFixedCell* FixedCell = FOptionsEx2->FixedCell();
    const TOptionsAppearance* Look = FOptionsEx2->Appearance();
    TColor Background = Column->Color();
    if (DataToRawColumn(DataCol) < FixedCols()) {
        C->SetFont(FixedCell->FixedColParentFont() ? Column->Font() : FixedCell->FixedColFont());
        if (FixedCell->FixedColColor() != clNone)
            Background = FixedCell->FixedColColor();
    }
    const TColor OriginalFontColor = C->Font()->Color();
    bool Highlight = HighlightCell(DataCol, 0, QString(), State);
    TDataImageDef ImageDef;
    GetCellParams(Column->Field(), C->Font(), Background, ImageDef, isActiveRow, Highlight);
    // A condition or handler may force the highlight by its colour.
    if (Background == clHighlight)
        Highlight = true;
    if (Look->SkipCellHighlight())
        Highlight = false;

    TColor Brush = Background;
    const TDataSet* DS = GridDataSet();
    const bool Untouched = Background == Column->Color();
    if (Look->DrawColoredRow() && !Highlight && Untouched && DS && DS->RecNo() % 2 == 0)
        Brush = FColorOddRow;
    if (isActiveRow && !Highlight && FColorActiveRow != clNone && Untouched)
        Brush = FColorActiveRow;
    if (isHotTrackRow && FColorHotTrackRow != clNone)
        Brush = FColorHotTrackRow;
    if (IsFiltered()) {
        if (C->Font()->Color() == OriginalFontColor && !Highlight && FFontColorFiltered != clNone)
            C->Font()->SetColor(FFontColorFiltered);
    }
    else if (!FFilteredFieldNames.isEmpty())
        SetFilteredFieldNames(QString());

    if (Highlight)
        DrawCellHighlight(Rect, State, Col(), Row());
    else {
        C->Brush()->SetColor(Brush);
        C->Brush()->SetStyle(bsSolid);
        if (OnDrawCellBackground)
            OnDrawCellBackground(this, Col(), Row(), Rect, State);
        else
            C->FillRect(Rect);
    }
    C->Brush()->SetStyle(bsClear);
    DefaultDrawColumnCell(Rect, DataCol, Column, State);
    C->Brush()->SetStyle(bsSolid);
    TDBGrid::DrawColumnCell(Rect, DataCol, Column, State);
    if (OnDrawColumnCellEnd)
        OnDrawColumnCellEnd(this, Rect, DataCol, Column, State);
}
