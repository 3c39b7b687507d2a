/*
 * A data-aware edit with a bound caption label, an image button inside each end of its frame, and
 * a background colour that follows the dataset's state. A second data link calls UpdateState on
 * active and editing changes; this rebinds the label, chooses the colour and applies the field's
 * visibility. Each TvDBEditButton owns a TGlyph control parented to the edit, which paints the
 * image for its state and forwards clicks. A click either calls the edit's OnLeftButtonClick or
 * OnRightButtonClick, or opens the edit's text through the shell as a web address, mail address or
 * file. The image list sizes both buttons and the text margins.
 */
#include "controls/vDBComponents_Edit.h"

#include "base/VelmoCompGlobalCfg.h"
#include "base/vstring.h"
#include "base/vtool.h"
#include "platform/shell/ShellService.h"
#include "platform/vcl/FormLoader.h"
#include "platform/vcl/ImgList.h"
#include "platform/vcl/Menus.h"

#include <QFileInfo>
#include <QFontMetrics>
#include <QHelpEvent>
#include <QLineEdit>
#include <QStyle>
#include <QToolTip>
#include <QUrl>

// ---- TvDBEditButton ------------------------------------------------------------------------------------------------

TvDBEditButton::TvDBEditButton(TvDBEdit* EditControl, TButtonPosition APosition)
    : FEditControl(EditControl), FPosition(APosition)
{
    FGlyph = std::make_unique<TGlyph>(this);
}

TvDBEditButton::~TvDBEditButton()
{
    // Taken out of the edit before the owning pointer frees it.
    FGlyph->SetParent(nullptr);
}

bool TvDBEditButton::Enabled() const
{
    return FGlyph->Enabled();
}

void TvDBEditButton::SetEnabled(bool Value)
{
    if (Value == Enabled())
        return;
    FGlyph->SetEnabled(Value);
    FGlyph->Invalidate();
}

bool TvDBEditButton::Visible() const
{
    return FGlyph->Visible();
}

void TvDBEditButton::SetVisible(bool Value)
{
    if (Value == Visible())
        return;
    FGlyph->SetVisible(Value);
    // Showing or hiding a button changes how much room the text leaves at that end.
    FEditControl->UpdateEditMargins();
}

QString TvDBEditButton::Hint() const
{
    return FGlyph->Hint();
}

void TvDBEditButton::SetHint(const QString& Value)
{
    // An empty hint also switches the hint off.
    FGlyph->SetShowHint(!Value.isEmpty());
    FGlyph->SetHint(Value);
}

TvDBEditButton::TButtonState TvDBEditButton::State() const
{
    return FGlyph->State();
}

namespace {

// Repaints only when the changed index is the one the button shows now; a new hot image set while
// the mouse is elsewhere is only stored.
void SetIndex(int& Field, int Value, bool Shown, TvDBEditButton::TGlyph* Glyph)
{
    if (Field == Value)
        return;
    Field = Value;
    if (Shown)
        Glyph->Invalidate();
}

} // namespace

void TvDBEditButton::SetImageIndex(int Value)
{
    SetIndex(FImageIndex, Value, State() == bsNormal, FGlyph.get());
}

void TvDBEditButton::SetHotImageIndex(int Value)
{
    SetIndex(FHotImageIndex, Value, State() == bsHot, FGlyph.get());
}

void TvDBEditButton::SetPressedImageIndex(int Value)
{
    SetIndex(FPressedImageIndex, Value, State() == bsPushed, FGlyph.get());
}

void TvDBEditButton::SetDisabledImageIndex(int Value)
{
    SetIndex(FDisabledImageIndex, Value, !Enabled(), FGlyph.get());
}

// An index of -1 means none, and the normal image stands in for it: a disabled button without a
// disabled image shows ImageIndex, which Paint then greys.
int TvDBEditButton::CurrentImageIndex() const
{
    if (!Enabled())
        return FDisabledImageIndex != -1 ? FDisabledImageIndex : FImageIndex;
    if (State() == bsHot && FHotImageIndex != -1)
        return FHotImageIndex;
    if (State() == bsPushed && FPressedImageIndex != -1)
        return FPressedImageIndex;
    return FImageIndex;
}

void TvDBEditButton::Invalidate()
{
    FGlyph->Invalidate();
}

void TvDBEditButton::UpdateBounds()
{
    if (!FGlyph)
        return;
    const TCustomImageList* Images = FEditControl->Images();
    const int W = Images ? Images->Width() : 0;
    const int H = Images ? Images->Height() : 0;
    // Inside the edit's frame, one pixel from it, as the classic look leaves it.
    const int Frame = FEditControl->Widget()->style()->pixelMetric(QStyle::PM_DefaultFrameWidth) + 1;
    // Example: a frame width of 2 gives Frame 3; with 16-pixel images in an edit of 120×21, the
    // right button stands at (101,2) and the left one at (3,2).
    const int Left = FPosition == bpLeft ? Frame : FEditControl->Width() - W - Frame;
    // Without an image list the glyph has zero size.
    const int Top = Images ? (FEditControl->Height() - H) / 2 : Frame;
    FGlyph->SetBounds(Left, Top, W, H);
}

