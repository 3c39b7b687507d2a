/*
 * Tests the record view, which shows one dataset record as rows of caption and value, one row per
 * field, and edits the values in place. Each test builds a shown form in which the view reads a
 * two-record parts table through a data source, then drives the view with real mouse clicks and
 * key presses and checks the field values and the dataset state. The record view's inputs are its
 * field, Boolean, link and pick lists, its options and the grid it can borrow lists from. The swap
 * tests derive from the same fixture and add a customers table that they put behind the data
 * source while the view is showing the parts.
 */
#include "controls/vDBRecView.h"

#include "controls/IFieldListsHolder.h"
#include "support/CalendarKeys.h"
#include "support/SaveShot.h"
#include "platform/db/ADODB.h"
#include "platform/shell/ShellService.h"
#include "platform/vcl/FormLoader.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/StdCtrls.h"
#include "support/MemoryTables.h"

#include <QApplication>
#include <QDate>
#include <QStyle>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// A shown form with a record view over one table of parts; the view edits unless a test says otherwise.
class TvDBRecViewTest : public ::testing::Test {
public:
    void SetUp() override
    {
        // Every table and query in these tests shares this in-memory connection, so rows written
        // through the view can be read back with plain SQL.
        Conn = NewMemoryDatabase(&Form);
        Conn->Execute(QStringLiteral("CREATE TABLE Parts (Id INTEGER PRIMARY KEY, Name VARCHAR(30), Qty INTEGER, "
                                     "Active BOOLEAN, Flag VARCHAR(1), Web VARCHAR(60), Kind VARCHAR(20), "
                                     "Made DATE, Notes TEXT)"));
        // Record 1 fills every column, and its two-line Notes gives the memo row a tall height.
        // Record 2 has an empty Kind, a NULL Made date, a zero Qty and a false Active, and the
        // calendar tests move to it to begin from no date. Flag holds a lowercase 'y' in record 1
        // while the Boolean lists say "Y;N", so the test that reads Flag shows the check ignores
        // case.
        Conn->Execute(QStringLiteral("INSERT INTO Parts VALUES (1, 'Bolt', 12, 1, 'y', 'sales@example.org', "
                                     "'nut', '2023-05-17', 'Zinc plated.\r\nSold in boxes of 100.'), "
                                     "(2, 'Washer', 0, 0, 'N', 'mailto:ann@example.org', '', NULL, '')"));
        Table = NewTableOf(Conn, QStringLiteral("Parts"));
        Table->Open();
        // The label is set before the view is bound, and the caption test expects the view's
        // caption for this row to come from it.
        Table->FieldByName(QStringLiteral("Name"))->SetDisplayLabel(QStringLiteral("Part name"));
        Source = new TDataSource(&Form);
        Source->SetDataSet(Table);
        Form.SetBounds(0, 0, 420, 360);
        View = new TvDBRecView(&Form);
        View->SetParent(&Form);
        View->SetBounds(8, 8, 340, 300);
        // Editing is switched on before the data source is attached, so the view already edits
        // from its first layout.
        View->SetOptions(View->Options() | goEditing);
        View->SetDataSource(Source);
        // A second focusable control on the form.
        Other = new TEdit(&Form);
        Other->SetParent(&Form);
        Other->SetBounds(8, 320, 100, 24);
        // Mouse and key events from QTest reach only an exposed window, so the form is shown and
        // waited for before the view takes focus.
        Form.Show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(Form.Widget()));
        View->SetFocus();
    }

    // Finds the view row of a field by name by checking each row in order. Gives -1 when no row
    // shows that field, for example after a Fields list that leaves the field out.
    int RowOf(const QString& FieldName) const
    {
        for (int i = 0; i < View->GetFieldCount(); ++i)
            if (View->GetField(i)->FieldName() == FieldName)
                return i;
        return -1;
    }
    // Clicks the value cell of the field, as the user does.
    void ClickValue(const QString& FieldName)
    {
        // Column 1 holds the values and column 0 the captions. The click lands 6 pixels inside the
        // left edge and halfway down the row.
        const TRect R = View->CellRect(1, RowOf(FieldName));
        QTest::mouseClick(View->Viewport(), Qt::LeftButton, {}, QPoint(R.Left + 6, (R.Top + R.Bottom) / 2));
    }
    // Where the keyboard goes now: the editor once it is shown, else the view.
    QWidget* Keys() const
    {
        // The editor can be created but hidden, so it is the target only when it is visible.
        return View->InplaceEditor() && View->InplaceEditor()->Visible() ? View->InplaceEditor()->Widget()
                                                                          : View->Widget();
    }
    // Sends one character at a time and looks up the target again before each one. The first key
    // can open the in-place editor and take the focus, so later characters must go to the editor
    // and not to the view.
    void Type(const QString& Text)
    {
        for (QChar C : Text)
            QTest::keyClicks(Keys(), QString(C));
    }
    TField* Field(const char* Name) const { return Table->FieldByName(QString::fromLatin1(Name)); }

    TForm Form;
    TADOConnection* Conn = nullptr;
    TADOTable* Table = nullptr;
    TDataSource* Source = nullptr;
    TvDBRecView* View = nullptr;
    TEdit* Other = nullptr;
};

} // namespace

