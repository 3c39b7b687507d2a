/*
 * Turns a text into a string of module characters for one of many one-dimensional barcode types
 * and draws that string on a canvas. Each module character names a width class 1 to 4 and a kind:
 * '0' to '3' a space, '5' to '8' a full-height bar, 'A' to 'D' a bar that starts halfway down.
 * EncodeBarcode checks the text and dispatches to an encoder that returns the text to print and
 * its modules. TBarcode1D maps the classes to pixel widths from its module width and ratio.
 * DrawBarcode encodes first and caches the result in FBCText, FModuleString and Fmodules, which
 * the text and bar drawing then read.
 */
#include "report/Barcode1D.h"

#include "platform/rtl/SysUtils.h"
#include "platform/vcl/Canvas.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

namespace {

// ---- module characters -------------------------------------------------------------------------------------------

// Width class 1 to 4 as a space or a full bar.
QChar Space(int cls) { return QChar(u'0' + cls - 1); }
QChar Bar(int cls) { return QChar(u'5' + cls - 1); }

// Width digits "1" to "4" of alternating elements, the first a bar.
QString WidthsToModules(const char* widths)
{
    // Example: "2131" gives Bar(2), Space(1), Bar(3), Space(1), the modules "6070".
    QString out;
    for (int i = 0; widths[i]; ++i)
        out += i % 2 == 0 ? Bar(widths[i] - '0') : Space(widths[i] - '0');
    return out;
}

// Wide/narrow flags ("1" wide) of alternating elements, the first a bar.
QString FlagsToModules(const char* flags)
{
    QString out;
    for (int i = 0; flags[i]; ++i)
        out += i % 2 == 0 ? Bar(flags[i] == '1' ? 2 : 1) : Space(flags[i] == '1' ? 2 : 1);
    return out;
}

// Subtracts '0' with no check, so the caller must already know the character is a digit.
int DigitAt(const QString& s, qsizetype i) { return s[i].unicode() - u'0'; }

[[noreturn]] void RaiseLength(const char* name, int digits, const QString& text)
{
    throw Exception(QStringLiteral("Invalid length for barcode \"%1\" (must be %2 digits, current \"%3\").")
                        .arg(QString::fromLatin1(name))
                        .arg(digits)
                        .arg(text));
}

// ---- 2 of 5 ------------------------------------------------------------------------------------------------------

// Five elements per digit, "1" wide.
const std::array<const char*, 10> TwoOfFive = {
    "00110", "10001", "01001", "11000", "00101", "10100", "01100", "00011", "10010", "01010"};

// Digits go in pairs: the first digit's five flags set the bar widths and the second's the space
// widths, giving ten alternating modules per pair. A trailing odd digit is skipped by the loop,
// which is why EncodeBarcode pads to an even count first.
QString EncodeInterleaved(const QString& text)
{
    QString out = QStringLiteral("5050");
    for (qsizetype i = 0; i + 1 < text.size(); i += 2) {
        const char* bars = TwoOfFive[DigitAt(text, i)];
        const char* spaces = TwoOfFive[DigitAt(text, i + 1)];
        for (int k = 0; k < 5; ++k) {
            out += Bar(bars[k] == '1' ? 2 : 1);
            out += Space(spaces[k] == '1' ? 2 : 1);
        }
    }
    return out + QStringLiteral("605");
}

// Only the bars carry the digits: each flag becomes a wide bar "60" or a narrow bar "50", each
// followed by a narrow space.
QString EncodeIndustrial(const QString& text)
{
    QString out = QStringLiteral("606050");
    for (QChar c : text)
        for (int k = 0; k < 5; ++k)
            out += TwoOfFive[c.unicode() - u'0'][k] == '1' ? QStringLiteral("60") : QStringLiteral("50");
    return out + QStringLiteral("605060");
}

// Each digit's five elements start and end with a bar, so the narrow gap '0' appended after them
// lets the next digit start with a bar again.
QString EncodeMatrix(const QString& text)
{
    QString out = QStringLiteral("705050");
    for (QChar c : text)
        out += FlagsToModules(TwoOfFive[c.unicode() - u'0']) + QLatin1Char('0');
    return out + QStringLiteral("70505");
}

// ---- Code 39 -----------------------------------------------------------------------------------------------------

const char Code39Chars[] = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ-. $/+%";

// Nine elements per character, "1" wide; the last row is the start/stop character "*".
const std::array<const char*, 44> Code39Patterns = {
    "000110100", "100100001", "001100001", "101100000", "000110001", "100110000", "001110000", "000100101",
    "100100100", "001100100", "100001001", "001001001", "101001000", "000011001", "100011000", "001011000",
    "000001101", "100001100", "001001100", "000011100", "100000011", "001000011", "101000010", "000010011",
    "100010010", "001010010", "000000111", "100000110", "001000110", "000010110", "110000001", "011000001",
    "111000000", "010010001", "110010000", "011010000", "010000101", "110000100", "011000100", "010101000",
    "010100010", "010001010", "000101010", "010010100"};

// Searches only the 43 data characters, so the start/stop row 43 is never returned; -1 marks a
// character outside the set.
int Code39Value(QChar c)
{
    for (int i = 0; i < 43; ++i)
        if (c == QLatin1Char(Code39Chars[i]))
            return i;
    return -1;
}

// The same start/stop pattern opens and closes the code. Characters outside the set are skipped,
// not rejected. With the check sum, the sum of the values modulo 43 picks one more character: "AB"
// gives 10 + 11 = 21, the value of 'L'.
QString EncodeCode39(const QString& text, bool useCheckSum)
{
    const QString stop = FlagsToModules(Code39Patterns[43]) + QLatin1Char('0');
    QString out = stop;
    int sum = 0;
    for (QChar c : text) {
        const int v = Code39Value(c);
        if (v < 0)
            continue;
        sum += v;
        out += FlagsToModules(Code39Patterns[static_cast<size_t>(v)]) + QLatin1Char('0');
    }
    if (useCheckSum)
        out += FlagsToModules(Code39Patterns[static_cast<size_t>(sum % 43)]) + QLatin1Char('0');
    return out + stop;
}

// The full ASCII representation of codes 0 to 127: a shift character ("$", "%", "/", "+") and a letter, or the
// character itself. Code 93 uses the same table with its own four shift characters.
QString FullAsciiPair(char16_t c)
{
    auto pair = [](char shift, int letter) { return QString(QLatin1Char(shift)) + QChar(u'A' + letter); };
    // The tests run in order: the digit, letter, space, '-' and '.' test must come before the 33
    // to 47 range, which also holds '-' and '.'. Examples: 1 gives "$A" and 'a' gives "+A".
    if (c == 0)
        return pair('%', 'U' - 'A');
    if (c <= 26)
        return pair('$', c - 1);
    if (c <= 31)
        return pair('%', c - 27);
    if (c == u' ' || c == u'-' || c == u'.' || (c >= u'0' && c <= u'9') || (c >= u'A' && c <= u'Z'))
        return QString(QChar(c));
    if (c >= 33 && c <= 47)
        return pair('/', c - 33);
    if (c == u':')
        return pair('/', 'Z' - 'A');
    if (c >= 59 && c <= 63)
        return pair('%', 'F' - 'A' + c - 59);
    if (c == u'@')
        return pair('%', 'V' - 'A');
    if (c >= 91 && c <= 95)
        return pair('%', 'K' - 'A' + c - 91);
    if (c == u'`')
        return pair('%', 'W' - 'A');
    if (c >= u'a' && c <= u'z')
        return pair('+', c - u'a');
    // Both callers pass only codes below 128, so what reaches here is 123 to 127, mapped to '%'
    // with 'P' to 'T'.
    return pair('%', 'P' - 'A' + c - 123);
}

// Characters at or above 128 are dropped. Every other character becomes one or two Code 39
// characters, so EncodeCode39 skips nothing from this output.
QString Code39Extended(const QString& text)
{
    QString out;
    for (QChar c : text)
        if (c.unicode() < 128)
            out += FullAsciiPair(c.unicode());
    return out;
}

// ---- Code 128 ----------------------------------------------------------------------------------------------------

// Values 0 to 105 and the stop character (106), as bar/space widths.
const std::array<const char*, 107> Code128Patterns = {
    "212222", "222122", "222221", "121223", "121322", "131222", "122213", "122312", "132212", "221213", "221312",
    "231212", "112232", "122132", "122231", "113222", "123122", "123221", "223211", "221132", "221231", "213212",
    "223112", "312131", "311222", "321122", "321221", "312212", "322112", "322211", "212123", "212321", "232121",
    "111323", "131123", "131321", "112313", "132113", "132311", "211313", "231113", "231311", "112133", "112331",
    "132131", "113123", "113321", "133121", "313121", "211331", "231131", "213113", "213311", "213131", "311123",
    "311321", "331121", "312113", "312311", "332111", "314111", "221411", "431111", "111224", "111422", "121124",
    "121421", "141122", "141221", "112214", "112412", "122114", "122411", "142112", "142211", "241211", "221114",
    "413111", "241112", "134111", "111242", "121142", "121241", "114212", "124112", "124211", "411212", "421112",
    "421211", "212141", "214121", "412121", "111143", "111341", "131141", "114113", "114311", "411113", "411311",
    "113141", "114131", "311141", "411131", "211412", "211214", "211232", "2331112"};

constexpr int Code128Fnc1 = 102;
constexpr int Code128StartA = 103;

// Set A has 32 to 95 as values 0 to 63 and the control codes 0 to 31 as 64 to 95; anything above
// 95, lower case included, becomes value 0.
int Code128AValue(char16_t c)
{
    if (c >= 32 && c <= 95)
        return c - 32;
    if (c < 32)
        return c + 64;
    return 0;
}

// Set B has 32 to 127 as values 0 to 95; control codes and anything above 127 become value 0.
int Code128BValue(char16_t c) { return c >= 32 && c <= 127 ? c - 32 : 0; }

QString EncodeCode128(TBarcodeType type, QString text, const QString& className)
{
    // Set 0, 1 or 2 is added to Code128StartA, so the start value is 103, 104 or 105.
    int set = 0;
    switch (type) {
    case bcCode128A: case bcCodeEAN128A: set = 0; break;
    case bcCode128B: case bcCodeEAN128B: set = 1; break;
    case bcCode128C: case bcCodeEAN128C: set = 2; break;
    default: throw Exception(QStringLiteral("%1: wrong BarcodeType in Code_128").arg(className));
    }
    std::vector<int> values{Code128StartA + set};
    // The EAN-128 types are GS1-128: the function character FNC1 follows the start character.
    if (type >= bcCodeEAN128A)
        values.push_back(Code128Fnc1);
    if (set == 2) {
        // Set C packs two digits into one value: "123" becomes "0123" and then values 1 and 23.
        // The loop reads text[i + 1] safely because the length is now even.
        if (text.size() % 2 != 0)
            text.prepend(QLatin1Char('0'));
        for (qsizetype i = 0; i < text.size(); i += 2) {
            // QChar::isDigit also accepts non-ASCII digits, which DigitAt would turn into
            // out-of-range numbers; the below-128 test lets such a pair fall to value 0.
            const bool digits = text[i].isDigit() && text[i + 1].isDigit() && text[i].unicode() < 128 &&
                                text[i + 1].unicode() < 128;
            values.push_back(digits ? DigitAt(text, i) * 10 + DigitAt(text, i + 1) : 0);
        }
    } else {
        for (QChar c : text)
            values.push_back(set == 0 ? Code128AValue(c.unicode()) : Code128BValue(c.unicode()));
    }
    // The start value counts with weight 1 and every later value, FNC1 included, with its
    // position. For Code 128B "A": 104 + 33 × 1 = 137, and 137 % 103 = 34 is the check value.
    int sum = values[0];
    for (size_t i = 1; i < values.size(); ++i)
        sum += values[i] * static_cast<int>(i);
    values.push_back(sum % 103);
    // The stop pattern has seven widths, so with the first width a bar the module string ends on a
    // bar.
    values.push_back(106);
    QString out;
    for (int v : values)
        out += WidthsToModules(Code128Patterns[static_cast<size_t>(v)]);
    return out;
}

// ---- Code 93 -----------------------------------------------------------------------------------------------------

// Values 0 to 42 are these characters; 43 to 46 are the shift characters ($), (%), (/), (+).
const char Code93Chars[] = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ-. $/+%";

const std::array<const char*, 47> Code93Patterns = {
    "131112", "111213", "111312", "111411", "121113", "121212", "121311", "111114", "131211", "141111", "211113",
    "211212", "211311", "221112", "221211", "231111", "112113", "112212", "112311", "122112", "132111", "111123",
    "111222", "111321", "121122", "131121", "212112", "212211", "211122", "211221", "221121", "222111", "112122",
    "112221", "122121", "123111", "121131", "311112", "311211", "321111", "112131", "113121", "211131", "121221",
    "312111", "311121", "122211"};

// Same search as Code39Value over the same 43 characters; values 43 to 46 are only reached through
// the shift pairs.
int Code93Value(QChar c)
{
    for (int i = 0; i < 43; ++i)
        if (c == QLatin1Char(Code93Chars[i]))
            return i;
    return -1;
}

// Unlike Code 39, an unknown character rejects the whole text, and the message quotes all of it.
std::vector<int> Code93Values(const QString& text, const QString& className)
{
    std::vector<int> values;
    for (QChar c : text) {
        const int v = Code93Value(c);
        if (v < 0)
            throw Exception(QStringLiteral("%1:Code93 bad Data <%2>").arg(className, text));
        values.push_back(v);
    }
    return values;
}

// Characters at or above 128 are dropped. A pair becomes its shift value, 43 plus its place in
// "$%/+", then its letter's value: 'a' gives "+A", that is 46 and 10.
std::vector<int> Code93ExtendedValues(const QString& text)
{
    std::vector<int> values;
    for (QChar c : text) {
        if (c.unicode() >= 128)
            continue;
        const QString pair = FullAsciiPair(c.unicode());
        if (pair.size() == 1) {
            values.push_back(Code93Value(pair[0]));
            continue;
        }
        static const QString shifts = QStringLiteral("$%/+");
        values.push_back(43 + static_cast<int>(shifts.indexOf(pair[0])));
        values.push_back(Code93Value(pair[1]));
    }
    return values;
}

// Weights run 1, 2, … from the rightmost value and wrap to 1 after maxWeight. Values {1, 2, 3}
// with maxWeight 20 give 3 × 1 + 2 × 2 + 1 × 3 = 10, and 10 % 47 = 10.
int Code93Check(const std::vector<int>& values, int maxWeight)
{
    int sum = 0;
    int weight = 1;
    for (auto it = values.rbegin(); it != values.rend(); ++it) {
        sum += *it * weight;
        weight = weight == maxWeight ? 1 : weight + 1;
    }
    return sum % 47;
}

QString EncodeCode93(std::vector<int> values)
{
    values.push_back(Code93Check(values, 20));
    // The second check value is computed over the data and the first check value, so these two
    // pushes must stay in this order.
    values.push_back(Code93Check(values, 15));
    // The stop pattern has one more width than the start, so, as in Code 128, the string ends on a
    // bar.
    QString out = WidthsToModules("111141");
    for (int v : values)
        out += WidthsToModules(Code93Patterns[static_cast<size_t>(v)]);
    return out + WidthsToModules("1111411");
}

// ---- MSI, POSTNET, Codabar ---------------------------------------------------------------------------------------

// The standard modulo 10 check digit: every second digit from the right doubled, the digits summed.
int LuhnCheck(const QString& digits)
{
    // Doubling starts at the rightmost digit. "12": 2 × 2 = 4, plus 1, sums to 5, so the check
    // digit is (10 − 5) % 10 = 5. A doubled 14 counts as 1 + 4.
    int sum = 0;
    bool twice = true;
    for (qsizetype i = digits.size() - 1; i >= 0; --i, twice = !twice) {
        int d = DigitAt(digits, i) * (twice ? 2 : 1);
        sum += d / 10 + d % 10;
    }
    return (10 - sum % 10) % 10;
}

// The check digit is appended before encoding, so it is encoded like any other digit. Each digit
// gives four bits, most significant first: 1 is a wide bar and narrow space "60", 0 a narrow bar
// and wide space "51". Digit 5 (0101) gives "51605160".
QString EncodeMSI(QString text, bool useCheckSum)
{
    if (useCheckSum)
        text += QChar(u'0' + LuhnCheck(text));
    QString out = QStringLiteral("60");
    for (QChar c : text) {
        const int d = c.unicode() - u'0';
        for (int bit = 3; bit >= 0; --bit)
            out += (d >> bit) & 1 ? QStringLiteral("60") : QStringLiteral("51");
    }
    return out + QStringLiteral("515");
}

// Five bars per digit, "1" full height.
const std::array<const char*, 10> PostNetPatterns = {
    "11000", "00011", "00101", "00110", "01001", "01010", "01100", "10001", "10010", "10100"};

QString EncodePostNet(QString text, bool useCheckSum)
{
    // The check digit brings the digit sum to a multiple of 10: "123" sums to 6 and gets 4.
    if (useCheckSum) {
        int sum = 0;
        for (QChar c : text)
            sum += c.unicode() - u'0';
        text += QChar(u'0' + (10 - sum % 10) % 10);
    }
    QString out = QStringLiteral("51");
    for (QChar c : text)
        for (int k = 0; k < 5; ++k)
            out += PostNetPatterns[c.unicode() - u'0'][k] == '1' ? QStringLiteral("51") : QStringLiteral("A1");
    return out + QStringLiteral("5");
}

const char CodabarChars[] = "0123456789-$:/.+ABCD";

const std::array<const char*, 20> CodabarPatterns = {
    "0000011", "0000110", "0001001", "1100000", "0010010", "1000010", "0100001", "0100100", "0110000", "1001000",
    "0001100", "0011000", "1000101", "1010001", "1010100", "0010101", "0011010", "0101001", "0001011", "0001110"};

// Characters outside the symbology's set are left out.
QString EncodeCodabar(const QString& text)
{
    QString out;
    for (QChar c : text)
        for (int i = 0; i < 20; ++i)
            if (c == QLatin1Char(CodabarChars[i]))
                out += FlagsToModules(CodabarPatterns[static_cast<size_t>(i)]) + QLatin1Char('0');
    return out;
}

// ---- EAN and UPC -------------------------------------------------------------------------------------------------

// Left-hand odd parity (A) widths, space first; the right-hand set has the same widths, bar first, and the even
// parity set (B) the reversed widths, space first.
const std::array<const char*, 10> EanWidths = {
    "3211", "2221", "2122", "1411", "1132", "1231", "1114", "1312", "1213", "3112"};

// Even parity reverses the widths but still lays them out space first. Digit 0 has "3211", which
// reversed is "1123", giving Space(1), Bar(1), Space(2), Bar(3).
QString EanLeft(int digit, bool even)
{
    QString w = QString::fromLatin1(EanWidths[static_cast<size_t>(digit)]);
    if (even)
        std::reverse(w.begin(), w.end());
    QString out;
    for (int i = 0; i < 4; ++i)
        out += i % 2 == 0 ? Space(w[i].unicode() - u'0') : Bar(w[i].unicode() - u'0');
    return out;
}

QString EanRight(int digit) { return WidthsToModules(EanWidths[static_cast<size_t>(digit)]); }

// Parity of the six left digits of EAN-13 by its first digit, "1" even.
const std::array<const char*, 10> Ean13Parity = {
    "000000", "001011", "001101", "001110", "010011", "011001", "011100", "010101", "010110", "011010"};

// Parity of the six UPC-E digits of number system 0 by the check digit, "1" even.
const std::array<const char*, 10> UpcEParity = {
    "111000", "110100", "110010", "110001", "101100", "100110", "100011", "101010", "101001", "100101"};

// Parity of the 5-digit add-on by its check value, "1" even.
const std::array<const char*, 10> Supp5Parity = {
    "11000", "10100", "10010", "10001", "01100", "00110", "00011", "01010", "01001", "00101"};

// Weights 3 and 1 from the right, 10 minus the sum modulo 10.
int EanCheck(const QString& digits)
{
    // "12": 2 × 3 + 1 × 1 = 7, so the check digit is 3. The weights start from the right, so the
    // same routine serves 7-, 11- and 12-digit inputs.
    int sum = 0;
    bool three = true;
    for (qsizetype i = digits.size() - 1; i >= 0; --i, three = !three)
        sum += DigitAt(digits, i) * (three ? 3 : 1);
    return (10 - sum % 10) % 10;
}

// Pads to L digits and appends the check digit, or, without the check sum, pads to L + 1 digits. A text of
// L + 1 digits that ends in its correct check digit is taken as it is.
QString PrepareEan(const QString& text, int L, bool useCheckSum, const char* name)
{
    // EAN-8 (L = 7) "1234" is padded to "0001234". The weighted sum 4×3 + 3 + 2×3 + 1 = 22 gives
    // check 8, so the result is "00012348". Eight digits with a wrong check digit exceed L and are
    // rejected.
    if (useCheckSum) {
        if (text.size() == L + 1 && EanCheck(text.left(L)) == DigitAt(text, L))
            return text;
        if (text.size() > L)
            RaiseLength(name, L, text);
        const QString padded = text.rightJustified(L, QLatin1Char('0'));
        return padded + QChar(u'0' + EanCheck(padded));
    }
    // Without the check sum no digit is computed: the text is only checked for length and padded,
    // and its last digit is encoded as given.
    if (text.size() > L + 1)
        RaiseLength(name, L + 1, text);
    return text.rightJustified(L + 1, QLatin1Char('0'));
}

QString EncodeEan(const QString& digits, const char* parity, qsizetype leftFrom)
{
    // Half the encoded digits go left of the centre guard. EAN-13 has leftFrom 1, so its 12
    // remaining digits split 6 and 6. EAN-8 and UPC-A start at 0 with 8 or 12 digits. A null
    // parity makes every left digit odd.
    const qsizetype half = (digits.size() - leftFrom) / 2;
    QString out = QStringLiteral("505");
    for (qsizetype i = 0; i < half; ++i)
        out += EanLeft(DigitAt(digits, leftFrom + i), parity && parity[i] == '1');
    // The centre guard sits between the halves: a narrow space, bar, space, bar, space.
    out += QStringLiteral("05050");
    for (qsizetype i = leftFrom + half; i < digits.size(); ++i)
        out += EanRight(DigitAt(digits, i));
    return out + QStringLiteral("505");
}

// The UPC-A number that a UPC-E text stands for (number system, five manufacturer and five product digits).
QString UpcEToUpcA(QChar system, const QString& d)
{
    const QString zeros4 = QStringLiteral("0000");
    QString body;
    switch (d[5].unicode()) {
    case u'0': case u'1': case u'2': body = d.left(2) + d[5] + zeros4 + d.mid(2, 3); break;
    case u'3': body = d.left(3) + zeros4 + QLatin1Char('0') + d.mid(3, 2); break;
    case u'4': body = d.left(4) + zeros4 + QLatin1Char('0') + d[4]; break;
    default: body = d.left(5) + zeros4 + d[5]; break;
    }
    return system + body;
}

TBarcodeEncoding EncodeUpcE(const QString& text, bool systemOne)
{
    const QChar system = systemOne ? QLatin1Char('1') : QLatin1Char('0');
    QString digits = text;
    // A six-digit text gets its check digit from the 11-digit UPC-A expansion, because that is the
    // number the digit checks. Shorter texts are only zero-padded to seven digits, with no check
    // computed.
    if (digits.size() == 6)
        digits += QChar(u'0' + EanCheck(UpcEToUpcA(system, digits)));
    if (digits.size() > 7)
        RaiseLength(systemOne ? "UPC_E1" : "UPC_E0", 7, text);
    digits = digits.rightJustified(7, QLatin1Char('0'));
    // The check digit itself is not drawn as bars: it only picks the parity pattern of the six
    // digits, and number system 1 inverts every parity flag.
    const char* parity = UpcEParity[static_cast<size_t>(DigitAt(digits, 6))];
    QString out = QStringLiteral("505");
    for (int i = 0; i < 6; ++i)
        out += EanLeft(DigitAt(digits, i), (parity[i] == '1') != systemOne);
    // The returned text carries the number system in front. The end guard "050505" has six
    // modules, which IsGuardModule counts as 27 to 32.
    return {system + digits, out + QStringLiteral("050505")};
}

// The add-on starts with "506", and a narrow space and bar "05" separate the digits; every digit
// uses the left-hand set with the given parity.
QString EncodeSupplement(const QString& digits, const char* parity)
{
    QString out = QStringLiteral("506");
    for (qsizetype i = 0; i < digits.size(); ++i) {
        if (i > 0)
            out += QStringLiteral("05");
        out += EanLeft(DigitAt(digits, i), parity[i] == '1');
    }
    return out;
}

TBarcodeEncoding EncodeSupp5(const QString& text)
{
    if (text.size() > 5)
        RaiseLength("UPC_Supp5", 5, text);
    const QString d = text.rightJustified(5, QLatin1Char('0'));
    // Positions 1, 3 and 5 weigh 3 and positions 2 and 4 weigh 9. For "12345": 3 × (1 + 3 + 5) + 9
    // × (2 + 4) = 81, so the value is 1. It only picks the parity and is not part of the returned
    // text.
    const int check = (3 * (DigitAt(d, 0) + DigitAt(d, 2) + DigitAt(d, 4)) + 9 * (DigitAt(d, 1) + DigitAt(d, 3))) % 10;
    return {d, EncodeSupplement(d, Supp5Parity[static_cast<size_t>(check)])};
}

TBarcodeEncoding EncodeSupp2(const QString& text)
{
    if (text.size() > 2)
        RaiseLength("UPC_Supp2", 2, text);
    const QString d = text.rightJustified(2, QLatin1Char('0'));
    static const std::array<const char*, 4> Parity = {"00", "01", "10", "11"};
    // The two-digit value modulo 4 picks the parity: "12" gives 12 % 4 = 0, so both digits are
    // odd.
    return {d, EncodeSupplement(d, Parity[static_cast<size_t>((DigitAt(d, 0) * 10 + DigitAt(d, 1)) % 4)])};
}

// Accepts only ASCII digits; an empty text counts as numeric and passes.
bool IsDigits(const QString& s)
{
    for (QChar c : s)
        if (c < u'0' || c > u'9')
            return false;
    return true;
}

} // namespace

