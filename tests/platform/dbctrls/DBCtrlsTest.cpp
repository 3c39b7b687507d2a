/*
 * Tests data-aware controls against an in-memory table by driving them with simulated keys and
 * clicks. Each fixture builds a connection, table, data source and shown form in SetUp, then
 * checks the dataset's state, the field values and the stored rows. The first fixture ties
 * TFieldDataLink objects to plain edits through SetDataLinkControl and watches where the focus
 * lands when a post fails on the empty NOT NULL Name. The second binds an edit, a memo, a check
 * box and a label to a two-record table, and moves the focus to Other to make a control lose it.
 * Stored reads rows back through a separate query on the same connection, so the checks see what
 * was posted rather than the dataset's edit buffer.
 */
#include "platform/db/ADODB.h"
#include "platform/dbctrls/DBCtrls.h"
#include "platform/vcl/DialogService.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/StdCtrls.h"
#include "support/MemoryTables.h"

#include <functional>

#include <QTest>
#include <gtest/gtest.h>

namespace {

// A shown form with three edits, the first focused, and a table whose Name must have a value.
class DataLinkControlTest : public ::testing::Test {
protected:
    // The form must be shown and exposed before First takes the focus, so every test starts with
    // the focus on First. The table opens last, after the edits exist.
    void SetUp() override
    {
        Conn = NewMemoryDatabase(&Form);
        // The NOT NULL on Name is why posting an appended blank record throws EDatabaseError in
        // each test of this fixture.
        Conn->Execute(QStringLiteral("CREATE TABLE Items (Id INTEGER PRIMARY KEY, Name VARCHAR(20) NOT NULL)"));
        Table = NewTableOf(Conn, QStringLiteral("Items"));
        Source = new TDataSource(&Form);
        Source->SetDataSet(Table);
        Form.SetBounds(0, 0, 300, 200);
        First = Edit(10);
        Second = Edit(50);
        Third = Edit(90);
        Form.Show();
        // An assertion in SetUp ends the test when the window never appears, so no focus check
        // runs against a hidden form.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(Form.Widget()));
        First->SetFocus();
        Table->Open();
    }

    // All edits share left 10, width 120 and height 24. The tops of 10, 50 and 90 used in SetUp
    // keep the three edits 40 pixels apart, so none overlaps another.
    TEdit* Edit(int Top)
    {
        auto* E = new TEdit(&Form);
        E->SetParent(&Form);
        E->SetBounds(10, Top, 120, 24);
        return E;
    }

    // Every test binds to Name, the column whose emptiness makes the post fail, so each link
    // follows the failing field. Source and field are set before the control is attached.
    void Bind(TFieldDataLink& Link, TWinControl* Control)
    {
        Link.SetDataSource(Source);
        Link.SetFieldName(QStringLiteral("Name"));
        SetDataLinkControl(Link, Control);
    }

    TForm Form;
    TADOConnection* Conn = nullptr;
    TADOTable* Table = nullptr;
    TDataSource* Source = nullptr;
    TEdit* First = nullptr;
    TEdit* Second = nullptr;
    TEdit* Third = nullptr;
};

} // namespace

TEST_F(DataLinkControlTest, AnEmptyRequiredFieldOnPostFocusesItsControl)
{
    TFieldDataLink Link;
    Bind(Link, Second);
    // This precondition makes sure the focus starts somewhere else, so the later check proves the
    // failed post moved it to Second.
    ASSERT_TRUE(First->Focused());
    Table->Append();
    EXPECT_THROW(Table->Post(), EDatabaseError);
    EXPECT_TRUE(Second->Focused());
    EXPECT_EQ(Link.Control(), Second);
}

