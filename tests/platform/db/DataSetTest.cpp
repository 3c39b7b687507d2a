/*
 * Tests the dataset layer against tables that the DbTest fixture prepares, through the fixture's
 * Table, Exec and Column helpers. The areas covered are typed field reads, cursor movement and the
 * Bof/Eof flags, the state machine and its event order, posting and its failures, bookmarks,
 * Locate/Lookup, persistent calculated and lookup fields, and sorting. Most tests are
 * table-driven: a vector of cases runs in a loop under SCOPED_TRACE, so a failure names its case,
 * and each case opens its own table object so no cursor state carries over. The larger tests draw
 * data from fixed-seed mt19937 generators, so every run repeats, and compare the dataset with a
 * plain model built in the test.
 */
#include "DbFixture.h"

#include <QHash>
#include <functional>
#include <limits>
#include <random>
#include <string>
#include <vector>

namespace {

using TLog = std::vector<std::string>;

// Points each event handler assigned below at a closure that appends the event's name to Log, so a
// test can compare the whole sequence of events with an expected list. Log is captured by
// reference and must outlive every use of T's handlers.
void Record(TDataSet* T, TLog& Log)
{
    // A factory: for one event name it returns a handler that captures Log by reference and Name
    // as a pointer. Only string literals are passed, and those live for the whole program, so the
    // pointer stays valid.
    auto on = [&Log](const char* Name) { return [&Log, Name](TDataSet*) { Log.push_back(Name); }; };
    T->BeforeOpen = on("BeforeOpen");
    T->AfterOpen = on("AfterOpen");
    T->BeforeClose = on("BeforeClose");
    T->AfterClose = on("AfterClose");
    T->BeforeInsert = on("BeforeInsert");
    T->AfterInsert = on("AfterInsert");
    T->BeforeEdit = on("BeforeEdit");
    T->AfterEdit = on("AfterEdit");
    T->BeforePost = on("BeforePost");
    T->AfterPost = on("AfterPost");
    T->BeforeCancel = on("BeforeCancel");
    T->AfterCancel = on("AfterCancel");
    T->BeforeDelete = on("BeforeDelete");
    T->AfterDelete = on("AfterDelete");
    T->BeforeScroll = on("BeforeScroll");
    T->AfterScroll = on("AfterScroll");
    T->OnNewRecord = on("OnNewRecord");
}

}  // namespace

// The seeded Items table has four rows and seven columns. The cursor starts on row 1, Apple, after
// Open.
TEST_F(DbTest, OpensTableAndReadsTypedFields)
{
    TADOTable* t = Table(QStringLiteral("Items"));
    t->Open();
    ASSERT_TRUE(t->Active());
    EXPECT_EQ(t->State(), dsBrowse);
    EXPECT_EQ(t->FieldCount(), 7);
    EXPECT_EQ(t->RecordCount(), 4);
    EXPECT_EQ(t->RecNo(), 1);
    // The field is asked for as "name" while the column is "Name" elsewhere, so the test expects
    // field lookup to ignore case.
    EXPECT_EQ(t->FieldByName(QStringLiteral("name"))->AsString(), QStringLiteral("Apple"));
    EXPECT_EQ(t->FieldByName(QStringLiteral("Id"))->DataType(), ftAutoInc);
    EXPECT_TRUE(t->FieldByName(QStringLiteral("Id"))->ReadOnly());
    EXPECT_TRUE(dynamic_cast<TWideStringField*>(t->FieldByName(QStringLiteral("Name"))));
    EXPECT_EQ(t->FieldByName(QStringLiteral("Name"))->Size(), 20);
    EXPECT_TRUE(t->FieldByName(QStringLiteral("Name"))->Required());
    EXPECT_TRUE(dynamic_cast<TBooleanField*>(t->FieldByName(QStringLiteral("Active"))));
    EXPECT_FALSE(t->FieldByName(QStringLiteral("Active"))->Required());
    EXPECT_TRUE(dynamic_cast<TWideMemoField*>(t->FieldByName(QStringLiteral("Notes"))));
    EXPECT_TRUE(dynamic_cast<TDateTimeField*>(t->FieldByName(QStringLiteral("D"))));
    EXPECT_TRUE(dynamic_cast<TNumericField*>(t->FieldByName(QStringLiteral("Price"))));
    EXPECT_EQ(t->FieldByName(QStringLiteral("Price"))->Alignment(), taRightJustify);
    EXPECT_EQ(t->FieldByName(QStringLiteral("Qty"))->AsInteger(), 5);
    EXPECT_DOUBLE_EQ(t->FieldByName(QStringLiteral("Price"))->AsFloat(), 1.5);
    EXPECT_TRUE(t->FieldByName(QStringLiteral("Active"))->AsBoolean());
    // A boolean field must render as the text "True", not as 1.
    EXPECT_EQ(t->FieldByName(QStringLiteral("Active"))->AsString(), QStringLiteral("True"));
    EXPECT_DOUBLE_EQ(t->FieldByName(QStringLiteral("D"))->AsDateTime(), 45322.0);
    EXPECT_EQ(t->FindField(QStringLiteral("Missing")), nullptr);
    // FindField reports a missing name with nullptr, while FieldByName throws for the same name.
    EXPECT_THROW(t->FieldByName(QStringLiteral("Missing")), EDatabaseError);
    EXPECT_EQ(Column(t, QStringLiteral("Name")),
              QStringList({"Apple", "banana", "Cherry", "date"}));
    // Two Next calls reach row 3, Cherry, whose Qty is null. A null must read as an empty string
    // and as 0, with no exception.
    t->Next();
    t->Next();
    EXPECT_TRUE(t->FieldByName(QStringLiteral("Qty"))->IsNull());
    EXPECT_EQ(t->FieldByName(QStringLiteral("Qty"))->AsString(), QString());
    EXPECT_EQ(t->FieldByName(QStringLiteral("Qty"))->AsInteger(), 0);
}

