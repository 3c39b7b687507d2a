// The picture control's built-in menu and the commands behind it: clipboard, files, resolution and the editor.
#include "controls/vImageZoom.h"

#include "base/vdlg.h"
#include "base/vstring.h"
#include "base/vtool.h"
#include "controls/vImageEdit.h"
#include "platform/vcl/Jpeg.h"
#include "platform/vcl/Menus.h"
#include "platform/vcl/PngImage.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

#include <optional>

namespace {

// The menu's commands, by the tags of their items.
enum : int {
    // Commands have tags of 1 and up; the separator lines carry tag 0.
    tagCut = 1, tagCopy = 2, tagPaste = 3, tagLoad = 4, tagSave = 5, tagFit = 11, tagZoomIn = 12,
    tagZoomOut = 13, tagResolution = 21, tagEditor = 22, tagJPG = 31, tagInfo = 32
};

// The picture as this program's own clipboard format: the graphic's file bytes, beside the plain bitmap.
const QString PictureMimeType = QStringLiteral("application/x-norvane-picture");

// A resized picture larger than this is refused: it would take gigabytes.
constexpr qint64 MaxResizedPixels = 100'000'000;

// Gives the short name shown in the info line, and "Other" for any kind not listed.
QString GraphicTypeName(TvGraphicType T)
{
    switch (T) {
    case gtBMP: return QStringLiteral("BMP");
    case gtJPG: return QStringLiteral("JPG");
    case gtPNG: return QStringLiteral("PNG");
    case gtEMF: return QStringLiteral("EMF");
    default: return QStringLiteral("Other");
    }
}

} // namespace

// Builds the menu once, in the order of the table below. Each entry with text becomes a command
// item and each entry without text becomes a "-" separator. All items share the single click
// handler, which tells them apart by their tags.
void TvImageZoom::BuildPopupMenu()
{
    FPopupMenu = new TPopupMenu(this);
    FPopupMenu->SetName(Name() + QStringLiteral("_ImagePopup"));
    FPopupMenu->OnPopup = [this](TObject* Sender) { PopupMenuPopup(Sender); };
    const TNotifyEvent Click = [this](TObject* Sender) { PopupMenuClick(Sender); };
    const struct {
        int Tag;
        std::optional<TResText> Text; // none: a line
    } Items[] = {
        {tagInfo, TResText::PictureEmpty},
        {tagResolution, TResText::PictureChangeResolution},
        {tagEditor, TResText::PictureEditInWindow},
        {0, std::nullopt},
        {tagFit, TResText::ZoomToWindow},
        {tagZoomIn, TResText::ZoomIn},
        {tagZoomOut, TResText::ZoomOut},
        {0, std::nullopt},
        {tagJPG, TResText::PictureStoreAsJpg},
        {tagCut, TResText::MenuCut},
        {tagCopy, TResText::MenuCopy},
        {tagPaste, TResText::MenuPaste},
        {0, std::nullopt},
        {tagSave, TResText::MenuSaveToFile},
        {tagLoad, TResText::MenuLoadFromFile},
    };
    for (const auto& I : Items) {
        // Separators get the "-" caption and tag 0, so a search for tag 0 would find the first
        // separator.
        TMenuItem* Item = MakeMenuItem(FPopupMenu, I.Text ? LoadResString(*I.Text) : QStringLiteral("-"), I.Tag, Click);
        FPopupMenu->Items()->Add(Item);
    }
    // AutoCheck makes a click flip the check mark, and PopupMenuClick then copies the new state
    // into FSaveInJPG.
    FindPopupItem(tagJPG)->SetAutoCheck(true);
    FindPopupItem(tagJPG)->SetVisible(JPEGSupported);
}

// Searches only the menu's top-level items, front to back, and returns the first item with the
// tag, or null if there is none. The callers here only ask for tags that BuildPopupMenu added.
TMenuItem* TvImageZoom::FindPopupItem(int Tag)
{
    TMenuItem* Root = FPopupMenu->Items();
    for (int i = 0; i < Root->Count(); ++i)
        if (Root->Items(i)->Tag() == Tag)
            return Root->Items(i);
    return nullptr;
}

