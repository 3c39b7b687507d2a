/*
 * Tests the message boxes, input prompts and status window built on the dialog form. Dialogs run
 * against the scripted dialog service: each queued answer's Act receives the live form, where the
 * helpers inspect its buttons and labels, press a button, type keys or grab images, and the
 * answer's Result is used when the form gives none. Shown records each dialog so that tests can
 * count and inspect them afterwards. Key tests first wait for an active window, and the status
 * window is global, so each test that opens it closes it with an empty ShowStatus.
 */
#include "base/vdlg.h"

#include "base/vHTMLLabel.h"
#include "base/vtool.h"
#include "platform/rtl/Classes.h"
#include "platform/rtl/SysUtils.h"
#include "platform/vcl/Application.h"
#include "platform/vcl/Dialogs.h"
#include "platform/vcl/StdCtrls.h"
#include "support/SaveShot.h"

#include <QApplication>
#include <QLineEdit>
#include <QRegularExpression>
#include <QProgressBar>
#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>

namespace {

// A snapshot of a dialog form: buttons in findChildren order, one entry per HTML label in Lines,
// Plain and Styles, and the default and cancel buttons as 1-based positions, with 0 for none.
struct TSeen {
    QString Caption;
    QStringList Buttons;
    QList<TModalResult> Results;
    int DefaultButton = 0; // from 1
    int CancelButton = 0;
    QStringList Lines;
    QList<bool> Plain;
    QList<int> Styles;
    int BorderIcons = -1;
    int HelpContext = 0;
};

TSeen Inspect(TForm& Form)
{
    TSeen S;
    S.Caption = Form.Caption();
    S.BorderIcons = Form.BorderIcons();
    // HelpContext is read only from the library's own dialog form; any other form leaves it 0.
    if (auto* D = qobject_cast<TvDlgForm*>(&Form))
        S.HelpContext = D->HelpContext;
    int i = 0;
    for (TButton* B : Form.findChildren<TButton*>()) {
        ++i;
        S.Buttons << B->Caption();
        S.Results << B->ModalResult();
        if (B->Default())
            S.DefaultButton = i;
        if (B->Cancel())
            S.CancelButton = i;
    }
    // Labels are listed in findChildren order, which the tests take to be the line order.
    for (TvHTMLLabel* L : Form.findChildren<TvHTMLLabel*>()) {
        S.Lines << L->Caption();
        S.Plain << L->CaptionSimpleText();
        S.Styles << L->Font()->Style();
    }
    return S;
}

// Answers the next dialog by running Act on its form; the form's own result (a pressed button) counts.
void AnswerWith(TScriptedDialogService& Dlg, TSeen& Seen, std::function<void(TForm&)> Then = {})
{
    TScriptedDialogService::TAnswer A;
    A.Result = mrCancel;
    // Seen is captured by reference, so it must outlive the dialog call; Then is copied into the
    // closure.
    A.Act = [&Seen, Then](TForm& F) {
        Seen = Inspect(F);
        if (Then)
            Then(F);
    };
    Dlg.Answer(A);
}

void PressButton(TForm& F, int Index)
{
    // Index is 0-based in findChildren order, the same order Inspect uses.
    F.findChildren<TButton*>().at(Index)->Click();
}

} // namespace

TEST(vdlg, ButtonSetsGiveTheirCaptionsResultsAndDefaults)
{
    struct TCase {
        TvDlgButtonSet Set;
        QStringList Captions;
        QList<TModalResult> Results;
        int Default, Cancel;
        bool CloseBox;
    };
    const TCase Cases[] = {
        {btnOk, {"&Ok"}, {mrOk}, 1, 1, true},
        {btnOkCancel, {"&Ok", "&Cancel"}, {mrOk, mrCancel}, 1, 2, true},
        {btnYesNo, {"&Yes", "&No"}, {mrYes, mrNo}, 0, 2, false},
        {btnYesNoCancel, {"&Yes", "&No", "&Cancel"}, {mrYes, mrNo, mrCancel}, 0, 3, true},
        {btnCustom2, {"Save", "Discard"}, {mrYes, mrNo}, 0, 0, false},
        {btnCustom3, {"A", "B", "C"}, {mrYes, mrNo, mrCancel}, 0, 3, true},
    };
    for (const TCase& C : Cases) {
        SCOPED_TRACE(static_cast<int>(C.Set));
        for (int Press = 0; Press < C.Captions.size(); ++Press) {
            TScriptedDialogService Dlg;
            TSeen Seen;
            AnswerWith(Dlg, Seen, [Press](TForm& F) { PressButton(F, Press); });
            // Each case passes its expected captions as @1..@3 lines, which the custom sets take
            // as button captions. value() gives an empty string past the end of the list, so btnOk
            // gets @2 and @3 with nothing after them.
            const TModalResult R = MessageDlgEx(diQuestion, C.Set,
                                                {"Line", "@1" + (C.Captions.value(0)), "@2" + C.Captions.value(1),
                                                 "@3" + C.Captions.value(2)},
                                                true);
            EXPECT_EQ(R, C.Results[Press]);
            EXPECT_EQ(Seen.Buttons, C.Captions);
            EXPECT_EQ(Seen.Results, C.Results);
            EXPECT_EQ(Seen.DefaultButton, C.Default);
            EXPECT_EQ(Seen.CancelButton, C.Cancel);
            // BorderIcons 0 means there is no close box; Yes/No and the two-button custom set get
            // none.
            EXPECT_EQ(Seen.BorderIcons != 0, C.CloseBox);
            EXPECT_EQ(Seen.Caption, QStringLiteral("Question"));
        }
    }
}

