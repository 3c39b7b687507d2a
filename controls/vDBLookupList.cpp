/*
 * Lookup drop-down list that draws each list field as a column of its own. Also has helpers that
 * compare variant values and read a lookup control's state behind a null guard. GetMaxItemWidth
 * walks the list dataset once and stores a width per field in FColWidth. Paint draws every visible
 * row through PaintRow, which moves the list link's active record to that row and sizes each
 * column from those widths. PaintRow lets GetListItemProps change the cell and then hands the cell
 * to PaintCell. Paint puts the active record back afterwards, so drawing leaves the selection
 * where it was.
 */
#include "controls/vDBLookupList.h"

#include "base/vpictool.h"

#include <QApplication>
#include <QStyle>
#include <algorithm>

namespace {

// Bool counts as a number, so a Boolean compares with 0 or 1 by value.
bool IsNumber(const QVariant& V)
{
    switch (V.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Bool: return true;
    default: return false;
    }
}

} // namespace

bool VarEquals(const QVariant& V1, const QVariant& V2)
{
    // An invalid variant counts as null. Two nulls are equal, and a null never equals a value.
    const bool Null1 = V1.isNull() || !V1.isValid();
    const bool Null2 = V2.isNull() || !V2.isValid();
    if (Null1 || Null2)
        return Null1 && Null2;
    // If either side is numeric, both must convert to double. Int 5 and the string "5.0" are
    // equal; Int 1 and "abc" are not, because "abc" does not convert.
    if (IsNumber(V1) || IsNumber(V2)) {
        bool Ok1 = false, Ok2 = false;
        const double D1 = V1.toDouble(&Ok1);
        const double D2 = V2.toDouble(&Ok2);
        return Ok1 && Ok2 && D1 == D2;
    }
    // All other values compare as exact text, case included.
    return V1.toString() == V2.toString();
}

TField* GetLookupKeyField(const TDBLookupControl* Control)
{
    // Each of these getters answers nullptr or 0 for a missing control instead of calling into it.
    return Control ? Control->ListKeyField() : nullptr;
}

int GetLookupRowCount(const TDBLookupListBox* List)
{
    return List ? List->RowCount() : 0;
}

int GetLookupRecordCount(const TDBLookupListBox* List)
{
    return List ? List->RecordCount() : 0;
}

int GetLookupRecordIndex(const TDBLookupListBox* List)
{
    return List ? List->RecordIndex() : 0;
}

TvPopupDataList::TvPopupDataList(TComponent* AOwner)
    : TPopupDataList(AOwner)
{
}

int TvPopupDataList::GetTextHeight() const
{
    // A positive ItemHeight wins outright. Otherwise the row is the inherited text height plus
    // ItemIncreaseHeight, which is 2 by default.
    if (FItemHeight > 0)
        return FItemHeight;
    return TPopupDataList::GetTextHeight() + FItemIncreaseHeight;
}

// Walks the list dataset with its controls switched off and comes back to the record it started on, also when
// a field's text fails.
int TvPopupDataList::GetMaxItemWidth()
{
    // Without an active link, an open dataset and an active list there is nothing to measure. The
    // answer is then 0, and FColWidth keeps its old values.
    TDataSet* DS = ListLink()->Active() ? ListLink()->DataSet() : nullptr;
    if (!DS || !DS->Active() || !ListActive())
        return 0;
    const std::vector<TField*> Fields = ListFields();
    FColWidth.assign(Fields.size(), 0);
    // The canvas must carry the list's font so that measured widths match painted ones.
    Canvas()->SetFont(Font());
    const TBookmark Mark = DS->GetBookmark();
    DS->DisableControls();
    try {
        // Each width keeps the widest display text over all records, plus ItemIncreaseWidth and 8
        // pixels.
        for (DS->First(); !DS->Eof(); DS->Next())
            for (size_t J = 0; J < Fields.size(); ++J)
                FColWidth[J] = std::max(FColWidth[J],
                                        Canvas()->TextWidth(Fields[J]->DisplayText()) + FItemIncreaseWidth + 8);
    } catch (...) {
        // The position is restored and controls are enabled again before rethrowing, so the
        // dataset stays usable after a field's text fails.
        if (DS->BookmarkValid(Mark))
            DS->GotoBookmark(Mark);
        DS->EnableControls();
        throw;
    }
    if (DS->BookmarkValid(Mark))
        DS->GotoBookmark(Mark);
    DS->EnableControls();
    // The total is the scroll bar width plus each column and 2 pixels. Widths 58 and 38 with a
    // 16-pixel bar give 16 + 60 + 40 = 116.
    int Result = QApplication::style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    for (int W : FColWidth)
        Result += W + 2;
    return Result;
}

void TvPopupDataList::Paint()
{
    TBitmap Buffer;
    TBitmap ShowBmp;
    TCanvas* C = Canvas();
    C->SetFont(Font());
    // Cells sit 4 pixels in under a lookup control and 2 pixels elsewhere.
    const int Margin = dynamic_cast<TDBLookupControl*>(Parent()) ? 4 : 2;
    const int CharWidth = C->TextWidth(QStringLiteral("0"));
    const int TextHeight = C->TextHeight(QStringLiteral("0"));
    const int RowHeight = GetTextHeight();
    // PaintRow moves the active record to each row, so the current index is saved first and
    // restored afterwards.
    const int Selected = RecordIndex();
    // The two bitmaps are reused for every cell of every row.
    for (int I = 0; I < RowCount(); ++I)
        PaintRow(I, RowHeight, CharWidth, TextHeight, Margin, Buffer, ShowBmp);
    if (RecordCount() > 0)
        ListLink()->SetActiveRecord(Selected);
}

