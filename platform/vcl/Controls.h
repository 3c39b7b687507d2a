#pragma once
// Controls over QWidget: geometry and Align in the class library's order, mouse and key events in its order,
// focus, enter and leave, resize and dropped files. An exception leaving a handler goes to the application.

#include "platform/vcl/Canvas.h"
#include "platform/core/Component.h"
#include "platform/core/ComponentRef.h"
#include "platform/vcl/Graphics.h"
#include "platform/vcl/HandlerFailure.h"
#include "platform/vcl/Types.h"

#include <QPointer>
#include <QStringList>
#include <QWidget>
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

class QEvent;
class TPopupMenu;
class TWinControl;
class TWidgetHook;
template <class QBase>
class THookedWidget;

// In a namespace only so that the form loader knows the enumerations by name; the code uses them unqualified.
namespace ControlsTypes {
Q_NAMESPACE
enum TAlign { alNone, alTop, alBottom, alLeft, alRight, alClient, alCustom };
Q_ENUM_NS(TAlign)
// Sets are bit masks of their members.
enum TAnchorKind { akLeft = 1, akTop = 2, akRight = 4, akBottom = 8 };
Q_DECLARE_FLAGS(TAnchors, TAnchorKind)
Q_FLAG_NS(TAnchors)
} // namespace ControlsTypes
Q_DECLARE_OPERATORS_FOR_FLAGS(ControlsTypes::TAnchors)
using ControlsTypes::TAlign;
using enum ControlsTypes::TAlign;
using ControlsTypes::TAnchorKind;
using ControlsTypes::TAnchors;
using enum ControlsTypes::TAnchorKind;
enum TMouseButton { mbLeft, mbRight, mbMiddle };
enum TShiftStateItem { ssShift = 1, ssAlt = 2, ssCtrl = 4, ssLeft = 8, ssRight = 16, ssMiddle = 32, ssDouble = 64 };
using TShiftState = int;
using Word = std::uint16_t;

using TMouseEvent = std::function<void(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y)>;
using TMouseMoveEvent = std::function<void(TObject* Sender, TShiftState Shift, int X, int Y)>;
using TKeyEvent = std::function<void(TObject* Sender, Word& Key, TShiftState Shift)>;
using TKeyPressEvent = std::function<void(TObject* Sender, QChar& Key)>;

// Virtual key codes, as the class library's key events see them.
constexpr Word VK_BACK = 8, VK_TAB = 9, VK_RETURN = 13, VK_SHIFT = 16, VK_CONTROL = 17, VK_MENU = 18,
               VK_ESCAPE = 27, VK_SPACE = 32, VK_PRIOR = 33, VK_NEXT = 34, VK_END = 35, VK_HOME = 36,
               VK_LEFT = 37, VK_UP = 38, VK_RIGHT = 39, VK_DOWN = 40, VK_INSERT = 45, VK_DELETE = 46,
               VK_F1 = 112, VK_F12 = 123;
constexpr Word VK_F2 = 113, VK_F3 = 114, VK_F4 = 115, VK_F5 = 116;
// The virtual key of a Qt key (0 when there is none) and back.
Word QtKeyToVirtualKey(int QtKey);
int VirtualKeyToQtKey(Word Key);
TShiftState ShiftStateOf(Qt::KeyboardModifiers Modifiers, Qt::MouseButtons Buttons = Qt::NoButton);

// The sub-objects of a control's layout; OnChange lets the control lay out again.
class TLayoutPart : public QObject {
    Q_OBJECT
public:
    std::function<void()> OnChange;

protected:
    void Set(int& Field, int V)
    {
        Field = V;
        if (OnChange)
            OnChange();
    }
};

class TLayoutSides : public TLayoutPart {
    Q_OBJECT
    Q_PROPERTY(int Left READ Left WRITE SetLeft)
    Q_PROPERTY(int Top READ Top WRITE SetTop)
    Q_PROPERTY(int Right READ Right WRITE SetRight)
    Q_PROPERTY(int Bottom READ Bottom WRITE SetBottom)
public:
    explicit TLayoutSides(int Initial) : FLeft(Initial), FTop(Initial), FRight(Initial), FBottom(Initial) {}
    int Left() const { return FLeft; }
    int Top() const { return FTop; }
    int Right() const { return FRight; }
    int Bottom() const { return FBottom; }
    void SetLeft(int V) { Set(FLeft, V); }
    void SetTop(int V) { Set(FTop, V); }
    void SetRight(int V) { Set(FRight, V); }
    void SetBottom(int V) { Set(FBottom, V); }

private:
    int FLeft, FTop, FRight, FBottom;
};

