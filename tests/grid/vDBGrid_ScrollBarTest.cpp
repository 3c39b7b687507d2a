#include "GridFixture.h"

#include "support/RecordBar.h"
#include "support/SaveShot.h"

namespace {

// A grid over Count generated records: Id, Name ("Item <Id>").
class VScrollBarTest : public TGridFixture, public ::testing::WithParamInterface<int> {
protected:
    void SetUp() override
    {
        const QString Insert = GetParam() == 0 ? QString()
            : QStringLiteral("INSERT INTO Items WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n "
                             "WHERE i < %1) SELECT i, 'Item ' || i FROM n")
                  .arg(GetParam());
        Open(QStringLiteral("CREATE TABLE Items (Id INTEGER PRIMARY KEY, Name VARCHAR(20))"), Insert, 300, 240);
    }
    QScrollBar* VBar() const { return static_cast<QAbstractScrollArea*>(Grid->Widget())->verticalScrollBar(); }
    // The Id shown in the first data row; 0 when the row is empty.
    int FirstShown()
    {
        const QStringList T = Texts(Record(), Grid->CellRect(RawCol(QStringLiteral("Id")), 1));
        return T.isEmpty() ? 0 : T.front().toInt();
    }
    void Expect(int Records)
    {
        ExpectRecordBar(VBar(), Records, Grid->DataLink()->BufferCount(), FirstShown(), true);
    }
};

} // namespace

// The bar stays in view, disabled, while every record fits; otherwise its thumb shows the share that fits.
TEST_P(VScrollBarTest, BarShowsTheWindowAmongTheRecords)
{
    const int Records = GetParam();
    SaveShot(Grid->Widget()->grab().toImage(), QStringLiteral("vdbgrid-%1").arg(Records));
    WalkRecordBar(Table, Records, [this](int N) { Expect(N); });
}

INSTANTIATE_TEST_SUITE_P(Records, VScrollBarTest, ::testing::Values(0, 3, 30, 100000));
