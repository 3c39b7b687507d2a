/*
 * Tests the application and screen globals and the timer. HandleException turns the exception in
 * flight into a titled message, passes it to OnException, or stays silent. ExeName and Title
 * follow a replaced program folder. Hints, cursor, resolution and desktop size can be set and
 * reset, and TTimer drives its inner QTimer and reports what OnTimer throws. Application and
 * Screen are shared by every test, so each test puts back what it changes, mostly through
 * ErrorRecorder's destructor.
 */
#include "platform/vcl/Application.h"
#include "platform/vcl/DialogService.h"
#include "platform/vcl/Graphics.h"
#include "platform/vcl/Timer.h"

#include <QCursor>
#include <QGuiApplication>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

// Records the standard error messages for the length of a test.
struct ErrorRecorder {
    // Each message as caption, colon, space and text, in the order shown.
    QStringList Shown;
    ErrorRecorder()
    {
        // Captures each standard error message in Shown.
        Application->ErrorMessageHook = [this](const QString& Caption, const QString& Text) {
            Shown << Caption + QStringLiteral(": ") + Text;
        };
    }
    // Clears the hook, OnException and title so later tests start from the defaults.
    ~ErrorRecorder()
    {
        Application->ErrorMessageHook = nullptr;
        Application->OnException = nullptr;
        Application->SetTitle(QString());
    }
};

} // namespace

TEST(Application, GlobalsExist)
{
    ASSERT_NE(Application, nullptr);
    ASSERT_NE(Screen, nullptr);
}

TEST(Application, HandleExceptionShowsTheStandardMessage)
{
    ErrorRecorder rec;
    Application->SetTitle(QStringLiteral("Edit Norvane"));
    struct Case {
        QString Raised;
        QString Shown;
    };
    // A full stop is added unless the text already ends with one or with '!'. A question mark
    // still gets one, and so does a trailing digit.
    const Case cases[] = {
        {QStringLiteral("Table not found"), QStringLiteral("Edit Norvane: Table not found.")},
        {QStringLiteral("Done."), QStringLiteral("Edit Norvane: Done.")},
        {QStringLiteral("Really?"), QStringLiteral("Edit Norvane: Really?.")},
        {QStringLiteral("Stop!"), QStringLiteral("Edit Norvane: Stop!")},
        {QStringLiteral("Value 5"), QStringLiteral("Edit Norvane: Value 5.")},
    };
    for (const Case& c : cases) {
        rec.Shown.clear();
        try {
            throw Exception(c.Raised);
        } catch (...) {
            // HandleException takes the exception being handled, so it must be called from inside
            // the catch.
            Application->HandleException(nullptr);
        }
        EXPECT_EQ(rec.Shown, QStringList{c.Shown}) << c.Raised.toStdString();
    }
}

TEST(Application, AbortIsSilentAndOnExceptionReplacesTheMessage)
{
    ErrorRecorder rec;
    try {
        // Abort raises an exception for which HandleException shows nothing.
        Abort();
    } catch (...) {
        Application->HandleException(nullptr);
    }
    EXPECT_TRUE(rec.Shown.isEmpty());

    QString seen;
    TObject* sender = nullptr;
    TComponent origin;
    // Once set, OnException receives the sender and exception in place of the standard message.
    Application->OnException = [&](TObject* Sender, const Exception& E) {
        sender = Sender;
        seen = E.Message();
    };
    try {
        throw EConvertError(QStringLiteral("bad number"));
    } catch (...) {
        // The component passed here must arrive as Sender.
        Application->HandleException(&origin);
    }
    EXPECT_EQ(seen, QStringLiteral("bad number"));
    EXPECT_EQ(sender, &origin);
    EXPECT_TRUE(rec.Shown.isEmpty());

    Application->HandleException(nullptr); // outside a catch block: nothing to report
    EXPECT_TRUE(rec.Shown.isEmpty());
}

TEST(Application, ExeNameWithAnotherProgramFolder)
{
    const QString real = Application->ExeName();
    // Only the file name of the running binary is kept when the folder is replaced.
    EXPECT_TRUE(real.endsWith(QStringLiteral("/test_vcl")));
    // A folder with or without a trailing slash gives the same path; an empty folder returns to
    // the real one.
    Application->SetProgramFolder(QStringLiteral("/opt/norvane"));
    EXPECT_EQ(Application->ExeName(), QStringLiteral("/opt/norvane/test_vcl"));
    Application->SetProgramFolder(QStringLiteral("/opt/norvane/"));
    EXPECT_EQ(Application->ExeName(), QStringLiteral("/opt/norvane/test_vcl"));
    Application->SetProgramFolder(QString());
    EXPECT_EQ(Application->ExeName(), real);
    // With the title cleared by an earlier recorder, Title falls back to the executable's base
    // name.
    EXPECT_EQ(Application->Title(), QStringLiteral("test_vcl"));
}

