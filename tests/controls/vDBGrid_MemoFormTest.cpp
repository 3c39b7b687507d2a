/*
 * Drives the grid's memo dialog through a scripted dialog service. EditText loads a text into the
 * memo, queues an action that runs once the form is shown modally, and copies the memo back only
 * when the dialog ends with Ok. The tests check caret placement, read-only mode and the Wrap, Tab
 * and Enter switches. They also check that the font and switches saved under the form's name come
 * back when a dialog with that name opens again.
 */
#include "controls/vDBGrid_MemoForm.h"

#include "PictureTestSupport.h"
#include "base/PropSaveFile.h"
#include "base/PropSaveMain.h"
#include "controls/vImprovedComps_Button.h"
#include "platform/vcl/DialogService.h"
#include "platform/vcl/Dialogs.h"
#include "platform/vcl/Menus.h"
#include "platform/vcl/StdCtrls.h"

#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

using TAct = std::function<void(TvDBGridMemoForm&)>;

// Edits Text in the dialog as the grid does: the memo gets the text, and Ok hands the memo's text back.
TModalResult EditText(QString& Text, bool IsEdit, const TAct& Act, TPropSaveFile* Store = nullptr,
                      TScriptedDialogService* Dlg = nullptr)
{
    // When the caller passes no service, Own keeps a fresh one alive until ShowModal returns.
    // Passing one in lets a test queue more answers, such as a font choice, from inside Act.
    std::unique_ptr<TScriptedDialogService> Own;
    if (!Dlg) {
        Own = std::make_unique<TScriptedDialogService>();
        Dlg = Own.get();
    }
    TvDBGridMemoForm F;
    // The name keys the saved settings: the store later holds a section of this name plus ".Memo".
    F.SetName(QStringLiteral("Main_grNotes_MemoForm"));
    F.DlgPropSave->SetPropSaveFile(Store);
    F.Memo->SetText(Text);
    F.IsEdit = IsEdit;
    TScriptedDialogService::TAnswer A;
    // With mrNone the answer closes nothing itself, so every Act here ends the dialog with a
    // button or a key.
    A.Result = mrNone;
    // Capturing Act by reference holds because the dialog runs and ends before EditText returns.
    A.Act = [&Act](TForm& Form) { Act(static_cast<TvDBGridMemoForm&>(Form)); };
    Dlg->Answer(A);
    const TModalResult R = F.ShowModal();
    // On Cancel or Escape, Text keeps its old value.
    if (R == mrOk)
        Text = F.Memo->Text();
    return R;
}

void Type(TvDBGridMemoForm& F, const QString& Text)
{
    QTest::keyClicks(F.Memo->Widget(), Text);
}

QPlainTextEdit* EditorOf(TvDBGridMemoForm& F)
{
    return static_cast<QPlainTextEdit*>(F.Memo->Widget());
}

} // namespace

TEST(TvDBGridMemoForm, OkTakesTheEditedTextAndCancelKeepsTheOld)
{
    QString Text = QStringLiteral("first line\r\nsecond");
    EXPECT_EQ(EditText(Text, true, [](TvDBGridMemoForm& F) {
                  EXPECT_EQ(F.ActiveControl(), F.Memo);
                  // "first line" is 10 characters, the CRLF 2 and "second" 6, so 18 is the end
                  // with the line break counted as two characters.
                  EXPECT_EQ(F.Memo->SelStart(), 18); // the caret at the end
                  Type(F, QStringLiteral(" line"));
                  QTest::keyClick(F.Memo->Widget(), Qt::Key_Return);
                  Type(F, QStringLiteral("third"));
                  QTest::mouseClick(F.btOk->Widget(), Qt::LeftButton);
              }),
              mrOk);
    // Return in the memo adds a line break, and the text comes back with CRLF between lines.
    EXPECT_EQ(Text, QStringLiteral("first line\r\nsecond line\r\nthird"));

    // Both ways of cancelling must leave the text from the Ok round untouched.
    for (const auto& Close : std::vector<TAct> {
             [](TvDBGridMemoForm& F) { QTest::mouseClick(F.btCancel->Widget(), Qt::LeftButton); },
             [](TvDBGridMemoForm& F) { QTest::keyClick(F.Memo->Widget(), Qt::Key_Escape); }}) {
        EXPECT_EQ(EditText(Text, true, [&Close](TvDBGridMemoForm& F) {
                      Type(F, QStringLiteral(" lost"));
                      Close(F);
                  }),
                  mrCancel);
        EXPECT_EQ(Text, QStringLiteral("first line\r\nsecond line\r\nthird"));
    }
}

