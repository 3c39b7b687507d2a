// The grid's column filters: one condition per column, joined into the dataset's filter text; the filter bar
// that turns typed text into a condition; the geometry of the funnel button and the bar.
#include "grid/vDBGrid.h"

#include "base/vdlg.h"
#include "base/vstring.h"
#include "base/vtool.h"
#include "controls/vImprovedComps_ComboBox.h"
#include "controls/vdbtool.h"
#include "grid/vDBGrid_FilterForm.h"

#include <QSet>
#include <algorithm>
#include <limits>

namespace {

constexpr int FixedColumnIdx = -999;
const QString FieldNameDelimiters = QStringLiteral("\t\n\v\f\r ()*+-/<=>[]");

struct TTypedText {
    QString Op;
    QString Value;
};

// Leading comparison signs of typed text; "=" alone is the default operator.
TTypedText SplitOperator(const QString& Text)
{
    TTypedText T {QString(), Text};
    while (!T.Value.isEmpty() && (T.Value[0] == u'<' || T.Value[0] == u'>' || T.Value[0] == u'=')) {
        T.Op += T.Value[0];
        T.Value.remove(0, 1);
    }
    if (T.Op == QStringLiteral("="))
        T.Op.clear();
    return T;
}

TGridCondition DateCondition(TField* F, const QString& Op, TDateTime D)
{
    return TGridCondition::ForField(F, DateToFilterStr(D), false, Op, D);
}

// A year ("2019") or a month and year ("12.2019", "2019/12") as a range of days; empty when T is neither.
TGridCondition DatePartCondition(TField* F, const QString& Op, const QString& T)
{
    int Year = 0;
    int Month = 0;
    if (!TryStrToInt(T, Year) || Year == 0) {
        Year = 0;
        for (int i = 0; i < T.size(); ++i) {
            if (!QStringLiteral("/-.,").contains(T[i]))
                continue;
            Month = StrToIntDef(T.left(i), 0);
            Year = StrToIntDef(T.mid(i + 1), 0);
            if (Year < Month)
                std::swap(Year, Month);
        }
    }
    TDateTime Start = 0, End = 0;
    const bool WholeYear = Month < 1 || Month > 12;
    if (WholeYear) {
        if (!TryEncodeDate(Year, 1, 1, Start) || !TryEncodeDate(Year + 1, 1, 1, End))
            return {};
    } else {
        const bool December = Month == 12;
        if (!TryEncodeDate(Year, Month, 1, Start)
            || !TryEncodeDate(December ? Year + 1 : Year, December ? 1 : Month + 1, 1, End))
            return {};
    }
    if (Op.isEmpty())
        return TGridCondition::Both(DateCondition(F, QStringLiteral(">="), Start),
                                    DateCondition(F, QStringLiteral("<"), End));
    if (Op == QStringLiteral(">") || Op == QStringLiteral("<="))
        return DateCondition(F, Op, End - 1);
    return DateCondition(F, Op, Start);
}

// "12*" is 120 up to below 130, "1**" 100 up to below 200, "3,*" 3.0 up to below 4.0.
TGridCondition NumberPartCondition(TField* F, const QString& T, QChar Wild)
{
    int p = T.indexOf(Wild);
    if (p <= 0)
        return {};
    if (T[p - 1] == GetDecimalSeparator())
        --p;
    double N = 0;
    if (!TryStrToFloat(T.left(p), N))
        return {};
    const QString Rest = QString(T.mid(p)).replace(Wild, u'0');
    const TGridCondition From = TGridCondition::ForField(F, FloatToFilterStr(N) + Rest, false, QStringLiteral(">="));
    const TGridCondition To = TGridCondition::ForField(F, FloatToFilterStr(N + 1) + Rest, false, QStringLiteral("<"));
    return From.IsEmpty() || To.IsEmpty() ? TGridCondition() : TGridCondition::Both(From, To);
}

} // namespace

void TvDBGrid::CreateFilterCombo()
{
    FFilterCombo = new TvComboBoxEx(this);
    FFilterCombo->SetVisible(false);
    FFilterCombo->SetDropDownCount(18);
    FFilterCombo->SetHeight(21);
    FFilterCombo->SetStyle(FOptionsEx2->Filters()->TextComboStyle());
    FFilterCombo->OnChange = [this](TObject*) { FilterComboChange(); };
    FFilterCombo->OnKeyPress = [this](TObject*, QChar& Key) { FilterComboKeyPress(Key); };
    FFilterCombo->OnKeyDown = [this](TObject*, Word& Key, TShiftState Shift) { FilterComboKeyDown(Key, Shift); };
    FFilterCombo->OnExit = [this](TObject*) { FilterComboExit(); };
    FFilterCombo->OnUpdateTimer = [this](TObject*) { FilterComboUpdateTimer(); };
    FFilterBar.SetHeight(FFilterCombo->Height());
}

