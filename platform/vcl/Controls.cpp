/*
 * Implements controls over Qt widgets. Each control owns one widget and is found again from it
 * through TWidgetHook. A parent's list of controls decides alignment and the Tab chain. Font and
 * colour flow down the tree: a parent's change reaches children whose ParentFont or ParentColor is
 * set, and a control's own change ends its inheritance. Painted controls draw on a canvas that is
 * bound only during PaintWidget.
 */
#include "platform/vcl/Controls.h"

#include "platform/vcl/Application.h"
#include "platform/vcl/Menus.h"

#include <QPainter>
#include <algorithm>

// ---- TControl

TControl::TControl(TComponent* AOwner)
    : TComponent(AOwner), FMargins(std::make_unique<TMargins>()),
      FConstraints(std::make_unique<TSizeConstraints>()), FFont(std::make_unique<TFont>()),
      FCanvas(std::make_unique<TCanvas>())
{
    // Any change to the control's own font runs FontChanged, which stops it taking the parent's
    // font.
    FFont->OnChange = [this](TObject*) { FontChanged(); };
    FMargins->OnChange = [this] {
        if (FParent && FAlignWithMargins)
            FParent->Realign();
    };
    // The current bounds are applied again, so they pass through SetBounds under the new limits.
    FConstraints->OnChange = [this] { SetBounds(FLeft, FTop, FWidth, FHeight); };
}

TControl::~TControl()
{
    // The hook is detached first, so the widget handles and paints its own events without reaching
    // this half-destroyed control.
    if (FHook)
        FHook->Detach();
    if (FParent)
        FParent->RemoveControl(this);
    // FWidget is a QPointer, so a widget that was already deleted with its Qt parent gives null
    // here and is not deleted twice.
    delete FWidget.data();
}

TControl* FindControl(const QWidget* W)
{
    // THookedWidget derives from both the Qt class and TWidgetHook, so this cross-cast finds the
    // hook. A detached hook gives nullptr.
    const auto* Hook = dynamic_cast<const TWidgetHook*>(W);
    return Hook ? Hook->Control() : nullptr;
}

void TControl::AttachWidget(QWidget* W, TWidgetHook* Hook)
{
    FWidget = W;
    FHook = Hook;
    W->setObjectName(Name());
    W->setAttribute(Qt::WA_Hover, false);
    // With tracking on, move events arrive without a button held, so OnMouseMove sees plain moves.
    W->setMouseTracking(true);
    FWidth = W->width();
    FHeight = W->height();
    ApplyFont();
}

void TControl::PaintWidget()
{
    QPainter P(FWidget);
    FCanvas->BeginPaint(&P);
    FCanvas->SetFont(FFont.get());
    FCanvas->Font()->SetColor(ShownFontColor());
    FCanvas->Brush()->SetColor(FColor);
    FCanvas->SetBackground(GroundColor());
    FPaintFailure.RunPainting(this, this, [this] { Paint(); });
    // The canvas is unbound before the painter P ends with this scope.
    FCanvas->EndPaint();
}

void TControl::SetParent(TWinControl* AParent)
{
    if (AParent == FParent)
        return;
    if (FParent)
        FParent->RemoveControl(this);
    FParent = AParent;
    if (FWidget) {
        // The widget goes into the parent's client widget, such as a page or a viewport.
        FWidget->setParent(AParent ? AParent->ClientWidget() : nullptr);
        UpdateWidgetGeometry();
        // Qt hides a widget whose parent changes, so visibility is set again after the geometry.
        // Without a parent the widget stays hidden instead of opening as a window of its own.
        FWidget->setVisible(FVisible && AParent);
    }
    if (AParent) {
        AParent->InsertControl(this);
        if (FParentFont)
            ParentFontChanged();
        if (FParentColor)
            ParentColorChanged();
    }
}

void TControl::SetVisible(bool V)
{
    if (V == FVisible)
        return;
    FVisible = V;
    // With no parent and no window of its own, only FVisible changes; SetParent applies it later.
    if (FWidget && (FParent || FWidget->isWindow()))
        FWidget->setVisible(V);
    if (FParent && FAlign != alNone)
        FParent->Realign();
    VisibleChanged();
}