TEST(vdlg, EscapePressesTheCancelButton)
{
    TScriptedDialogService Dlg;
    TScriptedDialogService::TAnswer A;
    A.Result = mrYes; // what the form would give if Escape did nothing
    A.Act = [](TForm& F) {
        QKeyEvent Press(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        // The key goes to the first button's widget, and the dialog must still press Cancel.
        QApplication::sendEvent(F.findChildren<TButton*>().at(0)->Widget(), &Press);
    };
    Dlg.Answer(A);
    EXPECT_EQ(MessageDlgEx(diWarning, btnYesNoCancel, {"Sure?"}, true), mrCancel);
}

// The keys of a question, typed into the shown box: Enter presses the button that has the focus (the default one,
// else the first), Escape answers No, or Cancel where there is one. A question whose Yes throws work away passes
// No as its default, so that Enter keeps the work.
TEST(vdlg, EnterPressesTheFocusedButtonAndEscapeNeverAnswersYes)
{
    struct TCase {
        const char* Name;
        TvDlgButtonSet Set;
        int Default;
        Qt::Key Key;
        TModalResult Expected;
    };
    const TCase Cases[] = {
        {"Yes/No, Enter", btnYesNo, 0, Qt::Key_Return, mrYes},
        {"Yes/No, Escape", btnYesNo, 0, Qt::Key_Escape, mrNo},
        {"No by default, Enter", btnYesNo, 2, Qt::Key_Return, mrNo},
        {"No by default, keypad Enter", btnYesNo, 2, Qt::Key_Enter, mrNo},
        {"No by default, Escape", btnYesNo, 2, Qt::Key_Escape, mrNo},
        {"Yes/No/Cancel, Enter", btnYesNoCancel, 0, Qt::Key_Return, mrYes},
        {"Yes/No/Cancel, Escape", btnYesNoCancel, 0, Qt::Key_Escape, mrCancel},
        {"Ok/Cancel, Enter", btnOkCancel, 0, Qt::Key_Return, mrOk},
        {"Ok/Cancel, Escape", btnOkCancel, 0, Qt::Key_Escape, mrCancel},
    };
    for (const TCase& C : Cases) {
        SCOPED_TRACE(C.Name);
        TScriptedDialogService Dlg;
        TScriptedDialogService::TAnswer A;
        A.Result = mrAll; // what the box would give if the key did nothing
        QString Focused;
        A.Act = [&](TForm& F) {
            F.Widget()->activateWindow();
            // Key events reach only the active window, so each case waits for activation before it
            // reads the focus.
            ASSERT_TRUE(QTest::qWaitForWindowActive(F.Widget()));
            for (TButton* B : F.findChildren<TButton*>())
                if (B->Focused())
                    Focused = B->Caption();
            QTest::keyClick(QApplication::focusWidget(), C.Key);
        };
        Dlg.Answer(A);
        EXPECT_EQ(MessageDlgEx(diQuestion, C.Set, {"Sure?"}, true, C.Default), C.Expected);
        // Default 2 gives No the focus; otherwise the first button, Ok or Yes, has it.
        EXPECT_EQ(Focused, C.Default == 2 ? QStringLiteral("&No") : C.Set == btnOkCancel ? QStringLiteral("&Ok")
                                                                                         : QStringLiteral("&Yes"));
    }
    // Tab moves the focus on, and Enter presses the button it reached.
    TScriptedDialogService Dlg;
    TScriptedDialogService::TAnswer A;
    A.Act = [](TForm& F) {
        F.Widget()->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(F.Widget()));
        // From Ok, Tab moves to Cancel, so Enter answers mrCancel.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    };
    Dlg.Answer(A);
    EXPECT_EQ(MessageDlgEx(diQuestion, btnOkCancel, {"Sure?"}, true), mrCancel);
}

// The button that has the focus is drawn as focused from the moment the box shows, before any key.
TEST(vdlg, TheFocusedButtonIsDrawnAsFocused)
{
    TScriptedDialogService Dlg;
    TScriptedDialogService::TAnswer A;
    QImage Focused, Unfocused, Box;
    A.Act = [&](TForm& F) {
        F.Widget()->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(F.Widget()));
        const QList<TButton*> Buttons = F.findChildren<TButton*>();
        ASSERT_EQ(Buttons.size(), 2);
        ASSERT_TRUE(Buttons[1]->Focused());
        Box = F.Widget()->grab().toImage();
        Focused = Buttons[1]->Widget()->grab().toImage();
        Buttons[0]->SetFocus();
        // Default 2 gave No, the second button, the focus. Moving the focus to Yes must change
        // No's image, which shows the focus was drawn before any key.
        Unfocused = Buttons[1]->Widget()->grab().toImage();
    };
    Dlg.Answer(A);
    MessageDlgEx(diQuestion, btnYesNo, {"Delete the record?"}, true, 2);
    ASSERT_FALSE(Focused.isNull());
    EXPECT_NE(Focused, Unfocused);
    SaveShot(Box, QStringLiteral("vdlg-question-focus-no"));
}