void TvImageZoom::PopupMenuPopup(TObject*)
{
    // The info line first: it settles the kind of a picture set by code.
    FindPopupItem(tagInfo)->SetCaption(PictureInfo());
    // Both conditions are computed once here and reused for every item below.
    const bool Known = PictureKnown();
    const bool Modify = CanModify();
    FindPopupItem(tagResolution)->SetEnabled(Modify && Known);
    FindPopupItem(tagEditor)->SetEnabled(Known);
    FindPopupItem(tagEditor)->SetVisible(FShowEditor != ieNone);
    // The check shows ReduceToFit alone, while a click on the item toggles ReduceToFit and
    // EnlargeToFit together.
    FindPopupItem(tagFit)->SetChecked(FReduceToFit);
    FindPopupItem(tagZoomIn)->SetEnabled(Known);
    FindPopupItem(tagZoomOut)->SetEnabled(Known);
    FindPopupItem(tagCut)->SetEnabled(Modify && Known);
    FindPopupItem(tagCopy)->SetEnabled(Known);
    FindPopupItem(tagPaste)->SetEnabled(Modify);
    FindPopupItem(tagSave)->SetEnabled(Known);
    FindPopupItem(tagLoad)->SetEnabled(Modify);
    // The JPG check is taken from FSaveInJPG only on the first opening. After that the item's own
    // check and FSaveInJPG are kept equal by the click handler.
    if (FirstOpenMenu) {
        FirstOpenMenu = false;
        FindPopupItem(tagJPG)->SetChecked(FSaveInJPG);
    }
}

void TvImageZoom::PopupMenuClick(TObject* Sender)
{
    auto* Item = dynamic_cast<TMenuItem*>(Sender);
    if (!Item)
        return;
    switch (Item->Tag()) {
    case tagResolution: ResizePic(0); break;
    case tagEditor: ShowEditorWindow(); break;
    case tagFit: SetAutoFit(!AutoFit()); break;
    // Zooms by 25 percent around the centre and turns fitting off, leaving the zoom as set by
    // hand.
    case tagZoomIn:
        ZoomIn(25, true);
        SetAutoFit(false);
        break;
    case tagZoomOut:
        ZoomOut(25, true);
        SetAutoFit(false);
        break;
    case tagJPG: FSaveInJPG = Item->Checked(); break;
    case tagCut: CutImageToClipboard(); break;
    case tagCopy: CopyImageToClipboard(); break;
    case tagPaste: PasteImageFromClipboard(); break;
    case tagSave: SaveAsFile(QString()); break;
    case tagLoad: LoadFromFile(QString()); break;
    default: break;
    }
}

// The kind of a picture set by code is worked out lazily here from the class of its graphic. JPEG
// and PNG are told apart, and any other non-empty graphic counts as BMP. For example, a 640 x 480
// JPEG at an internal zoom of 149.6 reads "JPG: 640 x 480; <zoom label>: 150%".
QString TvImageZoom::PictureInfo()
{
    if (ImgGraphicType == gtNone && FPicture->Graphic() && !FPicture->Graphic()->Empty()) {
        const TGraphic* G = FPicture->Graphic();
        ImgGraphicType = dynamic_cast<const TJPEGImage*>(G) ? gtJPG
                       : dynamic_cast<const TPngImage*>(G) ? gtPNG
                                                           : gtBMP;
    }
    if (ImgGraphicType == gtNone)
        return LoadResString(TResText::PictureEmpty);
    if (ImgGraphicType == gtError)
        return LoadResString(TResText::PictureCorrupted);
    return GraphicTypeName(ImgGraphicType) + QStringLiteral(": ")
         + QStringLiteral("%1 x %2; %3: %4%")
               .arg(FPicture->Width())
               .arg(FPicture->Height())
               .arg(LoadResString(TResText::Zoom))
               .arg(Round(FInternalZoom));
}

// ---- clipboard

bool TvImageZoom::CutImageToClipboard()
{
    // Cutting is a copy followed by clearing the picture, and the kind is reset to gtNone.
    if (!CanModify())
        return false;
    CopyImageToClipboard();
    FPicture->Assign(nullptr);
    ImgGraphicType = gtNone;
    return true;
}

