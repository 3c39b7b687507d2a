/*
 * Implements TvDBImage, a picture control on TvImageZoom that shows the picture of a bound field
 * and writes each change back to it at once. The data link calls DataChange, which reloads the
 * picture, sorts it into picture, empty or unreadable, and sets the background text or the
 * placeholder picture. Each editing command (cut, paste, load, resize, editor) runs through
 * EditCommand and StorePicture, which put the record into edit state and cancel that state again
 * if it was started there and the command fails or throws. A convert submenu rewrites the current
 * record or all records as JPG or BMP, posting each record it put into edit. The caption label and
 * a bar of four zoom buttons stand in the control's parent, so the parent, bounds, visible and
 * enabled changes are passed on to them, and Notification clears the references when they are
 * destroyed.
 */
#include "controls/vDBComponents_Image.h"

#include "base/VelmoCompGlobalCfg.h"
#include "base/vdlg.h"
#include "base/vstring.h"
#include "base/vtool.h"
#include "controls/vDBComponents.h"
#include "controls/vImageEdit.h"
#include "controls/vdbtool.h"
#include "platform/dbctrls/DBCtrls.h"
#include "platform/vcl/Application.h"
#include "platform/vcl/ComCtrls_ToolBar.h"
#include "platform/vcl/FormLoader.h"
#include "platform/vcl/ImgList.h"
#include "platform/vcl/Menus.h"

#include <algorithm>
#include <optional>

namespace {

// The menu's commands, by the tags of their items (the built-in ones are the picture control's).
enum : int {
    // The first four tags are looked up in the built-in menu; the bound buttons' tags 1 to 4 index
    // them in this order in BoundButtonClick.
    tagFit = 11, tagZoomIn = 12, tagZoomOut = 13, tagEditor = 22, tagJPG = 31, tagConvert = 40,
    tagCurrentToJPG = 41, tagAllToJPG = 42, tagCurrentToBMP = 43, tagAllToBMP = 44
};

} // namespace

TvDBImage::TvDBImage(TComponent* AOwner)
    : TvImageZoom(AOwner), FPictureIfEmpty(std::make_unique<TPicture>())
{
    // The default write format comes from the global configuration; StorePicture uses it when no
    // kind is known.
    SetSaveInJPG(VelmoCompConfig.vDBComponentsCfg.JPGAsDefault);
    FDataLink = std::make_unique<TFieldDataLink>();
    SetDataLinkControl(*FDataLink, this);
    // Also run when the record is posted: the control never writes anything then, each change is written at once.
    FDataLink->OnDataChange = [this](TObject*) { DataChange(); };
    FDataLink->OnUpdateData = [this](TObject*) { DataChange(); };
    FDataLink->OnActiveChange = [this](TObject*) { ActiveChange(); };
    // FreeNotification lets Notification clear FDBEditLabel when the label is destroyed, so later
    // calls skip it.
    FDBEditLabel = new TDBBoundLabel(this);
    FDBEditLabel->FreeNotification(this);
    FDBEditLabel->StoreVisible();
    FBoundButtons = new TBoundButtons(this);
    FBoundButtons->RefreshEvent = [this](TObject*) { UpdateBoundButtons(); };
    // The bound buttons must exist first, because BuildBoundToolBar hands them the bar through
    // SetButtonBar.
    BuildBoundToolBar();
    BuildConvertMenu();
    VelmoCompConfig.DoVelmoCompGeneralEventSimple(this, gevComponentCreated);
}

TvDBImage::~TvDBImage()
{
    // The refresh hook is cleared and the link dropped first, so a late refresh reaches no bar,
    // and DataChange and Notification return early on the null link.
    FBoundButtons->RefreshEvent = nullptr;
    FDataLink.reset();
    // The bar stands in the parent; it goes with the control.
    delete FBoundToolBar.data();
}