// Both links follow Name. Second is hidden before it is bound, and the expectation is that the
// focus skips it and goes to Third, the control of the next link.
TEST_F(DataLinkControlTest, AControlThatCannotTakeTheFocusLeavesItToTheNextLinkOfTheField)
{
    TFieldDataLink Hidden, Shown;
    Second->Hide();
    Bind(Hidden, Second);
    Bind(Shown, Third);
    Table->Append();
    EXPECT_THROW(Table->Post(), EDatabaseError);
    EXPECT_TRUE(Third->Focused());
}

TEST_F(DataLinkControlTest, AFreedControlTakesNothing)
{
    TFieldDataLink Link;
    Bind(Link, Second);
    // Second is deleted after binding. The focus is expected to stay on First, so the failed post
    // must not reach the freed edit through Link.
    delete Second;
    Table->Append();
    EXPECT_THROW(Table->Post(), EDatabaseError);
    EXPECT_TRUE(First->Focused());
}

namespace {

// A shown form on a table of two records, with an edit, a memo, a check box and a label bound to the current
// record, and a plain edit to move the focus to.
class DBControlsTest : public ::testing::Test {
public:
    // Record 1 fills every column. Record 2 leaves Active, Born and Notes null, and the tests rely
    // on that for the grayed check box and the empty memo. The table opens before the form is
    // shown so the controls already hold record 1. Other takes the focus last, so no data control
    // starts focused.
    void SetUp() override
    {
        Conn = NewMemoryDatabase(&Form);
        Conn->Execute(QStringLiteral("CREATE TABLE Items (Id INTEGER PRIMARY KEY, Name VARCHAR(20) NOT NULL, "
                                     "Qty INTEGER, Active BOOLEAN, Born DATETIME, Notes TEXT, Code VARCHAR(5))"));
        // Active of 1 on record 1 shows cbChecked and NULL on record 2 shows cbGrayed. The Code
        // values 'Y' and 'N' match the value lists of the text check box test.
        Conn->Execute(QStringLiteral("INSERT INTO Items VALUES (1, 'Bolt', 12, 1, NULL, 'first', 'Y'), "
                                     "(2, 'Nut', 7, NULL, NULL, NULL, 'N')"));
        Table = NewTableOf(Conn, QStringLiteral("Items"));
        Source = new TDataSource(&Form);
        Source->SetDataSet(Table);
        Form.SetBounds(0, 0, 400, 300);
        Other = new TEdit(&Form);
        Other->SetParent(&Form);
        Other->SetBounds(10, 250, 120, 24);
        Edit = Place(new TDBEdit(&Form), 10, QStringLiteral("Name"));
        Memo = Place(new TDBMemo(&Form), 40, QStringLiteral("Notes"));
        // Place gives every control a height of 24. The memo grows to 60, so it spans 40 to 100
        // and ends above the check box at 110.
        Memo->SetHeight(60);
        Check = Place(new TDBCheckBox(&Form), 110, QStringLiteral("Active"));
        Text = Place(new TDBText(&Form), 140, QStringLiteral("Name"));
        Table->Open();
        Form.Show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(Form.Widget()));
        Other->SetFocus();
    }

    // Returning the pointer with its own type lets each field keep its concrete class, so the
    // tests can use member functions of TDBEdit or TDBMemo directly.
    template <class C>
    C* Place(C* Control, int Top, const QString& Field)
    {
        Control->SetParent(&Form);
        Control->SetBounds(10, Top, 200, 24);
        Control->SetDataSource(Source);
        Control->SetDataField(Field);
        return Control;
    }

    // Types Keys into Control after giving it the focus, then moves the focus away.
    void TypeAndLeave(TWinControl* Control, const QString& Keys)
    {
        Control->SetFocus();
        QTest::keyClicks(Control->Widget(), Keys);
        Other->SetFocus();
    }

    // A click on the check box's square.
    void ClickCheck() { QTest::mouseClick(Check->Widget(), Qt::LeftButton, {}, QPoint(8, Check->Height() / 2)); }

