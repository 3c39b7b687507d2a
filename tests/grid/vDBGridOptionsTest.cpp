// The option objects against a spy grid: what each setter stores and which reaction it asks for.
#include "grid/vDBGridOptions.h"

#include "platform/db/Fields.h"

#include <QStringList>
#include <functional>
#include <gtest/gtest.h>

namespace {

// Records every call of the option objects, in order: "inv", "lay", "ftr" and the switches.
class TSpyGrid : public TvDBGridOptionsHost {
public:
    // Mutable so that const overrides such as GridColumnField can record too; entries carrying a
    // value format bools as 0 or 1 and enums as their integer, so csDropDownList shows up as
    // "combo:2".
    mutable QStringList Calls;
    // Scale factor for ScaledValue; DerivedHeightsAndFooterGeometry raises it to 1.5 to show which
    // heights go through scaling.
    double Ratio = 1.0;
    // Returned as the grid's font, so parts that follow ParentFont copy their name, colour and
    // style from here.
    TFont Font;
    int Accepted = -1; // what SetDataFixedCols gives back; -1 = the count asked for
    // When true, GetFooterText returns the defined text without passing it through
    // FooterTagsReplaced.
    bool Designing = false;
    // The footer is placed from this rectangle: FooterRect starts at its bottom (200) and spans
    // its full width (400).
    TRect Client = Rect(0, 0, 400, 200);
    // Only cell (1,1) has this rectangle; every other cell comes back empty, which the footer
    // treats as a hidden column.
    TRect Cell = Rect(20, 40, 84, 58);
    // The footer height and the group band height in the tests both come out as this 18.
    int RowHeight = 18;

    void Invalidate() override { Calls << QStringLiteral("inv"); }
    void RefreshLayout() override { Calls << QStringLiteral("lay"); }
    void PaintFooter() override { Calls << QStringLiteral("ftr"); }
    // Rounds rather than truncates, e.g. 6 at Ratio 1.5 gives 9.
    int ScaledValue(int Value) const override { return static_cast<int>(Round(Value * Ratio)); }
    // const_cast lets a const getter hand out the spy's own font, so changes the tests make to
    // Font are seen by the parts.
    TFont* GridFont() const override { return const_cast<TFont*>(&Font); }
    // With no dataset, the filter getters fall back to the filter configuration's own wildcard and
    // operator.
    TDataSet* GridDataSet() const override { return nullptr; }
    bool GridDesigning() const override { return Designing; }
    int SetDataFixedCols(int Count) override
    {
        Calls << QStringLiteral("fixed:%1").arg(Count);
        // The grid may accept fewer columns than asked for; the option object is expected to store
        // this return value, not its argument.
        return Accepted < 0 ? Count : Accepted;
    }
    // A fixed 7 that no test ever sets, so a read returning 7 can only have come from the grid.
    int GetDataFixedCols() const override { return 7; }
    void SetTitleClickOption(bool On) override { Calls << QStringLiteral("titleclick:%1").arg(On); }
    void SetFixedColClickOption(bool On) override { Calls << QStringLiteral("fixedclick:%1").arg(On); }
    void SetHorzScrollBar(bool Show) override { Calls << QStringLiteral("hbar:%1").arg(Show); }
    void SetFilterComboStyle(TComboBoxStyle Style) override { Calls << QStringLiteral("combo:%1").arg(Style); }
    void SetDateColumnsButtonStyle(bool Ellipsis) override { Calls << QStringLiteral("datebtn:%1").arg(Ellipsis); }
    // The arguments are ignored; only whether a regroup was asked for counts.
    void FixedGroupedCol(bool, bool) override { Calls << QStringLiteral("regroup"); }
    TField* GridColumnField(int Index) const override
    {
        // Recorded like the switches, so the exact Calls comparisons would also catch an
        // unexpected field lookup.
        Calls << QStringLiteral("field:%1").arg(Index);
        return nullptr;
    }
    TRect GridClientRect() const override { return Client; }
    TRect GridCellRect(int ACol, int ARow) const override
    {
        return ACol == 1 && ARow == 1 ? Cell : TRect {};
    }
    int GridRowHeight(int) const override { return RowHeight; }
    // The angle brackets mark text that has passed through tag replacement, as opposed to the raw
    // text returned in design mode.
    QString FooterTagsReplaced(TField*, const QString& Mask) override { return QStringLiteral("<%1>").arg(Mask); }
};

// All option objects of one grid.
struct TOptionSet {
    // Declared first, so the grid is built before the option objects that take its address and
    // destroyed after them.
    TSpyGrid Grid;
    TOptionsEx2 Options {&Grid};
    TFixedColText FixedCol {&Grid};
    TTitleLineText TitleLine {&Grid};
    TFooterRow Footer {&Grid};
};

} // namespace

