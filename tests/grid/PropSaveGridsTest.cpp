// Grid persistence: a grid's settings saved through the form persistence, the form destroyed, a new one read from
// the same settings file; stale and damaged sections restore what they can.
#include "GridFixture.h"

#include "grid/PropSaveGrids.h"
#include "grid/vDBGrid_CellCond.h"
#include "controls/vDBRecView.h"
#include "support/MemoryTables.h"

#include <QFile>
#include <QTemporaryDir>

namespace {

// A form with a grid over a table, a settings store on a file, the form's persistence driver and a grid saver.
struct TSavedForm {
    // The form's name and the grid make up the section names in the store, such as Orders.Grid and
    // Orders.Grid.Column0. Each test builds a fresh form on the same file name, so a second
    // instance reads what the first one wrote.
    explicit TSavedForm(const QString& FileName)
    {
        Form = std::make_unique<TForm>();
        Form->SetName(QStringLiteral("Orders"));
        Form->SetBounds(0, 0, 700, 300);
        Conn = NewMemoryDatabase(Form.get());
        Conn->Execute(QStringLiteral("CREATE TABLE Items (Id INTEGER PRIMARY KEY, Item VARCHAR(20), Qty INTEGER, "
                                     "Price REAL, Street VARCHAR(20), City VARCHAR(20))"));
        Conn->Execute(QStringLiteral("INSERT INTO Items VALUES (1, 'Nut', 5, 1.5, 'Main St', 'Oslo'), "
                                     "(2, 'Bolt', 12, 2.25, 'Hill Rd', 'Rome')"));
        Table = NewTableOf(Conn, QStringLiteral("Items"));
        auto* Source = new TDataSource(Form.get());
        Source->SetDataSet(Table);
        Grid = NewGrid(Form.get(), Source, 660, 260);
        // The table is opened only after the grid is bound to its source, so the grid's columns
        // are built from the opened fields, one for each of the six.
        Table->Open();
        // Settings is a local object: only the store, driver and saver pointers it exposes are
        // kept for the test to use.
        const TGridSettings Settings(Form.get(), FileName);
        Store = Settings.Store;
        Driver = Settings.Driver;
        Saver = Settings.Saver;
    }
    // The match on the field name is exact, including case. It returns nullptr when no column
    // shows that field, so the callers rely on the six field names as the table spells them.
    TColumn* Column(const char* Name) const
    {
        for (int i = 0; i < Grid->Columns()->Count(); ++i)
            if (Grid->Columns()->Items(i)->FieldName() == QLatin1String(Name))
                return Grid->Columns()->Items(i);
        return nullptr;
    }
    // Field names are listed in the grid's current column order, which is what a restored order is
    // compared with.
    QStringList Order() const
    {
        QStringList L;
        for (int i = 0; i < Grid->Columns()->Count(); ++i)
            L << Grid->Columns()->Items(i)->FieldName();
        return L;
    }

