/*
 * Converts the class library's colour values to and from Qt colours and names, moves them through
 * a 0..240 hue, luminance and saturation model, picks readable text colours by contrast ratio, and
 * implements the font, pen and brush setters. System colours (negative values) are resolved
 * through the application's current palette on each call, so results follow the scheme as it
 * changes. Setters go through Change, so OnChange fires only when a value really changes. Font
 * sizes convert between points and pixels with the font's own pixels per inch, which it takes from
 * the screen when it is built.
 */
#include "platform/vcl/Graphics.h"

#include <QGuiApplication>
#include <QPalette>
#include <QScreen>
#include <algorithm>
#include <cmath>
#include <span>

namespace {

// One row per system colour: the palette group and role its current value is read from.
struct SystemColorRole {
    TColor Color;
    QPalette::ColorGroup Group;
    QPalette::ColorRole Role;
};

// ColorToRGB scans this list in order. clGrayText reads the Disabled group's text, and
// clWindowFrame and cl3DDkShadow both read Shadow.
const SystemColorRole SystemColorRoles[] = {
    {clWindow, QPalette::Active, QPalette::Base},
    {clWindowFrame, QPalette::Active, QPalette::Shadow},
    {clWindowText, QPalette::Active, QPalette::Text},
    {clHighlight, QPalette::Active, QPalette::Highlight},
    {clHighlightText, QPalette::Active, QPalette::HighlightedText},
    {clBtnFace, QPalette::Active, QPalette::Button},
    {clBtnShadow, QPalette::Active, QPalette::Dark},
    {clGrayText, QPalette::Disabled, QPalette::Text},
    {clBtnText, QPalette::Active, QPalette::ButtonText},
    {clBtnHighlight, QPalette::Active, QPalette::Light},
    {cl3DDkShadow, QPalette::Active, QPalette::Shadow},
    {cl3DLight, QPalette::Active, QPalette::Midlight},
    {clInfoText, QPalette::Active, QPalette::ToolTipText},
    {clInfoBk, QPalette::Active, QPalette::ToolTipBase},
    {clHotLight, QPalette::Active, QPalette::Link},
};

struct ColorName {
    TColor Color;
    const char* Name;
};

// IdentToColor and ColorToIdent both scan this list in order. clNone and clDefault have names here
// but no palette role.
const ColorName ColorNames[] = {
    {clBlack, "clBlack"}, {clMaroon, "clMaroon"}, {clGreen, "clGreen"}, {clOlive, "clOlive"},
    {clNavy, "clNavy"}, {clPurple, "clPurple"}, {clTeal, "clTeal"}, {clGray, "clGray"},
    {clSilver, "clSilver"}, {clRed, "clRed"}, {clLime, "clLime"}, {clYellow, "clYellow"},
    {clBlue, "clBlue"}, {clFuchsia, "clFuchsia"}, {clAqua, "clAqua"}, {clWhite, "clWhite"},
    {clMoneyGreen, "clMoneyGreen"}, {clSkyBlue, "clSkyBlue"}, {clCream, "clCream"}, {clMedGray, "clMedGray"},
    {clWindow, "clWindow"}, {clWindowFrame, "clWindowFrame"}, {clWindowText, "clWindowText"},
    {clHighlight, "clHighlight"}, {clHighlightText, "clHighlightText"}, {clBtnFace, "clBtnFace"},
    {clBtnShadow, "clBtnShadow"}, {clGrayText, "clGrayText"}, {clBtnText, "clBtnText"},
    {clBtnHighlight, "clBtnHighlight"}, {cl3DDkShadow, "cl3DDkShadow"}, {cl3DLight, "cl3DLight"},
    {clInfoText, "clInfoText"}, {clInfoBk, "clInfoBk"}, {clHotLight, "clHotLight"},
    {clNone, "clNone"}, {clDefault, "clDefault"},
};

// 0 means the real screen is asked; any positive value is returned as it is by
// ScreenPixelsPerInch.
int PixelsPerInchOverride = 0;

} // namespace

