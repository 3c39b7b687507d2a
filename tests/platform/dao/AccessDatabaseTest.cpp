// The structure of the fixture pair read through the Access engine, checked against the facts its manifest
// lists, in the Jet 4 (.mdb) and the ACE (.accdb) format.
#include "platform/dao/DAO.h"

#include "support/TestFixtures.h"

#include <QFileInfo>
#include <gtest/gtest.h>

using namespace DAO;

namespace {

class AccessPair : public ::testing::TestWithParam<const char*> {
protected:
    DatabasePtr Open(const char* Base)
    {
        return DBEngine().OpenDatabase(FixturePath(QStringLiteral("access/pair1/%1.%2").arg(QLatin1String(Base),
                                                                                             QLatin1String(GetParam()))),
                                       true, false, QString());
    }
};

QStringList UserTables(Database& Db)
{
    QStringList Names;
    for (const TableDef& T : Db.TableDefs().Items())
        if (T.Attributes != dbSystemObject)
            Names << T.Name;
    return Names;
}

struct FieldFact {
    const char* File;
    const char* Table;
    const char* Name;
    int Type, Size, Attributes;
    bool Required, AllowZeroLength;
    const char* Default;
    const char* Rule;
    const char* Text;
};

const FieldFact FieldFacts[] = {
    {"OldApp", "AppVersion", "Ver", dbText, 20, dbVariableField, false, true, "", "", ""},
    {"OldApp", "Customers", "CustId", dbLong, 4, dbFixedField, false, false, "", "", ""},
    {"NewApp", "Customers", "CustId", dbLong, 4, dbFixedField | dbAutoIncrField, false, false, "", "", ""},
    {"OldApp", "Customers", "Name", dbText, 50, dbVariableField, true, false, "", "", ""},
    {"OldApp", "Customers", "City", dbText, 20, dbVariableField, false, true, "", "", ""},
    {"NewApp", "Customers", "City", dbText, 40, dbVariableField, false, true, "", "", ""},
    {"OldApp", "Customers", "Status", dbLong, 4, dbFixedField, false, false, "", "", ""},
    {"NewApp", "Customers", "Status", dbText, 10, dbVariableField, false, true, "", "", ""},
    {"NewApp", "Customers", "Phone", dbText, 30, dbVariableField, true, true, "", "", ""},
    {"NewApp", "Customers", "Street", dbText, 60, dbVariableField, false, false, "", "", ""},
    {"OldApp", "Customers", "Zip", dbText, 10, dbVariableField, false, true, "", "Like \"#####\"", "Invalid ZIP code"},
    {"NewApp", "Customers", "Zip", dbText, 10, dbVariableField, false, true, "",
     "Like \"#####\" Or Like \"#####-####\"", "Invalid ZIP code"},
    {"OldApp", "Customers", "Credit", dbCurrency, 8, dbFixedField, false, false, "", ">=0",
     "Credit must not be negative"},
    {"NewApp", "Customers", "Country", dbText, 2, dbVariableField, false, true, "\"DE\"", "", ""},
    {"NewApp", "Customers", "Created", dbDate, 8, dbFixedField, false, false, "Now()", "", ""},
    {"NewApp", "Customers", "Notes", dbMemo, 0, dbVariableField, false, true, "", "", ""},
    {"OldApp", "Invoices", "total", dbCurrency, 8, dbFixedField, false, false, "", "", ""},
    {"NewApp", "Invoices", "Paid", dbBoolean, 1, dbFixedField, false, false, "", "", ""},
    {"NewApp", "Order Lines", "Qty", dbInteger, 2, dbFixedField, false, false, "", "", ""},
    {"NewApp", "Order Lines", "Discount %", dbDouble, 8, dbFixedField, false, false, "0", "", ""},
    {"OldApp", "ORDERS", "Qty", dbLong, 4, dbFixedField, false, false, "", "", ""},
    {"NewApp", "Orders", "Qty", dbLong, 4, dbFixedField, false, false, "0", "", ""},
    {"NewApp", "Umsätze", "Größe", dbLong, 4, dbFixedField, false, false, "", "", ""},
    {"NewApp", "USysSettings", "SValue", dbText, 255, dbVariableField, false, true, "", "", ""},
};

struct IndexFact {
    const char* File;
    const char* Table;
    const char* Name;
    const char* Fields;
    bool Primary, Unique, Required, IgnoreNulls, Foreign;
};

const IndexFact IndexFacts[] = {
    {"OldApp", "Customers", "PrimaryKey", "+CustId", true, true, true, false, false},
    {"OldApp", "Customers", "CityIdx", "+City", false, false, false, false, false},
    {"NewApp", "Customers", "CityIdx", "-City", false, false, false, false, false},
    {"OldApp", "Customers", "NameIdx", "+Name", false, false, false, false, false},
    {"NewApp", "Customers", "NAMEIDX", "+Name", false, true, false, false, false},
    {"NewApp", "Customers", "CityNameIdx", "+City;+Name", false, false, false, false, false},
    {"NewApp", "Customers", "CreatedIdx", "+Created", false, false, true, false, false},
    {"NewApp", "Customers", "CountryIdx", "+Country", false, false, false, true, false},
    {"OldApp", "Customers", "FaxIdx", "+Fax", false, false, false, false, false},
    // The relations' own indexes: libmdb gives their names only, the rest comes from the relations.
    {"OldApp", "Customers", ".rB", "+CustId", false, true, true, false, true},
    {"NewApp", "Customers", ".rC", "+CustId", false, true, true, false, true},
    {"NewApp", "Invoices", "CustomersInvoices", "+CustId", false, false, false, false, true},
    {"NewApp", "Orders", "CustomersOrders", "+CustId", false, false, false, false, true},
    {"NewApp", "Order Lines", "Item Name Idx", "+Item Name", false, false, false, false, false},
    {"NewApp", "USysSettings", "PrimaryKey", "+SKey", true, true, true, false, false},
};

} // namespace