void TvDBImage::BuildBoundToolBar()
{
    FBoundToolBar = new TToolBar(this);
    FBoundToolBar->SetName(QStringLiteral("SubBoundToolBar"));
    FBoundToolBar->SetFlat(true);
    FBoundToolBar->SetTransparent(true);
    FBoundToolBar->FreeNotification(this);
    FBoundButtons->SetButtonBar(FBoundToolBar);
    // Tags 1 to 4 tie the buttons to the fit, zoom in, zoom out and editor commands; only the
    // first is a check button, whose down state mirrors ReduceToFit.
    for (int i = 0; i < 4; ++i) {
        auto* B = new TToolButton(this);
        B->SetTag(i + 1);
        B->SetStyle(i == 0 ? tbsCheck : tbsButton);
        B->OnClick = [this](TObject* Sender) { BoundButtonClick(Sender); };
        B->FreeNotification(this);
        B->SetParent(FBoundToolBar);
        FBtnArr.at(static_cast<size_t>(i)) = B;
    }
    // It stays hidden until UpdateBoundButtons, which needs a parent, decides visibility and
    // place.
    FBoundToolBar->SetVisible(false);
}

void TvDBImage::BuildConvertMenu()
{
    const TNotifyEvent Click = [this](TObject* Sender) { PopupMenuClick(Sender); };
    // The parent item gets no click handler; only its subitems act.
    TMenuItem* Convert = MakeMenuItem(BuiltInMenu(), LoadResString(TResText::PictureConvert), tagConvert, nullptr);
    const struct {
        int Tag;
        std::optional<TResText> Text; // none: a line
    } Items[] = {{tagCurrentToJPG, TResText::ConvertCurrentToJpg},
                 {tagAllToJPG, TResText::ConvertAllToJpg},
                 {0, std::nullopt},
                 {tagCurrentToBMP, TResText::ConvertCurrentToBmp},
                 {tagAllToBMP, TResText::ConvertAllToBmp}};
    // An entry with no text becomes a separator with tag 0 and no handler, so the click switch
    // ignores it.
    for (const auto& I : Items)
        Convert->Add(MakeMenuItem(BuiltInMenu(), I.Text ? LoadResString(*I.Text) : QStringLiteral("-"), I.Tag, Click));
    // The submenu goes in at position 3 of the built-in items; a separator is added at the end.
    BuiltInMenu()->Items()->Insert(3, Convert);
    BuiltInMenu()->Items()->Add(MakeMenuItem(BuiltInMenu(), QStringLiteral("-"), 0, nullptr));
}

void TvDBImage::Loaded()
{
    TvImageZoom::Loaded();
    // Run again after the base Loaded, so the link, picture and field visibility follow the data
    // source read from the stream.
    SetDataSource(DataSource());
    if (FDBEditLabel)
        FDBEditLabel->StoreVisible();
    // Without styled drawing the bar is made opaque.
    if (!StyleServicesEnabled())
        FBoundButtons->SetTransparent(false);
    UpdateBoundButtons();
    VelmoCompConfig.DoVelmoCompGeneralEventSimple(this, gevComponentLoaded);
}

void TvDBImage::SetDataField(const QString& Value)
{
    FDataLink->SetFieldName(Value);
    DataChange();
    // The component may be renamed from the prefix and the new field name.
    RenameByDefaultPrefix(this, FDefaultPrefix, Value);
}

void TvDBImage::SetDataSource(TDataSource* Value)
{
    // While loading, a link whose source is fixed keeps it; DataChange still runs so the picture
    // matches.
    const bool Fixed = (ComponentState() & csLoading) && FDataLink->DataSourceFixed();
    if (!Fixed)
        FDataLink->SetDataSource(Value);
    DataChange();
    // FreeNotification makes Notification detach the link when the source is destroyed.
    if (Value)
        Value->FreeNotification(this);
    // Visibility from the field is applied only at run time outside loading.
    if (!(ComponentState() & (csLoading | csDesigning)))
        SetVisibilityFromField(this, Value, DataField());
}

