/*
 * Tests the colour routine AdjustColors and the image editor dialog opened through
 * ShowImageEditor. The colour tests feed one-colour or random images through AdjustColors and
 * compare pixels with values worked out by hand. The dialog tests place a scripted answer with a
 * dialog service, so that when the editor is shown its form is handed to a function that moves
 * track bars and clicks buttons as a user would. The tests then check the return value and whether
 * the picture was changed. Some tests also check the editor's remembered bounds, its general
 * events, its zoom and pages, and editing started from a picture control.
 */
#include "controls/vImageEdit.h"

#include "PictureTestSupport.h"
#include "base/VelmoCompGlobalCfg.h"
#include "base/vHTMLLabel.h"
#include "controls/vImageZoom.h"
#include "controls/vImprovedComps_Button.h"
#include "platform/vcl/Application.h"
#include "platform/vcl/ComCtrls.h"
#include "platform/vcl/DialogService.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/Menus.h"
#include "platform/vcl/PngImage.h"

#include <QPainter>
#include <QRandomGenerator>
#include <QSlider>
#include <gtest/gtest.h>

namespace {

QImage Grey(int Width, int Height, int Value)
{
    // Every pixel gets the same red, green and blue value.
    return SolidImage(Width, Height, QColor(Value, Value, Value));
}

QColor PixelOf(const TGraphic* G, int X = 0, int Y = 0)
{
    // Reads the graphic as an image. Without coordinates it gives the top-left pixel.
    return G->ToImage().pixelColor(X, Y);
}

// Runs the editor modally for Picture; Act plays the user's part on the shown dialog.
bool EditModally(TPicture* Picture, const std::function<void(TvImageEditForm&)>& Act, bool Editable = true)
{
    // The scripted service handles only dialogs shown while it exists, so it lives for the whole
    // call.
    TScriptedDialogService Dlg;
    TScriptedDialogService::TAnswer A;
    // The answer carries no result of its own. The dialog's result comes from what Act does on the
    // form, such as OK or Cancel.
    A.Result = mrNone;
    A.Act = [&Act](TForm& F) { Act(static_cast<TvImageEditForm&>(F)); };
    Dlg.Answer(A);
    // Modal is always true here. The return value is true only when the dialog changed the
    // picture.
    return ShowImageEditor(nullptr, Picture, nullptr, true, Editable);
}

void Click(TControl* C)
{
    // Clicks the middle of the control.
    QTest::mouseClick(C->Widget(), Qt::LeftButton, {}, QPoint(C->Width() / 2, C->Height() / 2));
}

} // namespace

TEST(AdjustColors, ChannelValuesMoveByOffsetAndContrastAndClamp)
{
    struct Case {
        int Value, Offset, Contrast, Expected;
    };
    // Worked out by hand: e^(Contrast / 50) x (Value + Offset - 127) + 127, rounded, within 0..255.
    const Case Cases[] = {
        {100, 0, 0, 100},   {100, 220, 0, 255},  {100, -220, 0, 0},    {127, 0, 50, 127},  {137, 0, 50, 154},
        {117, 0, 50, 100},  {255, 0, -100, 144}, {0, 0, -100, 110},    {200, 30, 20, 255}, {60, -10, -20, 75},
        {0, 128, 0, 128},   {255, -255, 0, 0},   {250, 0, 100, 255},   {10, 0, 100, 0},
    };
    // Worked case: value 137 with contrast 50 gives e^1 × (137 - 127) + 127 = 154.18, so 154.
    // Value 255 with contrast -100 gives e^-2 × 128 + 127 = 144.32, so 144. Offsets that push past
    // the range clamp to 0 or 255.
    for (const Case& C : Cases) {
        TBitmap Src, Dest;
        Src.SetImage(Grey(1, 1, C.Value));
        // The same offset goes to all three channels, so the output stays grey.
        AdjustColors(&Src, &Dest, C.Offset, C.Offset, C.Offset, C.Contrast);
        EXPECT_EQ(PixelOf(&Dest), QColor(C.Expected, C.Expected, C.Expected))
            << C.Value << " " << C.Offset << " " << C.Contrast;
        // The output is 24-bit whatever the input was.
        EXPECT_EQ(Dest.PixelFormat(), pf24bit);
    }
}

