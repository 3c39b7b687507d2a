// The grid, and a record view beside it, when another dataset is put behind their data source or their dataset
// is freed while they show it.
#include "GridFixture.h"

#include "controls/vDBRecView.h"

namespace {

// The fixture opens Parts as the grid's table and keeps a second table, Cities, open on the same
// connection. Cities has two fields with its key last, so a swap to it shows clearly whether the
// grid's columns follow the new dataset.
class vDBGridDataSetSwapTest : public TGridFixture {
protected:
    void SetUp() override
    {
        Open(QStringLiteral("CREATE TABLE Parts (Id INTEGER PRIMARY KEY, Name VARCHAR(20), Qty INTEGER, "
                            "Note VARCHAR(20))"),
             QStringLiteral("INSERT INTO Parts VALUES (1, 'Bolt', 12, 'n1'), (2, 'Nut', 7, 'n2')"));
        Conn->Execute(QStringLiteral("CREATE TABLE Cities (Label VARCHAR(20), Code INTEGER PRIMARY KEY)"));
        Conn->Execute(QStringLiteral("INSERT INTO Cities VALUES ('Brno', 1), ('Olomouc', 2)"));
        Cities = NewTableOf(Conn, QStringLiteral("Cities"));
        Cities->Open();
    }

    // The label is read straight from the database, so a value that went only into a record
    // buffer, or into Parts, still reads as "Brno".
    QString StoredLabel() { return StoredText(Conn, QStringLiteral("SELECT Label FROM Cities WHERE Code = 1")); }

    // Opens the editor on the first city's label, types a new one and stores it, as the user does.
    void TypeLabelAndPost()
    {
        Paint();
        ASSERT_NE(Column(QStringLiteral("Label")), nullptr);
        QTest::mouseClick(View(), Qt::LeftButton, {}, Center(RawCol(QStringLiteral("Label")), 1));
        Press(Qt::Key_F2);
        ASSERT_TRUE(Grid->InplaceEditor() && Grid->InplaceEditor()->Visible());
        // Ctrl+A selects the editor's whole text, so the typed "Zlin" replaces "Brno" instead of
        // being added to it.
        Press(Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("Zlin"));
        Press(Qt::Key_Return);
        // Post makes sure the record is stored before the database is read back.
        Cities->Post();
        EXPECT_EQ(StoredLabel(), QStringLiteral("Zlin"));
        Paint();
    }

    TADOTable* Cities = nullptr;
};

} // namespace

TEST_F(vDBGridDataSetSwapTest, ASwappedInDatasetGetsColumnsOfItsOwn)
{
    Paint();
    Source->SetDataSet(Cities);
    // Two columns, and no Name column, show that the grid built its columns from Cities' fields
    // instead of keeping Parts' four.
    EXPECT_EQ(Grid->Columns()->Count(), 2);
    EXPECT_EQ(Column(QStringLiteral("Name")), nullptr);
    TypeLabelAndPost();
    EXPECT_EQ(Table->State(), dsBrowse);
    EXPECT_EQ(Table->FieldByName(QStringLiteral("Name"))->AsString(), QStringLiteral("Bolt"));
}

TEST_F(vDBGridDataSetSwapTest, AnEditorOpenOnTheOldDatasetWritesNothingIntoTheNewOne)
{
    QTest::mouseClick(View(), Qt::LeftButton, {}, Center(RawCol(QStringLiteral("Name")), 1));
    Press(Qt::Key_F2);
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("Hex"));
    // Cities is put in edit state before the swap, so any text the old editor wrote into it would
    // be posted; the stored label staying "Brno" shows that "Hex" went nowhere.
    Cities->Edit();
    Source->SetDataSet(Cities);
    Press(Qt::Key_Return);
    Cities->Post();
    EXPECT_EQ(StoredLabel(), QStringLiteral("Brno"));
    EXPECT_EQ(Table->FieldByName(QStringLiteral("Name"))->AsString(), QStringLiteral("Bolt"));
    Paint();
}

TEST_F(vDBGridDataSetSwapTest, ADatasetFreedWhileShownLeavesAnEmptyGrid)
{
    QTest::mouseClick(View(), Qt::LeftButton, {}, Center(RawCol(QStringLiteral("Name")), 1));
    Press(Qt::Key_F2);
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("Hex"));
    // The table is freed while its editor holds typed text. Painting, clicking, F2 and Return must
    // then work on a grid without a dataset, and a later swap must give a working grid again.
    delete Table;
    Paint();
    QTest::mouseClick(View(), Qt::LeftButton, {}, Center(1, 1));
    Press(Qt::Key_F2);
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("x"));
    Press(Qt::Key_Return);
    Source->SetDataSet(Cities);
    TypeLabelAndPost();
}

TEST_F(vDBGridDataSetSwapTest, ARecordViewBesideTheGridFollowsTheSwap)
{
    auto* Rec = new TvDBRecView(&Form);
    Rec->SetParent(&Form);
    Rec->SetBounds(10, 10, 300, 200);
    Rec->SetDBGrid(Grid);
    ASSERT_EQ(Rec->GetFieldCount(), 4);
    Source->SetDataSet(Cities);
    // The record view follows the grid's data source, going from Parts' four fields to Cities'
    // two.
    ASSERT_EQ(Rec->GetFieldCount(), 2);
    EXPECT_EQ(Rec->GetField(0)->DataSet(), Cities);
    // Grabbing the viewport paints the record view with the swapped-in fields.
    Rec->Viewport()->grab();
}
