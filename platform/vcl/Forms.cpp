#include "platform/vcl/Forms.h"

#include "platform/rtl/SysUtils.h"
#include "platform/vcl/Application.h"
#include "platform/vcl/StdCtrls.h"

#include <QCloseEvent>
#include <QMenuBar>
#include <QGuiApplication>
#include <QScreen>
#include <QWindow>
#include <QScrollArea>
#include <QScrollBar>

// ---- TForm

TForm::TForm(TComponent* AOwner)
    : TWinControl(AOwner)
{
    auto* W = new THookedWidget<QWidget>(this);
    W->setWindowFlag(Qt::Window);
    W->setAutoFillBackground(true);
    W->setFocusPolicy(Qt::NoFocus);
    // The controls sit in the client area, below the menu bar when there is one.
    FClient = new QWidget(W);
    SetWidget(W);
    SetVisible(false);
    SetBounds(0, 0, 320, 240);
    // clBtnFace is already the colour a control starts with: it is given to the window here, else the window would
    // show the scheme's window colour where the scheme sets the two apart.
    ApplyPalette();
    ApplyWindowFlags();
    // The window system keeps the window within the constraints too, whoever resizes it.
    Constraints()->OnChange = [this, Inherited = Constraints()->OnChange] {
        const TSizeConstraints& C = *Constraints();
        if (!FFitting)
            FGivenMin = QSize(C.MinWidth(), C.MinHeight());
        Widget()->setMinimumSize(C.MinWidth(), C.MinHeight());
        Widget()->setMaximumSize(C.MaxWidth() > 0 ? C.MaxWidth() : QWIDGETSIZE_MAX,
                                 C.MaxHeight() > 0 ? C.MaxHeight() : QWIDGETSIZE_MAX);
        if (Inherited)
            Inherited();
    };
}

TForm::~TForm()
{
    DoDestroy();
    SetComponentState(ComponentState() | csDestroying);
}

void TForm::DoCreate()
{
    Guard([this] {
        if (OnCreate)
            OnCreate(this);
    });
}

void TForm::DoDestroy()
{
    if (FDestroyed)
        return;
    FDestroyed = true;
    Guard([this] {
        if (OnDestroy)
            OnDestroy(this);
    });
}

void TForm::SetMenu(TMainMenu* V)
{
    if (FMenu && FMenu->MenuBar())
        FMenu->MenuBar()->setParent(nullptr);
    FMenu = V;
    if (V) {
        V->MenuBar()->setParent(Widget());
        V->MenuBar()->show();
    }
    Realign();
}

TRect TForm::ClientRect() const
{
    const int Bar = FMenu ? FMenu->MenuBar()->sizeHint().height() : 0;
    return Rect(0, 0, Width(), std::max(0, Height() - Bar));
}

void TForm::AlignControls(TControl* AControl, TRect& R)
{
    const int Bar = FMenu ? FMenu->MenuBar()->sizeHint().height() : 0;
    if (FMenu)
        FMenu->MenuBar()->setGeometry(0, 0, Width(), Bar);
    FClient->setGeometry(0, Bar, Width(), std::max(0, Height() - Bar));
    TWinControl::AlignControls(AControl, R);
}

void TForm::Loaded()
{
    TWinControl::Loaded();
    const int ScreenPpi = Screen ? Screen->PixelsPerInch() : FPixelsPerInch;
    if (FScaled && FPixelsPerInch > 0 && ScreenPpi != FPixelsPerInch)
        ChangeScale(ScreenPpi, FPixelsPerInch);
}

// A form keeps its place and scales its client area.
void TForm::ChangeScale(int M, int D)
{
    if (M == D || D == 0)
        return;
    const int W = MulDiv(ClientWidth(), M, D);
    const int H = MulDiv(ClientHeight(), M, D);
    DisableAlign();
    for (int i = ControlCount() - 1; i >= 0; --i)
        Controls(i)->ChangeScale(M, D);
    if (!ParentFont())
        Font()->SetHeight(MulDiv(Font()->Height(), M, D));
    SetClientWidth(W);
    SetClientHeight(H);
    EnableAlign();
    FPixelsPerInch = M;
}

namespace {

void CollectButtons(TWinControl* P, std::vector<TButton*>& Out)
{
    for (int i = 0; i < P->ControlCount(); ++i) {
        TControl* C = P->Controls(i);
        if (!C->Visible() || !C->Enabled())
            continue;
        if (auto* B = qobject_cast<TButton*>(C))
            Out.push_back(B);
        else if (auto* W = qobject_cast<TWinControl*>(C))
            CollectButtons(W, Out);
    }
}

} // namespace

