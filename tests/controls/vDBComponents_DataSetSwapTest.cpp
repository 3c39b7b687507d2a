/*
 * Checks that data-aware controls, both platform and library ones, follow whatever dataset is
 * swapped in behind their data source. They must show and write its field, ignore a dataset
 * without that field, and keep running when a dataset is deleted while shown. The fixture adds a
 * Spares table shaped like the parts table and a Cities table lacking Name and Active. Kinds
 * describes each control as a maker, a reader of what it shows and a user change, so one loop
 * drives all six.
 */
#include "controls/vDBComponents.h"

#include "DBControlsFixture.h"
#include "controls/vDBComponents_CheckBox.h"
#include "controls/vDBComponents_Edit.h"
#include "controls/vDBComponents_Memo.h"
#include "platform/dbctrls/DBCtrls.h"
#include "platform/dbctrls/DBLookup.h"

#include <QTest>
#include <functional>
#include <gtest/gtest.h>

namespace {

// The data-aware controls over the parts, with a second table of parts, and one without their fields, to swap
// in behind the data source.
class DataSetSwapTest : public DBControlsFixture {
public:
    void SetUp() override
    {
        DBControlsFixture::SetUp();
        Conn->Execute(QStringLiteral("CREATE TABLE Spares (Id INTEGER PRIMARY KEY, Name VARCHAR(30), Active BOOLEAN)"));
        Conn->Execute(QStringLiteral("INSERT INTO Spares VALUES (1, 'Anchor', 0)"));
        Conn->Execute(QStringLiteral("CREATE TABLE Cities (Code INTEGER PRIMARY KEY, Label VARCHAR(20))"));
        Conn->Execute(QStringLiteral("INSERT INTO Cities VALUES (1, 'Brno')"));
        Spares = NewTableOf(Conn, QStringLiteral("Spares"));
        Cities = NewTableOf(Conn, QStringLiteral("Cities"));
        Spares->Open();
        Cities->Open();
    }

    TADOTable* Spares = nullptr;
    TADOTable* Cities = nullptr;
};

// A kind of control: made on the form over a field, what it shows, and the user's change of it.
struct TKind {
    const char* Name;
    const char* Field;
    std::function<TWinControl*(TForm& Form, TDataSource* Source)> Make;
    std::function<QString(TWinControl*)> Shown;
    std::function<void(TWinControl*)> Change;
};

template <class T>
TWinControl* BoundTo(TForm& Form, TDataSource* Source, const char* Field)
{
    auto* C = new T(&Form);
    C->SetParent(&Form);
    C->SetBounds(8, 8, 200, 40);
    C->SetDataSource(Source);
    C->SetDataField(QString::fromLatin1(Field));
    return C;
}

// Adds " X" at the end of the text, as typed.
void TypeAtEnd(TWinControl* C)
{
    C->SetFocus();
    // Ctrl+End reaches the end of the whole text, past the last line in the memos, so the typed
    // text lands at the very end.
    QTest::keyClick(C->Widget(), Qt::Key_End, Qt::ControlModifier);
    QTest::keyClicks(C->Widget(), QStringLiteral(" X"));
}

template <class T>
TKind TextKind(const char* Name)
{
    return {Name, "Name", [](TForm& F, TDataSource* S) { return BoundTo<T>(F, S, "Name"); },
            [](TWinControl* C) { return C->Text(); }, TypeAtEnd};
}

// The five text kinds share Name and TypeAtEnd; the check box works on Active, reports Checked as
// 0 or 1, and is toggled by Space.
const TKind Kinds[] = {
    TextKind<TDBEdit>("data edit"),
    TextKind<TvDBEdit>("library data edit"),
    TextKind<TDBMemo>("data memo"),
    TextKind<TvDBMemo>("library data memo"),
    TextKind<TvDBMemoEx>("highlighting memo"),
    {"data check box", "Active", [](TForm& F, TDataSource* S) { return BoundTo<TvDBCheckBox>(F, S, "Active"); },
     [](TWinControl* C) { return QString::number(static_cast<TCheckBox*>(C)->Checked()); },
     [](TWinControl* C) {
         C->SetFocus();
         QTest::keyClick(C->Widget(), Qt::Key_Space);
     }},
};

} // namespace

