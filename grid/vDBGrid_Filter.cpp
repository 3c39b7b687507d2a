// The grid's column filters: one condition per column, joined into the dataset's filter text (the bar itself is
// TGridFilterBar, the rules for typed text TGridTypedText); the funnel button and its list.
#include "grid/vDBGrid_State.h"

#include "base/vdlg.h"
#include "base/vstring.h"
#include "base/vtool.h"
#include "controls/vdbtool.h"
#include "grid/vDBGrid_FilterForm.h"

#include <algorithm>

namespace {

// CanFilterColumn accepts this index at once, without the column checks.
constexpr int FixedColumnIdx = -999;
// Characters that may border a field name in a filter text; FilterChangedNotification uses them to
// match whole words only.
const QString FieldNameDelimiters = QStringLiteral("\t\n\v\f\r ()*+-/<=>[]");

// The totals follow a new filter where the footer asks for it, and the program hears of it.
void DoFilterChanged(TvDBGrid& Grid)
{
    const TFooterRow* Footer = Grid.FooterRow();
    // Totals are recalculated only when the footer is visible and asks for it; the event fires
    // either way.
    if (Footer->FooterVisible() && Footer->RecalculateAfterFilter())
        Grid.RecalculateSummaryResults(true);
    if (Grid.OnFilterChanged)
        Grid.OnFilterChanged(&Grid);
}

} // namespace

// ---- which columns filter, and where the funnel and the bar are

bool TvDBGrid::CanFilterColumn(int Idx, bool AllowLookup) const
{
    if (Idx == FixedColumnIdx)
        return true;
    if (Idx < 0 || Idx >= Columns()->Count())
        return false;
    const TField* F = Columns()->Items(Idx)->Field();
    // Calculated fields never filter, lookups only when allowed, and anything else must be a
    // simple or a memo field.
    if (!F || F->FieldKind() == fkCalculated || (!AllowLookup && F->FieldKind() == fkLookup))
        return false;
    if (!IsSimpleField(F) && !IsMemoField(F))
        return false;
    const TStrings* Listed = FState->FFieldsFilterButton.get();
    // An empty FieldsFilterButton list lets every eligible column filter; a non-empty one limits
    // filtering to the fields it lists.
    return Listed->Count() == 0 || FieldLine(Listed, F->FieldName()) >= 0;
}

bool TvDBGrid::HasFunnelButton(int Idx) const
{
    return FState->FOptionsEx2->Filters()->FunnelBtn() && CanFilterColumn(Idx, true);
}

bool TvDBGrid::FunnelButtonFits(int CellWidth, int Idx) const
{
    // The funnel takes its glyph width plus 2 pixels: a 100-pixel cell with a 16-pixel glyph
    // leaves 82, which must exceed the scaled minimum title text width.
    const int Room = CellWidth - (GlobalGlyphs.FilterWidth(FState->FScaleRatio) + 2);
    if (Room <= ScaledValue(FState->FOptionsEx2->FixedCell()->TitleTextMinWidth()))
        return false;
    // Without a column to measure, only the room check applies.
    if (Idx < 0 || Idx >= Columns()->Count())
        return true;
    // What the caption keeps beside the funnel: its first two characters and an ellipsis, or all of it.
    TColumnTitle* Title = Columns()->Items(Idx)->Title();
    const QString Caption = Title->Caption().trimmed();
    const QString Kept = Caption.size() <= 2 ? Caption : Caption.left(2) + QStringLiteral("...");
    TCanvas* C = Canvas();
    const TCanvasState Recall(C, cpFont);
    C->SetFont(Title->Font());
    // The narrower of the full caption and its shortened form is measured, so a short caption is
    // never charged for an ellipsis; right-to-left layout adds 2 pixels.
    const int Text = std::min(FState->FTextMeasurer->TextWidth(C, Caption), FState->FTextMeasurer->TextWidth(C, Kept))
        + (UseRightToLeftAlignment() ? 2 : 0);
    // The caption's room ends two pixels before the funnel's, which is one pixel inside the title.
    return Room - 3 >= Text;
}