// Return clicks the focused button, else the default one; Escape clicks the cancel button.
bool TForm::DialogKey(Word Key)
{
    std::vector<TButton*> Buttons;
    CollectButtons(this, Buttons);
    auto Pick = [&](auto Test) -> TButton* {
        for (TButton* B : Buttons)
            if (Test(B))
                return B;
        return nullptr;
    };
    TButton* Target = Key == VK_ESCAPE ? Pick([](TButton* B) { return B->Cancel(); }) : nullptr;
    if (Key == VK_RETURN) {
        Target = Pick([](TButton* B) { return B->Focused(); });
        if (!Target)
            Target = Pick([](TButton* B) { return B->Default(); });
    }
    if (!Target)
        return false;
    Target->Click();
    return true;
}

void TForm::SetBorderStyle(TFormBorderStyle V)
{
    FBorderStyle = V;
    ApplyWindowFlags();
}

void TForm::SetBorderIcons(TBorderIcons V)
{
    FBorderIcons = V;
    ApplyWindowFlags();
}

void TForm::ApplyWindowFlags()
{
    QWidget* W = Widget();
    const bool WasVisible = W->isVisible();
    Qt::WindowFlags F = Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint;
    switch (FBorderStyle) {
    case bsNone: F = Qt::Window | Qt::FramelessWindowHint; break;
    case bsDialog: F = Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint; break;
    case bsToolWindow:
    case bsSizeToolWin: F = Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint; break;
    default: break;
    }
    if (FBorderStyle != bsNone) {
        if (FBorderIcons & biSystemMenu)
            F |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
        // A dialog border has no minimise or maximise box, as in the class library.
        if (FBorderStyle != bsDialog && (FBorderIcons & biMinimize))
            F |= Qt::WindowMinimizeButtonHint;
        if (FBorderStyle != bsDialog && (FBorderIcons & biMaximize))
            F |= Qt::WindowMaximizeButtonHint;
    }
    W->setWindowFlags(F);
    if (WasVisible)
        W->show();
}

void TForm::SetWindowState(TWindowState V)
{
    FWindowState = V;
    if (!Widget()->isVisible())
        return;
    switch (V) {
    case wsNormal: Widget()->showNormal(); break;
    case wsMinimized: Widget()->showMinimized(); break;
    case wsMaximized: Widget()->showMaximized(); break;
    }
}

void TForm::SetModalResult(TModalResult V)
{
    FModalResult = V;
    Q_EMIT ModalResultChanged();
}

void TForm::SetActiveControl(TWinControl* V)
{
    FActiveControl = V;
    if (V && Widget()->isVisible() && V->CanFocus())
        V->SetFocus();
}

QSize TForm::ScreenRoom() const
{
    const TRect Area = Screen ? Screen->WorkAreaRect(Widget()) : TRect {};
    if (Area.IsEmpty())
        return {QWIDGETSIZE_MAX, QWIDGETSIZE_MAX};
    const QMargins Frame = Widget()->windowHandle() ? Widget()->windowHandle()->frameMargins() : QMargins();
    return {std::max(0, Area.Width() - Frame.left() - Frame.right()),
            std::max(0, Area.Height() - Frame.top() - Frame.bottom())};
}

// A window that has just appeared waits for the frame the desktop puts around it; one just made smaller is looked
// at again as the desktop answers, until it fits or the desktop has taken it over.
void TForm::FitWithFrame()
{
    const QWindow* Handle = Widget()->windowHandle();
    if (!InDesktopState() && Handle && Handle->frameMargins().isNull())
        return;
    const QSize Before(Width(), Height());
    FitToScreen();
    FFitOnFrame = !InDesktopState() && QSize(Width(), Height()) != Before;
}

bool TForm::InDesktopState() const
{
    return Widget()->windowState() & (Qt::WindowMinimized | Qt::WindowMaximized | Qt::WindowFullScreen);
}

void TForm::FitToScreen()
{
    // Resizing a maximised, full-screen or minimised window would end that state.
    if (!Sizeable() || FFitting || InDesktopState())
        return;
    const QSize Room = ScreenRoom();
    const QSize Least = FGivenMin.boundedTo(Room);
    TSizeConstraints* C = Constraints();
    if (Least != QSize(C->MinWidth(), C->MinHeight())) {
        FFitting = true;
        C->SetMinWidth(Least.width());
        C->SetMinHeight(Least.height());
        FFitting = false;
    }
    if (Width() > Room.width() || Height() > Room.height())
        SetBounds(Left(), Top(), std::min(Width(), Room.width()), std::min(Height(), Room.height()));
}