// ---- which columns filter, and where the funnel and the bar are

bool TvDBGrid::CanFilterColumn(int Idx, bool AllowLookup) const
{
    if (Idx == FixedColumnIdx)
        return true;
    if (Idx < 0 || Idx >= Columns()->Count())
        return false;
    const TField* F = Columns()->Items(Idx)->Field();
    if (!F || F->FieldKind() == fkCalculated || (!AllowLookup && F->FieldKind() == fkLookup))
        return false;
    if (!IsSimpleField(F) && !IsMemoField(F))
        return false;
    return FFieldsFilterButton->Count() == 0 || FieldLine(FFieldsFilterButton.get(), F->FieldName()) >= 0;
}

bool TvDBGrid::HasFunnelButton(int Idx) const
{
    return FOptionsEx2->Filters()->FunnelBtn() && CanFilterColumn(Idx, true);
}

bool TvDBGrid::FunnelButtonFits(int CellWidth) const
{
    return CellWidth - (GlobalGlyphs.FilterWidth(FScaleRatio) + 2)
        > ScaledValue(FOptionsEx2->FixedCell()->TitleTextMinWidth());
}

bool TvDBGrid::PtInFunnelButton(const TRect& CellRect, const TPoint& P, int Idx) const
{
    TRect R = TitleCaptionRect(CellRect);
    InflateRect(R, -1, -1);
    if (!HasFunnelButton(Idx) || !FunnelButtonFits(R.Right - R.Left))
        return false;
    InflateRect(R, -2, -2);
    R.Left = R.Right - GlobalGlyphs.FilterWidth(FScaleRatio);
    return R.Contains(P);
}

void TvDBGrid::GetFilterBarRect(const TRect& CellRect, bool Inflate, TRect& R) const
{
    const TOptionsFilters* Filters = FOptionsEx2->Filters();
    R = CellRect;
    R.Top += FTitleLineText->SumHeight;
    if (Filters->TextBarTopLayout())
        R.Bottom = R.Top + Filters->TopTextBarHeight();
    else
        R.Top = R.Bottom - Filters->BottomTextBarHeight();
    if (!Inflate)
        return;
    InflateRect(R, -ScaledValue(Filters->TextMarginX()), -ScaledValue(Filters->TextMarginY()));
    if (R.Right - R.Left < 24)
        R.Right = R.Left;
}

bool TvDBGrid::PtInFilterBar(const TRect& CellRect, const TPoint& P, bool Inflate, int Idx) const
{
    if (!FOptionsEx2->Filters()->TextBar() || !CanFilterColumn(Idx, false))
        return false;
    TRect R;
    GetFilterBarRect(CellRect, Inflate, R);
    return R.Contains(P);
}

// ---- the column conditions

QString TvDBGrid::GetColumnFilterString()
{
    FQuery.MarkConditionFields();
    return FQuery.Filter().Text();
}

bool TvDBGrid::SetFilterForField(TField* Fld, const QString& FilterString, bool MultiFieldFilter, bool SetFilter,
                                 bool ShowError)
{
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
        const TGridQuery Old = FQuery;
        FQuery.SetCondition(Fld->FieldName(), Condition, Typed, MultiFieldFilter);
        if (SetFilter) {
            const TGridCondition Filter = FQuery.Filter();
            FQuery.MarkConditionFields();
            if (Filter.IsEmpty())
                ClearDataSetFilter(DS);
            else
                Result = SetDataSetFilter(DS, Filter.Term(), Filter.Text(), false);
            if (!Result) {
                if (MultiFieldFilter && DS && DS->ClassName().contains(QLatin1String("ADO"))) {
                    if (ShowError) {
                        ShowWarning(QStringLiteral("ADO dataset does not support multi-field filter. Simple field filter is used."), true);
                        if (auto* Form = qobject_cast<TvDBGridFilterForm*>(FFilterDlg.data()))
                            Form->chAnd->SetChecked(false);
                        FQuery = Old;
                        return SetConditionForField(Fld, Condition, Typed, false, SetFilter, ShowError);
                    }
                } else {
                    Result = SetDataSetFilter(DS, Filter.Term(), Filter.Text(), ShowError);
                }
            }
            if (!Result)
                FQuery = Old;
        }
    } else {
        if (SetFilter)
            ClearDataSetFilter(DS);
        FQuery.Clear();
    }
    FFilterDlgLastColIdx = -1;
    Invalidate();
    if (SetFilter && Result)
        DoFilterChanged();
    return Result;
}

