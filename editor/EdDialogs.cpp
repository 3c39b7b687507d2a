/*
 * Wraps the library's message box for the editor: every routine passes an empty caption and hands
 * its text over as the box's lines, and the question routines turn the box's result into their
 * answer.
 */
#include "editor/EdDialogs.h"

#include "base/vdlg.h"
#include "platform/rtl/SysUtils.h"

#include <optional>

void EdShowError(const QString& Text)
{
    MessageAbout(QString(), diError, btnOk, {Text});
}

void EdShowWarning(const QString& Text)
{
    MessageAbout(QString(), diWarning, btnOk, {Text});
}

void EdShowInfo(const QStringList& Lines)
{
    MessageAbout(QString(), diInformation, btnOk, Lines);
}

bool EdAskToDiscard(const QString& Text)
{
    return MessageAbout(QString(), diQuestion, btnYesNo, {Text}, 2) == mrYes;
}

int EdAskChoice(const QStringList& Lines, const QStringList& Buttons)
{
    QVariantList Items;
    // At most three buttons are used, each caption prefixed by its position, e.g.
    // {"Save","Discard"} gives "@1Save" and "@2Discard"; the message lines follow them in the same
    // item list.
    for (int I = 0; I < Buttons.size() && I < 3; ++I)
        Items << QStringLiteral("@%1").arg(I + 1) + Buttons[I];
    for (const QString& Line : Lines)
        Items << PlainLine(AsSentences(Line));
    return MessageDlgEx(diQuestion, btnCustom3, Items, true, 3);
}

// A failure is told as every other one, under the command it ended: the application's title says nothing about it.
void EdShowApplicationError(const QString&, const QString& Text)
{
    std::optional<TvDlgTopic> About;
    // When TvDlgTopic reports a failed command, About holds it while the dialog shows; the Caption
    // argument is never used.
    if (const QString Failed = TvDlgTopic::TakeFailed(); !Failed.isEmpty())
        About.emplace(Failed);
    ShowExceptionDlg(QString(), Exception(Text));
}
