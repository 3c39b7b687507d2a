#include "report/Barcode1D.h"

#include "platform/rtl/SysUtils.h"

#include <gtest/gtest.h>
#include <ostream>

void PrintTo(const QString& s, std::ostream* os)
{
    *os << '"' << s.toStdString() << '"';
}

namespace {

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
        n += u >= u'A' ? u - u'A' + 1 : u >= u'5' ? u - u'5' + 1 : u - u'0' + 1;
    }
    return n;
}

QString ErrorOf(TBarcodeType type, const char* text, bool useCheckSum = true)
{
    try {
        Encode(type, text, useCheckSum);
    } catch (const Exception& e) {
        return e.Message();
    }
    return QString();
}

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
    EXPECT_EQ(c128.mid(6, 18), QStringLiteral("616061" "706070" "507062"));
    EXPECT_EQ(c128.mid(24, 6), QStringLiteral("515081"));
}

TEST(BarcodeEncoding, EanModuleStrings)
{
    EXPECT_EQ(Encode(bcCodeEAN8, "1234567").Modules, QStringLiteral("5051615151608050526050505170505352517150505"));
    EXPECT_EQ(Encode(bcCodeEAN13, "400638133393").Modules,
              QStringLiteral("50526050517050808052515061605050535053505350705153506160505"));
}

TEST(BarcodeEncoding, SymbolWidthsInModules)
{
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
    EXPECT_EQ(ErrorOf(bcCodeEAN13, " 12A4 "), QStringLiteral("Barcode must be numeric"));
    EXPECT_EQ(ErrorOf(bcCodeMSI, "1.5"), QStringLiteral("Barcode must be numeric"));
    EXPECT_EQ(ErrorOf(bcCodeEAN13, "12345678901234"),
              QStringLiteral("Invalid length for barcode \"EAN13\" (must be 12 digits, current \"12345678901234\")."));
    // Thirteen digits are taken only when the last is their check digit.
    EXPECT_EQ(ErrorOf(bcCodeEAN13, "4006381333932"),
              QStringLiteral("Invalid length for barcode \"EAN13\" (must be 12 digits, current \"4006381333932\")."));
    EXPECT_EQ(ErrorOf(bcCodeEAN8, "123456789", false),
              QStringLiteral("Invalid length for barcode \"EAN8\" (must be 8 digits, current \"123456789\")."));
    EXPECT_EQ(ErrorOf(bcCodeUPC_E1, "12345678"),
              QStringLiteral("Invalid length for barcode \"UPC_E1\" (must be 7 digits, current \"12345678\")."));
    EXPECT_EQ(ErrorOf(bcCodeUPC_Supp5, "123456"),
              QStringLiteral("Invalid length for barcode \"UPC_Supp5\" (must be 5 digits, current \"123456\")."));
    EXPECT_EQ(ErrorOf(bcCode93, "abc"), QStringLiteral("TBarcode1D:Code93 bad Data <abc>"));
    EXPECT_EQ(ErrorOf(bcTypeUndefined, "1"), QStringLiteral("TBarcode1D: wrong BarcodeType"));
    EXPECT_EQ(ErrorOf(static_cast<TBarcodeType>(40), "1"), QStringLiteral("TBarcode1D: wrong BarcodeType"));
    EXPECT_TRUE(ErrorOf(bcCode93Extended, "abc").isEmpty());
}

TEST(BarcodeEncoding, LeftOutCharacters)
{
    // Characters a symbology lacks are left out (Code 39, Codabar) or encoded as a space (Code 128 A and B).
    EXPECT_EQ(Encode(bcCode39, "AbC").Modules, Encode(bcCode39, "AC").Modules);
    EXPECT_EQ(Encode(bcCodeCodabar, "A1x2B").Modules, Encode(bcCodeCodabar, "A12B").Modules);
    EXPECT_EQ(Encode(bcCode128A, "AbC").Modules, Encode(bcCode128A, "A C").Modules);
    EXPECT_EQ(EncodeBarcode(bcCode39Extended, QStringLiteral("A\u00e9B"), false, Cls).Modules,
              Encode(bcCode39Extended, "AB", false).Modules);
}

TEST(BarcodeTypes, NamesIgnoreCase)
{
    EXPECT_EQ(StrToBarcodeType(QStringLiteral("codeean13")), bcCodeEAN13);
    EXPECT_EQ(StrToBarcodeType(QStringLiteral("Code_2_5_interleaved")), bcCode_2_5_interleaved);
    EXPECT_EQ(StrToBarcodeType(QStringLiteral("CODEEAN128C")), bcCodeEAN128C);
    EXPECT_EQ(StrToBarcodeType(QStringLiteral("EAN13")), bcTypeUndefined);
    EXPECT_EQ(StrToBarcodeType(QString()), bcTypeUndefined);
    for (int t = 0; t < bcTypeUndefined; ++t)
        EXPECT_EQ(StrToBarcodeType(QString::fromLatin1(BarcodeTypeInfo(static_cast<TBarcodeType>(t)).Name)), t);
}

} // namespace
