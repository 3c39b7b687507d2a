/*
 * Exercises TvEditNum through real key events. It covers the defaults, what Enter does to the
 * typed text (clamping to the range and snapping to steps), which keys are refused per style and
 * decimal separator, arrow-key stepping, the Value/AsInteger/Format accessors, and keeping the
 * focus when an edit holds no number. Type clears the edit before typing, so each key passes
 * through the control's key filter. Tests that change the global FormatSettings restore them with
 * TFormatSettingsRestorer.
 */
#include "controls/vImprovedComps_EditNum.h"

#include "platform/vcl/Forms.h"

#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// Replaces the text by typing Typed into the empty edit.
void Type(TvEditNum& E, const QString& Typed)
{
    // Clearing first means the keys build the whole text, so refused keys leave no trace of an
    // earlier value.
    E.SetText(QString());
    QTest::keyClicks(E.Widget(), Typed);
}

// Copies the global settings on construction and writes them back when the scope ends, even if a
// check fails.
struct TFormatSettingsRestorer {
    TFormatSettings Saved = FormatSettings;
    ~TFormatSettingsRestorer() { FormatSettings = Saved; }
};

} // namespace

TEST(TvEditNum, StartsAtZeroFortyEightPixelsWide)
{
    TvEditNum E;
    EXPECT_EQ(E.Text(), QStringLiteral("0"));
    EXPECT_EQ(E.Width(), 48);
    EXPECT_EQ(E.Style(), enInteger);
    EXPECT_EQ(E.Value(), 0.0);
}

TEST(TvEditNum, EnterBringsTheTypedNumberIntoTheRangeAndOntoTheSteps)
{
    struct TCase {
        double Min, Max, Step;
        bool StepOnly;
        const char* Typed;
        const char* Shown;
    };
    // With Min and Max both 0 there is no range, so 25 and -1234567 stay as typed. With a 0.5
    // step, 1.3 goes to 1.5; 1.25 lies halfway between steps and goes to 1, while 1.75 goes to 2.
    // A step of 0 leaves 1.3 alone even with StepOnly. An empty text becomes 0.
    const TCase Cases[] = {
        {1, 10, 0, false, "25", "10"},
        {1, 10, 0, false, "0", "1"},
        {1, 10, 0, false, "-4", "1"},
        {0, 0, 0, false, "25", "25"},
        {0, 0, 0, false, "-1234567", "-1234567"},
        {0, 0, 0.5, true, "1.3", "1.5"},
        {0, 0, 0.5, true, "1.25", "1"},
        {0, 0, 0.5, true, "1.75", "2"},
        {0, 0, 0, true, "1.3", "1.3"},
        // Snapping never leaves the range: 1 would snap to 0, the nearest step inside is 4; 11 snaps down to 8.
        {1, 10, 4, true, "1", "4"},
        {1, 10, 4, true, "11", "8"},
        // A range that holds no step keeps the value in the range.
        {1, 3, 5, true, "2", "2"},
        {0, 0, 0, false, "", "0"},
        // No number: the text stays for the user to mend.
        {1, 10, 0, false, "1-2", "1-2"},
        {0, 0, 0, false, "--", "--"},
    };
    for (const TCase& C : Cases) {
        SCOPED_TRACE(C.Typed);
        TvEditNum E;
        E.SetStyle(enFloat);
        E.SetMinValue(C.Min);
        E.SetMaxValue(C.Max);
        E.SetStepValue(C.Step);
        E.SetStepOnly(C.StepOnly);
        Type(E, QString::fromLatin1(C.Typed));
        QTest::keyClick(E.Widget(), Qt::Key_Return);
        EXPECT_EQ(E.Text(), QString::fromLatin1(C.Shown));
        // After Enter, the whole resulting text is selected.
        EXPECT_EQ(static_cast<QLineEdit*>(E.Widget())->selectedText(), E.Text());
    }
}

TEST(TvEditNum, RefusesKeysThatMakeNoNumber)
{
    TFormatSettingsRestorer Restore;
    struct TCase {
        enStyle Style;
        QChar Decimal;
        const char* Typed;
        const char* Kept;
    };
    // An integer edit refuses the separator, e and x but keeps digits and both signs, so
    // "1.5e3x-+" becomes "153-+". A float edit keeps the separator and the exponent letter in
    // either case. With a comma separator, a typed '.' is refused.
    const TCase Cases[] = {
        {enInteger, u'.', "1.5e3x-+", "153-+"},
        {enInteger, u'.', "a b;12", "12"},
        {enFloat, u'.', "1.5e3x", "1.5e3"},
        {enFloat, u',', "1,5E3.", "1,5E3"},
    };
    for (const TCase& C : Cases) {
        SCOPED_TRACE(C.Typed);
        FormatSettings.DecimalSeparator = C.Decimal;
        TvEditNum E;
        E.SetStyle(C.Style);
        Type(E, QString::fromLatin1(C.Typed));
        EXPECT_EQ(E.Text(), QString::fromLatin1(C.Kept));
    }
    TvEditNum E;
    Type(E, QStringLiteral("12"));
    // Editing keys such as Backspace still work.
    QTest::keyClick(E.Widget(), Qt::Key_Backspace);
    EXPECT_EQ(E.Text(), QStringLiteral("1"));
}