void TvDBGrid::FilterChangedNotification()
{
    BuildFilteredFieldNames();
    DoFilterChanged();
}

// A filter a program set: its fields are found in its text.
void TvDBGrid::BuildFilteredFieldNames()
{
    QString Names;
    FFilterDlgLastColIdx = -1;
    TDataSet* DS = GridDataSet();
    if (DS && DS->Active() && DS->Filtered()) {
        const QString S = ReplaceBetween(QStringLiteral("'"), QStringLiteral("'"), QString(), DS->Filter(), true,
                                         true, true);
        for (int i = 0; i < DS->FieldCount(); ++i) {
            const QString Name = DS->Fields(i)->FieldName();
            if (ContainsWholeWord(Name, S, FieldNameDelimiters, 0))
                Names += Name + u';';
        }
    }
    FQuery.SetFilteredFieldNames(Names);
    Invalidate();
}

bool TvDBGrid::IsFieldFiltered(const QString& FieldName) const
{
    return FQuery.IsFieldFiltered(FieldName);
}

void TvDBGrid::DoFilterChanged()
{
    if (FFooterRow->FooterVisible() && FFooterRow->RecalculateAfterFilter())
        RecalculateSummaryResults(true);
    if (OnFilterChanged)
        OnFilterChanged(this);
}

// ---- typed text to a condition

TGridCondition TvDBGrid::TypedCondition(TField* F, const QString& Text) const
{
    if (!F || !F->DataSet() || Text.isEmpty())
        return {};
    const TOptionsFilters* Filters = FOptionsEx2->Filters();
    const TTypedText T = SplitOperator(Text);
    if (IsDateTimeField(F)) {
        TDateTime D = 0;
        if (TryStrToDate(T.Value, D)) {
            if (!T.Op.isEmpty())
                return DateCondition(F, T.Op, D);
            return TGridCondition::Both(DateCondition(F, QStringLiteral(">="), D),
                                        DateCondition(F, QStringLiteral("<"), D + 1));
        }
        return Filters->UseDatePartAsRange() ? DatePartCondition(F, T.Op, T.Value) : TGridCondition();
    }
    if (!T.Op.isEmpty())
        return TGridCondition::ForField(F, T.Value, false, T.Op);
    if (dynamic_cast<const TNumericField*>(F)) {
        double N = 0;
        if (TryStrToFloat(T.Value, N))
            return TGridCondition::ForField(F, T.Value, false, QString());
        if (Filters->UseNumberPartAsRange() && !Filters->NumberPartWildChar().isNull())
            return NumberPartCondition(F, T.Value, Filters->NumberPartWildChar());
        return {};
    }
    if (IsQuotedTypeField(F)) {
        const QString c = Filters->GetTextFilterLikeChar();
        QString V = EscapeFilterWildCards(T.Value);
        if (Filters->TextFilterType() == oftAnyPos)
            V = c + V + c;
        else if (Filters->TextFilterType() == oftStartPos)
            V = V + c;
        return TGridCondition::ForField(F, V, false, Filters->GetTextFilterLikeOperator());
    }
    return TGridCondition::ForField(F, T.Value, false, QString());
}

// ---- the filter bar

void TvDBGrid::ShowTextFilter(TColumn* Column)
{
    const int Idx = Column ? Column->Index() : SelectedIndex();
    if (!FOptionsEx2->Filters()->TextBar() || !CanFilterColumn(Idx, false) || TitleRowIndex() < 0)
        return;
    TRect R;
    GetFilterBarRect(CellRect(DataToRawColumn(Idx), TitleRowIndex()), true, R);
    ShowFilterBar(R, Idx);
}

void TvDBGrid::SetTextFilter(TColumn* Column, const QString& FilterText, bool ActivateFilter)
{
    ShowTextFilter(Column);
    if (!FFilterCombo || !FFilterCombo->Visible())
        return;
    FFilterCombo->SetText(FilterText);
    FilterComboChange();
    if (ActivateFilter)
        SetFocus();
    else
        FFilterCombo->SetSelStart(static_cast<int>(FilterText.size()));
}