void TvDBImage::SetDefaultPrefix(const QString& Value)
{
    FDefaultPrefix = Value;
    RenameByDefaultPrefix(this, FDefaultPrefix, DataField());
}

void TvDBImage::SetPictureIfEmpty(const TPicture* Value)
{
    FPictureIfEmpty->Assign(Value);
    // Reloaded so an empty record shows the new placeholder at once.
    DataChange();
}

void TvDBImage::SetShowConvertMenu(bool Value)
{
    if (Value == FShowConvertMenu)
        return;
    FShowConvertMenu = Value;
    if (TMenuItem* Item = FindPopupItem(tagConvert))
        Item->SetVisible(Value);
}

void TvDBImage::Notification(TComponent* AComponent, TOperation Operation)
{
    TvImageZoom::Notification(AComponent, Operation);
    // Only removals of a real component matter here.
    if (Operation != opRemove || !AComponent)
        return;
    if (FDataLink && AComponent == FDataLink->DataSource())
        FDataLink->SetDataSource(nullptr);
    if (AComponent == FDBEditLabel)
        FDBEditLabel = nullptr;
    if (AComponent == FBoundToolBar)
        FBoundToolBar = nullptr;
    // Taken by reference so the slot itself is cleared; UpdateBoundButtons then does nothing while
    // any slot is empty.
    for (TToolButton*& B : FBtnArr)
        if (AComponent == B)
            B = nullptr;
}

void TvDBImage::SetParent(TWinControl* AParent)
{
    TvImageZoom::SetParent(AParent);
    if (FDBEditLabel) {
        // The label lives in the same parent and is repositioned against the control's new place.
        FDBEditLabel->SetParent(AParent);
        FDBEditLabel->UpdatePosition(false);
    }
    if (FBoundToolBar)
        FBoundToolBar->SetParent(AParent);
    UpdateBoundButtons();
}

void TvDBImage::SetBounds(int ALeft, int ATop, int AWidth, int AHeight)
{
    TvImageZoom::SetBounds(ALeft, ATop, AWidth, AHeight);
    if (FDBEditLabel)
        FDBEditLabel->UpdatePosition(false);
    UpdateBoundButtons();
}

void TvDBImage::EnabledChanged()
{
    TvImageZoom::EnabledChanged();
    if (FDBEditLabel)
        FDBEditLabel->SetEnabled(Enabled());
    // UpdateBoundButtons sets the same buttons again and also disables them while the zoom is
    // locked to the original.
    for (TToolButton* B : FBtnArr)
        if (B)
            B->SetEnabled(Enabled());
}

void TvDBImage::VisibleChanged()
{
    TvImageZoom::VisibleChanged();
    if (FDBEditLabel)
        FDBEditLabel->ChangeVisible(Visible());
    UpdateBoundButtons();
}

// ---- the picture of the record

void TvDBImage::DataChange()
{
    // A null link means the control is being destroyed.
    if (!FDataLink)
        return;
    if (FDBEditLabel)
        FDBEditLabel->SetField(DataSource(), DataField());
    // Cleared first, so a record whose field cannot be read never shows the previous record's
    // picture.
    Picture()->Assign(nullptr);
    ImgGraphicType = gtNone;
    if (const TField* F = FDataLink->Field()) {
        // The loader's kind decides the case: a picture kind, gtNone for an empty field, anything
        // else is treated as unreadable.
        ImgGraphicType = LoadPictureFromField(F, Picture());
        if (IsPictureType(ImgGraphicType)) {
            SetBackgroundText(QString());
            SetLockOriginalZoom(false);
        } else if (ImgGraphicType == gtNone) {
            // The placeholder is used only when it holds a graphic wider than zero; locking the
            // original zoom also disables the bound buttons.
            if (FPictureIfEmpty->Graphic() && FPictureIfEmpty->Width() > 0) {
                SetBackgroundText(QString());
                Picture()->Assign(FPictureIfEmpty.get());
                SetLockOriginalZoom(true);
            } else {
                SetBackgroundText(LoadResString(TResText::PictureEmpty));
            }
        } else {
            // What the field holds stays there untouched until the user replaces it.
            SetBackgroundText(LoadResString(TResText::PictureCorrupted));
        }
    }
    UpdateBoundButtons();
}