TEST_F(DbTest, BofAndEofFollowTheClassLibraryRules)
{
    Exec({"CREATE TABLE Empty (Id INTEGER PRIMARY KEY, Name TEXT)", "CREATE TABLE One (Id INTEGER PRIMARY KEY)",
          "INSERT INTO One VALUES (1)"});
    struct TCase {
        const char* Table;
        std::function<int(TDataSet*)> Action;
        bool Bof, Eof;
        int RecNo;
        int Moved;
    };
    // Each case gives the table, an action, the expected Bof, Eof and RecNo, and the count that
    // MoveBy must return (Moved), which is the number of rows actually crossed. For example,
    // MoveBy(10) from row 1 of the four Items rows moves 3, stops on row 4 and sets Eof. Two cases
    // differ only in their path: Next then MoveBy(-1) lands on row 1 with Bof false, while a
    // further MoveBy(-1) from row 1 returns 0 and sets Bof. So Bof comes from a failed move or
    // from First/Open, not from reaching row 1. An empty table reports RecNo -1.
    const std::vector<TCase> cases = {
        {"Empty", [](TDataSet*) { return 0; }, true, true, -1, 0},
        {"Empty", [](TDataSet* d) { return d->MoveBy(1); }, true, true, -1, 0},
        {"One", [](TDataSet*) { return 0; }, true, false, 1, 0},
        {"One", [](TDataSet* d) { return d->MoveBy(1); }, false, true, 1, 0},
        {"One", [](TDataSet* d) { d->Last(); return 0; }, false, true, 1, 0},
        {"Items", [](TDataSet* d) { return d->MoveBy(1); }, false, false, 2, 1},
        {"Items", [](TDataSet* d) { return d->MoveBy(10); }, false, true, 4, 3},
        {"Items", [](TDataSet* d) { d->Last(); return d->MoveBy(-10); }, true, false, 1, -3},
        {"Items", [](TDataSet* d) { d->Next(); return d->MoveBy(-1); }, false, false, 1, -1},
        {"Items", [](TDataSet* d) { d->Next(); d->Prior(); return d->MoveBy(-1); }, true, false, 1, 0},
        {"Items", [](TDataSet* d) { d->Last(); d->Next(); return d->MoveBy(1); }, false, true, 4, 0},
        {"Items", [](TDataSet* d) { d->Last(); d->First(); return 0; }, true, false, 1, 0},
    };
    // i only numbers the cases for SCOPED_TRACE, because the cases have no names.
    int i = 0;
    for (const TCase& c : cases) {
        SCOPED_TRACE(i++);
        TADOTable* t = Table(QString::fromLatin1(c.Table));
        t->Open();
        EXPECT_EQ(c.Action(t), c.Moved);
        EXPECT_EQ(t->Bof(), c.Bof);
        EXPECT_EQ(t->Eof(), c.Eof);
        EXPECT_EQ(t->RecNo(), c.RecNo);
        // Deleted so that the next case starts from a freshly opened table with Bof, Eof and RecNo
        // reset.
        delete t;
    }
}

// Whatever watches the cursor, five Next calls and then First must give the same walk. The fourth
// Next finds no row after 4 and sets Eof, the fifth leaves everything as it is, and First returns
// to row 1 with Bof.
TEST_F(DbTest, FirstAndNextWalkTheSameWayWhetherAnyoneWatchesOrNot)
{
    struct TCase {
        const char* Name;
        std::function<void(TADOTable*, int&)> Prepare;
        std::function<void(TADOTable*)> BeforeStep;
        int Events; // the handler's calls while walking
    };
    // The event counts cover six calls. BeforeScroll fires on all six, while AfterScroll is
    // expected only five times, so one call gets no AfterScroll by these counts. With controls
    // disabled, no handler is assigned, so the count is 0 and only the walk is checked.
    const std::vector<TCase> cases = {
        {"nobody", [](TADOTable*, int&) {}, nullptr, 0},
        {"after scroll", [](TADOTable* t, int& n) { t->AfterScroll = [&n](TDataSet*) { ++n; }; }, nullptr, 5},
        {"before scroll", [](TADOTable* t, int& n) { t->BeforeScroll = [&n](TDataSet*) { ++n; }; }, nullptr, 6},
        {"controls parked", [](TADOTable* t, int&) { t->DisableControls(); }, nullptr, 0},
        {"another record read meanwhile", [](TADOTable*, int&) {},
         [](TADOTable* t) {
             // The call is skipped at Eof. Before that, it runs ahead of every step, and the
             // expected walk is unchanged, so SetActiveIndex(2) must not move the cursor or alter
             // Bof/Eof.
             if (!t->Eof())
                 t->SetActiveIndex(2);
         },
         0},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        TADOTable* t = Table(QStringLiteral("Items"));
        int events = 0;
        t->Open();
        c.Prepare(t, events);
        QStringList walk;
        for (int step = 0; step < 6; ++step) {
            if (c.BeforeStep)
                c.BeforeStep(t);
            if (step < 5)
                t->Next();
            else
                t->First();
            // Each step is recorded as "RecNo Name " followed by B and/or E. A row with neither
            // flag therefore ends in a space, as in the expected "2 banana ".
            walk << QStringLiteral("%1 %2 %3%4").arg(t->RecNo()).arg(t->FieldByName(QStringLiteral("Name"))->AsString())
                        .arg(t->Bof() ? "B" : "").arg(t->Eof() ? "E" : "");
        }
        EXPECT_EQ(walk, QStringList({"2 banana ", "3 Cherry ", "4 date ", "4 date E", "4 date E", "1 Apple B"}));
        EXPECT_EQ(events, c.Events);
        delete t;
    }
}

