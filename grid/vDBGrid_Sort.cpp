// Sorting: the grid's sort state, the hand-over of a wanted sort to the sorter or the sort events, the sort a
// title click asks for, and the sorters.
#include "grid/vDBGrid_State.h"

#include "base/vdlg.h"
#include "base/vtool.h"
#include "controls/vdbtool.h"
#include "platform/db/ADODB.h"

#include <QScopedValueRollback>

namespace {

// Keeps the current record on its row across a sort.
class TRowPosKeeper {
public:
    // The position saved here is put back by the destructor, so the current record returns to its
    // row whether the hand-over returns or throws.
    explicit TRowPosKeeper(TvDBGrid* Grid) : FGrid(Grid) { FGrid->SaveRowPos(false); }
    ~TRowPosKeeper()
    {
        // A destructor also runs while an exception unwinds, and a second throw there would end
        // the program, so a failed restore is dropped.
        try {
            FGrid->RestoreRowPos();
        } catch (...) {
        }
    }
    // A copy would restore the row position a second time.
    TRowPosKeeper(const TRowPosKeeper&) = delete;
    TRowPosKeeper& operator=(const TRowPosKeeper&) = delete;

private:
    TvDBGrid* FGrid;
};

} // namespace

// ---- the sort state

void TvDBGrid::SetSortFieldName(const QString& Value)
{
    // These setters change only the stored sort and repaint; no sorter or handler is called, so
    // the dataset keeps its order until ReSort or ChangeSort runs.
    FState->FQuery.Sort().SetFieldNamesText(Value);
    Invalidate();
}

void TvDBGrid::SetSortDesc(bool Value)
{
    FState->FQuery.Sort().SetDesc(Value);
    Invalidate();
}

void TvDBGrid::SetSortDirections(const QString& Value)
{
    FState->FQuery.Sort().SetDirectionsText(Value);
    Invalidate();
}

void TvDBGrid::SetSorter(TvDBGridCustomSorter* Value)
{
    FState->FSorter = Value;
    if (Value)
        Value->FreeNotification(this);
}

int TvDBGrid::PosInSortField(const QString& FieldName) const
{
    return FState->FQuery.Sort().Position(FieldName);
}

bool TvDBGrid::GetSortDirection(const QString& FieldName) const
{
    return FState->FQuery.Sort().Descending(FieldName);
}

TSortFieldNames TvDBGrid::SortFieldNamesArr() const
{
    return FState->FQuery.Sort().FieldNames();
}

TSortDirections TvDBGrid::SortDirectionsArr() const
{
    return FState->FQuery.Sort().Directions();
}

// ---- handing the sort over

// Runs a hand-over of a sort, keeping the current record on its row: false when it is refused or fails. Only a
// title click tells of a failure; calls from code get false.
bool TvDBGrid::TState::RunSort(const std::function<bool()>& HandOver)
{
    try {
        const TRowPosKeeper Keep(&FGrid);
        return HandOver();
    } catch (const std::exception& E) {
        // FReportSortErrors is true only while SortByTitleClick runs.
        if (FReportSortErrors) {
            const TvDlgTopic Topic(QStringLiteral("Sort"));
            ShowExceptionDlg(QString(), E);
        }
    } catch (...) {
    }
    return false;
}

bool TvDBGrid::TState::HandOverSort(const TGridSort& Wanted)
{
    TDataSet* DS = FGrid.GridDataSet();
    if (!DS || !(FSorter || FGrid.OnChangeSortEx))
        return false;
    return RunSort([&] {
        const TSortFieldNames Names = Wanted.FieldNames();
        const TSortDirections Dirs = Wanted.Directions();
        bool Accept = true;
        if (FSorter)
            Accept = FSorter->DoSort(&FGrid, DS, Names, Dirs);
        else
            FGrid.OnChangeSortEx(&FGrid, DS, Names, Dirs, Accept);
        if (!Accept)
            return false;
        // The stored sort changes only after acceptance, so a refused or failed sort leaves the
        // grid's sort state as it was.
        FQuery.Sort() = Wanted;
        FGrid.Invalidate();
        return true;
    });
}

