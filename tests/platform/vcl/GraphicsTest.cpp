/*
 * These tests cover the colour, font and brush layer. A TColor packs red, green and blue into one
 * integer, and negative values name system colours that are looked up in the application palette.
 * The tests check conversion to and from QColor, HLS on a 0..240 scale, contrast ratios, the
 * choice of readable text under a scheme, lookup by identifier, font size against height at
 * several pixels per inch, and change notification on assignment. Tests that change process-wide
 * state, such as the palette or the pixels-per-inch override, put it back at their end so later
 * tests start from the defaults.
 */
#include "platform/rtl/SysUtils.h"
#include "platform/vcl/Graphics.h"
#include "support/TextContrast.h"

#include <QApplication>
#include <QPalette>
#include <gtest/gtest.h>

// Red sits in the low byte and blue in the third: RGB(0x12, 0x34, 0x56) puts 0x12 in bits 0-7,
// 0x34 in bits 8-15 and 0x56 in bits 16-23, which gives 0x563412. System colours such as clBtnFace
// are negative, so they can never equal a packed RGB value.
TEST(Color, ConstantsAreBgr)
{
    EXPECT_EQ(clRed, 0x0000FF);
    EXPECT_EQ(clBlue, 0xFF0000);
    EXPECT_EQ(RGB(0x12, 0x34, 0x56), 0x563412);
    EXPECT_EQ(clNone, 0x1FFFFFFF);
    EXPECT_EQ(clDefault, 0x20000000);
    EXPECT_LT(clBtnFace, 0);
}

TEST(Color, ToQColorAndBack)
{
    struct Case {
        TColor Color;
        int R, G, B;
    };
    // Each fixed colour must become the QColor with the listed channels and come back as the same
    // TColor. ColorToRGB must leave it unchanged, because it is not a system colour. In the last
    // entry, 0x00563412 reads as R 0x12, G 0x34, B 0x56.
    const Case cases[] = {
        {clBlack, 0, 0, 0},          {clWhite, 255, 255, 255},    {clRed, 255, 0, 0},
        {clNavy, 0, 0, 128},         {clMoneyGreen, 192, 220, 192}, {clSkyBlue, 166, 202, 240},
        {clCream, 255, 251, 240},    {clMedGray, 160, 160, 164},  {0x00563412, 0x12, 0x34, 0x56},
    };
    for (const Case& c : cases) {
        const QColor q = ColorToQColor(c.Color);
        EXPECT_EQ(q, QColor(c.R, c.G, c.B)) << c.Color;
        EXPECT_EQ(QColorToColor(q), c.Color);
        EXPECT_EQ(ColorToRGB(c.Color), c.Color);
    }
    // clNone has no RGB value, so it becomes a fully transparent QColor rather than some colour.
    EXPECT_EQ(ColorToQColor(clNone).alpha(), 0);
}

// ColorToRGB and ColorToQColor resolve a system colour from the application palette at the moment
// of the call, so a palette set just before is what they return. clGrayText reads the Text role of
// the Disabled group, not the active one.
TEST(Color, SystemColorsFollowThePalette)
{
    const QPalette saved = QApplication::palette();
    QPalette pal = saved;
    pal.setColor(QPalette::Button, QColor(1, 2, 3));
    pal.setColor(QPalette::Highlight, QColor(4, 5, 6));
    pal.setColor(QPalette::Base, QColor(7, 8, 9));
    pal.setColor(QPalette::Disabled, QPalette::Text, QColor(10, 11, 12));
    pal.setColor(QPalette::ToolTipBase, QColor(13, 14, 15));
    pal.setColor(QPalette::Link, QColor(16, 17, 18));
    QApplication::setPalette(pal);
    EXPECT_EQ(ColorToRGB(clBtnFace), RGB(1, 2, 3));
    EXPECT_EQ(ColorToRGB(clHighlight), RGB(4, 5, 6));
    EXPECT_EQ(ColorToRGB(clWindow), RGB(7, 8, 9));
    EXPECT_EQ(ColorToRGB(clGrayText), RGB(10, 11, 12));
    EXPECT_EQ(ColorToRGB(clInfoBk), RGB(13, 14, 15));
    EXPECT_EQ(ColorToRGB(clHotLight), RGB(16, 17, 18));
    EXPECT_EQ(ColorToQColor(clBtnFace), QColor(1, 2, 3));
    // The palette belongs to the whole process, so the saved one goes back before the next test
    // runs.
    QApplication::setPalette(saved);
}

