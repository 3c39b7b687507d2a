#include "editor/EdDialogs.h"

#include "base/vdlg.h"

namespace {

TModalResult Message(TvDlgIcon Icon, TvDlgButtonSet Buttons, const QStringList& Lines, const QString& Caption = {},
                     int DefaultButton = 0)
{
    QVariantList Items;
    // A caption is never read as markup: it only names the window.
    if (!Caption.isEmpty())
        Items << QStringLiteral("^C") + Caption;
    for (const QString& Line : Lines)
        Items << PlainLine(Line);
    return MessageDlgEx(Icon, Buttons, Items, true, DefaultButton);
}

} // namespace

void EdShowError(const QString& Text)
{
    Message(diError, btnOk, {Text});
}

void EdShowWarning(const QString& Text)
{
    Message(diWarning, btnOk, {Text});
}

void EdShowInfo(const QStringList& Lines)
{
    Message(diInformation, btnOk, Lines);
}

bool EdAskToDiscard(const QString& Text)
{
    return Message(diQuestion, btnYesNo, {Text}, QString(), 2) == mrYes;
}

int EdAskChoice(const QStringList& Lines, const QStringList& Buttons)
{
    QVariantList Items;
    for (int I = 0; I < Buttons.size() && I < 3; ++I)
        Items << QStringLiteral("@%1").arg(I + 1) + Buttons[I];
    for (const QString& Line : Lines)
        Items << PlainLine(Line);
    return MessageDlgEx(diQuestion, btnCustom3, Items, true);
}

void EdShowApplicationError(const QString& Caption, const QString& Text)
{
    Message(diError, btnOk, {Text}, Caption);
}