TEST_F(DbTest, StateMachineAndEventOrder)
{
    struct TCase {
        const char* Name;
        std::function<void(TADOTable*)> Action;
        TLog Events;
        TDataSetState State;
    };
    // A real change to Name makes the edit count as modified. That decides whether a scroll posts
    // or cancels it, as the two scroll cases show.
    auto setName = [](TADOTable* t) { t->FieldByName(QStringLiteral("Name"))->SetAsString(QStringLiteral("New")); };
    // Edit in dsEdit fires nothing the second time. Cancel in browse fires nothing. Insert and
    // Append fire BeforeScroll/AfterScroll around the new row, with OnNewRecord between
    // BeforeInsert and AfterInsert. Leaving an edited row by Next posts a modified buffer and
    // cancels an unmodified one before the scroll events.
    const std::vector<TCase> cases = {
        {"open", [](TADOTable*) {}, {}, dsBrowse},
        {"next", [](TADOTable* t) { t->Next(); }, {"BeforeScroll", "AfterScroll"}, dsBrowse},
        {"edit", [](TADOTable* t) { t->Edit(); }, {"BeforeEdit", "AfterEdit"}, dsEdit},
        {"edit twice", [](TADOTable* t) { t->Edit(); t->Edit(); }, {"BeforeEdit", "AfterEdit"}, dsEdit},
        {"post", [&](TADOTable* t) { t->Edit(); setName(t); t->Post(); },
         {"BeforeEdit", "AfterEdit", "BeforePost", "AfterPost"}, dsBrowse},
        {"insert", [](TADOTable* t) { t->Insert(); },
         {"BeforeInsert", "BeforeScroll", "OnNewRecord", "AfterInsert", "AfterScroll"}, dsInsert},
        {"append and cancel", [](TADOTable* t) { t->Append(); t->Cancel(); },
         {"BeforeInsert", "BeforeScroll", "OnNewRecord", "AfterInsert", "AfterScroll", "BeforeCancel", "AfterCancel"},
         dsBrowse},
        {"cancel in browse", [](TADOTable* t) { t->Cancel(); }, {}, dsBrowse},
        {"delete", [](TADOTable* t) { t->Delete(); }, {"BeforeDelete", "BeforeScroll", "AfterDelete", "AfterScroll"},
         dsBrowse},
        {"scroll posts a modified edit", [&](TADOTable* t) { t->Edit(); setName(t); t->Next(); },
         {"BeforeEdit", "AfterEdit", "BeforePost", "AfterPost", "BeforeScroll", "AfterScroll"}, dsBrowse},
        {"scroll cancels an unmodified edit", [](TADOTable* t) { t->Edit(); t->Next(); },
         {"BeforeEdit", "AfterEdit", "BeforeCancel", "AfterCancel", "BeforeScroll", "AfterScroll"}, dsBrowse},
        {"close", [](TADOTable* t) { t->Close(); }, {"BeforeClose", "AfterClose"}, dsInactive},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        TADOTable* t = Table(QStringLiteral("Items"));
        TLog log;
        // Handlers are attached before Open so that the open events are logged as well.
        Record(t, log);
        t->Open();
        // Open logs AfterScroll with no BeforeScroll ahead of it.
        EXPECT_EQ(log, TLog({"BeforeOpen", "AfterOpen", "AfterScroll"}));
        // Cleared so that each case compares only the events its own action caused.
        log.clear();
        c.Action(t);
        EXPECT_EQ(log, c.Events);
        EXPECT_EQ(t->State(), c.State);
        // Closed after the log check, so close events never reach a case's expectation apart from
        // the "close" case itself.
        t->Close();
        delete t;
        // Undoes changes that a case may have made to the shared table. It removes rows renamed to
        // 'New' and rows appended past the four seeded Ids. Rows that a case deleted or renamed
        // stay gone, which the later cases can afford because they only need some rows to be
        // present.
        Exec({"DELETE FROM Items WHERE Name = 'New' OR Id > 4"});
    }
}

TEST_F(DbTest, EditOnEmptyDataSetInserts)
{
    Exec({"CREATE TABLE Empty (Id INTEGER PRIMARY KEY, Name TEXT)"});
    TADOTable* t = Table(QStringLiteral("Empty"));
    t->Open();
    ASSERT_TRUE(t->IsEmpty());
    // Edit on an empty dataset switches to dsInsert with a new blank row. That row already makes
    // IsEmpty false before any Post.
    t->Edit();
    EXPECT_EQ(t->State(), dsInsert);
    EXPECT_FALSE(t->IsEmpty());
}

TEST_F(DbTest, AbortInBeforeDeleteKeepsTheRecordSilently)
{
    TADOTable* t = Table(QStringLiteral("Items"));
    // Abort raises EAbort from inside the handler. The test expects it to reach the caller of
    // Delete, with the row and the browse state kept.
    t->BeforeDelete = [](TDataSet*) { Abort(); };
    t->Open();
    EXPECT_THROW(t->Delete(), EAbort);
    EXPECT_EQ(t->RecordCount(), 4);
    EXPECT_EQ(t->State(), dsBrowse);
}

TEST_F(DbTest, PostedChangesSurviveCloseAndReopen)
{
    TADOTable* t = Table(QStringLiteral("Items"));
    t->Open();
    t->Edit();
    t->FieldByName(QStringLiteral("Name"))->SetAsString(QStringLiteral("Apricot"));
    t->FieldByName(QStringLiteral("Price"))->SetAsFloat(2.75);
    t->FieldByName(QStringLiteral("D"))->SetAsDateTime(45000.5);
    // Post writes the edited Apple row. Price and D get exact binary values, 2.75 and 45000.5, so
    // EXPECT_DOUBLE_EQ can compare them after the reload.
    t->Post();
    t->Append();
    t->FieldByName(QStringLiteral("Name"))->SetAsString(QStringLiteral("Elder"));
    t->Post();
    // The auto-increment key and the column defaults are there at once.
    EXPECT_EQ(t->FieldByName(QStringLiteral("Id"))->AsInteger(), 5);
    EXPECT_FALSE(t->FieldByName(QStringLiteral("Active"))->IsNull());
    EXPECT_FALSE(t->FieldByName(QStringLiteral("Active"))->AsBoolean());
    // First and Next select banana, the second row, so the reload lacks it.
    t->First();
    t->Next();
    t->Delete();
    // Closing the connection must also close the dataset that uses it, as the next line checks.
    Conn->Close();
    EXPECT_FALSE(t->Active());

    // A new dataset reads the table again. The row order shows the edit, the append and the
    // delete, and the cursor rests on the first row, Apricot.
    TADOTable* again = Table(QStringLiteral("Items"));
    again->Open();
    EXPECT_EQ(Column(again, QStringLiteral("Name")), QStringList({"Apricot", "Cherry", "date", "Elder"}));
    EXPECT_DOUBLE_EQ(again->FieldByName(QStringLiteral("Price"))->AsFloat(), 2.75);
    EXPECT_DOUBLE_EQ(again->FieldByName(QStringLiteral("D"))->AsDateTime(), 45000.5);
}

