/*
 * Exercises TPropSaveFile, a settings store kept as sectioned key=value text that is loaded from a
 * file, read and written by section and key, and saved when destroyed unless SetDisableAll(true)
 * was called. Each test gets a temporary folder, a scripted dialog service whose Shown list
 * records the messages the store raises, and the invariant format settings; the earlier settings
 * and the program folder are restored afterwards. Most tests open a store, write to it, let it go
 * out of scope so the destructor saves, then open a second store on the same file and read back.
 * Stores that must not save at the end are disabled first.
 */
#include "base/PropSaveFile.h"

#include "base/VelmoCompGlobalCfg.h"
#include "base/zlib_interface.h"
#include "platform/rtl/Classes.h"
#include "platform/vcl/Application.h"
#include "platform/vcl/DialogService.h"
#include "platform/vcl/Graphics.h"
#include "support/ChildRun.h"
#include "support/SyscallFaults.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// A missing file reads as empty, so the checks on a set-aside file fail plainly rather than
// erroring.
QByteArray ReadAll(const QString& FileName)
{
    QFile F(FileName);
    return F.open(QIODevice::ReadOnly) ? F.readAll() : QByteArray();
}

// ASSERT_TRUE in a void helper returns only from the helper; the calling test carries on after a
// failed open.
void WriteAll(const QString& FileName, const QByteArray& Bytes)
{
    QFile F(FileName);
    ASSERT_TRUE(F.open(QIODevice::WriteOnly | QIODevice::Truncate));
    F.write(Bytes);
}

class PropSaveFile : public ::testing::Test {
protected:
    // SavedSettings was copied when the fixture was built, before this replaces the global, so
    // TearDown restores the value from before the test.
    void SetUp() override { FormatSettings = TFormatSettings::Invariant(); }
    void TearDown() override
    {
        FormatSettings = SavedSettings;
        // One test sets the program folder; clearing it keeps default file names in later tests
        // independent of that test.
        Application->SetProgramFolder(QString());
    }

    QString Path(const QString& Name) const { return Dir.filePath(Name); }

    // A store loaded from Name in the temporary folder, as its form would have it.
    std::unique_ptr<TPropSaveFile> Open(const QString& Name, bool Compress = false)
    {
        auto S = std::make_unique<TPropSaveFile>();
        // The flag is set before LoadFile because loading reads the file as compressed or plain
        // according to it; a plain file opened with the flag on is unreadable (see the
        // plain-as-compressed case below).
        S->SetCompressFile(Compress);
        S->LoadFile(Path(Name));
        return S;
    }

    // Every file a test writes lives here and goes away with the fixture.
    QTemporaryDir Dir;
    TScriptedDialogService Dialogs;
    TFormatSettings SavedSettings = FormatSettings;
};

} // namespace

TEST_F(PropSaveFile, TypedValuesListsAndFontsRoundTripPlainAndCompressed)
{
    // The same round trip runs once plain and once compressed, each with its own file name.
    for (const bool Compress : {false, true}) {
        const QString Name = Compress ? QStringLiteral("t.ini.compress") : QStringLiteral("t.ini");
        TStringList Lines;
        // The list holds an empty line and a line with '=' in it, so both must survive being
        // stored as values.
        Lines.SetText(QStringLiteral("first\r\n\r\nthird line = with equals"));
        TFont Font;
        Font.SetName(QStringLiteral("Courier New"));
        Font.SetHeight(-15);
        Font.SetColor(0x00123456);
        Font.SetStyle(fsBold | fsStrikeOut);
        Font.SetCharset(238);
        // A fractional value, so the part after the point must come back as well.
        const TDateTime When = 46000.5;
        {
            auto S = Open(Name, Compress);
            S->WriteString(QStringLiteral("Main"), QStringLiteral("Text"), QStringLiteral("Grüße, 東京"));
            S->WriteInteger(QStringLiteral("Main"), QStringLiteral("Int"), -123456);
            // 65535 is the largest value a word holds.
            S->WriteWord(QStringLiteral("Main"), QStringLiteral("Word"), 65535);
            S->WriteBool(QStringLiteral("Main"), QStringLiteral("Bool"), true);
            S->WriteDateTime(QStringLiteral("Main"), QStringLiteral("When"), When);
            S->WriteFloat(QStringLiteral("Main"), QStringLiteral("Float"), 3.25);
            // 1 << 40 needs more than 32 bits, so the variant has to keep a 64-bit integer.
            S->WriteVariant(QStringLiteral("Main"), QStringLiteral("Big"), QVariant(qlonglong(1) << 40));
            S->WriteStrings(QStringLiteral("List"), &Lines);
            S->WriteFont(QStringLiteral("Font"), &Font);
        } // written by the destructor
        const QByteArray Bytes = ReadAll(Path(Name));
        ASSERT_FALSE(Bytes.isEmpty());
        // A compressed file starts with the two bytes the zlib stream writes at its head; a plain
        // file does not.
        EXPECT_EQ(Compress, Bytes.startsWith("\x78\x9C")) << Compress;

        auto S = Open(Name, Compress);
        // The section and key are spelled in another case than when written, so look-ups ignore
        // case.
        EXPECT_EQ(S->ReadString(QStringLiteral("MAIN"), QStringLiteral("text"), QString()), QStringLiteral("Grüße, 東京"));
        EXPECT_EQ(S->ReadInteger(QStringLiteral("Main"), QStringLiteral("Int"), 0), -123456);
        EXPECT_EQ(S->ReadWord(QStringLiteral("Main"), QStringLiteral("Word"), 0), 65535);
        EXPECT_TRUE(S->ReadBool(QStringLiteral("Main"), QStringLiteral("Bool"), false));
        EXPECT_DOUBLE_EQ(S->ReadDateTime(QStringLiteral("Main"), QStringLiteral("When"), 0), When);
        EXPECT_DOUBLE_EQ(S->ReadFloat(QStringLiteral("Main"), QStringLiteral("Float"), 0), 3.25);
        EXPECT_EQ(S->ReadVariant(QStringLiteral("Main"), QStringLiteral("Big"), QVariant(qlonglong(0))).toLongLong(),
                  qlonglong(1) << 40);
        TStringList Back;
        S->ReadStrings(QStringLiteral("List"), &Back);
        EXPECT_EQ(Back.Text(), Lines.Text());
        TFont Other;
        S->ReadFont(QStringLiteral("Font"), &Other);
        EXPECT_EQ(Other.Name(), Font.Name());
        EXPECT_EQ(Other.Height(), -15);
        EXPECT_EQ(Other.Color(), 0x00123456);
        EXPECT_EQ(Other.Style(), fsBold | fsStrikeOut);
        EXPECT_EQ(Other.Charset(), 238);
    }
    // No dialog in either round: nothing failed to load or save.
    EXPECT_TRUE(Dialogs.Shown().empty());
}

