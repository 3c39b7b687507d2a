/*
 * Shows a picture in a dialog and lets the user change its brightness per colour channel and its
 * contrast, writing the result back only on a modal Ok. ShowImageEditor copies the source into the
 * form's OrigBmp before showing it, and FormShow puts a copy into Img. Every track bar move
 * recomputes Img's bitmap from OrigBmp through AdjustColors. The Changing flag keeps code-driven
 * track bar moves from re-entering that handler. LastEditorBounds is written when a form is
 * destroyed and read when the next editor opens.
 */
#include "controls/vImageEdit.h"

#include "base/PropSaveMain.h"
#include "base/vHTMLLabel.h"
#include "base/vdlg.h"
#include "base/vstring.h"
#include "base/vtool.h"
#include "controls/vImageZoom.h"
#include "controls/vImprovedComps_Button.h"
#include "platform/core/ComponentRef.h"
#include "platform/vcl/Application.h"
#include "platform/vcl/ComCtrls.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/FormLoader.h"
#include "platform/vcl/PngImage.h"

#include <array>
#include <cmath>

// FormDestroy writes it, and ShowImageEditor uses it only once Right and Bottom are at least 1.
TRect LastEditorBounds;

namespace {

using TChannelTable = std::array<unsigned char, 256>;

// Builds a lookup table for one channel. With Offset 10 and K 1, value 200 maps to 210 and 250
// maps to 260, which is clamped to 255. With Offset 0 and K about 2.72, value 127 stays 127 and
// 137 becomes 154.
TChannelTable ChannelTable(int Offset, double K)
{
    TChannelTable T {};
    for (int C = 0; C < 256; ++C)
        T[C] = static_cast<unsigned char>(std::clamp<int64_t>(Round(K * (C + Offset - 127) + 127), 0, 255));
    return T;
}

} // namespace

void AdjustColors(const TBitmap* Src, TBitmap* Dest, int R, int G, int B, int Contrast)
{
    TCursorRestorer Cursor(SetHourGlass());
    try {
        // Contrast 0 gives K 1, so zero offsets leave every value unchanged. Contrast 50 gives
        // about 2.72 and -50 gives about 0.37.
        const double K = std::exp(Contrast / 50.0);
        // The tables are built once per call, so each pixel costs three lookups instead of three
        // computations.
        const TChannelTable TB = ChannelTable(B, K), TG = ChannelTable(G, K), TR = ChannelTable(R, K);
        // Three bytes per pixel in the order blue, green, red.
        QImage Work = Src->ToImage().convertToFormat(QImage::Format_BGR888);
        // Rows are reached through scanLine because QImage may pad each row, so pixels are not one
        // continuous run across rows.
        for (int Y = 0; Y < Work.height(); ++Y) {
            unsigned char* P = Work.scanLine(Y);
            for (int X = 0; X < Work.width(); ++X, P += 3) {
                P[0] = TB[P[0]];
                P[1] = TG[P[1]];
                P[2] = TR[P[2]];
            }
        }
        Dest->SetPixelFormat(pf24bit);
        Dest->SetImage(Work);
    } catch (const std::exception& E) {
        const TvDlgTopic Topic(QStringLiteral("Picture"));
        ShowExceptionDlg(LoadResString(TResText::BadPictureFormat), E);
        // If anything fails, Dest holds the unadjusted Src rather than a half-processed picture.
        Dest->Assign(Src);
    }
}

// ---- TvImageEditForm

