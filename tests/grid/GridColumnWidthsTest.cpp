// The width rules without a grid: how the sharing rules divide a grid's room among its columns, and over a stand-in
// host the widths measured from the records by the text the cells stand for, the empty columns hidden and the
// columns as loaded.
#include "GridFixture.h"
#include "GridViewStandIn.h"

#include "grid/CellPresenters.h"
#include "grid/GridColumnWidths.h"
#include "grid/PasswordCellPresenter.h"

namespace {

using TShare = TGridColumnWidths::TShare;

// A column for each field of a few towns, measured at 7 pixels a character on a bitmap; widths between 20 and
// 150; a column may keep its width, and a column's presenters are its own.
class TWidthsStandIn : public TGridViewStandIn<IGridColumnWidthsHost> {
public:
    TWidthsStandIn()
    {
        Open(QStringLiteral("CREATE TABLE Towns (Id INTEGER, Name VARCHAR(40), Note VARCHAR(40))"),
             QStringLiteral("INSERT INTO Towns VALUES (1, 'Kiel', NULL), (2, 'Ulm', NULL), "
                            "(3, 'Braunschweig', NULL), (4, 'Hof', '')"));
        for (int i = 0; i < Cols.Count(); ++i) {
            Cols.Items(i)->Title()->SetCaption(Cols.Items(i)->FieldName());
            Cols.Items(i)->SetWidth(50);
        }
        Bitmap.SetSize(10, 10);
    }
    TCanvas* Canvas() const override { return Bitmap.Canvas(); }
    int TextWidth(const QString& Text) const override { return Measurer.TextWidth(Canvas(), Text); }
    double ScaleRatio() const override { return 1.0; }
    int MinWidth() const override { return 20; }
    int MaxWidth() const override { return 150; }
    int MaxRecordsMeasured() const override { return Limit; }
    int TitleLines() const override { return 1; }
    int TitleImageWidth(const QString&) const override { return 0; }
    bool FixedWidth(const QString& FieldName) const override { return FieldName == Fixed; }
    int GridWidth() const override { return 400; }
    int ColumnsRoom() const override { return 300; }
    bool ColLines() const override { return false; }
    int IndicatorOffset() const override { return 1; }
    void ScanRecords(int Limit, const std::function<void()>& Record) override
    {
        ++Scans;
        for (int i = 1; i <= Table->RecordCount() && i <= Limit + 1; ++i) {
            Table->SetRecNo(i);
            Record();
        }
    }
    void HoldUpdates(bool) override {}
    QList<int> Widths() const
    {
        QList<int> W;
        for (int i = 0; i < Cols.Count(); ++i)
            W << (Cols.Items(i)->Visible() ? Cols.Items(i)->Width() : -1);
        return W;
    }

    mutable TBitmap Bitmap;
    TFixedTextMeasurer Measurer;
    int Limit = 100;
    QString Fixed;
    int Scans = 0;
};

// The widths, owning their stand-in host.
struct TWidthsAlone {
    TWidthsStandIn& Host() const { return *Made; }

    TWidthsStandIn* Made = new TWidthsStandIn;
    TGridColumnWidths Widths {std::unique_ptr<IGridColumnWidthsHost>(Made)};
};

} // namespace

TEST(GridColumnWidths, TheSharingRulesDivideTheRoomTheFixedColumnsLeave)
{
    const TShare A {100, true, false}, B {100, true, false}, C {200, true, false};
    const TShare FixedB {100, true, true}, Hidden {50, false, false};
    struct {
        TColumnWidth Rule;
        std::vector<TShare> Columns;
        int Room;
        bool ColLines;
        std::vector<int> Widths;
    } const Cases[] = {
        // 466 less three column lines: 463, as a 500 wide grid with an indicator and a 3D border has.
        {cwSameWidth, {A, B, C}, 466, true, {154, 154, 154}},
        {cwAutoWidth, {A, B, C}, 466, true, {115, 115, 230}},
        {cwAutoWidth, {A, B, C}, 463, false, {115, 115, 230}},
        // A fixed column keeps its width and the others share what it leaves.
        {cwSameWidth, {A, FixedB, C}, 466, true, {182, 100, 182}},
        {cwAutoWidth, {A, FixedB, C}, 466, true, {121, 100, 241}},
        // A hidden column takes no share of the room but scales with the others.
        {cwAutoWidth, {A, Hidden, C}, 302, false, {100, 50, 200}},
        {cwSameWidth, {A, Hidden, C}, 302, false, {151, 151, 151}},
        // Nothing to share, or no room: every width stays.
        {cwAutoWidth, {FixedB, FixedB}, 466, true, {100, 100}},
        {cwSameWidth, {A, FixedB, C}, 100, false, {100, 100, 200}},
        {cwSameWidth, {}, 466, true, {}},
        // Very little room: no shared width falls below one.
        {cwAutoWidth, {A, B, {10000, true, false}}, 3, false, {1, 1, 3}},
    };
    for (const auto& C : Cases)
        EXPECT_EQ(TGridColumnWidths::Shared(C.Rule, C.Columns, C.Room, C.ColLines), C.Widths)
            << C.Rule << " " << C.Room << " " << C.Columns.size();
}