TEST_P(AccessPair, TablesInCatalogOrderWithSystemTablesMarked)
{
    EXPECT_EQ(UserTables(*Open("OldApp")),
              (QStringList{"AppVersion", "Customers", "Invoices", "Order Lines", "Umsätze", "ORDERS", "Legacy"}));
    DatabasePtr New = Open("NewApp");
    EXPECT_EQ(UserTables(*New), (QStringList{"AppVersion", "Customers", "Invoices", "Order Lines", "Umsätze",
                                             "Orders", "Products", "USysSettings"}));
    ASSERT_TRUE(New->TableDefs().Find(QStringLiteral("MSysObjects")));
    EXPECT_EQ(New->TableDefs().Item(QStringLiteral("msysobjects")).Attributes, dbSystemObject);
}

TEST_P(AccessPair, FieldsMatchTheManifest)
{
    DatabasePtr Old = Open("OldApp");
    DatabasePtr New = Open("NewApp");
    for (const FieldFact& C : FieldFacts) {
        Database& Db = QLatin1String(C.File) == QLatin1String("OldApp") ? *Old : *New;
        const Field* F = Db.TableDefs().Item(QString::fromUtf8(C.Table)).Fields.Find(QString::fromUtf8(C.Name));
        ASSERT_TRUE(F) << C.File << " " << C.Table << "." << C.Name;
        const std::string Where = std::string(C.File) + " " + C.Table + "." + C.Name;
        EXPECT_EQ(F->Name, QString::fromUtf8(C.Name)) << Where;
        EXPECT_EQ(F->Type, C.Type) << Where;
        EXPECT_EQ(F->Size, C.Size) << Where;
        EXPECT_EQ(F->Attributes, C.Attributes) << Where;
        EXPECT_EQ(F->Required, C.Required) << Where;
        EXPECT_EQ(F->AllowZeroLength, C.AllowZeroLength) << Where;
        EXPECT_EQ(F->DefaultValue.toString(), QString::fromUtf8(C.Default)) << Where;
        EXPECT_EQ(F->ValidationRule, QString::fromUtf8(C.Rule)) << Where;
        EXPECT_EQ(F->ValidationText, QString::fromUtf8(C.Text)) << Where;
    }
    const Collection<Field>& Customers = New->TableDefs().Item(QStringLiteral("Customers")).Fields;
    ASSERT_EQ(Customers.Count(), 12);
    EXPECT_EQ(Customers.Item(5).Name, QStringLiteral("Email"));
    EXPECT_EQ(Customers.Item(5).OrdinalPosition, 5);
}

