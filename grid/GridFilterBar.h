#pragma once
// A grid's filter bar: a combo box laid over the strip of a column's title, where typed text becomes the column's
// condition when Enter is pressed, the box is left or the delay after typing ends. The bar keeps the column it is
// open on, whether text was typed since it applied, the height of its box, and the texts that filtered, offered
// again per field; Ctrl+Tab and Alt+arrows move it over the filterable columns.

#include "grid/IGridFilterBarHost.h"
#include "platform/core/ComponentRef.h"
#include "platform/rtl/IniFiles.h"
#include "platform/vcl/StdCtrls.h"

#include <QHash>
#include <QStringList>
#include <memory>

class TComponent;
class TvComboBoxEx;
class TWinControl;

class TGridFilterBar {
public:
    explicit TGridFilterBar(std::unique_ptr<IGridFilterBarHost> Host) : FHost(std::move(Host)) {}
    TGridFilterBar(const TGridFilterBar&) = delete;
    TGridFilterBar& operator=(const TGridFilterBar&) = delete;
    ~TGridFilterBar();

    // The data column the bar is open on; -1 while it is closed.
    int ColumnIndex() const { return FColumnIndex; }
    // Text was typed since the bar applied last.
    bool Changed() const { return FChanged; }
    // The height of the bar's box; scaled with the grid.
    int Height() const { return FHeight; }
    void SetHeight(int Value) { FHeight = Value; }
    // The field of the column the bar is open on; nullptr while it is closed.
    TField* Field() const;

    // The combo box, owned by Owner (the grid) as a component; it lies on the grid's parent.
    void CreateCombo(TComponent* Owner);
    TvComboBoxEx* Combo() const { return FCombo; }
    void SetParent(TWinControl* Parent);
    void SetStyle(TComboBoxStyle Style);

    // The bar's strip of the title cell CellRect; with Inflate inside its margins (none when under 24 wide).
    TRect Rect(const TRect& CellRect, bool Inflate) const;
    // P lies on the bar of the data column Idx, which the bar can filter.
    bool Contains(const TRect& CellRect, const TPoint& P, bool Inflate, int Idx) const;

    // Opens the bar on the data column Idx when it can filter it.
    void ShowOn(int Idx);
    // Opens the bar in R (grid client coordinates) on the data column Idx, with its text and list.
    void Show(const TRect& R, int Idx);
    // Opens the bar on Idx with Text; with Activate it applies at once, else after the delay.
    void SetText(int Idx, const QString& Text, bool Activate);
    void Hide(bool ClearValues, bool ResetFilters);
    // Follows the column's title cell after a scroll or a width change.
    void UpdatePos();
    // What the strip under the title of data column Idx shows: the condition in force as it is typed, or where no
    // typed text makes it, the text typed last; the text left in the bar for a column without a condition.
    QString StripText(int Idx) const;

private:
    void Change();
    void KeyPress(QChar& Key);
    void KeyDown(Word& Key, TShiftState Shift);
    void Exit();
    void Apply();
    void Move(bool Backward);
    void LoadList();
    void Remember(TField* F);
    // Fills the box's list with the texts remembered for F.
    void ListRemembered(TField* F);

    std::unique_ptr<IGridFilterBarHost> FHost;
    TComponentRef<TvComboBoxEx> FCombo;
    int FColumnIndex = -1;
    bool FChanged = false;
    int FHeight = 21;
    // Per field, the typed texts that filtered, in the order they did; kept as they were typed ("=", ">=" and all).
    QHash<TIniName, QStringList> FRemembered;
};
