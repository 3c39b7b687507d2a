#include "editor/EdDialogs.h"

#include "platform/shell/DialogService.h"

namespace {

TModalResult Message(TMsgDlgType Type, const QString& Caption, const QString& Text, TMsgDlgButtons Buttons)
{
    TMessageRequest Request;
    Request.DlgType = Type;
    Request.Caption = Caption;
    Request.Text = Text;
    Request.Buttons = std::move(Buttons);
    return DialogService().MessageDlg(Request);
}

} // namespace

void EdShowError(const QString& Text, const QString& Title)
{
    Message(mtError, Title, Text, {mbOK});
}

void EdShowWarning(const QString& Text)
{
    Message(mtWarning, QString(), Text, {mbOK});
}

bool EdAskYesNo(const QString& Text)
{
    return Message(mtConfirmation, QString(), Text, {mbYes, mbNo}) == mrYes;
}
