/*
 * Tests the date and time routines: encoding dates and times as a day count plus a fraction of a
 * day, decoding them back, writing them by masks and reading them from text under a
 * TFormatSettings. Reading tests fix the clock through ClockAt, so a date given without a year, or
 * with two digits, resolves against a known today. Tests that call the overloads without settings
 * switch the global FormatSettings and put the saved copy back at the end.
 */
#include "platform/rtl/SysUtils.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>

namespace {

// 2026-03-07 (a Saturday) 14:05:09.045
TDateTime Sample()
{
    // DecodeDate and DecodeTime must give back every part of this value, the 45 milliseconds
    // included, which the zzz mask writes as "045".
    return EncodeDate(2026, 3, 7) + EncodeTime(14, 5, 9, 45);
}

// Day first with points, and a comma as decimal separator, so that "14:05:09,045" reads its
// milliseconds after a comma.
TFormatSettings Czech()
{
    TFormatSettings S;
    S.DateSeparator = u'.';
    S.ShortDateFormat = "d.m.yyyy";
    S.DecimalSeparator = u',';
    return S;
}

// SetClock replaces what the library takes as now for as long as this object lives; the destructor
// hands over an empty function, so later tests don't see the fixed date.
class ClockAt {
public:
    explicit ClockAt(TDateTime Value) { SetClock([Value] { return Value; }); }
    ~ClockAt() { SetClock({}); }
};

} // namespace

TEST(DateTime, EncodeDecodeAndDayOfWeek)
{
    // Day 0 is 1899-12-30, so 1900-01-01 is day 2, and 18:00 is 18/24 = 0.75 of a day; 2026 is no
    // leap year, so 29 February is refused.
    EXPECT_DOUBLE_EQ(EncodeDate(1899, 12, 30), 0);
    EXPECT_DOUBLE_EQ(EncodeDate(1900, 1, 1), 2);
    EXPECT_DOUBLE_EQ(EncodeTime(18, 0, 0, 0), 0.75);
    EXPECT_THROW(EncodeDate(2026, 2, 29), EConvertError);
    EXPECT_THROW(EncodeTime(24, 0, 0, 0), EConvertError);
    int Y = 0, M = 0, D = 0, H = 0, N = 0, S = 0, Z = 0;
    DecodeDate(Sample(), Y, M, D);
    DecodeTime(Sample(), H, N, S, Z);
    EXPECT_EQ(QList<int>({Y, M, D, H, N, S, Z}), QList<int>({2026, 3, 7, 14, 5, 9, 45}));
    // Sunday counts as 1, so Saturday 7 March gives 7 and Sunday 8 March gives 1.
    EXPECT_EQ(DayOfWeek(Sample()), 7);
    EXPECT_EQ(DayOfWeek(EncodeDate(2026, 3, 8)), 1);
}

TEST(DateTime, ValuesWithoutADateFailCleanly)
{
    // NaN, the infinities and magnitudes like 1e300 have no calendar date: conversion gives an
    // invalid QDateTime and formatting throws rather than writing text.
    for (double Bad : {std::nan(""), 1e300, -1e300, std::numeric_limits<double>::infinity()}) {
        EXPECT_FALSE(DateTimeToQDateTime(Bad).isValid()) << Bad;
        EXPECT_THROW(FormatDateTime("dd mmmm yyyy", Bad), EConvertError) << Bad;
    }
    EXPECT_EQ(DateTimeToQDateTime(EncodeDate(9999, 12, 31)).date(), QDate(9999, 12, 31));
}

TEST(DateTime, FormatDateTimeMasks)
{
    const TFormatSettings S = TFormatSettings::Invariant();
    const TDateTime Midnight = EncodeDate(2026, 3, 7) + EncodeTime(0, 30, 0, 0);
    struct Case {
        QString Mask;
        TDateTime Value;
        QString Text;
    };
    const Case Cases[] = {
        {"dd.mm.yyyy hh:nn", Sample(), "07.03.2026 14:05"},
        {"d/m/yy", Sample(), "7/3/26"},
        {"hh:mm:ss", Sample(), "14:05:09"},
        {"h:mm am/pm", Sample(), "2:05 pm"},
        {"hh AM/PM", Midnight, "12 AM"},
        {"h a/p", Sample(), "2 p"},
        {"h ampm", Midnight, "12 AM"},
        {"ddd dddd mmm mmmm", Sample(), "Sat Saturday Mar March"},
        {"yyyy-mm-dd'T'hh:nn:ss.zzz", Sample(), "2026-03-07T14:05:09.045"},
        {"\"mm\" mm z", Sample(), "mm 03 45"},
        {"c", EncodeDate(2026, 3, 7), "03/07/2026"},
        {"c", Sample(), "03/07/2026 14:05:09"},
        {"", Sample(), "03/07/2026 14:05:09"},
        {"ddddd t", Sample(), "03/07/2026 14:05"},
        {"yy", EncodeDate(2005, 1, 1), "05"},
    };
    for (const Case& C : Cases)
        EXPECT_EQ(FormatDateTime(C.Mask, C.Value, S), C.Text) << C.Mask.toStdString();
    // The '/' in a mask is written as the settings' DateSeparator, so the Czech settings give
    // points.
    EXPECT_EQ(FormatDateTime("d/m/yyyy", Sample(), Czech()), "7.3.2026");
}

