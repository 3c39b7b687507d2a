/*
 * Implements the run-time's general services: exceptions that keep a UTF-8 copy of their message,
 * a replaceable clock, and conversion between TDateTime (days counted from 1899-12-30, the
 * fraction being the time of day) and QDateTime. It also provides ASCII and full-Unicode case
 * folding for comparing and hashing names, file-name splitting on "/", whole-file saving through a
 * temporary that is renamed into place, and three fixed text encodings with byte-order-mark
 * detection. Date and Time are both derived from Now, so a clock set through SetClock steers all
 * three.
 */
#include "platform/rtl/SysUtils.h"

#include "platform/rtl/FileSystem.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>
#include <QVarLengthArray>
#include <cerrno>
#include <cmath>

// The message and its UTF-8 bytes are both stored; SetMessage keeps the two in step.
Exception::Exception(QString Msg)
    : FMessage(std::move(Msg)), FUtf8(FMessage.toUtf8())
{
}

void Exception::SetMessage(const QString& Msg)
{
    FMessage = Msg;
    FUtf8 = Msg.toUtf8();
}

void Abort()
{
    throw EAbort();
}

// ---- Clock ---------------------------------------------------------------------------------------------------

namespace {

constexpr double MSecsPerDay = 86400000.0;

TClock& ClockFunction()
{
    // Empty until SetClock is called, and Now reads the system clock while it is empty.
    static TClock Clock;
    return Clock;
}

QDate BaseDate()
{
    return QDate(1899, 12, 30);
}

} // namespace

void SetClock(TClock Clock)
{
    // Passing an empty TClock restores the system clock.
    ClockFunction() = std::move(Clock);
}

TDateTime Now()
{
    const TClock& Clock = ClockFunction();
    return Clock ? Clock() : QDateTimeToDateTime(QDateTime::currentDateTime());
}

TDateTime Date()
{
    return std::trunc(Now());
}

TDateTime Time()
{
    const TDateTime N = Now();
    // The absolute value keeps the time of day positive for dates before the base: -1.25 gives
    // 0.25.
    return std::fabs(N - std::trunc(N));
}

QDateTime DateTimeToQDateTime(TDateTime Value)
{
    // Beyond the years 1..9999 (or not a number) there is no date to give.
    if (!(std::fabs(Value) < 3000000))
        return QDateTime();
    // The fraction is the time of day also for days before 1899-12-30 (-1.25 is 1899-12-29 06:00).
    int64_t Days = static_cast<int64_t>(std::trunc(Value));
    int64_t MSecs = std::llround(std::fabs(Value - double(Days)) * MSecsPerDay);
    // Rounding to milliseconds can reach a whole day, which is carried into Days: 1.9999999999
    // becomes day 2 at 00:00.
    if (MSecs >= int64_t(MSecsPerDay)) {
        MSecs -= int64_t(MSecsPerDay);
        Days += Value < 0 ? -1 : 1;
    }
    // MSecs is below 86400000 here, so the int cast cannot overflow.
    return QDateTime(BaseDate().addDays(Days), QTime(0, 0).addMSecs(int(MSecs)));
}

TDateTime QDateTimeToDateTime(const QDateTime& Value)
{
    const double Days = double(BaseDate().daysTo(Value.date()));
    const double Fraction = Value.time().msecsSinceStartOfDay() / MSecsPerDay;
    // This is the inverse of the fraction rule: 1899-12-29 06:00 is -1 day minus 0.25, giving
    // -1.25.
    return Days >= 0 ? Days + Fraction : Days - Fraction;
}

// ---- Text ----------------------------------------------------------------------------------------------------

namespace {

bool IsBlank(QChar C)
{
    // Every control character counts as blank, not only the space.
    return C.unicode() <= u' ';
}

QChar AsciiUpper(QChar C)
{
    // Only a..z change, so "é" stays lower case under UpperCase and CompareText.
    return (C >= u'a' && C <= u'z') ? QChar(C.unicode() - 32) : C;
}

QChar AsciiLower(QChar C)
{
    return (C >= u'A' && C <= u'Z') ? QChar(C.unicode() + 32) : C;
}

template <typename Fold>
QString MapChars(const QString& S, Fold F)
{
    QString Result(S);
    for (QChar& C : Result)
        C = F(C);
    return Result;
}

template <typename Fold>
int CompareFolded(const QString& S1, const QString& S2, Fold F)
{
    const qsizetype N = std::min(S1.size(), S2.size());
    for (qsizetype I = 0; I < N; ++I) {
        const char16_t A = F(S1[I]).unicode();
        const char16_t B = F(S2[I]).unicode();
        if (A != B)
            return A < B ? -1 : 1;
    }
    // When one string is a prefix of the other, the shorter one sorts first.
    return S1.size() == S2.size() ? 0 : (S1.size() < S2.size() ? -1 : 1);
}

QChar FullUpper(QChar C)
{
    // The same result, without a table lookup, for the ASCII letters that nearly all names consist of.
    return C.unicode() < 0x80 ? AsciiUpper(C) : C.toUpper();
}

} // namespace

