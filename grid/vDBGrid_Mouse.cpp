// The mouse side of the grid: presses and releases on the title buttons, the title marker, the fixed column, the
// filter strips, the funnel buttons, the group buttons and the footer; clicks that open links or toggle check
// boxes; double clicks that size a column, toggle, or open the memo and picture dialogs; the hand cursor over
// links; the hints of titles and cells.
#include "grid/vDBGrid_State.h"

#include "base/vtool.h"
#include "grid/CellPresenters.h"
#include "platform/shell/ShellService.h"
#include "platform/vcl/Forms.h"

#include <QHelpEvent>
#include <QToolTip>

namespace {

// The filter bar's index of the title marker's strip.
constexpr int FixedColumnIdx = -999;

} // namespace

TGridHitInfo TvDBGrid::HitTest(int X, int Y)
{
    TGridHitInfo Hit;
    Hit.Point = Point(X, Y);
    Hit.Cell = MouseCoord(X, Y);
    // The footer comes before MouseCoord's cell. Row -2 marks it, and X becomes the first footer
    // cell under the point, checked up to ColCount inclusive; with none, X keeps MouseCoord's
    // value.
    if (FState->FFooterRow->FooterVisible() && FState->FFooterRow->FooterRect().Contains(Hit.Point)) {
        Hit.Cell.Y = -2;
        for (int I = 0; I <= ColCount(); ++I)
            if (FState->FFooterRow->FooterCellRect(I).Contains(Hit.Point)) {
                Hit.Cell.X = I;
                break;
            }
        Hit.Part = TGridHitPart::Footer;
    }
    else if (Hit.Cell.Y >= 0)
        Hit.Rect = CellRect(Hit.Cell.X, Hit.Cell.Y);
    const int DataCol = RawToDataColumn(Hit.Cell.X);
    // A column is set only for a data index inside Columns.
    if (Hit.Cell.X >= 0 && DataCol >= 0 && DataCol < Columns()->Count())
        Hit.Column = Columns()->Items(DataCol);
    // A footer hit already has its part; every other hit is classified by CellPart.
    if (!Hit.IsFooter())
        Hit.Part = CellPart(Hit);
    return Hit;
}

// The part of a cell's hit; Hit has its cell, rectangle and column.
TGridHitPart TvDBGrid::CellPart(const TGridHitInfo& Hit)
{
    const TGridCoord C = Hit.Cell;
    const TPoint P = Hit.Point;
    const TRect& R = Hit.Rect;
    const int Indicator = IndicatorColIndex();
    const int TitleRow = TitleRowIndex();
    if (C.X == Indicator && C.Y == TitleRow && C.X >= 0 && C.Y >= 0)
        return PtInFilterBar(R, P, false, FixedColumnIdx) ? TGridHitPart::MarkerStrip : TGridHitPart::TitleMarker;
    if (C.Y == TitleRow && C.Y >= 0 && C.X > Indicator) {
        const int Idx = RawToDataColumn(C.X);
        TGroupInfo Info;
        // The checks run in a fixed order: the title-line band above SumHeight, then the filter
        // strip, funnel and group button, so the first one matching wins.
        if (P.Y < FState->FTitleLineText->SumHeight)
            return TGridHitPart::TitleLineBand;
        if (PtInFilterBar(R, P, true, Idx))
            return TGridHitPart::FilterStrip;
        if (PtInFunnelButton(R, P, Idx))
            return TGridHitPart::Funnel;
        if (PtInCollapseButton(R, P, Info, C.X))
            return TGridHitPart::GroupButton;
        return TGridHitPart::Title;
    }
    // Indicator cells below the title row make up the fixed column.
    if (C.X == Indicator && C.X >= 0 && C.Y > TitleRow)
        return TGridHitPart::FixedColumn;
    if (C.X > Indicator && C.Y > TitleRow)
        return OverLinkText(Hit) ? TGridHitPart::Link : TGridHitPart::DataCell;
    // Anything else, such as negative cells, is outside.
    return TGridHitPart::Outside;
}

