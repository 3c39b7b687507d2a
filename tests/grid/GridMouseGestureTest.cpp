// A mouse gesture over the library grid from the press to the release, driven by QTest mouse events: a drag over
// the rows scrolls them only while the button is down and only where dragging scrolls.
#include "GridFixture.h"

namespace {

class GridMouseGestureTest : public TGridFixture {
protected:
    void SetUp() override
    {
        QStringList Rows;
        for (int I = 1; I <= 40; ++I)
            Rows << QStringLiteral("(%1, 'Town %1')").arg(I);
        Open(QStringLiteral("CREATE TABLE Towns (Id INTEGER PRIMARY KEY, Name VARCHAR(20))"),
             QStringLiteral("INSERT INTO Towns VALUES ") + Rows.join(u','), 300, 200);
        Grid->SetOptions(Grid->Options() & ~TDBGridOptions(dgEditing));
        Name = RawCol(QStringLiteral("Name"));
        // Ten records down, so that the rows can scroll both ways.
        Table->MoveBy(20);
        Table->MoveBy(-10);
    }
    // The text of the first row shown.
    QString FirstShown() const { return Texts(Record(), Grid->CellRect(Name, 1)).value(0); }

    int Name = 0;
};

TEST_F(GridMouseGestureTest, ADragOverTheRowsScrollsThemWhileTheButtonIsDown)
{
    const QString Top = FirstShown();
    ASSERT_NE(Top, QStringLiteral("Town 1"));
    const struct {
        const char* Name;
        bool DragScrolls;
        bool Scrolled;
    } Cases[] = {{"dragging scrolls", true, true}, {"dragging selects", false, false}};
    for (const auto& C : Cases) {
        SCOPED_TRACE(C.Name);
        Grid->OptionsEx2()->Appearance()->SetDragToScrollData(C.DragScrolls);
        const QString Before = FirstShown();
        QTest::mouseMove(View(), Center(Name, 2));
        QTest::mousePress(View(), Qt::LeftButton, Qt::NoModifier, Center(Name, 2));
        const QString Current = Table->FieldByName(QStringLiteral("Name"))->AsString();
        QTest::mouseMove(View(), Center(Name, 3));
        QTest::mouseMove(View(), Center(Name, 4));
        QTest::mouseRelease(View(), Qt::LeftButton, Qt::NoModifier, Center(Name, 4));
        const QString After = FirstShown();
        EXPECT_EQ(After != Before, C.Scrolled) << After.toStdString();
        EXPECT_EQ(Table->FieldByName(QStringLiteral("Name"))->AsString(), Current) << "the current record stays";
        // Released, the mouse moves over the rows without scrolling them.
        QTest::mouseMove(View(), Center(Name, 2));
        QTest::mouseMove(View(), Center(Name, 1));
        EXPECT_EQ(FirstShown(), After);
    }
}

} // namespace
