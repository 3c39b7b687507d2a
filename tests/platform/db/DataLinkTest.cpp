/*
 * Checks how data links follow a dataset through a data source. The fixture fills a Numbers table
 * with ten rows whose N runs 1 to 10, opens it as a TADOTable behind a TDataSource, and attaches a
 * recording link with a three-record buffer. Tests move the cursor, edit, insert, delete, nest
 * DisableControls, reopen queries and swap datasets. Each one then compares the link's active
 * record, record count, the rows its window shows and the exact notifications it logged. A
 * parameterized suite runs each window case with the controls disabled around the change, and runs
 * it step by step as well when the case lists what the link should hear.
 */
#include "DbFixture.h"

#include "platform/rtl/Classes.h"

#include <gmock/gmock.h>

#include <functional>
#include <string>
#include <vector>

namespace {

// Overrides each notification hook only to append its name, with any argument, to Log, so a test
// can compare the exact order in which the link was told things.
class TRecordingLink : public TDataLink {
public:
    // Tests clear this just before the step under test so that what Open or the setup produced
    // does not count.
    std::vector<std::string> Log;

protected:
    void ActiveChanged() override { Log.push_back("ActiveChanged"); }
    void DataSetChanged() override { Log.push_back("DataSetChanged"); }
    // The distance is logged signed, so shifting the window up three rows reads "DataSetScrolled
    // -3".
    void DataSetScrolled(int Distance) override { Log.push_back("DataSetScrolled " + std::to_string(Distance)); }
    void EditingChanged() override { Log.push_back("EditingChanged"); }
    void RecordChanged(TField* Field) override
    {
        // A null field stands for a change to the whole record and is logged as "nil"; otherwise
        // the field's name, e.g. "RecordChanged N".
        Log.push_back("RecordChanged " + (Field ? Field->FieldName().toStdString() : std::string("nil")));
    }
    void UpdateData() override { Log.push_back("UpdateData"); }
    void CheckBrowseMode() override { Log.push_back("CheckBrowseMode"); }
};

class DataLinkTest : public DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        // Id is left out of the inserts, so N follows insert order 1..10, which every expected
        // window and RecNo below relies on.
        QStringList rows;
        for (int i = 1; i <= 10; ++i)
            rows << QStringLiteral("INSERT INTO Numbers (N) VALUES (%1)").arg(i);
        Exec(QStringList{QStringLiteral("CREATE TABLE Numbers (Id INTEGER PRIMARY KEY, N INTEGER)")} + rows);
        T = Table(QStringLiteral("Numbers"));
        Source = new TDataSource(Owner.get());
        Source->SetDataSet(T);
        // A three-record window: active records 0 to 2 and a RecordCount of 3 in the tests come
        // from this.
        Link.SetBufferCount(3);
        Link.SetDataSource(Source);
    }
    // Reads the record the dataset currently exposes. After Link.SetActiveRecord that is the
    // chosen buffered row, not necessarily the cursor's.
    int N() const { return T->FieldByName(QStringLiteral("N"))->AsInteger(); }

    TADOTable* T = nullptr;
    TDataSource* Source = nullptr;
    TRecordingLink Link;
};

}  // namespace

// After Open the window holds 1..3 with the cursor on row 0. Two Next calls stay inside it, and
// the third scrolls it by one, so the cursor stays on row 2. After Last the window shows 8, 9, 10;
// three Prior calls reach 9 (row 1), 8 (row 0), then 7, which scrolls the window up.
TEST_F(DataLinkTest, WindowFollowsTheCursor)
{
    T->Open();
    EXPECT_TRUE(Link.Active());
    EXPECT_EQ(Link.RecordCount(), 3);
    EXPECT_EQ(Link.ActiveRecord(), 0);
    T->Next();
    T->Next();
    EXPECT_EQ(Link.ActiveRecord(), 2);
    Link.Log.clear();
    T->Next();
    EXPECT_EQ(Link.ActiveRecord(), 2);
    EXPECT_EQ(Link.Log, std::vector<std::string>({"CheckBrowseMode", "DataSetScrolled 1"}));
    T->Last();
    EXPECT_EQ(Link.ActiveRecord(), 2);
    EXPECT_EQ(Link.RecordCount(), 3);
    T->Prior();
    T->Prior();
    T->Prior();
    EXPECT_EQ(Link.ActiveRecord(), 0);
    EXPECT_EQ(N(), 7);
}