// Over the text (or data image) of a link cell.
bool TvDBGrid::OverLinkText(const TGridHitInfo& Hit)
{
    TColumn* Column = Hit.Column;
    TField* F = Column ? Column->Field() : nullptr;
    // Link text is found only at run time, on a non-empty grid, in columns with the Link click.
    if ((ComponentState() & csDesigning) || !F || !IsNotEmpty() || !ColumnPresentation(Column).Clicks(TCellClick::Link))
        return false;
    TRect R = Hit.Rect;
    // The text area is the cell made 3 pixels smaller on each side and moved 2 down.
    InflateRect(R, -3, -3);
    OffsetRect(R, 0, 2);
    const bool Image = FState->FDataImagesIni->SectionExists(F->FieldName());
    int W = 0;
    if (Image && FState->FDataImageList)
        W = FState->FDataImageList->Width();
    else {
        // CellText is read with the hovered row made active, then the earlier active record is put
        // back.
        const int OldActive = DataLink()->ActiveRecord();
        DataLink()->SetActiveRecord(Hit.Cell.Y - TitleOffset());
        Canvas()->SetFont(Column->Font());
        W = CanvasTextWidth(CellText(Column));
        DataLink()->SetActiveRecord(OldActive);
    }
    // Example: a 100-wide area and 40-wide text, centred or an image, moves Left by 30;
    // right-aligned it starts at 60.
    W = std::min(W, R.Right - R.Left);
    if (Image || Column->Alignment() == taCenter)
        R.Left += (R.Right - R.Left - W) / 2;
    else if (Column->Alignment() == taRightJustify)
        R.Left = R.Right - W;
    R.Right = R.Left + W;
    return R.Contains(Hit.Point);
}

void TvDBGrid::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y)
{
    // The press is recorded before anything else, so Down below is this press.
    FState->FGesture.Press(HitTest(X, Y), Shift);
    const TGridHitInfo& Down = FState->FGesture.Down();
    const bool Double = Shift & ssDouble;
    // Parts that act on release only take the focus; the base grid never sees the press.
    if (Down.ActsOnRelease()) {
        SetFocus();
        return;
    }
    TGridDrawInfo DI;
    CalcDrawInfo(DI);
    TGridState State = gsNormal;
    int Index = 0, Pos = 0, Ofs = 0;
    CalcSizingState(X, Y, State, Index, Pos, Ofs, DI);
    // A click beside the cells writes a pending edit and leaves the current cell where it is.
    if (Focused() && !Double && State == gsNormal && Down.Cell.X < 0 && Down.Cell.Y < 0)
        DataLink()->UpdateData();
    else
        TDBGrid::MouseDown(Button, Shift, X, Y);
    // A single left press holds a title, marker or fixed-column button, as each option allows.
    if (Button == mbLeft && !Double) {
        const TOptionsFixedCell* Fixed = FState->FOptionsEx2->FixedCell();
        const bool FixedColumnButton = Fixed->FixedColBtn() && Down.IsFixedColumn();
        FState->FGesture.HoldButton((Fixed->TitleExBtn() && Down.IsMarker()) || (Fixed->TitleBtn() && Down.IsTitle())
                                || FixedColumnButton,
                            FState->FOptionsEx2->Appearance()->DragToScrollData());
        if (FixedColumnButton) {
            // The fixed-column cell is drawn pressed until MouseUp clears it.
            SetHotTrackCell(THotTrackCellInfo {Down.Cell, true, mbLeft});
            InvalidateCell(Down.Cell.X, Down.Cell.Y);
        }
    }
    // A double click on a title can size a column (SizeColumnByTitleDoubleClick).
    if (Double && Button == mbLeft && Down.IsTitle())
        SizeColumnByTitleDoubleClick(Down);
}