TEST(AdjustColors, EachOffsetMovesOnlyItsChannelAndZeroChangesNothing)
{
    TBitmap Src, Dest;
    Src.SetImage(SolidImage(2, 1, QColor(10, 20, 30)));
    AdjustColors(&Src, &Dest, 10, 0, 0, 0);
    EXPECT_EQ(PixelOf(&Dest), QColor(20, 20, 30));
    AdjustColors(&Src, &Dest, 0, -5, 0, 0);
    EXPECT_EQ(PixelOf(&Dest), QColor(10, 15, 30));
    AdjustColors(&Src, &Dest, 0, 0, 100, 0);
    // The blue check reads pixel (1, 0), which shows the second pixel of the row is changed too.
    EXPECT_EQ(PixelOf(&Dest, 1, 0), QColor(10, 20, 130));

    QImage Noise(7, 5, QImage::Format_RGB32);
    // The fixed seed gives the same noise on every run. Alpha is forced to opaque so the image can
    // be compared as RGB32.
    QRandomGenerator Gen(42);
    for (int Y = 0; Y < 5; ++Y)
        for (int X = 0; X < 7; ++X)
            Noise.setPixel(X, Y, 0xFF000000 | Gen.bounded(0x1000000));
    Src.SetImage(Noise);
    // With no offsets and no contrast every pixel comes out unchanged.
    AdjustColors(&Src, &Dest, 0, 0, 0, 0);
    EXPECT_EQ(Dest.ToImage().convertToFormat(QImage::Format_RGB32), Noise);
}

TEST(TvImageEditForm, BrightnessThroughTheTrackBarAndOkChangesThePicture)
{
    TPicture Picture;
    SetBitmapPicture(&Picture, Grey(40, 30, 100));
    const bool Changed = EditModally(&Picture, [](TvImageEditForm& F) {
        // A modal, editable dialog offers OK and hides Close.
        EXPECT_TRUE(F.btOk->Visible());
        EXPECT_FALSE(F.btClose->Visible());
        F.trBrAll->SetFocus();
        QTest::keyClick(F.trBrAll->Widget(), Qt::Key_PageUp); // one page: +20
        EXPECT_EQ(F.trBrAll->Position(), 20);
        // The overall bar moves each channel bar along with it, and the preview shows 100 + 20 =
        // 120.
        EXPECT_EQ(F.trBrR->Position(), 20);
        EXPECT_EQ(F.trBrB->Position(), 20);
        EXPECT_EQ(PixelOf(F.Img->Picture()->Graphic()), QColor(120, 120, 120));
        Click(F.btOk);
    });
    EXPECT_TRUE(Changed);
    // After OK the change is in the caller's picture, down to its last pixel.
    EXPECT_EQ(PixelOf(Picture.Graphic(), 39, 29), QColor(120, 120, 120));
}

TEST(TvImageEditForm, CancelEscapeCloseAndAnUneditedOkLeaveThePictureAlone)
{
    using TAct = std::function<void(TvImageEditForm&)>;
    // Only the contrast bar moves. It would not change the 137 grey: e^1 × 10 + 127 rounds to 154.
    const auto Brighten = [](TvImageEditForm& F) { F.trContr->SetPosition(50); };
    const struct {
        const char* Name;
        bool Editable;
        TAct Act;
    } Cases[] = {
        {"cancel", true, [&](TvImageEditForm& F) { Brighten(F); Click(F.btCancel); }},
        {"escape", true, [&](TvImageEditForm& F) { Brighten(F); QTest::keyClick(F.btOk->Widget(), Qt::Key_Escape); }},
        {"close box", true, [&](TvImageEditForm& F) { Brighten(F); F.Widget()->close(); }},
        {"close only", false, [&](TvImageEditForm& F) {
             EXPECT_FALSE(F.btOk->Visible());
             EXPECT_FALSE(F.btCancel->Visible());
             Brighten(F);
             Click(F.btClose);
         }},
        {"ok unedited", true, [](TvImageEditForm& F) { Click(F.btOk); }},
    };
    for (const auto& C : Cases) {
        TPicture Picture;
        SetBitmapPicture(&Picture, Grey(20, 20, 137));
        // In every case the call returns false and the grey stays at 137.
        EXPECT_FALSE(EditModally(&Picture, C.Act, C.Editable)) << C.Name;
        EXPECT_EQ(PixelOf(Picture.Graphic()), QColor(137, 137, 137)) << C.Name;
    }
}

