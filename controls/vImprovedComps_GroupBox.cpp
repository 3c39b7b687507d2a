/*
 * Holds TvGroupBox's behaviour apart from painting: setup from the shared configuration, the
 * property setters, the client area left inside the self-drawn frame and caption band, scaling,
 * folding and unfolding, folding by mouse or timer, settings pushed to every descendant, and
 * dropped-file data. Setters that change the client area call Realign so that AdjustClientRect
 * runs again; the others only Invalidate. Fold saves each child's visibility in
 * FControlsVisibility, and Unfold restores it and lays the children out again. FScaleRatio gathers
 * every ChangeScale, S turns 96-dpi values into drawn pixels, and FOriginSize is kept unscaled.
 */
#include "controls/vImprovedComps_GroupBox.h"

#include "base/vpictool.h"
#include "base/vtool.h"
#include "platform/rtl/SysUtils.h"
#include "platform/vcl/Application.h"
#include "platform/vcl/ComCtrls.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/Picture.h"

#include <QCursor>
#include <algorithm>
#include <climits>
#include <cmath>

TvGroupBox::TvGroupBox(TComponent* AOwner)
    : TGroupBox(AOwner)
{
    // The configuration's defaults replace the member initialisers; FScaleRatio is still 1.0 here,
    // so the scaled caption height starts equal to the raw one.
    const TvGroupBoxCfg& Cfg = VelmoCompConfig.vGroupBoxCfg;
    FCaptionHeight = Cfg.DefaultCaptionHeight;
    FScaledCaptionHeight = S(FCaptionHeight);
    FCaptionColor = Cfg.DefaultCaptionColor;
    FCaptionFontColor = Cfg.DefaultFontColor;
    // The copy is made before OnChange is set, so FCaptionParentFont stays true; any later change
    // to the caption font, including an Assign, clears the flag.
    FCaptionFont = std::make_unique<TFont>();
    FCaptionFont->Assign(Font());
    FCaptionFont->OnChange = [this](TObject*) {
        FCaptionParentFont = false;
        Invalidate();
    };
    // A picture change only repaints, which is why the picture setters do not call Invalidate
    // themselves.
    for (auto* P : {&FMinBtnPicture, &FMaxBtnPicture, &FBackgroundPicture}) {
        *P = std::make_unique<TPicture>();
        (*P)->OnChange = [this](TObject*) { Invalidate(); };
    }
    FAutoResizePos = std::make_unique<TAutoResizePos>(this);
    FAutoResizeChild = std::make_unique<TAutoResizeChild>(this);
    // The timer fires once and then switches itself off; Resize restarts it, so a run of resizes
    // gives one layout, Delay after the last of them.
    IntTimer = std::make_unique<TTimer>();
    IntTimer->SetEnabled(false);
    IntTimer->SetInterval(100);
    IntTimer->OnTimer = [this](TObject*) {
        IntTimer->SetEnabled(false);
        RefreshAutoPosition();
    };
    Realign();
    VelmoCompConfig.DoVelmoCompGeneralEventSimple(this, gevComponentCreated);
}

TvGroupBox::~TvGroupBox()
{
    QObject::disconnect(FHintConnection);
}

// x at the box's scale, halves to even.
int TvGroupBox::S(int X) const
{
    // The result is X times FScaleRatio, rounded and clamped to the int range; at a ratio of 1.5,
    // 14 gives 21, 3 gives 4 and 5 gives 8.
    return static_cast<int>(std::clamp<int64_t>(Round(X * FScaleRatio), INT_MIN, INT_MAX));
}