TEST_F(TvDBRecViewTest, RowsFollowTheFieldListWithItsCaptions)
{
    // Each of the nine table columns gives one row, in table order.
    EXPECT_EQ(View->GetFieldCount(), 9);
    EXPECT_EQ(View->GetCaption(RowOf(QStringLiteral("Name"))), QStringLiteral("Part name"));
    // The memo row is tall enough for four lines.
    EXPECT_GT(View->RowHeights(RowOf(QStringLiteral("Notes"))), 3 * View->RowHeights(RowOf(QStringLiteral("Qty"))));

    // "Qty=Amount" renames the row, a bare "Name" keeps the field's display label, and "Missing"
    // names no field, so it gives no row. The result is 2 rows.
    View->Fields()->SetText(QStringLiteral("Qty=Amount\r\nName\r\nMissing"));
    // Passing the view's own list back through the setter makes the view rebuild its rows from the
    // text that was just set.
    View->SetFields(View->Fields());
    ASSERT_EQ(View->GetFieldCount(), 2);
    EXPECT_EQ(View->GetField(0)->FieldName(), QStringLiteral("Qty"));
    EXPECT_EQ(View->GetCaption(0), QStringLiteral("Amount"));
    EXPECT_EQ(View->GetCaption(1), QStringLiteral("Part name"));
    // The dataset routines read the rows.
    TStringList Captions;
    // The general field-list routine sees the view as holding fields, and with floCaptions it
    // returns the row captions and not the field names.
    FillFieldNameList(View, &Captions, floCaptions | floSimpleFields);
    EXPECT_EQ(Captions.ToStringList(), QStringList({"Amount", "Part name"}));
    EXPECT_EQ(GetComponentDataSet(View), Table);

    // Without a data source one empty row is left.
    View->SetDataSource(nullptr);
    // No fields are left, yet the grid keeps one row, and asking for field 0 of that row gives
    // null.
    EXPECT_EQ(View->GetFieldCount(), 0);
    EXPECT_EQ(View->RowCount(), 1);
    EXPECT_EQ(View->GetField(0), nullptr);
}

TEST_F(TvDBRecViewTest, BooleansAndAlignmentFollowTheSettings)
{
    // Flag lists its own true and false texts. Qty is listed without values, so the default rule
    // applies to it.
    View->BooleanFields()->SetText(QStringLiteral("Flag=Y;N\r\nQty"));
    const struct {
        int Record;
        const char* Field;
        bool Checked;
    } Cases[] = {{1, "Flag", true}, {2, "Flag", false}, {1, "Active", true}, {2, "Active", false}};
    // Each case moves to its record from the first one. Flag's 'y' is checked against "Y", and the
    // real Boolean column Active counts as Boolean without being listed.
    for (const auto& K : Cases) {
        Table->First();
        Table->MoveBy(K.Record - 1);
        EXPECT_TRUE(View->IsBooleanField(Field(K.Field))) << K.Field;
        EXPECT_EQ(View->IsBooleanChecked(Field(K.Field)), K.Checked) << K.Field << K.Record;
    }
    // Listed without values: the text 1 is checked.
    Table->First();
    // The record is put in edit only so that Qty can be set to 1. The cancel below puts back the
    // stored 12.
    Table->Edit();
    Field("Qty")->SetAsInteger(1);
    EXPECT_TRUE(View->IsBooleanChecked(Field("Qty")));
    Table->Cancel();

    const struct {
        TGridOptionsEx Options;
        int Qty, Name;
    } Align[] = {{{}, DT_LEFT, DT_LEFT}, {goNumberRight, DT_RIGHT, DT_LEFT}, {goDataRight, DT_RIGHT, DT_RIGHT}};
    for (const auto& K : Align) {
        View->SetOptionsEx(K.Options);
        EXPECT_EQ(View->GetDataAlignment(RowOf(QStringLiteral("Qty"))), K.Qty);
        EXPECT_EQ(View->GetDataAlignment(RowOf(QStringLiteral("Name"))), K.Name);
    }
}

namespace {

// A grid of a class the record view does not know, keeping link and Boolean lists of its own.
class TListsGrid : public TDBGrid, public IFieldListsHolder {
public:
    using TDBGrid::TDBGrid;
    // These overrides hand the grid's own lists to anything that asks through IFieldListsHolder.
    TStrings* FieldsAsLink() const override { return Links.get(); }
    TStrings* FieldsAsBoolean() const override { return Booleans.get(); }
    std::optional<QString> ValueMask(const TField*) const override { return std::nullopt; }
    std::unique_ptr<TStringList> Links = std::make_unique<TStringList>();
    std::unique_ptr<TStringList> Booleans = std::make_unique<TStringList>();
};

} // namespace