TEST_F(PropSaveFile, UnconvertibleTextReadsAsTheDefault)
{
    // "$10" reads as 16, so a '$' prefix means hexadecimal; "yes" is no boolean, so each read
    // below returns the default it is given.
    WriteAll(Path("u.ini"), "[S]\r\nInt=abc\r\nHex=$10\r\nFloat=x1\r\nWhen=never\r\nBool=yes\r\n");
    auto S = Open(QStringLiteral("u.ini"));
    EXPECT_EQ(S->ReadInteger(QStringLiteral("S"), QStringLiteral("Int"), 7), 7);
    EXPECT_EQ(S->ReadInteger(QStringLiteral("S"), QStringLiteral("Hex"), 7), 16);
    EXPECT_DOUBLE_EQ(S->ReadFloat(QStringLiteral("S"), QStringLiteral("Float"), 1.5), 1.5);
    EXPECT_DOUBLE_EQ(S->ReadDateTime(QStringLiteral("S"), QStringLiteral("When"), 2.0), 2.0);
    EXPECT_TRUE(S->ReadBool(QStringLiteral("S"), QStringLiteral("Bool"), true));
    EXPECT_FALSE(S->ReadBool(QStringLiteral("S"), QStringLiteral("Bool"), false));
}

TEST_F(PropSaveFile, TabsAreEscapedAndAStoredEscapeReadsAsATab)
{
    {
        auto S = Open(QStringLiteral("tab.ini"));
        S->WriteString(QStringLiteral("S"), QStringLiteral("K"), QStringLiteral("a\tb"));
        // The escape is decoded on read even before saving, so a value holding the text "_#9_"
        // reads back as a tab.
        S->WriteString(QStringLiteral("S"), QStringLiteral("Lit"), QStringLiteral("_#9_"));
        EXPECT_EQ(S->ReadString(QStringLiteral("S"), QStringLiteral("Lit"), QString()), QStringLiteral("\t"));
    }
    const QString Text = QString::fromUtf8(ReadAll(Path("tab.ini")));
    // The tab is stored escaped, so the raw character never reaches the file line.
    EXPECT_TRUE(Text.contains(QStringLiteral("K=a_#9_b\r\n"))) << Text.toStdString();
    auto S = Open(QStringLiteral("tab.ini"));
    EXPECT_EQ(S->ReadString(QStringLiteral("S"), QStringLiteral("K"), QString()), QStringLiteral("a\tb"));
}

