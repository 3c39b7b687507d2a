// Number <-> text conversions and the format settings they read.
#include "platform/rtl/ConvertHelpers.h"
#include "platform/rtl/FloatDecimal.h"
#include "platform/rtl/SysUtils.h"

#include <QLocale>
#include <charconv>
#include <cmath>
#include <limits>

// The overloads below that take no TFormatSettings read this value; Create returns a separate
// value and leaves this one untouched.
TFormatSettings FormatSettings;

namespace {

// Turns a Qt date/time pattern into the run-time's letters (m = month after a d or y, n = minutes, h = hours).
QString FromQtPattern(const QString& Pattern)
{
    QString Result;
    for (qsizetype I = 0; I < Pattern.size(); ++I) {
        const QChar C = Pattern[I];
        // A quoted Qt literal is copied inside double quotes, and an unclosed quote runs to the
        // end. For example, "dd 'de' MMMM" becomes dd "de" mmmm.
        if (C == u'\'') {
            const qsizetype End = Pattern.indexOf(u'\'', I + 1);
            const qsizetype Stop = End < 0 ? Pattern.size() : End;
            Result += u'"' + Pattern.mid(I + 1, Stop - I - 1) + u'"';
            I = Stop;
        } else if (C == u'M') {
            Result += u'm';
        } else if (C == u'm') {
            Result += u'n';
        } else if (C == u'H') {
            Result += u'h';
        } else if (C == u'a' || C == u'A') {
            Result += QStringLiteral("ampm");
            if (I + 1 < Pattern.size() && (Pattern[I + 1] == u'p' || Pattern[I + 1] == u'P'))
                ++I;
        } else if (C == u't') {
            // Time zone: the run-time has no such letter.
        } else {
            Result += C;
        }
    }
    // The dropped time-zone letter can leave a trailing blank: "HH:mm:ss t" gives "hh:nn:ss "
    // before trimming and "hh:nn:ss" after.
    return Result.trimmed();
}

// Returns the first character that is neither a field letter, a blank nor a quote. With "dMy",
// "dd.MM.yyyy" gives '.'; a pattern with no such character gives Default.
QChar FirstSeparator(const QString& Pattern, const QString& Letters, QChar Default)
{
    for (QChar C : Pattern) {
        if (!Letters.contains(C) && C != u' ' && C != u'\'')
            return C;
    }
    return Default;
}

// Returns -1 for anything that is not a digit of Base; only bases 10 and 16 are handled.
int DigitValue(QChar C, int Base)
{
    const char16_t U = C.unicode();
    if (U >= u'0' && U <= u'9')
        return U - u'0';
    if (Base == 16 && U >= u'a' && U <= u'f')
        return U - u'a' + 10;
    if (Base == 16 && U >= u'A' && U <= u'F')
        return U - u'A' + 10;
    return -1;
}

} // namespace

TFormatSettings TFormatSettings::Create(const QLocale& L)
{
    TFormatSettings S;
    // Only the first character of the locale's separator is kept; an empty one falls back to '.'
    // or ','.
    S.DecimalSeparator = L.decimalPoint().isEmpty() ? QChar(u'.') : L.decimalPoint()[0];
    S.ThousandSeparator = L.groupSeparator().isEmpty() ? QChar(u',') : L.groupSeparator()[0];
    const QString ShortDate = L.dateFormat(QLocale::ShortFormat);
    S.ShortDateFormat = FromQtPattern(ShortDate);
    S.LongDateFormat = FromQtPattern(L.dateFormat(QLocale::LongFormat));
    // Both separators come from the untranslated Qt patterns: the date separator from the short
    // date format, the time separator from the long time format.
    S.DateSeparator = FirstSeparator(ShortDate, QStringLiteral("dMy"), u'/');
    const QString LongTime = L.timeFormat(QLocale::LongFormat);
    S.TimeSeparator = FirstSeparator(LongTime, QStringLiteral("hHms"), u':');
    S.ShortTimeFormat = FromQtPattern(L.timeFormat(QLocale::ShortFormat));
    S.LongTimeFormat = FromQtPattern(LongTime);
    S.TimeAMString = L.amText();
    S.TimePMString = L.pmText();
    for (int M = 1; M <= 12; ++M) {
        // Month names use the standalone form.
        S.ShortMonthNames[M - 1] = L.standaloneMonthName(M, QLocale::ShortFormat);
        S.LongMonthNames[M - 1] = L.standaloneMonthName(M, QLocale::LongFormat);
    }
    for (int D = 0; D < 7; ++D) {
        // Index 0 of the day arrays is Sunday (Qt's 7), and 1..6 are Monday..Saturday.
        const int QtDay = D == 0 ? 7 : D; // Qt counts Monday 1 .. Sunday 7
        S.ShortDayNames[D] = L.dayName(QtDay, QLocale::ShortFormat);
        S.LongDayNames[D] = L.dayName(QtDay, QLocale::LongFormat);
    }
    return S;
}

