// Cell painting: the frame of every fixed cell (background, lines, the end event), the indicator cells with their
// text, check box and glyph, and the data cells: colours of rows, links, read-only and filtered text, the
// highlight, the cell parameters of conditions and handlers, the content, the focus frame and the lines. The
// content of title cells and the presentations of data cells have files of their own.
#include "grid/vDBGrid_State.h"

#include "base/vpictool.h"
#include "base/vtool.h"
#include "controls/vdbtool.h"
#include "grid/CellPresenters.h"
#include "grid/vDBGrid_CellCond.h"

namespace {

// Sets the pen to the given colour and style at width 1, then draws from (X1,Y1) to (X2,Y2); the
// pen stays changed, so every caller here holds a TCanvasState that restores it.
void Line(TCanvas* C, TColor Color, TPenStyle Style, int X1, int Y1, int X2, int Y2)
{
    C->Pen()->SetColor(Color);
    C->Pen()->SetStyle(Style);
    C->Pen()->SetWidth(1);
    C->MoveTo(X1, Y1);
    C->LineTo(X2, Y2);
}

} // namespace

// ---- small routines

int TvDBGrid::DrawTextFlags(TAlignment Alignment, TVerticalAlignment VerticalAlignment, bool SingleLine)
{
    return TCellPaintContext::DrawTextFlags(Alignment, VerticalAlignment, SingleLine);
}

bool TvDBGrid::DrawTextInRect(TRect R, const QString& Text, int Flags, TVerticalAlignment VerticalAlignment,
                              const QString& AlternativeText)
{
    // The context comes from PaintContext on each call, so it carries the grid-wide settings and
    // canvas but no cell rectangle, row, column or field.
    return FState->PaintContext().DrawTextInRect(R, Text, Flags, VerticalAlignment, AlternativeText);
}

void TvDBGrid::DrawCellText(const TRect& R, QString Text, bool KeepLineBreaks, TAlignment Alignment)
{
    FState->PaintContext().DrawCellText(R, std::move(Text), KeepLineBreaks, Alignment);
}

void TvDBGrid::DrawColumnText(const TColumn* Column, const TRect& R, const QString& Text, bool KeepLineBreaks)
{
    // Without a column the text is left-aligned.
    DrawCellText(R, Text, KeepLineBreaks, Column ? Column->Alignment() : taLeftJustify);
}

TCellPaintContext TvDBGrid::TState::PaintContext() const
{
    // Only settings shared by every cell are copied; DrawCell and DrawColumnCell fill the per-cell
    // fields such as Rect, Row, State, Column, Field and Highlight.
    TCellPaintContext Cell;
    Cell.Canvas = FGrid.Canvas();
    Cell.RowLines = FRowLines;
    Cell.RowFixHeight = FRowFixHeight;
    Cell.RowVerticalAlign = FRowVerticalAlign;
    Cell.ScaleRatio = FScaleRatio;
    Cell.CustomGlyphs = FCustomGlyphs;
    Cell.GlyphLookStyle = FGlyphLookStyle;
    // Glyphs are recoloured only while multiselect is off.
    Cell.RecolourGlyphs = !(FGrid.Options() & dgMultiSelect);
    Cell.LinkFontColor = FFontColorLink;
    Cell.Measurer = FTextMeasurer.get();
    Cell.RightToLeft = FGrid.UseRightToLeftAlignment();
    return Cell;
}

void TvDBGrid::AdjustRectForHiddenColumns(TRect& R, int ACol) const
{
    // The indicator column, any column before it and every cell drawn with column lines are left
    // as they are. Example: column 3 followed by hidden columns 4 and 5 (width -1) loses 2 pixels
    // on the right; the loop stops at the first column with a non-negative width.
    if (ACol <= IndicatorColIndex() || (Options() & dgColLines))
        return;
    // A hidden column keeps a width of -1, which shifts the next cells by a pixel each without column lines.
    for (int C = ACol + 1; C < ColCount() && ColWidths(C) < 0; ++C)
        --R.Right;
}

void TvDBGrid::AdjustRectForGridLines(TRect& R) const
{
    // Without column lines the right edge moves in a pixel, and without row lines the bottom edge
    // does; the lines and end events then use this smaller rectangle.
    if (!(Options() & dgColLines))
        --R.Right;
    if (!(Options() & dgRowLines))
        --R.Bottom;
}

