#pragma once
// TvCheckListBox: a check list box whose items scale with the screen and whose check marks can also toggle on a
// click or double click on the item.

#include "base/VelmoCompGlobalCfg.h"
#include "platform/vcl/CheckLst.h"

class TvCheckListBox : public TCheckListBox {
    Q_OBJECT
    Q_PROPERTY(TCheckboxUpdateMode CheckboxUpdateMode READ CheckboxUpdateMode WRITE SetCheckboxUpdateMode)
public:
    explicit TvCheckListBox(TComponent* AOwner = nullptr);

    // chmCheckboxClick: only the check box toggles; chmItemClick: a click anywhere on the item; chmItemDblClick:
    // a double click on the item.
    TCheckboxUpdateMode CheckboxUpdateMode() const { return FCheckboxUpdateMode; }
    void SetCheckboxUpdateMode(TCheckboxUpdateMode V) { FCheckboxUpdateMode = V; }
    double ScaleRatio() const { return FScaleRatio; }
    // The item height of a scaled box (0 while the style's own height is used).
    int ItemHeight() const { return FItemHeight; }

    // True for a valid index of an enabled item.
    virtual bool IsItemCheckable(int Index) const;

    // The size of the check boxes of every check list box of the program.
    static void SetCheckSize(int Size);
    static int CheckSize();

    void ChangeScale(int M, int D) override;

protected:
    void DblClick() override;
    void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;

private:
    int RowAt(const TPoint& P) const;
    bool OnCheckBox(int Index, const TPoint& P) const;
    void Toggle(int Index);

    TCheckboxUpdateMode FCheckboxUpdateMode = chmCheckboxClick;
    double FScaleRatio = 1.0;
    int FItemHeight = 0;
    TPoint FLastDown;
};