// The message requests of the floors below (the class library's MessageDlg and ShowMessage, the application's error
// message) come up as the library's own box, with the icon of their kind; a plain message shows the information
// icon. A confirmation answers its No or Cancel to Enter.
TEST(vdlg, MessagesOfTheFloorsBelowShowInTheLibrarysBox)
{
    // Routes the class library's message requests into the dialog form for this test; the
    // presenter is reset at the end.
    SetMessageBoxPresenter(ShowMessageRequest);
    struct TCase {
        const char* Name;
        std::function<TModalResult()> Show;
        TMsgDlgType Kind;
        QString Caption;
        TModalResult Enter;
    };
    const TCase Cases[] = {
        {"ShowMessage", [] { ShowMessage(QStringLiteral("Done.")); return mrNone; }, mtInformation,
         QStringLiteral("Information"), mrNone},
        {"MessageDlg error", [] { return MessageDlg(QStringLiteral("Broken."), mtError, {mbOK}); }, mtError,
         QStringLiteral("Error"), mrOk},
        {"confirmation", [] { return MessageDlg(QStringLiteral("Delete record?"), mtConfirmation, {mbOK, mbCancel}); },
         mtConfirmation, QStringLiteral("Question"), mrCancel},
        {"own buttons", [] { return MessageDlg(QStringLiteral("Go on?"), mtWarning, {mbRetry, mbIgnore}); }, mtWarning,
         QStringLiteral("Warning"), mrRetry},
        {"application error", [] { Application->ShowException(QStringLiteral("It failed")); return mrNone; }, mtError,
         QStringLiteral("Error"), mrNone},
    };
    for (const TCase& C : Cases) {
        SCOPED_TRACE(C.Name);
        TScriptedDialogService Dlg;
        TScriptedDialogService::TAnswer A;
        A.Act = [](TForm& F) {
            F.Widget()->activateWindow();
            ASSERT_TRUE(QTest::qWaitForWindowActive(F.Widget()));
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        };
        Dlg.Answer(A);
        const TModalResult R = C.Show();
        ASSERT_EQ(Dlg.Shown().size(), 1u);
        EXPECT_EQ(Dlg.Shown()[0].Kind, TScriptedDialogService::dkForm);
        EXPECT_EQ(Dlg.Shown()[0].ClassName, QStringLiteral("TvDlgForm"));
        EXPECT_EQ(Dlg.Shown()[0].DlgType, C.Kind);
        EXPECT_EQ(Dlg.Shown()[0].Caption, C.Caption);
        // Cases with mrNone have no result to check, because ShowMessage and ShowException return
        // nothing.
        if (C.Enter != mrNone) {
            EXPECT_EQ(R, C.Enter);
        }
    }
    SetMessageBoxPresenter(nullptr);
}

// A box is captioned by what it is about: the innermost topic in force, else its icon; a failure that leaves a topic
// names it for the message that reports the failure, once.
TEST(vdlg, TopicsCaptionTheBoxesShownWhileTheyLast)
{
    TScriptedDialogService Dlg;
    {
        const TvDlgTopic Outer(QStringLiteral("Compare"));
        ShowInfo(QStringLiteral("One."));
        {
            const TvDlgTopic Inner(QStringLiteral("Open file"));
            ShowError(QStringLiteral("Two."));
        }
        // An explicit ^C caption wins over the Outer topic that is still in force.
        MessageDlgEx(diWarning, btnOk, {QStringLiteral("^COwn caption"), QStringLiteral("Three.")});
    }
    ShowWarning(QStringLiteral("Four."));
    ASSERT_EQ(Dlg.Shown().size(), 4u);
    // Captions follow scope: the first two boxes take the innermost live topic, and once all
    // topics have ended the fourth falls back to the icon's name.
    EXPECT_EQ(Dlg.Shown()[0].Caption, QStringLiteral("Compare"));
    EXPECT_EQ(Dlg.Shown()[1].Caption, QStringLiteral("Open file"));
    EXPECT_EQ(Dlg.Shown()[2].Caption, QStringLiteral("Own caption"));
    EXPECT_EQ(Dlg.Shown()[3].Caption, QStringLiteral("Warning"));

    // TakeFailed starts empty. The exception that leaves both topics records the innermost one,
    // and reading it clears it.
    EXPECT_EQ(TvDlgTopic::TakeFailed(), QString());
    try {
        const TvDlgTopic Outer(QStringLiteral("Create update report"));
        const TvDlgTopic Inner(QStringLiteral("Read template"));
        throw Exception(QStringLiteral("No template."));
    } catch (const Exception&) {
    }
    EXPECT_EQ(TvDlgTopic::TakeFailed(), QStringLiteral("Read template"));
    EXPECT_EQ(TvDlgTopic::TakeFailed(), QString()) << "read once";
}

