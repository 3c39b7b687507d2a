// The structure of the fixture pair and of the public samples read through the Access engine, checked against the
// facts their manifests list and what the files hold.
#include "platform/dao/DAO.h"

#include "support/TestFixtures.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace DAO;

namespace {

// Parameterized by file extension, so each test reads the same pair of databases once as .mdb and
// once as .accdb; Open builds "access/pair1/<Base>.<ext>" under the fixture path.
class AccessPair : public ::testing::TestWithParam<const char*> {
protected:
    DatabasePtr Open(const char* Base)
    {
        return DBEngine().OpenDatabase(FixturePath(QStringLiteral("access/pair1/%1.%2").arg(QLatin1String(Base),
                                                                                             QLatin1String(GetParam()))),
                                       true, false, QString());
    }
};

// The whole Attributes value is compared with dbSystemObject, so only tables carrying exactly that
// value are left out; the others keep their catalog order.
QStringList UserTables(Database& Db)
{
    QStringList Names;
    for (const TableDef& T : Db.TableDefs().Items())
        if (T.Attributes != dbSystemObject)
            Names << T.Name;
    return Names;
}

// One expected field: the file and table it sits in, its type, size and attribute flags, and the
// default, validation rule and validation text as text; an empty string means that property is
// expected to be empty.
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

// Names are UTF-8 (as in "Umsätze" and "Größe") and are converted with fromUtf8 before the lookup;
// the same field may appear once per file, with different values where the two files differ.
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

// Fields lists the keys in order, separated by ';', each starting with '+' or '-' for its
// direction, e.g. "+City;+Name".
struct IndexFact {
    const char* File;
    const char* Table;
    const char* Name;
    const char* Fields;
    bool Primary, Unique, Required, IgnoreNulls, Foreign;
};

// Some names differ from file to file only in case ("NameIdx" and "NAMEIDX"), so each row names
// its file.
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
    // Both files are listed in catalog order, not sorted, which is why "ORDERS" and "Legacy" come
    // last in the old file.
    EXPECT_EQ(UserTables(*Open("OldApp")),
              (QStringList{"AppVersion", "Customers", "Invoices", "Order Lines", "Umsätze", "ORDERS", "Legacy"}));
    DatabasePtr New = Open("NewApp");
    EXPECT_EQ(UserTables(*New), (QStringList{"AppVersion", "Customers", "Invoices", "Order Lines", "Umsätze",
                                             "Orders", "Products", "USysSettings"}));
    ASSERT_TRUE(New->TableDefs().Find(QStringLiteral("MSysObjects")));
    // The lookup by name ignores case, and the engine's own table is flagged as a system object.
    EXPECT_EQ(New->TableDefs().Item(QStringLiteral("msysobjects")).Attributes, dbSystemObject);
}