TEST(GridColumnWidths, TheDataRulesMeasureTheTextTheCellsStandForInOneWalk)
{
    // A sort mark beside a title of a simple field; Id's title is narrower than its values.
    const int Mark = GlobalGlyphs.SortWidth(1.0) + 2;
    const struct {
        const char* Why;
        TColumnWidth Rule;
        int Limit;
        const char* Fixed;
        bool Password;
        QList<int> Widths;
    } Cases[] = {
        // The widest value and 8 pixels; an empty column gets 8, within the allowed widths.
        {"widest values", cwDataWidth, 100, "", false, {20, 12 * 7 + 8, 20}},
        {"the title counts too", cwDataLabelWidth, 100, "", false, {2 * 7 + 2 + Mark, 12 * 7 + 8, 4 * 7 + 2 + Mark}},
        {"a column keeping its width", cwDataWidth, 100, "Name", false, {20, 50, 20}},
        {"the first records only", cwDataWidth, 1, "", false, {20, 4 * 7 + 8, 20}},
        // The cells stand for their mask, whatever their values.
        {"a password", cwDataWidth, 100, "", true, {20, 3 * 7 + 8, 20}},
        // Hiding: Note holds nothing but an empty text.
        {"empty columns", cwHideEmptyCol, 100, "", false, {50, 50, -1}},
    };
    for (const auto& C : Cases) {
        SCOPED_TRACE(C.Why);
        TWidthsAlone W;
        W.Host().Limit = C.Limit;
        W.Host().Fixed = QString::fromLatin1(C.Fixed);
        if (C.Password)
            W.Host().Cells[1].Add(std::make_unique<TPasswordCellPresenter>(QStringLiteral("***")));
        W.Widths.Apply(C.Rule, 0);
        EXPECT_EQ(W.Host().Widths(), C.Widths);
        EXPECT_EQ(W.Host().Scans, 1);
        EXPECT_EQ(W.Host().Table->RecNo(), C.Limit == 1 ? 2 : 4);
    }
}

TEST(GridColumnWidths, TheColumnsAsStoredComeBackWithTheirWidthsPlacesAndVisibility)
{
    TWidthsAlone W;
    TDBGridColumns* Cols = W.Host().Columns();
    Cols->Items(0)->SetWidth(30);
    W.Widths.Store();
    Cols->Items(0)->SetWidth(90);
    Cols->Items(1)->SetVisible(false);
    Cols->Items(2)->SetIndex(0);
    W.Widths.Restore(false, false);
    EXPECT_EQ(Cols->Items(1)->FieldName(), QStringLiteral("Id"));
    EXPECT_EQ(Cols->Items(1)->Width(), 30);
    EXPECT_FALSE(Cols->Items(2)->Visible());
    W.Widths.Restore(true, true);
    EXPECT_EQ(W.Host().Widths(), (QList<int> {30, 50, 50}));
    EXPECT_EQ(Cols->Items(0)->FieldName(), QStringLiteral("Id"));
    // The column changed last, as a raw grid column.
    EXPECT_EQ(W.Widths.LastChanged(), -1);
    W.Widths.ApplyOne(cwLabelWidth, Cols->Items(2), 5);
    EXPECT_EQ(W.Widths.LastChanged(), 3);
}