void TControl::SetEnabled(bool V)
{
    if (V == FEnabled)
        return;
    FEnabled = V;
    if (FWidget)
        FWidget->setEnabled(V);
    EnabledChanged();
}

bool TControl::EnabledWithParents() const
{
    // With a widget, Qt's isEnabled already counts disabled ancestors. Without one, the flags are
    // walked up the parent chain.
    return FWidget ? FWidget->isEnabled() : FEnabled && (!FParent || FParent->EnabledWithParents());
}

TColor TControl::ShownFontColor() const
{
    return EnabledWithParents() ? FFont->Color() : clGrayText;
}

void TControl::SetText(const QString& V)
{
    // The comparison uses GetText, which a control may override to read its widget, so setting the
    // same text again does nothing.
    if (V == GetText())
        return;
    FText = V;
    TextChanged();
}

void TControl::SetHint(const QString& V)
{
    FHint = V;
    if (FWidget)
        FWidget->setToolTip(FShowHint ? V : QString());
}

void TControl::SetShowHint(bool V)
{
    FShowHint = V;
    SetHint(FHint);
}

void TControl::SetColor(TColor V)
{
    if (V == FColor)
        return;
    FColor = V;
    // Only a colour that differs ends taking the parent's colour; setting the same colour leaves
    // ParentColor as it is.
    FParentColor = false;
    ColorChanged();
}

void TControl::SetParentColor(bool V)
{
    FParentColor = V;
    if (V && FParent)
        ParentColorChanged();
}

void TControl::SetParentFont(bool V)
{
    FParentFont = V;
    if (V && FParent)
        ParentFontChanged();
}

void TControl::ParentFontChanged()
{
    if (!FParentFont || !FParent)
        return;
    // Assign would fire OnChange, and FontChanged would then clear FParentFont. The handler is
    // detached during the copy and put back afterwards.
    FFont->OnChange = nullptr;
    FFont->Assign(FParent->Font());
    FFont->OnChange = [this](TObject*) { FontChanged(); };
    ApplyFont();
}

void TControl::ParentColorChanged()
{
    if (!FParentColor || !FParent)
        return;
    // The colour is written directly, because SetColor would clear FParentColor.
    FColor = FParent->Color();
    ApplyPalette();
}

void TControl::FontChanged()
{
    FParentFont = false;
    ApplyFont();
}

void TControl::ColorChanged()
{
    ApplyPalette();
}

void TControl::ApplyPalette()
{
    if (!FWidget)
        return;
    QPalette Pal = FWidget->palette();
    // Text colours are recomputed here too, since which ink is readable depends on this
    // background.
    Pal.setColor(FWidget->backgroundRole(), ColorToQColor(FColor));
    SetTextColors(Pal);
    FWidget->setPalette(Pal);
    FWidget->update();
}

void TControl::ApplyFont()
{
    if (!FWidget)
        return;
    FWidget->setFont(FFont->ToQFont());
    QPalette Pal = FWidget->palette();
    SetTextColors(Pal);
    FWidget->setPalette(Pal);
}

void TControl::SetTextColors(QPalette& Pal) const
{
    // The font's colour where it can be read on the control's own; whatever the font's colour, a disabled control
    // shows its text in the grey of disabled text.
    const QColor Ink = ColorToQColor(ReadableTextColor(FFont->Color(), FColor, FColor));
    for (QPalette::ColorRole Role : {FWidget->foregroundRole(), QPalette::Text}) {
        Pal.setColor(Role, Ink);
        // Setting a colour without a group sets every group, Disabled included, so the grey has to
        // come after the ink.
        Pal.setColor(QPalette::Disabled, Role, ColorToQColor(clGrayText));
    }
}

void TControl::SetCursor(int V)
{
    FCursor = V;
    if (FWidget)
        FWidget->setCursor(CursorToQt(V));
}

TPopupMenu* TControl::PopupMenu() const
{
    return FPopupMenu;
}

void TControl::SetPopupMenu(TPopupMenu* V)
{
    FPopupMenu = V;
}

void TControl::SetAcceptDropFiles(bool V)
{
    FAcceptDropFiles = V;
    if (FWidget)
        FWidget->setAcceptDrops(V);
}