TEST(TvImageEditForm, ButtonsFollowModalAndEditable)
{
    const struct {
        bool Modal, Editable, Ok, Close;
    } Cases[] = {{true, true, true, false}, {true, false, false, true}, {false, true, false, true},
                 {false, false, false, true}};
    for (const auto& C : Cases) {
        TScriptedDialogService Dlg;
        TPicture Picture;
        SetBitmapPicture(&Picture, Grey(20, 20, 50));
        bool Seen = false;
        TScriptedDialogService::TAnswer A;
        A.Act = [&](TForm& Form) {
            auto& F = static_cast<TvImageEditForm&>(Form);
            Seen = true;
            EXPECT_EQ(F.btOk->Visible(), C.Ok);
            // Cancel is shown exactly when OK is.
            EXPECT_EQ(F.btCancel->Visible(), C.Ok);
            EXPECT_EQ(F.btClose->Visible(), C.Close);
        };
        // The answer closes a modal dialog with Cancel.
        A.Result = mrCancel;
        Dlg.Answer(A);
        // A modeless editor returns false at once, because it cannot report a change.
        EXPECT_FALSE(ShowImageEditor(nullptr, &Picture, nullptr, C.Modal, C.Editable));
        if (!C.Modal) {
            // Left open by itself; it frees itself when closed and never touches the picture.
            auto* F = Application->findChild<TvImageEditForm*>();
            ASSERT_NE(F, nullptr);
            EXPECT_TRUE(F->Widget()->isVisible());
            EXPECT_FALSE(F->btOk->Visible());
            QPointer<TvImageEditForm> Watch = F;
            F->trBrAll->SetPosition(100);
            Click(F->btClose);
            // Close schedules the form's deletion. Sending the deferred deletes runs it, and the
            // guarded pointer becomes null.
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            EXPECT_TRUE(Watch.isNull());
            // The brightness set on the modeless form never reaches the picture.
            EXPECT_EQ(PixelOf(Picture.Graphic()), QColor(50, 50, 50));
        } else {
            EXPECT_TRUE(Seen);
        }
    }
}

TEST(TvImageEditForm, NothingToShowShowsNothing)
{
    TScriptedDialogService Dlg;
    TPicture Empty;
    // An empty picture and a null picture both return false, and no dialog is shown.
    EXPECT_FALSE(ShowImageEditor(nullptr, &Empty, nullptr, true, true));
    EXPECT_FALSE(ShowImageEditor(nullptr, nullptr, nullptr, true, true));
    EXPECT_TRUE(Dlg.Shown().empty());
}

TEST(TvImageEditForm, TheOverallBrightnessComputesThePictureOnceAndRestoreResetsEverything)
{
    TPicture Picture;
    SetBitmapPicture(&Picture, Grey(400, 300, 90));
    EditModally(&Picture, [](TvImageEditForm& F) {
        int Computed = 0;
        // The zoom change event is used as a counter of how often the preview is rebuilt.
        F.Img->OnChangeZoom = [&](TObject*) { ++Computed; };
        // Moving the overall bar moves all three channel bars, yet the picture is computed only
        // once.
        F.trBrAll->SetPosition(30);
        EXPECT_EQ(Computed, 1);
        EXPECT_EQ(F.trBrG->Position(), 30);
        F.trContr->SetPosition(-10);
        EXPECT_EQ(Computed, 2);
        F.trBrR->SetPosition(0);
        EXPECT_EQ(Computed, 3);
        // k = e^-0.2: 0.8187 x (90 + 30 - 127) + 127 = 121.27 for green and blue; red has no offset: 96.71.
        EXPECT_EQ(PixelOf(F.Img->Picture()->Graphic()), QColor(97, 121, 121));

        // The zoom is changed before restoring so the test can check that restoring resets it as
        // well.
        F.Img->SetZoom(300);
        Computed = 0;
        Click(F.btReload);
        EXPECT_EQ(Computed, 2); // the original shown again and the zoom back at 100; nothing computed
        for (TTrackBar* T : {F.trBrAll, F.trContr, F.trBrR, F.trBrG, F.trBrB})
            EXPECT_EQ(T->Position(), 0);
        EXPECT_EQ(PixelOf(F.Img->Picture()->Graphic()), QColor(90, 90, 90));
        EXPECT_EQ(F.Img->Zoom(), 100);
        Click(F.btCancel);
    });
}

