// The typed search of the library grid and the hints beside it, driven by key events and the event loop only.
#include "GridFixture.h"

#include <QHelpEvent>
#include <QToolTip>

namespace {

class vDBGrid_KeysTest : public TGridFixture {
protected:
    void SetUp() override
    {
        Open(QStringLiteral("CREATE TABLE Fruit (Id INTEGER PRIMARY KEY, Name VARCHAR(20))"),
             QStringLiteral("INSERT INTO Fruit VALUES (1, 'Apple'), (2, 'Banana'), (3, 'Blueberry'), (4, 'Cherry')"),
             400, 200);
        // Without editing, typed characters search.
        Grid->SetOptions(Grid->Options() & ~TDBGridOptions(dgEditing));
        Grid->SetShowHint(true);
        Grid->OptionsEx2()->Appearance()->SetLookupResetDelay(Delay);
        Column(QStringLiteral("Name"))->Title()->SetCaption(QStringLiteral("A caption wider than the column"));
        Column(QStringLiteral("Name"))->SetWidth(80);
        QTest::mouseClick(View(), Qt::LeftButton, {}, Center(RawCol(QStringLiteral("Name")), 1));
    }
    void Type(const char* Text) { QTest::keyClicks(QApplication::focusWidget(), QString::fromLatin1(Text)); }
    QString Current() const { return Table->FieldByName(QStringLiteral("Name"))->AsString(); }
    // The hint shown over the Name column's title.
    QString TitleHint()
    {
        const QPoint At = Center(RawCol(QStringLiteral("Name")), 0);
        QHelpEvent Help(QEvent::ToolTip, At, View()->mapToGlobal(At));
        QApplication::sendEvent(View(), &Help);
        return QToolTip::isVisible() ? QToolTip::text() : QString();
    }
    // Runs the event loop until the typed search has been reset (its hint gives way to the title's own).
    bool WaitForReset()
    {
        for (int I = 0; I < 100; ++I) {
            QTest::qWait(Delay / 4);
            if (TitleHint() == QStringLiteral("A caption wider than the column"))
                return true;
        }
        return false;
    }

    static constexpr int Delay = 200;
};

} // namespace

// A hint asked for while typing shows the typed text and leaves its reset alone; the reset hides that hint and
// gives the hints back to the cells.
TEST_F(vDBGrid_KeysTest, TheTypedSearchEndsAfterItsDelayWhileHintsComeAndGo)
{
    Type("bl");
    EXPECT_EQ(Current(), QStringLiteral("Blueberry"));
    EXPECT_EQ(TitleHint(), QStringLiteral("bl"));
    Type("u");
    EXPECT_EQ(Current(), QStringLiteral("Blueberry"));
    EXPECT_EQ(TitleHint(), QStringLiteral("blu"));
    QTest::qWait(Delay * 3);
    EXPECT_FALSE(QToolTip::isVisible() && QToolTip::text() == QStringLiteral("blu"));
    ASSERT_TRUE(WaitForReset());
    // The title's hint stays while the next search starts afresh and ends again.
    Type("c");
    EXPECT_EQ(Current(), QStringLiteral("Cherry"));
    ASSERT_TRUE(WaitForReset());
    QTest::qWait(Delay * 2);
    EXPECT_TRUE(QToolTip::isVisible());
    EXPECT_EQ(QToolTip::text(), QStringLiteral("A caption wider than the column"));
    Type("a");
    EXPECT_EQ(Current(), QStringLiteral("Apple"));
}

// Moving to another record or column ends the typed search at once.
TEST_F(vDBGrid_KeysTest, MovingOnEndsTheTypedSearch)
{
    const struct {
        const char* Name;
        std::vector<Qt::Key> Keys;
        const char* After;
    } Cases[] = {
        {"to the next record", {Qt::Key_Down}, "Blueberry"},
        {"to another column and back", {Qt::Key_Left, Qt::Key_Right}, "Banana"},
    };
    Grid->OptionsEx2()->Appearance()->SetLookupResetDelay(60000);
    for (const auto& C : Cases) {
        SCOPED_TRACE(C.Name);
        Table->First();
        Type("b");
        ASSERT_EQ(Current(), QStringLiteral("Banana"));
        for (Qt::Key K : C.Keys)
            Press(K);
        EXPECT_EQ(Current(), QString::fromLatin1(C.After));
        Type("c");
        EXPECT_EQ(Current(), QStringLiteral("Cherry"));
        Press(Qt::Key_Escape);
    }
}
