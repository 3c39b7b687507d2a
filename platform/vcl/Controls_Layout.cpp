// Layout: bounds and constraints, Align in the class library's order, anchors, margins and padding, scaling.

#include "platform/vcl/Controls.h"

#include "platform/rtl/System.h"

#include <QWindow>
#include <algorithm>

namespace {

// Bounds is the frame's place and the inner size. Qt places a window that shows by its inner part, by the frame as
// the widget last heard of it; the window system's own account is newer. While the window appears the desktop has
// told no frame yet, and the desktop itself puts the frame at the place.
void PlaceShownWindow(QWidget& Widget, QWindow& Handle, const QRect& Bounds)
{
    // Framed, with no frame margins known yet and the size unchanged: the frame is placed at
    // Bounds directly. Otherwise the inner part is offset by the frame: Bounds at (100,50) with a
    // frame 8 wide on the left and 30 on top puts the widget at (108,80).
    const QMargins Frame = Handle.frameMargins();
    const bool Framed = !(Widget.windowFlags() & Qt::FramelessWindowHint);
    if (Framed && Frame.isNull() && Widget.size() == Bounds.size())
        Handle.setFramePosition(Bounds.topLeft());
    else
        Widget.setGeometry(Bounds.translated(Frame.left(), Frame.top()));
}

} // namespace

// ---- TControl

TRect TControl::ClientRect() const
{
    return Rect(0, 0, FWidth, FHeight);
}