TEST_F(PropSaveFile, LineBreaksAndBracketsCannotInjectKeysOrSections)
{
    // Line breaks with a section header, a bare CR, outer spaces and brackets, an embedded NUL
    // (the length 10 keeps the NUL and the text after it) and control characters with a literal
    // "_#13_".
    const QString Values[] = {
        QStringLiteral("line1\r\n[Evil]\r\nInjected=1"),
        QStringLiteral("\n[Evil]\rInjected=2\n"),
        QStringLiteral("  padded and [bracketed]  "),
        QString::fromUtf16(u"nul\0inside", 10),
        QStringLiteral("\x01\x1F mixed \t_#13_? "),
    };
    for (const bool Compress : {false, true}) {
        const QString Name = Compress ? QStringLiteral("inj.ini.compress") : QStringLiteral("inj.ini");
        {
            auto S = Open(Name, Compress);
            for (int I = 0; I < int(std::size(Values)); ++I)
                S->WriteString(QStringLiteral("Safe"), QStringLiteral("V%1").arg(I), Values[I]);
        }
        auto S = Open(Name, Compress);
        // The file written from these values still parses back as a whole.
        EXPECT_FALSE(S->IniFile->Unreadable());
        // No line break in a value started a section of its own.
        EXPECT_FALSE(S->SectionExists(QStringLiteral("Evil")));
        TStringList All;
        S->GetStrings(&All);
        EXPECT_EQ(All.Count(), int(std::size(Values)) + 2); // the section line, its values, a blank line
        for (int I = 0; I < int(std::size(Values)); ++I) {
            const QString Back = S->ReadString(QStringLiteral("Safe"), QStringLiteral("V%1").arg(I), QString());
            // a literal "_#13_" in a value reads back as CR, as a literal "_#9_" reads back as a tab
            const QString Want = I == 4 ? QString(Values[I]).replace(QStringLiteral("_#13_"), QStringLiteral("\r"))
                                        : Values[I];
            EXPECT_EQ(Back, Want) << I << Compress;
        }
    }
    EXPECT_TRUE(Dialogs.Shown().empty());
}

TEST_F(PropSaveFile, ReadStringsTrustsOnlyWhatTheSectionHolds)
{
    auto S = Open(QStringLiteral("lists.ini"));
    TStringList L;
    L.SetText(QStringLiteral("keep\r\nme"));
    S->ReadStrings(QStringLiteral("None"), &L); // no ItemsCount: untouched
    EXPECT_EQ(L.Count(), 2);
    // A stored count of 0 empties the list.
    S->WriteInteger(QStringLiteral("Zero"), QStringLiteral("ItemsCount"), 0);
    S->ReadStrings(QStringLiteral("Zero"), &L);
    EXPECT_EQ(L.Count(), 0);

    TStringList Five, Two;
    Five.SetText(QStringLiteral("a\r\nb\r\nc\r\nd\r\ne"));
    Two.SetText(QStringLiteral("x\r\ny"));
    // Writing two items over five leaves Item2 to Item4 behind in the section, yet the read below
    // stops at the stored count of 2.
    S->WriteStrings(QStringLiteral("L"), &Five);
    S->WriteStrings(QStringLiteral("L"), &Two);
    for (int I = 2; I <= 4; ++I)
        EXPECT_TRUE(S->ValueExists(QStringLiteral("L"), QStringLiteral("Item%1").arg(I)));
    S->ReadStrings(QStringLiteral("L"), &L);
    EXPECT_EQ(L.Text(), Two.Text());

    // A hostile count reads no more lines than the section has keys.
    S->WriteInteger(QStringLiteral("L"), QStringLiteral("ItemsCount"), 2000000000);
    // The section has six keys (ItemsCount and Item0 to Item4), so six lines are read: x and y,
    // then c, d and e left from the longer list, and a sixth for Item5, which the section lacks.
    S->ReadStrings(QStringLiteral("L"), &L);
    EXPECT_EQ(L.Count(), 6);
    EXPECT_EQ(L.Strings(4), QStringLiteral("e"));
}

// A count, size or index read within bounds: whatever the file holds outside them reads as the default.
TEST_F(PropSaveFile, BoundedIntegersTakeTheDefaultOutsideTheirBounds)
{
    auto S = Open(QStringLiteral("bounds.ini"));
    // Both bounds are inclusive (0 and 4096 read as stored). Anything above or below, past the int
    // range, with trailing letters, or empty reads as the default -1.
    const struct {
        const char* Stored;
        int Read;
    } Cases[] = {{"0", 0}, {"4096", 4096}, {"4097", -1}, {"-2", -1}, {"2147483647", -1}, {"-2147483648", -1},
                 {"99999999999", -1}, {"12abc", -1}, {"", -1}, {"7", 7}};
    for (const auto& C : Cases) {
        S->WriteString(QStringLiteral("B"), QStringLiteral("Count"), QString::fromLatin1(C.Stored));
        EXPECT_EQ(S->ReadInteger(QStringLiteral("B"), QStringLiteral("Count"), -1, 0, 4096), C.Read) << C.Stored;
    }
    // A missing key gives the default, here 5.
    EXPECT_EQ(S->ReadInteger(QStringLiteral("B"), QStringLiteral("Missing"), 5, 0, 4096), 5);
}