TEST_P(AccessPair, IndexesMatchTheManifest)
{
    DatabasePtr Old = Open("OldApp");
    DatabasePtr New = Open("NewApp");
    for (const IndexFact& C : IndexFacts) {
        Database& Db = QLatin1String(C.File) == QLatin1String("OldApp") ? *Old : *New;
        const Index* I = Db.TableDefs().Item(QString::fromUtf8(C.Table)).Indexes.Find(QString::fromUtf8(C.Name));
        const std::string Where = std::string(C.File) + " " + C.Table + "." + C.Name;
        ASSERT_TRUE(I) << Where;
        EXPECT_EQ(I->Name, QString::fromUtf8(C.Name)) << Where;
        EXPECT_EQ(I->Fields, QString::fromUtf8(C.Fields)) << Where;
        EXPECT_EQ(I->Primary, C.Primary) << Where;
        EXPECT_EQ(I->Unique, C.Unique) << Where;
        EXPECT_EQ(I->Required, C.Required) << Where;
        EXPECT_EQ(I->IgnoreNulls, C.IgnoreNulls) << Where;
        EXPECT_EQ(I->Foreign, C.Foreign) << Where;
    }
    EXPECT_EQ(Old->TableDefs().Item(QStringLiteral("Customers")).Indexes.Count(), 8);
    EXPECT_EQ(New->TableDefs().Item(QStringLiteral("Customers")).Indexes.Count(), 9);
}

TEST_P(AccessPair, RelationsComeFromTheSystemTable)
{
    DatabasePtr Old = Open("OldApp");
    ASSERT_EQ(Old->Relations().Count(), 1);
    DatabasePtr New = Open("NewApp");
    ASSERT_EQ(New->Relations().Count(), 2);
    const Relation& R = New->Relations().Item(QStringLiteral("CustomersOrders"));
    EXPECT_EQ(R.Table, QStringLiteral("Customers"));
    EXPECT_EQ(R.ForeignTable, QStringLiteral("Orders"));
    EXPECT_EQ(R.Attributes, dbRelationDeleteCascade);
    ASSERT_EQ(R.Fields.Count(), 1);
    EXPECT_EQ(R.Fields.Item(0).Name, QStringLiteral("CustId"));
    EXPECT_EQ(R.Fields.Item(0).ForeignName, QStringLiteral("CustId"));
    EXPECT_EQ(New->Relations().Item(QStringLiteral("CustomersInvoices")).Attributes, 0);
}

TEST_P(AccessPair, WritingIsRefusedAndChangesNothing)
{
    const QString File = FixturePath(QStringLiteral("access/pair1/NewApp.%1").arg(QLatin1String(GetParam())));
    DatabasePtr Db = Open("NewApp");
    try {
        Db->Execute(QStringLiteral("DELETE FROM [Customers]"), 64);
        FAIL() << "Execute succeeded on an Access file";
    } catch (const EDAOError& E) {
        EXPECT_TRUE(E.Message().contains(File)) << E.what();
    }
    EXPECT_THROW(DBEngine().CompactDatabase(File, File + QStringLiteral(".copy"), QString(), 0, QString()), EDAOError);
    EXPECT_FALSE(QFileInfo::exists(File + QStringLiteral(".copy")));
}

INSTANTIATE_TEST_SUITE_P(Formats, AccessPair, ::testing::Values("mdb", "accdb"));

TEST(AccessSamples, RelationsWithSeveralRowsAndJet3FilesAreRead)
{
    DatabasePtr Db = DBEngine().OpenDatabase(FixturePath(QStringLiteral("access/samples/indexTestV1997.mdb")), false,
                                             false, QString());
    ASSERT_EQ(Db->Relations().Count(), 2);
    EXPECT_EQ(Db->Relations().Item(QStringLiteral("Table2Table1")).Attributes, dbRelationDeleteCascade);
    EXPECT_EQ(Db->Relations().Item(QStringLiteral("Table3Table1")).Attributes, dbRelationUpdateCascade);
    const Index& Fk = Db->TableDefs().Item(QStringLiteral("Table1")).Indexes.Item(QStringLiteral("Table2Table1"));
    EXPECT_TRUE(Fk.Foreign);
    EXPECT_EQ(Fk.Fields, QStringLiteral("+otherfk1"));
}