void TControl::Invalidate()
{
    if (FWidget)
        FWidget->update();
}

void TControl::Repaint()
{
    if (FWidget)
        FWidget->repaint();
}

void TControl::Update()
{
    // Paints at once only while updates are enabled; while a string list is updating, this does
    // nothing.
    if (FWidget && FWidget->updatesEnabled())
        FWidget->repaint();
}

// ---- TWinControl

TWinControl::TWinControl(TComponent* AOwner)
    : TControl(AOwner), FPadding(std::make_unique<TPadding>())
{
    FPadding->OnChange = [this] { Realign(); };
}

void TWinControl::Loaded()
{
    TControl::Loaded();
    Realign();
}

namespace {

// A control being destroyed hears no more events, nor do the controls on it: focus moving away from a
// dying child must not reach handlers of a half-destroyed form.
// Children already marked were marked with their whole subtree by a dying ancestor, so each control is
// walked once however deep the form nests.
void MarkDestroying(TControl* C)
{
    C->SetComponentState(C->ComponentState() | csDestroying);
    if (auto* W = qobject_cast<TWinControl*>(C))
        for (int i = 0; i < W->ControlCount(); ++i)
            if (!(W->Controls(i)->ComponentState() & csDestroying))
                MarkDestroying(W->Controls(i));
}

} // namespace

TWinControl::~TWinControl()
{
    MarkDestroying(this);
    // The children go with their parent, before its widget does. A dying parent neither re-lays them out
    // nor moves their widgets to the desktop first: that made tearing down a deep form cost far more than its size.
    while (!FControls.empty()) {
        TControl* C = FControls.back();
        FControls.pop_back();
        // Cleared before the delete, so the child's destructor skips RemoveControl and its
        // Realign.
        C->FParent = nullptr;
        delete C;
    }
}

void TWinControl::InsertControl(TControl* C)
{
    FControls.push_back(C);
    // A child that is not aligned and keeps the default left and top anchors stays where it is, so
    // no layout is needed.
    if (C->Align() != alNone || C->Anchors() != (akLeft | akTop))
        Realign();
}

void TWinControl::RemoveControl(TControl* C)
{
    auto It = std::find(FControls.begin(), FControls.end(), C);
    if (It == FControls.end())
        return;
    FControls.erase(It);
    C->FParent = nullptr;
    if (C->Align() != alNone)
        Realign();
}

void TWinControl::FontChanged()
{
    TControl::FontChanged();
    for (TControl* C : FControls)
        C->ParentFontChanged();
}

void TWinControl::ParentFontChanged()
{
    // A control with its own font has not changed, so its children have nothing new to take.
    if (!ParentFont())
        return;
    TControl::ParentFontChanged();
    for (TControl* C : FControls)
        C->ParentFontChanged();
}

void TWinControl::ColorChanged()
{
    TControl::ColorChanged();
    for (TControl* C : FControls)
        C->ParentColorChanged();
}

bool TWinControl::CanFocus() const
{
    // This checks the Visible and Enabled flags of the control and each parent, not the widgets'
    // state.
    for (const TControl* C = this; C; C = C->Parent())
        if (!C->Visible() || !C->Enabled())
            return false;
    return Widget() && Widget()->focusPolicy() != Qt::NoFocus;
}

void TWinControl::SetFocus()
{
    if (!Widget())
        return;
    // The window is activated first, so the widget takes the focus now rather than only when its
    // window is next activated.
    if (QWidget* Win = Widget()->window(); Win && !Win->isActiveWindow())
        Win->activateWindow();
    Widget()->setFocus(Qt::OtherFocusReason);
}

bool TWinControl::Focused() const
{
    return Widget() && Widget()->hasFocus();
}

int TWinControl::TabOrder() const
{
    if (!Parent())
        return -1;
    // Only windowed siblings are counted. Example: among [Label, Edit1, Edit2], where Label is a
    // graphic control, Edit2 has tab order 1.
    int I = 0;
    for (TControl* C : Parent()->FControls) {
        if (C == this)
            return I;
        if (qobject_cast<TWinControl*>(C))
            ++I;
    }
    return -1;
}