void TvDBImage::ActiveChange()
{
    DataChange();
    if (!(ComponentState() & (csLoading | csDesigning)))
        SetVisibilityFromField(this, DataSource(), DataField());
}

bool TvDBImage::CanModify()
{
    const TField* F = FDataLink->Field();
    // The control, the field and the link must all allow changes; then the dataset must be editing
    // already or allow AutoEdit.
    if (!TvImageZoom::CanModify() || !F || F->ReadOnly() || !FDataLink->CanModify())
        return false;
    TDataSource* DS = DataSource();
    return IsDataSetEditing(DS) || (DS && DS->AutoEdit());
}

bool TvDBImage::StartEdit()
{
    if (!CanModify())
        return false;
    try {
        // An exception from Edit is turned into false, so commands simply do nothing.
        return FDataLink->Edit();
    } catch (const std::exception&) {
        return false;
    }
}

bool TvDBImage::EditCommand(const std::function<bool()>& Command)
{
    // Remembered so only an edit state that this call started is cancelled on failure.
    const bool WasEditing = IsDataSetEditing(DataSource());
    if (!StartEdit())
        return false;
    bool Done = false;
    try {
        Done = Command();
    } catch (...) {
        if (!WasEditing && IsDataSetEditing(DataSource()))
            FDataLink->DataSet()->Cancel();
        // The exception goes on to the caller after the cancel.
        throw;
    }
    // A command that returns false without throwing also undoes the edit state it caused.
    if (!Done && !WasEditing && IsDataSetEditing(DataSource()))
        FDataLink->DataSet()->Cancel();
    return Done;
}

void TvDBImage::ReduceToMaxImageSize()
{
    const int W = Picture()->Width(), H = Picture()->Height();
    const int Larger = std::max(W, H);
    if (FMaxImageSize <= 0 || Larger <= FMaxImageSize)
        return;
    // One resampling to a size within the limit on both sides, each side at least one pixel.
    const int NW = std::max(1, static_cast<int>(qint64(W) * FMaxImageSize / Larger));
    const int NH = std::max(1, static_cast<int>(qint64(H) * FMaxImageSize / Larger));
    TBitmap Src;
    PictureToBitmap(&Src, Picture());
    TBitmap Dest;
    Dest.SetSize(NW, NH);
    StretchBitmapBilinear(&Src, &Dest);
    Picture()->Assign(&Dest);
}

bool TvDBImage::StorePicture(TvGraphicType GraphicType)
{
    if (!StartEdit())
        return false;
    // With no known kind the configured default decides between JPG and BMP.
    if (GraphicType == gtNone)
        GraphicType = SaveInJPG() ? gtJPG : gtBMP;
    // The kinds that cannot be written here are written as bitmaps, and the control says so.
    if (GraphicType != gtJPG && GraphicType != gtPNG)
        GraphicType = gtBMP;
    // The picture is reduced before writing, so the field and the screen hold the same, smaller
    // picture.
    ReduceToMaxImageSize();
    ImgGraphicType = GraphicType;
    if (!SavePictureToField(FDataLink->Field(), Picture(), GraphicType)) {
        // The field keeps what it had; the control shows that again instead of a picture it does not hold.
        DataChange();
        return false;
    }
    return true;
}

// ---- commands

