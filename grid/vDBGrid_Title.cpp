// The content of the title row: the title marker in the top-left cell, the title line band above the titles, and
// in each title the caption (split over lines, or turned upwards), the title image, the sort mark with the place
// among the sort fields, and the group band with its collapse button. The frame of the cell (background, lines,
// the end event) is the common cell painting's.
#include "grid/vDBGrid_State.h"

#include "base/vpictool.h"
#include "base/vtool.h"
#include "platform/vcl/ImgList.h"

#include <cmath>

namespace {

// Only the ASCII letters a to z count as lower case, so a break between cases in SplitTitleText
// never happens around accented or other non-Latin letters.
bool IsLower(QChar C)
{
    return C >= u'a' && C <= u'z';
}

bool IsUpper(QChar C)
{
    return C >= u'A' && C <= u'Z';
}

} // namespace

// InGroup is cleared first, so callers see it set only when DrawGroupBand finds the title's group
// running on past this cell. A title cell without a column paints content only in the indicator
// column, as the top-left cell; other such cells stay empty.
void TvDBGrid::DrawTitleCellContent(const TRect& R, const TRect& Outer, int ACol, TColumn* Column,
                                    TGridDrawState State, bool& InGroup)
{
    InGroup = false;
    if (!Column) {
        if (ACol == IndicatorColIndex())
            DrawTopLeftCell(R, State);
        return;
    }
    // SumHeight is zero when the title line band has no fixed height and no text, so the band is
    // skipped then.
    if (FState->FTitleLineText->SumHeight > 0)
        DrawTitleLineBand(R, Outer, ACol);
    DrawColumnTitle(R, Outer, Column, State, InGroup);
}

// The top-left cell holds up to three things: the fixed column's title text, an 11-pixel button at
// its left, and, with the filter text bar on, the glyph in the bar's strip that takes every
// column's filter back.
void TvDBGrid::DrawTopLeftCell(const TRect& R, TGridDrawState State)
{
    TRect B = TitleCaptionRect(R);
    InflateRect(B, -1, -1);
    // A pressed cell shifts its content by one pixel, as the other title cells do.
    if (State & gdPressed) {
        ++B.Top;
        ++B.Right;
    }
    const int L = B.Left;
    const QString Text = FState->FFixedColText->TitleText();
    if (!Text.isEmpty()) {
        // The text starts 11 pixels in, leaving the place that the button below takes.
        B.Left += 11;
        Canvas()->SetFont(TitleFont());
        DrawTitleText(B, Text, FState->FFixedColText->TextAlign(), nullptr);
    }
    if (FState->FOptionsEx2->FixedCell()->TitleExBtn()) {
        B.Left = L;
        // Beside a text the button takes 11 pixels, but never more than its cell.
        if (!Text.isEmpty())
            B.Right = std::min(B.Left + 11, B.Right);
        DrawGlyph(B, GlobalGlyphs.TitleExIndex(IsFiltered()));
    }
    if (!FState->FOptionsEx2->Filters()->TextBar())
        return;
    // The strip that takes every column's filter back.
    GetFilterBarRect(R, false, B);
    ++B.Left;
    if (State & gdPressed) {
        ++B.Top;
        ++B.Right;
    }
    const int Index = GlobalGlyphs.FilterBarIndex(IsFiltered());
    // The glyph is drawn only when a bitmap exists for it and the fixed column is wider than 10
    // pixels; otherwise a plain "X" marks the strip.
    if (GlobalGlyphs.BmpFromIndex(Index, FState->FScaleRatio, FState->FCustomGlyphs)
        && FState->FFixedColText->FixedColWidth() > 10)
        DrawGlyph(B, Index);
    else
        DrawTitleText(B, QStringLiteral("X"), taCenter, nullptr);
}

