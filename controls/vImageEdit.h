#pragma once
// The picture editor: a dialog that shows a picture with zoom and fit and changes its brightness, contrast and
// colour balance with track bars. The given picture is changed only when the user confirms with Ok; until then
// the shown picture is computed anew from an unedited copy after every move of a track bar.

#include "controls/vdlg_baseform.h"
#include "platform/vcl/Types.h"

#include <memory>

class TBitmap;
class TLabel;
class TPageControl;
class TPicture;
class TPopupMenu;
class TPropSaveFile;
class TSpeedButton;
class TTabSheet;
class TTrackBar;
class TvImageZoom;
class TvURLLabel;

class TvImageEditForm : public TvDlgBaseForm {
    Q_OBJECT
public:
    explicit TvImageEditForm(TComponent* AOwner = nullptr);
    ~TvImageEditForm() override;

    TvImageZoom* Img = nullptr;
    TvButton* btClose = nullptr;
    TvButton* btZoomIn = nullptr;
    TvButton* btZoomOut = nullptr;
    TvButton* btZoomFit = nullptr;
    TSpeedButton* bt1 = nullptr;
    TSpeedButton* bt2 = nullptr;
    TvURLLabel* btReload = nullptr;
    TPageControl* pcEdit = nullptr;
    TTabSheet* ts1 = nullptr;
    TTabSheet* ts2 = nullptr;
    TTrackBar* trBrAll = nullptr;
    TTrackBar* trContr = nullptr;
    TTrackBar* trBrR = nullptr;
    TTrackBar* trBrG = nullptr;
    TTrackBar* trBrB = nullptr;
    TPopupMenu* pmImg = nullptr;

    // The unedited picture as 24-bit pixels.
    std::unique_ptr<TBitmap> OrigBmp;
    // Set while code moves the track bars, so that their change handler does nothing.
    bool Changing = false;

    // Some track bar is off its middle: the shown picture differs from the unedited one.
    bool Edited() const;
    void ReloadOriginal();

    void FormCreate(TObject* Sender);
    void FormShow(TObject* Sender);
    void FormClose(TObject* Sender, TCloseAction& Action);
    void FormDestroy(TObject* Sender);
    void trBrAllChange(TObject* Sender);
    void btReloadClick(TObject* Sender);
    void btZoomInClick(TObject* Sender);
    void btZoomOutClick(TObject* Sender);
    void btZoomFitClick(TObject* Sender);
    void bt1Click(TObject* Sender);
    void bt2Click(TObject* Sender);
    void btCloseClick(TObject* Sender);
};

// The bounds of the editor last destroyed; the next one opens there. (0, 0, 0, 0) until then.
extern TRect LastEditorBounds;

// Shows the editor for Bitmap, or without one for Picture's graphic. Modal and Editable: Ok and Cancel, and on Ok
// the edited pixels go back into Bitmap or the picture's graphic (its transparency kept) and the result is True.
// Otherwise only Close, and nothing ever changes; a non-modal editor frees itself when closed. Nothing to show
// (no bitmap and an empty picture) shows nothing and gives False.
bool ShowImageEditor(TBitmap* Bitmap, TPicture* Picture, TPropSaveFile* PropSaveFile, bool Modal, bool Editable);

// Dest becomes Src with each colour channel value c moved by its offset d (B, G, R) and spread by the contrast:
// e^(Contrast / 50) x (c + d - 127) + 127, rounded and clamped to 0..255.
void AdjustColors(const TBitmap* Src, TBitmap* Dest, int R, int G, int B, int Contrast);