TEST(vdlg, LineItemsSetCaptionHelpContextAndFontPrefixes)
{
    TScriptedDialogService Dlg;
    TSeen Seen;
    AnswerWith(Dlg, Seen);
    // The number 123 sets the help context, ^C sets the caption, and ^B^U sets bold and underline.
    // ^Z text is expected as text with no style, a prefix after a leading space stays literal, and
    // a lone ^ gives an empty line. That leaves four labels.
    MessageDlgEx(diNone, btnOk, {"^CTitle", "^B^UHello", 123, "^Z text", " ^Btext", "^"}, true);
    EXPECT_EQ(Seen.Caption, QStringLiteral("Title"));
    EXPECT_EQ(Seen.HelpContext, 123);
    ASSERT_EQ(Seen.Lines.size(), 4);
    EXPECT_EQ(Seen.Lines[0], QStringLiteral("Hello"));
    EXPECT_EQ(Seen.Styles[0], fsBold | fsUnderline);
    EXPECT_EQ(Seen.Lines[1], QStringLiteral("text"));
    EXPECT_EQ(Seen.Styles[1], 0);
    EXPECT_EQ(Seen.Lines[2], QStringLiteral("^Btext"));
    EXPECT_EQ(Seen.Styles[2], 0);
    EXPECT_EQ(Seen.Lines[3], QString());
}

TEST(vdlg, ShortcutsUseTheirIconsAndSets)
{
    struct TCase {
        std::function<TModalResult()> Call;
        QString Caption;
        int Buttons;
    };
    const TCase Cases[] = {
        {[] { return ShowInfo("i"); }, "Information", 1},
        {[] { return ShowWarning("w"); }, "Warning", 1},
        {[] { return ShowError("e"); }, "Error", 1},
        {[] { return AskYesNo("q"); }, "Question", 2},
        {[] { return AskYesNoTitled("T", "q"); }, "Question", 2},
        {[] { return ShowErrorTitled("T", "e"); }, "Error", 1},
    };
    for (const TCase& C : Cases) {
        TScriptedDialogService Dlg;
        TSeen Seen;
        AnswerWith(Dlg, Seen, [](TForm& F) { PressButton(F, 0); });
        const TModalResult R = C.Call();
        EXPECT_EQ(Seen.Caption, C.Caption);
        EXPECT_EQ(Seen.Buttons.size(), C.Buttons);
        // Pressing the first button gives mrYes for a two-button question and mrOk for a
        // one-button message.
        EXPECT_EQ(R, C.Buttons == 2 ? mrYes : mrOk);
    }
}

TEST(vdlg, ExceptionDialogShowsTitleDescriptionAndMessage)
{
    TScriptedDialogService Dlg;
    TSeen Titled, Untitled;
    AnswerWith(Dlg, Titled);
    // Answers are used in order: the first for the titled call, the second for the untitled one.
    AnswerWith(Dlg, Untitled);
    ShowExceptionDlg("Saving <I>x</I>", Exception("Cannot open <B>c:/x.txt</B><BR>\tnow"));
    ShowExceptionDlg({}, Exception("Disk full"));
    ASSERT_EQ(Dlg.Shown().size(), 2u);
    EXPECT_EQ(Dlg.Shown()[0].ClassName, QStringLiteral("TvDlgForm"));
    EXPECT_EQ(Titled.Caption, QStringLiteral("Error"));
    EXPECT_EQ(Titled.Buttons, QStringList {"&Ok"});
    // The title in bold, then the description and the message, all shown as text.
    EXPECT_EQ(Titled.Lines,
              (QStringList {"Saving <I>x</I>", "Error description:\rCannot open <B>c:/x.txt</B><BR>\tnow."}));
    EXPECT_EQ(Titled.Styles, (QList<int> {fsBold, 0}));
    EXPECT_EQ(Titled.Plain, (QList<bool> {true, true}));
    EXPECT_EQ(Untitled.Caption, QStringLiteral("Error"));
    EXPECT_EQ(Untitled.Lines, QStringList {"Error description:\rDisk full."});
    // A full stop follows the exception's message, so Disk full becomes Error description:\rDisk
    // full. in the shown text.
    EXPECT_EQ(Dlg.Shown()[1].Text, QStringLiteral("Error description:\rDisk full."));
}