void TvDBEditButton::Assign(const TPersistent* Source)
{
    const auto* B = dynamic_cast<const TvDBEditButton*>(Source);
    if (!B) {
        TPersistent::Assign(Source);
        return;
    }
    // The setters are used so that a changed index or visibility repaints or updates the margins,
    // as a direct change would.
    SetDisabledImageIndex(B->FDisabledImageIndex);
    SetHotImageIndex(B->FHotImageIndex);
    SetImageIndex(B->FImageIndex);
    SetPressedImageIndex(B->FPressedImageIndex);
    FDropDownMenu = B->FDropDownMenu;
    FButtonClickAction = B->FButtonClickAction;
    SetEnabled(B->Enabled());
    SetVisible(B->Visible());
    SetHint(B->Hint());
}

QString EditButtonTarget(TvDBEditButton::TButtonClickAction Action, const QString& Text)
{
    const QString T = Text.trimmed();
    if (T.isEmpty())
        return QString();
    auto Prefixed = [&T](std::initializer_list<const char*> Schemes) {
        for (const char* S : Schemes)
            if (T.startsWith(QLatin1String(S), Qt::CaseInsensitive))
                return T;
        return QLatin1String(*Schemes.begin()) + T;
    };
    switch (Action) {
    case TvDBEditButton::caHTTP: return Prefixed({"http://", "https://"});
    case TvDBEditButton::caMailTo: return Prefixed({"mailto:"});
    case TvDBEditButton::caFile: {
        QString Path = T;
        if (T.startsWith(QLatin1String("file:"), Qt::CaseInsensitive)) {
            const QUrl Url(T);
            // A local file URL becomes its path; any other keeps the text after "file:".
            Path = Url.isLocalFile() ? Url.toLocalFile() : T.mid(5);
        }
        // A document goes to the desktop's application for it; a program named by data never runs.
        if (Path.isEmpty() || IsProgramFile(Path))
            throw Exception(Format(LoadResString(TResText::CannotOpenFile), {T}));
        // A relative path is resolved against the current directory and passed on as a file URL.
        return QUrl::fromLocalFile(QFileInfo(Path).absoluteFilePath()).toString();
    }
    case TvDBEditButton::caClick: break;
    }
    return QString();
}

void TvDBEditButton::Click()
{
    if (FButtonClickAction == caClick) {
        // The handler gets the edit, not the button, as Sender.
        const TNotifyEvent& Handler =
            FPosition == bpLeft ? FEditControl->OnLeftButtonClick : FEditControl->OnRightButtonClick;
        if (Handler)
            Handler(FEditControl);
        return;
    }
    // The exception for a refused file reaches the caller, and nothing opens.
    const QString Target = EditButtonTarget(FButtonClickAction, FEditControl->Text());
    if (!Target.isEmpty())
        ShellOpenFile(Target);
}

// ---- TvDBEditButton::TGlyph ----------------------------------------------------------------------------------------

TvDBEditButton::TGlyph::TGlyph(TvDBEditButton* AButton)
    : TCustomControl(nullptr), FButton(AButton)
{
    // The glyph stays hidden until the button is made visible, and it takes neither focus nor a
    // tab stop.
    SetVisible(false);
    SetTabStop(false);
    Widget()->setFocusPolicy(Qt::NoFocus);
    Widget()->setCursor(Qt::ArrowCursor);
    SetParent(AButton->FEditControl);
}

void TvDBEditButton::TGlyph::SetState(TvDBEditButton::TButtonState Value)
{
    FState = Value;
    Invalidate();
}

void TvDBEditButton::TGlyph::Paint()
{
    const TCustomImageList* Images = FButton->FEditControl->Images();
    const int Index = FButton->CurrentImageIndex();
    // A picture of its own for the disabled state is drawn as it is; the normal one greyed.
    if (Images && Index != -1)
        Images->Draw(Canvas(), 0, 0, Index, Enabled() || FButton->FDisabledImageIndex != -1);
}

void TvDBEditButton::TGlyph::Click()
{
    TCustomControl::Click();
    FButton->Click();
}

void TvDBEditButton::TGlyph::MouseEnter()
{
    TCustomControl::MouseEnter();
    SetState(bsHot);
}

void TvDBEditButton::TGlyph::MouseLeave()
{
    TCustomControl::MouseLeave();
    SetState(bsNormal);
}

