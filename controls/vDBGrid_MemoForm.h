#pragma once
// TvDBGridMemoForm: the dialog in which the grid shows and edits the text of a memo cell, with switches for
// Enter, Tab and line wrapping and a font command; the switches and the memo's font are kept in the settings
// store under the dialog's name.

#include "controls/vdlg_baseform.h"

class TFontDialog;
class TMainMenu;
class TMemo;
class TMenuItem;
class TPropSaveFile;

class TvDBGridMemoForm : public TvDlgBaseForm {
    Q_OBJECT
public:
    explicit TvDBGridMemoForm(TComponent* AOwner = nullptr);

    TMemo* Memo = nullptr;
    TMainMenu* MainMenu = nullptr;
    TMenuItem* mnOptions = nullptr;
    TMenuItem* mnEnter = nullptr;
    TMenuItem* mnTab = nullptr;
    TMenuItem* mnWrap = nullptr;
    TMenuItem* mnWindows = nullptr;
    TMenuItem* mnFont = nullptr;
    TFontDialog* FontDlg = nullptr;

    // The text may be changed; set before the dialog is shown.
    bool IsEdit = false;

    void FormShow(TObject* Sender);
    void mnEnterClick(TObject* Sender);
    void mnFontClick(TObject* Sender);
    void FormKeyPress(TObject* Sender, QChar& Key);
    void DlgPropSaveReadProperties(TPropSaveFile* PSFile, const QString& Key);
    void DlgPropSaveSaveProperties(TPropSaveFile* PSFile, const QString& Key);

private:
    void ApplyOptions();
};
