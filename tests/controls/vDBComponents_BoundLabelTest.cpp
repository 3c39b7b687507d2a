/*
 * Checks how a TDBBoundLabel places itself beside its control, takes its caption, marks a required
 * field and follows its control's bounds, enabled state and visibility, and how TBoundButtons
 * raises its refresh event. The first test builds a bare form. The fixture tests bind a TvDBEdit
 * to the fixture's Name field, call Start, and reach the label through the edit's DBEditLabel. The
 * caption test runs a table of cases against one label and puts the caption sources back after
 * each case.
 */
#include "controls/vDBComponents_BoundLabel.h"

#include "DBControlsFixture.h"
#include "controls/vDBComponents_Edit.h"
#include "platform/vcl/ImgList.h"

#include <QPainter>
#include <QTest>
#include <gtest/gtest.h>

// The plain expectations come from the edit at 223, 88, 100 by 21 and the 60 by 13 label: above it
// the top is 88 - 13 - 1 = 74, centred the left is 223 + (100 - 60) / 2 = 243, to its left the
// left is 223 - 60 - 3 = 160, and at the bottom the top is 88 + 21 - 13 = 96.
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
    // Auto size is off so the 60 by 13 bounds stay fixed and the expected points do not depend on
    // the caption's font.
    Label->SetAutoSize(false);
    Label->SetBounds(0, 0, 60, 13);
    Label->Margins()->SetLeft(2);
    Label->Margins()->SetTop(4);
    Label->Margins()->SetRight(3);
    Label->Margins()->SetBottom(5);
    for (const TCase& C : Cases) {
        // Margins are switched off before SetPosition so that the first check of each case
        // measures the plain placement.
        Label->SetAlignWithMargins(false);
        Label->SetPosition(C.Position);
        EXPECT_EQ(Point(Label->Left(), Label->Top()), C.Plain) << C.Position;
        Label->SetAlignWithMargins(true);
        // With margins on, the position is recomputed before the check; for example, top right
        // becomes 323 - 60 - 3 = 260 using the right margin, and left bottom becomes 109 - 13 - 5
        // = 91 using the bottom margin.
        Label->UpdatePosition(false);
        EXPECT_EQ(Point(Label->Left(), Label->Top()), C.WithMargins) << C.Position;
    }
}

namespace {

class BoundLabelTest : public DBControlsFixture {
public:
    void SetUp() override
    {
        DBControlsFixture::SetUp();
        Edit = new TvDBEdit(&Form);
        Edit->SetParent(&Form);
        Edit->SetBounds(120, 40, 150, 22);
        Edit->SetDataSource(Source, QStringLiteral("Name"));
        Start();
    }
    // The label under test is the one the edit itself provides, not a separately created
    // TDBBoundLabel.
    TDBBoundLabel* Label() const { return Edit->DBEditLabel(); }
    TvDBEdit* Edit = nullptr;
};

} // namespace

TEST_F(BoundLabelTest, CaptionComesFromTheFieldUnlessItHasItsOwn)
{
    struct TCase {
        const char* Why;
        std::function<void(BoundLabelTest&)> Arrange;
        const char* Expected;
    };
    const TCase Cases[] = {
        {"display label and suffix", [](BoundLabelTest&) {}, "Part name:"},
        {"no suffix", [](BoundLabelTest& T) { T.Label()->SetFieldCaptionSuffix(QString()); }, "Part name"},
        {"own caption", [](BoundLabelTest& T) { T.Label()->SetOwnCaption(QStringLiteral("X")); }, "X"},
        {"another field's label", [](BoundLabelTest& T) {
             // The caption follows Qty's label plus the suffix, even though the edit stays bound
             // to Name.
             T.Label()->SetLabelField(T.Source, QStringLiteral("Qty"));
         }, "Qty:"},
        {"a missing field", [](BoundLabelTest& T) { T.Edit->SetDataField(QStringLiteral("Missing")); }, ""},
    };
    // After each case the own caption, label field, ':' suffix and Name binding are restored, so
    // no case depends on the one before it; the default case expects Name's display label plus
    // that suffix.
    for (const TCase& C : Cases) {
        C.Arrange(*this);
        EXPECT_EQ(Label()->Caption(), QLatin1String(C.Expected)) << C.Why;
        Label()->SetOwnCaption(QString());
        Label()->SetLabelField(nullptr, QString());
        Label()->SetFieldCaptionSuffix(QStringLiteral(":"));
        Edit->SetDataField(QStringLiteral("Name"));
    }
}