TEST_F(DataLinkTest, ActiveRecordSwitchesTheReadRowWithoutEvents)
{
    int scrolls = 0;
    T->AfterScroll = [&scrolls](TDataSet*) { ++scrolls; };
    int changes = 0;
    Source->OnDataChange = [&changes](TObject*, TField*) { ++changes; };
    T->Open();
    T->MoveBy(4);  // window 3..5, cursor on 5
    ASSERT_EQ(Link.ActiveRecord(), 2);
    scrolls = 0;
    changes = 0;
    Link.Log.clear();
    std::vector<int> painted;
    // Each switch changes which buffered row the fields read, so painted collects 3, 4, 5 and
    // RecNo follows the row. No AfterScroll, OnDataChange or link notice fires.
    for (int row = 0; row < Link.RecordCount(); ++row) {
        Link.SetActiveRecord(row);
        painted.push_back(N());
        EXPECT_EQ(T->RecNo(), 3 + row);
    }
    // Puts row 2 back so the dataset reads the cursor's record 5 again.
    Link.SetActiveRecord(2);
    EXPECT_EQ(painted, std::vector<int>({3, 4, 5}));
    EXPECT_EQ(N(), 5);
    EXPECT_EQ(T->RecNo(), 5);
    EXPECT_EQ(scrolls, 0);
    EXPECT_EQ(changes, 0);
    EXPECT_TRUE(Link.Log.empty());

    // A bookmark taken while another buffered record is active names that record.
    Link.SetActiveRecord(0);
    TBookmark third = T->GetBookmark();
    Link.SetActiveRecord(2);
    // Row 2 (record 5) is active again here, so reaching 3 proves the bookmark named the buffered
    // record and not the cursor.
    T->GotoBookmark(third);
    EXPECT_EQ(N(), 3);
}

TEST_F(DataLinkTest, EditingStateAndUpdateData)
{
    T->Open();
    Link.Log.clear();
    EXPECT_TRUE(Link.Edit());
    EXPECT_TRUE(Link.Editing());
    T->FieldByName(QStringLiteral("N"))->SetAsInteger(100);
    T->Post();
    EXPECT_FALSE(Link.Editing());
    // Edit tells the link of the browse check and the new editing state, then a whole-record
    // change. Setting N gives the field change, and Post asks the link for its data before leaving
    // edit and reporting the dataset changed.
    EXPECT_EQ(Link.Log, std::vector<std::string>({"CheckBrowseMode", "EditingChanged", "RecordChanged nil",
                                                  "RecordChanged N", "UpdateData", "CheckBrowseMode",
                                                  "EditingChanged", "DataSetChanged"}));
    Source->SetAutoEdit(false);
    // With AutoEdit off the link may not start an edit.
    EXPECT_FALSE(Link.Edit());
    Link.SetReadOnly(true);
    Source->SetAutoEdit(true);
    // A read-only link refuses even with AutoEdit back on, and the dataset stays in browse.
    EXPECT_FALSE(Link.Edit());
    EXPECT_EQ(T->State(), dsBrowse);
}

TEST_F(DataLinkTest, DisabledControlsHearOneChangeAtTheEnd)
{
    T->Open();
    Link.Log.clear();
    T->DisableControls();
    T->DisableControls();
    T->Next();
    T->Last();
    // DisableControls nests: this first EnableControls only undoes the inner call, so the link
    // still hears nothing.
    T->EnableControls();
    EXPECT_TRUE(Link.Log.empty());
    T->EnableControls();
    // The moves are reported as one DataSetChanged rather than scroll notices, and the window
    // shows the last three records with the cursor at the bottom.
    EXPECT_EQ(Link.Log, std::vector<std::string>({"DataSetChanged"}));
    EXPECT_EQ(Link.ActiveRecord(), 2);
}