TEST(TvImageEditForm, ZoomButtonsShortcutsAndPages)
{
    TPicture Picture;
    SetBitmapPicture(&Picture, Grey(2000, 1500, 90));
    EditModally(&Picture, [](TvImageEditForm& F) {
        // A 2000 by 1500 picture is fitted below 100 percent when the dialog opens.
        const int Fitted = F.Img->Zoom();
        EXPECT_LT(Fitted, 100);
        Click(F.btZoomIn);
        EXPECT_GT(F.Img->Zoom(), Fitted);
        Click(F.btZoomFit);
        EXPECT_EQ(F.Img->Zoom(), Fitted);
        Click(F.btZoomOut);
        EXPECT_LT(F.Img->Zoom(), Fitted);
        F.pmImg->Items()->Items(0)->Action()->trigger(); // "Zoom in" of the form's menu
        EXPECT_EQ(F.pmImg->Items()->Items(0)->ShortCut(), scCtrl | 'I');
        EXPECT_EQ(F.pcEdit->ActivePage(), F.ts1);
        // The page buttons act as a group: pressing bt2 shows page ts2 and releases bt1.
        Click(F.bt2);
        EXPECT_EQ(F.pcEdit->ActivePage(), F.ts2);
        EXPECT_TRUE(F.bt2->Down());
        EXPECT_FALSE(F.bt1->Down());
        // The image view inside the editor has its editor command turned off.
        EXPECT_EQ(F.Img->ShowEditor(), ieNone);
        Click(F.btCancel);
    });
}

TEST(TvImageEditForm, KeepsTransparencyOfAPictureItChanges)
{
    // The top row is fully transparent and the rest is opaque grey 100.
    QImage Glass(10, 10, QImage::Format_ARGB32);
    Glass.fill(QColor(100, 100, 100, 255));
    for (int X = 0; X < 10; ++X)
        Glass.setPixelColor(X, 0, QColor(100, 100, 100, 0));
    TPngImage Png;
    Png.SetImage(Glass);
    TPicture Picture;
    Picture.Assign(&Png);
    EXPECT_TRUE(EditModally(&Picture, [](TvImageEditForm& F) {
        F.trBrAll->SetPosition(50);
        Click(F.btOk);
    }));
    // The changed picture is still a PNG, the transparent row keeps alpha 0, and the opaque pixels
    // go from 100 + 50 to 150.
    ASSERT_NE(dynamic_cast<TPngImage*>(Picture.Graphic()), nullptr);
    EXPECT_EQ(Picture.Graphic()->ToImage().pixelColor(5, 0).alpha(), 0);
    EXPECT_EQ(PixelOf(Picture.Graphic(), 5, 5), QColor(150, 150, 150));
}

