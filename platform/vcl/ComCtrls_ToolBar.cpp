/*
 * Ties tool buttons to the tool bar that is their parent. Each button takes its picture, caption
 * and flatness from the bar, and the bar lays out its buttons in child order and paints its edge
 * lines. A change to the bar's images, captions or flatness runs UpdateButtons, which refreshes
 * every button's look and then realigns; a change that only alters sizes just realigns. The bar
 * follows its image list through two links, the list's Change signal and a free notification, so a
 * freed list is dropped from the bar.
 */
#include "platform/vcl/ComCtrls_ToolBar.h"

#include "platform/vcl/Canvas.h"
#include "platform/vcl/FormLoader.h"
#include "platform/vcl/ImgList.h"

#include <QFontMetrics>
#include <QIcon>
#include <QPixmap>
#include <QToolButton>
#include <algorithm>

// ---- TToolButton

TToolButton::TToolButton(TComponent* AOwner)
    : TControl(AOwner)
{
    auto* W = new THookedWidget<QToolButton>(this);
    // A tool button never takes the keyboard focus, so clicking one leaves the focus where it was.
    W->setFocusPolicy(Qt::NoFocus);
    W->setAutoRaise(true);
    W->setToolButtonStyle(Qt::ToolButtonIconOnly);
    SetWidget(W);
    // 23 by 22 matches the bar's default ButtonWidth and ButtonHeight.
    SetBounds(0, 0, 23, 22);
    QObject::connect(W, &QToolButton::clicked, this, [this] { Guard([this] { Click(); }); });
}

TToolBar* TToolButton::ToolBar() const
{
    // Null when the parent is not a tool bar, or when there is no parent; every caller then falls
    // back to defaults.
    return qobject_cast<TToolBar*>(Parent());
}

void TToolButton::SetParent(TWinControl* AParent)
{
    TControl::SetParent(AParent);
    // The look depends on the new parent's images and settings, so it is rebuilt only after the
    // parent has changed.
    UpdateLook();
    if (TToolBar* Bar = ToolBar())
        Bar->Realign();
}

void TToolButton::SetStyle(TToolButtonStyle V)
{
    FStyle = V;
    auto* W = static_cast<QToolButton*>(Widget());
    // Only tbsCheck makes the widget checkable, and Down and SetDown read and write that checked
    // state.
    W->setCheckable(V == tbsCheck);
    // A separator is an empty space that takes no clicks.
    W->setAttribute(Qt::WA_TransparentForMouseEvents, IsSeparator());
    W->setEnabled(!IsSeparator() && Enabled());
    if (IsSeparator())
        SetBounds(Left(), Top(), V == tbsDivider ? 8 : Width(), Height());
    UpdateLook();
    if (TToolBar* Bar = ToolBar())
        Bar->Realign();
}

void TToolButton::SetImageIndex(int V)
{
    FImageIndex = V;
    UpdateLook();
}

bool TToolButton::Down() const
{
    return static_cast<QToolButton*>(Widget())->isChecked();
}

void TToolButton::SetDown(bool V)
{
    // V is ignored unless the style is tbsCheck, so asking any other button to go down unchecks it
    // instead.
    static_cast<QToolButton*>(Widget())->setChecked(V && FStyle == tbsCheck);
}

void TToolButton::TextChanged()
{
    UpdateLook();
}

