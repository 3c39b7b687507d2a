/*
 * Provides a picture view that zooms, fits, rotates, scrolls and drags its picture. Geometry
 * snapshots the control's state, and EffectiveZoom turns it into FInternalZoom, applying the fit
 * and lock rules. ComputeScaleInfo then maps the rotated picture onto the control and decides
 * whether scroll bars and dragging apply. FZoomOffset is the first shown picture pixel;
 * UpdateScrollBars clamps it and syncs the Qt bars. Most setters end in UpdateZoom, which runs
 * zoom, then bars, then the OnChangeZoom event, or in a repaint. Paint draws from a rotated,
 * cached copy of the picture that is rebuilt whenever the picture or the rotation changes.
 */
#include "controls/vImageZoom.h"

#include "base/VelmoCompGlobalCfg.h"
#include "platform/vcl/Application.h"
#include "platform/vcl/FormLoader.h"
#include "platform/vcl/Menus.h"

#include <QScrollBar>
#include <QStyle>
#include <QTransform>
#include <algorithm>
#include <climits>
#include <cmath>

// ---- geometry

namespace {

// A drawn size or a zoom, held far below the integer limit: a huge picture at a high zoom goes beyond it.
int Saturated(double V)
{
    // Negative values become 0.
    return static_cast<int>(std::clamp(V, 0.0, double(INT_MAX / 2)));
}

} // namespace

double EffectiveZoom(const TZoomGeometry& G)
{
    // A locked zoom wins over every fit rule.
    if (G.LockOriginalZoom)
        return 100;
    const double RW = G.Rotated.cx, RH = G.Rotated.cy;
    const double ZW = RW * G.Zoom / 100, ZH = RH * G.Zoom / 100;
    // An empty or sub-pixel drawn size keeps the requested zoom. This also avoids dividing by a
    // zero picture size below.
    if (ZW <= 1 || ZH <= 1)
        return G.Zoom;
    // Too large means too large on either axis. Smaller requires both axes to have room to spare.
    const bool TooLarge = G.Width < ZW || G.Height < ZH;
    const bool Smaller = G.Width > ZW && G.Height > ZH;
    if ((G.ReduceToFit && TooLarge) || (G.EnlargeToFit && Smaller)) {
        // For a 400x200 picture in a 200x200 control with reduce-to-fit, ByWidth is 50 and
        // ByHeight is 100, so the zoom becomes 50. The result may be fractional.
        const double ByWidth = G.Width * 100.0 / RW, ByHeight = G.Height * 100.0 / RH;
        return ByWidth < ByHeight ? ByWidth : ByHeight;
    }
    return G.Zoom;
}

TScaleInfo ComputeScaleInfo(const TZoomGeometry& G, double InternalZoom, const TPoint& Offset,
                            TTypeScrollbar& ScrollBars, bool& CanDrag)
{
    const int DW = Saturated(std::nearbyint(G.Rotated.cx * InternalZoom / 100));
    const int DH = Saturated(std::nearbyint(G.Rotated.cy * InternalZoom / 100));
    // Offset is where the shown part starts in the picture, and the drawn size starts as the full
    // zoomed size.
    TScaleInfo SI {{0, 0}, Offset, {DW, DH}, {0, 0}};
    // The picture is bigger than the control and not stretched, so it scrolls and can be dragged.
    if ((DW > G.Width || DH > G.Height) && !G.Stretch) {
        ScrollBars = G.ScrollBar ? tsBoth : tsNone;
        CanDrag = true;
        // Room for the bars is taken away only when they are shown.
        const int Bar = ScrollBars == tsBoth ? G.ScrollBarSize : 0;
        const int CW = std::max(0, G.Width - Bar), CH = std::max(0, G.Height - Bar);
        // An axis that fits is centred and shown from its start. An axis that does not fit is cut
        // to the client size, and SrcSize converts that back into picture pixels: at zoom 200 with
        // 300 client pixels, 150 picture pixels are shown.
        if (CW >= DW) {
            SI.SrcOffset.X = 0;
            SI.DstOffset.X = (CW - DW) / 2;
        } else {
            SI.DstSize.cx = CW;
        }
        if (CH >= DH) {
            SI.SrcOffset.Y = 0;
            SI.DstOffset.Y = (CH - DH) / 2;
        } else {
            SI.DstSize.cy = CH;
        }
        SI.SrcSize = {Saturated(std::nearbyint(SI.DstSize.cx * 100 / InternalZoom)),
                      Saturated(std::nearbyint(SI.DstSize.cy * 100 / InternalZoom))};
        return SI;
    }
    ScrollBars = tsNone;
    CanDrag = false;
    SI.SrcSize = G.Rotated;
    SI.SrcOffset = {0, 0};
    // Stretch fills the whole control whatever the aspect ratio. Otherwise the picture is centred:
    // a 150-pixel picture in a 200-pixel control starts at 25.
    if (G.Stretch && DW >= 1 && DH >= 1) {
        SI.DstSize = {G.Width, G.Height};
    } else {
        SI.DstOffset = {(G.Width - DW) / 2, (G.Height - DH) / 2};
    }
    return SI;
}

