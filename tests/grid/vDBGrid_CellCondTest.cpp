// Conditional cell formatting of the library grid, checked on the cells a recording canvas paints.
#include "GridFixture.h"

#include "grid/vDBGrid_CellCond.h"
#include "platform/vcl/DialogService.h"
#include "support/SaveShot.h"

#include <set>

namespace {

class vDBGrid_CellCondTest : public TGridFixture {
protected:
    void SetUp() override
    {
        const QString Today = FormatDateTime(QStringLiteral("yyyy-mm-dd"), Date());
        Open(QStringLiteral("CREATE TABLE Orders (Id INTEGER PRIMARY KEY, Item VARCHAR(20), Qty INTEGER, Price REAL, "
                            "Due DATE, Paid BOOLEAN, Note VARCHAR(20))"),
             QStringLiteral("INSERT INTO Orders VALUES (1, 'Apple', 5, 120.0, '2020-05-01', 1, NULL), "
                            "(2, 'Banana', 15, 80.0, '%1', 0, 'urgent'), (3, 'Cherry', 8, 150.0, '2031-01-09', 1, ''), "
                            "(4, 'apple pie', 20, 0.1 + 0.2, '2020-05-01', 0, 'later')")
                 .arg(Today),
             700, 200);
        Conds = Grid->CellParamsCondList();
        Grid->OptionsEx2()->CellCondition()->SetActive(true);
    }

    TCellParamsCond* Rule(const char* Field, TCellParamsCondOperators Op, const QString& Value,
                          TCellParamsCondActions Action = cpaSet)
    {
        TCellParamsCond* C = Conds->Add();
        C->FieldName = QString::fromLatin1(Field);
        C->CondOperator = Op;
        C->Value = Value;
        C->Action = Action;
        return C;
    }
    // The rows (1 to 4) whose cell of Field was filled with Colour.
    std::set<int> Filled(const char* Field, TColor Colour)
    {
        const std::vector<TCanvasRecord> R = Record();
        std::set<int> Rows;
        for (int Row = 1; Row <= 4; ++Row)
            if (Fill(R, Grid->CellRect(RawCol(QString::fromLatin1(Field)), Row)) == Colour)
                Rows.insert(Row);
        return Rows;
    }

