// The program block: the application, its title and the main window, then the message loop.
#include "base/LibraryInit.h"
#include "controls/ControlsInit.h"
#include "grid/GridInit.h"
#include "platform/rtl/SysUtils.h"
#include "platform/vcl/Application.h"

#include <QApplication>
#include <QMainWindow>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    TApplication application;  // the library's Application and Screen live as long as the program
    application.SetTitle(QStringLiteral("Edit Norvane"));
    FormatSettings = TFormatSettings::Create();  // the user's number and date conventions
    InitializeLibraryBase();
    InitializeLibraryControls();
    InitializeLibraryGrid();
    QMainWindow window;
    window.setWindowTitle(QStringLiteral("Edit Norvane"));
    window.resize(900, 600);
    window.show();
    const int Result = app.exec();
    FinalizeLibraryBase();
    return Result;
}
