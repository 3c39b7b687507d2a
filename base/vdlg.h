#pragma once
// Message dialogs of the library, shown through the dialog service.

#include <QString>
#include <exception>

// Reports a failed action: "Error description:" and the exception's message, under Title when one is given;
// with TerminateApp the application is then asked to quit. Shows nothing while the application is closing down.
void ShowExceptionDlg(const QString& Title, const std::exception& E, bool TerminateApp = false);
