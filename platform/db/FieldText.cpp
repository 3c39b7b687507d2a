/*
 * Converts date-time values, counted in days from 1899-12-30 with the time of day as a fraction,
 * to and from text, and formats numbers by a format string through FormatFloat. FromParts joins a
 * QDate and a QTime into that count; TryTextToDateTime tries the ISO forms first, then the format
 * settings' readers, then a time alone.
 */
#include "platform/db/FieldText.h"

#include "platform/rtl/SysUtils.h"

#include <QDateTime>
#include <cmath>

namespace {

TDateTime FromParts(const QDate& D, const QTime& T)
{
    // Days count from 1899-12-30, so 1900-01-01 is 2; an invalid date gives day 0, which makes a
    // lone time a value below 1.
    double days = D.isValid() ? static_cast<double>(QDate(1899, 12, 30).daysTo(D)) : 0.0;
    // The time as a fraction of the 86400000 ms in a day: 18:00 gives 0.75.
    double frac = T.isValid() ? T.msecsSinceStartOfDay() / 86400000.0 : 0.0;
    // The fraction is the time of day on either side of day 0: 1899-12-29 06:00 is -1.25.
    return days >= 0 ? days + frac : days - frac;
}

}  // namespace

TDateTime DatePartOf(TDateTime Value)
{
    // trunc goes toward zero, so -1.25 gives day -1, matching the sign rule of FromParts.
    return std::trunc(Value);
}

TDateTime TimePartOf(TDateTime Value)
{
    // fabs keeps the fraction positive on either side of day 0: -1.25 gives 0.25, and 2.5 gives
    // 0.5.
    return std::fabs(Value - std::trunc(Value));
}

QString FormatNumberText(const QString& Format, double Value)
{
    return FormatFloat(Format, Value);
}

QString DateTimeFieldText(TDateTime Value, TFieldType Type, const QString& Format)
{
    if (!Format.isEmpty())
        return FormatDateTime(Format, Value);
    switch (Type) {
    case ftDate: return DateToStr(Value);
    case ftTime: return TimeToStr(Value);
    default: return DateTimeToStr(Value);
    }
}

QString DateTimeToIsoText(TDateTime Value, TFieldType Type)
{
    QDateTime dt = DateTimeToQDateTime(Value);
    switch (Type) {
    case ftDate: return dt.date().toString(QStringLiteral("yyyy-MM-dd"));
    case ftTime: return dt.time().toString(QStringLiteral("hh:mm:ss"));
    default:
        // Milliseconds are written only when nonzero, so whole seconds keep the shorter text.
        if (dt.time().msec() != 0)
            return dt.toString(QStringLiteral("yyyy-MM-dd hh:mm:ss.zzz"));
        return dt.toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"));
    }
}

bool TryTextToDateTime(const QString& Text, TDateTime& Value)
{
    QString s = Text.trimmed();
    if (s.isEmpty())
        return false;
    // The longer formats come first; QDateTime::fromString accepts a text only when the whole of
    // it fits the format.
    static const char* const kDateTimeFormats[] = {"yyyy-MM-dd hh:mm:ss.zzz", "yyyy-MM-dd hh:mm:ss", "yyyy-MM-dd hh:mm",
                                                   "yyyy-MM-ddThh:mm:ss.zzz", "yyyy-MM-ddThh:mm:ss"};
    for (const char* f : kDateTimeFormats) {
        QDateTime dt = QDateTime::fromString(s, QLatin1String(f));
        if (dt.isValid()) {
            Value = FromParts(dt.date(), dt.time());
            return true;
        }
    }
    QDate d = QDate::fromString(s, QStringLiteral("yyyy-MM-dd"));
    if (d.isValid()) {
        Value = FromParts(d, QTime());
        return true;
    }
    // The format settings' readers are tried only after the ISO forms fail, so an ISO text reads
    // the same whatever the settings are.
    if (TryStrToDateTime(s, Value) || TryStrToDate(s, Value))
        return true;
    // A time alone gives a value in [0, 1): 06:00 gives 0.25.
    for (const char* f : {"hh:mm:ss", "hh:mm", "h:mm:ss", "h:mm"}) {
        QTime t = QTime::fromString(s, QLatin1String(f));
        if (t.isValid()) {
            Value = FromParts(QDate(), t);
            return true;
        }
    }
    return false;
}
