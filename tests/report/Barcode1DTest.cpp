/*
 * Tests barcode encoding and the TBarcode1D component. The encoding tests call EncodeBarcode and
 * compare the check digits in Text, the element string in Modules, widths summed from that string,
 * and exception messages. The component tests draw onto a bitmap and read its pixels to check bar
 * widths, bar heights beside the text, guard bars, font fitting and the canvas state left behind.
 * The reader tests save drawn symbols as PNG files and, when zbarimg is on the path, compare what
 * it decodes.
 */
#include "report/Barcode1D.h"

#include "platform/rtl/SysUtils.h"
#include "platform/vcl/Bitmap.h"
#include "support/SaveShot.h"

#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <ostream>

// Found by gtest through argument lookup, so failed QString comparisons print the text in quotes.
void PrintTo(const QString& s, std::ostream* os)
{
    *os << '"' << s.toStdString() << '"';
}

namespace {

// Class name passed to EncodeBarcode; the Code93 and wrong-type messages checked below start with
// it.
const QString Cls = QStringLiteral("TBarcode1D");

TBarcodeEncoding Encode(TBarcodeType type, const char* text, bool useCheckSum = true)
{
    return EncodeBarcode(type, QString::fromLatin1(text), useCheckSum, Cls);
}

// Sum of the width classes: the symbol's width in modules at ratio 2.
int ModuleCount(const QString& modules)
{
    int n = 0;
    for (QChar m : modules) {
        const char16_t u = m.unicode();
        // Digits '0' to '4' and '5' to '9' each stand for widths 1 to 5 (the drawing test reads
        // '0'-based runs as light and '5'-based as dark), and letters count from 'A' as 1.
        // Example: "5051" sums 1 + 1 + 1 + 2 = 5.
        n += u >= u'A' ? u - u'A' + 1 : u >= u'5' ? u - u'5' + 1 : u - u'0' + 1;
    }
    return n;
}

// Returns the message of the Exception thrown while encoding, or an empty string when encoding
// succeeds; exceptions of other types pass through.
QString ErrorOf(TBarcodeType type, const char* text, bool useCheckSum = true)
{
    try {
        Encode(type, text, useCheckSum);
    } catch (const Exception& e) {
        return e.Message();
    }
    return QString();
}

// One check-digit case: input is what is encoded and text the expected Text of the encoding.
struct TextCase {
    TBarcodeType type;
    const char* input;
    bool useCheckSum;
    const char* text;
};

class BarcodeCheckDigits : public ::testing::TestWithParam<TextCase> {};

// Published examples of the symbologies whose check digit is shown in the text.
TEST_P(BarcodeCheckDigits, AppendsTheCheckDigit)
{
    const TextCase& c = GetParam();
    EXPECT_EQ(Encode(c.type, c.input, c.useCheckSum).Text, QString::fromLatin1(c.text)) << c.input;
}

// EAN-13 400638133393 weighs its digits 1, 3, 1, 3 from the left to 89, so the check digit is 10 -
// 9 = 1. Other cases show that surrounding spaces are trimmed, that a given digit is kept without
// the check sum, that short input is padded on the left with zeros ("123" becomes EAN-8
// "00001236") and that interleaved 2 of 5 gets a leading zero for an even count.
INSTANTIATE_TEST_SUITE_P(EanUpc, BarcodeCheckDigits, ::testing::Values(
    TextCase{bcCodeEAN13, "400638133393", true, "4006381333931"},
    TextCase{bcCodeEAN13, "590123412345", true, "5901234123457"},
    TextCase{bcCodeEAN13, " 4006381333931 ", true, "4006381333931"},
    TextCase{bcCodeEAN13, "4006381333935", false, "4006381333935"},
    TextCase{bcCodeEAN13, "123", false, "0000000000123"},
    TextCase{bcCodeEAN8, "9638507", true, "96385074"},
    TextCase{bcCodeEAN8, "123", true, "00001236"},
    TextCase{bcCodeUPC_A, "03600029145", true, "036000291452"},
    TextCase{bcCodeUPC_E0, "123456", true, "01234565"},
    TextCase{bcCodeUPC_E0, "654321", true, "06543217"},
    TextCase{bcCodeUPC_E1, "123456", true, "11234562"},
    TextCase{bcCodeUPC_E0, "1234565", true, "01234565"},
    TextCase{bcCodeUPC_Supp5, "52495", true, "52495"},
    TextCase{bcCodeUPC_Supp2, "7", true, "07"},
    TextCase{bcCode_2_5_interleaved, "123", true, "0123"}));

TEST(BarcodeEncoding, CheckCharactersOfTheOtherSymbologies)
{
    // Code 39 "CODE39": 75 mod 43 = 32, the character W.
    EXPECT_EQ(Encode(bcCode39, "CODE39").Modules, Encode(bcCode39, "CODE39W", false).Modules);
    // MSI 1234567: the modulo 10 check digit 4.
    EXPECT_EQ(Encode(bcCodeMSI, "1234567").Modules, Encode(bcCodeMSI, "12345674", false).Modules);
    // POSTNET 12345: digit sum 15, check digit 5.
    EXPECT_EQ(Encode(bcCodePostNet, "12345").Modules, Encode(bcCodePostNet, "123455", false).Modules);
    // Code 93 "TEST93": check characters "+" (113121) and "6" (121311), then the stop pattern.
    EXPECT_TRUE(Encode(bcCode93, "TEST93").Modules.endsWith(QStringLiteral("507060" "515250" "5050805")));
    // Code 128 C "12345" is 01 23 45 (222122, 312131, 113123) after start C;
    // check (105 + 1 + 46 + 135) mod 103 = 81 (121142).
    const QString c128 = Encode(bcCode128C, "12345").Modules;
    // The start character fills positions 0 to 5, so the three data characters take 6 to 23 and
    // the check character 24 to 29; each element is one character, bars counted from '5' and
    // spaces from '0', so 222122 reads 616061.
    EXPECT_EQ(c128.mid(6, 18), QStringLiteral("616061" "706070" "507062"));
    EXPECT_EQ(c128.mid(24, 6), QStringLiteral("515081"));
    // The EAN-128 types are GS1-128: FNC1 (411131) follows the start character.
    EXPECT_EQ(Encode(bcCodeEAN128C, "12").Modules.mid(6, 6), QStringLiteral("805070"));
    // Without FNC1 the data character follows the start directly, so plain Code 128 C must differ
    // at that position.
    EXPECT_NE(Encode(bcCode128C, "12").Modules.mid(6, 6), QStringLiteral("805070"));
}

TEST(BarcodeEncoding, EanModuleStrings)
{
    // EAN-8 1234567 weighs 3, 1, 3, ... to 60, so its check digit is 0; both strings list every
    // element, guards included.
    EXPECT_EQ(Encode(bcCodeEAN8, "1234567").Modules, QStringLiteral("5051615151608050526050505170505352517150505"));
    EXPECT_EQ(Encode(bcCodeEAN13, "400638133393").Modules,
              QStringLiteral("50526050517050808052515061605050535053505350705153506160505"));
}

TEST(BarcodeEncoding, SymbolWidthsInModules)
{
    // Code 128 B "A" is a start, a data and a check character of 11 modules each plus a 13-module
    // stop; Code 93 "A" is a start, a data and two check characters of 9 each plus a 10-module
    // stop.
    const struct {
        TBarcodeType type;
        const char* text;
        int modules;
    } cases[] = {{bcCodeEAN13, "400638133393", 95}, {bcCodeEAN8, "1234567", 67}, {bcCodeUPC_A, "03600029145", 95},
                 {bcCodeUPC_E0, "123456", 51},      {bcCodeUPC_Supp5, "52495", 47}, {bcCodeUPC_Supp2, "12", 20},
                 {bcCode128B, "A", 11 * 3 + 13},    {bcCode93, "A", 9 * 4 + 10}};
    for (const auto& c : cases)
        EXPECT_EQ(ModuleCount(Encode(c.type, c.text).Modules), c.modules) << c.text;
}

TEST(BarcodeEncoding, Messages)
{
    // The letter is rejected even inside trimmed spaces, and MSI rejects the decimal point.
    EXPECT_EQ(ErrorOf(bcCodeEAN13, " 12A4 "), QStringLiteral("Barcode must be numeric"));
    EXPECT_EQ(ErrorOf(bcCodeMSI, "1.5"), QStringLiteral("Barcode must be numeric"));
    EXPECT_EQ(ErrorOf(bcCodeEAN13, "12345678901234"),
              QStringLiteral("Invalid length for barcode \"EAN13\" (must be 12 digits, current \"12345678901234\")."));
    // Thirteen digits are taken only when the last is their check digit.
    EXPECT_EQ(ErrorOf(bcCodeEAN13, "4006381333932"),
              QStringLiteral("Invalid length for barcode \"EAN13\" (must be 12 digits, current \"4006381333932\")."));
    // Without the check sum EAN-8 takes the full 8 digits, so 9 is too many.
    EXPECT_EQ(ErrorOf(bcCodeEAN8, "123456789", false),
              QStringLiteral("Invalid length for barcode \"EAN8\" (must be 8 digits, current \"123456789\")."));
    EXPECT_EQ(ErrorOf(bcCodeUPC_E1, "12345678"),
              QStringLiteral("Invalid length for barcode \"UPC_E1\" (must be 7 digits, current \"12345678\")."));
    EXPECT_EQ(ErrorOf(bcCodeUPC_Supp5, "123456"),
              QStringLiteral("Invalid length for barcode \"UPC_Supp5\" (must be 5 digits, current \"123456\")."));
    EXPECT_EQ(ErrorOf(bcCode93, "abc"), QStringLiteral("TBarcode1D:Code93 bad Data <abc>"));
    EXPECT_EQ(ErrorOf(bcTypeUndefined, "1"), QStringLiteral("TBarcode1D: wrong BarcodeType"));
    // An enum value past the known types gets the same message as bcTypeUndefined.
    EXPECT_EQ(ErrorOf(static_cast<TBarcodeType>(40), "1"), QStringLiteral("TBarcode1D: wrong BarcodeType"));
    // The extended Code 93 takes the lowercase that plain Code 93 rejects above.
    EXPECT_TRUE(ErrorOf(bcCode93Extended, "abc").isEmpty());
}

TEST(BarcodeEncoding, LeftOutCharacters)
{
    // Characters a symbology lacks are left out (Code 39, Codabar) or encoded as a space (Code 128 A and B).
    EXPECT_EQ(Encode(bcCode39, "AbC").Modules, Encode(bcCode39, "AC").Modules);
    EXPECT_EQ(Encode(bcCodeCodabar, "A1x2B").Modules, Encode(bcCodeCodabar, "A12B").Modules);
    EXPECT_EQ(Encode(bcCode128A, "AbC").Modules, Encode(bcCode128A, "A C").Modules);
    // A character outside the extended set, here é, is left out as well.
    EXPECT_EQ(EncodeBarcode(bcCode39Extended, QStringLiteral("A\u00e9B"), false, Cls).Modules,
              Encode(bcCode39Extended, "AB", false).Modules);
}

TEST(BarcodeTypes, NamesIgnoreCase)
{
    EXPECT_EQ(StrToBarcodeType(QStringLiteral("codeean13")), bcCodeEAN13);
    EXPECT_EQ(StrToBarcodeType(QStringLiteral("Code_2_5_interleaved")), bcCode_2_5_interleaved);
    EXPECT_EQ(StrToBarcodeType(QStringLiteral("CODEEAN128C")), bcCodeEAN128C);
    // Names need their "Code" prefix; the bare symbology name is not recognised.
    EXPECT_EQ(StrToBarcodeType(QStringLiteral("EAN13")), bcTypeUndefined);
    EXPECT_EQ(StrToBarcodeType(QString()), bcTypeUndefined);
    // Each type's own Name maps back to that type.
    for (int t = 0; t < bcTypeUndefined; ++t)
        EXPECT_EQ(StrToBarcodeType(QString::fromLatin1(BarcodeTypeInfo(static_cast<TBarcodeType>(t)).Name)), t);
}

// ---- the component ------------------------------------------------------------------------------------------------

// A white bitmap that a barcode is drawn on.
struct Sheet {
    TBitmap Bitmap;
    Sheet(int Width, int Height) { Bitmap.SetSize(Width, Height); }
    TCanvas* Canvas() { return Bitmap.Canvas(); }
    QImage Image() const { return Bitmap.ToImage(); }
    // Dark means gray below 128, the threshold every pixel helper here uses; Image() is fetched
    // again on each call.
    bool Dark(int X, int Y) const { return qGray(Image().pixel(X, Y)) < 128; }
};

// The first column at or after X whose pixel in row Y is dark.
int FirstDark(const QImage& image, int X, int Y)
{
    // Returns the image width when row Y has no dark pixel from X on.
    while (X < image.width() && qGray(image.pixel(X, Y)) >= 128)
        ++X;
    return X;
}

// The last dark row of column X.
int LastDarkRow(const QImage& image, int X)
{
    for (int y = image.height() - 1; y >= 0; --y)
        if (qGray(image.pixel(X, y)) < 128)
            return y;
    return -1;
}

// The last row of the dark run that starts in row Y of column X.
int BarEnd(const QImage& image, int X, int Y)
{
    // Expects row Y itself to be dark; the run ends at the image bottom at the latest.
    while (Y + 1 < image.height() && qGray(image.pixel(X, Y + 1)) < 128)
        ++Y;
    return Y;
}

// The height of "8" in the barcode's text font: what the text takes from the bars.
int HeightOf8(const TBarcode1D& bc)
{
    // A separate canvas measures with the component's font, so the result does not depend on the
    // sheet's canvas.
    TCanvas measure;
    measure.SetFont(bc.ShowTextFont());
    return measure.TextHeight(QStringLiteral("8"));
}

// Code 39 "AB" at (10, 5), 60 pixels high.
void SetUpCode39(TBarcode1D& bc)
{
    bc.SetBarCodeType(bcCode39);
    bc.SetBarCode(QStringLiteral("AB"));
    bc.SetLeft(10);
    bc.SetTop(5);
    bc.SetHeight(60);
}

TEST(Barcode1D, Defaults)
{
    TBarcode1D bc;
    EXPECT_EQ(bc.BarCodeType(), bcCodeEAN13);
    EXPECT_TRUE(bc.UseCheckSum());
    EXPECT_EQ(bc.Modul(), 1);
    EXPECT_EQ(bc.Ratio(), 2.0);
    EXPECT_TRUE(bc.ShowText());
    EXPECT_EQ(bc.ShowTextFont()->Name(), QStringLiteral("Arial"));
    EXPECT_EQ(bc.ShowTextFont()->Size(), 8);
    EXPECT_EQ(bc.ShowTextPosition(), stpTopLeft);
    EXPECT_FALSE(bc.AutoFontSize());
    EXPECT_EQ(bc.Color(), clWhite);
    EXPECT_EQ(bc.ColorBar(), clBlack);
}

TEST(Barcode1D, ModulAndWidth)
{
    TBarcode1D bc;
    bc.SetBarCode(QStringLiteral("400638133393"));
    // Neither 0 nor 50 changes Modul from 1; 49 is the largest module width, as the end of this
    // test shows.
    bc.SetModul(0);
    bc.SetModul(50);
    EXPECT_EQ(bc.Modul(), 1);
    // With text, EAN-13 grows by 15 % for the first digit, UPC-A by 10 % more for the last one.
    EXPECT_EQ(bc.Width(), 95 + 14);
    bc.SetBarCodeType(bcCodeEAN8);
    bc.SetBarCode(QStringLiteral("1234567"));
    EXPECT_EQ(bc.Width(), 67 + 10);
    bc.SetBarCodeType(bcCodeUPC_A);
    bc.SetBarCode(QStringLiteral("03600029145"));
    EXPECT_EQ(bc.Width(), 95 + 14 + 11);

    bc.SetBarCodeType(bcCodeEAN13);
    bc.SetBarCode(QStringLiteral("400638133393"));
    bc.SetShowText(false);
    EXPECT_EQ(bc.Width(), 95);
    bc.SetWidth(300); // 3 modules: 285 pixels
    EXPECT_EQ(bc.Modul(), 3);
    // At 285 the 3-module symbol no longer fits, as it must be strictly narrower, so 2 (190
    // pixels) is chosen.
    bc.SetWidth(285); // the symbol must be narrower than the width asked for
    EXPECT_EQ(bc.Modul(), 2);
    // No module width fits 10 pixels, and Modul ends at 1.
    bc.SetWidth(10);
    EXPECT_EQ(bc.Modul(), 1);
    // A width that no module width reaches ends at the largest one.
    bc.SetBarCodeType(bcCode_2_5_interleaved);
    bc.SetBarCode(QStringLiteral("5"));
    bc.SetWidth(1000000);
    EXPECT_EQ(bc.Modul(), 49);
}

TEST(Barcode1D, RatioIsLimitedForTwoWidthSymbologies)
{
    TBarcode1D bc;
    bc.SetShowText(false);
    bc.SetBarCodeType(bcCode39);
    bc.SetBarCode(QStringLiteral("AB"));
    // Ratio 5 draws as wide as ratio 3, so above some ratio no higher than 3 Code 39 stops
    // widening.
    bc.SetRatio(3);
    const int at3 = bc.Width();
    bc.SetRatio(5);
    EXPECT_EQ(bc.Width(), at3);
    // Ratio 1 yields the ratio-2 width checked below, so low ratios are raised as well; without
    // the check character the symbol is "*AB*".
    bc.SetRatio(1);
    bc.SetUseCheckSum(false);
    // Ratio 2: "*AB*", each character 3 wide and 6 narrow elements and a narrow gap.
    EXPECT_EQ(bc.Width(), 4 * (3 * 2 + 6 + 1));
    // Code 128 takes the ratio as it is.
    bc.SetBarCodeType(bcCode128B);
    bc.SetBarCode(QStringLiteral("A"));
    bc.SetRatio(2);
    EXPECT_EQ(bc.Width(), 46);
    // The same symbol grows at ratio 5, so Code 128 applies the ratio to its widths.
    bc.SetRatio(5);
    EXPECT_GT(bc.Width(), 46);
}

TEST(Barcode1D, AssignCopiesTheSymbolSettings)
{
    TBarcode1D a;
    a.SetBarCode(QStringLiteral("X1"));
    a.SetBarCodeType(bcCode93);
    a.SetTop(3);
    a.SetLeft(4);
    a.SetHeight(50);
    a.SetModul(2);
    a.SetRatio(2.5);
    a.SetShowText(false);
    a.SetShowTextPosition(stpBottomRight);
    a.SetColor(clYellow);
    a.SetColorBar(clNavy);
    a.SetUseCheckSum(false);
    // UseCheckSum is the one setting here that Assign leaves alone: b keeps its default true, as
    // checked at the end.
    TBarcode1D b;
    b.Assign(&a);
    EXPECT_EQ(b.BarCode(), QStringLiteral("X1"));
    EXPECT_EQ(b.BarCodeType(), bcCode93);
    EXPECT_EQ(b.Top(), 3);
    EXPECT_EQ(b.Left(), 4);
    EXPECT_EQ(b.Height(), 50);
    EXPECT_EQ(b.Modul(), 2);
    EXPECT_EQ(b.Ratio(), 2.5);
    EXPECT_FALSE(b.ShowText());
    EXPECT_EQ(b.ShowTextPosition(), stpBottomRight);
    EXPECT_EQ(b.Color(), clYellow);
    EXPECT_EQ(b.ColorBar(), clNavy);
    EXPECT_TRUE(b.UseCheckSum());
}

TEST(Barcode1D, BarsFollowTheModuleWidths)
{
    Sheet sheet(200, 40);
    TBarcode1D bc;
    bc.SetBarCodeType(bcCodeEAN8);
    bc.SetBarCode(QStringLiteral("1234567"));
    bc.SetShowText(false);
    bc.SetModul(2);
    bc.SetLeft(5);
    bc.SetTop(2);
    bc.SetHeight(30);
    bc.DrawBarcode(sheet.Canvas());
    const QImage image = sheet.Image();
    // Runs of equal colour along a row, from the left edge of the symbol.
    QString runs;
    // At Modul 2 the 67-module EAN-8 spans 134 pixels from Left 5.
    int x = 5;
    while (x < 5 + 134) {
        const bool dark = qGray(image.pixel(x, 10)) < 128;
        int len = 0;
        while (x < 5 + 134 && (qGray(image.pixel(x, 10)) < 128) == dark) {
            ++x;
            ++len;
        }
        // A run of len pixels is len / 2 modules, turned back into an element character: a dark
        // run of 4 pixels gives '6', a light one of 2 gives '0'.
        runs += QChar((dark ? u'5' : u'0') + len / 2 - 1);
    }
    EXPECT_EQ(runs, QStringLiteral("5051615151608050526050505170505352517150505"));
    // Bars fill rows 2 to 31, Top to Top + Height - 1, and nothing is drawn left of Left.
    EXPECT_TRUE(sheet.Dark(5, 2));
    EXPECT_TRUE(sheet.Dark(5, 31));
    EXPECT_FALSE(sheet.Dark(5, 32));
    EXPECT_FALSE(sheet.Dark(4, 10));
}

TEST(Barcode1D, TextBelowShortensTheBarsAndIsCentred)
{
    Sheet sheet(300, 80);
    TBarcode1D bc;
    SetUpCode39(bc);
    bc.SetModul(2);
    bc.SetShowTextPosition(stpBottomCenter);
    bc.DrawBarcode(sheet.Canvas());
    const int h1 = HeightOf8(bc);
    const QImage image = sheet.Image();
    // Column 10 holds the first bar; it stops one row above the text band of h1 rows at the foot
    // of the 60-pixel box, so at 5 + 60 - h1 - 1.
    EXPECT_EQ(LastDarkRow(image, 10), 5 + 60 - h1 - 1);
    // The text's ink lies in the band below the bars, centred under the symbol.
    int minX = image.width(), maxX = -1;
    for (int y = 5 + 60 - h1; y < 5 + 60; ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qGray(image.pixel(x, y)) < 128) {
                minX = std::min(minX, x);
                maxX = std::max(maxX, x);
            }
    ASSERT_GE(maxX, 0);
    // The midpoint of the ink must lie within 3 pixels of the symbol's centre.
    EXPECT_NEAR((minX + maxX) / 2.0, 10 + bc.Width() / 2.0, 3.0);
}

TEST(Barcode1D, TextAboveStandsOverTheBars)
{
    Sheet sheet(300, 80);
    TBarcode1D bc;
    SetUpCode39(bc);
    // The default text position is top left, so the bars start h1 rows below Top.
    bc.DrawBarcode(sheet.Canvas());
    const int h1 = HeightOf8(bc);
    const int lastBar = 10 + bc.Width() - 2; // the stop character is followed by a narrow space
    // Rows 5 to 5 + h1 - 1 are the text band, and the last bar runs from 5 + h1 down to 64.
    EXPECT_FALSE(sheet.Dark(lastBar, 5 + h1 - 1));
    EXPECT_TRUE(sheet.Dark(lastBar, 5 + h1));
    EXPECT_TRUE(sheet.Dark(lastBar, 5 + 60 - 1));
    EXPECT_FALSE(sheet.Dark(lastBar, 5 + 60));
}

TEST(Barcode1D, GuardBarsReachIntoTheText)
{
    // guardBar and dataBar index the element string and must name bars, as the asserts below
    // check.
    struct {
        TBarcodeType type;
        const char* text;
        int guardBar; // module character index of a guard bar
        int dataBar;  // and of a data bar
    } cases[] = {{bcCodeEAN13, "400638133393", 0, 4}, {bcCodeUPC_E0, "123456", 28, 4}, {bcCodeUPC_A, "03600029145", 4, 8}};
    for (const auto& c : cases) {
        Sheet sheet(300, 80);
        TBarcode1D bc;
        bc.SetBarCodeType(c.type);
        bc.SetBarCode(QString::fromLatin1(c.text));
        bc.SetShowTextPosition(stpBottomLeft);
        bc.SetModul(2);
        bc.SetHeight(70);
        bc.DrawBarcode(sheet.Canvas());
        const int h1 = HeightOf8(bc);
        const QString modules = EncodeBarcode(c.type, QString::fromLatin1(c.text), true, Cls).Modules;
        auto xOf = [&](int index) {
            // The bars start a tenth of the total Width to the right of Left 0, that Width
            // including the text margins; each element then adds twice its width at Modul 2.
            int x = static_cast<int>(std::nearbyint(bc.Width() * 0.10));
            for (int i = 0; i < index; ++i)
                x += 2 * (modules[i].unicode() >= u'5' ? modules[i].unicode() - u'5' + 1 : modules[i].unicode() - u'0' + 1);
            return x;
        };
        const QImage image = sheet.Image();
        ASSERT_GE(modules[c.guardBar], u'5');
        ASSERT_GE(modules[c.dataBar], u'5');
        // Data bars stop above the text band of h1 rows, while guard bars reach half a text height
        // into it.
        EXPECT_EQ(BarEnd(image, xOf(c.dataBar), 0), 70 - h1 - 1) << c.text;
        EXPECT_EQ(BarEnd(image, xOf(c.guardBar), 0), 70 - h1 + h1 / 2 - 1) << c.text;
    }
}

TEST(Barcode1D, NothingIsDrawnWhenTheTextCannotBeEncoded)
{
    Sheet sheet(100, 40);
    TBarcode1D bc;
    bc.SetBarCode(QStringLiteral("12A4"));
    bc.SetHeight(30);
    try {
        // The default EAN-13 type rejects the letter, so DrawBarcode must throw before painting
        // anything.
        bc.DrawBarcode(sheet.Canvas());
        ADD_FAILURE();
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Barcode must be numeric"));
    }
    const QImage image = sheet.Image();
    // Every row stays free of dark pixels.
    for (int y = 0; y < image.height(); ++y)
        EXPECT_EQ(FirstDark(image, 0, y), image.width());
}

TEST(Barcode1D, AutoFontSizeEnds)
{
    // An empty text never grows: the size stays small.
    Sheet sheet(600, 100);
    TBarcode1D bc;
    bc.SetBarCodeType(bcCode128C);
    bc.SetBarCode(QStringLiteral("  "));
    bc.SetAutoFontSize(true);
    bc.SetHeight(90);
    // Width 500 gives the text room to grow, so only the text's emptiness keeps the size small.
    bc.SetWidth(500);
    bc.DrawBarcode(sheet.Canvas());
    EXPECT_LE(bc.ShowTextFont()->Size(), 2);
    // A short text under a very wide symbol stops growing at a limit.
    TBarcode1D wide;
    wide.SetBarCodeType(bcCode39);
    wide.SetBarCode(QStringLiteral("1"));
    wide.SetModul(49);
    wide.SetHeight(2000);
    wide.SetAutoFontSize(true);
    wide.DrawBarcode(sheet.Canvas());
    // The test ends only if fitting stops, here at or below 500.
    EXPECT_LE(wide.ShowTextFont()->Size(), 500);
}

TEST(Barcode1D, AutoFontSizeFitsTheText)
{
    Sheet sheet(400, 120);
    TBarcode1D bc;
    bc.SetBarCodeType(bcCode128B);
    bc.SetBarCode(QStringLiteral("ABCDEF"));
    bc.SetModul(2);
    bc.SetHeight(100);
    bc.SetAutoFontSize(true);
    bc.DrawBarcode(sheet.Canvas());
    TCanvas measure;
    TFont font;
    font.Assign(bc.ShowTextFont());
    measure.SetFont(&font);
    // About three quarters of the size at which the text is as wide as the symbol.
    font.SetSize(font.Size() * 4 / 3 + 2);
    measure.SetFont(&font);
    EXPECT_GE(measure.TextWidth(QStringLiteral("ABCDEF")), bc.Width());
    EXPECT_GT(bc.ShowTextFont()->Size(), 2);
}

// The bars and the fitted text use the canvas's pen, brush and font; the caller gets them back as they were.
TEST(Barcode1D, DrawingLeavesTheCanvasAsItFoundIt)
{
    Sheet sheet(400, 120);
    TCanvas* canvas = sheet.Canvas();
    canvas->Pen()->SetColor(clRed);
    canvas->Pen()->SetWidth(3);
    canvas->Brush()->SetColor(clBlue);
    canvas->Font()->SetSize(40); // far larger than the text fitted to the symbol
    canvas->Font()->SetColor(clGreen);
    TBarcode1D bc;
    bc.SetBarCodeType(bcCode128B);
    bc.SetBarCode(QStringLiteral("ABCDEF"));
    bc.SetHeight(100);
    bc.SetAutoFontSize(true);
    bc.DrawBarcode(canvas);
    // The image is saved after drawing and before the canvas state is compared.
    SaveShot(sheet.Image(), QStringLiteral("Barcode1D_Code128B"));
    EXPECT_EQ(canvas->Pen()->Color(), clRed);
    EXPECT_EQ(canvas->Pen()->Width(), 3);
    EXPECT_EQ(canvas->Brush()->Color(), clBlue);
    EXPECT_EQ(canvas->Font()->Size(), 40);
    EXPECT_EQ(canvas->Font()->Color(), clGreen);
    // The text was drawn at a size below 40, yet the canvas font is back at 40.
    EXPECT_LT(bc.ShowTextFont()->Size(), 40);
}

TEST(Barcode1D, DrawBarcodeInRect)
{
    Sheet sheet(500, 130);
    TRect r = Rect(5, 5, 490, 115);
    // Passed in and out: the call writes back the module width it chose.
    int moduleWidth = 2;
    TFont font;
    DrawBarcodeInRect(QStringLiteral("400638133393"), bcCodeEAN13, sheet.Canvas(), r, moduleWidth, &font, false, true,
                      stpBottomCenter, true);
    // 95 modules and their text margins: 4 pixels a module is the widest that fits 485 pixels.
    EXPECT_EQ(moduleWidth, 4);
    // Five-pixel modules would need 475 + 71 pixels, more than 485; four need 380 + 57, 57 being
    // 15 % of 380, and Right is moved in to that width while Top and Bottom stay.
    EXPECT_EQ(r.Right, 5 + 95 * 4 + 57);
    EXPECT_EQ(r.Top, 5);
    EXPECT_EQ(r.Bottom, 115);
    // The bars start 44 pixels in, a tenth of the 437-pixel width, and row 10 crosses the first
    // guard bar there.
    EXPECT_TRUE(sheet.Dark(5 + 44, 10));
}

// ---- an independent reader -----------------------------------------------------------------------------------------

struct ReadCase {
    // decoded is what zbarimg is expected to print for the drawn symbol.
    TBarcodeType type;
    const char* text;
    bool useCheckSum;
    const char* decoded;
};

// Renders one symbol with its text below and the quiet zones around it, as a PNG.
QString RenderPng(const QString& dir, int index, TBarcodeType type, const QString& text, bool useCheckSum)
{
    TBarcode1D bc;
    bc.SetBarCodeType(type);
    bc.SetBarCode(text);
    bc.SetUseCheckSum(useCheckSum);
    bc.SetModul(2);
    bc.SetHeight(90);
    bc.SetLeft(30);
    bc.SetTop(10);
    bc.SetShowTextPosition(stpBottomCenter);
    TBitmap bitmap;
    // The symbol is drawn 30 pixels from the left and 10 from the top, so the 60 extra pixels
    // leave 30 free on each side.
    bitmap.SetSize(bc.Width() + 60, 110);
    bc.DrawBarcode(bitmap.Canvas());
    const QString file = QStringLiteral("%1/%2.png").arg(dir).arg(index);
    bitmap.ToImage().save(file, "PNG");
    return file;
}

QString ZbarRead(const QString& file)
{
    QProcess zbar;
    // --raw prints only the data, -q suppresses the summary, and the two -S options enable the
    // EAN-2 and EAN-5 add-on decoders.
    zbar.start(QStringLiteral("zbarimg"), {QStringLiteral("--raw"), QStringLiteral("-q"), QStringLiteral("-Sean2.enable"),
                                           QStringLiteral("-Sean5.enable"), file});
    // On timeout the output read so far is returned.
    zbar.waitForFinished(30000);
    QString out = QString::fromUtf8(zbar.readAllStandardOutput());
    // Only one trailing newline is dropped; several decoded symbols stay separated by newlines.
    if (out.endsWith(QLatin1Char('\n')))
        out.chop(1);
    return out;
}

TEST(Barcode1DReader, ZbarReadsWhatWasDrawn)
{
    if (QStandardPaths::findExecutable(QStringLiteral("zbarimg")).isEmpty())
        GTEST_SKIP() << "zbarimg is not installed";
    // Odd-length interleaved input comes back with its leading zero, the Code 39 check character W
    // as data, and Code 128 C "12345" as "012345".
    const ReadCase cases[] = {
        {bcCode_2_5_interleaved, "12345670", false, "12345670"},
        {bcCode_2_5_interleaved, "1234567", false, "01234567"},
        {bcCode39, "CODE39", true, "CODE39W"},
        {bcCode39, "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ-. $/+%", false, "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ-. $/+%"},
        // The reader gives the full ASCII pairs as they stand.
        {bcCode39Extended, "Hello, World!", false, "H+E+L+L+O/L W+O+R+L+D/A"},
        {bcCode128A, "ABC-123\t", true, "ABC-123\t"},
        {bcCode128B, " !\"#$%&'()*+,-./0123456789:;<=>?@ABCDEFGHIJKLMNOPQRSTUVWXYZ[\\]^_`abcdefghijklmnopqrstuvwxyz{|}~",
         true, " !\"#$%&'()*+,-./0123456789:;<=>?@ABCDEFGHIJKLMNOPQRSTUVWXYZ[\\]^_`abcdefghijklmnopqrstuvwxyz{|}~"},
        {bcCode128C, "12345", true, "012345"},
        {bcCodeEAN128B, "(01)ab", true, "(01)ab"},
        {bcCodeEAN128C, "0104012345678901", true, "0104012345678901"},
        {bcCode93, "TEST93", true, "TEST93"},
        {bcCode93, "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ-. $/+%", true, "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ-. $/+%"},
        {bcCode93Extended, "Hello $%+/ a{}", true, "Hello $%+/ a{}"},
        {bcCodeCodabar, "A0123456789-$:/.+B", false, "A0123456789-$:/.+B"},
        {bcCodeCodabar, "C31117013206375D", false, "C31117013206375D"},
        {bcCodeEAN8, "9638507", true, "96385074"},
        {bcCodeEAN8, "1234567", true, "12345670"},
        {bcCodeEAN13, "400638133393", true, "4006381333931"},
        {bcCodeEAN13, "5901234123457", true, "5901234123457"},
        // UPC-A and UPC-E come back as their EAN-13 numbers.
        {bcCodeUPC_A, "03600029145", true, "0036000291452"},
        {bcCodeUPC_E0, "123456", true, "0012345000065"},
        {bcCodeUPC_E0, "654321", true, "0065100004327"},
    };
    // The directory and its PNG files are removed when it goes out of scope.
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    int index = 0;
    for (const ReadCase& c : cases) {
        const QString file = RenderPng(dir.path(), index++, c.type, QString::fromLatin1(c.text), c.useCheckSum);
        EXPECT_EQ(ZbarRead(file), QString::fromLatin1(c.decoded)) << BarcodeTypeInfo(c.type).Name << " " << c.text;
    }
}

TEST(Barcode1DReader, ZbarReadsTheAddOns)
{
    if (QStandardPaths::findExecutable(QStringLiteral("zbarimg")).isEmpty())
        GTEST_SKIP() << "zbarimg is not installed";
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const struct {
        TBarcodeType type;
        const char* text;
    } cases[] = {{bcCodeUPC_Supp5, "52495"}, {bcCodeUPC_Supp2, "12"}, {bcCodeUPC_Supp2, "07"}, {bcCodeUPC_Supp5, "00000"}};
    int index = 0;
    for (const auto& c : cases) {
        // The main symbol, then the add-on 10 modules to its right, as a reader expects it.
        TBarcode1D main;
        main.SetBarCode(QStringLiteral("400638133393"));
        main.SetShowText(false);
        main.SetModul(2);
        main.SetLeft(30);
        main.SetTop(10);
        main.SetHeight(90);
        TBarcode1D addOn;
        // Assign copies Modul, Top, Height and ShowText from the main symbol, so only type, text
        // and Left are set afterwards.
        addOn.Assign(&main);
        addOn.SetBarCodeType(c.type);
        addOn.SetBarCode(QString::fromLatin1(c.text));
        // 20 pixels at Modul 2 are the 10 modules of the gap.
        addOn.SetLeft(30 + main.Width() + 20);
        TBitmap bitmap;
        bitmap.SetSize(addOn.Left() + addOn.Width() + 40, 110);
        main.DrawBarcode(bitmap.Canvas());
        addOn.DrawBarcode(bitmap.Canvas());
        const QString file = QStringLiteral("%1/%2.png").arg(dir.path()).arg(index++);
        bitmap.ToImage().save(file, "PNG");
        // The reader gives the add-on as a symbol of its own.
        QStringList read = ZbarRead(file).split(QLatin1Char('\n'));
        QStringList expected{QString::fromLatin1(c.text), QStringLiteral("4006381333931")};
        read.sort();
        expected.sort();
        EXPECT_EQ(read, expected) << c.text;
    }
}

} // namespace
