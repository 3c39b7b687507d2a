// FormatFloat: number masks of the run-time.
#include "platform/rtl/FloatDecimal.h"
#include "platform/rtl/SysUtils.h"

#include <QVarLengthArray>
#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <string_view>
#include <vector>

namespace {

// Splits the mask into its ";" sections; quoted literals may hold ";".
QStringList Sections(const QString& Fmt)
{
    QStringList Result{QString()};
    QChar Quote;
    for (QChar C : Fmt) {
        if (!Quote.isNull()) {
            if (C == Quote)
                Quote = QChar();
        } else if (C == u'"' || C == u'\'') {
            Quote = C;
        } else if (C == u';') {
            Result << QString();
            continue;
        }
        Result.last() += C;
    }
    return Result;
}

// The most integer digits a fixed section may ask for with its "0" placeholders.
constexpr int MaxFixedInt = 20;

// What a section asks for, found by one pass over it.
struct TLayout {
    int DigitCount = 0;    // placeholders 0 and # before any exponent
    int DecimalIndex = -1; // placeholders before the decimal point
    int FirstZero = -1;    // index of the first "0" placeholder
    int LastZero = -1;     // index of the last "0" placeholder
    bool Thousands = false;
    bool Scientific = false;
    bool Plain = false;    // only placeholders and at most one point: the number and nothing else
    bool Fixed = false;    // plain but for grouping, with every decimal shown and a few digits at most asked for
    int MinInt = 0;        // integer digits the "0" placeholders ask for
    int MinFrac = 0;       // fraction digits the "0" placeholders ask for
};

TLayout Scan(const QString& Section)
{
    TLayout L;
    for (qsizetype I = 0; I < Section.size(); ++I) {
        const QChar C = Section[I];
        if (C == u'"' || C == u'\'') {
            const qsizetype End = Section.indexOf(C, I + 1);
            I = End < 0 ? Section.size() : End;
        } else if (C == u'0' || C == u'#') {
            if (C == u'0') {
                if (L.FirstZero < 0)
                    L.FirstZero = L.DigitCount;
                L.LastZero = L.DigitCount;
            }
            ++L.DigitCount;
        } else if (C == u'.') {
            if (L.DecimalIndex < 0)
                L.DecimalIndex = L.DigitCount;
        } else if (C == u',') {
            L.Thousands = true;
        } else if ((C == u'E' || C == u'e') && I + 1 < Section.size()
                   && (Section[I + 1] == u'+' || Section[I + 1] == u'-')) {
            L.Scientific = true;
            break;
        }
    }
    if (L.DecimalIndex < 0)
        L.DecimalIndex = L.DigitCount;
    const auto Only = [&Section](QStringView Characters) {
        return std::all_of(Section.begin(), Section.end(), [Characters](QChar C) { return Characters.contains(C); });
    };
    L.Plain = L.DigitCount > 0 && Section.count(u'.') <= 1 && Only(u"0#.");
    L.MinInt = L.FirstZero >= 0 && L.FirstZero < L.DecimalIndex ? L.DecimalIndex - L.FirstZero : 0;
    L.MinFrac = L.LastZero >= L.DecimalIndex ? L.LastZero - L.DecimalIndex + 1 : 0;
    L.Fixed = L.DigitCount > 0 && Section.count(u'.') <= 1 && Only(u"0#.,") && L.MinInt <= MaxFixedInt
              && L.MinFrac == L.DigitCount - L.DecimalIndex;
    return L;
}

// The integer and fraction digits a section shows for the rounded digits, with the zeros its "0" placeholders
// ask for; and the exponent a scientific section shows.
struct TParts {
    std::string Int;
    std::string Frac;
    int Exponent = 0;
};

TParts SplitDigits(const TLayout& Layout, const TDecimalDigits& Rec)
{
    TParts P;
    const std::string_view Digits(Rec.Digits, static_cast<std::size_t>(Rec.Count));
    const std::size_t MinInt = static_cast<std::size_t>(Layout.MinInt);
    const std::size_t MinFrac = static_cast<std::size_t>(Layout.MinFrac);
    if (Layout.Scientific) {
        const std::size_t IntCount = static_cast<std::size_t>(Layout.DecimalIndex);
        if (Digits.empty()) {
            P.Int.assign(MinInt, '0');
        } else {
            P.Int = Digits.substr(0, IntCount);
            P.Int.resize(std::max(P.Int.size(), IntCount), '0');
            P.Frac = Digits.substr(std::min(IntCount, Digits.size()));
            P.Exponent = Rec.Exponent - static_cast<int>(IntCount);
        }
    } else {
        if (Rec.Exponent > 0) {
            const std::size_t IntCount = static_cast<std::size_t>(Rec.Exponent);
            P.Int = Digits.substr(0, IntCount);
            P.Int.resize(IntCount, '0');
            P.Frac = Digits.substr(std::min(IntCount, Digits.size()));
        } else {
            P.Frac.assign(static_cast<std::size_t>(-Rec.Exponent), '0');
            P.Frac += Digits;
        }
        if (P.Int.size() < MinInt)
            P.Int.insert(0, MinInt - P.Int.size(), '0');
    }
    if (P.Frac.size() < MinFrac)
        P.Frac.resize(MinFrac, '0');
    return P;
}

// "00" to "99": digits are written two at a time.
constexpr auto DigitPairs = [] {
    std::array<char, 200> Pairs {};
    for (int I = 0; I < 100; ++I) {
        Pairs[2 * I] = static_cast<char>('0' + I / 10);
        Pairs[2 * I + 1] = static_cast<char>('0' + I % 10);
    }
    return Pairs;
}();

// The two digits of Pair (below 100), before P; the new start.
template <class Char>
Char* WritePair(Char* P, std::uint64_t Pair)
{
    P -= 2;
    P[0] = static_cast<Char>(DigitPairs[2 * Pair]);
    P[1] = static_cast<Char>(DigitPairs[2 * Pair + 1]);
    return P;
}

// A fixed section (see TLayout) for Scaled, the value's digits as a whole number of its last decimal: what the
// writers below give for it, written from the right so that it ends at End (which has FixedFloatRoom units before
// it); the start of the text.
template <class Char>
Char* WriteFixed(Char* End, const TLayout& Layout, std::uint64_t Scaled, bool Minus, Char DecimalSeparator,
                 Char ThousandSeparator)
{
    // Read once: writing through a character pointer could change them, as far as the compiler knows.
    const int Decimals = Layout.MinFrac;
    const int MinInt = Layout.MinInt;
    const bool Thousands = Layout.Thousands;
    Char* P = End;
    int Left = Decimals;
    for (; Left >= 2; Left -= 2) {
        P = WritePair(P, Scaled % 100);
        Scaled /= 100;
    }
    if (Left > 0) {
        *--P = static_cast<Char>('0' + Scaled % 10);
        Scaled /= 10;
    }
    if (Decimals > 0)
        *--P = DecimalSeparator;
    int Digits = 0;
    if (Thousands) {
        for (; Scaled > 0 || Digits < MinInt; ++Digits) {
            if (Digits > 0 && Digits % 3 == 0)
                *--P = ThousandSeparator;
            *--P = static_cast<Char>('0' + Scaled % 10);
            Scaled /= 10;
        }
    } else {
        for (; Scaled >= 10; Digits += 2) {
            P = WritePair(P, Scaled % 100);
            Scaled /= 100;
        }
        if (Scaled > 0) {
            *--P = static_cast<Char>('0' + Scaled);
            ++Digits;
        }
        for (; Digits < MinInt; ++Digits)
            *--P = '0';
    }
    if (Minus)
        *--P = '-';
    return P;
}

// The longest text WriteFixed writes: MaxFixedInt digits with a separator for every three, a point, the decimals
// ScaleFixed takes and a sign.
static_assert(MaxFixedInt + MaxFixedInt / 3 + 1 + 9 + 1 <= FixedFloatRoom);

void FixedNumber(QString& Result, const TLayout& Layout, std::uint64_t Scaled, bool Minus,
                 const TFormatSettings& Settings)
{
    char16_t Text[FixedFloatRoom];
    char16_t* const End = std::end(Text);
    const char16_t* const P = WriteFixed(End, Layout, Scaled, Minus, Settings.DecimalSeparator.unicode(),
                                         Settings.ThousandSeparator.unicode());
    Result.resize(End - P);
    std::copy(P, static_cast<const char16_t*>(End), reinterpret_cast<char16_t*>(Result.data()));
}

// A plain section shows its integer digits, and the point and fraction digits when there are any, as the
// general writer below would lay them out (see SplitDigits); written straight into Result, sized to fit.
void PlainNumber(QString& Result, const TLayout& Layout, const TDecimalDigits& Rec, bool Minus,
                 const TFormatSettings& Settings)
{
    const qsizetype Count = Rec.Count;
    const qsizetype Exp = Rec.Exponent;
    // Integer digits: the first Exp digits, zeros for the ones past the last; fraction digits: the rest, after
    // -Exp zeros for a value below 0.1.
    const qsizetype IntDigits = std::max<qsizetype>(Exp, 0);
    const qsizetype IntZeros = std::max<qsizetype>(Layout.MinInt - IntDigits, 0);
    const qsizetype FracLead = std::max<qsizetype>(-Exp, 0);
    const qsizetype FracDigits = std::max<qsizetype>(Count - IntDigits, 0);
    const qsizetype FracZeros = std::max<qsizetype>(Layout.MinFrac - FracLead - FracDigits, 0);
    const qsizetype Frac = FracLead + FracDigits + FracZeros;
    Result.resize((Minus ? 1 : 0) + IntZeros + IntDigits + (Frac > 0 ? 1 + Frac : 0));
    QChar* Out = Result.data();
    if (Minus)
        *Out++ = u'-';
    Out = std::fill_n(Out, IntZeros, QLatin1Char('0'));
    for (qsizetype I = 0; I < IntDigits; ++I)
        *Out++ = QLatin1Char(I < Count ? Rec.Digits[I] : '0');
    if (Frac > 0) {
        *Out++ = Settings.DecimalSeparator;
        Out = std::fill_n(Out, FracLead, QLatin1Char('0'));
        for (qsizetype I = IntDigits; I < Count; ++I)
            *Out++ = QLatin1Char(Rec.Digits[I]);
        std::fill_n(Out, FracZeros, QLatin1Char('0'));
    }
}

// Writes one section for the (already rounded) digits. Digits are kept as bytes and the text is gathered in a
// buffer that becomes one string: a value is formatted without a string for each part of it.
class TWriter {
public:
    TWriter(const QString& Section, const TLayout& Layout, TParts Parts, const TFormatSettings& Settings)
        : FSection(Section), FLayout(Layout), FSettings(Settings), FInt(std::move(Parts.Int)),
          FFrac(std::move(Parts.Frac)), FExponent(Parts.Exponent)
    {
    }

