// Dates and times: encoding, masks and parsing by the format settings.
#include "platform/rtl/ConvertHelpers.h"
#include "platform/rtl/SysUtils.h"

#include <cmath>

namespace {

// TryEncodeTime divides by this, so a time is a fraction of one day: 12:00:00.000 is 43200000 /
// 86400000 = 0.5.
constexpr double MSecsPerDay = 86400000.0;

// Day zero of a TDateTime: TryEncodeDate counts days from here, so 1899-12-31 encodes as 1 and
// 1900-01-01 as 2.
QDate BaseDate()
{
    return QDate(1899, 12, 30);
}

// ---- Masks ---------------------------------------------------------------------------------------------------

class TDateFormatter {
public:
    // Splits the value into date and time once. A value that gives no valid QDateTime raises
    // EConvertError here, so the mask is never applied to an invalid date.
    TDateFormatter(TDateTime Value, const TFormatSettings& Settings) : FSettings(Settings)
    {
        const QDateTime Q = DateTimeToQDateTime(Value);
        if (!Q.isValid())
            throw EConvertError(QStringLiteral("\"%1\" is not a valid date and time").arg(FloatToStr(Value)));
        FDate = Q.date();
        FTime = Q.time();
    }

    QString Run(const QString& Fmt)
    {
        // An empty mask is treated as "C": the short date, plus the long time unless the time is
        // exactly midnight.
        Append(Fmt.isEmpty() ? QStringLiteral("C") : Fmt, 0);
        return FOut;
    }

private:
    // Pads with zeros to at least Digits but never cuts, so (5, 2) gives "05" and (123, 2) gives
    // "123".
    void Number(int N, int Digits) { FOut += QString::number(N).rightJustified(Digits, u'0'); }

    static int Count(const QString& Fmt, qsizetype& I, QChar Token)
    {
        int N = 1;
        while (I + 1 < Fmt.size() && Fmt[I + 1].toUpper() == Token) {
            ++I;
            ++N;
        }
        return N;
    }

    static bool At(const QString& Fmt, qsizetype I, const QString& What)
    {
        // mid clips at the end of Fmt, so a tail shorter than What does not match.
        return Fmt.mid(I, What.size()).compare(What, Qt::CaseInsensitive) == 0;
    }

    // An "h" shows the 12-hour clock when an am/pm marker follows before the next "h" (outside quotes).
    static bool TwelveHour(const QString& Fmt, qsizetype From)
    {
        QChar Quote;
        for (qsizetype I = From; I < Fmt.size(); ++I) {
            const QChar C = Fmt[I];
            if (!Quote.isNull()) {
                if (C == Quote)
                    Quote = QChar();
            } else if (C == u'"' || C == u'\'') {
                Quote = C;
            } else if (C == u'h' || C == u'H') {
                return false;
            } else if (C == u'a' || C == u'A') {
                return At(Fmt, I, "am/pm") || At(Fmt, I, "a/p") || At(Fmt, I, "ampm");
            }
        }
        return false;
    }

