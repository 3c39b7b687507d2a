/*
 * Spells an amount of money in English or Czech words. Convert checks and rounds the amount,
 * splits the whole units into groups of three digits from trillions down, and calls the language's
 * virtual hooks for hundreds, tens, scale words, currency and hundredths. Every hook appends
 * through AddText, which joins the non-empty words with Separator. The two language classes differ
 * in their word tables, and Czech also picks gender and plural forms from exp and the count.
 * NumToTextLang picks the class, copies the settings in and returns Text after one Convert.
 */
#include "report/NumToText.h"

#include "platform/rtl/SysUtils.h"

#include <array>
#include <cmath>
#include <memory>

namespace {

// Above this many hundredths a double no longer holds every cent exactly.
constexpr double ExactCentsLimit = 9007199254740992.0; // 2^53
// Amounts of 10^15 or more are refused, because the group loop in Convert spells at most five
// groups of three digits.
constexpr std::int64_t OutOfRange = 1000000000000000;  // 10^15

// Halves go to the even neighbour: 2.5 gives 2, 3.5 gives 4 and 2.51 gives 3.
double RoundHalfEven(double x)
{
    const double r = std::floor(x);
    const double diff = x - r;
    if (diff > 0.5 || (diff == 0.5 && std::fmod(r, 2.0) != 0.0))
        return r + 1.0;
    return r;
}

[[noreturn]] void RaiseOutOfRange()
{
    throw Exception(QStringLiteral("Number out of range"));
}

// Returns 1000^exp; with exp at most 5 the result is at most 10^15 and fits in int64.
std::int64_t Power1000(int exp)
{
    std::int64_t p = 1;
    for (int i = 0; i < exp; ++i)
        p *= 1000;
    return p;
}

} // namespace

// Empty words are dropped, so a digit that spells as nothing leaves no doubled separator.
void TNumToTextUniv::AddText(const QString& v)
{
    if (v.isEmpty())
        return;
    if (!Text.isEmpty())
        Text += Separator;
    Text += v;
}

bool TNumToTextUniv::BuiltInCurrency() const
{
    return LongCurrency() || SameText(Currency, QStringLiteral("short"));
}

bool TNumToTextUniv::LongCurrency() const
{
    return SameText(Currency, QStringLiteral("long"));
}

void TNumToTextUniv::Convert()
{
    // Text is cleared first, so the same converter can be run again with another Value.
    Text.clear();
    if (!std::isfinite(Value))
        RaiseOutOfRange();
    const double amount = std::fabs(Value);
    if (amount >= static_cast<double>(OutOfRange))
        RaiseOutOfRange();

    // Units and hundredths are rounded together, so 0.995 becomes one unit and not zero units and 100 hundredths.
    // Where the hundredths are beyond a double's precision the amount is rounded to whole units instead.
    std::int64_t cents = 0;
    const double hundredths = amount * 100.0;
    if (hundredths < ExactCentsLimit) {
        // Example: 1234.5 is 123450 hundredths, which gives FUnits 1234 and cents 50.
        const auto total = static_cast<std::int64_t>(RoundHalfEven(hundredths));
        FUnits = total / 100;
        cents = total % 100;
    } else {
        FUnits = static_cast<std::int64_t>(RoundHalfEven(amount));
    }
    // Rounding can carry an amount just below 10^15 up to it, so the limit is checked again on the
    // rounded units.
    if (FUnits >= OutOfRange)
        RaiseOutOfRange();

    // An amount that rounds to zero carries no sign.
    if (Value < 0 && (FUnits != 0 || cents != 0))
        AddNegative();

    if (FUnits == 0) {
        AddText(ZeroWord());
    } else {
        for (int exp = 5; exp >= 1; --exp) {
            // G is the group at place exp. For FUnits 1234567, exp 3 gives (1234567 % 10^9) / 10^6
            // = 1, exp 2 gives 234 and exp 1 gives 567.
            const int G = static_cast<int>((FUnits % Power1000(exp)) / Power1000(exp - 1));
            if (G <= 0)
                continue;
            // Hundreds come first, then the last two digits. AddTens with 0 adds nothing, so 200
            // gives only the hundreds words, and AddExp gets the whole group to choose its plural.
            if (G >= 100)
                AddHundreds(G / 100, exp);
            AddTens(G % 100, exp);
            AddExp(G, exp);
        }
    }
    // The currency word follows even for zero units. The hundredths come after it, and only when
    // they are not zero.
    AddCurrency();
    if (cents != 0) {
        // Hundredths are spelled with exp 0, the same place a units digit gets after a tens word.
        AddTens(static_cast<int>(cents), 0);
        AddSubCurrency();
    }
}