// ---- Integers ------------------------------------------------------------------------------------------------

QString IntToStr(int64_t Value)
{
    return QString::number(Value);
}

bool TryStrToInt64(const QString& S, int64_t& Value)
{
    // Leading blanks, a sign, then decimal digits or "$"/"0x"/"x" and hexadecimal digits; nothing after them.
    qsizetype I = 0;
    // Only spaces are skipped, and only in front; a trailing blank makes the parse fail.
    while (I < S.size() && S[I] == u' ')
        ++I;
    bool Negative = false;
    if (I < S.size() && (S[I] == u'-' || S[I] == u'+'))
        Negative = S[I++] == u'-';
    int Base = 10;
    // A prefix may follow a sign, so "-$FF" parses as -255.
    if (I < S.size() && S[I] == u'$') {
        Base = 16;
        ++I;
    } else if (I + 1 < S.size() && S[I] == u'0' && (S[I + 1] == u'x' || S[I + 1] == u'X')) {
        Base = 16;
        I += 2;
    } else if (I < S.size() && (S[I] == u'x' || S[I] == u'X')) {
        Base = 16;
        ++I;
    }
    // An empty string, a lone sign or a bare prefix has no digits and fails.
    if (I >= S.size())
        return false;
    uint64_t Magnitude = 0;
    // A negative decimal may reach 2^63, so the minimum int64 parses. Hex may use all 64 bits,
    // which wrap on the cast: "$FFFFFFFFFFFFFFFF" gives -1.
    const uint64_t Limit = Base == 16 ? std::numeric_limits<uint64_t>::max()
                                      : uint64_t(std::numeric_limits<int64_t>::max()) + (Negative ? 1 : 0);
    for (; I < S.size(); ++I) {
        const int Digit = DigitValue(S[I], Base);
        // The overflow test comes before the multiply. For a positive decimal, Limit is
        // 9223372036854775807: adding the last digit 8 needs Magnitude at most (Limit-8)/10 =
        // 922337203685477579, but it is ...580, so the parse fails. With a minus sign the limit is
        // ...808 and the same input succeeds.
        if (Digit < 0 || Magnitude > (Limit - Digit) / Base)
            return false;
        Magnitude = Magnitude * Base + Digit;
    }
    // Negating in unsigned arithmetic before the cast turns 2^63 into the minimum int64 without
    // signed overflow.
    Value = Negative ? int64_t(0 - Magnitude) : int64_t(Magnitude);
    return true;
}

bool TryStrToInt(const QString& S, int& Value)
{
    int64_t Wide = 0;
    if (!TryStrToInt64(S, Wide))
        return false;
    // TryStrToInt64 has already accepted S, so a '$' or 'x' anywhere in it can only be the hex
    // prefix.
    const bool IsHex = S.contains(u'$') || S.contains(u'x', Qt::CaseInsensitive);
    if (IsHex && Wide >= 0 && Wide <= int64_t(std::numeric_limits<uint32_t>::max())) {
        // Hex up to 32 bits wraps into the negative range. A negative hex such as "-$1" skips this
        // branch and goes through the range check below as -1.
        Value = static_cast<int>(static_cast<uint32_t>(Wide)); // "$FFFFFFFF" is -1, as for a 32-bit register
        return true;
    }
    if (Wide < std::numeric_limits<int>::min() || Wide > std::numeric_limits<int>::max())
        return false;
    Value = static_cast<int>(Wide);
    return true;
}

int StrToInt(const QString& S)
{
    return ConvertOrRaise<int>(S, [](const QString& T, int& V) { return TryStrToInt(T, V); },
                               "\"%1\" is not a valid integer value");
}

int StrToIntDef(const QString& S, int Default)
{
    return ConvertOrDefault(S, [](const QString& T, int& V) { return TryStrToInt(T, V); }, Default);
}

int64_t StrToInt64(const QString& S)
{
    return ConvertOrRaise<int64_t>(S, TryStrToInt64, "\"%1\" is not a valid integer value");
}

// ---- Floating point ------------------------------------------------------------------------------------------

