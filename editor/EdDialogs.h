#pragma once
// The editor's messages and questions, shown through the dialog service.

#include <QString>

void EdShowError(const QString& Text, const QString& Title = QString());
void EdShowWarning(const QString& Text);
// True when the user answers Yes.
bool EdAskYesNo(const QString& Text);
