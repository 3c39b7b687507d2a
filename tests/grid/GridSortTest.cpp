// The grid's sort keys on their own, without a grid or a dataset: the published texts read and made back in
// either order, the keys a title click asks for, and odd or hostile texts.
#include "grid/GridQuery.h"

#include <QStringList>
#include <gtest/gtest.h>

namespace {

TGridSort FromText(const char* Names, const char* Dirs)
{
    TGridSort S;
    S.SetFieldNamesText(QString::fromUtf8(Names));
    S.SetDirectionsText(QString::fromUtf8(Dirs));
    return S;
}

QString KeysOf(const TGridSort& S)
{
    QStringList L;
    for (const TSortKey& K : S.Keys())
        L << K.FieldName + (K.Desc ? QStringLiteral(" D") : QStringLiteral(" A"));
    return L.join(u',');
}

} // namespace

TEST(GridSort, TheTextsReadBackAsStoredWhicheverComesFirst)
{
    struct {
        const char* Names;
        const char* Dirs;
        const char* StoredNames;
        const char* StoredDirs;
        const char* Keys;
    } const Cases[] = {
        {"QTY", "D", "QTY", "D", "QTY D"},
        {" Name , , City ", "d, D ,x", "Name,City", "A,D,A", "Name A,City D"},
        // Fewer directions than fields: the last field ascends, and the text still holds one direction.
        {"Name,City", "D", "Name,City", "D", "Name D,City A"},
        {",,Qty,", " D ", "Qty", "D", "Qty D"},
        {"", "D,D", "", "D,D", ""},
        {",,, ,", ", ,", "", "", ""},
        {"A,DESC,b", "DESC,desc,D", "A,DESC,b", "A,A,D", "A A,DESC A,b D"},
        {"Größe,Ärger", "D,A", "Größe,Ärger", "D,A", "Größe D,Ärger A"},
        {"[A B],\"C\"", "D,D", "[A B],\"C\"", "D,D", "[A B] D,\"C\" D"},
    };
    for (const auto& C : Cases) {
        const TGridSort NamesFirst = FromText(C.Names, C.Dirs);
        TGridSort DirsFirst;
        DirsFirst.SetDirectionsText(QString::fromUtf8(C.Dirs));
        DirsFirst.SetFieldNamesText(QString::fromUtf8(C.Names));
        for (const TGridSort* S : {&NamesFirst, static_cast<const TGridSort*>(&DirsFirst)}) {
            EXPECT_EQ(S->FieldNamesText(), QString::fromUtf8(C.StoredNames)) << C.Names;
            EXPECT_EQ(S->DirectionsText(), QString::fromUtf8(C.StoredDirs)) << C.Dirs;
            EXPECT_EQ(KeysOf(*S), QString::fromUtf8(C.Keys)) << C.Names << " " << C.Dirs;
        }
        // What was stored reads back the same.
        const TGridSort Again = FromText(C.StoredNames, C.StoredDirs);
        EXPECT_EQ(Again.FieldNamesText(), QString::fromUtf8(C.StoredNames));
        EXPECT_EQ(Again.DirectionsText(), QString::fromUtf8(C.StoredDirs));
    }

    // Directions given beyond the fields wait for fields to come; new names keep the directions given.
    TGridSort S = FromText("A", "A,D");
    EXPECT_EQ(S.DirectionsText(), QStringLiteral("A,D"));
    S.SetFieldNamesText(QStringLiteral("A,B"));
    EXPECT_EQ(KeysOf(S), QStringLiteral("A A,B D"));
    S.SetFieldNamesText(QString());
    EXPECT_EQ(S.DirectionsText(), QStringLiteral("A,D"));
}

TEST(GridSort, PlaceAndDirectionOfAField)
{
    TGridSort S = FromText("Name,City,name", "A,D");
    S.SetDesc(true);
    // The last key of a field counts, without regard to case and blanks.
    EXPECT_EQ(S.Position(QStringLiteral(" NAME ")), 3);
    EXPECT_EQ(S.Position(QStringLiteral("city")), 2);
    EXPECT_EQ(S.Position(QStringLiteral("Qty")), 0);
    EXPECT_EQ(S.Position(QString()), 0);
    EXPECT_TRUE(S.Descending(QStringLiteral("City")));
    // A key without a direction ascends; a field that is no key has the one direction.
    EXPECT_FALSE(S.Descending(QStringLiteral("Name")));
    EXPECT_TRUE(S.Descending(QStringLiteral("Qty")));
    EXPECT_EQ(S.FieldNames(), TSortFieldNames({"Name", "City", "name"}));
    EXPECT_EQ(S.Directions(), TSortDirections({false, true}));
}

