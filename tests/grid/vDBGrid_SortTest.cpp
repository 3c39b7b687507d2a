// Sorting of the library grid: the sort state, the hand-over to sorters and sort events, title clicks driven by
// the mouse, and the sorter over our datasets.
#include "GridFixture.h"

#include "platform/vcl/DialogService.h"

#include <QMouseEvent>
#include <QWindow>
#include <stdexcept>

namespace {

// Five orders whose names run delta, alpha, charlie, bravo, echo by Id, so any sort by Name
// visibly reorders them. Cities repeat (Oslo and Rome twice each), so a sort by City has ties.
// Quantities are all different.
class vDBGridSortTest : public TGridFixture {
protected:
    void SetUp() override
    {
        Open(QStringLiteral("CREATE TABLE Orders (Id INTEGER PRIMARY KEY, Name VARCHAR(20), City VARCHAR(20), "
                            "Qty INTEGER)"),
             QStringLiteral("INSERT INTO Orders VALUES (1, 'delta', 'Oslo', 4), (2, 'alpha', 'Rome', 9), "
                            "(3, 'charlie', 'Oslo', 1), (4, 'bravo', 'Bern', 7), (5, 'echo', 'Rome', 3)"));
    }
};

// A sorter that keeps what it was asked and sorts nothing.
class TRecordingSorter : public TvDBGridCustomSorter {
public:
    using TvDBGridCustomSorter::TvDBGridCustomSorter;
    // Keeps the three texts that DoSort built and answers with Answer, so a test can read what
    // reaches the dataset and can make the sort fail. Calls counts only the calls that got this
    // far: a DoSort rejected before ApplySort leaves it unchanged.
    bool ApplySort(TDataSet*, const QString& S, const QString& F, const QString& D) override
    {
        ++Calls;
        SortString = S;
        FieldList = F;
        DescFieldList = D;
        return Answer;
    }
    int Calls = 0;
    bool Answer = true;
    QString SortString, FieldList, DescFieldList;
};

// Joins with bare commas so the result compares directly with stored texts such as "NAME,CITY".
QString Join(const TSortFieldNames& Names)
{
    QStringList L;
    for (const QString& N : Names)
        L << N;
    return L.join(u',');
}

// Writes D for true (descending) and A for false, in the form SortDirections stores: {true, false}
// gives "D,A".
QString Join(const TSortDirections& Dirs)
{
    QStringList L;
    for (bool D : Dirs)
        L << (D ? QStringLiteral("D") : QStringLiteral("A"));
    return L.join(u',');
}

} // namespace

// Names are trimmed and empty entries dropped. After trimming, a direction entry counts as
// descending only when it is exactly "D". So "d, D ,x" stores "A,D,A", which keeps three entries
// although only two names remain.
TEST_F(vDBGridSortTest, TheSortStateIsStoredNormalised)
{
    struct {
        const char* Names;
        const char* Dirs;
        const char* StoredNames;
        const char* StoredDirs;
    } const Cases[] = {
        {" Name , , City ", "d, D ,x", "Name,City", "A,D,A"},
        {"", "", "", ""},
        {",,Qty,", " D ", "Qty", "D"},
    };
    for (const auto& C : Cases) {
        Grid->SetSortFieldName(QString::fromLatin1(C.Names));
        Grid->SetSortDirections(QString::fromLatin1(C.Dirs));
        EXPECT_EQ(Grid->SortFieldName(), QString::fromLatin1(C.StoredNames)) << C.Names;
        EXPECT_EQ(Grid->SortDirections(), QString::fromLatin1(C.StoredDirs)) << C.Dirs;
    }

    // One direction for two fields, with SortDesc set, so the lookups below can tell a stored
    // direction from a missing one and from an unsorted field.
    Grid->SetSortFieldName(QStringLiteral("Name,City"));
    Grid->SetSortDirections(QStringLiteral("D"));
    Grid->SetSortDesc(true);
    // Positions are 1-based and ignore case and surrounding spaces. 0 means the field is not in
    // the sort.
    EXPECT_EQ(Grid->PosInSortField(QStringLiteral(" city ")), 2);
    EXPECT_EQ(Grid->PosInSortField(QStringLiteral("Qty")), 0);
    EXPECT_TRUE(Grid->GetSortDirection(QStringLiteral("NAME")));
    // The second field has no entry: ascending. An unsorted field has SortDesc.
    EXPECT_FALSE(Grid->GetSortDirection(QStringLiteral("City")));
    EXPECT_TRUE(Grid->GetSortDirection(QStringLiteral("Qty")));
    // The arrays keep the case the names were stored with, and the directions are not padded to
    // the number of fields.
    EXPECT_EQ(Join(Grid->SortFieldNamesArr()), QStringLiteral("Name,City"));
    EXPECT_EQ(Join(Grid->SortDirectionsArr()), QStringLiteral("D"));
    // A column without a field name is never sorted, not even on an unsorted grid.
    Grid->SetSortFieldName(QString());
    EXPECT_EQ(Grid->PosInSortField(QString()), 0);
}