    TCellParamsCondList* Conds = nullptr;
};

TEST_F(vDBGrid_CellCondTest, EachOperatorColoursTheCellsItHoldsFor)
{
    struct {
        const char* Field;
        TCellParamsCondOperators Op;
        QString Value;
        std::set<int> Rows;
    } const Cases[] = {
        {"Qty", cpoEqual, "8", {3}},
        {"Qty", cpoLess, "10", {1, 3}},
        {"Qty", cpoGreaterOrEq, "15", {2, 4}},
        {"Qty", cpoNotEqual, "15", {1, 3, 4}},
        {"Qty", cpoStart, "1", {}},                   // no text operators on numbers
        {"Price", cpoEqual, "0.3", {4}},              // 0.1 + 0.2, within 1E-15
        {"Price", cpoGreater, "=AVG(Price)", {1, 3}}, // the column's average, 87.575
        {"Qty", cpoLess, "=Price", {1, 2, 3}},        // another field of the record
        {"Id", cpoEqual, "=COUNTALL(Note)", {4}},     // the number of records
        {"Item", cpoEqual, "apple", {1}},             // without regard to case
        {"Item", cpoContain, "APPLE", {1, 4}},
        {"Item", cpoNotContain, "apple", {2, 3}},
        {"Item", cpoStart, "ban", {2}},
        {"Item", cpoLess, "Banana", {1}},             // by character code: "apple pie" is greater
        {"Note", cpoEqual, "", {1}},                  // exactly the nulls
        {"Note", cpoNotEqual, "", {2, 3, 4}},
        {"Note", cpoLess, "", {}},
        {"Paid", cpoEqual, "Y", {1, 3}},              // a beginning of "Yes"
        {"Paid", cpoEqual, "1", {1, 3}},
        {"Paid", cpoEqual, "true", {2, 4}},           // any other text means False
        {"Due", cpoEqual, "=$Date", {2}},
        {"Due", cpoGreater, DateToStr(EncodeDate(2025, 1, 1)), {2, 3}}, // today, and 2031
        {"Due", cpoAllways, "", {1, 2, 3, 4}},
    };
    for (const auto& C : Cases) {
        Conds->Clear();
        Rule(C.Field, C.Op, C.Value)->BkColor = clYellow;
        Grid->Invalidate();
        EXPECT_EQ(Filled(C.Field, clYellow), C.Rows) << C.Field << " " << C.Op << " " << C.Value.toStdString();
    }
}

TEST_F(vDBGrid_CellCondTest, RulesChainFromLeftToRightAndApplyToTheirCellsOrRows)
{
    // Qty below 10 and Price above 100: rows 1 and 3.
    Rule("Qty", cpoLess, QStringLiteral("10"), cpaAND);
    Rule("Price", cpoGreater, QStringLiteral("100"))->BkColor = clYellow;
    EXPECT_EQ(Filled("Price", clYellow), (std::set<int> {1, 3}));
    EXPECT_TRUE(Filled("Qty", clYellow).empty()); // the rule's own field only

    // (A or B) and C: (Item starts with "b" or Qty is 20) and Price is below 100: rows 2 and 4.
    Conds->Clear();
    Rule("Item", cpoStart, QStringLiteral("b"), cpaOR);
    Rule("Qty", cpoEqual, QStringLiteral("20"), cpaAND);
    TCellParamsCond* C = Rule("Price", cpoLess, QStringLiteral("100"));
    C->BkColor = clAqua;
    C->WholeRow = true;
    Grid->Invalidate();
    EXPECT_EQ(Filled("Item", clAqua), (std::set<int> {2, 4}));

    // A chain left open at the end applies nothing; a true rule with StopIfTrue stops the later ones, also for
    // cells of other fields.
    Conds->Clear();
    Rule("Qty", cpoAllways, QString(), cpaAND)->BkColor = clRed;
    Grid->Invalidate();
    EXPECT_TRUE(Filled("Qty", clRed).empty());
    Conds->Clear();
    Rule("Qty", cpoLess, QStringLiteral("10"))->StopIfTrue = true;
    Rule("Item", cpoAllways, QString())->BkColor = clLime;
    Grid->Invalidate();
    EXPECT_EQ(Filled("Item", clLime), (std::set<int> {2, 4}));

    // A highlighted cell keeps its colours.
    Conds->Clear();
    C = Rule("Id", cpoAllways, QString());
    C->FontColor = clRed;
    C->BkColor = clYellow;
    Grid->SetOptions(Grid->Options() | dgAlwaysShowSelection);
    Table->First();
    Grid->SetSelectedIndex(Column(QStringLiteral("Id"))->Index());
    const std::vector<TCanvasRecord> R = Record();
    EXPECT_NE(Fill(R, Grid->CellRect(RawCol(QStringLiteral("Id")), 1)), clYellow);
    EXPECT_EQ(Fill(R, Grid->CellRect(RawCol(QStringLiteral("Id")), 2)), clYellow);
    EXPECT_EQ(TextColor(R, Grid->CellRect(RawCol(QStringLiteral("Id")), 2)), clRed);
}

TEST_F(vDBGrid_CellCondTest, AFailingRuleIsSwitchedOffAndToldOnceAfterThePaint)
{
    TScriptedDialogService Dialogs;
    TCellParamsCond* Bad = Rule("Nope", cpoEqual, QStringLiteral("1"));
    Bad->BkColor = clRed;
    Rule("Qty", cpoLess, QStringLiteral("=SUMMARY(Qty)"))->BkColor = clRed; // no such aggregate nor field
    Rule("Qty", cpoEqual, QStringLiteral("5"))->BkColor = clYellow;
    EXPECT_EQ(Filled("Qty", clYellow), (std::set<int> {1}));
    EXPECT_TRUE(Bad->Deactive);
    EXPECT_FALSE(Bad->ErrorDesc.isEmpty());
    EXPECT_TRUE(Conds->Items(1)->Deactive);
    EXPECT_TRUE(Dialogs.Shown().empty()) << "nothing is shown from inside the paint";
    QCoreApplication::processEvents();
    ASSERT_EQ(Dialogs.Shown().size(), 2u);
    EXPECT_TRUE(Dialogs.Shown()[0].Text.contains(QStringLiteral("Invalid condition for field Nope.")));
    Record();
    QCoreApplication::processEvents();
    EXPECT_EQ(Dialogs.Shown().size(), 2u);
}

// A rule switched off, by hand or by its failure, stays a false link of its chain: the rules before and after it
// never join into one.
TEST_F(vDBGrid_CellCondTest, ARuleSwitchedOffStaysAFalseLinkOfItsChain)
{
    TScriptedDialogService Dialogs;
    Rule("Qty", cpoLess, QStringLiteral("10"), cpaAND);
    Rule("Item", cpoEqual, QStringLiteral("Apple"))->Deactive = true;
    Rule("Qty", cpoGreater, QStringLiteral("10"))->BkColor = clYellow;
    EXPECT_EQ(Filled("Qty", clYellow), (std::set<int> {2, 4}));
    // Failing on this paint: the same.
    Conds->Clear();
    Rule("Qty", cpoLess, QStringLiteral("10"), cpaAND);
    Rule("Nope", cpoEqual, QStringLiteral("1"));
    Rule("Qty", cpoGreater, QStringLiteral("10"))->BkColor = clYellow;
    Grid->Invalidate();
    EXPECT_EQ(Filled("Qty", clYellow), (std::set<int> {2, 4}));
    // An OR chain still holds through its other links; a chain ended by a rule switched off applies nothing.
    Conds->Clear();
    Rule("Qty", cpoLess, QStringLiteral("6"), cpaOR);
    Rule("Item", cpoEqual, QStringLiteral("Banana"), cpaOR)->Deactive = true;
    TCellParamsCond* Or = Rule("Qty", cpoEqual, QStringLiteral("20"));
    Or->BkColor = clAqua;
    Rule("Id", cpoAllways, QString())->Deactive = true;
    Grid->Invalidate();
    EXPECT_EQ(Filled("Qty", clAqua), (std::set<int> {1, 4}));
    QCoreApplication::processEvents();
}

// A cell handler that fails on one record costs that cell its colours only, the others are painted, and the failure
// is told once after the paint, not again with every repaint.
TEST_F(vDBGrid_CellCondTest, AHandlerFailingOnOneRecordSparesTheOtherCells)
{
    TScriptedDialogService Dialogs;
    Grid->OnGetCellParams = [](TObject*, TField* F, TFont*, TColor& Background, bool, bool) {
        const bool Banana = F->DataSet()->FieldByName(QStringLiteral("Id"))->AsInteger() == 2;
        if (Banana && F->FieldName() == QLatin1String("Item"))
            throw Exception(QStringLiteral("no colour for Banana"));
        Background = clAqua;
    };
    const std::vector<TCanvasRecord> R = Record();
    for (const char* Field : {"Item", "Qty", "Due"})
        for (int Row = 1; Row <= 4; ++Row) {
            const TColor Filled = Fill(R, Grid->CellRect(RawCol(QString::fromLatin1(Field)), Row));
            if (Row == 2 && QLatin1String(Field) == QLatin1String("Item")) {
                EXPECT_NE(Filled, clAqua);
            } else {
                EXPECT_EQ(Filled, clAqua) << Field << " row " << Row;
            }
        }
    // Every cell of the record shows its text, the failing one too.
    EXPECT_EQ(Texts(R, Grid->CellRect(RawCol(QStringLiteral("Item")), 2)), QStringList {"Banana"});
    EXPECT_EQ(Texts(R, Grid->CellRect(RawCol(QStringLiteral("Item")), 4)), QStringList {"apple pie"});
    QCoreApplication::processEvents();
    ASSERT_EQ(Dialogs.Shown().size(), 1u);
    EXPECT_TRUE(Dialogs.Shown()[0].Text.contains(QStringLiteral("No colour for Banana.")));
    Record();
    QCoreApplication::processEvents();
    EXPECT_EQ(Dialogs.Shown().size(), 1u);
}

TEST_F(vDBGrid_CellCondTest, ResultsAreKeptPerRowUntilTheNextRepaintRequest)
{
    Rule("Qty", cpoLess, QStringLiteral("10"))->BkColor = clYellow;
    Record();
    EXPECT_NE(Conds->Items(0)->LastRecNo, -1);
    Grid->Invalidate();
    EXPECT_EQ(Conds->Items(0)->LastRecNo, -1);
    // Switched off, nothing is evaluated.
    Grid->OptionsEx2()->CellCondition()->SetActive(false);
    EXPECT_TRUE(Filled("Qty", clYellow).empty());
    EXPECT_EQ(Conds->Items(0)->LastRecNo, -1);
}

TEST_F(vDBGrid_CellCondTest, TheRulesTravelAsSettingsText)
{
    TCellParamsCond* C = Rule("Item", cpoContain, QStringLiteral("an"), cpaOR);
    C->FontColor = clRed;
    C->ImageDef.UseDataImage = true;
    C->ImageDef.ImageIndex = 2;
    C->ImageDef.ShowText = QStringLiteral("+");
    Rule("Qty", cpoGreater, QStringLiteral("=AVG(Qty)"))->StopIfTrue = true;
    TStringList Text;
    Conds->StoreToIniContent(&Text, QStringLiteral("F.G"));
    EXPECT_TRUE(Text.Text().contains(QStringLiteral("[F.G.CellParamsCond1]")));

    TvDBGrid Other(&Form);
    TCellParamsCondList* O = Other.CellParamsCondList();
    O->LoadFromIniContent(&Text, QStringLiteral("F.G"));
    ASSERT_EQ(O->Count(), 2);
    EXPECT_TRUE(Other.OptionsEx2()->CellCondition()->Active());
    EXPECT_EQ(O->Items(0)->FieldName, QStringLiteral("Item"));
    EXPECT_EQ(O->Items(0)->CondOperator, cpoContain);
    EXPECT_EQ(O->Items(0)->Action, cpaOR);
    EXPECT_EQ(O->Items(0)->FontColor, clRed);
    EXPECT_EQ(O->Items(0)->BkColor, clNone);
    EXPECT_EQ(O->Items(0)->ImageDef.ImageIndex, 2);
    EXPECT_EQ(O->Items(0)->ImageDef.ShowText, QStringLiteral("+"));
    EXPECT_TRUE(O->Items(1)->StopIfTrue);

    // Text without rules, a damaged count, bad numbers: the rules there are kept, none is made empty.
    struct {
        const char* Ini;
        int Count;
    } const Damaged[] = {
        {"[F.G]\nCellParamsCondCount=0\n", 2},
        {"", 2},
        {"[F.G]\nCellParamsCondCount=x\n", 2},
        {"[F.G]\nCellParamsCondCount=3\n[F.G.CellParamsCond0]\nField=Item\nOperator=99\n"
         "[F.G.CellParamsCond1]\nField=Qty\nOperator=10\nAction=x\n[F.G.CellParamsCond2]\nAction=-4\n",
         1},
    };
    for (const auto& D : Damaged) {
        TStringList L;
        L.SetText(QString::fromLatin1(D.Ini));
        O->LoadFromIniContent(&L, QStringLiteral("F.G"));
        ASSERT_EQ(O->Count(), D.Count) << D.Ini;
    }
    EXPECT_EQ(O->Items(0)->FieldName, QStringLiteral("Qty"));
    EXPECT_EQ(O->Items(0)->CondOperator, cpoAllways);
    EXPECT_EQ(O->Items(0)->Action, cpaSet);
}

TEST_F(vDBGrid_CellCondTest, AGridWithConditionalColoursLooksFinished)
{
    TCellParamsCond* C = Rule("Qty", cpoGreaterOrEq, QStringLiteral("15"));
    C->BkColor = 0xCCE5FF;
    C->FontColor = 0x0000A0;
    C->Bold = true;
    C = Rule("Paid", cpoEqual, QStringLiteral("Yes"));
    C->BkColor = 0xD8F5D8;
    C->WholeRow = true;
    Rule("Price", cpoGreater, QStringLiteral("=AVG(Price)"))->Bold = true;
    for (const char* F : {"Id", "Item", "Qty", "Price", "Due", "Paid", "Note"})
        Column(QString::fromLatin1(F))->SetWidth(88);
    const QImage Image = Paint();
    SaveShot(Image, QStringLiteral("grid_conditions"));
    EXPECT_FALSE(Image.isNull());
}

} // namespace
