#include "grid/GridColumnWidths.h"

#include "base/vtool.h"
#include "controls/vdbtool.h"
#include "grid/CellPresenters.h"

#include <algorithm>

namespace {

constexpr int MaxColumnWidth = 8000;

} // namespace

// ---- the rules

int TGridColumnWidths::Clamp(int W) const
{
    const TOptionsAppearance* A = FGrid.OptionsEx2()->Appearance();
    const int Min = FGrid.ScaledValue(A->ColumnMinWidth());
    const int Max = FGrid.ScaledValue(A->ColumnMaxWidth());
    return W < Min ? Min : (W > Max ? Max : W);
}

void TGridColumnWidths::SetWidth(TColumn* Column, int W)
{
    if (W == Column->Width())
        return;
    FLastChanged = Column->Index() + FGrid.IndicatorOffset();
    Column->SetWidth(W);
}

int TGridColumnWidths::LabelWidth(TColumn* Column)
{
    TCanvas* C = FGrid.Canvas();
    TFont Saved;
    Saved.Assign(C->Font());
    C->SetFont(Column->Title()->Font());
    int W = FGrid.CanvasTextWidth(Column->Title()->Caption()) + 2;
    C->SetFont(&Saved);
    const int TitleLines = FGrid.TitleLines();
    if (W > FGrid.ScaledValue(FGrid.OptionsEx2()->Appearance()->ColumnMinWidth()) && TitleLines >= 2)
        W = static_cast<int>(Round(W * 1.2 / TitleLines));
    int Image = -1;
    if (FGrid.GetTitleImageIndex(Column->FieldName(), Image))
        W += FGrid.TitleImageList()->Width() + 4;
    if (IsSimpleField(Column->Field()))
        W += GlobalGlyphs.SortWidth(FGrid.ScaleRatio()) + 2;
    return Clamp(W);
}

QString TGridColumnWidths::MeasuredText(TColumn* Column) const
{
    return FGrid.ColumnPresentation(Column).MeasuredText(Column->Field());
}

bool TGridColumnWidths::HasValue(TColumn* Column) const
{
    const TField* F = Column->Field();
    if (!F || F->IsNull())
        return false;
    if (IsSimpleField(F) || IsMemoField(F))
        return !FGrid.CellText(Column).isEmpty();
    return true;
}

void TGridColumnWidths::ApplyOne(TColumnWidth Rule, TColumn* Column, int AdditionalSpace)
{
    if (!Column)
        return;
    switch (Rule) {
    case cwNone: SetWidth(Column, Clamp(Column->Width()) + AdditionalSpace); break;
    case cwDefaultWidth: SetWidth(Column, Clamp(Column->DefaultWidth()) + AdditionalSpace); break;
    case cwLabelWidth: SetWidth(Column, LabelWidth(Column) + AdditionalSpace); break;
    case cwDataWidth:
    case cwDataLabelWidth: {
        if (!FGrid.IsActive())
            return;
        int Widest = Rule == cwDataLabelWidth ? LabelWidth(Column) : 0;
        FGrid.Canvas()->SetFont(Column->Font());
        FGrid.ScanDataset(
            Column, srColumnWidths,
            [this, Column, &Widest](TObject*, TDataSet*, int) {
                Widest = std::max(Widest, FGrid.CanvasTextWidth(MeasuredText(Column)) + 8);
            },
            true, FGrid.OptionsEx2()->Appearance()->ColumnWidthMaxRecordsSearch());
        if (Widest > 0)
            SetWidth(Column, Clamp(Widest) + AdditionalSpace);
        break;
    }
    default: break;
    }
}

void TGridColumnWidths::Measure(TColumnWidth Rule, int AdditionalSpace)
{
    TDBGridColumns* Cols = FGrid.Columns();
    const int N = Cols->Count();
    std::vector<int> Widths(static_cast<size_t>(N), 0);
    for (int i = 0; i < N && Rule == cwDataLabelWidth; ++i)
        Widths[static_cast<size_t>(i)] = LabelWidth(Cols->Items(i));
    FGrid.ScanDataset(
        nullptr, srColumnWidths,
        [this, Cols, N, Rule, &Widths](TObject*, TDataSet*, int) {
            for (int i = 0; i < N; ++i) {
                TColumn* C = Cols->Items(i);
                int& Widest = Widths[static_cast<size_t>(i)];
                // Hiding asks only whether a value shows: a memo or picture column shown as a glyph holds values too.
                if (Rule == cwHideEmptyCol) {
                    Widest = std::max(Widest, HasValue(C) ? 1 : 0);
                    continue;
                }
                FGrid.Canvas()->SetFont(C->Font());
                const QString Text = MeasuredText(C);
                Widest = std::max(Widest, Text.isEmpty() ? 0 : FGrid.CanvasTextWidth(Text) + 8);
            }
        },
        true, FGrid.OptionsEx2()->Appearance()->ColumnWidthMaxRecordsSearch());
    for (int i = 0; i < N; ++i) {
        TColumn* C = Cols->Items(i);
        int W = Widths[static_cast<size_t>(i)];
        if (Rule == cwHideEmptyCol) {
            if (W == 0)
                C->SetVisible(false);
            continue;
        }
        if (N > 4)
            W = std::min(W, FGrid.Width() / 4);
        if (W == 0)
            W = 8;
        if (!FGrid.IsFixedColumnWidth(C->FieldName()))
            SetWidth(C, Clamp(W) + AdditionalSpace);
    }
}