    QString Run(bool Minus)
    {
        if (Minus)
            FOut.append(u'-');
        for (qsizetype I = 0; I < FSection.size(); ++I) {
            const QChar C = FSection[I];
            if (C == u'"' || C == u'\'') {
                const qsizetype End = FSection.indexOf(C, I + 1);
                const qsizetype Stop = End < 0 ? FSection.size() : End;
                FOut.append(FSection.constData() + I + 1, Stop - I - 1);
                I = Stop;
            } else if (C == u'0' || C == u'#') {
                Placeholder();
            } else if (C == u'.') {
                if (!FPointDone)
                    Point();
            } else if (C == u',') {
                // Only switches grouping on.
            } else if ((C == u'E' || C == u'e') && I + 1 < FSection.size()
                       && (FSection[I + 1] == u'+' || FSection[I + 1] == u'-')) {
                I = Exponent(I);
            } else {
                FOut.append(C);
            }
        }
        if (!FPointDone)
            Point();
        return QString(FOut.constData(), FOut.size());
    }

private:
    void Placeholder()
    {
        if (FIndex < FLayout.DecimalIndex) {
            // Integer placeholders take the digits right-aligned; the first one takes every extra digit.
            const qsizetype Pos = static_cast<qsizetype>(FInt.size()) - (FLayout.DecimalIndex - FIndex);
            if (FIndex == 0)
                PutIntDigits(0, Pos + 1);
            else if (Pos >= 0)
                PutIntDigits(Pos, Pos + 1);
        } else {
            if (!FPointDone)
                Point();
            const std::size_t Pos = static_cast<std::size_t>(FIndex - FLayout.DecimalIndex);
            if (Pos < FFrac.size())
                FOut.append(QLatin1Char(FFrac[Pos]));
        }
        ++FIndex;
    }