TBarcodeEncoding EncodeBarcode(TBarcodeType Type, const QString& BarCode, bool UseCheckSum, const QString& ClassName)
{
    QString text = BarCode;
    // Only digit-only types are trimmed; the others keep their spaces, which some symbologies
    // encode.
    if (BarcodeTypeInfo(Type).DigitsOnly) {
        text = Trim(text);
        if (!IsDigits(text))
            throw Exception(QStringLiteral("Barcode must be numeric"));
    }
    if (Type < bcCode_2_5_interleaved || Type >= bcTypeUndefined)
        throw Exception(QStringLiteral("%1: wrong BarcodeType").arg(ClassName));
    switch (Type) {
    case bcCode_2_5_interleaved:
        // Digits go in pairs: an odd count gets a leading zero rather than losing its last digit.
        if (text.size() % 2 != 0)
            text.prepend(QLatin1Char('0'));
        return {text, EncodeInterleaved(text)};
    case bcCode_2_5_industrial: return {text, EncodeIndustrial(text)};
    case bcCode_2_5_matrix: return {text, EncodeMatrix(text)};
    case bcCode39: return {text, EncodeCode39(text, UseCheckSum)};
    case bcCode39Extended: return {text, EncodeCode39(Code39Extended(text), UseCheckSum)};
    case bcCode128A: case bcCode128B: case bcCode128C:
    case bcCodeEAN128A: case bcCodeEAN128B: case bcCodeEAN128C:
        // For all types above the returned text is the input after trimming or padding. The EAN
        // and UPC cases below return the normalized digits with the check digit instead.
        return {text, EncodeCode128(Type, text, ClassName)};
    case bcCode93: return {text, EncodeCode93(Code93Values(text, ClassName))};
    case bcCode93Extended: return {text, EncodeCode93(Code93ExtendedValues(text))};
    case bcCodeMSI: return {text, EncodeMSI(text, UseCheckSum)};
    case bcCodePostNet: return {text, EncodePostNet(text, UseCheckSum)};
    case bcCodeCodabar: return {text, EncodeCodabar(text)};
    case bcCodeEAN8: {
        const QString d = PrepareEan(text, 7, UseCheckSum, "EAN8");
        return {d, EncodeEan(d, nullptr, 0)};
    }
    case bcCodeEAN13: {
        const QString d = PrepareEan(text, 12, UseCheckSum, "EAN13");
        // The first EAN-13 digit is not encoded as bars; it only selects the parity of the six
        // left digits, so EncodeEan starts at index 1.
        return {d, EncodeEan(d, Ean13Parity[static_cast<size_t>(DigitAt(d, 0))], 1)};
    }
    case bcCodeUPC_A: {
        const QString d = PrepareEan(text, 11, UseCheckSum, "UPC_A");
        return {d, EncodeEan(d, nullptr, 0)};
    }
    case bcCodeUPC_E0: return EncodeUpcE(text, false);
    case bcCodeUPC_E1: return EncodeUpcE(text, true);
    case bcCodeUPC_Supp2: return EncodeSupp2(text);
    case bcCodeUPC_Supp5: return EncodeSupp5(text);
    default: break;
    }
    // Reached only by a type inside the range that no case handles.
    throw Exception(QStringLiteral("%1: wrong BarcodeType").arg(ClassName));
}

