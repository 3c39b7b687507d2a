// The mouse side of the grid: presses and releases on the title buttons, the title marker, the fixed column, the
// filter strips, the funnel buttons, the group buttons and the footer; clicks that open links or toggle check
// boxes; double clicks that size a column, toggle, or open the memo and picture dialogs; the hand cursor over
// links; the hints of titles and cells.
#include "grid/vDBGrid.h"

#include "base/vtool.h"
#include "platform/shell/ShellService.h"
#include "platform/vcl/Forms.h"

#include <QHelpEvent>
#include <QToolTip>
#include <QUrl>

namespace {

// The filter bar's index of the title marker's strip.
constexpr int FixedColumnIdx = -999;

// The target a link cell opens: its text behind the link's scheme, unless the text starts with a scheme of the
// link's kind or holds the link's scheme anywhere (then it is an address of its own), and only ever a web or mail
// address, so that nothing taken from data runs as a program.
QString LinkTarget(TvLinkType Type, const QString& Prefix, const QString& Text)
{
    const QString T = Text.trimmed();
    if (T.isEmpty())
        return QString();
    QStringList Schemes {Prefix};
    if (Type == ltHTTP)
        Schemes << QStringLiteral("http://") << QStringLiteral("https://");
    else
        Schemes << QStringLiteral("mailto:");
    QString Target = Prefix + T;
    for (const QString& S : Schemes)
        if (!S.isEmpty() && T.startsWith(S, Qt::CaseInsensitive))
            Target = T;
    if (!Prefix.isEmpty() && T.contains(Prefix, Qt::CaseInsensitive))
        Target = T;
    const QString Scheme = QUrl(Target).scheme().toLower();
    const bool Allowed = Type == ltHTTP ? Scheme == QLatin1String("http") || Scheme == QLatin1String("https")
                                        : Scheme == QLatin1String("mailto");
    return Allowed ? Target : QString();
}

} // namespace

TGridCoord TvDBGrid::MouseCoordEx(int X, int Y) const
{
    TGridCoord C = MouseCoord(X, Y);
    if (!FFooterRow->FooterVisible() || !FFooterRow->FooterRect().Contains(Point(X, Y)))
        return C;
    C.Y = -2;
    for (int I = 0; I <= ColCount(); ++I)
        if (FFooterRow->FooterCellRect(I).Contains(Point(X, Y))) {
            C.X = I;
            break;
        }
    return C;
}

bool TvDBGrid::IsTitleCell(const TGridCoord& C) const
{
    return C.Y == TitleRowIndex() && C.Y >= 0 && C.X > IndicatorColIndex();
}

bool TvDBGrid::IsTitleMarkerCell(const TGridCoord& C) const
{
    return C.X == IndicatorColIndex() && C.Y == TitleRowIndex() && C.X >= 0 && C.Y >= 0;
}

bool TvDBGrid::IsFixedColumnCell(const TGridCoord& C) const
{
    return C.X == IndicatorColIndex() && C.X >= 0 && C.Y > TitleRowIndex();
}

bool TvDBGrid::IsDataCell(const TGridCoord& C) const
{
    return C.X > IndicatorColIndex() && C.Y > TitleRowIndex();
}

// A press on a part of a title that acts on release: the filter strips, the funnel, the group button.
bool TvDBGrid::PressOnTitlePart(const TGridCoord& C, const TPoint& P)
{
    const TRect R = CellRect(C.X, C.Y);
    if (IsTitleMarkerCell(C))
        return PtInFilterBar(R, P, false, FixedColumnIdx);
    if (!IsTitleCell(C))
        return false;
    if (P.Y < FTitleLineText->SumHeight)
        return true;
    const int Idx = RawToDataColumn(C.X);
    TGroupInfo Info;
    return PtInFilterBar(R, P, true, Idx) || PtInFunnelButton(R, P, Idx) || PtInCollapseButton(R, P, Info, C.X);
}

