/*
 * Checks that image buttons switch to a separate image list while disabled, forget that list when
 * it is freed, and open a drop-down menu on a left press, then compares enabled and disabled
 * captions across every button kind. ButtonKindsTest builds one row per kind with an enabled and a
 * disabled copy side by side, and DarkestInk measures the darkest caption ink against the button
 * face to tell disabled text from enabled text.
 */
#include "controls/vImprovedComps_Button.h"

#include "DBControlsFixture.h"
#include "controls/vDBComponents.h"
#include "platform/vcl/ComCtrls_ToolBar.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/ImgList.h"
#include "platform/vcl/Menus.h"
#include "support/SaveShot.h"

#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <algorithm>
#include <functional>
#include <gtest/gtest.h>

namespace {

// Fills a list whose index 1 is a tile of one colour, which the tests select.
void AddTiles(TImageList& L, QRgb Color)
{
    QImage I(16, 16, QImage::Format_ARGB32);
    I.fill(Color);
    L.AddImage(QImage(16, 16, QImage::Format_ARGB32)); // index 0: another picture
    L.AddImage(I);
}

// The colour in the middle of the button's image (image margin 4, image 16 high, vertically centred).
QColor ImageColor(TButton& B)
{
    // Grabbing repaints the button, so the colour reflects its current enabled state and image
    // list.
    return B.Widget()->grab().toImage().pixelColor(4 + 8, B.Height() / 2);
}

} // namespace

TEST(TvButton, DisabledShowsTheDisabledListsPictureAtTheSameIndex)
{
    TForm F;
    TImageList Normal(&F), Disabled(&F);
    AddTiles(Normal, qRgb(0, 0, 255));
    AddTiles(Disabled, qRgb(255, 0, 0));
    auto* B = new TvButton(&F);
    B->SetParent(&F);
    B->SetBounds(0, 0, 120, 30);
    B->ImageMargins()->SetLeft(4);
    B->SetImages(&Normal);
    B->SetImageIndex(1);
    B->SetImagesDisabled(&Disabled);
    B->Loaded();
    EXPECT_EQ(ImageColor(*B), QColor(0, 0, 255));
    B->SetEnabled(false);
    // Disabling swaps Images to the disabled list, and the same index 1 shows its red tile
    // unchanged.
    EXPECT_EQ(B->Images(), &Disabled);
    EXPECT_EQ(ImageColor(*B), QColor(255, 0, 0)); // as it is, not greyed
    B->SetEnabled(true);
    // Enabling swaps back to the normal list.
    EXPECT_EQ(B->Images(), &Normal);
    EXPECT_EQ(ImageColor(*B), QColor(0, 0, 255));

    // Without a disabled list the button keeps its own images, greyed.
    B->SetEnabled(false);
    // Removing the disabled list while disabled restores the normal list; its blue tile then shows
    // greyed, with equal red and blue.
    B->SetImagesDisabled(nullptr);
    EXPECT_EQ(B->Images(), &Normal);
    const QColor Grey = ImageColor(*B);
    EXPECT_EQ(Grey.red(), Grey.blue());
}

TEST(TvButton, ForgetsAFreedDisabledList)
{
    TForm F;
    TImageList Normal(&F);
    AddTiles(Normal, qRgb(0, 0, 255));
    auto* Disabled = new TImageList(&F);
    AddTiles(*Disabled, qRgb(255, 0, 0));
    auto* B = new TvButton(&F);
    B->SetParent(&F);
    B->SetImages(&Normal);
    B->SetImageIndex(1);
    B->SetImagesDisabled(Disabled);
    B->Loaded();
    B->SetEnabled(false);
    // Freeing the list in use clears the reference and returns the button to the normal list.
    delete Disabled;
    EXPECT_EQ(B->ImagesDisabled(), nullptr);
    EXPECT_EQ(B->Images(), &Normal);
    B->SetEnabled(true);
    // Painting after re-enabling must not touch the freed list.
    B->Widget()->grab();
}

