// Painting of the data grid: the indicator column, the titles and the data cells. A data cell is painted by
// letting the link's ActiveRecord point at its row for the moment, so the dataset's cursor never moves.
#include "platform/dbctrls/DBGrids.h"

namespace {

// Lets the fields read Row of the link's window until it goes out of scope, even when painting fails.
class TActiveRecordScope {
public:
    // Saves the link's ActiveRecord before pointing it at Row, so the destructor restores exactly
    // the row painting found, even when reading a field throws.
    TActiveRecordScope(TGridDataLink* Link, int Row) : FLink(Link), FOld(Link->ActiveRecord())
    {
        FLink->SetActiveRecord(Row);
    }
    ~TActiveRecordScope() { FLink->SetActiveRecord(FOld); }
    TActiveRecordScope(const TActiveRecordScope&) = delete;
    TActiveRecordScope& operator=(const TActiveRecordScope&) = delete;

private:
    TGridDataLink* FLink;
    int FOld;
};

// The marks DrawIndicator can pick for a row; inNone draws nothing and leaves only the background.
enum TIndicator { inNone, inArrow, inEdit, inInsert, inMultiDot, inMultiArrow };

} // namespace

// DX applies only to left-aligned text. Right-aligned text ends 3 pixels before the right edge.
// Centred text starts at the middle minus half its width: a 100-wide rect at Left 10 with 40-pixel
// text starts at 10 + 50 - 20 = 40. TextRect clips the result to ARect.
void TCustomDBGrid::WriteText(const TRect& ARect, int DX, int DY, const QString& Text, TAlignment Alignment)
{
    TCanvas* C = Canvas();
    int Left = ARect.Left + DX;
    if (Alignment == taRightJustify)
        Left = ARect.Right - C->TextWidth(Text) - 3;
    else if (Alignment == taCenter)
        Left = ARect.Left + ARect.Width() / 2 - C->TextWidth(Text) / 2;
    C->TextRect(ARect, Left, ARect.Top + DY, Text);
}

// Answers for whichever record the link's ActiveRecord points at, so inside a TActiveRecordScope
// it answers for the row being painted.
bool TCustomDBGrid::IsMultiSelectRow() const
{
    return (FOptions & dgMultiSelect) && FBookmarks->CurrentRowSelected();
}

// A picked row is always highlighted. Otherwise only the selected cell is, and only when the grid
// has focus or dgAlwaysShowSelection is set; while updates are locked, this holds only in
// row-select mode.
bool TCustomDBGrid::HighlightCell(int, int, const QString&, TGridDrawState AState)
{
    if (IsMultiSelectRow())
        return true;
    return (AState & gdSelected) && ((FOptions & dgAlwaysShowSelection) || IsActiveControl())
        && (FUpdateLock == 0 || (FOptions & dgRowSelect));
}