void TvDBGrid::DrawCellRectangle(TRect R)
{
    // In right-to-left layout the rectangle is shifted one pixel left before it is drawn.
    if (UseRightToLeftAlignment()) {
        --R.Left;
        --R.Right;
    }
    Canvas()->Rectangle(R);
}

void TvDBGrid::DrawBMPInCell(const TRect& Rect, const TBitmap* Bmp)
{
    DrawBitmap(Canvas(), Rect, Bmp);
}

void TvDBGrid::DrawFixedCellLines(const TRect& R, TGridDrawState State, bool InGroup)
{
    TCanvas* C = Canvas();
    const TOptionsAppearance* A = FState->FOptionsEx2->Appearance();
    const bool Both = (Options() & (dgColLines | dgRowLines)) == (dgColLines | dgRowLines);
    // The raised edge is drawn only in the classic style, with both kinds of lines, no title line
    // colours set and the cell not pressed.
    if (Ctl3D() && Both && A->TitleRowLineColor() == clNone && A->TitleColLineColor() == clNone
        && DrawingStyle() == gdsClassic && !(State & gdPressed)) {
        C->DrawEdge(R, BDR_RAISEDINNER, BF_BOTTOMRIGHT);
        C->DrawEdge(R, BDR_RAISEDINNER, BF_TOPLEFT);
    }
    const TCanvasState Recall(C, cpPen);
    if ((Options() & dgRowLines) && A->TitleRowLineColor() != clNone)
        Line(C, A->TitleRowLineColor(), A->TitleRowLineStyle(), R.Left, R.Bottom, R.Right, R.Bottom);
    if ((Options() & dgColLines) && A->TitleColLineColor() != clNone) {
        // A column line inside a group takes the in-group colour when one is set, else the title
        // column colour.
        const TColor Color = InGroup && A->TitleColInGroupLineColor() != clNone ? A->TitleColInGroupLineColor()
                                                                                 : A->TitleColLineColor();
        Line(C, Color, A->TitleColLineStyle(), R.Right, R.Top, R.Right, R.Bottom);
    }
}

void TvDBGrid::DrawDataCellLines(const TRect& R, int DataCol)
{
    TCanvas* C = Canvas();
    const TOptionsAppearance* A = FState->FOptionsEx2->Appearance();
    // A data column among the fixed columns is frozen, and its lines follow the title settings.
    const bool Frozen = DataToRawColumn(DataCol) < FixedCols();
    const TCanvasState Recall(C, cpPen);
    if ((Options() & dgRowLines) && A->DataRowLineColor() != clNone) {
        // The outer test still needs a data row line colour, so clNone there leaves frozen columns
        // without a row line even when they draw as titles.
        const bool AsTitle = Frozen && A->DataRowInFixedColsAsTitle();
        const TColor Color = AsTitle ? A->TitleRowLineColor() : A->DataRowLineColor();
        if (Color != clNone)
            Line(C, Color, AsTitle ? A->TitleRowLineStyle() : A->DataRowLineStyle(), R.Left, R.Bottom, R.Right,
                 R.Bottom);
    }
    if ((Options() & dgColLines) && A->DataColLineColor() != clNone) {
        // A frozen column always takes the title column colour and style; clNone there leaves the
        // line out.
        const TColor Color = Frozen ? A->TitleColLineColor() : A->DataColLineColor();
        if (Color != clNone)
            Line(C, Color, Frozen ? A->TitleColLineStyle() : A->DataColLineStyle(), R.Right, R.Top, R.Right,
                 R.Bottom);
    }
}

// ---- every cell