// ContrastRatio gives the same result in either order. It reaches the top value of 21 for black
// against white and falls to 1 for a colour against itself; white on clGray comes to about 3.95.
TEST(Color, ContrastRatioOfTheAccessibilityGuidelines)
{
    EXPECT_DOUBLE_EQ(ContrastRatio(clBlack, clWhite), 21.0);
    EXPECT_DOUBLE_EQ(ContrastRatio(clWhite, clBlack), 21.0);
    EXPECT_DOUBLE_EQ(ContrastRatio(clSilver, clSilver), 1.0);
    EXPECT_NEAR(ContrastRatio(clWhite, clGray), 3.95, 0.01);
}

// Text keeps its colour where it can be read, where the scheme pairs it with its ground, where it is the grey of
// disabled text, and where a fixed colour stands on the ground it was chosen for; elsewhere it takes the
// scheme's text for a ground of the scheme, and on a fixed ground the scheme's text, black or white, whichever first
// contrasts enough.
TEST(Color, ReadableTextColorOnEachKindOfGround)
{
    struct Case {
        const char* Scheme;
        TColor Text, From, To, Expected;
    };
    // Each case names a scheme, a text colour and a ground that runs from From to To, where equal
    // ends mean a flat ground. It also gives the colour ReadableTextColor must return under that
    // scheme.
    const Case Cases[] = {
        {"dark", clWindowText, clMoneyGreen, clMoneyGreen, clBlack},  // a light fixed ground
        {"dark", clWindowText, 0xFFFFFF, 0xD6D6D6, clBlack},          // a light gradient
        {"dark", clWindowText, 0xFFFFFF, clNavy, clBlack},            // none reads on both ends: the best
        {"dark", clWindowText, clNavy, clNavy, clWindowText},         // a dark fixed ground keeps the scheme's text
        {"dark", clWhite, clGray, clGray, clBlack},                   // fixed on fixed, short of the bar
        {"dark", clNavy, clWindow, clWindow, clWindowText},           // a fixed text on a ground of the scheme
        {"dark", clNavy, clInfoBk, clInfoBk, clInfoText},
        {"dark", clNavy, clHighlight, clHighlight, clHighlightText},
        {"dark", clRed, clWindow, clWindow, clWindowText},            // the scheme turned the ground dark
        {"dark", clRed, clWhite, clWhite, clRed},                     // a hue on the ground the design chose
        {"dark", clGrayText, clBtnFace, clBtnFace, clGrayText},       // the scheme's own pair
        {"dark", clBtnShadow, clGray, clGray, clBtnShadow},           // disabled text recedes on any ground
        {"dark", clWindowText, clNone, clNone, clWindowText},         // a ground not known
        {"light", clWindowText, clMoneyGreen, clMoneyGreen, clWindowText},
        {"light", clWindowText, 0xFFFFFF, 0xD6D6D6, clWindowText},
        {"light", clNavy, clWindow, clWindow, clNavy},
        {"light", clRed, clWindow, clWindow, clRed},                  // 4:1, as the design drew it
        {"light", clGray, clInfoBk, clInfoBk, clGray},                // a grey chosen to dim
        {"light", clWhite, clGray, clGray, clWindowText},
    };
    for (const Case& C : Cases) {
        // The scheme object lives only for this pass of the loop, so each call to
        // ReadableTextColor runs under the case's own scheme.
        const TColourScheme Scheme(C.Scheme);
        EXPECT_EQ(ReadableTextColor(C.Text, C.From, C.To), C.Expected)
            << C.Scheme << " " << std::hex << C.Text << " on " << C.From << ".." << C.To;
    }
}

// IdentToColor ignores case, as the upper-case "CLBTNFACE" shows, and returns false for a name it
// does not know. ColorToIdent returns false for a value that no named constant has.
TEST(Color, IdentifiersBothWays)
{
    TColor c = 0;
    ASSERT_TRUE(IdentToColor(QStringLiteral("CLBTNFACE"), c));
    EXPECT_EQ(c, clBtnFace);
    ASSERT_TRUE(IdentToColor(QStringLiteral("clNone"), c));
    EXPECT_EQ(c, clNone);
    EXPECT_FALSE(IdentToColor(QStringLiteral("clPink"), c));
    QString name;
    ASSERT_TRUE(ColorToIdent(clMoneyGreen, name));
    EXPECT_EQ(name, QStringLiteral("clMoneyGreen"));
    EXPECT_FALSE(ColorToIdent(0x123456, name));
}

