// Every class the program can load from a form description publishes its enumerations and sets by name.
#include "controls/ControlsInit.h"
#include "grid/GridInit.h"
#include "platform/db/DBFormClasses.h"
#include "platform/vcl/FormClasses.h"
#include "report/RTFReport2.h"
#include "support/PublishedEnums.h"

#include <gtest/gtest.h>

TEST(FormClasses, EveryPublishedEnumerationAndSetHasNames)
{
    // The library base is already started for the whole executable: shutting it down here would leave the later
    // tests without its settings and glyphs.
    InitializeLibraryControls();
    RegisterStandardFormClasses();
    RegisterDBFormClasses();
    InitializeLibraryGrid();
    RegisterRTFReport2();
    ASSERT_TRUE(FindComponentClass(QStringLiteral("TRTFReport2")) && FindComponentClass(QStringLiteral("TvDBGrid")));
    const QStringList Unnamed = UnnamedEnumProperties();
    EXPECT_TRUE(Unnamed.isEmpty()) << Unnamed.join(QStringLiteral(", ")).toStdString();
}