TEST(TvImageEditForm, FiresTheDialogEventsAndOpensWhereTheLastOneClosed)
{
    std::vector<int> Events;
    // Only the editor's show, activate and close events are collected, and the hook is cleared
    // after the first dialog.
    VelmoCompConfig.Global_OnVelmoCompGeneralEvent = [&](TObject* Sender, int Id, TObject*, TObject*, QVariant&) {
        if (dynamic_cast<TvImageEditForm*>(Sender) && Id >= gevDialogShow && Id <= gevDialogClose)
            Events.push_back(Id);
    };
    TPicture Picture;
    SetBitmapPicture(&Picture, Grey(50, 50, 90));
    EditModally(&Picture, [](TvImageEditForm& F) {
        F.SetBounds(10, 20, 690, 480);
        Click(F.btCancel);
    });
    VelmoCompConfig.Global_OnVelmoCompGeneralEvent = nullptr;
    EXPECT_EQ(Events, (std::vector<int> {gevDialogShow, gevDialogActivate, gevDialogClose}));
    // The bounds the dialog had when it closed are kept in LastEditorBounds, and the next dialog
    // opens at them.
    EXPECT_EQ(LastEditorBounds, Bounds(10, 20, 690, 480));
    TRect Second;
    EditModally(&Picture, [&](TvImageEditForm& F) {
        Second = F.BoundsRect();
        Click(F.btCancel);
    });
    EXPECT_EQ(Second, Bounds(10, 20, 690, 480));

    // Bounds left on a screen that is gone come back onto the desktop.
    LastEditorBounds = Bounds(50000, 40000, 690, 480);
    TRect Third;
    EditModally(&Picture, [&](TvImageEditForm& F) {
        Third = F.BoundsRect();
        Click(F.btCancel);
    });
    const TRect Desktop = Screen->DesktopRect();
    EXPECT_EQ(Third.Width(), 690);
    EXPECT_LE(Third.Right, Desktop.Right);
    EXPECT_LE(Third.Bottom, Desktop.Bottom);
    // Cleared so that later dialogs open at their default place.
    LastEditorBounds = TRect();
}

TEST(TvImageEditForm, ThePictureControlsEditCommandEditsItsPicture)
{
    THostForm Host;
    auto* Z = new TvImageZoom(Host.Form.get());
    Z->SetParent(Host.Form.get());
    SetBitmapPicture(Z->Picture(), Grey(30, 30, 100));
    Host.Show();
    // ieShowModal opens the editor without OK and it returns false. ieEditModal offers OK and
    // returns true.
    for (TImageShowEditor Mode : {ieShowModal, ieEditModal}) {
        Z->SetShowEditor(Mode);
        TScriptedDialogService Dlg;
        TScriptedDialogService::TAnswer A;
        A.Result = mrNone;
        A.Act = [Mode](TForm& Form) {
            auto& F = static_cast<TvImageEditForm&>(Form);
            EXPECT_EQ(F.btOk->Visible(), Mode == ieEditModal);
            F.trBrAll->SetPosition(-40);
            // Both passes lower the brightness by 40, but only the editing pass applies it, so the
            // picture ends at 100 - 40 = 60 and not 20.
            Click(Mode == ieEditModal ? static_cast<TControl*>(F.btOk) : F.btClose);
        };
        Dlg.Answer(A);
        EXPECT_EQ(Z->ShowEditorWindow(), Mode == ieEditModal);
    }
    EXPECT_EQ(PixelOf(Z->Picture()->Graphic()), QColor(60, 60, 60));
}

TEST(TvImageEditForm, Renders)
{
    const QImage Photo = LandscapeImage(640, 420);
    TPicture Picture;
    SetBitmapPicture(&Picture, Photo);
    // Cleared so the dialog opens at its designed size and not where an earlier test left it.
    LastEditorBounds = TRect();
    QImage Shot;
    EditModally(&Picture, [&Shot](TvImageEditForm& F) {
        F.trBrAll->SetPosition(30);
        F.trContr->SetPosition(15);
        QCoreApplication::processEvents();
        // Grabbed before the page switch, so this shot shows the first page with the changed
        // preview.
        Shot = F.Widget()->grab().toImage();
        Click(F.bt2);
        SaveShot(F.Widget()->grab().toImage(), QStringLiteral("image_editor_balance"));
        Click(F.btCancel);
    });
    // The designed client area, widened to the smallest width the dialog allows.
    EXPECT_EQ(Shot.size(), QSize(632, 425));
    SaveShot(Shot, QStringLiteral("image_editor"));
}