// Each row sets one value and reads it back; the rows give the limits: TitleImageSpace 0..100,
// GroupLineWidth 1..10, and for the size fields a value below the threshold stored as 0
// (FixedColWidth 7 becomes 0, while 8 is kept).
TEST(vDBGridOptions, ClampedValuesAreStoredClamped)
{
    TOptionSet O;
    const struct {
        const char* Name;
        std::function<void(int)> Set;
        std::function<int()> Get;
        int Value;
        int Stored;
    } Cases[] = {
        {"TitleImageSpace", [&](int V) { O.Options.FixedCell()->SetTitleImageSpace(V); },
         [&] { return O.Options.FixedCell()->TitleImageSpace(); }, 150, 100},
        {"TitleImageSpace", [&](int V) { O.Options.FixedCell()->SetTitleImageSpace(V); },
         [&] { return O.Options.FixedCell()->TitleImageSpace(); }, -5, 0},
        {"TitleTextMinWidth", [&](int V) { O.Options.FixedCell()->SetTitleTextMinWidth(V); },
         [&] { return O.Options.FixedCell()->TitleTextMinWidth(); }, 250, 200},
        {"GroupLineWidth", [&](int V) { O.Options.Groups()->SetGroupLineWidth(V); },
         [&] { return O.Options.Groups()->GroupLineWidth(); }, 0, 1},
        {"GroupLineWidth", [&](int V) { O.Options.Groups()->SetGroupLineWidth(V); },
         [&] { return O.Options.Groups()->GroupLineWidth(); }, 20, 10},
        {"CollapseBtnSize", [&](int V) { O.Options.Groups()->SetCollapseBtnSize(V); },
         [&] { return O.Options.Groups()->CollapseBtnSize(); }, 21, 20},
        {"GroupHeightPixels", [&](int V) { O.Options.Groups()->SetGroupHeightPixels(V); },
         [&] { return O.Options.Groups()->GroupHeightPixels(); }, 101, 100},
        {"TextMarginX", [&](int V) { O.Options.Filters()->SetTextMarginX(V); },
         [&] { return O.Options.Filters()->TextMarginX(); }, 25, 20},
        {"TextMarginY", [&](int V) { O.Options.Filters()->SetTextMarginY(V); },
         [&] { return O.Options.Filters()->TextMarginY(); }, -1, 0},
        {"FixedColWidth", [&](int V) { O.FixedCol.SetFixedColWidth(V); }, [&] { return O.FixedCol.FixedColWidth(); },
         7, 0},
        {"FixedColWidth", [&](int V) { O.FixedCol.SetFixedColWidth(V); }, [&] { return O.FixedCol.FixedColWidth(); },
         8, 8},
        {"FixedColWidth", [&](int V) { O.FixedCol.SetFixedColWidth(V); }, [&] { return O.FixedCol.FixedColWidth(); },
         11, 11},
        {"FooterHeight", [&](int V) { O.Footer.SetFooterHeight(V); }, [&] { return O.Footer.FooterHeight(); }, 5, 0},
        {"FooterHeight", [&](int V) { O.Footer.SetFooterHeight(V); }, [&] { return O.Footer.FooterHeight(); }, 8, 8},
        {"FixHeight", [&](int V) { O.TitleLine.SetFixHeight(V); }, [&] { return O.TitleLine.FixHeight(); }, 3, 0},
        {"FixHeight", [&](int V) { O.TitleLine.SetFixHeight(V); }, [&] { return O.TitleLine.FixHeight(); }, 4, 4},
        {"LookupResetDelay", [&](int V) { O.Options.Appearance()->SetLookupResetDelay(V); },
         [&] { return O.Options.Appearance()->LookupResetDelay(); }, -3, 0},
    };
    // All rows share one option set; rows with the same name are independent because each one
    // overwrites the value before reading it back.
    for (const auto& C : Cases) {
        C.Set(C.Value);
        EXPECT_EQ(C.Get(), C.Stored) << C.Name << " := " << C.Value;
    }
}

