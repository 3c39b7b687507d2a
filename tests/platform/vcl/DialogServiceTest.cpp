/*
 * Tests the scripted dialog service, which, once constructed, answers MessageDlg and the dialog
 * classes from answers queued with Answer and records each dialog it was asked for in Shown. Each
 * record keeps the kind, text, dialog type, buttons and file settings, and notes whether an answer
 * was left to give. File dialogs take their names from the answer, and a save dialog adds its
 * default extension. FilterToQt turns pipe-separated filters into Qt's double-semicolon form.
 */
#include "platform/vcl/Dialogs.h"
#include "platform/vcl/Forms.h"

#include <gtest/gtest.h>

TEST(DialogService, ScriptedMessagesAreRecordedAndAnswered)
{
    TScriptedDialogService Dialogs;
    // One answer is queued, and the first MessageDlg uses it up.
    Dialogs.Answer(mrNo);
    EXPECT_EQ(MessageDlg(QStringLiteral("Save changes?"), mtConfirmation, {mbYes, mbNo, mbCancel}), mrNo);
    // No answer left: cancelled, never blocking.
    EXPECT_EQ(MessageDlg(QStringLiteral("Again?"), mtWarning, {mbYes, mbNo}), mrCancel);
    ASSERT_EQ(Dialogs.Shown().size(), 2u);
    const auto& First = Dialogs.Shown()[0];
    EXPECT_EQ(First.Kind, TScriptedDialogService::dkMessage);
    EXPECT_EQ(First.Text, QStringLiteral("Save changes?"));
    EXPECT_EQ(First.DlgType, mtConfirmation);
    EXPECT_EQ(First.Buttons, TMsgDlgButtons({mbYes, mbNo, mbCancel}));
    EXPECT_TRUE(First.Answered);
    // Answered is false on the second record, which got the cancel.
    EXPECT_FALSE(Dialogs.Shown()[1].Answered);
}

TEST(DialogService, OpenDialogTakesTheScriptedChoice)
{
    TScriptedDialogService Dialogs;
    TScriptedDialogService::TAnswer A;
    A.Files = QStringList {QStringLiteral("/data/new.mdb")};
    // FilterIndex 2 picks the second filter pair, "All".
    A.FilterIndex = 2;
    Dialogs.Answer(A);
    TOpenDialog Dlg;
    Dlg.SetFilter(QStringLiteral("Access|*.mdb;*.accdb|All|*.*"));
    Dlg.SetInitialDir(QStringLiteral("/data"));
    ASSERT_TRUE(Dlg.Execute());
    EXPECT_EQ(Dlg.FileName(), QStringLiteral("/data/new.mdb"));
    EXPECT_EQ(Dlg.FilterIndex(), 2);
    // The record keeps the initial directory the dialog was opened with.
    EXPECT_EQ(Dialogs.Shown()[0].File.InitialDir, QStringLiteral("/data"));
    Dialogs.Answer(mrCancel);
    EXPECT_FALSE(Dlg.Execute());
    // A cancelled Execute returns false and leaves the earlier file name.
    EXPECT_EQ(Dlg.FileName(), QStringLiteral("/data/new.mdb"));
}

// A save dialog gives a name chosen without an extension its default one; an extension of its own stays, and an
// open dialog takes names as they are.
TEST(DialogService, SavedNameWithoutExtensionGetsTheDefaultOne)
{
    TScriptedDialogService Dialogs;
    const auto Choose = [&](TOpenDialog& Dlg, const char* File) {
        TScriptedDialogService::TAnswer A;
        A.Files = QStringList {QLatin1String(File)};
        Dialogs.Answer(A);
        EXPECT_TRUE(Dlg.Execute());
        return Dlg.FileName();
    };
    TSaveDialog Save;
    Save.SetDefaultExt(QStringLiteral("prj"));
    EXPECT_EQ(Choose(Save, "/data/second"), QStringLiteral("/data/second.prj"));
    EXPECT_EQ(Choose(Save, "/data/third.db"), QStringLiteral("/data/third.db"));
    // The dot in the directory name does not count: only the last part of the path is checked for
    // an extension.
    EXPECT_EQ(Choose(Save, "/data.d/fourth"), QStringLiteral("/data.d/fourth.prj"));
    EXPECT_EQ(Dialogs.Shown().back().File.DefaultExt, QStringLiteral("prj"));
    Save.SetDefaultExt(QStringLiteral(".jpg"));
    // A leading dot in DefaultExt is not doubled.
    EXPECT_EQ(Choose(Save, "/data/shot"), QStringLiteral("/data/shot.jpg"));
    TOpenDialog Open;
    Open.SetDefaultExt(QStringLiteral("prj"));
    // An open dialog ignores DefaultExt.
    EXPECT_EQ(Choose(Open, "/data/README"), QStringLiteral("/data/README"));
}

TEST(DialogService, FilterInQtForm)
{
    // Each description and pattern pair becomes "description (patterns)" with semicolons turned
    // into spaces, and pairs are joined with ";;".
    EXPECT_EQ(FilterToQt(QStringLiteral("Access|*.mdb;*.accdb|All|*.*")),
              QStringLiteral("Access (*.mdb *.accdb);;All (*.*)"));
    EXPECT_EQ(FilterToQt(QString()), QString());
    // A description that names its patterns shows them once, however it separates them.
    EXPECT_EQ(FilterToQt(QStringLiteral("Project (*.prj)|*.prj|Jpeg files (*.jpg;*.jpeg)|*.jpg;*.jpeg|"
                                        "Databases (*.mdb *.db)|*.mdb;*.db|Old (*.dbf)|*.mdb")),
              QStringLiteral("Project (*.prj);;Jpeg files (*.jpg *.jpeg);;Databases (*.mdb *.db);;"
                             "Old (*.dbf) (*.mdb)"));
}

TEST(DialogService, FontAndColorDialogsTakeTheScriptedChoice)
{
    TScriptedDialogService Dialogs;
    TScriptedDialogService::TAnswer A;
    A.Font = QFont(QStringLiteral("DejaVu Sans"), 12);
    A.Font.setBold(true);
    Dialogs.Answer(A);
    TFontDialog FontDlg;
    ASSERT_TRUE(FontDlg.Execute());
    EXPECT_EQ(FontDlg.Font()->Name(), QStringLiteral("DejaVu Sans"));
    // A bold font comes back as fsBold alone.
    EXPECT_EQ(FontDlg.Font()->Style(), fsBold);
    EXPECT_EQ(FontDlg.Font()->Size(), 12);

    TScriptedDialogService::TAnswer C;
    C.Color = QColor(0x10, 0x20, 0x30);
    Dialogs.Answer(C);
    TColorDialog ColorDlg;
    ColorDlg.SetColor(clRed);
    ASSERT_TRUE(ColorDlg.Execute());
    EXPECT_EQ(ColorDlg.Color(), RGB(0x10, 0x20, 0x30));
    // The record's text holds the starting colour as #rrggbb, so clRed shows as #ff0000.
    EXPECT_EQ(Dialogs.Shown()[1].Text, QStringLiteral("#ff0000"));
    Dialogs.Answer(mrCancel);
    EXPECT_FALSE(ColorDlg.Execute());
    // A cancel keeps the colour from the last accepted choice.
    EXPECT_EQ(ColorDlg.Color(), RGB(0x10, 0x20, 0x30));
}