// The band spans many title cells but is painted whole from each of them, between PosLeft and
// PosRight. PosLeft is set by the first data column in sight, and PosRight only grows, to the
// right edge of the furthest cell painted so far (held to the client area). LayoutChanged sets
// PosRight back to 0.
void TvDBGrid::DrawTitleLineBand(const TRect& R, const TRect& Outer, int ACol)
{
    TTitleLineText* T = FState->FTitleLineText.get();
    // The band starts at the first data column in sight.
    const int FirstCol = FixedCols() > IndicatorOffset() ? IndicatorOffset() : LeftCol();
    if (ACol == FirstCol)
        T->PosLeft = R.Left;
    if (T->PosRight < Outer.Right)
        T->PosRight = std::min(Outer.Right, ClientRect().Right);
    TCanvas* C = Canvas();
    const TCanvasState Recall(C, cpPen | cpFont);
    C->Brush()->SetStyle(bsSolid);
    C->Brush()->SetColor(T->Color());
    C->SetFont(T->Font());
    const TRect B = Rect(T->PosLeft, 0, T->PosRight, T->SumHeight - 1);
    C->FillRect(B);
    QString Text = T->Text();
    // The event may change the text drawn, but not the band's rectangle.
    if (OnDrawTitleLine)
        OnDrawTitleLine(this, B, Text);
    if (Text.isEmpty())
        return;
    const int N = T->LineCount();
    for (int I = 1; I <= N; ++I) {
        QString Line = T->GetLine(I);
        // "%d" in a line stands for the dataset's record count, and only while the grid is active.
        if (IsActive() && Line.contains(QLatin1String("%d")))
            Line.replace(QLatin1String("%d"), QString::number(GridDataSet()->RecordCount()));
        // Lines are spread evenly over the band's height. For example, with a bottom of 40, a line
        // height of 15 and two lines, the gap is (40 - 30) / 3 = 3, so the lines start at Y 3 and
        // 21.
        const int Y = ((B.Bottom - T->LineHeight * N) / (N + 1)) * I + T->LineHeight * (I - 1);
        int X = B.Left + 2;
        if (T->TextAlign() == taRightJustify)
            X = B.Right - CanvasTextWidth(Line) - 2;
        else if (T->TextAlign() == taCenter)
            X = B.Left + (B.Right - B.Left - CanvasTextWidth(Line)) / 2;
        C->Brush()->SetStyle(bsClear);
        C->TextRect(B, X, Y, Line);
    }
    // A grey line under the band sets it apart from the titles, and only a band with text gets it.
    C->Pen()->SetColor(static_cast<TColor>(0x808080));
    C->Pen()->SetStyle(psSolid);
    C->Pen()->SetWidth(1);
    C->MoveTo(B.Left, T->SumHeight - 1);
    C->LineTo(B.Right, T->SumHeight - 1);
}

