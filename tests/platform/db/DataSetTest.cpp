#include "DbFixture.h"

TEST_F(DbTest, OpensTableAndReadsTypedFields)
{
    TADOTable* t = Table(QStringLiteral("Items"));
    t->Open();
    ASSERT_TRUE(t->Active());
    EXPECT_EQ(t->State(), dsBrowse);
    EXPECT_EQ(t->FieldCount(), 7);
    EXPECT_EQ(t->RecordCount(), 4);
    EXPECT_TRUE(t->Bof());
    EXPECT_FALSE(t->Eof());
    EXPECT_EQ(t->RecNo(), 1);
    EXPECT_EQ(t->FieldByName(QStringLiteral("name"))->AsString(), QStringLiteral("Apple"));
    EXPECT_EQ(t->FieldByName(QStringLiteral("Id"))->DataType(), ftAutoInc);
    EXPECT_TRUE(dynamic_cast<TAutoIncField*>(t->FieldByName(QStringLiteral("Id"))));
    EXPECT_TRUE(dynamic_cast<TWideStringField*>(t->FieldByName(QStringLiteral("Name"))));
    EXPECT_EQ(t->FieldByName(QStringLiteral("Name"))->Size(), 20);
    EXPECT_TRUE(dynamic_cast<TBooleanField*>(t->FieldByName(QStringLiteral("Active"))));
    EXPECT_TRUE(dynamic_cast<TWideMemoField*>(t->FieldByName(QStringLiteral("Notes"))));
    EXPECT_TRUE(dynamic_cast<TDateTimeField*>(t->FieldByName(QStringLiteral("D"))));
    EXPECT_EQ(t->FieldByName(QStringLiteral("Qty"))->AsInteger(), 5);
    EXPECT_DOUBLE_EQ(t->FieldByName(QStringLiteral("Price"))->AsFloat(), 1.5);
    EXPECT_TRUE(t->FieldByName(QStringLiteral("Active"))->AsBoolean());
    EXPECT_EQ(t->FieldByName(QStringLiteral("Active"))->AsString(), QStringLiteral("True"));
    EXPECT_DOUBLE_EQ(t->FieldByName(QStringLiteral("D"))->AsDateTime(), 45322.0);
    EXPECT_EQ(t->FindField(QStringLiteral("Missing")), nullptr);
    EXPECT_THROW(t->FieldByName(QStringLiteral("Missing")), EDatabaseError);
    EXPECT_EQ(Column(t, QStringLiteral("Name")),
              QStringList({QStringLiteral("Apple"), QStringLiteral("banana"), QStringLiteral("Cherry"), QStringLiteral("date")}));
}
