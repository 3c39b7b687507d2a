// The grid's paint and the footer strip under the cells: per column its text mask with the aggregates put in,
// aligned and styled by the field's footer parameters; a text too wide for its cell runs on over neighbours that
// have nothing of their own; a simple text over the whole strip.
#include "grid/vDBGrid.h"

#include "base/vpictool.h"

void TvDBGrid::Paint()
{
    FCellParamsError = nullptr;
    TDBGrid::Paint();
    // The cell under the in-place editor takes the grid's colour again, so nothing shows around the editor.
    if (EditorMode() && Col() < ColCount() && Row() < RowCount())
        DrawCellBackground(CellRect(Col(), Row()), Color(), 0, Col(), Row());
    DrawFooter();
    ReportCellParamsError();
}

// The failure of a cell handler is told after the paint, and a failure with the same message only once: a handler
// that fails on every paint must not bring a message with every repaint.
void TvDBGrid::ReportCellParamsError()
{
    const std::exception_ptr Error = std::exchange(FCellParamsError, nullptr);
    if (!Error)
        return;
    QString Message;
    try {
        std::rethrow_exception(Error);
    } catch (const std::exception& E) {
        Message = QString::fromUtf8(E.what());
    } catch (...) {
    }
    if (Message == FCellParamsErrorTold && !Message.isEmpty())
        return;
    FCellParamsErrorTold = Message;
    std::rethrow_exception(Error);
}

void TvDBGrid::DrawFooter()
{
    if (!Visible() || !FFooterRow->FooterVisible())
        return;
    TFooterRow* Footer = FFooterRow.get();
    TCanvas* C = Canvas();
    const TRect R = Footer->FooterRect();
    C->Brush()->SetStyle(bsSolid);
    C->Brush()->SetColor(Color());
    C->FillRect(R);
    bool DefaultDrawing = true;
    QString Simple = Footer->SimpleText();
    if (OnDrawFooterRow)
        OnDrawFooterRow(this, R, Simple, DefaultDrawing);
    if (!DefaultDrawing)
        return;
    TColor LineColor = Footer->CellLinesColor();
    if (LineColor == clNone)
        LineColor = DrawingStyle() != gdsClassic ? static_cast<TColor>(0xF0F0F0) : static_cast<TColor>(0xC0C0C0);
    const TColor BackColor = Footer->Color() == clNone ? Color() : Footer->Color();
    DrawFooterBackgrounds(BackColor, LineColor);
    DrawFooterTexts(BackColor);
    if (!Simple.isEmpty())
        DrawFooterSimpleText(R, Simple);
}

void TvDBGrid::DrawFooterBackgrounds(TColor BackColor, TColor LineColor)
{
    TCanvas* C = Canvas();
    for (int ACol = 0; ACol < ColCount(); ++ACol) {
        const TRect Cell = FFooterRow->FooterCellRect(ACol);
        if (Cell.Right - Cell.Left < 3)
            continue;
        if (ACol == IndicatorColIndex()) {
            TRect Inner = Cell;
            InflateRect(Inner, -1, -1);
            DrawCellBackground(Inner, FixedColor(), gdFixed, ACol, -2);
        }
        else {
            C->Brush()->SetStyle(bsSolid);
            C->Brush()->SetColor(BackColor);
            C->FillRect(Cell);
        }
        if (FFooterRow->ShowCellLines())
            DrawFrame(C, Cell, LineColor);
    }
}

// The footer text of grid column ACol, with its font and alignment; false when the column has none to draw.
bool TvDBGrid::FooterCellText(int ACol, const TRect& Cell, QString& Text, TAlignment& Align, TField*& Field)
{
    TCanvas* C = Canvas();
    TFooterRow* Footer = FFooterRow.get();
    C->SetFont(Footer->Font());
    Field = nullptr;
    const int DataCol = RawToDataColumn(ACol);
    if (ACol == IndicatorColIndex()) {
        if (Footer->ParentFont())
            C->SetFont(FFixedColText->Font());
        Align = FFixedColText->TextAlign();
        Text = Footer->FixedColText();
    }
    else if (DataCol >= 0 && DataCol < Columns()->Count()) {
        TColumn* Column = Columns()->Items(DataCol);
        Field = Column->Field();
        if (Footer->ParentFont())
            C->SetFont(Column->Font());
        Align = Column->Alignment();
        Text = Field ? Footer->GetFooterText(Field) : QString();
    }
    else
        return false;
    if (Footer->BoldText())
        C->Font()->SetStyle(C->Font()->Style() | fsBold);
    if (Field)
        TFooterRow::UseFooterParams(Footer->GetFooterParams(Field), Align, C->Font());
    bool DefaultDrawing = true;
    if (OnDrawFooterCell)
        OnDrawFooterCell(this, Cell, DataCol, Field, Text, DefaultDrawing);
    return DefaultDrawing && !Text.isEmpty();
}

