/*
 * Tests for the in-memory ini file and the hashed string list. Each test fills a TMemIniFile
 * through its write methods, SetStrings or a file on disk, then checks the text GetStrings renders
 * and what the read methods return. Section and key names match without regard to case. A section
 * keeps the spelling it was first written with, while a rewritten key keeps its place but takes
 * the new spelling. The typed readers fall back to their default whenever the stored text does not
 * parse.
 */
#include "platform/rtl/IniFiles.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "LinesOf.h"

namespace {

// Renders the whole ini file as one string: GetStrings fills a list and Text joins it with a CR LF
// after every line, so a test can compare the layout in one expectation.
QString Content(const TMemIniFile& Ini)
{
    TStringList L;
    Ini.GetStrings(&L);
    return L.Text();
}

} // namespace

TEST(MemIniFile, KeepsOrderAndIgnoresCase)
{
    TMemIniFile Ini;
    Ini.WriteString("Zeta", "b", "1");
    Ini.WriteString("Alpha", "x", "2");
    Ini.WriteString("zeta", "A", "3");
    Ini.WriteString("ZETA", "B", "4");
    // "zeta" and "ZETA" both land in the first section, which keeps the spelling "Zeta". Rewriting
    // "b" as "B" keeps the key's first place but takes the new spelling, so B comes before A. A
    // blank line follows each section.
    EXPECT_EQ(Content(Ini), "[Zeta]\r\nB=4\r\nA=3\r\n\r\n[Alpha]\r\nx=2\r\n\r\n");
    EXPECT_EQ(Ini.ReadString("zEtA", "a", "?"), "3");
    EXPECT_EQ(Ini.ReadString("Zeta", "missing", "?"), "?");
    EXPECT_EQ(Ini.ReadString("missing", "a", "?"), "?");

    TStringList L;
    // Each call replaces what the list held, so each expectation sees only the lines of the latest
    // call: section names, then key names, then whole name=value lines.
    Ini.ReadSections(&L);
    EXPECT_EQ(Lines(L), QStringList({"Zeta", "Alpha"}));
    Ini.ReadSection("ZETA", &L);
    EXPECT_EQ(Lines(L), QStringList({"B", "A"}));
    Ini.ReadSectionValues("zeta", &L);
    EXPECT_EQ(Lines(L), QStringList({"B=4", "A=3"}));
}

TEST(MemIniFile, TypedValuesAndDefaults)
{
    // The typed writes format through the global FormatSettings, so the test sets a comma decimal
    // separator and a d.m.yyyy date format, then puts the saved settings back at the end.
    const TFormatSettings Saved = FormatSettings;
    FormatSettings.DecimalSeparator = u',';
    FormatSettings.DateSeparator = u'.';
    FormatSettings.ShortDateFormat = "d.m.yyyy";
    TMemIniFile Ini;
    Ini.WriteInteger("S", "Int", -42);
    Ini.WriteBool("S", "Yes", true);
    Ini.WriteBool("S", "No", false);
    Ini.WriteFloat("S", "Float", 1.25);
    Ini.WriteDateTime("S", "When", EncodeDate(2026, 3, 7) + EncodeTime(14, 5, 9, 0));
    Ini.WriteDate("S", "Day", EncodeDate(2026, 3, 7));
    Ini.WriteString("S", "Hex", "0x1F");
    Ini.WriteString("S", "Junk", "abc");
    // Floats and date-times are stored as text in those settings: 1.25 becomes "1,25", and the
    // date-time becomes the d.m.yyyy date followed by the time.
    EXPECT_EQ(Ini.ReadString("S", "Float", ""), "1,25");
    EXPECT_EQ(Ini.ReadString("S", "When", ""), "7.3.2026 14:05:09");
    EXPECT_EQ(Ini.ReadInteger("S", "Int", 0), -42);
    // ReadInteger accepts a 0x hex prefix, so "0x1F" gives 31. Text that is no number, such as
    // "abc", yields the default.
    EXPECT_EQ(Ini.ReadInteger("S", "Hex", 0), 31);
    EXPECT_EQ(Ini.ReadInteger("S", "Junk", 7), 7);
    EXPECT_TRUE(Ini.ReadBool("S", "Yes", false));
    EXPECT_FALSE(Ini.ReadBool("S", "No", true));
    EXPECT_TRUE(Ini.ReadBool("S", "Missing", true));
    // The stored -42 reads as true, so ReadBool takes integer text and not only what WriteBool
    // wrote.
    EXPECT_TRUE(Ini.ReadBool("S", "Int", false));
    EXPECT_DOUBLE_EQ(Ini.ReadFloat("S", "Float", 0), 1.25);
    EXPECT_DOUBLE_EQ(Ini.ReadFloat("S", "Junk", 9.5), 9.5);
    EXPECT_DOUBLE_EQ(Ini.ReadDateTime("S", "When", 0), EncodeDate(2026, 3, 7) + EncodeTime(14, 5, 9, 0));
    EXPECT_DOUBLE_EQ(Ini.ReadDate("S", "Day", 0), EncodeDate(2026, 3, 7));
    EXPECT_DOUBLE_EQ(Ini.ReadDate("S", "Junk", 5), 5);
    FormatSettings = Saved;
}