TEST_F(TvDBRecViewTest, AnyGridThatKeepsFieldListsLendsThemOnceAndAPlainGridNone)
{
    // The grid is never given a parent or shown. Its lists are only read by the view.
    auto* Lists = new TListsGrid(&Form);
    Lists->SetDataSource(Source);
    Lists->Links->SetText(QStringLiteral("Web=mailto:"));
    Lists->Booleans->SetText(QStringLiteral("Flag=y;N"));
    // Binding takes a copy of the grid's lists: the text read back has the list's line ending, and
    // clearing the grid's list afterwards still leaves one line in the view.
    View->SetDBGrid(Lists);
    EXPECT_EQ(View->FieldsAsLink()->Text(), QStringLiteral("Web=mailto:\r\n"));
    EXPECT_TRUE(View->IsBooleanField(Field("Flag")));
    Lists->Links->Clear();
    EXPECT_EQ(View->FieldsAsLink()->Count(), 1);

    // A grid without such lists leaves the view's own as they are.
    auto* Plain = new TDBGrid(&Form);
    Plain->SetDataSource(Source);
    // TDBGrid has no such lists, so the lists the view took from the first grid stay as they were.
    View->SetDBGrid(Plain);
    EXPECT_EQ(View->FieldsAsLink()->Text(), QStringLiteral("Web=mailto:\r\n"));
    EXPECT_TRUE(View->IsBooleanField(Field("Flag")));
}

TEST_F(TvDBRecViewTest, AClickOnALinkOpensItOnlyAsAMailAddress)
{
    // While this object exists it records shell open requests instead of carrying them out, so the
    // test can read what a click would have opened.
    TRecordingShellService Shell;
    // Web is shown as a link with the prefix "mailto:".
    View->FieldsAsLink()->SetText(QStringLiteral("Web=mailto:"));
    const struct {
        int Record;
        QString Opened;
    } Cases[] = {{1, "mailto:sales@example.org"}, {2, "mailto:ann@example.org"}};
    // Record 1 holds a bare address, so the prefix is added. Record 2 already starts with
    // "mailto:", so the prefix is not added again. Both must end up as the same form of target.
    for (const auto& K : Cases) {
        Table->First();
        Table->MoveBy(K.Record - 1);
        const TRect R = View->CellRect(1, RowOf(QStringLiteral("Web")));
        const QPoint P(R.Left + 8, (R.Top + R.Bottom) / 2 + 1);
        // The pointer first moves onto the cell and then presses and releases there, as a real
        // click would. The point is one pixel below the middle of the row.
        QTest::mouseMove(View->Viewport(), P);
        QTest::mousePress(View->Viewport(), Qt::LeftButton, {}, P);
        QTest::mouseRelease(View->Viewport(), Qt::LeftButton, {}, P);
        ASSERT_FALSE(Shell.Requests().empty()) << K.Record;
        EXPECT_EQ(Shell.Requests().back().Target, K.Opened);
    }
    // Each click gave exactly one request, two in all.
    EXPECT_EQ(Shell.Requests().size(), 2u);
}

TEST_F(TvDBRecViewTest, TypedValuesAreWrittenOnEnterAndForgottenOnEscape)
{
    // Typing into the value cell opens the editor and puts the table in edit mode. The field
    // itself still holds the old text until Enter writes it.
    ClickValue(QStringLiteral("Name"));
    Type(QStringLiteral("Hex"));
    ASSERT_TRUE(View->EditorMode());
    EXPECT_EQ(Table->State(), dsEdit);
    EXPECT_EQ(View->FocusedText(), QStringLiteral("Hex"));
    EXPECT_EQ(Field("Name")->AsString(), QStringLiteral("Bolt"));
    QTest::keyClick(Keys(), Qt::Key_Return);
    EXPECT_EQ(Field("Name")->AsString(), QStringLiteral("Hex"));

    ClickValue(QStringLiteral("Qty"));
    // Escape throws the typed "99" away without writing it, so Qty stays at 12 and no edit is left
    // pending.
    Type(QStringLiteral("99"));
    QTest::keyClick(Keys(), Qt::Key_Escape);
    EXPECT_FALSE(View->HasPendingEdit());
    EXPECT_EQ(Field("Qty")->AsInteger(), 12);
    // Letters are no part of a number.
    ClickValue(QStringLiteral("Qty"));
    // The Qty editor drops the 'x', so "4x2" writes 42.
    Type(QStringLiteral("4x2"));
    QTest::keyClick(Keys(), Qt::Key_Return);
    EXPECT_EQ(Field("Qty")->AsInteger(), 42);
    // Posting stores the record. Name still shows "Hex" afterwards, so the Enter earlier wrote
    // Name into the record and did not write a separate copy.
    Table->Post();
    EXPECT_EQ(Field("Name")->AsString(), QStringLiteral("Hex"));
}

