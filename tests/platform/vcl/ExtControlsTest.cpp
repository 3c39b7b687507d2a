/*
 * Checks extended controls and form reading: a splitter dragged by real mouse events, the
 * rectangle an image draws its picture into for each mix of Stretch, Proportional and Center, the
 * application hint set when the mouse enters a panel and cleared when it leaves, and errors from a
 * description file that name the file and line. Each test builds its own form or control. Those
 * that need events show the form and wait until it is exposed.
 */
#include "platform/vcl/Application.h"
#include "platform/vcl/Bitmap.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/FormLoader.h"
#include "platform/vcl/Forms.h"

#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

TEST(ExtControls, SplitterResizesTheControlBeforeIt)
{
    TForm F;
    F.SetBounds(0, 0, 300, 200);
    auto* Top = new TPanel(&F);
    Top->SetParent(&F);
    Top->SetAlign(alTop);
    Top->SetHeight(100);
    auto* S = new TSplitter(&F);
    S->SetParent(&F);
    S->SetAlign(alTop);
    S->SetTop(100);
    S->SetHeight(3);
    // The drag below ends at 70, above this 40 minimum, so nothing limits it.
    S->SetMinSize(40);
    auto* Rest = new TPanel(&F);
    Rest->SetParent(&F);
    Rest->SetAlign(alClient);
    ASSERT_EQ(S->BoundsRect(), Rect(0, 100, 300, 103));
    int Moved = 0;
    S->OnMoved = [&](TObject*) { ++Moved; };
    F.Show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(F.Widget()));
    // Pressing at y 1 and releasing at y -29 in the splitter's coordinates moves it 30 up. Top
    // goes from 100 to 70, and Rest starts below the 3-high splitter at 73.
    QTest::mousePress(S->Widget(), Qt::LeftButton, {}, QPoint(10, 1));
    QTest::mouseMove(S->Widget(), QPoint(10, -29));
    QTest::mouseRelease(S->Widget(), Qt::LeftButton, {}, QPoint(10, -29));
    EXPECT_EQ(Top->Height(), 70);
    EXPECT_EQ(Rest->BoundsRect(), Rect(0, 73, 300, 200));
    EXPECT_EQ(Moved, 1);
}

TEST(ExtControls, ImagePlacesItsPicture)
{
    TImage I;
    I.SetBounds(0, 0, 100, 50);
    TBitmap B;
    B.SetSize(40, 40);
    I.Picture()->Assign(&B);
    struct Case {
        bool Stretch, Proportional, Center;
        TRect Expected;
    };
    // With a 40x40 picture in a 100x50 image, centred gives ((100-40)/2, (50-40)/2) = (30, 5).
    // Proportional stretch scales to 50x50 and centres it at x 25. Proportional without Stretch
    // leaves a picture that already fits at 40x40.
    const Case Cases[] = {
        {false, false, false, Rect(0, 0, 40, 40)},
        {false, false, true, Rect(30, 5, 70, 45)},
        {true, false, false, Rect(0, 0, 100, 50)},
        {true, true, true, Rect(25, 0, 75, 50)},
        {false, true, false, Rect(0, 0, 40, 40)},
    };
    for (const Case& C : Cases) {
        I.SetStretch(C.Stretch);
        I.SetProportional(C.Proportional);
        I.SetCenter(C.Center);
        EXPECT_EQ(I.DestRect(), C.Expected) << C.Stretch << C.Proportional << C.Center;
    }
}

TEST(ExtControls, TheApplicationsHintFollowsTheMouse)
{
    TForm F;
    F.SetBounds(0, 0, 200, 100);
    auto* P = new TPanel(&F);
    P->SetParent(&F);
    P->SetHint(QStringLiteral("Project actions"));
    F.Show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(F.Widget()));
    QEvent Enter(QEvent::Enter);
    QCoreApplication::sendEvent(P->Widget(), &Enter);
    EXPECT_EQ(Application->Hint(), QStringLiteral("Project actions"));
    QEvent Leave(QEvent::Leave);
    QCoreApplication::sendEvent(P->Widget(), &Leave);
    EXPECT_EQ(Application->Hint(), QString());
}

TEST(ExtControls, DescriptionFilesNameThemselvesInErrors)
{
    QTemporaryDir Dir;
    const QString Path = Dir.filePath(QStringLiteral("dialog.form"));
    QFile File(Path);
    ASSERT_TRUE(File.open(QIODevice::WriteOnly));
    // Zoom is on the fourth line, so the message reads Path(4).
    File.write("object Dlg: TForm\n  object im: TImage\n    Stretch = True\n    Zoom = 2\n  end\nend\n");
    File.close();
    TForm F;
    try {
        ReadFormDescription(&F, Path, TFormBindings());
        ADD_FAILURE() << "no error";
    } catch (const EFormError& E) {
        EXPECT_TRUE(E.Message().startsWith(Path + QStringLiteral("(4): unknown property Zoom"))) << E.what();
    }
    // A file that does not exist raises the same exception type.
    EXPECT_THROW(ReadFormDescription(&F, Dir.filePath(QStringLiteral("missing.form")), TFormBindings()),
                 EFormError);
}
