/*
 * Tests TvDBCheckBox bound to the fixture's Active field. The tests cover taking the field's
 * display label as caption and widening to fit it, writing the field on click when
 * UpdateAfterClick is set, and a read-only look that keeps the box focusable. They also cover
 * hiding by a global configuration flag. The fixture builds a 40 pixel wide box captioned
 * Designed, and each test calls Start once the binding it needs is in place.
 */
#include "controls/vDBComponents_CheckBox.h"

#include "DBControlsFixture.h"
#include "base/VelmoCompGlobalCfg.h"

#include <QFontMetrics>
#include <QTest>
#include <gtest/gtest.h>

namespace {

class DBCheckBoxTest : public DBControlsFixture {
public:
    void SetUp() override
    {
        DBControlsFixture::SetUp();
        Box = new TvDBCheckBox(&Form);
        Box->SetParent(&Form);
        Box->SetBounds(20, 40, 40, 20);
        Box->SetCaption(QStringLiteral("Designed"));
    }

    // Clicks eight pixels in from the left, at mid height, on the box's own widget.
    void ClickBox() { QTest::mouseClick(Box->Widget(), Qt::LeftButton, {}, QPoint(8, Box->Height() / 2)); }
    int TextWidth(const QString& S) const { return QFontMetrics(Box->Widget()->font()).horizontalAdvance(S); }

    TvDBCheckBox* Box = nullptr;
};

} // namespace

TEST_F(DBCheckBoxTest, TheFieldsCaptionReplacesTheDesignedOneAndWidensTheBox)
{
    Start();
    Table->FieldByName(QStringLiteral("Active"))->SetDisplayLabel(QStringLiteral("Relations"));
    Box->SetDataSource(Source);
    Box->SetDataField(QStringLiteral("Active"));
    EXPECT_EQ(Box->Caption(), QStringLiteral("Designed")) << "ShowFieldCaption off";
    Box->SetShowFieldCaption(true);
    EXPECT_EQ(Box->Caption(), QStringLiteral("Relations"));
    // The box grows from its designed 40 pixels to the caption's advance in the widget's font plus
    // 20.
    EXPECT_EQ(Box->Width(), TextWidth(QStringLiteral("Relations")) + 20);
    // In a larger font the box is measured in that font.
    Box->Font()->SetSize(Box->Font()->Size() * 2);
    Box->SetCaption(QString());
    Box->RefreshFieldCaption();
    // TextWidth reads the widget's current font, so the same formula now reflects the doubled
    // size.
    EXPECT_EQ(Box->Width(), TextWidth(QStringLiteral("Relations")) + 20);
    // A wide box keeps its width.
    Box->SetWidth(300);
    Box->SetCaption(QString());
    Box->RefreshFieldCaption();
    // The box only widens: at 300 pixels, more than the caption needs, it is not narrowed.
    EXPECT_EQ(Box->Width(), 300);
    Box->SetDataSource(nullptr);
    // With no data source, the caption becomes this literal rather than the designed text.
    EXPECT_EQ(Box->Caption(), QStringLiteral("FieldLabel"));
}

TEST_F(DBCheckBoxTest, UpdateAfterClickWritesTheFieldOnceTheQueueReachesIt)
{
    Box->SetDataSource(Source);
    Box->SetDataField(QStringLiteral("Active"));
    Start();
    Table->Next(); // Active is null here
    TField* Active = Table->FieldByName(QStringLiteral("Active"));
    ClickBox();
    EXPECT_TRUE(Active->IsNull()) << "without UpdateAfterClick the field waits for the focus to leave";
    // Cancel drops any edit state the first click started before the second try.
    Table->Cancel();
    Box->SetUpdateAfterClick(true);
    ClickBox();
    EXPECT_TRUE(Active->IsNull());
    // The write is queued: the field stays null right after the click and is set only once events
    // are processed.
    QCoreApplication::processEvents();
    EXPECT_EQ(Table->State(), dsEdit);
    ASSERT_FALSE(Active->IsNull());
    EXPECT_TRUE(Active->AsBoolean());
}

TEST_F(DBCheckBoxTest, AReadOnlyFieldLooksDisabledWhileTheBoxStaysFocusable)
{
    Box->SetDataSource(Source);
    Box->SetDataField(QStringLiteral("Active"));
    Box->SetShowFieldCaption(true);
    Box->SetShowDisabledIfReadOnly(true);
    Start();
    // The darkest caption pixel: black for normal text, a grey for the read-only look.
    auto Darkest = [this] {
        const QImage Shot = Box->Widget()->grab().toImage();
        int Min = 255;
        // Scanning starts at column 22 so only the caption area is sampled.
        for (int X = 22; X < Shot.width(); ++X)
            for (int Y = 0; Y < Shot.height(); ++Y)
                Min = std::min(Min, qGray(Shot.pixel(X, Y)));
        return Min;
    };
    EXPECT_FALSE(Box->LooksReadOnly());
    const int Normal = Darkest();
    Table->FieldByName(QStringLiteral("Active"))->SetReadOnly(true);
    EXPECT_TRUE(Box->LooksReadOnly());
    EXPECT_TRUE(Box->Enabled());
    // The read-only grey is at least 40 gray levels lighter than the normal darkest pixel.
    EXPECT_GT(Darkest(), Normal + 40);
    Box->SetFocus();
    EXPECT_TRUE(Box->Focused());
    ClickBox();
    EXPECT_EQ(Table->State(), dsBrowse) << "it cannot be changed";
}

TEST_F(DBCheckBoxTest, AHiddenFieldHidesTheBoxWhenTheConfigurationSaysSo)
{
    Box->SetDataSource(Source);
    Box->SetDataField(QStringLiteral("Active"));
    Start();
    // The flag is global, so the flag and the table's state are put back at the end to leave later
    // tests unaffected.
    VelmoCompConfig.vDBComponentsCfg.VisibilityFromField_AutoHide = true;
    Table->FieldByName(QStringLiteral("Active"))->SetVisible(false);
    Table->Edit();
    EXPECT_FALSE(Box->Visible());
    VelmoCompConfig.vDBComponentsCfg.VisibilityFromField_AutoHide = false;
    Table->Cancel();
}