QString FloatToStr(double Value, const TFormatSettings& Settings)
{
    if (std::isnan(Value))
        return QStringLiteral("NAN");
    if (std::isinf(Value))
        return Value < 0 ? QStringLiteral("-INF") : QStringLiteral("INF");
    // In the layout below, Rec holds Count significant digits with the decimal point after
    // Exponent of them; a Count of 0 stands for zero.
    const TDecimalDigits Rec = RoundExpansion(ExpandFloat(Value), 15, 9999);
    if (Rec.Count == 0)
        return QStringLiteral("0");
    // Written into one buffer: a sign, at most 15 digits with a point and 3 leading zeros, or an exponent.
    char16_t Out[40];
    int N = 0;
    const auto Digits = [&](int From, int To) {
        for (int I = From; I < To; ++I)
            Out[N++] = char16_t(I < Rec.Count ? Rec.Digits[I] : '0');
    };
    if (Value < 0)
        Out[N++] = u'-';
    // Scientific form is used outside Exponent -3..15. For example, 0.00012 (Exponent -3) prints
    // as 0.00012, while 0.000012 (Exponent -4) prints as 1.2E-5.
    if (Rec.Exponent > 15 || Rec.Exponent < -3) {
        Digits(0, 1);
        if (Rec.Count > 1) {
            Out[N++] = Settings.DecimalSeparator.unicode();
            Digits(1, Rec.Count);
        }
        Out[N++] = u'E';
        char Exponent[8];
        // The printed exponent is one less than Rec.Exponent; a negative one gets '-', a positive
        // one no '+'.
        const auto End = std::to_chars(Exponent, Exponent + sizeof Exponent, Rec.Exponent - 1).ptr;
        for (const char* P = Exponent; P < End; ++P)
            Out[N++] = char16_t(*P);
    } else if (Rec.Exponent <= 0) {
        Out[N++] = u'0';
        Out[N++] = Settings.DecimalSeparator.unicode();
        for (int I = Rec.Exponent; I < 0; ++I)
            Out[N++] = u'0';
        Digits(0, Rec.Count);
    } else {
        // Digits pads past Count with zeros, so 1200, stored as "12" with Exponent 4, prints as
        // 1200.
        Digits(0, Rec.Exponent);
        if (Rec.Count > Rec.Exponent) {
            Out[N++] = Settings.DecimalSeparator.unicode();
            Digits(Rec.Exponent, Rec.Count);
        }
    }
    return QString(reinterpret_cast<const QChar*>(Out), N);
}

QString FloatToStr(double Value)
{
    return FloatToStr(Value, FormatSettings);
}

bool TryStrToFloat(const QString& S, double& Value, const TFormatSettings& Settings)
{
    // Blanks around, a sign, digits with the decimal separator, an exponent; no thousands, no hex, no INF/NAN.
    const QString T = Trim(S);
    // An ASCII copy is built with '.' in place of the settings' separator, so that
    // std::from_chars, which ignores locales, can parse it.
    QByteArray Ascii;
    qsizetype I = 0;
    auto Digits = [&]() {
        qsizetype Count = 0;
        while (I < T.size() && T[I] >= u'0' && T[I] <= u'9') {
            Ascii += char(T[I++].unicode());
            ++Count;
        }
        return Count;
    };
    if (I < T.size() && (T[I] == u'+' || T[I] == u'-'))
        Ascii += char(T[I++].unicode());
    // The mantissa counts digits on both sides of the separator: ".5" and "5." pass, while "." and
    // "-" fail.
    qsizetype Mantissa = Digits();
    if (I < T.size() && T[I] == Settings.DecimalSeparator) {
        ++I;
        Ascii += '.';
        Mantissa += Digits();
    }
    if (Mantissa == 0)
        return false;
    // An exponent marker must be followed by at least one digit.
    if (I < T.size() && (T[I] == u'e' || T[I] == u'E')) {
        Ascii += 'e';
        ++I;
        if (I < T.size() && (T[I] == u'+' || T[I] == u'-'))
            Ascii += char(T[I++].unicode());
        if (Digits() == 0)
            return false;
    }
    // Anything left over, such as a thousands separator or a second separator, rejects the whole
    // string.
    if (I != T.size())
        return false;
    // std::from_chars does not accept a leading '+', so the '+' is skipped; a '-' is passed
    // through.
    const char* Begin = Ascii.constData() + (Ascii.startsWith('+') ? 1 : 0);
    double Result = 0;
    const auto [End, Error] = std::from_chars(Begin, Ascii.constData() + Ascii.size(), Result);
    // A parse error, an unconsumed tail or an infinite result leaves Value unchanged and returns
    // false.
    if (Error != std::errc() || End != Ascii.constData() + Ascii.size() || std::isinf(Result))
        return false;
    Value = Result;
    return true;
}

bool TryStrToFloat(const QString& S, double& Value)
{
    return TryStrToFloat(S, Value, FormatSettings);
}

double StrToFloat(const QString& S, const TFormatSettings& Settings)
{
    return ConvertOrRaise<double>(S, [&](const QString& T, double& V) { return TryStrToFloat(T, V, Settings); },
                                  "\"%1\" is not a valid floating point value");
}

double StrToFloat(const QString& S)
{
    return StrToFloat(S, FormatSettings);
}

double StrToFloatDef(const QString& S, double Default, const TFormatSettings& Settings)
{
    return ConvertOrDefault(S, [&](const QString& T, double& V) { return TryStrToFloat(T, V, Settings); }, Default);
}

double StrToFloatDef(const QString& S, double Default)
{
    return StrToFloatDef(S, Default, FormatSettings);
}
