/*
 * Tests the folding group box on a live form. Each test builds a fresh TBoxForm, changes the box's
 * frame, caption band, fold or drop settings, and then checks the resulting geometry, child
 * visibility, event counts, pixels or recorded canvas calls. TBoxForm puts a 200 x 100 box with a
 * 20-pixel caption band at (10, 10) on a 500 x 400 form, so every expected rectangle below starts
 * from those numbers. Tests that click, drag, paint or read the cursor call Show first, because
 * they need a mapped window.
 */
#include "controls/vImprovedComps_GroupBox.h"

#include "platform/vcl/Application.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/Forms.h"

#include <QCursor>
#include <QMimeData>
#include <QTest>
#include <QUrl>
#include <gtest/gtest.h>

namespace {

// Fixture shared by every test. The box and every child made through Add are created with the form
// as their owner.
struct TBoxForm {
    TForm F;
    TvGroupBox* G;
    // Counts OnMinimizeChange calls. A real change must fire once, and a repeated or refused fold
    // must fire nothing.
    int MinimizeChanges = 0;

    TBoxForm()
    {
        F.SetBounds(100, 100, 500, 400);
        G = new TvGroupBox(&F);
        G->SetParent(&F);
        G->SetBounds(10, 10, 200, 100);
        G->SetCaptionHeight(20);
        G->SetCaption(QStringLiteral("Project"));
        G->OnMinimizeChange = [this](TObject*) { ++MinimizeChanges; };
    }
    // Creates a control of type T owned by the form and places it in the box, or in Parent when
    // one is given. R is in the parent's coordinates.
    template <class T>
    T* Add(const TRect& R, TWinControl* Parent = nullptr)
    {
        auto* C = new T(&F);
        C->SetParent(Parent ? Parent : G);
        C->SetBoundsRect(R);
        return C;
    }
    void Show()
    {
        F.Show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(F.Widget()));
    }
    // Renders the box widget into an image. Several tests call it only to make the box paint
    // before they read BtnRect or the canvas records.
    QImage Grab() const { return G->Widget()->grab().toImage(); }
};

// The rectangle the box gives a child aligned to fill its client area.
TRect ClientArea(TBoxForm& T)
{
    // A temporary alClient panel shows where the box lays out a child that fills it. The panel is
    // deleted afterwards so later children find the box empty.
    auto* P = T.Add<TPanel>(Rect(0, 0, 10, 10));
    P->SetAlign(alClient);
    const TRect R = P->BoundsRect();
    delete P;
    return R;
}

} // namespace

TEST(TvGroupBox, ClientAreaLeavesRoomForTheFrameAndTheBand)
{
    struct TCase {
        TFrameType Frame;
        TCaptionPosition Position;
        int CaptionHeight, ClientRectTop;
        TRect Area;
    };
    // Every case is a 200 x 100 box. The band takes the caption height plus one pixel on its side,
    // and the frame takes 2 pixels for ft3D and ftDoubleLine, 1 for ftSingleLine and 0 for ftNone.
    // So ft3D at the top gives a top of 2 + 14 + 1 = 17, and a single line on the left gives a
    // left of 1 + 14 + 1 = 16. A ClientRectTop of 30 replaces the computed top, while -1 leaves it
    // alone.
    const TCase Cases[] = {
        {ft3D, cpTop, 14, -1, Rect(2, 17, 198, 98)},
        {ftSingleLine, cpLeft, 14, -1, Rect(16, 1, 199, 99)},
        {ftNone, cpTop, 14, -1, Rect(0, 15, 200, 100)},
        {ftDoubleLine, cpBottom, 14, -1, Rect(2, 2, 198, 83)},
        {ft3D, cpRight, 14, -1, Rect(2, 2, 183, 98)},
        {ft3D, cpTop, 14, 30, Rect(2, 30, 198, 98)},
        {ftNone, cpTop, 0, -1, Rect(0, 0, 200, 100)},
    };
    for (const TCase& C : Cases) {
        SCOPED_TRACE(testing::Message() << C.Frame << " " << C.Position << " " << C.CaptionHeight);
        TBoxForm T;
        T.G->SetFrameType(C.Frame);
        T.G->SetCaptionPosition(C.Position);
        T.G->SetCaptionHeight(C.CaptionHeight);
        T.G->SetClientRectTop(C.ClientRectTop);
        EXPECT_EQ(ClientArea(T), C.Area);
    }
}

