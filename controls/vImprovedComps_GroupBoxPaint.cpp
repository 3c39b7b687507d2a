// Painting of TvGroupBox: background, caption band, minimize button, size grip and frame.
#include "controls/vImprovedComps_GroupBox.h"

#include "base/vpictool.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/Picture.h"

namespace {

int AlignmentFlags(TAlignment A)
{
    return A == taRightJustify ? DT_RIGHT : A == taCenter ? DT_CENTER : DT_LEFT;
}

} // namespace

void TvGroupBox::Paint()
{
    TCanvas* Cv = Canvas();
    const TRect F = Rect(0, 0, Width(), Height());
    const int CH = FScaledCaptionHeight;
    TRect I = F;
    if (FFrameType != ftNone)
        InflateRect(I, -1, -1);
    if (FFrameType == ft3D || FFrameType == ftDoubleLine)
        InflateRect(I, -1, -1);
    TRect C = I;
    if (!FMinimized) {
        switch (FCaptionPosition) {
        case cpTop: I.Top += CH; C.Bottom = C.Top + CH + 1; break;
        case cpBottom: I.Bottom -= CH; C.Top = C.Bottom - CH - 1; break;
        case cpLeft: I.Left += CH; C.Right = C.Left + CH + 1; break;
        case cpRight: I.Right -= CH; C.Left = C.Right - CH - 1; break;
        }
        // A stretched or tiled picture with a width fills the whole interior, so the gradient
        // under it is skipped; a centred picture still gets one.
        const bool Covered = (FBackgroundPictureType == bkpStretch || FBackgroundPictureType == bkpTile)
                             && FBackgroundPicture->Width() > 0;
        if (FGradientType != TGradientType::gtNone && !Covered)
            DrawGradient(Cv, I, FGradientColorFrom, FGradientColorTo, FGradientType == TGradientType::gtVertical);
        if (FBackgroundPictureType == bkpCenter || FBackgroundPictureType == bkpStretch)
            DrawPicture(Cv, I, FBackgroundPicture.get(), FBackgroundPictureType == bkpStretch, false);
        else if (FBackgroundPictureType == bkpTile)
            DrawPictureTiled(Cv, I, FBackgroundPicture.get(), false);
    }
    Cv->SetFont(FCaptionFont.get());
    if (FCaptionFontColor != clNone)
        Cv->Font()->SetColor(FCaptionFontColor);
    // The disabled colour overrides both the font's own colour and FCaptionFontColor.
    if (!EnabledWithParents())
        Cv->Font()->SetColor(FCaptionDisableFontColor);
    // PaintCaption relies on these: it fills the band with the brush colour.
    Cv->Brush()->SetColor(FCaptionColor);
    Cv->Pen()->SetColor(FCaptionColor);
    // With no band the caption is drawn straight into the interior, and no min/max button is drawn
    // even when one is set.
    if (CH == 0) {
        if (!Caption().isEmpty()) {
            TRect T = I;
            InflateRect(T, -S(4), 0);
            Cv->Brush()->SetStyle(bsClear);
            Cv->DrawText(Caption(), T, DT_SINGLELINE | DT_VCENTER | AlignmentFlags(FCaptionAlignment));
        }
    } else {
        PaintCaption(C);
        if (FMinMaxBtnType != mmbNone)
            PaintButton(C);
    }
    // The grip shows only when the owner is a form that is not maximized; any other owner gets
    // none.
    if (FShowSizeGrip && !FMinimized)
        if (auto* Form = qobject_cast<TForm*>(Owner()); Form && Form->WindowState() != wsMaximized) {
            Cv->Brush()->SetColor(ColorAdjustLuma(ColorToRGB(FFrameColor), 80));
            const int D3 = S(3), Side = S(2);
            // Row i holds i squares aligned to the right. From top to bottom that is 1, 2 and 3
            // squares, a triangle whose right angle sits in the bottom-right corner.
            for (int i = 1; i <= 3; ++i)
                for (int j = 1; j <= i; ++j)
                    Cv->FillRect(Bounds(I.Right - j * D3, I.Bottom - (4 - i) * D3, Side, Side));
        }
    // The frame is painted last so it covers the band's and background's edges. OnDrawControl then
    // gets the full rectangle.
    PaintFrame();
    if (OnDrawControl)
        OnDrawControl(this, F);
}

// The band, filled, with the caption across it or, on a side band, turned upright.
void TvGroupBox::PaintCaption(TRect C)
{
    TCanvas* Cv = Canvas();
    const int CH = FScaledCaptionHeight, D4 = S(4);
    Cv->FillRect(C);
    Cv->Pen()->SetColor(Cv->Font()->Color());
    // Side bands are always written upright. A top or bottom band is too when the box is minimized
    // and aligned left or right, since it then stands as a narrow column.
    const bool Across = (FCaptionPosition == cpTop || FCaptionPosition == cpBottom)
                        && !(FMinimized && (Align() == alLeft || Align() == alRight));
    const bool Button = FMinMaxBtnType != mmbNone;
    Cv->Brush()->SetStyle(bsClear);
    if (Across) {
        // Right-justified text stops CH pixels short of the band's end, leaving room for the
        // button.
        if (FCaptionAlignment == taRightJustify && Button)
            C.Right -= CH;
        InflateRect(C, -D4, 0);
        Cv->DrawText(Caption(), C, DT_SINGLELINE | DT_VCENTER | AlignmentFlags(FCaptionAlignment));
    } else {
        Cv->Font()->SetOrientation(900);
        const int W = Cv->TextWidth(Caption()) + 1;
        const int Th = Cv->TextHeight(Caption()) + 1;
        // W is the text's length along the band and Th its thickness. X centres the thickness
        // across the band.
        const int X = C.Left + (C.Width() - Th) / 2 - 1;
        // The text runs upward from Y, so Y is where it ends at the bottom. With C.Top = 0, a
        // height of 200 and W = 80, Y = 140 and the text spans rows 60–140.
        int Y = C.Top + W + (C.Height() - W) / 2;
        if (FCaptionAlignment == taLeftJustify)
            Y = C.Bottom - D4;
        else if (FCaptionAlignment == taRightJustify)
            Y = C.Top + D4 + W + (Button ? CH : 0);
        // The clamp keeps the text's lower end at least D4 above the band's bottom.
        Cv->TextOut(X, std::min(Y, C.Bottom - D4), Caption());
        // Reset so that later text is drawn level.
        Cv->Font()->SetOrientation(0);
    }
    Cv->Brush()->SetColor(FCaptionColor);
}

