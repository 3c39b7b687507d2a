/*
 * Tests how mouse and key input reach the platform controls, how an exception from a click handler
 * is reported, and how aligned and anchored controls are laid out. TStage puts one control on a
 * shown form and logs each mouse event reaching it, and ClickOrder and DoubleClickOrder hold the
 * orders expected. Key tests add handlers on both form and control to show that KeyPreview runs
 * the form first and that handlers can change or swallow keys. The layout tests trace aligned
 * panels and an anchored button through a form resize.
 */
#include "platform/rtl/SysUtils.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/StdCtrls.h"

#include <QTest>
#include <gtest/gtest.h>

namespace {

// A shown form with one control of class T on it, and a log of the events that reach it.
template <class T>
struct TStage {
    TForm Form;
    T* Control;
    QStringList Log;

    // The handlers capture this, so a TStage must stay where it was built and must never be copied
    // or moved.
    TStage()
    {
        Form.SetBounds(0, 0, 300, 200);
        Control = new T(&Form);
        Control->SetParent(&Form);
        Control->SetBounds(10, 10, 120, 40);
        Control->OnMouseDown = [this](TObject*, TMouseButton, TShiftState S, int, int) {
            // ssDouble in the shift state marks the second press of a double click.
            Log << ((S & ssDouble) ? QStringLiteral("MouseDown(double)") : QStringLiteral("MouseDown"));
        };
        Control->OnMouseUp = [this](TObject*, TMouseButton, TShiftState, int, int) { Log << QStringLiteral("MouseUp"); };
        Control->OnClick = [this](TObject*) { Log << QStringLiteral("Click"); };
        Control->OnDblClick = [this](TObject*) { Log << QStringLiteral("DblClick"); };
        Form.Show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(Form.Widget()));
    }
};

// Click is expected before MouseUp.
const QStringList ClickOrder {QStringLiteral("MouseDown"), QStringLiteral("Click"), QStringLiteral("MouseUp")};
// The second press gives DblClick and then a MouseDown flagged double, with no second Click.
const QStringList DoubleClickOrder {QStringLiteral("MouseDown"), QStringLiteral("Click"), QStringLiteral("MouseUp"),
                                    QStringLiteral("DblClick"), QStringLiteral("MouseDown(double)"),
                                    QStringLiteral("MouseUp")};

// A double click as the desktop delivers it to a widget: press, release, double click, release.
void DoubleClick(QWidget* W)
{
    QTest::mouseClick(W, Qt::LeftButton);
    QTest::mouseDClick(W, Qt::LeftButton);
    QTest::mouseRelease(W, Qt::LeftButton);
}

} // namespace

TEST(ControlEvents, ClickOrderOnAPaintedControl)
{
    TStage<TPanel> S;
    QTest::mouseClick(S.Control->Widget(), Qt::LeftButton);
    EXPECT_EQ(S.Log, ClickOrder);
    S.Log.clear();
    DoubleClick(S.Control->Widget());
    EXPECT_EQ(S.Log, DoubleClickOrder);
}

TEST(ControlEvents, ClickOrderOnAButton)
{
    TStage<TButton> S;
    QTest::mouseClick(S.Control->Widget(), Qt::LeftButton);
    EXPECT_EQ(S.Log, ClickOrder);
}

TEST(ControlEvents, ReleaseOutsideIsNoClick)
{
    TStage<TPanel> S;
    QTest::mousePress(S.Control->Widget(), Qt::LeftButton, {}, QPoint(5, 5));
    // The release is 500 pixels from the left, past the 120-pixel control, so the log has no
    // Click.
    QTest::mouseRelease(S.Control->Widget(), Qt::LeftButton, {}, QPoint(500, 5));
    EXPECT_EQ(S.Log, QStringList({QStringLiteral("MouseDown"), QStringLiteral("MouseUp")}));
}

TEST(ControlEvents, KeyOrderWithFormPreviewAndConsumedKeys)
{
    TStage<TEdit> S;
    // With preview on, the form's OnKeyDown runs before the control's.
    S.Form.SetKeyPreview(true);
    S.Form.OnKeyDown = [&](TObject*, Word& Key, TShiftState) { S.Log << QStringLiteral("Form.KeyDown %1").arg(Key); };
    S.Control->OnKeyDown = [&](TObject*, Word& Key, TShiftState) {
        S.Log << QStringLiteral("KeyDown %1").arg(Key);
        if (Key == VK_TAB)
            Key = 0; // kept by the control: no focus change
    };
    S.Control->OnKeyPress = [&](TObject*, QChar& Key) {
        S.Log << QStringLiteral("KeyPress ") + Key;
        if (Key == QLatin1Char('a'))
            Key = QLatin1Char('b');
    };
    S.Control->OnKeyUp = [&](TObject*, Word& Key, TShiftState) { S.Log << QStringLiteral("KeyUp %1").arg(Key); };
    S.Control->SetFocus();
    QTest::keyClick(S.Control->Widget(), Qt::Key_A);
    EXPECT_EQ(S.Log, QStringList({QStringLiteral("Form.KeyDown 65"), QStringLiteral("KeyDown 65"),
                                  QStringLiteral("KeyPress a"), QStringLiteral("KeyUp 65")}));
    EXPECT_EQ(S.Control->Text(), QStringLiteral("b"));
    S.Log.clear();
    QTest::keyClick(S.Control->Widget(), Qt::Key_Tab);
    // Only the first two entries are checked, because once the handler zeroes the key, nothing
    // later in the log is fixed.
    EXPECT_EQ(S.Log.mid(0, 2), QStringList({QStringLiteral("Form.KeyDown 9"), QStringLiteral("KeyDown 9")}));
    // With the Tab zeroed, focus stays on the edit.
    EXPECT_TRUE(S.Control->Focused());
}

