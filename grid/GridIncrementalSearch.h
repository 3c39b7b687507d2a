#pragma once
// The search typed into the grid. While the grid browses, the typed text moves to the first record whose value in
// the current column begins with it; while a cell is edited, it is completed from the column's pick list or
// looked up in the lookup field's data. The text typed so far shows as a hint beside the cell and ends after a
// delay, on a move to another record or column, and on Escape.

#include "grid/IGridIncrementalSearchHost.h"
#include "platform/db/DB.h"

#include <QString>
#include <memory>

class TTimer;

class TGridIncrementalSearch {
public:
    explicit TGridIncrementalSearch(std::unique_ptr<IGridIncrementalSearchHost> Host);
    ~TGridIncrementalSearch();
    TGridIncrementalSearch(const TGridIncrementalSearch&) = delete;
    TGridIncrementalSearch& operator=(const TGridIncrementalSearch&) = delete;

    // The text typed so far; empty while no search runs.
    const QString& Text() const { return FText; }
    // A key typed while browsing moves to the record found; the key is used up.
    void BrowseKey(QChar& Key);
    // A key typed into the cell editor completes the cell's text; the key is used up when the search took it.
    void EditKey(QChar& Key);
    // Ends the search; its hint goes with it.
    void Reset();

private:
    TBookmark FindTypedRecord(TColumn* Column, const QString& Wanted) const;
    static bool LookupTyped(TField* F, const QString& Wanted);
    void ShowHint() const;
    static void HideHint(const QString& Typed);

    std::unique_ptr<IGridIncrementalSearchHost> FHost;
    QString FText;
    std::unique_ptr<TTimer> FTimer;
};