void TvDBGrid::ShowFilterBar(const TRect& R, int Idx)
{
    SetFocus();
    TField* F = GridColumnField(Idx);
    if (!F || !FFilterCombo)
        return;
    const TOptionsFilters* Filters = FOptionsEx2->Filters();
    FFilterBar.SetColumnIndex(Idx);
    FFilterBar.SetChanged(false);
    FFilterCombo->SetBoundsRect(ClientToParentRect(R));
    FFilterCombo->SetColor(Filters->TextBkColor());
    FFilterCombo->SetUpdateTimerDelay(Filters->SetFilterDelay());
    FFilterCombo->Items()->Clear();
    if (OnLoadFilterList)
        OnLoadFilterList(this, GridDataSet(), F->FieldName(), FFilterCombo->Items());
    else if (!Filters->TextListAutoLoad())
        FFilterBar.Remembered().ReadSection(F->FieldName(), FFilterCombo->Items());
    else
        LoadFilterBarList();
    FFilterCombo->SetText(FQuery.Typed(F->FieldName()));
    // The text came from the grid, not from typing.
    FFilterBar.SetChanged(false);
    FFilterCombo->ResetTimer(false, false);
    FFilterCombo->SetVisible(true);
    FFilterCombo->BringToFront();
    FFilterCombo->SetFocus();
    FFilterBar.SetHeight(FFilterCombo->Height());
}

void TvDBGrid::HideFilterBar(bool ClearValues, bool ResetFilters)
{
    if (FFilterCombo)
        FFilterCombo->SetVisible(false);
    if (ClearValues)
        FQuery.ClearTyped();
    Invalidate();
    if (ResetFilters)
        SetFilterForField(nullptr, QString(), true, true, true);
    FFilterBar.SetColumnIndex(-1);
    FFilterBar.SetChanged(false);
}

void TvDBGrid::UpdateFilterBarPos()
{
    if (!FFilterCombo || !FFilterCombo->Visible() || FFilterBar.ColumnIndex() < 0 || TitleRowIndex() < 0)
        return;
    TRect R;
    GetFilterBarRect(CellRect(DataToRawColumn(FFilterBar.ColumnIndex()), TitleRowIndex()), true, R);
    FFilterCombo->SetBoundsRect(ClientToParentRect(R));
}

void TvDBGrid::FilterComboChange()
{
    FFilterBar.SetChanged(true);
}

void TvDBGrid::FilterComboKeyPress(QChar& Key)
{
    if (Key == QChar(13)) {
        Key = QChar();
        FFilterBar.SetChanged(true);
        FFilterCombo->ResetTimer(false, true);
    } else if (Key == QChar(27)) {
        Key = QChar();
        FFilterBar.SetChanged(false);
        FFilterCombo->ResetTimer(false, false);
        HideFilterBar(false, false);
        SetFocus();
    }
}

void TvDBGrid::FilterComboKeyDown(Word& Key, TShiftState Shift)
{
    if ((Key == VK_UP || Key == VK_DOWN) && FFilterCombo->Style() == csSimple)
        SetFocus();
    else if (Key == VK_TAB && (Shift & ssCtrl))
        MoveFilterBar(false);
    else if (Key == VK_LEFT && (Shift & ssAlt))
        MoveFilterBar(true);
    else if (Key == VK_RIGHT && (Shift & ssAlt))
        MoveFilterBar(false);
    else
        return;
    Key = 0;
}

void TvDBGrid::FilterComboExit()
{
    if (!FFilterCombo->Visible())
        return;
    // What is pending applies; the strip then shows the text of the condition in force.
    FFilterCombo->ResetTimer(false, true);
    HideFilterBar(false, false);
}

void TvDBGrid::MoveFilterBar(bool Backward)
{
    const int Start = FFilterBar.ColumnIndex();
    const int Count = Columns()->Count();
    if (Start < 0 || Count == 0)
        return;
    int i = Start;
    do {
        i = Backward ? (i == 0 ? Count - 1 : i - 1) : (i + 1 >= Count ? 0 : i + 1);
    } while (i != Start && !(Columns()->Items(i)->Visible() && CanFilterColumn(i, false)));
    if (i != Start)
        ShowTextFilter(Columns()->Items(i));
}