bool TvDBGrid::PtInFunnelButton(const TRect& CellRect, const TPoint& P, int Idx) const
{
    // The fit is tested on the caption rectangle shrunk by 1 pixel, and the hit area is then
    // shrunk by 2 more and reduced to the rightmost glyph width.
    TRect R = TitleCaptionRect(CellRect);
    InflateRect(R, -1, -1);
    if (!HasFunnelButton(Idx) || !FunnelButtonFits(R.Right - R.Left, Idx))
        return false;
    InflateRect(R, -2, -2);
    R.Left = R.Right - GlobalGlyphs.FilterWidth(FState->FScaleRatio);
    return R.Contains(P);
}

void TvDBGrid::GetFilterBarRect(const TRect& CellRect, bool Inflate, TRect& R) const
{
    R = FState->FFilterBar.Rect(CellRect, Inflate);
}

bool TvDBGrid::PtInFilterBar(const TRect& CellRect, const TPoint& P, bool Inflate, int Idx) const
{
    return FState->FFilterBar.Contains(CellRect, P, Inflate, Idx);
}

// ---- the column conditions

QString TvDBGrid::GetColumnFilterString()
{
    // The fields are marked before the text is joined, as SetConditionForField does when it
    // applies a filter.
    FState->FQuery.MarkConditionFields();
    return FState->FQuery.Filter().Text();
}

bool TvDBGrid::SetFilterForField(TField* Fld, const QString& FilterString, bool MultiFieldFilter, bool SetFilter,
                                 bool ShowError)
{
    // The text is parsed into a condition with no typed text kept beside it.
    return SetConditionForField(Fld, TGridCondition::FromText(FilterString), QString(), MultiFieldFilter, SetFilter,
                                ShowError);
}

bool TvDBGrid::SetConditionForField(TField* Fld, const TGridCondition& Condition, const QString& Typed,
                                    bool MultiFieldFilter, bool SetFilter, bool ShowError)
{
    bool Result = true;
    TDataSet* DS = GridDataSet();
    if (Fld) {
        // What a refused filter gives back: no rejected condition may linger to be joined again later.
        const TGridQuery Old = FState->FQuery;
        // The field's condition is replaced; with MultiFieldFilter the joined filter keeps the
        // other columns' conditions too.
        FState->FQuery.SetCondition(Fld->FieldName(), Condition, Typed, MultiFieldFilter);
        if (SetFilter) {
            const TGridCondition Filter = FState->FQuery.Filter();
            FState->FQuery.MarkConditionFields();
            // An empty join clears the dataset's filter; the first apply runs with errors silenced
            // so a failure can be retried below.
            if (Filter.IsEmpty())
                ClearDataSetFilter(DS);
            else
                Result = SetDataSetFilter(DS, Filter.Term(), Filter.Text(), false);
            if (!Result) {
                // A failed multi-field filter on a dataset whose class name contains "ADO" falls
                // back to a single-field filter only when errors may be shown; otherwise it stays
                // failed and the old query is restored below.
                if (MultiFieldFilter && DS && DS->ClassName().contains(QLatin1String("ADO"))) {
                    if (ShowError) {
                        MessageAbout(QStringLiteral("Filter"), diWarning, btnOk,
                                     {QStringLiteral("ADO dataset does not support multi-field filter. Simple field "
                                                     "filter is used.")});
                        if (auto* Form = qobject_cast<TvDBGridFilterForm*>(FState->FFilterDlg.data()))
                            Form->chAnd->SetChecked(false);
                        FState->FQuery = Old;
                        // The retry passes MultiFieldFilter as false, so it takes the other branch
                        // and cannot come back here.
                        return SetConditionForField(Fld, Condition, Typed, false, SetFilter, ShowError);
                    }
                } else {
                    // Other failures are applied again with ShowError, so the dataset's error can
                    // be shown to the user.
                    Result = SetDataSetFilter(DS, Filter.Term(), Filter.Text(), ShowError);
                }
            }
            if (!Result)
                FState->FQuery = Old;
        }
    } else {
        // A null field drops every condition; the dataset's filter is cleared only when SetFilter
        // asks for it.
        if (SetFilter)
            ClearDataSetFilter(DS);
        FState->FQuery.Clear();
    }
    FState->FFilterDlgLastColIdx = -1;
    Invalidate();
    // Listeners hear of a change only when a filter was actually applied and accepted.
    if (SetFilter && Result)
        DoFilterChanged(*this);
    return Result;
}

