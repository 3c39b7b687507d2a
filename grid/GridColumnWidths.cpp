/*
 * Sets the widths of a grid's columns by a chosen rule and keeps a snapshot of the columns as
 * loaded. Apply dispatches each rule: per-column widths such as the default or the title's width
 * go through ApplyOne, a share of the grid's room through Shared, and widths measured over up to
 * MaxRecordsMeasured records through Measure, which can also hide columns with no value. All grid
 * access goes through the host FHost, and Apply makes its changes while updates are held. SetWidth
 * records in FLastChanged the last column whose width it actually changed. Store and Restore save
 * and reapply widths, visibility and order by field name.
 */
#include "grid/GridColumnWidths.h"

#include "base/VelmoCompGlobalCfg.h"
#include "base/vtool.h"
#include "controls/vdbtool.h"
#include "grid/CellPresenters.h"

#include <algorithm>

namespace {

// Visible columns wider than this are cut to it before Apply shares or sets widths.
constexpr int MaxColumnWidth = 8000;

} // namespace

// ---- the rules

int TGridColumnWidths::Clamp(int W) const
{
    const int Min = FHost->MinWidth();
    const int Max = FHost->MaxWidth();
    // With MinWidth 20 and MaxWidth 500, a width of 10 gives 20 and a width of 900 gives 500.
    return W < Min ? Min : (W > Max ? Max : W);
}

void TGridColumnWidths::SetWidth(TColumn* Column, int W)
{
    // Unchanged widths are skipped, so FLastChanged names only a column that really changed, as
    // its index plus the host's indicator offset.
    if (W == Column->Width())
        return;
    FLastChanged = Column->Index() + FHost->IndicatorOffset();
    Column->SetWidth(W);
}

int TGridColumnWidths::LabelWidth(TColumn* Column)
{
    TCanvas* C = FHost->Canvas();
    // The canvas font is saved and put back, so measuring with the title's font leaves later
    // drawing unchanged.
    TFont Saved;
    Saved.Assign(C->Font());
    C->SetFont(Column->Title()->Font());
    int W = FHost->TextWidth(Column->Title()->Caption()) + 2;
    C->SetFont(&Saved);
    const int TitleLines = FHost->TitleLines();
    // A caption over several title lines gets its width divided by the line count, times 1.2: a
    // caption 200 px wide over 2 lines gives 120.
    if (W > FHost->MinWidth() && TitleLines >= 2)
        W = static_cast<int>(Round(W * 1.2 / TitleLines));
    W += FHost->TitleImageWidth(Column->FieldName());
    // Simple fields also get room for the sort glyph beside the caption.
    if (IsSimpleField(Column->Field()))
        W += GlobalGlyphs.SortWidth(FHost->ScaleRatio()) + 2;
    return Clamp(W);
}

QString TGridColumnWidths::MeasuredText(TColumn* Column) const
{
    return FHost->Presentation(Column).MeasuredText(Column->Field());
}

bool TGridColumnWidths::HasValue(TColumn* Column) const
{
    const TField* F = Column->Field();
    if (!F || F->IsNull())
        return false;
    if (IsSimpleField(F) || IsMemoField(F))
        return !FHost->Presentation(Column).Text(F).isEmpty();
    return true;
}

void TGridColumnWidths::ApplyOne(TColumnWidth Rule, TColumn* Column, int AdditionalSpace)
{
    if (!Column)
        return;
    switch (Rule) {
    // AdditionalSpace is added after clamping, so the result can exceed MaxWidth.
    case cwNone: SetWidth(Column, Clamp(Column->Width()) + AdditionalSpace); break;
    case cwDefaultWidth: SetWidth(Column, Clamp(Column->DefaultWidth()) + AdditionalSpace); break;
    case cwLabelWidth: SetWidth(Column, LabelWidth(Column) + AdditionalSpace); break;
    case cwDataWidth:
    case cwDataLabelWidth: {
        if (!FHost->Active())
            return;
        // cwDataLabelWidth starts from the title's width, so no column ends up narrower than its
        // caption; each visited record's text adds an 8 px margin.
        int Widest = Rule == cwDataLabelWidth ? LabelWidth(Column) : 0;
        FHost->Canvas()->SetFont(Column->Font());
        FHost->ScanRecords(FHost->MaxRecordsMeasured(), [this, Column, &Widest] {
            Widest = std::max(Widest, FHost->TextWidth(MeasuredText(Column)) + 8);
        });
        // With no record measured and no label, the width stays as it is.
        if (Widest > 0)
            SetWidth(Column, Clamp(Widest) + AdditionalSpace);
        break;
    }
    default: break;
    }
}