void TvGroupBox::Loaded()
{
    TGroupBox::Loaded();
    // Only at run time: the loop skips enclosing TvGroupBoxes, and if the first other ancestor is
    // a tab sheet or tab control, the tab colour is switched on.
    if (!(ComponentState() & csDesigning)) {
        if (VelmoCompConfig.vGroupBoxCfg.UseSimpleTabColor) {
            TWinControl* P = Parent();
            while (qobject_cast<TvGroupBox*>(P))
                P = P->Parent();
            if (qobject_cast<TTabSheet*>(P) || qobject_cast<TTabControl*>(P))
                SetUseTabColor(true);
        }
        // The colour is set here because SetUseTabColor skips it while the component is loading;
        // this also covers a UseTabColor read from the description.
        if (FUseTabColor)
            SetColor(VelmoCompConfig.vGroupBoxCfg.DefaultBkColor);
    }
    VelmoCompConfig.DoVelmoCompGeneralEventSimple(this, gevComponentLoaded);
}

// ---- properties

void TvGroupBox::RealignAndInvalidate()
{
    Realign();
    Invalidate();
}

void TvGroupBox::SetAutoHint(bool V)
{
    FAutoHint = V;
    // The old connection is always cut first, so repeated calls never stack handlers, and with no
    // Application nothing is connected.
    QObject::disconnect(FHintConnection);
    if (V && Application)
        FHintConnection = QObject::connect(Application, &TApplication::HintChanged, this, [this] {
            // The check runs each time the hint changes, so at design time the caption is never
            // overwritten.
            if (!(ComponentState() & csDesigning))
                SetCaption(Application->Hint());
        });
}

void TvGroupBox::SetClientRectTop(int V)
{
    // Realign makes AdjustClientRect run again, and that is where this value replaces the computed
    // top; a negative value keeps the computed one.
    FClientRectTop = V;
    Realign();
}

void TvGroupBox::SetFrameType(TFrameType V)
{
    FFrameType = V;
    RealignAndInvalidate();
}

void TvGroupBox::SetFrameColor(TColor V)
{
    FFrameColor = V;
    Invalidate();
}

void TvGroupBox::SetCaptionHeight(int V)
{
    // A negative height counts as 0, which means no band, and the scaled height is recomputed with
    // the current ratio.
    FCaptionHeight = std::max(0, V);
    FScaledCaptionHeight = S(FCaptionHeight);
    RealignAndInvalidate();
}

void TvGroupBox::SetCaptionColor(TColor V)
{
    FCaptionColor = V;
    Invalidate();
}

void TvGroupBox::SetCaptionFontColor(TColor V)
{
    FCaptionFontColor = V;
    Invalidate();
}

void TvGroupBox::SetCaptionDisableFontColor(TColor V)
{
    FCaptionDisableFontColor = V;
    Invalidate();
}

void TvGroupBox::SetCaptionParentFont(bool V)
{
    // Assign sets off OnChange, which clears FCaptionParentFont; the flag is set only afterwards,
    // so a call with true keeps it true.
    if (V)
        FCaptionFont->Assign(Font());
    FCaptionParentFont = V;
    Invalidate();
}

void TvGroupBox::FontChanged()
{
    TGroupBox::FontChanged();
    // While the caption follows Font, each change to Font is copied again through
    // SetCaptionParentFont.
    if (FCaptionParentFont)
        SetCaptionParentFont(true);
}

void TvGroupBox::ParentFontChanged()
{
    TGroupBox::ParentFontChanged();
    if (FCaptionParentFont)
        SetCaptionParentFont(true);
}

void TvGroupBox::SetCaptionAlignment(TAlignment V)
{
    FCaptionAlignment = V;
    Invalidate();
}

void TvGroupBox::SetCaptionPosition(TCaptionPosition V)
{
    FCaptionPosition = V;
    RealignAndInvalidate();
}

void TvGroupBox::SetGradientColorFrom(TColor V)
{
    FGradientColorFrom = V;
    Invalidate();
}

void TvGroupBox::SetGradientColorTo(TColor V)
{
    FGradientColorTo = V;
    Invalidate();
}

void TvGroupBox::SetGradientType(TGradientType V)
{
    FGradientType = V;
    Invalidate();
}

void TvGroupBox::SetMinMaxBtnType(TMinMaxBtnType V)
{
    FMinMaxBtnType = V;
    Invalidate();
}