TEST(GridSort, ATitleClickReversesReplacesOrAdds)
{
    struct {
        const char* Names;
        const char* Dirs;
        const char* Click;
        bool Shift;
        const char* Wanted;
    } const Cases[] = {
        {"", "", "Name", false, "NAME A"},
        {"", "", "Name", true, "NAME A"},
        // A sorted field reverses: alone without Shift, in its place with it.
        {"NAME", "A", "name", false, "NAME D"},
        {"NAME,CITY", "D,D", "City", false, "CITY A"},
        {"NAME,CITY", "D,D", "City", true, "NAME D,CITY A"},
        // Fewer directions than fields: the missing one ascends, so it turns descending.
        {"NAME,CITY", "D", "City", true, "NAME D,CITY D"},
        // Another field sorts alone in the first direction given, or is added ascending with Shift.
        {"NAME,CITY", "D,D", "Qty", false, "QTY D"},
        {"NAME,CITY", "D,D", "Qty", true, "NAME D,CITY D,QTY A"},
        // A direction given beyond the fields goes to the field added.
        {"NAME", "A,D", "Qty", true, "NAME A,QTY D"},
        {" NAME ", "A", " qty ", false, "QTY A"},
    };
    for (const auto& C : Cases) {
        const TGridSort S = FromText(C.Names, C.Dirs);
        const TGridSort Wanted = S.Clicked(QString::fromLatin1(C.Click), C.Shift);
        EXPECT_EQ(KeysOf(Wanted), QString::fromLatin1(C.Wanted)) << C.Names << " " << C.Click << " " << C.Shift;
        // Every key of the wanted sort has its direction, and no other one is left over.
        EXPECT_EQ(Wanted.Directions().size(), Wanted.Keys().size());
        // The click asks; the sort it was asked of stays.
        EXPECT_EQ(S.FieldNamesText(), FromText(C.Names, C.Dirs).FieldNamesText());
    }
}

TEST(GridSort, TheQueryKeepsItsSortWhenItsConditionsGo)
{
    TGridQuery Q;
    Q.Sort().SetFieldNamesText(QStringLiteral("Qty"));
    Q.Sort().SetDirectionsText(QStringLiteral("D"));
    Q.SetCondition(QStringLiteral("City"), TGridCondition::FromText(QStringLiteral("City = 'Oslo'")), {}, false);
    Q.Clear();
    EXPECT_FALSE(Q.HasConditions());
    EXPECT_EQ(KeysOf(Q.Sort()), QStringLiteral("Qty D"));
}

TEST(GridSort, LongAndHostileTextsAreReadWhole)
{
    // A hundred thousand fields and directions, with commas, blanks and odd characters around them.
    QStringList Names, Dirs;
    for (int i = 0; i < 100000; ++i) {
        Names << QStringLiteral(" F%1 ,\t,").arg(i);
        Dirs << (i % 2 ? QStringLiteral(" D ,,") : QStringLiteral("\u00a0x,"));
    }
    const TGridSort S = FromText(Names.join(QString()).toUtf8().constData(), Dirs.join(QString()).toUtf8().constData());
    ASSERT_EQ(S.Keys().size(), 100000u);
    EXPECT_EQ(S.Keys().back().FieldName, QStringLiteral("F99999"));
    EXPECT_TRUE(S.Keys().back().Desc);
    EXPECT_FALSE(S.Keys().front().Desc);
    EXPECT_EQ(S.Position(QStringLiteral("f50000")), 50001);
    // Made and read again, the texts stay as they are.
    const TGridSort Again = FromText(S.FieldNamesText().toUtf8().constData(), S.DirectionsText().toUtf8().constData());
    EXPECT_EQ(Again.FieldNamesText(), S.FieldNamesText());
    EXPECT_EQ(Again.DirectionsText(), S.DirectionsText());
}