    // The field name is quoted as an identifier and the Id is formatted into the SQL. A NULL comes
    // back as "<null>", which keeps it apart from an empty string.
    QString Stored(const QString& Field, int Id)
    {
        TADOQuery Q;
        Q.SetConnection(Conn);
        Q.SQL()->SetText(QStringLiteral("SELECT \"%1\" FROM Items WHERE Id = %2").arg(Field).arg(Id));
        Q.Open();
        return Q.Fields(0)->IsNull() ? QStringLiteral("<null>") : Q.Fields(0)->AsString();
    }

    TForm Form;
    TADOConnection* Conn = nullptr;
    TADOTable* Table = nullptr;
    TDataSource* Source = nullptr;
    TEdit* Other = nullptr;
    TDBEdit* Edit = nullptr;
    TDBMemo* Memo = nullptr;
    TDBCheckBox* Check = nullptr;
    TDBText* Text = nullptr;
};

} // namespace

TEST_F(DBControlsTest, ControlsShowTheCurrentRecordAndFollowItsMoves)
{
    EXPECT_EQ(Edit->Text(), QStringLiteral("Bolt"));
    EXPECT_EQ(Memo->Text(), QStringLiteral("first"));
    EXPECT_EQ(Check->State(), cbChecked);
    // The label's Caption stays empty even though it shows "Bolt", so its text can only be checked
    // by recording what it paints, as done below.
    EXPECT_EQ(Text->Caption(), QString());
    Text->Repaint();
    Table->Next();
    EXPECT_EQ(Edit->Text(), QStringLiteral("Nut"));
    EXPECT_EQ(Memo->Text(), QString());
    EXPECT_EQ(Check->State(), cbGrayed) << "a null Boolean shows grayed";
    // The label draws the field's text.
    Text->Canvas()->StartRecording();
    Text->Repaint();
    bool Drawn = false;
    for (const TCanvasRecord& R : Text->Canvas()->Records())
        Drawn = Drawn || R.Text == QLatin1String("Nut");
    EXPECT_TRUE(Drawn);
}

TEST_F(DBControlsTest, TypingEditsTheRecordAndLeavingWritesTheField)
{
    ASSERT_EQ(Table->State(), dsBrowse);
    Edit->SetFocus();
    // End puts the caret after "Bolt", so the typed "s" makes "Bolts".
    QTest::keyClick(Edit->Widget(), Qt::Key_End);
    QTest::keyClicks(Edit->Widget(), QStringLiteral("s"));
    // The first keystroke already switches the table to dsEdit, while the field keeps its old
    // value until the edit loses the focus.
    EXPECT_EQ(Table->State(), dsEdit);
    EXPECT_EQ(Table->FieldByName(QStringLiteral("Name"))->AsString(), QStringLiteral("Bolt")) << "written on exit";
    Other->SetFocus();
    EXPECT_EQ(Table->FieldByName(QStringLiteral("Name"))->AsString(), QStringLiteral("Bolts"));
    Table->Post();
    EXPECT_EQ(Stored(QStringLiteral("Name"), 1), QStringLiteral("Bolts"));
    // Record 2 must be unchanged, which shows the post touched only the current record.
    EXPECT_EQ(Stored(QStringLiteral("Name"), 2), QStringLiteral("Nut"));
}

TEST_F(DBControlsTest, PostingWhileTheControlHasTheFocusTakesItsText)
{
    Memo->SetFocus();
    // Ctrl+End moves to the end of "first", so Return starts a new line after it.
    QTest::keyClick(Memo->Widget(), Qt::Key_End, Qt::ControlModifier);
    QTest::keyClick(Memo->Widget(), Qt::Key_Return);
    QTest::keyClicks(Memo->Widget(), QStringLiteral("second line"));
    Table->Post();
    // The memo still has the focus when Post runs, yet its text is stored, with its line break
    // stored as CR LF.
    EXPECT_EQ(Stored(QStringLiteral("Notes"), 1), QStringLiteral("first\r\nsecond line"));
}