TColor ColorToRGB(TColor Color)
{
    // Non-negative values are already $00BBGGRR, and clNone and clDefault, both positive, also
    // pass through unchanged.
    if (Color >= 0)
        return Color;
    // Read on every call, so a palette change shows up at once.
    const QPalette palette = QGuiApplication::palette();
    for (const SystemColorRole& r : SystemColorRoles)
        if (r.Color == Color)
            return QColorToColor(palette.color(r.Group, r.Role));
    // An unknown system colour: the window background, as the closest neutral choice.
    return QColorToColor(palette.color(QPalette::Active, QPalette::Window));
}

QColor ColorToQColor(TColor Color)
{
    // Checked before ColorToRGB, because clNone is positive and would otherwise be split into the
    // bytes of an ordinary colour.
    if (Color == clNone)
        return QColor(Qt::transparent);
    const TColor c = ColorToRGB(Color);
    return QColor(GetRValue(c), GetGValue(c), GetBValue(c));
}

TColor QColorToColor(const QColor& Color)
{
    // Alpha is dropped; TColor has no byte for it.
    return RGB(Color.red(), Color.green(), Color.blue());
}

bool IdentToColor(const QString& Ident, TColor& Color)
{
    for (const ColorName& n : ColorNames)
        if (Ident.compare(QLatin1String(n.Name), Qt::CaseInsensitive) == 0) {
            Color = n.Color;
            return true;
        }
    return false;
}

bool ColorToIdent(TColor Color, QString& Ident)
{
    for (const ColorName& n : ColorNames)
        if (n.Color == Color) {
            Ident = QLatin1String(n.Name);
            return true;
        }
    return false;
}

namespace {

// Scale of hue, luminance and saturation. UndefinedHue works out to 160, the hue given to greys,
// which have none.
constexpr int HlsMax = 240;
constexpr int RgbMax = 255;
constexpr int UndefinedHue = HlsMax * 2 / 3;

// Hue is wrapped once into 0..240. The channel rises from N1 to N2 over the first sixth (0..40),
// holds N2 up to 120, and falls back to N1 by 160. Adding HlsMax / 12 (20) rounds the division by
// 40.
int HueToRgb(int N1, int N2, int Hue)
{
    if (Hue < 0)
        Hue += HlsMax;
    if (Hue > HlsMax)
        Hue -= HlsMax;
    if (Hue < HlsMax / 6)
        return N1 + ((N2 - N1) * Hue + HlsMax / 12) / (HlsMax / 6);
    if (Hue < HlsMax / 2)
        return N2;
    if (Hue < HlsMax * 2 / 3)
        return N1 + ((N2 - N1) * (HlsMax * 2 / 3 - Hue) + HlsMax / 12) / (HlsMax / 6);
    return N1;
}

} // namespace

void ColorRGBToHLS(TColor Color, int& Hue, int& Luminance, int& Saturation)
{
    const TColor c = ColorToRGB(Color);
    const int r = GetRValue(c), g = GetGValue(c), b = GetBValue(c);
    const int hi = std::max({r, g, b});
    const int lo = std::min({r, g, b});
    // The midpoint of max and min, rounded, on the 0..240 scale. White gives (510 * 240 + 255) /
    // 510 = 240, and grey 128 gives 120.
    Luminance = ((hi + lo) * HlsMax + RgbMax) / (2 * RgbMax);
    // Equal channels mean a grey: no saturation and the undefined hue.
    if (hi == lo) {
        Saturation = 0;
        Hue = UndefinedHue;
        return;
    }
    const int d = hi - lo;
    // Both divisors are positive here, since hi > lo gives hi + lo > 0 and hi + lo < 510.
    Saturation = Luminance <= HlsMax / 2 ? (d * HlsMax + (hi + lo) / 2) / (hi + lo)
                                         : (d * HlsMax + (2 * RgbMax - hi - lo) / 2) / (2 * RgbMax - hi - lo);
    // How far each channel is below the maximum, scaled to a sixth of the hue circle (40) and
    // rounded.
    const int rd = ((hi - r) * (HlsMax / 6) + d / 2) / d;
    const int gd = ((hi - g) * (HlsMax / 6) + d / 2) / d;
    const int bd = ((hi - b) * (HlsMax / 6) + d / 2) / d;
    // The hue starts at 0, 80 or 160 for a red, green or blue maximum and is shifted by the other
    // two channels. For pure red (255, 0, 0): d = 255, gd = bd = 40, so hue = 0, luminance 120 and
    // saturation 240.
    Hue = r == hi ? bd - gd : g == hi ? HlsMax / 3 + rd - bd : 2 * HlsMax / 3 + gd - rd;
    // Wraps the hue back into 0..240.
    if (Hue < 0)
        Hue += HlsMax;
    if (Hue > HlsMax)
        Hue -= HlsMax;
}