// A double click within 3 pixels of a title's border sizes the nearest visible column left of that border.
void TvDBGrid::SizeColumnByTitleDoubleClick(const TGridHitInfo& Hit)
{
    const TRect& R = Hit.Rect;
    const int X = Hit.Point.X;
    const bool RTL = UseRightToLeftAlignment();
    int Picked = -1;
    // Example, left to right: title cell 5 spans 100..180. A click at 178 picks 5 and a click at
    // 102 picks 4; right to left swaps these.
    if (X >= R.Right - 3)
        Picked = RTL ? Hit.Cell.X - 1 : Hit.Cell.X;
    else if (X <= R.Left + 3)
        Picked = RTL ? Hit.Cell.X : Hit.Cell.X - 1;
    // The search steps left from the picked column to the first visible one. Indices past Count
    // are skipped, and a click away from both borders (Picked -1) sizes nothing.
    for (int DataCol = RawToDataColumn(Picked); Picked >= 0 && DataCol >= 0; --DataCol) {
        if (DataCol >= Columns()->Count())
            continue;
        TColumn* Column = Columns()->Items(DataCol);
        if (Column->Visible()) {
            SetOneColumnWidth(FState->FColumnWidthAfterDblClick, Column, 0);
            return;
        }
    }
}

void TvDBGrid::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y)
{
    // A title dragged away sorts nothing, wherever it is dropped, also back on its own place.
    FState->FGesture.BeginRelease(GridState() == gsColMoving);
    const TGridHitInfo Up = HitTest(X, Y);
    FState->FGesture.Hover(Up);
    const bool Sizing = GridState() == gsRowSizing || GridState() == gsColSizing;
    // The funnel opens only for a release that is no sizing and counts as a click. ReleaseOnPart
    // also runs the strip, group and footer actions.
    const bool OpenFunnel = !Sizing && FState->FGesture.Clicks(Up) && ReleaseOnPart(Up);
    // The base grid handles the release before a funnel list is opened.
    TDBGrid::MouseUp(Button, Shift, X, Y);
    if (OpenFunnel)
        ShowFunnelFilterAt(Up.Cell.X);
    else
        FState->FFilterDlgLastColIdx = -1;
    // Down and ButtonHeld are copied before EndRelease.
    const TGridHitInfo Down = FState->FGesture.Down();
    const bool ButtonHeld = FState->FGesture.ButtonHeld();
    FState->FGesture.EndRelease();
    if (!ButtonHeld)
        return;
    // The pressed look of the held cell is taken away.
    if (GetHotTrackCoord(this) == Down.Cell && HotTrackCell().Pressed) {
        SetHotTrackCell(THotTrackCellInfo {Down.Cell, false, mbLeft});
        InvalidateCell(Down.Cell.X, Down.Cell.Y);
    }
    // Marker and fixed-column clicks count only when released on the cell that was pressed.
    if (Up.Cell == Down.Cell && Up.IsMarker())
        TitleExBtnClick();
    else if (Up.Cell == Down.Cell && Up.IsFixedColumn())
        FixColBtnClick();
}

bool TvDBGrid::ReleaseOnPart(const TGridHitInfo& Up)
{
    switch (Up.Part) {
    case TGridHitPart::MarkerStrip:
        HideFilterBar(true, true);
        break;
    case TGridHitPart::FilterStrip: {
        TRect Bar;
        GetFilterBarRect(Up.Rect, true, Bar);
        ShowFilterBar(Bar, RawToDataColumn(Up.Cell.X));
        break;
    }
    case TGridHitPart::Funnel:
        // A second click on the funnel of the list it just closed only closes it.
        return Up.Cell.X != FState->FFilterDlgLastColIdx;
    case TGridHitPart::GroupButton:
        // The group of the column is expanded or collapsed, the opposite of its state now.
        SetGroupExpanded(GetColumnGroupInfo(Up.Cell.X, false).GroupID, !IsExpandedGroupMaster(Up.Cell.X));
        break;
    case TGridHitPart::Footer:
        if (OnFooterCellClick)
            OnFooterCellClick(this, Up.Cell.X, Up.Column);
        break;
    default:
        break;
    }
    return false;
}

