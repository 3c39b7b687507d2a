#include "platform/vcl/Controls.h"

#include "platform/rtl/SysUtils.h"
#include "platform/shell/DialogService.h"
#include "platform/vcl/Application.h"
#include "platform/vcl/Menus.h"

#include <QContextMenuEvent>
#include <QDropEvent>
#include <QEnterEvent>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QUrl>
#include <algorithm>

// ---- keys

namespace {

struct TKeyPair {
    int Qt;
    Word Vk;
};

constexpr TKeyPair KeyPairs[] = {
    {Qt::Key_Backspace, VK_BACK}, {Qt::Key_Tab, VK_TAB}, {Qt::Key_Backtab, VK_TAB}, {Qt::Key_Return, VK_RETURN},
    {Qt::Key_Enter, VK_RETURN}, {Qt::Key_Shift, VK_SHIFT}, {Qt::Key_Control, VK_CONTROL}, {Qt::Key_Alt, VK_MENU},
    {Qt::Key_Escape, VK_ESCAPE}, {Qt::Key_Space, VK_SPACE}, {Qt::Key_PageUp, VK_PRIOR},
    {Qt::Key_PageDown, VK_NEXT}, {Qt::Key_End, VK_END}, {Qt::Key_Home, VK_HOME}, {Qt::Key_Left, VK_LEFT},
    {Qt::Key_Up, VK_UP}, {Qt::Key_Right, VK_RIGHT}, {Qt::Key_Down, VK_DOWN}, {Qt::Key_Insert, VK_INSERT},
    {Qt::Key_Delete, VK_DELETE},
};

TMouseButton ButtonOf(Qt::MouseButton B)
{
    return B == Qt::RightButton ? mbRight : B == Qt::MiddleButton ? mbMiddle : mbLeft;
}

} // namespace

Word QtKeyToVirtualKey(int QtKey)
{
    if ((QtKey >= Qt::Key_0 && QtKey <= Qt::Key_9) || (QtKey >= Qt::Key_A && QtKey <= Qt::Key_Z))
        return static_cast<Word>(QtKey);
    if (QtKey >= Qt::Key_F1 && QtKey <= Qt::Key_F12)
        return static_cast<Word>(VK_F1 + (QtKey - Qt::Key_F1));
    for (const TKeyPair& P : KeyPairs)
        if (P.Qt == QtKey)
            return P.Vk;
    return 0;
}

int VirtualKeyToQtKey(Word Key)
{
    if ((Key >= '0' && Key <= '9') || (Key >= 'A' && Key <= 'Z'))
        return Key;
    if (Key >= VK_F1 && Key <= VK_F12)
        return Qt::Key_F1 + (Key - VK_F1);
    for (const TKeyPair& P : KeyPairs)
        if (P.Vk == Key)
            return P.Qt;
    return 0;
}

TShiftState ShiftStateOf(Qt::KeyboardModifiers Modifiers, Qt::MouseButtons Buttons)
{
    TShiftState S = 0;
    if (Modifiers & Qt::ShiftModifier)
        S |= ssShift;
    if (Modifiers & Qt::AltModifier)
        S |= ssAlt;
    if (Modifiers & Qt::ControlModifier)
        S |= ssCtrl;
    if (Buttons & Qt::LeftButton)
        S |= ssLeft;
    if (Buttons & Qt::RightButton)
        S |= ssRight;
    if (Buttons & Qt::MiddleButton)
        S |= ssMiddle;
    return S;
}

void ShowEventException(TObject* Sender)
{
    if (Application) {
        Application->HandleException(Sender);
        return;
    }
    // Before the application object exists (and after it is gone) the message still reaches the user.
    TMessageRequest R;
    R.DlgType = mtError;
    try {
        throw;
    } catch (const EAbort&) {
        return;
    } catch (const Exception& E) {
        R.Text = E.Message();
    } catch (const std::exception& E) {
        R.Text = QString::fromLocal8Bit(E.what());
    }
    DialogService().MessageDlg(R);
}

namespace {

// The form a control sits on: its topmost windowed parent.
TWinControl* ParentForm(TWinControl* C)
{
    while (C->Parent())
        C = C->Parent();
    return C;
}

} // namespace

// ---- TControl

