#pragma once
// Exceptions, text and file routines, conversions and format settings of the run-time.

#include "platform/rtl/System.h"

#include <QByteArray>
#include <QDateTime>
#include <QLocale>
#include <QString>
#include <array>
#include <concepts>
#include <initializer_list>
#include <cstdint>
#include <exception>
#include <functional>
#include <variant>

class Exception : public std::exception {
public:
    explicit Exception(QString Msg);
    ~Exception() override = default;

    const QString& Message() const { return FMessage; }
    void SetMessage(const QString& Msg);
    const char* what() const noexcept override { return FUtf8.constData(); }

private:
    QString FMessage;
    QByteArray FUtf8;
};

// Raised by Abort: ends the current operation without an error message.
class EAbort : public Exception {
public:
    EAbort() : Exception(QStringLiteral("Operation aborted")) {}
    using Exception::Exception;
};

class EConvertError : public Exception { using Exception::Exception; };
class EInOutError : public Exception { using Exception::Exception; };
class EOSError : public Exception { using Exception::Exception; };
class EAssertionFailed : public Exception { using Exception::Exception; };
class EAbstractError : public Exception { using Exception::Exception; };
class EListError : public Exception { using Exception::Exception; };
class EStringListError : public Exception { using Exception::Exception; };
class EStreamError : public Exception { using Exception::Exception; };
class EFOpenError : public EStreamError { using EStreamError::EStreamError; };
class EFCreateError : public EStreamError { using EStreamError::EStreamError; };
class EReadError : public EStreamError { using EStreamError::EStreamError; };
class EWriteError : public EStreamError { using EStreamError::EStreamError; };

[[noreturn]] void Abort();

// ---- Format settings -------------------------------------------------------------------------------------------