bool TvDBImage::CutImageToClipboard()
{
    return EditCommand([this] {
        // The field is cleared only after the base cut succeeds.
        if (!TvImageZoom::CutImageToClipboard())
            return false;
        FDataLink->Field()->Clear();
        return true;
    });
}

bool TvDBImage::PasteImageFromClipboard()
{
    // The kind in ImgGraphicType after the paste is passed on; StorePicture maps unknown or
    // unwritable kinds.
    return EditCommand([this] { return TvImageZoom::PasteImageFromClipboard() && StorePicture(ImgGraphicType); });
}

bool TvDBImage::LoadFromFile(const QString& FileName)
{
    // FileName is captured by reference; EditCommand runs the lambda before this call returns.
    return EditCommand([this, &FileName] { return TvImageZoom::LoadFromFile(FileName) && StorePicture(ImgGraphicType); });
}

bool TvDBImage::ResizePic(double ratio)
{
    return EditCommand([this, ratio] { return TvImageZoom::ResizePic(ratio) && StorePicture(ImgGraphicType); });
}

bool TvDBImage::ShowEditorWindow()
{
    if (ShowEditor() == ieNone)
        return false;
    // Every editor mode except ieShowNoModal opens the editor modally.
    const bool Modal = ShowEditor() != ieShowNoModal;
    // Asked here, the record is put into edit state only once there is a change to write.
    const bool Editable = ShowEditor() == ieEditModal && CanModify();
    // The editor works on a copy: putting the record into edit state shows the field's picture again, over
    // whatever the control's own picture held.
    TPicture Edited;
    Edited.Assign(Picture());
    // Taken before the editor opens, so the result is written in the kind of the picture that was
    // shown.
    const TvGraphicType Kind = ImgGraphicType;
    // A cancelled editor or an editor opened only for viewing writes nothing.
    if (!ShowImageEditor(nullptr, &Edited, nullptr, Modal, Editable) || !Editable)
        return false;
    return EditCommand([this, &Edited, Kind] {
        Picture()->Assign(&Edited);
        return StorePicture(Kind);
    });
}

// ---- menu

void TvDBImage::PopupMenuPopup(TObject* Sender)
{
    TvImageZoom::PopupMenuPopup(Sender);
    if (TMenuItem* Item = FindPopupItem(tagConvert))
        Item->SetVisible(FShowConvertMenu);
}

void TvDBImage::PopupMenuClick(TObject* Sender)
{
    // The base handles its own tags first; this switch adds the JPG and convert commands.
    TvImageZoom::PopupMenuClick(Sender);
    auto* Item = dynamic_cast<TMenuItem*>(Sender);
    if (!Item)
        return;
    switch (Item->Tag()) {
    case tagJPG:
        // Rewriting in the default format only happens when the record holds a readable picture.
        if (IsPictureType(ImgGraphicType))
            EditCommand([this] { return StorePicture(SaveInJPG() ? gtJPG : gtBMP); });
        break;
    case tagCurrentToJPG: ConvertPictures(false, gtJPG); break;
    case tagAllToJPG: ConvertPictures(true, gtJPG); break;
    case tagCurrentToBMP: ConvertPictures(false, gtBMP); break;
    case tagAllToBMP: ConvertPictures(true, gtBMP); break;
    default: break;
    }
}

// ---- converting

bool TvDBImage::ConvertRecord(TvGraphicType Target)
{
    // No picture, an unreadable one, or one already in the target kind counts as done, so a run
    // over all records goes on.
    if (!IsPictureType(ImgGraphicType) || ImgGraphicType == Target)
        return true;
    TDataSet* DS = FDataLink->DataSet();
    // Only an edit state started here is posted or cancelled here.
    const bool StartedHere = !IsDataSetEditing(DataSource());
    if (StartedHere)
        DS->Edit();
    if (!StorePicture(Target)) {
        if (StartedHere && IsDataSetEditing(DataSource()))
            DS->Cancel();
        return false;
    }
    if (StartedHere) {
        try {
            DS->Post();
        } catch (...) {
            // A record that cannot be posted is given back as it was, and the conversion stops.
            DS->Cancel();
            throw;
        }
    }
    return true;
}