// The tab order is the order of the windowed children in the parent's list; Qt's chain follows it.
void TWinControl::SetTabOrder(int V)
{
    TWinControl* P = Parent();
    if (!P)
        return;
    std::vector<TWinControl*> Wins;
    for (TControl* C : P->FControls)
        if (auto* W = qobject_cast<TWinControl*>(C); W && W != this)
            Wins.push_back(W);
    // Example: with three other windowed siblings, a value of 10 clamps to 3 and the control goes
    // last.
    V = std::clamp(V, 0, static_cast<int>(Wins.size()));
    Wins.insert(Wins.begin() + V, this);
    std::vector<TControl*> Others;
    for (TControl* C : P->FControls)
        if (!qobject_cast<TWinControl*>(C))
            Others.push_back(C);
    // The list is rebuilt with the non-windowed controls first, in their old order, followed by
    // the windowed controls in tab order.
    P->FControls.assign(Others.begin(), Others.end());
    P->FControls.insert(P->FControls.end(), Wins.begin(), Wins.end());
    if (ComponentState() & csLoading)
        return;
    TWinControl* Top = P;
    // The chain spans the whole window, so it is laid from the topmost control.
    while (Top->Parent())
        Top = Top->Parent();
    Top->UpdateTabChain();
}

namespace {

// Tab stops at W itself; a widget that hands its focus on to another is stepped over, the other stands for it.
bool TakesTab(const QWidget* W)
{
    return (W->focusPolicy() & Qt::TabFocus) && !W->focusProxy();
}

} // namespace

void TWinControl::UpdateTabChain()
{
    if (!Widget())
        return;
    // A chain runs within one window: a control in a window of its own (a popup) keeps its own.
    const QWidget* Window = Widget()->window();
    const auto InChain = [Window](const QWidget* W) { return W->window() == Window && TakesTab(W); };
    std::vector<QWidget*> Chain;
    // The widgets a control is made of, below its own and above those of its child controls.
    const std::function<void(const QWidget*)> Parts = [&](const QWidget* Of) {
        // A widget that is not a control's own counts as a part. A control's widget stops this
        // walk, because controls come in through Collect in tab order.
        for (QObject* O : Of->children())
            if (auto* W = qobject_cast<QWidget*>(O); W && !FindControl(W)) {
                if (InChain(W))
                    Chain.push_back(W);
                Parts(W);
            }
    };
    const std::function<void(TWinControl*)> Collect = [&](TWinControl* C) {
        QWidget* W = C->Widget();
        if (!W)
            return;
        if (InChain(W))
            Chain.push_back(W);
        Parts(W);
        for (TControl* Child : C->FControls)
            if (auto* Win = qobject_cast<TWinControl*>(Child))
                Collect(Win);
    };
    Collect(this);
    // Links neighbours in turn: for [A, B, C], A comes before B and B before C. A chain of one
    // links nothing.
    for (size_t i = 1; i < Chain.size(); ++i)
        QWidget::setTabOrder(Chain[i - 1], Chain[i]);
}

void TWinControl::SetTabStop(bool V)
{
    FTabStop = V;
    // A widget that never takes focus stays that way. Otherwise a tab stop takes both Tab and
    // clicks, and a non-stop takes clicks only, which TakesTab skips.
    if (Widget() && Widget()->focusPolicy() != Qt::NoFocus)
        Widget()->setFocusPolicy(V ? Qt::StrongFocus : Qt::ClickFocus);
}

// ---- painted controls

TGraphicControl::TGraphicControl(TComponent* AOwner)
    : TControl(AOwner)
{
    auto* W = new THookedWidget<QWidget>(this);
    W->setFocusPolicy(Qt::NoFocus);
    SetWidget(W);
    SetBounds(0, 0, 65, 17);
}

TCustomControl::TCustomControl(TComponent* AOwner)
    : TWinControl(AOwner)
{
    auto* W = new THookedWidget<QWidget>(this);
    W->setFocusPolicy(Qt::ClickFocus);
    W->setAutoFillBackground(true);
    SetWidget(W);
    SetBounds(0, 0, 185, 41);
    // AttachWidget applied only the font, so the colour is applied here to fill the background.
    ApplyPalette();
}
