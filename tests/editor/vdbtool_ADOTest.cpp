/*
 * Tests SortADODataSet and RequeryKeepPosition against a table T built in a temporary database
 * file. The fixture creates three rows, points a TADOTable at the file and opens it. Each test
 * moves the cursor, calls one helper, then checks the Sort string, the current record and the row
 * order read through Names. RunSQL statements issued between calls change rows behind the open
 * table.
 */
#include "editor/vdbtool_ADO.h"

#include "EdTestSupport.h"
#include "platform/db/ADODB.h"

#include <gtest/gtest.h>

namespace {

class VdbtoolADO : public ::testing::Test {
protected:
    void SetUp() override
    {
        // RunSQL reports success as an empty string. The quoted "Item Name" column needs brackets
        // in a sort string.
        ASSERT_EQ(RunSQL(File, QStringLiteral("CREATE TABLE T (Id INTEGER PRIMARY KEY, \"Item Name\" VARCHAR(20),"
                                              " Qty INTEGER, Note TEXT);"
                                              "INSERT INTO T VALUES (1, 'b', 2, 'x'), (2, 'a', 2, 'y'), (3, 'c', 1, 'z');")),
                  QString());
        Con.SetConnectionString(File);
        Table.SetConnection(&Con);
        Table.SetTableName(QStringLiteral("T"));
        Table.Open();
    }

    QStringList Names()
    {
        QStringList Result;
        // Walks from First, so it leaves the cursor at the end; check the current record before
        // calling it.
        for (Table.First(); !Table.Eof(); Table.Next())
            Result << Table.FieldByName(QStringLiteral("Item Name"))->AsString();
        return Result;
    }

    QTemporaryDir Dir;
    // Dir is declared before File, so it is constructed first and File can use its path.
    QString File = Dir.path() + QStringLiteral("/t.db");
    TADOConnection Con;
    TADOTable Table;
};

TEST_F(VdbtoolADO, SortsByTheRequestAndStaysOnTheRecord)
{
    // Makes Id 3 current, so the test can show the sort keeps that record current.
    ASSERT_TRUE(Table.Locate(QStringLiteral("Id"), 3, 0));
    bool Accept = false;
    SortADODataSet(&Table, QStringLiteral("Item Name"), false, Accept);
    EXPECT_TRUE(Accept);
    EXPECT_EQ(Table.Sort(), QStringLiteral("[Item Name]"));
    EXPECT_EQ(Table.FieldByName(QStringLiteral("Id"))->AsInteger(), 3);
    EXPECT_EQ(Names(), (QStringList{"a", "b", "c"}));
    // DESC applies to every listed field. Qty 2 rows come first, with b before a, then c with Qty
    // 1.
    SortADODataSet(&Table, QStringLiteral("Qty,Item Name"), true, Accept);
    EXPECT_TRUE(Accept);
    EXPECT_EQ(Table.Sort(), QStringLiteral("Qty DESC,[Item Name] DESC"));
    EXPECT_EQ(Names(), (QStringList{"b", "a", "c"}));
    // An empty field list clears the sort and is accepted.
    SortADODataSet(&Table, QString(), false, Accept);
    EXPECT_TRUE(Accept);
    EXPECT_EQ(Table.Sort(), QString());
}

// A field that is missing or cannot be sorted by, or a record being edited, refuses the sort and changes nothing.
TEST_F(VdbtoolADO, RefusesWhatCannotBeSorted)
{
    bool Accept = true;
    // Sets a known sort, so each refusal can be seen to leave it unchanged.
    SortADODataSet(&Table, QStringLiteral("Qty"), false, Accept);
    for (const char* Fields : {"Order", "Qty,Nothing", "Note"}) {
        Accept = true;
        SortADODataSet(&Table, QString::fromLatin1(Fields), false, Accept);
        EXPECT_FALSE(Accept) << Fields;
        EXPECT_EQ(Table.Sort(), QStringLiteral("Qty")) << Fields;
    }
    Table.Edit();
    Accept = true;
    SortADODataSet(&Table, QStringLiteral("Id"), false, Accept);
    EXPECT_FALSE(Accept);
    Table.Cancel();
    Table.Close();
    // A closed table also refuses.
    SortADODataSet(&Table, QStringLiteral("Id"), false, Accept);
    EXPECT_FALSE(Accept);
}

TEST_F(VdbtoolADO, RequeryFindsTheRecordByItsKeyOrBookmark)
{
    ASSERT_TRUE(Table.Locate(QStringLiteral("Id"), 2, 0));
    ASSERT_EQ(RunSQL(File, QStringLiteral("INSERT INTO T VALUES (0, 'new', 0, NULL)")), QString());
    // With a key field, the record is found again by its Id after the new row is added.
    EXPECT_TRUE(RequeryKeepPosition(&Table, Table.FieldByName(QStringLiteral("Id"))));
    EXPECT_EQ(Table.RecordCount(), 4);
    EXPECT_EQ(Table.FieldByName(QStringLiteral("Id"))->AsInteger(), 2);
    // A null key falls back to the bookmark.
    EXPECT_TRUE(RequeryKeepPosition(&Table, nullptr));
    EXPECT_EQ(Table.FieldByName(QStringLiteral("Id"))->AsInteger(), 2);

    ASSERT_EQ(RunSQL(File, QStringLiteral("DELETE FROM T WHERE Id = 2")), QString());
    // The keyed record is gone, so the call returns false and leaves the cursor at Bof.
    EXPECT_FALSE(RequeryKeepPosition(&Table, Table.FieldByName(QStringLiteral("Id"))));
    EXPECT_TRUE(Table.Bof());
}

TEST_F(VdbtoolADO, RequeryOfARecordGoneByBookmarkEndsOnTheLastOne)
{
    bool Accept = false;
    SortADODataSet(&Table, QStringLiteral("Item Name"), false, Accept);
    ASSERT_TRUE(Table.Locate(QStringLiteral("Id"), 2, 0));
    ASSERT_EQ(RunSQL(File, QStringLiteral("DELETE FROM T WHERE Id = 2")), QString());
    // Rows sorted by name are now b and c, so the cursor lands on c (Id 3) and the sort is kept.
    EXPECT_FALSE(RequeryKeepPosition(&Table, nullptr));
    EXPECT_EQ(Table.Sort(), QStringLiteral("[Item Name]"));
    EXPECT_EQ(Table.FieldByName(QStringLiteral("Id"))->AsInteger(), 3);
}

TEST_F(VdbtoolADO, RequeryOfAClosedDataSetOpensIt)
{
    Table.Close();
    // Reopens the table but reports false, since there was no position to restore.
    EXPECT_FALSE(RequeryKeepPosition(&Table, nullptr));
    EXPECT_TRUE(Table.Active());
}

} // namespace
