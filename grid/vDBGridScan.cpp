// The grid's walks over the dataset: the position, the controls, the cursor and the dataset's own scroll and
// data-change events are all back as they were afterwards, whatever the callback does.
#include "grid/vDBGrid.h"

#include "base/vtool.h"

namespace {

// Runs a clean-up step of a walk; a failure there must not hide the walk's own exception or stop the next steps.
template <class F>
void CleanUp(F&& Step) noexcept
{
    try {
        Step();
    } catch (...) {
    }
}

} // namespace

void TvDBGrid::ScanDataset(TObject* Obj, int Reason, const TScanDatasetCallback& Callback, bool FromFirst, int Limit)
{
    if (!IsActive() || !Callback)
        return;
    TComponentRef<TDataSet> DS = GridDataSet();
    const TCursor PreviousCursor = SetHourGlass();
    TBookmark Bookmark = DS->GetBookmark();
    DS->DisableControls();
    SaveResetDatasetEvents(Reason);
    // The walk's clean-up, also when the callback raises; the dataset may have been closed or freed meanwhile.
    struct TRestore {
        TvDBGrid* Grid;
        TComponentRef<TDataSet>& DS;
        TBookmark& Bookmark;
        int Reason;
        TCursor PreviousCursor;
        ~TRestore()
        {
            CleanUp([&] {
                if (DS && DS->Active() && !Bookmark.isEmpty() && DS->BookmarkValid(Bookmark))
                    DS->GotoBookmark(Bookmark);
            });
            CleanUp([&] { Grid->RestoreDatasetEvents(Reason); });
            CleanUp([&] {
                if (DS)
                    DS->EnableControls();
            });
            if (DS)
                DS->FreeBookmark(Bookmark);
            SetScreenCursor(PreviousCursor);
        }
    } Restore {this, DS, Bookmark, Reason, PreviousCursor};

    int Count = 0;
    if (FromFirst)
        DS->First();
    while (DS && DS->Active() && !DS->Eof()) {
        Callback(Obj, DS, Count);
        ++Count;
        if (!FromFirst || (Limit >= 1 && Count > Limit) || !DS || !DS->Active())
            break;
        DS->Next();
    }
}

void TvDBGrid::SaveResetDatasetEvents(int Reason)
{
    TDataSource* Source = DataSource();
    TDataSet* DS = Source ? Source->DataSet() : nullptr;
    if (!DS)
        return;
    if (BeforeScanDataset)
        BeforeScanDataset(this, DS, Reason);
    // A walk inside a walk parks nothing again: the handlers parked first are the application's.
    if (FParked.Depth++ > 0)
        return;
    FParked.Source = Source;
    FParked.DataChange = std::exchange(Source->OnDataChange, nullptr);
    FParked.DataSet = DS;
    FParked.BeforeScroll = std::exchange(DS->BeforeScroll, nullptr);
    FParked.AfterScroll = std::exchange(DS->AfterScroll, nullptr);
}

void TvDBGrid::RestoreDatasetEvents(int Reason)
{
    if (FParked.Depth == 0)
        return;
    if (--FParked.Depth == 0) {
        // Back onto the objects they came from, even when the data source holds another dataset by now.
        if (FParked.Source)
            FParked.Source->OnDataChange = std::move(FParked.DataChange);
        if (FParked.DataSet) {
            FParked.DataSet->BeforeScroll = std::move(FParked.BeforeScroll);
            FParked.DataSet->AfterScroll = std::move(FParked.AfterScroll);
        }
        FParked = {};
    }
    TDataSet* DS = GridDataSet();
    if (DS && AfterScanDataset)
        AfterScanDataset(this, DS, Reason);
}