void TvDBGrid::DrawCell(int ACol, int ARow, const TRect& ARect, TGridDrawState AState)
{
    // While ExUpdateLock is set no cell is painted.
    if (FState->ExUpdateLock)
        return;
    TCellPaintContext Cell = FState->PaintContext();
    Cell.Rect = ARect;
    Cell.Row = ARow;
    Cell.State = AState;
    if (IsActive()) {
        // Data records start below the title row: with TitleRowIndex 0, grid row 1 is record 0, so
        // the row is active when ActiveRecord equals ARow - 1 - TitleRowIndex.
        Cell.ActiveRow = DataLink()->ActiveRecord() == ARow - 1 - TitleRowIndex();
        Cell.HotTrackRow = FState->FHotTrack.IsHotRow(ARow);
    }
    // The class library draws a data cell and calls DrawColumnCell, which takes the cell from here.
    const TCellPaintScope InPaint(FState->FCellInPaint, &Cell);
    const bool DataColumn = ACol > IndicatorColIndex();
    // Data cells go to the base grid, which ends in DrawColumnCell; the rest of this method paints
    // fixed cells: titles, the indicator and the corner.
    if (ARow > TitleRowIndex() && DataColumn) {
        TDBGrid::DrawCell(ACol, ARow, ARect, AState);
        return;
    }
    const int DataCol = RawToDataColumn(ACol);
    // Column stays null for the indicator column and for a raw column past the column list.
    TColumn* Column = DataColumn && DataCol < Columns()->Count() ? Columns()->Items(DataCol) : nullptr;
    // A column that is not showing is left unpainted.
    if (Column && !Column->Showing())
        return;
    // Title cells take their column's title colour; the indicator and corner take FixedColor.
    const TColor Background = Column ? Column->Title()->Color() : FixedColor();
    TRect R = ARect;
    AdjustRectForHiddenColumns(R, ACol);
    TRect Outer = R;
    // Only the indicator column of a data row counts; the corner cell in the title row does not.
    const bool Indicator = ACol == IndicatorColIndex() && ARow > TitleRowIndex();
    // The class library fills the whole cell first; the ring the frame leaves keeps that fill.
    TDBGrid::DrawCellBackground(R, Background, AState, ACol, ARow);
    // With any grid lines the area shrinks a pixel on every side; with none, the indicator cell
    // still drops a pixel from the top.
    if (Options() & (dgColLines | dgRowLines))
        InflateRect(R, -1, -1);
    else if (Indicator)
        ++R.Top;
    if (!(Options() & dgColLines))
        ++R.Left;
    // The hot-track flag is added before the background, content and end event so that all of them
    // see it.
    if (IsHotTrackCoord(this, ACol, ARow))
        AState |= gdHotTrack;
    TRect Back = R;
    const bool DataTitle = Column && ARow == TitleRowIndex();
    // The background of a data title starts below SumHeight while the content still gets all of R;
    // R.Top 1 and SumHeight 18 start the fill at 19.
    if (DataTitle && FState->FTitleLineText->SumHeight > 0)
        Back.Top += FState->FTitleLineText->SumHeight;
    DrawCellBackground(Back, Background, AState, ACol, ARow);
    bool InGroup = false;
    // DrawTitleCellContent may set InGroup, which picks the in-group column line colour in
    // DrawFixedCellLines.
    if (ARow == TitleRowIndex())
        DrawTitleCellContent(R, Outer, ACol, Column, AState, InGroup);
    else if (Indicator && IsActive()) {
        // Cell.State is refreshed because AState may have gained gdHotTrack above.
        Cell.State = AState;
        DrawIndicatorCell(Cell, R);
    }
    if (DataTitle)
        Outer.Top += FState->FTitleLineText->SumHeight;
    // Lines and the end event use the outer rectangle, which never took the one-pixel inset.
    AdjustRectForGridLines(Outer);
    Canvas()->Brush()->SetColor(Background);
    DrawFixedCellLines(Outer, AState, InGroup);
    if (OnDrawTitleCellEnd)
        OnDrawTitleCellEnd(this, ACol, ARow, Outer, AState);
}

void TvDBGrid::DrawCellBackground(const TRect& ARect, TColor AColor, TGridDrawState AState, int ACol, int ARow)
{
    // A handler replaces the default fill; the base fill does not run as well.
    if (OnDrawCellBackground)
        OnDrawCellBackground(this, ACol, ARow, ARect, AState);
    else
        TDBGrid::DrawCellBackground(ARect, AColor, AState, ACol, ARow);
}

// ---- the indicator cell of a data row

