#pragma once
// Forms and data modules: top-level windows (and their non-visual cousin) built from a form description, shown
// modelessly or modally, with the class library's order of OnCreate, OnShow, OnActivate, OnCloseQuery, OnClose,
// OnHide and OnDestroy.

#include "platform/core/ComponentRef.h"
#include "platform/vcl/Controls.h"
#include "platform/vcl/DialogService.h"
#include "platform/vcl/Menus.h"

#include <QScrollArea>

enum TCloseAction { caNone, caHide, caFree, caMinimize };
// In a namespace only so that the form loader knows the enumerations by name; the code uses them unqualified.
namespace FormsTypes {
Q_NAMESPACE
enum TPosition { poDesigned, poDefault, poDefaultPosOnly, poDefaultSizeOnly, poScreenCenter, poDesktopCenter,
                 poMainFormCenter, poOwnerFormCenter };
Q_ENUM_NS(TPosition)
enum TFormBorderStyle { bsNone, bsSingle, bsSizeable, bsDialog, bsToolWindow, bsSizeToolWin };
Q_ENUM_NS(TFormBorderStyle)
enum TBorderIcon { biSystemMenu = 1, biMinimize = 2, biMaximize = 4, biHelp = 8 };
Q_DECLARE_FLAGS(TBorderIcons, TBorderIcon)
Q_FLAG_NS(TBorderIcons)
enum TWindowState { wsNormal, wsMinimized, wsMaximized };
Q_ENUM_NS(TWindowState)
} // namespace FormsTypes
Q_DECLARE_OPERATORS_FOR_FLAGS(FormsTypes::TBorderIcons)
using FormsTypes::TPosition;
using enum FormsTypes::TPosition;
using FormsTypes::TFormBorderStyle;
using enum FormsTypes::TFormBorderStyle;
using FormsTypes::TBorderIcon;
using FormsTypes::TBorderIcons;
using enum FormsTypes::TBorderIcon;
using FormsTypes::TWindowState;
using enum FormsTypes::TWindowState;

using TCloseEvent = std::function<void(TObject* Sender, TCloseAction& Action)>;
using TCloseQueryEvent = std::function<void(TObject* Sender, bool& CanClose)>;

class TForm : public TWinControl {
    Q_OBJECT
    Q_PROPERTY(TPosition Position READ Position WRITE SetPosition)
    Q_PROPERTY(TFormBorderStyle BorderStyle READ BorderStyle WRITE SetBorderStyle)
    Q_PROPERTY(TBorderIcons BorderIcons READ BorderIcons WRITE SetBorderIcons)
    Q_PROPERTY(bool KeyPreview READ KeyPreview WRITE SetKeyPreview)
    Q_PROPERTY(int ModalResult READ ModalResult WRITE SetModalResult)
    Q_PROPERTY(TWinControl* ActiveControl READ ActiveControl WRITE SetActiveControl)
    Q_PROPERTY(TWindowState WindowState READ WindowState WRITE SetWindowState)
    Q_PROPERTY(int PixelsPerInch READ PixelsPerInch WRITE SetPixelsPerInch)
    Q_PROPERTY(bool Scaled READ Scaled WRITE SetScaled)
    Q_PROPERTY(TMainMenu* Menu READ Menu WRITE SetMenu)
public:
    explicit TForm(TComponent* AOwner = nullptr);
    ~TForm() override;

    TPosition Position() const { return FPosition; }
    void SetPosition(TPosition V) { FPosition = V; }
    TFormBorderStyle BorderStyle() const { return FBorderStyle; }
    void SetBorderStyle(TFormBorderStyle V);
    TBorderIcons BorderIcons() const { return FBorderIcons; }
    void SetBorderIcons(TBorderIcons V);
    bool KeyPreview() const { return FKeyPreview; }
    void SetKeyPreview(bool V) { FKeyPreview = V; }
    TWindowState WindowState() const { return FWindowState; }
    void SetWindowState(TWindowState V);

    // The pixels per inch the description was made at; a scaled form is scaled to the screen's once loaded.
    int PixelsPerInch() const { return FPixelsPerInch; }
    void SetPixelsPerInch(int V) { FPixelsPerInch = V; }
    bool Scaled() const { return FScaled; }
    void SetScaled(bool V) { FScaled = V; }
    // The menu bar above the client area.
    TMainMenu* Menu() const { return FMenu; }
    void SetMenu(TMainMenu* V);
    TRect ClientRect() const override;
    void Loaded() override;
    void ChangeScale(int M, int D) override;