    void Append(const QString& Fmt, int Depth)
    {
        // Each nested mask (ddddd, t, c) adds one level. Levels 0 to 2 are expanded and deeper
        // ones output nothing, so settings formats that name each other cannot recurse without
        // end.
        if (Depth > 2)
            return;
        for (qsizetype I = 0; I < Fmt.size(); ++I) {
            QChar Token = Fmt[I].toUpper();
            if (Token.isLetter()) {
                // FLastToken is only updated by letters, so in "hh:mm" the ':' leaves it at H and
                // the mm becomes minutes.
                if (Token == u'M' && FLastToken == u'H')
                    Token = u'N'; // m right after an h is minutes
                FLastToken = Token;
            }
            switch (Token.unicode()) {
            case u'Y':
                // One or two y give the year modulo 100 in two digits; three or more give four
                // digits.
                if (Count(Fmt, I, Token) <= 2)
                    Number(FDate.year() % 100, 2);
                else
                    Number(FDate.year(), 4);
                break;
            case u'M': {
                const int N = Count(Fmt, I, Token);
                // m and mm are the number, unpadded and padded; mmm is the short name and four or
                // more the long one, indexed from January at 0.
                if (N <= 2)
                    Number(FDate.month(), N);
                else
                    FOut += (N == 3 ? FSettings.ShortMonthNames : FSettings.LongMonthNames)[FDate.month() - 1];
                break;
            }
            case u'D': {
                const int N = Count(Fmt, I, Token);
                // Qt numbers Monday 1 to Sunday 7; modulo 7 turns Sunday into 0, matching name
                // tables that start on Sunday.
                const int Day = FDate.dayOfWeek() % 7; // Sunday first
                if (N <= 2)
                    Number(FDate.day(), N);
                else if (N == 3)
                    FOut += FSettings.ShortDayNames[Day];
                else if (N == 4)
                    FOut += FSettings.LongDayNames[Day];
                else
                    Append(N == 5 ? FSettings.ShortDateFormat : FSettings.LongDateFormat, Depth + 1);
                break;
            }
            case u'H': {
                const int N = std::min(Count(Fmt, I, Token), 2);
                int Hour = FTime.hour();
                // In 12-hour form, 0 and 12 both show as 12 and 13 shows as 1.
                if (TwelveHour(Fmt, I + 1))
                    Hour = Hour % 12 == 0 ? 12 : Hour % 12;
                Number(Hour, N);
                break;
            }
            case u'N':
                // The count uses the letter actually written, not Token. An m after h was
                // rewritten to N, so "hh:mm" still consumes both m's, and a literal n counts n's.
                Number(FTime.minute(), std::min(Count(Fmt, I, Fmt[I].toUpper()), 2));
                break;
            case u'S':
                Number(FTime.second(), std::min(Count(Fmt, I, Token), 2));
                break;
            case u'Z':
                // One z is unpadded milliseconds; two or more pad to three digits.
                Number(FTime.msec(), std::min(Count(Fmt, I, Token), 3));
                break;
            case u'T':
                // One t expands ShortTimeFormat; two or more expand LongTimeFormat.
                Append(Count(Fmt, I, Token) == 1 ? FSettings.ShortTimeFormat : FSettings.LongTimeFormat, Depth + 1);
                break;
            case u'C':
                // The run of c's is consumed so "cc" does not print the date twice.
                Count(Fmt, I, Token);
                Append(FSettings.ShortDateFormat, Depth + 1);
                if (FTime.msecsSinceStartOfDay() != 0) {
                    FOut += u' ';
                    Append(FSettings.LongTimeFormat, Depth + 1);
                }
                break;
            case u'A':
                I = AmPm(Fmt, I);
                break;
            case u'/':
                FOut += FSettings.DateSeparator;
                break;
            case u':':
                FOut += FSettings.TimeSeparator;
                break;
            case u'"':
            case u'\'': {
                // Text between matching quotes is copied without the quotes. An unclosed quote
                // copies the rest of the mask.
                const qsizetype End = Fmt.indexOf(Fmt[I], I + 1);
                const qsizetype Stop = End < 0 ? Fmt.size() : End;
                FOut += Fmt.mid(I + 1, Stop - I - 1);
                I = Stop;
                break;
            }
            default:
                // Any other character, including a letter with no meaning here, is copied as
                // written.
                FOut += Fmt[I];
                break;
            }
        }
    }

    // am/pm and a/p keep the case written in the mask; ampm gives the settings' texts.
    qsizetype AmPm(const QString& Fmt, qsizetype I)
    {
        // Noon and later count as pm. For am/pm, two letters are copied from the mask itself, so
        // "AM/PM" gives "PM" and "am/pm" gives "pm".
        const bool Pm = FTime.hour() >= 12;
        if (At(Fmt, I, "am/pm")) {
            FOut += Fmt.mid(Pm ? I + 3 : I, 2);
            return I + 4;
        }
        if (At(Fmt, I, "a/p")) {
            FOut += Fmt[Pm ? I + 2 : I];
            return I + 2;
        }
        if (At(Fmt, I, "ampm")) {
            FOut += Pm ? FSettings.TimePMString : FSettings.TimeAMString;
            return I + 3;
        }
        // A lone a that starts no marker is copied, and only it is consumed.
        FOut += Fmt[I];
        return I;
    }