    void PutIntDigits(qsizetype From, qsizetype To)
    {
        const qsizetype Size = static_cast<qsizetype>(FInt.size());
        for (qsizetype P = std::max<qsizetype>(From, 0); P < To; ++P) {
            FOut.append(QLatin1Char(FInt[static_cast<std::size_t>(P)]));
            const qsizetype Left = Size - P - 1;
            if (FLayout.Thousands && !FLayout.Scientific && Left > 0 && Left % 3 == 0)
                FOut.append(FSettings.ThousandSeparator);
        }
    }

    void Point()
    {
        FPointDone = true;
        if (FLayout.DecimalIndex == 0 && FLayout.DigitCount > 0)
            PutIntDigits(0, static_cast<qsizetype>(FInt.size())); // a mask without integer placeholders still shows the integer digits
        if (!FFrac.empty())
            FOut.append(FSettings.DecimalSeparator);
    }

    qsizetype Exponent(qsizetype I)
    {
        if (!FPointDone)
            Point();
        FOut.append(FSection[I]);
        const bool AlwaysSign = FSection[I + 1] == u'+';
        I += 2;
        int MinDigits = 0;
        while (I < FSection.size() && FSection[I] == u'0' && MinDigits < 4) {
            ++MinDigits;
            ++I;
        }
        if (FExponent < 0)
            FOut.append(u'-');
        else if (AlwaysSign)
            FOut.append(u'+');
        const QString Digits = QString::number(std::abs(FExponent)).rightJustified(MinDigits, u'0');
        FOut.append(Digits.constData(), Digits.size());
        return I - 1;
    }

