// The clipboard's text rules on their own, without a grid: numbers as pasted, what a refusal quotes, and the
// columns the cells of a pasted line go to.
#include "grid/GridClipboard.h"

#include "base/vtool.h"

#include <gtest/gtest.h>

TEST(GridClipboard, NumbersLoseBlanksAndOnlyTheSeparatorsThatGroupThousands)
{
    // "#" stands for the locale's thousand separator, "." for its decimal separator.
    const auto L = [](const char* Text) {
        QString S = QString::fromUtf8(Text);
        for (QChar& C : S)
            C = C == u'#' ? GetThousandSeparator() : C == u'.' ? GetDecimalSeparator() : C;
        return S;
    };
    struct {
        const char* Pasted;
        const char* Read;
    } const Cases[] = {
        {"1#234#567.5", "1234567.5"},
        {"-12#345", "-12345"},
        {" 1 234 ", "1234"},
        {"1\u00a0234.5", "1234.5"},
        // Separators that group no thousands stay, so that the field refuses the text.
        {"1#5", "1#5"},
        {"1234#567", "1234#567"},
        {"1#234.5#6", "1#234.5#6"},
        {"many", "many"},
        {"", ""},
    };
    for (const auto& C : Cases)
        EXPECT_EQ(TGridClipboard::NumericCell(L(C.Pasted)), L(C.Read)) << C.Pasted;
}

TEST(GridClipboard, ARefusalQuotesTheBeginningOfTheCellAndTheReasonOnOneLine)
{
    EXPECT_EQ(TGridClipboard::RefusedCellText(QStringLiteral("Qty"), QStringLiteral("many"),
                                              QStringLiteral("not a number")),
              QStringLiteral("column \"Qty\" cannot take \"many\": not a number"));
    // Line breaks and tabs become one blank; a long cell and a long reason end with "...".
    const QString Told = TGridClipboard::RefusedCellText(
        QStringLiteral("Note"), QStringLiteral("a\r\n\tb") + QString(100, u'x'), QString(1000, u'w'));
    EXPECT_TRUE(Told.startsWith(QStringLiteral("column \"Note\" cannot take \"a b") + QString(55, u'x') + "...\""))
        << Told.toStdString();
    EXPECT_TRUE(Told.endsWith(QString(300, u'w') + QStringLiteral("...")));
    EXPECT_FALSE(Told.contains(u'\n'));
}

TEST(GridClipboard, PastedCellsGoToTheShownColumnsFromTheStartOn)
{
    using V = std::vector<int>;
    const std::vector<bool> Visible = {true, true, false, true, false, false, true};
    struct {
        int Start;
        int Cells;
        V Columns;
    } const Cases[] = {
        {0, 3, {0, 1, 3}},
        {1, 5, {1, 3, 6}},
        // A hidden start column takes the first cell; the next ones go to shown columns.
        {2, 2, {2, 3}},
        {6, 4, {6}},
        {7, 1, {}},
        {-3, 1, {0}},
        {0, 0, {}},
    };
    for (const auto& C : Cases)
        EXPECT_EQ(TGridClipboard::PasteColumns(Visible, C.Start, C.Cells), C.Columns) << C.Start << " " << C.Cells;
    EXPECT_TRUE(TGridClipboard::PasteColumns({}, 0, 5).empty());
}
