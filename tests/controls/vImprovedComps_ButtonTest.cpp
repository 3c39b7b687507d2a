#include "controls/vImprovedComps_Button.h"

#include "platform/vcl/Forms.h"
#include "platform/vcl/Menus.h"

#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

namespace {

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
    EXPECT_EQ(B->Images(), &Disabled);
    EXPECT_EQ(ImageColor(*B), QColor(255, 0, 0)); // as it is, not greyed
    B->SetEnabled(true);
    EXPECT_EQ(B->Images(), &Normal);
    EXPECT_EQ(ImageColor(*B), QColor(0, 0, 255));

    // Without a disabled list the button keeps its own images, greyed.
    B->SetEnabled(false);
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
    delete Disabled;
    EXPECT_EQ(B->ImagesDisabled(), nullptr);
    EXPECT_EQ(B->Images(), &Normal);
    B->SetEnabled(true);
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
        QTest::mousePress(B->Widget(), C.Button, Qt::NoModifier, QPoint(10, 10));
        EXPECT_EQ(Menu.Menu()->isVisible(), C.Opens);
        if (C.Opens) {
            EXPECT_EQ(Menu.Menu()->pos(), B->Widget()->mapToGlobal(QPoint(-1, 25)));
            EXPECT_FALSE(static_cast<QPushButton*>(B->Widget())->isDown());
            EXPECT_EQ(Menu.PopupComponent(), B);
        }
        QTest::mouseRelease(B->Widget(), C.Button, Qt::NoModifier, QPoint(10, 10));
        Menu.Menu()->hide();
    }
    // Opening the menu is no click.
    EXPECT_EQ(Clicks, 1);
}