QString Trim(const QString& S)
{
    const QStringView Kept = TrimmedView(S);
    // When nothing is trimmed, S itself is returned instead of a new copy.
    return Kept.size() == S.size() ? S : Kept.toString();
}

QStringView TrimmedView(QStringView S)
{
    qsizetype From = 0;
    qsizetype To = S.size();
    while (From < To && IsBlank(S[From]))
        ++From;
    while (To > From && IsBlank(S[To - 1]))
        --To;
    return S.sliced(From, To - From);
}

QString TrimLeft(const QString& S)
{
    qsizetype I = 0;
    while (I < S.size() && IsBlank(S[I]))
        ++I;
    return S.mid(I);
}

QString TrimRight(const QString& S)
{
    qsizetype N = S.size();
    while (N > 0 && IsBlank(S[N - 1]))
        --N;
    return S.left(N);
}

QString UpperCase(const QString& S)
{
    return MapChars(S, AsciiUpper);
}

QString LowerCase(const QString& S)
{
    return MapChars(S, AsciiLower);
}

QString AnsiUpperCase(const QString& S)
{
    // QChar::toUpper maps one UTF-16 unit to one unit, so a character whose upper case takes
    // several characters keeps its form.
    return MapChars(S, FullUpper);
}

QString AnsiLowerCase(const QString& S)
{
    return MapChars(S, [](QChar C) { return C.toLower(); });
}

int CompareStr(const QString& S1, const QString& S2)
{
    return CompareFolded(S1, S2, [](QChar C) { return C; });
}

int CompareText(const QString& S1, const QString& S2)
{
    return CompareFolded(S1, S2, AsciiUpper);
}

bool SameText(const QString& S1, const QString& S2)
{
    // Strings of different lengths are rejected before any folding.
    return S1.size() == S2.size() && CompareText(S1, S2) == 0;
}

int AnsiCompareText(const QString& S1, const QString& S2)
{
    // The order follows the folded code units, not any locale's collation.
    return CompareFolded(S1, S2, FullUpper);
}

bool AnsiSameText(const QString& S1, const QString& S2)
{
    if (S1.size() != S2.size())
        return false;
    // Characters that are the same need no folding.
    const QChar* A = S1.constData();
    const QChar* B = S2.constData();
    for (qsizetype I = 0; I < S1.size(); ++I) {
        // Characters that are already equal need no folding.
        if (A[I] != B[I] && FullUpper(A[I]) != FullUpper(B[I]))
            return false;
    }
    return true;
}

// The hash folds through FullUpper, as AnsiSameText does, so names equal under AnsiSameText hash
// alike.
size_t AnsiTextHash(QStringView S, size_t Seed)
{
    // Folded on the stack: a lookup by name allocates nothing.
    QVarLengthArray<char16_t, 64> Folded(S.size());
    const char16_t* From = S.utf16();
    const qsizetype N = S.size();
    // Names are nearly always ASCII: all characters are tested at once, and then folded without a branch.
    char16_t Bits = 0;
    for (qsizetype I = 0; I < N; ++I)
        Bits |= From[I];
    // The OR of all units stays below 0x80 only when every unit does.
    if (Bits < 0x80) {
        for (qsizetype I = 0; I < N; ++I)
            Folded[I] = char16_t(From[I] - (char16_t(From[I] - u'a') < 26 ? 32 : 0));
    } else {
        for (qsizetype I = 0; I < N; ++I)
            Folded[I] = FullUpper(QChar(From[I])).unicode();
    }
    return qHash(QStringView(Folded.constData(), Folded.size()), Seed);
}

QString AnsiQuotedStr(const QString& S, QChar Quote)
{
    QString Doubled(S);
    // Quotes inside the text are doubled: O'Neil becomes 'O''Neil'.
    Doubled.replace(Quote, QString(2, Quote));
    return Quote + Doubled + Quote;
}

QString QuotedStr(const QString& S)
{
    return AnsiQuotedStr(S, u'\'');
}

QString Utf8ToText(const char* Data, qsizetype Size)
{
    const auto* P = reinterpret_cast<const unsigned char*>(Data);
    // Text without the leading bytes EF BB BF goes straight to QString::fromUtf8; only text with
    // them passes through the decoder and its ConvertInitialBom flag.
    if (Size < 3 || P[0] != 0xEF || P[1] != 0xBB || P[2] != 0xBF)
        return QString::fromUtf8(Data, Size);
    QStringDecoder Decoder(QStringDecoder::Utf8, QStringDecoder::Flag::ConvertInitialBom);
    return Decoder.decode(QByteArrayView(Data, Size));
}