TEST_F(TvDBRecViewTest, SpaceTogglesDeleteClearsAndMovingWritesThePendingText)
{
    View->BooleanFields()->SetText(QStringLiteral("Flag=Y;N"));
    // Space flips the Boolean and writes the list's own spelling. The stored 'y' becomes "N", and
    // a second Space gives "Y", not the stored lowercase.
    ClickValue(QStringLiteral("Flag"));
    QTest::keyClick(Keys(), Qt::Key_Space);
    EXPECT_EQ(Field("Flag")->AsString(), QStringLiteral("N"));
    QTest::keyClick(Keys(), Qt::Key_Space);
    EXPECT_EQ(Field("Flag")->AsString(), QStringLiteral("Y"));
    ClickValue(QStringLiteral("Active"));
    // Active is a real Boolean field, so Space stores false without any list.
    QTest::keyClick(Keys(), Qt::Key_Space);
    EXPECT_FALSE(Field("Active")->AsBoolean());

    ClickValue(QStringLiteral("Kind"));
    // Delete on a value cell sets the field to NULL, not to an empty string.
    QTest::keyClick(Keys(), Qt::Key_Delete);
    EXPECT_TRUE(Field("Kind")->IsNull());

    ClickValue(QStringLiteral("Name"));
    Type(QStringLiteral("Screw"));
    // Moving to another row writes the pending text without needing Enter.
    QTest::keyClick(Keys(), Qt::Key_Down);
    EXPECT_EQ(Field("Name")->AsString(), QStringLiteral("Screw"));
}

TEST_F(TvDBRecViewTest, NothingIsEditedWhereTheRecordOrFieldCannotBe)
{
    // Each case removes one condition that editing needs: the editing option, a field that can be
    // written, or auto edit, which lets a browsing record go into edit mode.
    const struct {
        const char* Name;
        bool Editing, ReadOnly, AutoEdit;
    } Cases[] = {
        {"no editing option", false, false, true},
        {"read-only field", true, true, true},
        {"browsing without auto edit", true, false, false},
    };
    // All three settings are set on every pass, so earlier cases do not carry over. Each pass
    // tries typing, Delete and Enter, and each must leave no editor open, Kind unchanged and the
    // table browsing.
    for (const auto& K : Cases) {
        View->SetOptions(K.Editing ? View->Options() | goEditing : View->Options() & ~TGridOptions(goEditing));
        Field("Kind")->SetReadOnly(K.ReadOnly);
        Source->SetAutoEdit(K.AutoEdit);
        ClickValue(QStringLiteral("Kind"));
        Type(QStringLiteral("zz"));
        QTest::keyClick(Keys(), Qt::Key_Delete);
        QTest::keyClick(Keys(), Qt::Key_Return);
        EXPECT_FALSE(View->InplaceEditor() && View->InplaceEditor()->Visible()) << K.Name;
        EXPECT_EQ(Field("Kind")->AsString(), QStringLiteral("nut")) << K.Name;
        EXPECT_EQ(Table->State(), dsBrowse) << K.Name;
        // Read-only is put back so that the next case starts from a field that can be written.
        Field("Kind")->SetReadOnly(false);
    }
}

TEST_F(TvDBRecViewTest, TypingIntoAPickListFindsTheFirstLineThatBeginsSo)
{
    // The section header [Kind] ties the lines below it to the Kind field.
    View->PickLists()->SetText(QStringLiteral("[Kind]\r\nbolt\r\nBracket\r\nnut"));
    ClickValue(QStringLiteral("Kind"));
    QTest::keyClick(Keys(), Qt::Key_Return); // the editor with the old text
    ASSERT_TRUE(View->EditorMode());
    ASSERT_EQ(static_cast<TInplaceEditList*>(View->InplaceEditor())->EditStyle(), esPickList);
    // The old text is cleared so that the typed letters begin a fresh search.
    View->InplaceEditor()->SetText(QString());
    // Matching ignores case. "bolt" does not begin with "br", so the first line that does is
    // "Bracket". The two typed letters stay and the other five are added as a selection, giving
    // start 2 and length 5.
    Type(QStringLiteral("br"));
    TInplaceEdit* E = View->InplaceEditor();
    EXPECT_EQ(E->Text(), QStringLiteral("Bracket"));
    EXPECT_EQ(E->SelStart(), 2);
    EXPECT_EQ(E->SelLength(), 5);
    // Backspace removes the added tail together with the last typed letter, leaving "b", and it
    // does not complete again even though "bolt" begins with "b".
    QTest::keyClick(Keys(), Qt::Key_Backspace);
    EXPECT_EQ(E->Text(), QStringLiteral("b"));
    QTest::keyClick(Keys(), Qt::Key_Return);
    EXPECT_EQ(Field("Kind")->AsString(), QStringLiteral("b"));
}