// The title is laid out from the right: the funnel button at the right edge, the sort mark left of
// it, then the caption. The title image goes left of where the caption actually starts. The sort
// mark and the image are each dropped when the caption would keep no more than the minimum text
// width.
void TvDBGrid::DrawColumnTitle(const TRect& R, const TRect& Outer, TColumn* Column, TGridDrawState State,
                               bool& InGroup)
{
    TCanvas* C = Canvas();
    TColumnTitle* Title = Column->Title();
    const QString FieldName = Column->FieldName();
    C->SetFont(Title->Font());
    C->Brush()->SetColor(Title->Color());
    TRect T = TitleCaptionRect(R);
    if (State & gdPressed) {
        ++T.Top;
        ++T.Right;
    }
    TRect Image = T;
    // Funnel and Sort start as empty rectangles at the right edge and widen leftwards only for the
    // parts shown.
    TRect Funnel = T;
    InflateRect(Funnel, -1, -1);
    Funnel.Left = Funnel.Right;
    TRect Sort = Funnel;
    const int DataCol = Column->Index();
    const bool ShowFunnel = HasFunnelButton(DataCol) && FunnelButtonFits(T.Right - T.Left, DataCol);
    if (ShowFunnel) {
        Funnel.Left = Funnel.Right - (GlobalGlyphs.FilterWidth(FState->FScaleRatio) + 2);
        Sort.Left = Sort.Right = Funnel.Left - 1;
        T.Right = Funnel.Left - 2;
    }

    const int SortPos = PosInSortField(FieldName);
    const int SortWidth = GlobalGlyphs.SortWidth(FState->FScaleRatio);
    const int MinText = ScaledValue(FState->FOptionsEx2->FixedCell()->TitleTextMinWidth());
    // For example, with an 80-pixel caption, a sort glyph of 10 and a minimum text of 20, 80 - 12
    // = 68 > 20, so the mark is shown.
    const bool ShowSort = SortPos > 0 && (T.Right - T.Left) - (SortWidth + 2) > MinText;
    if (ShowSort) {
        Sort.Left = Sort.Right - SortWidth - 2;
        T.Right = Sort.Left - 2;
    }
    int ImageIndex = -1;
    const int ImageSpace = ScaledValue(FState->FOptionsEx2->FixedCell()->TitleImageSpace());
    const int ImageWidth = FState->FTitleImageList ? FState->FTitleImageList->Width() : 0;
    const bool HasImage = GetTitleImageIndex(FieldName, ImageIndex) && FState->FTitleImageList
        && (T.Right - T.Left) - (ImageSpace + ImageWidth) > MinText;
    if (HasImage)
        T.Left += ImageSpace + ImageWidth;

    // Beside a funnel or a sort mark a cut caption ends with an ellipsis: clipped there, it would look whole.
    T.Left = DrawTitleText(T, Title->Caption(), Title->Alignment(), Column, ShowFunnel || ShowSort);
    // The font is set again because DrawTitleText may recolour it for a group, and
    // OnGetFixedRowState may change it.
    C->SetFont(Title->Font());

    if (HasImage && ImageIndex >= 0) {
        Image.Right = T.Left - ImageSpace;
        Image.Left = Image.Right - ImageWidth;
        TBitmap Bmp;
        Bmp.Canvas()->Brush()->SetColor(clBtnFace);
        // An image list whose Tag is 0 gives transparent title images.
        Bmp.SetTransparent(FState->FTitleImageList->Tag() == 0);
        FState->FTitleImageList->GetBitmap(ImageIndex, &Bmp);
        C->Record(QStringLiteral("TitleImage"), Image, clNone, QString(), ImageIndex);
        DrawBitmap(C, Image, &Bmp);
    }
    if (ShowSort)
        DrawSortMark(Sort, FieldName, SortPos);
    if (ShowFunnel) {
        // With FunnelBtnActiveOnly an unfiltered column shows its funnel only under the mouse.
        const bool Filtered = IsFieldFiltered(FieldName);
        const TGridCoord Here {DataToRawColumn(DataCol), TitleRowIndex()};
        // A filtered column always shows its funnel. An unfiltered one shows it only when the
        // option is off, or when the mouse's hot-track cell is this title.
        if (Filtered || !FState->FOptionsEx2->Filters()->FunnelBtnActiveOnly() || GetHotTrackCoord(this) == Here)
            DrawGlyph(Funnel, GlobalGlyphs.FilterIndex(Filtered));
    }
    DrawFilterStrip(Outer, Column);
    if (FState->FOptionsEx2->Groups()->Active())
        DrawGroupBand(Outer, Column, Title->Font(), InGroup);
}