TEST_F(DbTest, BadInputLeavesStateAndDataAlone)
{
    // A unique index on Name lets the test trigger a failure that appears only at Post time.
    Exec({"CREATE UNIQUE INDEX ItemsName ON Items (Name)"});
    TADOTable* t = Table(QStringLiteral("Items"));
    t->Open();
    TField* name = t->FieldByName(QStringLiteral("Name"));
    TField* qty = t->FieldByName(QStringLiteral("Qty"));
    t->Edit();
    // Name has Size 20, so 21 characters are rejected before they reach the record buffer, which
    // keeps "Apple".
    EXPECT_THROW(name->SetAsString(QString(21, u'x')), EDatabaseError);
    EXPECT_EQ(name->AsString(), QStringLiteral("Apple"));
    // "12abc" fails integer conversion with EConvertError, and Qty keeps 5.
    EXPECT_THROW(qty->SetAsString(QStringLiteral("12abc")), EConvertError);
    EXPECT_EQ(qty->AsInteger(), 5);
    EXPECT_EQ(t->State(), dsEdit);
    name->SetAsString(QStringLiteral("banana"));  // breaks the unique index
    // A failed Post stays in dsEdit with the buffer intact, so the caller can correct the value or
    // cancel.
    EXPECT_THROW(t->Post(), EDatabaseError);
    EXPECT_EQ(t->State(), dsEdit);
    t->Cancel();
    EXPECT_EQ(name->AsString(), QStringLiteral("Apple"));

    t->Append();
    // Name is Required, so posting a blank appended row fails and the dataset stays in dsInsert.
    EXPECT_THROW(t->Post(), EDatabaseError);  // Name is required
    EXPECT_EQ(t->State(), dsInsert);
    t->Cancel();
    EXPECT_EQ(t->State(), dsBrowse);
    // Outside dsEdit/dsInsert, writing a field throws instead of changing the row.
    EXPECT_THROW(name->SetAsString(QStringLiteral("x")), EDatabaseError);  // not editing
    t->Close();
    t->Open();
    // Reopening proves that none of the rejected inputs reached the table.
    EXPECT_EQ(Column(t, QStringLiteral("Name")), QStringList({"Apple", "banana", "Cherry", "date"}));
}

TEST_F(DbTest, OnPostErrorCanAbortSilently)
{
    TADOTable* t = Table(QStringLiteral("Items"));
    t->Open();
    // The table is dropped under the open dataset, so the next Post must fail in the database.
    Exec({"DROP TABLE Items"});
    // Starts at daRetry so the check below proves the handler ran and was offered daFail.
    TDataAction seen = daRetry;
    t->OnPostError = [&seen](TDataSet*, EDatabaseError&, TDataAction& Action) {
        seen = Action;
        // Changing Action to daAbort turns the post error into EAbort. The state stays dsEdit.
        Action = daAbort;
    };
    t->Edit();
    t->FieldByName(QStringLiteral("Name"))->SetAsString(QStringLiteral("Zed"));
    EXPECT_THROW(t->Post(), EAbort);
    EXPECT_EQ(seen, daFail);
    EXPECT_EQ(t->State(), dsEdit);
}

TEST_F(DbTest, BookmarksSurviveSortFilterAndRefresh)
{
    TADOTable* t = Table(QStringLiteral("Items"));
    t->Open();
    t->Next();
    t->Next();
    // The cursor is on Cherry, the third row in stored order.
    TBookmark cherry = t->GetBookmark();
    ASSERT_FALSE(cherry.isEmpty());
    // Sorted descending, the order is date, Cherry, banana, Apple, so the bookmark must lead to
    // Cherry at RecNo 2.
    t->SetSort(QStringLiteral("Name DESC"));
    t->First();
    t->GotoBookmark(cherry);
    EXPECT_EQ(t->FieldByName(QStringLiteral("Name"))->AsString(), QStringLiteral("Cherry"));
    EXPECT_EQ(t->RecNo(), 2);

    // Cherry's Qty is null, so the filter "Qty > 4" hides it. Its bookmark is invalid while the
    // filter is on and valid again once the filter is off.
    t->SetFilter(QStringLiteral("Qty > 4"));
    t->SetFiltered(true);
    EXPECT_FALSE(t->BookmarkValid(cherry));
    EXPECT_THROW(t->GotoBookmark(cherry), EDatabaseError);
    t->SetFiltered(false);
    EXPECT_TRUE(t->BookmarkValid(cherry));

    Exec({"UPDATE Items SET Notes = 'changed' WHERE Name = 'Cherry'"});
    // Refresh rereads the rows changed by the UPDATE, and the bookmark must still find Cherry and
    // show the new Notes.
    t->Refresh();
    t->First();
    t->GotoBookmark(cherry);
    EXPECT_EQ(t->FieldByName(QStringLiteral("Notes"))->AsString(), QStringLiteral("changed"));

    // Deletes Cherry, the current row after GotoBookmark, so the bookmark no longer resolves.
    t->Delete();
    EXPECT_FALSE(t->BookmarkValid(cherry));

    Exec({"CREATE TABLE Empty (Id INTEGER PRIMARY KEY)"});
    TADOTable* empty = Table(QStringLiteral("Empty"));
    empty->Open();
    // With no current row, GetBookmark returns an empty bookmark. It is invalid, and FreeBookmark
    // must accept it without error.
    TBookmark none = empty->GetBookmark();
    EXPECT_TRUE(none.isEmpty());
    EXPECT_FALSE(empty->BookmarkValid(none));
    empty->FreeBookmark(none);
}