    const TFormatSettings& FSettings;
    QDate FDate;
    QTime FTime;
    // Persists across nested masks, so the m/minutes rule also applies across an expansion
    // boundary.
    QChar FLastToken;
    QString FOut;
};

// ---- Parsing -------------------------------------------------------------------------------------------------

class TDateScanner {
public:
    // Holds references to S and Settings; FPos only moves forward while Date and Time consume
    // text.
    TDateScanner(const QString& S, const TFormatSettings& Settings) : FS(S), FSettings(Settings) {}

    // Reads two or three numbers split by DateSeparator, ordered by ShortDateFormat. With
    // "dd/mm/yyyy", "5/3/24" gives day 5, month 3 and WindowYear(24). With only two numbers, the
    // current year is used.
    bool Date(TDateTime& Value)
    {
        int N1 = 0, N2 = 0, N3 = 0, L1 = 0, L3 = 0, L2 = 0;
        if (!Number(N1, L1) || !Char(FSettings.DateSeparator) || !Number(N2, L2))
            return false;
        const QChar Order = DateOrder();
        int Y = 0, M = 0, D = 0;
        if (Char(FSettings.DateSeparator)) {
            if (!Number(N3, L3))
                return false;
            // A year-first order takes the year's digit count from the first number; other orders
            // take it from the third.
            int YearLen = L3;
            if (Order == u'Y') {
                Y = N1, M = N2, D = N3, YearLen = L1;
            } else if (Order == u'D') {
                Y = N3, M = N2, D = N1;
            } else {
                Y = N3, M = N1, D = N2;
            }
            if (YearLen <= 2)
                Y = WindowYear(Y);
        } else {
            Y = CurrentYear();
            if (Order == u'D')
                D = N1, M = N2;
            else
                M = N1, D = N2;
        }
        // An optional trailing separator and blanks are consumed, so "5/3/" is accepted and a time
        // can follow.
        Char(FSettings.DateSeparator);
        Blanks();
        return TryEncodeDate(Y, M, D, Value);
    }

    bool Time(TDateTime& Value)
    {
        int Hour = 0, Min = 0, Sec = 0, MSec = 0, Len = 0;
        if (!Number(Hour, Len))
            return false;
        // Minutes and seconds are optional, and milliseconds are read only after seconds and
        // DecimalSeparator.
        if (Char(FSettings.TimeSeparator)) {
            if (!Number(Min, Len))
                return false;
            if (Char(FSettings.TimeSeparator)) {
                if (!Number(Sec, Len))
                    return false;
                if (Char(FSettings.DecimalSeparator) && !Number(MSec, Len))
                    return false;
            }
        }
        int BaseHour = -1;
        // The settings' markers and plain AM/PM both match, in any case. Text skips blanks first,
        // so "3PM" and "3 pm" both match.
        if (Text(FSettings.TimeAMString) || Text(QStringLiteral("AM")))
            BaseHour = 0;
        else if (Text(FSettings.TimePMString) || Text(QStringLiteral("PM")))
            BaseHour = 12;
        if (BaseHour >= 0) {
            // With a marker the hour must be 1 to 12: 12 AM becomes 0, 12 PM stays 12 and 3 PM
            // becomes 15.
            if (Hour == 0 || Hour > 12)
                return false;
            Hour = (Hour == 12 ? 0 : Hour) + BaseHour;
        }
        Blanks();
        return TryEncodeTime(Hour, Min, Sec, MSec, Value);
    }

    bool AtEnd() const { return FPos >= FS.size(); }

private:
    void Blanks()
    {
        while (FPos < FS.size() && FS[FPos] == u' ')
            ++FPos;
    }

    bool Number(int& N, int& Length)
    {
        Blanks();
        qsizetype I = FPos;
        N = 0;
        // Stops once N reaches 1000, which keeps it from overflowing. "12345" reads 1234 and
        // leaves "5", which then fails the whole-text checks.
        while (I < FS.size() && FS[I] >= u'0' && FS[I] <= u'9' && N < 1000)
            N = N * 10 + (FS[I++].unicode() - u'0');
        if (I == FPos)
            return false;
        Length = int(I - FPos);
        FPos = I;
        return true;
    }

