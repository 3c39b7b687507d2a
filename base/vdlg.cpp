#include "base/vdlg.h"

#include "base/vstring.h"
#include "platform/rtl/SysUtils.h"
#include "platform/shell/DialogService.h"

#include <QApplication>

namespace {

QString MessageOf(const std::exception& E)
{
    if (const auto* Own = dynamic_cast<const Exception*>(&E))
        return Own->Message();
    return QString::fromUtf8(E.what());
}

} // namespace

void ShowExceptionDlg(const QString& Title, const std::exception& E, bool TerminateApp)
{
    if (QCoreApplication::closingDown())
        return;
    QApplication::beep();
    TMessageRequest Request;
    Request.DlgType = mtError;
    Request.Caption = Title.isEmpty() ? LoadResString(64952) : Title;
    Request.Text = LoadResString(64965) + u'\r' + MessageOf(E);
    Request.Buttons = {mbOK};
    DialogService().MessageDlg(Request);
    if (TerminateApp)
        QCoreApplication::quit();
}