bool TvDBGrid::ChangeSort(const QString& NewSortFieldName, bool NewSortDesc)
{
    // The direction goes to every field: the marks of each field say so.
    TGridSort Wanted = FState->FQuery.Sort();
    Wanted.SetFieldNamesText(NewSortFieldName);
    // One direction per key, each NewSortDesc: two fields and true give the directions {true,
    // true}.
    Wanted.SetKeys(Wanted.FieldNames(), TSortDirections(Wanted.Keys().size(), NewSortDesc));
    Wanted.SetDesc(NewSortDesc);
    TDataSet* DS = GridDataSet();
    // Without a dataset, HandOverSort returns false at once; with neither a sorter nor
    // OnChangeSort, OnChangeSortEx is tried, and false comes back when it is unset too.
    if (!DS || !(FState->FSorter || OnChangeSort))
        return FState->HandOverSort(Wanted);
    return FState->RunSort([&] {
        bool Accept = true;
        if (FState->FSorter)
            Accept = FState->FSorter->DoSort(this, DS, Wanted.FieldNames(), Wanted.Directions());
        else
            OnChangeSort(this, DS, NewSortFieldName, NewSortDesc, Accept);
        if (!Accept)
            return false;
        FState->FQuery.Sort() = Wanted;
        Invalidate();
        return true;
    });
}

bool TvDBGrid::ChangeSortEx(const QString& NewSortFieldName, const QString& NewSortDirections)
{
    TGridSort Wanted = FState->FQuery.Sort();
    Wanted.SetFieldNamesText(NewSortFieldName);
    // Read as the handler gets them: "desc" is no descending direction.
    Wanted.SetDirectionsText(NewSortDirections);
    return FState->HandOverSort(Wanted);
}

bool TvDBGrid::ReSort()
{
    // With a sorter, the stored sort is applied again as it is and is never rewritten, so the
    // reference is enough.
    const TGridSort& Sort = FState->FQuery.Sort();
    if (FState->FSorter) {
        TDataSet* DS = GridDataSet();
        return DS
            && FState->RunSort([&] { return FState->FSorter->DoSort(this, DS, Sort.FieldNames(), Sort.Directions()); });
    }
    if (OnChangeSortEx)
        return FState->HandOverSort(TGridSort(Sort));
    // Reaches OnChangeSort when it is set; with no handler at all, ChangeSort ends in
    // HandOverSort, which returns false.
    return ChangeSort(Sort.FieldNamesText(), Sort.Desc());
}

// ---- the title click

bool TvDBGrid::SortByTitleClick(TColumn* Column, bool Shift)
{
    if (!Column || !IsActive() || Column->FieldName().trimmed().isEmpty())
        return false;
    const TGridSort& Sort = FState->FQuery.Sort();
    const TGridSort Wanted = Sort.Clicked(Column->FieldName(), Shift);
    // The rollback puts the earlier value back on return, so only failures during this call are
    // shown.
    const QScopedValueRollback<bool> Report(FState->FReportSortErrors, true);
    if (FState->FSorter || OnChangeSortEx)
        return FState->HandOverSort(Wanted);
    // A position above zero means the field is already sorted. On this one-direction path,
    // clicking such a field flips the direction; any other field keeps the current one.
    const bool Sorted = Sort.Position(Column->FieldName()) > 0;
    return ChangeSort(Wanted.FieldNamesText(), Sorted ? !Sort.Desc() : Sort.Desc());
}

// Only the release of a title button pressed before, and no column moved since, sorts.
void TvDBGrid::TitleClick(TColumn* Column)
{
    if (!FState->FGesture.ClicksTitleButton())
        return;
    TDBGrid::TitleClick(Column);
    SortByTitleClick(Column, FState->FGesture.Shift() & ssShift);
}

// ---- the sorters

void TvDBGridCustomSorter::QuoteSortFieldName(QString& FieldName)
{
    // Names with a space are bracketed; every other name stays as it is.
    if (FieldName.contains(u' '))
        FieldName = u'[' + FieldName + u']';
}

bool TvDBGridCustomSorter::ApplySort(TDataSet*, const QString&, const QString&, const QString&)
{
    // This ApplySort applies nothing, so DoSort returns false when no other ApplySort is used.
    return false;
}