TEST(Application, HintChangesAreAnnounced)
{
    int signals = 0;
    int events = 0;
    // The signal and the OnHint event are counted separately.
    auto connection = QObject::connect(Application, &TApplication::HintChanged, [&] { ++signals; });
    Application->OnHint = [&](TObject*) { ++events; };
    Application->SetHint(QStringLiteral("Saves the project"));
    // Setting the same hint again announces nothing, so three calls give two changes of each kind.
    Application->SetHint(QStringLiteral("Saves the project"));
    Application->SetHint(QString());
    EXPECT_EQ(signals, 2);
    EXPECT_EQ(events, 2);
    QObject::disconnect(connection);
    Application->OnHint = nullptr;
    // The default hint pause is 500.
    EXPECT_EQ(Application->HintPause(), 500);
}

TEST(Screen, CursorOverridesOneLevel)
{
    // The final check expects no override, so none may be in place at the start.
    ASSERT_EQ(QGuiApplication::overrideCursor(), nullptr);
    Screen->SetCursor(crHourGlass);
    ASSERT_NE(QGuiApplication::overrideCursor(), nullptr);
    EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::WaitCursor);
    // Each change replaces the one override rather than stacking another, so a single crDefault
    // clears it.
    Screen->SetCursor(crSQLWait);
    EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::BusyCursor);
    EXPECT_EQ(Screen->Cursor(), crSQLWait);
    Screen->SetCursor(crHandPoint);
    EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::PointingHandCursor);
    Screen->SetCursor(crDefault);
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr) << "one restore undoes all the changes";
}

TEST(Screen, PixelsPerInchCanBePinned)
{
    // 96 is the value while nothing is pinned; pinning 0 unpins it.
    EXPECT_EQ(Screen->PixelsPerInch(), 96);
    Screen->SetPixelsPerInch(144);
    EXPECT_EQ(Screen->PixelsPerInch(), 144);
    TFont f;
    // A new TFont reads the resolution when it is made, so its height follows the pinned 144.
    EXPECT_EQ(f.Height(), -16) << "new fonts take the pinned resolution";
    Screen->SetPixelsPerInch(0);
    EXPECT_EQ(Screen->PixelsPerInch(), 96);
}

TEST(Screen, DesktopCanBePinned)
{
    EXPECT_GT(Screen->DesktopRect().Width(), 0);
    Screen->SetDesktopRect(Rect(0, 0, 1920, 1080));
    EXPECT_EQ(Screen->DesktopRect(), Rect(0, 0, 1920, 1080));
    // Unpins the desktop so other tests see the real one.
    Screen->SetDesktopRect(std::nullopt);
}

TEST(Timer, RunsOnlyWhenEnabledWithAnInterval)
{
    TTimer t;
    // The inner QTimer is found as a child so its state can be checked directly.
    auto* q = t.findChild<QTimer*>();
    ASSERT_NE(q, nullptr);
    // A new timer is enabled with an interval of 1000, so it is already running.
    EXPECT_TRUE(q->isActive());
    EXPECT_EQ(q->interval(), 1000);
    t.SetInterval(0);
    EXPECT_FALSE(q->isActive()) << "an interval of 0 never fires";
    // The timer is still enabled, so a nonzero interval starts it again.
    t.SetInterval(250);
    EXPECT_TRUE(q->isActive());
    EXPECT_EQ(q->interval(), 250);
    t.SetEnabled(false);
    EXPECT_FALSE(q->isActive());
}

TEST(Timer, FiresOnTimerAndReportsItsExceptions)
{
    ErrorRecorder rec;
    Application->SetTitle(QStringLiteral("T"));
    TTimer t;
    // Disabled so the timer cannot fire by itself; both calls below trigger it directly.
    t.SetEnabled(false);
    int fired = 0;
    t.OnTimer = [&](TObject* Sender) {
        EXPECT_EQ(Sender, &t);
        if (++fired == 2)
            throw Exception(QStringLiteral("Timer failed"));
    };
    // Emits timeout directly, the same path a running timer takes.
    QMetaObject::invokeMethod(t.findChild<QTimer*>(), "timeout", Qt::DirectConnection);
    EXPECT_EQ(fired, 1);
    // Timer() runs the same handler. Its second run throws, and the exception must be reported
    // through HandleException instead of escaping.
    t.Timer();
    EXPECT_EQ(fired, 2);
    // Carries the title and the added full stop, as HandleException gives them.
    EXPECT_EQ(rec.Shown, QStringList{QStringLiteral("T: Timer failed.")});
}

TEST(Application, WithoutAHookTheMessageGoesThroughTheDialogService)
{
    // Collects what would be shown as dialogs for as long as it lives.
    TScriptedDialogService dialogs;
    // With no hook, HandleException shows an error dialog whose caption is the title.
    Application->ErrorMessageHook = nullptr;
    Application->SetTitle(QStringLiteral("Edit Norvane"));
    try {
        throw Exception(QStringLiteral("Disk full"));
    } catch (...) {
        Application->HandleException(nullptr);
    }
    // Reset before the asserts so a failing one does not leave the title set for later tests.
    Application->SetTitle(QString());
    ASSERT_EQ(dialogs.Shown().size(), 1u);
    EXPECT_EQ(dialogs.Shown()[0].DlgType, mtError);
    EXPECT_EQ(dialogs.Shown()[0].Caption, QStringLiteral("Edit Norvane"));
    EXPECT_EQ(dialogs.Shown()[0].Text, QStringLiteral("Disk full."));
}
