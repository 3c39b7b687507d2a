// The record view beside a library grid: it takes the grid's data source, its field list and, once, its link and
// Boolean lists, and it can take its pick lists from the grid's columns.
#include "GridFixture.h"

#include "controls/vDBRecView.h"

namespace {

class vDBRecViewGridTest : public TGridFixture {
protected:
    void SetUp() override
    {
        Open(QStringLiteral("CREATE TABLE Users (Id INTEGER PRIMARY KEY, Login VARCHAR(20), Active VARCHAR(1), "
                            "Mail VARCHAR(40))"),
             QStringLiteral("INSERT INTO Users VALUES (1, 'ann', 'Y', 'ann@example.org')"));
        Grid->Fields_SetBoolValues(QStringLiteral("Active"), QStringLiteral("Y;N"));
        Grid->FieldsAsLink()->SetText(QStringLiteral("Mail=mailto:"));
        View = new TvDBRecView(&Form);
        View->SetParent(&Form);
        View->SetBounds(10, 10, 300, 200);
    }
    TvDBRecView* View = nullptr;
};

} // namespace

TEST_F(vDBRecViewGridTest, TheGridLendsItsSourceAndListsOnce)
{
    View->SetDBGrid(Grid);
    EXPECT_EQ(View->DataSource(), Source);
    EXPECT_EQ(View->GetFieldCount(), 4);
    EXPECT_EQ(View->FieldsAsLink()->Text().trimmed(), QStringLiteral("Mail=mailto:"));
    EXPECT_TRUE(View->IsBooleanField(Table->FieldByName(QStringLiteral("Active"))));
    EXPECT_TRUE(View->IsBooleanChecked(Table->FieldByName(QStringLiteral("Active"))));
    // Later changes of the grid's lists are not followed.
    Grid->FieldsAsLink()->Clear();
    EXPECT_EQ(View->FieldsAsLink()->Count(), 1);
}

TEST_F(vDBRecViewGridTest, APickListOfTheGridsColumnServesTheView)
{
    Column(QStringLiteral("Login"))->SetPickListLines({QStringLiteral("ann"), QStringLiteral("bob")});
    View->SetDBGrid(Grid);
    View->SetOptions(View->Options() | goEditing);
    View->SetOptionsEx(goUseGridPickList);
    View->SetFocus();
    View->SetRow(1);
    QTest::keyClick(View->Widget(), Qt::Key_Return);
    ASSERT_TRUE(View->EditorMode());
    EXPECT_EQ(static_cast<TInplaceEditList*>(View->InplaceEditor())->EditStyle(), esPickList);
    // Without the option the column's list is not used.
    View->SetOptionsEx({});
    QTest::keyClick(View->InplaceEditor()->Widget(), Qt::Key_Escape);
    QTest::keyClick(View->Widget(), Qt::Key_Return);
    EXPECT_EQ(static_cast<TInplaceEditList*>(View->InplaceEditor())->EditStyle(), esSimple);
}