    bool Char(QChar C)
    {
        Blanks();
        if (FPos < FS.size() && FS[FPos] == C) {
            ++FPos;
            return true;
        }
        return false;
    }

    bool Text(const QString& T)
    {
        // An empty marker in the settings never matches, instead of matching at every position.
        if (T.isEmpty())
            return false;
        Blanks();
        if (FS.mid(FPos, T.size()).compare(T, Qt::CaseInsensitive) != 0)
            return false;
        FPos += T.size();
        return true;
    }

    // 'Y', 'M' or 'D': which part ShortDateFormat names first.
    QChar DateOrder() const
    {
        // The first y, e, m or d letter decides; e counts as year. A format with none of them
        // gives month first.
        for (QChar C : FSettings.ShortDateFormat) {
            const QChar U = C.toUpper();
            if (U == u'Y' || U == u'E')
                return u'Y';
            if (U == u'M' || U == u'D')
                return U;
        }
        return u'M';
    }

    static int CurrentYear()
    {
        int Y = 0, M = 0, D = 0;
        DecodeDate(Now(), Y, M, D);
        return Y;
    }

    // With Window 50 in 2025, the base is 1975: 24 becomes 1924, which is below the base, so it
    // moves to 2024, while 80 stays 1980. With Window 0, the year stays in the current century, so
    // 30 gives 2030.
    int WindowYear(int Y) const
    {
        const int Window = FSettings.TwoDigitYearCenturyWindow;
        const int CenturyBase = CurrentYear() - Window;
        Y += CenturyBase / 100 * 100;
        if (Window > 0 && Y < CenturyBase)
            Y += 100;
        return Y;
    }

    const QString& FS;
    const TFormatSettings& FSettings;
    qsizetype FPos = 0;
};

TDateTime Combine(TDateTime Date, TDateTime Time)
{
    // For dates before day zero the time is subtracted, so the magnitude grows: date -1 with time
    // 0.25 gives -1.25.
    return Date >= 0 ? Date + Time : Date - Time;
}

} // namespace

// ---- Encoding ------------------------------------------------------------------------------------------------

bool TryEncodeDate(int Year, int Month, int Day, TDateTime& Value)
{
    // Only years 1 to 9999 are accepted, and QDate rejects days such as 30 February.
    if (Year < 1 || Year > 9999 || !QDate::isValid(Year, Month, Day))
        return false;
    Value = double(BaseDate().daysTo(QDate(Year, Month, Day)));
    return true;
}

TDateTime EncodeDate(int Year, int Month, int Day)
{
    TDateTime Value = 0;
    if (!TryEncodeDate(Year, Month, Day, Value))
        throw EConvertError(QStringLiteral("Invalid argument to date encode"));
    return Value;
}

bool TryEncodeTime(int Hour, int Min, int Sec, int MSec, TDateTime& Value)
{
    if (Hour < 0 || Hour > 23 || Min < 0 || Min > 59 || Sec < 0 || Sec > 59 || MSec < 0 || MSec > 999)
        return false;
    // The sum is an int of at most 86399999; dividing by the double makes the fraction, so 6:00
    // gives 0.25.
    Value = (((Hour * 60 + Min) * 60 + Sec) * 1000 + MSec) / MSecsPerDay;
    return true;
}

TDateTime EncodeTime(int Hour, int Min, int Sec, int MSec)
{
    TDateTime Value = 0;
    if (!TryEncodeTime(Hour, Min, Sec, MSec, Value))
        throw EConvertError(QStringLiteral("Invalid argument to time encode"));
    return Value;
}

void DecodeDate(TDateTime Value, int& Year, int& Month, int& Day)
{
    DateTimeToQDateTime(Value).date().getDate(&Year, &Month, &Day);
}

void DecodeTime(TDateTime Value, int& Hour, int& Min, int& Sec, int& MSec)
{
    const QTime T = DateTimeToQDateTime(Value).time();
    Hour = T.hour();
    Min = T.minute();
    Sec = T.second();
    MSec = T.msec();
}

int DayOfWeek(TDateTime Value)
{
    // Qt's Monday 1 to Sunday 7 becomes Sunday 1, Monday 2 up to Saturday 7.
    return DateTimeToQDateTime(Value).date().dayOfWeek() % 7 + 1;
}

