// Handlers that run without the user asking for them show a failure once: showing it would run them again.
#include "platform/rtl/SysUtils.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/Timer.h"

#include <QApplication>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// Fails each time it paints, and counts the paints.
class TFailingPaint : public TCustomControl {
public:
    using TCustomControl::TCustomControl;
    int Paints = 0;
    bool Fail = true;

protected:
    void Paint() override
    {
        ++Paints;
        if (Fail)
            throw Exception(QStringLiteral("Cannot draw: the picture's file cannot be reached."));
    }
};

// Makes Form the active window, Other having been active before it: one activation, as a switch of windows gives.
void SwitchTo(TForm& Form, QWidget& Other)
{
    Other.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&Other));
    Form.Widget()->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(Form.Widget()));
}

size_t Errors(const TScriptedDialogService& Dialogs)
{
    size_t N = 0;
    for (const auto& S : Dialogs.Shown())
        N += S.DlgType == mtError;
    return N;
}

} // namespace

// Each activation fails the same way: the failure is shown at the first, not at the switches of windows that follow
// (a box that shows it would take the activation and hand it back). Once an activation has run through, a new
// failure is shown again.
TEST(HandlerFailure, AFailingActivationIsShownOnceUntilItRunsThrough)
{
    TScriptedDialogService Dialogs;
    QWidget Other;
    Other.setGeometry(400, 0, 100, 100);
    Other.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&Other));
    TForm Form;
    Form.SetBounds(0, 0, 200, 100);
    int Activations = 0;
    bool Fail = true;
    Form.OnActivate = [&](TObject*) {
        ++Activations;
        if (Fail)
            throw Exception(QStringLiteral("Disk I/O error"));
    };
    Form.Show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(Form.Widget()));
    for (int I = 0; I < 4; ++I)
        SwitchTo(Form, Other);
    EXPECT_GE(Activations, 5);
    EXPECT_EQ(Errors(Dialogs), 1u);
    Fail = false;
    SwitchTo(Form, Other);
    Fail = true;
    SwitchTo(Form, Other);
    SwitchTo(Form, Other);
    EXPECT_EQ(Errors(Dialogs), 2u);
    // A silent abort counts as no failure shown.
    Form.OnActivate = [](TObject*) { Abort(); };
    SwitchTo(Form, Other);
    EXPECT_EQ(Errors(Dialogs), 2u);
}

// A timer that fails at every tick shows its failure at the first; one that runs through shows the next failure.
TEST(HandlerFailure, AFailingTimerIsShownOnceUntilItRunsThrough)
{
    TScriptedDialogService Dialogs;
    TTimer Timer;
    Timer.SetEnabled(false);
    bool Fail = true;
    Timer.OnTimer = [&](TObject*) {
        if (Fail)
            throw Exception(QStringLiteral("The share cannot be reached"));
    };
    for (int I = 0; I < 3; ++I)
        Timer.Timer();
    EXPECT_EQ(Errors(Dialogs), 1u);
    Fail = false;
    Timer.Timer();
    Fail = true;
    Timer.Timer();
    EXPECT_EQ(Errors(Dialogs), 2u);
}

// A control that fails to paint shows its failure after the paint, not inside it, and once however often it is
// painted again.
TEST(HandlerFailure, AFailingPaintIsShownOnceAfterThePaint)
{
    TScriptedDialogService Dialogs;
    TForm Form;
    Form.SetBounds(0, 0, 200, 100);
    auto* Control = new TFailingPaint(&Form);
    Control->SetParent(&Form);
    Control->SetBounds(10, 10, 80, 40);
    Form.Show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(Form.Widget()));
    for (int I = 0; I < 3; ++I) {
        Control->Widget()->repaint();
        EXPECT_EQ(Errors(Dialogs), 0u) << "no box opens inside a paint";
    }
    QApplication::processEvents();
    EXPECT_GE(Control->Paints, 3);
    EXPECT_EQ(Errors(Dialogs), 1u);
    for (int I = 0; I < 3; ++I) {
        Control->Widget()->repaint();
        QApplication::processEvents();
    }
    EXPECT_EQ(Errors(Dialogs), 1u);
    Control->Fail = false;
    Control->Widget()->repaint();
    Control->Fail = true;
    Control->Widget()->repaint();
    QApplication::processEvents();
    EXPECT_EQ(Errors(Dialogs), 2u);
}