// ---- the component -------------------------------------------------------------------------------------------------

namespace {

// The largest module width the component takes; the width setter stops there too.
constexpr int MaxModul = 49;
// Automatic text sizing stops here whatever the symbol's width.
constexpr int MaxAutoFontSize = 500;

// Round as the run-time does: halves to the even neighbour (the default rounding mode).
int RoundEven(double x) { return static_cast<int>(std::nearbyint(x)); }

// Both bounds are inclusive.
bool InRange(int i, int from, int to) { return i >= from && i <= to; }

} // namespace

TBarcode1D::TBarcode1D(TComponent* AOwner) : TComponent(AOwner), FShowTextFont(std::make_unique<TFont>())
{
    FShowTextFont->SetName(QStringLiteral("Arial"));
    FShowTextFont->SetSize(8);
}

TBarcode1D::~TBarcode1D() = default;

// Only another TBarcode1D takes this field-by-field copy; any other source falls to the base
// class.
void TBarcode1D::Assign(const TPersistent* Source)
{
    const auto* Other = dynamic_cast<const TBarcode1D*>(Source);
    if (!Other) {
        TComponent::Assign(Source);
        return;
    }
    FHeight = Other->FHeight;
    FBarCode = Other->FBarCode;
    FTop = Other->FTop;
    FLeft = Other->FLeft;
    FModul = Other->FModul;
    FRatio = Other->FRatio;
    FBarCodeType = Other->FBarCodeType;
    FShowText = Other->FShowText;
    FShowTextPosition = Other->FShowTextPosition;
    FColor = Other->FColor;
    FColorBar = Other->FColorBar;
}