void TForm::PlaceOnScreen()
{
    if (FPlaced)
        return;
    FPlaced = true;
    FitToScreen();
    QRect Area;
    if (FPosition == poScreenCenter || FPosition == poDesktopCenter) {
        if (QScreen* S = QGuiApplication::primaryScreen())
            Area = S->availableGeometry();
    } else if (FPosition == poOwnerFormCenter || FPosition == poMainFormCenter) {
        TForm* Center = FPosition == poOwnerFormCenter ? OwnerForm() : nullptr;
        if (!Center && Application)
            Center = Application->MainForm();
        if (Center && Center != this && Center->Widget()->isVisible())
            Area = QRect(Center->Left(), Center->Top(), Center->Width(), Center->Height());
        else if (QScreen* S = QGuiApplication::primaryScreen())
            Area = S->availableGeometry();
    }
    if (Area.isValid())
        SetBounds(Area.left() + (Area.width() - Width()) / 2, Area.top() + (Area.height() - Height()) / 2, Width(),
                  Height());
    Widget()->move(Left(), Top());
    if (FBorderStyle == bsDialog || FBorderStyle == bsSingle || FBorderStyle == bsToolWindow)
        Widget()->setFixedSize(Width(), Height());
}

// The owner when it is a form; for a control, the form it stands on (a dialog that a grid opens belongs over the
// grid's window).
TForm* TForm::OwnerForm() const
{
    for (TControl* C = qobject_cast<TControl*>(Owner()); C; C = C->Parent())
        if (auto* F = qobject_cast<TForm*>(C))
            return F;
    return nullptr;
}

// Showing: OnShow before the window appears, then OnActivate as it becomes the active window.
// Hiding: OnHide after the window is gone.
void TForm::SetVisible(bool V)
{
    if (V == Visible() && V == Widget()->isVisible())
        return;
    if (V) {
        PlaceOnScreen();
        DoShow();
        TControl::SetVisible(true);
        // While the desktop puts its frame around the new window it reports a passing place; the window ends
        // where it was put.
        if (Widget()->x() != Left() || Widget()->y() != Top())
            SetBounds(Widget()->x(), Widget()->y(), Width(), Height());
        Widget()->setWindowTitle(Caption());
        SetWindowState(FWindowState);
        Widget()->activateWindow();
        Activate();
        if (FActiveControl && FActiveControl->CanFocus())
            FActiveControl->SetFocus();
    } else {
        const bool WasShown = Widget()->isVisible();
        if (FActive)
            Deactivate();
        TControl::SetVisible(false);
        if (WasShown)
            DoHide();
    }
}

void TForm::TextChanged()
{
    Widget()->setWindowTitle(Caption());
}

void TForm::DoShow()
{
    Guard([this] {
        if (OnShow)
            OnShow(this);
    });
}

void TForm::DoHide()
{
    Guard([this] {
        if (OnHide)
            OnHide(this);
    });
}

void TForm::Activate()
{
    if (FActive)
        return;
    FActive = true;
    FActivation.Run(this, [this] {
        if (OnActivate)
            OnActivate(this);
    });
}

void TForm::Deactivate()
{
    if (!FActive)
        return;
    FActive = false;
    FDeactivation.Run(this, [this] {
        if (OnDeactivate)
            OnDeactivate(this);
    });
}

bool TForm::CloseQuery()
{
    bool CanClose = true;
    if (OnCloseQuery)
        OnCloseQuery(this, CanClose);
    return CanClose;
}

void TForm::DoClose(TCloseAction& Action)
{
    if (OnClose)
        OnClose(this, Action);
}

void TForm::Close()
{
    if (FModal) {
        SetModalResult(mrCancel);
        return;
    }
    if (!CloseQuery())
        return;
    TCloseAction Action = caHide;
    DoClose(Action);
    // Closing the main form ends the application.
    if (Action != caNone && Application && Application->MainForm() == this) {
        Application->Terminate();
        return;
    }
    switch (Action) {
    case caNone: break;
    case caHide: Hide(); break;
    case caMinimize: Widget()->showMinimized(); break;
    case caFree: Release(); break;
    }
}