TEST_P(AccessPair, FieldsMatchTheManifest)
{
    DatabasePtr Old = Open("OldApp");
    DatabasePtr New = Open("NewApp");
    for (const FieldFact& C : FieldFacts) {
        // Any file name other than "OldApp" picks the new database.
        Database& Db = QLatin1String(C.File) == QLatin1String("OldApp") ? *Old : *New;
        // Item is given the table name and Find the field name; Find yields null when the field is
        // missing, which the next assertion reports with its file, table and field.
        const Field* F = Db.TableDefs().Item(QString::fromUtf8(C.Table)).Fields.Find(QString::fromUtf8(C.Name));
        ASSERT_TRUE(F) << C.File << " " << C.Table << "." << C.Name;
        const std::string Where = std::string(C.File) + " " + C.Table + "." + C.Name;
        EXPECT_EQ(F->Name, QString::fromUtf8(C.Name)) << Where;
        EXPECT_EQ(F->Type, C.Type) << Where;
        EXPECT_EQ(F->Size, C.Size) << Where;
        EXPECT_EQ(F->Attributes, C.Attributes) << Where;
        EXPECT_EQ(F->Required, C.Required) << Where;
        EXPECT_EQ(F->AllowZeroLength, C.AllowZeroLength) << Where;
        // The default is compared as the text of its expression, quotes included, so "DE" in
        // quotes is expected and not the bare value.
        EXPECT_EQ(F->DefaultValue.toString(), QString::fromUtf8(C.Default)) << Where;
        EXPECT_EQ(F->ValidationRule, QString::fromUtf8(C.Rule)) << Where;
        EXPECT_EQ(F->ValidationText, QString::fromUtf8(C.Text)) << Where;
    }
    const Collection<Field>& Customers = New->TableDefs().Item(QStringLiteral("Customers")).Fields;
    // Twelve fields in all, more than the facts list; OrdinalPosition counts from zero, so the
    // sixth field has position 5.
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
        // The same lookup as for fields, but assertion failures report through Where.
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
    // The counts cover every index of the table, including those not listed in the facts and the
    // relations' own indexes.
    EXPECT_EQ(Old->TableDefs().Item(QStringLiteral("Customers")).Indexes.Count(), 8);
    EXPECT_EQ(New->TableDefs().Item(QStringLiteral("Customers")).Indexes.Count(), 9);
}

TEST_P(AccessPair, RelationsComeFromTheSystemTable)
{
    DatabasePtr Old = Open("OldApp");
    ASSERT_EQ(Old->Relations().Count(), 1);
    DatabasePtr New = Open("NewApp");
    ASSERT_EQ(New->Relations().Count(), 2);
    // A relation names the table whose key it uses (Table) and the table that points to it
    // (ForeignTable); each of its fields pairs a key field with a foreign field.
    const Relation& R = New->Relations().Item(QStringLiteral("CustomersOrders"));
    EXPECT_EQ(R.Table, QStringLiteral("Customers"));
    EXPECT_EQ(R.ForeignTable, QStringLiteral("Orders"));
    EXPECT_EQ(R.Attributes, dbRelationDeleteCascade);
    ASSERT_EQ(R.Fields.Count(), 1);
    EXPECT_EQ(R.Fields.Item(0).Name, QStringLiteral("CustId"));
    EXPECT_EQ(R.Fields.Item(0).ForeignName, QStringLiteral("CustId"));
    // Zero attributes means neither delete nor update cascades.
    EXPECT_EQ(New->Relations().Item(QStringLiteral("CustomersInvoices")).Attributes, 0);
}

TEST_P(AccessPair, WritingIsRefusedAndChangesNothing)
{
    const QString File = FixturePath(QStringLiteral("access/pair1/NewApp.%1").arg(QLatin1String(GetParam())));
    DatabasePtr Db = Open("NewApp");
    try {
        // The statement must throw before it touches any data; the later reads in the suite expect
        // the file as shipped.
        Db->Execute(QStringLiteral("DELETE FROM [Customers]"), 64);
        // FAIL returns from the test, so it runs only when Execute did not throw.
        FAIL() << "Execute succeeded on an Access file";
    } catch (const EDAOError& E) {
        // The message must name the file that was refused.
        EXPECT_TRUE(E.Message().contains(File)) << E.what();
    }
    EXPECT_THROW(DBEngine().CompactDatabase(File, File + QStringLiteral(".copy"), QString(), 0, QString()), EDAOError);
    // A refused compaction must not leave a partial copy behind.
    EXPECT_FALSE(QFileInfo::exists(File + QStringLiteral(".copy")));
}

// Runs each AccessPair test twice, once with "mdb" and once with "accdb" as GetParam().
INSTANTIATE_TEST_SUITE_P(Formats, AccessPair, ::testing::Values("mdb", "accdb"));

