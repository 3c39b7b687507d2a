// The grid's clipboard and keyboard: the text format both ways, copies of cells, records and columns, pastes that
// give back what was copied, pastes the fields refuse, and the keys (clipboard keys, Del, Tab, Enter and the
// search by typing) driven through QTest.
#include "GridFixture.h"

#include "grid/vDBGrid_PastedText.h"

#include "platform/vcl/DialogService.h"
#include "support/SaveShot.h"

#include <QClipboard>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QToolTip>
#include <malloc.h>

namespace {

class vDBGridClipboardTest : public TGridFixture {
protected:
    void SetUp() override
    {
        Open(QStringLiteral("CREATE TABLE Notes (Id INTEGER PRIMARY KEY, Name VARCHAR(10), Note VARCHAR(60), "
                            "Qty DOUBLE, Done BOOLEAN)"),
             QStringLiteral("INSERT INTO Notes VALUES (1, 'Ann', 'say \"hi\"' || char(13) || char(10) || 'bye', 3, 1), "
                            "(2, 'Bob', 'a' || char(9) || 'b', 1234.5, 0), (3, 'Chris', '\"quoted\"', 7, 1), "
                            "(4, 'Cecil', '', NULL, 0)"));
    }
    static QString Clip() { return QGuiApplication::clipboard()->text(); }
    static void SetClip(const QString& S) { QGuiApplication::clipboard()->setText(S); }
    void Select(int RecNo, const QString& FieldName)
    {
        Table->SetRecNo(RecNo);
        Grid->SetSelectedField(Table->FieldByName(FieldName));
    }
    QStringList Vals(const QString& FieldName) const { return Values(FieldName, 100); }
};

} // namespace

TEST(vDBGridClipboardText, CellsAreQuotedAndReadBackAsSpreadsheetsDo)
{
    struct {
        const char* Text;
        const char* Copied;
    } Cells[] = {
        {"plain", "plain"},
        {"tab\there", "\"tab\there\""},
        {"two\r\nlines", "\"two\nlines\""},
        {"say \"hi\"", "\"say \"\"hi\"\"\""},
        {"\"", "\"\"\"\""},
        {"", ""},
        {"cr\ralone", "cr\ralone"},
        // a CR of the cell's own before a line break, and at its end
        {"cr\r\r\nbefore", "\"cr\r\nbefore\""},
        {"\r\n\r\r\n\r", "\"\n\r\n\r\""},
        {"ends\r", "ends\r"},
    };
    QStringList Line;
    QStringList Expected;
    for (const auto& C : Cells) {
        EXPECT_EQ(TvDBGrid::ClipboardCell(QString::fromLatin1(C.Text)), QString::fromLatin1(C.Copied)) << C.Text;
        Line << TvDBGrid::ClipboardCell(QString::fromLatin1(C.Text));
        Expected << QString::fromLatin1(C.Text);
    }
    // Two lines of those cells read back cell for cell.
    const QString Text = Line.join(u'\t') + QStringLiteral("\r\n") + Line.join(u'\t') + QStringLiteral("\r\n");
    TPastedText Read(Text);
    ASSERT_EQ(Read.LineCount(), 2);
    EXPECT_EQ(Read.NextLine(), Expected);
    EXPECT_EQ(Read.NextLine(), Expected);
    EXPECT_EQ(Read.NextLine(), QStringList());
    // Text of other programs: lines ended by a line feed alone, an unclosed quote kept as it stands.
    struct {
        const char* Text;
        const char* Lines;
    } Others[] = {
        {"a\tb\nc\td\n", "a|b/c|d"},
        {"a\tb", "a|b"},
        {"\"open\tx\ny", "\"open|x/y"},
        {"x\"y\"\tz", "x\"y\"|z"},
        {"\t\r\n\t", "|/|"},
    };
    for (const auto& O : Others) {
        QStringList Got;
        TPastedText Read(QString::fromLatin1(O.Text));
        for (qsizetype L = 0; L < Read.LineCount(); ++L)
            Got << Read.NextLine().join(u'|');
        EXPECT_EQ(Got.join(u'/'), QString::fromLatin1(O.Lines)) << O.Text;
    }
}