// Distances kept around a control aligned with margins (3 on every side by default).
class TMargins : public TLayoutSides {
    Q_OBJECT
public:
    TMargins() : TLayoutSides(3) {}
};

// Space kept inside a control's client area for the controls it aligns.
class TPadding : public TLayoutSides {
    Q_OBJECT
public:
    TPadding() : TLayoutSides(0) {}
};

// 0 means no limit.
class TSizeConstraints : public TLayoutPart {
    Q_OBJECT
    Q_PROPERTY(int MinWidth READ MinWidth WRITE SetMinWidth)
    Q_PROPERTY(int MinHeight READ MinHeight WRITE SetMinHeight)
    Q_PROPERTY(int MaxWidth READ MaxWidth WRITE SetMaxWidth)
    Q_PROPERTY(int MaxHeight READ MaxHeight WRITE SetMaxHeight)
public:
    int MinWidth() const { return FMinWidth; }
    int MinHeight() const { return FMinHeight; }
    int MaxWidth() const { return FMaxWidth; }
    int MaxHeight() const { return FMaxHeight; }
    void SetMinWidth(int V) { Set(FMinWidth, V); }
    void SetMinHeight(int V) { Set(FMinHeight, V); }
    void SetMaxWidth(int V) { Set(FMaxWidth, V); }
    void SetMaxHeight(int V) { Set(FMaxHeight, V); }

private:
    int FMinWidth = 0, FMinHeight = 0, FMaxWidth = 0, FMaxHeight = 0;
};

// The popup menu property needs the whole menu class; the menus see the controls, not the other way round.
Q_MOC_INCLUDE("platform/vcl/Menus.h")

// Reports the exception in flight through the application's standard error message (EAbort stays silent).
void ShowEventException(TObject* Sender);

class TControl : public TComponent {
    Q_OBJECT
    Q_PROPERTY(int Left READ Left WRITE SetLeft)
    Q_PROPERTY(int Top READ Top WRITE SetTop)
    Q_PROPERTY(int Width READ Width WRITE SetWidth)
    Q_PROPERTY(int Height READ Height WRITE SetHeight)
    Q_PROPERTY(int ClientWidth READ ClientWidth WRITE SetClientWidth)
    Q_PROPERTY(int ClientHeight READ ClientHeight WRITE SetClientHeight)
    Q_PROPERTY(TAlign Align READ Align WRITE SetAlign)
    Q_PROPERTY(TAnchors Anchors READ Anchors WRITE SetAnchors)
    Q_PROPERTY(bool AlignWithMargins READ AlignWithMargins WRITE SetAlignWithMargins)
    Q_PROPERTY(bool Visible READ Visible WRITE SetVisible)
    Q_PROPERTY(bool Enabled READ Enabled WRITE SetEnabled)
    Q_PROPERTY(QString Caption READ Caption WRITE SetCaption)
    Q_PROPERTY(QString Text READ Text WRITE SetText)
    Q_PROPERTY(QString Hint READ Hint WRITE SetHint)
    Q_PROPERTY(bool ShowHint READ ShowHint WRITE SetShowHint)
    Q_PROPERTY(int Color READ Color WRITE SetColor)
    Q_PROPERTY(bool ParentColor READ ParentColor WRITE SetParentColor)
    Q_PROPERTY(bool ParentFont READ ParentFont WRITE SetParentFont)
    Q_PROPERTY(int Cursor READ Cursor WRITE SetCursor)
    Q_PROPERTY(TPopupMenu* PopupMenu READ PopupMenu WRITE SetPopupMenu)
    Q_PROPERTY(TFont* Font READ Font)
    Q_PROPERTY(TMargins* Margins READ Margins)
    Q_PROPERTY(TSizeConstraints* Constraints READ Constraints)
    Q_PROPERTY(int Tag READ Tag WRITE SetTag)
public:
    explicit TControl(TComponent* AOwner = nullptr);
    ~TControl() override;

    // The widget that shows this control; it lives as long as the control.
    QWidget* Widget() const { return FWidget; }

    TWinControl* Parent() const { return FParent; }
    virtual void SetParent(TWinControl* AParent);

