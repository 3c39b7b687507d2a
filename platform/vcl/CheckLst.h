#pragma once
// A list box whose items carry check boxes.

#include "platform/vcl/StdCtrls.h"

class TCheckListBox : public TListBox {
    Q_OBJECT
public:
    explicit TCheckListBox(TComponent* AOwner = nullptr);

    bool Checked(int Index) const;
    void SetChecked(int Index, bool V);
    TCheckBoxState State(int Index) const;
    void SetState(int Index, TCheckBoxState V);
    // A disabled item shows its check box greyed and ignores the user.
    bool ItemEnabled(int Index) const;
    void SetItemEnabled(int Index, bool V);

    // The user changed an item's check box (not fired for changes by code).
    TNotifyEvent OnClickCheck;

protected:
    virtual void ClickCheck();

private:
    bool FSetting = false;
};
