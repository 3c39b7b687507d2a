#pragma once
// TvPopupDataList: the lookup drop-down of the library grid's cell editor. Over the class library's popup lookup
// list it shows every list field in a column of its own, as wide as its widest text when measured, rows of a
// settable height, and lets the application change each cell's text, width, picture and separator lines. Also
// small routines that read the state of the class library's lookup controls.

#include "platform/dbctrls/DBLookup.h"
#include "platform/vcl/Bitmap.h"

#include <functional>
#include <vector>

using TGetLookupListItemProps = std::function<void(
    TObject* Sender, TCanvas* Canvas, int RowIndex, int ColIndex, bool Selected, TField* KeyField, TField* ListField,
    int& Width, int Height, QString& Text, TBitmap* ShowBmp, bool& DrawSeparatorTop, bool& DrawSeparatorBottom)>;

class TvPopupDataList : public TPopupDataList {
    Q_OBJECT
public:
    explicit TvPopupDataList(TComponent* AOwner = nullptr);

    // A fixed row height in pixels; 0: the text height + ItemIncreaseHeight.
    int ItemHeight() const { return FItemHeight; }
    void SetItemHeight(int Value) { FItemHeight = Value; }
    int ItemIncreaseHeight() const { return FItemIncreaseHeight; }
    void SetItemIncreaseHeight(int Value) { FItemIncreaseHeight = Value; }
    // Added to each measured text width.
    int ItemIncreaseWidth() const { return FItemIncreaseWidth; }
    void SetItemIncreaseWidth(int Value) { FItemIncreaseWidth = Value; }
    TGetLookupListItemProps GetListItemProps;

    // The height of a row.
    int GetTextHeight() const override;
    // Measures the widest display text of every list field over the whole list dataset (each + ItemIncreaseWidth
    // + 8) and answers the width the list needs for them side by side with a scroll bar; 0 without an open
    // list dataset.
    int GetMaxItemWidth();
    // The column widths the last measurement found.
    const std::vector<int>& ColWidths() const { return FColWidth; }

protected:
    void Paint() override;

private:
    void PaintRow(int Row, int RowHeight, int CharWidth, int TextHeight, int Margin, TBitmap& Buffer,
                  TBitmap& ShowBmp);
    void PaintCell(TBitmap& Buffer, TBitmap& ShowBmp, TField* Field, int Width, int RowHeight, int TextHeight,
                   int Margin, QString Text, bool DrawText);

    int FItemHeight = 0;
    int FItemIncreaseHeight = 2;
    std::vector<int> FColWidth;
    int FItemIncreaseWidth = 0;
};

// Equal values; false also when they cannot be compared.
bool VarEquals(const QVariant& V1, const QVariant& V2);
// The lookup control's key field as found in its list dataset; nullptr while there is none.
TField* GetLookupKeyField(const TDBLookupControl* Control);
int GetLookupRowCount(const TDBLookupListBox* List);
int GetLookupRecordCount(const TDBLookupListBox* List);
int GetLookupRecordIndex(const TDBLookupListBox* List);