// Focus that only passes through a memo starts no edit: Tab and Shift+Tab leave it, and a memo that takes no
// returns ignores Enter; a memo that takes tabs and returns edits on them.
TEST_F(DBControlsTest, KeysThatOnlyMoveOnStartNoEdit)
{
    // With WantReturns off, Return does not go into the memo as text.
    Memo->SetWantReturns(false);
    for (const auto& [Key, Modifiers] : {std::pair {Qt::Key_Tab, Qt::NoModifier}, std::pair {Qt::Key_Backtab, Qt::ShiftModifier},
                                         std::pair {Qt::Key_Return, Qt::NoModifier}}) {
        // Focus is given back before each key because Tab and Shift+Tab move it out of the memo.
        Memo->SetFocus();
        QTest::keyClick(Memo->Widget(), Key, Modifiers);
        EXPECT_EQ(Table->State(), dsBrowse) << Key;
    }
    Memo->SetWantReturns(true);
    Memo->SetWantTabs(true);
    for (const Qt::Key Key : {Qt::Key_Tab, Qt::Key_Return}) {
        Memo->SetFocus();
        QTest::keyClick(Memo->Widget(), Key);
        EXPECT_EQ(Table->State(), dsEdit) << Key;
        // Cancel returns the table to dsBrowse so the next key is tested from a clean state.
        Table->Cancel();
    }
}

TEST_F(DBControlsTest, EscapeGivesTheFieldsValueBack)
{
    Edit->SetFocus();
    QTest::keyClicks(Edit->Widget(), QStringLiteral("xyz"));
    // This precondition ensures the typing really changed the text, so the Escape check is
    // meaningful.
    ASSERT_NE(Edit->Text(), QStringLiteral("Bolt"));
    QTest::keyClick(Edit->Widget(), Qt::Key_Escape);
    EXPECT_EQ(Edit->Text(), QStringLiteral("Bolt"));
    Other->SetFocus();
    Table->Post();
    // Posting after leaving stores the original name, so Escape left no typed text to be written
    // on exit.
    EXPECT_EQ(Stored(QStringLiteral("Name"), 1), QStringLiteral("Bolt"));
}

TEST_F(DBControlsTest, NothingChangesWhereTheRecordCannotBeEdited)
{
    struct TCase {
        const char* Why;
        std::function<void(DBControlsTest&)> Arrange;
    };
    // Each case blocks editing in a different way: the data source, the controls, or the fields
    // themselves.
    const TCase Cases[] = {
        {"AutoEdit off", [](DBControlsTest& T) { T.Source->SetAutoEdit(false); }},
        {"read-only control", [](DBControlsTest& T) {
             T.Edit->SetReadOnly(true);
             T.Check->SetReadOnly(true);
         }},
        {"read-only fields", [](DBControlsTest& T) {
             T.Table->FieldByName(QStringLiteral("Name"))->SetReadOnly(true);
             T.Table->FieldByName(QStringLiteral("Active"))->SetReadOnly(true);
         }},
    };
    // All cases run on the same fixture, so the end of each iteration undoes every switch.
    // Otherwise a case could pass only because an earlier case's block was still in force.
    for (const TCase& C : Cases) {
        SCOPED_TRACE(C.Why);
        C.Arrange(*this);
        Edit->SetFocus();
        QTest::keyClicks(Edit->Widget(), QStringLiteral("zz"));
        QTest::keyClick(Edit->Widget(), Qt::Key_Delete);
        // The check box is clicked too, so each block is tested for both the edit and the check
        // box.
        ClickCheck();
        Other->SetFocus();
        EXPECT_EQ(Edit->Text(), QStringLiteral("Bolt"));
        EXPECT_EQ(Check->State(), cbChecked);
        // The cancel only runs if some control did start an edit, which leaves the record unposted
        // for the stored check.
        if (Table->State() != dsBrowse)
            Table->Cancel();
        Source->SetAutoEdit(true);
        Edit->SetReadOnly(false);
        Check->SetReadOnly(false);
        Table->FieldByName(QStringLiteral("Name"))->SetReadOnly(false);
        Table->FieldByName(QStringLiteral("Active"))->SetReadOnly(false);
        // Reading the stored row confirms that nothing from the blocked typing reached the table.
        EXPECT_EQ(Stored(QStringLiteral("Name"), 1), QStringLiteral("Bolt"));
    }
}