// The locale's number and date conventions. The global FormatSettings is what every conversion without explicit
// settings uses; tests assign it to pin the conventions.
struct TFormatSettings {
    QChar DecimalSeparator = u'.';
    QChar ThousandSeparator = u',';
    QChar DateSeparator = u'/';
    QChar TimeSeparator = u':';
    QString ShortDateFormat = QStringLiteral("MM/dd/yyyy");
    QString LongDateFormat = QStringLiteral("dddd, MMMM d, yyyy");
    QString ShortTimeFormat = QStringLiteral("hh:nn");
    QString LongTimeFormat = QStringLiteral("hh:nn:ss");
    QString TimeAMString = QStringLiteral("AM");
    QString TimePMString = QStringLiteral("PM");
    std::array<QString, 12> ShortMonthNames{"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                            "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    std::array<QString, 12> LongMonthNames{"January", "February", "March",     "April",   "May",      "June",
                                           "July",    "August",   "September", "October", "November", "December"};
    // Sunday first, as DayOfWeek counts.
    std::array<QString, 7> ShortDayNames{"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
    std::array<QString, 7> LongDayNames{"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"};
    int TwoDigitYearCenturyWindow = 50;

    // The invariant settings above.
    static TFormatSettings Invariant() { return {}; }
    // The settings of a locale; the program assigns those of the user's locale to FormatSettings at start-up.
    static TFormatSettings Create(const QLocale& Locale = QLocale::system());
};

extern TFormatSettings FormatSettings;

// ---- Clock ---------------------------------------------------------------------------------------------------

using TClock = std::function<TDateTime()>;
// Replaces the clock behind Now/Date/Time; an empty function restores the system clock.
void SetClock(TClock Clock);
TDateTime Now();
TDateTime Date();
TDateTime Time();

// TDateTime <-> Qt local date-time, to the millisecond; a value far outside the years 1..9999 or NaN gives an invalid
// QDateTime.
QDateTime DateTimeToQDateTime(TDateTime Value);
TDateTime QDateTimeToDateTime(const QDateTime& Value);

// ---- Text ----------------------------------------------------------------------------------------------------

QString Trim(const QString& S);       // removes characters up to and including the blank at both ends
QStringView TrimmedView(QStringView S); // the part of S that Trim keeps
QString TrimLeft(const QString& S);
QString TrimRight(const QString& S);
QString UpperCase(const QString& S);  // ASCII letters only
QString LowerCase(const QString& S);
QString AnsiUpperCase(const QString& S); // every letter, one character for one
QString AnsiLowerCase(const QString& S);
int CompareStr(const QString& S1, const QString& S2);
int CompareText(const QString& S1, const QString& S2); // ASCII letters without regard to case
bool SameText(const QString& S1, const QString& S2);
int AnsiCompareText(const QString& S1, const QString& S2); // every letter without regard to case
bool AnsiSameText(const QString& S1, const QString& S2);
// A hash of S that texts AnsiSameText finds equal share, for hashes looked up without regard to case.
size_t AnsiTextHash(QStringView S, size_t Seed);
QString QuotedStr(const QString& S);
QString AnsiQuotedStr(const QString& S, QChar Quote);
// UTF-8 bytes as text with every character they hold: unlike QString::fromUtf8, a byte order mark at the start stays,
// as the character U+FEFF. A byte that starts no well-formed sequence is U+FFFD.
QString Utf8ToText(const char* Data, qsizetype Size);
inline QString Utf8ToText(const QByteArray& Bytes)
{
    return Utf8ToText(Bytes.constData(), Bytes.size());
}

// ---- Numbers -------------------------------------------------------------------------------------------------

QString IntToStr(int64_t Value);
int StrToInt(const QString& S);
int StrToIntDef(const QString& S, int Default);
bool TryStrToInt(const QString& S, int& Value);
int64_t StrToInt64(const QString& S);
bool TryStrToInt64(const QString& S, int64_t& Value);

QString FloatToStr(double Value);
QString FloatToStr(double Value, const TFormatSettings& Settings);
double StrToFloat(const QString& S);
double StrToFloat(const QString& S, const TFormatSettings& Settings);
double StrToFloatDef(const QString& S, double Default);
double StrToFloatDef(const QString& S, double Default, const TFormatSettings& Settings);
bool TryStrToFloat(const QString& S, double& Value);
bool TryStrToFloat(const QString& S, double& Value, const TFormatSettings& Settings);

// ---- Files ---------------------------------------------------------------------------------------------------

QString IncludeTrailingPathDelimiter(const QString& S);
QString ExcludeTrailingPathDelimiter(const QString& S);
QString ExtractFilePath(const QString& FileName); // up to and including the last "/"
QString ExtractFileName(const QString& FileName);
QString ExtractFileExt(const QString& FileName);  // with its dot, empty when none
QString ChangeFileExt(const QString& FileName, const QString& Extension);
bool FileExists(const QString& FileName);
bool DirectoryExists(const QString& Directory);
bool ForceDirectories(const QString& Dir);
bool DeleteFile(const QString& FileName);
bool RenameFile(const QString& OldName, const QString& NewName);
// Replace FileName through a temporary file beside it, renamed over it only once complete and synced: a failed
// or cut-off write leaves the old file whole. EFCreateError naming the file when the file cannot be written.
void SaveBytesToFile(const QString& FileName, const QByteArray& Bytes);
// The same with a copy of Source, which keeps Source's permissions; EFOpenError when Source cannot be read.
void CopyFileWhole(const QString& Source, const QString& Target);
// A helper program shipped beside the running program; test and benchmark programs run from the build tree,
// away from the program folder, and then use BuiltPath when it is given.
QString HelperProgramPath(const QString& Name, const QString& BuiltPath = QString());

// ---- Encodings -----------------------------------------------------------------------------------------------

// A text encoding for files. Default stands for the platform's ANSI code page, which is UTF-8 here.
class TEncoding {
public:
    enum class TKind { Default, UTF8, Unicode };

    static const TEncoding* Default();
    static const TEncoding* UTF8();    // with a byte order mark
    static const TEncoding* Unicode(); // UTF-16 little endian with a byte order mark

    QByteArray GetBytes(const QString& S) const;
    QString GetString(const QByteArray& Bytes) const;
    QByteArray GetPreamble() const;
    // With Encoding null: finds the encoding by the byte order mark (Default when none); otherwise checks that the
    // bytes begin with Encoding's mark. Returns the length of the mark found.
    static int GetBufferEncoding(const QByteArray& Bytes, const TEncoding*& Encoding);

private:
    explicit TEncoding(TKind Kind) : FKind(Kind) {}
    TKind FKind;
};

// ---- Format --------------------------------------------------------------------------------------------------

// One argument of Format: an integer, a floating-point value or a string.
class TVarRec {
public:
    template <std::integral T>
    TVarRec(T Value) : FValue(int64_t(Value)), FWide(sizeof(T) > 4) {}
    TVarRec(double Value) : FValue(Value) {}
    TVarRec(const QString& Value) : FValue(Value) {}
    TVarRec(const char* Value) : FValue(QString::fromUtf8(Value)) {}
    TVarRec(const char16_t* Value) : FValue(QString::fromUtf16(Value)) {}

    const std::variant<int64_t, double, QString>& Value() const { return FValue; }
    // A 64-bit integer; %u and %x read narrower ones as 32 bits.
    bool Wide() const { return FWide; }

private:
    std::variant<int64_t, double, QString> FValue;
    bool FWide = false;
};

// "%" [index ":"] ["-"] [width] ["." precision] type, with the types d u x s e f n and "%%"; width, precision and
// index may be "*" (taken from the arguments). A bad specifier or a mismatched argument raises EConvertError.
QString Format(const QString& Fmt, std::initializer_list<TVarRec> Args);
QString Format(const QString& Fmt, std::initializer_list<TVarRec> Args, const TFormatSettings& Settings);

// Number masks: 0 # . , E+ E- e+ e- "literal" 'literal', up to three sections split by ";" (positive, negative, zero).
// An empty mask gives FloatToStr's general form.
QString FormatFloat(const QString& Fmt, double Value);
QString FormatFloat(const QString& Fmt, double Value, const TFormatSettings& Settings);
// The same text in Result, which keeps its room: values formatted one after another need no string each.
void FormatFloatInto(QString& Result, const QString& Fmt, double Value, const TFormatSettings& Settings);
// The same text as ASCII bytes, for the common masks that show a fixed number of decimals with at most digits, a
// point and grouping ("0.00", "#,##0.00"), written so that it ends at End, with FixedFloatRoom bytes of room before
// it: its start. Nullptr, nothing written, for any other mask or value, or separators beyond ASCII.
constexpr int FixedFloatRoom = 48;
const char* FormatFloatFixed(char* End, const QString& Fmt, double Value, const TFormatSettings& Settings);

// ---- Dates and times -----------------------------------------------------------------------------------------

TDateTime EncodeDate(int Year, int Month, int Day); // EConvertError when there is no such day
bool TryEncodeDate(int Year, int Month, int Day, TDateTime& Value);
TDateTime EncodeTime(int Hour, int Min, int Sec, int MSec);
bool TryEncodeTime(int Hour, int Min, int Sec, int MSec, TDateTime& Value);
void DecodeDate(TDateTime Value, int& Year, int& Month, int& Day);
void DecodeTime(TDateTime Value, int& Hour, int& Min, int& Sec, int& MSec);
int DayOfWeek(TDateTime Value); // 1 = Sunday .. 7 = Saturday

// Date masks: d dd ddd dddd ddddd dddddd m mm mmm mmmm yy yyyy h hh n nn s ss z zzz t tt c am/pm a/p ampm / : and
// quoted literals; m right after an h is minutes. An empty mask is "c".
QString FormatDateTime(const QString& Fmt, TDateTime Value);
QString FormatDateTime(const QString& Fmt, TDateTime Value, const TFormatSettings& Settings);
QString DateToStr(TDateTime Value);
QString TimeToStr(TDateTime Value);
QString DateTimeToStr(TDateTime Value);

// Dates in the order of ShortDateFormat with DateSeparator; two parts are day and month of this year; a year of
// one or two digits falls in the window TwoDigitYearCenturyWindow years back from today.
TDateTime StrToDate(const QString& S);
bool TryStrToDate(const QString& S, TDateTime& Value);
bool TryStrToDate(const QString& S, TDateTime& Value, const TFormatSettings& Settings);
TDateTime StrToDateDef(const QString& S, TDateTime Default);
TDateTime StrToTime(const QString& S);
bool TryStrToTime(const QString& S, TDateTime& Value);
bool TryStrToTime(const QString& S, TDateTime& Value, const TFormatSettings& Settings);
TDateTime StrToDateTime(const QString& S);
bool TryStrToDateTime(const QString& S, TDateTime& Value);
bool TryStrToDateTime(const QString& S, TDateTime& Value, const TFormatSettings& Settings);
TDateTime StrToDateTimeDef(const QString& S, TDateTime Default);