// A value outside 1 to MaxModul is ignored, and the old module width stays.
void TBarcode1D::SetModul(int Value)
{
    if (Value >= 1 && Value <= MaxModul)
        FModul = Value;
}

// Picks the largest module width whose total width stays below Value, or 1 when none does, or
// MaxModul when even that is narrower. With widths 100, 200 and 300, Value 250 stops at 3 and
// steps back to 2, and Value 200 gives 1.
void TBarcode1D::SetWidth(int Value)
{
    int m = 1;
    while (WidthAt(m) < Value && m < MaxModul)
        ++m;
    if (WidthAt(m) >= Value && m >= 2)
        --m;
    FModul = m;
}

// Encodes anew on every call and throws on bad text, so WidthAt, SetWidth and DrawBarcode can
// throw the same exceptions.
TBarcodeEncoding TBarcode1D::Encode() const
{
    return EncodeBarcode(FBarCodeType, FBarCode, FUseCheckSum, ClassName());
}

TBarcode1D::TModuleWidths TBarcode1D::ModuleWidths(int AModul) const
{
    // The wide-to-narrow ratio is clamped only for the listed types; the others use FRatio as set.
    double ratio = FRatio;
    const int t = FBarCodeType;
    if (t == bcCode_2_5_matrix)
        ratio = std::clamp(ratio, 2.25, 3.0);
    else if (InRange(t, bcCode_2_5_interleaved, bcCode_2_5_industrial) || InRange(t, bcCode39, bcCode39Extended) ||
             InRange(t, bcCodeCodabar, bcCodeUPC_Supp5))
        ratio = std::clamp(ratio, 2.0, 3.0);
    const int wide = RoundEven(AModul * ratio);
    // The four entries give classes 1 to 4. Module width 2 with ratio 2.5 gives 2, 5, 7 and 10,
    // since 5 × 3 / 2 truncates to 7. Rounding halves to even makes 1 × 2.5 a wide width of 2.
    return {AModul, wide, wide * 3 / 2, wide * 2};
}