void TvPopupDataList::PaintRow(int Row, int RowHeight, int CharWidth, int TextHeight, int Margin, TBitmap& Buffer,
                               TBitmap& ShowBmp)
{
    TCanvas* C = Canvas();
    const TRect Client = ClientRect();
    const TRect RowRect = Rect(0, Row * RowHeight, Client.Right, (Row + 1) * RowHeight);
    const TColor TextColor = ShownFontColor();
    // Rows past the last record are only filled with the background.
    if (Row >= RecordCount()) {
        C->Brush()->SetColor(Color());
        C->Brush()->SetStyle(bsSolid);
        C->FillRect(RowRect);
        return;
    }
    ListLink()->SetActiveRecord(Row);
    TField* KeyField = ListKeyField();
    // A row is selected when the control has a non-null key that equals this record's key field by
    // VarEquals.
    const bool Selected = !KeyValue().isNull() && VarEquals(KeyValue(), KeyField->Value());
    const std::vector<TField*> Fields = ListFields();
    int X = 0;
    for (size_t J = 0; J < Fields.size(); ++J) {
        TField* Field = Fields[J];
        QString Text = Field->DisplayText();
        int W = 0;
        // The last column takes the rest of the client width. Other columns use the measured width
        // or, when unmeasured, DisplayWidth characters of "0" plus 8; 10 characters of 7 pixels
        // give 78.
        if (J + 1 == Fields.size())
            W = Client.Right - X;
        else if (J < FColWidth.size() && FColWidth[J] > 0)
            W = FColWidth[J];
        else
            W = Field->DisplayWidth() * CharWidth + 8;
        TCanvas* B = Buffer.Canvas();
        // The width is at least 1 pixel, so a zero-width column still has a canvas.
        Buffer.SetSize(std::max(1, W), RowHeight);
        B->SetFont(Font());
        B->Font()->SetColor(Selected ? clHighlightText : TextColor);
        B->Brush()->SetStyle(bsSolid);
        B->Brush()->SetColor(Selected ? clHighlight : Color());
        B->Pen()->SetColor(clGray);
        B->FillRect(Rect(0, 0, Buffer.Width(), RowHeight));
        ShowBmp.SetSize(0, 0);
        bool SeparatorTop = false, SeparatorBottom = false;
        // The callback may rewrite the text, put a picture in ShowBmp, ask for separator lines and
        // change W. A new positive width resizes the buffer and refills it with the brush already
        // set.
        if (GetListItemProps) {
            GetListItemProps(Parent(), B, Row, static_cast<int>(J), Selected, KeyField, Field, W, RowHeight, Text,
                             &ShowBmp, SeparatorTop, SeparatorBottom);
            if (W != Buffer.Width() && W > 0) {
                Buffer.SetSize(W, RowHeight);
                B = Buffer.Canvas();
                B->FillRect(Rect(0, 0, W, RowHeight));
            }
        }
        // Text is skipped only when a callback exists and left the text empty. Without a callback,
        // even empty text goes to PaintCell.
        PaintCell(Buffer, ShowBmp, Field, W, RowHeight, TextHeight, Margin, Text,
                  !(Text.isEmpty() && GetListItemProps));
        B = Buffer.Canvas();
        if (SeparatorTop) {
            B->MoveTo(0, 0);
            B->LineTo(W, 0);
        }
        if (SeparatorBottom) {
            B->MoveTo(0, RowHeight - 1);
            B->LineTo(W, RowHeight - 1);
        }
        // Every column except the last gets a divider on its right edge.
        if (J + 1 < Fields.size()) {
            B->MoveTo(W - 1, 0);
            B->LineTo(W - 1, RowHeight);
        }
        C->Draw(X, RowRect.Top, &Buffer);
        X += W;
        // Columns that would start at or past the right edge are not drawn.
        if (X >= Client.Right)
            break;
    }
    if (Selected)
        DrawFocusFrame(C, RowRect);
}

// The text by the field's alignment, never before the margin nor over the picture; the picture at the left.
void TvPopupDataList::PaintCell(TBitmap& Buffer, TBitmap& ShowBmp, TField* Field, int Width, int RowHeight,
                                int TextHeight, int Margin, QString Text, bool DrawText)
{
    TCanvas* B = Buffer.Canvas();
    if (DrawText) {
        const int TW = B->TextWidth(Text);
        int X = Margin;
        // For width 100 and text width 40, right alignment gives 100 - 40 - 4 = 56 and centre
        // gives 30. The result is then raised to at least the margin and past the picture's width
        // plus 4.
        if (Field->Alignment() == taRightJustify)
            X = Width - TW - 4;
        else if (Field->Alignment() == taCenter)
            X = (Width - TW) / 2;
        X = std::max(X, Margin);
        if (!ShowBmp.Empty())
            X = std::max(X, ShowBmp.Width() + 4);
        B->Brush()->SetStyle(bsClear);
        B->TextRect(Rect(0, 0, Width, RowHeight), X, (RowHeight - TextHeight) / 2, Text);
        B->Brush()->SetStyle(bsSolid);
    }
    // The picture is drawn at x 2 over the full row height, after the text.
    if (!ShowBmp.Empty())
        DrawBitmap(B, Rect(2, 0, ShowBmp.Width() + 2, RowHeight), &ShowBmp);
}