bool TvImageZoom::CopyImageToClipboard()
{
    try {
        const TGraphic* G = FPicture->Graphic();
        if (!G || G->Empty())
            return false;
        // The clipboard data carries both a plain image, for any application, and the graphic's
        // own file bytes under the private format.
        auto Mime = std::make_unique<QMimeData>();
        Mime->setImageData(G->ToImage());
        Mime->setData(PictureMimeType, G->SaveToBytes());
        // The clipboard takes ownership of the mime data, so the smart pointer gives it up.
        QGuiApplication::clipboard()->setMimeData(Mime.release());
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

bool TvImageZoom::PasteImageFromClipboard()
{
    if (!CanModify())
        return false;
    const QMimeData* Mime = QGuiApplication::clipboard()->mimeData();
    if (!Mime)
        return false;
    // Plain image data is tried first and goes into the picture's bitmap. Because a copy from this
    // control also puts a plain image on the clipboard, pasting that copy takes this path.
    if (Mime->hasImage()) {
        const QImage Image = qvariant_cast<QImage>(Mime->imageData());
        if (Image.isNull())
            return false;
        FPicture->Bitmap()->SetImage(Image);
        return true;
    }
    // The private format is loaded into the graphic the picture already holds, so this path needs
    // a current graphic.
    if (Mime->hasFormat(PictureMimeType) && FPicture->Graphic()) {
        try {
            FPicture->Graphic()->LoadFromBytes(Mime->data(PictureMimeType));
            return true;
        } catch (const std::exception&) {
            return false;
        }
    }
    return false;
}

// ---- files

bool TvImageZoom::SaveAsFile(const QString& FileName)
{
    TCursorRestorer Cursor(SetHourGlass());
    // A picture of unknown kind is saved as JPG or BMP, depending on the JPG menu option.
    if (ImgGraphicType == gtNone)
        ImgGraphicType = FSaveInJPG ? gtJPG : gtBMP;
    TvGraphicType Result = gtNone;
    try {
        Result = FileName.isEmpty() ? SavePictureDlg(FPicture.get(), QString(), ImgGraphicType)
                                    : SavePictureToFile(FPicture.get(), FileName, GraphicTypeFromFileName(FileName));
    } catch (const std::exception& E) {
        const TvDlgTopic Topic(QStringLiteral("Save picture"));
        ShowExceptionDlg(QString(), E);
        return false;
    }
    // Any result below gtBMP counts as cancelled or failed, and the picture's kind is left as set
    // above.
    if (Result < gtBMP)
        return false;
    ImgGraphicType = Result;
    // On success the name is taken from the picture routines' shared record of the last file,
    // which covers a name chosen in the dialog.
    LastFileName = VelmoCompConfig.vDBToolCfg.vpictool_LastFileName;
    return true;
}

bool TvImageZoom::LoadFromFile(const QString& FileName)
{
    if (!CanModify())
        return false;
    TCursorRestorer Cursor(SetHourGlass());
    // The dialog is offered the current kind, or JPG or BMP by the same rule as saving when no
    // kind is known yet.
    const TvGraphicType Wanted = ImgGraphicType != gtNone ? ImgGraphicType : FSaveInJPG ? gtJPG : gtBMP;
    const TvGraphicType Result = FileName.isEmpty() ? LoadPictureDlg(FPicture.get(), QString(), Wanted)
                                                    : LoadPictureFromFile(FPicture.get(), FileName, true);
    if (Result < gtBMP)
        return false;
    ImgGraphicType = Result;
    LastFileName = VelmoCompConfig.vDBToolCfg.vpictool_LastFileName;
    Update();
    return true;
}

// ---- resolution and editor

bool TvImageZoom::ResizePic(double ratio)
{
    if (!CanModify())
        return false;
    // A ratio of 0 asks the user for a percentage, starting from 50.
    if (ratio == 0) {
        int Asked = 50;
        if (!InputInteger(LoadResString(TResText::Input), LoadResString(TResText::PictureRequestedSize), Asked))
            return false;
        ratio = Asked;
    }
    // Only ratios from 1 to 500 percent are accepted, and only for a picture with a real size.
    if (ratio < 1 || ratio > 500 || FPicture->Width() <= 0 || FPicture->Height() <= 0)
        return false;
    // The sizes are truncated, so 640 x 480 at 50 percent gives 320 x 240. They are held in 64
    // bits so that their product cannot overflow before the check below.
    const qint64 NewWidth = Trunc(FPicture->Width() * ratio / 100);
    const qint64 NewHeight = Trunc(FPicture->Height() * ratio / 100);
    // A 3 x 3 picture at 10 percent gives 0 x 0 and is refused. A 20000 x 20000 picture at 500
    // percent gives 10^10 pixels, which is over the limit.
    if (NewWidth < 1 || NewHeight < 1 || NewWidth * NewHeight > MaxResizedPixels) {
        const TvDlgTopic Topic(QStringLiteral("Change resolution"));
        ShowError(QStringLiteral("The picture cannot be resized to %1 x %2 pixels.").arg(NewWidth).arg(NewHeight));
        return false;
    }
    TCursorRestorer Cursor(SetHourGlass());
    TBitmap B;
    PictureToBitmap(&B, FPicture.get());
    ResizeBitmap(&B, static_cast<int>(NewWidth), static_cast<int>(NewHeight), true);
    FPicture->Assign(&B);
    return true;
}

bool TvImageZoom::ShowEditorWindow()
{
    if (FShowEditor == ieNone)
        return false;
    // Every mode except ieShowNoModal opens the editor modally. Only ieEditModal allows editing,
    // and only while the control can be modified.
    const bool Modal = FShowEditor != ieShowNoModal;
    const bool Editable = FShowEditor == ieEditModal && CanModify();
    if (!ShowImageEditor(nullptr, FPicture.get(), nullptr, Modal, Editable))
        return false;
    // After the editor reports success, the zoom is recomputed for the possibly changed picture.
    PictureChanged();
    return true;
}
