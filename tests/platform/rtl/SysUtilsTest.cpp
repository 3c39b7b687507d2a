/*
 * Tests for the runtime helpers: exceptions, rounding, text case and comparison, number parsing
 * and formatting, file names and file operations, the injected clock, and date-time conversion.
 * The save tests run each way of writing a file against an injected fault: a file size limit, or
 * syncs that fail inside a child process. After each failure they require the old content to be
 * unchanged and no stray file to be left beside it. The faults come from the support headers.
 */
#include "platform/rtl/SysUtils.h"

#include "platform/rtl/Classes.h"
#include "platform/rtl/FileSystem.h"
#include "platform/rtl/Streams.h"
#include "support/ChildRun.h"
#include "support/SaveFaults.h"
#include "support/SyscallFaults.h"

#include <QDir>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>

TEST(Exception, KeepsItsMessageAsTextAndAsUtf8)
{
    try {
        throw EConvertError(QStringLiteral("Wert \u00fcberl\u00e4uft"));
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Wert \u00fcberl\u00e4uft"));
        // what() must return the same message encoded as UTF-8.
        EXPECT_STREQ(e.what(), "Wert \xc3\xbc" "berl\xc3\xa4uft");
    }
}

TEST(Exception, AbortIsSilentAndCatchableAsException)
{
    // Abort throws EAbort, which must also be caught as an Exception.
    EXPECT_THROW(Abort(), EAbort);
    EXPECT_THROW(Abort(), Exception);
}

TEST(Rounding, RoundHalvesToEvenMulDivAwayFromZero)
{
    // Round sends ties to the even integer, 2.5 to 2 and 3.5 to 4, with the sign mirrored. Trunc
    // cuts toward zero.
    const std::pair<double, int64_t> Rounds[] = {{2.5, 2}, {3.5, 4}, {-2.5, -2}, {-3.5, -4}, {0.49, 0}, {1.51, 2}};
    for (auto [X, R] : Rounds)
        EXPECT_EQ(Round(X), R) << X;
    EXPECT_EQ(Trunc(-2.7), -2);
    EXPECT_EQ(Trunc(2.7), 2);
    struct Case {
        int N, Num, Den, R;
    };
    // MulDiv rounds halves away from zero: 5*1/2 = 2.5 gives 3, and 10*3/4 = 7.5 gives 8.
    // 100000*100000 exceeds 32 bits before the division yet gives 100000. A zero denominator and a
    // result of 4000000000, too large for int, both give -1.
    const Case Cases[] = {{5, 1, 2, 3}, {-5, 1, 2, -3}, {5, -1, 2, -3}, {7, 1, 2, 4}, {10, 3, 4, 8},
                          {1, 1, 3, 0}, {2, 1, 3, 1}, {100000, 100000, 100000, 100000}, {1, 1, 0, -1},
                          {2000000000, 2, 1, -1}};
    for (const Case& C : Cases)
        EXPECT_EQ(MulDiv(C.N, C.Num, C.Den), C.R) << C.N << "*" << C.Num << "/" << C.Den;
}

TEST(Text, TrimCaseAndComparison)
{
    // Trim strips tabs, blanks and line breaks at both ends.
    EXPECT_EQ(Trim(QStringLiteral("\t a b \r\n")), "a b");
    EXPECT_EQ(TrimLeft(" a "), "a ");
    EXPECT_EQ(TrimRight(" a "), " a");
    // UpperCase and SameText change only ASCII letters, so the accented letter stays as it is and
    // differs from its upper form. The Ansi variants fold non-ASCII letters as well.
    EXPECT_EQ(UpperCase("abc\u00e9"), "ABC\u00e9");
    EXPECT_EQ(AnsiUpperCase("stra\u00dfe \u00e9"), "STRA\u00dfE \u00c9");
    EXPECT_EQ(AnsiLowerCase("\u010c\u00c9"), "\u010d\u00e9");
    EXPECT_TRUE(SameText("Abc", "aBC"));
    EXPECT_FALSE(SameText("\u00e9", "\u00c9"));
    EXPECT_TRUE(AnsiSameText("\u00e9", "\u00c9"));
    EXPECT_LT(CompareText("abc", "ABD"), 0);
    // With an equal prefix, CompareText ranks the longer text higher.
    EXPECT_GT(CompareText("abcd", "ABC"), 0);
    EXPECT_EQ(AnsiCompareText("\u010dx", "\u010cX"), 0);
    // QuotedStr wraps the text in single quotes and doubles those inside.
    EXPECT_EQ(QuotedStr("it's"), "'it''s'");
}

