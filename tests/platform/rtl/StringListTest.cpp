/*
 * Tests for TStringList: splitting and joining text, name=value access, case folding, sorted lists
 * under each duplicate rule, lines moving with their objects, change events, comma- and
 * delimiter-separated text, and saving and loading in several encodings. Several tests run a table
 * of inputs and compare the resulting lines through the Lines helper.
 */
#include "platform/rtl/Classes.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "LinesOf.h"

TEST(StringList, TextJoinsWithCrLfAndSplitsOnEveryBreak)
{
    struct Case {
        QString In;
        QStringList Out;
    };
    // SetText breaks on CR LF, a lone LF or a lone CR, so "\n\r" is two breaks with an empty line
    // between them. A trailing break adds no line, yet "\r\n" alone gives one empty line.
    const Case Cases[] = {
        {"", {}},
        {"a", {"a"}},
        {"a\r\n", {"a"}},
        {"a\r\nb", {"a", "b"}},
        {"a\nb\rc", {"a", "b", "c"}},
        {"a\r\n\r\nb\r\n", {"a", "", "b"}},
        {"a\n\rb", {"a", "", "b"}},
        {"\r\n", {""}},
    };
    for (const Case& C : Cases) {
        TStringList L;
        L.SetText(C.In);
        EXPECT_EQ(Lines(L), C.Out) << C.In.toStdString();
    }
    TStringList L;
    L.Add("x");
    L.Add("");
    L.Add("y");
    // Text puts a CR LF after every line, the last and empty ones included.
    EXPECT_EQ(L.Text(), QStringLiteral("x\r\n\r\ny\r\n"));
}

TEST(StringList, NamesAndValuesIgnoreCase)
{
    TStringList L;
    // Names split at the first "=", so COLOR's value keeps "=dark". A line without "=" has an
    // empty name and value, and "=empty name" is the line whose name is empty.
    L.SetText("Width=10\r\nplain\r\nCOLOR=red=dark\r\n=empty name");
    EXPECT_EQ(L.IndexOfName("color"), 2);
    EXPECT_EQ(L.Values("Color"), "red=dark");
    EXPECT_EQ(L.Names(1), "");
    EXPECT_EQ(L.ValueFromIndex(1), "");
    EXPECT_EQ(L.IndexOfName("plain"), -1);
    EXPECT_EQ(L.Values("missing"), "");
    EXPECT_EQ(L.Values(""), "empty name");

    // SetValues rewrites the whole line with the spelling passed in. An unknown name is appended
    // at index 4, and an empty value deletes the line, leaving 4 lines.
    L.SetValues("WIDTH", "20");
    EXPECT_EQ(L.Strings(0), "WIDTH=20");
    L.SetValues("Height", "5");
    EXPECT_EQ(L.Strings(4), "Height=5");
    L.SetValues("width", "");
    EXPECT_EQ(L.IndexOfName("Width"), -1);
    EXPECT_EQ(L.Count(), 4);

    // Once case-sensitive, neither IndexOfName nor IndexOf folds case.
    L.SetCaseSensitive(true);
    EXPECT_EQ(L.IndexOfName("height"), -1);
    EXPECT_EQ(L.IndexOf("PLAIN"), -1);
}

TEST(StringList, SetValuesOnASortedListAddsOneLineInPlace)
{
    TStringList L;
    L.SetSorted(true);
    L.Add("b=2");
    L.SetValues("a", "1");
    EXPECT_EQ(Lines(L), QStringList({"a=1", "b=2"}));
    // Setting a value for an existing name on a sorted list throws, since assigning a line of a
    // sorted list throws (see the Find test). An empty value still deletes "b=2".
    EXPECT_THROW(L.SetValues("A", "3"), EStringListError);
    L.SetValues("B", "");
    EXPECT_EQ(Lines(L), QStringList({"a=1"}));
}

TEST(StringList, IndexOfFoldsOneCharacterForOne)
{
    TStringList L;
    L.Add("stra\u00dfe");
    L.Add("\u010c\u00cd\u0160LO");
    // Folding maps each character to one character, so a line matches its upper-cased form only
    // when the lengths agree. The longer "STRASSE" finds nothing.
    EXPECT_EQ(L.IndexOf("STRA\u00dfE"), 0);
    EXPECT_EQ(L.IndexOf("STRASSE"), -1);
    EXPECT_EQ(L.IndexOf("\u010d\u00ed\u0161lo"), 1);
}