TEST_F(DataLinkTest, ActiveChangesAndDataSourceState)
{
    std::vector<TDataSetState> states;
    // Records the source's state at each change, giving one entry per transition in order.
    Source->OnStateChange = [&states, this](TObject*) { states.push_back(Source->State()); };
    T->Open();
    T->Edit();
    T->Cancel();
    T->Close();
    EXPECT_EQ(states, std::vector<TDataSetState>({dsBrowse, dsEdit, dsBrowse, dsInactive}));
    EXPECT_FALSE(Link.Active());
    EXPECT_EQ(Link.RecordCount(), 0);
    T->Open();
    // Disabling the source makes the link inactive while the dataset stays open; enabling it again
    // restores the link.
    Source->SetEnabled(false);
    EXPECT_FALSE(Link.Active());
    Source->SetEnabled(true);
    EXPECT_TRUE(Link.Active());
}

TEST_F(DataLinkTest, FieldDataLinkFollowsItsField)
{
    TFieldDataLink fl;
    int dataChanges = 0;
    int updates = 0;
    fl.OnDataChange = [&dataChanges](TObject*) { ++dataChanges; };
    fl.OnUpdateData = [&updates, this](TObject*) {
        ++updates;
        T->FieldByName(QStringLiteral("N"))->SetAsInteger(42);
    };
    fl.SetDataSource(Source);
    // Given in lower case, yet it binds to column N once the dataset opens, so the lookup here
    // ignores case.
    fl.SetFieldName(QStringLiteral("n"));
    // No field is bound while the dataset is closed.
    EXPECT_EQ(fl.Field(), nullptr);
    T->Open();
    ASSERT_NE(fl.Field(), nullptr);
    EXPECT_TRUE(fl.CanModify());
    dataChanges = 0;
    T->Next();
    EXPECT_EQ(dataChanges, 1);
    EXPECT_TRUE(fl.Edit());
    // Marks the link modified, so Post calls OnUpdateData, whose write of 42 is what gets stored.
    fl.Modified();
    T->Post();
    EXPECT_EQ(updates, 1);
    EXPECT_EQ(N(), 42);
    T->Close();
    EXPECT_EQ(fl.Field(), nullptr);
}

TEST_F(DataLinkTest, DeletingTheDataSetDetachesSourcesAndLinks)
{
    T->Open();
    // Deleting the dataset clears the source's reference and leaves the link inactive with no
    // records; T is not used afterwards.
    delete T;
    EXPECT_EQ(Source->DataSet(), nullptr);
    EXPECT_FALSE(Link.Active());
    EXPECT_EQ(Link.RecordCount(), 0);
}

TEST_F(DataLinkTest, CancelAndPostBothAskTheLinksToLeaveTheirEdit)
{
    struct TCase {
        const char* Name;
        std::function<void(TADOTable*)> Begin;
        std::function<void(TADOTable*)> End;
    };
    auto setN = [](TADOTable* t) { t->FieldByName(QStringLiteral("N"))->SetAsInteger(99); };
    const std::vector<TCase> cases = {
        {"edit, cancel", [](TADOTable* t) { t->Edit(); }, [](TADOTable* t) { t->Cancel(); }},
        {"append, cancel", [](TADOTable* t) { t->Append(); }, [](TADOTable* t) { t->Cancel(); }},
        {"modified edit, cancel", [&](TADOTable* t) { t->Edit(); setN(t); }, [](TADOTable* t) { t->Cancel(); }},
        {"modified edit, post", [&](TADOTable* t) { t->Edit(); setN(t); }, [](TADOTable* t) { t->Post(); }},
    };
    T->Open();
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        c.Begin(T);
        ASSERT_TRUE(Link.Editing());
        // What the links hear while the dataset is still editing: an in-place editor closes on it.
        std::vector<std::string> heardWhileEditing;
        // Both events fire while the dataset is still in edit or insert state. Reassigned each
        // pass so the snapshot lands in this pass's vector and shows whether the links were asked
        // to leave their edit first.
        T->BeforeCancel = T->BeforePost = [&](TDataSet*) { heardWhileEditing = Link.Log; };
        Link.Log.clear();
        c.End(T);
        EXPECT_THAT(heardWhileEditing, ::testing::Contains("CheckBrowseMode"));
        EXPECT_FALSE(Link.Editing());
    }
}