void TvGroupBox::SetMinBtnPicture(const TPicture* V)
{
    // No Invalidate here: the picture's OnChange handler, set in the constructor, repaints.
    FMinBtnPicture->Assign(V);
}

void TvGroupBox::SetMaxBtnPicture(const TPicture* V)
{
    FMaxBtnPicture->Assign(V);
}

void TvGroupBox::SetBackgroundPicture(const TPicture* V)
{
    FBackgroundPicture->Assign(V);
}

void TvGroupBox::SetBackgroundPictureType(TBackgroundPictureType V)
{
    FBackgroundPictureType = V;
    Invalidate();
}

void TvGroupBox::SetUseTabColor(bool V)
{
    FUseTabColor = V;
    // At design time or while loading, only the flag is stored; Loaded applies the colour later.
    if (V && !(ComponentState() & (csDesigning | csLoading)))
        SetColor(VelmoCompConfig.vGroupBoxCfg.DefaultBkColor);
}

void TvGroupBox::SetShowSizeGrip(bool V)
{
    FShowSizeGrip = V;
    Invalidate();
}

void TvGroupBox::SetEnableDropFile(bool V)
{
    FEnableDropFile = V;
    UpdateDropAcceptance();
}

void TvGroupBox::UpdateDropAcceptance()
{
    // Drops are accepted only while the option is on and the box is enabled, so EnabledChanged
    // must call this too.
    SetAcceptDropFiles(FEnableDropFile && Enabled());
}

void TvGroupBox::EnabledChanged()
{
    TGroupBox::EnabledChanged();
    UpdateDropAcceptance();
    Invalidate();
}

// ---- client area, scaling

void TvGroupBox::AdjustClientRect(TRect& R)
{
    TGroupBox::AdjustClientRect(R);
    // The frame is drawn here, not by the group box below: its inset is taken back, its caption room replaced.
    InflateRect(R, 1, 1);
    // Example: padding 0 and a scaled caption height of 14 with cpTop give a top of 1 + 15 = 16,
    // and ft3D moves it in one more pixel, to 17. ftNone instead widens the whole rectangle by 1.
    R.Top = Padding()->Top() + 1;
    const int CH = FScaledCaptionHeight;
    if (CH > 0) {
        switch (FCaptionPosition) {
        case cpTop: R.Top += CH + 1; break;
        case cpBottom: R.Bottom -= CH + 1; break;
        case cpLeft: R.Left += CH + 1; break;
        case cpRight: R.Right -= CH + 1; break;
        }
    }
    if (FFrameType == ft3D || FFrameType == ftDoubleLine)
        InflateRect(R, -1, -1);
    else if (FFrameType == ftNone)
        InflateRect(R, 1, 1);
    // ClientRectTop replaces the top after every other step, frame inset included.
    if (FClientRectTop >= 0)
        R.Top = FClientRectTop;
}

void TvGroupBox::ChangeScale(int M, int D)
{
    TGroupBox::ChangeScale(M, D);
    // An unchanged scale does nothing, and D == 0 returns before the division.
    if (M == D || D == 0)
        return;
    // The ratio builds up over calls: two 3/2 scalings from 1.0 give 2.25, and a caption height of
    // 14 then draws as 32 (31.5 rounded to even).
    FScaleRatio = FScaleRatio * M / D;
    FScaledCaptionHeight = S(FCaptionHeight);
    // Only a caption font of its own is scaled here; one that follows Font is left as it is.
    if (!FCaptionParentFont)
        ScaleFontHeight(FCaptionFont.get(), M, D);
    Realign();
    if (OnChangeScale)
        OnChangeScale(M, D, false, FScaleRatio);
}

// ---- folding

bool TvGroupBox::FoldsSideways() const
{
    // A sideways fold shrinks the width instead of the height.
    return FCaptionPosition == cpLeft || FCaptionPosition == cpRight || Align() == alLeft || Align() == alRight;
}