void TvDBEditButton::TGlyph::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y)
{
    TCustomControl::MouseDown(Button, Shift, X, Y);
    if (Button != mbLeft)
        return;
    TvDBEdit* Edit = FButton->FEditControl;
    // With a drop-down menu, a left press opens it just below the edit, aligned with the glyph,
    // and the button is not drawn as pushed; while designing the menu does not open.
    if (TPopupMenu* Menu = FButton->FDropDownMenu; Menu && !(Edit->ComponentState() & csDesigning)) {
        const TPoint At = Edit->ClientToScreen(Point(Left(), Edit->Height()));
        Menu->SetPopupComponent(Edit);
        Menu->Popup(At.X, At.Y);
        Invalidate();
        return;
    }
    SetState(bsPushed);
}

void TvDBEditButton::TGlyph::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y)
{
    TCustomControl::MouseUp(Button, Shift, X, Y);
    if (Button == mbLeft)
        SetState(bsHot);
}

void TvDBEditButton::TGlyph::VisibleChanged()
{
    TCustomControl::VisibleChanged();
    // A glyph that is shown is placed first.
    FButton->UpdateBounds();
}

// ---- TvDBEdit ------------------------------------------------------------------------------------------------------

TvDBEdit::TvDBEdit(TComponent* AOwner)
    : TDBEdit(AOwner)
{
    // The colour the edit has before any state change is the one it shows while editing.
    FOldColor = Color();
    const TNotifyEvent Update = [this](TObject* Sender) { UpdateState(Sender); };
    FStateLink = std::make_unique<TvDataLink>(Update, Update, nullptr);
    FDBEditLabel = new TDBBoundLabel(this);
    // Records the label's visible state so that ChangeVisible has one to restore.
    FDBEditLabel->StoreVisible();
    FLeftButton = std::make_unique<TvDBEditButton>(this, TvDBEditButton::bpLeft);
    FRightButton = std::make_unique<TvDBEditButton>(this, TvDBEditButton::bpRight);
    VelmoCompConfig.DoVelmoCompGeneralEventSimple(this, gevComponentCreated);
}

TvDBEdit::~TvDBEdit()
{
    QObject::disconnect(FImageChange);
    // The state link goes before the edit its handlers call is torn down.
    FStateLink.reset();
}

void TvDBEdit::Loaded()
{
    TDBEdit::Loaded();
    // Binding again after loading gives the state link the loaded source and rebinds the label;
    // the label's loaded visibility is then recorded.
    SetDataSource(DataSource(), DataField());
    if (FDBEditLabel)
        FDBEditLabel->StoreVisible();
    VelmoCompConfig.DoVelmoCompGeneralEventSimple(this, gevComponentLoaded);
}

void TvDBEdit::SetDataSource(TDataSource* ADataSource, const QString& ADataField)
{
    // Only a changed source or field reaches the base, the field through SetDataField so that the
    // label and the name follow; the state link is set every time.
    if (ADataSource != DataSource())
        TDBEdit::SetDataSource(ADataSource);
    if (ADataField != DataField())
        SetDataField(ADataField);
    FStateLink->SetDataSource(ADataSource);
    UpdateState(nullptr);
}

void TvDBEdit::SetDataSource(TDataSource* Value)
{
    SetDataSource(Value, DataField());
}

void TvDBEdit::SetDataField(const QString& Value)
{
    TDBEdit::SetDataField(Value);
    if (FDBEditLabel)
        FDBEditLabel->SetField(DataSource(), Value);
    RenameByDefaultPrefix(this, FDefaultPrefix, Value);
}

void TvDBEdit::SetDefaultPrefix(const QString& Value)
{
    FDefaultPrefix = Value;
    RenameByDefaultPrefix(this, FDefaultPrefix, DataField());
}

void TvDBEdit::SetReadOnly(bool V)
{
    TDBEdit::SetReadOnly(V);
    UpdateState(nullptr);
}

void TvDBEdit::UpdateState(TObject* Sender)
{
    (void)Sender;
    // The label is rebound at each state change, so it finds its field once the dataset has it.
    if (FDBEditLabel)
        FDBEditLabel->SetField(DataSource(), DataField());
    if (ComponentState() & csDesigning)
        return;
    const bool ReadOnlyNow = ReadOnly() || (Field() && !Field()->CanModify());
    // The flag tells ColorChanged that this colour comes from the state and not from the user.
    FApplyingStateColor = true;
    // Editing() is also true without a data source, so an unbound, writable edit keeps its own
    // colour; browsing, or a field that cannot be changed, shows ReadOnlyColor.
    SetColor(FStateLink->Editing() && !ReadOnlyNow ? FOldColor : FReadOnlyColor);
    FApplyingStateColor = false;
    SetVisibilityFromField(this, DataSource(), DataField());
}

void TvDBEdit::ColorChanged()
{
    // The colour the edit shows while the record is edited is the last one set from outside.
    if (!FApplyingStateColor)
        FOldColor = Color();
    TDBEdit::ColorChanged();
}