// Ten megabytes of short lines are held in a few times the memory of their text, not as a list of lists.
TEST(TPastedText, HoldsAFewTimesTheMemoryOfItsText)
{
#ifdef __SANITIZE_ADDRESS__
    GTEST_SKIP() << "the sanitizer's allocator keeps its own count";
#else
    QString Text;
    while (Text.size() < 10000000)
        Text += QStringLiteral("a\tb\r\n");
    const auto InUse = [] {
        const struct mallinfo2 M = mallinfo2();
        return M.uordblks + M.hblkhd;
    };
    const size_t Before = InUse();
    TPastedText Pasted(Text);
    const size_t Held = InUse() - Before;
    EXPECT_EQ(Pasted.LineCount(), 2000000);
    QStringList Last;
    for (QStringList Line = Pasted.NextLine(); !Line.isEmpty(); Line = Pasted.NextLine())
        Last = Line;
    EXPECT_EQ(Last, QStringList({"a", "b"}));
    EXPECT_LT(Held, size_t(Text.size()) * sizeof(QChar) * 4);
#endif
}

TEST_F(vDBGridClipboardTest, CopiesHoldTitlesRecordsAndColumns)
{
    TStringList Names;
    Names.Add(QStringLiteral("Name"));
    Names.Add(QStringLiteral("Note"));
    Grid->CopyFieldsData(&Names, true);
    EXPECT_EQ(Clip(), QStringLiteral("Name\tNote\r\nAnn\t\"say \"\"hi\"\"\nbye\"\r\nBob\t\"a\tb\"\r\n"
                                     "Chris\t\"\"\"quoted\"\"\"\r\nCecil\t\r\n"));
    TGridFixture::Column(QStringLiteral("Note"))->SetVisible(false);
    Select(2, QStringLiteral("Name"));
    Grid->CopyActiveRecordData(false, false);
    EXPECT_EQ(Clip(), QStringLiteral("2\tBob\t1234.5\tFalse\r\n"));
    Grid->CopyActiveRecordData(false, true);
    EXPECT_EQ(Clip(), QStringLiteral("2\tBob\t\"a\tb\"\t1234.5\tFalse\r\n"));
    EXPECT_EQ(Table->RecNo(), 2);
    Grid->CopyActiveFieldData(false);
    EXPECT_EQ(Clip(), QStringLiteral("Ann\r\nBob\r\nChris\r\nCecil\r\n"));
    // A password column copies its mask, never its value.
    Grid->FieldsAsPassword()->Add(QStringLiteral("Name"));
    EXPECT_EQ(Grid->CopyCellData(false), QStringLiteral("***"));
}

// The dataset stands at its end after a move to the last record: the copy of the current record still holds it.
TEST_F(vDBGridClipboardTest, TheLastRecordCopiesAfterAMoveToTheEnd)
{
    Grid->SetFocus();
    Press(Qt::Key_End, Qt::ControlModifier);
    ASSERT_TRUE(Table->Eof());
    Grid->CopyActiveRecordData(false, true);
    EXPECT_EQ(Clip(), QStringLiteral("4\tCecil\t\t\tFalse\r\n"));
    EXPECT_EQ(Table->RecNo(), 4);
}

