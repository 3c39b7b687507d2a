#pragma once
// TvDBGridGraphicForm: the dialog in which the grid shows and edits a picture cell: the picture field control
// bound to the cell's field, with a tool bar to load, save, copy, paste and cut the picture.

#include "controls/vdlg_baseform.h"

class TToolBar;
class TToolButton;
class TvDBImage;

class TvDBGridGraphicForm : public TvDlgBaseForm {
    Q_OBJECT
public:
    explicit TvDBGridGraphicForm(TComponent* AOwner = nullptr);

    TvDBImage* DBImg = nullptr;
    TToolBar* ToolBar1 = nullptr;
    TToolButton* tbLoad = nullptr;
    TToolButton* tbSave = nullptr;
    TToolButton* tbCopy = nullptr;
    TToolButton* tbPaste = nullptr;
    TToolButton* tbClear = nullptr;

    // The picture may be changed; set before the dialog is shown.
    bool IsEdit = false;

    void UpdateToolbar();
    void FormShow(TObject* Sender);
    void tbLoadClick(TObject* Sender);
    void tbSaveClick(TObject* Sender);
    void tbCopyClick(TObject* Sender);
    void tbPasteClick(TObject* Sender);
    void tbClearClick(TObject* Sender);
    void FormKeyPress(TObject* Sender, QChar& Key);
};