TEST_F(DBControlsTest, AValueTheFieldRefusesStaysInTheControlWithTheFieldsMessage)
{
    struct TCase {
        const char* Field;
        QString Typed;
        const char* Message;
    };
    // Born is a DATETIME and Qty an INTEGER. Each typed value cannot be converted to its field,
    // and the Message is a fragment the error text must contain.
    const TCase Cases[] = {
        {"Born", QStringLiteral("not a date"), "not a valid date and time value"},
        {"Qty", QStringLiteral("99999999999"), "The allowed range is"},
    };
    for (const TCase& C : Cases) {
        SCOPED_TRACE(C.Field);
        // The dialog service is created inside the loop, so each case starts with an empty Shown
        // list and the count of 1 covers that case alone.
        TScriptedDialogService Dialogs;
        // The old value is read before the edit is retargeted. For record 1, Qty gives "12".
        const QString Old = Table->FieldByName(QLatin1String(C.Field))->AsString();
        Edit->SetDataField(QLatin1String(C.Field));
        Edit->SetFocus();
        // SelectAll makes the typed text replace the old value instead of being added to it.
        Edit->SelectAll();
        QTest::keyClicks(Edit->Widget(), C.Typed);
        Other->SetFocus();
        ASSERT_EQ(Dialogs.Shown().size(), 1u);
        EXPECT_EQ(Dialogs.Shown()[0].DlgType, mtError);
        EXPECT_TRUE(Dialogs.Shown()[0].Text.contains(QLatin1String(C.Message))) << Dialogs.Shown()[0].Text.toStdString();
        EXPECT_EQ(Edit->Text(), C.Typed) << "the typing is kept";
        EXPECT_EQ(Table->FieldByName(QLatin1String(C.Field))->AsString(), Old);
        // qWait(1) lets pending events run before the focus check, since the test only expects the
        // focus back after that.
        QTest::qWait(1);
        EXPECT_TRUE(Edit->Focused()) << "the control takes the focus back";
        // Posting refuses it too and keeps the record in edit state.
        EXPECT_THROW(Table->Post(), Exception);
        EXPECT_EQ(Table->State(), dsEdit);
        EXPECT_EQ(Edit->Text(), C.Typed);
        Table->Cancel();
        // Cancel throws away the edit, and the edit shows the field's old value again.
        EXPECT_EQ(Edit->Text(), Old);
    }
}

TEST_F(DBControlsTest, ATextTooLongForItsFieldIsRefusedByTheMemo)
{
    TScriptedDialogService Dialogs;
    // Code is VARCHAR(5) and holds "Y" on record 1.
    Memo->SetDataField(QStringLiteral("Code"));
    TypeAndLeave(Memo, QStringLiteral("abcdefgh"));
    ASSERT_EQ(Dialogs.Shown().size(), 1u);
    EXPECT_TRUE(Dialogs.Shown()[0].Text.contains(QLatin1String("too long")));
    // The memo does not cut the typing: its 9 characters stay, typed before the "Y" because the
    // caret starts at the beginning. The field keeps "Y" because 9 is more than the 5 the field
    // allows.
    EXPECT_EQ(Memo->Text(), QStringLiteral("abcdefghY"));
    EXPECT_EQ(Table->FieldByName(QStringLiteral("Code"))->AsString(), QStringLiteral("Y"));
}