void TvDBGrid::FilterComboUpdateTimer()
{
    if (!FFilterBar.Changed() || FFilterBar.ColumnIndex() < 0)
        return;
    FFilterBar.SetChanged(false);
    TField* F = FilterBarField();
    TDataSet* DS = GridDataSet();
    if (!F || !DS)
        return;
    const QString Typed = FFilterCombo->Text();
    const TGridCondition C1 = TypedCondition(F, Typed);
    if (C1.IsEmpty() && !Typed.isEmpty()) {
        // Text that is no value of the column filters nothing: the filter in force stays and the user is told.
        ShowWarning(Format(QStringLiteral("\"%s\" is not a value the column \"%s\" can be filtered by. The filter "
                                          "stays as it was."),
                           {Typed, F->DisplayLabel()}),
                    true);
        return;
    }
    bool Result = true;
    if (OnSetColumnFilter) {
        OnSetColumnFilter(this, DS, F, C1.Text(), Typed, nullptr, Result);
        // The application set the dataset's filter itself: the marks, the footer and the event follow it.
        if (Result) {
            FQuery.SetTyped(F->FieldName(), Typed);
            FilterChangedNotification();
        }
    }
    else
        Result = SetConditionForField(F, C1, Typed, true, true, false);
    if (!Result) {
        ShowWarning(Format(QStringLiteral("The filter \"%s\" of the column \"%s\" cannot be set. The filter stays as "
                                          "it was."),
                           {Typed, F->DisplayLabel()}),
                    true);
        return;
    }
    if (!C1.IsEmpty())
        RememberFilterText(F);
}

TField* TvDBGrid::FilterBarField() const
{
    return FFilterBar.ColumnIndex() < 0 ? nullptr : GridColumnField(FFilterBar.ColumnIndex());
}

// A typed text of more than two characters that filtered is offered again in the bar's list.
void TvDBGrid::RememberFilterText(TField* F)
{
    const TOptionsFilters* Filters = FOptionsEx2->Filters();
    const QString Typed = FFilterCombo->Text();
    TMemIniFile& Remembered = FFilterBar.Remembered();
    if (!Filters->TextListAddFilter() || Filters->TextListAutoLoad() || Typed.size() <= 2
        || Remembered.ValueExists(F->FieldName(), Typed))
        return;
    const int Caret = FFilterCombo->SelStart();
    Remembered.WriteString(F->FieldName(), Typed, QStringLiteral("1"));
    Remembered.ReadSection(F->FieldName(), FFilterCombo->Items());
    FFilterCombo->SetText(Typed);
    FFilterCombo->SetSelStart(Caret);
}

void TvDBGrid::LoadFilterBarList()
{
    if (GridDesigning() || !IsActive())
        return;
    TField* Field = FilterBarField();
    if (!Field)
        return;
    TStringList L;
    QSet<QString> Seen;
    ScanDataset(this, srPickLists,
                [&](TObject*, TDataSet*, int) {
                    const QString V = Field->AsString();
                    if (!Seen.contains(V)) {
                        Seen.insert(V);
                        L.Add(V);
                    }
                },
                true, std::numeric_limits<int>::max() - 1);
    if (IsDateTimeField(Field))
        L.CustomSort(CompareAsDates);
    else if (dynamic_cast<const TNumericField*>(Field))
        L.CustomSort(CompareAsNumbers);
    else
        L.Sort();
    FFilterCombo->Items()->Assign(&L);
}

// ---- the funnel list

void TvDBGrid::ShowFunnelFilter(TColumn* Column)
{
    const int Idx = Column ? Column->Index() : SelectedIndex();
    if (HasFunnelButton(Idx))
        ShowFunnelFilterAt(DataToRawColumn(Idx));
}

void TvDBGrid::ShowFunnelFilterAt(int ACol)
{
    if (!IsActive())
        return;
    try {
        FFilterDlgLastColIdx = ACol;
        if (!FFilterDlg)
            FFilterDlg = new TvDBGridFilterForm(Application);
        auto* Form = static_cast<TvDBGridFilterForm*>(FFilterDlg.data());
        const TRect R = CellRect(ACol, TitleRowIndex() + 1);
        const TPoint P = ClientToScreen(Point(R.Left, R.Top));
        const int MinW = Form->Constraints()->MinWidth();
        const int H = std::max(ClientHeight() - R.Top - 8, Form->Constraints()->MinHeight());
        const int W = std::max(R.Right - R.Left, MinW);
        TRect F = Rect(P.X, P.Y, P.X + W, P.Y + H);
        const int GridRight = ClientToScreen(Point(Width(), Height())).X;
        if (GridRight - 16 < F.Right) {
            F.Right = GridRight - 16;
            F.Left = F.Right - MinW;
        }
        Form->SetBoundsRect(F);
        Form->LoadList(this, Columns()->Items(RawToDataColumn(ACol)));
        Form->chAnd->SetVisible(FOptionsEx2->Filters()->MultiFieldFilter());
        Form->FitHeight();
        Form->Show();
    } catch (const std::exception& E) {
        ShowExceptionDlg(LoadResString(TResText::FunctionNotSupported), E);
    }
}
