// Event routing: Qt's mouse, key, focus, drag and context-menu events reach the controls in the class
// library's order; keys are mapped to virtual keys and the form may see them first.

#include "platform/vcl/Controls.h"

#include "platform/rtl/SysUtils.h"
#include "platform/vcl/Application.h"
#include "platform/vcl/DialogService.h"
#include "platform/vcl/Menus.h"

#include <QContextMenuEvent>
#include <QDropEvent>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QUrl>

// ---- keys

namespace {

struct TKeyPair {
    int Qt;
    Word Vk;
};

// Searched one entry at a time in both directions. Backtab shares VK_TAB with Tab, and Enter
// shares VK_RETURN with Return, so a reverse lookup finds the first of each pair, Key_Tab or
// Key_Return.
constexpr TKeyPair KeyPairs[] = {
    {Qt::Key_Backspace, VK_BACK}, {Qt::Key_Tab, VK_TAB}, {Qt::Key_Backtab, VK_TAB}, {Qt::Key_Return, VK_RETURN},
    {Qt::Key_Enter, VK_RETURN}, {Qt::Key_Shift, VK_SHIFT}, {Qt::Key_Control, VK_CONTROL}, {Qt::Key_Alt, VK_MENU},
    {Qt::Key_Escape, VK_ESCAPE}, {Qt::Key_Space, VK_SPACE}, {Qt::Key_PageUp, VK_PRIOR},
    {Qt::Key_PageDown, VK_NEXT}, {Qt::Key_End, VK_END}, {Qt::Key_Home, VK_HOME}, {Qt::Key_Left, VK_LEFT},
    {Qt::Key_Up, VK_UP}, {Qt::Key_Right, VK_RIGHT}, {Qt::Key_Down, VK_DOWN}, {Qt::Key_Insert, VK_INSERT},
    {Qt::Key_Delete, VK_DELETE},
};

// Any button other than right or middle, including extra buttons, counts as mbLeft.
TMouseButton ButtonOf(Qt::MouseButton B)
{
    return B == Qt::RightButton ? mbRight : B == Qt::MiddleButton ? mbMiddle : mbLeft;
}

} // namespace

// Digits and letters keep their codes, since both schemes use the character codes for them
// (Qt::Key_A and 'A' are both 0x41). F1 to F12 are shifted as a block, so Qt::Key_F5 gives VK_F1 +
// 4. Other keys come from KeyPairs. Any key not covered gives 0, and callers treat 0 as no virtual
// key.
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

// The inverse of QtKeyToVirtualKey. VK_TAB gives Qt::Key_Tab and VK_RETURN gives Qt::Key_Return,
// because those pairs come first in the table; an unknown key gives 0.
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

// Keyboard modifiers other than Shift, Alt and Control add nothing. Key handlers call this with
// the modifiers alone.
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

// Must be called inside a catch handler, because the bare throw below rethrows the exception being
// handled. EAbort is dropped silently, as a quiet abort.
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
        // The text from what() is decoded with the local 8-bit encoding.
        R.Text = QString::fromLocal8Bit(E.what());
    }
    ShowMessageBox(R);
}

namespace {

// The form a control sits on: its topmost windowed parent.
TWinControl* ParentForm(TWinControl* C)
{
    // C must be non-null. A control with no parent is its own form.
    while (C->Parent())
        C = C->Parent();
    return C;
}

} // namespace

// ---- TControl

void TControl::HookMouseOf(QWidget* Inner)
{
    // The filter sends the inner widget's mouse events to this control. Mouse tracking makes moves
    // arrive even when no button is held.
    Inner->installEventFilter(this);
    Inner->setMouseTracking(true);
}

// Always returns false, so the inner widget still gets its own events. Nothing is done while the
// control is being destroyed.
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
        // The offset is the inner widget's place inside FWidget. An inner widget at (5,3) reports
        // a click at (2,2) to the handlers as (7,5).
        Guard([&] { MouseEvent(Event, W->mapTo(FWidget, QPoint(0, 0))); });
        break;
    }
    default:
        break;
    }
    return false;
}

// Runs the widget's default handling through FHook. With no hook the event counts as unhandled.
bool TControl::InheritedEvent(QEvent* Event)
{
    return FHook ? FHook->InheritedEvent(Event) : false;
}

// A throwing handler is reported here and never unwinds into Qt's event loop; the return value
// tells the caller it failed.
bool TControl::Guard(const std::function<void()>& Action)
{
    try {
        Action();
        return true;
    } catch (...) {
        ShowEventException(this);
        return false;
    }
}

