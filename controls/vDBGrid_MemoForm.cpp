/*
 * Shows a memo field's text in a plain-text editor, with menu switches for Enter, Tab and word
 * wrap and a font command. ApplyOptions is the one place that turns IsEdit and the three menu
 * checks into the memo's read-only, return, tab, wrap and scroll-bar settings. FormShow and the
 * Enter menu handler both call it. The memo's font is read from and written to the property-save
 * store under the dialog's key with ".Memo" added.
 */
#include "controls/vDBGrid_MemoForm.h"

#include "base/PropSaveFile.h"
#include "controls/vImprovedComps_Button.h"
#include "platform/vcl/Dialogs.h"
#include "platform/vcl/FormLoader.h"
#include "platform/vcl/Menus.h"
#include "platform/vcl/StdCtrls.h"

#include <QPlainTextEdit>

TvDBGridMemoForm::TvDBGridMemoForm(TComponent* AOwner)
    : TvDlgBaseForm(AOwner, TInheritedBuild {})
{
    TFormBindings B = BaseBindings();
    B.Field(QStringLiteral("Memo"), Memo);
    B.Field(QStringLiteral("MainMenu"), MainMenu);
    B.Field(QStringLiteral("mnOptions"), mnOptions);
    B.Field(QStringLiteral("mnEnter"), mnEnter);
    B.Field(QStringLiteral("mnTab"), mnTab);
    B.Field(QStringLiteral("mnWrap"), mnWrap);
    B.Field(QStringLiteral("mnWindows"), mnWindows);
    B.Field(QStringLiteral("mnFont"), mnFont);
    B.Field(QStringLiteral("FontDlg"), FontDlg);
    B.Handler(QStringLiteral("FormShow"), this, &TvDBGridMemoForm::FormShow);
    B.Handler(QStringLiteral("mnEnterClick"), this, &TvDBGridMemoForm::mnEnterClick);
    B.Handler(QStringLiteral("mnFontClick"), this, &TvDBGridMemoForm::mnFontClick);
    B.Handler(QStringLiteral("FormKeyPress"), this, &TvDBGridMemoForm::FormKeyPress);
    B.Handler(QStringLiteral("DlgPropSaveReadProperties"), this, &TvDBGridMemoForm::DlgPropSaveReadProperties);
    B.Handler(QStringLiteral("DlgPropSaveSaveProperties"), this, &TvDBGridMemoForm::DlgPropSaveSaveProperties);
    BuildForm(QStringLiteral(":/forms/vDBGrid_MemoForm.form"), B);
}

void TvDBGridMemoForm::FormShow(TObject* Sender)
{
    TvDlgBaseForm::FormShow(Sender);
    ApplyOptions();
    // The memo is used as a QPlainTextEdit here. The cursor goes to the end of the text and is
    // scrolled into view, so the last lines show first.
    auto* Editor = static_cast<QPlainTextEdit*>(Memo->Widget());
    Editor->moveCursor(QTextCursor::End);
    Editor->ensureCursorVisible();
}

void TvDBGridMemoForm::ApplyOptions()
{
    // OK is enabled only when editing is allowed.
    btOk->SetEnabled(IsEdit);
    Memo->SetReadOnly(!IsEdit);
    Memo->SetWantReturns(mnEnter->Checked());
    Memo->SetWantTabs(mnTab->Checked());
    Memo->SetWordWrap(mnWrap->Checked());
    // With wrapping on, lines never run past the width, so only a vertical bar is needed. Without
    // wrapping, both bars are shown.
    Memo->SetScrollBars(mnWrap->Checked() ? ssVertical : ssBoth);
}

void TvDBGridMemoForm::mnEnterClick(TObject*)
{
    // All three switches are applied again from their menu checks, not just Enter.
    ApplyOptions();
}

void TvDBGridMemoForm::mnFontClick(TObject*)
{
    // The font dialog starts from the memo's current font. A cancelled dialog leaves the memo
    // unchanged.
    FontDlg->SetFont(Memo->Font());
    if (FontDlg->Execute())
        Memo->SetFont(FontDlg->Font());
}

void TvDBGridMemoForm::FormKeyPress(TObject*, QChar& Key)
{
    if (Key == QChar(27))
        Close();
}

void TvDBGridMemoForm::DlgPropSaveReadProperties(TPropSaveFile* PSFile, const QString& Key)
{
    // The key suffix ".Memo" and the factor must be the same here and in the save handler, or a
    // saved font is not found.
    PSFile->ReadFont(Key + QStringLiteral(".Memo"), Memo->Font(), 1.0);
}

void TvDBGridMemoForm::DlgPropSaveSaveProperties(TPropSaveFile* PSFile, const QString& Key)
{
    PSFile->WriteFont(Key + QStringLiteral(".Memo"), Memo->Font(), 1.0);
}