TEST(vdlg, PlainLinesShowTagsAsText)
{
    TScriptedDialogService Dlg;
    TSeen Seen;
    AnswerWith(Dlg, Seen);
    // PlainLine with true bolds a plain line; the second line keeps its ^B and its tags as literal
    // text.
    MessageDlgEx(diError, btnOk, {PlainLine("Title", true), PlainLine("^B<B>x</B>")}, true);
    ASSERT_EQ(Seen.Lines.size(), 2);
    EXPECT_EQ(Seen.Styles[0], fsBold);
    EXPECT_EQ(Seen.Lines[1], QStringLiteral("^B<B>x</B>"));
    EXPECT_TRUE(Seen.Plain[1]);
}

TEST(vdlg, PasswordDialogMasksAndCancelKeepsTheValue)
{
    TScriptedDialogService Dlg;
    QString Value = "old";
    TScriptedDialogService::TAnswer A;
    A.Result = mrCancel;
    bool Masked = false;
    A.Act = [&Masked](TForm& F) {
        TEdit* E = F.findChildren<TEdit*>().at(0);
        E->SetText("typed");
        // The mask is checked on the edit's display text, where the five typed characters must
        // appear as five asterisks.
        Masked = static_cast<QLineEdit*>(E->Widget())->displayText() == QStringLiteral("*****");
    };
    Dlg.Answer(A);
    EXPECT_FALSE(InputPassword("Password", Value));
    EXPECT_TRUE(Masked);
    // Cancel leaves Value as it was, even though text was typed.
    EXPECT_EQ(Value, QStringLiteral("old"));
    EXPECT_EQ(Dlg.Shown().back().Caption, QStringLiteral("Input"));

    A.Result = mrOk;
    Dlg.Answer(A);
    EXPECT_TRUE(InputPassword("Password", Value));
    EXPECT_EQ(Value, QStringLiteral("typed"));
}

TEST(vdlg, InputIntegerAsksAgainAfterABadNumber)
{
    TScriptedDialogService Dlg;
    auto Type = [&Dlg](const QString& Text) {
        TScriptedDialogService::TAnswer A;
        A.Result = mrOk;
        A.Act = [Text](TForm& F) { F.findChildren<TEdit*>().at(0)->SetText(Text); };
        Dlg.Answer(A);
    };
    Type("12x");
    // The bad entry raises an error box that needs its own answer between the two prompts, which
    // makes three dialogs.
    Dlg.Answer(mrOk); // the error message
    Type("42");
    int Value = 5;
    EXPECT_TRUE(InputInteger("Count", "How many?", Value));
    EXPECT_EQ(Value, 42);
    ASSERT_EQ(Dlg.Shown().size(), 3u);
    EXPECT_EQ(Dlg.Shown()[1].Caption, QStringLiteral("Count")) << "the error is about what the prompt asked";
    EXPECT_EQ(Dlg.Shown()[1].DlgType, mtError);
}

TEST(vdlg, PickFromListWithAValueNotInTheListGivesEmpty)
{
    TScriptedDialogService Dlg;
    Dlg.Answer(mrOk);
    TStringList Items;
    Items.Add("a");
    Items.Add("b");
    QString Value = "zzz";
    // A starting value that is not in Items comes back empty when the dialog is answered with Ok.
    EXPECT_TRUE(InputDialog("Pick", "Which?", Value, 240, QChar(), &Items, true));
    EXPECT_EQ(Value, QString());
}

TEST(vdlg, StatusWindowKeepsOneWindowAndHidesOnEmptyText)
{
    // Empty text with no window open creates none; a second text reuses the window and replaces
    // the label's caption.
    ShowStatus({});
    EXPECT_EQ(StatusForm(), nullptr);
    ShowStatus("Working");
    TForm* F = StatusForm();
    ASSERT_NE(F, nullptr);
    ShowStatus("Still working");
    EXPECT_EQ(StatusForm(), F);
    EXPECT_EQ(F->findChildren<TvHTMLLabel*>().at(0)->Caption(), QStringLiteral("Still working"));
    ShowStatus({});
    // Empty text hides the window, and StatusForm returns nullptr again.
    EXPECT_EQ(StatusForm(), nullptr);
}