TControl::TControl(TComponent* AOwner)
    : TComponent(AOwner), FMargins(std::make_unique<TMargins>()),
      FConstraints(std::make_unique<TSizeConstraints>()), FFont(std::make_unique<TFont>()),
      FCanvas(std::make_unique<TCanvas>())
{
    FFont->OnChange = [this](TObject*) { FontChanged(); };
    FMargins->OnChange = [this] {
        if (FParent && FAlignWithMargins)
            FParent->Realign();
    };
    FConstraints->OnChange = [this] { SetBounds(FLeft, FTop, FWidth, FHeight); };
}

TControl::~TControl()
{
    if (FHook)
        FHook->Detach();
    if (FParent)
        FParent->RemoveControl(this);
    delete FWidget.data();
}

TControl* FindControl(const QWidget* W)
{
    const auto* Hook = dynamic_cast<const TWidgetHook*>(W);
    return Hook ? Hook->Control() : nullptr;
}

void TControl::AttachWidget(QWidget* W, TWidgetHook* Hook)
{
    FWidget = W;
    FHook = Hook;
    W->setObjectName(Name());
    W->setAttribute(Qt::WA_Hover, false);
    W->setMouseTracking(true);
    FWidth = W->width();
    FHeight = W->height();
    ApplyFont();
}

void TControl::HookMouseOf(QWidget* Inner)
{
    Inner->installEventFilter(this);
    Inner->setMouseTracking(true);
}

bool TControl::eventFilter(QObject* Watched, QEvent* Event)
{
    if (ComponentState() & csDestroying)
        return false;
    switch (Event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove: {
        auto* W = static_cast<QWidget*>(Watched);
        Guard([&] { MouseEvent(Event, W->mapTo(FWidget, QPoint(0, 0))); });
        break;
    }
    default:
        break;
    }
    return false;
}

bool TControl::InheritedEvent(QEvent* Event)
{
    return FHook ? FHook->InheritedEvent(Event) : false;
}

void TControl::Guard(const std::function<void()>& Action)
{
    try {
        Action();
    } catch (...) {
        ShowEventException(this);
    }
}

bool TControl::WidgetEvent(QEvent* Event)
{
    if (ComponentState() & csDestroying)
        return InheritedEvent(Event);
    bool Result = false;
    Guard([&] {
        switch (Event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::MouseMove:
            Result = InheritedEvent(Event);
            MouseEvent(Event, QPoint(0, 0));
            return;
        case QEvent::Enter:
            Result = InheritedEvent(Event);
            MouseEnter();
            return;
        case QEvent::Leave:
            Result = InheritedEvent(Event);
            MouseLeave();
            return;
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
        case QEvent::FocusIn:
        case QEvent::FocusOut: {
            bool Handled = false;
            Result = KeyEvent(Event, Handled);
            if (!Handled)
                Result = InheritedEvent(Event);
            return;
        }
        case QEvent::Resize:
            Result = InheritedEvent(Event);
            // A window resized by the desktop reports its new size here; children are sized by SetBounds.
            if (FWidget->isWindow() && (FWidget->width() != FWidth || FWidget->height() != FHeight)) {
                FWidth = FWidget->width();
                FHeight = FWidget->height();
                Resize();
            }
            return;
        case QEvent::Move:
            Result = InheritedEvent(Event);
            // A window moved by the desktop (or the user) reports its new place here.
            if (FWidget->isWindow()) {
                FLeft = FWidget->x();
                FTop = FWidget->y();
            }
            return;
        case QEvent::DragEnter: {
            auto* E = static_cast<QDragEnterEvent*>(Event);
            if (FAcceptDropFiles && FEnabled && E->mimeData()->hasUrls()) {
                E->acceptProposedAction();
                Result = true;
                return;
            }
            Result = InheritedEvent(Event);
            return;
        }
        case QEvent::Drop: {
            auto* E = static_cast<QDropEvent*>(Event);
            if (!FAcceptDropFiles) {
                Result = InheritedEvent(Event);
                return;
            }
            QStringList Files;
            for (const QUrl& U : E->mimeData()->urls())
                if (U.isLocalFile())
                    Files << U.toLocalFile();
            E->acceptProposedAction();
            Result = true;
            if (!Files.isEmpty())
                DropFiles(Files, FromQPoint(E->position().toPoint()));
            return;
        }
        case QEvent::ContextMenu:
            if (FPopupMenu) {
                FPopupMenu->SetPopupComponent(this);
                const QPoint G = static_cast<QContextMenuEvent*>(Event)->globalPos();
                FPopupMenu->Popup(G.x(), G.y());
                Result = true;
                return;
            }
            Result = InheritedEvent(Event);
            return;
        default:
            Result = InheritedEvent(Event);
            return;
        }
    });
    return Result;
}