TEST(TvButton, LeftPressOpensTheDropDownMenuBelowTheButton)
{
    TForm F;
    F.SetBounds(100, 100, 300, 200);
    TPopupMenu Menu(&F);
    auto* Item = new TMenuItem(&F);
    Item->SetCaption(QStringLiteral("New project"));
    Menu.Items()->Add(Item);
    auto* B = new TvButton(&F);
    B->SetParent(&F);
    B->SetBounds(20, 30, 100, 25);
    B->SetDropDownMenu(&Menu);
    int Clicks = 0;
    B->OnClick = [&](TObject*) { ++Clicks; };
    F.Show();
    // Waits until the form is on screen, so the global position of the menu can be compared.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(F.Widget()));

    struct TCase {
        const char* Name;
        Qt::MouseButton Button;
        TButtonStyle Style;
        bool Opens;
    };
    const TCase Cases[] = {
        {"left", Qt::LeftButton, bsPushButton, true},
        {"right", Qt::RightButton, bsPushButton, false},
        {"split button", Qt::LeftButton, bsSplitButton, false},
    };
    for (const TCase& C : Cases) {
        SCOPED_TRACE(C.Name);
        B->SetStyle(C.Style);
        // A press alone opens the menu; the release follows after the checks.
        QTest::mousePress(B->Widget(), C.Button, Qt::NoModifier, QPoint(10, 10));
        EXPECT_EQ(Menu.Menu()->isVisible(), C.Opens);
        if (C.Opens) {
            // The menu's top left lies just below the 25-pixel-high button, one pixel to its left.
            EXPECT_EQ(Menu.Menu()->pos(), B->Widget()->mapToGlobal(QPoint(-1, 25)));
            // The button is not left looking pressed.
            EXPECT_FALSE(static_cast<QPushButton*>(B->Widget())->isDown());
            // The menu records the button as the component that opened it.
            EXPECT_EQ(Menu.PopupComponent(), B);
        }
        QTest::mouseRelease(B->Widget(), C.Button, Qt::NoModifier, QPoint(10, 10));
        // Hiding the menu lets the next case start with it closed; the one expected click must
        // come from a case that opens no menu.
        Menu.Menu()->hide();
    }
    // Opening the menu is no click.
    EXPECT_EQ(Clicks, 1);
}

namespace {

// Every kind of button, each once enabled and once disabled beside it, over a dataset for the dataset buttons.
class ButtonKindsTest : public DBControlsFixture {
public:
    // For one row: the enabled and disabled controls, and where caption ink is searched.
    struct TKind {
        const char* Name;
        TControl* Enabled;
        TControl* Disabled;
        int CaptionLeft; // where the caption's area begins: right of an image
    };

    // Hides the fixture's other control and prepares a list holding one 16 x 16 tile for the image
    // buttons.
    void SetUp() override
    {
        DBControlsFixture::SetUp();
        Other->SetVisible(false);
        Form.SetBounds(0, 0, 330, 300);
        Glyphs.SetSize(16, 16);
        QImage Tile(16, 16, QImage::Format_ARGB32);
        Tile.fill(qRgb(40, 120, 200));
        Glyphs.AddImage(Tile);
    }

    // A row of the kind's two buttons, made by Make and placed by Place.
    void Row(const char* Name, const std::function<TControl*(bool Enabled)>& Make, int CaptionLeft = 4)
    {
        // Rows are 38 pixels apart, placed by how many kinds exist already.
        const int Top = 8 + static_cast<int>(Kinds.size()) * 38;
        auto* Caption = new TLabel(&Form);
        Caption->SetParent(&Form);
        Caption->SetBounds(8, Top + 8, 100, 16);
        Caption->SetCaption(QString::fromLatin1(Name));
        // Make is called twice, so each copy is a separate control; the second is disabled after
        // placing.
        TControl* On = Make(true);
        TControl* Off = Make(false);
        On->SetBounds(110, Top, 100, 30);
        Off->SetBounds(220, Top, 100, 30);
        Off->SetEnabled(false);
        Kinds.push_back({Name, On, Off, CaptionLeft});
    }

    template <class T>
    T* Put(const QString& Caption)
    {
        // Each button is owned and parented by the form.
        auto* B = new T(&Form);
        B->SetParent(&Form);
        B->SetCaption(Caption);
        return B;
    }

