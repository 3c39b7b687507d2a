/*
 * Implements a button that shows a second image list while it is disabled and can open a drop-down
 * menu. Loaded records the design-time image list as the enabled one, and SwapImages then chooses
 * between the two lists whenever the enabled state or either list changes. Free notifications
 * clear the stored pointer of a list that is destroyed. If the button has a drop-down menu and is
 * not a split button, a left press or a keyboard click opens the menu instead of clicking.
 */
#include "controls/vImprovedComps_Button.h"

#include "platform/vcl/Menus.h"

#include <QPushButton>

TvButton::TvButton(TComponent* AOwner)
    : TButton(AOwner)
{
}

void TvButton::SetImagesDisabled(TCustomImageList* V)
{
    if (FImagesDisabled)
        FImagesDisabled->RemoveFreeNotification(this);
    FImagesDisabled = V;
    if (V)
        V->FreeNotification(this);
    // During loading the enabled list is not yet recorded, so the swap waits for Loaded.
    if (!(ComponentState() & csLoading) && FImagesEnabled)
        SwapImages();
}

void TvButton::Notification(TComponent* AComponent, TOperation Operation)
{
    TButton::Notification(AComponent, Operation);
    if (Operation != opRemove)
        return;
    // Losing the disabled list makes the button fall back to the enabled list at once.
    if (AComponent == FImagesDisabled) {
        FImagesDisabled = nullptr;
        if (FImagesEnabled)
            SwapImages();
    }
    if (AComponent == FImagesEnabled)
        FImagesEnabled = nullptr;
}

void TvButton::Loaded()
{
    TButton::Loaded();
    // In the designer the Images property is left as set, so the form keeps the enabled list.
    if (ComponentState() & csDesigning)
        return;
    FImagesEnabled = Images();
    SwapImages();
}

void TvButton::SwapImages()
{
    // The disabled list is used only when the button is disabled and such a list exists, for
    // example a disabled button with no disabled list keeps its normal images.
    SetImages(Enabled() || !FImagesDisabled ? FImagesEnabled.data() : FImagesDisabled.data());
}

void TvButton::EnabledChanged()
{
    TButton::EnabledChanged();
    if (!(ComponentState() & csDesigning) && FImagesEnabled)
        SwapImages();
    Invalidate();
}

bool TvButton::OpensMenu() const
{
    // A split button keeps its normal click and leaves the menu to its arrow part; any other
    // button with a menu opens it from its whole face.
    return Style() != bsSplitButton && DropDownMenu();
}

void TvButton::OpenMenu()
{
    // The menu is placed just below the button, one pixel left of its edge, converted to screen
    // coordinates.
    const TPoint At = ClientToScreen(Point(-1, Height()));
    // The menu records which button opened it before it is shown.
    DropDownMenu()->SetPopupComponent(this);
    DropDownMenu()->Popup(At.X, At.Y);
}

void TvButton::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y)
{
    if (Button == mbLeft && OpensMenu()) {
        OpenMenu();
        // The menu takes the mouse; the button must not stay pressed nor click on the release.
        static_cast<QPushButton*>(Widget())->setDown(false);
    }
    TButton::MouseDown(Button, Shift, X, Y);
}

// Space and Enter (the clicks of the keyboard) open the menu as a press of the mouse does.
void TvButton::Click()
{
    if (OpensMenu())
        OpenMenu();
    else
        TButton::Click();
}