void TvDBGrid::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y)
{
    ShiftState = Shift;
    isPushing = false;
    DownCoord = MouseCoordEx(X, Y);
    const bool Double = Shift & ssDouble;
    if (PressOnTitlePart(DownCoord, Point(X, Y))) {
        SetFocus();
        return;
    }
    TGridDrawInfo DI;
    CalcDrawInfo(DI);
    TGridState State = gsNormal;
    int Index = 0, Pos = 0, Ofs = 0;
    CalcSizingState(X, Y, State, Index, Pos, Ofs, DI);
    // A click beside the cells writes a pending edit and leaves the current cell where it is.
    if (Focused() && !Double && State == gsNormal && DownCoord.X < 0 && DownCoord.Y < 0)
        DataLink()->UpdateData();
    else
        TDBGrid::MouseDown(Button, Shift, X, Y);
    if (Button == mbLeft && !Double) {
        const TOptionsFixedCell* Fixed = FOptionsEx2->FixedCell();
        isPushing = (Fixed->TitleExBtn() && IsTitleMarkerCell(DownCoord))
            || (Fixed->TitleBtn() && IsTitleCell(DownCoord))
            || (Fixed->FixedColBtn() && IsFixedColumnCell(DownCoord));
        if (Fixed->FixedColBtn() && IsFixedColumnCell(DownCoord)) {
            SetHotTrackCell(THotTrackCellInfo {DownCoord, true, mbLeft});
            InvalidateCell(DownCoord.X, DownCoord.Y);
        }
        if (FOptionsEx2->Appearance()->DragToScrollData())
            isDataScrolling = !isPushing;
    }
    if (Double && Button == mbLeft && IsTitleCell(DownCoord))
        SizeColumnByTitleDoubleClick(DownCoord, X);
}

// A double click within 3 pixels of a title's border sizes the nearest visible column left of that border.
void TvDBGrid::SizeColumnByTitleDoubleClick(const TGridCoord& C, int X)
{
    const TRect R = CellRect(C.X, C.Y);
    const bool RTL = UseRightToLeftAlignment();
    int Picked = -1;
    if (X >= R.Right - 3)
        Picked = RTL ? C.X - 1 : C.X;
    else if (X <= R.Left + 3)
        Picked = RTL ? C.X : C.X - 1;
    for (int DataCol = RawToDataColumn(Picked); Picked >= 0 && DataCol >= 0; --DataCol) {
        if (DataCol >= Columns()->Count())
            continue;
        TColumn* Column = Columns()->Items(DataCol);
        if (Column->Visible()) {
            SetOneColumnWidth(FColumnWidthAfterDblClick, Column, 0);
            return;
        }
    }
}

void TvDBGrid::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y)
{
    isDataScrolling = false;
    // A title dragged away sorts nothing, wherever it is dropped, also back on its own place.
    isColMoved = GridState() == gsColMoving;
    const TGridCoord U = MouseCoordEx(X, Y);
    const TPoint P = Point(X, Y);
    bool OpenFunnel = false;
    const bool Sizing = GridState() == gsRowSizing || GridState() == gsColSizing;
    if (!isDblClick && !Sizing && U == DownCoord) {
        const TRect R = U.Y >= 0 ? CellRect(U.X, U.Y) : TRect();
        const int Idx = RawToDataColumn(U.X);
        TGroupInfo Info;
        if (IsTitleMarkerCell(U)) {
            if (PtInFilterBar(R, P, false, FixedColumnIdx))
                HideFilterBar(true, true);
        }
        else if (IsTitleCell(U)) {
            TRect Bar;
            GetFilterBarRect(R, true, Bar);
            if (PtInFilterBar(R, P, true, Idx))
                ShowFilterBar(Bar, Idx);
            else if (PtInFunnelButton(R, P, Idx))
                // A second click on the funnel of the list it just closed only closes it.
                OpenFunnel = U.X != FFilterDlgLastColIdx;
            else if (PtInCollapseButton(R, P, Info, U.X))
                SetGroupExpanded(Info.GroupID, !IsExpandedGroupMaster(U.X));
        }
        else if (U.Y == -2 && OnFooterCellClick) {
            const int DataCol = RawToDataColumn(U.X);
            OnFooterCellClick(this, U.X, DataCol >= 0 && DataCol < Columns()->Count() ? Columns()->Items(DataCol)
                                                                                      : nullptr);
        }
    }
    TDBGrid::MouseUp(Button, Shift, X, Y);
    if (OpenFunnel)
        ShowFunnelFilterAt(U.X);
    else
        FFilterDlgLastColIdx = -1;
    if (isPushing) {
        isPushing = false;
        if (GetHotTrackCoord(this) == DownCoord && HotTrackCell().Pressed) {
            SetHotTrackCell(THotTrackCellInfo {DownCoord, false, mbLeft});
            InvalidateCell(DownCoord.X, DownCoord.Y);
        }
        if (U == DownCoord && IsTitleMarkerCell(U))
            TitleExBtnClick();
        else if (U == DownCoord && IsFixedColumnCell(U))
            FixColBtnClick();
    }
    isDblClick = false;
    isColMoved = false;
}