// Each row lists exactly which grid calls one setter triggers: "inv" repaints, "lay" re-lays out,
// "ftr" repaints only the footer, and an empty list means the setter only stores.
TEST(vDBGridOptions, EachSetterAsksForItsReaction)
{
    TOptionSet O;
    TOptionsEx2& X = O.Options;
    const struct {
        const char* Name;
        std::function<void()> Set;
        QStringList Calls;
    } Cases[] = {
        {"FunnelBtn", [&] { X.Filters()->SetFunnelBtn(true); }, {"inv"}},
        {"TextBar", [&] { X.Filters()->SetTextBar(true); }, {"lay"}},
        {"TextBkColor", [&] { X.Filters()->SetTextBkColor(clRed); }, {"inv"}},
        {"TextComboStyle", [&] { X.Filters()->SetTextComboStyle(csDropDownList); }, {"combo:2"}},
        {"MultiFieldFilter", [&] { X.Filters()->SetMultiFieldFilter(true); }, {}},
        {"TitlePopup", [&] { X.FixedCell()->SetTitlePopup(false); }, {}},
        {"TitleTextSeparators", [&] { X.FixedCell()->SetTitleTextSeparators(QStringLiteral(" ")); }, {"inv"}},
        {"RotateTitleText", [&] { X.FixedCell()->SetRotateTitleText(true); }, {"inv"}},
        {"FixedColColor", [&] { X.FixedCell()->SetFixedColColor(clYellow); }, {"inv"}},
        {"FixedColBtn", [&] { X.FixedCell()->SetFixedColBtn(false); }, {"fixedclick:0", "inv"}},
        {"FixedColParentFont", [&] { X.FixedCell()->SetFixedColParentFont(true); }, {"lay"}},
        {"FixedCols", [&] { X.FixedCell()->SetFixedCols(2); }, {"fixed:2"}},
        {"BoolGlyphs", [&] { X.Editors()->SetBoolGlyphs(false); }, {"inv"}},
        {"Memo", [&] { X.Editors()->SetMemo(obtContent); }, {"inv"}},
        {"DateTimePicker", [&] { X.Editors()->SetDateTimePicker(false); }, {"datebtn:0"}},
        {"OnlyPickListValues", [&] { X.Editors()->SetOnlyPickListValues(true); }, {}},
        {"DrawColoredRow", [&] { X.Appearance()->SetDrawColoredRow(true); }, {"inv"}},
        {"HideHScrollBar", [&] { X.Appearance()->SetHideHScrollBar(true); }, {"hbar:0", "inv"}},
        {"DataRowLineStyle", [&] { X.Appearance()->SetDataRowLineStyle(psDot); }, {"inv"}},
        {"ColumnMaxWidth", [&] { X.Appearance()->SetColumnMaxWidth(300); }, {}},
        {"Groups.Active on", [&] { X.Groups()->SetActive(true); }, {"lay", "regroup"}},
        {"Groups.Active off", [&] { X.Groups()->SetActive(false); }, {"lay"}},
        {"GroupLineWidth", [&] { X.Groups()->SetGroupLineWidth(2); }, {"inv"}},
        {"GroupHeightPixels", [&] { X.Groups()->SetGroupHeightPixels(14); }, {"lay"}},
        {"CellCondition", [&] { X.CellCondition()->SetActive(true); }, {"inv"}},
        {"FixedColWidth changed", [&] { O.FixedCol.SetFixedColWidth(20); }, {"lay"}},
        {"FixedColWidth same", [&] { O.FixedCol.SetFixedColWidth(20); }, {}},
        {"TextMask changed", [&] { O.FixedCol.SetTextMask(QStringLiteral("<<#>>")); }, {"lay"}},
        {"TextMask same", [&] { O.FixedCol.SetTextMask(QStringLiteral("<<#>>")); }, {}},
        {"ShowCheckbox", [&] { O.FixedCol.SetShowCheckbox(true); }, {"lay"}},
        {"TitleLine Text", [&] { O.TitleLine.SetText(QStringLiteral("A|B")); }, {"lay"}},
        {"TitleLine Color", [&] { O.TitleLine.SetColor(clAqua); }, {"lay"}},
        {"FooterVisible", [&] { O.Footer.SetFooterVisible(true); }, {"lay"}},
        {"BoldText", [&] { O.Footer.SetBoldText(true); }, {"ftr"}},
        {"SimpleText", [&] { O.Footer.SetSimpleText(QStringLiteral("x")); }, {"ftr"}},
        {"CellLinesColor", [&] { O.Footer.SetCellLinesColor(clGray); }, {"ftr"}},
        {"footer definition added", [&] { O.Footer.FieldFooterDefs()->Add(QStringLiteral("Amount=%sum")); }, {"ftr"}},
        {"RecalculateAfterOpen", [&] { O.Footer.SetRecalculateAfterOpen(true); }, {}},
    };
    // The rows run in order on one shared set, so the "same" rows rely on the "changed" row just
    // before them having stored 20 or "<<#>>"; setting an unchanged value must not trigger
    // anything.
    for (const auto& C : Cases) {
        // Cleared per row so that each row sees only its own calls.
        O.Grid.Calls.clear();
        C.Set();
        EXPECT_EQ(O.Grid.Calls, C.Calls) << C.Name;
    }
}

