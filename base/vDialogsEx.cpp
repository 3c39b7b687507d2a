/*
 * Both file dialogs take the configured options when constructed, then pass through the configured
 * init handler, which runs last and can change what was just set.
 */
#include "base/vDialogsEx.h"

#include "base/VelmoCompGlobalCfg.h"
#include "platform/vcl/DialogService.h"
#include "platform/vcl/Graphics.h"

namespace {

void InitDialog(TOpenDialog* Dialog)
{
    Dialog->SetOptions(VelmoCompConfig.vDBToolCfg.FileDialog_Options);
    if (VelmoCompConfig.vDBToolCfg.FileDialog_InitDialogEvent)
        VelmoCompConfig.vDBToolCfg.FileDialog_InitDialogEvent(Dialog);
}

} // namespace

TvOpenDialog::TvOpenDialog(TComponent* AOwner)
    : TOpenDialog(AOwner)
{
    InitDialog(this);
}

TvSaveDialog::TvSaveDialog(TComponent* AOwner)
    : TSaveDialog(AOwner)
{
    InitDialog(this);
}

bool ExecuteFontDialog(TFont* Font)
{
    // The dialog works on a copy, so Font changes only when the user confirms a choice.
    TFont Copy;
    Copy.Assign(Font);
    const std::optional<QFont> Chosen = DialogService().SelectFont(Copy.ToQFont());
    if (!Chosen)
        return false;
    Font->AssignQFont(*Chosen);
    return true;
}