std::vector<int> TGridColumnWidths::Shared(TColumnWidth Rule, const std::vector<TShare>& Columns, int Room,
                                           bool ColLines)
{
    std::vector<int> Widths;
    int N = 0, SumVar = 0, SumFixed = 0;
    for (const TShare& C : Columns) {
        Widths.push_back(C.Width);
        if (!C.Visible)
            continue;
        if (C.Fixed)
            SumFixed += C.Width;
        else {
            ++N;
            SumVar += C.Width;
        }
    }
    if (ColLines)
        Room -= N;
    Room -= SumFixed;
    // Nothing to share, or no room to share: the widths stay as they are rather than shrink to nothing.
    if (N == 0 || Room <= 0)
        return Widths;
    const double Ratio = static_cast<double>(Room) / (SumVar + N);
    for (size_t i = 0; i < Columns.size(); ++i)
        if (!Columns[i].Fixed)
            Widths[i] = std::max(Rule == cwSameWidth ? Room / N : static_cast<int>(Round(Columns[i].Width * Ratio)), 1);
    return Widths;
}

void TGridColumnWidths::Apply(TColumnWidth Rule, int AdditionalSpace)
{
    TDBGridColumns* Cols = FGrid.Columns();
    if (Rule == cwNone || Cols->Count() == 0)
        return;
    std::vector<TShare> Share;
    for (int i = 0; i < Cols->Count(); ++i) {
        TColumn* C = Cols->Items(i);
        if (C->Visible() && C->Width() > MaxColumnWidth)
            C->SetWidth(MaxColumnWidth);
        Share.push_back({C->Width(), C->Visible(), FGrid.IsFixedColumnWidth(C->FieldName())});
    }
    FGrid.StopUpdate(true);
    struct TEnd {
        TvDBGrid& G;
        ~TEnd() { G.StopUpdate(false); }
    } End {FGrid};
    switch (Rule) {
    case cwDefaultWidth:
    case cwLabelWidth:
        for (int i = 0; i < Cols->Count(); ++i)
            if (!Share[static_cast<size_t>(i)].Fixed)
                ApplyOne(Rule, Cols->Items(i), AdditionalSpace);
        break;
    case cwSameWidth:
    case cwAutoWidth: {
        int Room = FGrid.Width() - FGrid.ScrollBarWidth() - 2;
        if (FGrid.Options() & dgIndicator)
            Room -= FGrid.FixedColText() ? FGrid.FixedColText()->FixedColWidth() : TFixedColText::BaseIndicatorWidth;
        if (FGrid.BorderStyle() == bsSingle)
            Room -= FGrid.Ctl3D() ? 4 : 2;
        const std::vector<int> Widths = Shared(Rule, Share, Room, FGrid.Options() & dgColLines);
        for (int i = 0; i < Cols->Count(); ++i)
            if (!Share[static_cast<size_t>(i)].Fixed)
                SetWidth(Cols->Items(i), Widths[static_cast<size_t>(i)]);
        break;
    }
    case cwDataWidth:
    case cwDataLabelWidth:
    case cwHideEmptyCol:
        if (FGrid.IsActive())
            Measure(Rule, AdditionalSpace);
        break;
    default: break;
    }
}

// ---- the columns as loaded

void TGridColumnWidths::Store()
{
    FStored.clear();
    for (int i = 0; i < FGrid.Columns()->Count(); ++i) {
        const TColumn* C = FGrid.Columns()->Items(i);
        FStored.push_back({C->FieldName(), C->Width(), C->Visible()});
    }
}

void TGridColumnWidths::Restore(bool RestoreVisibility, bool RestorePosition)
{
    TDBGridColumns* Cols = FGrid.Columns();
    for (size_t i = 0; i < FStored.size(); ++i) {
        const TColumnStoredProp& P = FStored[i];
        for (int c = 0; c < Cols->Count(); ++c) {
            TColumn* C = Cols->Items(c);
            if (C->FieldName().compare(P.FieldName, Qt::CaseInsensitive) != 0)
                continue;
            C->SetWidth(P.Width);
            if (RestoreVisibility)
                C->SetVisible(P.Visible);
            if (RestorePosition)
                C->SetIndex(std::min(static_cast<int>(i), Cols->Count() - 1));
            break;
        }
    }
}

bool TGridColumnWidths::Resized(int GridWidth)
{
    return std::exchange(FGridWidth, GridWidth) != GridWidth;
}