// ---- TvImageZoom

TvImageZoom::TvImageZoom(TComponent* AOwner)
    : TCustomControl(AOwner), FPicture(std::make_unique<TPicture>())
{
    // The control paints its whole client area itself, or lets the parent's background show through.
    Widget()->setAutoFillBackground(false);
    // The bars are hidden until UpdateScrollBars needs them, and they take no focus, so keyboard
    // focus stays on the control.
    FHorzBar = new QScrollBar(Qt::Horizontal, Widget());
    FVertBar = new QScrollBar(Qt::Vertical, Widget());
    for (QScrollBar* Bar : {FHorzBar, FVertBar}) {
        Bar->setFocusPolicy(Qt::NoFocus);
        Bar->hide();
        // Qt emits actionTriggered before applying the action, which lets ScrollAction pick the
        // final position itself.
        QObject::connect(Bar, &QScrollBar::actionTriggered, this,
                         [this, Bar](int Action) { Guard([&] { ScrollAction(Bar, Action); }); });
    }
    // Any change to the picture rebuilds the cached image and the zoom.
    FPicture->OnChange = [this](TObject*) { PictureChanged(); };
    FDragCursor = crSizeAll;
    SetBounds(Left(), Top(), 105, 105);
    BuildPopupMenu();
    SetPopupMenu(FPopupMenu);
    VelmoCompConfig.DoVelmoCompGeneralEventSimple(this, gevComponentCreated);
}

TvImageZoom::~TvImageZoom()
{
    // FPicture is destroyed after this body runs, so its change event must no longer reach this
    // half-destroyed control.
    FPicture->OnChange = nullptr;
}

void TvImageZoom::Loaded()
{
    TCustomControl::Loaded();
    VelmoCompConfig.DoVelmoCompGeneralEventSimple(this, gevComponentLoaded);
}

void TvImageZoom::SetPicture(const TPicture* Value)
{
    FPicture->Assign(Value);
}

void TvImageZoom::SetTransparent(bool V)
{
    if (V == FTransparent)
        return;
    FTransparent = V;
    PictureChanged();
}

void TvImageZoom::SetScrollBar(bool V)
{
    if (V == FScrollBar)
        return;
    FScrollBar = V;
    UpdateScrollBars();
}

void TvImageZoom::SetLockOriginalZoom(bool V)
{
    FLockOriginalZoom = V;
    UpdateZoom();
}

void TvImageZoom::SetZoom(int V)
{
    // Zooms below 1 percent are ignored, and so is an unchanged zoom.
    if (V < 1 || V == FZoom)
        return;
    FZoom = V;
    UpdateZoom();
}

void TvImageZoom::SetEnlargeToFit(bool V)
{
    FEnlargeToFit = V;
    UpdateZoom();
}

void TvImageZoom::SetReduceToFit(bool V)
{
    FReduceToFit = V;
    UpdateZoom();
}

void TvImageZoom::SetAutoFit(bool V)
{
    FReduceToFit = V;
    FEnlargeToFit = V;
    UpdateZoom();
}

void TvImageZoom::SetStretch(bool V)
{
    FStretch = V;
    UpdateZoom();
}

void TvImageZoom::SetRotateType(TRotateType V)
{
    // The cached rotated image is dropped only when the rotation actually changes.
    if (V != FRotateType)
        FWorkingValid = false;
    FRotateType = V;
    UpdateZoom();
}

void TvImageZoom::SetBorderColor(TColor V)
{
    FBorderColor = V;
    Invalidate();
}

void TvImageZoom::SetBackgroundColor(TColor V)
{
    FBackgroundColor = V;
    // An explicit colour turns off the parent's colour and background so that this colour gets
    // painted. clNone leaves them as they are.
    if (V != clNone) {
        SetParentColor(false);
        SetParentBackground(false);
    }
    Invalidate();
}