TEST(StringList, SortedListsHonourDuplicates)
{
    struct Case {
        TDuplicates Dup;
        QStringList Expected;
        bool Throws;
    };
    // Adding "b" when "B" exists: dupIgnore drops it, dupAccept inserts it before the existing
    // "B", and dupError throws and leaves the list unchanged.
    const Case Cases[] = {
        {dupIgnore, {"a", "B", "c"}, false},
        {dupAccept, {"a", "b", "B", "c"}, false},
        {dupError, {"a", "B", "c"}, true},
    };
    for (const Case& C : Cases) {
        TStringList L;
        L.SetSorted(true);
        L.SetDuplicates(C.Dup);
        L.Add("c");
        L.Add("B");
        L.Add("a");
        if (C.Throws)
            EXPECT_THROW(L.Add("b"), EStringListError);
        else
            L.Add("b");
        EXPECT_EQ(Lines(L), C.Expected) << int(C.Dup);
    }
}

TEST(StringList, FindGivesMatchOrInsertionPoint)
{
    TStringList L;
    L.SetSorted(true);
    L.SetDuplicates(dupAccept);
    for (const char* S : {"d", "b", "b", "f"})
        L.Add(S);
    int Index = -1;
    // Find reports the first of equal entries, index 0 for "B". A miss returns false with the
    // insertion point: 3 for "e", between "d" and "f".
    EXPECT_TRUE(L.Find("B", Index));
    EXPECT_EQ(Index, 0);
    EXPECT_FALSE(L.Find("e", Index));
    EXPECT_EQ(Index, 3);
    EXPECT_EQ(L.IndexOf("F"), 3);
    EXPECT_EQ(L.IndexOf("a"), -1);
    // Placing a line at a chosen index throws on a sorted list, both by inserting and by
    // assigning.
    EXPECT_THROW(L.Insert(0, "x"), EStringListError);
    EXPECT_THROW(L.SetStrings(0, "x"), EStringListError);
}

TEST(StringList, SortAndCustomSort)
{
    TStringList L;
    L.SetText("10\r\n9\r\nb\r\nA");
    // Sort compares text, not numbers, so "10" comes before "9".
    L.Sort();
    EXPECT_EQ(Lines(L), QStringList({"10", "9", "A", "b"}));
    // The callback gets the list and two indexes and returns a comparison. Swapping the operands
    // of QString::compare, which is case-sensitive, sorts in descending order with "b" ahead of
    // "A".
    L.CustomSort([](TStringList* List, int I1, int I2) {
        return List->Strings(I2).compare(List->Strings(I1));
    });
    EXPECT_EQ(Lines(L), QStringList({"b", "A", "9", "10"}));
}

TEST(StringList, ObjectsTravelWithTheirStrings)
{
    TObject A;
    TObject B;
    TStringList L;
    L.AddObject("a", &A);
    L.AddObject("b", &B);
    L.Exchange(0, 1);
    EXPECT_EQ(L.Objects(0), &B);
    L.Move(0, 1);
    EXPECT_EQ(Lines(L), QStringList({"a", "b"}));
    EXPECT_EQ(L.Objects(1), &B);

    TStringList Copy;
    Copy.Add("old");
    // Assign replaces the old lines and takes the object pointers too.
    Copy.Assign(&L);
    EXPECT_EQ(Lines(Copy), QStringList({"a", "b"}));
    EXPECT_EQ(Copy.Objects(0), &A);
    // An out-of-range index throws EStringListError both on reading and on deleting.
    EXPECT_THROW(Copy.Strings(2), EStringListError);
    EXPECT_THROW(Copy.Delete(-1), EStringListError);
}