TEST(MemIniFile, EraseDeleteAndExistence)
{
    TMemIniFile Ini;
    Ini.WriteString("A", "k1", "v");
    Ini.WriteString("A", "k2", "v");
    Ini.WriteString("B", "k", "v");
    EXPECT_TRUE(Ini.SectionExists("a"));
    EXPECT_TRUE(Ini.ValueExists("a", "K1"));
    Ini.DeleteKey("a", "K1");
    EXPECT_FALSE(Ini.ValueExists("A", "k1"));
    Ini.DeleteKey("A", "k2");
    EXPECT_FALSE(Ini.SectionExists("A")); // a section without keys does not count
    Ini.EraseSection("b");
    EXPECT_FALSE(Ini.SectionExists("B"));
    // Deleting the last key of A still leaves its empty header in the rendered text. EraseSection
    // removes the header of B as well.
    EXPECT_EQ(Content(Ini), "[A]\r\n\r\n");
    Ini.Clear();
    EXPECT_EQ(Content(Ini), "");
}

TEST(MemIniFile, LookupsStayRightThroughDeletesErasesAndDuplicates)
{
    TStringList In;
    // Section S holds two keys that differ only in case, and the second section and its key use
    // non-ASCII names whose case differs from the later lookups.
    In.SetText("[S]\r\nk=first\r\nK=second\r\nother=1\r\n[\u00c4rger]\r\n\u00e9t\u00e9=2\r\n");
    TMemIniFile Ini;
    Ini.SetStrings(&In);
    EXPECT_EQ(Ini.ReadString("s", "K", ""), "first"); // the first of equal names
    EXPECT_EQ(Ini.ReadString("\u00e4RGER", "\u00c9T\u00c9", ""), "2");
    // Deleting "k" removes only the first of the two equal names, so the same lookup now finds
    // "second".
    Ini.DeleteKey("S", "k");
    EXPECT_EQ(Ini.ReadString("S", "k", ""), "second");
    EXPECT_EQ(Ini.ReadString("S", "OTHER", ""), "1");
    // A hundred keys are added and one in the middle deleted, so the keys after it shift. N99 must
    // still be found, and n10 must stay gone until it is written again.
    for (int I = 0; I < 100; ++I)
        Ini.WriteInteger("S", QStringLiteral("n%1").arg(I), I);
    Ini.DeleteKey("S", "n10");
    EXPECT_EQ(Ini.ReadInteger("S", "N99", -1), 99);
    EXPECT_EQ(Ini.ReadInteger("S", "n10", -1), -1);
    Ini.WriteInteger("S", "n10", 1010);
    EXPECT_EQ(Ini.ReadInteger("s", "N10", -1), 1010);
    // EraseSection drops the keys, and a later write under the same name creates the section anew.
    Ini.EraseSection("s");
    EXPECT_EQ(Ini.ReadString("S", "other", "gone"), "gone");
    Ini.WriteString("s", "Other", "back");
    EXPECT_EQ(Ini.ReadString("S", "other", ""), "back");
    Ini.Clear();
    EXPECT_FALSE(Ini.ValueExists("\u00c4rger", "\u00e9t\u00e9"));
    Ini.WriteString("\u00c4rger", "x", "y");
    // After Clear, the rendered text holds only the one section written since.
    EXPECT_EQ(Content(Ini), "[\u00c4rger]\r\nx=y\r\n\r\n");
}