void TNumToTextUniv::SpellTens(int num, int exp, const TTensWords& Tens)
{
    // Below 20 the whole number goes to AddDigit with the group's exp, which Czech uses for
    // gender. After a tens word the units digit gets exp 0, so 45 gives Tens[4] and then
    // AddDigit(5, 0).
    if (num < 20) {
        AddDigit(num, exp);
        return;
    }
    AddText(QString::fromUtf8(Tens[static_cast<size_t>(num / 10)]));
    AddDigit(num % 10, 0);
}

// English

void TNumToTextEN::AddCurrency()
{
    // The singular is chosen only when the last two digits of the whole units are 01. Any other
    // Currency text is used as given, with no plural form.
    if (BuiltInCurrency())
        AddText(Units() % 100 == 1 ? QStringLiteral("Dollar") : QStringLiteral("Dollars"));
    else
        AddText(Currency);
}

void TNumToTextEN::AddSubCurrency()
{
    AddText(SubCurrency.isEmpty() ? QStringLiteral("Cents") : SubCurrency);
}

void TNumToTextEN::AddNegative()
{
    AddText(QStringLiteral("minus"));
}

// exp is ignored because English numerals have one form; 0 maps to an empty word, which AddText
// would drop anyway.
void TNumToTextEN::AddDigit(int num, int)
{
    static const std::array<const char*, 20> Words = {
        "",        "One",     "Two",       "Three",    "Four",     "Five",    "Six",
        "Seven",   "Eight",   "Nine",      "Ten",      "Eleven",   "Twelve",  "Thirteen",
        "Fourteen", "Fifteen", "Sixteen",  "Seventeen", "Eighteen", "Nineteen"};
    if (num > 0 && num < 20)
        AddText(QString::fromLatin1(Words[static_cast<size_t>(num)]));
}

void TNumToTextEN::AddTens(int num, int exp)
{
    static const TTensWords Tens = {
        "", "", "Twenty", "Thirty", "Forty", "Fifty", "Sixty", "Seventy", "Eighty", "Ninety"};
    SpellTens(num, exp, Tens);
}

void TNumToTextEN::AddHundreds(int num, int)
{
    AddDigit(num, 1);
    AddText(QStringLiteral("Hundred"));
}

// exp 1 and exp 0 add no scale word, and the group value is not needed in English.
void TNumToTextEN::AddExp(int, int exp)
{
    switch (exp) {
    case 2: AddText(QStringLiteral("Thousand")); break;
    case 3: AddText(QStringLiteral("Million")); break;
    case 4: AddText(QStringLiteral("Billion")); break;
    case 5: AddText(QStringLiteral("Trillion ")); break;
    default: break;
    }
}

QString TNumToTextEN::ZeroWord() const
{
    return QStringLiteral("Zero");
}

// Czech

namespace {

// 1 takes the first form, 2 to 4 the second, everything else the third.
QString CzechPlural(std::int64_t n, const char* one, const char* few, const char* many)
{
    // 0 and everything from 5 up take the third form, including 11 to 14 and 21.
    if (n == 1)
        return QString::fromUtf8(one);
    if (n >= 2 && n <= 4)
        return QString::fromUtf8(few);
    return QString::fromUtf8(many);
}

} // namespace

void TNumToTextCZ::AddCurrency()
{
    if (!BuiltInCurrency()) {
        AddText(Currency);
        return;
    }
    // The forms follow Units() % 100: 102 units gives n = 2 and "koruny", while 112 gives 12 and
    // "korun".
    const std::int64_t n = Units() % 100;
    AddText(CzechPlural(n, "koruna", "koruny", "korun"));
    // The long currency adds the adjective in the same number form as the noun.
    if (LongCurrency())
        AddText(CzechPlural(n, "česká", "české", "českých"));
}

