/*
 * Shows a picture field in an image control, with a tool bar to load, save, copy, paste and clear
 * the picture. The constructor binds controls and handlers by the names used in the form resource
 * and then builds the form, so those strings must match the resource. IsEdit, set by the caller
 * before the dialog is shown, decides through UpdateToolbar whether OK, load, paste and clear are
 * enabled and whether the image is read-only. Each command that can change the picture applies
 * that state again after it runs.
 */
#include "controls/vDBGrid_GraphicForm.h"

#include "controls/vDBComponents_Image.h"
#include "controls/vImprovedComps_Button.h"
#include "platform/vcl/ComCtrls_ToolBar.h"
#include "platform/vcl/FormLoader.h"

TvDBGridGraphicForm::TvDBGridGraphicForm(TComponent* AOwner)
    : TvDlgBaseForm(AOwner, TInheritedBuild {})
{
    // Every field and handler must be bound before BuildForm reads the bindings.
    TFormBindings B = BaseBindings();
    B.Field(QStringLiteral("DBImg"), DBImg);
    B.Field(QStringLiteral("ToolBar1"), ToolBar1);
    B.Field(QStringLiteral("tbLoad"), tbLoad);
    B.Field(QStringLiteral("tbSave"), tbSave);
    B.Field(QStringLiteral("tbCopy"), tbCopy);
    B.Field(QStringLiteral("tbPaste"), tbPaste);
    B.Field(QStringLiteral("tbClear"), tbClear);
    B.Handler(QStringLiteral("FormShow"), this, &TvDBGridGraphicForm::FormShow);
    B.Handler(QStringLiteral("tbLoadClick"), this, &TvDBGridGraphicForm::tbLoadClick);
    B.Handler(QStringLiteral("tbSaveClick"), this, &TvDBGridGraphicForm::tbSaveClick);
    B.Handler(QStringLiteral("tbCopyClick"), this, &TvDBGridGraphicForm::tbCopyClick);
    B.Handler(QStringLiteral("tbPasteClick"), this, &TvDBGridGraphicForm::tbPasteClick);
    B.Handler(QStringLiteral("tbClearClick"), this, &TvDBGridGraphicForm::tbClearClick);
    B.Handler(QStringLiteral("FormKeyPress"), this, &TvDBGridGraphicForm::FormKeyPress);
    BuildForm(QStringLiteral(":/forms/vDBGrid_GraphicForm.form"), B);
}

// Save and copy stay enabled in either state, because they only read the picture.
void TvDBGridGraphicForm::UpdateToolbar()
{
    btOk->SetEnabled(IsEdit);
    tbLoad->SetEnabled(IsEdit);
    tbPaste->SetEnabled(IsEdit);
    tbClear->SetEnabled(IsEdit);
    DBImg->SetReadOnly(!IsEdit);
}

void TvDBGridGraphicForm::FormShow(TObject* Sender)
{
    TvDlgBaseForm::FormShow(Sender);
    UpdateToolbar();
}

void TvDBGridGraphicForm::tbLoadClick(TObject*)
{
    DBImg->LoadFromFile(QString());
    UpdateToolbar();
}

void TvDBGridGraphicForm::tbSaveClick(TObject*)
{
    DBImg->SaveAsFile(QString());
}

void TvDBGridGraphicForm::tbCopyClick(TObject*)
{
    DBImg->CopyImageToClipboard();
}

void TvDBGridGraphicForm::tbPasteClick(TObject*)
{
    DBImg->PasteImageFromClipboard();
    UpdateToolbar();
}

void TvDBGridGraphicForm::tbClearClick(TObject*)
{
    // The clear button cuts the picture to the clipboard, so the removed picture stays on the
    // clipboard.
    DBImg->CutImageToClipboard();
    UpdateToolbar();
}

void TvDBGridGraphicForm::FormKeyPress(TObject*, QChar& Key)
{
    // 27 is the Escape character, so Escape closes the dialog.
    if (Key == QChar(27))
        Close();
}