TEST_F(BoundLabelTest, ARequiredFieldGetsARedMarkAndRoomForIt)
{
    // The test depends on the fixture marking Name as required; the Qty edit below gets the same
    // caption as its own caption, so only the mark makes the widths differ.
    ASSERT_TRUE(Table->FieldByName(QStringLiteral("Name"))->Required());
    // The same caption on a field that is not required gives the width without the mark.
    auto* Plain = new TvDBEdit(&Form);
    Plain->SetParent(&Form);
    Plain->SetBounds(120, 100, 150, 22);
    Plain->SetDataSource(Source, QStringLiteral("Qty"));
    Plain->DBEditLabel()->SetOwnCaption(QStringLiteral("Part name:"));
    TCanvas Measure;
    Measure.SetFont(Label()->Font());
    Measure.Font()->SetStyle(fsBold);
    const int Mark = Measure.TextWidth(QStringLiteral("*"));
    // The mark is measured in bold, and the required label is wider by that width plus 2 pixels.
    EXPECT_EQ(Label()->Width(), Plain->DBEditLabel()->Width() + Mark + 2);
    // The mark is drawn red at the label's right end.
    const QImage Shot = Form.Widget()->grab().toImage();
    // RedRight ends as the rightmost column inside the label that holds a strongly red pixel, or
    // -1 if there is none, which fails the check below.
    int RedRight = -1;
    for (int X = Label()->Left(); X < Label()->Left() + Label()->Width(); ++X)
        for (int Y = Label()->Top(); Y < Label()->Top() + Label()->Height(); ++Y) {
            const QColor C = Shot.pixelColor(X, Y);
            if (C.red() > 150 && C.green() < 100 && C.blue() < 100)
                RedRight = X;
        }
    // The red must reach into the last Mark + 1 columns, which places the mark at the label's
    // right end.
    EXPECT_GE(RedRight, Label()->Left() + Label()->Width() - Mark - 1);
    // Bold captions measure in bold.
    Label()->SetShowRequiredMark(false);
    Label()->SetShowRequiredBold(true);
    // With the mark off, the width is the bold caption width alone, with no added gap.
    EXPECT_EQ(Label()->Width(), Measure.TextWidth(QStringLiteral("Part name:")));
}

TEST_F(BoundLabelTest, FollowsItsControlsPlaceVisibilityAndEnabledState)
{
    EXPECT_EQ(Label()->Parent(), &Form);
    EXPECT_EQ(Label()->Left(), 120);
    // By default the label sits above the edit, aligned to its left, with one pixel between them.
    EXPECT_EQ(Label()->Top(), 40 - Label()->Height() - 1);
    Edit->SetBounds(200, 150, 150, 22);
    EXPECT_EQ(Label()->Left(), 200);
    EXPECT_EQ(Label()->Top(), 150 - Label()->Height() - 1);
    Label()->SetPosition(lpLeftCenter);
    // At lpLeftCenter, three pixels separate the label's right edge from the edit.
    EXPECT_EQ(Label()->Left() + Label()->Width() + 3, 200);
    Edit->SetEnabled(false);
    EXPECT_FALSE(Label()->Enabled());
    Edit->SetEnabled(true);
    Edit->Hide();
    EXPECT_FALSE(Label()->Visible());
    Edit->Show();
    EXPECT_TRUE(Label()->Visible());
    // A label switched off stays off when its control comes back.
    Label()->Hide();
    // StoreVisible records the hidden state as the developer's choice, which the control's next
    // Show respects.
    Label()->StoreVisible();
    Edit->Hide();
    Edit->Show();
    EXPECT_FALSE(Label()->Visible());
}

TEST_F(BoundLabelTest, ALabelHiddenAfterItsControlCameBackStaysHidden)
{
    // Here no StoreVisible call is made: hiding the label after its control reappeared is enough
    // to keep it hidden.
    Edit->Hide();
    Edit->Show();
    ASSERT_TRUE(Label()->Visible());
    Label()->Hide();
    Edit->Hide();
    Edit->Show();
    EXPECT_FALSE(Label()->Visible());
    // Shown again by the developer, it follows its control once more.
    Label()->Show();
    Edit->Hide();
    EXPECT_FALSE(Label()->Visible());
    Edit->Show();
    EXPECT_TRUE(Label()->Visible());
}

TEST(TBoundButtons, EveryChangeRefreshesOnceAndAFreedImageListIsForgotten)
{
    TForm Form;
    TPanel* Bar = new TPanel(&Form);
    // The four speed buttons on the bar are the ones the buttons object sizes; RefreshEvent counts
    // each refresh and checks its sender.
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
    // None of the first three calls raises a refresh.
    EXPECT_EQ(Refreshes, 0) << "unchanged values";
    Buttons->SetVisible(true);
    Buttons->SetPosition(bpRightTop);
    Buttons->SetSize(30);
    // Each of the three real changes refreshes exactly once.
    EXPECT_EQ(Refreshes, 3);
    for (int I = 0; I < Bar->ControlCount(); ++I)
        EXPECT_EQ(Bar->Controls(I)->Width(), 30);
    auto* Images = new TImageList(&Form);
    Buttons->SetImages(Images);
    EXPECT_EQ(Refreshes, 4);
    QImage Tile(16, 16, QImage::Format_ARGB32);
    Tile.fill(Qt::blue);
    // A change inside the assigned list also refreshes, so the buttons follow the list's contents
    // and not only its replacement.
    Images->AddImage(Tile);
    EXPECT_EQ(Refreshes, 5) << "a change of the list";
    delete Images;
    // Freeing the list clears the reference, so Images never points at a deleted list.
    EXPECT_EQ(Buttons->Images(), nullptr);
}
