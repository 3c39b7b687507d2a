/*
 * Checks a shown data grid's vertical scroll bar against the window of records the grid displays,
 * once for each record count from 0 to 100000. SetUp fills the table with a recursive SQL insert
 * of Ids 1 to N, each named "Item <Id>". FirstShown repaints the viewport with canvas recording on
 * and reads the Id drawn in the first data cell. Expect hands the bar, the record count, the rows
 * that fit and that first Id to ExpectRecordBar, and WalkRecordBar calls it while moving through
 * the table.
 */
#include "platform/db/ADODB.h"
#include "platform/dbctrls/DBGrids.h"
#include "platform/vcl/Forms.h"

#include "support/RecordBar.h"
#include "support/SaveShot.h"
#include "support/MemoryTables.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// A shown data grid over a table of Count generated records: Id, Name ("Item <Id>").
class DBGridScrollBarTest : public ::testing::TestWithParam<int> {
protected:
    void SetUp() override
    {
        Conn = NewMemoryDatabase(&Form);
        Conn->Execute(QStringLiteral("CREATE TABLE Items (Id INTEGER PRIMARY KEY, Name VARCHAR(20))"));
        // The recursive query always yields at least the row for 1, so a count of zero must skip
        // the insert to leave the table empty.
        if (GetParam() > 0)
            Conn->Execute(QStringLiteral("INSERT INTO Items WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 "
                                         "FROM n WHERE i < %1) SELECT i, 'Item ' || i FROM n")
                              .arg(GetParam()));
        Table = NewTableOf(Conn, QStringLiteral("Items"));
        Source = new TDataSource(&Form);
        Source->SetDataSet(Table);
        Form.SetBounds(0, 0, 360, 320);
        Grid = new TDBGrid(&Form);
        Grid->SetParent(&Form);
        Grid->SetBounds(10, 10, 300, 240);
        Grid->SetDataSource(Source);
        Table->Open();
        Form.Show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(Form.Widget()));
        Grid->SetFocus();
    }
    QScrollBar* VBar() const { return static_cast<QAbstractScrollArea*>(Grid->Widget())->verticalScrollBar(); }
    // The records that fit in the window.
    int Fit() const { return Grid->DataLink()->BufferCount(); }
    // The Id shown in the first data row; 0 when the row is empty.
    int FirstShown()
    {
        TCanvas* C = Grid->Canvas();
        C->ClearRecords();
        C->StartRecording();
        // Grabbing the viewport forces a paint while recording is on, so the drawn texts can be
        // read back.
        Grid->Viewport()->grab();
        C->StopRecording();
        // Cell (1,1) is the first data column after the indicator and the first row under the
        // titles. Column 1 shows Id, so its text converts to the record's Id.
        const TRect Cell = Grid->CellRect(1, 1);
        for (const TCanvasRecord& R : C->Records())
            if (R.Op == QLatin1String("TextRect") && R.Rect.Left >= Cell.Left && R.Rect.Top >= Cell.Top
                && R.Rect.Bottom <= Cell.Bottom && !R.Text.isEmpty())
                return R.Text.toInt();
        return 0;
    }
    void Press(Qt::Key K, Qt::KeyboardModifiers M = {}) { QTest::keyClick(QApplication::focusWidget(), K, M); }
    void Expect(int Records) { ExpectRecordBar(VBar(), Records, Fit(), FirstShown(), false); }

    TForm Form;
    TADOConnection* Conn = nullptr;
    TADOTable* Table = nullptr;
    TDataSource* Source = nullptr;
    TDBGrid* Grid = nullptr;
};

} // namespace

TEST_P(DBGridScrollBarTest, BarShowsTheWindowAmongTheRecords)
{
    const int Records = GetParam();
    // The picture is saved under the record count, one picture per parameter.
    SaveShot(Grid->Widget()->grab().toImage(), QStringLiteral("dbgrid-%1").arg(Records));
    WalkRecordBar(Table, Records, [this](int N) { Expect(N); });
    if (Records == 0)
        return;
    // At the end the last record shows on the last row.
    Press(Qt::Key_End, Qt::ControlModifier);
    // After Ctrl+End the last record sits on the last row, so the window starts Fit() - 1 records
    // earlier. For example, 30 records with 9 rows that fit give 22. With fewer records than rows,
    // std::max keeps the result at 1.
    EXPECT_EQ(FirstShown(), std::max(1, Records - Fit() + 1));
}

INSTANTIATE_TEST_SUITE_P(Records, DBGridScrollBarTest, ::testing::Values(0, 3, 30, 100000));