TEST(ControlEvents, ExceptionFromAClickHandlerIsShownOnceAndTheProgramGoesOn)
{
    // Created before the stage, the service records dialogs rather than showing them; only the
    // first click throws.
    TScriptedDialogService Dialogs;
    TStage<TButton> S;
    int Clicks = 0;
    S.Control->OnClick = [&](TObject*) {
        if (++Clicks == 1)
            throw Exception(QStringLiteral("Cannot open file \"x\"."));
    };
    QTest::mouseClick(S.Control->Widget(), Qt::LeftButton);
    // The exception appears once as an error message with its own text.
    ASSERT_EQ(Dialogs.Shown().size(), 1u);
    EXPECT_EQ(Dialogs.Shown()[0].DlgType, mtError);
    EXPECT_EQ(Dialogs.Shown()[0].Text, QStringLiteral("Cannot open file \"x\"."));
    QTest::mouseClick(S.Control->Widget(), Qt::LeftButton);
    // The second click still runs the handler, so the program went on after the exception.
    EXPECT_EQ(Clicks, 2);
    EXPECT_EQ(Dialogs.Shown().size(), 1u);
    // An aborted operation is silent.
    S.Control->OnClick = [](TObject*) { Abort(); };
    QTest::mouseClick(S.Control->Widget(), Qt::LeftButton);
    EXPECT_EQ(Dialogs.Shown().size(), 1u);
}

TEST(ControlEvents, AlignOrderTopBottomLeftRightClient)
{
    TForm F;
    F.SetBounds(0, 0, 200, 100);
    auto Make = [&](TAlign A, int W, int H) {
        auto* P = new TPanel(&F);
        P->SetBounds(0, 0, W, H);
        P->SetAlign(A);
        P->SetParent(&F);
        return P;
    };
    // Panels are created in reverse order, yet placement follows the alignment: on a 200x100 form,
    // Top takes 15 rows, Bottom the last 20, Left 25 and Right 30 columns between them, and Client
    // keeps 25..170 by 15..80.
    TPanel* Client = Make(alClient, 10, 10);
    TPanel* Right = Make(alRight, 30, 10);
    TPanel* Bottom = Make(alBottom, 10, 20);
    TPanel* Top = Make(alTop, 10, 15);
    TPanel* Left = Make(alLeft, 25, 10);
    EXPECT_EQ(Top->BoundsRect(), Rect(0, 0, 200, 15));
    EXPECT_EQ(Bottom->BoundsRect(), Rect(0, 80, 200, 100));
    EXPECT_EQ(Left->BoundsRect(), Rect(0, 15, 25, 80));
    EXPECT_EQ(Right->BoundsRect(), Rect(170, 15, 200, 80));
    EXPECT_EQ(Client->BoundsRect(), Rect(25, 15, 170, 80));
    // Margins and constraints.
    Left->SetAlignWithMargins(true);
    // A 3-pixel margin on each side shrinks Left to 3..28 by 18..77, and Client starts at 31,
    // after Left's right margin.
    EXPECT_EQ(Left->BoundsRect(), Rect(3, 18, 28, 77));
    EXPECT_EQ(Client->BoundsRect(), Rect(31, 15, 170, 80));
    Top->Constraints()->SetMaxHeight(10);
    // MaxHeight 10 cuts Top from 15 to 10.
    EXPECT_EQ(Top->Height(), 10);
}

TEST(ControlEvents, AnchorsKeepTheDistanceToTheRightAndBottom)
{
    TForm F;
    F.SetBounds(0, 0, 200, 100);
    auto* B = new TButton(&F);
    B->SetParent(&F);
    B->SetBounds(120, 60, 75, 25);
    B->SetAnchors(akRight | akBottom);
    // Realign first fixes the gaps to the right and bottom edges: 200 - 195 = 5 and 100 - 85 = 15.
    F.Realign();
    F.SetBounds(0, 0, 300, 150);
    // After the resize the same gaps give a left of 300 - 5 - 75 = 220 and a top of 150 - 15 - 25
    // = 110.
    EXPECT_EQ(B->BoundsRect(), Rect(220, 110, 295, 135));
}