TEST(TvGroupBox, FoldingKeepsTheBandAndChildrenWithinItAndUnfoldingRestoresTheRest)
{
    // Folded is the expected folded height: caption 20 plus one plus the frame on both edges. That
    // gives 20 + 1 + 2 * 2 = 25 for ft3D and 21 for ftNone.
    const struct {
        TFrameType Frame;
        int Folded;
    } Cases[] = {{ft3D, 25}, {ftDoubleLine, 25}, {ftSingleLine, 23}, {ftNone, 21}};
    for (const auto& C : Cases) {
        SCOPED_TRACE(C.Frame);
        TBoxForm T;
        T.G->SetFrameType(C.Frame);
        // InBand lies within the band rows and must stay visible after folding. Low lies below
        // them and must be hidden.
        TEdit* InBand = T.Add<TEdit>(Rect(120, 2, 180, 20));
        TEdit* Low = T.Add<TEdit>(Rect(5, 40, 100, 61));
        // Hidden is invisible before the fold, so unfolding must leave it hidden: the box brings
        // back only what it hid itself.
        TEdit* Hidden = T.Add<TEdit>(Rect(5, 65, 100, 86));
        Hidden->SetVisible(false);
        auto* Bottom = T.Add<TPanel>(Rect(0, 0, 10, 12));
        Bottom->SetAlign(alBottom);

        // Folding keeps the left, top and width, shrinks the height and records the old height of
        // 100 as OriginSize.
        T.G->SetMinimized(true);
        EXPECT_TRUE(T.G->Minimized());
        EXPECT_EQ(T.G->BoundsRect(), Rect(10, 10, 210, 10 + C.Folded));
        EXPECT_EQ(T.G->OriginSize(), 100);
        EXPECT_TRUE(InBand->Visible());
        EXPECT_FALSE(Low->Visible());
        EXPECT_FALSE(Bottom->Visible());
        EXPECT_EQ(T.MinimizeChanges, 1);
        // Folding an already folded box changes nothing and fires no second event.
        T.G->SetMinimized(true);
        EXPECT_EQ(T.MinimizeChanges, 1);

        T.G->SetMinimized(false);
        EXPECT_EQ(T.G->Height(), 100);
        EXPECT_TRUE(Low->Visible());
        EXPECT_TRUE(Bottom->Visible());
        EXPECT_FALSE(Hidden->Visible());
        EXPECT_EQ(T.MinimizeChanges, 2);
    }
}

TEST(TvGroupBox, FoldingGivesBackItsPlaceToTheControlsBelow)
{
    TBoxForm T;
    // The box sits at the top and the memo fills the rest. Folding must let the memo move up to
    // the folded height of 25 and take the freed pixels.
    T.G->SetAlign(alTop);
    auto* Memo = new TMemo(&T.F);
    Memo->SetParent(&T.F);
    Memo->SetAlign(alClient);
    EXPECT_EQ(Memo->Top(), 100);
    T.G->SetMinimized(true);
    EXPECT_EQ(Memo->Top(), 25);
    EXPECT_EQ(Memo->Height(), T.F.ClientHeight() - 25);
    T.G->SetMinimized(false);
    EXPECT_EQ(Memo->Top(), 100);
}

TEST(TvGroupBox, FoldsSidewaysAndNeverWhenFillingItsParent)
{
    TBoxForm T;
    // With the caption on the left, the box folds to a width of 25, keeps its height and stores
    // the width of 200 as OriginSize.
    T.G->SetCaptionPosition(cpLeft);
    T.G->SetMinimized(true);
    EXPECT_EQ(T.G->BoundsRect(), Rect(10, 10, 35, 110));
    EXPECT_EQ(T.G->OriginSize(), 200);
    T.G->SetMinimized(false);
    EXPECT_EQ(T.G->Width(), 200);

    TBoxForm Fill;
    // An alClient box refuses to fold, so Minimized stays false and no event fires.
    Fill.G->SetAlign(alClient);
    Fill.G->SetMinimized(true);
    EXPECT_FALSE(Fill.G->Minimized());
    EXPECT_EQ(Fill.MinimizeChanges, 0);
}

TEST(TvGroupBox, UnfoldingWithoutAKnownSizeTakesItsChildren)
{
    TBoxForm T;
    T.G->SetMinimized(true);
    // With OriginSize cleared, unfolding sizes the box from its contents. With no children the
    // height is 20 + 16 + 8 = 44; with an edit whose bottom is at 61 it is 61 + 8 = 69.
    T.G->SetOriginSize(0);
    T.G->SetMinimized(false);
    EXPECT_EQ(T.G->Height(), 20 + 16 + 8);

    TBoxForm WithChild;
    WithChild.Add<TEdit>(Rect(5, 40, 100, 61));
    WithChild.G->SetMinimized(true);
    WithChild.G->SetOriginSize(0);
    WithChild.G->SetMinimized(false);
    EXPECT_EQ(WithChild.G->Height(), 61 + 8);
}

