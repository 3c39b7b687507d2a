#include "platform/vcl/Forms.h"

#include "platform/rtl/SysUtils.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QScreen>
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
    SetWidget(W);
    SetVisible(false);
    SetBounds(0, 0, 320, 240);
    SetColor(clBtnFace);
    ApplyWindowFlags();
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

void TForm::PlaceOnScreen()
{
    if (FPlaced)
        return;
    FPlaced = true;
    QRect Area;
    if (FPosition == poScreenCenter || FPosition == poDesktopCenter) {
        if (QScreen* S = QGuiApplication::primaryScreen())
            Area = S->availableGeometry();
    } else if (FPosition == poOwnerFormCenter || FPosition == poMainFormCenter) {
        if (auto* O = qobject_cast<TForm*>(Owner()); O && O->Widget()->isVisible())
            Area = O->Widget()->geometry();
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
    Guard([this] {
        if (OnActivate)
            OnActivate(this);
    });
}

void TForm::Deactivate()
{
    if (!FActive)
        return;
    FActive = false;
    Guard([this] {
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
        Guard([this] { Activate(); });
        break;
    case QEvent::WindowDeactivate:
        Guard([this] { Deactivate(); });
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