void TvDBGrid::MouseMove(TShiftState Shift, int X, int Y)
{
    const TGridCoord Previous = MoveCoord;
    TDBGrid::MouseMove(Shift, X, Y);
    MoveCoord = MouseCoordEx(X, Y);
    const bool CellChanged = !(MoveCoord == Previous);
    if (GridState() == gsNormal && !(ComponentState() & csDesigning)) {
        // Inside the title line band a title is no button.
        if (IsTitleCell(MoveCoord) && Y < FTitleLineText->SumHeight && GetHotTrackCoord(this) == MoveCoord)
            ResetHotTrackCell();
        if (isDataScrolling && MoveCoord.Y >= 1 && Previous.Y >= 1 && MoveCoord.Y != Previous.Y)
            ScrollData(Previous.Y - MoveCoord.Y);
    }
    if (!(ComponentState() & csDesigning) && FColorHotTrackRow != clNone)
        SetMouseOverRow(MoveCoord.Y);
    if (CellChanged)
        QToolTip::hideText();
    UpdateLinkCursor(X, Y);
}

// The hand cursor over the text (or data image) of a link cell.
void TvDBGrid::UpdateLinkCursor(int X, int Y)
{
    if (ComponentState() & csDesigning)
        return;
    isLink = false;
    const int DataCol = RawToDataColumn(MoveCoord.X);
    TColumn* Column = IsDataCell(MoveCoord) && DataCol < Columns()->Count() ? Columns()->Items(DataCol) : nullptr;
    TField* F = Column ? Column->Field() : nullptr;
    if (F && IsNotEmpty() && FieldLine(FFieldsAsLink.get(), F->FieldName()) >= 0) {
        TRect R = CellRect(MoveCoord.X, MoveCoord.Y);
        InflateRect(R, -3, -3);
        OffsetRect(R, 0, 2);
        int W = 0;
        if (FDataImagesIni->SectionExists(F->FieldName()) && FDataImageList)
            W = FDataImageList->Width();
        else {
            const int OldActive = DataLink()->ActiveRecord();
            DataLink()->SetActiveRecord(MoveCoord.Y - TitleOffset());
            Canvas()->SetFont(Column->Font());
            W = CanvasTextWidth(CellDisplayText(F));
            DataLink()->SetActiveRecord(OldActive);
        }
        W = std::min(W, R.Right - R.Left);
        const bool Centred = FDataImagesIni->SectionExists(F->FieldName()) || Column->Alignment() == taCenter;
        if (Centred)
            R.Left += (R.Right - R.Left - W) / 2;
        else if (Column->Alignment() == taRightJustify)
            R.Left = R.Right - W;
        R.Right = R.Left + W;
        isLink = R.Contains(Point(X, Y));
    }
    Viewport()->setCursor(isLink ? Qt::PointingHandCursor : CursorToQt(Cursor()));
}

void TvDBGrid::CellClick(TColumn* Column)
{
    TDBGrid::CellClick(Column);
    TField* F = Column ? Column->Field() : nullptr;
    if (!F)
        return;
    if (isLink && FieldLine(FFieldsAsLink.get(), F->FieldName()) >= 0)
        OpenLink(Column, F);
    if (IsDataCell(DownCoord) && FOptionsEx2->Editors()->BoolOneClickChange() && IsFieldAsBoolean(F))
        ChangeBooleanValue(false);
}

