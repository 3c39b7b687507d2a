#include "platform/rtl/SysUtils.h"
#include "platform/vcl/Application.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/StdCtrls.h"

#include <QGuiApplication>
#include <QMenuBar>
#include <QPalette>
#include <QImage>
#include <QTest>
#include <QTimer>
#include <functional>
#include <memory>
#include <gtest/gtest.h>

namespace {

void Record(TForm& F, QStringList& Log, bool* AllowClose = nullptr, TCloseAction Action = caHide)
{
    F.OnShow = [&Log](TObject*) { Log << QStringLiteral("Show"); };
    F.OnActivate = [&Log](TObject*) { Log << QStringLiteral("Activate"); };
    F.OnCloseQuery = [&Log, AllowClose](TObject*, bool& CanClose) {
        Log << QStringLiteral("CloseQuery");
        if (AllowClose)
            CanClose = *AllowClose;
    };
    F.OnClose = [&Log, Action](TObject*, TCloseAction& A) {
        Log << QStringLiteral("Close");
        A = Action;
    };
    F.OnHide = [&Log](TObject*) { Log << QStringLiteral("Hide"); };
    F.OnDestroy = [&Log](TObject*) { Log << QStringLiteral("Destroy"); };
}

} // namespace

TEST(Form, OpenAndCloseOrder)
{
    QStringList Log;
    {
        TForm F;
        bool Allow = false;
        Record(F, Log, &Allow);
        F.Show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(F.Widget()));
        // The close box asks; the form refuses once.
        F.Widget()->close();
        EXPECT_TRUE(F.Visible());
        Allow = true;
        F.Widget()->close();
        EXPECT_FALSE(F.Visible());
    }
    EXPECT_EQ(Log, QStringList({QStringLiteral("Show"), QStringLiteral("Activate"), QStringLiteral("CloseQuery"),
                                QStringLiteral("CloseQuery"), QStringLiteral("Close"), QStringLiteral("Hide"),
                                QStringLiteral("Destroy")}));
}

TEST(Form, CloseWithCaFreeReleasesTheForm)
{
    QStringList Log;
    QPointer<TForm> F = new TForm;
    Record(*F, Log, nullptr, caFree);
    F->Show();
    F->Close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(F.isNull());
    EXPECT_EQ(Log.last(), QStringLiteral("Destroy"));
}

TEST(Form, ShowModalReturnsTheScriptedResultWithoutBlocking)
{
    TScriptedDialogService Dialogs;
    QStringList Log;
    TForm F;
    F.SetCaption(QStringLiteral("Select"));
    Record(F, Log);
    Dialogs.Answer(mrYes);
    EXPECT_EQ(F.ShowModal(), mrYes);
    EXPECT_FALSE(F.Visible());
    ASSERT_EQ(Dialogs.Shown().size(), 1u);
    EXPECT_EQ(Dialogs.Shown()[0].Kind, TScriptedDialogService::dkForm);
    EXPECT_EQ(Dialogs.Shown()[0].Caption, QStringLiteral("Select"));
    EXPECT_EQ(Log, QStringList({QStringLiteral("Show"), QStringLiteral("Activate"), QStringLiteral("CloseQuery"),
                                QStringLiteral("Close"), QStringLiteral("Hide")}));
    // Nothing scripted: cancelled, as if the user pressed Escape.
    EXPECT_EQ(F.ShowModal(), mrCancel);
}

TEST(Form, ModalResultOfAClickedButton)
{
    TScriptedDialogService Dialogs;
    TForm F;
    auto* Ok = new TButton(&F);
    Ok->SetParent(&F);
    Ok->SetModalResult(mrOk);
    TScriptedDialogService::TAnswer A;
    A.Act = [Ok](TForm&) { QTest::mouseClick(Ok->Widget(), Qt::LeftButton); };
    Dialogs.Answer(A);
    EXPECT_EQ(F.ShowModal(), mrOk);
}

TEST(Form, CloseQueryKeepsAModalFormOpenUntilTheNextAnswer)
{
    TScriptedDialogService Dialogs;
    TForm F;
    int Asked = 0;
    F.OnCloseQuery = [&](TObject*, bool& CanClose) { CanClose = ++Asked > 1; };
    Dialogs.Answer(mrOk);
    Dialogs.Answer(mrCancel);
    EXPECT_EQ(F.ShowModal(), mrCancel);
    EXPECT_EQ(Asked, 2);
}