TEST(StringList, ChangeEventsFireOncePerUpdate)
{
    TStringList L;
    QStringList Log;
    // OnChanging fires before each change and OnChange after it, with the list as sender. Between
    // BeginUpdate and EndUpdate any number of changes fire the pair once, and SetText on its own
    // also counts as one change.
    L.OnChanging = [&](TObject* Sender) {
        EXPECT_EQ(Sender, &L);
        Log << "changing";
    };
    L.OnChange = [&](TObject*) { Log << "change"; };
    L.Add("a");
    EXPECT_EQ(Log, QStringList({"changing", "change"}));
    Log.clear();
    L.BeginUpdate();
    L.Add("b");
    L.Delete(0);
    L.SetText("x\r\ny");
    L.EndUpdate();
    EXPECT_EQ(Log, QStringList({"changing", "change"}));
    Log.clear();
    L.SetText("p\r\nq");
    EXPECT_EQ(Log, QStringList({"changing", "change"}));
}

TEST(StringList, CommaTextQuotesWhatNeedsIt)
{
    struct Case {
        QStringList Items;
        QString Text;
    };
    const Case Cases[] = {
        {{"a", "b c", "d\"e", ""}, "a,\"b c\",\"d\"\"e\","},
        {{""}, "\"\""},
        {{"x,y", "z"}, "\"x,y\",z"},
    };
    for (const Case& C : Cases) {
        TStringList L;
        for (const QString& S : C.Items)
            L.Add(S);
        EXPECT_EQ(L.CommaText(), C.Text);
    }
}

TEST(StringList, SetCommaTextSplitsOnBlanksUnlessQuoted)
{
    struct Case {
        QString Text;
        QStringList Items;
    };
    // Outside quotes, blanks split items just like commas, and blanks around items are dropped. An
    // empty field between or after commas becomes an empty item, and an unclosed quote runs to the
    // end.
    const Case Cases[] = {
        {"a,b c", {"a", "b", "c"}},
        {"  a , \"b c\" ,d", {"a", "b c", "d"}},
        {"a,,b", {"a", "", "b"}},
        {"a,", {"a", ""}},
        {"\"x\"\"y\",\"open", {"x\"y", "open"}},
        {"", {}},
    };
    for (const Case& C : Cases) {
        TStringList L;
        L.SetCommaText(C.Text);
        EXPECT_EQ(Lines(L), C.Items) << C.Text.toStdString();
        EXPECT_EQ(L.Delimiter(), u',');
    }
}

TEST(StringList, DelimitedTextWithStrictDelimiter)
{
    TStringList L;
    L.SetDelimiter(u';');
    L.SetQuoteChar(u'\'');
    // With StrictDelimiter only ";" splits, so the blanks stay inside the items and the text
    // round-trips exactly. Without it, items holding a blank or the delimiter are quoted.
    L.SetStrictDelimiter(true);
    L.SetDelimitedText(" a b;'c;d'; e");
    EXPECT_EQ(Lines(L), QStringList({" a b", "c;d", " e"}));
    EXPECT_EQ(L.DelimitedText(), " a b;'c;d'; e");
    L.SetStrictDelimiter(false);
    EXPECT_EQ(L.DelimitedText(), "' a b';'c;d';' e'");
}

TEST(StringList, FileRoundTripWithEncodings)
{
    QTemporaryDir Dir;
    const QString Name = Dir.filePath("lines.txt");
    TStringList L;
    L.SetText("\u017elu\u0165ou\u010dk\u00fd\r\nsecond");
    // Each save names an encoding but the load names none, so LoadFromFile must read back every
    // format written. The last save uses Unicode, whose file must start with the two bytes checked
    // below.
    for (const TEncoding* E : {TEncoding::Default(), TEncoding::UTF8(), TEncoding::Unicode()}) {
        L.SaveToFile(Name, E);
        TStringList Back;
        Back.LoadFromFile(Name);
        EXPECT_EQ(Lines(Back), Lines(L));
    }
    QFile File(Name);
    ASSERT_TRUE(File.open(QIODevice::ReadOnly));
    EXPECT_TRUE(File.readAll().startsWith("\xFF\xFE"));
    EXPECT_THROW(L.LoadFromFile(Dir.filePath("missing.txt")), EFOpenError);
    EXPECT_THROW(L.SaveToFile(Dir.filePath("no/such/dir.txt")), EFCreateError);
}