TEST(TvGroupBox, ButtonAndDoubleClickOnTheTopStripToggleTheFold)
{
    TBoxForm T;
    // mmbRound gives the box a fold button at 180..195 by 5..20. A click elsewhere on the band
    // does nothing, and clicks at (187, 12) fold and then unfold the box.
    T.G->SetMinMaxBtnType(mmbRound);
    T.Show();
    T.Grab();
    EXPECT_EQ(T.G->BtnRect(), Rect(180, 5, 195, 20));
    QTest::mouseClick(T.G->Widget(), Qt::LeftButton, Qt::NoModifier, QPoint(60, 12));
    EXPECT_FALSE(T.G->Minimized());
    QTest::mouseClick(T.G->Widget(), Qt::LeftButton, Qt::NoModifier, QPoint(187, 12));
    EXPECT_TRUE(T.G->Minimized());
    T.Grab();
    QTest::mouseClick(T.G->Widget(), Qt::LeftButton, Qt::NoModifier, QPoint(187, 12));
    EXPECT_FALSE(T.G->Minimized());

    // With the caption on the left, a double click on the top strip still folds.
    T.G->SetCaptionPosition(cpLeft);
    T.Grab();
    QTest::mouseDClick(T.G->Widget(), Qt::LeftButton, Qt::NoModifier, QPoint(100, 8));
    EXPECT_TRUE(T.G->Minimized());

    // Without a button type nothing toggles.
    TBoxForm Plain;
    Plain.Show();
    Plain.Grab();
    QTest::mouseDClick(Plain.G->Widget(), Qt::LeftButton, Qt::NoModifier, QPoint(100, 8));
    EXPECT_FALSE(Plain.G->Minimized());
}

TEST(TvGroupBox, FoldsAfterTheMouseStaysAwayAndUnfoldsWhenItComesBack)
{
    TBoxForm T;
    T.Show();
    T.G->SetAutoMinimizeTime(500);
    // The clock counts days, so At turns its millisecond offsets into fractions of a day. Each
    // call puts the cursor over the box or away from it and runs one check.
    double Clock = 45000.0;
    SetClock([&] { return Clock; });
    auto At = [&](int Ms, bool Over) {
        Clock = 45000.0 + Ms / 86400000.0;
        QCursor::setPos(T.G->Widget()->mapToGlobal(Over ? QPoint(50, 10) : QPoint(300, 300)));
        T.G->CheckAutoMinimize();
        return T.G->Minimized();
    };
    // With a 500 ms wait, the count starts at the first check that finds the mouse away after it
    // was over the box. From 1600, nothing happens at 2100 and the box folds at 2101. Coming back,
    // the box unfolds only at a check later than the first one that saw the cursor over it, here
    // at 2301.
    EXPECT_FALSE(At(1000, false));
    EXPECT_FALSE(At(1400, false));
    EXPECT_FALSE(At(1500, true)); // back over the box: the wait starts again
    EXPECT_FALSE(At(1600, false));
    EXPECT_FALSE(At(2100, false));
    EXPECT_TRUE(At(2101, false));
    EXPECT_TRUE(At(2200, false));
    EXPECT_TRUE(At(2300, true));
    EXPECT_TRUE(At(2300, true));
    EXPECT_FALSE(At(2301, true));
    // Clearing the clock hook gives later tests the real time.
    SetClock(nullptr);

    // Without SetAutoMinimizeTime, the checks never fold the box.
    TBoxForm Never;
    Never.Show();
    QCursor::setPos(QPoint(0, 0));
    Never.G->CheckAutoMinimize();
    Never.G->CheckAutoMinimize();
    EXPECT_FALSE(Never.G->Minimized());
}