void TToolButton::UpdateLook()
{
    auto* W = static_cast<QToolButton*>(Widget());
    const TToolBar* Bar = ToolBar();
    const TCustomImageList* Images = Bar ? Bar->Images() : nullptr;
    QIcon Icon;
    // An out-of-range index (for example 5 in a list of 5 images) or any separator leaves Icon
    // null, which clears the picture.
    if (Images && !IsSeparator() && FImageIndex >= 0 && FImageIndex < Images->Count())
        Icon = QIcon(QPixmap::fromImage(Images->Image(FImageIndex)));
    W->setIcon(Icon);
    if (Images)
        W->setIconSize(QSize(Images->Width(), Images->Height()));
    const bool Captions = Bar && Bar->ShowCaptions() && !IsSeparator();
    W->setText(Captions ? Caption() : QString());
    // With no captions the button shows only its icon; with captions but no picture it shows only
    // text; with both, text beside the icon.
    W->setToolButtonStyle(!Captions            ? Qt::ToolButtonIconOnly
                          : Icon.isNull()      ? Qt::ToolButtonTextOnly
                                               : Qt::ToolButtonTextBesideIcon);
    // A button with no bar is flat; a button on a bar follows the bar's Flat.
    W->setAutoRaise(!Bar || Bar->Flat());
}

// ---- TToolBar

TToolBar::TToolBar(TComponent* AOwner)
    : TCustomControl(AOwner)
{
    SetBounds(0, 0, 150, 29);
}

TToolBar::~TToolBar()
{
    // Cuts the link to the list's Change signal, so the list cannot call UpdateButtons on a bar
    // that is gone.
    QObject::disconnect(FImagesChange);
}

void TToolBar::SetImages(TCustomImageList* V)
{
    // The old list's signal and free notification are dropped before the new list is taken, so
    // only the current list can trigger UpdateButtons.
    QObject::disconnect(FImagesChange);
    if (FImages)
        FImages->RemoveFreeNotification(this);
    FImages = V;
    if (V) {
        V->FreeNotification(this);
        FImagesChange = QObject::connect(V, &TCustomImageList::Change, this, [this] { UpdateButtons(); });
    }
    UpdateButtons();
}

void TToolBar::Notification(TComponent* AComponent, TOperation Operation)
{
    TCustomControl::Notification(AComponent, Operation);
    // Reacts only when the list in use is removed; FImages is cleared so the buttons lose their
    // pictures.
    if (Operation == opRemove && AComponent && AComponent == FImages) {
        QObject::disconnect(FImagesChange);
        FImages = nullptr;
        UpdateButtons();
    }
}

void TToolBar::SetShowCaptions(bool V)
{
    FShowCaptions = V;
    UpdateButtons();
}

void TToolBar::SetFlat(bool V)
{
    FFlat = V;
    UpdateButtons();
}

void TToolBar::SetTransparent(bool V)
{
    FTransparent = V;
    Invalidate();
}

void TToolBar::SetAutoSize(bool V)
{
    FAutoSize = V;
    Realign();
}

void TToolBar::SetButtonWidth(int V)
{
    // Zero or negative values become 1.
    FButtonWidth = std::max(1, V);
    Realign();
}

void TToolBar::SetButtonHeight(int V)
{
    FButtonHeight = std::max(1, V);
    Realign();
}

void TToolBar::SetEdgeBorders(TEdgeBorders V)
{
    FEdgeBorders = V;
    // Edge lines shift the buttons by 2 pixels each, so layout and painting both change.
    Realign();
    Invalidate();
}

void TToolBar::SetVertical(bool V)
{
    FVertical = V;
    Realign();
}

int TToolBar::ButtonCount() const
{
    int N = 0;
    for (int i = 0; i < ControlCount(); ++i)
        N += qobject_cast<TToolButton*>(Controls(i)) != nullptr;
    return N;
}

TToolButton* TToolBar::Buttons(int Index) const
{
    for (int i = 0; i < ControlCount(); ++i)
        if (auto* B = qobject_cast<TToolButton*>(Controls(i)); B && Index-- == 0)
            return B;
    return nullptr;
}

void TToolBar::UpdateButtons()
{
    for (int i = 0; i < ButtonCount(); ++i)
        Buttons(i)->UpdateLook();
    Realign();
}