TEST(TvDBGridMemoForm, WithoutEditingTheTextIsReadOnlyAndOkDisabled)
{
    QString Text = QStringLiteral("fixed");
    // With IsEdit false, typed keys are ignored and Escape is the way out.
    EXPECT_EQ(EditText(Text, false, [](TvDBGridMemoForm& F) {
                  EXPECT_TRUE(F.Memo->ReadOnly());
                  EXPECT_FALSE(F.btOk->Enabled());
                  Type(F, QStringLiteral("more"));
                  EXPECT_EQ(F.Memo->Text(), QStringLiteral("fixed"));
                  QTest::keyClick(F.Memo->Widget(), Qt::Key_Escape);
              }),
              mrCancel);
}

TEST(TvDBGridMemoForm, SwitchesChangeEnterTabAndWrappingAtOnce)
{
    QString Text = QStringLiteral("a");
    EXPECT_EQ(EditText(Text, true, [](TvDBGridMemoForm& F) {
                  // Wrapping starts on, with no horizontal scroll bar.
                  EXPECT_EQ(EditorOf(F)->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
                  EXPECT_EQ(EditorOf(F)->lineWrapMode(), QPlainTextEdit::WidgetWidth);
                  F.mnWrap->Action()->trigger();
                  EXPECT_FALSE(F.mnWrap->Checked());
                  EXPECT_EQ(EditorOf(F)->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
                  EXPECT_EQ(EditorOf(F)->lineWrapMode(), QPlainTextEdit::NoWrap);
                  // After this switch Tab is typed into the memo, which gives the "\t" in the
                  // result.
                  F.mnTab->Action()->trigger();
                  QTest::keyClick(F.Memo->Widget(), Qt::Key_Tab);
                  F.mnEnter->Action()->trigger();
                  // Enter now goes to the dialog: its Ok button.
                  QTest::keyClick(F.Memo->Widget(), Qt::Key_Return);
              }),
              mrOk);
    EXPECT_EQ(Text, QStringLiteral("a\t"));
}

TEST(TvDBGridMemoForm, FontAndSwitchesComeBackForTheSameGrid)
{
    // The settings file lives in an empty temporary folder, so nothing saved earlier can leak in.
    QTemporaryDir Dir;
    TPropSaveFile Store;
    Store.LoadFile(Dir.filePath(QStringLiteral("settings.ini")));
    TScriptedDialogService Dlg;
    QString Text = QStringLiteral("note");
    EditText(
        Text, true,
        [&Dlg](TvDBGridMemoForm& F) {
            // The font dialog that mnFont opens takes this answer: Courier at 15 pixels.
            TScriptedDialogService::TAnswer Font;
            Font.Font = QFont(QStringLiteral("Courier"));
            Font.Font.setPixelSize(15);
            Dlg.Answer(Font);
            F.mnFont->Action()->trigger();
            EXPECT_EQ(F.Memo->Font()->Name(), QStringLiteral("Courier"));
            F.mnWrap->Action()->trigger();
            QTest::mouseClick(F.btCancel->Widget(), Qt::LeftButton);
        },
        &Store, &Dlg);
    // Settings are written even though the dialog ended with Cancel.
    EXPECT_TRUE(Store.SectionExists(QStringLiteral("Main_grNotes_MemoForm.Memo")));
    EditText(
        Text, true,
        [](TvDBGridMemoForm& F) {
            EXPECT_EQ(F.Memo->Font()->Name(), QStringLiteral("Courier"));
            // The 15-pixel size comes back as a Height of -15.
            EXPECT_EQ(F.Memo->Font()->Height(), -15);
            EXPECT_FALSE(F.mnWrap->Checked());
            // Enter was never switched here, so it keeps its default, under which Return makes a
            // new line.
            EXPECT_TRUE(F.mnEnter->Checked());
            EXPECT_EQ(EditorOf(F)->lineWrapMode(), QPlainTextEdit::NoWrap);
            QTest::mouseClick(F.btCancel->Widget(), Qt::LeftButton);
        },
        &Store, &Dlg);
}

TEST(TvDBGridMemoForm, Renders)
{
    QString Text = QStringLiteral("Customer asked for delivery before Friday.\r\n"
                                  "Invoice 2023/114 paid in two parts; the second part arrived late, "
                                  "so the reminder was cancelled.\r\n\r\nCall back after the audit.");
    EditText(Text, true, [](TvDBGridMemoForm& F) {
        F.SetCaption(QStringLiteral("Notes"));
        // Lets the caption and layout settle before the grab.
        QCoreApplication::processEvents();
        SaveShot(F.Widget()->grab().toImage(), QStringLiteral("memo_dialog"));
        EXPECT_EQ(F.ClientWidth(), 395);
        QTest::mouseClick(F.btCancel->Widget(), Qt::LeftButton);
    });
}