// ---- Files ---------------------------------------------------------------------------------------------------

namespace {

// Index of the last "/" or, when ExtToo, of a "." after it; -1 when neither.
qsizetype LastDelimiter(const QString& FileName, bool ExtToo)
{
    // The scan runs from the end and stops at the first hit, so with ExtToo a '.' in a folder name
    // ("a.b/c") loses to the later '/', and callers then check which character they got.
    for (qsizetype I = FileName.size() - 1; I >= 0; --I) {
        if (FileName[I] == u'/' || (ExtToo && FileName[I] == u'.'))
            return I;
    }
    return -1;
}

} // namespace

QString IncludeTrailingPathDelimiter(const QString& S)
{
    return S.endsWith(u'/') ? S : S + u'/';
}

QString ExcludeTrailingPathDelimiter(const QString& S)
{
    return S.endsWith(u'/') ? S.left(S.size() - 1) : S;
}

QString ExtractFilePath(const QString& FileName)
{
    // "/a/b.txt" gives "/a/"; a name without '/' gives an empty path and is its own file name.
    return FileName.left(LastDelimiter(FileName, false) + 1);
}

QString ExtractFileName(const QString& FileName)
{
    return FileName.mid(LastDelimiter(FileName, false) + 1);
}

QString ExtractFileExt(const QString& FileName)
{
    const qsizetype I = LastDelimiter(FileName, true);
    // "a/b.tar.gz" gives ".gz", and "a/.profile" gives ".profile".
    return (I >= 0 && FileName[I] == u'.') ? FileName.mid(I) : QString();
}

QString ChangeFileExt(const QString& FileName, const QString& Extension)
{
    const qsizetype I = LastDelimiter(FileName, true);
    // A name without an extension simply gets Extension appended.
    return ((I >= 0 && FileName[I] == u'.') ? FileName.left(I) : FileName) + Extension;
}

QString HelperProgramPath(const QString& Name, const QString& BuiltPath)
{
    const QString Beside = QCoreApplication::applicationDirPath() + u'/' + Name;
    // A program beside the executable wins; BuiltPath is used only when it is given and nothing is
    // found beside the executable.
    if (!BuiltPath.isEmpty() && !QFileInfo::exists(Beside))
        return BuiltPath;
    return Beside;
}

bool FileExists(const QString& FileName)
{
    const QFileInfo Info(FileName);
    return Info.exists() && !Info.isDir();
}

bool DirectoryExists(const QString& Directory)
{
    return !Directory.isEmpty() && QFileInfo(Directory).isDir();
}

bool ForceDirectories(const QString& Dir)
{
    // QDir::mkpath creates every missing parent and also succeeds when the directory already
    // exists.
    return !Dir.isEmpty() && QDir().mkpath(Dir);
}

bool DeleteFile(const QString& FileName)
{
    // Missing files and directories return false without any attempt to remove them.
    return FileExists(FileName) && QFile::remove(FileName);
}

bool RenameFile(const QString& OldName, const QString& NewName)
{
    // QFile::rename does not overwrite: it fails when NewName exists.
    return QFile::rename(OldName, NewName);
}

namespace {

// A file written beside its target under a name of its own and renamed over it only once it is whole and on the
// disk, the folder synced after: a failure at any step leaves the earlier file (QSaveFile does not report a sync
// that failed). A target that is a link is replaced where the link leads.
class TWholeFile {
public:
    explicit TWholeFile(const QString& FileName) : FFileName(FileName)
    {
        const QFileInfo Target(FileName);
        // An existing link is followed to its final target, while a dangling link is itself
        // replaced.
        FTarget = QFile::encodeName(Target.isSymLink() && Target.exists() ? Target.canonicalFilePath() : FileName);
        FTemp = FTarget;
        FFile = TFileHandle::CreateTemporary(FTemp);
        if (!FFile.IsOpen())
            Fail();
    }
    ~TWholeFile()
    {
        // A non-empty FTemp means the rename never happened, so the temporary is closed and
        // removed and the target keeps its earlier contents.
        if (!FTemp.isEmpty()) {
            FFile.Close();
            RemoveName(FTemp);
        }
    }
    TWholeFile(const TWholeFile&) = delete;
    TWholeFile& operator=(const TWholeFile&) = delete;

