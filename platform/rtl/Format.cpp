// Format: the run-time's printf-like formatting.
#include "platform/rtl/FloatDecimal.h"
#include "platform/rtl/SysUtils.h"

#include <cmath>

namespace {

// Every malformed specifier and every argument of the wrong kind ends here, with the whole format
// string in the message.
[[noreturn]] void FormatError(const QString& Fmt)
{
    throw EConvertError(QStringLiteral("Format \"%1\" invalid or incompatible with argument").arg(Fmt));
}

// Integer digits of Rec (at least "0"), grouped by thousands when Thousands is set.
QString IntegerPart(const TFloatRec& Rec, bool Thousands, const TFormatSettings& Settings)
{
    // Rec is 0.Digits x 10^Exponent, so the first Exponent digits are the whole part, padded with
    // zeros past the stored ones: Digits "125" with Exponent 5 gives "12500", and with Thousands
    // "12,500", a separator going in every three digits from the right. A value below one gives
    // "0".
    QString Digits = Rec.Exponent > 0 ? Rec.Digits.left(Rec.Exponent).leftJustified(Rec.Exponent, u'0')
                                      : QStringLiteral("0");
    if (Thousands) {
        for (qsizetype I = Digits.size() - 3; I > 0; I -= 3)
            Digits.insert(I, Settings.ThousandSeparator);
    }
    return Digits;
}

// Exactly Decimals digits after the point of Rec.
QString FractionPart(const TFloatRec& Rec, int Decimals)
{
    // A negative exponent needs that many zeros first: Digits "5" with Exponent -2 is 0.005,
    // giving "005". Rec was rounded to Decimals places, so this only pads to exactly Decimals.
    QString Fraction = Rec.Exponent < 0 ? QString(-Rec.Exponent, u'0') + Rec.Digits
                                        : Rec.Digits.mid(std::max(Rec.Exponent, 0));
    return Fraction.leftJustified(Decimals, u'0', true);
}

QString SpecialText(const TFloatRec& Rec)
{
    if (Rec.IsNan)
        return QStringLiteral("NAN");
    return Rec.Negative ? QStringLiteral("-INF") : QStringLiteral("INF");
}

QString FixedText(double Value, int Decimals, bool Thousands, const TFormatSettings& Settings)
{
    // At most 15 significant digits and at most Decimals places, halves away from zero.
    const TFloatRec Rec = FloatToDecimal(Value, 15, Decimals);
    if (Rec.IsNan || Rec.IsInf)
        return SpecialText(Rec);
    // A whole part of more than 15 digits is left to FloatToStr.
    if (Rec.Exponent > 15)
        return FloatToStr(Value, Settings);
    // The sign is dropped when rounding left no digits: -0.001 with two decimals gives "0.00".
    QString Result = Rec.Negative && !Rec.Digits.isEmpty() ? QStringLiteral("-") : QString();
    Result += IntegerPart(Rec, Thousands, Settings);
    if (Decimals > 0)
        Result += Settings.DecimalSeparator + FractionPart(Rec, Decimals);
    return Result;
}

QString ExponentText(double Value, int Precision, const TFormatSettings& Settings)
{
    Precision = std::clamp(Precision, 1, 18);
    // Decimals 999 leaves Precision, which counts every shown digit, as the only limit on
    // rounding.
    const TFloatRec Rec = FloatToDecimal(Value, Precision, 999);
    if (Rec.IsNan || Rec.IsInf)
        return SpecialText(Rec);
    const QString Digits = Rec.Digits.isEmpty() ? QStringLiteral("0") : Rec.Digits;
    // 0.d... x 10^E is d.... x 10^(E-1): 1234.5 at precision 3 is Digits "123" with Exponent 4,
    // shown "1.23E+003". Zero shows as 0 with exponent +000.
    const int Exponent = Rec.Digits.isEmpty() ? 0 : Rec.Exponent - 1;
    QString Result = Rec.Negative && !Rec.Digits.isEmpty() ? QStringLiteral("-") : QString();
    Result += Digits[0];
    if (Precision > 1)
        Result += Settings.DecimalSeparator + Digits.mid(1).leftJustified(Precision - 1, u'0');
    Result += Exponent < 0 ? QStringLiteral("E-") : QStringLiteral("E+");
    return Result + QString::number(std::abs(Exponent)).rightJustified(3, u'0');
}

class TFormatter {
public:
    TFormatter(const QString& Fmt, std::initializer_list<TVarRec> Args, const TFormatSettings& Settings)
        : FFmt(Fmt), FArgs(Args.begin(), Args.end()), FSettings(Settings)
    {
    }