    TModalResult ModalResult() const { return FModalResult; }
    void SetModalResult(TModalResult V);
    TWinControl* ActiveControl() const { return FActiveControl; }
    void SetActiveControl(TWinControl* V);
    bool Active() const { return FActive; }
    bool Modal() const { return FModal; }

    void SetVisible(bool V) override;
    // Shows the form and waits, through the dialog service, until its ModalResult is set and it may close.
    virtual TModalResult ShowModal();
    // Asks OnCloseQuery, then OnClose decides: hide (the default), free, minimise or stay. The application's main
    // form does not hide: closing it ends the application.
    void Close();
    // Frees the form once the events being handled are done.
    void Release();
    bool CloseQuery();

    // Runs OnDestroy once; a form class whose handler uses the class's own members calls it in its destructor.
    void DoDestroy();
    // Called by the form loader once the description is read.
    void DoCreate();

    TNotifyEvent OnCreate;
    TNotifyEvent OnShow;
    TNotifyEvent OnActivate;
    TNotifyEvent OnDeactivate;
    TCloseQueryEvent OnCloseQuery;
    TCloseEvent OnClose;
    TNotifyEvent OnHide;
    TNotifyEvent OnDestroy;

Q_SIGNALS:
    void ModalResultChanged();

protected:
    bool PreviewsKeys() const override { return FKeyPreview; }
    bool DialogKey(Word Key) override;
    void AlignControls(TControl* AControl, TRect& Rect) override;
    QWidget* ClientWidget() const override { return FClient; }
    // The caption is the window's title, also when it changes while the window shows.
    void TextChanged() override;
    virtual void DoShow();
    virtual void DoHide();
    virtual void DoClose(TCloseAction& Action);
    virtual void Activate();
    virtual void Deactivate();

public:
    bool WidgetEvent(QEvent* Event) override;

private:
    void PlaceOnScreen();
    bool Sizeable() const { return FBorderStyle == bsSizeable || FBorderStyle == bsSizeToolWin; }
    // The room for the window's client area on its screen: the free area less the window's frame.
    QSize ScreenRoom() const;
    // A window the user sizes is never made larger than its screen's free area: the least size it was given lowers
    // its constraints to the room there, and a window in its normal state that is larger than the room shrinks.
    void FitToScreen();
    // The fit unless the window still waits for its frame.
    void FitWithFrame();
    // Maximised, full-screen or minimised: the desktop sizes the window.
    bool InDesktopState() const;
    TForm* OwnerForm() const;
    void ApplyWindowFlags();

    QWidget* FClient = nullptr;
    TComponentRef<TMainMenu> FMenu;
    int FPixelsPerInch = 96;
    bool FScaled = true;
    TPosition FPosition = poDesigned;
    TFormBorderStyle FBorderStyle = bsSizeable;
    TBorderIcons FBorderIcons = biSystemMenu | biMinimize | biMaximize;
    TWindowState FWindowState = wsNormal;
    bool FKeyPreview = false;
    TModalResult FModalResult = mrNone;
    TComponentRef<TWinControl> FActiveControl;
    bool FActive = false;
    THandlerFailure FActivation, FDeactivation;
    bool FModal = false;
    bool FPlaced = false;
    // The constraints' minimum as given, before the screen lowered it.
    QSize FGivenMin {0, 0};
    bool FFitting = false;
    // Shown and not yet fitted with its frame.
    bool FFitOnFrame = false;
    bool FDestroyed = false;
};

// A container of non-visual components, with OnCreate and OnDestroy.
class TDataModule : public TComponent {
    Q_OBJECT
public:
    explicit TDataModule(TComponent* AOwner = nullptr) : TComponent(AOwner) {}
    ~TDataModule() override;
    void DoCreate();
    void DoDestroy();

    TNotifyEvent OnCreate;
    TNotifyEvent OnDestroy;

private:
    bool FDestroyed = false;
};

// A control whose children scroll when they do not fit.
class TScrollBox : public TWinControl {
    Q_OBJECT
public:
    explicit TScrollBox(TComponent* AOwner = nullptr);
    TRect ClientRect() const override;

protected:
    QWidget* ClientWidget() const override;
    void Resize() override;

private:
    void UpdateExtent();
    QWidget* FContent = nullptr;
};