TEST_F(vDBGridSortTest, TitleClicksSortAscendingDescendingAndBack)
{
    // The dataset sorter does the actual reordering. Without a sorter or a sort event, a click
    // changes nothing (see the single-direction test).
    TvDBGridDataSetSorter Sorter(&Form);
    Grid->SetSorter(&Sorter);
    Table->RecNo(); // on record 1, "delta"
    ClickTitle(QStringLiteral("Name"));
    // A title click stores the field name upper-cased, whatever the column's case.
    EXPECT_EQ(Grid->SortFieldName(), QStringLiteral("NAME"));
    EXPECT_EQ(Grid->SortDirections(), QStringLiteral("A"));
    EXPECT_EQ(Values(QStringLiteral("Name"), 5), QStringList({"alpha", "bravo", "charlie", "delta", "echo"}));
    // The current record stays current.
    EXPECT_EQ(Table->FieldByName(QStringLiteral("Name"))->AsString(), QStringLiteral("delta"));

    // A second click on the same column reverses it, and a third reverses it again. There is no
    // unsorted step in the cycle.
    ClickTitle(QStringLiteral("Name"));
    EXPECT_EQ(Grid->SortDirections(), QStringLiteral("D"));
    EXPECT_EQ(Values(QStringLiteral("Name"), 5), QStringList({"echo", "delta", "charlie", "bravo", "alpha"}));

    ClickTitle(QStringLiteral("Name"));
    EXPECT_EQ(Grid->SortDirections(), QStringLiteral("A"));
    EXPECT_EQ(Values(QStringLiteral("Name"), 5), QStringList({"alpha", "bravo", "charlie", "delta", "echo"}));

    // Shift adds a column; a plain click on another column sorts by it alone, in the direction in force.
    ClickTitle(QStringLiteral("City"), Qt::ShiftModifier);
    // Shift appends the clicked field after those already sorted.
    EXPECT_EQ(Grid->SortFieldName(), QStringLiteral("NAME,CITY"));
    // A plain click on a sorted column sorts by it alone and reverses it.
    ClickTitle(QStringLiteral("City"));
    EXPECT_EQ(Grid->SortFieldName(), QStringLiteral("CITY"));
    EXPECT_EQ(Grid->SortDirections(), QStringLiteral("D"));
    // Descending by City. The order within the Rome and Oslo ties is not checked, only the cities.
    EXPECT_EQ(Values(QStringLiteral("City"), 5), QStringList({"Rome", "Rome", "Oslo", "Oslo", "Bern"}));
}