void TvDBGrid::MouseMove(TShiftState Shift, int X, int Y)
{
    TDBGrid::MouseMove(Shift, X, Y);
    const TGridHitInfo Hit = HitTest(X, Y);
    const TGridCoord Previous = FState->FGesture.Hover(Hit).Cell;
    FState->FHotTrack.MouseMoved(Hit);
    // Dragging scrolls the data by the rows moved. Example: the hover going from row 5 to row 3
    // calls ScrollData(2).
    if (GridState() == gsNormal && !(ComponentState() & csDesigning) && FState->FGesture.DragsRows() && Hit.Cell.Y >= 1
        && Previous.Y >= 1 && Hit.Cell.Y != Previous.Y)
        ScrollData(Previous.Y - Hit.Cell.Y);
    // The tooltip is hidden when the pointer enters another cell, so no hint stays over the wrong
    // cell.
    if (!(Hit.Cell == Previous))
        QToolTip::hideText();
    // The hand cursor over the text (or data image) of a link cell.
    if (!(ComponentState() & csDesigning))
        Viewport()->setCursor(Hit.Part == TGridHitPart::Link ? Qt::PointingHandCursor : CursorToQt(Cursor()));
}

void TvDBGrid::CellClick(TColumn* Column)
{
    TDBGrid::CellClick(Column);
    TField* F = Column ? Column->Field() : nullptr;
    if (!F)
        return;
    // The hover part comes from the last HitTest, so a link opens only when the click was on its
    // text.
    if (FState->FGesture.Over().Part == TGridHitPart::Link)
        OpenLink(Column, F);
    // One-click toggling needs the press to have been on a data cell.
    if (FState->FGesture.Down().IsData() && FState->FOptionsEx2->Editors()->BoolOneClickChange()
        && ColumnPresentation(Column).Clicks(TCellClick::Toggle))
        ChangeBooleanValue(false);
}

void TvDBGrid::OpenLink(TColumn* Column, TField* F)
{
    const std::optional<TCellLink> Link = ColumnPresentation(Column).LinkOf(F);
    if (!Link)
        return;
    // Own links go to OnLinkClick with the field's value; other links are opened by the shell when
    // they have an address.
    if (Link->Own) {
        if (OnLinkClick)
            OnLinkClick(this, GridDataSet(), Column, F, F->Value());
    }
    else if (!Link->Address.isEmpty())
        ShellOpenFile(Link->Address);
}

void TvDBGrid::DblClick()
{
    bool DoDefault = true;
    TField* F = SelectedField();
    const TOptionsEditors* E = FState->FOptionsEx2->Editors();
    // NotProcDblClick skips all own handling and leaves only the default.
    if (IsActive() && !E->NotProcDblClick()) {
        FState->FGesture.DoubleClicked();
        // A title double click does no default; MouseDown has already sized the column.
        if (FState->FGesture.Down().IsTitle())
            DoDefault = false;
        else if (FState->FGesture.Down().IsData() && F) {
            if (!E->BoolOneClickChange() && SelectedCellClicks(TCellClick::Toggle))
                DoDefault = !ChangeBooleanValue(false);
            const TCellEditor Editor = SelectedCellEditor();
            if (Editor == TCellEditor::PictureDialog) {
                if (!E->NotProcGraphicDblClick()) {
                    ShowGraphic(F);
                    DoDefault = false;
                }
            }
            else if ((Editor == TCellEditor::MemoDialog || Editor == TCellEditor::MemoText)
                     && !E->NotProcMemoDblClick()) {
                ShowMemo(F);
                DoDefault = false;
            }
        }
    }
    if (!DoDefault)
        return;
    TDBGrid::DblClick();
    // After the default, a data cell opens its drop-down, or else shows the editor when the column
    // can be modified.
    if (FState->FGesture.Down().IsData() && !OpenCellDropDown() && ColumnCanModify(Columns()->Items(SelectedIndex())))
        ShowEditor();
}