TEST_F(PropSaveFile, FontsScaleOnTheWayOutAndBackIn)
{
    auto S = Open(QStringLiteral("font.ini"));
    TFont F;
    F.SetHeight(-24);
    ASSERT_EQ(F.Size(), 18);
    // Values are divided by the ratio on the way out: height -24 / 1.5 = -16 and size 18 / 1.5 =
    // 12. Reading multiplies by it again, so -16 × 1.5 gives back -24.
    S->WriteFont(QStringLiteral("F"), &F, 1.5);
    EXPECT_EQ(S->ReadString(QStringLiteral("F"), QStringLiteral("FontHeight"), QString()), QStringLiteral("-16"));
    EXPECT_EQ(S->ReadString(QStringLiteral("F"), QStringLiteral("FontSize"), QString()), QStringLiteral("12"));
    TFont G;
    S->ReadFont(QStringLiteral("F"), &G, 1.5);
    EXPECT_EQ(G.Height(), -24);

    // Only a size: the size is set.
    S->DeleteKey(QStringLiteral("F"), QStringLiteral("FontHeight"));
    // With only FontSize left, the font takes 12 × 1.5 = 18.
    TFont H;
    S->ReadFont(QStringLiteral("F"), &H, 1.5);
    EXPECT_EQ(H.Size(), 18);

    // Style bits: 5 is bold and underline.
    S->WriteInteger(QStringLiteral("F"), QStringLiteral("FontStyle"), 5);
    // The stored bits replace whatever style H held.
    S->ReadFont(QStringLiteral("F"), &H, 1.5);
    EXPECT_EQ(H.Style(), fsBold | fsUnderline);

    // After DeleteFont nothing changes.
    S->DeleteFont(QStringLiteral("F"));
    // The font's keys are gone, so ReadFont must leave After exactly as it was copied from Before.
    TFont Before;
    Before.SetName(QStringLiteral("Arial"));
    Before.SetHeight(-13);
    Before.SetStyle(fsItalic);
    TFont After;
    After.Assign(&Before);
    S->ReadFont(QStringLiteral("F"), &After, 1.5);
    EXPECT_EQ(After.Name(), QStringLiteral("Arial"));
    EXPECT_EQ(After.Height(), -13);
    EXPECT_EQ(After.Style(), fsItalic);

    // A ratio of 0 counts as 1 rather than dividing by zero.
    S->WriteFont(QStringLiteral("Z"), &F, 0);
    // The height is stored unscaled as -24 and read back unscaled.
    EXPECT_EQ(S->ReadInteger(QStringLiteral("Z"), QStringLiteral("FontHeight"), 0), -24);
    S->ReadFont(QStringLiteral("Z"), &After, 0);
    EXPECT_EQ(After.Height(), -24);
}

TEST_F(PropSaveFile, DisableAllWritesNothing)
{
    {
        auto S = Open(QStringLiteral("off.ini"));
        // Even an explicit SaveFile returns true without creating the file, and the destructor
        // does not write it either.
        S->SetDisableAll(true);
        S->WriteString(QStringLiteral("S"), QStringLiteral("K"), QStringLiteral("v"));
        EXPECT_TRUE(S->SaveFile());
        EXPECT_FALSE(QFileInfo::exists(Path("off.ini")));
    }
    EXPECT_FALSE(QFileInfo::exists(Path("off.ini")));
}

TEST_F(PropSaveFile, FileNameIsChosenFromTheProgramFolder)
{
    // Without a name of its own, Loaded builds one from the program's file name and the folder set
    // here, ending in .ini or .ini.compress. A relative name is taken inside that folder, even
    // with a subfolder that does not exist.
    Application->SetProgramFolder(Dir.path());
    const QString Exe = QFileInfo(Application->ExeName()).fileName();
    struct TCase {
        QString FileName;
        bool Compress;
        QString Want;
    } Cases[] = {
        {QString(), false, Exe + QStringLiteral(".ini")},
        {QString(), true, Exe + QStringLiteral(".ini.compress")},
        {QStringLiteral("cfg.ini"), false, QStringLiteral("cfg.ini")},
        {QStringLiteral("Sub/Cfg.ini"), true, QStringLiteral("Sub/Cfg.ini")},
    };
    for (const TCase& C : Cases) {
        TPropSaveFile S;
        EXPECT_EQ(S.GetFileName(), QString());
        S.SetFileName(C.FileName);
        S.SetCompressFile(C.Compress);
        S.SetDisableAll(true);
        // DisableAll keeps the destructor from writing into the folder.
        S.Loaded();
        EXPECT_EQ(S.GetFileName(), Dir.path() + u'/' + C.Want);
    }
    // An explicit name wins; saving under a new name takes it as the file name.
    TPropSaveFile S;
    // LoadFile with a path wins over the name set before, and SaveFile with a path adopts that
    // path as the file name.
    S.SetFileName(QStringLiteral("cfg.ini"));
    S.LoadFile(Path("other.ini"));
    EXPECT_EQ(S.GetFileName(), Path("other.ini"));
    EXPECT_TRUE(S.SaveFile(Path("third.ini")));
    EXPECT_EQ(S.FileName(), Path("third.ini"));
    EXPECT_TRUE(QFileInfo::exists(Path("third.ini")));
    // Disabled so the destructor does not save third.ini again.
    S.SetDisableAll(true);
}

