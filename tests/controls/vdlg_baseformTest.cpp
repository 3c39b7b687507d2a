/*
 * Tests the base dialog form: its modal result and event sequence for each way of closing, its
 * layout and image lists, font scaling with pixel density, keeping its position in a settings
 * store, and a screenshot. TEventLog takes over the global general-event handler while it exists
 * and records dialog events. A TScriptedDialogService drives each modal run by calling a scripted
 * action on the form.
 */
#include "controls/vdlg_baseform.h"

#include "PictureTestSupport.h"
#include "base/PropSaveFile.h"
#include "base/PropSaveMain.h"
#include "base/VelmoCompGlobalCfg.h"
#include "controls/vImprovedComps_Button.h"
#include "controls/vImprovedComps_ImageList.h"
#include "platform/vcl/Application.h"
#include "platform/vcl/DialogService.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/ImgList.h"
#include "platform/vcl/StdCtrls.h"

#include <QPushButton>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <vector>

namespace {

// It installs its handler on construction and clears it on destruction, so only one log can listen
// at a time.
struct TEventLog {
    struct TEntry {
        TObject* Sender;
        int Id;
        bool NoParams;
    };
    std::vector<TEntry> Entries;
    TEventLog()
    {
        VelmoCompConfig.Global_OnVelmoCompGeneralEvent = [this](TObject* Sender, int Id, TObject* P1, TObject* P2,
                                                                QVariant&) {
            // Only ids from gevDialogShow through gevDialogClose are kept; NoParams records that
            // both payload objects were null.
            if (Id >= gevDialogShow && Id <= gevDialogClose)
                Entries.push_back({Sender, Id, !P1 && !P2});
        };
    }
    ~TEventLog() { VelmoCompConfig.Global_OnVelmoCompGeneralEvent = nullptr; }
    std::vector<int> Ids() const
    {
        std::vector<int> R;
        for (const TEntry& E : Entries)
            R.push_back(E.Id);
        return R;
    }
};

} // namespace

TEST(TvDlgBaseForm, ClosingEachWayFiresShowActivateCloseOnceWithItsResult)
{
    using TClose = std::function<void(TvDlgBaseForm&)>;
    const struct {
        const char* Name;
        TClose Close;
        TModalResult Expected;
    } Cases[] = {
        {"Ok clicked", [](TvDlgBaseForm& F) { QTest::mouseClick(F.btOk->Widget(), Qt::LeftButton); }, mrOk},
        {"Cancel clicked", [](TvDlgBaseForm& F) { QTest::mouseClick(F.btCancel->Widget(), Qt::LeftButton); }, mrCancel},
        {"Escape", [](TvDlgBaseForm& F) { QTest::keyClick(F.btOk->Widget(), Qt::Key_Escape); }, mrCancel},
        {"Close", [](TvDlgBaseForm& F) { F.Close(); }, mrCancel},
    };
    // Service, log and form are made anew for each case, so no events or answers carry over.
    for (const auto& C : Cases) {
        TScriptedDialogService Dlg;
        TEventLog Log;
        TvDlgBaseForm F;
        TScriptedDialogService::TAnswer A;
        // The answer supplies no result; the action closes the form itself, so the result comes
        // from the way it was closed.
        A.Result = mrNone;
        A.Act = [&C](TForm& Form) { C.Close(static_cast<TvDlgBaseForm&>(Form)); };
        Dlg.Answer(A);
        EXPECT_EQ(F.ShowModal(), C.Expected) << C.Name;
        // Whichever way the form closes, show, activate and close each fire exactly once, from the
        // form, with no payload.
        EXPECT_EQ(Log.Ids(), (std::vector<int> {gevDialogShow, gevDialogActivate, gevDialogClose})) << C.Name;
        for (const auto& E : Log.Entries) {
            EXPECT_EQ(E.Sender, &F) << C.Name;
            EXPECT_TRUE(E.NoParams) << C.Name;
        }
    }
}

