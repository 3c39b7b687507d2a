#pragma once
// The start of every benchmark process, parent or side, made as the program makes its own: the widgets'
// application object (offscreen unless a platform is chosen), the library's application with its standard error
// message, the user's number formats and the library initialised, so that each side measures its work from the
// same clean start. No dialog may wait for a user (see TBenchDialogService), and an exception that leaves the
// benchmark's main is printed and ends it with exit code 1.

#include "BenchDialogService.h"

#include "platform/vcl/Application.h"

#include <QApplication>
#include <QStringList>
#include <functional>

class TBenchApplication {
public:
    TBenchApplication(int& argc, char** argv);
    ~TBenchApplication();
    TBenchApplication(const TBenchApplication&) = delete;
    TBenchApplication& operator=(const TBenchApplication&) = delete;

    QStringList Arguments() const { return QApplication::arguments(); }
    // Main's answer; 1 after printing an exception that leaves it.
    int Run(const std::function<int()>& Main);

private:
    // Chooses the offscreen platform before the application object is made.
    struct TPlatform {
        TPlatform();
    } FPlatform;
    QApplication FWidgets;
    TApplication FApplication;
    TBenchDialogService FDialogs;
};
