#include "platform/dbctrls/DBCtrls.h"

#include "platform/vcl/Controls.h"

#include <QPointer>

void SetDataLinkControl(TFieldDataLink& Link, TWinControl* Control)
{
    Link.SetControl(Control);
    if (!Control) {
        Link.OnFocusControl = nullptr;
        return;
    }
    Link.OnFocusControl = [Guarded = QPointer<TWinControl>(Control)]() {
        if (!Guarded || !Guarded->CanFocus())
            return false;
        Guarded->SetFocus();
        return true;
    };
}