// The text of a column's filter under its title; the column whose filter box is open shows the box instead.
void TvDBGrid::DrawFilterStrip(const TRect& Outer, TColumn* Column)
{
    const TOptionsFilters* Filters = FState->FOptionsEx2->Filters();
    const int DataCol = Column->Index();
    // No strip is drawn without the text bar, for a column that cannot be filtered, or for the
    // column whose filter box is open, since the box covers it.
    if (!Filters->TextBar() || !CanFilterColumn(DataCol, false) || DataCol == FState->FFilterBar.ColumnIndex())
        return;
    TCanvas* C = Canvas();
    TRect F;
    GetFilterBarRect(Outer, true, F);
    C->Brush()->SetStyle(bsSolid);
    C->Brush()->SetColor(Filters->TextBkColor());
    C->Pen()->SetColor(clWindowFrame);
    C->Pen()->SetStyle(psSolid);
    C->Pen()->SetWidth(1);
    C->Rectangle(F);
    C->Brush()->SetStyle(bsClear);
    // The text is inset three pixels on each side and one from the bottom, so that it stays inside
    // the frame drawn by Rectangle.
    F.Left += 3;
    F.Right -= 3;
    --F.Bottom;
    DrawTextInRect(F, FState->FFilterBar.StripText(DataCol), DT_END_ELLIPSIS | DT_SINGLELINE | DT_VCENTER,
                   taAlignTop, QString());
    C->Brush()->SetStyle(bsSolid);
}

void TvDBGrid::DrawSortMark(TRect Sort, const QString& FieldName, int SortPos)
{
    TCanvas* C = Canvas();
    // With a sorter or OnChangeSortEx each field has its own direction; otherwise the grid's
    // single sort direction holds for the mark.
    const bool Desc = FState->FSorter || OnChangeSortEx ? GetSortDirection(FieldName) : SortDesc();
    DrawGlyph(Sort, GlobalGlyphs.SortIndex(Desc));
    // The first sort field gets the bare mark; field n gets n - 1 small squares.
    if (SortPos <= 1)
        return;
    // A later field of a multi-field sort: its place as small squares beside the mark.
    const TCanvasState Recall(C, cpPen | cpFont);
    C->Pen()->SetColor(Font()->Color());
    C->Pen()->SetStyle(psSolid);
    C->Pen()->SetWidth(1);
    C->Brush()->SetStyle(bsClear);
    const int SortWidth = GlobalGlyphs.SortWidth(FState->FScaleRatio);
    // Each square is 2 pixels wide and the next one sits 3 pixels further left. For SortPos 3,
    // squares are drawn at Right - 4 and Right - 7, near the top of the glyph.
    Sort.Top += (Sort.Bottom - Sort.Top - SortWidth) / 2 - 1;
    Sort.Bottom = Sort.Top + 2;
    Sort.Right -= 2;
    Sort.Left = Sort.Right - 2;
    for (; SortPos > 1; --SortPos) {
        C->Rectangle(Sort);
        OffsetRect(Sort, -3, 0);
    }
    C->Brush()->SetStyle(bsSolid);
}