TEST(TvDlgBaseForm, ButtonPanelLiesAlongTheBottomRight)
{
    TvDlgBaseForm F;
    EXPECT_EQ(F.ClientWidth(), 413);
    EXPECT_EQ(F.ClientHeight(), 217);
    EXPECT_EQ(F.Constraints()->MinWidth(), 300);
    EXPECT_EQ(F.BorderStyle(), bsDialog);
    // The bottom panel is 41 pixels high, from 176 to 217; the right panel is 217 wide, starting
    // at 196.
    EXPECT_EQ(F.pBottom->BoundsRect(), Rect(0, 176, 413, 217));
    EXPECT_EQ(F.pBottomRight->BoundsRect(), Rect(196, 0, 413, 41));
    const QPoint Ok = F.btOk->Widget()->mapTo(F.Widget(), QPoint(0, 0));
    // Ok sits 4 pixels into the right panel and 8 into the bottom panel: 196+4 and 176+8.
    EXPECT_EQ(Ok, QPoint(200, 184));
    EXPECT_EQ(F.btOk->ModalResult(), mrOk);
    EXPECT_TRUE(F.btCancel->Cancel());
    EXPECT_EQ(F.btCancel->ImageIndex(), 1);
    EXPECT_EQ(F.btOk->Images(), F.ImgDlgEna);
    EXPECT_EQ(F.ImgDlgEna->Count(), 9);
    EXPECT_EQ(F.ImgZoomEna->Count(), 4);
    EXPECT_EQ(F.ImgZoomEna->Width(), 16);
    EXPECT_EQ(F.DlgPropSave->PropSaveEvents(), pseFormShowHide);
    EXPECT_EQ(F.DlgPropSave->CtrlPosition()->PropSaveMain(), F.DlgPropSave);
}

TEST(TvDlgBaseForm, DialogFontIsTheConfiguredNameAtElevenPixelsScaled)
{
    const struct {
        int Ppi;
        int Size;
        int Height;
    } Cases[] = {{96, 8, -11}, {96, 20, -11}, {120, 8, -14}, {144, 8, -16}};
    const TVelmoCompConfig Saved = VelmoCompConfig;
    for (const auto& C : Cases) {
        Screen->SetPixelsPerInch(C.Ppi);
        VelmoCompConfig.vDBToolCfg.vDlg_DefaultSize = C.Size;
        VelmoCompConfig.vDBToolCfg.vDlg_DefaultFont = QStringLiteral("Verdana");
        TvDlgBaseForm F;
        EXPECT_EQ(F.Font()->Name(), QStringLiteral("Verdana")) << C.Ppi;
        EXPECT_EQ(F.Font()->Height(), C.Height) << C.Ppi << " " << C.Size;
        EXPECT_EQ(F.btOk->Font()->Height(), C.Height) << C.Ppi;
    }
    // The pixel density and the global configuration are both reset so later tests start clean.
    Screen->SetPixelsPerInch(0);
    VelmoCompConfig = Saved;
}

TEST(TvDlgBaseForm, PlaceIsKeptInTheSettingsStoreOnlyWhenOneIsGiven)
{
    TScriptedDialogService Dlg;
    QTemporaryDir Dir;
    TPropSaveFile Store;
    // The store is loaded from a file that does not exist yet, in a fresh directory.
    Store.LoadFile(Dir.filePath(QStringLiteral("settings.ini")));
    {
        TvDlgBaseForm F;
        F.DlgPropSave->SetPropSaveFile(&Store);
        F.Show();
        F.SetBounds(50, 60, 413, 217);
        F.Close();
    }
    // Closing the first form saved its Left and Top in the vDlgBaseForm_XY section.
    EXPECT_EQ(Store.ReadInteger(QStringLiteral("vDlgBaseForm_XY"), QStringLiteral("Left"), -1), 50);
    EXPECT_EQ(Store.ReadInteger(QStringLiteral("vDlgBaseForm_XY"), QStringLiteral("Top"), -1), 60);
    {
        TvDlgBaseForm F;
        F.DlgPropSave->SetPropSaveFile(&Store);
        F.Show();
        // A second form using the same store opens at the saved place.
        EXPECT_EQ(F.BoundsRect(), Bounds(50, 60, 413, 217));
        F.Close();
    }
    TvDlgBaseForm Without;
    Without.Show();
    Without.SetBounds(70, 80, 413, 217);
    Without.Close();
    // A form with no store leaves the saved Left at 50.
    EXPECT_EQ(Store.ReadInteger(QStringLiteral("vDlgBaseForm_XY"), QStringLiteral("Left"), -1), 50);
    EXPECT_TRUE(Dlg.Shown().empty());
}

TEST(TvDlgBaseForm, RendersAsADialog)
{
    TvDlgBaseForm F;
    F.SetCaption(QStringLiteral("Dialog"));
    F.Show();
    (void)QTest::qWaitForWindowExposed(F.Widget());
    const QImage I = F.Widget()->grab().toImage();
    // Once the window is exposed, the grabbed image is the 413 by 217 client size; SaveShot keeps
    // the picture.
    EXPECT_EQ(I.size(), QSize(413, 217));
    SaveShot(I, QStringLiteral("dlg_baseform"));
}