TEST(Conversion, Integers)
{
    struct Case {
        QString S;
        bool Ok;
        int Value;
    };
    // TryStrToInt allows leading blanks and a sign but no trailing blank, and reads hex after "$"
    // or "0x". "$FFFFFFFF" gives the 32-bit pattern -1, while decimal 2147483648 overflows and
    // fails. StrToIntDef returns the default exactly when TryStrToInt fails.
    const Case Cases[] = {{"12", true, 12},          {"  -7", true, -7},        {"+3", true, 3},
                          {"$1F", true, 31},         {"0x10", true, 16},        {"$FFFFFFFF", true, -1},
                          {"2147483647", true, 2147483647}, {"2147483648", false, 0}, {"12 ", false, 0},
                          {"", false, 0},            {"1.5", false, 0},         {"abc", false, 0}};
    for (const Case& C : Cases) {
        int V = 0;
        EXPECT_EQ(TryStrToInt(C.S, V), C.Ok) << C.S.toStdString();
        if (C.Ok) {
            EXPECT_EQ(V, C.Value) << C.S.toStdString();
        }
        EXPECT_EQ(StrToIntDef(C.S, -99), C.Ok ? C.Value : -99);
    }
    EXPECT_THROW(StrToInt("x"), EConvertError);
    // IntToStr takes 64-bit values.
    EXPECT_EQ(IntToStr(-9000000000LL), "-9000000000");
}

TEST(Conversion, FloatToStrUsesFifteenDigitsAndTheSettings)
{
    TFormatSettings Comma;
    Comma.DecimalSeparator = u',';
    struct Case {
        double V;
        QString S;
    };
    // FloatToStr keeps 15 significant digits, so 0.1+0.2 prints 0,3 and 2/3 rounds up at the last
    // digit, and it uses the separator of the settings passed in. Negative zero prints as 0. It
    // switches to E notation when the integer part needs more than 15 digits or the value is below
    // 0.0001, with no plus sign or leading zeros in the exponent.
    const Case Cases[] = {{0, "0"},
                          {-0.0, "0"},
                          {1.5, "1,5"},
                          {-1234.25, "-1234,25"},
                          {0.1 + 0.2, "0,3"},
                          {1.0 / 3, "0,333333333333333"},
                          {2.0 / 3, "0,666666666666667"},
                          {123456789012345.0, "123456789012345"},
                          {1234567890123456.0, "1,23456789012346E15"},
                          {1e20, "1E20"},
                          {0.0001, "0,0001"},
                          {0.00001, "1E-5"},
                          {-1.5e-7, "-1,5E-7"}};
    for (const Case& C : Cases)
        EXPECT_EQ(FloatToStr(C.V, Comma), C.S) << C.V;
}

TEST(Conversion, StrToFloatUnderInjectedSettings)
{
    const TFormatSettings Saved = FormatSettings;
    FormatSettings.DecimalSeparator = u',';
    struct Case {
        QString S;
        bool Ok;
        double V;
    };
    // Blanks around the number, a missing digit on either side of the separator and an exponent
    // are accepted. The "." separator, a blank between digits, a lone separator, inf, nan, hex, an
    // empty exponent and an overflowing value all fail.
    const Case Cases[] = {{"1,5", true, 1.5},  {" -2,25 ", true, -2.25}, {"1e3", true, 1000}, {",5", true, 0.5},
                          {"5,", true, 5},      {"1,5E-2", true, 0.015},  {"1.5", false, 0},   {"1 000", false, 0},
                          {"", false, 0},       {",", false, 0},          {"inf", false, 0},   {"nan", false, 0},
                          {"0x10", false, 0},   {"1e", false, 0},         {"1e999", false, 0}};
    for (const Case& C : Cases) {
        double V = -1;
        EXPECT_EQ(TryStrToFloat(C.S, V), C.Ok) << C.S.toStdString();
        if (C.Ok) {
            EXPECT_DOUBLE_EQ(V, C.V) << C.S.toStdString();
        }
    }
    EXPECT_THROW(StrToFloat("1.5"), EConvertError);
    EXPECT_DOUBLE_EQ(StrToFloatDef("x", 7.5), 7.5);
    FormatSettings = Saved;
    // With the saved settings back, "1.5" parses again.
    EXPECT_DOUBLE_EQ(StrToFloat("1.5"), 1.5);
}