TEST_F(vDBGridSortTest, ADraggedTitleSortsNothingWhereverItIsDropped)
{
    int Sorts = 0;
    Grid->OnChangeSort = [&](TObject*, TDataSet*, const QString&, bool, bool&) { ++Sorts; };
    const QPoint Name = Center(RawCol(QStringLiteral("Name")), 0);
    const QPoint City = Center(RawCol(QStringLiteral("City")), 0);
    // Presses at From, then moves towards each point in turn in five equal steps with the left
    // button held, then releases where the last move ended. For example, 30 pixels right in steps
    // of 6 and back again is a press and release on the same place, with movement between.
    const auto Drag = [&](QPoint From, std::initializer_list<QPoint> Over) {
        QTest::mousePress(View(), Qt::LeftButton, Qt::NoModifier, From);
        QPoint At = From;
        for (QPoint P : Over) {
            for (int Step = 1; Step <= 5; ++Step) {
                const QPoint To = At + (P - At) * Step / 5;
                // A move event carries NoButton as its button and the held buttons in its button
                // set. That is how a drag in progress looks to the grid.
                QMouseEvent Move(QEvent::MouseMove, To, View()->mapToGlobal(To), Qt::NoButton, Qt::LeftButton,
                                 Qt::NoModifier);
                QApplication::sendEvent(View(), &Move);
            }
            At = P;
        }
        QTest::mouseRelease(View(), Qt::LeftButton, Qt::NoModifier, At);
    };
    // Dragged away and back onto its own place: no move, and no sort either.
    Drag(Name, {Name + QPoint(30, 0), Name});
    EXPECT_EQ(Sorts, 0);
    // Raw column 2 is where Name starts; a drag back onto itself must leave it there.
    EXPECT_EQ(RawCol(QStringLiteral("Name")), 2);
    // Dropped on another column: moved, not sorted.
    Drag(Name, {City});
    EXPECT_EQ(Sorts, 0);
    EXPECT_NE(RawCol(QStringLiteral("Name")), 2);
    // A plain click still sorts.
    ClickTitle(QStringLiteral("Qty"));
    // A plain click raises OnChangeSort once, even with no sorter set.
    EXPECT_EQ(Sorts, 1);
}

// The click that closes the title popup, when it falls on a title, sorts as any other click would.
TEST_F(vDBGridSortTest, AClickThatClosesTheTitlePopupStillSorts)
{
    // Events go to the QWindow in window coordinates, so they take the route of real input, where
    // the open popup sees the left click first.
    QString Sorted;
    Grid->OnChangeSort = [&](TObject*, TDataSet*, const QString& Name, bool, bool&) { Sorted = Name; };
    QWindow* Window = View()->window()->windowHandle();
    const auto InWindow = [&](const QString& FieldName) {
        return View()->mapTo(View()->window(), Center(RawCol(FieldName), 0));
    };
    QTest::mousePress(Window, Qt::RightButton, Qt::NoModifier, InWindow(QStringLiteral("Name")));
    QTest::mouseRelease(Window, Qt::RightButton, Qt::NoModifier, InWindow(QStringLiteral("Name")));
    ASSERT_TRUE(QApplication::activePopupWidget()) << "the right button opens the title popup";
    QTest::mouseClick(Window, Qt::LeftButton, Qt::NoModifier, InWindow(QStringLiteral("Qty")));
    // Lets the popup close and the sort triggered by the click run before the checks.
    QCoreApplication::processEvents();
    EXPECT_FALSE(QApplication::activePopupWidget());
    EXPECT_EQ(Sorted, QStringLiteral("QTY"));
    EXPECT_EQ(Grid->SortFieldName(), QStringLiteral("QTY"));
}

// With the record in edit, a title click neither posts the edit nor stores a sort, and
// ChangeSortEx reports false. After Cancel the unposted 40 is gone and the order is as before.
TEST_F(vDBGridSortTest, ASortIsRefusedWhileARecordIsEdited)
{
    TvDBGridDataSetSorter Sorter(&Form);
    Grid->SetSorter(&Sorter);
    const QStringList Before = Values(QStringLiteral("Name"), 5);
    Table->Edit();
    Table->FieldByName(QStringLiteral("Qty"))->SetAsInteger(40);
    ClickTitle(QStringLiteral("Name"));
    EXPECT_EQ(Table->State(), dsEdit);
    EXPECT_EQ(Grid->SortFieldName(), QString());
    EXPECT_FALSE(Grid->ChangeSortEx(QStringLiteral("Name"), QStringLiteral("D")));
    Table->Cancel();
    EXPECT_EQ(Values(QStringLiteral("Name"), 5), Before);

    // The base sorter sorts nothing: the grid keeps its old sort and the records their order.
    TvDBGridCustomSorter Base(&Form);
    Grid->SetSorter(&Base);
    ClickTitle(QStringLiteral("Name"));
    EXPECT_EQ(Grid->SortFieldName(), QString());
    EXPECT_EQ(Values(QStringLiteral("Name"), 5), Before);
}