    int Left() const { return FLeft; }
    int Top() const { return FTop; }
    int Width() const { return FWidth; }
    int Height() const { return FHeight; }
    void SetLeft(int V) { SetBounds(V, FTop, FWidth, FHeight); }
    void SetTop(int V) { SetBounds(FLeft, V, FWidth, FHeight); }
    void SetWidth(int V) { SetBounds(FLeft, FTop, V, FHeight); }
    void SetHeight(int V) { SetBounds(FLeft, FTop, FWidth, V); }
    virtual void SetBounds(int ALeft, int ATop, int AWidth, int AHeight);
    TRect BoundsRect() const { return Bounds(FLeft, FTop, FWidth, FHeight); }
    void SetBoundsRect(const TRect& R) { SetBounds(R.Left, R.Top, R.Width(), R.Height()); }
    // The client area in the control's own coordinates: (0, 0, ClientWidth, ClientHeight).
    virtual TRect ClientRect() const;
    int ClientWidth() const { return ClientRect().Width(); }
    int ClientHeight() const { return ClientRect().Height(); }
    void SetClientWidth(int V);
    void SetClientHeight(int V);
    TPoint ClientToScreen(const TPoint& P) const;
    TPoint ScreenToClient(const TPoint& P) const;

    TAlign Align() const { return FAlign; }
    void SetAlign(TAlign V);
    TAnchors Anchors() const { return FAnchors; }
    void SetAnchors(TAnchors V);
    TMargins* Margins() const { return FMargins.get(); }
    bool AlignWithMargins() const { return FAlignWithMargins; }
    void SetAlignWithMargins(bool V);
    TSizeConstraints* Constraints() const { return FConstraints.get(); }

    bool Visible() const { return FVisible; }
    virtual void SetVisible(bool V);
    void Show() { SetVisible(true); }
    void Hide() { SetVisible(false); }
    bool Enabled() const { return FEnabled; }
    virtual void SetEnabled(bool V);
    // Whether the control works and looks enabled: it and every control it lies on are enabled.
    bool EnabledWithParents() const;
    // The colour the control's text is drawn in: its font's, or the grey of disabled text while it is disabled.
    TColor ShownFontColor() const;

    // Caption and Text are one text, as in the class library.
    QString Caption() const { return GetText(); }
    void SetCaption(const QString& V) { SetText(V); }
    QString Text() const { return GetText(); }
    void SetText(const QString& V);

    QString Hint() const { return FHint; }
    void SetHint(const QString& V);
    bool ShowHint() const { return FShowHint; }
    void SetShowHint(bool V);

    TColor Color() const { return FColor; }
    void SetColor(TColor V);
    bool ParentColor() const { return FParentColor; }
    void SetParentColor(bool V);
    // The colour that shows under the control's drawing: its own, or its parent's where the parent shows through.
    virtual TColor GroundColor() const { return FColor; }
    TFont* Font() const { return FFont.get(); }
    void SetFont(const TFont* V) { FFont->Assign(V); }
    bool ParentFont() const { return FParentFont; }
    void SetParentFont(bool V);

    int Cursor() const { return FCursor; }
    void SetCursor(int V);
    TPopupMenu* PopupMenu() const;
    void SetPopupMenu(TPopupMenu* V);

    void Invalidate();
    void Repaint();
    void Update();
    void Refresh() { Repaint(); }
    void BringToFront();
    void SendToBack();
    // Scales position, size and an own font by M / D (the form's pixels per inch against the screen's).
    virtual void ChangeScale(int M, int D);

    TNotifyEvent OnClick;
    TNotifyEvent OnDblClick;
    TMouseEvent OnMouseDown;
    TMouseEvent OnMouseUp;
    TMouseMoveEvent OnMouseMove;
    TNotifyEvent OnMouseEnter;
    TNotifyEvent OnMouseLeave;
    TNotifyEvent OnResize;
    // Files dropped on the control, in the order the desktop gives them, and where they were dropped.
    std::function<void(TObject* Sender, const QStringList& Files, const TPoint& At)> OnDropFiles;
    bool AcceptDropFiles() const { return FAcceptDropFiles; }
    void SetAcceptDropFiles(bool V);

    // Entry point of the widget's events; public for the widget classes.
    virtual bool WidgetEvent(QEvent* Event);
    virtual bool PaintsItself() const { return false; }
    void PaintWidget();