// The title click option follows the OR of TitleBtn and TitleExBtn, and it is re-sent on every
// change.
TEST(vDBGridOptions, TitleClickIsOnWhileEitherTitleButtonIs)
{
    TOptionSet O;
    TOptionsFixedCell* F = O.Options.FixedCell();
    // TitleExBtn starts on, so turning TitleBtn off still sends titleclick:1.
    F->SetTitleBtn(false);
    EXPECT_EQ(O.Grid.Calls, QStringList({"titleclick:1", "inv"}));
    O.Grid.Calls.clear();
    F->SetTitleExBtn(false);
    EXPECT_EQ(O.Grid.Calls, QStringList({"titleclick:0", "inv"}));
    O.Grid.Calls.clear();
    F->SetTitleBtn(true);
    EXPECT_EQ(O.Grid.Calls, QStringList({"titleclick:1", "inv"}));
}

TEST(vDBGridOptions, FixedColsStoresWhatTheGridAccepts)
{
    TOptionSet O;
    TOptionsFixedCell* F = O.Options.FixedCell();
    // The grid accepts only 2 of the 5 requested columns.
    O.Grid.Accepted = 2;
    F->SetFixedCols(5);
    EXPECT_EQ(F->StoredFixedCols(), 2);
    // Reading always asks the grid.
    EXPECT_EQ(F->FixedCols(), 7);
}

