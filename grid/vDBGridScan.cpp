// The grid's walks over the dataset. They read the records through the dataset's active record, the way the grid
// paints its rows: the cursor never moves, so no scroll or data-change event fires and nothing has to be put back
// but the hourglass.
#include "grid/vDBGrid_State.h"

#include "grid/Quietly.h"

#include "base/vtool.h"
#include "platform/db/RowReader.h"

void TvDBGrid::ScanDataset(TObject* Obj, int Reason, const TScanDatasetCallback& Callback, bool FromFirst, int Limit)
{
    if (!IsActive() || !Callback)
        return;
    TComponentRef<TDataSet> DS = GridDataSet();
    const TCursorRestorer Cursor(SetHourGlass());
    AnnouncedScan(Reason, [&] {
        TRowReader Reader(DS);
        const int First = FromFirst ? 0 : Reader.CursorIndex();
        for (int Count = 0; Reader.Seek(First + Count);) {
            Callback(Obj, DS, Count);
            ++Count;
            if (!FromFirst || (Limit >= 1 && Count > Limit))
                break;
        }
    });
}

void TvDBGrid::AnnouncedScan(int Reason, const std::function<void()>& Walk)
{
    if (TDataSet* DS = GridDataSet(); DS && BeforeScanDataset)
        BeforeScanDataset(this, DS, Reason);
    struct TAnnounceEnd {
        TvDBGrid* Grid;
        int Reason;
        ~TAnnounceEnd()
        {
            Quietly([this] {
                if (TDataSet* DS = Grid->GridDataSet(); DS && Grid->AfterScanDataset)
                    Grid->AfterScanDataset(Grid, DS, Reason);
            });
        }
    } AnnounceEnd {this, Reason};
    Walk();
}
