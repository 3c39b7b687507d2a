// The clipboard without a grid: its text rules (numbers as pasted, what a refusal quotes, the columns the cells of
// a pasted line go to), and over a stand-in host the copies made of the texts the cells stand for and the pastes a
// field refuses.
#include "GridFixture.h"
#include "GridViewStandIn.h"

#include "base/vtool.h"
#include "grid/CellPresenters.h"
#include "grid/GridClipboard.h"
#include "grid/PasswordCellPresenter.h"
#include "platform/vcl/DialogService.h"

#include <QClipboard>

namespace {

// A column for each field of a few people, titled "<name>:"; a column's presenters are its own. Writes down the
// walks and the toggles cleared.
class TClipboardStandIn : public TGridViewStandIn<IGridClipboardHost> {
public:
    TClipboardStandIn()
    {
        Open(QStringLiteral("CREATE TABLE People (Name VARCHAR(20), Pin VARCHAR(8), Qty INTEGER)"),
             QStringLiteral("INSERT INTO People VALUES ('Ann', '1234', 1), ('Bob\tby', '5678', 2), "
                            "('Cy', '9', 3)"));
    }
    int SelectedIndex() const override { return Selected; }
    bool Editing() const override { return Table->State() == dsEdit || Table->State() == dsInsert; }
    QString CellText(TColumn* Column) const override { return Cells[Column->Index()].Text(Column->Field()); }
    QString TitleText(TColumn* Column) const override { return Column->FieldName() + u':'; }
    bool PastesMultipleCells() const override { return true; }
    bool SelectedCellToggles() const override { return false; }
    void ScanRecords(bool AllRecords, const std::function<void()>& Line) override
    {
        Walks << AllRecords;
        const int Current = Table->RecNo();
        for (int i = AllRecords ? 1 : Current; i <= (AllRecords ? Table->RecordCount() : Current); ++i) {
            Table->SetRecNo(i);
            Line();
        }
        Table->SetRecNo(Current);
    }
    void SetSelectedIndex(int Index) override { Selected = Index; }
    bool EditSelected() override
    {
        Table->Edit();
        return true;
    }
    void ShowEditor() override {}
    void ClearToggle() override {}
    void Repaint() override {}
    QStringList Column(int Index) const
    {
        QStringList L;
        for (int i = 1; i <= Table->RecordCount(); ++i) {
            Table->SetRecNo(i);
            L << Table->Fields(Index)->AsString();
        }
        return L;
    }

    QList<bool> Walks;
};

// The clipboard, owning its stand-in host.
struct TClipboardAlone {
    TClipboardStandIn& Host() const { return *Made; }

    TClipboardStandIn* Made = new TClipboardStandIn;
    TGridClipboard Clipboard {std::unique_ptr<IGridClipboardHost>(Made)};
};

} // namespace

TEST(GridClipboard, CopiesHoldTheTitlesAndTheTextsTheCellsStandFor)
{
    TClipboardAlone C;
    C.Host().Cells[1].Add(std::make_unique<TPasswordCellPresenter>(QStringLiteral("***")));
    C.Host().Cols.Items(2)->SetVisible(false);
    C.Host().Table->SetRecNo(2);
    const QString All = QStringLiteral("Name:\tPin:\r\nAnn\t***\r\n\"Bob\tby\"\t***\r\nCy\t***\r\n");
    EXPECT_EQ(C.Clipboard.Copy(true, true, true, true, false, nullptr), All);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), All);
    EXPECT_EQ(C.Clipboard.Copy(false, false, true, false, true, nullptr), QStringLiteral("\"Bob\tby\"\t***\t2\r\n"));
    TStringList Names;
    Names.Add(QStringLiteral("Qty"));
    EXPECT_EQ(C.Clipboard.Copy(false, true, false, false, false, &Names), QStringLiteral("1\r\n2\r\n3\r\n"));
    EXPECT_EQ(C.Host().Walks, (QList<bool> {true, false, true}));
    EXPECT_EQ(C.Host().Table->RecNo(), 2);
    // The selected cell alone, quoted as one cell on the clipboard.
    C.Host().Selected = 0;
    EXPECT_EQ(C.Clipboard.CopyCell(true), QStringLiteral("Bob\tby"));
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("\"Bob\tby\""));
    C.Host().Selected = 1;
    EXPECT_EQ(C.Clipboard.CopyCell(false), QStringLiteral("***"));
}

TEST(GridClipboard, APasteStopsAtTheFirstCellAFieldRefusesAndKeepsTheRowsBeforeIt)
{
    TClipboardAlone C;
    TScriptedDialogService Dialogs;
    C.Host().Table->First();
    QGuiApplication::clipboard()->setText(QStringLiteral("Di\t11\t4\r\nEd\t12\tmany\r\nFay\t13\t6\r\n"));
    C.Clipboard.PasteAt(0, false);
    EXPECT_EQ(C.Host().Column(0), (QStringList {"Di", "Bob\tby", "Cy"}));
    EXPECT_EQ(C.Host().Column(2), (QStringList {"4", "2", "3"}));
    ASSERT_EQ(Dialogs.Shown().size(), 1u);
    EXPECT_TRUE(Dialogs.Shown()[0].Text.contains(QStringLiteral("Row 2, column \"Qty:\" cannot take \"many\"")))
        << Dialogs.Shown()[0].Text.toStdString();
    // From the second column on, the cells of a line go to the columns after it.
    C.Host().Table->Last();
    QGuiApplication::clipboard()->setText(QStringLiteral("0000\t7\r\n"));
    C.Clipboard.PasteAt(1, false);
    EXPECT_EQ(C.Host().Column(1), (QStringList {"11", "5678", "0000"}));
    EXPECT_EQ(C.Host().Column(2), (QStringList {"4", "2", "7"}));
}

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