bool TControl::WidgetEvent(QEvent* Event)
{
    // While being destroyed, no handler runs; only the default handling does.
    if (ComponentState() & csDestroying)
        return InheritedEvent(Event);
    bool Result = false;
    const bool RanThrough = Guard([&] {
        switch (Event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::MouseMove:
            // The widget handles the event first, so MouseDown and the other handlers see its
            // state afterwards. The offset is zero because the coordinates are already FWidget's.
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
            // KeyEvent gets first refusal. The widget sees the key or focus change only if
            // KeyEvent left Handled false.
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
            // A drag is taken only if the control accepts dropped files, is enabled and the data
            // carries URLs; otherwise the default handling decides.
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
            // Non-local URLs are skipped. The drop is still accepted when none are local, but
            // DropFiles is never called with an empty list.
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
                // The popup component is set before the menu shows, so the menu's handlers can
                // tell which control opened it. globalPos is in screen coordinates.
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
    // A handler that failed has dealt with its event: passed on to the parent, a key would run it again (an edit
    // hands the grid its arrows itself) and show the failure twice.
    if (!RanThrough) {
        Event->accept();
        return true;
    }
    return Result;
}

// Press: MouseDown after the widget's own handling. Release: Click (left button, pressed here, released
// inside), then MouseUp. Double click: DblClick, then MouseDown with ssDouble; its release gives no Click.
void TControl::MouseEvent(QEvent* Event, const QPoint& Offset)
{
    auto* E = static_cast<QMouseEvent*>(Event);
    const QPoint P = E->position().toPoint() + Offset;
    const TMouseButton Button = ButtonOf(E->button());
    // For a press, the button is OR-ed into the held buttons so it always appears in Shift. A
    // release rebuilds Shift from the held buttons alone, so the released button drops out.
    TShiftState Shift = ShiftStateOf(E->modifiers(), E->buttons() | E->button());
    switch (Event->type()) {
    case QEvent::MouseButtonPress:
        if (E->button() == Qt::LeftButton)
            FClicked = true;
        MouseDown(Button, Shift, P.x(), P.y());
        break;
    case QEvent::MouseButtonDblClick:
        // Clearing FClicked means the release after a double click gives no Click.
        FClicked = false;
        if (E->button() == Qt::LeftButton)
            DblClick();
        MouseDown(Button, Shift | ssDouble, P.x(), P.y());
        break;
    case QEvent::MouseButtonRelease:
        Shift = ShiftStateOf(E->modifiers(), E->buttons());
        if (E->button() == Qt::LeftButton && FClicked) {
            FClicked = false;
            // Click needs the release inside this control: with a width of 100, a release at x=120
            // gives MouseUp only.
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

// Plain controls take no keys or focus events. Handled stays false, so WidgetEvent passes them on
// to the widget.
bool TControl::KeyEvent(QEvent*, bool& Handled)
{
    Handled = false;
    return false;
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
    // The hint is cleared only if it is still this control's, so a hint set by another control in
    // the meantime is kept.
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

bool TWinControl::KeyEvent(QEvent* Event, bool& Handled)
{
    // A key press goes through these steps in order: Ctrl+Tab, Ctrl+PageUp or Ctrl+PageDown to the
    // form's PageKey; then KeyDown; then a plain Return or Escape to the form's DialogKey; then
    // KeyPress with the typed character. The first step that takes the key ends the press.
    Handled = false;
    switch (Event->type()) {
    case QEvent::FocusIn:
        DoEnter();
        // Focus events return false with Handled false, so Qt's own focus handling still runs.
        return false;
    case QEvent::FocusOut:
        // Switching windows is no exit from the control.
        if (static_cast<QFocusEvent*>(Event)->reason() != Qt::ActiveWindowFocusReason)
            DoExit();
        return false;
    case QEvent::KeyPress: {
        auto* E = static_cast<QKeyEvent*>(Event);
        Word Key = QtKeyToVirtualKey(E->key());
        const TShiftState Shift = ShiftStateOf(E->modifiers());
        if ((Shift & ssCtrl) && !(Shift & ssAlt) && (Key == VK_TAB || Key == VK_PRIOR || Key == VK_NEXT)
            && ParentForm(this)->PageKey(Key, Shift)) {
            Handled = true;
            return true;
        }
        // Unmapped keys (Key 0) skip KeyDown. DoKeyDown counts the key as handled when a handler
        // has set Key to 0.
        if (Key != 0 && DoKeyDown(Key, Shift)) {
            Handled = true;
            return true;
        }
        // Return and Escape go to the dialog only with no modifiers, and only when the control
        // does not claim them through WantsKey.
        if ((Key == VK_RETURN || Key == VK_ESCAPE) && E->modifiers() == Qt::NoModifier && !WantsKey(Key)
            && ParentForm(this)->DialogKey(Key)) {
            Handled = true;
            return true;
        }
        // Keys without text, such as arrows or F keys, end here and reach the widget.
        if (E->text().isEmpty())
            return false;
        // Only the first character of the key's text goes to KeyPress.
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
        // A release runs only KeyUp; there is no dialog or page handling and no character.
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
    // If the form previews keys, it sees the key first, by reference, so it can take the key
    // (return true) or change the key this control then gets. The form itself skips this step, so
    // it is not asked twice.
    TWinControl* Form = ParentForm(this);
    if (Form != this && Form->PreviewsKeys() && Form->DoKeyDown(Key, Shift))
        return true;
    KeyDown(Key, Shift);
    return Key == 0;
}

bool TWinControl::DoKeyPress(QChar& Key)
{
    TWinControl* Form = ParentForm(this);
    // The same preview as DoKeyDown, for characters. A character set to null counts as taken.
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
    // By default a control leaves Return and Escape to the form's DialogKey.
    return false;
}

bool TWinControl::DialogKey(Word)
{
    return false;
}

bool TWinControl::PageKey(Word Key, TShiftState Shift)
{
    // Searches visible windowed children depth-first, in FControls order; the first one that takes
    // the key ends the search.
    for (TControl* C : FControls)
        if (auto* W = qobject_cast<TWinControl*>(C); W && W->Visible() && W->PageKey(Key, Shift))
            return true;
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
