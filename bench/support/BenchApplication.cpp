/*
 * Members are built in declaration order, so TPlatform sets the platform variable before the
 * QApplication reads it, and the dialog service is installed last. Run turns any exception that
 * leaves the benchmark's main into one line on standard error.
 */
#include "BenchApplication.h"

#include "base/LibraryInit.h"
#include "controls/ControlsInit.h"
#include "grid/GridInit.h"
#include "platform/db/DBFormClasses.h"
#include "report/RTFReport2.h"

#include <cstdio>

TBenchApplication::TPlatform::TPlatform()
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
}

TBenchApplication::TBenchApplication(int& argc, char** argv) : FWidgets(argc, argv)
{
    FApplication.SetTitle(QStringLiteral("Edit Norvane"));
    FApplication.ErrorMessageHook = ShowErrorMessageDialog;
    FormatSettings = TFormatSettings::Create();
    InitializeLibraryBase();
    RegisterDBFormClasses();
    InitializeLibraryControls();
    InitializeLibraryGrid();
    RegisterRTFReport2();
}

TBenchApplication::~TBenchApplication()
{
    // This runs before the members are destroyed in reverse order, so the library is finalised
    // while the application objects still exist.
    FinalizeLibraryBase();
}

int TBenchApplication::Run(const std::function<int()>& Main)
{
    try {
        return Main();
    } catch (const Exception& E) {
        std::fprintf(stderr, "failed: %s\n", qPrintable(E.Message()));
    } catch (const std::exception& E) {
        std::fprintf(stderr, "failed: %s\n", E.what());
    } catch (...) {
        std::fprintf(stderr, "failed: an unknown exception\n");
    }
    return 1;
}
