/*
 * Checks the library base's global state. The environment added below brings it up before the
 * tests run; the first test reads what start-up filled, and the second changes a setting, shuts
 * down and starts again to see the default value and all 36 glyphs come back.
 */
#include "base/LibraryInit.h"
#include "base/VelmoCompGlobalCfg.h"
#include "support/LibraryBaseEnvironment.h"

#include <gtest/gtest.h>

static auto* const LibraryBase = ::testing::AddGlobalTestEnvironment(new TLibraryBaseEnvironment);

TEST(LibraryInit, StartUpFillsTheRecordTheLookStylesAndTheGlyphs)
{
    EXPECT_FALSE(VelmoCompConfig.Global_HelpDirectory.isEmpty());
    EXPECT_EQ(GridLookStyleDefs[grs_Default].StyleName, QStringLiteral("(default)"));
    ASSERT_EQ(GlobalGlyphs.BmpArray.size(), 36u);
    EXPECT_NE(GlobalGlyphs.ResizedBmp, nullptr);
}

TEST(LibraryInit, ShutDownAndStartUpAgainGiveTheSameState)
{
    VelmoCompConfig.vDBToolCfg.vDlg_DefaultSize = 12;
    FinalizeLibraryBase();
    EXPECT_TRUE(GlobalGlyphs.BmpArray.empty());
    InitializeLibraryBase();
    EXPECT_EQ(VelmoCompConfig.vDBToolCfg.vDlg_DefaultSize, 8);
    EXPECT_EQ(GlobalGlyphs.BmpArray.size(), 36u);
}