// ---- Masks ---------------------------------------------------------------------------------------------------

QString FormatDateTime(const QString& Fmt, TDateTime Value, const TFormatSettings& Settings)
{
    return TDateFormatter(Value, Settings).Run(Fmt);
}

QString FormatDateTime(const QString& Fmt, TDateTime Value)
{
    return FormatDateTime(Fmt, Value, FormatSettings);
}

QString DateToStr(TDateTime Value)
{
    // "ddddd" expands to ShortDateFormat, "tt" to LongTimeFormat and "c" to the short date with
    // the long time.
    return FormatDateTime(QStringLiteral("ddddd"), Value);
}

QString TimeToStr(TDateTime Value)
{
    return FormatDateTime(QStringLiteral("tt"), Value);
}

QString DateTimeToStr(TDateTime Value)
{
    return FormatDateTime(QStringLiteral("c"), Value);
}

// ---- Parsing -------------------------------------------------------------------------------------------------

namespace {

// A whole text read by one scan (Date or Time) of TDateScanner.
bool ScanWhole(const QString& S, TDateTime& Value, const TFormatSettings& Settings,
               bool (TDateScanner::*Part)(TDateTime&))
{
    TDateScanner Scan(S, Settings);
    TDateTime V = 0;
    // Succeeds only when the scan uses the whole text; Value is left untouched on failure.
    if (!(Scan.*Part)(V) || !Scan.AtEnd())
        return false;
    Value = V;
    return true;
}

// Two-argument adapters that ConvertOrRaise and ConvertOrDefault call as Try(S, Value). Naming the
// overloaded TryStrTo functions directly would be ambiguous.
bool TryDate(const QString& S, TDateTime& Value)
{
    return TryStrToDate(S, Value);
}

bool TryTime(const QString& S, TDateTime& Value)
{
    return TryStrToTime(S, Value);
}

bool TryDateTime(const QString& S, TDateTime& Value)
{
    return TryStrToDateTime(S, Value);
}

} // namespace

bool TryStrToDate(const QString& S, TDateTime& Value, const TFormatSettings& Settings)
{
    return ScanWhole(S, Value, Settings, &TDateScanner::Date);
}

bool TryStrToDate(const QString& S, TDateTime& Value)
{
    return TryStrToDate(S, Value, FormatSettings);
}

TDateTime StrToDate(const QString& S)
{
    return ConvertOrRaise<TDateTime>(S, TryDate, "\"%1\" is not a valid date");
}

TDateTime StrToDateDef(const QString& S, TDateTime Default)
{
    return ConvertOrDefault(S, TryDate, Default);
}

bool TryStrToTime(const QString& S, TDateTime& Value, const TFormatSettings& Settings)
{
    return ScanWhole(S, Value, Settings, &TDateScanner::Time);
}

bool TryStrToTime(const QString& S, TDateTime& Value)
{
    return TryStrToTime(S, Value, FormatSettings);
}

TDateTime StrToTime(const QString& S)
{
    return ConvertOrRaise<TDateTime>(S, TryTime, "\"%1\" is not a valid time");
}

bool TryStrToDateTime(const QString& S, TDateTime& Value, const TFormatSettings& Settings)
{
    TDateScanner Scan(S, Settings);
    TDateTime D = 0;
    TDateTime T = 0;
    // First a date alone or a date then a time, filling the whole text. Otherwise the whole text
    // is read again, from the start, as a time alone, which gives a value with date part 0.
    if (Scan.Date(D) && (Scan.AtEnd() || (Scan.Time(T) && Scan.AtEnd()))) {
        Value = Combine(D, T);
        return true;
    }
    return TryStrToTime(S, Value, Settings);
}

bool TryStrToDateTime(const QString& S, TDateTime& Value)
{
    return TryStrToDateTime(S, Value, FormatSettings);
}

TDateTime StrToDateTime(const QString& S)
{
    return ConvertOrRaise<TDateTime>(S, TryDateTime, "\"%1\" is not a valid date and time");
}

TDateTime StrToDateTimeDef(const QString& S, TDateTime Default)
{
    return ConvertOrDefault(S, TryDateTime, Default);
}