// A field name with a space comes out in brackets. The sort string joins with ", " and marks
// descending fields with " DESC". The field list joins with "; ", and the descending list holds
// only the descending fields.
TEST_F(vDBGridSortTest, TheSortTextsNameEveryFieldOnce)
{
    Conn->Execute(QStringLiteral("CREATE TABLE Sales (Id INTEGER PRIMARY KEY, Name VARCHAR(20), "
                                 "\"Order Date\" DATE)"));
    TADOTable Sales(&Form);
    Sales.SetConnection(Conn);
    Sales.SetTableName(QStringLiteral("Sales"));
    Sales.Open();
    TRecordingSorter Sorter(&Form);
    EXPECT_TRUE(Sorter.DoSort(Grid, &Sales, {QStringLiteral("Name"), QStringLiteral("Order Date")}, {false, true}));
    EXPECT_EQ(Sorter.SortString, QStringLiteral("Name, [Order Date] DESC"));
    EXPECT_EQ(Sorter.FieldList, QStringLiteral("Name; [Order Date]"));
    EXPECT_EQ(Sorter.DescFieldList, QStringLiteral("[Order Date]"));

    // An unknown field, or a closed dataset, sorts nothing.
    EXPECT_FALSE(Sorter.DoSort(Grid, &Sales, {QStringLiteral("Nope")}, {false}));
    Sales.Close();
    EXPECT_FALSE(Sorter.DoSort(Grid, &Sales, {QStringLiteral("Name")}, {false}));
    // Only the first DoSort reached ApplySort. The unknown field and the closed dataset stop it
    // earlier.
    EXPECT_EQ(Sorter.Calls, 1);
}

TEST_F(vDBGridSortTest, ACalculatedFieldIsNoSortKeyAndALookupSortsByItsKey)
{
    // The table is closed so that these fields, including the calculated Twice and the lookup
    // Place, can be attached before it reopens.
    Table->Close();
    Conn->Execute(QStringLiteral("CREATE TABLE Cities (Code INTEGER PRIMARY KEY, Label VARCHAR(20))"));
    Conn->Execute(QStringLiteral("INSERT INTO Cities VALUES (3, 'Bern'), (1, 'Oslo'), (2, 'Rome')"));
    // Qty becomes the city code, so Place finds its label through Qty against Cities.Code. Orders
    // 1 to 5 then get codes 1, 2, 1, 3, 2, which are Oslo, Rome, Oslo, Bern, Rome.
    Conn->Execute(QStringLiteral("UPDATE Orders SET Qty = CASE City WHEN 'Bern' THEN 3 WHEN 'Oslo' THEN 1 ELSE 2 END"));
    TADOTable Cities(&Form);
    Cities.SetConnection(Conn);
    Cities.SetTableName(QStringLiteral("Cities"));
    Cities.Open();
    for (const char* Name : {"Id", "Name", "City"}) {
        TField* F = QString::fromLatin1(Name) == QStringLiteral("Id") ? static_cast<TField*>(new TIntegerField(&Form))
                                                                       : new TStringField(&Form);
        F->SetFieldName(QString::fromLatin1(Name));
        F->SetDataSet(Table);
    }
    auto* Qty = new TIntegerField(&Form);
    Qty->SetFieldName(QStringLiteral("Qty"));
    Qty->SetDataSet(Table);
    auto* Twice = new TIntegerField(&Form);
    Twice->SetFieldName(QStringLiteral("Twice"));
    Twice->SetFieldKind(fkCalculated);
    Twice->SetDataSet(Table);
    auto* Place = new TStringField(&Form);
    Place->SetFieldName(QStringLiteral("Place"));
    Place->SetFieldKind(fkLookup);
    Place->SetLookupDataSet(&Cities);
    Place->SetLookupKeyFields(QStringLiteral("Code"));
    Place->SetLookupResultField(QStringLiteral("Label"));
    Place->SetKeyFields(QStringLiteral("Qty"));
    Place->SetDataSet(Table);
    // Twice is Id times 2, computed for each record.
    Table->OnCalcFields = [](TDataSet* D) {
        D->FieldByName(QStringLiteral("Twice"))->SetAsInteger(D->FieldByName(QStringLiteral("Id"))->AsInteger() * 2);
    };
    Table->Open();
    for (int i = 0; i < Grid->Columns()->Count(); ++i)
        Grid->Columns()->Items(i)->SetWidth(60);
    TvDBGridDataSetSorter Sorter(&Form);
    Grid->SetSorter(&Sorter);
    const QStringList Before = Values(QStringLiteral("Id"), 5);

    // A calculated field is no sort key: nothing is stored and the Id order stays.
    ClickTitle(QStringLiteral("Twice"));
    EXPECT_EQ(Grid->SortFieldName(), QString());
    EXPECT_EQ(Values(QStringLiteral("Id"), 5), Before);

    // The lookup field sorts by the key it looks up with: Oslo (1), Rome (2), Bern (3).
    ClickTitle(QStringLiteral("Place"));
    EXPECT_EQ(Grid->SortFieldName(), QStringLiteral("PLACE"));
    EXPECT_EQ(Values(QStringLiteral("Place"), 5), QStringList({"Oslo", "Oslo", "Rome", "Rome", "Bern"}));
    // The second click sorts the keys descending, so code 3 (Bern) comes first.
    ClickTitle(QStringLiteral("Place"));
    EXPECT_EQ(Values(QStringLiteral("Place"), 1), QStringList({"Bern"}));
}