void TvDBImage::ConvertPictures(bool AllRecords, TvGraphicType Target)
{
    const TvDlgTopic Topic(QStringLiteral("Convert pictures"));
    const TField* F = FDataLink->Field();
    // Checked before anything changes: a missing or read-only field or a link that cannot modify
    // stops with an error message.
    if (!F || F->ReadOnly() || FDataLink->ReadOnly() || !FDataLink->CanModify()) {
        ShowError(LoadResString(TResText::CannotEditRecord));
        return;
    }
    // A second command while the all-records loop pumps messages returns at once.
    if (FConverting)
        return;
    FConverting = true;
    TComponentRef<TvDBImage> Self(this);
    // The hourglass cursor is put back when Cursor leaves scope.
    TCursorRestorer Cursor(SetHourGlass());
    // The status window and the flag go whatever happens, also when the control went with its form meanwhile.
    struct TEnd {
        TComponentRef<TvDBImage>& Self;
        ~TEnd()
        {
            ShowStatus(QString());
            if (Self)
                Self->FConverting = false;
        }
    } End {Self};
    // Errors are shown in a dialog and not passed on; TEnd still runs.
    try {
        if (!AllRecords)
            ConvertRecord(Target);
        else if (AskYesNoTitled(LoadResString(TResText::ConvertChangesAllRecords), LoadResString(TResText::Continue))
                 == mrYes)
            ConvertAllRecords(Target);
    } catch (const std::exception& E) {
        ShowExceptionDlg(QString(), E);
    }
}

void TvDBImage::ConvertAllRecords(TvGraphicType Target)
{
    TDataSet* DS = FDataLink->DataSet();
    TComponentRef<TvDBImage> Self(this);
    TComponentRef<TDataSet> Data(DS);
    // The start record is remembered so the dataset can go back to it.
    const TBookmark Start = DS->GetBookmark();
    DS->First();
    Aborted = false;
    // At least 1, so the percentage never divides by zero; with 200 records and 50 done the bar
    // shows 25.
    const int N = std::max(1, DS->RecordCount());
    int Done = 0;
    // The loop ends at the end of the data, on abort, or once the control or the dataset has been
    // destroyed.
    while (Self && Data && !DS->Eof() && !Aborted) {
        ShowStatusProgress(LoadResString(TResText::Converting), this, static_cast<int>(Round(Done * 100.0 / N)),
                           [Self](TObject*) {
                               if (Self)
                                   Self->Aborted = true;
                           });
        // Each record's picture is read here, whether or not the dataset tells its controls about the move.
        DataChange();
        // A failed record stops the run; an exception from posting goes up to ConvertPictures.
        if (!ConvertRecord(Target))
            break;
        ++Done;
        DS->Next();
        // Pumping messages lets the cancel button and repaints work, and may destroy the control
        // or dataset, hence the checks above.
        Application->ProcessMessages();
    }
    // Goes back only if both still exist and the start record is still valid.
    if (Self && Data && DS->BookmarkValid(Start))
        DS->GotoBookmark(Start);
}

// ---- the bar of zoom buttons