TEST_F(PropSaveFile, AnUnreadableFileIsKeptAsideAndTheStoreStartsFromDefaults)
{
    // Five unreadable inputs: a compressed stream with its end cut off, bytes that are not
    // compressed, binary bytes with NULs (the length 18 keeps them), text with a line before any
    // section, and plain text read as compressed.
    const QByteArray Packed = CompressString(QStringLiteral("[Main]\r\nKey=stored\r\n"), QString());
    struct TCase {
        const char* Name;
        bool Compress;
        QByteArray Bytes;
    } Cases[] = {
        {"trunc.ini.compress", true, Packed.left(Packed.size() - 3)},
        {"garbage.ini.compress", true, QByteArray("\x01\x02 this is not zlib \xFF\xFE")},
        {"garbage.ini", false, QByteArray("\x89PNG\r\n\x1A\n\0\0\0\rIHDR\xFF\xD8", 18)},
        {"text.ini", false, QByteArray("just some words\r\n[Main]\r\nKey=stored\r\n")},
        {"plain-as-compressed.ini.compress", true, QByteArray("[Main]\r\nKey=stored\r\n")},
    };
    // Each case must show one "Cannot open" dialog, start empty, save its new value over the file,
    // and keep the old bytes in the same name plus ".bad".
    for (const TCase& C : Cases) {
        const QString File = Path(C.Name);
        WriteAll(File, C.Bytes);
        // Shown keeps growing across cases, so each case compares with the count from before it.
        const size_t Shown = Dialogs.Shown().size();
        {
            auto S = Open(C.Name, C.Compress);
            ASSERT_EQ(Dialogs.Shown().size(), Shown + 1) << C.Name;
            EXPECT_EQ(Dialogs.Shown().back().Text, QStringLiteral("Cannot open file \"%1\".").arg(File));
            EXPECT_EQ(S->ReadString(QStringLiteral("Main"), QStringLiteral("Key"), QStringLiteral("default")),
                      QStringLiteral("default")) << C.Name;
            TStringList All;
            S->GetStrings(&All);
            EXPECT_EQ(All.Count(), 0) << C.Name;
            S->WriteString(QStringLiteral("Main"), QStringLiteral("Key"), QStringLiteral("new"));
        }
        EXPECT_EQ(ReadAll(File + QStringLiteral(".bad")), C.Bytes) << C.Name;
        // The file written in place of the bad one loads without another dialog.
        auto S = Open(C.Name, C.Compress);
        EXPECT_EQ(S->ReadString(QStringLiteral("Main"), QStringLiteral("Key"), QString()), QStringLiteral("new"));
        EXPECT_EQ(Dialogs.Shown().size(), Shown + 1) << C.Name;
    }
}

TEST_F(PropSaveFile, AnEarlierSetAsideFileIsNotOverwritten)
{
    // Both rounds leave an unreadable file under the same name; the second finds ".bad" taken and
    // uses ".bad2", so the first copy survives.
    for (int Round = 1; Round <= 2; ++Round) {
        WriteAll(Path("x.ini.compress"), QByteArray("bad") + QByteArray::number(Round));
        // reset destroys the store at once, so its save and set-aside happen before the next round
        // writes the file again.
        Open(QStringLiteral("x.ini.compress"), true).reset();
    }
    EXPECT_EQ(ReadAll(Path("x.ini.compress.bad")), QByteArray("bad1"));
    EXPECT_EQ(ReadAll(Path("x.ini.compress.bad2")), QByteArray("bad2"));
}

TEST_F(PropSaveFile, AFailedSaveReportsAndKeepsTheContent)
{
    auto S = Open(QStringLiteral("no/such/folder/s.ini"));
    S->WriteString(QStringLiteral("S"), QStringLiteral("K"), QStringLiteral("v"));
    // The silent save fails without a dialog; the plain SaveFile then reports the path and the
    // system's text for a missing folder.
    EXPECT_FALSE(S->SaveFileSilent());
    EXPECT_TRUE(Dialogs.Shown().empty());
    EXPECT_FALSE(S->SaveFile());
    ASSERT_EQ(Dialogs.Shown().size(), 1u);
    EXPECT_TRUE(Dialogs.Shown()[0].Text.startsWith(
        QStringLiteral("Error during saving file \"%1\".").arg(Path("no/such/folder/s.ini"))));
    EXPECT_TRUE(Dialogs.Shown()[0].Text.contains(qt_error_string(ENOENT))) << Dialogs.Shown()[0].Text.toStdString();
    // A failed save leaves the written value in the store.
    EXPECT_EQ(S->ReadString(QStringLiteral("S"), QStringLiteral("K"), QString()), QStringLiteral("v"));
    // Disabled so the destructor does not try the save again.
    S->SetDisableAll(true);
}

// A save whose sync the disk refuses is a failed save: it says so with the system's reason, and the earlier
// settings stay in the file, the new ones in the store. The syncs fail in a child process of its own.
TEST_F(PropSaveFile, ASaveWhoseSyncFailsIsAFailedSave)
{
    WriteAll(Path("s.ini"), "[S]\r\nK=old\r\n");
    // The first callable makes the child's syncs fail with EIO, the second is the body run in the
    // child. The parent sees only the outcome, so its own checks look at the disk.
    const TChildResult Result = RunInChild([] { return FailSyscalls(FailingSyncs(EIO)); }, [&] {
        auto S = Open(QStringLiteral("s.ini"));
        S->WriteString(QStringLiteral("S"), QStringLiteral("K"), QStringLiteral("new"));
        EXPECT_FALSE(S->SaveFile());
        ASSERT_EQ(Dialogs.Shown().size(), 1u);
        EXPECT_TRUE(Dialogs.Shown()[0].Text.contains(qt_error_string(EIO))) << Dialogs.Shown()[0].Text.toStdString();
        EXPECT_EQ(S->ReadString(QStringLiteral("S"), QStringLiteral("K"), QString()), QStringLiteral("new"));
        S->SetDisableAll(true);
    });
    if (Result == TChildResult::Unsupported)
        GTEST_SKIP() << "this machine does not let a process filter its own system calls";
    EXPECT_EQ(Result, TChildResult::Passed) << "see the child's failures above";
    // The file still holds the old settings, and no temporary file is left beside it.
    EXPECT_EQ(ReadAll(Path("s.ini")), QByteArray("[S]\r\nK=old\r\n"));
    EXPECT_EQ(QDir(Dir.path()).entryList(QDir::Files), QStringList {QStringLiteral("s.ini")});
}