// Press: MouseDown after the widget's own handling. Release: Click (left button, pressed here, released
// inside), then MouseUp. Double click: DblClick, then MouseDown with ssDouble; its release gives no Click.
void TControl::MouseEvent(QEvent* Event, const QPoint& Offset)
{
    auto* E = static_cast<QMouseEvent*>(Event);
    const QPoint P = E->position().toPoint() + Offset;
    const TMouseButton Button = ButtonOf(E->button());
    TShiftState Shift = ShiftStateOf(E->modifiers(), E->buttons() | E->button());
    switch (Event->type()) {
    case QEvent::MouseButtonPress:
        if (E->button() == Qt::LeftButton)
            FClicked = true;
        MouseDown(Button, Shift, P.x(), P.y());
        break;
    case QEvent::MouseButtonDblClick:
        FClicked = false;
        if (E->button() == Qt::LeftButton)
            DblClick();
        MouseDown(Button, Shift | ssDouble, P.x(), P.y());
        break;
    case QEvent::MouseButtonRelease:
        Shift = ShiftStateOf(E->modifiers(), E->buttons());
        if (E->button() == Qt::LeftButton && FClicked) {
            FClicked = false;
            if (ClicksOnRelease() && ClientRect().Contains(FromQPoint(P)))
                Click();
        }
        MouseUp(Button, Shift, P.x(), P.y());
        break;
    case QEvent::MouseMove:
        MouseMove(ShiftStateOf(E->modifiers(), E->buttons()), P.x(), P.y());
        break;
    default:
        break;
    }
}

bool TControl::KeyEvent(QEvent*, bool& Handled)
{
    Handled = false;
    return false;
}

void TControl::PaintWidget()
{
    QPainter P(FWidget);
    FCanvas->BeginPaint(&P);
    FCanvas->SetFont(FFont.get());
    FCanvas->Brush()->SetColor(FColor);
    Guard([this] { Paint(); });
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
        FWidget->setParent(AParent ? AParent->ClientWidget() : nullptr);
        UpdateWidgetGeometry();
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

TRect TControl::ClientRect() const
{
    return Rect(0, 0, FWidth, FHeight);
}

void TControl::SetClientWidth(int V)
{
    SetWidth(FWidth - ClientWidth() + V);
}

void TControl::SetClientHeight(int V)
{
    SetHeight(FHeight - ClientHeight() + V);
}

TPoint TControl::ClientToScreen(const TPoint& P) const
{
    return FromQPoint(FWidget->mapToGlobal(ToQPoint(P)));
}

TPoint TControl::ScreenToClient(const TPoint& P) const
{
    return FromQPoint(FWidget->mapFromGlobal(ToQPoint(P)));
}

void TControl::SetBounds(int ALeft, int ATop, int AWidth, int AHeight)
{
    const TSizeConstraints& C = *FConstraints;
    if (C.MaxWidth() > 0)
        AWidth = std::min(AWidth, C.MaxWidth());
    if (C.MaxHeight() > 0)
        AHeight = std::min(AHeight, C.MaxHeight());
    AWidth = std::max(AWidth, C.MinWidth());
    AHeight = std::max(AHeight, C.MinHeight());
    const bool Moved = ALeft != FLeft || ATop != FTop;
    const bool Sized = AWidth != FWidth || AHeight != FHeight;
    if (!Moved && !Sized)
        return;
    FLeft = ALeft;
    FTop = ATop;
    FWidth = AWidth;
    FHeight = AHeight;
    UpdateWidgetGeometry();
    FAnchorsValid = false;
    if (FParent && FParent->FAlignLevel == 0 && !FParent->FAligning)
        FParent->Realign();
    if (Sized)
        Resize();
}

void TControl::UpdateWidgetGeometry()
{
    if (!FWidget)
        return;
    if (FWidget->isWindow()) {
        FWidget->move(FLeft, FTop);
        FWidget->resize(FWidth, FHeight);
    }
    else
        FWidget->setGeometry(FLeft, FTop, FWidth, FHeight);
}

void TControl::SetAlign(TAlign V)
{
    if (V == FAlign)
        return;
    FAlign = V;
    if (FParent)
        FParent->Realign();
}

void TControl::SetAnchors(TAnchors V)
{
    FAnchors = V;
    FAnchorsValid = false;
}

void TControl::SetAlignWithMargins(bool V)
{
    FAlignWithMargins = V;
    if (FParent)
        FParent->Realign();
}

void TControl::SetVisible(bool V)
{
    if (V == FVisible)
        return;
    FVisible = V;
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

void TControl::SetText(const QString& V)
{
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
    FFont->OnChange = nullptr;
    FFont->Assign(FParent->Font());
    FFont->OnChange = [this](TObject*) { FontChanged(); };
    ApplyFont();
}

void TControl::ParentColorChanged()
{
    if (!FParentColor || !FParent)
        return;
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
    Pal.setColor(FWidget->backgroundRole(), ColorToQColor(FColor));
    FWidget->setPalette(Pal);
    FWidget->update();
}

void TControl::ApplyFont()
{
    if (!FWidget)
        return;
    FWidget->setFont(FFont->ToQFont());
    QPalette Pal = FWidget->palette();
    Pal.setColor(FWidget->foregroundRole(), ColorToQColor(FFont->Color()));
    Pal.setColor(QPalette::Text, ColorToQColor(FFont->Color()));
    FWidget->setPalette(Pal);
}

void TControl::SetCursor(int V)
{
    FCursor = V;
    if (FWidget)
        FWidget->setCursor(CursorToQt(V));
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
    if (FWidget && FWidget->updatesEnabled())
        FWidget->repaint();
}

void TControl::BringToFront()
{
    if (FWidget)
        FWidget->raise();
    if (FParent) {
        auto& L = FParent->FControls;
        L.erase(std::find(L.begin(), L.end(), this));
        L.push_back(this);
        FParent->Realign();
    }
}

void TControl::SendToBack()
{
    if (FWidget)
        FWidget->lower();
    if (FParent) {
        auto& L = FParent->FControls;
        L.erase(std::find(L.begin(), L.end(), this));
        L.insert(L.begin(), this);
        FParent->Realign();
    }
}

void TControl::ChangeScale(int M, int D)
{
    if (M == D || D == 0)
        return;
    const int X = MulDiv(FLeft, M, D);
    const int Y = MulDiv(FTop, M, D);
    const int W = MulDiv(FLeft + FWidth, M, D) - X;
    const int H = MulDiv(FTop + FHeight, M, D) - Y;
    SetBounds(X, Y, W, H);
    if (!FParentFont)
        FFont->SetHeight(MulDiv(FFont->Height(), M, D));
}

void TControl::Click()
{
    if (OnClick)
        OnClick(this);
}

void TControl::DblClick()
{
    if (OnDblClick)
        OnDblClick(this);
}

void TControl::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y)
{
    if (OnMouseDown)
        OnMouseDown(this, Button, Shift, X, Y);
}

void TControl::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y)
{
    if (OnMouseUp)
        OnMouseUp(this, Button, Shift, X, Y);
}