TEST_F(DataLinkTest, ReopenUnderDisabledControlsRebindsTheFieldLinks)
{
    auto* q = new TADOQuery(Owner.get());
    q->SetConnection(Conn);
    q->SQL()->SetText(QStringLiteral("SELECT Id, N FROM Numbers ORDER BY Id"));
    auto* source = new TDataSource(Owner.get());
    source->SetDataSet(q);
    TFieldDataLink fl;
    QStringList shown;
    fl.OnDataChange = [&shown, &fl](TObject*) { shown << (fl.Field() ? fl.Field()->AsString() : QStringLiteral("-")); };
    fl.SetDataSource(source);
    fl.SetFieldName(QStringLiteral("N"));
    TRecordingLink plain;
    plain.SetDataSource(source);
    q->Open();
    ASSERT_NE(fl.Field(), nullptr);
    EXPECT_EQ(fl.Field()->AsInteger(), 1);

    q->DisableControls();
    // A different layout: N is now a computed column, sorted descending, so the first row shows
    // 100.
    q->SQL()->SetText(QStringLiteral("SELECT N * 10 AS N, 'x' AS Other FROM Numbers ORDER BY N DESC"));
    q->Open();
    shown.clear();
    plain.Log.clear();
    q->EnableControls();
    ASSERT_NE(fl.Field(), nullptr);
    // The link rebinds to the new query's N field object rather than keeping the one from the
    // first open.
    EXPECT_EQ(fl.Field(), q->FieldByName(QStringLiteral("N")));
    EXPECT_EQ(shown.value(shown.size() - 1), QStringLiteral("100"));
    EXPECT_EQ(plain.Log, std::vector<std::string>({"DataSetChanged"}));  // a layout change, heard as a change

    // A plain reopen with the same columns still shows the rows read again.
    Exec({"UPDATE Numbers SET N = 11 WHERE N = 10"});
    q->DisableControls();
    q->Close();
    q->Open();
    shown.clear();
    q->EnableControls();
    EXPECT_EQ(shown, QStringList({"110"}));

    // Closed and left closed: the links go inactive.
    q->DisableControls();
    q->Close();
    q->EnableControls();
    EXPECT_EQ(fl.Field(), nullptr);
    EXPECT_FALSE(plain.Active());
}

// ---- The link's window of records across moves, inserts and deletes -------------------------------------------