TEST_F(TvDBRecViewTest, EscapeTakesBackALookupChoiceTypedButNotConfirmed)
{
    // Orders keeps only a kind code. Its Kind field is a lookup that shows the Label of the Kinds
    // row whose Code matches KindCode.
    Conn->Execute(QStringLiteral("CREATE TABLE Kinds (Code INTEGER PRIMARY KEY, Label VARCHAR(20))"));
    Conn->Execute(QStringLiteral("INSERT INTO Kinds VALUES (1, 'metal'), (2, 'paper'), (3, 'plastic')"));
    Conn->Execute(QStringLiteral("CREATE TABLE Orders (Id INTEGER PRIMARY KEY, KindCode INTEGER)"));
    Conn->Execute(QStringLiteral("INSERT INTO Orders VALUES (1, 1)"));
    TADOTable* Kinds = NewTableOf(Conn, QStringLiteral("Kinds"));
    Kinds->Open();
    TADOTable* Orders = NewTableOf(Conn, QStringLiteral("Orders"));
    // Declaring fields by hand leaves Orders with only these fields and the lookup. The dataset's
    // own fields are not used.
    for (const char* Name : {"Id", "KindCode"}) {
        auto* F = new TIntegerField(&Form);
        F->SetFieldName(QString::fromLatin1(Name));
        F->SetDataSet(Orders);
    }
    auto* Kind = new TStringField(&Form);
    Kind->SetFieldName(QStringLiteral("Kind"));
    Kind->SetFieldKind(fkLookup);
    Kind->SetLookupDataSet(Kinds);
    Kind->SetLookupKeyFields(QStringLiteral("Code"));
    Kind->SetLookupResultField(QStringLiteral("Label"));
    Kind->SetKeyFields(QStringLiteral("KindCode"));
    Kind->SetSize(20);
    Kind->SetDataSet(Orders);
    Orders->Open();
    auto* OrdersSource = new TDataSource(&Form);
    OrdersSource->SetDataSet(Orders);
    // The view is moved to Orders, so the parts table is no longer shown.
    View->SetDataSource(OrdersSource);
    // Reads the code from the database itself and not from the record buffer, so it shows what a
    // Post really stored.
    const auto StoredCode = [this] {
        TADOQuery Q;
        Q.SetConnection(Conn);
        Q.SQL()->SetText(QStringLiteral("SELECT KindCode FROM Orders WHERE Id = 1"));
        Q.Open();
        return Q.Fields(0)->AsInteger();
    };
    // Types the first letters of a kind into the lookup row's editor.
    const auto Choose = [this](const QString& Typed) {
        // A click may already open the editor. If it does not, Return opens it.
        ClickValue(QStringLiteral("Kind"));
        if (!View->EditorMode())
            QTest::keyClick(Keys(), Qt::Key_Return);
        ASSERT_TRUE(View->EditorMode());
        View->InplaceEditor()->SetText(QString());
        Type(Typed);
    };

    // Choosing a lookup value by typing writes the key at once: "pa" completes to "paper", and
    // KindCode becomes 2 before anything is confirmed.
    Choose(QStringLiteral("pa"));
    EXPECT_EQ(View->InplaceEditor()->Text(), QStringLiteral("paper"));
    EXPECT_EQ(Orders->FieldByName(QStringLiteral("KindCode"))->AsInteger(), 2);
    // Escape puts back the key the record had before, 1, and the lookup shows "metal" again.
    // Posting then stores 1.
    QTest::keyClick(Keys(), Qt::Key_Escape);
    EXPECT_EQ(Orders->FieldByName(QStringLiteral("KindCode"))->AsInteger(), 1);
    EXPECT_EQ(Kind->AsString(), QStringLiteral("metal"));
    Orders->Post();
    EXPECT_EQ(StoredCode(), 1);

    // Confirmed with Enter, the choice stays, and a later Escape leaves it.
    Choose(QStringLiteral("pl"));
    // Enter confirms the choice, so the Escape after it has no unconfirmed choice left to take
    // back, and code 3 is stored.
    QTest::keyClick(Keys(), Qt::Key_Return);
    QTest::keyClick(Keys(), Qt::Key_Escape);
    EXPECT_EQ(Kind->AsString(), QStringLiteral("plastic"));
    Orders->Post();
    EXPECT_EQ(StoredCode(), 3);
}