// Covers the three font parts and the frozen-column font of TOptionsFixedCell, which behaves
// differently.
TEST(vDBGridOptions, AnOwnFontStopsFollowingTheGrid)
{
    TOptionSet O;
    O.Grid.Font.SetName(QStringLiteral("Grid Face"));
    O.Grid.Font.SetColor(clMaroon);

    // Any change of the font object ends ParentFont and lays out.
    for (TvDBGridFontPart* Part : std::initializer_list<TvDBGridFontPart*> {&O.FixedCol, &O.TitleLine, &O.Footer}) {
        // Every part starts out following the grid's font.
        ASSERT_TRUE(Part->ParentFont());
        O.Grid.Calls.clear();
        // Even a style-only change counts as setting an own font.
        Part->Font()->SetStyle(fsBold);
        EXPECT_FALSE(Part->ParentFont());
        EXPECT_EQ(O.Grid.Calls, QStringList({"lay"}));

        // ParentFont := True takes the grid's font and keeps following it.
        Part->SetParentFont(true);
        EXPECT_TRUE(Part->ParentFont());
        EXPECT_EQ(Part->Font()->Name(), QStringLiteral("Grid Face"));
        EXPECT_EQ(Part->Font()->Color(), clMaroon);
        // Style 0 because the grid font has none: the bold set above is dropped along with the
        // rest of the own font.
        EXPECT_EQ(Part->Font()->Style(), 0);
    }

    // A change of the grid's font reaches the parts that follow it, and they keep following.
    O.Grid.Font.SetColor(clGreen);
    // This turns the footer's font into an own font, so the next GridFontChanged must leave its
    // red alone.
    O.Footer.Font()->SetColor(clRed);
    // The parts learn of a grid font change only through this call; the spy's font does not notify
    // anyone.
    O.FixedCol.GridFontChanged();
    O.Footer.GridFontChanged();
    EXPECT_EQ(O.FixedCol.Font()->Color(), clGreen);
    EXPECT_TRUE(O.FixedCol.ParentFont());
    EXPECT_EQ(O.Footer.Font()->Color(), clRed);

    // The frozen columns' font: assigning one ends FixedColParentFont; setting the flag copies nothing.
    TOptionsFixedCell* F = O.Options.FixedCell();
    TFont Bold;
    Bold.SetStyle(fsBold);
    O.Grid.Calls.clear();
    // The font's attributes are copied in, and the assignment ends following.
    F->SetFixedColFont(&Bold);
    EXPECT_FALSE(F->FixedColParentFont());
    EXPECT_EQ(F->FixedColFont()->Style(), fsBold);
    EXPECT_EQ(O.Grid.Calls, QStringList({"lay"}));
    F->SetFixedColParentFont(true);
    // Still bold: switching FixedColParentFont on does not pull in the grid's font.
    EXPECT_EQ(F->FixedColFont()->Style(), fsBold);
}

TEST(vDBGridOptions, FooterDefinitions)
{
    TOptionSet O;
    TFooterRow& F = O.Footer;
    // Keys are matched case-insensitively and parts are trimmed; the text before the first ';' is
    // the footer text and the rest are the params, so this yields "R;B;Red".
    F.FieldFooterDefs()->Add(QStringLiteral("Amount= Sum = %sum;R;B;Red "));
    // A key with an empty value.
    F.FieldFooterDefs()->Add(QStringLiteral("Empty="));
    // Without a ';' there are no params.
    F.FieldFooterDefs()->Add(QStringLiteral("NoParams=%count"));

    EXPECT_EQ(F.GetFooterParams(QStringLiteral("amount")), QStringLiteral("R;B;Red"));
    EXPECT_EQ(F.GetFooterParams(QStringLiteral("NoParams")), QString());
    // A null field finds no definition and gives empty results rather than failing.
    EXPECT_EQ(F.GetFooterParams(static_cast<const TField*>(nullptr)), QString());
    EXPECT_FALSE(F.IsFooterDefined(nullptr));
    EXPECT_EQ(F.GetFooterText(nullptr), QString());

    const struct {
        const char* Params;
        TAlignment Align;
        TFontStyles Style;
        TColor Color;
    } Cases[] = {
        {"R;B;Red", taRightJustify, fsBold, clRed},
        {"clRed", taLeftJustify, {}, clBlack},       // upper-cased, "cl" put in front: no colour name
        {"L;R", taRightJustify, {}, clBlack},        // later tokens win
        {" c ; i;u;$FF0000", taCenter, fsItalic | fsUnderline, clBlue},
        {"B;N", taLeftJustify, {}, clBlack},
        {"", taLeftJustify, {}, clBlack},
    };
    for (const auto& C : Cases) {
        // Each row starts from left alignment and a black font, so the expected values show
        // exactly what the params change.
        TAlignment Align = taLeftJustify;
        TFont Font;
        Font.SetColor(clBlack);
        TFooterRow::UseFooterParams(QString::fromLatin1(C.Params), Align, &Font);
        EXPECT_EQ(Align, C.Align) << C.Params;
        EXPECT_EQ(Font.Style(), C.Style) << C.Params;
        EXPECT_EQ(Font.Color(), C.Color) << C.Params;
    }

    // Stores text and params joined by ';' under the field name, which later reads back
    // case-insensitively as "QTY".
    F.SetFooterParamsEx(QStringLiteral("Qty"), QStringLiteral("Count %CountVal"), QStringLiteral("C"));
    EXPECT_EQ(F.FieldFooterDefs()->Values(QStringLiteral("QTY")), QStringLiteral("Count %CountVal;C"));
}