TEST_F(PropSaveFile, SavingReplacesTheFileWithoutLeavingTemporaries)
{
    WriteAll(Path("r.ini"), "[Old]\r\nA=1\r\n");
    {
        auto S = Open(QStringLiteral("r.ini"));
        S->EraseSection(QStringLiteral("Old"));
        S->WriteInteger(QStringLiteral("New"), QStringLiteral("B"), 2);
    }
    // The erased section is gone; the saved text ends each line with CRLF and the section with a
    // blank line.
    EXPECT_EQ(ReadAll(Path("r.ini")), QByteArray("[New]\r\nB=2\r\n\r\n"));
    EXPECT_EQ(QDir(Dir.path()).entryList(QDir::Files), QStringList {QStringLiteral("r.ini")});
}

TEST_F(PropSaveFile, ValueHooksNullWritesAndCaseInsensitiveLookups)
{
    // The write hook changes the value before it is stored.
    auto S = Open(QStringLiteral("hooks.ini"));
    S->OnWriteValue = [](const QString&, const QString& Ident, QVariant& V) {
        if (Ident == QStringLiteral("Secret"))
            V = QStringLiteral("changed");
    };
    QStringList Seen;
    // The read hook sees the stored value with the section and key as the caller spelled them, and
    // what it sets is what ReadString returns.
    S->OnReadValue = [&Seen](const QString& Section, const QString& Ident, QVariant& V) {
        Seen << Section + u'/' + Ident + u'=' + V.toString();
        V = V.toString() + u'!';
    };
    S->WriteString(QStringLiteral("Sec"), QStringLiteral("Secret"), QStringLiteral("plain"));
    EXPECT_EQ(S->ReadString(QStringLiteral("SEC"), QStringLiteral("secret"), QString()), QStringLiteral("changed!"));
    EXPECT_EQ(Seen, QStringList {QStringLiteral("SEC/secret=changed")});
    S->OnReadValue = nullptr;
    S->OnWriteValue = nullptr;
    // Writing a null variant removes the key, whereas an empty string is kept as a key with an
    // empty value.
    S->WriteVariant(QStringLiteral("Sec"), QStringLiteral("Secret"), QVariant());
    EXPECT_FALSE(S->ValueExists(QStringLiteral("Sec"), QStringLiteral("Secret")));
    S->WriteString(QStringLiteral("Sec"), QStringLiteral("Empty"), QString());
    EXPECT_TRUE(S->ValueExists(QStringLiteral("sec"), QStringLiteral("EMPTY")));
}

TEST_F(PropSaveFile, SectionsAsLinesAndTheSectionOfALine)
{
    auto S = Open(QStringLiteral("sec.ini"));
    TStringList Lines;
    Lines.SetText(QStringLiteral("A=1\r\nNoValue\r\nTab=x\ty"));
    S->WriteSection(QStringLiteral("First"), &Lines);
    S->WriteString(QStringLiteral("Second"), QStringLiteral("Name"), QStringLiteral("Grid1.Col"));
    TStringList Back;
    S->ReadSection(QStringLiteral("first"), &Back);
    // A line without '=' comes back as a key with an empty value, and the tab inside a value is
    // kept.
    EXPECT_EQ(Back.Text(), QStringLiteral("A=1\r\nNoValue=\r\nTab=x\ty\r\n"));
    EXPECT_EQ(S->GetSectionFromLine(QStringLiteral("name=grid1.col")), QStringLiteral("Second"));
    // Matching ignores case, and a trailing '*' matches any value starting with what precedes it.
    EXPECT_EQ(S->GetSectionFromLine(QStringLiteral("NAME=GRID1*")), QStringLiteral("Second"));
    EXPECT_EQ(S->GetSectionFromLine(QStringLiteral("a=*")), QStringLiteral("First"));
    // Without '*' the whole value must match, and "Grid1" is not "Grid1.Col", so no section is
    // found.
    EXPECT_EQ(S->GetSectionFromLine(QStringLiteral("Name=Grid1")), QString());
}