void TvImageZoom::SetBackgroundText(const QString& V)
{
    FBackgroundText = V;
    Invalidate();
}

void TvImageZoom::SetShowBackgroundText(bool V)
{
    FShowBackgroundText = V;
    Invalidate();
}

void TvImageZoom::SetShowPopupMenu(bool V)
{
    FShowPopupMenu = V;
    SetPopupMenu(V ? FPopupMenu : nullptr);
}

void TvImageZoom::SetParentBackground(bool V)
{
    FParentBackground = V;
    Invalidate();
}

void TvImageZoom::ParentColorChanged()
{
    TCustomControl::ParentColorChanged();
    // Following the parent's colour clears the own colour, so FillColor falls back to the
    // parent's.
    if (ParentColor())
        FBackgroundColor = clNone;
    Invalidate();
}

TSize TvImageZoom::RotatedSize() const
{
    const int W = FPicture->Width(), H = FPicture->Height();
    if (W <= 0 || H <= 0)
        return {0, 0};
    // At 90 and 270 degrees, width and height swap.
    return FRotateType == rt090 || FRotateType == rt270 ? TSize {H, W} : TSize {W, H};
}

TZoomGeometry TvImageZoom::Geometry() const
{
    TZoomGeometry G;
    G.Rotated = RotatedSize();
    G.Width = Width();
    G.Height = Height();
    G.ScrollBarSize = Widget()->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, Widget());
    G.Zoom = FZoom;
    G.LockOriginalZoom = FLockOriginalZoom;
    G.ReduceToFit = FReduceToFit;
    G.EnlargeToFit = FEnlargeToFit;
    G.Stretch = FStretch;
    G.ScrollBar = FScrollBar;
    return G;
}

TRect TvImageZoom::ClientRect() const
{
    int W = Width(), H = Height();
    // The bar extent is taken off only while both bars are shown.
    if (FScrollBar && FTypeScrollBar == tsBoth) {
        const int Bar = Widget()->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, Widget());
        W -= Bar;
        H -= Bar;
    }
    return Rect(0, 0, std::max(0, W), std::max(0, H));
}

TScaleInfo TvImageZoom::ScaleInfo()
{
    return ComputeScaleInfo(Geometry(), FInternalZoom, FZoomOffset, FTypeScrollBar, FCanDrag);
}

void TvImageZoom::UpdateZoom()
{
    // The order matters: the bars depend on the new zoom, and listeners of OnChangeZoom see both
    // already updated.
    FInternalZoom = EffectiveZoom(Geometry());
    UpdateScrollBars();
    DoChangeZoom();
}

void TvImageZoom::UpdateScrollBars()
{
    // ScaleInfo also refreshes FTypeScrollBar and FCanDrag as a side effect.
    const TScaleInfo SI = ScaleInfo();
    const TSize R = RotatedSize();
    // The offset stays within 0 to (picture size minus shown size). The upper bound applies only
    // when part of that axis is hidden.
    FZoomOffset.X = std::max(0, FZoomOffset.X);
    FZoomOffset.Y = std::max(0, FZoomOffset.Y);
    if (R.cx - SI.SrcSize.cx >= 1)
        FZoomOffset.X = std::min(FZoomOffset.X, R.cx - SI.SrcSize.cx);
    if (R.cy - SI.SrcSize.cy >= 1)
        FZoomOffset.Y = std::min(FZoomOffset.Y, R.cy - SI.SrcSize.cy);
    // While Paint runs, the offset is clamped, but the bars, their layout and the repaint request
    // are left alone.
    if (FDrawing)
        return;
    const bool Shown = FScrollBar && FTypeScrollBar == tsBoth;
    if (Shown) {
        // A Qt bar's range is the range of its position: the last page starts at size - page.
        FHorzBar->setRange(0, std::max(0, R.cx - SI.SrcSize.cx));
        // A 1000-pixel axis with 250 pixels shown gets the range 0..750 and a page of 250.
        FHorzBar->setPageStep(std::max(1, SI.SrcSize.cx));
        FHorzBar->setValue(FZoomOffset.X);
        FVertBar->setRange(0, std::max(0, R.cy - SI.SrcSize.cy));
        FVertBar->setPageStep(std::max(1, SI.SrcSize.cy));
        FVertBar->setValue(FZoomOffset.Y);
    }
    FHorzBar->setVisible(Shown);
    FVertBar->setVisible(Shown);
    PlaceScrollBars();
    Invalidate();
}