void TvDBGridCustomSorter::RefreshDataSet(TDataSet* DataSet)
{
    DataSet->Close();
    DataSet->Open();
}

bool TvDBGridCustomSorter::DoSort(TvDBGrid*, TDataSet* DataSet, const TSortFieldNames& SortFieldNames,
                                  const TSortDirections& SortDirections)
{
    // A dataset in edit is refused before anything changes.
    if (!DataSet || !DataSet->Active() || IsDataSetEditing(DataSet))
        return false;
    // The restorer puts the cursor back when DoSort leaves, also through the catch.
    const TCursorRestorer Cursor(SetSQLWaitCursor());
    try {
        QString SortString, FieldList, DescFieldList;
        auto Append = [](QString& List, const QString& Separator, const QString& Name) {
            if (!List.isEmpty())
                List += Separator;
            List += Name;
        };
        for (size_t i = 0; i < SortFieldNames.size(); ++i) {
            const TField* F = DataSet->FindField(SortFieldNames[i]);
            // Any field that is missing, not simple or calculated refuses the whole sort before
            // ApplySort is called.
            if (!F || !IsSimpleField(F) || F->Calculated())
                return false;
            // A lookup field sorts by the fields it looks up with.
            const QStringList Names = F->Lookup() ? SplitFieldNames(F->KeyFields()) : QStringList {F->FieldName()};
            // Fields that have no direction count as ascending.
            const bool Desc = i < SortDirections.size() && SortDirections[i];
            for (QString Name : Names) {
                QuoteSortFieldName(Name);
                // For "Name" descending and then "Order Date" ascending, SortString becomes
                // "Name", a space, DescendingString, SortStringSeparator, "[Order Date]";
                // FieldList gets both names and DescFieldList only "Name".
                Append(SortString, SortStringSeparator, Desc ? Name + u' ' + DescendingString : Name);
                Append(FieldList, SortFieldSeparator, Name);
                if (Desc)
                    Append(DescFieldList, SortFieldSeparator, Name);
            }
        }
        // The bookmark is taken before sorting so that the same record can be found again after
        // the order changes.
        TBookmark Bookmark = DataSet->GetBookmark();
        const bool Result = ApplySort(DataSet, SortString, FieldList, DescFieldList);
        // FGoToFirstAfterSort wins over the bookmark; a bookmark that is empty or no longer valid
        // leaves the cursor wherever ApplySort left it.
        if (FGoToFirstAfterSort)
            DataSet->First();
        else if (!Bookmark.isEmpty() && DataSet->BookmarkValid(Bookmark))
            DataSet->GotoBookmark(Bookmark);
        return Result;
    } catch (const std::exception& E) {
        const TvDlgTopic Topic(QStringLiteral("Sort"));
        ShowExceptionDlg(QString(), E);
    }
    return false;
}

void TvDBGridCustomSorter::DoRefresh(TvDBGrid*, TDataSet* DataSet)
{
    if (!DataSet || !DataSet->Active())
        return;
    const TCursorRestorer Cursor(SetSQLWaitCursor());
    TBookmark Bookmark = DataSet->GetBookmark();
    // RefreshDataSet here closes and reopens the dataset, which loses the current record; the
    // bookmark taken before it finds that record again.
    RefreshDataSet(DataSet);
    // Unlike DoSort, a lost bookmark moves to the last record.
    if (FGoToFirstAfterRefresh)
        DataSet->First();
    else if (!Bookmark.isEmpty() && DataSet->BookmarkValid(Bookmark))
        DataSet->GotoBookmark(Bookmark);
    else
        DataSet->Last();
}

void TvDBGridDataSetSorter::QuoteSortFieldName(QString& FieldName)
{
    // This sorter brackets every name, with or without spaces.
    FieldName = u'[' + FieldName + u']';
}

bool TvDBGridDataSetSorter::ApplySort(TDataSet* DataSet, const QString& SortString, const QString&, const QString&)
{
    // Only ADO datasets can be sorted here; any other dataset gets false and stays as it is.
    auto* ADO = qobject_cast<TCustomADODataSet*>(DataSet);
    if (!ADO)
        return false;
    ADO->SetSort(SortString);
    return true;
}