TEST(vdlg, WhileTheStatusWindowPumpsOnlyItsAbortLinkActs)
{
    TForm Main;
    Main.SetBounds(0, 0, 300, 200);
    auto* Btn = new TButton(&Main);
    Btn->SetParent(&Main);
    int Commands = 0;
    Btn->OnClick = [&Commands](TObject*) { ++Commands; };
    Main.SetVisible(true);
    int Aborts = 0;
    // The abortable status window is shown over Main, and its abort link must be visible.
    ShowStatusAbortable("Copying", &Main, [&Aborts](TObject*) { ++Aborts; });
    TvURLLabel* Link = StatusForm()->findChildren<TvURLLabel*>().at(0);
    ASSERT_TRUE(Link->Visible());

    // Both clicks are queued and handled while the status window pumps messages.
    auto Post = [](QWidget* W) {
        const QPointF P(W->width() / 2.0, W->height() / 2.0);
        QCoreApplication::postEvent(W, new QMouseEvent(QEvent::MouseButtonPress, P, W->mapToGlobal(P),
                                                       Qt::LeftButton, Qt::LeftButton, Qt::NoModifier));
        QCoreApplication::postEvent(W, new QMouseEvent(QEvent::MouseButtonRelease, P, W->mapToGlobal(P),
                                                       Qt::LeftButton, Qt::NoButton, Qt::NoModifier));
    };
    // The button's click is posted first, so the status window must drop it even though it comes
    // before the abort click.
    Post(Btn->Widget());
    Post(Link->Widget());
    ShowStatusAbortable("Copying more", &Main, [&Aborts](TObject*) { ++Aborts; });
    // The second ShowStatusAbortable call pumps the queued events: the abort callback runs once
    // and the main form's button never fires.
    EXPECT_EQ(Aborts, 1);
    EXPECT_EQ(Commands, 0);
    ShowStatus({});
}

TEST(vdlg, DialogsAreOwnedByTheActiveFormAndFreedAfterTheCall)
{
    TScriptedDialogService Dlg;
    QList<TComponent*> Owners;
    TScriptedDialogService::TAnswer A;
    // Each dialog records its owner from inside: Application while no form is active, then the
    // active main form, and no dialog form remains under Main after the call.
    A.Act = [&Owners](TForm& F) { Owners << F.Owner(); };
    Dlg.Answer(A);
    ShowInfo("no window yet");
    TForm Main;
    Main.SetBounds(0, 0, 300, 200);
    Main.Show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(Main.Widget()));
    // Once Main is active, GetDialogOwner returns it.
    EXPECT_EQ(GetDialogOwner(), &Main);
    Dlg.Answer(A);
    ShowInfo("over the main window");
    EXPECT_EQ(Owners, (QList<TComponent*> {Application, &Main}));
    EXPECT_TRUE(Main.findChildren<TvDlgForm*>().isEmpty());
}

// Rows of Area in which the colour changes from left to right: a plain (vertically shaded) face has none.
int VaryingRows(const QImage& Img, const QRect& Area)
{
    // Counts the rows where some pixel differs from the row's leftmost pixel. An icon gives many
    // such rows; a flat or vertically shaded area gives none.
    int Rows = 0;
    for (int y = Area.top(); y <= Area.bottom(); ++y)
        for (int x = Area.left() + 1; x <= Area.right(); ++x)
            if (Img.pixel(x, y) != Img.pixel(Area.left(), y)) {
                ++Rows;
                break;
            }
    return Rows;
}

TEST(vdlg, RenderedDialogShowsItsIconAndButtonImages)
{
    struct TCase {
        TvDlgButtonSet Set;
        bool Images;
    };
    // Button images are expected for the standard Yes/No/Cancel set and not for the two custom
    // captions.
    for (const TCase C : {TCase {btnYesNoCancel, true}, TCase {btnCustom2, false}}) {
        SCOPED_TRACE(static_cast<int>(C.Set));
        TScriptedDialogService Dlg;
        TScriptedDialogService::TAnswer A;
        QImage Shot;
        QList<QRect> Buttons;
        A.Act = [&](TForm& F) {
            Shot = F.Widget()->grab().toImage();
            for (TButton* B : F.findChildren<TButton*>())
                Buttons << QRect(B->Left(), B->Top(), B->Width(), B->Height());
        };
        Dlg.Answer(A);
        MessageDlgEx(diQuestion, C.Set, {"@1One", "@2Two", "Text"}, true);
        ASSERT_FALSE(Shot.isNull());
        // The icon square sits at (10,10) and is 48 pixels high, so more than 40 varying rows
        // shows that it was drawn.
        EXPECT_GT(VaryingRows(Shot, QRect(10, 10, 48, 48)), 40); // the question icon, 48 pixels high
        for (const QRect& B : Buttons) {
            // The 24x24 area 4 pixels in from a button's left edge, centred vertically, is where a
            // button image would appear.
            const QRect ImageArea(B.left() + 4, B.top() + (B.height() - 24) / 2, 24, 24);
            EXPECT_EQ(VaryingRows(Shot, ImageArea) > 10, C.Images);
        }
    }
}

TEST(vdlg, TheStatusWindowOutlivesTheFormItWasShownOver)
{
    auto* Owner = new TForm;
    Owner->SetBounds(0, 0, 300, 200);
    Owner->SetVisible(true);
    ShowStatus("Working", Owner);
    TForm* F = StatusForm();
    ASSERT_NE(F, nullptr);
    // Deleting the form the status window was shown over must not take the status window with it.
    delete Owner;
    ShowStatus("Still working");
    EXPECT_EQ(StatusForm(), F);
    ShowStatus({});
    EXPECT_EQ(StatusForm(), nullptr);
}