namespace {

// Declared ahead so TWindowCase can hold a function that takes the fixture.
class DataLinkWindowTest;

// Each case starts on 10 records numbered 1 to 10, a window of 3 records showing 4, 5, 6 and the cursor on 5.
struct TWindowCase {
    const char* Name;
    std::function<void(DataLinkWindowTest&)> Change;
    std::vector<int> Window;  // the records the link's window shows afterwards, read through its buffer
    // Index into Window of the record the cursor is on; the test reads N there through the
    // dataset.
    int ActiveRecord;
    int RecNo;
    // What the link hears when it sees every step; with the controls disabled around the change it hears one
    // DataSetChanged. Empty: the change is only made with the controls disabled (it moves the cursor away and
    // back, which a link seeing every step follows).
    std::vector<std::string> Heard;
};

// Makes gtest print a case by its name.
void PrintTo(const TWindowCase& Case, std::ostream* Out)
{
    *Out << Case.Name;
}

// The tuple's bool says whether the change runs with the controls disabled around it.
class DataLinkWindowTest : public DataLinkTest,
                           public ::testing::WithParamInterface<std::tuple<TWindowCase, bool>> {
public:
    void SetUp() override
    {
        DataLinkTest::SetUp();
        T->Open();
        // From record 1, MoveBy(5) reaches 6 and scrolls the window to 4..6 with the cursor on row
        // 2. Prior then moves to 5 inside it on row 1, the start every case assumes.
        T->MoveBy(5);
        T->Prior();
    }

    // The records of the window, each read by pointing the link's active record at it, as a grid paints.
    std::vector<int> Window()
    {
        std::vector<int> records;
        const int active = Link.ActiveRecord();
        for (int row = 0; row < Link.RecordCount(); ++row) {
            Link.SetActiveRecord(row);
            records.push_back(N());
        }
        // Restoring the active row keeps this read from disturbing the later checks of
        // ActiveRecord and N().
        Link.SetActiveRecord(active);
        return records;
    }
    void InsertRecord(int Value, bool Append = false)
    {
        // Insert places the new record before the current one; Append places it after the last.
        Append ? T->Append() : T->Insert();
        T->FieldByName(QStringLiteral("N"))->SetAsInteger(Value);
        T->Post();
    }
    // Does the change somewhere else and comes back to the record the cursor was on.
    void Away(const std::function<void()>& Change)
    {
        const TBookmark back = T->GetBookmark();
        Change();
        // Returning to the starting record checks how the window reconciles changes made
        // elsewhere.
        T->GotoBookmark(back);
    }
    void DeleteRecords(int Count)
    {
        for (int i = 0; i < Count; ++i)
            T->Delete();
    }
    // Another connection changes the table; the dataset reads it again.
    void ChangeElsewhere(const QString& Sql)
    {
        Exec({Sql});
        // Refresh rereads rows that the fixture's Exec changed outside this dataset.
        T->Refresh();
    }

    using DataLinkTest::Link;
    using DataLinkTest::T;
};

using V = std::vector<int>;
using H = std::vector<std::string>;
// Moving within the window shifts the active row without scrolling, heard as a zero scroll.
const H kScrolled0 = {"CheckBrowseMode", "DataSetScrolled 0"};
const H kInsertPost = {"CheckBrowseMode", "EditingChanged", "DataSetChanged", "RecordChanged N",
                       "UpdateData", "CheckBrowseMode", "EditingChanged", "DataSetChanged"};
const H kChanged = {"CheckBrowseMode", "DataSetChanged"};

const TWindowCase kWindowCases[] = {
    {"MoveByInsideTheWindow", [](DataLinkWindowTest& t) { t.Link.MoveBy(-1); }, V{4, 5, 6}, 0, 4, kScrolled0},
    {"MoveByPastTheBottom", [](DataLinkWindowTest& t) { t.Link.MoveBy(2); }, V{5, 6, 7}, 2, 7,
     H{"CheckBrowseMode", "DataSetScrolled 1"}},
    {"MoveByPastTheTop", [](DataLinkWindowTest& t) { t.Link.MoveBy(-4); }, V{1, 2, 3}, 0, 1,
     H{"CheckBrowseMode", "DataSetScrolled -3"}},
    {"MoveByBeyondTheEnd", [](DataLinkWindowTest& t) { t.Link.MoveBy(100); }, V{8, 9, 10}, 2, 10,
     H{"CheckBrowseMode", "DataSetScrolled 4"}},
    {"InsertAtTheCurrentRecord", [](DataLinkWindowTest& t) { t.InsertRecord(50); }, V{4, 50, 5}, 1, 5, kInsertPost},
    {"AppendAtTheEnd", [](DataLinkWindowTest& t) { t.InsertRecord(50, true); }, V{9, 10, 50}, 2, 11, kInsertPost},
    {"CancelledInsert",
     [](DataLinkWindowTest& t) {
         t.T->Insert();
         t.T->Cancel();
     },
     V{4, 5, 6}, 1, 5,
     H{"CheckBrowseMode", "EditingChanged", "DataSetChanged", "CheckBrowseMode", "EditingChanged", "DataSetChanged"}},
    {"DeleteTheCurrentRecord", [](DataLinkWindowTest& t) { t.T->Delete(); }, V{4, 6, 7}, 1, 5, kChanged},
    {"DeleteTheLastRecord",
     [](DataLinkWindowTest& t) {
         // Deleting record 10 leaves 9 current at the bottom, so the window shows 7, 8, 9.
         t.T->Last();
         t.T->Delete();
     },
     V{7, 8, 9}, 2, 9, H{"CheckBrowseMode", "DataSetChanged", "CheckBrowseMode", "DataSetChanged"}},
    {"MoveByAfterADelete",
     [](DataLinkWindowTest& t) {
         t.T->Delete();
         // After 5 is deleted the cursor is on 6 at row 1, so moving by 2 reaches 8 and scrolls
         // the window by one.
         t.Link.MoveBy(2);
     },
     V{6, 7, 8}, 2, 7, H{"CheckBrowseMode", "DataSetChanged", "CheckBrowseMode", "DataSetScrolled 1"}},
    // Rows that others add or remove out of the window's sight leave the current record where it is shown.
    {"InsertedAboveElsewhere",
     [](DataLinkWindowTest& t) { t.ChangeElsewhere(QStringLiteral("INSERT INTO Numbers (Id, N) VALUES (0, 0)")); },
     V{4, 5, 6}, 1, 6, kChanged},
    {"DeletedAboveElsewhere",
     [](DataLinkWindowTest& t) { t.ChangeElsewhere(QStringLiteral("DELETE FROM Numbers WHERE N < 3")); }, V{4, 5, 6},
     1, 3, kChanged},
    {"CurrentDeletedElsewhere",
     [](DataLinkWindowTest& t) { t.ChangeElsewhere(QStringLiteral("DELETE FROM Numbers WHERE N = 5")); },
     V{4, 6, 7}, 1, 5, kChanged},
    {"MoveByAfterAnInsertAboveElsewhere",
     [](DataLinkWindowTest& t) {
         // The new row N=0 comes first, so record 5 becomes RecNo 6. MoveBy(-2) reaches 3, one
         // above the window's top (4), so the window scrolls by -1.
         t.ChangeElsewhere(QStringLiteral("INSERT INTO Numbers (Id, N) VALUES (0, 0)"));
         t.Link.MoveBy(-2);
     },
     V{3, 4, 5}, 0, 4, H{"CheckBrowseMode", "DataSetChanged", "CheckBrowseMode", "DataSetScrolled -1"}},
    {"SortedTheOtherWay", [](DataLinkWindowTest& t) { t.T->SetSort(QStringLiteral("N DESC")); }, V{6, 5, 4}, 1, 6,
     H{"CheckBrowseMode", "CheckBrowseMode", "DataSetChanged"}},
    // Changes made with the controls disabled, coming back to the record: the link hears of them at the end.
    {"InsertAboveTheWindow",
     [](DataLinkWindowTest& t) {
         t.Away([&] {
             t.T->First();
             // The new record comes before 1, so after returning, 5 is RecNo 6 while the window is
             // unchanged.
             t.InsertRecord(0);
         });
     },
     V{4, 5, 6}, 1, 6, {}},
    {"DeleteAboveTheWindow",
     [](DataLinkWindowTest& t) {
         t.Away([&] {
             t.T->First();
             t.T->Delete();
         });
     },
     V{4, 5, 6}, 1, 4, {}},
    {"InsertInsideTheWindowAboveTheCurrent",
     [](DataLinkWindowTest& t) {
         t.Away([&] {
             t.T->Prior();
             t.InsertRecord(45);
         });
     },
     V{4, 5, 6}, 1, 6, {}},
    {"DeleteInsideTheWindowBelowTheCurrent",
     [](DataLinkWindowTest& t) {
         t.Away([&] {
             t.T->Next();
             // The cursor moves to 6 and deletes it, so 7 fills the window's last row.
             t.T->Delete();
         });
     },
     V{4, 5, 7}, 1, 5, {}},
    {"InsertBelowTheWindow",
     [](DataLinkWindowTest& t) {
         t.Away([&] {
             t.T->MoveBy(3);
             t.InsertRecord(75);
         });
     },
     V{4, 5, 6}, 1, 5, {}},
    {"DeleteBelowTheWindow",
     [](DataLinkWindowTest& t) {
         t.Away([&] {
             t.T->Last();
             t.T->Delete();
         });
     },
     V{4, 5, 6}, 1, 5, {}},
    {"DeleteEverythingAbove",
     [](DataLinkWindowTest& t) {
         t.Away([&] {
             t.T->First();
             // Deletes 1 to 4, leaving 5 first: with nothing above it, it moves to row 0.
             t.DeleteRecords(4);
         });
     },
     V{5, 6, 7}, 0, 1, {}},
    // The window stays full: the records above fill it.
    {"DeleteEverythingBelow",
     [](DataLinkWindowTest& t) {
         t.Away([&] {
             t.T->Next();
             // Deletes 6 to 10, leaving 5 last at row 2 with 3 and 4 above it.
             t.DeleteRecords(5);
         });
     },
     V{3, 4, 5}, 2, 5, {}},
};

// Every case with the controls disabled around the change, and those a link may follow step by step without.
std::vector<std::tuple<TWindowCase, bool>> WindowRuns()
{
    std::vector<std::tuple<TWindowCase, bool>> runs;
    for (const TWindowCase& c : kWindowCases) {
        // Cases without a listed sequence only run with the controls disabled.
        if (!c.Heard.empty())
            runs.emplace_back(c, false);
        runs.emplace_back(c, true);
    }
    return runs;
}

}  // namespace