// The master column draws the collapse button, a minus, which a collapsed group crosses into a
// plus. An expanded master runs the band line to its right edge. Other members run the line
// across, or only to the centre when the next column leaves the group, and drop a tick from the
// centre.
void TvDBGrid::DrawGroupBand(const TRect& Outer, TColumn* Column, const TFont* TitleFont, bool& InGroup)
{
    const TGroupInfo Info = GetFieldGroupInfo(Column->Field());
    if (!Info.IsGrouped)
        return;
    const int GridCol = DataToRawColumn(Column->Index());
    const TGroupInfo Next = GetColumnGroupInfo(GridCol + 1, true);
    TRect Box = Outer;
    TPoint Centre;
    CollapseButtonRect(Box, Centre);
    TCanvas* C = Canvas();
    const TCanvasState Recall(C, cpPen | cpFont);
    C->Pen()->SetColor(Info.GroupLineColor != clNone ? Info.GroupLineColor : TitleFont->Color());
    C->Pen()->SetStyle(psSolid);
    C->Pen()->SetWidth(ScaledValue(FState->FOptionsEx2->Groups()->GroupLineWidth()));
    const int PenWidth = C->Pen()->Width();
    // The button's lines are inset by the pen width, so that thick lines stay inside the box. With
    // a pen of 1 both insets are 2; with a pen of 3, A is 3 and Bm is 5.
    const int A = (PenWidth - 1) / 2 + 2;
    const int Bm = 2 + (PenWidth > 1 ? PenWidth : 0);
    auto Line = [C](int X1, int Y1, int X2, int Y2) {
        C->MoveTo(X1, Y1);
        C->LineTo(X2, Y2);
    };
    if (Info.IsMaster) {
        C->Brush()->SetStyle(bsClear);
        DrawCellRectangle(Box);
        C->Brush()->SetStyle(bsSolid);
        Line(Box.Left + A, Centre.Y, Box.Right - Bm, Centre.Y);
        if (IsExpandedGroupMaster(GridCol)) {
            Line(Box.Right, Centre.Y, Outer.Right, Centre.Y);
            InGroup = true;
            DrawGroupTitle(Outer, GridCol, Column, TitleFont, Info);
        }
        else
            Line(Centre.X, Box.Top + A, Centre.X, Box.Bottom - Bm);
        return;
    }
    // InGroup tells the caller that the group's band goes on into the next column.
    const bool Continues = Next.IsGrouped && Next.GroupID == Info.GroupID;
    Line(Outer.Left, Centre.Y, Continues ? Outer.Right : Centre.X, Centre.Y);
    InGroup = Continues;
    Line(Centre.X, Centre.Y, Centre.X, Box.Bottom);
    DrawGroupTitle(Outer, GridCol, Column, TitleFont, Info);
}

// An expanded group names itself on its band, right of its master's button: the title runs on over the group's
// other titles to the last one shown, cut there with an ellipsis. Each title cell of the group draws the part of the
// title that falls into it; collapsed, the master's title says it instead.
void TvDBGrid::DrawGroupTitle(const TRect& Outer, int GridCol, TColumn* Column, const TFont* TitleFont,
                              const TGroupInfo& Info)
{
    // The walk to the left finds the group's master. It gives up, drawing nothing, when it passes
    // the first data column or leaves the group.
    if (Info.GroupTitle.isEmpty())
        return;
    const auto InGroup = [&](int Col) {
        const TGroupInfo Other = GetColumnGroupInfo(Col, false);
        return Other.IsGrouped && Other.GroupID == Info.GroupID;
    };
    int Master = GridCol;
    while (!GetColumnGroupInfo(Master, false).IsMaster)
        if (--Master < IndicatorOffset() || !InGroup(Master))
            return;
    int Last = Master;
    // Last is the rightmost following member whose width is not negative; the title may run on to
    // its right edge.
    for (int Col = Master + 1; Col < ColCount() && InGroup(Col); ++Col)
        if (ColWidths(Col) >= 0)
            Last = Col;
    // The title starts at its master's button, which must be in sight.
    const TRect MasterCell = CellRect(Master, TitleRowIndex());
    // An empty cell rectangle means the master is scrolled out of sight, so the title has no
    // start.
    if (MasterCell.Right <= MasterCell.Left)
        return;
    TRect Box = Rect(MasterCell.Left, Outer.Top, MasterCell.Right, Outer.Bottom);
    TPoint Centre;
    CollapseButtonRect(Box, Centre);
    const TRect LastCell = CellRect(Last, TitleRowIndex());
    // When the last member is out of sight, the band is taken to run to the client's right edge.
    const int BandRight = LastCell.Right > LastCell.Left ? LastCell.Right : ClientRect().Right;

    TCanvas* C = Canvas();
    C->SetFont(TitleFont);
    if (Info.TitleFontColor != clNone)
        C->Font()->SetColor(Info.TitleFontColor);
    const int BandTop =
        Outer.Top + FState->FTitleLineText->SumHeight + FState->FOptionsEx2->Filters()->TopTextBarHeight();
    const int BandHeight = ScaledValue(FState->FOptionsEx2->Groups()->GroupHeightPixels());
    // The band is lower than a title line: the text takes a font that fits it.
    if (CanvasTextHeight(QStringLiteral("Wg")) > BandHeight)
        C->Font()->SetHeight(-std::max(BandHeight - 2, 6));
    const int TextHeight = CanvasTextHeight(QStringLiteral("Wg"));
    const int Left = Box.Right + 2;
    const QString Text = ElidedText(Info.GroupTitle, BandRight - 1 - Left - 2);
    TRect T = Rect(Left, BandTop, std::min(Left + CanvasTextWidth(Text) + 2, BandRight - 1), BandTop + BandHeight);
    // The title's rectangle is cut to this cell. Every member draws at the same origin, Left + 1,
    // so the clipped pieces join into one text across the cells.
    T.Left = std::max(T.Left, Outer.Left);
    T.Right = std::min(T.Right, Outer.Right);
    if (T.Right <= T.Left || CanvasTextWidth(Text) > BandRight - 1 - Left)
        return;
    // On an opaque ground of the title's colour, so that the band's line stops at the text and goes on after it.
    C->Brush()->SetStyle(bsSolid);
    C->Brush()->SetColor(Column->Title()->Color());
    C->TextRect(T, Left + 1, BandTop + (BandHeight - TextHeight) / 2, Text);
}