// The mark of a row: an arrow at the current record (a dot with it when the record is picked), an I-beam while
// it is edited, a star while it is inserted, a dot at any other picked record.
void TCustomDBGrid::DrawIndicator(const TRect& ARect, int Row)
{
    TDataSet* DS = FDataLink->DataSet();
    // CurrentRowSelected looks at the link's active record, so ActiveRecord is pointed at Row just
    // long enough to read whether that row is picked.
    bool Multi = false;
    if (FOptions & dgMultiSelect) {
        TActiveRecordScope Scope(FDataLink.get(), Row);
        Multi = FBookmarks->CurrentRowSelected();
    }
    // Checked after the scope has put ActiveRecord back, so it compares Row with the real current
    // record.
    const bool Current = Row == FDataLink->ActiveRecord();
    TIndicator Mark = inNone;
    // The edit and insert marks apply only to the current row and take precedence over the picked
    // dot.
    if (Current && DS && DS->State() == dsEdit)
        Mark = inEdit;
    else if (Current && DS && DS->State() == dsInsert)
        Mark = inInsert;
    else if (Current)
        Mark = Multi ? inMultiArrow : inArrow;
    else if (Multi)
        Mark = inMultiDot;
    if (Mark == inNone)
        return;
    TCanvas* C = Canvas();
    C->Pen()->SetColor(clWindowText);
    C->Pen()->SetStyle(psSolid);
    C->Pen()->SetWidth(1);
    C->Brush()->SetColor(clWindowText);
    C->Brush()->SetStyle(bsSolid);
    const int CY = (ARect.Top + ARect.Bottom) / 2;
    // Centres the 5-pixel-wide mark in the last IndicatorWidth pixels of the cell: with
    // IndicatorWidth 11 and Right 11, Left = 0 + 3 = 3.
    const int Left = ARect.Right - IndicatorWidth + (IndicatorWidth - 5) / 2;
    switch (Mark) {
    case inArrow:
    case inMultiArrow:
        // A right-pointing triangle reaching 4 pixels above and below the middle line.
        C->Polygon({{Left, CY - 4}, {Left + 4, CY}, {Left, CY + 4}});
        if (Mark == inMultiArrow)
            C->FillRect(Rect(Left - 3, CY - 1, Left - 1, CY + 1));
        break;
    case inMultiDot: C->Ellipse(Left, CY - 2, Left + 5, CY + 3); break;
    case inEdit:
        // The I-beam is a one-pixel stem with a two-pixel serif on each side at both ends.
        C->FillRect(Rect(Left + 2, CY - 4, Left + 3, CY + 5));
        C->FillRect(Rect(Left, CY - 5, Left + 2, CY - 4));
        C->FillRect(Rect(Left + 3, CY - 5, Left + 5, CY - 4));
        C->FillRect(Rect(Left, CY + 5, Left + 2, CY + 6));
        C->FillRect(Rect(Left + 3, CY + 5, Left + 5, CY + 6));
        break;
    case inInsert:
        // The star is a vertical bar crossed by two diagonal lines.
        C->FillRect(Rect(Left + 2, CY - 3, Left + 3, CY + 4));
        C->MoveTo(Left - 1, CY - 2);
        C->LineTo(Left + 6, CY + 3);
        C->MoveTo(Left - 1, CY + 2);
        C->LineTo(Left + 6, CY - 3);
        break;
    default: break;
    }
}

void TCustomDBGrid::DrawTitleCell(const TRect& ARect, int ACol, int ARow, TColumn* Column, TGridDrawState AState)
{
    DrawCellBackground(ARect, Column->Title()->Color(), AState, ACol, ARow);
    TCanvas* C = Canvas();
    C->SetFont(Column->Title()->Font());
    C->Brush()->SetStyle(bsClear);
    TRect T = ARect;
    // A pressed title shifts its caption one pixel right and down.
    if (AState & gdPressed)
        OffsetRect(T, 1, 1);
    WriteText(T, 2, 2, Column->Title()->Caption(), Column->Title()->Alignment());
    C->Brush()->SetStyle(bsSolid);
}

void TCustomDBGrid::DrawDataRowCell(const TRect& ARect, int DataCol, int DataRow, TColumn* Column,
                                    TGridDrawState AState)
{
    TCanvas* C = Canvas();
    // Fixed cells keep the font and brush the caller set; only ordinary cells take the column's
    // font and colour.
    if (!(AState & gdFixed)) {
        C->SetFont(Column->Font());
        C->Brush()->SetColor(Column->Color());
    }
    C->Brush()->SetStyle(bsSolid);
    // Rows past the buffered records have no record to read and are only filled.
    if (!FDataLink->Active() || DataRow >= FDataLink->RecordCount()) {
        // Nothing to read: a closed or emptied dataset leaves blank rows.
        C->FillRect(ARect);
        return;
    }
    {
        // Points the link at DataRow so the column's field reads that row's record until the block
        // ends.
        TActiveRecordScope Scope(FDataLink.get(), DataRow);
        TField* F = Column->Field();
        const QString Value = F ? F->DisplayText() : QString();
        if (HighlightCell(DataCol, DataRow, Value, AState)) {
            C->Brush()->SetColor(clHighlight);
            C->Font()->SetColor(clHighlightText);
        }
        if (!EnabledWithParents())
            C->Font()->SetColor(clGrayText);
        // The default text is written first, and the event handlers below may paint over it.
        if (FDefaultDrawing)
            WriteText(ARect, 2, 2, Value, Column->Alignment());
        // OnDrawDataCell runs only while the columns are in their default state; OnDrawColumnCell
        // runs for every cell drawn here.
        if (FColumns->State() == csDefault)
            DrawDataCell(ARect, F, AState);
        DrawColumnCell(ARect, DataCol, Column, AState);
    }
    // The focus rectangle marks a single selected cell, so it is skipped in row-select mode and
    // while updates are locked.
    if (FDefaultDrawing && (AState & gdSelected) && ((FOptions & dgAlwaysShowSelection) || IsActiveControl())
        && !(FOptions & dgRowSelect) && FUpdateLock == 0)
        C->DrawFocusRect(ARect);
}