TEST(MemIniFile, SetStringsParsesLikeTheFileReader)
{
    TStringList In;
    In.SetText("; comment\r\nstray=ignored\r\n  [ Main ]  \r\n  Key  =  some value  \r\n\r\nflag\r\n"
               "[Other]\r\na=1\r\n[main]\r\nlate=2\r\n");
    TMemIniFile Ini;
    Ini.WriteString("Gone", "x", "y");
    // SetStrings drops the earlier "Gone" content. It skips the comment and the key that comes
    // before any header, trims blanks around names and values, keeps "flag" as it was written,
    // skips the empty line, and merges the later "[main]" into the first "Main".
    Ini.SetStrings(&In);
    EXPECT_EQ(Content(Ini), "[Main]\r\nKey=some value\r\nflag\r\nlate=2\r\n\r\n[Other]\r\na=1\r\n\r\n");
    EXPECT_EQ(Ini.ReadString("MAIN", "key", ""), "some value");
    EXPECT_EQ(Ini.ReadString("main", "LATE", ""), "2");
}

TEST(MemIniFile, FileRoundTripWithEncoding)
{
    QTemporaryDir Dir;
    const QString Name = Dir.filePath("settings.ini");
    {
        // The constructor takes the file name and an encoding. UpdateFile writes the content, and
        // the end of the scope destroys the object before the bytes are read.
        TMemIniFile Ini(Name, TEncoding::UTF8());
        Ini.WriteString("Okno", "Titulek", "\u017dlu\u0165ou\u010dk\u00fd k\u016f\u0148");
        Ini.WriteInteger("Okno", "Left", 10);
        Ini.UpdateFile();
    }
    QFile File(Name);
    ASSERT_TRUE(File.open(QIODevice::ReadOnly));
    const QByteArray Bytes = File.readAll();
    // The file must begin with exactly these leading bytes, followed by the first header and a CR
    // LF.
    EXPECT_TRUE(Bytes.startsWith("\xEF\xBB\xBF[Okno]\r\n"));

    TMemIniFile Back(Name);
    EXPECT_EQ(Back.ReadString("okno", "titulek", ""), "\u017dlu\u0165ou\u010dk\u00fd k\u016f\u0148");
    EXPECT_EQ(Back.ReadInteger("OKNO", "left", 0), 10);

    // With true, Rename reloads from the new name: a file that does not exist gives no sections,
    // and renaming back restores them. The last rename points into a folder that does not exist,
    // so UpdateFile must throw EFCreateError.
    Back.Rename(Dir.filePath("missing.ini"), true);
    EXPECT_FALSE(Back.SectionExists("Okno"));
    Back.Rename(Name, true);
    EXPECT_TRUE(Back.SectionExists("Okno"));
    Back.Rename(Dir.filePath("no/such/folder.ini"), false);
    EXPECT_THROW(Back.UpdateFile(), EFCreateError);
}

TEST(HashedStringList, LookupsFollowEveryChange)
{
    THashedStringList L;
    // IndexOf matches whole lines and IndexOfName the part before "=", both ignoring case by
    // default. For the two "b" lines, the first index wins.
    L.SetText("b=1\r\nA\r\nb=2\r\n\u010dX=3");
    EXPECT_EQ(L.IndexOf("a"), 1);
    EXPECT_EQ(L.IndexOfName("B"), 0);
    EXPECT_EQ(L.IndexOfName("\u010cx"), 3);
    EXPECT_EQ(L.IndexOf("missing"), -1);
    L.Delete(0);
    EXPECT_EQ(L.IndexOfName("b"), 1);
    EXPECT_EQ(L.Values("B"), "2");
    L.BeginUpdate();
    // The inserted line must already be found before EndUpdate.
    L.Insert(0, "new");
    EXPECT_EQ(L.IndexOf("NEW"), 0);
    L.EndUpdate();
    L.SetCaseSensitive(true);
    EXPECT_EQ(L.IndexOf("NEW"), -1);
    EXPECT_EQ(L.IndexOf("new"), 0);
    // Sorted with case sensitivity on, "A" comes before "a" and "new" lands at index 3.
    L.SetSorted(true);
    L.Add("a");
    EXPECT_EQ(L.IndexOf("a"), 1);
    EXPECT_EQ(L.IndexOf("A"), 0);
    EXPECT_EQ(L.IndexOf("new"), 3);
}
