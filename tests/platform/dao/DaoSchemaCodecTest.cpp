// What the Access reader program writes, decoded: a small structure built byte by byte as the reader writes it.
#include "platform/dao/DaoSchemaCodec.h"

#include "platform/dao/DaoSchemaWire.h"

#include <gtest/gtest.h>

using namespace DAO;

namespace {

class Bytes {
public:
    Bytes& U8(quint8 V) { FData.append(char(V)); return *this; }
    Bytes& U32(quint32 V)
    {
        for (int I = 0; I < 4; ++I)
            FData.append(char(V >> (8 * I)));
        return *this;
    }
    Bytes& Text(const char* V) { U32(quint32(qstrlen(V))); FData.append(V); return *this; }
    const QByteArray& Data() const { return FData; }

private:
    QByteArray FData;
};

// A table with a field and a foreign-key index named after its relation, a system table, a link to an ODBC table
// with its copied definition, a link to an Access table without one, and a relation of two field pairs whose rows
// come in reverse column order.
QByteArray Sample()
{
    Bytes B;
    B.U32(SchemaWireMagic).U32(4);
    B.Text("Lines").U8(false).U8(CatalogLocalTable).Text("").Text("").Text("").U8(DefinitionRead).U32(1);
    B.Text("Größe").U32(dbLong).U32(4).U32(dbFixedField).U8(true).U8(false).Text("0").Text(">=0").Text("Positive");
    B.U32(1).Text("OrdersLines").Text("+Id;+Pos").U8(false).U8(false).U8(false).U8(false).U8(true);
    B.Text("MSysObjects").U8(true).U8(CatalogLocalTable).Text("").Text("").Text("").U8(DefinitionNotRead).U32(0).U32(0);
    B.Text("Orders").U8(false).U8(CatalogOdbcLink).Text("DSN=Sales;UID=app").Text("").Text("dbo.Orders");
    B.U8(DefinitionRead).U32(0).U32(0);
    B.Text("Archive").U8(false).U8(CatalogAccessLink).Text("").Text("C:\\Data\\Old.mdb").Text("Archive");
    B.U8(DefinitionInSource).U32(0).U32(0);
    B.U32(2);
    B.Text("OrdersLines").Text("4096").Text("1").Text("Lines").Text("Pos").Text("Orders").Text("OrdPos");
    B.Text("ORDERSLINES").Text("0").Text("0").Text("Lines").Text("Id").Text("Orders").Text("OrdId");
    return B.Data();
}

} // namespace

TEST(DaoSchemaCodec, DecodesTablesLinksAndRelations)
{
    const Schema S = DecodeSchema(Sample());
    ASSERT_EQ(S.TableDefs.Count(), 4);
    const TableDef& Lines = S.TableDefs.Item(0);
    EXPECT_EQ(Lines.Attributes, 0);
    ASSERT_EQ(Lines.Fields.Count(), 1);
    const Field& F = Lines.Fields.Item(0);
    EXPECT_EQ(F.Name, QStringLiteral("Größe"));
    EXPECT_EQ(F.Type, dbLong);
    EXPECT_EQ(F.Attributes, dbFixedField);
    EXPECT_TRUE(F.Required);
    EXPECT_EQ(F.DefaultValue.toString(), QStringLiteral("0"));
    EXPECT_EQ(F.ValidationText, QStringLiteral("Positive"));
    EXPECT_EQ(Lines.Indexes.Item(0).Fields, QStringLiteral("+Id;+Pos"));
    EXPECT_TRUE(Lines.Indexes.Item(0).Foreign);
    EXPECT_NO_THROW(Lines.CheckReadable());
    EXPECT_EQ(S.TableDefs.Item(1).Attributes, dbSystemObject);

    const TableDef& Odbc = S.TableDefs.Item(2);
    EXPECT_EQ(Odbc.Attributes, dbAttachedODBC);
    EXPECT_EQ(Odbc.Connect, QStringLiteral("DSN=Sales;UID=app"));
    EXPECT_EQ(Odbc.SourceTableName, QStringLiteral("dbo.Orders"));
    EXPECT_NO_THROW(Odbc.CheckReadable());
    const TableDef& Linked = S.TableDefs.Item(3);
    EXPECT_EQ(Linked.Attributes, dbAttachedTable);
    EXPECT_EQ(Linked.Connect, QStringLiteral(";DATABASE=C:\\Data\\Old.mdb"));
    try {
        Linked.CheckReadable();
        ADD_FAILURE() << "a link without its definition reads as a table without fields";
    } catch (const EDAOError& E) {
        EXPECT_TRUE(E.Message().contains(QStringLiteral("\"Archive\""))) << E.what();
        EXPECT_TRUE(E.Message().contains(QStringLiteral("C:\\Data\\Old.mdb"))) << E.what();
    }

    ASSERT_EQ(S.Relations.Count(), 1);  // the rows' names differ in letter case only
    const Relation& R = S.Relations.Item(0);
    EXPECT_EQ(R.Attributes, dbRelationDeleteCascade);
    EXPECT_EQ(R.Table, QStringLiteral("Orders"));
    EXPECT_EQ(R.ForeignTable, QStringLiteral("Lines"));
    ASSERT_EQ(R.Fields.Count(), 2);
    EXPECT_EQ(R.Fields.Item(0).Name, QStringLiteral("OrdId"));
    EXPECT_EQ(R.Fields.Item(1).ForeignName, QStringLiteral("Pos"));
}

TEST(DaoSchemaCodec, DamagedBytesRaiseInsteadOfReadingOn)
{
    const QByteArray Good = Sample();
    for (qsizetype Size = 0; Size < Good.size(); ++Size)
        EXPECT_THROW(DecodeSchema(Good.left(Size)), EDAOError) << Size;
    EXPECT_THROW(DecodeSchema(Good + '\0'), EDAOError);
    QByteArray WrongMagic = Good;
    WrongMagic[0] = 'X';
    EXPECT_THROW(DecodeSchema(WrongMagic), EDAOError);
    // A count far beyond the bytes that follow: refused before anything is allocated for it.
    EXPECT_THROW(DecodeSchema(Bytes().U32(SchemaWireMagic).U32(0xFFFFFFF0u).Data()), EDAOError);
}