TEST_P(DataLinkWindowTest, KeepsItsRecordsAcrossMovesInsertsAndDeletes)
{
    const auto& [c, disabled] = GetParam();
    ASSERT_EQ(Window(), V({4, 5, 6}));
    ASSERT_EQ(Link.ActiveRecord(), 1);
    Link.Log.clear();
    if (disabled)
        T->DisableControls();
    c.Change(*this);
    if (disabled) {
        // While disabled the link hears nothing; enabling yields the single DataSetChanged checked
        // below.
        EXPECT_TRUE(Link.Log.empty());
        T->EnableControls();
    }
    EXPECT_EQ(Window(), c.Window);
    EXPECT_EQ(Link.ActiveRecord(), c.ActiveRecord);
    EXPECT_EQ(T->RecNo(), c.RecNo);
    // The dataset reads the record in the window's active row, tying N() to the expected window.
    EXPECT_EQ(N(), c.Window.at(static_cast<std::size_t>(c.ActiveRecord)));
    EXPECT_EQ(Link.Log, disabled ? H{"DataSetChanged"} : c.Heard);
}

INSTANTIATE_TEST_SUITE_P(Changes, DataLinkWindowTest, ::testing::ValuesIn(WindowRuns()),
                         [](const ::testing::TestParamInfo<DataLinkWindowTest::ParamType>& info) {
                             // The suffix keeps the two runs of one case apart in test names.
                             return std::string(std::get<0>(info.param).Name)
                                    + (std::get<1>(info.param) ? "_ControlsDisabled" : "");
                         });