TEST_F(TvDBRecViewTest, WithOnlyListValuesTypedCharactersNeverReachTheEditor)
{
    View->PickLists()->SetText(QStringLiteral("[Kind]\r\nbolt\r\nnut"));
    // With this option only text that a line of the list begins with is accepted, and each
    // character that would break that is dropped.
    View->SetOptionsEx(goOnlyPickListValues);
    ClickValue(QStringLiteral("Kind"));
    QTest::keyClick(Keys(), Qt::Key_Return);
    ASSERT_TRUE(View->EditorMode());
    View->InplaceEditor()->SetText(QString());
    // No line begins with "x", so the editor stays empty.
    Type(QStringLiteral("x"));
    EXPECT_EQ(View->InplaceEditor()->Text(), QString());
    // "b" completes to "bolt". "bq" begins no line, so the 'q' is dropped and "bolt" stays.
    Type(QStringLiteral("bq"));
    EXPECT_EQ(View->InplaceEditor()->Text(), QStringLiteral("bolt"));
    QTest::keyClick(Keys(), Qt::Key_Return);
    EXPECT_EQ(Field("Kind")->AsString(), QStringLiteral("bolt"));
}

TEST_F(TvDBRecViewTest, APickedDateIsStoredAtMidnight)
{
    ClickValue(QStringLiteral("Made"));
    // The double-click on the date cell, which the click has just made current, opens the date
    // picker.
    QTest::mouseDClick(View->Viewport(), Qt::LeftButton, {},
                       QPoint(View->CellRect(1, View->Row()).Left + 6, View->CellRect(1, View->Row()).Top + 6));
    TDateTimePicker* P = View->DateTimePicker();
    ASSERT_TRUE(P->Visible());
    // The picker opens on the stored date.
    EXPECT_EQ(P->Date(), Field("Made")->AsDateTime());
    // The user picks 29 February 2024 (the picker holds a time of day as well).
    P->SetDateTime(45351.65);
    // The change handler is called by hand because setting the value directly does not fire it.
    // The field then gets the picked day with the time part dropped: 45351.65 becomes 45351.0.
    P->OnChange(P);
    EXPECT_EQ(Field("Made")->AsDateTime(), 45351.0); // 29 February 2024, no time of day
    // Closing up hides the picker and does not change the date that was already written.
    P->OnCloseUp(P);
    EXPECT_FALSE(P->Visible());
}

TEST_F(TvDBRecViewTest, ACalendarClosedWithoutAChoiceLeavesTheDateAsItWas)
{
    Table->Next(); // the part without a date
    ASSERT_TRUE(Field("Made")->IsNull());
    // Opens the calendar on the date row and moves a week on in it, as the user does with the keys.
    const auto OpenAndMove = [this] {
        ClickValue(QStringLiteral("Made"));
        const TRect R = View->CellRect(1, View->Row());
        QTest::mouseDClick(View->Viewport(), Qt::LeftButton, {}, QPoint(R.Left + 6, R.Top + 6));
        // CalendarWeekOn gives the widget that takes the calendar's keys, or null if no calendar
        // is open.
        return CalendarWeekOn();
    };
    QWidget* Keys = OpenAndMove();
    ASSERT_NE(Keys, nullptr);
    // Escape closes the picker without taking the highlighted day, so the NULL date stays.
    QTest::keyClick(Keys, Qt::Key_Escape);
    EXPECT_FALSE(View->DateTimePicker()->Visible());
    EXPECT_TRUE(Field("Made")->IsNull());

    // Chosen with Enter, the day is taken.
    Keys = OpenAndMove();
    ASSERT_NE(Keys, nullptr);
    QTest::keyClick(Keys, Qt::Key_Return);
    // With no stored date the calendar starts from today, so a week on is today plus 7. The Post
    // shows the value was stored and is not shown only in the editor.
    EXPECT_EQ(Field("Made")->AsDateTime(), Date() + 7);
    Table->Post();
    EXPECT_EQ(Field("Made")->AsDateTime(), Date() + 7);
}

TEST_F(TvDBRecViewTest, EnterInAMemoRowCanStartANewLine)
{
    // Without this option, Return in the memo editor would write the value instead of starting a
    // new line.
    View->SetOptionsEx(goEnterNewLineMemo);
    ClickValue(QStringLiteral("Notes"));
    // Return opens the memo editor with the current text, and End moves to the end of it, so the
    // new line follows the existing two.
    QTest::keyClick(Keys(), Qt::Key_Return);
    ASSERT_TRUE(View->EditorMode());
    QTest::keyClick(Keys(), Qt::Key_End);
    QTest::keyClick(Keys(), Qt::Key_Return);
    Type(QStringLiteral("Ask first."));
    EXPECT_EQ(View->FocusedText(), QStringLiteral("Zinc plated.\r\nSold in boxes of 100.\r\nAsk first."));
    // Leaving by Up writes the three lines into the field. The line break is stored as CR LF.
    QTest::keyClick(Keys(), Qt::Key_Up);
    EXPECT_EQ(Field("Notes")->AsString(), QStringLiteral("Zinc plated.\r\nSold in boxes of 100.\r\nAsk first."));
}