TEST(Files, NamePartsUseSlashes)
{
    EXPECT_EQ(ExtractFilePath("/a/b.c/file.tar.gz"), "/a/b.c/");
    EXPECT_EQ(ExtractFileName("/a/b.c/file.tar.gz"), "file.tar.gz");
    // The extension is only what follows the last dot in the file name, so the dot in a folder
    // name never counts. An empty new extension removes the old one.
    EXPECT_EQ(ExtractFileExt("/a/b.c/file.tar.gz"), ".gz");
    EXPECT_EQ(ExtractFileExt("/a/b.c/file"), "");
    EXPECT_EQ(ChangeFileExt("/a/b.c/file", ".ini"), "/a/b.c/file.ini");
    EXPECT_EQ(ChangeFileExt("x.prj", ".info"), "x.info");
    EXPECT_EQ(ChangeFileExt("x.prj", ""), "x");
    EXPECT_EQ(IncludeTrailingPathDelimiter("/tmp"), "/tmp/");
    EXPECT_EQ(IncludeTrailingPathDelimiter("/tmp/"), "/tmp/");
    EXPECT_EQ(ExcludeTrailingPathDelimiter("/tmp/"), "/tmp");
}

TEST(Files, CreateRenameDelete)
{
    QTemporaryDir Dir;
    const QString Deep = Dir.filePath("x/y/z");
    // ForceDirectories creates every missing level, and FileExists is false for a directory.
    EXPECT_TRUE(ForceDirectories(Deep));
    EXPECT_TRUE(DirectoryExists(Deep));
    EXPECT_FALSE(FileExists(Deep));
    const QString A = Deep + "/a.txt";
    QFile F(A);
    ASSERT_TRUE(F.open(QIODevice::WriteOnly));
    F.close();
    EXPECT_TRUE(FileExists(A));
    EXPECT_TRUE(RenameFile(A, Deep + "/b.txt"));
    EXPECT_FALSE(FileExists(A));
    EXPECT_TRUE(DeleteFile(Deep + "/b.txt"));
    // DeleteFile returns false once the file is gone.
    EXPECT_FALSE(DeleteFile(Deep + "/b.txt"));
}

namespace {

// Every way a file is saved, Target from New (or Source, which holds New).
struct TSaver {
    // Label used in failure messages.
    const char* Name;
    // Runs one save. The tests expect EFCreateError when it fails.
    std::function<void()> Save;
};

// The lambdas capture by value, so they stay valid after the arguments go. "copy" reads Source,
// which the tests fill with New first. "lines" goes through TStringList::Text, which ends the last
// line with CR LF, so the tests check only that Target starts with New.
std::vector<TSaver> Savers(const QString& Target, const QString& Source, const QByteArray& New)
{
    return {
        {"bytes", [=] { SaveBytesToFile(Target, New); }},
        {"copy", [=] { CopyFileWhole(Source, Target); }},
        {"lines",
         [=] {
             TStringList L;
             L.SetText(QString::fromLatin1(New));
             L.SaveToFile(Target);
         }},
        {"stream",
         [=] {
             TMemoryStream S;
             S.Write(New.constData(), New.size());
             S.SaveToFile(Target);
         }},
    };
}

QByteArray Bytes(const QString& FileName)
{
    QFile F(FileName);
    // A file that cannot be opened gives an empty array, so a missing file fails the comparison
    // rather than throwing.
    return F.open(QIODevice::ReadOnly) ? F.readAll() : QByteArray();
}

} // namespace

// Every way a file is saved replaces it whole: on a full disk the old file stays as it was, the error names the
// file, and nothing is left beside it.
TEST(Files, ASaveOntoAFullDiskKeepsTheOldFile)
{
    QTemporaryDir Dir;
    const QString Target = Dir.filePath(QStringLiteral("target.txt"));
    const QString Source = Dir.filePath(QStringLiteral("source"));
    // Old is far below the 50000-byte limit set later and New far above it, so only the new write
    // can hit the limit.
    const QByteArray Old(1000, 'o');
    const QByteArray New(200000, 'n');
    SaveBytesToFile(Source, New);
    for (const TSaver& S : Savers(Target, Source, New)) {
        SaveBytesToFile(Target, Old);
        {
            // The limit holds only for this block, so the checks and the second save below run
            // without it.
            TFileSizeLimit Full(50000);
            try {
                S.Save();
                ADD_FAILURE() << S.Name << " reported success";
            } catch (const EFCreateError& E) {
                EXPECT_TRUE(E.Message().contains(Target)) << S.Name << ": " << E.Message().toStdString();
            }
        }
        EXPECT_EQ(Bytes(Target), Old) << S.Name;
        // Exactly the two files may remain, so any side file a failed save wrote must be gone.
        EXPECT_EQ(QDir(Dir.path()).entryList(QDir::Files), QStringList({"source", "target.txt"})) << S.Name;
        // The same save must now succeed without the limit, which shows that the limit caused the
        // earlier failure.
        S.Save();
        EXPECT_TRUE(Bytes(Target).startsWith(New)) << S.Name;
    }
}