int TBarcode1D::ModuleWidth(QChar Module, const TModuleWidths& Widths) const
{
    // The three ranges start at '0', '5' and 'A' and are four characters long, so any other
    // character is an encoder fault and throws.
    const char16_t m = Module.unicode();
    for (char16_t first : {u'0', u'5', u'A'})
        if (m >= first && m < first + 4)
            return Widths[static_cast<size_t>(m - first)];
    throw Exception(QStringLiteral("%1: internal Error").arg(ClassName()));
}

// The add-on supplements are left out, so they get no margins, grouped digits or long guard bars.
bool TBarcode1D::IsEanUpc() const
{
    return FBarCodeType == bcCodeEAN8 || FBarCodeType == bcCodeEAN13 || FBarCodeType == bcCodeUPC_A ||
           FBarCodeType == bcCodeUPC_E0 || FBarCodeType == bcCodeUPC_E1;
}

bool TBarcode1D::TextAtTop() const
{
    return FShowTextPosition == stpTopLeft || FShowTextPosition == stpTopRight || FShowTextPosition == stpTopCenter;
}

int TBarcode1D::WidthAt(int AModul) const
{
    const QString modules = Encode().Modules;
    const TModuleWidths widths = ModuleWidths(AModul);
    int w = 0;
    for (QChar m : modules)
        w += ModuleWidth(m, widths);
    // The UPC margin is added to the width already grown: 100 becomes 115 and then 127, since 11.5
    // rounds to the even 12.
    if (FShowText && IsEanUpc()) {
        // Room for the first digit left of the bars, and for UPC the last digit right of them.
        w += RoundEven(w * 0.15);
        if (FBarCodeType != bcCodeEAN8 && FBarCodeType != bcCodeEAN13)
            w += RoundEven(w * 0.10);
    }
    return w;
}