TEST(TvEditNum, ArrowKeysStepWithinTheRange)
{
    TvEditNum E;
    E.SetStepValue(2);
    E.SetMaxValue(6);
    E.SetText(QStringLiteral("3"));
    // From 3, up steps by 2 to 5; the next step would give 7, which is clamped to the maximum 6.
    QTest::keyClick(E.Widget(), Qt::Key_Up);
    EXPECT_EQ(E.Text(), QStringLiteral("5"));
    QTest::keyClick(E.Widget(), Qt::Key_Up);
    EXPECT_EQ(E.Text(), QStringLiteral("6"));
    QTest::keyClick(E.Widget(), Qt::Key_Down);
    QTest::keyClick(E.Widget(), Qt::Key_Down);
    QTest::keyClick(E.Widget(), Qt::Key_Down);
    // Three steps down from 6 give 4, 2, then 0, the lower bound here.
    EXPECT_EQ(E.Text(), QStringLiteral("0"));
    E.SetStepValue(0);
    QTest::keyClick(E.Widget(), Qt::Key_Up);
    EXPECT_EQ(E.Text(), QStringLiteral("0"));
}

TEST(TvEditNum, ArrowKeysWithoutAStepLeaveTextAndCaretAlone)
{
    TvEditNum E;
    E.SetStyle(enFloat);
    // No step value is set here, so the arrows must not touch the text or the caret.
    E.SetFormat(QStringLiteral("0.00"));
    Type(E, QStringLiteral("12"));
    QTest::keyClick(E.Widget(), Qt::Key_Left);
    for (const Qt::Key Key : {Qt::Key_Up, Qt::Key_Down}) {
        QTest::keyClick(E.Widget(), Key);
        EXPECT_EQ(E.Text(), QStringLiteral("12")) << Key;
        EXPECT_EQ(E.SelStart(), 1) << Key;
        EXPECT_EQ(E.SelLength(), 0) << Key;
    }
}

TEST(TvEditNum, ValueAsIntegerAndFormat)
{
    TvEditNum E;
    E.SetText(QStringLiteral("2.5"));
    EXPECT_EQ(E.Value(), 2.5);
    EXPECT_EQ(E.AsInteger(), 2);
    E.SetText(QStringLiteral("3.5"));
    // Halves go to the even neighbour: 2.5 gives 2, 3.5 gives 4.
    EXPECT_EQ(E.AsInteger(), 4);
    E.SetText(QStringLiteral("abc"));
    EXPECT_EQ(E.Value(), 0.0);
    double V = 1;
    // TryGetValue reports the failure and the text stays, while Value and AsInteger give 0.
    EXPECT_FALSE(E.TryGetValue(V));
    EXPECT_EQ(E.AsInteger(), 0);
    EXPECT_EQ(E.Text(), QStringLiteral("abc"));
    E.SetFormat(QStringLiteral("0.00"));
    E.SetValue(3);
    EXPECT_EQ(E.Text(), QStringLiteral("3.00"));
    E.SetMinValue(5);
    E.SetMaxValue(9);
    E.SetAsInteger(12);
    // 12 is above the maximum 9, so it is clamped and then formatted with two decimals.
    EXPECT_EQ(E.Text(), QStringLiteral("9.00"));
}

TEST(TvEditNum, LeavingWithNoNumberKeepsTheFocusWithoutAFocusFight)
{
    TForm F;
    F.SetBounds(0, 0, 300, 120);
    auto* A = new TvEditNum(&F);
    A->SetParent(&F);
    auto* B = new TvEditNum(&F);
    B->SetParent(&F);
    B->SetTop(40);
    auto* C = new TvEditNum(&F);
    C->SetParent(&F);
    C->SetTop(80);
    int AEnters = 0, BEnters = 0;
    A->OnEnter = [&](TObject*) { ++AEnters; };
    B->OnEnter = [&](TObject*) { ++BEnters; };
    F.Show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(F.Widget()));

    // A good number lets the focus go.
    A->SetFocus();
    Type(*A, QStringLiteral("7"));
    QTest::keyClick(A->Widget(), Qt::Key_Tab);
    EXPECT_TRUE(B->Focused());

    // No number: the focus comes back.
    Type(*B, QStringLiteral("1-"));
    QTest::keyClick(B->Widget(), Qt::Key_Tab);
    QTRY_VERIFY(B->Focused());

    // Two bad edits: the focus returns to the one left first and stays there.
    Type(*A, QStringLiteral("--"));
    Type(*B, QStringLiteral("+-"));
    AEnters = BEnters = 0;
    // Both edits hold no number. Shift+Tab leaves B for A, and the test checks that the focus
    // settles on B without bouncing between the two.
    QTest::keyClick(B->Widget(), Qt::Key_Backtab, Qt::ShiftModifier);
    QTRY_VERIFY(B->Focused());
    QTest::qWait(50);
    EXPECT_TRUE(B->Focused());
    // Each edit is entered only once, so the focus does not go back and forth between them.
    EXPECT_EQ(AEnters, 1);
    EXPECT_EQ(BEnters, 1);
}