TEST_F(DbTest, LocateAndLookup)
{
    TADOTable* t = Table(QStringLiteral("Items"));
    t->Open();
    // "BAN" matches no whole name even with case ignored. Only loPartialKey together with
    // loCaseInsensitive makes it a prefix match for banana at row 2.
    EXPECT_FALSE(t->Locate(QStringLiteral("Name"), QStringLiteral("BAN"), 0));
    EXPECT_FALSE(t->Locate(QStringLiteral("Name"), QStringLiteral("BAN"), loCaseInsensitive));
    EXPECT_TRUE(t->Locate(QStringLiteral("Name"), QStringLiteral("BAN"), loCaseInsensitive | loPartialKey));
    EXPECT_EQ(t->RecNo(), 2);
    // Several fields are named in one string separated by ';', with one value per field in a
    // QVariantList.
    EXPECT_TRUE(t->Locate(QStringLiteral("Name;Qty"), QVariantList{QStringLiteral("date"), 3}, 0));
    EXPECT_EQ(t->RecNo(), 4);
    EXPECT_FALSE(t->Locate(QStringLiteral("Name;Qty"), QVariantList{QStringLiteral("date"), 4}, 0));
    // A failed Locate leaves the cursor where it was, at row 4.
    EXPECT_EQ(t->RecNo(), 4);
    // An invalid QVariant finds the null Qty, which only Cherry has.
    EXPECT_TRUE(t->Locate(QStringLiteral("Qty"), QVariant(), 0));
    EXPECT_EQ(t->FieldByName(QStringLiteral("Name"))->AsString(), QStringLiteral("Cherry"));
    // The text "12" must match the integer 12, on row 2. Lookup then reads Cherry's Notes without
    // moving, so RecNo stays 2.
    EXPECT_TRUE(t->Locate(QStringLiteral("Qty"), QStringLiteral("12"), 0));
    EXPECT_EQ(t->Lookup(QStringLiteral("Name"), QStringLiteral("Cherry"), QStringLiteral("Notes")).toString(),
              QStringLiteral("O'Brien"));
    EXPECT_FALSE(t->Lookup(QStringLiteral("Name"), QStringLiteral("Nope"), QStringLiteral("Notes")).isValid());
    EXPECT_EQ(t->RecNo(), 2);
    EXPECT_THROW(t->Locate(QStringLiteral("Nope"), 1, 0), EDatabaseError);
}

TEST_F(DbTest, PersistentCalculatedAndLookupFields)
{
    Exec({"CREATE TABLE Kinds (Code INTEGER PRIMARY KEY, Label TEXT)",
          "INSERT INTO Kinds VALUES (5, 'five'), (12, 'twelve')"});
    TADOTable* kinds = Table(QStringLiteral("Kinds"));
    kinds->Open();
    TADOTable* t = Table(QStringLiteral("Items"));
    // Fields created before Open and owned by the fixture's Owner become the dataset's only
    // fields. So FieldCount is 5 and the table's other columns, such as Notes, are absent.
    auto* name = new TStringField(Owner.get());
    name->SetFieldName(QStringLiteral("Name"));
    name->SetDataSet(t);
    auto* qty = new TIntegerField(Owner.get());
    qty->SetFieldName(QStringLiteral("Qty"));
    qty->SetDataSet(t);
    auto* price = new TFloatField(Owner.get());
    price->SetFieldName(QStringLiteral("Price"));
    price->SetDataSet(t);
    auto* total = new TFloatField(Owner.get());
    total->SetFieldName(QStringLiteral("Total"));
    total->SetFieldKind(fkCalculated);
    total->SetDataSet(t);
    auto* kind = new TStringField(Owner.get());
    kind->SetFieldName(QStringLiteral("Kind"));
    kind->SetFieldKind(fkLookup);
    // Kind shows Kinds.Label for the row whose Code equals this row's Qty: Qty 5 finds Code 5 and
    // "five".
    kind->SetLookupDataSet(kinds);
    kind->SetLookupKeyFields(QStringLiteral("Code"));
    kind->SetLookupResultField(QStringLiteral("Label"));
    kind->SetKeyFields(QStringLiteral("Qty"));
    kind->SetDataSet(t);
    // Total is computed here on each recalculation. For Apple, 5 × 1.5 gives 7.5.
    t->OnCalcFields = [](TDataSet* d) {
        d->FieldByName(QStringLiteral("Total"))
            ->SetAsFloat(d->FieldByName(QStringLiteral("Qty"))->AsFloat() * d->FieldByName(QStringLiteral("Price"))->AsFloat());
    };
    t->Open();
    EXPECT_EQ(t->FieldCount(), 5);
    EXPECT_EQ(t->FindField(QStringLiteral("Notes")), nullptr);
    EXPECT_DOUBLE_EQ(total->AsFloat(), 7.5);
    EXPECT_EQ(kind->AsString(), QStringLiteral("five"));
    // A calculated field rejects writes from outside the handler.
    EXPECT_THROW(total->SetAsFloat(1), EDatabaseError);
    t->Edit();
    // Changing Qty while editing recalculates both derived fields at once: 12 × 1.5 = 18, and Code
    // 12 gives "twelve".
    qty->SetAsInteger(12);
    EXPECT_DOUBLE_EQ(total->AsFloat(), 18.0);
    EXPECT_EQ(kind->AsString(), QStringLiteral("twelve"));
    // Writing a lookup field stores the matching key in its key field, so "five" sets Qty back to
    // 5.
    kind->SetAsString(QStringLiteral("five"));
    EXPECT_EQ(qty->AsInteger(), 5);
    t->Cancel();
    t->Next();
    // Cancel restores Apple, and Next moves to the second row, whose Total is 3.0.
    EXPECT_DOUBLE_EQ(total->AsFloat(), 3.0);
    // Filters may refer to calculated and lookup fields. Changing the text while Filtered is true
    // applies it at once.
    t->SetFilter(QStringLiteral("Total > 5"));
    t->SetFiltered(true);
    EXPECT_EQ(Column(t, QStringLiteral("Name")), QStringList({"Apple", "date"}));
    t->SetFilter(QStringLiteral("Kind = 'five'"));
    EXPECT_EQ(Column(t, QStringLiteral("Name")), QStringList({"Apple"}));
    t->SetFilter(QStringLiteral("Total > 5 AND Kind = 'five'"));
    EXPECT_EQ(Column(t, QStringLiteral("Name")), QStringList({"Apple"}));
}

TEST_F(DbTest, DefaultFieldsStayOverCloseAndReopen)
{
    TADOTable* t = Table(QStringLiteral("Items"));
    t->Open();
    TField* name = t->FieldByName(QStringLiteral("Name"));
    t->Close();
    // While the dataset is closed, a field keeps existing but reads as empty.
    EXPECT_EQ(name->AsString(), QString());
    t->Open();
    // Reopening reuses the same TField object, so held pointers stay valid across Close/Open.
    EXPECT_EQ(t->FieldByName(QStringLiteral("Name")), name);
    EXPECT_EQ(name->AsString(), QStringLiteral("Apple"));
}