// A filter a program set: its fields are found in its text.
void TvDBGrid::FilterChangedNotification()
{
    QString Names;
    FState->FFilterDlgLastColIdx = -1;
    TDataSet* DS = GridDataSet();
    if (DS && DS->Active() && DS->Filtered()) {
        // Quoted literals are removed first, so with fields Name and City the filter "Name =
        // 'City'" yields "Name;"; every name ends with ';'.
        const QString S = ReplaceBetween(QStringLiteral("'"), QStringLiteral("'"), QString(), DS->Filter(), true,
                                         true, true);
        for (int i = 0; i < DS->FieldCount(); ++i) {
            const QString Name = DS->Fields(i)->FieldName();
            if (ContainsWholeWord(Name, S, FieldNameDelimiters, 0))
                Names += Name + u';';
        }
    }
    FState->FQuery.SetFilteredFieldNames(Names);
    Invalidate();
    DoFilterChanged(*this);
}

bool TvDBGrid::IsFieldFiltered(const QString& FieldName) const
{
    return FState->FQuery.IsFieldFiltered(FieldName);
}

// ---- the filter bar

void TvDBGrid::ShowTextFilter(TColumn* Column)
{
    // A null column means the selected one.
    FState->FFilterBar.ShowOn(Column ? Column->Index() : SelectedIndex());
}

void TvDBGrid::SetTextFilter(TColumn* Column, const QString& FilterText, bool ActivateFilter)
{
    FState->FFilterBar.SetText(Column ? Column->Index() : SelectedIndex(), FilterText, ActivateFilter);
}

void TvDBGrid::ShowFilterBar(const TRect& R, int Idx)
{
    FState->FFilterBar.Show(R, Idx);
}

void TvDBGrid::HideFilterBar(bool ClearValues, bool ResetFilters)
{
    FState->FFilterBar.Hide(ClearValues, ResetFilters);
}

void TvDBGrid::UpdateFilterBarPos()
{
    FState->FFilterBar.UpdatePos();
}

TField* TvDBGrid::FilterBarField() const
{
    return FState->FFilterBar.Field();
}

// ---- the bar's view of the grid, and what it asks of it

// ---- the funnel list

void TvDBGrid::ShowFunnelFilter(TColumn* Column)
{
    const int Idx = Column ? Column->Index() : SelectedIndex();
    // Only a column that has a funnel button opens the list, and the list is given the raw column
    // index.
    if (HasFunnelButton(Idx))
        ShowFunnelFilterAt(DataToRawColumn(Idx));
}

void TvDBGrid::ShowFunnelFilterAt(int ACol)
{
    if (!IsActive())
        return;
    try {
        FState->FFilterDlgLastColIdx = ACol;
        // The form is created once, owned by Application, and reused on later calls.
        if (!FState->FFilterDlg)
            FState->FFilterDlg = new TvDBGridFilterForm(Application);
        auto* Form = static_cast<TvDBGridFilterForm*>(FState->FFilterDlg.data());
        // The form is placed at the top-left of the first data cell on screen, reaching down to 8
        // pixels above the grid's bottom but never below its minimum height, and at least its
        // minimum width wide.
        const TRect R = CellRect(ACol, TitleRowIndex() + 1);
        const TPoint P = ClientToScreen(Point(R.Left, R.Top));
        const int MinW = Form->Constraints()->MinWidth();
        const int H = std::max(ClientHeight() - R.Top - 8, Form->Constraints()->MinHeight());
        const int W = std::max(R.Right - R.Left, MinW);
        TRect F = Rect(P.X, P.Y, P.X + W, P.Y + H);
        const int GridRight = ClientToScreen(Point(Width(), Height())).X;
        // When it would pass 16 pixels short of the grid's right edge, it is right-aligned there
        // and narrowed to the minimum width.
        if (GridRight - 16 < F.Right) {
            F.Right = GridRight - 16;
            F.Left = F.Right - MinW;
        }
        Form->SetBoundsRect(F);
        // The list is loaded before FitHeight, so the height fits the loaded items; the And box is
        // shown only when multi-field filters are on.
        Form->LoadList(this, Columns()->Items(RawToDataColumn(ACol)));
        Form->chAnd->SetVisible(FState->FOptionsEx2->Filters()->MultiFieldFilter());
        Form->FitHeight();
        Form->Show();
    } catch (const std::exception& E) {
        const TvDlgTopic Topic(QStringLiteral("Filter"));
        // Any std::exception is reported with the function-not-supported text under the "Filter"
        // topic.
        ShowExceptionDlg(LoadResString(TResText::FunctionNotSupported), E);
    }
}