TEST(AccessSamples, RelationsWithSeveralRowsAndJet3FilesAreRead)
{
    // A sample from the older file format, opened with different flags from the pair.
    DatabasePtr Db = DBEngine().OpenDatabase(FixturePath(QStringLiteral("access/samples/indexTestV1997.mdb")), false,
                                             false, QString());
    ASSERT_EQ(Db->Relations().Count(), 2);
    EXPECT_EQ(Db->Relations().Item(QStringLiteral("Table2Table1")).Attributes, dbRelationDeleteCascade);
    EXPECT_EQ(Db->Relations().Item(QStringLiteral("Table3Table1")).Attributes, dbRelationUpdateCascade);
    // The relation's index sits on the table named in the relation's name and is marked Foreign,
    // with its key field in ascending order.
    const Index& Fk = Db->TableDefs().Item(QStringLiteral("Table1")).Indexes.Item(QStringLiteral("Table2Table1"));
    EXPECT_TRUE(Fk.Foreign);
    EXPECT_EQ(Fk.Fields, QStringLiteral("+otherfk1"));
}

namespace {

// Opens a file under "access/samples/" with the flags every sample test uses.
DatabasePtr OpenSample(const QString& Name)
{
    return DBEngine().OpenDatabase(FixturePath(QStringLiteral("access/samples/") + Name), false, false, QString());
}

// Every sample checked by the test that walks all tables and indexes; the index facts below cover
// only some of them.
const char* const AllSamples[] = {
    "compIndexTestV2010.accdb", "delColTestV2000.mdb",       "delColTestV2010.accdb",        "extDateTestV2019.accdb",
    "indexTestV1997.mdb",       "indexTestV2000.mdb",        "indexTestV2007.accdb",         "odbcLinkerTestV2007.accdb",
    "testEmoticonsV2010.accdb", "testIndexCodesV1997.mdb",   "testIndexPropertiesV2003.mdb", "testUnicodeCompV2003.mdb",
};

// Indexes that libmdb reads without fields or with wrong flags (after deleted fields; logical and physical entries
// in different orders), and descending keys, as the files hold them.
const IndexFact SampleIndexFacts[] = {
    {"delColTestV2000.mdb", "Table1", "id", "+id", false, false, false, false, false},
    {"delColTestV2000.mdb", "Table1", "id2", "+id2", false, false, false, false, false},
    {"delColTestV2010.accdb", "Table1", "id2", "+id2", false, false, false, false, false},
    {"testIndexPropertiesV2003.mdb", "TableIgnoreNulls1", "DataIndex", "+data", false, false, false, true, false},
    {"testIndexPropertiesV2003.mdb", "TableIgnoreNulls2", "PrimaryKey", "+row", true, true, true, false, false},
    {"testIndexPropertiesV2003.mdb", "TableIgnoreNulls2", "DataIndex", "+data1;+data2", false, false, false, true,
     false},
    {"testIndexPropertiesV2003.mdb", "TableUnique1_temp", "PrimaryKey", "+row", true, true, true, false, false},
    {"testIndexPropertiesV2003.mdb", "TableUnique1_temp", "DataIndex", "+data", false, true, false, false, false},
    {"testIndexPropertiesV2003.mdb", "TableUnique2_temp", "PrimaryKey", "+row", true, true, true, false, false},
    {"testIndexPropertiesV2003.mdb", "TableUnique2_temp", "DataIndex", "+data1;+data2", false, true, false, false,
     false},
    {"testIndexCodesV1997.mdb", "Table1_desc", "PrimaryKey", "-name", true, true, true, false, false},
    {"testIndexCodesV1997.mdb", "Table12_asc_desc", "DataIndex", "+data1;-data2", false, false, false, false, false},
    {"testIndexCodesV1997.mdb", "Table11", "dataDesc", "-data", false, false, false, false, false},
    {"compIndexTestV2010.accdb", "Table1", "CD_AGENTE", "-CD_AGENTE", false, false, false, false, false},
    {"indexTestV2007.accdb", "Table2", ".rC", "+id", false, true, true, false, true},
    {"indexTestV2007.accdb", "Table1", "Table3Table1", "+otherfk2", false, false, false, false, true},
    {"extDateTestV2019.accdb", "Table1", "DateExtDesc", "-DateExt", false, false, false, false, false},
    {"odbcLinkerTestV2007.accdb", "Ordrar", "KunderOrdrar", "+Kund företag", false, false, false, false, false},
};

// Returns the whole file, or an empty array when it cannot be opened.
QByteArray SampleBytes(const char* Name)
{
    QFile F(FixturePath(QStringLiteral("access/samples/") + QLatin1String(Name)));
    return F.open(QIODevice::ReadOnly) ? F.readAll() : QByteArray();
}

} // namespace