int TBarcode1D::PartialWidth(int Count) const
{
    // The left margin is a tenth of Width() when EAN/UPC text is shown; the widths of the first
    // Count cached modules follow it. Count beyond the string stops at its end.
    int w = FShowText && IsEanUpc() ? RoundEven(Width() * 0.10) : 0;
    for (int i = 0; i < Count && i < FModuleString.size(); ++i)
        w += ModuleWidth(FModuleString[i], Fmodules);
    return w;
}

bool TBarcode1D::IsGuardModule(int Index) const
{
    // The ranges count modules as EncodeEan lays them out: 3 for the start guard, 4 per digit and
    // 5 for the centre. For EAN-8, 3 + 4 × 4 = 19 starts the centre and 40 the end. UPC-A also
    // includes the first and last digit's modules, which are drawn long as well.
    switch (FBarCodeType) {
    case bcCodeEAN8: return InRange(Index, 0, 2) || InRange(Index, 19, 23) || InRange(Index, 40, 42);
    case bcCodeEAN13: return InRange(Index, 0, 2) || InRange(Index, 27, 31) || InRange(Index, 56, 58);
    case bcCodeUPC_A: return InRange(Index, 0, 6) || InRange(Index, 27, 31) || InRange(Index, 52, 58);
    // All six elements of the end guard, its first bar included.
    case bcCodeUPC_E0:
    case bcCodeUPC_E1: return InRange(Index, 0, 2) || InRange(Index, 27, 32);
    default: return false;
    }
}