    const QString& FSection;
    const TLayout& FLayout;
    const TFormatSettings& FSettings;
    std::string FInt;
    std::string FFrac;
    int FExponent = 0;
    int FIndex = 0;
    bool FPointDone = false;
    QVarLengthArray<QChar, 64> FOut;
};

// A mask taken apart.
struct TMask {
    QString Fmt;
    QStringList Parts;
    std::vector<TLayout> Layouts;
};

// Values are formatted many in a row with a few masks (a report's columns take turns): the last few masks are
// kept, the oldest giving way to a new one.
const TMask& MaskOf(const QString& Fmt)
{
    constexpr std::size_t Kept = 8;
    struct TCache {
        std::array<TMask, Kept> Masks;
        std::size_t Next = 0;
        std::size_t Last = 0;
    };
    thread_local TCache Cache;
    // The same mask comes mostly as the same string, whose text need not be compared; an equal text in another
    // string (the same format read again) is taken over, so that its next turn need not be compared either.
    TMask& Last = Cache.Masks[Cache.Last];
    if (!Last.Parts.isEmpty() && Last.Fmt.constData() == Fmt.constData() && Last.Fmt.size() == Fmt.size())
        return Last;
    if (!Last.Parts.isEmpty() && Last.Fmt == Fmt) {
        Last.Fmt = Fmt;
        return Last;
    }
    for (std::size_t I = 0; I < Kept; ++I)
        if (!Cache.Masks[I].Parts.isEmpty() && Cache.Masks[I].Fmt == Fmt) {
            Cache.Last = I;
            return Cache.Masks[I];
        }
    TMask& M = Cache.Masks[Cache.Next];
    M.Fmt = Fmt;
    M.Parts = Sections(Fmt);
    M.Layouts.clear();
    for (const QString& Part : M.Parts)
        M.Layouts.push_back(Scan(Part));
    Cache.Last = Cache.Next;
    Cache.Next = (Cache.Next + 1) % Kept;
    return M;
}

// The section a value takes: negative values the second and zero the third, when those are there and not empty.
int SectionOf(const TMask& Mask, bool Zero, bool Negative)
{
    const QStringList& Parts = Mask.Parts;
    if (Zero)
        return Parts.size() > 2 && !Parts[2].isEmpty() ? 2 : 0;
    return Negative && Parts.size() > 1 && !Parts[1].isEmpty() ? 1 : 0;
}

} // namespace