void TControl::MouseMove(TShiftState Shift, int X, int Y)
{
    if (OnMouseMove)
        OnMouseMove(this, Shift, X, Y);
}

// The application's hint follows the mouse from control to control.
void TControl::MouseEnter()
{
    if (Application)
        Application->SetHint(FHint);
    if (OnMouseEnter)
        OnMouseEnter(this);
}

void TControl::MouseLeave()
{
    if (Application && Application->Hint() == FHint)
        Application->SetHint(QString());
    if (OnMouseLeave)
        OnMouseLeave(this);
}

void TControl::Resize()
{
    if (OnResize)
        OnResize(this);
}

void TControl::DropFiles(const QStringList& Files, const TPoint& At)
{
    if (OnDropFiles)
        OnDropFiles(this, Files, At);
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
        C->FParent = nullptr;
        delete C;
    }
}

void TWinControl::InsertControl(TControl* C)
{
    FControls.push_back(C);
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

void TWinControl::EnableAlign()
{
    if (FAlignLevel > 0 && --FAlignLevel == 0)
        Realign();
}

void TWinControl::Realign()
{
    if (FAlignLevel > 0 || FAligning || (ComponentState() & csLoading))
        return;
    AlignAll();
}

void TWinControl::AdjustClientRect(TRect& R)
{
    R.Left += FPadding->Left();
    R.Top += FPadding->Top();
    R.Right -= FPadding->Right();
    R.Bottom -= FPadding->Bottom();
}

void TWinControl::AlignAll()
{
    FAligning = true;
    TRect R = ClientRect();
    AdjustClientRect(R);
    AlignControls(nullptr, R);
    FAligning = false;
}

namespace {

// Whether C1 goes before C2 among the controls of one alignment, as the class library orders them.
bool InsertBefore(const TControl* C1, const TControl* C2, TAlign A)
{
    switch (A) {
    case alTop: return C1->Top() < C2->Top();
    case alBottom: return C1->Top() + C1->Height() >= C2->Top() + C2->Height();
    case alLeft: return C1->Left() < C2->Left();
    case alRight: return C1->Left() + C1->Width() >= C2->Left() + C2->Width();
    default: return false;
    }
}

} // namespace

// The class library's order: top, bottom, left, right, then client; each group ordered by position; anchored
// controls keep their distances to the right and bottom edges.
void TWinControl::AlignControls(TControl*, TRect& R)
{
    for (TAlign A : {alTop, alBottom, alLeft, alRight, alClient}) {
        std::vector<TControl*> List;
        for (TControl* C : FControls) {
            if (C->Align() != A || !C->Visible())
                continue;
            auto At = std::find_if(List.begin(), List.end(), [&](TControl* O) { return InsertBefore(C, O, A); });
            List.insert(At, C);
        }
        for (TControl* C : List) {
            struct {
                int Left = 0, Top = 0, Right = 0, Bottom = 0;
            } M;
            if (C->AlignWithMargins())
                M = {C->Margins()->Left(), C->Margins()->Top(), C->Margins()->Right(), C->Margins()->Bottom()};
            const int W = C->Width() + M.Left + M.Right;
            const int H = C->Height() + M.Top + M.Bottom;
            TRect B;
            switch (A) {
            case alTop: B = Rect(R.Left, R.Top, R.Right, R.Top + H); R.Top += H; break;
            case alBottom: B = Rect(R.Left, R.Bottom - H, R.Right, R.Bottom); R.Bottom -= H; break;
            case alLeft: B = Rect(R.Left, R.Top, R.Left + W, R.Bottom); R.Left += W; break;
            case alRight: B = Rect(R.Right - W, R.Top, R.Right, R.Bottom); R.Right -= W; break;
            default: B = R; break;
            }
            C->SetBounds(B.Left + M.Left, B.Top + M.Top, std::max(0, B.Width() - M.Left - M.Right),
                         std::max(0, B.Height() - M.Top - M.Bottom));
            // Constraints may refuse the size: the space taken is what the control really got.
            switch (A) {
            case alTop: R.Top = C->Top() + C->Height() + M.Bottom; break;
            case alBottom: R.Bottom = C->Top() - M.Top; break;
            case alLeft: R.Left = C->Left() + C->Width() + M.Right; break;
            case alRight: R.Right = C->Left() - M.Left; break;
            default: break;
            }
        }
    }
    const TRect Client = ClientRect();
    for (TControl* C : FControls) {
        if (C->Align() != alNone)
            continue;
        if (!C->FAnchorsValid) {
            C->FAnchorRight = Client.Right - (C->Left() + C->Width());
            C->FAnchorBottom = Client.Bottom - (C->Top() + C->Height());
            C->FAnchorsValid = true;
            continue;
        }
        const TAnchors K = C->Anchors();
        int L = C->Left(), T = C->Top(), W = C->Width(), H = C->Height();
        if (K & akRight) {
            if (K & akLeft)
                W = Client.Right - C->FAnchorRight - L;
            else
                L = Client.Right - C->FAnchorRight - W;
        }
        if (K & akBottom) {
            if (K & akTop)
                H = Client.Bottom - C->FAnchorBottom - T;
            else
                T = Client.Bottom - C->FAnchorBottom - H;
        }
        C->SetBounds(L, T, W, H);
        C->FAnchorsValid = true;
    }
}

void TWinControl::ChangeScale(int M, int D)
{
    if (M == D || D == 0)
        return;
    DisableAlign();
    for (TControl* C : std::vector<TControl*>(FControls))
        C->ChangeScale(M, D);
    TControl::ChangeScale(M, D);
    EnableAlign();
}

void TWinControl::Resize()
{
    Realign();
    TControl::Resize();
}

void TWinControl::FontChanged()
{
    TControl::FontChanged();
    for (TControl* C : FControls)
        C->ParentFontChanged();
}

void TWinControl::ParentFontChanged()
{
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
    for (const TControl* C = this; C; C = C->Parent())
        if (!C->Visible() || !C->Enabled())
            return false;
    return Widget() && Widget()->focusPolicy() != Qt::NoFocus;
}

void TWinControl::SetFocus()
{
    if (!Widget())
        return;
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
    V = std::clamp(V, 0, static_cast<int>(Wins.size()));
    Wins.insert(Wins.begin() + V, this);
    std::vector<TControl*> Others;
    for (TControl* C : P->FControls)
        if (!qobject_cast<TWinControl*>(C))
            Others.push_back(C);
    P->FControls.assign(Others.begin(), Others.end());
    P->FControls.insert(P->FControls.end(), Wins.begin(), Wins.end());
    for (size_t i = 1; i < Wins.size(); ++i)
        if (Wins[i - 1]->Widget() && Wins[i]->Widget())
            QWidget::setTabOrder(Wins[i - 1]->Widget(), Wins[i]->Widget());
}

void TWinControl::SetTabStop(bool V)
{
    FTabStop = V;
    if (Widget() && Widget()->focusPolicy() != Qt::NoFocus)
        Widget()->setFocusPolicy(V ? Qt::StrongFocus : Qt::ClickFocus);
}

bool TWinControl::KeyEvent(QEvent* Event, bool& Handled)
{
    Handled = false;
    switch (Event->type()) {
    case QEvent::FocusIn:
        DoEnter();
        return false;
    case QEvent::FocusOut:
        // Switching windows is no exit from the control.
        if (static_cast<QFocusEvent*>(Event)->reason() != Qt::ActiveWindowFocusReason)
            DoExit();
        return false;
    case QEvent::KeyPress: {
        auto* E = static_cast<QKeyEvent*>(Event);
        Word Key = QtKeyToVirtualKey(E->key());
        if (Key != 0 && DoKeyDown(Key, ShiftStateOf(E->modifiers()))) {
            Handled = true;
            return true;
        }
        if ((Key == VK_RETURN || Key == VK_ESCAPE) && E->modifiers() == Qt::NoModifier && !WantsKey(Key)
            && ParentForm(this)->DialogKey(Key)) {
            Handled = true;
            return true;
        }
        if (E->text().isEmpty())
            return false;
        QChar Ch = E->text().at(0);
        const QChar Was = Ch;
        if (DoKeyPress(Ch)) {
            Handled = true;
            return true;
        }
        if (Ch != Was) {
            // A changed character goes on to the widget in place of the typed one.
            QKeyEvent Changed(QEvent::KeyPress, E->key(), E->modifiers(), QString(Ch), E->isAutoRepeat());
            Handled = true;
            return InheritedEvent(&Changed);
        }
        return false;
    }
    case QEvent::KeyRelease: {
        auto* E = static_cast<QKeyEvent*>(Event);
        Word Key = QtKeyToVirtualKey(E->key());
        if (Key != 0 && DoKeyUp(Key, ShiftStateOf(E->modifiers()))) {
            Handled = true;
            return true;
        }
        return false;
    }
    default:
        return false;
    }
}

bool TWinControl::DoKeyDown(Word& Key, TShiftState Shift)
{
    TWinControl* Form = ParentForm(this);
    if (Form != this && Form->PreviewsKeys() && Form->DoKeyDown(Key, Shift))
        return true;
    KeyDown(Key, Shift);
    return Key == 0;
}

bool TWinControl::DoKeyPress(QChar& Key)
{
    TWinControl* Form = ParentForm(this);
    if (Form != this && Form->PreviewsKeys() && Form->DoKeyPress(Key))
        return true;
    KeyPress(Key);
    return Key.isNull();
}

bool TWinControl::DoKeyUp(Word& Key, TShiftState Shift)
{
    TWinControl* Form = ParentForm(this);
    if (Form != this && Form->PreviewsKeys() && Form->DoKeyUp(Key, Shift))
        return true;
    KeyUp(Key, Shift);
    return Key == 0;
}

bool TWinControl::WantsKey(Word) const
{
    return false;
}

bool TWinControl::DialogKey(Word)
{
    return false;
}

void TWinControl::KeyDown(Word& Key, TShiftState Shift)
{
    if (OnKeyDown)
        OnKeyDown(this, Key, Shift);
}

void TWinControl::KeyPress(QChar& Key)
{
    if (OnKeyPress)
        OnKeyPress(this, Key);
}

void TWinControl::KeyUp(Word& Key, TShiftState Shift)
{
    if (OnKeyUp)
        OnKeyUp(this, Key, Shift);
}

void TWinControl::DoEnter()
{
    if (OnEnter)
        OnEnter(this);
}

void TWinControl::DoExit()
{
    if (OnExit)
        OnExit(this);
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
    ApplyPalette();
}
