// The message requests of the floors below shown in the library's message box.
#include "base/vdlg.h"

#include "base/vstring.h"
#include "platform/vcl/Application.h"

namespace {

// Maps the request's type to the box's icon. Information, custom and any type not listed here all
// show the information icon.
TvDlgIcon IconOf(TMsgDlgType Type)
{
    switch (Type) {
    case mtWarning: return diWarning;
    case mtError: return diError;
    case mtConfirmation: return diQuestion;
    case mtInformation:
    case mtCustom: break;
    }
    return diInformation;
}

// Yes, No, OK and Cancel take the library's resource captions. The other buttons carry fixed
// captions with their "&" accelerator. A button not listed here gets an empty caption.
QString CaptionOf(TMsgDlgBtn Button)
{
    switch (Button) {
    case mbYes: return LoadResString(TResText::ButtonYes);
    case mbNo: return LoadResString(TResText::ButtonNo);
    case mbOK: return LoadResString(TResText::ButtonOk);
    case mbCancel: return LoadResString(TResText::ButtonCancel);
    case mbAbort: return QStringLiteral("&Abort");
    case mbRetry: return QStringLiteral("&Retry");
    case mbIgnore: return QStringLiteral("&Ignore");
    case mbAll: return QStringLiteral("&All");
    case mbNoToAll: return QStringLiteral("N&o to all");
    case mbYesToAll: return QStringLiteral("Yes to &all");
    case mbHelp: return QStringLiteral("&Help");
    case mbClose: return QStringLiteral("&Close");
    }
    return QString();
}

// The library's button set of Buttons; a set of its own takes the buttons' captions.
TvDlgButtonSet SetOf(const TMsgDlgButtons& Buttons)
{
    if (Buttons == TMsgDlgButtons {mbOK})
        return btnOk;
    if (Buttons == TMsgDlgButtons {mbOK, mbCancel})
        return btnOkCancel;
    if (Buttons == TMsgDlgButtons {mbYes, mbNo})
        return btnYesNo;
    if (Buttons == TMsgDlgButtons {mbYes, mbNo, mbCancel})
        return btnYesNoCancel;
    // Any other set counts as one of the box's own sets, taking its captions from CaptionOf. Two
    // buttons give btnCustom2. Any other count gives btnCustom3, so a lone button other than OK
    // does too.
    return Buttons.size() == 2 ? btnCustom2 : btnCustom3;
}

} // namespace

TModalResult ShowMessageRequest(const TMessageRequest& Request)
{
    // A request without buttons answers with OK. A longer list keeps only its first three buttons,
    // the most the box holds.
    const TMsgDlgButtons Buttons = Request.Buttons.isEmpty() ? TMsgDlgButtons {mbOK} : Request.Buttons.mid(0, 3);
    const TvDlgButtonSet Set = SetOf(Buttons);
    QVariantList Lines;
    // A caption equal to the application's title is left out, so the box falls back to the topic
    // in force, else its icon.
    if (!Request.Caption.isEmpty() && !(Application && Request.Caption == Application->Title()))
        Lines << QStringLiteral("^C") + Request.Caption;
    const bool Custom = Set == btnCustom2 || Set == btnCustom3;
    // Each button of a set of its own is captioned by place. For example, {mbAbort, mbRetry,
    // mbIgnore} gives "@1&Abort", "@2&Retry" and "@3&Ignore".
    for (int i = 0; Custom && i < Buttons.size(); ++i)
        Lines << QStringLiteral("@%1").arg(i + 1) + CaptionOf(Buttons[i]);
    // The text goes in as a plain line, so any "^" prefixes or tags in it show as they stand.
    Lines << PlainLine(AsSentences(Request.Text));
    int Default = 0;
    // The last No becomes the default, or the last Cancel when there is no No. For {Yes, No,
    // Cancel} the loop leaves Default at 2.
    if (Request.DlgType == mtConfirmation)
        for (int i = 0; i < Buttons.size(); ++i)
            if (Buttons[i] == mbNo || (Buttons[i] == mbCancel && !Buttons.contains(mbNo)))
                Default = i + 1;
    const TModalResult Result = MessageDlgEx(IconOf(Request.DlgType), Set, Lines, true, Default);
    if (!Custom)
        return Result;
    // The sets of their own answer by place: Yes, No, Cancel stand for the first, second and third button.
    const int Place = Result == mrYes ? 0 : Result == mrNo ? 1 : Result == mrCancel ? 2 : -1;
    // For {mbAbort, mbRetry, mbIgnore}, mrNo gives Place 1 and so the result of mbRetry. Any other
    // answer, or a place past the list, gives mrCancel.
    return Place >= 0 && Place < Buttons.size() ? ModalResultOf(Buttons[Place]) : mrCancel;
}
