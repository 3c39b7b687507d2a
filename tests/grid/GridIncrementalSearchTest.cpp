// The typed search: without a grid, over a stand-in host, the records it finds by the text a cell stands for and
// the completion from a pick list; and on the library grid, driven by key events, completion while a cell is edited
// and the end of a search by Escape.
#include "GridFixture.h"
#include "GridViewStandIn.h"

#include "grid/CellPresenters.h"
#include "grid/GridIncrementalSearch.h"
#include "grid/PasswordCellPresenter.h"

#include <QToolTip>

namespace {

// The fields of a few fruit as columns, Name's selected; counts the walks announced and keeps what is typed into
// the cell.
class TSearchStandIn : public TGridViewStandIn<IGridIncrementalSearchHost> {
public:
    TSearchStandIn()
    {
        Open(QStringLiteral("CREATE TABLE Fruit (Id INTEGER PRIMARY KEY, Name VARCHAR(20))"),
             QStringLiteral("INSERT INTO Fruit VALUES (1, 'Apple'), (2, 'Banana'), (3, 'Blueberry'), "
                            "(4, 'Cherry')"));
        Selected = 1;
    }
    int ResetDelay() const override { return 60000; }
    bool OnlyPickListValues() const override { return false; }
    QWidget* HintView() const override { return nullptr; }
    TRect SelectedCellRect() const override { return TRect(); }
    void Scan(const std::function<void()>& Walk) override
    {
        ++Scans;
        Walk();
    }
    bool EditSelected() override
    {
        Table->Edit();
        return true;
    }
    TInplaceEdit* OpenEditor() override { return &Editor; }
    void TypeIntoCell(const QString& Text) override
    {
        Editor.SetText(Text);
        SelectedColumn()->Field()->SetAsString(Text);
    }
    QString Current() const { return SelectedColumn()->Field()->AsString(); }

    TInplaceEdit Editor;
    int Scans = 0;
};

// The search, owning its stand-in host.
struct TSearchAlone {
    TSearchStandIn& Host() const { return *Made; }
    // Types Key; false when the search left it for the grid.
    bool Type(QChar Key, bool Editing)
    {
        Editing ? Search.EditKey(Key) : Search.BrowseKey(Key);
        return Key.isNull();
    }

    TSearchStandIn* Made = new TSearchStandIn;
    TGridIncrementalSearch Search {std::unique_ptr<IGridIncrementalSearchHost>(Made)};
};

TEST(GridIncrementalSearch, BrowsingMovesToTheFirstRecordBeginningWithWhatWasTyped)
{
    TSearchAlone S;
    const struct {
        QChar Key;
        const char* Typed;
        const char* Current;
        int Scans;
    } Steps[] = {
        {u'b', "b", "Banana", 1},
        {u'L', "bL", "Blueberry", 2},
        // Nothing begins with "bLx": the record and the text stay.
        {u'x', "bL", "Blueberry", 3},
        // Backspace takes back a key without a walk.
        {QChar(8), "b", "Blueberry", 3},
    };
    for (const auto& Step : Steps) {
        SCOPED_TRACE(Step.Typed);
        EXPECT_TRUE(S.Type(Step.Key, false));
        EXPECT_EQ(S.Search.Text(), QString::fromLatin1(Step.Typed));
        EXPECT_EQ(S.Host().Current(), QString::fromLatin1(Step.Current));
        EXPECT_EQ(S.Host().Scans, Step.Scans);
    }
    S.Search.Reset();
    EXPECT_TRUE(S.Search.Text().isEmpty());
    EXPECT_TRUE(S.Type(u'c', false));
    EXPECT_EQ(S.Host().Current(), QStringLiteral("Cherry"));
}

TEST(GridIncrementalSearch, ACellIsSearchedByTheTextItsPresentersStandFor)
{
    TSearchAlone S;
    S.Host().Cells[1].Add(std::make_unique<TPasswordCellPresenter>(QStringLiteral("***")));
    S.Host().Table->First();
    // No value shows: a fruit's name is never found by its letters, only by the text that stands for it.
    EXPECT_TRUE(S.Type(u'c', false));
    EXPECT_TRUE(S.Search.Text().isEmpty());
    EXPECT_EQ(S.Host().Current(), QStringLiteral("Apple"));
    EXPECT_TRUE(S.Type(u'*', false));
    EXPECT_EQ(S.Search.Text(), QStringLiteral("*"));
}

TEST(GridIncrementalSearch, TypingIntoACellCompletesFromThePickListAndSelectsTheRest)
{
    TSearchAlone S;
    S.Host().SelectedColumn()->PickList()->SetText(QStringLiteral("Apricot\nBlackberry\nBlueberry"));
    S.Host().Table->First();
    const struct {
        QChar Key;
        const char* Shown;
        const char* Selected;
    } Steps[] = {{u'b', "Blackberry", "lackberry"}, {u'l', "Blackberry", "ackberry"}, {u'u', "Blueberry", "eberry"},
                 {u'x', "blux", ""}, {QChar(8), "blu", ""}};
    for (const auto& Step : Steps) {
        SCOPED_TRACE(Step.Shown);
        EXPECT_TRUE(S.Type(Step.Key, true));
        const TInplaceEdit& E = S.Host().Editor;
        EXPECT_EQ(E.Text(), QString::fromLatin1(Step.Shown));
        EXPECT_EQ(E.Text().mid(E.SelStart(), E.SelLength()), QString::fromLatin1(Step.Selected));
        EXPECT_EQ(S.Host().Current(), QString::fromLatin1(Step.Shown));
    }
    // A column without a pick list leaves the key to the editor.
    S.Host().SelectedColumn()->PickList()->Clear();
    EXPECT_FALSE(S.Type(u'x', true));
}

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