void TvDBGrid::OpenLink(TColumn* Column, TField* F)
{
    const TvLinkType Type = Fields_GetLinkType(F->FieldName());
    if (Type == ltUserDefined) {
        if (OnLinkClick)
            OnLinkClick(this, GridDataSet(), Column, F, F->Value());
        return;
    }
    if (Type != ltHTTP && Type != ltMailTo)
        return;
    const QString Target = LinkTarget(Type, ListValue(FFieldsAsLink.get(), F->FieldName()), F->AsString());
    if (!Target.isEmpty())
        ShellOpenFile(Target);
}

void TvDBGrid::DblClick()
{
    bool DoDefault = true;
    TField* F = SelectedField();
    const TOptionsEditors* E = FOptionsEx2->Editors();
    if (IsActive() && !E->NotProcDblClick()) {
        isDblClick = true;
        if (IsTitleCell(DownCoord))
            DoDefault = false;
        else if (IsDataCell(DownCoord) && F) {
            if (!E->BoolOneClickChange() && IsFieldAsBoolean(F))
                DoDefault = !ChangeBooleanValue(false);
            if (IsGraphicCell(F)) {
                if (!E->NotProcGraphicDblClick()) {
                    ShowGraphic(F);
                    DoDefault = false;
                }
            }
            else if (IsMemoCell(F, true) && !E->NotProcMemoDblClick()) {
                ShowMemo(F);
                DoDefault = false;
            }
        }
    }
    if (!DoDefault)
        return;
    TDBGrid::DblClick();
    if (IsDataCell(DownCoord) && !OpenCellDropDown() && ColumnCanModify(Columns()->Items(SelectedIndex())))
        ShowEditor();
}

bool TvDBGrid::OpenCellDropDown()
{
    if (SelectedIndex() < 0 || SelectedIndex() >= Columns()->Count())
        return false;
    TColumn* Column = Columns()->Items(SelectedIndex());
    if (Column->ButtonStyle() == cbsEllipsis) {
        ShowEditor();
        EditButtonClick();
        return true;
    }
    const TField* F = Column->Field();
    const bool HasList = Column->PickList()->Count() > 0 || (F && F->FieldKind() == fkLookup);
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
    if (Watched == Viewport() && Event->type() == QEvent::ToolTip && !(ComponentState() & csDestroying)) {
        auto* Help = static_cast<QHelpEvent*>(Event);
        QString Hint;
        Guard([&] { Hint = HintText(Help->pos().x(), Help->pos().y()); });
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
    if (!FLookupText.isEmpty())
        return FLookupText;
    MoveCoord = MouseCoordEx(X, Y);
    TColumn* Column = nullptr;
    QString CellText;
    GetCellHintText(Column, CellText);
    QString Text = CellText;
    const bool Title = IsTitleCell(MoveCoord);
    TField* F = Column ? Column->Field() : nullptr;
    if (Title && Column) {
        Canvas()->SetFont(Column->Title()->Font());
        int ImageWidth = 0;
        int ImageIndex = -1;
        if (FTitleImageList && GetTitleImageIndex(Column->FieldName(), ImageIndex))
            ImageWidth = FTitleImageList->Width() + 1;
        const QString Caption = GetTitleText(Column);
        Text = ImageWidth + CanvasTextWidth(Caption) > Column->Width() - 2 ? Caption : QString();
        const QString Own = Title_GetHint(Column->FieldName());
        if (!Own.isEmpty())
            Text = QString(Own).replace(u'|', u'\r');
    }
    else if (IsDataCell(MoveCoord) && F) {
        Canvas()->SetFont(Column->Font());
        const bool Whole = IsMemoCell(F, false) || IsGraphicCell(F) || CanvasTextWidth(Text) > Column->Width() - 2;
        if (!Whole)
            Text.clear();
    }
    if (OnGetHintStringEx)
        OnGetHintStringEx(this, Column, MoveCoord.Y == TitleRowIndex(), MoveCoord.Y == -2, FHintFieldValues.get(),
                          CellText, Text);
    return Text;
}