int TvGroupBox::FoldedSize() const
{
    // Example: a scaled caption height of 14 with ft3D gives 15 + 2 + 2 = 19, and with ftNone
    // gives 15.
    int H = FScaledCaptionHeight + 1;
    if (FFrameType != ftNone)
        H += 2;
    if (FFrameType == ft3D || FFrameType == ftDoubleLine)
        H += 2;
    return H;
}

void TvGroupBox::MoveTo(const TRect& Bounds)
{
    if (FMinimizeAnimate)
        AnimateBounds(this, Bounds);
    else
        SetBoundsRect(Bounds);
}

void TvGroupBox::SetMinimized(bool V)
{
    // Nothing happens if the state is already set, and an alClient box never folds.
    if (V == FMinimized || Align() == alClient)
        return;
    if (V)
        Fold();
    else
        Unfold();
}

void TvGroupBox::Fold()
{
    // While FMinimizing is set, RefreshAutoPosition, which a resize can call, leaves the ordinary
    // children alone.
    FMinimizing = true;
    // Every child's visibility is saved before any of them is hidden.
    FControlsVisibility.clear();
    for (int i = 0; i < ControlCount(); ++i) {
        TControl* C = Controls(i);
        FControlsVisibility.emplace_back(C, C->Visible());
    }
    for (const auto& [C, Visible] : FControlsVisibility)
        if (C->Align() != alNone)
            C->SetVisible(false);
    const bool Sideways = FoldsSideways();
    // The size is stored unscaled: a height of 300 at a ratio of 1.5 is stored as 200, and Unfold
    // brings it back with S.
    FOriginSize = static_cast<int>(Round((Sideways ? Width() : Height()) / FScaleRatio));
    const int H = FoldedSize();
    MoveTo(Sideways ? Bounds(Left(), Top(), H, Height()) : Bounds(Left(), Top(), Width(), H));
    FMinimized = true;
    for (const auto& [C, Visible] : FControlsVisibility) {
        if (!C)
            continue;
        // A child stays visible only in a top-bottom fold, when it is not aligned and its bottom
        // fits: with a folded height of 19, a child at Top 2 with Height 15 ends at 17 and stays.
        const bool Fits = !Sideways && C->Align() == alNone && C->Top() + C->Height() <= H;
        if (!Fits)
            C->SetVisible(false);
    }
    Invalidate();
    FMinimizing = false;
    if (OnMinimizeChange)
        OnMinimizeChange(this);
}

void TvGroupBox::Unfold()
{
    FMinimizing = true;
    const bool Sideways = FoldsSideways();
    // A stored size this small is replaced by an estimate: the larger of the caption height plus
    // 16 and the children's far edges, plus 8. With a caption height of 14 and children ending at
    // 40 and 120, it is 128.
    if (FOriginSize < FScaledCaptionHeight + 4) {
        int Edge = FScaledCaptionHeight + 16;
        for (int i = 0; i < ControlCount(); ++i) {
            const TControl* C = Controls(i);
            Edge = std::max(Edge, Sideways ? C->Left() + C->Width() : C->Top() + C->Height());
        }
        FOriginSize = Edge + 8;
    }
    FMinimized = false;
    const int Size = S(FOriginSize);
    MoveTo(Sideways ? Bounds(Left(), Top(), Size, Height()) : Bounds(Left(), Top(), Width(), Size));
    // Children destroyed while folded are null and are skipped; children added while folded are
    // not in the list and are left as they are.
    for (const auto& [C, Visible] : FControlsVisibility)
        if (C)
            C->SetVisible(Visible);
    FControlsVisibility.clear();
    FMinimizing = false;
    if (OnMinimizeChange)
        OnMinimizeChange(this);
    // The children are laid out here, because the layouts during the move skipped them.
    RefreshAutoPosition();
}