TEST(DateTime, StrToDateFollowsTheShortDateOrder)
{
    const ClockAt Clock(EncodeDate(2026, 12, 14));
    struct Case {
        QString Format;
        QChar Separator;
        QString Text;
        TDateTime Expected; // -1: not a date
    };
    // With the clock at 2026-12-14, "80" reads as 1980 and "75" as 2075, and a missing year takes
    // 2026. Only the order of d, m and y in ShortDateFormat counts, so "MM/dd/yyyy" reads month
    // first and "03-07" under "yyyy-mm-dd" reads as month then day.
    const Case Cases[] = {
        {"d.m.yyyy", u'.', "7.3.2026", EncodeDate(2026, 3, 7)},
        {"d.m.yyyy", u'.', " 07 . 03 . 26 ", EncodeDate(2026, 3, 7)},
        {"d.m.yyyy", u'.', "1.1.80", EncodeDate(1980, 1, 1)},
        {"d.m.yyyy", u'.', "1.1.75", EncodeDate(2075, 1, 1)},
        {"d.m.yyyy", u'.', "7.3", EncodeDate(2026, 3, 7)},
        {"d.m.yyyy", u'.', "7.3.", -1},
        {"d.m.yyyy", u'.', "31.2.2026", -1},
        {"d.m.yyyy", u'.', "2026-03-07", -1},
        {"d.m.yyyy", u'.', "7.3.2026x", -1},
        {"MM/dd/yyyy", u'/', "3/7/2026", EncodeDate(2026, 3, 7)},
        {"MM/dd/yyyy", u'/', "3/7", EncodeDate(2026, 3, 7)},
        {"yyyy-mm-dd", u'-', "2026-03-07", EncodeDate(2026, 3, 7)},
        {"yyyy-mm-dd", u'-', "03-07", EncodeDate(2026, 3, 7)},
    };
    for (const Case& C : Cases) {
        TFormatSettings S;
        S.ShortDateFormat = C.Format;
        S.DateSeparator = C.Separator;
        // V starts at -1 and a failed read must leave it there, which the second expectation
        // checks.
        TDateTime V = -1;
        EXPECT_EQ(TryStrToDate(C.Text, V, S), C.Expected >= 0) << C.Text.toStdString();
        EXPECT_DOUBLE_EQ(V, C.Expected) << C.Text.toStdString();
    }
}

TEST(DateTime, StrToTimeAndDateTime)
{
    const TFormatSettings S = Czech();
    struct Case {
        QString Text;
        TDateTime Expected; // -1: not a time
    };
    // "12:00 am" is midnight, 0; a lone "9" reads as an hour; "13 PM" fails because an hour past
    // 12 can't take a suffix.
    const Case Times[] = {{"14:05", EncodeTime(14, 5, 0, 0)},       {"2:05 PM", EncodeTime(14, 5, 0, 0)},
                          {"12:00 am", 0},                          {"14:05:09,045", EncodeTime(14, 5, 9, 45)},
                          {"9", EncodeTime(9, 0, 0, 0)},            {"13 PM", -1},
                          {"25:00", -1},                            {"14:", -1}};
    for (const Case& C : Times) {
        TDateTime V = -1;
        EXPECT_EQ(TryStrToTime(C.Text, V, S), C.Expected >= 0) << C.Text.toStdString();
        EXPECT_DOUBLE_EQ(V, C.Expected) << C.Text.toStdString();
    }
    TDateTime V = 0;
    EXPECT_TRUE(TryStrToDateTime("7.3.2026 14:05:09,045", V, S));
    EXPECT_DOUBLE_EQ(V, Sample());
    EXPECT_TRUE(TryStrToDateTime("7.3.2026", V, S));
    EXPECT_DOUBLE_EQ(V, EncodeDate(2026, 3, 7));
    EXPECT_TRUE(TryStrToDateTime("14:05", V, S));
    EXPECT_DOUBLE_EQ(V, EncodeTime(14, 5, 0, 0));
    EXPECT_FALSE(TryStrToDateTime("7.3.2026 x", V, S));

    // StrToDateTime, StrToDateDef, DateTimeToStr and DateToStr take no settings and read the
    // global FormatSettings.
    const TFormatSettings Saved = FormatSettings;
    FormatSettings = S;
    EXPECT_THROW(StrToDateTime("x"), EConvertError);
    EXPECT_DOUBLE_EQ(StrToDateDef("x", 5), 5);
    EXPECT_EQ(DateTimeToStr(Sample()), "7.3.2026 14:05:09");
    EXPECT_DOUBLE_EQ(StrToDate(DateToStr(Sample())), EncodeDate(2026, 3, 7));
    FormatSettings = Saved;
}

TEST(DateTime, SettingsTakenFromALocale)
{
    // German settings write months as "mm", so ShortDateFormat begins "dd.mm."; LongMonthNames
    // starts at January, so index 2 is March.
    const TFormatSettings De = TFormatSettings::Create(QLocale(QLocale::German, QLocale::Germany));
    EXPECT_EQ(De.DecimalSeparator, u',');
    EXPECT_EQ(De.ThousandSeparator, u'.');
    EXPECT_EQ(De.DateSeparator, u'.');
    EXPECT_TRUE(De.ShortDateFormat.startsWith("dd.mm.")) << De.ShortDateFormat.toStdString();
    EXPECT_EQ(De.LongMonthNames[2], "M\u00e4rz");
    TDateTime V = 0;
    EXPECT_TRUE(TryStrToDate("07.03.2026", V, De));
    EXPECT_DOUBLE_EQ(V, EncodeDate(2026, 3, 7));
    EXPECT_EQ(FormatFloat("#,##0.00", 1234.5, De), "1.234,50");

    const TFormatSettings Us = TFormatSettings::Create(QLocale(QLocale::English, QLocale::UnitedStates));
    EXPECT_EQ(Us.DateSeparator, u'/');
    EXPECT_TRUE(Us.ShortDateFormat.startsWith("m/d/")) << Us.ShortDateFormat.toStdString();
    // "t" is the short time format, which for the US locale is 12-hour with PM.
    EXPECT_EQ(FormatDateTime("t", Sample(), Us), "2:05 PM");
}