TEST(vdlg, AMessageOverAMessageWithTheSameOwnerIsShown)
{
    TScriptedDialogService Dlg;
    QStringList Names;
    TScriptedDialogService::TAnswer Inner;
    Inner.Act = [&Names](TForm& F) { Names << F.Name(); };
    TScriptedDialogService::TAnswer Outer;
    Outer.Act = [&Names, &Dlg, Inner](TForm& F) {
        Names << F.Name();
        Dlg.Answer(Inner);
        // The inner ShowInfo runs while the outer dialog is still open, and its answer is queued
        // just before it.
        ShowInfo("inner");
    };
    Dlg.Answer(Outer);
    ShowInfo("outer");
    // The nested dialog gets the suffix _1 because the outer one, with the same owner, still
    // exists.
    EXPECT_EQ(Names, (QStringList {"vDlgForm", "vDlgForm_1"}));
}

TEST(vdlg, TheStatusBarShowsOnlyForAPercentage)
{
    ShowStatusProgress("Copying", nullptr, 30, nullptr);
    ASSERT_NE(StatusForm(), nullptr);
    QProgressBar* Bar = StatusForm()->Widget()->findChild<QProgressBar*>();
    ASSERT_NE(Bar, nullptr);
    EXPECT_TRUE(Bar->isVisible());
    // At 30 the bar shows with that value and the abort link is hidden; -1 then hides the bar.
    EXPECT_EQ(Bar->value(), 30);
    EXPECT_FALSE(StatusForm()->findChildren<TvURLLabel*>().at(0)->Visible());
    ShowStatusProgress("Copying", nullptr, -1, nullptr);
    EXPECT_FALSE(Bar->isVisible());
    ShowStatus({});
}

TEST(vdlg, MessageIconsSitOnTheDialogBackground)
{
    const std::function<TModalResult()> Calls[] = {
        [] { return ShowInfo("Information"); },
        [] { return ShowWarning("Warning"); },
        [] { return ShowError("Error"); },
        [] { return AskYesNo("Question"); },
    };
    for (const auto& Call : Calls) {
        TScriptedDialogService Dlg;
        TScriptedDialogService::TAnswer A;
        QImage Shot;
        A.Act = [&Shot](TForm& F) { Shot = F.Widget()->grab().toImage(); };
        Dlg.Answer(A);
        Call();
        ASSERT_FALSE(Shot.isNull());
        SCOPED_TRACE(Dlg.Shown().back().Caption.toStdString());
        // The icon's square at (10, 10): its see-through corners and edges show the dialog's own face, and the
        // icon itself is drawn inside.
        const QRgb Face = Shot.pixel(3, 3);
        const QRect Icon(10, 10, 48, 48);
        int Edge = 0, OnFace = 0;
        for (int i = 0; i < 48; ++i) {
            for (const QPoint P : {QPoint(Icon.left() + i, Icon.top()), QPoint(Icon.left() + i, Icon.bottom()),
                                   QPoint(Icon.left(), Icon.top() + i), QPoint(Icon.right(), Icon.top() + i)}) {
                ++Edge;
                OnFace += Shot.pixel(P) == Face;
            }
        }
        for (const QPoint Corner : {Icon.topLeft(), Icon.topRight(), Icon.bottomLeft(), Icon.bottomRight()})
            EXPECT_EQ(Shot.pixel(Corner), Face);
        // More than half of the 192 edge samples (4 x 48) must be the face colour, and the inner
        // 32x32 area must vary in more than 20 rows.
        EXPECT_GT(OnFace, Edge / 2);
        EXPECT_GT(VaryingRows(Shot, Icon.adjusted(8, 8, -8, -8)), 20);
    }
}

TEST(vdlg, MessageLinesSpanTheRowRightOfTheIcon)
{
    struct TCase {
        TvDlgIcon Icon;
        bool WordWrap;
        QVariant Line;
    };
    const TCase Cases[] = {
        {diInformation, true, "Short"},
        {diInformation, false, "Short"},
        {diNone, true, "<B>Short</B> with a tag"},
        {diWarning, true, PlainLine("Plain and short")},
        {diError, false, PlainLine("Plain and short", true)},
    };
    for (size_t i = 0; i < std::size(Cases); ++i) {
        const TCase& C = Cases[i];
        SCOPED_TRACE(i);
        TScriptedDialogService Dlg;
        TScriptedDialogService::TAnswer A;
        int ClientWidth = 0;
        QList<QRect> Labels;
        A.Act = [&](TForm& F) {
            ClientWidth = F.ClientWidth();
            for (TvHTMLLabel* L : F.findChildren<TvHTMLLabel*>())
                Labels << QRect(L->Left(), L->Top(), L->Width(), L->Height());
        };
        Dlg.Answer(A);
        MessageDlgEx(C.Icon, btnOk, {C.Line, "Second"}, C.WordWrap);
        ASSERT_EQ(Labels.size(), 2);
        // Labels start at 10 without an icon and at 68 beside one (10 + 48 + 10), and reach to 10
        // pixels from the right of the client area.
        const int X = C.Icon == diNone ? 10 : 68;
        for (const QRect& L : Labels) {
            EXPECT_EQ(L.left(), X);
            EXPECT_EQ(L.width(), ClientWidth - X - 10);
        }
        // Short lines keep the default client width of 400, with or without word wrap.
        EXPECT_EQ(ClientWidth, 400);
    }
}