void TNumToTextCZ::AddSubCurrency()
{
    AddText(SubCurrency.isEmpty() ? QStringLiteral("haléřů") : SubCurrency);
}

void TNumToTextCZ::AddNegative()
{
    AddText(QStringLiteral("mínus"));
}

void TNumToTextCZ::AddDigit(int num, int exp)
{
    static const std::array<const char*, 20> Words = {
        "", "", "", "tři", "čtyři", "pět", "šest", "sedm", "osm", "devět", "deset",
        "jedenáct", "dvanáct", "třináct", "čtrnáct", "patnáct", "šestnáct", "sedmnáct", "osmnáct", "devatenáct"};
    // 1 and 2 change with the group's place. 1 is "jeden" for exp 2, 3 and 5 and "jedna"
    // otherwise; 2 is "dvě" for exp 1 and 4 and "dva" otherwise. Entries 0 to 2 of Words are never
    // looked up.
    if (num == 1)
        AddText(exp == 2 || exp == 3 || exp == 5 ? QStringLiteral("jeden") : QStringLiteral("jedna"));
    else if (num == 2)
        AddText(exp == 1 || exp == 4 ? QStringLiteral("dvě") : QStringLiteral("dva"));
    else if (num > 2 && num < 20)
        AddText(QString::fromUtf8(Words[static_cast<size_t>(num)]));
}

void TNumToTextCZ::AddTens(int num, int exp)
{
    static const TTensWords Tens = {
        "", "", "dvacet", "třicet", "čtyřicet", "padesát", "šedesát", "sedmdesát", "osmdesát", "devadesát"};
    SpellTens(num, exp, Tens);
}

void TNumToTextCZ::AddHundreds(int num, int)
{
    // One hundred is the bare "sto". Other counts are spelled with exp 1, which makes 2 "dvě", as
    // in "dvě stě".
    if (num > 1)
        AddDigit(num, 1);
    if (num == 1)
        AddText(QStringLiteral("sto"));
    else if (num == 2)
        AddText(QStringLiteral("stě"));
    else if (num <= 4)
        AddText(QStringLiteral("sta"));
    else
        AddText(QStringLiteral("set"));
}

void TNumToTextCZ::AddExp(int num, int exp)
{
    switch (exp) {
    // Thousands take "tisíce" for a group of 2 to 4 and "tisíc" for anything else. The other
    // scales apply CzechPlural to the whole group, so 22 million takes "miliónů".
    case 2: AddText(num >= 2 && num <= 4 ? QStringLiteral("tisíce") : QStringLiteral("tisíc")); break;
    case 3: AddText(CzechPlural(num, "milión", "milióny", "miliónů")); break;
    case 4: AddText(CzechPlural(num, "miliarda", "miliardy", "miliard")); break;
    case 5: AddText(CzechPlural(num, "bilión", "bilióny", "biliónů")); break;
    default: break;
    }
}

QString TNumToTextCZ::ZeroWord() const
{
    return QStringLiteral("nula");
}

QString NumToTextLang(const QString& Lang, const QString& Separator, const QString& Currency,
                      const QString& SubCurrency, double Value)
{
    // Any language other than CZ, compared without case, gets the English converter.
    std::unique_ptr<TNumToTextUniv> conv;
    if (SameText(Lang, QStringLiteral("CZ")))
        conv = std::make_unique<TNumToTextCZ>();
    else
        conv = std::make_unique<TNumToTextEN>();
    conv->Separator = Separator;
    conv->Currency = Currency;
    conv->SubCurrency = SubCurrency;
    conv->Value = Value;
    conv->Convert();
    return conv->Text;
}

QString NumToTextEN(const QString& Separator, const QString& Currency, const QString& SubCurrency, double Value)
{
    return NumToTextLang(QStringLiteral("EN"), Separator, Currency, SubCurrency, Value);
}

QString NumToTextCZ(const QString& Separator, const QString& Currency, const QString& SubCurrency, double Value)
{
    return NumToTextLang(QStringLiteral("CZ"), Separator, Currency, SubCurrency, Value);
}