// A save whose sync the disk refuses (an I/O error, a full disk found only as the data goes out) is a failed save
// with the system's reason, and the old file stays: the saves write beside the file, an append takes its bytes
// back. The syncs fail in a child process of their own.
TEST(Files, ASaveWhoseSyncFailsKeepsTheOldFile)
{
    QTemporaryDir Dir;
    const QString Target = Dir.filePath(QStringLiteral("target.txt"));
    const QString Source = Dir.filePath(QStringLiteral("source"));
    const QByteArray Old(1000, 'o');
    const QByteArray New(5000, 'n');
    SaveBytesToFile(Source, New);
    std::vector<TSaver> All = Savers(Target, Source, New);
    // The append saver is added only here, so appending is tested against failing syncs but not
    // against the size limit.
    All.push_back({"append", [&] { AppendBytesToFile(Target, New); }});
    for (const int Error : {EIO, ENOSPC}) {
        for (const TSaver& S : All) {
            SCOPED_TRACE(std::string(S.Name) + (Error == EIO ? " EIO" : " ENOSPC"));
            SaveBytesToFile(Target, Old);
            // The first function installs syncs that fail with Error, and the second runs the save
            // in the child. The faults stay in the child, so the parent's resets and checks use
            // normal syncs.
            const TChildResult Result = RunInChild([&] { return FailSyscalls(FailingSyncs(Error)); }, [&] {
                try {
                    S.Save();
                    ADD_FAILURE() << "reported success";
                } catch (const EFCreateError& E) {
                    EXPECT_TRUE(E.Message().contains(Target)) << E.Message().toStdString();
                    // The message must end with the system's text for the injected error, as
                    // qt_error_string gives it.
                    EXPECT_TRUE(E.Message().endsWith(qt_error_string(Error))) << E.Message().toStdString();
                }
            });
            // GTEST_SKIP leaves the whole test, so every remaining error and saver is skipped too.
            if (Result == TChildResult::Unsupported)
                GTEST_SKIP() << "this machine does not let a process filter its own system calls";
            EXPECT_EQ(Result, TChildResult::Passed) << "see the child's failures above";
            // Checked in the parent once the child is done: the old content and only the two files
            // must remain.
            EXPECT_EQ(Bytes(Target), Old);
            EXPECT_EQ(QDir(Dir.path()).entryList(QDir::Files), QStringList({"source", "target.txt"}));
        }
    }
}

TEST(Clock, NowDateAndTimeFollowTheInjectedClock)
{
    // SetClock takes a function returning the current TDateTime. Date is its whole part and Time
    // its fraction, and an empty function returns to the real clock, which the test only checks is
    // later than the injected value.
    SetClock([] { return 46000.75; });
    EXPECT_DOUBLE_EQ(Now(), 46000.75);
    EXPECT_DOUBLE_EQ(Date(), 46000);
    EXPECT_DOUBLE_EQ(Time(), 0.75);
    SetClock({});
    EXPECT_GT(Now(), 46000);
}

TEST(Clock, DateTimeAndQDateTimeConvertBothWays)
{
    struct Case {
        TDateTime V;
        QDateTime Q;
    };
    // Day 0 is 30 December 1899 at midnight, and the fraction is the time of day. For negative
    // values the whole part counts days back while the fraction still adds time forward, so -1.25
    // is 29 December 1899 at 6:00.
    const Case Cases[] = {{0, QDateTime(QDate(1899, 12, 30), QTime(0, 0))},
                          {2.25, QDateTime(QDate(1900, 1, 1), QTime(6, 0))},
                          {-1.25, QDateTime(QDate(1899, 12, 29), QTime(6, 0))},
                          {46005.5, QDateTime(QDate(2025, 12, 14), QTime(12, 0))}};
    for (const Case& C : Cases) {
        EXPECT_EQ(DateTimeToQDateTime(C.V), C.Q) << C.V;
        EXPECT_DOUBLE_EQ(QDateTimeToDateTime(C.Q), C.V) << C.V;
    }
}