void TCustomDBGrid::DrawCell(int ACol, int ARow, const TRect& ARect, TGridDrawState AState)
{
    TCanvas* C = Canvas();
    // While the component is loading, cells get only the background colour.
    if (ComponentState() & csLoading) {
        C->Brush()->SetColor(Color());
        C->FillRect(ARect);
        return;
    }
    // Raw grid coordinates become data coordinates: with one title row and the indicator column,
    // raw cell (1,1) is data column 0, data row 0.
    const int DataRow = ARow - FTitleOffset;
    const int DataCol = ACol - FIndicatorOffset;
    // Fixed cells of the classic look get a raised frame inside their lines.
    const bool Framed = (AState & gdFixed) && (FOptions & (dgRowLines | dgColLines)) == (dgRowLines | dgColLines)
        && DrawingStyle() == gdsClassic && !(AState & gdPressed);
    TRect R = ARect;
    // The frame takes the outer pixel, so the contents are painted one pixel further in.
    if (Framed)
        InflateRect(R, -1, -1);
    // A negative DataCol is the indicator column; an index past the last column is empty space on
    // the right.
    if (DataCol < 0 || DataCol >= FColumns->Count()) {
        DrawCellBackground(R, (AState & gdFixed) ? FixedColor() : Color(), AState, ACol, ARow);
        // The indicator is drawn only on rows that hold a record.
        if (DataCol < 0 && DataRow >= 0 && FDataLink->Active() && DataRow < FDataLink->RecordCount())
            DrawIndicator(R, DataRow);
    }
    else {
        TColumn* Column = FColumns->Items(DataCol);
        // A column that is not showing gets no paint.
        if (!Column->Showing())
            return;
        if (DataRow < 0)
            DrawTitleCell(R, ACol, ARow, Column, AState);
        else
            DrawDataRowCell(R, DataCol, DataRow, Column, AState);
    }
    if (Framed) {
        // The edges are drawn on the full ARect after the contents, so the contents cannot cover
        // them.
        C->DrawEdge(ARect, BDR_RAISEDINNER, BF_BOTTOMRIGHT);
        C->DrawEdge(ARect, BDR_RAISEDINNER, BF_TOPLEFT);
    }
}

void TCustomDBGrid::DrawColumnCell(const TRect& Rect, int DataCol, TColumn* Column, TGridDrawState State)
{
    if (OnDrawColumnCell)
        OnDrawColumnCell(this, Rect, DataCol, Column, State);
}

void TCustomDBGrid::DrawDataCell(const TRect& Rect, TField* Field, TGridDrawState State)
{
    if (OnDrawDataCell)
        OnDrawDataCell(this, Rect, Field, State);
}

void TCustomDBGrid::DefaultDrawColumnCell(const TRect& Rect, int, TColumn* Column, TGridDrawState)
{
    // A null Column or field draws empty, left-aligned text.
    TField* F = Column ? Column->Field() : nullptr;
    WriteText(Rect, 2, 2, F ? F->DisplayText() : QString(), Column ? Column->Alignment() : taLeftJustify);
}

void TCustomDBGrid::DefaultDrawDataCell(const TRect& Rect, TField* Field, TGridDrawState)
{
    WriteText(Rect, 2, 2, Field ? Field->DisplayText() : QString(), Field ? Field->Alignment() : taLeftJustify);
}