void TvDBGrid::DrawIndicatorCell(const TCellPaintContext& Cell, const TRect& R)
{
    TCanvas* C = Canvas();
    const TFixedColText* Fixed = FState->FFixedColText.get();
    // Turns the grid row into a record index on the data link, as DrawCell does for the active
    // row.
    const int DataRow = Cell.Row - 1 - TitleRowIndex();
    TDataSet* DS = GridDataSet();
    // Custom text and check box are drawn only when the grid has records.
    if (Fixed->HasCustomContent() && !IsEmpty()) {
        const int OldActive = DataLink()->ActiveRecord();
        // TBack puts the data link's active record back when this block ends, also when a tag
        // expansion or handler throws, since the text and check below read the record made active
        // further down.
        struct TBack {
            TGridDataLink* L;
            int Row;
            ~TBack() { L->SetActiveRecord(Row); }
        } Back {DataLink(), OldActive};
        TRect T = R;
        InflateRect(T, -1, -1);
        // A pressed cell shifts its content a pixel right.
        if (Cell.State & gdPressed)
            ++T.Left;
        // The first 11 pixels stay free for the record indicator, the same width it takes further
        // down.
        if (Fixed->ShowIndicator())
            T.Left += 11;
        DataLink()->SetActiveRecord(DataRow);
        QString Text = Fixed->TextMask();
        if (Text.contains(QStringLiteral("<<#>>")))
            Text.replace(QStringLiteral("<<#>>"), DS->RecNo() > 0 ? QString::number(DS->RecNo()) : QString());
        Text = ExpandFieldTags(Text, DS, QStringLiteral("<<"), QStringLiteral(">>"), QString(), false, FieldValueMask());
        C->SetFont(Fixed->ParentFont() ? Font() : Fixed->Font());
        // Checked starts from the selection of the row now made active; the handler may change the
        // font, the text and Checked.
        bool Checked = IsRowSelected(true, 0);
        if (OnGetFixedColState)
            OnGetFixedColState(this, Cell.ActiveRow, C->Font(), Text, Checked);
        if (Fixed->ShowCheckbox()) {
            const int Index = GlobalGlyphs.CheckIndex(Checked);
            const TBitmap* Glyph = GlobalGlyphs.BmpFromIndex(Index, FState->FScaleRatio, FState->FCustomGlyphs);
            // The box is drawn only if it fits; with a text mask it gets just its width and the
            // text starts 3 pixels after it, without one it gets the whole remaining area.
            if (Glyph && Glyph->Width() <= T.Right - T.Left + 1) {
                if (!Fixed->TextMask().isEmpty())
                    T.Right = T.Left + Glyph->Width();
                Cell.DrawGlyph(T, Index);
                T.Left = T.Right + 3;
                T.Right = R.Right;
            }
        }
        // Text is drawn only when more than 2 pixels of width remain.
        if (!Fixed->TextMask().isEmpty() && T.Right - T.Left > 2) {
            T.Right = R.Right - 1;
            // One line is used when rows hold a single line or when the text fits the width.
            const bool SingleLine = FState->FRowLines == 1 || CanvasTextWidth(Text) < T.Right - T.Left;
            C->Brush()->SetStyle(bsClear);
            const int Flags = DrawTextFlags(Fixed->TextAlign(), FState->FRowVerticalAlign, SingleLine);
            Cell.DrawTextInRect(T, Text, Flags, taAlignTop, QString());
            C->Brush()->SetStyle(bsSolid);
        }
    }
    if (!Fixed->ShowIndicator())
        return;
    TRect T = R;
    if (Fixed->HasCustomContent())
        T.Right = T.Left + 11;
    // The glyph shows read-only when the grid is read-only, editing is off or the dataset cannot
    // modify.
    const bool RO = ReadOnly() || !(Options() & dgEditing) || !DS->CanModify();
    // With a check box the selection shows in the box, so the indicator glyph does not show it.
    const bool Multiselected = !Fixed->ShowCheckbox() && IsRowSelected(false, DataRow);
    const bool Active = DataRow == DataLink()->ActiveRecord();
    const int Glyph = GlobalGlyphs.RecordIndicatorIndex(Active, Multiselected, RO, DS->State());
    // An index of -1 means no glyph for this state.
    if (Glyph != -1)
        Cell.DrawGlyph(T, Glyph);
}

// ---- data cells

bool TvDBGrid::HighlightCell(int DataCol, int DataRow, const QString& Value, TGridDrawState AState)
{
    // With HighlightMultiselect a selected row highlights its cells in addition to what the base
    // grid highlights.
    if (FState->FOptionsEx2->Appearance()->HighlightMultiselect())
        return TDBGrid::HighlightCell(DataCol, DataRow, Value, AState) || IsRowSelected(true, DataRow);
    // Otherwise a cell highlights only when selected, shown while focused or always, and not
    // during an update lock unless whole rows are selected.
    return (AState & gdSelected) && ((Options() & dgAlwaysShowSelection) || IsActiveControl())
        && (UpdateLock() == 0 || (Options() & dgRowSelect));
}

