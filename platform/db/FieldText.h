#pragma once
// Texts of field values: numbers by a display format, dates and times, and dates read from text.

#include "platform/db/DBTypes.h"
#include "platform/rtl/System.h"

#include <QString>

QString FormatNumberText(const QString& Format, double Value);
// A date-time value as a field of Type shows it: by Format when given, else as the format settings write a
// date, a time or both.
QString DateTimeFieldText(TDateTime Value, TFieldType Type, const QString& Format);
// Reads "yyyy-mm-dd[ hh:nn[:ss[.zzz]]]", a date and time in the format settings' order, or "hh:nn[:ss]".
bool TryTextToDateTime(const QString& Text, TDateTime& Value);
// The day of a date-time, and its time of day (the fraction counts forward also before 1899-12-30).
TDateTime DatePartOf(TDateTime Value);
TDateTime TimePartOf(TDateTime Value);
// The ISO text a date-time is stored as: "yyyy-mm-dd", "hh:nn:ss" or both.
QString DateTimeToIsoText(TDateTime Value, TFieldType Type);