TEST(AccessSamples, IndexesAsTheFilesHoldThem)
{
    // Each row opens its sample again; unlike the pair tests, the index name itself is not
    // compared, only found.
    for (const IndexFact& C : SampleIndexFacts) {
        DatabasePtr Db = OpenSample(QLatin1String(C.File));
        const std::string Where = std::string(C.File) + " " + C.Table + "." + C.Name;
        const Index* I = Db->TableDefs().Item(QString::fromUtf8(C.Table)).Indexes.Find(QString::fromUtf8(C.Name));
        ASSERT_TRUE(I) << Where;
        EXPECT_EQ(I->Fields, QString::fromUtf8(C.Fields)) << Where;
        EXPECT_EQ(I->Primary, C.Primary) << Where;
        EXPECT_EQ(I->Unique, C.Unique) << Where;
        EXPECT_EQ(I->Required, C.Required) << Where;
        EXPECT_EQ(I->IgnoreNulls, C.IgnoreNulls) << Where;
        EXPECT_EQ(I->Foreign, C.Foreign) << Where;
    }
}

// No guess anywhere: every index of every table the comparison may read names fields of its table.
TEST(AccessSamples, EveryIndexOfEverySampleHasItsFields)
{
    for (const char* Name : AllSamples) {
        DatabasePtr Db = OpenSample(QLatin1String(Name));
        for (const TableDef& T : Db->TableDefs().Items()) {
            // Here the system flag is tested as a bit, so any table carrying it is skipped,
            // whatever else is set.
            if (T.Attributes & dbSystemObject)
                continue;
            // Reading a table must not throw before its indexes are checked.
            ASSERT_NO_THROW(T.CheckReadable()) << Name << " " << T.Name.toStdString();
            for (const Index& I : T.Indexes.Items()) {
                const std::string Where = std::string(Name) + " " + T.Name.toStdString() + "." + I.Name.toStdString();
                ASSERT_FALSE(I.Fields.isEmpty()) << Where;
                // Each key is split off and its sign stripped: "+data1;-data2" yields "data1" and
                // "data2", and each must be a field of the same table.
                for (const QString& Key : I.Fields.split(u';'))
                    EXPECT_TRUE((Key.startsWith(u'+') || Key.startsWith(u'-')) && T.Fields.Find(Key.mid(1)))
                        << Where << ": " << Key.toStdString();
            }
        }
    }
}