void TControl::SetClientWidth(int V)
{
    // Keeps the non-client part: a control 120 wide with a client width of 100, set to 150, gets
    // SetWidth(170).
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
    // A maximum of 0 means no limit. Minimums are applied after maximums, so a minimum wins a
    // conflict: max 50 and min 80 give 80.
    if (C.MaxWidth() > 0)
        AWidth = std::min(AWidth, C.MaxWidth());
    if (C.MaxHeight() > 0)
        AHeight = std::min(AHeight, C.MaxHeight());
    AWidth = std::max(AWidth, C.MinWidth());
    AHeight = std::max(AHeight, C.MinHeight());
    const bool Moved = ALeft != FLeft || ATop != FTop;
    const bool Sized = AWidth != FWidth || AHeight != FHeight;
    // Without a change there is no geometry update, realign or Resize.
    if (!Moved && !Sized)
        return;
    FLeft = ALeft;
    FTop = ATop;
    FWidth = AWidth;
    FHeight = AHeight;
    UpdateWidgetGeometry();
    // The next alignment records new anchor distances instead of moving the control back.
    FAnchorsValid = false;
    // The parent is not realigned while it is aligning, since AlignControls calls SetBounds on its
    // children itself, nor while alignment is disabled.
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
        // A popup's place is its own, without a frame.
        const bool Framed = FWidget->windowType() != Qt::Popup;
        // Only a visible, framed top-level window with a native handle goes through
        // PlaceShownWindow.
        if (QWindow* Handle = FWidget->isVisible() && Framed ? FWidget->windowHandle() : nullptr)
            PlaceShownWindow(*FWidget, *Handle, QRect(FLeft, FTop, FWidth, FHeight));
        else {
            FWidget->move(FLeft, FTop);
            FWidget->resize(FWidth, FHeight);
        }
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

void TControl::BringToFront()
{
    if (FWidget)
        FWidget->raise();
    if (FParent) {
        auto& L = FParent->FControls;
        // The control must be in the parent's list. List order breaks ties in the alignment order
        // and sets the order of the anchor pass.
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
    // Edges are scaled, not sizes, so controls that touch still touch. With M=3, D=2, left 10 and
    // width 20, the new left is 15, the right edge 30 becomes 45, and the width is 30.
    if (M == D || D == 0)
        return;
    const int X = MulDiv(FLeft, M, D);
    const int Y = MulDiv(FTop, M, D);
    const int W = MulDiv(FLeft + FWidth, M, D) - X;
    const int H = MulDiv(FTop + FHeight, M, D) - Y;
    SetBounds(X, Y, W, H);
    // A control that takes its font from its parent does not scale the font.
    if (!FParentFont)
        FFont->SetHeight(MulDiv(FFont->Height(), M, D));
}

// ---- TWinControl

void TWinControl::EnableAlign()
{
    // Disable and enable calls nest. Only the enable that brings the count back to zero realigns;
    // an enable at zero is ignored.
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
    // FAligning stops the children's SetBounds calls from starting another Realign.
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
    // For alBottom and alRight the control whose far edge lies further out goes first and takes
    // the outermost strip. On ties, alTop and alLeft keep list order, while alBottom and alRight
    // put the later control first.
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
            // Each control goes before the first one already listed that it should precede, else
            // at the end.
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
            // For example, with R.Top at 0, a height of 20 and margins of 2 on top and 3 below, H
            // is 25. The strip is 0 to 25, the control goes at top 2, and R.Top becomes 25.
            case alTop: B = Rect(R.Left, R.Top, R.Right, R.Top + H); R.Top += H; break;
            case alBottom: B = Rect(R.Left, R.Bottom - H, R.Right, R.Bottom); R.Bottom -= H; break;
            case alLeft: B = Rect(R.Left, R.Top, R.Left + W, R.Bottom); R.Left += W; break;
            case alRight: B = Rect(R.Right - W, R.Top, R.Right, R.Bottom); R.Right -= W; break;
            // alClient takes all of what is left; several client controls would overlap.
            default: B = R; break;
            }
            C->SetBounds(B.Left + M.Left, B.Top + M.Top, std::max(0, B.Width() - M.Left - M.Right),
                         std::max(0, B.Height() - M.Top - M.Bottom));
            // Constraints may refuse the size: the space taken is what the control really got.
            switch (A) {
            // If MaxHeight holds the control above to 15, R.Top becomes 2+15+3=20, not 25.
            case alTop: R.Top = C->Top() + C->Height() + M.Bottom; break;
            case alBottom: R.Bottom = C->Top() - M.Top; break;
            case alLeft: R.Left = C->Left() + C->Width() + M.Right; break;
            case alRight: R.Right = C->Left() - M.Left; break;
            default: break;
            }
        }
    }
    // Anchors measure from the full client rectangle, without padding.
    const TRect Client = ClientRect();
    for (TControl* C : FControls) {
        if (C->Align() != alNone)
            continue;
        // On the first pass, or after the control's own SetBounds, the distances to the right and
        // bottom edges are recorded and nothing moves.
        if (!C->FAnchorsValid) {
            C->FAnchorRight = Client.Right - (C->Left() + C->Width());
            C->FAnchorBottom = Client.Bottom - (C->Top() + C->Height());
            C->FAnchorsValid = true;
            continue;
        }
        const TAnchors K = C->Anchors();
        int L = C->Left(), T = C->Top(), W = C->Width(), H = C->Height();
        // With both sides anchored the width stretches: Client.Right 300, a distance of 20 and a
        // left of 10 give a width of 270. With only akRight, the width stays and the control
        // moves.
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
        // SetBounds has just cleared the flag; setting it again keeps the stored distances for the
        // next resize.
        C->FAnchorsValid = true;
    }
}

void TWinControl::ChangeScale(int M, int D)
{
    if (M == D || D == 0)
        return;
    // Alignment is held until every child is scaled, then runs once in EnableAlign.
    DisableAlign();
    // A copy is iterated, so changes to FControls made during scaling cannot upset the loop.
    for (TControl* C : std::vector<TControl*>(FControls))
        C->ChangeScale(M, D);
    TControl::ChangeScale(M, D);
    EnableAlign();
}

void TWinControl::Resize()
{
    // Children are realigned to the new size before OnResize runs.
    Realign();
    TControl::Resize();
}
