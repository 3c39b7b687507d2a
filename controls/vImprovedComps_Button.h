#pragma once
// TvButton: a button that shows a second image list while disabled and opens its drop-down menu below itself.

#include "platform/core/ComponentRef.h"
#include "platform/vcl/StdCtrls.h"

class TvButton : public TButton {
    Q_OBJECT
    Q_PROPERTY(TCustomImageList* ImagesDisabled READ ImagesDisabled WRITE SetImagesDisabled)
public:
    explicit TvButton(TComponent* AOwner = nullptr);

    // The list whose image at ImageIndex stands on the button while it is disabled; cleared when the list goes.
    TCustomImageList* ImagesDisabled() const { return FImagesDisabled; }
    void SetImagesDisabled(TCustomImageList* V);

    void Loaded() override;
    // A button with a drop-down menu (not a split button) opens it instead of clicking.
    void Click() override;

protected:
    void EnabledChanged() override;
    // A left press opens the drop-down menu.
    void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    void Notification(TComponent* AComponent, TOperation Operation) override;
    // The disabled list's images are drawn as they are.
    bool GreysDisabledImage() const override { return !FImagesDisabled || Images() != FImagesDisabled; }

private:
    void SwapImages();
    bool OpensMenu() const;
    // Opens DropDownMenu just below the button's left edge.
    void OpenMenu();

    TComponentRef<TCustomImageList> FImagesEnabled;
    TComponentRef<TCustomImageList> FImagesDisabled;
};
