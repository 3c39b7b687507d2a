/*
 * Exercises TRowReader, which positions a dataset on each record of its current view by index so
 * the dataset's fields read that record, and puts back the record read before when it is released
 * or destroyed. Seek gives false past either end, the walk fires no scroll or data change event
 * and keeps an edit in progress. A dataset that refreshes, closes or is deleted during a walk ends
 * it.
 */
#include "DbFixture.h"

#include "platform/db/RowReader.h"

namespace {

class RowReaderTest : public DbTest {
protected:
    // Counts every scroll and data change notification into Events, then opens Items and moves two
    // records on to Cherry (index 2, RecNo 3) so walks start away from both ends; Events is
    // cleared last because opening and moving fire these events.
    void SetUp() override
    {
        DbTest::SetUp();
        T = Table(QStringLiteral("Items"));
        Source = new TDataSource(Owner.get());
        Source->SetDataSet(T);
        Source->OnDataChange = [this](TObject*, TField*) { ++Events; };
        T->BeforeScroll = [this](TDataSet*) { ++Events; };
        T->AfterScroll = [this](TDataSet*) { ++Events; };
        T->Open();
        T->MoveBy(2);
        Events = 0;
    }
    // Reads the record the dataset shows, which inside a walk is the one last sought.
    QString Name() const { return T->FieldByName(QStringLiteral("Name"))->AsString(); }

    TADOTable* T = nullptr;
    TDataSource* Source = nullptr;
    int Events = 0;
};

} // namespace

TEST_F(RowReaderTest, WalksTheViewWithoutMovingTheCursorOrFiringEvents)
{
    QStringList Names;
    std::vector<TBookmark> Marks;
    {
        TRowReader R(T);
        ASSERT_EQ(R.Count(), 4);
        EXPECT_EQ(R.CursorIndex(), 2);
        // Seek counts from 0 and RecNo from 1, so index i reads RecNo i + 1.
        for (int i = 0; R.Seek(i); ++i) {
            Names << Name();
            EXPECT_EQ(T->RecNo(), i + 1);
            Marks.push_back(T->GetBookmark());
        }
        EXPECT_FALSE(R.Seek(4));
        EXPECT_FALSE(R.Seek(-1));
    }
    EXPECT_EQ(Names, QStringList({"Apple", "banana", "Cherry", "date"}));
    EXPECT_EQ(Events, 0);
    // Destroying the reader at the end of the block returned the cursor to Cherry.
    EXPECT_EQ(T->RecNo(), 3);
    EXPECT_EQ(Name(), QStringLiteral("Cherry"));
    EXPECT_FALSE(T->Bof());
    EXPECT_FALSE(T->Eof());
    // The bookmarks taken inside the walk name the walked records.
    T->GotoBookmark(Marks[1]);
    EXPECT_EQ(Name(), QStringLiteral("banana"));
}

TEST_F(RowReaderTest, ReadsTheFilteredViewAndGivesBackTheRecordReadBefore)
{
    T->SetFilter(QStringLiteral("Qty > 4"));
    T->SetFiltered(true);
    // A grid painting its second row reads that row when a walk begins.
    T->SetActiveIndex(1);
    Events = 0;
    QStringList Names;
    {
        TRowReader R(T);
        for (int i = 0; R.Seek(i); ++i)
            Names << Name();
        // Release gives back banana, the record read through the active index when the walk began,
        // and the reader can still seek afterwards.
        R.Release();
        EXPECT_EQ(Name(), QStringLiteral("banana"));
        ASSERT_TRUE(R.Seek(0));
        EXPECT_EQ(Name(), QStringLiteral("Apple"));
    }
    EXPECT_EQ(Names, QStringList({"Apple", "banana"}));
    EXPECT_EQ(Name(), QStringLiteral("banana"));
    EXPECT_EQ(T->CursorIndex(), 0);
    EXPECT_EQ(Events, 0);
}

TEST_F(RowReaderTest, AnEditedRecordReadsItsEditAndStaysInEdit)
{
    T->Edit();
    T->FieldByName(QStringLiteral("Name"))->SetAsString(QStringLiteral("Cranberry"));
    Events = 0;
    QStringList Names;
    {
        TRowReader R(T);
        for (int i = 0; R.Seek(i); ++i)
            Names << Name();
    }
    // Index 2 reads the unposted edit, Cranberry, not the stored Cherry.
    EXPECT_EQ(Names, QStringList({"Apple", "banana", "Cranberry", "date"}));
    EXPECT_EQ(T->State(), dsEdit);
    EXPECT_EQ(Name(), QStringLiteral("Cranberry"));
    EXPECT_EQ(Events, 0);
}

TEST_F(RowReaderTest, ADatasetThatChangesClosesOrGoesEndsTheWalk)
{
    {
        // A refresh in the walk drops the walked record; the reader puts no stale one back.
        TRowReader R(T);
        ASSERT_TRUE(R.Seek(0));
        T->Refresh();
    }
    EXPECT_EQ(Name(), QStringLiteral("Cherry"));
    {
        TRowReader R(T);
        ASSERT_TRUE(R.Seek(1));
        T->Close();
        // After Close the reader sees no records.
        EXPECT_EQ(R.Count(), 0);
        EXPECT_FALSE(R.Seek(0));
    }
    T->Open();
    {
        TRowReader R(T);
        ASSERT_TRUE(R.Seek(1));
        // Deleting the dataset under the reader leaves Seek false and CursorIndex -1; T is cleared
        // so nothing later touches the freed pointer.
        delete T;
        T = nullptr;
        EXPECT_FALSE(R.Seek(0));
        EXPECT_EQ(R.CursorIndex(), -1);
    }
}