void TBarcode1D::DrawBarcode(TCanvas* Canvas)
{
    // Everything that can fail happens before the first pixel is drawn.
    const TBarcodeEncoding enc = Encode();
    // These caches must be set before any drawing: PartialWidth, DrawText and DrawBars read
    // FModuleString and Fmodules, and the text is taken from FBCText.
    FBCText = enc.Text;
    FModuleString = enc.Modules;
    Fmodules = ModuleWidths(FModul);
    Width();

    const TCanvasState saver(Canvas);
    Canvas->SetFont(FShowTextFont.get());
    // The font is fitted before the "8" is measured, because FShowTextH1 sets how much height the
    // bars give up to the text.
    if (FAutoFontSize)
        FitFontSize(Canvas);
    FShowTextW1 = Canvas->TextWidth(QStringLiteral("8"));
    FShowTextH1 = Canvas->TextHeight(QStringLiteral("8"));
    if (FShowText)
        DrawText(Canvas);
    DrawBars(Canvas);
}

void TBarcode1D::FitFontSize(TCanvas* Canvas)
{
    // The size grows by one from 2 until the text is as wide as the symbol or reaches 500, then
    // shrinks to 65% for EAN-8 and UPC-A and 75% for the others. Stopping at 20 gives 13 for
    // EAN-8. If two digit heights exceed FHeight, the size is halved, never below 1.
    TFont* font = Canvas->Font();
    const int symbolWidth = Width();
    int size = 2;
    font->SetSize(size);
    // An empty text never grows wider: it keeps the smallest size.
    while (!FBCText.isEmpty() && Canvas->TextWidth(FBCText) < symbolWidth && size < MaxAutoFontSize)
        font->SetSize(++size);
    const bool narrow = FBarCodeType == bcCodeEAN8 || FBarCodeType == bcCodeUPC_A;
    size = static_cast<int>(size * (narrow ? 0.65 : 0.75));
    font->SetSize(std::max(size, 1));
    if (2 * Canvas->TextHeight(QStringLiteral("8")) > FHeight)
        size = size / 2;
    font->SetSize(std::max(size, 1));
    // The fitted size is copied back into the component's own font, so it stays after the canvas
    // font is restored.
    FShowTextFont->SetSize(font->Size());
}