TColor ColorHLSToRGB(int Hue, int Luminance, int Saturation)
{
    if (Saturation == 0) {
        // A grey needs no hue. Luminance 120 gives 120 * 255 / 240 = 127.
        const int v = Luminance * RgbMax / HlsMax;
        return RGB(v, v, v);
    }
    const int m2 = Luminance <= HlsMax / 2 ? (Luminance * (HlsMax + Saturation) + HlsMax / 2) / HlsMax
                                           : Luminance + Saturation - (Luminance * Saturation + HlsMax / 2) / HlsMax;
    // m1 and m2 are the low and high channel levels the hue ramps between. Hue 0, luminance 120
    // and saturation 240 give m2 = 240 and m1 = 0.
    const int m1 = 2 * Luminance - m2;
    auto channel = [&](int H) { return std::clamp((HueToRgb(m1, m2, H) * RgbMax + HlsMax / 2) / HlsMax, 0, 255); };
    // Red samples the ramp at hue + 80 and blue at hue - 80. For the example above, red is
    // HueToRgb(0, 240, 80) = 240, which scales to 255, and green and blue are 0, giving back (255,
    // 0, 0).
    return RGB(channel(Hue + HlsMax / 3), channel(Hue), channel(Hue - HlsMax / 3));
}

TColor ColorAdjustLuma(TColor Color, int N)
{
    int h = 0, l = 0, s = 0;
    ColorRGBToHLS(Color, h, l, s);
    // Hue and saturation are kept, so only lightness moves. The new luminance is clamped to 0..240
    // before conversion.
    return ColorHLSToRGB(h, std::clamp(l + N, 0, HlsMax), s);
}