TEST_F(TvDBRecViewTest, Renders)
{
    View->FieldsAsLink()->SetText(QStringLiteral("Web=mailto:"));
    // The screenshot covers colons after captions, right-aligned numbers, a bold Name row from
    // SpecFields and a link row, with Qty the current cell.
    View->SetOptionsEx(goAddColon | goNumberRight);
    View->SpecFields()->SetText(QStringLiteral("Name=B"));
    View->SetColWidths(0, 90);
    ClickValue(QStringLiteral("Qty"));
    QCoreApplication::processEvents();
    SaveShot(View->Widget()->grab().toImage(), QStringLiteral("record_view"));
    // The two columns, three grid lines, 3 more pixels and one vertical scroll bar together fill
    // the view's width exactly.
    EXPECT_EQ(View->ColWidths(0) + View->ColWidths(1) + 3 * View->GridLineWidth() + 3
                  + View->Widget()->style()->pixelMetric(QStyle::PM_ScrollBarExtent),
              View->Width());
}

TEST_F(TvDBRecViewTest, IsBuiltFromAFormDescription)
{
    TForm Root;
    // The text uses the form-file syntax. Fields.Strings and BooleanFields.Strings fill the same
    // lists that the other tests set in code.
    ReadFormText(&Root, QStringLiteral("object Root: TForm\n"
                                       "  Width = 300\n"
                                       "  Height = 240\n"
                                       "  object RecView: TvDBRecView\n"
                                       "    Width = 280\n"
                                       "    Height = 200\n"
                                       "    OptionsEx = [goAddColon, goNumberRight]\n"
                                       "    TitleAlignment = taRightJustify\n"
                                       "    Fields.Strings = (\n"
                                       "      'Qty=Amount'\n"
                                       "      'Name')\n"
                                       "    BooleanFields.Strings = (\n"
                                       "      'Flag=Y;N')\n"
                                       "  end\n"
                                       "end\n"),
                 QStringLiteral("recview.form"), TFormBindings());
    auto* V = dynamic_cast<TvDBRecView*>(Root.FindComponent(QStringLiteral("RecView")));
    ASSERT_NE(V, nullptr);
    EXPECT_EQ(V->OptionsEx(), goAddColon | goNumberRight);
    EXPECT_EQ(V->TitleAlignment(), taRightJustify);
    // The view has no data source in the text, so it gets the fixture's one here before its rows
    // and Boolean check are read.
    V->SetDataSource(Source);
    ASSERT_EQ(V->GetFieldCount(), 2);
    EXPECT_EQ(V->GetCaption(0), QStringLiteral("Amount"));
    // The record is the fixture's first, where Flag holds 'y'.
    EXPECT_TRUE(V->IsBooleanChecked(Field("Flag")));
}

TEST_F(TvDBRecViewTest, AutoHeightRowsFollowTheirWrappedText)
{
    // Auto height turns row sizing off, and clearing the option turns it back on.
    View->SetOptionsEx(goAutoHeight);
    EXPECT_FALSE(View->Options() & goRowSizing);
    const int Notes = RowOf(QStringLiteral("Notes"));
    // Row heights are worked out again when the view paints, so each check is preceded by a grab
    // that forces a paint.
    View->Viewport()->grab();
    const int TwoLines = View->RowHeights(Notes);
    Table->Edit();
    Field("Notes")->SetAsString(QStringLiteral("one\r\ntwo\r\nthree\r\nfour\r\nfive"));
    View->Viewport()->grab();
    EXPECT_GT(View->RowHeights(Notes), TwoLines);
    Field("Notes")->SetAsString(QStringLiteral("one"));
    View->Viewport()->grab();
    // With a single line of text the memo row shrinks to the height of an ordinary one-line row.
    EXPECT_EQ(View->RowHeights(Notes), View->RowHeights(RowOf(QStringLiteral("Kind"))));
    Table->Cancel();
    View->SetOptionsEx({});
    EXPECT_TRUE(View->Options() & goRowSizing);
}

namespace {

// The record view over the parts, with a table of customers to swap in behind its data source.
class RecViewSwapTest : public TvDBRecViewTest {
public:
    void SetUp() override
    {
        TvDBRecViewTest::SetUp();
        // Customers has two columns with City first, so after the swap the view has two rows and
        // row 1 is Id.
        Conn->Execute(QStringLiteral("CREATE TABLE Customers (City VARCHAR(30), Id INTEGER PRIMARY KEY)"));
        Conn->Execute(QStringLiteral("INSERT INTO Customers VALUES ('Brno', 1), ('Olomouc', 2)"));
        Customers = NewTableOf(Conn, QStringLiteral("Customers"));
        Customers->Open();
    }

    QString StoredCity() { return StoredText(Conn, QStringLiteral("SELECT City FROM Customers WHERE Id = 1")); }