    std::unique_ptr<TForm> Form;
    TADOConnection* Conn = nullptr;
    TADOTable* Table = nullptr;
    TvDBGrid* Grid = nullptr;
    TPropSaveFile* Store = nullptr;
    TPropSaveMain* Driver = nullptr;
    TvDBGridsPropSave* Saver = nullptr;
};

class PropSaveGridsTest : public ::testing::Test {
protected:
    QString FileName() const { return Dir.filePath(QStringLiteral("settings.ini")); }
    void WriteFile(const QString& Text)
    {
        QFile F(FileName());
        ASSERT_TRUE(F.open(QIODevice::WriteOnly));
        F.write(Text.toUtf8());
    }
    QTemporaryDir Dir;
};

TEST_F(PropSaveGridsTest, EverySettingComesBackInANewForm)
{
    {
        // Form A lives in its own scope, so it is destroyed before B is built. Everything B gets
        // must therefore come through the file.
        TSavedForm A(FileName());
        A.Column("Price")->SetIndex(0);
        A.Column("Item")->SetWidth(123);
        A.Column("Id")->SetVisible(false);
        // The sort name is given in upper case, unlike the field Qty. It must come back exactly as
        // stored, not changed to the field's spelling.
        A.Grid->SetSortFieldName(QStringLiteral("QTY"));
        A.Grid->SetSortDesc(true);
        A.Grid->SetTitleLines(2);
        A.Grid->SetColorOddRow(clAqua);
        A.Grid->OptionsEx2()->Appearance()->SetDrawColoredRow(true);
        A.Grid->FixedColText()->SetFixedColWidth(40);
        A.Grid->FixedColText()->SetTextMask(QStringLiteral("<<#>>"));
        TFooterRow* F = A.Grid->FooterRow();
        F->SetFooterVisible(true);
        F->SetSimpleText(QStringLiteral("total"));
        F->FieldFooterDefs()->SetValues(QStringLiteral("Qty"), QStringLiteral("%SUM;R"));
        TStringList Groups;
        Groups.SetText(QStringLiteral("[1::Where::::::::0]\nStreet=M\nCity=0\n"));
        A.Grid->SetFieldsGroups(&Groups);
        A.Grid->OptionsEx2()->Groups()->SetActive(true);
        // Collapsing the group after it is active is part of what is saved. B must come back with
        // City still hidden.
        A.Grid->CollapseGroup(A.Table->FieldByName(QStringLiteral("Street")));
        TCellParamsCond* C = A.Grid->CellParamsCondList()->Add();
        C->FieldName = QStringLiteral("Qty");
        C->CondOperator = cpoGreater;
        C->Value = QStringLiteral("10");
        C->BkColor = clYellow;
        A.Grid->OptionsEx2()->CellCondition()->SetActive(true);
        // SaveProperties writes into the store in memory, and SaveFile puts it on disk. Without
        // the second call, B would read an empty file.
        A.Driver->SaveProperties();
        ASSERT_TRUE(A.Store->SaveFile());
    }
    TSavedForm B(FileName());
    // Before reading, B has the table's own order, with Id first. A restored order therefore
    // cannot be left over from construction.
    ASSERT_EQ(B.Order().first(), QStringLiteral("Id"));
    B.Driver->ReadProperties();
    // Moving Price to index 0 shifts every other column one place right. The stored order is
    // Price, Id, Item, Qty, Street, City.
    EXPECT_EQ(B.Order(), QStringList({"Price", "Id", "Item", "Qty", "Street", "City"}));
    EXPECT_EQ(B.Column("Item")->Width(), 123);
    EXPECT_FALSE(B.Column("Id")->Visible());
    EXPECT_EQ(B.Grid->SortFieldName(), QStringLiteral("QTY"));
    EXPECT_TRUE(B.Grid->SortDesc());
    EXPECT_EQ(B.Grid->TitleLines(), 2);
    EXPECT_EQ(B.Grid->ColorOddRow(), clAqua);
    EXPECT_TRUE(B.Grid->OptionsEx2()->Appearance()->DrawColoredRow());
    EXPECT_EQ(B.Grid->FixedColText()->FixedColWidth(), 40);
    EXPECT_EQ(B.Grid->FixedColText()->TextMask(), QStringLiteral("<<#>>"));
    EXPECT_TRUE(B.Grid->FooterRow()->FooterVisible());
    EXPECT_EQ(B.Grid->FooterRow()->SimpleText(), QStringLiteral("total"));
    EXPECT_EQ(B.Grid->FooterRow()->FieldFooterDefs()->Values(QStringLiteral("Qty")), QStringLiteral("%SUM;R"));
    EXPECT_TRUE(B.Grid->OptionsEx2()->Groups()->Active());
    EXPECT_TRUE(B.Grid->GetFieldGroupInfo(B.Table->FieldByName(QStringLiteral("City"))).IsGrouped);
    EXPECT_FALSE(B.Column("City")->Visible()); // still collapsed
    ASSERT_EQ(B.Grid->CellParamsCondList()->Count(), 1);
    EXPECT_EQ(B.Grid->CellParamsCondList()->Items(0)->Value, QStringLiteral("10"));
    EXPECT_EQ(B.Grid->CellParamsCondList()->Items(0)->BkColor, clYellow);
    EXPECT_TRUE(B.Grid->OptionsEx2()->CellCondition()->Active());
}

TEST_F(PropSaveGridsTest, TheRecordViewKeepsItsFontsAndLists)
{
    // The view is named RecView and its name is added to the saver's component list, in both
    // forms. Only a name the saver lists is saved and read back, and the name must match in the
    // two forms.
    const auto MakeView = [](TSavedForm& S) {
        auto* V = new TvDBRecView(S.Form.get());
        V->SetName(QStringLiteral("RecView"));
        V->SetParent(S.Form.get());
        V->SetBounds(10, 10, 300, 200);
        V->SetDataSource(S.Grid->DataSource());
        S.Saver->Components()->Add(QStringLiteral("RecView"));
        return V;
    };
    {
        TSavedForm A(FileName());
        TvDBRecView* V = MakeView(A);
        V->Font()->SetSize(13);
        V->SpecFont()->SetName(QStringLiteral("Go Mono"));
        // The lists are set and read through the Qt property system. So the test checks the same
        // string lists the saver stores, not a view-specific API.
        V->setProperty("Fields", QStringList({"Item=Article", "Qty=Count"}));
        V->setProperty("SpecFields", QStringList({"Qty"}));
        V->setProperty("PickLists", QStringList({"City=Oslo;Rome"}));
        A.Driver->SaveProperties();
        ASSERT_TRUE(A.Store->SaveFile());
    }
    TSavedForm B(FileName());
    TvDBRecView* V = MakeView(B);
    B.Driver->ReadProperties();
    EXPECT_EQ(V->Font()->Size(), 13);
    EXPECT_EQ(V->SpecFont()->Name(), QStringLiteral("Go Mono"));
    EXPECT_EQ(V->property("Fields").toStringList(), QStringList({"Item=Article", "Qty=Count"}));
    EXPECT_EQ(V->property("SpecFields").toStringList(), QStringList({"Qty"}));
    EXPECT_EQ(V->property("PickLists").toStringList(), QStringList({"City=Oslo;Rome"}));
}

TEST_F(PropSaveGridsTest, StaleAndDamagedSectionsRestoreWhatTheyCan)
{
    // The file is written before the form exists, so the constructor sees the damaged store.
    // ColCount claims 9 columns, but only three column sections follow: one names a field that is
    // gone, and two hold widths or visibility that are no numbers. Only two of the four counted
    // conditions are present, the first with an unknown operator. The group list's only item is
    // cut short.
    WriteFile(QStringLiteral("[Orders.Grid]\n"
                             "ColCount=9\nSortField=ITEM\nColumnWidth=-5\nLookStyle=99\nTitleLines=abc\n"
                             "DrawingStyle=7\nCellParamsCondCount=4\nFixedColWidth=11\nFixedColTextMask=ignored\n"
                             "[Orders.Grid.Column0]\nFieldName=Gone\nColWidth=80\n"
                             "[Orders.Grid.Column1]\nFieldName=Qty\nColWidth=77\nColVisible=yes?\n"
                             "[Orders.Grid.Column2]\nFieldName=Item\nColWidth=-\n"
                             "[Orders.Grid.CellParamsCond1]\nField=Item\nOperator=42\n"
                             "[Orders.Grid.CellParamsCond2]\nField=Qty\nOperator=3\nValue=3\n"
                             "[Orders.Grid.FieldsGroup]\nItemsCount=2\nItem0=[x\n"));
    TSavedForm B(FileName());
    // The width and look style are taken before reading, so the checks below can show that a bad
    // stored value left the grid's own value in place.
    const int ItemWidth = B.Column("Item")->Width();
    const TGridLookStyles Look = B.Grid->GridLookStyle();
    B.Driver->ReadProperties();
    // The known columns come back in their stored order; every column stays.
    EXPECT_LT(B.Order().indexOf(QStringLiteral("Qty")), B.Order().indexOf(QStringLiteral("Item")));
    EXPECT_EQ(B.Order().size(), 6);
    EXPECT_EQ(B.Column("Qty")->Width(), 77);
    // The ColWidth of "-" is not a number, so Item keeps the width it had before reading. Its
    // position still moves after Qty.
    EXPECT_EQ(B.Column("Item")->Width(), ItemWidth);
    EXPECT_EQ(B.Grid->SortFieldName(), QStringLiteral("ITEM"));
    EXPECT_EQ(B.Grid->ColumnWidth(), cwNone);
    EXPECT_EQ(B.Grid->GridLookStyle(), Look);
    // The TitleLines of "abc" is not read as a number, and the title lines stay at 1.
    EXPECT_EQ(B.Grid->TitleLines(), 1);
    EXPECT_EQ(B.Grid->FixedColText()->TextMask(), QString());
    // The one condition there is, none made empty.
    ASSERT_EQ(B.Grid->CellParamsCondList()->Count(), 1);
    // Only the condition on Qty is kept. The one on Item with operator 42 is dropped, and the two
    // counted but missing sections add nothing.
    EXPECT_EQ(B.Grid->CellParamsCondList()->Items(0)->FieldName, QStringLiteral("Qty"));
    // The stale column's section is gone.
    EXPECT_FALSE(B.Store->SectionExists(QStringLiteral("Orders.Grid.Column0")));

    // Saving again writes a whole, sound section.
    B.Driver->SaveProperties();
    // The count written is the grid's six columns, not the 9 the damaged section claimed.
    EXPECT_EQ(B.Store->ReadInteger(QStringLiteral("Orders.Grid"), QStringLiteral("ColCount"), 0), 6);
}

// A stored column written with its field name in another case still finds its column.
TEST_F(PropSaveGridsTest, StoredColumnsFindTheirFieldsWithoutRegardToCase)
{
    // The stored names are CITY and qty, while Column() in this test looks them up in the table's
    // spelling. Each check below only passes if reading matched the names without regard to case.
    WriteFile(QStringLiteral("[Orders.Grid]\nColCount=2\n"
                             "[Orders.Grid.Column0]\nFieldName=CITY\nColWidth=91\nColVisible=1\n"
                             "[Orders.Grid.Column1]\nFieldName=qty\nColWidth=57\nColVisible=0\n"));
    TSavedForm B(FileName());
    B.Driver->ReadProperties();
    EXPECT_EQ(B.Column("City")->Width(), 91);
    EXPECT_FALSE(B.Column("Qty")->Visible());
    EXPECT_LT(B.Order().indexOf(QStringLiteral("City")), B.Order().indexOf(QStringLiteral("Qty")));
    // The four columns that have no stored section remain in the grid.
    EXPECT_EQ(B.Order().size(), 6);
}

// Counts, sizes and lines no grid can have, each alone in an otherwise sound store: every one is ignored and the
// grid keeps its own, reads in no time and still lays out and paints.
TEST_F(PropSaveGridsTest, CountsAndSizesBeyondAnyScreenAreIgnored)
{
    // Every value any case below could touch is packed into one string. One comparison before and
    // after reading then shows which value moved, and prints it together with the case.
    const auto State = [](TSavedForm& S) {
        const TField* Item = S.Table->FieldByName(QStringLiteral("Item"));
        return QStringLiteral("%1 w%2 d%3 lines%4/%5 fixed%6/%7 footer%8 conds%9")
            .arg(S.Order().join(u','))
            .arg(S.Column("Item")->Width())
            .arg(Item->DisplayWidth())
            .arg(S.Grid->RowLines())
            .arg(S.Grid->TitleLines())
            .arg(S.Grid->OptionsEx2()->FixedCell()->FixedCols())
            .arg(S.Grid->FixedColText()->FixedColWidth())
            .arg(S.Grid->FooterRow()->FooterHeight())
            .arg(S.Grid->CellParamsCondList()->Count());
    };
    // 2147483647 is the largest 32-bit int, and 99999999999 does not fit in one. The cases mix
    // these with negative and very large counts, each in a store that is sound otherwise.
    const char* const Cases[] = {
        "[Orders.Grid]\nColCount=2000000000\n[Orders.Grid.Column0]\nFieldName=City\n",
        "[Orders.Grid]\nColCount=-7\n",
        "[Orders.Grid]\nColCount=99999999999\n",
        "[Orders.Grid]\nColCount=1\n[Orders.Grid.Column0]\nFieldName=Item\nColWidth=2147483647\n",
        "[Orders.Grid]\nColCount=1\n[Orders.Grid.Column0]\nFieldName=Item\nFieldWidth=2147483647\n",
        "[Orders.Grid]\nRowDataLines=2147483647\nTitleLines=100000000\n",
        "[Orders.Grid]\nFixedColumnsCount=2147483647\n",
        "[Orders.Grid]\nFixedColWidth=2147483647\nFixedColTextMask=x\n",
        "[Orders.Grid]\nFooterFooterHeight=2147483647\nFooterFooterVisible=1\n",
        "[Orders.Grid]\nCellParamsCondCount=2000000000\n[Orders.Grid.CellParamsCond0]\nField=Qty\n",
    };
    for (const char* Case : Cases) {
        WriteFile(QString::fromLatin1(Case));
        TSavedForm B(FileName());
        // The footer is switched on before the first snapshot, so both snapshots see the same
        // footer and the FooterFooterVisible line cannot change the state.
        B.Grid->FooterRow()->SetFooterVisible(true);
        const QString Before = State(B);
        B.Driver->ReadProperties();
        EXPECT_EQ(State(B), Before) << Case;
        // The form is shown so the grid lays out with whatever was read. A null grab would mean
        // the grid could not be painted.
        B.Form->Show();
        EXPECT_FALSE(B.Grid->Widget()->grab().isNull()) << Case;
    }
}

// A settings file that counts a million rules and holds as many lines of them as a settings file may: each list a
// grid reads (cell conditions, data-image conditions, footer definitions, column groups, per-field lists) gets no
// more than the bound of its columns.
TEST_F(PropSaveGridsTest, AMillionStoredRulesAreHeldToTheBoundOfTheColumns)
{
    // Every list count below is expected to stop at this bound, whatever ItemsCount or the number
    // of lines claims.
    constexpr int Bound = TvDBGridsPropSave::MaxStoredColumns;
    QString Text = QStringLiteral("[Orders.Grid]\nCellParamsCondCount=1000000\n");
    // There are 5000 condition sections against a claimed 1000000. The test expects a count this
    // damaged to read no rules at all.
    for (int I = 0; I < 5000; ++I)
        Text += QStringLiteral("[Orders.Grid.CellParamsCond%1]\nField=Qty\nOperator=0\nValue=%1\n").arg(I);
    const struct {
        const char* Section;
        const char* First;
        const char* Item;
    } Lists[] = {
        {"Orders.GridDataImages", "[Qty]", ">%1=1"},
        {"Orders.GridFooterFieldFooterDefs", "Qty=%SUM;R", "Qty=%SUM;B"},
        {"Orders.Grid.FieldsGroup", "[1::Group]", "Item%1="},
        {"Orders.GridTitleHints", "Qty=Q", "Qty=Q%1"},
    };
    for (const auto& L : Lists) {
        // Each list section claims 1000000 items and holds 40000: a first item that makes sense
        // for its list, then lines that differ by index.
        Text += QStringLiteral("[%1]\nItemsCount=1000000\nItem0=%2\n").arg(QLatin1String(L.Section), QLatin1String(L.First));
        for (int I = 1; I < 40000; ++I)
            Text += QStringLiteral("Item%1=%2\n").arg(I).arg(QString::fromLatin1(L.Item).arg(I));
    }
    WriteFile(Text);
    TSavedForm B(FileName());
    // The three store switches are turned on before reading, because the counts below expect the
    // data-image, footer, group and title-hint lists all to be read.
    B.Saver->SetStoreDesignSetting(true);
    B.Saver->SetStoreFooterRow(true);
    B.Saver->SetStoreFieldsGroup(true);
    B.Driver->ReadProperties();
    EXPECT_EQ(B.Grid->CellParamsCondList()->Count(), 0) << "a damaged count reads no rules";
    EXPECT_EQ(B.Grid->DataImages()->Count(), Bound);
    EXPECT_EQ(B.Grid->FooterRow()->FieldFooterDefs()->Count(), Bound);
    EXPECT_EQ(B.Grid->FieldsGroups()->Count(), Bound);
    EXPECT_EQ(B.Grid->TitleHints()->Count(), Bound);
    // Painting the grid with every capped list in place checks that the bounded lists still draw.
    B.Form->Show();
    EXPECT_FALSE(B.Grid->Widget()->grab().isNull());
}

TEST_F(PropSaveGridsTest, AStoreWithoutConditionsKeepsTheGridsOwn)
{
    WriteFile(QStringLiteral("[Orders.Grid]\nSortField=QTY\n"));
    TSavedForm B(FileName());
    // The grid has a condition of its own before reading, and the store has no condition section
    // at all.
    B.Grid->CellParamsCondList()->Add()->FieldName = QStringLiteral("Item");
    B.Driver->ReadProperties();
    // The grid's condition stays, while the sort field from the same section is still read. So a
    // section that is missing does not clear what the grid has.
    EXPECT_EQ(B.Grid->CellParamsCondList()->Count(), 1);
    EXPECT_EQ(B.Grid->SortFieldName(), QStringLiteral("QTY"));
}

} // namespace