void TToolBar::AlignControls(TControl* AControl, TRect& Rect)
{
    // FLaying makes any call that arrives while a layout is running return at once, so layouts
    // never nest.
    if (FLaying)
        return;
    FLaying = true;
    // Side by side (or one below the other) in the order the buttons came; a separator keeps its own width.
    int Pos = FVertical ? Rect.Top + EdgeWidth(ebTop) : Rect.Left + EdgeWidth(ebLeft);
    const int Across = FVertical ? Rect.Left + EdgeWidth(ebLeft) : Rect.Top + EdgeWidth(ebTop);
    int Thickness = FVertical ? FButtonWidth : FButtonHeight;
    for (int i = 0; i < ButtonCount(); ++i) {
        TToolButton* B = Buttons(i);
        if (!B->Visible())
            continue;
        int W = FButtonWidth;
        if (B->IsSeparator())
            W = B->Width();
        else if (FShowCaptions && !B->Caption().isEmpty())
            W = std::max(W, QFontMetrics(B->Widget()->font()).horizontalAdvance(B->Caption()) + 12
                                + (B->ImageIndex() >= 0 && FImages ? FImages->Width() + 4 : 0));
        if (FVertical) {
            // When the bar is vertical, a separator's own width becomes its height along the bar.
            B->SetBounds(Across, Pos, FButtonWidth, B->IsSeparator() ? W : FButtonHeight);
            Pos += B->Height();
        } else {
            B->SetBounds(Pos, Across, W, FButtonHeight);
            Pos += W;
            Thickness = std::max(Thickness, FButtonHeight);
        }
    }
    if (FAutoSize) {
        // A vertical bar fits only its width. A horizontal bar with no Align fits both its width
        // and its height, with the width being the end of the last button plus the right edge and
        // at least 1. An aligned horizontal bar keeps its width.
        if (FVertical)
            SetBounds(Left(), Top(), Thickness + EdgeWidth(ebLeft) + EdgeWidth(ebRight), Height());
        else if (Align() == alNone)
            SetBounds(Left(), Top(), std::max(Pos + EdgeWidth(ebRight), 1), Thickness + EdgeWidth(ebTop) + EdgeWidth(ebBottom));
        else
            SetBounds(Left(), Top(), Width(), Thickness + EdgeWidth(ebTop) + EdgeWidth(ebBottom));
    }
    FLaying = false;
    (void)AControl;
}

void TToolBar::Paint()
{
    const TRect R = ClientRect();
    // A transparent bar does not fill its background, so whatever lies beneath it shows through.
    if (!FTransparent) {
        Canvas()->Brush()->SetColor(Color());
        Canvas()->FillRect(R);
    }
    // Each edge line is a shadow with a highlight beside it.
    auto Line = [this](int X1, int Y1, int X2, int Y2, int DX, int DY) {
        Canvas()->Pen()->SetColor(clBtnShadow);
        Canvas()->MoveTo(X1, Y1);
        Canvas()->LineTo(X2, Y2);
        Canvas()->Pen()->SetColor(clBtnHighlight);
        Canvas()->MoveTo(X1 + DX, Y1 + DY);
        Canvas()->LineTo(X2 + DX, Y2 + DY);
    };
    if (FEdgeBorders & ebTop)
        Line(R.Left, R.Top, R.Right, R.Top, 0, 1);
    // The bottom and right lines start two pixels inside the rectangle, so their highlight, one
    // pixel further out, still lies within R.
    if (FEdgeBorders & ebBottom)
        Line(R.Left, R.Bottom - 2, R.Right, R.Bottom - 2, 0, 1);
    if (FEdgeBorders & ebLeft)
        Line(R.Left, R.Top, R.Left, R.Bottom, 1, 0);
    if (FEdgeBorders & ebRight)
        Line(R.Right - 2, R.Top, R.Right - 2, R.Bottom, 1, 0);
}

void RegisterToolBarClasses()
{
    // Registers the classes by name, which lets the form loader create these classes from a form
    // description.
    RegisterComponentClass<TToolBar>(QStringLiteral("TToolBar"));
    RegisterComponentClass<TToolButton>(QStringLiteral("TToolButton"));
}