TEST(Form, ShowModalOfAVisibleFormFails)
{
    TScriptedDialogService Dialogs;
    TForm F;
    F.Show();
    EXPECT_THROW(F.ShowModal(), Exception);
}

TEST(Form, ReturnAndEscapeClickTheDefaultAndCancelButtons)
{
    QStringList Log;
    TForm F;
    auto* Edit = new TEdit(&F);
    Edit->SetParent(&F);
    auto* Memo = new TMemo(&F);
    Memo->SetParent(&F);
    auto* Ok = new TButton(&F);
    Ok->SetParent(&F);
    Ok->SetDefault(true);
    Ok->OnClick = [&](TObject*) { Log << QStringLiteral("Ok"); };
    auto* Cancel = new TButton(&F);
    Cancel->SetParent(&F);
    Cancel->SetCancel(true);
    Cancel->OnClick = [&](TObject*) { Log << QStringLiteral("Cancel"); };
    F.Show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(F.Widget()));
    Edit->SetFocus();
    QTest::keyClick(Edit->Widget(), Qt::Key_Return);
    QTest::keyClick(Edit->Widget(), Qt::Key_Escape);
    // A memo keeps Return for its new line.
    Memo->SetFocus();
    QTest::keyClick(Memo->Widget(), Qt::Key_Return);
    EXPECT_EQ(Log, QStringList({QStringLiteral("Ok"), QStringLiteral("Cancel")}));
    EXPECT_EQ(Memo->Lines()->Count(), 1);
}

// The caption is the window's title, before the window shows and while it shows.
TEST(Form, TheCaptionIsTheWindowTitle)
{
    TForm F;
    F.SetCaption(QStringLiteral("Before"));
    F.Show();
    EXPECT_EQ(F.Widget()->windowTitle(), QStringLiteral("Before"));
    F.SetCaption(QStringLiteral("While shown"));
    EXPECT_EQ(F.Widget()->windowTitle(), QStringLiteral("While shown"));
    F.Hide();
}

// A scheme whose window colour differs from its button face (dark schemes often do): a form shows its own colour,
// the face, as the controls on it do.
TEST(Form, AFormShowsItsColourUnderAnyScheme)
{
    const QPalette Before = QGuiApplication::palette();
    QPalette Scheme = Before;
    Scheme.setColor(QPalette::Window, QColor(34, 32, 32));
    Scheme.setColor(QPalette::Button, QColor(66, 66, 69));
    QGuiApplication::setPalette(Scheme);
    {
        TForm Form(nullptr);
        Form.SetBounds(0, 0, 120, 80);
        const QImage Shot = Form.Widget()->grab().toImage();
        EXPECT_EQ(QColor(Shot.pixel(60, 40)).name().toStdString(), "#424245");
    }
    QGuiApplication::setPalette(Before);
}

TEST(Form, ScaledToTheScreensPixelsPerInch)
{
    Screen->SetPixelsPerInch(120);
    TForm F;
    auto* B = new TButton(&F);
    B->SetParent(&F);
    B->SetBounds(8, 16, 75, 25);
    F.SetClientWidth(400);
    F.SetPixelsPerInch(96);
    F.Loaded();
    Screen->SetPixelsPerInch(0);
    EXPECT_EQ(F.ClientWidth(), 500);
    EXPECT_EQ(B->BoundsRect(), Rect(10, 20, 104, 51));
    EXPECT_EQ(F.PixelsPerInch(), 120);
}

TEST(Form, MainMenuSitsAboveTheClientArea)
{
    TForm F;
    F.SetBounds(0, 0, 300, 200);
    auto* Menu = new TMainMenu(&F);
    auto* File = new TMenuItem(&F);
    File->SetCaption(QStringLiteral("&File"));
    Menu->Items()->Add(File);
    F.SetMenu(Menu);
    auto* P = new TEdit(&F);
    P->SetParent(&F);
    P->SetAlign(alClient);
    const int Bar = Menu->MenuBar()->sizeHint().height();
    EXPECT_GT(Bar, 0);
    EXPECT_EQ(P->BoundsRect(), Rect(0, 0, 300, 200 - Bar));
    EXPECT_EQ(P->Widget()->mapTo(F.Widget(), QPoint(0, 0)), QPoint(0, Bar));
}

