#include "platform/db/ADODB.h"
#include "platform/dbctrls/DBCtrls.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/StdCtrls.h"

#include <QTest>
#include <gtest/gtest.h>

namespace {

// A shown form with three edits, the first focused, and a table whose Name must have a value.
class DataLinkControlTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Conn = new TADOConnection(&Form);
        Conn->SetConnectionString(QStringLiteral("Provider=Microsoft.Jet.OLEDB.4.0;Data Source=:memory:"));
        Conn->SetLoginPrompt(false);
        Conn->Execute(QStringLiteral("CREATE TABLE Items (Id INTEGER PRIMARY KEY, Name VARCHAR(20) NOT NULL)"));
        Table = new TADOTable(&Form);
        Table->SetConnection(Conn);
        Table->SetTableName(QStringLiteral("Items"));
        Source = new TDataSource(&Form);
        Source->SetDataSet(Table);
        Form.SetBounds(0, 0, 300, 200);
        First = Edit(10);
        Second = Edit(50);
        Third = Edit(90);
        Form.Show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(Form.Widget()));
        First->SetFocus();
        Table->Open();
    }

    TEdit* Edit(int Top)
    {
        auto* E = new TEdit(&Form);
        E->SetParent(&Form);
        E->SetBounds(10, Top, 120, 24);
        return E;
    }

    void Bind(TFieldDataLink& Link, TWinControl* Control)
    {
        Link.SetDataSource(Source);
        Link.SetFieldName(QStringLiteral("Name"));
        SetDataLinkControl(Link, Control);
    }

    TForm Form;
    TADOConnection* Conn = nullptr;
    TADOTable* Table = nullptr;
    TDataSource* Source = nullptr;
    TEdit* First = nullptr;
    TEdit* Second = nullptr;
    TEdit* Third = nullptr;
};

} // namespace

TEST_F(DataLinkControlTest, AnEmptyRequiredFieldOnPostFocusesItsControl)
{
    TFieldDataLink Link;
    Bind(Link, Second);
    ASSERT_TRUE(First->Focused());
    Table->Append();
    EXPECT_THROW(Table->Post(), EDatabaseError);
    EXPECT_TRUE(Second->Focused());
    EXPECT_EQ(Link.Control(), Second);
}

TEST_F(DataLinkControlTest, AControlThatCannotTakeTheFocusLeavesItToTheNextLinkOfTheField)
{
    TFieldDataLink Hidden, Shown;
    Second->Hide();
    Bind(Hidden, Second);
    Bind(Shown, Third);
    Table->Append();
    EXPECT_THROW(Table->Post(), EDatabaseError);
    EXPECT_TRUE(Third->Focused());
}

TEST_F(DataLinkControlTest, AFreedControlTakesNothing)
{
    TFieldDataLink Link;
    Bind(Link, Second);
    delete Second;
    Table->Append();
    EXPECT_THROW(Table->Post(), EDatabaseError);
    EXPECT_TRUE(First->Focused());
}