TEST(vdlg, AnUnwrappedLongLineWidensTheDialog)
{
    TScriptedDialogService Dlg;
    TScriptedDialogService::TAnswer A;
    int ClientWidth = 0;
    QRect Label;
    A.Act = [&](TForm& F) {
        ClientWidth = F.ClientWidth();
        TvHTMLLabel* L = F.findChildren<TvHTMLLabel*>().at(0);
        Label = QRect(L->Left(), L->Top(), L->Width(), L->Height());
    };
    Dlg.Answer(A);
    MessageDlgEx(diInformation, btnOk, {QString(300, u'W')}, false);
    // 300 W's cannot fit in the 322 pixels left (400 - 68 - 10), so the label grows and the client
    // width follows it, keeping a 10-pixel right margin.
    EXPECT_GT(Label.width(), 400 - 68 - 10);
    EXPECT_EQ(ClientWidth, Label.left() + Label.width() + 10);
}

// A box that shows a path of 4,000 bytes fits a screen 1024 pixels wide: the path is broken into lines no wider than
// the box's row (after a "/" where one is near), and as long a path loses its middle; the file's own name stays whole
// on a line of its own. Each case is a way a path reaches a box: a failure, a message, an unwrapped line.
TEST(vdlg, ABoxWithALongPathFitsTheScreen)
{
    // A 1024x768 desktop bounds the box and its labels for this test.
    Screen->SetDesktopRect(Rect(0, 0, 1024, 768));
    const QString Name = QString(56, u'n') + QStringLiteral(".prj");
    QString Path;
    // Segments of up to 120 d's, each after a /, fill the path until the slash and the file name
    // bring it to exactly 4000 characters.
    while (Path.size() < 4000 - Name.size() - 1)
        Path += u'/' + QString(std::min<qsizetype>(120, 4000 - Name.size() - Path.size() - 2), u'd');
    Path += u'/' + Name;
    ASSERT_EQ(Path.size(), 4000);
    const std::function<void()> Shows[] = {
        [&] { ShowExceptionDlg(QStringLiteral("Open project"), Exception(QStringLiteral("Cannot open \"%1\": disk I/O error").arg(Path))); },
        [&] { MessageAbout(QString(), diError, btnOk, {QStringLiteral("The project \"%1\" is open elsewhere; delete \"%1.lock\".").arg(Path)}); },
        [&] { MessageDlgEx(diWarning, btnOk, {PlainLine(Path)}, false); },
    };
    for (size_t I = 0; I < std::size(Shows); ++I) {
        SCOPED_TRACE(I);
        TScriptedDialogService Dlg;
        TScriptedDialogService::TAnswer A;
        A.Act = [&](TForm& F) {
            SaveShot(F.Widget()->grab().toImage(), QStringLiteral("long_path_%1").arg(I));
            EXPECT_LE(F.Width(), 1024);
            EXPECT_LE(F.Height(), 768);
            bool NameWhole = false;
            for (TvHTMLLabel* L : F.findChildren<TvHTMLLabel*>()) {
                EXPECT_LE(L->Left() + L->Width(), F.ClientWidth());
                EXPECT_LE(L->Top() + L->Height(), F.ClientHeight());
                // No room is left under the text: it is laid out across the width the label got.
                TvHTMLLabel Again(nullptr);
                Again.Font()->Assign(L->Font());
                Again.SetCaptionSimpleText(L->CaptionSimpleText());
                Again.SetWordWrap(L->WordWrap());
                Again.SetWidth(L->Width());
                Again.SetCaption(L->Caption());
                EXPECT_EQ(L->Height(), Again.Height()) << L->Caption().toStdString();
                L->Canvas()->SetFont(L->Font());
                for (const QString& Word : L->Caption().split(QRegularExpression(QStringLiteral("\\s")))) {
                    // Every whitespace-separated word must fit within the label's width, and one
                    // of the words must hold the file name whole.
                    EXPECT_LE(L->Canvas()->TextWidth(Word), L->Width()) << Word.toStdString();
                    NameWhole = NameWhole || Word.contains(Name);
                }
            }
            EXPECT_TRUE(NameWhole);
        };
        Dlg.Answer(A);
        Shows[I]();
        // Each case must use up its one queued answer.
        EXPECT_EQ(Dlg.Pending(), 0);
    }
    // Clears the desktop override so that later tests use the real screen.
    Screen->SetDesktopRect(std::nullopt);
}