bool TvDBGrid::SelectCell(int ACol, int ARow)
{
    // The frozen data columns never take the selection.
    return ACol >= FixedCols() && TDBGrid::SelectCell(ACol, ARow);
}

void TvDBGrid::GetCellParams(TField* Field, TFont* AFont, TColor& Background, TDataImageDef& DataImageDef,
                             bool ActiveRow, bool Highlight)
{
    // Conditions run first, then OnGetCellParams, then OnGetCellParamsEx; each later step sees and
    // may override the font and background left by the one before.
    FState->FCellParamsCondList->GetFieldCond(Field, AFont, Background, DataImageDef, ActiveRow, Highlight, false);
    if (OnGetCellParams)
        OnGetCellParams(this, Field, AFont, Background, ActiveRow, Highlight);
    if (OnGetCellParamsEx)
        OnGetCellParamsEx(this, Field, AFont, Background, DataImageDef, ActiveRow, Highlight);
}

// The row and text colours of a data cell over what the column, a condition or a handler chose.
void TvDBGrid::TState::DrawDataCellColours(const TCellPaintContext& Cell, TColor Background,
                                           TColor OriginalFontColor)
{
    TCanvas* C = FGrid.Canvas();
    TFont* Font = C->Font();
    const TColumn* Column = Cell.Column;
    const TField* F = Cell.Field;
    const TDataSet* DS = FGrid.GridDataSet();
    const bool Highlight = Cell.Highlight;
    // The alternate colour needs an even RecNo, no highlight and a brush still equal to the column
    // colour; RecNo 4 with that brush takes FColorOddRow, RecNo 5 keeps it.
    const bool ColouredRow = FOptionsEx2->Appearance()->DrawColoredRow() && !Highlight && DS->RecNo() % 2 == 0
        && C->Brush()->Color() == Column->Color();
    // StyleText reports whether the presentation styled the text itself; if so the read-only
    // colour is not applied.
    const bool OwnColour = FGrid.ColumnPresentation(Cell.Column).StyleText(Cell);
    if (!OwnColour && Cell.ActiveRow && FGrid.DataLink()->Editing() && FFontColorReadOnly != clNone
        && (Column->ReadOnly() || (F && F->ReadOnly())))
        Font->SetColor(FFontColorReadOnly);
    if (ColouredRow)
        C->Brush()->SetColor(FColorOddRow);
    // The active-row colour applies only when the background passed in is still the column colour.
    if (Cell.ActiveRow && !Highlight && FColorActiveRow != clNone && Background == Column->Color())
        C->Brush()->SetColor(FColorActiveRow);
    // The hot-track colour is set after the alternate and active-row colours, so it wins over
    // both.
    if (Cell.HotTrackRow)
        C->Brush()->SetColor(FGrid.ColorHotTrackRow());
    if (FGrid.IsFiltered()) {
        // The filtered colour applies only while no condition or handler changed the font colour.
        if (Font->Color() == OriginalFontColor && !Highlight && FFontColorFiltered != clNone)
            Font->SetColor(FFontColorFiltered);
    }
    else if (!FQuery.FilteredFieldNames().isEmpty())
        FGrid.SetFilteredFieldNames(QString());
}