void TvGroupBox::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y)
{
    TGroupBox::MouseDown(Button, Shift, X, Y);
    // A double click anywhere in the top strip, one caption height tall, toggles the fold whatever
    // CaptionPosition is; a single click toggles it only inside FBtnRect.
    const TRect Hit = (Shift & ssDouble) ? Rect(0, 0, Width(), FScaledCaptionHeight) : FBtnRect;
    if (FMinMaxBtnType != mmbNone && Hit.Contains(Point(X, Y)))
        SetMinimized(!FMinimized);
}

namespace {

// Milliseconds of the program's clock (which tests may set).
int64_t TickCount()
{
    // Now() counts days, so multiplying by 86,400,000 gives milliseconds.
    return static_cast<int64_t>(std::llround(Now() * 86400000.0));
}

} // namespace

void TvGroupBox::CheckAutoMinimize()
{
    if (FAutoMinimizeTime <= 0 && FAutoMaximizeTime <= 0)
        return;
    const bool Over = Rect(0, 0, Width(), Height()).Contains(ScreenToClient(FromQPoint(QCursor::pos())));
    // Waiting only makes sense while folded with the cursor over the box, or unfolded with it
    // away; any other state cancels the wait.
    if (FMinimized != Over) {
        FWaitStart.reset();
        return;
    }
    const int64_t Ticks = TickCount();
    // The first call that qualifies starts the wait, and a later call toggles once the time has
    // passed. With AutoMinimizeTime 500, calls at 0, 300 and 600 fold the box at 600; a time of 0
    // toggles on the next call.
    if (!FWaitStart) {
        FWaitStart = Ticks;
        return;
    }
    if (Ticks - *FWaitStart > (FMinimized ? FAutoMaximizeTime : FAutoMinimizeTime)) {
        FWaitStart.reset();
        SetMinimized(!FMinimized);
    }
}

// ---- children

void TvGroupBox::SetAllChildren(TSetChildrenValueTypes SetChildrenValueType, const QVariant& Value, void*,
                                int ExcludeTag)
{
    // Held in a std::function so that the lambda can call itself; continue comes before the
    // recursion, so an excluded child's whole subtree is skipped.
    const std::function<void(TWinControl*)> Walk = [&](TWinControl* Parent) {
        for (int i = 0; i < Parent->ControlCount(); ++i) {
            TControl* C = Parent->Controls(i);
            // With ExcludeTag 0, every child still on the default tag is skipped.
            if (C->Tag() == ExcludeTag)
                continue;
            switch (SetChildrenValueType) {
            case chvSetVisibility: C->SetVisible(Value.toBool()); break;
            case chvSetEnability: C->SetEnabled(Value.toBool()); break;
            case chvSetColor: C->SetColor(static_cast<TColor>(Value.toInt())); break;
            case chvSetDataSource: break;
            }
            if (auto* W = qobject_cast<TWinControl*>(C))
                Walk(W);
        }
    };
    Walk(this);
}

// ---- dropped files

void TvGroupBox::DropFiles(const QStringList& Files, const TPoint& At)
{
    // The list and point stay until the next drop, so an OnDropFiles handler can read them through
    // DropFilesCount, GetDropFileNames and DropControl.
    FDropFilesList = Files;
    FDropPoint = At;
    DoDropFiles();
}

void TvGroupBox::DoDropFiles()
{
    if (OnDropFiles)
        OnDropFiles(this, FDropPoint.X, FDropPoint.Y);
}

int TvGroupBox::DropFilesCount() const
{
    return static_cast<int>(FDropFilesList.size());
}

QString TvGroupBox::GetDropFileNames(int I) const
{
    // QStringList::value returns an empty string for an index out of range.
    return FDropFilesList.value(I);
}

TControl* TvGroupBox::DropControl() const
{
    // Children are checked in index order and hidden ones are not skipped; bounds and drop point
    // are both in this box's client coordinates.
    for (int i = 0; i < ControlCount(); ++i)
        if (Controls(i)->BoundsRect().Contains(FDropPoint))
            return Controls(i);
    return nullptr;
}