    // Types a new city into the first customer's row and stores it, all through the view.
    void TypeCityAndPost()
    {
        // The first grab lays out the rows of the new dataset before the click looks up where they
        // are. The last grab lets the view paint the posted value.
        View->Viewport()->grab();
        ASSERT_EQ(View->GetFieldCount(), 2);
        ClickValue(QStringLiteral("City"));
        Type(QStringLiteral("Zlin"));
        QTest::keyClick(Keys(), Qt::Key_Return);
        EXPECT_EQ(Customers->FieldByName(QStringLiteral("City"))->AsString(), QStringLiteral("Zlin"));
        Customers->Post();
        EXPECT_EQ(StoredCity(), QStringLiteral("Zlin"));
        View->Viewport()->grab();
    }

    TADOTable* Customers = nullptr;
};

} // namespace

TEST_F(RecViewSwapTest, ADatasetSwappedInBehindTheSourceGetsRowsOfItsOwn)
{
    View->Viewport()->grab();
    // The memo row of the parts is taller than the default, so the check after the swap can tell a
    // rebuilt row from a kept height.
    const int Before = View->RowHeights(RowOf(QStringLiteral("Notes")));
    ASSERT_GT(Before, View->DefaultRowHeight());
    Source->SetDataSet(Customers);
    TypeCityAndPost();
    // The tall memo row of the parts is gone with them.
    EXPECT_EQ(View->RowCount(), 2);
    EXPECT_EQ(View->RowHeights(1), View->DefaultRowHeight());
    // Editing the customers through the view leaves the parts table browsing with its Name
    // unchanged.
    EXPECT_EQ(Table->State(), dsBrowse);
    EXPECT_EQ(Field("Name")->AsString(), QStringLiteral("Bolt"));
}

TEST_F(RecViewSwapTest, AnEditBegunOnTheOldDatasetStaysThere)
{
    ClickValue(QStringLiteral("Name"));
    Type(QStringLiteral("Hex"));
    ASSERT_TRUE(View->EditorMode());
    ASSERT_TRUE(View->HasPendingEdit());
    // Swapping the dataset while the editor holds "Hex" drops that text instead of writing it
    // anywhere.
    Source->SetDataSet(Customers);
    // The text typed for a part is no customer's.
    EXPECT_FALSE(View->HasPendingEdit());
    TypeCityAndPost();
    EXPECT_EQ(Field("Name")->AsString(), QStringLiteral("Bolt"));
}

TEST_F(RecViewSwapTest, ADatasetFreedWhileShownLeavesAnEmptyView)
{
    ClickValue(QStringLiteral("Name"));
    Type(QStringLiteral("Hex"));
    // The table is freed while its Name is being edited. The view ends up with no fields and no
    // pending edit.
    delete Table;
    View->Viewport()->grab();
    EXPECT_EQ(View->GetFieldCount(), 0);
    EXPECT_FALSE(View->HasPendingEdit());
    // A click and keys on the empty view have no field to write to. The test only requires that
    // the swap afterwards works as usual.
    QTest::mouseClick(View->Viewport(), Qt::LeftButton, {}, QPoint(100, 8));
    QTest::keyClicks(Keys(), QStringLiteral("x"));
    QTest::keyClick(Keys(), Qt::Key_Return);
    // Swapped in afterwards, another dataset is shown and edited as usual.
    Source->SetDataSet(Customers);
    TypeCityAndPost();
}

TEST_F(RecViewSwapTest, ACalendarOpenForTheOldDatasetWritesIntoNoFieldOfTheNewOne)
{
    // Moving to the second record gives a NULL date, so any date that the calendar writes would
    // show.
    Table->Next(); // the part without a date
    ClickValue(QStringLiteral("Made"));
    const TRect R = View->CellRect(1, View->Row());
    QTest::mouseDClick(View->Viewport(), Qt::LeftButton, {}, QPoint(R.Left + 6, R.Top + 6));
    ASSERT_TRUE(View->DateTimePicker()->Visible());
    // Customers is put in edit first, so a write that went to the new dataset would land in its
    // record and show up in the checks below.
    Customers->Edit();
    Source->SetDataSet(Customers);
    // The calendar opened for the parts stays open across the swap. Enter in it only closes it:
    // neither the customer's Id nor City changes, and the parts date stays NULL.
    QWidget* Keys = CalendarWeekOn();
    ASSERT_NE(Keys, nullptr);
    QTest::keyClick(Keys, Qt::Key_Return);
    EXPECT_FALSE(View->DateTimePicker()->Visible());
    EXPECT_EQ(Customers->FieldByName(QStringLiteral("Id"))->AsInteger(), 1);
    EXPECT_EQ(Customers->FieldByName(QStringLiteral("City"))->AsString(), QStringLiteral("Brno"));
    EXPECT_TRUE(Field("Made")->IsNull());
}