// ---- title texts

int TvDBGrid::DrawTitleText(const TRect& R, QString Text, TAlignment Alignment, TColumn* Column, bool Elide)
{
    TCanvas* C = Canvas();
    const TOptionsGroups* Groups = FState->FOptionsEx2->Groups();
    // A collapsed group's master shows the group's title in place of its own caption, and the
    // group may set the title's font colour.
    if (Column && (Groups->Active() || Groups->AlwaysUseGroupColors())) {
        const TGroupInfo Info = GetFieldGroupInfoEx(Column->Field(), Groups->AlwaysUseGroupColors());
        if (Info.IsGrouped) {
            if (Info.IsMaster && !Info.GroupTitle.isEmpty()
                && IsCollapsedGroupColumn(DataToRawColumn(Column->Index())))
                Text = Info.GroupTitle;
            if (Info.TitleFontColor != clNone)
                C->Font()->SetColor(Info.TitleFontColor);
        }
    }
    bool Rotate = FState->FOptionsEx2->FixedCell()->RotateTitleText();
    if (OnGetFixedRowState)
        OnGetFixedRowState(this, Column ? Column->Index() : -1, Column, C->Font(), Text, Rotate);
    // W is the room along the text, which is the cell's height for turned text.
    const int W = Rotate ? R.Bottom - R.Top : R.Right - R.Left;
    const int LH = CanvasTextHeight(QStringLiteral("Wg"));
    QStringList Lines;
    QString Line;
    // Plain text is split into TitleLines lines at most, and the last line takes all that remains.
    // Turned text takes up to 9 lines, and whatever is left after them is not drawn.
    if (!Rotate) {
        for (int I = 1; I < FState->FTitleLines; ++I) {
            SplitTitleText(Text, W, Line);
            Lines << Line;
        }
        Lines << Text;
    }
    else
        for (int I = 0; I < 9 && !Text.isEmpty(); ++I) {
            SplitTitleText(Text, W, Line);
            Lines << Line;
        }
    // Lines that are blank after trimming are dropped, so N counts only the lines drawn and the
    // centring below uses them.
    for (int I = Lines.size() - 1; I >= 0; --I) {
        Lines[I] = Lines[I].trimmed();
        if (Lines[I].isEmpty())
            Lines.removeAt(I);
    }
    // Only the last line can be cut short, so it alone gets the ellipsis.
    if (Elide && !Rotate && !Lines.isEmpty())
        Lines.last() = ElidedText(Lines.last(), W);
    const int N = static_cast<int>(Lines.size());
    const int OldOrientation = C->Font()->Orientation();
    if (Rotate)
        SetFontEscapement(C->Font(), 900);
    const TBrushStyle OldStyle = C->Brush()->Style();
    C->Brush()->SetStyle(bsClear);
    int MinX = R.Left;
    int X = R.Left;
    for (int I = 0; I < N; ++I) {
        const QString& S = Lines[I];
        int Y = 0;
        if (!Rotate) {
            X = R.Left + 1;
            if (Alignment == taRightJustify)
                X = R.Right - CanvasTextWidth(S);
            else if (Alignment == taCenter)
                X = R.Left + (W - CanvasTextWidth(S)) / 2;
            if (X <= R.Left)
                X = R.Left + 1;
            // The lines are centred as a block. For example, a 40-pixel cell with two 15-pixel
            // lines starts them at Top + 5 and Top + 20.
            Y = R.Top + (R.Bottom - R.Top - N * LH) / 2 + LH * I;
        }
        else {
            if (I == 0) {
                // Turned lines stand side by side, centred across the cell, each LH further right.
                // The baseline Y sits near the bottom because the text runs upwards.
                X = R.Left + (R.Right - R.Left - N * LH) / 2;
                if (X <= R.Left)
                    X = R.Left + 1;
            }
            else
                X += LH;
            Y = R.Bottom - 2;
            if (Alignment == taRightJustify)
                Y = CanvasTextWidth(S) + R.Top;
            else if (Alignment == taCenter)
                Y = R.Bottom - (W - CanvasTextWidth(S)) / 2;
        }
        C->TextRect(R, X, Y, S);
        MinX = I == 0 ? X : std::min(MinX, X);
    }
    C->Brush()->SetStyle(OldStyle);
    if (Rotate)
        C->Font()->SetOrientation(OldOrientation);
    // With no lines, R.Left is answered.
    return MinX;
}