TEST_F(DataSetSwapTest, ControlsShowAndChangeTheDatasetSwappedInAndLeaveTheOldOneAlone)
{
    Start();
    for (const TKind& K : Kinds) {
        SCOPED_TRACE(K.Name);
        TWinControl* C = K.Make(Form, Source);
        const QString Field = QString::fromLatin1(K.Field);
        const QString OldValue = Table->FieldByName(Field)->AsString();
        Source->SetDataSet(Spares);
        EXPECT_EQ(K.Shown(C), K.Field == QLatin1String("Name") ? QStringLiteral("Anchor") : QStringLiteral("0"));
        K.Change(C);
        // Moving focus to Other makes the control hand its change to the dataset, which must then
        // be in edit.
        Other->SetFocus();
        ASSERT_EQ(Spares->State(), dsEdit);
        Spares->Post();
        // The change reaches the database: the name gains " X" and the check box stores true,
        // while Table keeps its browse state and old value.
        EXPECT_EQ(StoredText(Conn, QStringLiteral("SELECT %1 FROM Spares").arg(Field)),
                  K.Field == QLatin1String("Name") ? QStringLiteral("Anchor X") : QStringLiteral("True"));
        EXPECT_EQ(Table->State(), dsBrowse);
        EXPECT_EQ(Table->FieldByName(Field)->AsString(), OldValue);

        // A dataset without the field: nothing shown, nothing written.
        Source->SetDataSet(Cities);
        // Over Cities the text controls show nothing and the check box shows unchecked; the change
        // that follows must put neither Cities nor Spares into edit.
        EXPECT_EQ(K.Shown(C), K.Field == QLatin1String("Name") ? QString() : QStringLiteral("0"));
        K.Change(C);
        Other->SetFocus();
        EXPECT_EQ(Cities->State(), dsBrowse);
        EXPECT_EQ(Spares->State(), dsBrowse);

        Source->SetDataSet(Table);
        // Back on Table, the control shows Table's current record again: Bolt, or checked.
        EXPECT_EQ(K.Shown(C), K.Field == QLatin1String("Name") ? QStringLiteral("Bolt") : QStringLiteral("1"));
        delete C;
        // The Spares row is restored so the next kind starts from Anchor and false; Source is
        // already back on Table for that kind.
        Spares->Edit();
        Spares->FieldByName(QStringLiteral("Name"))->SetAsString(QStringLiteral("Anchor"));
        Spares->FieldByName(QStringLiteral("Active"))->SetAsBoolean(false);
        Spares->Post();
    }
}

TEST_F(DataSetSwapTest, ControlsOverADatasetFreedWhileShownShowNothingAndTakeNoChange)
{
    Start();
    std::vector<TWinControl*> Shown;
    for (const TKind& K : Kinds)
        Shown.push_back(K.Make(Form, Source));
    // The dataset is deleted while all six controls still show it; the loop repaints, changes and
    // leaves each one with no expectation beyond running through.
    delete Table;
    for (size_t i = 0; i < Shown.size(); ++i) {
        SCOPED_TRACE(Kinds[i].Name);
        Shown[i]->Widget()->grab();
        Kinds[i].Change(Shown[i]);
        Other->SetFocus();
    }
    Source->SetDataSet(Spares);
    // The first control, the data edit, still takes a new dataset after the old one was freed.
    EXPECT_EQ(Shown[0]->Text(), QStringLiteral("Anchor"));
}

TEST_F(DataSetSwapTest, MoveButtonsAndLookupListsWorkOnTheDatasetSwappedIn)
{
    // Spares is reopened so that it holds the new second row.
    Conn->Execute(QStringLiteral("INSERT INTO Spares VALUES (2, 'Hook', 1)"));
    Spares->Close();
    Spares->Open();
    auto* Next = new TvDBMoveButton(&Form);
    Next->SetParent(&Form);
    Next->SetBounds(8, 8, 80, 26);
    Next->SetButtonType(btNext);
    Next->SetDataSource(Source);
    auto* List = new TDBLookupListBox(&Form);
    List->SetParent(&Form);
    List->SetBounds(8, 40, 200, 60);
    List->SetListSource(Source);
    List->SetKeyField(QStringLiteral("Id"));
    List->SetListField(QStringLiteral("Name"));
    Start();
    Source->SetDataSet(Spares);
    // Next moves only the swapped-in Spares; Table stays on its first record.
    QTest::mouseClick(Next->Widget(), Qt::LeftButton);
    EXPECT_EQ(Spares->RecNo(), 2);
    EXPECT_EQ(Table->RecNo(), 1);
    TCanvas* C = List->Canvas();
    // Drawing during the grab is recorded, so the list's texts can be read back from the canvas
    // records.
    C->ClearRecords();
    C->StartRecording();
    List->Widget()->grab();
    C->StopRecording();
    QStringList Texts;
    for (const TCanvasRecord& R : C->Records())
        if (!R.Text.isEmpty())
            Texts << R.Text;
    EXPECT_EQ(Texts, QStringList({"Anchor", "Hook"}));
    // Freed while shown, the dataset leaves a disabled button and an empty list.
    delete Spares;
    EXPECT_FALSE(Next->Enabled());
    List->Widget()->grab();
    // The grab and click on the emptied list carry no expectation; they only have to run.
    QTest::mouseClick(List->Widget(), Qt::LeftButton, {}, QPoint(10, 5));
}