void TvImageZoom::PlaceScrollBars()
{
    const TRect C = ClientRect();
    // The bars fill the strips outside ClientRect. When they are hidden, ClientRect covers the
    // control and those strips have zero size.
    FHorzBar->setGeometry(0, C.Bottom, C.Right, Height() - C.Bottom);
    FVertBar->setGeometry(C.Right, 0, Width() - C.Right, C.Bottom);
}

// Line steps move one pixel, page steps half the visible width or height; the thumb goes where it is dragged.
void TvImageZoom::ScrollAction(QScrollBar* Bar, int Action)
{
    const bool Horz = Bar == FHorzBar;
    const int Old = Horz ? FZoomOffset.X : FZoomOffset.Y;
    const int Page = Horz ? ClientWidth() : ClientHeight();
    int New = Old;
    switch (Action) {
    case QAbstractSlider::SliderSingleStepSub: New = Old - 1; break;
    case QAbstractSlider::SliderSingleStepAdd: New = Old + 1; break;
    case QAbstractSlider::SliderPageStepSub: New = Old - Page / 2; break;
    case QAbstractSlider::SliderPageStepAdd: New = Old + Page / 2; break;
    case QAbstractSlider::SliderMove: New = Bar->sliderPosition(); break;
    case QAbstractSlider::SliderToMinimum: New = Bar->minimum(); break;
    case QAbstractSlider::SliderToMaximum: New = Bar->maximum(); break;
    default: return;
    }
    // Setting the slider position inside the actionTriggered handler is what makes Qt use this
    // value.
    New = std::clamp(New, Bar->minimum(), Bar->maximum());
    Bar->setSliderPosition(New);
    // An unchanged offset needs no update or repaint.
    if (New == Old)
        return;
    (Horz ? FZoomOffset.X : FZoomOffset.Y) = New;
    UpdateScrollBars();
}

void TvImageZoom::SetZoomOffset(const TPoint& Value)
{
    if (Value == FZoomOffset)
        return;
    FZoomOffset = Value;
    UpdateScrollBars();
}

namespace {

// V on one axis from the rectangle starting at FromOffset, FromSize long, to the one at ToOffset, ToSize long.
int MapAxis(int V, int FromOffset, int FromSize, int ToOffset, int ToSize)
{
    // An empty rectangle returns V unchanged instead of dividing by zero.
    if (FromSize <= 0 || ToSize <= 0)
        return V;
    // With DstOffset 25, DstSize 150, SrcOffset 0 and SrcSize 300, control X 100 maps to picture X
    // 150, and mapping back gives 100.
    return MulDiv(V - FromOffset, ToSize, FromSize) + ToOffset;
}

} // namespace

// Src2Pict and Pict2Src are exact inverses: the picture's drawn rectangle starts at DstOffset in the control
// and shows the picture from SrcOffset on.
int TvImageZoom::XSrc2Pict(int X)
{
    const TScaleInfo SI = ScaleInfo();
    return MapAxis(X, SI.DstOffset.X, SI.DstSize.cx, SI.SrcOffset.X, SI.SrcSize.cx);
}

int TvImageZoom::YSrc2Pict(int Y)
{
    const TScaleInfo SI = ScaleInfo();
    return MapAxis(Y, SI.DstOffset.Y, SI.DstSize.cy, SI.SrcOffset.Y, SI.SrcSize.cy);
}

int TvImageZoom::XPict2Src(int X)
{
    const TScaleInfo SI = ScaleInfo();
    return MapAxis(X, SI.SrcOffset.X, SI.SrcSize.cx, SI.DstOffset.X, SI.DstSize.cx);
}

int TvImageZoom::YPict2Src(int Y)
{
    const TScaleInfo SI = ScaleInfo();
    return MapAxis(Y, SI.SrcOffset.Y, SI.SrcSize.cy, SI.DstOffset.Y, SI.DstSize.cy);
}

TPoint TvImageZoom::Src2Pict(const TPoint& P)
{
    return {XSrc2Pict(P.X), YSrc2Pict(P.Y)};
}

TPoint TvImageZoom::Pict2Src(const TPoint& P)
{
    return {XPict2Src(P.X), YPict2Src(P.Y)};
}

void TvImageZoom::Fit()
{
    // The offset is reset before the zoom changes. UpdateScrollBars still runs when SetZoom
    // ignores an unchanged or zero zoom.
    FZoomOffset = {0, 0};
    const TSize R = RotatedSize();
    if (R.cx > 0 && R.cy > 0)
        SetZoom(Saturated(std::trunc(std::min(Width() * 100.0 / R.cx, Height() * 100.0 / R.cy))));
    UpdateScrollBars();
}