TEST_F(DataLinkTest, ASwappedInDataSetTakesTheLinksThroughInactiveToItsOwnFields)
{
    Exec({"CREATE TABLE Other (N INTEGER, Id INTEGER PRIMARY KEY)", "INSERT INTO Other (N) VALUES (77)",
          "CREATE TABLE Empty (Label VARCHAR(10))"});
    TADOTable* other = Table(QStringLiteral("Other"));
    TADOTable* without = Table(QStringLiteral("Empty"));
    TFieldDataLink fl;
    fl.SetDataSource(Source);
    fl.SetFieldName(QStringLiteral("N"));
    T->Open();
    other->Open();
    without->Open();
    Link.Log.clear();

    Source->SetDataSet(other);
    // Both open: the links still hear the old dataset go and the new one come.
    ASSERT_GE(Link.Log.size(), 3u);
    // Only the first three are checked: one active change as the old dataset goes, one as the new
    // one comes, then a data change.
    EXPECT_THAT(std::vector<std::string>(Link.Log.begin(), Link.Log.begin() + 3),
                ::testing::ElementsAre("ActiveChanged", "ActiveChanged", "DataSetChanged"));
    ASSERT_NE(fl.Field(), nullptr);
    EXPECT_EQ(fl.Field()->DataSet(), other);
    EXPECT_EQ(fl.Field()->AsInteger(), 77);
    Source->SetDataSet(without);
    // The new dataset has no column N, so the field link ends up with no field.
    EXPECT_EQ(fl.Field(), nullptr);
    // An inactive dataset swapped for another inactive one tells nothing.
    T->Close();
    Source->SetDataSet(T);
    Link.Log.clear();
    // A fresh, unopened table on Numbers, so an inactive dataset is swapped for another inactive
    // one.
    Source->SetDataSet(Table(QStringLiteral("Numbers")));
    EXPECT_TRUE(Link.Log.empty());
}