namespace {

// An application object of the test's own, so that its main form and its end do not outlive the test; the test
// program's own comes back afterwards.
class TOwnApplication {
public:
    TOwnApplication() : FApp(std::make_unique<TApplication>()) {}
    ~TOwnApplication()
    {
        FApp.reset();
        Application = FSaved;
        Screen = FSavedScreen;
        QGuiApplication::setQuitOnLastWindowClosed(true);
    }
    TApplication& operator*() const { return *FApp; }

private:
    TApplication* FSaved = Application;
    TScreen* FSavedScreen = Screen;
    std::unique_ptr<TApplication> FApp;
};

} // namespace

// The message loop runs until the main form closes through its close box; another form closing, or the main form
// refusing, does not end it. The main form leaves the screen (OnHide) only once the loop is over.
TEST(Form, ClosingTheMainFormEndsTheApplication)
{
    TOwnApplication App;
    QStringList Log, OtherLog;
    TForm Main, Other;
    bool Allow = false;
    Record(Main, Log, &Allow);
    Record(Other, OtherLog);
    (*App).SetMainForm(&Main);
    const auto Step = [&Log](int Ms, std::function<void()> Act) {
        QTimer::singleShot(Ms, [&Log, Act] {
            Log << QStringLiteral("step");
            Act();
        });
    };
    Step(0, [&] {
        Other.Show();
        Other.Widget()->close();
    });
    Step(10, [&] { Main.Widget()->close(); });  // refused
    Step(20, [&] {
        Allow = true;
        Main.Widget()->close();
    });
    // Should the loop not end, the test fails instead of hanging.
    QTimer::singleShot(10000, [] { QCoreApplication::exit(1); });
    EXPECT_EQ((*App).Run(), 0);
    EXPECT_TRUE((*App).Terminated());
    EXPECT_FALSE(Main.Visible());
    EXPECT_EQ(OtherLog, QStringList({QStringLiteral("Show"), QStringLiteral("Activate"), QStringLiteral("CloseQuery"),
                                     QStringLiteral("Close"), QStringLiteral("Hide")}));
    EXPECT_EQ(Log, QStringList({QStringLiteral("Show"), QStringLiteral("Activate"), QStringLiteral("step"),
                                QStringLiteral("step"), QStringLiteral("CloseQuery"), QStringLiteral("step"),
                                QStringLiteral("CloseQuery"), QStringLiteral("Close"), QStringLiteral("Hide")}));
}

// The constraints hold for the window whoever sizes it: the program, or the window system at the user's drag.
TEST(Form, ConstraintsHoldForTheWindow)
{
    TForm F;
    F.Constraints()->SetMinWidth(540);
    F.Constraints()->SetMinHeight(550);
    F.SetBounds(10, 20, 780, 600);
    F.Show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(F.Widget()));
    F.Widget()->resize(400, 400);
    QCoreApplication::processEvents();
    EXPECT_EQ(F.Widget()->size(), QSize(540, 550));
    EXPECT_EQ(F.BoundsRect(), Bounds(10, 20, 540, 550));
    F.SetBounds(10, 20, 500, 900);
    EXPECT_EQ(F.Widget()->size(), QSize(540, 900));
    F.Constraints()->SetMaxHeight(700);
    EXPECT_EQ(F.Widget()->maximumHeight(), 700);
    EXPECT_EQ(F.Height(), 700);
}

// A form centred on its owner's form finds that form through an owning control; without one it opens over the
// application's main form.
TEST(Form, CentredOverTheOwnersFormOrTheMainForm)
{
    TOwnApplication App;
    TForm Main;
    Main.SetBounds(100, 100, 600, 400);
    Main.Show();
    TForm Other;
    Other.SetBounds(700, 50, 300, 300);
    Other.Show();
    auto* Owner = new TButton(&Other);
    Owner->SetParent(&Other);
    (*App).SetMainForm(&Main);
    for (const auto& [Dialog, Expected] : {std::pair {std::make_unique<TForm>(Owner), Bounds(750, 150, 200, 100)},
                                           std::pair {std::make_unique<TForm>(), Bounds(300, 250, 200, 100)}}) {
        Dialog->SetPosition(poOwnerFormCenter);
        Dialog->SetBounds(0, 0, 200, 100);
        Dialog->Show();
        EXPECT_EQ(Dialog->BoundsRect(), Expected);
    }
}