// OnChangeSortEx receives the new names and directions before they are stored, and its flag
// decides whether they are.
TEST_F(vDBGridSortTest, TitleClicksBuildTheSortTheEventsReceive)
{
    QString Names, Dirs;
    bool Accept = true;
    Grid->OnChangeSortEx = [&](TObject*, TDataSet*, const TSortFieldNames& N, const TSortDirections& D, bool& A) {
        Names = Join(N);
        Dirs = Join(D);
        A = Accept;
    };
    struct {
        const char* Click;
        bool Shift;
        const char* Names;
        const char* Dirs;
    } const Cases[] = {
        {"City", true, "NAME,CITY", "D,A"},
        {"Qty", true, "NAME,CITY,QTY", "D,D,A"},
        {"Qty", false, "QTY", "D"},
        // A plain click on the sorted second column reverses that column.
        {"City", false, "CITY", "A"},
    };
    // Each case starts again from NAME,CITY, both descending. For example, a Shift+click on Qty
    // appends it as A: "NAME,CITY,QTY" with "D,D,A". A plain click on Qty sorts by it alone in the
    // direction in force, D.
    for (const auto& C : Cases) {
        Grid->SetSortFieldName(QStringLiteral("NAME,CITY"));
        Grid->SetSortDirections(QStringLiteral("D,D"));
        ClickTitle(QString::fromLatin1(C.Click), C.Shift ? Qt::ShiftModifier : Qt::NoModifier);
        EXPECT_EQ(Names, QString::fromLatin1(C.Names)) << C.Click << C.Shift;
        EXPECT_EQ(Dirs, QString::fromLatin1(C.Dirs)) << C.Click << C.Shift;
        EXPECT_EQ(Grid->SortFieldName(), QString::fromLatin1(C.Names));
        EXPECT_EQ(Grid->SortDirections(), QString::fromLatin1(C.Dirs));
    }

    // Fewer directions stored than fields sorted: a Shift+click on the second reverses its missing ascending.
    Grid->SetSortFieldName(QStringLiteral("NAME,CITY"));
    // With one direction for two fields, City's missing entry counts as A, so the Shift+click
    // turns it to D.
    Grid->SetSortDirections(QStringLiteral("D"));
    ClickTitle(QStringLiteral("City"), Qt::ShiftModifier);
    EXPECT_EQ(Dirs, QStringLiteral("D,D"));

    // A refusal leaves the sort as it was.
    Accept = false;
    // The event still receives the sort it would have made, but the stored sort is untouched.
    ClickTitle(QStringLiteral("Qty"));
    EXPECT_EQ(Names, QStringLiteral("QTY"));
    EXPECT_EQ(Grid->SortFieldName(), QStringLiteral("NAME,CITY"));
    // ChangeSort of one direction hands it to every field.
    Accept = true;
    // With one flag, every listed field gets that direction, and SortDesc takes it too.
    EXPECT_TRUE(Grid->ChangeSort(QStringLiteral("Name,City"), true));
    EXPECT_EQ(Dirs, QStringLiteral("D,D"));
    EXPECT_TRUE(Grid->SortDesc());
}

