#pragma once
// TvComboBoxEx: a combo box whose list widens to its items, shows them in aligned columns (with a picture and
// separator lines from an event), stays on the desktop, and tells its owner once typing has paused, so that the
// owner can offer matching items.

#include "platform/vcl/StdCtrls.h"
#include "platform/vcl/Timer.h"

#include <QStringList>
#include <functional>
#include <memory>
#include <vector>

class TBitmap;
class TCanvas;
class TStringList;
class TvComboBoxEx;

using TGetListItemProps =
    std::function<void(TObject* Sender, TCanvas* Canvas, int Index, TOwnerDrawState State, TRect& Rect, QString& Text,
                       TBitmap* ShowBmp, bool& DrawSeparatorTop, bool& DrawSeparatorBottom)>;
using TComboLoadItemsEvent = std::function<void(TObject* Sender, const QString& CurText, QString& NewText)>;

// The columns of a combo box's list: each item's line of ListItems, cut at ColumnSeparator.
class TDisplayedItems : public QObject, public TPersistent {
    Q_OBJECT
    Q_PROPERTY(QStringList ListItems READ ListItemsList WRITE SetListItemsList)
    Q_PROPERTY(bool AddItemAsFirstColumn READ AddItemAsFirstColumn WRITE SetAddItemAsFirstColumn)
    Q_PROPERTY(QString ColumnSeparator READ ColumnSeparator WRITE SetColumnSeparator)
    Q_PROPERTY(bool DrawColumnLine READ DrawColumnLine WRITE SetDrawColumnLine)
public:
    explicit TDisplayedItems(TvComboBoxEx* AComboBox);
    ~TDisplayedItems() override;

    // The column texts of each item, in the items' order; an item past the last line shows its own text.
    TStrings* ListItems() const;
    void SetListItems(const TStrings* Value);
    QStringList ListItemsList() const;
    void SetListItemsList(const QStringList& Value);
    // Each line follows the item's own text as a first column.
    bool AddItemAsFirstColumn() const { return FAddItemAsFirstColumn; }
    void SetAddItemAsFirstColumn(bool V);
    // "#9" or empty: a TAB.
    QString ColumnSeparator() const { return FColumnSeparator; }
    void SetColumnSeparator(const QString& V);
    bool DrawColumnLine() const { return FDrawColumnLine; }
    void SetDrawColumnLine(bool V);

    // The text of item Index with its columns; empty out of range.
    QString ItemText(int Index) const;
    // The measured width of each column, the gap after it included.
    const std::vector<int>& ColumnsWidth();
    // The width the list needs: every column and its gap, the scroll bar when more items than DropDownCount,
    // at least the combo box's width.
    int GetMaxItemWidth(int DropDownCount);
    void DrawListItem(int Index, TOwnerDrawState State, const TRect& Rect, const TGetListItemProps& GetListItemProps);

    // The gap after each column.
    static constexpr int AItemSpace = 4;

    // The widths are measured anew and the list repainted; also when the combo box's own items change.
    void Invalidate();

private:
    QString Separator() const;

    TvComboBoxEx* AComboBox;
    std::unique_ptr<TStringList> FListItems;
    bool FAddItemAsFirstColumn = false;
    QString FColumnSeparator;
    std::vector<int> FColumnsWidth;
    bool FDrawColumnLine = true;
    bool FColumnsWidthCalculated = false;
};

class TvComboBoxEx : public TComboBox {
    Q_OBJECT
    Q_PROPERTY(bool DropDownAutoWidth READ DropDownAutoWidth WRITE SetDropDownAutoWidth)
    Q_PROPERTY(int DropDownMaxWidth READ DropDownMaxWidth WRITE SetDropDownMaxWidth)
    Q_PROPERTY(TDisplayedItems* DisplayedItems READ DisplayedItems)
    Q_PROPERTY(int UpdateTimerDelay READ UpdateTimerDelay WRITE SetUpdateTimerDelay)
    Q_PROPERTY(int ItemHeightEx READ ItemHeightEx WRITE SetItemHeightEx)
public:
    explicit TvComboBoxEx(TComponent* AOwner = nullptr);
    ~TvComboBoxEx() override;

    bool DropDownAutoWidth() const { return FDropDownAutoWidth; }
    void SetDropDownAutoWidth(bool V) { FDropDownAutoWidth = V; }
    int DropDownMaxWidth() const { return FDropDownMaxWidth; }
    void SetDropDownMaxWidth(int V) { FDropDownMaxWidth = V; }
    TDisplayedItems* DisplayedItems() const { return FDisplayedItems.get(); }
    // Milliseconds from the last change to OnUpdateTimer; 0: never by itself.
    int UpdateTimerDelay() const { return FUpdateTimerDelay; }
    void SetUpdateTimerDelay(int V) { FUpdateTimerDelay = V; }
    // The item height at 96 pixels per inch.
    int ItemHeightEx() const { return FItemHeightEx; }
    void SetItemHeightEx(int V);
    Word LastKeyDown() const { return FLastKeyDown; }
    double ScaleRatio() const { return FScaleRatio; }
    // The selected item's text in a drop-down list, else the edit's text.
    QString SelectedText() const;

    // Stops the delay, sets its length anew, starts it again when SetActive and runs its handler now when
    // CallEventNow.
    void ResetTimer(bool SetActive, bool CallEventNow);
    // Adds the trimmed text (empty: the control's text) when it is longer than one character and not an item yet.
    void AddTextToItems(const QString& AText = QString());
    // Deletes the first item equal to the trimmed text (empty: the control's text).
    void RemoveTextFromItems(const QString& AText = QString());

    // Owner drawing is needed with OnGetListItemProps or with at least one line of ListItems.
    bool IsOwnerDrawn() const override;
    void Loaded() override;
    void ChangeScale(int M, int D) override;

    TGetListItemProps OnGetListItemProps;
    TNotifyEvent OnUpdateTimer;
    TComboLoadItemsEvent OnUpdateLoadItems;

protected:
    void Change() override;
    void DropDown() override;
    void CloseUp() override;
    void KeyDown(Word& Key, TShiftState Shift) override;
    void DrawItem(int Index, const TRect& Rect, TOwnerDrawState State) override;
    void ListPlaced(TRect& ListBounds) override;

private:
    void TimerExpired();

    bool FDropDownAutoWidth = true;
    int FDropDownMaxWidth = 600;
    std::unique_ptr<TDisplayedItems> FDisplayedItems;
    std::unique_ptr<TTimer> IntTimer;
    int FUpdateTimerDelay = 0;
    Word FLastKeyDown = 0;
    bool FJustClosed = false;
    int FItemHeightEx = 16;
    double FScaleRatio = 1.0;
};