TEST_F(DBControlsTest, TypedCharactersANumberCannotHoldAreDropped)
{
    Edit->SetDataField(QStringLiteral("Qty"));
    Edit->SetFocus();
    Edit->SelectAll();
    // The "x" is dropped as it is typed, so the text reads "42" before the edit is ever left.
    QTest::keyClicks(Edit->Widget(), QStringLiteral("4x2"));
    EXPECT_EQ(Edit->Text(), QStringLiteral("42"));
    Other->SetFocus();
    EXPECT_EQ(Table->FieldByName(QStringLiteral("Qty"))->AsInteger(), 42);
}

TEST_F(DBControlsTest, TheCheckBoxTogglesABooleanFieldIncludingNull)
{
    struct TCase {
        bool AllowGrayed;
        int Record;
        std::vector<TCheckBoxState> States; // after each click
        const char* Stored;                 // after the last one, posted
    };
    // Without AllowGrayed, clicks go back and forth between checked and unchecked, and the null on
    // record 2 becomes checked on the first click. With AllowGrayed, checked goes to unchecked and
    // then to grayed, which stores NULL as "<null>". On record 2 that gray state goes to checked
    // and then to unchecked.
    const TCase Cases[] = {
        {false, 1, {cbUnchecked}, "False"},
        {false, 1, {cbUnchecked, cbChecked}, "True"},
        {false, 2, {cbChecked}, "True"},
        {true, 1, {cbUnchecked, cbGrayed}, "<null>"},
        {true, 2, {cbChecked, cbUnchecked}, "False"},
    };
    for (const TCase& C : Cases) {
        SCOPED_TRACE(testing::Message() << "record " << C.Record << ", grayed " << C.AllowGrayed << ", clicks "
                                        << C.States.size());
        Check->SetAllowGrayed(C.AllowGrayed);
        // The previous case has restored both records, so every case starts from Active values of
        // 1 and NULL.
        Table->SetRecNo(C.Record);
        for (TCheckBoxState S : C.States) {
            ClickCheck();
            EXPECT_EQ(Check->State(), S);
        }
        EXPECT_EQ(Table->State(), dsEdit);
        Other->SetFocus();
        Table->Post();
        // The Id is read from the current record after the post, so Stored reads the row that was
        // actually written.
        const int Id = Table->FieldByName(QStringLiteral("Id"))->AsInteger();
        EXPECT_EQ(Stored(QStringLiteral("Active"), Id), QLatin1String(C.Stored));
        // Restore the two records for the next case.
        Conn->Execute(QStringLiteral("UPDATE Items SET Active = CASE Id WHEN 1 THEN 1 ELSE NULL END"));
        // Refresh makes the dataset read the restored values again, so the check box shows them
        // for the next case.
        Table->Refresh();
    }
}

TEST_F(DBControlsTest, ACheckBoxOnATextFieldWritesTheFirstOfItsValues)
{
    Check->SetDataField(QStringLiteral("Code"));
    // Each list separates its values with semicolons. Record 1's "Y" matches the checked list, so
    // the box starts checked.
    Check->SetValueChecked(QStringLiteral("Y;yes"));
    Check->SetValueUnchecked(QStringLiteral("N;no"));
    EXPECT_EQ(Check->State(), cbChecked);
    QTest::keyClick(Check->Widget(), Qt::Key_Space);
    EXPECT_EQ(Check->State(), cbUnchecked);
    Table->Post();
    // Unchecking stores "N", the first value of the unchecked list, not "no".
    EXPECT_EQ(Stored(QStringLiteral("Code"), 1), QStringLiteral("N"));
    Table->FieldByName(QStringLiteral("Code"))->SetReadOnly(false);
    Conn->Execute(QStringLiteral("UPDATE Items SET Code = 'maybe' WHERE Id = 1"));
    Table->Refresh();
    // "maybe" appears in neither list, so the check box shows grayed.
    EXPECT_EQ(Check->State(), cbGrayed) << "a text of neither list";
}