void TBarcode1D::DrawText(TCanvas* Canvas)
{
    Canvas->Pen()->SetColor(Canvas->Font()->Color());
    Canvas->Brush()->SetColor(clWhite);
    // Text at the bottom sits flush with the bottom of the symbol's FHeight.
    const int y = TextAtTop() ? FTop : FTop + FHeight - Canvas->TextHeight(FBCText);
    if (IsEanUpc()) {
        struct Group {
            int from; // 1-based first character, 0 for the first character in the left margin
            int count;
            int at;
        };
        std::vector<Group> groups;
        switch (FBarCodeType) {
        case bcCodeEAN8: groups = {{1, 4, 3}, {5, 4, 23}}; break;
        // Each group is printed one pixel to the right of the module given by at. For EAN-13 the
        // first digit goes into the left margin, and the two groups start after the start guard
        // (module 3) and after the centre guard (module 31).
        case bcCodeEAN13: groups = {{0, 1, 0}, {2, 6, 3}, {8, 6, 31}}; break;
        case bcCodeUPC_A: groups = {{0, 1, 0}, {2, 5, 7}, {7, 5, 32}, {12, 1, 59}}; break;
        default: groups = {{0, 1, 0}, {2, 6, 4}, {8, 1, 34}}; break;
        }
        for (const Group& g : groups) {
            if (g.from == 0)
                Canvas->TextOut(FLeft + 1, y, FBCText.left(1));
            else
                Canvas->TextOut(FLeft + PartialWidth(g.at) + 1, y, FBCText.mid(g.from - 1, g.count));
        }
        return;
    }
    // free is negative when the text is wider than the symbol, so right and centre alignment then
    // move it left of FLeft.
    const int free = Width() - Canvas->TextWidth(FBCText);
    int x = FLeft;
    if (FShowTextPosition == stpTopRight || FShowTextPosition == stpBottomRight)
        x += free;
    else if (FShowTextPosition == stpTopCenter || FShowTextPosition == stpBottomCenter)
        x += free / 2;
    Canvas->TextOut(x, y, FBCText);
}

void TBarcode1D::DrawBars(TCanvas* Canvas)
{
    const bool textAtTop = FShowText && TextAtTop();
    // The bars give up one digit height to the text, whether that text is above or below them.
    const int barHeight = FHeight - (FShowText ? FShowTextH1 : 0);
    // Text above the symbol moves the bars below it rather than being painted over.
    const int top = FTop + (textAtTop ? FShowTextH1 : 0);
    // When the text is below, EAN/UPC guard modules reach half a digit height down into the text
    // band, between the digit groups.
    const int guardExtra = FShowText && !textAtTop && IsEanUpc() ? FShowTextH1 / 2 : 0;
    // The bars start after the same left margin that PartialWidth gives the text, so the digits
    // line up with their modules.
    int x = FLeft + PartialWidth(0);
    Canvas->Pen()->SetWidth(1);
    for (int i = 0; i < FModuleString.size(); ++i) {
        const QChar m = FModuleString[i];
        const int w = ModuleWidth(m, Fmodules);
        // Every character from '5' on, half-height 'A' to 'D' included, uses the bar colour;
        // spaces are filled with FColor.
        const TColor color = m >= u'5' ? FColorBar : FColor;
        Canvas->Pen()->SetColor(color);
        Canvas->Brush()->SetColor(color);
        // Half-height bars start halfway down but end at the same bottom line as the full bars.
        const int y1 = m >= u'A' ? top + barHeight / 2 : top;
        const int y2 = top + barHeight + (IsGuardModule(i) ? guardExtra : 0);
        Canvas->FillRect(Rect(x, y1, x + w, y2));
        x += w;
    }
}