namespace {

double RelativeLuminance(TColor Color)
{
    // System colours are resolved first, so the value depends on the current palette.
    const TColor C = ColorToRGB(Color);
    auto Linear = [](int Channel) {
        const double V = Channel / 255.0;
        // Linearises an sRGB channel: a straight line near black and a 2.4 power curve above.
        return V <= 0.04045 ? V / 12.92 : std::pow((V + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * Linear(GetRValue(C)) + 0.7152 * Linear(GetGValue(C)) + 0.0722 * Linear(GetBValue(C));
}

bool IsSystemColor(TColor Color)
{
    return Color < 0;
}

// The scheme's greys and 3D edges that disabled and raised text is drawn in: they are meant to recede.
bool Recedes(TColor Color)
{
    return Color == clGrayText || Color == clBtnShadow || Color == clBtnHighlight || Color == cl3DLight
        || Color == cl3DDkShadow;
}

// Neither black, white nor a grey.
bool HasHue(TColor Color)
{
    const int R = GetRValue(Color), G = GetGValue(Color), B = GetBValue(Color);
    // A spread between the highest and lowest channel of more than 16 counts as a hue. The bytes
    // are read directly, so this is meant for colours that are not system colours.
    return std::max({R, G, B}) - std::min({R, G, B}) > 16;
}

// The scheme's text for a ground of the scheme.
TColor SchemeTextOn(TColor Ground)
{
    switch (Ground) {
    case clBtnFace:
    case clBtnHighlight:
    case cl3DLight: return clBtnText;
    case clInfoBk: return clInfoText;
    case clHighlight: return clHighlightText;
    default: return clWindowText;
    }
}

} // namespace

double ContrastRatio(TColor A, TColor B)
{
    const double La = RelativeLuminance(A);
    const double Lb = RelativeLuminance(B);
    // The 0.05 added to both sides bounds the ratio: black on white gives 1.05 / 0.05 = 21.
    return (std::max(La, Lb) + 0.05) / (std::min(La, Lb) + 0.05);
}

TColor ReadableTextColor(TColor Text, TColor GroundFrom, TColor GroundTo)
{
    // Transparent or default text, receding scheme colours, or a transparent ground are never
    // replaced.
    if (Text == clNone || Text == clDefault || Recedes(Text) || GroundFrom == clNone || GroundTo == clNone)
        return Text;
    const bool SchemeGround = IsSystemColor(GroundFrom) && IsSystemColor(GroundTo);
    if (SchemeGround && IsSystemColor(Text))
        return Text;
    // For a gradient, text has to read against both ends, so the weaker contrast counts.
    auto Worst = [&](TColor Ink) { return std::min(ContrastRatio(Ink, GroundFrom), ContrastRatio(Ink, GroundTo)); };
    double BestContrast = Worst(Text);
    if (BestContrast >= ReadableContrast)
        return Text;
    if (!IsSystemColor(Text)) {
        // A fixed colour was chosen for the design's light grounds of the scheme: it stays while the scheme keeps
        // its ground light. On a fixed ground the design chose both; a hue may tell something (a mark, a state).
        if (SchemeGround ? RelativeLuminance(SchemeTextOn(GroundFrom)) < RelativeLuminance(GroundFrom) : HasHue(Text))
            return Text;
    }
    // Best starts as Text, so if no candidate beats its contrast, the original colour is returned.
    TColor Best = Text;
    // On a scheme ground the only candidate is the scheme's text for GroundFrom. On a fixed ground
    // the three candidates are tried in this order.
    const TColor OnScheme[] = {SchemeTextOn(GroundFrom)};
    const TColor OnFixed[] = {clWindowText, clBlack, clWhite};
    const std::span<const TColor> Choices =
        SchemeGround ? std::span<const TColor>(OnScheme) : std::span<const TColor>(OnFixed);
    for (const TColor Ink : Choices) {
        const double Contrast = Worst(Ink);
        // The first candidate that reaches 4.5 wins, even if a later one would contrast more.
        if (Contrast >= ReadableContrast)
            return Ink;
        // Strictly greater, so on a tie the earlier candidate is kept.
        if (Contrast > BestContrast) {
            Best = Ink;
            BestContrast = Contrast;
        }
    }
    return Best;
}

int ScreenPixelsPerInch()
{
    if (PixelsPerInchOverride > 0)
        return PixelsPerInchOverride;
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        return static_cast<int>(std::lround(screen->logicalDotsPerInch()));
    return 96;
}

void SetScreenPixelsPerInchOverride(int Value)
{
    PixelsPerInchOverride = Value;
}

void TGraphicsObject::Changed()
{
    if (OnChange)
        OnChange(this);
}

// ---------------------------------------------------------------------------------------------------------------

TFont::TFont()
    : FPixelsPerInch(ScreenPixelsPerInch())
{
    // Eight points at the font's resolution, negative for character height. At 144 pixels per inch
    // this gives -16.
    FHeight = -MulDiv(8, FPixelsPerInch, 72);
}

void TFont::Assign(const TPersistent* Source)
{
    const auto* f = dynamic_cast<const TFont*>(Source);
    if (!f) {
        TGraphicsObject::Assign(Source);
        return;
    }
    FName = f->FName;
    // A font from another resolution keeps its point size.
    FHeight = f->FPixelsPerInch == FPixelsPerInch ? f->FHeight : MulDiv(f->FHeight, FPixelsPerInch, f->FPixelsPerInch);
    FColor = f->FColor;
    FStyle = f->FStyle;
    FCharset = f->FCharset;
    FOrientation = f->FOrientation;
    Changed();
}

void TFont::SetName(const QString& Value)
{
    // An empty name is ignored and the previous family stays.
    if (!Value.isEmpty())
        Change(FName, Value);
}

int TFont::Size() const
{
    // Height -16 at 144 pixels per inch gives 8 points.
    return -MulDiv(FHeight, 72, FPixelsPerInch);
}

void TFont::SetSize(int Value)
{
    SetHeight(-MulDiv(Value, FPixelsPerInch, 72));
}

void TFont::SetHeight(int Value)
{
    Change(FHeight, Value);
}

void TFont::SetColor(TColor Value)
{
    Change(FColor, Value);
}

void TFont::SetStyle(TFontStyles Value)
{
    Change(FStyle, Value);
}

void TFont::SetCharset(int Value)
{
    Change(FCharset, Value);
}

void TFont::SetOrientation(int Value)
{
    Change(FOrientation, Value);
}

QFont TFont::ToQFont() const
{
    QFont f(FName);
    // A positive height includes the internal leading, which Qt has no handle on: about a fifth of the cell.
    const int pixels = FHeight < 0 ? -FHeight : FHeight > 0 ? std::max(1, FHeight * 4 / 5) : 11;
    f.setPixelSize(std::max(1, pixels));
    f.setBold(FStyle & fsBold);
    f.setItalic(FStyle & fsItalic);
    f.setUnderline(FStyle & fsUnderline);
    f.setStrikeOut(FStyle & fsStrikeOut);
    return f;
}

void TFont::AssignQFont(const QFont& Font)
{
    FName = Font.family();
    // A Qt font given in points is converted at the font's resolution, so 9 points at 96 gives
    // -12. Colour, charset and orientation are left as they were.
    FHeight = Font.pixelSize() > 0 ? -Font.pixelSize()
                                   : -static_cast<int>(std::lround(Font.pointSizeF() * FPixelsPerInch / 72.0));
    FStyle = TFontStyles().setFlag(fsBold, Font.bold()).setFlag(fsItalic, Font.italic())
                 .setFlag(fsUnderline, Font.underline()).setFlag(fsStrikeOut, Font.strikeOut());
    Changed();
}

// ---------------------------------------------------------------------------------------------------------------

void TPen::Assign(const TPersistent* Source)
{
    const auto* p = dynamic_cast<const TPen*>(Source);
    if (!p) {
        TGraphicsObject::Assign(Source);
        return;
    }
    FColor = p->FColor;
    FWidth = p->FWidth;
    FStyle = p->FStyle;
    FMode = p->FMode;
    Changed();
}

void TPen::SetColor(TColor Value)
{
    Change(FColor, Value);
}

void TPen::SetWidth(int Value)
{
    // Negative widths are stored as 0.
    Change(FWidth, std::max(0, Value));
}

void TPen::SetStyle(TPenStyle Value)
{
    Change(FStyle, Value);
}

void TPen::SetMode(TPenMode Value)
{
    Change(FMode, Value);
}

// ---------------------------------------------------------------------------------------------------------------

void TBrush::Assign(const TPersistent* Source)
{
    const auto* b = dynamic_cast<const TBrush*>(Source);
    if (!b) {
        TGraphicsObject::Assign(Source);
        return;
    }
    FColor = b->FColor;
    FStyle = b->FStyle;
    Changed();
}

void TBrush::SetColor(TColor Value)
{
    // Returns early only when both the colour and the solid style already match. Otherwise a clear
    // brush turns solid, and Changed fires once.
    if (Value == FColor && FStyle == bsSolid)
        return;
    FColor = Value;
    FStyle = bsSolid;
    Changed();
}

void TBrush::SetStyle(TBrushStyle Value)
{
    Change(FStyle, Value);
}