QString TvDBGrid::ElidedText(const QString& Text, int MaxWidth)
{
    return FState->PaintContext().ElidedText(Text, MaxWidth);
}

// SplitTitleText takes the first line off Rest into Line. When the text is empty or the width is
// under 3, Line gets the whole text and Rest is left as it is.
void TvDBGrid::SplitTitleText(QString& Rest, int MaxWidth, QString& Line)
{
    Line = Rest;
    if (Rest.isEmpty() || MaxWidth < 3)
        return;
    const TOptionsFixedCell* F = FState->FOptionsEx2->FixedCell();
    const int Len = static_cast<int>(Rest.size());
    int Break = 0; // 1-based position; 0 = none
    int Skip = 0;
    // A forced wrap separator breaks at its first place, whatever the width. The separator itself
    // is dropped from both parts.
    if (!F->TitleForceWrapSeparators().isEmpty()) {
        for (int I = 1; I <= Len && !Break; ++I)
            if (F->TitleForceWrapSeparators().contains(Rest.at(I - 1))) {
                Break = I;
                Skip = 1;
            }
    }
    if (!Break) {
        // The walk stops at the first prefix wider than MaxWidth, and the last break found up to
        // then is used. A plain separator stays at the end of Line. A case break puts the capital
        // at the start of Rest. For example, with "OrderDate" and room for six letters, the break
        // before 'D' gives "Order" and "Date".
        int I = 1;
        for (; I <= Len; ++I) {
            const QChar Ch = Rest.at(I - 1);
            if (F->TitleTextSeparators().contains(Ch))
                Break = I;
            else if (F->TitleTextCaseSeparator() && I > 1 && IsUpper(Ch) && IsLower(Rest.at(I - 2)))
                Break = I - 1;
            if (CanvasTextWidth(Rest.left(I)) > MaxWidth)
                break;
        }
        // When everything fits, Break is past the end: Line takes the whole text and Rest becomes
        // empty. When there is no break, the text is cut after the last letter that fit.
        if (I > Len)
            Break = Len + 1;
        else if (!Break)
            Break = I - 1;
    }
    Line = Rest.left(Break - Skip);
    Rest = Rest.mid(Break);
}