TEST_F(DbTest, BookmarksFindTheirRecordsWhileRowsComeAndGo)
{
    // Many inserts and deletes in the middle of a view, sorted or in stored order, each followed by bookmark
    // lookups, checked against a plain list of the expected order.
    QStringList rows;
    // 300 rows with K = 0, 10, …, 2990. New rows get K from 100001 up, above every seeded value.
    for (int i = 0; i < 300; ++i)
        rows << QStringLiteral("(%1)").arg(i * 10);
    Exec({"CREATE TABLE R (Id INTEGER PRIMARY KEY, K INTEGER)", "INSERT INTO R (K) VALUES " + rows.join(u',')});
    int k = 100000;
    // One pass sorts by K descending and one keeps stored order.
    for (const QString& Sort : {QStringLiteral("K DESC"), QString()}) {
        SCOPED_TRACE(Sort.toStdString());
        TADOTable* t = Table(QStringLiteral("R"));
        t->SetSort(Sort);
        t->Open();
        std::vector<int> order;  // ids in view order
        QHash<int, TBookmark> marks;
        // order models the ids in view order, and marks maps each id to the bookmark taken on its
        // row.
        for (t->First(); !t->Eof(); t->Next()) {
            order.push_back(t->FieldByName(QStringLiteral("Id"))->AsInteger());
            marks.insert(order.back(), t->GetBookmark());
        }
        // All 600 steps run inside a single transaction, committed after the loop.
        Conn->BeginTrans();
        // A fixed seed makes positions, actions and probes repeat on every run.
        std::mt19937 rng(7);
        for (int step = 0; step < 600; ++step) {
            SCOPED_TRACE(step);
            // at is a 0-based position in the model. SetRecNo counts from 1.
            int at = static_cast<int>(rng() % order.size());
            t->SetRecNo(at + 1);
            switch (rng() % 4) {
            // Half of the steps insert at position at. The model puts the new id there even under
            // K DESC, where its large K would sort it first, so the view must keep a posted row
            // where it was inserted.
            case 0:
            case 1:
                t->Insert();
                t->FieldByName(QStringLiteral("K"))->SetAsInteger(++k);
                t->Post();
                order.insert(order.begin() + at, t->FieldByName(QStringLiteral("Id"))->AsInteger());
                marks.insert(order[static_cast<std::size_t>(at)], t->GetBookmark());
                break;
            case 2:
                // Appends go to the end of the view. Half of them are cancelled, which must leave
                // the model and the view unchanged.
                t->Append();
                if (rng() % 2) {
                    t->Cancel();
                    break;
                }
                t->FieldByName(QStringLiteral("K"))->SetAsInteger(++k);
                t->Post();
                order.push_back(t->FieldByName(QStringLiteral("Id"))->AsInteger());
                marks.insert(order.back(), t->GetBookmark());
                break;
            default: {
                // The bookmark is taken before the delete and must fail BookmarkValid afterwards.
                TBookmark gone = t->GetBookmark();
                t->Delete();
                order.erase(order.begin() + at);
                EXPECT_FALSE(t->BookmarkValid(gone));
                break;
            }
            }
            // Three random checks per step. GotoBookmark must land at model position i + 1, and
            // CompareBookmarks must agree with the model: positions 3 and 7 give -1, equal ones
            // give 0.
            for (int probe = 0; probe < 3; ++probe) {
                std::size_t i = rng() % order.size();
                t->GotoBookmark(marks.value(order[i]));
                ASSERT_EQ(t->RecNo(), static_cast<int>(i) + 1);
                ASSERT_EQ(t->FieldByName(QStringLiteral("Id"))->AsInteger(), order[i]);
                std::size_t j = rng() % order.size();
                EXPECT_EQ(t->CompareBookmarks(marks.value(order[i]), marks.value(order[j])),
                          i < j ? -1 : i > j ? 1 : 0);
            }
        }
        Conn->CommitTrans();
        std::vector<int> seen;
        // After the commit, a full walk must give exactly the model's ids.
        for (t->First(); !t->Eof(); t->Next())
            seen.push_back(t->FieldByName(QStringLiteral("Id"))->AsInteger());
        EXPECT_EQ(seen, order);
        t->Close();
    }
}

namespace {

// Texts as the dataset orders them: each character folded to upper case, one for one, compared by code.
int FoldedCompare(const QString& A, const QString& B)
{
    // UCS-4 makes a character outside the BMP, such as the emoji among the pieces, one code point
    // rather than two surrogate halves. The comparison then follows code points.
    QList<uint> a = A.toUcs4();
    QList<uint> b = B.toUcs4();
    for (qsizetype i = 0; i < a.size() && i < b.size(); ++i) {
        uint x = QChar::toUpper(a[i]);
        uint y = QChar::toUpper(b[i]);
        if (x != y)
            return x < y ? -1 : 1;
    }
    // When one text is a prefix of the other, the shorter sorts first: "a" before "ab", and "X"
    // before "x" plus NUL.
    return a.size() < b.size() ? -1 : a.size() > b.size() ? 1 : 0;
}

}  // namespace