bool TvDBGrid::OpenCellDropDown()
{
    TColumn* Column = SelectedColumn();
    if (!Column)
        return false;
    // An ellipsis column always shows the editor and runs its button.
    if (Column->ButtonStyle() == cbsEllipsis) {
        ShowEditor();
        EditButtonClick();
        return true;
    }
    const TField* F = Column->Field();
    const bool HasList = Column->PickList()->Count() > 0 || (F && F->FieldKind() == fkLookup);
    // The list opens only with an automatic button, a pick list or lookup field, and a field that
    // can be modified.
    if (Column->ButtonStyle() != cbsAuto || !HasList || !CanModifySelectedField())
        return false;
    ShowEditor();
    if (auto* List = dynamic_cast<TInplaceEditList*>(InplaceEditor()))
        List->DropDown();
    return true;
}

// ---- hints

bool TvDBGrid::eventFilter(QObject* Watched, QEvent* Event)
{
    // Viewport tooltip events are handled here and never passed on; HintText runs inside Guard.
    if (Watched == Viewport() && Event->type() == QEvent::ToolTip && !(ComponentState() & csDestroying)) {
        auto* Help = static_cast<QHelpEvent*>(Event);
        QString Hint;
        Guard([&] { Hint = HintText(Help->pos().x(), Help->pos().y()); });
        // An empty hint or ShowHint off hides any tooltip.
        if (Hint.isEmpty() || !ShowHint())
            QToolTip::hideText();
        else
            QToolTip::showText(Help->globalPos(), Hint, Viewport());
        return true;
    }
    return TDBGrid::eventFilter(Watched, Event);
}

QString TvDBGrid::HintText(int X, int Y)
{
    if (!IsActive())
        return QString();
    // While a typed search is going on, its text is the hint for every cell.
    if (!FState->FSearch.Text().isEmpty())
        return FState->FSearch.Text();
    const TGridHitInfo Hit = HitTest(X, Y);
    FState->FGesture.Hover(Hit);
    TColumn* Column = nullptr;
    QString CellText;
    GetCellHintText(Column, CellText);
    QString Text = CellText;
    const bool Title = Hit.IsTitle();
    TField* F = Column ? Column->Field() : nullptr;
    if (Title && Column) {
        Canvas()->SetFont(Column->Title()->Font());
        int ImageWidth = 0;
        int ImageIndex = -1;
        if (FState->FTitleImageList && GetTitleImageIndex(Column->FieldName(), ImageIndex))
            ImageWidth = FState->FTitleImageList->Width() + 1;
        const QString Caption = GetTitleText(Column);
        // A title hint shows the caption only when image and caption are wider than the column
        // minus 2. Example: column 80, image 16 + 1, caption 70: 87 > 78, so the caption is shown.
        Text = ImageWidth + CanvasTextWidth(Caption) > Column->Width() - 2 ? Caption : QString();
        const QString Own = Title_GetHint(Column->FieldName());
        if (!Own.isEmpty())
            Text = QString(Own).replace(u'|', u'\r');
    }
    else if (Hit.IsData() && F) {
        Canvas()->SetFont(Column->Font());
        // A data cell gives a hint only for cut-off text or when HintAlways is set.
        const bool Whole = ColumnPresentation(Column).HintAlways() || CanvasTextWidth(Text) > Column->Width() - 2;
        if (!Whole)
            Text.clear();
    }
    if (OnGetHintStringEx)
        OnGetHintStringEx(this, Column, Hit.Cell.Y == TitleRowIndex(), Hit.IsFooter(), FState->FHintFieldValues.get(),
                          CellText, Text);
    return Text;
}
