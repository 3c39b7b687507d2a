#pragma once
// TvDBGridInplaceEditEx: the cell editor of TvDBGrid. Over the data grid's list editor it drops down a multi-column
// lookup list for lookup fields, pick lists that widen to their widest item or are drawn by the application,
// colour lists with swatches and a colour dialog behind the custom entry, masks password fields, paints an
// ellipsis button whose width and glyph the application may set, leaves the cell with Left and Right at the
// edges of the text, and drops its list down on F4 and a double click.

#include "controls/vDBLookupList.h"
#include "platform/dbctrls/DBGrids.h"

#include <memory>

class TvDBGrid;

class TvDBGridInplaceEditEx : public TDBGridInplaceEdit {
    Q_OBJECT
public:
    explicit TvDBGridInplaceEditEx(TComponent* AOwner = nullptr);
    ~TvDBGridInplaceEditEx() override;

    void UpdateContents() override;
    void DropDown() override;
    void CloseUp(bool Accept) override;
    void PaintWindow(TCanvas* Canvas) override;
    // Widens, narrows and places the open list by the grid's settings and OnPickListSetSize.
    virtual void AdjustDropDownSize();
    // The colour dialog behind the custom entry of a colour list; true when a colour was chosen.
    bool ChooseCustomColor(TField* Field);
    void PickListMeasureItem(TObject* Control, int Index, int& Height);
    void PickListDrawItem(TObject* Control, int Index, const TRect& Rect, TOwnerDrawState State);

    // The lookup drop-down, made at the first lookup cell; nullptr before.
    TvPopupDataList* DataList() const { return FDataList; }
    TDataSource* LookupSource() const { return FLookupSource; }

protected:
    void DoEditButtonClick() override;
    void DblClick() override;
    void KeyDown(Word& Key, TShiftState Shift) override;

private:
    TvDBGrid* VGrid() const;
    TColumn* SelectedColumn() const;
    void DropDownLookup(TColumn* Column);
    void DropDownPickList(TColumn* Column);
    // The ellipsis button's width and glyph by the glyph set and OnGetEllipsisButtonFormat; false when the
    // class library's button is painted instead.
    bool EllipsisFormat(int& Width, TBitmap*& Glyph, bool& DrawButton);
    void PaintEllipsis(TCanvas* Canvas, TRect R, TBitmap* Glyph, bool DrawButton);
    void ApplyPasswordChar(QChar Char);

    TvPopupDataList* FDataList = nullptr;
    TDataSource* FLookupSource = nullptr;
    // The colour field's text from before its list was opened: put back when the colour dialog is cancelled.
    QString oldFieldColorString;
    // The pick list is drawn here (a colour list or one the application draws).
    bool FDrawnHere = false;
    int FDefaultButtonWidth = 0;
};