void TGridColumnWidths::Measure(TColumnWidth Rule, int AdditionalSpace)
{
    TDBGridColumns* Cols = FHost->Columns();
    const int N = Cols->Count();
    std::vector<int> Widths(static_cast<size_t>(N), 0);
    // Label widths seed the maxima only for cwDataLabelWidth; then a single scan serves all
    // columns.
    for (int i = 0; i < N && Rule == cwDataLabelWidth; ++i)
        Widths[static_cast<size_t>(i)] = LabelWidth(Cols->Items(i));
    FHost->ScanRecords(FHost->MaxRecordsMeasured(), [this, Cols, N, Rule, &Widths] {
        for (int i = 0; i < N; ++i) {
            TColumn* C = Cols->Items(i);
            int& Widest = Widths[static_cast<size_t>(i)];
            // Hiding asks only whether a value shows: a memo or picture column shown as a glyph holds values too.
            if (Rule == cwHideEmptyCol) {
                Widest = std::max(Widest, HasValue(C) ? 1 : 0);
                continue;
            }
            FHost->Canvas()->SetFont(C->Font());
            const QString Text = MeasuredText(C);
            // Empty text measures 0 rather than 8, so a column that is empty in every record ends
            // at 0.
            Widest = std::max(Widest, Text.isEmpty() ? 0 : FHost->TextWidth(Text) + 8);
        }
    });
    for (int i = 0; i < N; ++i) {
        TColumn* C = Cols->Items(i);
        int W = Widths[static_cast<size_t>(i)];
        if (Rule == cwHideEmptyCol) {
            // This rule only hides columns; a column that holds a value is left as it is.
            if (W == 0)
                C->SetVisible(false);
            continue;
        }
        // With more than four columns, none may take more than a quarter of the grid: a grid 1000
        // px wide allows at most 250, before Clamp.
        if (N > 4)
            W = std::min(W, FHost->GridWidth() / 4);
        // An empty column gets 8 px, which Clamp then raises to the host's minimum.
        if (W == 0)
            W = 8;
        // Fixed-width columns are measured but keep their width.
        if (!FHost->FixedWidth(C->FieldName()))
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
    // One pixel per variable column goes to its grid line, and the fixed columns' widths are taken
    // off the room.
    if (ColLines)
        Room -= N;
    Room -= SumFixed;
    // Nothing to share, or no room to share: the widths stay as they are rather than shrink to nothing.
    if (N == 0 || Room <= 0)
        return Widths;
    // Each variable column scales by the room over the variable widths plus N. With 600 px left,
    // widths 99 and 199 give a ratio of 2, so 198 and 398; cwSameWidth gives each 600 / 2 = 300.
    // Every non-fixed entry, hidden ones included, gets at least 1.
    const double Ratio = static_cast<double>(Room) / (SumVar + N);
    for (size_t i = 0; i < Columns.size(); ++i)
        if (!Columns[i].Fixed)
            Widths[i] = std::max(Rule == cwSameWidth ? Room / N : static_cast<int>(Round(Columns[i].Width * Ratio)), 1);
    return Widths;
}

void TGridColumnWidths::Apply(TColumnWidth Rule, int AdditionalSpace)
{
    TDBGridColumns* Cols = FHost->Columns();
    if (Rule == cwNone || Cols->Count() == 0)
        return;
    std::vector<TShare> Share;
    for (int i = 0; i < Cols->Count(); ++i) {
        TColumn* C = Cols->Items(i);
        // Set on the column directly, not through SetWidth, so FLastChanged is left unchanged.
        if (C->Visible() && C->Width() > MaxColumnWidth)
            C->SetWidth(MaxColumnWidth);
        Share.push_back({C->Width(), C->Visible(), FHost->FixedWidth(C->FieldName())});
    }
    // Updates are held while the widths change; TEnd's destructor releases them on every exit, an
    // exception included.
    FHost->HoldUpdates(true);
    struct TEnd {
        IGridColumnWidthsHost& Host;
        ~TEnd() { Host.HoldUpdates(false); }
    } End {*FHost};
    switch (Rule) {
    case cwDefaultWidth:
    case cwLabelWidth:
        for (int i = 0; i < Cols->Count(); ++i)
            if (!Share[static_cast<size_t>(i)].Fixed)
                ApplyOne(Rule, Cols->Items(i), AdditionalSpace);
        break;
    case cwSameWidth:
    case cwAutoWidth: {
        const std::vector<int> Widths = Shared(Rule, Share, FHost->ColumnsRoom(), FHost->ColLines());
        for (int i = 0; i < Cols->Count(); ++i)
            if (!Share[static_cast<size_t>(i)].Fixed)
                SetWidth(Cols->Items(i), Widths[static_cast<size_t>(i)]);
        break;
    }
    case cwDataWidth:
    case cwDataLabelWidth:
    case cwHideEmptyCol:
        // Measuring needs an active dataset; otherwise the widths stay as they are.
        if (FHost->Active())
            Measure(Rule, AdditionalSpace);
        break;
    default: break;
    }
}

// ---- the columns as loaded

void TGridColumnWidths::Store()
{
    // Each Store replaces the previous snapshot.
    FStored.clear();
    for (int i = 0; i < FHost->Columns()->Count(); ++i) {
        const TColumn* C = FHost->Columns()->Items(i);
        FStored.push_back({C->FieldName(), C->Width(), C->Visible()});
    }
}

void TGridColumnWidths::Restore(bool RestoreVisibility, bool RestorePosition)
{
    TDBGridColumns* Cols = FHost->Columns();
    for (size_t i = 0; i < FStored.size(); ++i) {
        const TColumnStoredProp& P = FStored[i];
        for (int c = 0; c < Cols->Count(); ++c) {
            TColumn* C = Cols->Items(c);
            // Names match without regard to case; the first matching column is used, and stored
            // names with no column are passed over.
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
    // True when the width differs from the one given in the previous call; the new width is kept
    // either way.
    return std::exchange(FGridWidth, GridWidth) != GridWidth;
}