TEST_F(PropSaveFile, StreamsCarryTheWholeContentPlainOrCompressed)
{
    for (const bool Compress : {false, true}) {
        TPropSaveFile A;
        A.SetCompressFile(Compress);
        TStringList Lines;
        Lines.SetText(QStringLiteral("[S]\r\nK=v\r\n"));
        // The text goes straight into the store without any file.
        A.SetStrings(&Lines);
        TMemoryStream Stream;
        A.SaveToStream(&Stream);
        // The stream is compressed or plain by the same flag as a file, so B needs the same flag
        // as A.
        EXPECT_EQ(Compress, Stream.Bytes().startsWith("\x78\x9C"));
        TPropSaveFile B;
        B.SetCompressFile(Compress);
        // The stream is rewound, since saving left its position at the end.
        Stream.SetPosition(0);
        B.LoadFromStream(&Stream);
        EXPECT_EQ(B.ReadString(QStringLiteral("S"), QStringLiteral("K"), QString()), QStringLiteral("v"));
        // Both stores have no file name and are disabled so neither destructor saves.
        A.SetDisableAll(true);
        B.SetDisableAll(true);
    }
}

TEST_F(PropSaveFile, CompressingAFileKeepsAnUnreadableOriginal)
{
    WriteAll(Path("p.ini"), "[S]\r\nK=v\r\n");
    {
        TPropSaveFile S;
        // The plain p.ini is compressed into p.ini.compress and removed, and the store takes the
        // new name.
        S.DoCompressFile(Path("p.ini"), Path("p.ini.compress"), true);
        EXPECT_FALSE(S.CompressFile());
        EXPECT_EQ(S.GetFileName(), Path("p.ini.compress"));
        S.SetDisableAll(true);
    }
    EXPECT_FALSE(QFileInfo::exists(Path("p.ini")));
    EXPECT_EQ(Open(QStringLiteral("p.ini.compress"), true)->ReadString(QStringLiteral("S"), QStringLiteral("K"),
                                                                       QString()),
              QStringLiteral("v"));

    // Bytes that are not settings text: the original stays untouched and no compressed file is
    // made.
    WriteAll(Path("g.ini"), QByteArray("\0\1\2", 3));
    {
        TPropSaveFile S;
        S.DoCompressFile(Path("g.ini"), Path("g.ini.compress"), true);
        S.SetDisableAll(true);
    }
    EXPECT_EQ(ReadAll(Path("g.ini")), QByteArray("\0\1\2", 3));
    EXPECT_FALSE(QFileInfo::exists(Path("g.ini.compress")));
}

TEST_F(PropSaveFile, AnnouncesItselfAndServesAsTheGlobalStore)
{
    std::vector<int> Events;
    // The hook records each event the store raises, in order.
    VelmoCompConfig.Global_OnVelmoCompGeneralEvent = [&Events](TObject*, int EventID, TObject*, TObject*,
                                                               QVariant&) { Events.push_back(EventID); };
    {
        TPropSaveFile S;
        S.SetDisableAll(true);
        S.SetFileName(Path("g.ini"));
        S.Loaded();
        // Creation and loading are announced in that order.
        EXPECT_EQ(Events, (std::vector<int> {gevComponentCreated, gevComponentLoaded}));
        S.SetUseAsGlobalFile(true);
        EXPECT_EQ(VelmoCompConfig.Global_PropSaveFile, &S);
    }
    // Destroying the store clears the global entry it took.
    EXPECT_EQ(VelmoCompConfig.Global_PropSaveFile, nullptr);
    // Cleared so no later event calls a hook whose captured vector no longer exists.
    VelmoCompConfig.Global_OnVelmoCompGeneralEvent = nullptr;
}

TEST_F(PropSaveFile, ContentHandlersReplaceLoadingAndSaving)
{
    int Loads = 0, Saves = 0;
    {
        TPropSaveFile S;
        S.SetFileName(Path("h.ini"));
        // The load handler takes the place of reading the file at Loaded and fills the store
        // itself.
        S.OnLoadContent = [&Loads](TObject* Sender) {
            ++Loads;
            static_cast<TPropSaveFile*>(Sender)->WriteString(QStringLiteral("S"), QStringLiteral("K"),
                                                             QStringLiteral("v"));
        };
        // The save handler takes the place of saving at destruction: it runs once and h.ini is
        // never written.
        S.OnSaveContent = [&Saves](TObject*) { ++Saves; };
        S.Loaded();
        EXPECT_EQ(S.ReadString(QStringLiteral("S"), QStringLiteral("K"), QString()), QStringLiteral("v"));
    }
    EXPECT_EQ(Loads, 1);
    EXPECT_EQ(Saves, 1);
    EXPECT_FALSE(QFileInfo::exists(Path("h.ini")));
}

TEST_F(PropSaveFile, SwitchesAndNamesTakeEffectForLaterWritesWithoutReloading)
{
    WriteAll(Path("a.ini"), "[S]\r\nK=v\r\n");
    auto S = Open(QStringLiteral("a.ini"));
    // A new name does not reload: the old content stays and goes to the new file on the next save.
    S->SetFileName(Path("b.ini.compress"));
    EXPECT_EQ(S->GetFileName(), Path("b.ini.compress"));
    EXPECT_EQ(S->ReadString(QStringLiteral("S"), QStringLiteral("K"), QString()), QStringLiteral("v"));
    // The compress switch applies to that next save as well.
    S->SetCompressFile(true);
    EXPECT_TRUE(S->SaveFile());
    EXPECT_TRUE(ReadAll(Path("b.ini.compress")).startsWith("\x78\x9C"));
    // The file first loaded is left as it was.
    EXPECT_EQ(ReadAll(Path("a.ini")), QByteArray("[S]\r\nK=v\r\n"));
    S->SetDisableAll(true);
}