// The catalog's own flags mark the engine's tables, also those whose names do not begin with "MSys"; a link
// comes with where its data lives.
TEST(AccessSamples, CatalogFlagsAndLinksAsTheEngineGivesThem)
{
    // The first two tables are flagged as system objects although their names do not begin with
    // "MSys"; the third has such a name and the flag as well.
    const std::pair<const char*, const char*> Hidden[] = {
        {"indexTestV2007.accdb", "f_C8B1673B572C46E4929DBC9603767823_Data"},
        {"testUnicodeCompV2003.mdb", "f_B2444F72C17C49C3B2E92EED7C2E6EF3_Data"},
        {"indexTestV2007.accdb", "MSysComplexType_Text"},
    };
    for (const auto& [File, Table] : Hidden)
        EXPECT_EQ(OpenSample(QLatin1String(File))->TableDefs().Item(QLatin1String(Table)).Attributes, dbSystemObject)
            << File << " " << Table;
    // A name beginning with "MSys" alone does not make a system table: this one is flagged 0.
    EXPECT_EQ(OpenSample(QStringLiteral("indexTestV2007.accdb"))->TableDefs().Item(QStringLiteral("MSysCompactError"))
                  .Attributes,
              0);

    DatabasePtr Db = OpenSample(QStringLiteral("odbcLinkerTestV2007.accdb"));
    EXPECT_EQ(Db->TableDefs().Item(QStringLiteral("Lokal")).Attributes, 0);  // hidden from view in Access only
    // A linked table carries its connection string and the name of its table at the source, and
    // still reports its fields and indexes.
    const TableDef& Link = Db->TableDefs().Item(QStringLiteral("Ordrar"));
    EXPECT_EQ(Link.Attributes, dbAttachedODBC);
    EXPECT_EQ(Link.Connect, QStringLiteral("DSN=Magnapinna;Description=Safexit;UID=safexit;PWD=DummyPassword;"
                                           "APP=Microsoft Office;DATABASE=safexit"));
    EXPECT_EQ(Link.SourceTableName, QStringLiteral("dbo.Ordrar"));
    EXPECT_EQ(Link.Fields.Count(), 20);
    EXPECT_EQ(Link.Indexes.Item(QStringLiteral("aaaaaOrdrar_PK")).Fields, QStringLiteral("+ID"));
}

// An index whose definition points nowhere fails the reading, naming the table and the index.
TEST(AccessSamples, AnIndexThatCannotBeReadFailsNamingTableAndIndex)
{
    // In delColTestV2000.mdb, Table1's definition is page 24; the second logical index ("id2") keeps the number
    // of its physical index at byte 363, that physical index its first key's field number at byte 279.
    constexpr qsizetype Definition = 24 * 4096;
    // At is a byte offset inside the definition page; Value is written there as a little-endian
    // 16-bit number; Why is the reason expected in the error message.
    struct Damage {
        qsizetype At;
        quint16 Value;
        const char* Why;
    };
    // One damage per case: a physical index number the table lacks, a field number the table
    // lacks, and 0xFFFF in the place of the first key's field number.
    const Damage Cases[] = {
        {363, 7, "index 'id2' of table 'Table1' refers to a physical index the table does not have"},
        {279, 9, "index 'id2' of table 'Table1' refers to field number 9, which the table does not have"},
        {279, 0xFFFF, "index 'id2' of table 'Table1' has no fields"},
    };
    // The temporary directory and the damaged file in it are removed when the test ends.
    QTemporaryDir Dir;
    for (const Damage& C : Cases) {
        // Each case starts from a fresh copy, so a case carries only its own damage and not that
        // of the cases before it.
        QByteArray Bytes = SampleBytes("delColTestV2000.mdb");
        // Low byte first: 9 is written as 0x09 then 0x00, and 0xFFFF as 0xFF then 0xFF.
        Bytes[Definition + C.At] = char(C.Value & 0xFF);
        Bytes[Definition + C.At + 1] = char(C.Value >> 8);
        const QString Path = Dir.filePath(QStringLiteral("damaged.mdb"));
        // Removes the previous case's file before this one is written at the same path.
        QFile::remove(Path);
        QFile F(Path);
        ASSERT_TRUE(F.open(QIODevice::WriteOnly));
        F.write(Bytes);
        // Closing flushes the bytes, so the engine reads the whole damaged file.
        F.close();
        try {
            DBEngine().OpenDatabase(Path, false, false, QString());
            // ADD_FAILURE, unlike FAIL, lets the remaining cases run.
            ADD_FAILURE() << C.Why << ": opened";
        } catch (const EDAOError& E) {
            // The message wraps the reason with the path, e.g. "Cannot read '<dir>/damaged.mdb':
            // index 'id2' of table 'Table1' refers to field number 9, which the table does not
            // have."
            EXPECT_EQ(E.Message(), QStringLiteral("Cannot read '%1': %2.").arg(Path, QLatin1String(C.Why)));
        }
    }
}