void TForm::Release()
{
    Hide();
    deleteLater();
}

TModalResult TForm::ShowModal()
{
    if (Visible() || !Enabled() || FModal)
        throw Exception(QStringLiteral("Cannot make a visible window modal"));
    FModal = true;
    Widget()->setWindowModality(Qt::ApplicationModal);
    struct TModalEnd {
        TForm* F;
        ~TModalEnd()
        {
            F->FModal = false;
            F->Hide();
            F->Widget()->setWindowModality(Qt::NonModal);
        }
    } End {this};
    Show();
    SetModalResult(mrNone);
    for (;;) {
        DialogService().RunModal(*this);
        if (FModalResult == mrNone)
            SetModalResult(mrCancel);
        // Closing a modal form: OnCloseQuery may keep it open, OnClose may refuse with caNone.
        TCloseAction Action = caNone;
        if (CloseQuery()) {
            Action = caHide;
            DoClose(Action);
        }
        if (Action != caNone)
            break;
        SetModalResult(mrNone);
    }
    return FModalResult;
}

bool TForm::WidgetEvent(QEvent* Event)
{
    if (ComponentState() & csDestroying)
        return TWinControl::WidgetEvent(Event);
    switch (Event->type()) {
    case QEvent::Close:
        // The window's close box: the class library's Close, whose answer decides.
        Event->ignore();
        Guard([this] { Close(); });
        return true;
    case QEvent::WindowActivate:
        // The window system may tell of an activation asked for before the form was hidden again.
        if (Widget()->isVisible())
            Guard([this] { Activate(); });
        break;
    case QEvent::WindowDeactivate:
        Guard([this] { Deactivate(); });
        break;
    case QEvent::Show:
        // Fitted once the desktop has put its frame around the window; after that only on another screen, which
        // has a room of its own: what the desktop or the user makes of the window stays as they made it.
        FFitOnFrame = true;
        FitWithFrame();
        break;
    case QEvent::Move:
        if (FFitOnFrame && Widget()->isVisible())
            FitWithFrame();
        break;
    case QEvent::ScreenChangeInternal:
        if (Widget()->isVisible())
            FitToScreen();
        break;
    case QEvent::WindowStateChange:
        // Maximised or restored by the desktop or the user: WindowState follows the window.
        if (Widget()->isVisible()) {
            const Qt::WindowStates S = Widget()->windowState();
            FWindowState = S & Qt::WindowMinimized ? wsMinimized : S & Qt::WindowMaximized ? wsMaximized : wsNormal;
        }
        break;
    default:
        break;
    }
    return TWinControl::WidgetEvent(Event);
}

// ---- TDataModule

TDataModule::~TDataModule()
{
    DoDestroy();
}

void TDataModule::DoCreate()
{
    try {
        if (OnCreate)
            OnCreate(this);
    } catch (...) {
        ShowEventException(this);
    }
}

void TDataModule::DoDestroy()
{
    if (FDestroyed)
        return;
    FDestroyed = true;
    try {
        if (OnDestroy)
            OnDestroy(this);
    } catch (...) {
        ShowEventException(this);
    }
}

// ---- TScrollBox

TScrollBox::TScrollBox(TComponent* AOwner)
    : TWinControl(AOwner)
{
    auto* W = new THookedWidget<QScrollArea>(this);
    FContent = new QWidget;
    W->setWidget(FContent);
    W->setWidgetResizable(false);
    W->setFocusPolicy(Qt::NoFocus);
    SetWidget(W);
    SetBounds(0, 0, 185, 41);
}

TRect TScrollBox::ClientRect() const
{
    auto* Area = static_cast<QScrollArea*>(Widget());
    const QSize S = Area->maximumViewportSize();
    return Rect(0, 0, S.width(), S.height());
}

QWidget* TScrollBox::ClientWidget() const
{
    return FContent;
}

void TScrollBox::Resize()
{
    TWinControl::Resize();
    UpdateExtent();
}

// The scrolled area covers every child and at least the visible area.
void TScrollBox::UpdateExtent()
{
    const TRect C = ClientRect();
    int W = C.Width(), H = C.Height();
    for (int i = 0; i < ControlCount(); ++i) {
        const TControl* Ch = Controls(i);
        if (Ch->Visible() && Ch->Align() == alNone) {
            W = std::max(W, Ch->Left() + Ch->Width());
            H = std::max(H, Ch->Top() + Ch->Height());
        }
    }
    FContent->resize(W, H);
}
