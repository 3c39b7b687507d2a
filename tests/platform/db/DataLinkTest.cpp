#include "DbFixture.h"

#include "platform/rtl/Classes.h"

#include <gmock/gmock.h>

#include <functional>
#include <string>
#include <vector>

namespace {

class TRecordingLink : public TDataLink {
public:
    std::vector<std::string> Log;

protected:
    void ActiveChanged() override { Log.push_back("ActiveChanged"); }
    void DataSetChanged() override { Log.push_back("DataSetChanged"); }
    void DataSetScrolled(int Distance) override { Log.push_back("DataSetScrolled " + std::to_string(Distance)); }
    void EditingChanged() override { Log.push_back("EditingChanged"); }
    void RecordChanged(TField* Field) override
    {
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
        QStringList rows;
        for (int i = 1; i <= 10; ++i)
            rows << QStringLiteral("INSERT INTO Numbers (N) VALUES (%1)").arg(i);
        Exec(QStringList{QStringLiteral("CREATE TABLE Numbers (Id INTEGER PRIMARY KEY, N INTEGER)")} + rows);
        T = Table(QStringLiteral("Numbers"));
        Source = new TDataSource(Owner.get());
        Source->SetDataSet(T);
        Link.SetBufferCount(3);
        Link.SetDataSource(Source);
    }
    int N() const { return T->FieldByName(QStringLiteral("N"))->AsInteger(); }

    TADOTable* T = nullptr;
    TDataSource* Source = nullptr;
    TRecordingLink Link;
};

}  // namespace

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
    for (int row = 0; row < Link.RecordCount(); ++row) {
        Link.SetActiveRecord(row);
        painted.push_back(N());
        EXPECT_EQ(T->RecNo(), 3 + row);
    }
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
    EXPECT_EQ(Link.Log, std::vector<std::string>({"CheckBrowseMode", "EditingChanged", "RecordChanged nil",
                                                  "RecordChanged N", "UpdateData", "CheckBrowseMode",
                                                  "EditingChanged", "DataSetChanged"}));
    Source->SetAutoEdit(false);
    EXPECT_FALSE(Link.Edit());
    Link.SetReadOnly(true);
    Source->SetAutoEdit(true);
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
    T->EnableControls();
    EXPECT_TRUE(Link.Log.empty());
    T->EnableControls();
    EXPECT_EQ(Link.Log, std::vector<std::string>({"DataSetChanged"}));
    EXPECT_EQ(Link.ActiveRecord(), 2);
}

TEST_F(DataLinkTest, ActiveChangesAndDataSourceState)
{
    std::vector<TDataSetState> states;
    Source->OnStateChange = [&states, this](TObject*) { states.push_back(Source->State()); };
    T->Open();
    T->Edit();
    T->Cancel();
    T->Close();
    EXPECT_EQ(states, std::vector<TDataSetState>({dsBrowse, dsEdit, dsBrowse, dsInactive}));
    EXPECT_FALSE(Link.Active());
    EXPECT_EQ(Link.RecordCount(), 0);
    T->Open();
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
    fl.SetFieldName(QStringLiteral("n"));
    EXPECT_EQ(fl.Field(), nullptr);
    T->Open();
    ASSERT_NE(fl.Field(), nullptr);
    EXPECT_TRUE(fl.CanModify());
    dataChanges = 0;
    T->Next();
    EXPECT_EQ(dataChanges, 1);
    EXPECT_TRUE(fl.Edit());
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
    q->SQL()->SetText(QStringLiteral("SELECT N * 10 AS N, 'x' AS Other FROM Numbers ORDER BY N DESC"));
    q->Open();
    shown.clear();
    plain.Log.clear();
    q->EnableControls();
    ASSERT_NE(fl.Field(), nullptr);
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