TEST(vDBGridOptions, FooterTextReplacesTagsOutsideDesignMode)
{
    TOptionSet O;
    TStringField Amount(nullptr);
    Amount.SetFieldName(QStringLiteral("Amount"));
    TStringField Empty(nullptr);
    Empty.SetFieldName(QStringLiteral("Empty"));
    // The lowercase key still matches the field named "Amount".
    O.Footer.FieldFooterDefs()->Add(QStringLiteral("amount=Sum = %sum;R"));
    // A value of only spaces counts as no footer.
    O.Footer.FieldFooterDefs()->Add(QStringLiteral("Empty=  "));

    EXPECT_TRUE(O.Footer.IsFooterDefined(&Amount));
    EXPECT_FALSE(O.Footer.IsFooterDefined(&Empty));
    // The ";R" params are stripped before the text goes through tag replacement, which the spy
    // shows as angle brackets.
    EXPECT_EQ(O.Footer.GetFooterText(&Amount), QStringLiteral("<Sum = %sum>"));
    EXPECT_EQ(O.Footer.GetFooterText(&Empty), QString());
    O.Grid.Designing = true;
    // In design mode the raw text is shown, without tag replacement.
    EXPECT_EQ(O.Footer.GetFooterText(&Amount), QStringLiteral("Sum = %sum"));
}

TEST(vDBGridOptions, DerivedHeightsAndFooterGeometry)
{
    TOptionSet O;
    TOptionsFilters* F = O.Options.Filters();
    F->SetTextBar(true);
    F->SetTextBarTopLayout(true);
    // With the text bar on top, the whole height goes to the top bar and the bottom bar is 0.
    EXPECT_EQ(F->TopTextBarHeight(), 2 + 21);
    EXPECT_EQ(F->BottomTextBarHeight(), 0);
    F->SetTextBarTopLayout(false);
    EXPECT_EQ(F->TopTextBarHeight(), 0);
    // Same 23 pixels at the bottom after the layout flips.
    EXPECT_EQ(F->BottomTextBarHeight(), 23);
    O.Grid.Ratio = 1.5;
    F->SetTextMarginY(3);
    // At Ratio 1.5 and a vertical margin of 3, the margin part grows from 2 to 9 while the 21
    // stays.
    EXPECT_EQ(F->BottomTextBarHeight(), 9 + 21);
    F->SetTextBar(false);
    // With the text bar off, the height is 0 whatever the margins.
    EXPECT_EQ(F->BottomTextBarHeight(), 0);

    TOptionsGroups* G = O.Options.Groups();
    // No group band while grouping is off.
    EXPECT_EQ(G->GroupBandHeight(), 0);
    G->SetActive(true);
    // Once grouping is on, the band height equals the spy's row height of 18.
    EXPECT_EQ(G->GroupBandHeight(), 18);

    TFooterRow& R = O.Footer;
    EXPECT_EQ(R.FooterHeightPixels(), 0);
    // A hidden footer still has a position at the client bottom (y=200), with zero height.
    EXPECT_EQ(R.FooterRect(), Rect(0, 200, 400, 200));
    R.SetFooterVisible(true);
    // The default height is the row height plus 2.
    EXPECT_EQ(R.FooterHeightPixels(), 18 + 2);
    // The footer grows downward from y=200, below the client area.
    EXPECT_EQ(R.FooterRect(), Rect(0, 200, 400, 220));
    R.SetFooterHeight(30);
    // An explicit FooterHeight of 30 replaces the default 20.
    EXPECT_EQ(R.FooterRect(), Rect(0, 200, 400, 230));
    // A visible column's footer cell reaches one pixel beyond it on every side; a hidden one stays empty.
    EXPECT_EQ(R.FooterCellRect(1), Rect(19, 200, 85, 230));
    // Cell 2 comes back empty from the spy, so only the footer's height inset by one pixel is
    // left, with zero width.
    EXPECT_EQ(R.FooterCellRect(2), Rect(0, 201, 0, 229));
}