// Centred on the rotated picture, as it is shown.
void TvImageZoom::MoveToCenter()
{
    const TScaleInfo SI = ScaleInfo();
    const TSize R = RotatedSize();
    // The offset is half the hidden part on each axis, and 0 when nothing is hidden.
    SetZoomOffset({std::max(0, (R.cx - SI.SrcSize.cx) / 2), std::max(0, (R.cy - SI.SrcSize.cy) / 2)});
}

void TvImageZoom::ZoomIn(int Percent, bool Center)
{
    // Zooming starts from the effective zoom, not the requested one. At 50 percent, 25 more gives
    // 62.5, which is rounded up to 63.
    SetZoom(Saturated(std::ceil((Percent + 100.0) * FInternalZoom / 100)));
    if (Center)
        MoveToCenter();
}

void TvImageZoom::ZoomOut(int Percent, bool Center)
{
    // At 50 percent, 25 less gives 37.5, which is rounded down to 37. A result below 1 is ignored
    // by SetZoom.
    SetZoom(Saturated(std::floor((100.0 - Percent) * FInternalZoom / 100)));
    if (Center)
        MoveToCenter();
}

void TvImageZoom::DoChangeZoom()
{
    if (OnChangeZoom)
        OnChangeZoom(this);
}

void TvImageZoom::DoResize()
{
    UpdateZoom();
    TCustomControl::Resize();
}

void TvImageZoom::Resize()
{
    // While the control is loading, only the base resize runs and the zoom is not recomputed.
    if (ComponentState() & csLoading)
        TCustomControl::Resize();
    else
        DoResize();
}

bool TvImageZoom::CanModify()
{
    return !FReadOnly;
}

// Any change of the picture that does not come from loading or saving leaves its kind to be guessed anew.
void TvImageZoom::PictureChanged()
{
    ImgGraphicType = gtNone;
    FWorkingValid = false;
    UpdateZoom();
}

// ---- mouse and focus

void TvImageZoom::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y)
{
    // With focus in use, a left click that cannot take the focus is dropped.
    if (FUseFocus && Button == mbLeft && !Focused()) {
        SetFocus();
        if (!Focused())
            return;
    }
    TCustomControl::MouseDown(Button, Shift, X, Y);
    // A drag remembers where it started and the offset at that moment. The drag cursor shows only
    // if the picture can scroll.
    if (Button == mbLeft && FDragAndMove) {
        FIsDraging = true;
        FDragStartPoint = {X, Y};
        FDragStartOffset = FZoomOffset;
        if (FCanDrag)
            Widget()->setCursor(CursorToQt(FDragCursor));
    }
}

void TvImageZoom::MouseMove(TShiftState Shift, int X, int Y)
{
    TCustomControl::MouseMove(Shift, X, Y);
    if (!FIsDraging || !FDragAndMove || !FCanDrag || FInternalZoom <= 0)
        return;
    // The mouse distance is converted into picture pixels, and the picture follows the mouse:
    // moving 100 pixels right at zoom 200 lowers the offset by 50.
    SetZoomOffset({FDragStartOffset.X + static_cast<int>(Round((FDragStartPoint.X - X) * 100 / FInternalZoom)),
                   FDragStartOffset.Y + static_cast<int>(Round((FDragStartPoint.Y - Y) * 100 / FInternalZoom))});
}

void TvImageZoom::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y)
{
    if (FIsDraging && Button == mbLeft) {
        FIsDraging = false;
        // Ending a drag restores the control's own cursor.
        Widget()->setCursor(CursorToQt(Cursor()));
    }
    TCustomControl::MouseUp(Button, Shift, X, Y);
}

void TvImageZoom::DoEnter()
{
    TCustomControl::DoEnter();
    // A repaint shows or removes the focus frame.
    if (FUseFocus)
        Invalidate();
}

void TvImageZoom::DoExit()
{
    TCustomControl::DoExit();
    if (FUseFocus)
        Invalidate();
}

// ---- painting