    QString Run()
    {
        QString Result;
        // Text is copied as it is; "%%" gives one "%", and any other "%" starts a specifier read
        // from FPos.
        while (FPos < FFmt.size()) {
            const QChar C = FFmt[FPos++];
            if (C != u'%') {
                Result += C;
            } else if (FPos < FFmt.size() && FFmt[FPos] == u'%') {
                Result += u'%';
                ++FPos;
            } else {
                Result += Specifier();
            }
        }
        return Result;
    }

private:
    // A decimal number or "*" (an integer argument); -1 when neither is there.
    int Number()
    {
        // A "*" takes the next argument, which must be an integer; a digit run above 1000000
        // rejects the format.
        if (FPos < FFmt.size() && FFmt[FPos] == u'*') {
            ++FPos;
            const auto* V = std::get_if<int64_t>(&NextArg().Value());
            if (!V)
                FormatError(FFmt);
            return int(*V);
        }
        // N stays -1 until a digit is seen, so an absent number is told apart from 0.
        int N = -1;
        while (FPos < FFmt.size() && FFmt[FPos] >= u'0' && FFmt[FPos] <= u'9') {
            N = std::max(N, 0) * 10 + (FFmt[FPos++].unicode() - u'0');
            if (N > 1000000)
                FormatError(FFmt);
        }
        return N;
    }

    const TVarRec& NextArg()
    {
        // FArgIndex may have been set by an "index:" prefix, possibly from a "*" argument, so both
        // ends are checked.
        if (FArgIndex < 0 || FArgIndex >= int(FArgs.size()))
            throw EConvertError(QStringLiteral("No argument for format \"%1\"").arg(FFmt));
        return FArgs[size_t(FArgIndex++)];
    }

    QString Specifier()
    {
        // Reads [index ":"] ["-"] [width] ["." precision] type. A number before ":" moves
        // FArgIndex, and later specifiers go on from there: "%1:s %s" shows the second argument,
        // then the third.
        bool Left = false;
        int Width = Number();
        if (Width >= 0 && FPos < FFmt.size() && FFmt[FPos] == u':') {
            ++FPos;
            FArgIndex = Width;
            Width = -1;
        }
        // The "-" is looked for only while no width has been read, that is right after "%" or
        // after an index.
        if (Width < 0 && FPos < FFmt.size() && FFmt[FPos] == u'-') {
            Left = true;
            ++FPos;
        }
        if (Width < 0)
            Width = Number();
        int Precision = -1;
        if (FPos < FFmt.size() && FFmt[FPos] == u'.') {
            ++FPos;
            // A "." without a number counts as precision 0.
            Precision = std::max(Number(), 0);
        }
        if (FPos >= FFmt.size())
            FormatError(FFmt);
        const QChar Type = FFmt[FPos++].toUpper();
        const QString Text = Convert(Type, NextArg(), Precision);
        // Width only pads and never cuts; -1 leaves the text as it is.
        return Left ? Text.leftJustified(Width, u' ') : Text.rightJustified(Width, u' ');
    }

    QString Convert(QChar Type, const TVarRec& Arg, int Precision) const
    {
        const auto* Int = std::get_if<int64_t>(&Arg.Value());
        const auto* Str = std::get_if<QString>(&Arg.Value());
        const auto* Float = std::get_if<double>(&Arg.Value());
        switch (Type.unicode()) {
        case u'D':
        case u'U':
        case u'X': {
            if (!Int)
                FormatError(FFmt);
            // Only D shows a sign; for U and X a negative integer is taken as its two's-complement
            // bits, cut to 32 bits unless the argument is wide: -1 with "%x" gives "FFFFFFFF".
            // Subtracting in unsigned arithmetic also gives the magnitude of the most negative
            // int64.
            const bool Negative = *Int < 0 && Type == u'D';
            uint64_t Magnitude = Negative ? uint64_t(0) - uint64_t(*Int) : uint64_t(*Int);
            if (Type != u'D' && !Arg.Wide())
                Magnitude &= 0xFFFFFFFFu;
            QString Digits = QString::number(Magnitude, Type == u'X' ? 16 : 10).toUpper();
            // Precision is a least digit count, with the zeros after the sign: "%.4d" of -7 gives
            // "-0007".
            Digits = Digits.rightJustified(Precision, u'0');
            return Negative ? u'-' + Digits : Digits;
        }
        case u'S':
            if (!Str)
                FormatError(FFmt);
            return Precision >= 0 ? Str->left(Precision) : *Str;
        case u'E':
        case u'F':
        case u'N': {
            if (!Float)
                FormatError(FFmt);
            // Without a precision, E shows 15 digits, and F and N show two decimals; N also groups
            // thousands.
            if (Type == u'E')
                return ExponentText(*Float, Precision < 0 ? 15 : Precision, FSettings);
            return FixedText(*Float, Precision < 0 ? 2 : std::min(Precision, 18), Type == u'N', FSettings);
        }
        default:
            FormatError(FFmt);
        }
    }

    // A reference to the caller's string, so the formatter must not outlive Fmt.
    const QString& FFmt;
    std::vector<TVarRec> FArgs;
    const TFormatSettings& FSettings;
    qsizetype FPos = 0;
    // The index of the next argument taken; an "index:" prefix sets it.
    int FArgIndex = 0;
};

} // namespace

QString Format(const QString& Fmt, std::initializer_list<TVarRec> Args, const TFormatSettings& Settings)
{
    return TFormatter(Fmt, Args, Settings).Run();
}

QString Format(const QString& Fmt, std::initializer_list<TVarRec> Args)
{
    return Format(Fmt, Args, FormatSettings);
}
