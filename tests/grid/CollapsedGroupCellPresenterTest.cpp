// The master cell of a collapsed group drawn without a grid: its template filled from the record.
#include "CellPresenterFixture.h"

#include "grid/CollapsedGroupCellPresenter.h"

namespace {

// Reuses the shared presenter fixture without adding members.
class CollapsedGroupCellPresenterTest : public TCellPresenterFixture {};

TEST_F(CollapsedGroupCellPresenterTest, ACollapsedGroupShowsItsTemplateFilledFromTheRecordInsteadOfItsText)
{
    Open(QStringLiteral("CREATE TABLE People (Id INTEGER PRIMARY KEY, Street VARCHAR(20), City VARCHAR(20), "
                        "Zip VARCHAR(8))"),
         QStringLiteral("INSERT INTO People VALUES (1, 'Main St 1', 'Berlin', '10115'), "
                        "(2, 'Hill Rd 2', 'Munich', '80331')"));
    // The template names City and Zip, not the Street column the cell sits on, so the drawn text
    // must come from other fields of the same record.
    const TCollapsedGroupCellPresenter P(QStringLiteral("<<City>> <<Zip>>"), {});
    for (const auto& [RecNo, Text] : {std::pair {1, "Berlin 10115"}, std::pair {2, "Munich 80331"}}) {
        Cell("Street", RecNo);
        bool DefaultText = true;
        EXPECT_EQ(Texts(Draw(P, DefaultText), Context.Rect), QStringList {QString::fromLatin1(Text)});
        // A cleared flag means the presenter drew its own text in place of the field's text.
        EXPECT_FALSE(DefaultText);
    }
    // An empty table fills in nothing.
    Conn->Execute(QStringLiteral("DELETE FROM People"));
    // The table is reopened so the deleted rows are gone, and the column and context are then
    // bound to the new Street field.
    Table->Close();
    Table->Open();
    Column.SetField(Table->FieldByName(QStringLiteral("Street")));
    Context.Field = Column.Field();
    bool DefaultText = true;
    // Even with no record left, the flag is still cleared, so the field's own text is not drawn
    // either.
    EXPECT_TRUE(Texts(Draw(P, DefaultText), Context.Rect).isEmpty());
    EXPECT_FALSE(DefaultText);
}

} // namespace