// The button in the band's top right corner: a circle or square with arrows that point the way the box will go.
void TvGroupBox::PaintButton(const TRect& C)
{
    TCanvas* Cv = Canvas();
    const int CH = FScaledCaptionHeight, D3 = S(3), D4 = S(4);
    // Starts as a square of CH + 1 at the band's top-right corner.
    TRect B = Rect(C.Right - (CH + 1), C.Top, C.Right, C.Top + CH + 1);
    if (FMinMaxBtnType != mmbPicture)
        while (B.Width() > S(15)) {
            // Each pass cuts one pixel, alternating the top-left and bottom-right corners, so the
            // square shrinks toward its centre. With CH = 20 the square goes 21×21, then 20×20,
            // then 19×19, and so on until it is no wider than the limit. Picture buttons keep the
            // full square.
            if (B.Height() % 2) {
                ++B.Top;
                ++B.Left;
            } else {
                --B.Bottom;
                --B.Right;
            }
        }
    FBtnRect = B;
    // The button face takes the caption text's colour and its outline and marks take the band's
    // colour, so the button stands out the way the text does.
    const TColor Face = Cv->Font()->Color();
    Cv->Pen()->SetColor(FCaptionColor);
    Cv->Brush()->SetColor(Face);
    const int Cx = (B.Left + B.Right) / 2, Cy = (B.Top + B.Bottom) / 2;
    switch (FMinMaxBtnType) {
    case mmbRound:
        Cv->Ellipse(B);
        Cv->Pen()->SetWidth(2);
        // Minimized: two chevrons pointing down, one above the other; expanded: two pointing up.
        if (FMinimized) {
            Cv->Polyline({Point(Cx - D3, Cy - D3), Point(Cx, Cy), Point(Cx + D3, Cy - D3)});
            Cv->Polyline({Point(Cx - D3, Cy + 1), Point(Cx, Cy + D4), Point(Cx + D3, Cy + 1)});
        } else {
            Cv->Polyline({Point(Cx - D3, Cy - 1), Point(Cx, Cy - D4), Point(Cx + D3, Cy - 1)});
            Cv->Polyline({Point(Cx - D3, Cy + D3), Point(Cx, Cy), Point(Cx + D3, Cy + D3)});
        }
        // The pen is reset to width 1 for the drawing that follows.
        Cv->Pen()->SetWidth(1);
        break;
    case mmbRect: {
        Cv->Rectangle(B);
        TRect Inner = B;
        InflateRect(Inner, -D3, -D3);
        Cv->Brush()->SetColor(FCaptionColor);
        Cv->FrameRect(Inner);
        // A filled bar in the band's colour fills the inner square except D4 pixels at the top
        // when minimized, or at the bottom when expanded.
        Cv->Rectangle(FMinimized ? Rect(Inner.Left, Inner.Top + D4, Inner.Right, Inner.Bottom - 1)
                                 : Rect(Inner.Left, Inner.Top + 1, Inner.Right, Inner.Bottom - D4));
        break;
    }
    case mmbPicture:
        // A picture that cannot be drawn leaves the rest of the box as it is.
        try {
            DrawPicture(Cv, B, FMinimized ? FMinBtnPicture.get() : FMaxBtnPicture.get(), true, true);
        } catch (const std::exception&) {
        }
        break;
    case mmbNone: break;
    }
}

void TvGroupBox::PaintFrame()
{
    TCanvas* Cv = Canvas();
    TRect F = Rect(0, 0, Width(), Height());
    Cv->Brush()->SetColor(FFrameColor);
    Cv->Pen()->SetWidth(1);
    switch (FFrameType) {
    case ft3D:
        // Etched: the shadow's top-left outer and bottom-right inner lines, the highlight's others.
        Cv->Brush()->SetColor(clBtnHighlight);
        Cv->FrameRect(F);
        // Worked example for a 100×60 box. Highlight at (0, 0, 100, 60) and (1, 1, 100, 60), then
        // shadow at (0, 0, 99, 59). The shadow overwrites row and column 0, and its bottom-right
        // edge falls on row 58 and column 98.
        ++F.Left;
        ++F.Top;
        Cv->FrameRect(F);
        OffsetRect(F, -1, -1);
        Cv->Brush()->SetColor(clBtnShadow);
        Cv->FrameRect(F);
        break;
    case ftSingleLine: Cv->FrameRect(F); break;
    case ftDoubleLine:
        // Two nested lines, matching the two-pixel inset that Paint leaves for this frame.
        Cv->FrameRect(F);
        InflateRect(F, -1, -1);
        Cv->FrameRect(F);
        break;
    case ftNone: break;
    }
}