TvImageEditForm::TvImageEditForm(TComponent* AOwner)
    : TvDlgBaseForm(AOwner, TInheritedBuild {})
{
    // The names must match those in the form resource that BuildForm loads. The fields stay null
    // until it has run.
    TFormBindings B = BaseBindings();
    B.Field(QStringLiteral("Img"), Img);
    B.Field(QStringLiteral("btClose"), btClose);
    B.Field(QStringLiteral("btZoomIn"), btZoomIn);
    B.Field(QStringLiteral("btZoomOut"), btZoomOut);
    B.Field(QStringLiteral("btZoomFit"), btZoomFit);
    B.Field(QStringLiteral("bt1"), bt1);
    B.Field(QStringLiteral("bt2"), bt2);
    B.Field(QStringLiteral("btReload"), btReload);
    B.Field(QStringLiteral("pcEdit"), pcEdit);
    B.Field(QStringLiteral("ts1"), ts1);
    B.Field(QStringLiteral("ts2"), ts2);
    B.Field(QStringLiteral("trBrAll"), trBrAll);
    B.Field(QStringLiteral("trContr"), trContr);
    B.Field(QStringLiteral("trBrR"), trBrR);
    B.Field(QStringLiteral("trBrG"), trBrG);
    B.Field(QStringLiteral("trBrB"), trBrB);
    B.Field(QStringLiteral("pmImg"), pmImg);
    B.Handler(QStringLiteral("FormCreate"), this, &TvImageEditForm::FormCreate);
    B.Handler(QStringLiteral("FormShow"), this, &TvImageEditForm::FormShow);
    B.Handler(QStringLiteral("FormClose"), this, &TvImageEditForm::FormClose);
    B.Handler(QStringLiteral("FormDestroy"), this, &TvImageEditForm::FormDestroy);
    B.Handler(QStringLiteral("trBrAllChange"), this, &TvImageEditForm::trBrAllChange);
    B.Handler(QStringLiteral("btReloadClick"), this, &TvImageEditForm::btReloadClick);
    B.Handler(QStringLiteral("btZoomInClick"), this, &TvImageEditForm::btZoomInClick);
    B.Handler(QStringLiteral("btZoomOutClick"), this, &TvImageEditForm::btZoomOutClick);
    B.Handler(QStringLiteral("btZoomFitClick"), this, &TvImageEditForm::btZoomFitClick);
    B.Handler(QStringLiteral("bt1Click"), this, &TvImageEditForm::bt1Click);
    B.Handler(QStringLiteral("bt2Click"), this, &TvImageEditForm::bt2Click);
    B.Handler(QStringLiteral("btCloseClick"), this, &TvImageEditForm::btCloseClick);
    BuildForm(QStringLiteral(":/forms/vImageEdit.form"), B);
}

TvImageEditForm::~TvImageEditForm()
{
    DoDestroy();
}

void TvImageEditForm::FormCreate(TObject* Sender)
{
    TvDlgBaseForm::FormCreate(Sender);
    // ShowImageEditor assigns the source into this bitmap, and trBrAllChange checks it for null
    // because FormDestroy resets it.
    OrigBmp = std::make_unique<TBitmap>();
    // No editor inside the editor.
    Img->SetShowEditor(ieNone);
}

void TvImageEditForm::FormShow(TObject* Sender)
{
    TvDlgBaseForm::FormShow(Sender);
    OrigBmp->SetPixelFormat(pf24bit);
    ReloadOriginal();
    // Fitting comes after the reload, so the zoom is computed from the loaded picture's size.
    Img->Fit();
}

void TvImageEditForm::FormClose(TObject* Sender, TCloseAction& Action)
{
    // Closing frees the form, which is how a non-modal editor goes away.
    Action = caFree;
    TvDlgBaseForm::FormClose(Sender, Action);
}

void TvImageEditForm::FormDestroy(TObject*)
{
    OrigBmp.reset();
    // The next editor opens at these bounds.
    LastEditorBounds = BoundsRect();
}

bool TvImageEditForm::Edited() const
{
    for (const TTrackBar* T : {trBrAll, trContr, trBrR, trBrG, trBrB})
        if (T->Position() != 0)
            return true;
    return false;
}

void TvImageEditForm::ReloadOriginal()
{
    // Img gets a copy, so nothing done to the shown picture reaches OrigBmp.
    TBitmap Copy;
    Copy.Assign(OrigBmp.get());
    Img->Picture()->Assign(&Copy);
    // Without the flag, each of the five SetPosition calls would run trBrAllChange and recompute
    // the picture.
    Changing = true;
    for (TTrackBar* T : {trBrAll, trContr, trBrR, trBrG, trBrB})
        T->SetPosition(0);
    Changing = false;
}

void TvImageEditForm::trBrAllChange(TObject* Sender)
{
    if (Changing || !OrigBmp)
        return;
    Changing = true;
    // Moving the common bar sets all three channel bars to its position. Moving one channel bar
    // leaves the common bar where it is.
    if (Sender == trBrAll) {
        trBrR->SetPosition(trBrAll->Position());
        trBrG->SetPosition(trBrAll->Position());
        trBrB->SetPosition(trBrAll->Position());
    }
    // The result is always computed from OrigBmp, so moves do not accumulate: brightness 10 and
    // then 20 gives an offset of 20, not 30.
    AdjustColors(OrigBmp.get(), Img->Picture()->Bitmap(), trBrR->Position(), trBrG->Position(), trBrB->Position(),
                 trContr->Position());
    Changing = false;
}

