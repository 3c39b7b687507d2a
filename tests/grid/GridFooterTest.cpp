// The footer without a grid, over a stand-in host: the strip it paints from the aggregates, the grid's handlers and
// the footer grid coupled footer to footer.
#include "GridFixture.h"
#include "GridViewStandIn.h"
#include "OptionsStandIn.h"

#include "grid/GridFooter.h"

namespace {

// A grid of a few records that is not there: its fields as data columns 100 pixels wide after an indicator 20
// wide, rows 20 high, a canvas on a bitmap measured at 7 pixels a character, and the option objects. It writes down
// what the footer asks of it.
class TFooterStandIn : public TGridViewStandIn<IGridFooterHost>, public TOptionsStandIn {
public:
    TFooterStandIn()
    {
        Open(QStringLiteral("CREATE TABLE Sales (Town VARCHAR(20), Qty INTEGER, Note VARCHAR(20))"),
             QStringLiteral("INSERT INTO Sales VALUES ('Kiel', 10, NULL), ('Ulm', 20, 'x'), "
                            "('Hof', 30, NULL)"));
        Bitmap.SetSize(400, 200);
        Footer.SetFooterVisible(true);
    }

    // ---- the footer's view and what it asks
    TComponent* Control() const override { return &Owner; }
    QWidget* View() const override { return nullptr; }
    TFooterRow* FooterRow() const override { return &Footer; }
    TFixedColText* FixedColText() const override { return &FixedCol; }
    TStrings* TitlePopupItems() const override { return &PopupItems; }
    bool TitlePopup() const override { return true; }
    bool TitlePopupDistinctValues() const override { return false; }
    TCellPaintContext PaintContext() const override
    {
        TCellPaintContext Paint;
        Paint.Canvas = Bitmap.Canvas();
        Paint.Measurer = &Measurer;
        return Paint;
    }
    bool Showing() const override { return true; }
    TColor Color() const override { return clWhite; }
    bool Classic() const override { return false; }
    int ColCount() const override { return Cols.Count() + 1; }
    int IndicatorCol() const override { return 0; }
    int DataColumn(int RawCol) const override { return RawCol - 1; }
    int LeftCol() const override { return Left; }
    TGridAggregates::TPickedTest PickedTest() const override { return {}; }
    std::function<void(TSummaryResults&)> AggregatesSupplier() const override { return Supplier; }
    TGridAggregates::TTagTextHook TagText(bool) const override { return Hook; }
    std::optional<QString> Mask(TField*) const override { return std::nullopt; }
    void Scan(const std::function<void()>& Walk) override
    {
        Asked << QStringLiteral("scan");
        Walk();
    }
    bool DrawFooterRow(const TRect&, QString& SimpleText) override
    {
        SimpleText = Simple;
        return DrawsRow;
    }
    bool DrawFooterCell(const TRect&, int DataCol, TField*, QString& Text) override
    {
        if (DataCol == 2)
            Text = QStringLiteral("note");
        return true;
    }
    void DrawFixedBackground(const TRect&, int RawCol) override { Asked << QStringLiteral("fixed %1").arg(RawCol); }
    void RepaintFooter() override { Asked << QStringLiteral("repaint"); }
    void FillDefaultTitlePopupItems() override {}
    void SetLeftCol(int Col) override
    {
        Left = Col;
        if (Scrolled)
            Scrolled();
    }
    void ShowHorzScrollBar(bool Show) override { Asked << QStringLiteral("bar %1").arg(Show); }
    void LockColumnSizing() override { Asked << QStringLiteral("no sizing"); }

    // ---- the geometry the footer row reads from the option objects' host, and the tags it has put in
    TRect GridClientRect() const override { return Rect(0, 0, 400, 100); }
    TRect GridCellRect(int ACol, int ARow) const override
    {
        const int X = ACol == 0 ? 0 : 20 + (ACol - 1) * 100;
        return Rect(X, ARow * 20, ACol == 0 ? 20 : X + 100, ARow * 20 + 20);
    }
    int GridRowHeight(int) const override { return 20; }
    QString FooterTagsReplaced(TField* Field, const QString& Mask) override { return Made->TagsReplaced(Field, Mask); }

    // The texts the strip wrote, by footer cell (0 is the indicator's).
    QStringList Strip()
    {
        Bitmap.Canvas()->ClearRecords();
        Bitmap.Canvas()->StartRecording();
        Made->Paint();
        Bitmap.Canvas()->StopRecording();
        QStringList Cells;
        for (int Col = 0; Col < ColCount(); ++Col)
            Cells << Texts(Bitmap.Canvas()->Records(), Footer.FooterCellRect(Col)).join(u'|');
        return Cells;
    }

    // The record of Text in the last strip painted; nullptr when it was not written.
    const TCanvasRecord* Written(const QString& Text) const
    {
        for (const TCanvasRecord& R : Bitmap.Canvas()->Records())
            if (R.Text == Text)
                return &R;
        return nullptr;
    }

    mutable TBitmap Bitmap;
    TFixedTextMeasurer Measurer;
    mutable TFooterRow Footer {this};
    mutable TFixedColText FixedCol {this};
    mutable TStringList PopupItems;
    std::function<void(TSummaryResults&)> Supplier;
    TGridAggregates::TTagTextHook Hook;
    QString Simple;
    bool DrawsRow = true;
    int Left = 1;
    std::function<void()> Scrolled;
    QStringList Asked;
    TGridFooter* Made = nullptr;
};

// A footer owning its stand-in host.
struct TFooterAlone {
    TFooterAlone() { Made->Made = &Footer; }
    TFooterStandIn& Host() const { return *Made; }