    TImageList Glyphs;
    std::vector<TKind> Kinds;
};

// The lightness of the darkest ink in the caption's area, or -1 when nothing stands out from the face.
int DarkestInk(TControl* C, int CaptionLeft)
{
    // Scans inside a 4-pixel margin, from CaptionLeft to the right edge.
    const QImage I = C->Widget()->grab().toImage();
    std::vector<int> L;
    for (int Y = 4; Y < I.height() - 4; ++Y)
        for (int X = CaptionLeft; X < I.width() - 4; ++X)
            L.push_back(I.pixelColor(X, Y).lightness());
    // The median lightness is taken as the face colour, since most of the scanned pixels are face.
    std::nth_element(L.begin(), L.begin() + L.size() / 2, L.end());
    const int Face = L[L.size() / 2];
    const int Darkest = *std::min_element(L.begin(), L.end());
    // Ink counts only if it is more than 25 darker than the face: a face of 240 with a darkest of
    // 200 gives 200, a darkest of 220 gives -1.
    return Darkest < Face - 25 ? Darkest : -1;
}

} // namespace

TEST_F(ButtonKindsTest, DisabledCaptionsAreDrawnInTheDisabledTextColour)
{
    Row("Button", [this](bool) { return Put<TButton>(QStringLiteral("Post")); });
    Row("Bitmap button", [this](bool) { return Put<TBitBtn>(QStringLiteral("Cancel")); });
    Row("Wrapped caption", [this](bool) {
        auto* B = Put<TButton>(QStringLiteral("Save and close"));
        B->SetWordWrap(true);
        return B;
    });
    Row("Image button", [this](bool) {
        auto* B = Put<TvButton>(QStringLiteral("Open"));
        B->SetImages(&Glyphs);
        B->SetImageIndex(0);
        B->ImageMargins()->SetLeft(4);
        B->Loaded();
        return B;
    }, 24);
    Row("Dataset button", [this](bool Enabled) {
        auto* B = Put<TvDBMoveButton>(QStringLiteral("Delete"));
        B->SetButtonType(btEnaIfBrowse);
        // Only the enabled copy gets the data source; Row disables the other one by SetEnabled.
        if (Enabled)
            B->SetDataSource(Source);
        return B;
    });
    Row("Speed button", [this](bool) { return Put<TSpeedButton>(QStringLiteral("Fit")); });
    Row("Tool button", [this](bool) {
        auto* Bar = new TToolBar(&Form);
        Bar->SetParent(&Form);
        Bar->SetShowCaptions(true);
        Bar->SetButtonWidth(100);
        Bar->SetButtonHeight(30);
        auto* B = new TToolButton(&Form);
        B->SetCaption(QStringLiteral("Zoom"));
        B->SetParent(Bar);
        // The row holds the whole tool bar, whose single button carries the caption.
        return static_cast<TControl*>(Bar);
    });
    Start();
    // The tool bar's button is what turns disabled, not the bar.
    TKind& Tools = Kinds.back();
    // The bar is enabled again and its first control, the tool button, disabled instead.
    Tools.Disabled->SetEnabled(true);
    static_cast<TToolBar*>(Tools.Disabled)->Controls(0)->SetEnabled(false);
    // Lets the change repaint before the grab.
    QCoreApplication::processEvents();
    SaveShot(Form.Widget()->grab().toImage(), QStringLiteral("buttons_enabled_and_disabled"));

    const int GrayText = ColorToQColor(clGrayText).lightness();
    // Gray text must be light enough for the thresholds below to separate it from dark ink.
    ASSERT_GT(GrayText, 100);
    for (const TKind& K : Kinds) {
        ASSERT_TRUE(K.Enabled->Enabled()) << K.Name;
        const int On = DarkestInk(K.Enabled, K.CaptionLeft);
        const int Off = DarkestInk(K.Disabled, K.CaptionLeft);
        // Enabled captions must show ink darker than lightness 80.
        EXPECT_GE(On, 0) << K.Name;
        EXPECT_LT(On, 80) << K.Name;
        // Disabled captions must still show ink, since -1 fails here, but none darker than the
        // gray text less a margin of 12.
        EXPECT_GE(Off, GrayText - 12) << K.Name;
    }
}