TEST_F(vDBGridClipboardTest, ACopyPastedBackGivesTheSameValues)
{
    TStringList Names;
    Names.Add(QStringLiteral("Name"));
    Names.Add(QStringLiteral("Note"));
    const QStringList Before = Vals(QStringLiteral("Note"));
    Grid->CopyFieldsData(&Names, false);
    Conn->Execute(QStringLiteral("UPDATE Notes SET Name = 'x', Note = 'y'"));
    Table->Refresh();
    Grid->OptionsEx2()->Editors()->SetAllowPasteMultipleCells(true);
    Select(1, QStringLiteral("Name"));
    Press(Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(Vals(QStringLiteral("Name")), QStringList({"Ann", "Bob", "Chris", "Cecil"}));
    EXPECT_EQ(Vals(QStringLiteral("Note")), Before);
    EXPECT_EQ(Table->State(), dsBrowse);
    // Appended as new records, with the title line as a record of its own.
    Grid->CopyFieldsData(&Names, true);
    Select(1, QStringLiteral("Name"));
    Grid->PasteData(true);
    EXPECT_EQ(Table->RecordCount(), 9);
    Table->Last();
    EXPECT_EQ(Table->FieldByName(QStringLiteral("Note"))->AsString(), QString());
    Table->SetRecNo(5);
    EXPECT_EQ(Table->FieldByName(QStringLiteral("Name"))->AsString(), QStringLiteral("Name"));
}

// Every byte of a cell comes back, a CR before a line break or at the end included, through a whole column and
// through a single cell.
TEST_F(vDBGridClipboardTest, ACellWithCarriageReturnsComesBackWhole)
{
    const QString Note = QStringLiteral("a\r\r\nb\r");
    Conn->Execute(QStringLiteral("UPDATE Notes SET Note = 'a' || char(13, 13, 10) || 'b' || char(13) WHERE Id = 2"));
    Table->Refresh();
    Select(1, QStringLiteral("Note"));
    Grid->CopyActiveFieldData(false);
    Conn->Execute(QStringLiteral("UPDATE Notes SET Note = 'y'"));
    Table->Refresh();
    Select(1, QStringLiteral("Note"));
    Grid->PasteData(false);
    EXPECT_EQ(Vals(QStringLiteral("Note")).at(1), Note);
    Select(2, QStringLiteral("Note"));
    Press(Qt::Key_C, Qt::ControlModifier);
    Select(3, QStringLiteral("Note"));
    Press(Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(Table->FieldByName(QStringLiteral("Note"))->AsString(), Note);
    Table->Cancel();
}

namespace {

// The peak of resident memory since it was reset, beyond what the process held then: linux only, and not under
// the sanitizer, whose own bookkeeping dwarfs what is measured.
class TPeakMemory {
public:
    TPeakMemory()
    {
        QFile F(QStringLiteral("/proc/self/clear_refs"));
        FMeasured = F.open(QIODevice::WriteOnly) && F.write("5") == 1;
        FBefore = Figure("VmRSS:");
    }
    bool Measured() const
    {
#ifdef __SANITIZE_ADDRESS__
        return false;
#else
        return FMeasured && FBefore > 0;
#endif
    }
    qint64 Growth() const { return Figure("VmHWM:") - FBefore; }

private:
    static qint64 Figure(const char* Name)
    {
        QFile F(QStringLiteral("/proc/self/status"));
        if (!F.open(QIODevice::ReadOnly))
            return -1;
        for (const QByteArray& Line : F.readAll().split('\n'))
            if (Line.startsWith(Name))
                return Line.mid(qsizetype(strlen(Name))).trimmed().split(' ').first().toLongLong() * 1024;
        return -1;
    }
    bool FMeasured = false;
    qint64 FBefore = 0;
};

} // namespace

// Fifty megabytes of one-character lines or of tabs paste in linear time and within a few times the memory of
// their text: the lines are read one after the other, and a line's cells past the grid's columns are never built.
TEST_F(vDBGridClipboardTest, FiftyMegabytesPasteInLinearTimeAndBoundedMemory)
{
    TScriptedDialogService Dialogs;
    struct {
        const char* Unit;
        bool IntoOneCell;
        const char* Name;
    } Cases[] = {
        // four records pasted, the lines after them told of
        {"a\r\n", false, "a"},
        // one line of empty cells, left unposted
        {"\t", false, ""},
        // one text that the name is too short to take: it keeps the first case's value
        {"b\t", true, "a"},
    };
    constexpr qsizetype Size = 50000000;
    for (const auto& C : Cases) {
        SCOPED_TRACE(C.Unit);
        {
            const QString Unit = QString::fromLatin1(C.Unit);
            QString Text;
            Text.reserve(Size);
            while (Text.size() + Unit.size() <= Size)
                Text += Unit;
            SetClip(Text);
        }
        Select(1, QStringLiteral("Name"));
        Grid->OptionsEx2()->Editors()->SetAllowPasteMultipleCells(!C.IntoOneCell);
        const TPeakMemory Memory;
        QElapsedTimer Time;
        Time.start();
        if (C.IntoOneCell)
            Press(Qt::Key_V, Qt::ControlModifier);
        else
            Grid->PasteData(false);
        EXPECT_LT(Time.elapsed(), 10000);
        if (Memory.Measured()) {
            EXPECT_LT(Memory.Growth(), qint64(500) << 20);
        }
        EXPECT_EQ(Table->FieldByName(QStringLiteral("Name"))->AsString(), QString::fromLatin1(C.Name));
        Table->Cancel();
    }
    SetClip(QString());
}

TEST_F(vDBGridClipboardTest, ABadPasteNamesRowAndColumnAndLosesNothing)
{
    TScriptedDialogService Dialogs;
    Grid->OptionsEx2()->Editors()->SetAllowPasteMultipleCells(true);
    // Hidden columns take nothing: the second cell of each row goes to Qty.
    TGridFixture::Column(QStringLiteral("Note"))->SetVisible(false);
    struct {
        const char* Text;
        const char* Told;
        const char* Names;
        const char* Qtys;
    } Cases[] = {
        // the second row's number is no number: the first row stays pasted, the second is not touched
        {"P\t1\r\nQ\tmany\r\nR\t2\r\n", "Row 2, column \"Qty\"", "P,Bob,Chris,Cecil", "1,1234.5,7,"},
        // a name longer than its field
        {"Much too long\t5\r\n", "Row 1, column \"Name\"", "Ann,Bob,Chris,Cecil", "3,1234.5,7,"},
        // a thousand separator that groups no thousands is no separator
        {"S\t1,5\r\n", "Row 1, column \"Qty\"", "Ann,Bob,Chris,Cecil", "3,1234.5,7,"},
    };
    for (const auto& C : Cases) {
        Conn->Execute(QStringLiteral("UPDATE Notes SET Name = CASE Id WHEN 1 THEN 'Ann' WHEN 2 THEN 'Bob' WHEN 3 "
                                     "THEN 'Chris' ELSE 'Cecil' END, Qty = CASE Id WHEN 1 THEN 3 WHEN 2 THEN 1234.5 "
                                     "WHEN 3 THEN 7 ELSE NULL END"));
        Table->Refresh();
        SetClip(QString::fromLatin1(C.Text));
        Select(1, QStringLiteral("Name"));
        const size_t Shown = Dialogs.Shown().size();
        Press(Qt::Key_V, Qt::ControlModifier);
        ASSERT_EQ(Dialogs.Shown().size(), Shown + 1) << C.Text;
        EXPECT_TRUE(Dialogs.Shown().back().Text.contains(QString::fromLatin1(C.Told))) << Dialogs.Shown().back().Text.toStdString();
        EXPECT_EQ(Table->State(), dsBrowse);
        EXPECT_EQ(Vals(QStringLiteral("Name")).join(u','), QString::fromLatin1(C.Names)) << C.Text;
        EXPECT_EQ(Vals(QStringLiteral("Qty")).join(u','), QString::fromLatin1(C.Qtys)) << C.Text;
    }
    // Grouped thousands are read; more lines than records are not pasted over the last one, and that is told.
    SetClip(QStringLiteral("1,234,567.5\r\n2\r\n3\r\n4\r\n5\r\n"));
    Select(1, QStringLiteral("Qty"));
    const size_t Shown = Dialogs.Shown().size();
    Grid->PasteData(false);
    EXPECT_EQ(Vals(QStringLiteral("Qty")).join(u','), QStringLiteral("1234567.5,2,3,4"));
    ASSERT_EQ(Dialogs.Shown().size(), Shown + 1);
    EXPECT_TRUE(Dialogs.Shown().back().Text.contains(QStringLiteral("rows 5 to 5 were not pasted")));
}

TEST_F(vDBGridClipboardTest, KeysThatWouldChangeAReadOnlyDatasetDoNothing)
{
    TScriptedDialogService Dialogs;
    Table->Close();
    Table->SetReadOnly(true);
    Table->Open();
    Select(2, QStringLiteral("Name"));
    SetClip(QStringLiteral("Dora"));
    Press(Qt::Key_Delete);
    Press(Qt::Key_V, Qt::ControlModifier);
    Press(Qt::Key_X, Qt::ControlModifier);
    EXPECT_TRUE(Dialogs.Shown().empty()) << Dialogs.Shown().front().Text.toStdString();
    EXPECT_EQ(Table->State(), dsBrowse);
    EXPECT_EQ(Vals(QStringLiteral("Name")), QStringList({"Ann", "Bob", "Chris", "Cecil"}));
    EXPECT_EQ(Clip(), QStringLiteral("Bob")) << "the cut still copies";
}

TEST_F(vDBGridClipboardTest, ACellThatCannotTakeThePastedTextSaysSo)
{
    TScriptedDialogService Dialogs;
    Select(2, QStringLiteral("Qty"));
    SetClip(QStringLiteral("many"));
    Press(Qt::Key_V, Qt::ControlModifier);
    ASSERT_EQ(Dialogs.Shown().size(), 1u);
    EXPECT_TRUE(Dialogs.Shown()[0].Text.contains(QStringLiteral("The column \"Qty\" cannot take \"many\"")))
        << Dialogs.Shown()[0].Text.toStdString();
    EXPECT_EQ(Table->State(), dsBrowse);
    EXPECT_EQ(Table->FieldByName(QStringLiteral("Qty"))->AsFloat(), 1234.5);
}

// A refused cell of a megabyte, with a line break every few characters, is quoted by its beginning only.
TEST_F(vDBGridClipboardTest, ARefusedHugeCellIsQuotedByItsBeginning)
{
    TScriptedDialogService Dialogs;
    QString Cell = QStringLiteral("\"");
    while (Cell.size() < 1000000)
        Cell += QStringLiteral("no\nnumber ");
    SetClip(QStringLiteral("1\r\n") + Cell + QStringLiteral("\"\r\n"));
    TScriptedDialogService::TAnswer Look;
    Look.Act = [](TForm& F) { SaveShot(F.Widget()->grab().toImage(), QStringLiteral("paste_refused_huge_cell")); };
    Dialogs.Answer(Look);
    Select(1, QStringLiteral("Qty"));
    Grid->PasteData(false);
    ASSERT_EQ(Dialogs.Shown().size(), 1u);
    const QString Told = Dialogs.Shown().back().Text;
    EXPECT_TRUE(Told.contains(QStringLiteral("Row 2, column \"Qty\" cannot take \"no number no number"))) << Told.left(200).toStdString();
    EXPECT_LT(Told.size(), 1000);
    EXPECT_EQ(Vals(QStringLiteral("Qty")).join(u','), QStringLiteral("1,1234.5,7,"));
}

TEST_F(vDBGridClipboardTest, ClipboardKeysAndDel)
{
    Select(1, QStringLiteral("Name"));
    Press(Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(Clip(), QStringLiteral("Ann"));
    Select(3, QStringLiteral("Name"));
    Press(Qt::Key_Insert, Qt::ControlModifier);
    EXPECT_EQ(Clip(), QStringLiteral("Chris"));
    // Cut: the cell goes to the clipboard and is emptied.
    Press(Qt::Key_X, Qt::ControlModifier);
    EXPECT_EQ(Clip(), QStringLiteral("Chris"));
    EXPECT_TRUE(Table->FieldByName(QStringLiteral("Name"))->IsNull());
    Table->Cancel();
    // A single value with its line break pastes without it, into the cell.
    SetClip(QStringLiteral("Dora\r\n"));
    Press(Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(Table->FieldByName(QStringLiteral("Name"))->AsString(), QStringLiteral("Dora"));
    Table->Cancel();
    // A cell with a line break and quotes comes back whole, also where several cells may be pasted.
    Grid->OptionsEx2()->Editors()->SetAllowPasteMultipleCells(true);
    Select(1, QStringLiteral("Note"));
    const QString Note = Table->FieldByName(QStringLiteral("Note"))->AsString();
    Press(Qt::Key_C, Qt::ControlModifier);
    Select(4, QStringLiteral("Note"));
    Press(Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(Table->FieldByName(QStringLiteral("Note"))->AsString(), Note);
    Table->Cancel();
    // Del on a check-box column leaves the false value.
    Grid->Fields_SetBoolValues(QStringLiteral("Done"), QStringLiteral("1;0"));
    Select(1, QStringLiteral("Done"));
    Press(Qt::Key_Delete);
    EXPECT_FALSE(Table->FieldByName(QStringLiteral("Done"))->IsNull());
    EXPECT_FALSE(Table->FieldByName(QStringLiteral("Done"))->AsBoolean());
}

TEST_F(vDBGridClipboardTest, TypingSearchesTheColumn)
{
    Grid->SetOptions(Grid->Options() & ~dgEditing);
    Select(1, QStringLiteral("Name"));
    auto Type = [&](const char* Keys) { QTest::keyClicks(Grid->Widget(), QString::fromLatin1(Keys)); };
    Type("b");
    EXPECT_EQ(Table->RecNo(), 2);
    // "c" finds the "Ce" after "Ch" as typed: "ce" narrows it.
    Type("c");
    EXPECT_EQ(Table->RecNo(), 2) << "no name begins with bc";
    Press(Qt::Key_Escape);
    Type("ce");
    EXPECT_EQ(Table->RecNo(), 4);
    // Backspace shortens the text without moving; the next key searches from the first record again.
    Press(Qt::Key_Backspace);
    EXPECT_EQ(Table->RecNo(), 4);
    Type("h");
    EXPECT_EQ(Table->RecNo(), 3);
    // On a number column the values are read as texts.
    Press(Qt::Key_Escape);
    Select(1, QStringLiteral("Qty"));
    Type("12");
    EXPECT_EQ(Table->RecNo(), 2);
}

TEST_F(vDBGridClipboardTest, TheSearchTextShowsAtOnceAndAKeyThatFindsNothingKeepsIt)
{
    Grid->SetShowHint(true);
    Grid->SetOptions(Grid->Options() & ~dgEditing);
    Select(1, QStringLiteral("Name"));
    const auto Shown = [] { return QToolTip::isVisible() ? QToolTip::text() : QString(); };
    QTest::keyClicks(Grid->Widget(), QStringLiteral("ce"));
    EXPECT_EQ(Table->RecNo(), 4);
    EXPECT_EQ(Shown(), QStringLiteral("ce"));
    QTest::keyClicks(Grid->Widget(), QStringLiteral("x"));
    EXPECT_EQ(Table->RecNo(), 4);
    EXPECT_EQ(Shown(), QStringLiteral("ce"));
    Press(Qt::Key_Escape);
    QToolTip::hideText();
}

// Typed keys go into an open cell editor, also while the search runs only outside editing.
TEST_F(vDBGridClipboardTest, KeysTypedAfterF2GoIntoTheCell)
{
    Grid->SetLookupCondition(lcNotEdit);
    Select(1, QStringLiteral("Qty"));
    QTest::keyClicks(Grid->Widget(), QStringLiteral("1"));
    EXPECT_EQ(Table->RecNo(), 2) << "browsing, typing searches";
    Press(Qt::Key_Escape);
    Select(1, QStringLiteral("Qty"));
    Press(Qt::Key_F2);
    ASSERT_TRUE(Grid->InplaceEditor() && Grid->InplaceEditor()->Visible());
    Press(Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("12"));
    EXPECT_EQ(Table->RecNo(), 1);
    EXPECT_EQ(Grid->InplaceEditor()->Text(), QStringLiteral("12"));
    Press(Qt::Key_Return);
    EXPECT_EQ(Table->FieldByName(QStringLiteral("Qty"))->AsInteger(), 12);
}

TEST_F(vDBGridClipboardTest, EnterAndTabMove)
{
    auto* Next = new TEdit(&Form);
    Next->SetParent(&Form);
    Next->SetBounds(10, Grid->Top() + Grid->Height() + 5, 100, 21);
    Grid->SetFocus();
    Grid->OptionsEx2()->Appearance()->SetReturnAsTabKey(true);
    Select(1, QStringLiteral("Name"));
    Press(Qt::Key_Return);
    EXPECT_EQ(Grid->SelectedField()->FieldName(), QStringLiteral("Note"));
    // Tab leaves the grid for the next control.
    Press(Qt::Key_Tab);
    EXPECT_TRUE(Next->Focused());
    // With the standard Tab key it steps through the columns.
    Grid->SetFocus();
    Grid->OptionsEx2()->Appearance()->SetStandardTabKey(true);
    Press(Qt::Key_Tab);
    EXPECT_EQ(Grid->SelectedField()->FieldName(), QStringLiteral("Qty"));
}

TEST_F(vDBGridClipboardTest, TypingInACellCompletesFromThePickList)
{
    TColumn* C = TGridFixture::Column(QStringLiteral("Name"));
    for (const char* Item : {"Oslo", "Rome", "Roma Nord", "Bern"})
        C->PickList()->Add(QString::fromLatin1(Item));
    Select(1, QStringLiteral("Name"));
    auto Type = [&](const char* Keys) {
        QWidget* Target = QApplication::focusWidget() ? QApplication::focusWidget() : Grid->Widget();
        QTest::keyClicks(Target, QString::fromLatin1(Keys));
    };
    Type("r");
    ASSERT_TRUE(Grid->InplaceEditor());
    EXPECT_EQ(Grid->InplaceEditor()->Text(), QStringLiteral("Rome"));
    EXPECT_EQ(Grid->InplaceEditor()->SelStart(), 1);
    Type("oma");
    EXPECT_EQ(Grid->InplaceEditor()->Text(), QStringLiteral("Roma Nord"));
    // Backspace shortens the typed text and shows it as typed.
    Press(Qt::Key_Backspace);
    EXPECT_EQ(Grid->InplaceEditor()->Text(), QStringLiteral("rom"));
    Type("e");
    Press(Qt::Key_Return);
    EXPECT_EQ(Table->FieldByName(QStringLiteral("Name"))->AsString(), QStringLiteral("Rome"));
}

// A refused cell that went past a hidden column is quoted by its own text.
TEST_F(vDBGridClipboardTest, ARefusedCellBehindAHiddenColumnIsQuotedByItsText)
{
    TScriptedDialogService Dialogs;
    TGridFixture::Column(QStringLiteral("Note"))->SetVisible(false);
    SetClip(QStringLiteral("Dora\tmany\r\n"));
    Select(1, QStringLiteral("Name"));
    Grid->PasteData(false);
    ASSERT_EQ(Dialogs.Shown().size(), 1u);
    EXPECT_TRUE(Dialogs.Shown()[0].Text.contains(QStringLiteral("Row 1, column \"Qty\" cannot take \"many\"")))
        << Dialogs.Shown()[0].Text.toStdString();
    EXPECT_EQ(Vals(QStringLiteral("Name")), QStringList({"Ann", "Bob", "Chris", "Cecil"}));
}
