// The typed search of the library grid driven by key events: completion from a pick list while a cell is edited,
// and the end of a search by Escape.
#include "GridFixture.h"

#include <QToolTip>

namespace {

class GridIncrementalSearchTest : public TGridFixture {
protected:
    void SetUp() override
    {
        Open(QStringLiteral("CREATE TABLE Fruit (Id INTEGER PRIMARY KEY, Name VARCHAR(20))"),
             QStringLiteral("INSERT INTO Fruit VALUES (1, 'Apple'), (2, 'Banana'), (3, 'Blueberry'), (4, 'Cherry')"),
             400, 200);
        Grid->SetShowHint(true);
        Grid->OptionsEx2()->Appearance()->SetLookupResetDelay(60000);
        QTest::mouseClick(View(), Qt::LeftButton, {}, Center(RawCol(QStringLiteral("Name")), 1));
    }
    void Type(const QString& Text) { QTest::keyClicks(QApplication::focusWidget(), Text); }
    QString Current() const { return Table->FieldByName(QStringLiteral("Name"))->AsString(); }
    QString Hint() const { return QToolTip::isVisible() ? QToolTip::text() : QString(); }
    // Runs the event loop until the hint has gone (it fades out); false when it stays.
    static bool HintGoes()
    {
        for (int I = 0; I < 100 && QToolTip::isVisible(); ++I)
            QTest::qWait(20);
        return !QToolTip::isVisible();
    }
};

// While the grid edits, a typed text is completed from the pick list with the completed rest selected, so that
// each key typed goes on from what was typed; Backspace takes back the last key and shows what is left as typed.
TEST_F(GridIncrementalSearchTest, TypingIntoACellCompletesFromItsPickList)
{
    TStrings* Picks = Column(QStringLiteral("Name"))->PickList();
    for (const char* Fruit : {"Apricot", "Banana", "Blackberry", "Blueberry"})
        Picks->Add(QString::fromLatin1(Fruit));
    const struct {
        const char* Typed;
        const char* Shown;
        const char* Selected;
    } Steps[] = {
        {"b", "Banana", "anana"},
        {"l", "Blackberry", "ackberry"},
        {"u", "Blueberry", "eberry"},
        {"\b", "bl", ""},
        {"x", "blx", ""},
    };
    for (const auto& S : Steps) {
        SCOPED_TRACE(S.Typed);
        Type(QString::fromLatin1(S.Typed));
        TInplaceEdit* Editor = Grid->InplaceEditor();
        ASSERT_TRUE(Editor && Editor->Visible());
        EXPECT_EQ(Editor->Text(), QString::fromLatin1(S.Shown));
        EXPECT_EQ(Editor->Text().mid(Editor->SelStart(), Editor->SelLength()), QString::fromLatin1(S.Selected));
    }
    Press(Qt::Key_Backspace);
    Type(QStringLiteral("u"));
    Press(Qt::Key_Return);
    Table->CheckBrowseMode();
    EXPECT_EQ(Current(), QStringLiteral("Blueberry"));
}

// Escape ends a search at once: its hint goes, and the next key starts a search of its own.
TEST_F(GridIncrementalSearchTest, EscapeEndsTheSearchAndItsHint)
{
    Grid->SetOptions(Grid->Options() & ~TDBGridOptions(dgEditing));
    Type(QStringLiteral("bl"));
    EXPECT_EQ(Current(), QStringLiteral("Blueberry"));
    EXPECT_EQ(Hint(), QStringLiteral("bl"));
    Press(Qt::Key_Escape);
    EXPECT_TRUE(HintGoes());
    Type(QStringLiteral("c"));
    EXPECT_EQ(Current(), QStringLiteral("Cherry"));
    EXPECT_EQ(Hint(), QStringLiteral("c"));
}

// While browsing, Backspace takes back the last key typed at once: the hint shows the shorter text without waiting
// for another key, the record stays, and taking back the last key ends the hint.
TEST_F(GridIncrementalSearchTest, BackspaceShortensTheHintAtOnce)
{
    Grid->SetOptions(Grid->Options() & ~TDBGridOptions(dgEditing));
    Type(QStringLiteral("blu"));
    EXPECT_EQ(Current(), QStringLiteral("Blueberry"));
    EXPECT_EQ(Hint(), QStringLiteral("blu"));
    Press(Qt::Key_Backspace);
    EXPECT_EQ(Hint(), QStringLiteral("bl"));
    EXPECT_EQ(Current(), QStringLiteral("Blueberry"));
    Press(Qt::Key_Backspace);
    Press(Qt::Key_Backspace);
    EXPECT_TRUE(HintGoes());
    Type(QStringLiteral("c"));
    EXPECT_EQ(Current(), QStringLiteral("Cherry"));
}

} // namespace