    // The canvas, bound only while painting (it still measures text outside).
    TCanvas* Canvas() const { return FCanvas.get(); }

protected:
    // Sets the widget that shows the control (called once by each control's constructor).
    template <class QBase>
    void SetWidget(THookedWidget<QBase>* W) { AttachWidget(W, W); }
    // Routes the mouse events of an inner widget (a scroll area's viewport) through this control too.
    void HookMouseOf(QWidget* Inner);
    bool eventFilter(QObject* Watched, QEvent* Event) override;
    // False for controls whose widget reports its own clicks (buttons, check boxes).
    virtual bool ClicksOnRelease() const { return true; }

    virtual QString GetText() const { return FText; }
    // Shows the text in the widget; the stored text is already set.
    virtual void TextChanged() {}

    virtual void Click();
    virtual void DblClick();
    virtual void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y);
    virtual void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y);
    virtual void MouseMove(TShiftState Shift, int X, int Y);
    virtual void MouseEnter();
    virtual void MouseLeave();
    virtual void Resize();
    virtual void Paint() {}
    virtual void DropFiles(const QStringList& Files, const TPoint& At);
    // Notifications of the class library's CM_ messages.
    virtual void EnabledChanged() {}
    virtual void VisibleChanged() {}
    virtual void FontChanged();
    virtual void ColorChanged();
    virtual void ParentFontChanged();
    virtual void ParentColorChanged();

    // The widget's own handling of an event.
    bool InheritedEvent(QEvent* Event);
    // Key events arrive here; TWinControl handles them.
    virtual bool KeyEvent(QEvent* Event, bool& Handled);
    // Runs Action; an exception leaving it goes to the application. True when Action ran through.
    bool Guard(const std::function<void()>& Action);

    void ApplyPalette();
    void ApplyFont();
    void SetTextColors(QPalette& Pal) const;

private:
    friend class TWinControl;
    void AttachWidget(QWidget* W, TWidgetHook* Hook);
    void UpdateWidgetGeometry();
    void MouseEvent(QEvent* Event, const QPoint& Offset);

    QPointer<QWidget> FWidget;
    TWidgetHook* FHook = nullptr;
    TWinControl* FParent = nullptr;
    int FLeft = 0, FTop = 0, FWidth = 0, FHeight = 0;
    TAlign FAlign = alNone;
    TAnchors FAnchors = akLeft | akTop;
    // Distances to the parent's right and bottom edges, kept by akRight and akBottom.
    int FAnchorRight = 0, FAnchorBottom = 0;
    bool FAnchorsValid = false;
    std::unique_ptr<TMargins> FMargins;
    bool FAlignWithMargins = false;
    std::unique_ptr<TSizeConstraints> FConstraints;
    bool FVisible = true;
    bool FEnabled = true;
    QString FText;
    QString FHint;
    bool FShowHint = false;
    TColor FColor = clBtnFace;
    bool FParentColor = false;
    std::unique_ptr<TFont> FFont;
    bool FParentFont = true;
    int FCursor = 0;
    TComponentRef<TPopupMenu> FPopupMenu;
    bool FAcceptDropFiles = false;
    bool FClicked = false;
    std::unique_ptr<TCanvas> FCanvas;
    THandlerFailure FPaintFailure;
};

class TWinControl : public TControl {
    Q_OBJECT
    Q_PROPERTY(int TabOrder READ TabOrder WRITE SetTabOrder)
    Q_PROPERTY(bool TabStop READ TabStop WRITE SetTabStop)
    Q_PROPERTY(bool DoubleBuffered READ DoubleBuffered WRITE SetDoubleBuffered)
    Q_PROPERTY(TPadding* Padding READ Padding)
public:
    explicit TWinControl(TComponent* AOwner = nullptr);
    ~TWinControl() override;

    int ControlCount() const { return static_cast<int>(FControls.size()); }
    TControl* Controls(int Index) const { return FControls.at(static_cast<size_t>(Index)); }

    TPadding* Padding() const { return FPadding.get(); }
    // Lays the aligned and anchored children out again.
    void Realign();
    void Loaded() override;
    void DisableAlign() { ++FAlignLevel; }
    void EnableAlign();