void TvImageEditForm::btReloadClick(TObject*)
{
    ReloadOriginal();
    // Resetting also returns the view to 100 percent.
    Img->SetZoom(100);
}

void TvImageEditForm::btZoomInClick(TObject*)
{
    // 25 percent above the current effective zoom, centred on the picture.
    Img->ZoomIn(25, true);
}

void TvImageEditForm::btZoomOutClick(TObject*)
{
    Img->ZoomOut(25, true);
}

void TvImageEditForm::btZoomFitClick(TObject*)
{
    Img->Fit();
}

void TvImageEditForm::bt1Click(TObject*)
{
    pcEdit->SetActivePage(ts1);
}

void TvImageEditForm::bt2Click(TObject*)
{
    pcEdit->SetActivePage(ts2);
}

void TvImageEditForm::btCloseClick(TObject*)
{
    Close();
}

// ---- ShowImageEditor

namespace {

// The edited pixels into Target, keeping the alpha channel of the picture they were made from.
void CopyBack(const TBitmap* Edited, TGraphic* Target)
{
    const QImage Before = Target->ToImage();
    QImage After = Edited->ToImage();
    // Alpha is carried over only when the sizes match. Otherwise the edited pixels are written
    // without transparency.
    if (Before.hasAlphaChannel() && Before.size() == After.size()) {
        After = After.convertToFormat(QImage::Format_ARGB32);
        After.setAlphaChannel(Before.convertToFormat(QImage::Format_Alpha8));
    }
    // A PNG image serves as the carrier because it holds an alpha channel.
    TPngImage Carrier;
    Carrier.SetImage(After);
    Target->Assign(&Carrier);
}

// The bounds the last editor closed at, kept on the desktop.
TRect OnDesktop(const TRect& R)
{
    // Without a screen object the bounds are used unchanged.
    if (!Screen)
        return R;
    const TRect Desktop = Screen->DesktopRect();
    TLimitRect Limit;
    Limit.SetLeft(Desktop.Left);
    Limit.SetTop(Desktop.Top);
    Limit.SetRight(Desktop.Right);
    Limit.SetBottom(Desktop.Bottom);
    Limit.SetMinWidthHeight(120);
    return Limit.Limit(R);
}

} // namespace

bool ShowImageEditor(TBitmap* Bitmap, TPicture* Picture, TPropSaveFile* PropSaveFile, bool Modal, bool Editable)
{
    // A given Bitmap takes precedence over Picture.
    const TGraphic* Source = Bitmap ? static_cast<const TGraphic*>(Bitmap) : Picture ? Picture->Graphic() : nullptr;
    if (!Source || Source->Empty())
        return false;
    TComponentRef<TvImageEditForm> F = new TvImageEditForm(GetDialogOwner());
    F->DlgPropSave->SetPropSaveFile(PropSaveFile);
    // Before any editor has been destroyed the bounds are all zero, and the form keeps its own
    // position.
    if (LastEditorBounds.Right >= 1 && LastEditorBounds.Bottom >= 1) {
        F->SetPosition(poDesigned);
        F->SetBoundsRect(OnDesktop(LastEditorBounds));
    }
    // The source is assigned before the form is shown, so the reload in FormShow displays it.
    F->OrigBmp->Assign(Source);
    // Ok and Cancel appear only for a modal, editable editor. Every other case shows Close alone.
    F->btOk->SetVisible(Modal && Editable);
    F->btCancel->SetVisible(F->btOk->Visible());
    F->btClose->SetVisible(!F->btOk->Visible());
    if (!Modal) {
        F->Show();
        // A non-modal editor stays open after this returns and frees itself on close.
        return false;
    }
    struct TFree {
        TComponentRef<TvImageEditForm>& Form;
        // Deletes the modal form on every return path after ShowModal.
        ~TFree() { delete Form.data(); }
    } Free {F};
    // Ok without any change leaves the picture as it was: writing it back would only lose quality.
    if (F->ShowModal() != mrOk || !F->Edited())
        return false;
    const TBitmap* Edited = F->Img->Picture()->Bitmap();
    // A bitmap takes the adjusted pixels directly. A picture's graphic goes through CopyBack so
    // that its alpha survives.
    if (Bitmap)
        Bitmap->Assign(Edited);
    else
        CopyBack(Edited, Picture->Graphic());
    return true;
}