void TvDBGrid::DrawFooterTexts(TColor BackColor)
{
    TCanvas* C = Canvas();
    TFooterRow* Footer = FFooterRow.get();
    const TRect Strip = Footer->FooterRect();
    int LastRight = 0;
    for (int ACol = 0; ACol < ColCount(); ++ACol) {
        TRect Cell = Footer->FooterCellRect(ACol);
        if (Cell.Right - Cell.Left < 3)
            continue;
        if (ACol == IndicatorColIndex())
            LastRight = Cell.Right + 3;
        QString Text;
        TAlignment Align = taLeftJustify;
        TField* Field = nullptr;
        if (!FooterCellText(ACol, Cell, Text, Align, Field))
            continue;
        Cell.Left += 3;
        Cell.Right -= 3;
        ++Cell.Top;
        --Cell.Bottom;
        C->Brush()->SetStyle(bsClear);
        const int LineHeight = CanvasTextHeight(QStringLiteral("Wg"));
        if (Cell.Bottom - Cell.Top >= 2 * LineHeight) {
            Text.replace(u'|', QStringLiteral("\r\n"));
            DrawTextInRect(Cell, Text, DrawTextFlags(Align, taVerticalCenter, false), taVerticalCenter,
                           QStringLiteral("###"));
            LastRight = Cell.Right + 3;
            continue;
        }
        const int Width = CanvasTextWidth(Text);
        if (ACol > IndicatorColIndex() && Width > Cell.Right - Cell.Left) {
            if (Align != taRightJustify) {
                // Runs on over the following columns that show nothing of their own.
                int Right = Cell.Right;
                for (int Next = ACol + 1; Next < ColCount(); ++Next) {
                    const int DataCol = RawToDataColumn(Next);
                    const TField* F = DataCol < Columns()->Count() ? Columns()->Items(DataCol)->Field() : nullptr;
                    if (F && Footer->IsFooterDefined(F))
                        break;
                    Right = std::max(Right, Footer->FooterCellRect(Next).Right - 3);
                }
                Cell.Right = std::min({Right, Cell.Left + Width + 2, Strip.Right});
            }
            else if (Cell.Left - LastRight > 3)
                Cell.Left = std::max(LastRight, Cell.Right - Width - 2);
            if (Footer->ShowCellLines()) {
                C->Brush()->SetStyle(bsSolid);
                C->Brush()->SetColor(BackColor);
                C->FillRect(Cell);
                C->Brush()->SetStyle(bsClear);
            }
        }
        DrawTextInRect(Cell, Text, DrawTextFlags(Align, taVerticalCenter, true) | DT_END_ELLIPSIS, taVerticalCenter,
                       QString());
        LastRight = Cell.Right + 3;
    }
    C->Brush()->SetStyle(bsSolid);
}

void TvDBGrid::DrawFooterSimpleText(const TRect& Strip, const QString& Text)
{
    TCanvas* C = Canvas();
    TFooterRow* Footer = FFooterRow.get();
    TRect R = Strip;
    if (IndicatorColIndex() >= 0)
        R.Left = Footer->FooterCellRect(IndicatorColIndex()).Right;
    const TRect Last = Footer->FooterCellRect(ColCount() - 1);
    R.Right = std::min(Last.Right, Strip.Right);
    InflateRect(R, -2, -1);
    C->SetFont(Footer->Font());
    if (Footer->BoldText())
        C->Font()->SetStyle(C->Font()->Style() | fsBold);
    C->Brush()->SetStyle(bsClear);
    DrawTextInRect(R, Text, DrawTextFlags(Footer->SimpleTextAlign(), taVerticalCenter, true) | DT_END_ELLIPSIS,
                   taVerticalCenter, QString());
    C->Brush()->SetStyle(bsSolid);
}
