// The program block: the application and its title, the data module and the main window, then the message loop.
#include "base/LibraryInit.h"
#include "editor/EdDialogs.h"
#include "editor/f_edmain.h"
#include "platform/rtl/SysUtils.h"
#include "platform/vcl/Application.h"

#include <QApplication>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    TApplication application;  // the library's Application and Screen live as long as the program
    application.SetTitle(QStringLiteral("Edit Norvane"));
    // Failures that reach the event loop show in the same message box as every other message of the program.
    application.ErrorMessageHook = EdShowApplicationError;
    FormatSettings = TFormatSettings::Create();  // the user's number and date conventions
    InitializeLibraryBase();
    int Result = 0;
    {
        // The window makes the data module before it reads its own description.
        TEdMain Main;
        application.SetMainForm(&Main);
        Result = application.Run();
    }
    FinalizeLibraryBase();
    return Result;
}