    bool CanFocus() const;
    virtual void SetFocus();
    bool Focused() const;
    int TabOrder() const;
    void SetTabOrder(int V);
    bool TabStop() const { return FTabStop; }
    void SetTabStop(bool V);
    // Lays the desktop's Tab chain through this control's windowed controls in their tab order: each control after
    // its parent and the parts it is made of (a page control's row of tabs), siblings by TabOrder. The form loader
    // lays a form's chain once the form is read; a later change of a TabOrder lays it again.
    void UpdateTabChain();
    bool DoubleBuffered() const { return false; }
    void SetDoubleBuffered(bool) {}

    TNotifyEvent OnEnter;
    TNotifyEvent OnExit;
    TKeyEvent OnKeyDown;
    TKeyPressEvent OnKeyPress;
    TKeyEvent OnKeyUp;

    // The key handlers with the form's preview first; public so that the form can preview its controls' keys.
    bool DoKeyDown(Word& Key, TShiftState Shift);
    bool DoKeyPress(QChar& Key);
    bool DoKeyUp(Word& Key, TShiftState Shift);
    // A form with KeyPreview sees its controls' keys first.
    virtual bool PreviewsKeys() const { return false; }
    void ChangeScale(int M, int D) override;

protected:
    // The rectangle in which the children are aligned; starts as the client rectangle less the padding.
    virtual void AdjustClientRect(TRect& Rect);
    virtual void AlignControls(TControl* AControl, TRect& Rect);
    virtual void DoEnter();
    virtual void DoExit();
    virtual void KeyDown(Word& Key, TShiftState Shift);
    virtual void KeyPress(QChar& Key);
    virtual void KeyUp(Word& Key, TShiftState Shift);
    bool KeyEvent(QEvent* Event, bool& Handled) override;
    void Resize() override;
    void FontChanged() override;
    void ColorChanged() override;
    // A child that takes its font from this control takes it on from a new one of the parent's.
    void ParentFontChanged() override;
    // Return or Escape that the focused control does not use (the form clicks its default or cancel button).
    virtual bool WantsKey(Word Key) const;
    virtual bool DialogKey(Word Key);
    // A page key (Ctrl+Tab, Ctrl+Shift+Tab, Ctrl+PgDn, Ctrl+PgUp) offered to the window's controls before the
    // focused control sees it, outermost first, as the class library offers its dialog keys: a page control that
    // holds the focus takes it. True when one took it.
    virtual bool PageKey(Word Key, TShiftState Shift);
    // The widget that holds the children (the page of a page control, the viewport of a scroll box).
    virtual QWidget* ClientWidget() const { return Widget(); }

private:
    friend class TControl;
    void InsertControl(TControl* C);
    void RemoveControl(TControl* C);
    void AlignAll();

    std::vector<TControl*> FControls;
    std::unique_ptr<TPadding> FPadding;
    int FAlignLevel = 0;
    bool FAligning = false;
    bool FTabStop = false;
};

// A control without a window of its own in the class library: it never takes the focus.
class TGraphicControl : public TControl {
    Q_OBJECT
public:
    explicit TGraphicControl(TComponent* AOwner = nullptr);
    bool PaintsItself() const override { return true; }
};

// A windowed control that paints itself on Canvas in Paint.
class TCustomControl : public TWinControl {
    Q_OBJECT
public:
    explicit TCustomControl(TComponent* AOwner = nullptr);
    bool PaintsItself() const override { return true; }
};

// What a control needs of its widget beyond QWidget: the widget class's own event handling.
class TWidgetHook {
public:
    virtual ~TWidgetHook() = default;
    virtual bool InheritedEvent(QEvent* Event) = 0;
    virtual void Detach() = 0;
    virtual TControl* Control() const = 0;
};

// The control whose widget W is; nullptr for any other widget.
TControl* FindControl(const QWidget* W);

// The widget of a control: a Qt widget class whose events go to the control first.
template <class QBase>
class THookedWidget : public QBase, public TWidgetHook {
public:
    template <class... Args>
    explicit THookedWidget(TControl* Control, Args&&... A) : QBase(std::forward<Args>(A)...), FControl(Control) {}
    bool InheritedEvent(QEvent* Event) override { return QBase::event(Event); }
    void Detach() override { FControl = nullptr; }
    TControl* Control() const override { return FControl; }

protected:
    bool event(QEvent* Event) override { return FControl ? FControl->WidgetEvent(Event) : QBase::event(Event); }
    void paintEvent(QPaintEvent* Event) override
    {
        if (FControl && FControl->PaintsItself())
            FControl->PaintWidget();
        else
            QBase::paintEvent(Event);
    }

private:
    TControl* FControl;
};
