#pragma once
// Colours, fonts, pens and brushes with the class library's model; TCanvas (Canvas.h) draws with them on Qt.

#include "platform/rtl/System.h"

#include <QColor>
#include <QFont>
#include <QObject>
#include <QString>
#include <cstdint>

// $00BBGGRR; a negative value is a system colour (its low byte is the index of a palette role).
using TColor = std::int32_t;

constexpr TColor clSystemColor = static_cast<TColor>(0xFF000000);
constexpr TColor clNone = 0x1FFFFFFF;
constexpr TColor clDefault = 0x20000000;

constexpr TColor clBlack = 0x000000;
constexpr TColor clMaroon = 0x000080;
constexpr TColor clGreen = 0x008000;
constexpr TColor clOlive = 0x008080;
constexpr TColor clNavy = 0x800000;
constexpr TColor clPurple = 0x800080;
constexpr TColor clTeal = 0x808000;
constexpr TColor clGray = 0x808080;
constexpr TColor clSilver = 0xC0C0C0;
constexpr TColor clRed = 0x0000FF;
constexpr TColor clLime = 0x00FF00;
constexpr TColor clYellow = 0x00FFFF;
constexpr TColor clBlue = 0xFF0000;
constexpr TColor clFuchsia = 0xFF00FF;
constexpr TColor clAqua = 0xFFFF00;
constexpr TColor clWhite = 0xFFFFFF;
constexpr TColor clMoneyGreen = 0xC0DCC0;
constexpr TColor clSkyBlue = 0xF0CAA6;
constexpr TColor clCream = 0xF0FBFF;
constexpr TColor clMedGray = 0xA4A0A0;

constexpr TColor clWindow = clSystemColor | 5;
constexpr TColor clWindowFrame = clSystemColor | 6;
constexpr TColor clWindowText = clSystemColor | 8;
constexpr TColor clHighlight = clSystemColor | 13;
constexpr TColor clHighlightText = clSystemColor | 14;
constexpr TColor clBtnFace = clSystemColor | 15;
constexpr TColor clBtnShadow = clSystemColor | 16;
constexpr TColor clGrayText = clSystemColor | 17;
constexpr TColor clBtnText = clSystemColor | 18;
constexpr TColor clBtnHighlight = clSystemColor | 20;
constexpr TColor cl3DDkShadow = clSystemColor | 21;
constexpr TColor cl3DLight = clSystemColor | 22;
constexpr TColor clInfoText = clSystemColor | 23;
constexpr TColor clInfoBk = clSystemColor | 24;
constexpr TColor clHotLight = clSystemColor | 26;

constexpr TColor RGB(int R, int G, int B) { return (R & 0xFF) | ((G & 0xFF) << 8) | ((B & 0xFF) << 16); }
constexpr int GetRValue(TColor C) { return C & 0xFF; }
constexpr int GetGValue(TColor C) { return (C >> 8) & 0xFF; }
constexpr int GetBValue(TColor C) { return (C >> 16) & 0xFF; }

// A system colour becomes the current value of its palette role; any other colour is returned as it is.
TColor ColorToRGB(TColor Color);
// clNone gives a transparent colour.
QColor ColorToQColor(TColor Color);
TColor QColorToColor(const QColor& Color);
// The constant names ("clRed", "clBtnFace"), case-insensitive, as form descriptions write them.
bool IdentToColor(const QString& Ident, TColor& Color);
bool ColorToIdent(TColor Color, QString& Ident);

// Hue, luminance and saturation on the 0..240 scale of the class library's colour utilities.
void ColorRGBToHLS(TColor Color, int& Hue, int& Luminance, int& Saturation);
TColor ColorHLSToRGB(int Hue, int Luminance, int Saturation);
// Color with its luminance moved by N (clamped to 0..240).
TColor ColorAdjustLuma(TColor Color, int N);

// The contrast ratio of two colours, 1 to 21, from their relative luminance as the accessibility guidelines for the
// web define it; system colours count with their current value.
double ContrastRatio(TColor A, TColor B);
// The least contrast ratio at which text counts as readable.
constexpr double ReadableContrast = 4.5;
// The colour to draw text of colour Text in on a ground that runs from GroundFrom to GroundTo (one colour: the same
// twice), so that it stands out from the whole ground by ReadableContrast where it did not. Kept as they are: the
// scheme's greys and 3D edges of disabled and raised text, text and ground that both follow the colour scheme, a
// fixed colour on a ground the scheme keeps light (as the design drew it), and a fixed colour with a hue on a fixed
// ground. Otherwise on a ground of the scheme the text takes the scheme's text for it; on a fixed ground the scheme's
// window text, else black, else white, the first that reads, or where none does the one that contrasts most.
TColor ReadableTextColor(TColor Text, TColor GroundFrom, TColor GroundTo);