TEST_F(DbTest, SortOrdersAsAComparisonOfEveryValueWould)
{
    // Texts that share long beginnings, differ in case or beyond ASCII, hold a NUL or are empty; numbers of
    // both signs, zeros of both signs, few values or values of all their bits; nulls. The order must be the one a
    // plain comparison gives, ties in the stored order.
    const QStringList pieces = {"a", "A", "b", "ab", "é", "É", "ß", "z", "Z", "ı", "I", "€", "😀", "x'||char(0)||'"};
    // A fixed seed makes the 6000 rows the same on every run.
    std::mt19937 rng(3);
    // Enough rows that the sort numbers the values of their keys and sorts by radix.
    QStringList values;
    for (int i = 0; i < 6000; ++i) {
        // Half of them share a long beginning, in either case, so that they tie over several keys.
        QString text;
        // Half of the texts start with 0 to 36 characters of a shared beginning, upper or lower
        // case, so they tie after folding and are decided by later characters or by stored order.
        if (rng() % 2) {
            QString shared = QStringLiteral("abcdéfghijklmnopqrstüvwxyz0123456789").left(static_cast<int>(rng() % 37));
            text = rng() % 2 ? shared.toUpper() : shared;
        }
        int n = static_cast<int>(rng() % 12);
        for (int k = 0; k < n; ++k)
            text += pieces[static_cast<int>(rng() % pieces.size())];
        // Values lie in steps of 1/8 between -125 and 124.875, all exact in binary. Printed with
        // 17 digits, they read back unchanged.
        double number = (static_cast<int>(rng() % 2001) - 1000) / 8.0;
        // About one in ten is NULL. A zero is written as -0.0 or 0.0, which compareNumber treats
        // as equal, so such rows keep stored order.
        QString num = rng() % 10 == 0 ? QStringLiteral("NULL")
                      : number == 0   ? (rng() % 2 ? QStringLiteral("-0.0") : QStringLiteral("0.0"))
                                      : QString::number(number, 'g', 17);
        // The last piece closes the SQL quote, concatenates char(0) and reopens it, which puts a
        // NUL inside the text.
        QString txt = rng() % 10 == 0 ? QStringLiteral("NULL") : u'\'' + text + u'\'';
        // Integers over the whole range, repeated now and then, with the lowest one and nulls, whose keys are alike.
        const qint64 big = rng() % 8 == 0 ? std::numeric_limits<qint64>::min()
                                          : static_cast<qint64>((std::uint64_t(rng()) << 32) | rng()) / (rng() % 3 + 1);
        // 12345 one time in four gives many ties. NULL appears one time in ten.
        QString b = rng() % 10 == 0 ? QStringLiteral("NULL") : QString::number(rng() % 4 == 0 ? 12345 : big);
        // Long texts of many characters, which tie over their first bytes now and then.
        QString longText = rng() % 3 == 0 ? QStringLiteral("Shared beginning of a text, longer than keys: ") : QString();
        for (int k = static_cast<int>(rng() % 40); k > 0; --k)
            longText += QChar(static_cast<char16_t>(rng() % 5 == 0 ? 0xC0 + rng() % 60 : 0x20 + rng() % 95));
        // Single quotes are doubled so the text stays one SQL literal inside the '%5' quotes.
        if (longText.contains(u'\''))
            longText.replace(u'\'', QStringLiteral("''"));
        // Integers of all their bits, none null.
        const QString g = QString::number(static_cast<qint64>((std::uint64_t(rng()) << 32) | rng()));
        // Each arg call fills the lowest placeholders left. The row becomes (T, F, K, B, L, G),
        // with K from 0 to 4.
        values << QStringLiteral("(%1, %2, %3, %4, '%5', %6)")
                      .arg(txt, num)
                      .arg(static_cast<int>(rng() % 5))
                      .arg(b, longText, g);
    }
    // Equal in their first bytes and shorter than a key, stored in the reverse of their order.
    values.prepend(
        QStringLiteral("('X'||char(0)||char(0), 1, 0, 0, '', 0), ('x'||char(0), 1, 0, 0, '', 0), ('X', 1, 0, 0, '', 0)"));
    Exec({"CREATE TABLE S (Id INTEGER PRIMARY KEY, T VARCHAR(60), F REAL, K INTEGER, B BIGINT, L VARCHAR(90), G BIGINT)",
          "INSERT INTO S (T, F, K, B, L, G) VALUES " + values.join(u',')});
    TADOTable* t = Table(QStringLiteral("S"));
    t->Open();
    struct TRow {
        int Id;
        QVariant T, F;
        int K;
        QVariant B, L, G;
    };
    std::vector<TRow> rows;
    // The rows are read before any sort is set, so they are in stored order. stable_sort then
    // breaks ties the same way the dataset must.
    for (t->First(); !t->Eof(); t->Next())
        rows.push_back({t->FieldByName(QStringLiteral("Id"))->AsInteger(), t->FieldByName(QStringLiteral("T"))->Value(),
                        t->FieldByName(QStringLiteral("F"))->Value(), t->FieldByName(QStringLiteral("K"))->AsInteger(),
                        t->FieldByName(QStringLiteral("B"))->Value(), t->FieldByName(QStringLiteral("L"))->Value(),
                        t->FieldByName(QStringLiteral("G"))->Value()});
    auto compareText = [](const QVariant& A, const QVariant& B) {
        // Nulls sort first ascending. Negating the result for DESC puts them last.
        if (A.isNull() || B.isNull())
            return A.isNull() == B.isNull() ? 0 : A.isNull() ? -1 : 1;
        return FoldedCompare(A.toString(), B.toString());
    };
    auto compareNumber = [](const QVariant& A, const QVariant& B) {
        if (A.isNull() || B.isNull())
            return A.isNull() == B.isNull() ? 0 : A.isNull() ? -1 : 1;
        return A.toDouble() < B.toDouble() ? -1 : A.toDouble() > B.toDouble() ? 1 : 0;
    };
    auto compareInteger = [](const QVariant& A, const QVariant& B) {
        if (A.isNull() || B.isNull())
            return A.isNull() == B.isNull() ? 0 : A.isNull() ? -1 : 1;
        return A.toLongLong() < B.toLongLong() ? -1 : A.toLongLong() > B.toLongLong() ? 1 : 0;
    };
    struct TCase {
        const char* Sort;
        std::function<int(const TRow&, const TRow&)> Compare;
    };
    const std::vector<TCase> cases = {
        {"T", [&](const TRow& a, const TRow& b) { return compareText(a.T, b.T); }},
        {"T DESC", [&](const TRow& a, const TRow& b) { return -compareText(a.T, b.T); }},
        {"F", [&](const TRow& a, const TRow& b) { return compareNumber(a.F, b.F); }},
        {"F DESC", [&](const TRow& a, const TRow& b) { return -compareNumber(a.F, b.F); }},
        {"K, T DESC", [&](const TRow& a, const TRow& b) {
             // K ascending decides first. T descending decides only among equal K.
             return a.K != b.K ? (a.K < b.K ? -1 : 1) : -compareText(a.T, b.T);
         }},
        {"T, F DESC", [&](const TRow& a, const TRow& b) {
             int c = compareText(a.T, b.T);
             return c != 0 ? c : -compareNumber(a.F, b.F);
         }},
        {"B", [&](const TRow& a, const TRow& b) { return compareInteger(a.B, b.B); }},
        {"B DESC", [&](const TRow& a, const TRow& b) { return -compareInteger(a.B, b.B); }},
        {"L", [&](const TRow& a, const TRow& b) { return compareText(a.L, b.L); }},
        {"G DESC", [&](const TRow& a, const TRow& b) { return -compareInteger(a.G, b.G); }},
        {"L DESC, K", [&](const TRow& a, const TRow& b) {
             int c = -compareText(a.L, b.L);
             return c != 0 ? c : a.K != b.K ? (a.K < b.K ? -1 : 1) : 0;
         }},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Sort);
        // The expected order is a stable sort of the stored rows with this case's comparison.
        std::vector<TRow> expected = rows;
        std::stable_sort(expected.begin(), expected.end(),
                         [&c](const TRow& a, const TRow& b) { return c.Compare(a, b) < 0; });
        // Setting the sort on the open dataset reorders it, and a walk from First reads the new
        // order.
        t->SetSort(QString::fromLatin1(c.Sort));
        std::vector<int> got;
        for (t->First(); !t->Eof(); t->Next())
            got.push_back(t->FieldByName(QStringLiteral("Id"))->AsInteger());
        std::vector<int> want;
        for (const TRow& r : expected)
            want.push_back(r.Id);
        EXPECT_EQ(got, want);
    }
}