namespace {

// Resets the process's peak of resident memory to what it holds now; false where the system does not allow it.
bool ResetPeakMemory()
{
    // Opening fails off Linux or without permission, and then the test skips only the memory
    // check.
    QFile F(QStringLiteral("/proc/self/clear_refs"));
    return F.open(QIODevice::WriteOnly) && F.write("5") == 1;
}

// A line of /proc/self/status in bytes ("VmRSS", "VmHWM").
int64_t MemoryFigure(const char* Name)
{
    QFile F(QStringLiteral("/proc/self/status"));
    if (!F.open(QIODevice::ReadOnly))
        return -1;
    // A line reads like "VmHWM:\t  1234 kB". Skipping the name and one more character, trimming,
    // and taking the first word gives 1234, and times 1024 that is 1263616 bytes. A missing line
    // gives -1.
    for (const QByteArray& Line : F.readAll().split('\n')) {
        if (Line.startsWith(Name))
            return Line.mid(int(strlen(Name)) + 1).trimmed().split(' ').first().toLongLong() * 1024;
    }
    return -1;
}

// INI text of exactly Size bytes in Lines lines: a section, short keys, and a last key holding the rest.
QByteArray SettingsText(int64_t Size, int Lines)
{
    // The header is 5 bytes and one line. Each filler line adds 4 bytes, and "K=" plus x's fills
    // up to Size with no final line break, so there are Lines lines in all. Size 100 with 4 lines:
    // 5 + 2 × 4 = 13, then "K=" brings it to 15, then 85 x's.
    QByteArray B = "[S]\r\n";
    B.reserve(Size);
    for (int I = 0; I < Lines - 2; ++I)
        B += "a=\r\n";
    B += "K=";
    B += QByteArray(Size - B.size(), 'x');
    return B;
}

} // namespace

TEST_F(PropSaveFile, SettingsBeyondTheLimitsAreRefusedAndLoadingStaysWithinItsMemory)
{
    // The first case sits exactly at both limits and loads; one byte or one line more is refused,
    // both plain and compressed.
    struct TCase {
        const char* Name;
        bool Compress;
        int64_t Size;
        int Lines;
        bool Refused;
    } Cases[] = {
        {"at-limits.ini.compress", true, MaxSettingsSize, MaxSettingsLines, false},
        {"a-byte-more.ini.compress", true, MaxSettingsSize + 1, 3, true},
        {"a-line-more.ini.compress", true, 100000, MaxSettingsLines + 1, true},
        {"a-byte-more.ini", false, MaxSettingsSize + 1, 3, true},
        {"a-line-more.ini", false, 100000, MaxSettingsLines + 1, true},
    };
    for (const TCase& C : Cases) {
        SCOPED_TRACE(C.Name);
        const QString File = Path(C.Name);
        QByteArray Bytes = SettingsText(C.Size, C.Lines);
        // The limit applies to the text of the compressed cases, not to the compressed size on
        // disk.
        if (C.Compress)
            Bytes = CompressString(QString::fromUtf8(Bytes), QString());
        WriteAll(File, Bytes);
        const size_t Shown = Dialogs.Shown().size();
        // Growth is measured from the resident memory now, after the text is already held, up to
        // the peak while the store opens.
        const int64_t Before = MemoryFigure("VmRSS:");
        const bool Measured = ResetPeakMemory();
        {
            auto S = Open(C.Name, C.Compress);
            const int64_t Peak = MemoryFigure("VmHWM:") - Before;
            EXPECT_EQ(Dialogs.Shown().size(), Shown + (C.Refused ? 1 : 0));
            const QString Last = S->ReadString(QStringLiteral("S"), QStringLiteral("K"), QStringLiteral("default"));
            if (C.Refused) {
                EXPECT_EQ(Dialogs.Shown().back().Text, QStringLiteral("Cannot open file \"%1\".").arg(File));
                EXPECT_EQ(Last, QStringLiteral("default"));
            } else {
                // The value is everything after "K=": Size minus the header, the filler lines and
                // the two bytes of "K=".
                EXPECT_EQ(Last.size(), C.Size - 5 - 4 * (C.Lines - 2) - 2);
            }
#if defined(__SANITIZE_ADDRESS__)
            // The sanitizer's own bookkeeping of every allocation dwarfs the store's.
            static_cast<void>(Measured);
            static_cast<void>(Peak);
#else
            // The text held a few times over while it is read, and the store's own share per line.
            if (Measured) {
                // Under 100 MiB over what was resident before opening.
                EXPECT_LT(Peak, int64_t(100) << 20);
            }
#endif
            // An accepted store is disabled so its destructor does not rewrite the file, which the
            // check below compares with the original bytes.
            if (!C.Refused)
                S->SetDisableAll(true);
        }
        // Set aside whole when the store saved; nothing was written over it.
        EXPECT_EQ(ReadAll(C.Refused ? File + QStringLiteral(".bad") : File), Bytes);
    }
}