const char* FormatFloatFixed(char* End, const QString& Fmt, double Value, const TFormatSettings& Settings)
{
    if (Fmt.isEmpty() || !std::isfinite(Value))
        return nullptr;
    const bool Negative = std::signbit(Value);
    const TMask& Mask = MaskOf(Fmt);
    const int SectionIndex = SectionOf(Mask, Value == 0, Negative);
    const TLayout& Layout = Mask.Layouts[static_cast<std::size_t>(SectionIndex)];
    const char16_t Point = Settings.DecimalSeparator.unicode();
    const char16_t Thousands = Settings.ThousandSeparator.unicode();
    std::uint64_t Scaled = 0;
    if (!Layout.Fixed || (Layout.MinFrac > 0 && Point >= 0x80) || (Layout.Thousands && Thousands >= 0x80)
        || !ScaleFixed(Value, Layout.MinFrac, Scaled))
        return nullptr;
    return WriteFixed(End, Layout, Scaled, SectionIndex == 0 && Negative && Scaled > 0, static_cast<char>(Point),
                      static_cast<char>(Thousands));
}

QString FormatFloat(const QString& Fmt, double Value, const TFormatSettings& Settings)
{
    QString Result;
    FormatFloatInto(Result, Fmt, Value, Settings);
    return Result;
}

void FormatFloatInto(QString& Result, const QString& Fmt, double Value, const TFormatSettings& Settings)
{
    if (Fmt.isEmpty() || std::isnan(Value) || std::isinf(Value)) {
        Result = FloatToStr(Value, Settings);
        return;
    }
    // A finite value rounded to 15 significant digits is zero only when it is zero.
    const bool Zero = Value == 0;
    const bool Negative = std::signbit(Value);

    const TMask& Mask = MaskOf(Fmt);
    const int SectionIndex = SectionOf(Mask, Zero, Negative);
    const QString& Section = Mask.Parts[SectionIndex];
    const TLayout& Layout = Mask.Layouts[static_cast<std::size_t>(SectionIndex)];

    std::uint64_t Scaled = 0;
    if (Layout.Fixed && ScaleFixed(Value, Layout.MinFrac, Scaled)) {
        FixedNumber(Result, Layout, Scaled, SectionIndex == 0 && Negative && Scaled > 0, Settings);
        return;
    }
    TDecimalDigits Rec;
    if (Layout.Scientific) {
        Rec = RoundExpansion(ExpandFloat(Value), std::min(std::max(Layout.DigitCount, 1), 18), 999);
    } else {
        const int Decimals = Layout.DigitCount - Layout.DecimalIndex;
        if (!RoundFixed(Value, Decimals, Rec))
            Rec = RoundExpansion(ExpandFloat(Value), 15, Decimals);
        if (Rec.Exponent > 18) {
            Result = FloatToStr(Value, Settings);
            return;
        }
    }
    // A value that rounds to zero is shown without a minus sign.
    const bool Minus = SectionIndex == 0 && Negative && Rec.Count > 0;
    if (Layout.Plain)
        PlainNumber(Result, Layout, Rec, Minus, Settings);
    else
        Result = TWriter(Section, Layout, SplitDigits(Layout, Rec), Settings).Run(Minus);
}

QString FormatFloat(const QString& Fmt, double Value)
{
    return FormatFloat(Fmt, Value, FormatSettings);
}