TEST(TvGroupBox, DroppedFilesReachTheHandlerInOrder)
{
    TBoxForm T;
    TEdit* Target = T.Add<TEdit>(Rect(10, 40, 150, 61));
    int Drops = 0;
    TPoint At;
    T.G->OnDropFiles = [&](TObject* Sender, int X, int Y) {
        EXPECT_EQ(Sender, T.G);
        ++Drops;
        At = Point(X, Y);
    };
    T.Show();
    QMimeData Data;
    // Of these four URLs, one is not a local file. Only the three local paths reach the box, in
    // their given order.
    Data.setUrls({QUrl::fromLocalFile(QStringLiteral("/data/new.mdb")), QUrl(QStringLiteral("https://example.org/x")),
                  QUrl::fromLocalFile(QStringLiteral("/data/old.mdb")),
                  QUrl::fromLocalFile(QStringLiteral("/data/project.prj"))});
    // Sends a drag enter and, only if that was accepted, the drop at (20, 50) in box coordinates.
    auto Drop = [&](bool ExpectAccepted) {
        QDragEnterEvent Enter(QPoint(20, 50), Qt::CopyAction, &Data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(T.G->Widget(), &Enter);
        EXPECT_EQ(Enter.isAccepted(), ExpectAccepted);
        if (!ExpectAccepted)
            return;
        QDropEvent DropEvent(QPointF(20, 50), Qt::CopyAction, &Data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(T.G->Widget(), &DropEvent);
    };

    // Drops are refused until SetEnableDropFile(true) is called.
    Drop(false); // not asked for
    EXPECT_EQ(Drops, 0);
    T.G->SetEnableDropFile(true);
    Drop(true);
    EXPECT_EQ(Drops, 1);
    EXPECT_EQ(At, Point(20, 50));
    ASSERT_EQ(T.G->DropFilesCount(), 3);
    EXPECT_EQ(T.G->DropFileNames(0), QStringLiteral("/data/new.mdb"));
    EXPECT_EQ(T.G->DropFileNames(1), QStringLiteral("/data/old.mdb"));
    EXPECT_EQ(T.G->DropFileNames(2), QStringLiteral("/data/project.prj"));
    // An index past the end gives an empty string.
    EXPECT_EQ(T.G->DropFileNames(3), QString());
    EXPECT_EQ(T.G->DropPoint(), Point(20, 50));
    // DropControl is the child under the drop point: Target spans 10..150 by 40..61, which holds
    // (20, 50).
    EXPECT_EQ(T.G->DropControl(), Target);

    // A disabled box refuses the drag, and enabling it again brings drops back.
    T.G->SetEnabled(false);
    Drop(false);
    T.G->SetEnabled(true);
    Drop(true);
    EXPECT_EQ(Drops, 2);
}

TEST(TvGroupBox, ChildrenFollowTheBoxesEnabledStateAndKeepTheirOwn)
{
    TBoxForm T;
    TEdit* Free = T.Add<TEdit>(Rect(5, 30, 100, 51));
    TEdit* Off = T.Add<TEdit>(Rect(5, 60, 100, 81));
    Off->SetEnabled(false);
    // Disabling the box disables each child widget. Re-enabling it brings back only the children
    // whose own Enabled is true, so Off stays disabled.
    T.G->SetEnabled(false);
    EXPECT_FALSE(Free->Widget()->isEnabled());
    T.G->SetEnabled(true);
    EXPECT_TRUE(Free->Widget()->isEnabled());
    EXPECT_FALSE(Off->Widget()->isEnabled());
    EXPECT_FALSE(Off->Enabled());
}

TEST(TvGroupBox, SetAllChildrenSkipsTheExcludedBranch)
{
    TBoxForm T;
    auto* Kept = T.Add<TPanel>(Rect(5, 30, 100, 80));
    Kept->SetTag(7);
    TEdit* InKept = T.Add<TEdit>(Rect(2, 2, 50, 20), Kept);
    auto* Other = T.Add<TPanel>(Rect(100, 30, 190, 80));
    TEdit* InOther = T.Add<TEdit>(Rect(2, 2, 50, 20), Other);
    // Tag 7 marks Kept as the branch to leave out, so Kept and its child keep their colour while
    // Other and its child turn red. With -1 nothing is excluded, and every child is hidden, Kept
    // included.
    T.G->SetAllChildren(chvSetColor, clRed, nullptr, 7);
    EXPECT_EQ(Other->Color(), clRed);
    EXPECT_EQ(InOther->Color(), clRed);
    EXPECT_NE(Kept->Color(), clRed);
    EXPECT_NE(InKept->Color(), clRed);
    T.G->SetAllChildren(chvSetVisibility, false, nullptr, -1);
    EXPECT_FALSE(Kept->Visible());
    EXPECT_FALSE(InOther->Visible());
    T.G->SetAllChildren(chvSetEnability, false, nullptr, 7);
    EXPECT_FALSE(InOther->Enabled());
    EXPECT_TRUE(InKept->Enabled());
}

TEST(TvGroupBox, CaptionShowsTheApplicationsHintWhenAsked)
{
    TBoxForm T;
    // While AutoHint is on, the caption follows the application's hint. After it is turned off,
    // the caption keeps the last hint. The hint is cleared at the end so later tests see none.
    T.G->SetAutoHint(true);
    Application->SetHint(QStringLiteral("Save changes"));
    EXPECT_EQ(T.G->Caption(), QStringLiteral("Save changes"));
    T.G->SetAutoHint(false);
    Application->SetHint(QStringLiteral("Cancel changes"));
    EXPECT_EQ(T.G->Caption(), QStringLiteral("Save changes"));
    Application->SetHint(QString());
}

TEST(TvGroupBox, PaintsFrameBandGradientAndGrip)
{
    TBoxForm T;
    T.G->SetFrameType(ftSingleLine);
    T.G->SetFrameColor(clRed);
    T.G->SetCaption(QString());
    T.G->SetGradientType(TGradientType::gtVertical);
    T.G->SetGradientColorFrom(clBlue);
    T.G->SetGradientColorTo(clYellow);
    T.G->SetShowSizeGrip(true);
    TRect Drawn;
    T.G->OnDrawControl = [&](TWinControl*, const TRect& R) { Drawn = R; };
    T.Show();
    // OnDrawControl must get the whole 200 x 100 rectangle. The corners show the red single-line
    // frame, (100, 10) lies in the grey band, and the gradient below the band runs from almost
    // pure blue to pure yellow on the bottom row.
    const QImage I = T.Grab();
    EXPECT_EQ(Drawn, Rect(0, 0, 200, 100));
    EXPECT_EQ(I.pixelColor(0, 0), QColor(255, 0, 0));
    EXPECT_EQ(I.pixelColor(199, 99), QColor(255, 0, 0));
    EXPECT_EQ(I.pixelColor(100, 10), QColor(0x80, 0x80, 0x80)); // the band
    // The gradient under the band, from blue to yellow.
    const QColor Top = I.pixelColor(100, 22);
    EXPECT_GT(Top.blue(), 240);
    EXPECT_LT(Top.red(), 10);
    EXPECT_EQ(I.pixelColor(100, 98), QColor(255, 255, 0));
    // The grip's lowest square, in the frame colour lightened.
    const QColor Grip = I.pixelColor(199 - 3, 99 - 3);
    EXPECT_EQ(Grip, ColorToQColor(ColorAdjustLuma(clRed, 80)));

    // Folding keeps the band painted.
    T.G->SetMinimized(true);
    const QImage Folded = T.Grab();
    EXPECT_EQ(Folded.pixelColor(100, 10), QColor(0x80, 0x80, 0x80));
}

TEST(TvGroupBox, CaptionStandsAcrossTheBandOrUprightOnASideBand)
{
    TBoxForm T;
    T.G->SetCaptionAlignment(taLeftJustify);
    T.G->SetMinMaxBtnType(mmbRect);
    T.Show();
    // Recording keeps the canvas calls made while Grab paints. Find returns the first call with
    // the given name, or an empty record when there is none.
    TCanvas* C = T.G->Canvas();
    C->StartRecording();
    T.Grab();
    auto Find = [&](const char* Op) {
        for (const TCanvasRecord& R : C->Records())
            if (R.Op == QLatin1String(Op))
                return R;
        return TCanvasRecord {};
    };
    const TCanvasRecord Across = Find("DrawText");
    EXPECT_EQ(Across.Text, QStringLiteral("Project"));
    // On the top band the caption is drawn with DrawText in 6..194 by 2..23. The mmbRect button is
    // drawn as a Rectangle at BtnRect.
    EXPECT_EQ(Across.Rect, Rect(6, 2, 194, 23));
    // The band's white caption reads on its grey at 3.95:1 only: it takes the scheme's dark text.
    EXPECT_EQ(Across.Color, clWindowText);
    EXPECT_EQ(Find("Rectangle").Rect, Rect(180, 5, 195, 20));

    C->ClearRecords();
    // On a left band the caption is drawn upright with TextOut, starting 4 pixels above the band's
    // bottom at 98. A disabled box draws it in clBtnShadow.
    T.G->SetCaptionPosition(cpLeft);
    T.G->SetEnabled(false);
    T.Grab();
    const TCanvasRecord Upright = Find("TextOut");
    EXPECT_EQ(Upright.Text, QStringLiteral("Project"));
    EXPECT_EQ(Upright.Rect.Top, 98 - 4); // from the band's bottom up
    EXPECT_EQ(Upright.Color, clBtnShadow);
    C->StopRecording();
}
