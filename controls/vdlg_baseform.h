#pragma once
// TvDlgBaseForm: the form the library's dialogs inherit: a button panel along the bottom with Ok and Cancel, the
// dialog and zoom image lists, a persistence component that keeps the dialog's place, the library's dialog font
// and the library-wide dialog events (shown, activated, closed).

#include "platform/vcl/Forms.h"

class TFormBindings;
class TPanel;
class TPropSaveMain;
class TvButton;
class TvImageListEx;

class TvDlgBaseForm : public TForm {
    Q_OBJECT
public:
    // The base form alone, from its own description.
    explicit TvDlgBaseForm(TComponent* AOwner = nullptr);

    // Pictures of ImgDlgEna, by index.
    enum TDlgImage { diOk, diCancel, diClose, diLoad, diSave, diCopy, diCut, diPaste, diDate };
    // Pictures of ImgZoomEna, by index.
    enum TZoomImage { ziFit, ziZoomIn, ziZoomOut, ziEdit };

    TPanel* pBottom = nullptr;
    TPanel* pBottomRight = nullptr;
    TvButton* btOk = nullptr;
    TvButton* btCancel = nullptr;
    TvImageListEx* ImgDlgEna = nullptr;
    TvImageListEx* ImgZoomEna = nullptr;
    TPropSaveMain* DlgPropSave = nullptr;

    // The dialog font: the configuration's name, -11 pixels scaled to the screen.
    void FormCreate(TObject* Sender);
    void FormShow(TObject* Sender);
    void FormActivate(TObject* Sender);
    void FormClose(TObject* Sender, TCloseAction& Action);

protected:
    struct TInheritedBuild {};
    // Builds nothing: the descendant's constructor calls BuildForm once its own members stand.
    TvDlgBaseForm(TComponent* AOwner, TInheritedBuild);
    // The base's components and handlers; a descendant adds its own after them, so that a handler of the same
    // name replaces the base's (and calls it).
    TFormBindings BaseBindings();
    // Builds the form from the base description followed by the descendant's (a resource path).
    void BuildForm(const QString& Description, const TFormBindings& Bindings);
};