void TvDBGrid::DrawColumnCell(const TRect& Rect, int DataCol, TColumn* Column, TGridDrawState State)
{
    TCanvas* C = Canvas();
    const TOptionsAppearance* Look = FState->FOptionsEx2->Appearance();
    const int RawCol = DataToRawColumn(DataCol);
    TRect R = Rect;
    AdjustRectForHiddenColumns(R, RawCol);
    TColor Background = Column->Color();
    // Frozen data columns take the fixed-cell font and, when set, the fixed-cell colour.
    if (RawCol < FixedCols()) {
        // The base grid drew a frozen cell's raised frame inside its lines; the cell takes the whole place.
        const bool Framed = (State & gdFixed) && (Options() & (dgColLines | dgRowLines)) == (dgColLines | dgRowLines)
            && DrawingStyle() == gdsClassic && !(State & gdPressed);
        // Growing by a pixel each side covers the frame the base grid drew.
        if (Framed)
            InflateRect(R, 1, 1);
        const TOptionsFixedCell* FixedCell = FState->FOptionsEx2->FixedCell();
        C->SetFont(FixedCell->FixedColParentFont() ? Column->Font() : FixedCell->FixedColFont());
        if (FixedCell->FixedColColor() != clNone)
            Background = FixedCell->FixedColColor();
    }
    // The cell the class library is drawing; called otherwise, a cell of no row.
    TCellPaintContext Cell = FState->FCellInPaint ? *FState->FCellInPaint : FState->PaintContext();
    Cell.Rect = R;
    Cell.Column = Column;
    Cell.Field = Column->Field();
    Cell.State = State;
    // The colour before the handlers lets DrawDataCellColours tell whether any of them changed it.
    const TColor OriginalFontColor = C->Font()->Color();
    bool Highlight = HighlightCell(DataCol, 0, QString(), State);
    TDataImageDef ImageDef;
    try {
        GetCellParams(Column->Field(), C->Font(), Background, ImageDef, Cell.ActiveRow, Highlight);
    } catch (...) {
        // A handler that fails on one record costs that cell its own colours only; the paint goes on and the
        // failure is told when it is over.
        if (!FState->FCellParamsError)
            FState->FCellParamsError = std::current_exception();
    }
    // A handler that chooses clHighlight turns the highlight on; SkipCellHighlight then switches
    // it off in every case.
    if (Background == clHighlight)
        Highlight = true;
    if (Look->SkipCellHighlight())
        Highlight = false;
    Cell.Highlight = Highlight;
    Cell.ImageDef = &ImageDef;
    // From here FCellInPaint points at this filled Cell, so the presentations below see its
    // column, field, highlight and image definition.
    const TCellPaintScope InPaint(FState->FCellInPaint, &Cell);
    C->Brush()->SetColor(Background);
    if (IsActive())
        FState->DrawDataCellColours(Cell, Background, OriginalFontColor);
    // The base routine runs with the brush and font set above; the background, content, focus and
    // lines below are drawn after it.
    TDBGrid::DrawColumnCell(R, DataCol, Column, State);

    // The handlers get the cell being drawn, not the grid's current cell.
    if (Highlight) {
        // After the highlight the brush is cleared so the text below does not fill over it.
        DrawCellHighlight(R, State, RawCol, Cell.Row);
        C->Brush()->SetStyle(bsClear);
    }
    else if (OnDrawCellBackground)
        OnDrawCellBackground(this, RawCol, Cell.Row, R, State);
    else {
        C->Brush()->SetStyle(bsSolid);
        C->FillRect(R);
    }

    if (IsActive()) {
        bool DefaultText = true;
        TRect Content = R;
        // The presentation may narrow Content and clear DefaultText when it drew the content
        // itself.
        DrawCellPresentation(R, Content, ImageDef, Column, State, DefaultText);
        if (DefaultText) {
            C->Brush()->SetStyle(bsClear);
            const QString Text = ColumnPresentation(Column).DefaultText(Column->Field());
            // Single-line top-aligned rows use WriteText with 2-pixel offsets; other rows go
            // through DrawColumnText with line breaks not kept.
            if (FState->FRowLines == 1 && FState->FRowVerticalAlign == taAlignTop)
                WriteText(Content, 2, 2, Text, Column->Alignment());
            else
                DrawColumnText(Column, Content, Text, false);
        }
    }
    // The brush is made solid again for the focus frame, the lines and the end handler.
    C->Brush()->SetStyle(bsSolid);

    // With DrawRowFocus every cell of the active row gets a frame; otherwise only the focused
    // selected cell does, and not in row select, design time or with SkipCellHighlight.
    if (Cell.ActiveRow && Look->DrawRowFocus()) {
        if (OnDrawActiveRowFocus)
            OnDrawActiveRowFocus(this, R, DataCol, Column, State);
        else
            DrawFocusFrame(C, R);
    }
    else if (IsActiveControl() && (State & gdSelected) && ((Options() & dgAlwaysShowSelection) || Focused())
             && !(Options() & dgRowSelect) && !(ComponentState() & csDesigning) && !Look->SkipCellHighlight())
        DrawFocusFrame(C, R);

    // Lines are drawn last, over the content, on a rectangle shrunk as DrawCell does; the end
    // handler gets that same rectangle.
    AdjustRectForGridLines(R);
    DrawDataCellLines(R, DataCol);
    if (OnDrawColumnCellEnd)
        OnDrawColumnCellEnd(this, R, DataCol, Column, State);
}