// Height is the negative pixel height, -Size * Ppi / 72 rounded to the nearest pixel. For example,
// 8 pt at 96 gives 10.67, so -11; 10 pt at 96 gives 13.33, so -13; 9 pt at 144 gives -18. Size
// must come back exactly from that rounded height.
TEST(Font, SizeAndHeightFollowPixelsPerInch)
{
    struct Case {
        int Ppi, Size, Height;
    };
    const Case cases[] = {{96, 8, -11}, {96, 10, -13}, {120, 8, -13}, {144, 8, -16}, {144, 9, -18}};
    for (const Case& c : cases) {
        SetScreenPixelsPerInchOverride(c.Ppi);
        TFont f;
        f.SetSize(c.Size);
        EXPECT_EQ(f.Height(), c.Height) << c.Ppi << " " << c.Size;
        EXPECT_EQ(f.Size(), c.Size);
    }
    // The override is cleared so that later tests measure fonts at the screen's own resolution.
    SetScreenPixelsPerInchOverride(0);
}

// Assign copies name, height, style and colour but fires OnChange just once for the whole copy,
// with the target font as Sender. A setter given the value already held fires nothing.
TEST(Font, AssignCopiesAndNotifies)
{
    TFont a;
    a.SetName(QStringLiteral("DejaVu Sans"));
    a.SetHeight(-15);
    a.SetStyle(fsBold | fsUnderline);
    a.SetColor(clRed);
    TFont b;
    int changes = 0;
    b.OnChange = [&](TObject* Sender) {
        EXPECT_EQ(Sender, &b);
        ++changes;
    };
    b.Assign(&a);
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(b.Name(), a.Name());
    EXPECT_EQ(b.Height(), -15);
    EXPECT_EQ(b.Style(), fsBold | fsUnderline);
    EXPECT_EQ(b.Color(), clRed);
    b.SetColor(clRed);
    EXPECT_EQ(changes, 1) << "setting the same value is no change";

    TPen pen;
    // A font can be assigned only from a font; a pen throws EConvertError.
    EXPECT_THROW(b.Assign(&pen), EConvertError);
}

// The negative Height becomes a positive pixelSize and each style bit becomes the matching QFont
// flag. AssignQFont reverses the mapping, so the round trip keeps height, style and name.
TEST(Font, QFontRoundTrip)
{
    TFont f;
    f.SetName(QStringLiteral("DejaVu Sans"));
    f.SetHeight(-14);
    f.SetStyle(fsItalic | fsStrikeOut);
    const QFont q = f.ToQFont();
    EXPECT_EQ(q.pixelSize(), 14);
    EXPECT_TRUE(q.italic());
    EXPECT_TRUE(q.strikeOut());
    EXPECT_FALSE(q.bold());
    TFont g;
    g.AssignQFont(q);
    EXPECT_EQ(g.Height(), -14);
    EXPECT_EQ(g.Style(), fsItalic | fsStrikeOut);
    EXPECT_EQ(g.Name(), QStringLiteral("DejaVu Sans"));
}

// Giving a clear brush a colour turns it solid, so the colour is actually painted.
TEST(Brush, ColorMakesAClearBrushSolid)
{
    TBrush b;
    b.SetStyle(bsClear);
    b.SetColor(clRed);
    EXPECT_EQ(b.Style(), bsSolid);
}

TEST(Color, HlsOnTheScaleOf240)
{
    struct Case {
        TColor Color;
        int H, L, S;
    };
    const Case cases[] = {
        {clBlack, 160, 0, 0}, {clWhite, 160, 240, 0}, {clGray, 160, 120, 0},
        {clRed, 0, 120, 240}, {clLime, 80, 120, 240}, {clBlue, 160, 120, 240},
        {clYellow, 40, 120, 240}, {clNavy, 160, 60, 240},
    };
    for (const Case& c : cases) {
        int h = -1, l = -1, s = -1;
        ColorRGBToHLS(c.Color, h, l, s);
        EXPECT_EQ(h, c.H) << c.Color;
        EXPECT_EQ(l, c.L) << c.Color;
        EXPECT_EQ(s, c.S) << c.Color;
        if (c.Color != clGray) {
            EXPECT_EQ(ColorHLSToRGB(h, l, s), c.Color) << c.Color;
        }
    }
    EXPECT_EQ(ColorHLSToRGB(160, 120, 0), 0x7F7F7F) << "a grey truncates on the way back";
    // ColorAdjustLuma adds to the lightness: navy's L of 60 plus 60 is 120, which is pure blue.
    // The sum is clamped to 0..240, so a large step either way gives white or black.
    EXPECT_EQ(ColorAdjustLuma(clNavy, 60), clBlue);
    EXPECT_EQ(ColorAdjustLuma(clGray, 200), clWhite) << "clamped at 240";
    EXPECT_EQ(ColorAdjustLuma(clGray, -200), clBlack);
}
