#include "controls/vDBComponents.h"

#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/ImgList.h"

#include <QPainter>
#include <QTest>
#include <gtest/gtest.h>

TEST(TDBBoundLabel, StandsAtItsPositionBesideTheControl)
{
    struct TCase {
        TLabelPos Position;
        TPoint Plain;
        TPoint WithMargins; // left 2, top 4, right 3, bottom 5
    };
    const TCase Cases[] = {
        {lpTopLeft, {223, 74}, {225, 70}},   {lpTopCenter, {243, 74}, {242, 70}},
        {lpTopRight, {263, 74}, {260, 70}},  {lpLeftTop, {160, 88}, {158, 92}},
        {lpLeftCenter, {160, 92}, {158, 92}}, {lpLeftBottom, {160, 96}, {158, 91}},
    };
    TForm Form;
    auto* Edit = new TEdit(&Form);
    Edit->SetParent(&Form);
    Edit->SetBounds(223, 88, 100, 21);
    auto* Label = new TDBBoundLabel(Edit);
    Label->SetParent(&Form);
    Label->SetAutoSize(false);
    Label->SetBounds(0, 0, 60, 13);
    Label->Margins()->SetLeft(2);
    Label->Margins()->SetTop(4);
    Label->Margins()->SetRight(3);
    Label->Margins()->SetBottom(5);
    for (const TCase& C : Cases) {
        Label->SetAlignWithMargins(false);
        Label->SetPosition(C.Position);
        EXPECT_EQ(Point(Label->Left(), Label->Top()), C.Plain) << C.Position;
        Label->SetAlignWithMargins(true);
        Label->UpdatePosition(false);
        EXPECT_EQ(Point(Label->Left(), Label->Top()), C.WithMargins) << C.Position;
    }
}

TEST(TBoundButtons, EveryChangeRefreshesOnceAndAFreedImageListIsForgotten)
{
    TForm Form;
    TPanel* Bar = new TPanel(&Form);
    for (int I = 0; I < 4; ++I) {
        auto* B = new TSpeedButton(&Form);
        B->SetParent(Bar);
    }
    auto* Buttons = new TBoundButtons(&Form);
    Buttons->SetButtonBar(Bar);
    int Refreshes = 0;
    Buttons->RefreshEvent = [&](TObject* Sender) {
        EXPECT_EQ(Sender, Buttons);
        ++Refreshes;
    };
    Buttons->SetCaptions(QStringLiteral("Fit;+;-;Edit"));
    Buttons->SetVisible(false);
    Buttons->SetSize(23);
    EXPECT_EQ(Refreshes, 0) << "unchanged values";
    Buttons->SetVisible(true);
    Buttons->SetPosition(bpRightTop);
    Buttons->SetSize(30);
    EXPECT_EQ(Refreshes, 3);
    for (int I = 0; I < Bar->ControlCount(); ++I)
        EXPECT_EQ(Bar->Controls(I)->Width(), 30);
    auto* Images = new TImageList(&Form);
    Buttons->SetImages(Images);
    EXPECT_EQ(Refreshes, 4);
    QImage Tile(16, 16, QImage::Format_ARGB32);
    Tile.fill(Qt::blue);
    Images->AddImage(Tile);
    EXPECT_EQ(Refreshes, 5) << "a change of the list";
    delete Images;
    EXPECT_EQ(Buttons->Images(), nullptr);
}