// The screen's logical pixels per inch, used to convert point sizes; tests pin it with the override.
int ScreenPixelsPerInch();
void SetScreenPixelsPerInchOverride(int Value); // 0 goes back to the real screen

// Base of font, pen and brush: OnChange fires after every change.
class TGraphicsObject : public QObject, public TPersistent {
    Q_OBJECT
public:
    TNotifyEvent OnChange;

protected:
    void Changed();
    // Stores Value and reports the change, when it is one.
    template <typename T>
    void Change(T& Field, const T& Value)
    {
        if (Field == Value)
            return;
        Field = Value;
        Changed();
    }
};

// In a namespace only so that the form loader knows the enumerations by name; the code uses them unqualified.
namespace GraphicsTypes {
Q_NAMESPACE
enum TFontStyle { fsBold = 1, fsItalic = 2, fsUnderline = 4, fsStrikeOut = 8 };
Q_DECLARE_FLAGS(TFontStyles, TFontStyle)
Q_FLAG_NS(TFontStyles)
enum TPenStyle { psSolid, psDash, psDot, psDashDot, psDashDotDot, psClear, psInsideFrame };
Q_ENUM_NS(TPenStyle)
enum TBrushStyle { bsSolid, bsClear };
Q_ENUM_NS(TBrushStyle)
} // namespace GraphicsTypes
Q_DECLARE_OPERATORS_FOR_FLAGS(GraphicsTypes::TFontStyles)
using GraphicsTypes::TFontStyle;
using GraphicsTypes::TFontStyles;
using enum GraphicsTypes::TFontStyle;
using GraphicsTypes::TPenStyle;
using enum GraphicsTypes::TPenStyle;
using GraphicsTypes::TBrushStyle;
using enum GraphicsTypes::TBrushStyle;

constexpr int DEFAULT_CHARSET = 1;

class TFont : public TGraphicsObject {
    Q_OBJECT
    Q_PROPERTY(QString Name READ Name WRITE SetName)
    Q_PROPERTY(int Size READ Size WRITE SetSize)
    Q_PROPERTY(int Height READ Height WRITE SetHeight)
    Q_PROPERTY(int Color READ Color WRITE SetColor)
    Q_PROPERTY(TFontStyles Style READ Style WRITE SetStyle)
    Q_PROPERTY(int Charset READ Charset WRITE SetCharset)
public:
    TFont();

    void Assign(const TPersistent* Source) override;

    QString Name() const { return FName; }
    void SetName(const QString& Value);
    // Points; Height is pixels, negative for the character height without internal leading.
    int Size() const;
    void SetSize(int Value);
    int Height() const { return FHeight; }
    void SetHeight(int Value);
    TColor Color() const { return FColor; }
    void SetColor(TColor Value);
    TFontStyles Style() const { return FStyle; }
    void SetStyle(TFontStyles Value);
    // Kept for the font dialog and form descriptions; Qt chooses glyphs by the text itself.
    int Charset() const { return FCharset; }
    void SetCharset(int Value);
    // Angle of the text base line in tenths of a degree, counter-clockwise.
    int Orientation() const { return FOrientation; }
    void SetOrientation(int Value);
    int PixelsPerInch() const { return FPixelsPerInch; }
    void SetPixelsPerInch(int Value) { FPixelsPerInch = Value; }

    QFont ToQFont() const;
    void AssignQFont(const QFont& Font);

private:
    QString FName = QStringLiteral("Tahoma");
    int FHeight = -11;
    TColor FColor = clWindowText;
    TFontStyles FStyle;
    int FCharset = DEFAULT_CHARSET;
    int FOrientation = 0;
    int FPixelsPerInch = 96;
};

enum TPenMode { pmCopy };

class TPen : public TGraphicsObject {
    Q_OBJECT
    Q_PROPERTY(int Color READ Color WRITE SetColor)
    Q_PROPERTY(int Width READ Width WRITE SetWidth)
public:
    void Assign(const TPersistent* Source) override;

    TColor Color() const { return FColor; }
    void SetColor(TColor Value);
    int Width() const { return FWidth; }
    void SetWidth(int Value);
    TPenStyle Style() const { return FStyle; }
    void SetStyle(TPenStyle Value);
    TPenMode Mode() const { return FMode; }
    void SetMode(TPenMode Value);

private:
    TColor FColor = clBlack;
    int FWidth = 1;
    TPenStyle FStyle = psSolid;
    TPenMode FMode = pmCopy;
};

class TBrush : public TGraphicsObject {
    Q_OBJECT
    Q_PROPERTY(int Color READ Color WRITE SetColor)
public:
    void Assign(const TPersistent* Source) override;

    TColor Color() const { return FColor; }
    // Setting a colour makes a clear brush solid, as in the class library.
    void SetColor(TColor Value);
    TBrushStyle Style() const { return FStyle; }
    void SetStyle(TBrushStyle Value);

private:
    TColor FColor = clWhite;
    TBrushStyle FStyle = bsSolid;
};