void TvDBImage::UpdateBoundButtons()
{
    // Nothing is done until the bar has a parent and all four buttons exist.
    if (!FBoundToolBar || !FBoundToolBar->Parent() || std::any_of(FBtnArr.begin(), FBtnArr.end(), [](auto* B) { return !B; }))
        return;
    const TBoundButtons* BB = FBoundButtons;
    // Relies on the side positions following bpLeftTop in the enumeration; those give a vertical
    // bar.
    const bool Vertical = BB->Position() >= bpLeftTop;
    FBoundToolBar->SetVisible(BB->Visible() && Visible());
    FBoundToolBar->SetTransparent(BB->Transparent());
    FBoundToolBar->SetFlat(BB->Flat());
    FBoundToolBar->SetImages(BB->Images());
    FBoundToolBar->SetShowHint(ShowHint());
    // Captions are shown when glyphs are turned off.
    FBoundToolBar->SetShowCaptions(!BB->ShowGlyphs());
    FBoundToolBar->SetVertical(Vertical);
    FBoundToolBar->SetButtonWidth(BB->Size());
    FBoundToolBar->SetButtonHeight(BB->Size());
    const TResText Hints[] = {TResText::ZoomToWindow, TResText::ZoomIn, TResText::ZoomOut,
                              TResText::PictureEditInWindow};
    for (int i = 0; i < 4; ++i) {
        TToolButton* B = FBtnArr.at(static_cast<size_t>(i));
        // Each button takes the matching token of the semicolon-separated Captions, counting from
        // 1.
        B->SetCaption(GetToken(BB->Captions(), QStringLiteral(";"), i + 1, false));
        B->SetImageIndex(i);
        B->SetHint(LoadResString(Hints[i]));
        // Buttons are disabled while the zoom is locked to the original, as it is for the
        // placeholder.
        B->SetEnabled(!LockOriginalZoom() && Enabled());
    }
    FBtnArr[3]->SetVisible(ShowEditor() != ieNone);
    FBtnArr[0]->SetDown(ReduceToFit());
    int Count = 0;
    for (TToolButton* B : FBtnArr)
        Count += B->Visible();
    const int S = BB->Size();
    // Example: size 24 with three visible buttons gives a horizontal bar 73 x 25, or a vertical
    // one 25 x 73.
    const int W = Vertical ? S + 1 : Count * S + 1;
    const int H = Vertical ? Count * S + 1 : S + 1;
    int X = Left(), Y = Top();
    switch (BB->Position()) {
    // Top and bottom positions put the bar above or below the control; left and right positions
    // put it beside the control.
    case bpTopLeft: Y = Top() - H; break;
    case bpTopRight: X = Left() + Width() - W; Y = Top() - H; break;
    case bpBottomLeft: Y = Top() + Height(); break;
    case bpBottomRight: X = Left() + Width() - W; Y = Top() + Height(); break;
    case bpLeftTop: X = Left() - W; break;
    case bpLeftBottom: X = Left() - W; Y = Top() + Height() - H; break;
    case bpRightTop: X = Left() + Width(); break;
    case bpRightBottom: X = Left() + Width(); Y = Top() + Height() - H; break;
    }
    FBoundToolBar->SetAutoSize(false);
    // A hidden bar is parked as a small box at the control's corner.
    if (BB->Visible())
        FBoundToolBar->SetBounds(X + 1, Y + 1, W, H);
    else
        FBoundToolBar->SetBounds(Left() + 1, Top() + 1, 10, 10);
    FBoundToolBar->BringToFront();
}

void TvDBImage::DoChangeZoom()
{
    // Keeps the check button in step with zoom changes made elsewhere.
    if (FBtnArr[0])
        FBtnArr[0]->SetDown(ReduceToFit());
    TvImageZoom::DoChangeZoom();
}

void TvDBImage::BoundButtonClick(TObject* Sender)
{
    const auto* B = dynamic_cast<TToolButton*>(Sender);
    if (!B)
        return;
    const int Tags[] = {tagFit, tagZoomIn, tagZoomOut, tagEditor};
    // Tags outside 1 to 4 are ignored; a command runs only if its menu item exists.
    if (B->Tag() >= 1 && B->Tag() <= 4)
        if (TMenuItem* Item = FindPopupItem(Tags[B->Tag() - 1]))
            PopupMenuClick(Item);
}

void RegisterDBImageClasses()
{
    RegisterComponentClass<TvDBImage>(QStringLiteral("TvDBImage"));
}