void TvDBEdit::SetImages(TCustomImageList* Value)
{
    if (Value == FImages)
        return;
    QObject::disconnect(FImageChange);
    if (FImages)
        FImages->RemoveFreeNotification(this);
    FImages = Value;
    if (Value) {
        Value->FreeNotification(this);
        FImageChange = QObject::connect(Value, &TCustomImageList::Change, this, [this] { ImagesChanged(); });
    }
    ImagesChanged();
}

void TvDBEdit::ImagesChanged()
{
    FLeftButton->UpdateBounds();
    FRightButton->UpdateBounds();
    UpdateEditMargins();
}

void TvDBEdit::UpdateEditMargins()
{
    // Each visible button takes two pixels more than the image width: with 16-pixel images and
    // both buttons visible, there is an 18-pixel text margin at each end.
    const int Side = FImages ? FImages->Width() + 2 : 0;
    const int L = FLeftButton && FLeftButton->Visible() ? Side : 0;
    const int R = FRightButton && FRightButton->Visible() ? Side : 0;
    static_cast<QLineEdit*>(Widget())->setTextMargins(L, 0, R, 0);
    Invalidate();
}

void TvDBEdit::Notification(TComponent* AComponent, TOperation Operation)
{
    TDBEdit::Notification(AComponent, Operation);
    // A freed image list leaves both buttons at zero size and both margins at zero.
    if (Operation == opRemove && AComponent && AComponent == FImages) {
        FImages = nullptr;
        ImagesChanged();
    }
}

void TvDBEdit::SetBounds(int ALeft, int ATop, int AWidth, int AHeight)
{
    TDBEdit::SetBounds(ALeft, ATop, AWidth, AHeight);
    // The label follows each move or resize of the edit.
    if (FDBEditLabel)
        FDBEditLabel->UpdatePosition(false);
}

void TvDBEdit::SetParent(TWinControl* AParent)
{
    TDBEdit::SetParent(AParent);
    if (FDBEditLabel) {
        // The label stands outside the edit, so it needs the edit's parent.
        FDBEditLabel->SetParent(AParent);
        FDBEditLabel->UpdatePosition(false);
    }
}

void TvDBEdit::Resize()
{
    TDBEdit::Resize();
    // Only the right button depends on the width; the left one stays at the frame.
    if (FRightButton)
        FRightButton->UpdateBounds();
}

void TvDBEdit::FontChanged()
{
    TDBEdit::FontChanged();
    // The check skips calls that come before the constructor has made the buttons.
    if (FRightButton)
        UpdateEditMargins();
}

void TvDBEdit::EnabledChanged()
{
    TDBEdit::EnabledChanged();
    // The label's enabled state also decides whether its required mark takes the mark colour.
    if (FDBEditLabel)
        FDBEditLabel->SetEnabled(Enabled());
}

void TvDBEdit::VisibleChanged()
{
    TDBEdit::VisibleChanged();
    if (FDBEditLabel)
        FDBEditLabel->ChangeVisible(Visible());
}

void TvDBEdit::KeyDown(Word& Key, TShiftState Shift)
{
    // A record that cannot be changed is no error of the key: it does nothing.
    if (Key == VK_DELETE && (!DataLink()->CanModify() || !FStateLink->Edit()))
        Key = 0;
    TDBEdit::KeyDown(Key, Shift);
}

void TvDBEdit::DoExit()
{
    // The typed text reaches the field first, so that the check sees what the user left.
    WriteOnExit();
    VelmoCompConfig.vDBComponentsCfg.DoExitControl(this, Field());
    TEdit::DoExit();
}

bool TvDBEdit::WidgetEvent(QEvent* Event)
{
    if (Event->type() != QEvent::ToolTip || !Hint().isEmpty())
        return TDBEdit::WidgetEvent(Event);
    // Without a hint of its own the edit shows its whole text when it does not fit.
    const QString T = Text();
    // Four pixels are taken off the client width: text 130 pixels wide in a client 120 wide (116
    // usable) shows the tooltip.
    if (QFontMetrics(Widget()->font()).horizontalAdvance(T) > ClientWidth() - 4) {
        QToolTip::showText(static_cast<QHelpEvent*>(Event)->globalPos(), T, Widget());
        return true;
    }
    QToolTip::hideText();
    Event->ignore();
    return true;
}

void RegisterDBEditClasses()
{
    RegisterComponentClass<TvDBEdit>(QStringLiteral("TvDBEdit"));
    // The button events are registered by name so that form descriptions can bind them.
    RegisterEvent(QStringLiteral("OnLeftButtonClick"), &TvDBEdit::OnLeftButtonClick);
    RegisterEvent(QStringLiteral("OnRightButtonClick"), &TvDBEdit::OnRightButtonClick);
}