TEST(vDBGridOptions, TitleLines)
{
    TOptionSet O;
    TTitleLineText& T = O.TitleLine;
    const struct {
        const char* Text;
        int Count;
    } Cases[] = {{"A|B|C", 3}, {"A||C", 1}, {"", 0}, {"|A", 0}, {"Only", 1}};
    // Counting stops at the first empty segment: "A||C" has 1 line, and "|A" has 0 because its
    // first segment is empty.
    for (const auto& C : Cases) {
        T.SetText(QString::fromLatin1(C.Text));
        EXPECT_EQ(T.LineCount(), C.Count) << C.Text;
    }
    T.SetText(QStringLiteral("A|B"));
    EXPECT_EQ(T.GetLine(0), QStringLiteral("A"));
    // Line numbers start at 1; index 0 gives the same first line as 1.
    EXPECT_EQ(T.GetLine(1), QStringLiteral("A"));
    EXPECT_EQ(T.GetLine(2), QStringLiteral("B"));
    // Past the last line the result is empty.
    EXPECT_EQ(T.GetLine(3), QString());

    // A long text neither wraps around to its first line nor counts for ever.
    QStringList Many;
    for (int i = 1; i <= 300; ++i)
        Many << QStringLiteral("L%1").arg(i);
    T.SetText(Many.join(u'|'));
    // 300 segments are capped at MaxLines.
    EXPECT_EQ(T.LineCount(), TTitleLineText::MaxLines);
    // The 255th segment is still readable and the next is empty, so the cap drops lines instead of
    // wrapping back to "L1".
    EXPECT_EQ(T.GetLine(255), QStringLiteral("L255"));
    EXPECT_EQ(T.GetLine(256), QString());
}

TEST(vDBGridOptions, LikeCharAndOperatorFallBackToTheDataset)
{
    TOptionSet O;
    TOptionsFilters* F = O.Options.Filters();
    // No dataset: the filter configuration's wildcard and operator.
    EXPECT_EQ(F->GetTextFilterLikeChar(), QChar(u'*'));
    EXPECT_EQ(F->GetTextFilterLikeOperator(), QStringLiteral("LIKE"));
    F->SetTextFilterLikeChar(u'%');
    F->SetTextFilterLikeOperator(QStringLiteral("ALIKE"));
    EXPECT_EQ(F->GetTextFilterLikeChar(), QChar(u'%'));
    EXPECT_EQ(F->GetTextFilterLikeOperator(), QStringLiteral("ALIKE"));
    // These filter setters only store; no grid call was made.
    EXPECT_TRUE(O.Grid.Calls.isEmpty());
}

// Assign goes through the setters, so the target grid receives the same reactions as if each value
// had been set by hand.
TEST(vDBGridOptions, AssignCopiesThroughTheSettersAndKeepsWhatItLeavesOut)
{
    TOptionSet Src;
    TOptionSet Dst;
    TOptionsEx2& S = Src.Options;
    S.FixedCell()->SetTitleExBtn(false);
    S.FixedCell()->SetTitleExBtnHintRecCount(true);
    S.FixedCell()->SetTitleImageSpace(9);
    S.FixedCell()->SetFixedCols(2);
    S.FixedCell()->FixedColFont()->SetStyle(fsItalic);
    S.Editors()->SetMemo(obtContent);
    S.Editors()->DateTimePickerMinWidth = 100;
    S.Appearance()->SetDataColLineColor(clRed);
    S.Appearance()->SetSkipCellHighlight(true);
    S.Appearance()->SetLookupResetDelay(10);
    S.Filters()->SetTextBar(true);
    S.Filters()->SetTextComboStyle(csDropDownList);
    S.Filters()->SetNumberPartWildChar(u'#');
    S.Groups()->SetActive(true);
    S.Groups()->SetGroupLineWidth(3);
    S.CellCondition()->SetActive(true);

    // Cleared so that only the calls caused by Assign are checked below.
    Dst.Grid.Calls.clear();
    Dst.Options.Assign(&S);
    const TOptionsEx2& D = Dst.Options;
    EXPECT_FALSE(D.FixedCell()->TitleExBtn());
    EXPECT_EQ(D.FixedCell()->TitleImageSpace(), 9);
    EXPECT_EQ(D.FixedCell()->StoredFixedCols(), 2);
    EXPECT_EQ(D.FixedCell()->FixedColFont()->Style(), fsItalic);
    EXPECT_FALSE(D.FixedCell()->FixedColParentFont());
    EXPECT_EQ(D.Editors()->Memo(), obtContent);
    EXPECT_EQ(D.Editors()->DateTimePickerMinWidth, 100);
    EXPECT_EQ(D.Appearance()->DataColLineColor(), clRed);
    EXPECT_TRUE(D.Filters()->TextBar());
    EXPECT_TRUE(D.Groups()->Active());
    EXPECT_EQ(D.Groups()->GroupLineWidth(), 3);
    EXPECT_TRUE(D.CellCondition()->Active());
    // Left out on purpose.
    EXPECT_FALSE(D.FixedCell()->TitleExBtnHintRecCount());
    EXPECT_FALSE(D.Appearance()->SkipCellHighlight());
    // 2500, csDropDown and '*' are the target's initial values, showing that these fields were not
    // copied.
    EXPECT_EQ(D.Appearance()->LookupResetDelay(), 2500);
    EXPECT_EQ(D.Filters()->TextComboStyle(), csDropDown);
    EXPECT_EQ(D.Filters()->NumberPartWildChar(), QChar(u'*'));
    // The grid was told, through the setters.
    for (const char* Call : {"titleclick:1", "fixed:2", "inv", "lay", "regroup"})
        EXPECT_TRUE(Dst.Grid.Calls.contains(QString::fromLatin1(Call))) << Call;

    // A source of another class changes nothing.
    Dst.Grid.Calls.clear();
    // Assign is expected to ignore a source of another class without making any calls, in both
    // directions checked here.
    Dst.Options.Assign(&Src.Footer);
    Dst.FixedCol.Assign(&Src.Options);
    EXPECT_TRUE(Dst.Grid.Calls.isEmpty());
}