// OnChangeSort gets the whole sort as one comma-separated text with a single direction flag.
TEST_F(vDBGridSortTest, TheSingleDirectionEventGetsTheCurrentSortAndMayFail)
{
    QStringList Calls;
    bool Fail = false;
    Grid->OnChangeSort = [&](TObject*, TDataSet*, const QString& Name, bool Desc, bool&) {
        Calls << Name + (Desc ? QStringLiteral(" desc") : QStringLiteral(" asc"));
        if (Fail)
            throw std::runtime_error("no sort today");
    };
    Grid->SetSortFieldName(QStringLiteral("NAME"));
    // NAME is already sorted, so this click reverses it to descending. The Shift+click and ReSort
    // then pass that one direction, which is stored for both fields as "D,D".
    ClickTitle(QStringLiteral("Name"));
    ClickTitle(QStringLiteral("City"), Qt::ShiftModifier);
    EXPECT_TRUE(Grid->ReSort());
    EXPECT_EQ(Calls, QStringList({"NAME desc", "NAME,CITY desc", "NAME,CITY desc"}));
    EXPECT_EQ(Grid->SortDirections(), QStringLiteral("D,D"));

    // A failing handler: false from a call, a message from a click, and the sort stays.
    Fail = true;
    // An exception from the handler makes ChangeSort return false.
    EXPECT_FALSE(Grid->ChangeSort(QStringLiteral("Qty"), false));
    {
        // The scripted dialog service catches the message shown for the failing click, and only
        // while this scope lasts.
        TScriptedDialogService Dialogs;
        ClickTitle(QStringLiteral("Qty"));
        EXPECT_EQ(Dialogs.Shown().size(), 1u);
    }
    EXPECT_EQ(Grid->SortFieldName(), QStringLiteral("NAME,CITY"));

    // Neither a sorter nor an event: nothing is sorted and nothing changes.
    Grid->OnChangeSort = nullptr;
    // With no handler and no sorter, both calls report false.
    EXPECT_FALSE(Grid->ChangeSort(QStringLiteral("Qty"), true));
    EXPECT_FALSE(Grid->ReSort());
    EXPECT_EQ(Grid->SortFieldName(), QStringLiteral("NAME,CITY"));
}

TEST_F(vDBGridSortTest, TheSorterStaysOnTheRecordOrGoesToTheFirst)
{
    TvDBGridDataSetSorter Sorter(&Form);
    Grid->SetSorter(&Sorter);
    // The Qty values 9, 7, 4, 3 and 1 put charlie (Qty 1) fifth in descending order, and the
    // sorter follows it there.
    Table->Locate(QStringLiteral("Name"), QStringLiteral("charlie"), {});
    EXPECT_TRUE(Grid->ChangeSortEx(QStringLiteral("Qty"), QStringLiteral("D")));
    EXPECT_EQ(Table->FieldByName(QStringLiteral("Name"))->AsString(), QStringLiteral("charlie"));
    EXPECT_EQ(Table->RecNo(), 5);
    Sorter.SetGoToFirstAfterSort(true);
    // With GoToFirstAfterSort set, the sorter moves to the first record, alpha with Qty 9.
    EXPECT_TRUE(Grid->ReSort());
    EXPECT_EQ(Table->RecNo(), 1);
    EXPECT_EQ(Table->FieldByName(QStringLiteral("Name"))->AsString(), QStringLiteral("alpha"));
}
