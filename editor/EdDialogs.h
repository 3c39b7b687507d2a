#pragma once
// The editor's messages and questions, all in the library's message box, captioned by the command in force
// (TvDlgTopic). Their lines are shown as given, as whole sentences: they carry file names and failure messages.

#include <QString>
#include <QStringList>

void EdShowError(const QString& Text);
void EdShowWarning(const QString& Text);
// One message of what was done, a line each.
void EdShowInfo(const QStringList& Lines);
// A question with three answers, captioned Buttons: mrYes for the first, mrNo for the second, mrCancel for the third,
// which Enter and Escape give: the first two each throw someone's work away.
int EdAskChoice(const QStringList& Lines, const QStringList& Buttons);
// True when the user answers Yes. Yes throws work away (table changes, typed rows): No is the answer Enter
// gives, and Escape's.
bool EdAskToDiscard(const QString& Text);
// The application's standard error message (for failures that reach the event loop): told as a failure of the
// command that ended by it, whatever the Caption.
void EdShowApplicationError(const QString& Caption, const QString& Text);