// The font parts copy the font first and then ParentFont, so a source that follows its grid makes
// the target follow its own grid.
TEST(vDBGridOptions, AssignOfTheFontPartsSetsParentFontAfterTheFont)
{
    TOptionSet Src;
    TOptionSet Dst;
    // Both grids have the same font: a following footer stays following with that font.
    Src.Grid.Font.SetName(QStringLiteral("Shared"));
    Dst.Grid.Font.SetName(QStringLiteral("Shared"));
    Src.Footer.SetParentFont(true);
    Src.Footer.SetFooterVisible(true);
    Src.Footer.SetBoldText(true);
    Src.Footer.FieldFooterDefs()->Add(QStringLiteral("A=%sum"));
    Src.Footer.SetRecalculateAfterOpen(true);
    // Footer.Assign copies visibility, bold text and the definitions.
    Dst.Footer.Assign(&Src.Footer);
    EXPECT_TRUE(Dst.Footer.ParentFont());
    EXPECT_EQ(Dst.Footer.Font()->Name(), QStringLiteral("Shared"));
    EXPECT_TRUE(Dst.Footer.FooterVisible());
    EXPECT_TRUE(Dst.Footer.BoldText());
    // The definitions list reads back with a CRLF after each entry.
    EXPECT_EQ(Dst.Footer.FieldFooterDefs()->Text(), QStringLiteral("A=%sum\r\n"));
    // RecalculateAfterOpen is not among the copied fields.
    EXPECT_FALSE(Dst.Footer.RecalculateAfterOpen());

    // An own font is copied and stays own.
    Src.TitleLine.Font()->SetName(QStringLiteral("Own"));
    Src.TitleLine.SetText(QStringLiteral("Orders|%d"));
    Src.FixedCol.Font()->SetSize(14);
    Src.FixedCol.SetFixedColWidth(20);
    // The title text and the fixed-column width are copied along with the own fonts.
    Dst.TitleLine.Assign(&Src.TitleLine);
    Dst.FixedCol.Assign(&Src.FixedCol);
    EXPECT_FALSE(Dst.TitleLine.ParentFont());
    EXPECT_EQ(Dst.TitleLine.Font()->Name(), QStringLiteral("Own"));
    EXPECT_EQ(Dst.TitleLine.Text(), QStringLiteral("Orders|%d"));
    EXPECT_FALSE(Dst.FixedCol.ParentFont());
    EXPECT_EQ(Dst.FixedCol.Font()->Size(), 14);
    EXPECT_EQ(Dst.FixedCol.FixedColWidth(), 20);
}