TEST_F(DbTest, SortingAgainOrdersTheRowsAsTheyAreNow)
{
    // The sort keeps its arrays from one sort to the next: sorts after rows were added, changed and deleted, over a
    // filter that leaves few rows and then all of them again, must each give the order of the rows as they are then.
    QStringList values;
    // A fixed seed makes the words, edits and checks repeat.
    std::mt19937 rng(11);
    const char* const syllables[] = {"ka", "Lo", "mi", "NE", "ru", "sa", "to", "vi"};
    // Each word has 2 to 10 syllables in mixed case, up to 20 characters, so names differ in case
    // and repeat now and then.
    auto word = [&] {
        QString w;
        for (int n = 2 + static_cast<int>(rng() % 9); n > 0; --n)
            w += QLatin1String(syllables[rng() % 8]);
        return w;
    };
    for (int i = 0; i < 3000; ++i)
        values << QStringLiteral("('%1', %2)").arg(word()).arg(rng() % 100);
    Exec({"CREATE TABLE W (Id INTEGER PRIMARY KEY, Name VARCHAR(30), Qty INTEGER)",
          "INSERT INTO W (Name, Qty) VALUES " + values.join(u',')});
    TADOTable* t = Table(QStringLiteral("W"));
    t->SetSort(QStringLiteral("Name"));
    t->Open();
    TField* id = t->FieldByName(QStringLiteral("Id"));
    TField* name = t->FieldByName(QStringLiteral("Name"));
    TField* qty = t->FieldByName(QStringLiteral("Qty"));
    // The Ids as the sort Sort orders the visible rows, from the rows read in stored order (the Ids ascend).
    auto expected = [&](bool Descending, bool ByQty, int Below) {
        struct TValues {
            int Id, Qty;
            QString Name;
        };
        std::vector<TValues> rows;
        // The walk goes through the current view, filter included. Below repeats the filter, and
        // the Id sort that follows removes any dependence on the view's order.
        for (t->First(); !t->Eof(); t->Next())
            if (qty->AsInteger() < Below)
                rows.push_back({id->AsInteger(), qty->AsInteger(), name->AsString()});
        std::sort(rows.begin(), rows.end(), [](const TValues& A, const TValues& B) { return A.Id < B.Id; });
        // The stable sort then gives ties in ascending Id. Names compare case-insensitively, and
        // Qty compares numerically.
        std::stable_sort(rows.begin(), rows.end(), [&](const TValues& A, const TValues& B) {
            const int c = ByQty ? (A.Qty > B.Qty) - (A.Qty < B.Qty) : A.Name.compare(B.Name, Qt::CaseInsensitive);
            return Descending ? c > 0 : c < 0;
        });
        std::vector<int> ids;
        for (const TValues& r : rows)
            ids.push_back(r.Id);
        return ids;
    };
    auto shown = [&] {
        std::vector<int> ids;
        for (t->First(); !t->Eof(); t->Next())
            ids.push_back(id->AsInteger());
        return ids;
    };
    // The 800 row changes all run in one transaction, committed after the checks.
    Conn->BeginTrans();
    for (int step = 0; step < 4; ++step) {
        SCOPED_TRACE(step);
        for (int k = 0; k < 200; ++k) {
            // A random visible row from 1 to RecordCount becomes current before each change.
            t->SetRecNo(1 + static_cast<int>(rng() % static_cast<unsigned>(t->RecordCount())));
            switch (rng() % 3) {
            case 0:
                t->Append();
                break;
            case 1:
                t->Edit();
                break;
            default:
                // Delete needs no field values, so it skips the Post below.
                t->Delete();
                continue;
            }
            // Edited and appended rows get a new name and Qty before Post.
            name->SetAsString(word());
            qty->SetAsInteger(static_cast<int>(rng() % 100));
            t->Post();
        }
        // The direction alternates per step, so each sort starts from the arrays that the opposite
        // order left behind.
        const bool descending = step % 2 == 1;
        t->SetSort(QString::fromLatin1(descending ? "Name DESC" : "Name"));
        EXPECT_EQ(shown(), expected(descending, false, 100));
        t->SetFilter(QStringLiteral("Qty < 4"));
        t->SetFiltered(true);
        // Under the filter, only rows with Qty below 4 are sorted, in the opposite direction.
        t->SetSort(QString::fromLatin1(descending ? "Name" : "Name DESC"));
        // Checks that the filter leaves a small set of rows, fewer than 256.
        EXPECT_LT(t->RecordCount(), 256);
        EXPECT_EQ(shown(), expected(!descending, false, 4));
        t->SetFiltered(false);
        // With the filter off, every row comes back. Sorting by Qty descending must order them
        // all, with ties in ascending Id.
        t->SetSort(QStringLiteral("Qty DESC"));
        EXPECT_EQ(shown(), expected(true, true, 100));
    }
    Conn->CommitTrans();
}