const QImage& TvImageZoom::WorkingImage()
{
    if (FWorkingValid)
        return FWorking;
    // The cache is marked valid first, so a missing or null picture is cached as well.
    FWorkingValid = true;
    FWorking = FPicture->Graphic() ? FPicture->Graphic()->ToImage() : QImage();
    if (FWorking.isNull())
        return FWorking;
    if (FRotateType != rt0)
        FWorking = FWorking.transformed(QTransform().rotate(90.0 * static_cast<int>(FRotateType)));
    if (FTransparent) {
        // The colour of the bottom-left pixel is left out.
        const QRgb Key = FWorking.pixel(0, FWorking.height() - 1);
        // With MaskOutColor, pixels of the key colour become transparent and all others stay
        // opaque.
        const QImage Mask = FWorking.createMaskFromColor(Key, Qt::MaskOutColor);
        FWorking = FWorking.convertToFormat(QImage::Format_ARGB32);
        FWorking.setAlphaChannel(Mask);
    }
    return FWorking;
}

TColor TvImageZoom::FillColor() const
{
    // The own colour applies only when it is set and the parent's colour is not followed.
    // Otherwise the parent's colour is used, or the control's own colour when there is no parent.
    if (!ParentColor() && FBackgroundColor != clNone)
        return FBackgroundColor;
    return Parent() ? Parent()->Color() : Color();
}

void TvImageZoom::PaintPicture(const TScaleInfo& SI)
{
    const QImage& Image = WorkingImage();
    if (Image.isNull())
        return;
    TCanvas* C = Canvas();
    const bool Halftone = C->Halftone();
    // Halftone is switched on for the scaled drawing and then restored to what it was.
    C->SetHalftone(true);
    C->DrawImage(Bounds(SI.DstOffset.X, SI.DstOffset.Y, SI.DstSize.cx, SI.DstSize.cy), Image,
                 Bounds(SI.SrcOffset.X, SI.SrcOffset.Y, SI.SrcSize.cx, SI.SrcSize.cy));
    C->SetHalftone(Halftone);
}

void TvImageZoom::PaintBackgroundText(TRect R)
{
    TCanvas* C = Canvas();
    C->Brush()->SetStyle(bsClear);
    const int Flags = DT_WORDBREAK | DT_CENTER | DT_NOPREFIX;
    TRect Measure = R;
    // DT_CALCRECT only measures, so the text can be centred vertically: 40 pixels of text in a
    // 100-pixel rectangle start 30 pixels down.
    C->DrawText(FBackgroundText, Measure, Flags | DT_CALCRECT);
    const int TextHeight = Measure.Height();
    R.Top += (R.Height() - TextHeight) / 2;
    R.Bottom = R.Top + TextHeight;
    C->DrawText(FBackgroundText, R, Flags);
}

void TvImageZoom::Paint()
{
    TCanvas* C = Canvas();
    FDrawing = true;
    const TColor SavedColor = C->Brush()->Color();
    const TBrushStyle SavedStyle = C->Brush()->Style();
    struct TRestore {
        TvImageZoom* Self;
        TCanvas* C;
        TColor Color;
        TBrushStyle Style;
        ~TRestore()
        {
            C->Brush()->SetColor(Color);
            C->Brush()->SetStyle(Style);
            Self->FDrawing = false;
        }
    } Restore {this, C, SavedColor, SavedStyle};
    C->Brush()->SetStyle(bsSolid);
    const TScaleInfo SI = ScaleInfo();
    TRect R = ClientRect();
    // With the parent background, nothing is filled and the parent shows through.
    if (!FParentBackground) {
        C->Brush()->SetColor(FillColor());
        C->FillRect(R);
    }
    PaintPicture(SI);
    // This holds only while both bars are shown.
    if (R.Right < Width() && R.Bottom < Height()) {
        // The square between the two scroll bars.
        C->Brush()->SetColor(clBtnFace);
        C->FillRect(Rect(R.Right, R.Bottom, Width(), Height()));
    }
    if (FBorderColor != clNone) {
        DrawFrame(C, R, FBorderColor);
        // The rectangle shrinks inside the border, so the focus frame and the text do not cover
        // it.
        InflateRect(R, -1, -1);
    }
    if (FUseFocus && Focused())
        DrawFocusFrame(C, R);
    if (FShowBackgroundText && !FBackgroundText.isEmpty())
        PaintBackgroundText(R);
    // The handler runs last, so it draws over everything else.
    if (OnPaint)
        OnPaint(this);
}

// ---- registration

void RegisterImageZoom()
{
    // These names are the ones form resources use for the class and its events.
    RegisterComponentClass<TvImageZoom>(QStringLiteral("TvImageZoom"));
    RegisterEvent(QStringLiteral("OnChangeZoom"), &TvImageZoom::OnChangeZoom);
    RegisterEvent(QStringLiteral("OnPaint"), &TvImageZoom::OnPaint);
}
