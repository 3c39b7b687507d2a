/*
 * Checks that the open and save dialog wrappers take their options and their init callback from
 * the global configuration, and that the font dialog changes a font only when the scripted answer
 * confirms it.
 */
#include "base/vDialogsEx.h"

#include "base/VelmoCompGlobalCfg.h"
#include "platform/vcl/Graphics.h"

#include <gtest/gtest.h>

TEST(vDialogsEx, FileDialogsTakeTheConfiguredOptionsAndAdjustment)
{
    // The configuration is global, so a copy is kept here and written back at the end; EXPECT
    // failures do not stop the test, so the restore still runs.
    const auto Saved = VelmoCompConfig.vDBToolCfg;
    VelmoCompConfig.vDBToolCfg.FileDialog_Options = ofFileMustExist | ofAllowMultiSelect;
    int Seen = 0;
    VelmoCompConfig.vDBToolCfg.FileDialog_InitDialogEvent = [&Seen](TObject* D) {
        ++Seen;
        static_cast<TOpenDialog*>(D)->SetTitle("Adjusted");
    };
    TvOpenDialog Open;
    TvSaveDialog Save;
    EXPECT_EQ(Open.Options(), ofFileMustExist | ofAllowMultiSelect);
    EXPECT_EQ(Save.Options(), ofFileMustExist | ofAllowMultiSelect);
    // The callback runs once for each dialog constructed, so two dialogs give a count of 2, and
    // the title it sets is visible on the save dialog.
    EXPECT_EQ(Seen, 2);
    EXPECT_EQ(Save.Title(), QStringLiteral("Adjusted"));
    VelmoCompConfig.vDBToolCfg = Saved;
}

TEST(vDialogsEx, FontDialogChangesTheFontOnlyWhenConfirmed)
{
    TScriptedDialogService Dlg;
    TFont Font;
    Font.SetName("Tahoma");
    Dlg.Answer(mrCancel);
    EXPECT_FALSE(ExecuteFontDialog(&Font));
    EXPECT_EQ(Font.Name(), QStringLiteral("Tahoma"));

    TScriptedDialogService::TAnswer A;
    A.Result = mrOk;
    A.Font = QFont("DejaVu Sans", 14);
    Dlg.Answer(A);
    EXPECT_TRUE(ExecuteFontDialog(&Font));
    EXPECT_EQ(Font.Name(), QStringLiteral("DejaVu Sans"));
    EXPECT_EQ(Font.Size(), 14);
}