    void Write(const QByteArray& Bytes)
    {
        if (!FFile.Write(Bytes))
            Fail();
    }
    // Gets the permission bits of Like (the earlier file where none is given), renames the file over its target
    // and syncs the folder.
    void Commit(const QByteArray& Like = QByteArray())
    {
        // When neither Like nor the target exists, the temporary keeps the mode it was created
        // with.
        if (const std::optional<TFileStatus> Earlier = FileStatus(Like.isEmpty() ? FTarget : Like))
            FFile.SetMode(Earlier->Mode);
        // The contents must reach the disk before the rename, or a crash could leave the new name
        // pointing at incomplete data.
        if (!FFile.Sync())
            Fail();
        FFile.Close();
        if (!RenameName(FTemp, FTarget))
            Fail();
        // The name is cleared right after the rename, so the destructor removes nothing even if
        // the folder sync below raises.
        FTemp.clear();
        if (!SyncFolder(FolderOfPath(FTarget)))
            Fail();
    }

private:
    [[noreturn]] void Fail() const
    {
        // The message names the file as the caller gave it, not the target a link resolved to.
        throw EFCreateError(
            QStringLiteral("Cannot create file \"%1\". %2").arg(FFileName, SystemErrorText(LastSystemError())));
    }

    const QString FFileName;
    QByteArray FTarget;
    QByteArray FTemp;
    TFileHandle FFile;
};

} // namespace

void SaveBytesToFile(const QString& FileName, const QByteArray& Bytes)
{
    // If Write or Commit raises, File's destructor removes the temporary.
    TWholeFile File(FileName);
    File.Write(Bytes);
    File.Commit();
}

void CopyFileWhole(const QString& Source, const QString& Target)
{
    QFile In(Source);
    if (!In.open(QIODevice::ReadOnly))
        throw EFOpenError(QStringLiteral("Cannot open file \"%1\". %2").arg(Source, In.errorString()));
    TWholeFile Out(Target);
    // Reads in 1 MiB blocks until a read comes back empty, which happens at end of file or on an
    // error; the check below tells the two apart.
    for (QByteArray Block; !(Block = In.read(qint64(1) << 20)).isEmpty();)
        Out.Write(Block);
    if (In.error() != QFileDevice::NoError)
        throw EFOpenError(QStringLiteral("Cannot read file \"%1\". %2").arg(Source, In.errorString()));
    // The copy takes on Source's permission bits instead of the earlier target's.
    Out.Commit(QFile::encodeName(Source));
}

// ---- Encodings -----------------------------------------------------------------------------------------------

const TEncoding* TEncoding::Default()
{
    // Each encoding is a single function-local static, so encodings can be compared by pointer.
    static const TEncoding E(TKind::Default);
    return &E;
}

const TEncoding* TEncoding::UTF8()
{
    static const TEncoding E(TKind::UTF8);
    return &E;
}

const TEncoding* TEncoding::Unicode()
{
    static const TEncoding E(TKind::Unicode);
    return &E;
}

QByteArray TEncoding::GetBytes(const QString& S) const
{
    // Unicode is raw UTF-16 in host byte order, two bytes per unit; GetString drops an odd
    // trailing byte.
    if (FKind == TKind::Unicode)
        return QByteArray(reinterpret_cast<const char*>(S.utf16()), S.size() * 2);
    return S.toUtf8();
}

QString TEncoding::GetString(const QByteArray& Bytes) const
{
    if (FKind == TKind::Unicode)
        return QString(reinterpret_cast<const QChar*>(Bytes.constData()), Bytes.size() / 2);
    return QString::fromUtf8(Bytes);
}

QByteArray TEncoding::GetPreamble() const
{
    switch (FKind) {
    case TKind::UTF8:
        // The UTF-8 byte-order mark, and below it the little-endian UTF-16 one; Default has no
        // mark.
        return QByteArray("\xEF\xBB\xBF");
    case TKind::Unicode:
        return QByteArray("\xFF\xFE");
    case TKind::Default:
        break;
    }
    return {};
}

int TEncoding::GetBufferEncoding(const QByteArray& Bytes, const TEncoding*& Encoding)
{
    // For a given encoding, Encoding is left as it is, and the result is the mark's length only
    // when Bytes begins with it; Default always gives 0.
    if (Encoding) {
        const QByteArray Mark = Encoding->GetPreamble();
        return !Mark.isEmpty() && Bytes.startsWith(Mark) ? int(Mark.size()) : 0;
    }
    // Without an encoding, the UTF-8 mark and then the UTF-16 mark are tried; the first match sets
    // Encoding and gives the mark's length, and no match sets Default and gives 0.
    for (const TEncoding* Candidate : {UTF8(), Unicode()}) {
        if (Bytes.startsWith(Candidate->GetPreamble())) {
            Encoding = Candidate;
            return int(Candidate->GetPreamble().size());
        }
    }
    Encoding = Default();
    return 0;
}