    TFooterStandIn* Made = new TFooterStandIn;
    TGridFooter Footer {std::unique_ptr<IGridFooterHost>(Made)};
};

} // namespace

TEST(GridFooter, TheStripShowsEachMaskWithTheAggregatesPutInAndLetsTheHandlersChangeIt)
{
    TFooterAlone F;
    TFooterStandIn& Host = F.Host();
    Host.Footer.FieldFooterDefs()->SetValues(QStringLiteral("Qty"), QStringLiteral("%SUM in %COUNTALL"));
    Host.Footer.FieldFooterDefs()->SetValues(QStringLiteral("Town"), QStringLiteral("Towns"));
    Host.Footer.SetFixedColText(QStringLiteral("#"));
    F.Footer.Recalculate(false);
    EXPECT_EQ(Host.Asked, (QStringList {"scan", "repaint"}));
    // Note has no mask: the cell handler gives it a text.
    EXPECT_EQ(Host.Strip(), (QStringList {"#", "Towns", "60 in 3", "note"}));
    EXPECT_EQ(Host.Asked.last(), QStringLiteral("fixed 0"));
    // A text too wide for its cell runs on over the next one that shows nothing of its own.
    Host.Footer.FieldFooterDefs()->SetValues(QStringLiteral("Town"), QString(20, u'w'));
    Host.Footer.FieldFooterDefs()->SetValues(QStringLiteral("Qty"), QString());
    Host.Strip();
    const TCanvasRecord* Wide = Host.Written(QString(20, u'w'));
    ASSERT_TRUE(Wide);
    EXPECT_EQ(Wide->Rect.Right, Host.Footer.FooterCellRect(1).Left + 3 + 20 * 7 + 2);
    // The grid's handlers: one supplies the aggregates, one words a tag, one draws the strip itself.
    Host.Footer.FieldFooterDefs()->SetValues(QStringLiteral("Qty"), QStringLiteral("%SUM/%MAX"));
    Host.Supplier = [](TSummaryResults& SR) { SR.Sum = 7; };
    Host.Hook = [](TField*, const TSummaryResults&, const QString& Tag, QString& Text) {
        if (Tag.compare(QStringLiteral("%MAX"), Qt::CaseInsensitive) == 0)
            Text = QStringLiteral("top");
    };
    Host.Asked.clear();
    F.Footer.Recalculate(false);
    EXPECT_EQ(Host.Asked, QStringList {"repaint"});
    EXPECT_EQ(Host.Strip()[2], QStringLiteral("7/top"));
    Host.DrawsRow = false;
    EXPECT_EQ(Host.Strip(), (QStringList {"", "", "", ""}));
    Host.DrawsRow = true;
    // A simple text over the whole strip, beside the indicator.
    Host.Simple = QStringLiteral("all in one");
    Host.Strip();
    const TCanvasRecord* Simple = Host.Written(Host.Simple);
    ASSERT_TRUE(Simple);
    EXPECT_GE(Simple->Rect.Left, Host.Footer.FooterCellRect(0).Right);
}

TEST(GridFooter, AFooterGridFollowsItsMasterAndEitherMayGoFirst)
{
    auto Master = std::make_unique<TFooterAlone>();
    auto Under = std::make_unique<TFooterAlone>();
    Master->Host().Cols.Items(1)->SetWidth(120);
    Master->Host().Cols.Items(2)->SetVisible(false);
    Under->Host().Cols.Items(0)->SetFieldName(QStringLiteral("SUM_Qty"));
    Master->Footer.SetFooterGrid(&Under->Footer, QStringLiteral("SUM_"), true, false);
    EXPECT_EQ(Master->Footer.FooterGrid(), &Under->Footer);
    EXPECT_EQ(Master->Host().Asked, QStringList {"bar 1"});
    EXPECT_EQ(Under->Host().Asked, (QStringList {"bar 0", "no sizing"}));
    // The footer grid's columns line up under the master's, by the prefixed names.
    TDBGridColumns* Cols = Under->Host().Columns();
    EXPECT_EQ(Cols->Items(1)->FieldName(), QStringLiteral("SUM_Qty"));
    EXPECT_EQ(Cols->Items(1)->Width(), 120);
    EXPECT_FALSE(Cols->Items(2)->Visible());
    // A scroll of either scrolls the other, and comes back to neither.
    Master->Host().Left = 3;
    Master->Footer.TopLeftChanged();
    EXPECT_EQ(Under->Host().Left, 3);
    Master->Host().Scrolled = [&] { Master->Footer.TopLeftChanged(); };
    Under->Host().Scrolled = [&] { Under->Footer.TopLeftChanged(); };
    Under->Host().SetLeftCol(2);
    EXPECT_EQ(Master->Host().Left, 2);
    Under.reset();
    EXPECT_EQ(Master->Footer.FooterGrid(), nullptr);
    Master->Footer.TopLeftChanged();
    // The other way round.
    Under = std::make_unique<TFooterAlone>();
    Master->Footer.SetFooterGrid(&Under->Footer, QString(), true, false);
    Master.reset();
    Under->Footer.TopLeftChanged();
    EXPECT_EQ(Under->Footer.FooterGrid(), nullptr);
}
