/*
 * Drives the grid's in-place editor through real key and mouse events, and checks the field, the
 * stored row or the Qt widgets after each step. SetUp opens a Parts table whose persistent fields,
 * including a City lookup into a Cities table, are built in Prepare. Each test opens an editor
 * with Edit, which clicks the cell and presses F2. It then types with Key, which sends a key to
 * the open drop-down before the focused widget, so Up, Down and Return reach a dropped list.
 * Stored reads the committed row through its own query, which shows whether a change was posted or
 * is still only buffered.
 */
#include "GridFixture.h"

#include "base/vpictool.h"
#include "grid/vDBGrid_InplaceEdit.h"
#include "platform/vcl/DialogService.h"
#include "support/SaveShot.h"

#include <QGuiApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QScreen>
#include <set>

namespace {

// A grid over parts, each with a kind from a pick list, a city by lookup into three cities, a colour and a
// secret; every field is persistent so that the lookup field can stand beside the others.
class vDBGridInplaceEditTest : public TGridFixture {
protected:
    void SetUp() override
    {
        // Row 3 has an empty Kind and a Colour text that matches no swatch entry; the colour test
        // relies on that when its first Down picks the first entry. The form is 720 by 300, and
        // Prepare is handed over as the callback that builds the fields.
        Open(QStringLiteral("CREATE TABLE Parts (Id INTEGER PRIMARY KEY, Name VARCHAR(10), Kind VARCHAR(20), "
                            "CityCode INTEGER, Colour VARCHAR(20), Secret VARCHAR(20))"),
             QStringLiteral("INSERT INTO Parts VALUES (1, 'Bolt', 'Steel', 1, 'Red', 'alpha'), "
                            "(2, 'Nut', 'Brass', 2, 'Navy', 'beta'), (3, 'Pin', '', 3, '$00123456', 'gamma')"),
             720, 300, [this] { Prepare(); });
        // The order Brass, Copper, Steel matters: Up from row 1's Steel reaches Copper, and Down
        // from row 2's Brass reaches Copper too.
        Column(QStringLiteral("Kind"))->PickList()->SetText(QStringLiteral("Brass\r\nCopper\r\nSteel\r\n"));
    }

    void Prepare()
    {
        // The lookup table lives on the same connection, so Cities can be opened before the City
        // field refers to it.
        Conn->Execute(QStringLiteral("CREATE TABLE Cities (Code INTEGER PRIMARY KEY, Label VARCHAR(20), "
                                     "Region VARCHAR(30))"));
        Conn->Execute(QStringLiteral("INSERT INTO Cities VALUES (1, 'Brno', 'South Moravia'), "
                                     "(2, 'Ostrava', 'Moravia-Silesia'), (3, 'Plzen', 'West Bohemia')"));
        // Cities is owned by the form and kept as a member, so that tests can close it later or
        // move it after the grid is gone.
        Cities = new TADOTable(&Form);
        Cities->SetConnection(Conn);
        Cities->SetTableName(QStringLiteral("Cities"));
        Cities->Open();
        // Integer fields get size 0, so AddField leaves their size and display width alone.
        AddField(new TIntegerField(&Form), "Id", 0);
        AddField(new TStringField(&Form), "Name", 10);
        AddField(new TStringField(&Form), "Kind", 20);
        AddField(new TIntegerField(&Form), "CityCode", 0);
        auto* City = new TStringField(&Form);
        // The lookup matches Parts.CityCode to Cities.Code and shows Label. For example, CityCode
        // 2 shows Ostrava, and choosing Plzen writes 3 into CityCode.
        City->SetFieldKind(fkLookup);
        City->SetLookupDataSet(Cities);
        City->SetLookupKeyFields(QStringLiteral("Code"));
        City->SetLookupResultField(QStringLiteral("Label"));
        City->SetKeyFields(QStringLiteral("CityCode"));
        AddField(City, "City", 20);
        AddField(new TStringField(&Form), "Colour", 20);
        AddField(new TStringField(&Form), "Secret", 20);
        // Being named here gives Colour the swatch pick list, and Secret the masked editor.
        Grid->FieldsAsColor()->Add(QStringLiteral("Colour"));
        Grid->FieldsAsPassword()->Add(QStringLiteral("Secret"));
    }

    void AddField(TField* F, const char* Name, int Size)
    {
        F->SetFieldName(QString::fromLatin1(Name));
        // Only string fields are sized. Name's size of 10 is the limit the editor enforces when 14
        // characters are typed later.
        if (Size > 0) {
            F->SetSize(Size);
            F->SetDisplayWidth(10);
        }
        F->SetDataSet(Table);
    }

    // Clicks the cell of a field in the data row Row (1 = the first) and opens its editor with F2.
    TvDBGridInplaceEditEx* Edit(const QString& FieldName, int Row = 1)
    {
        // The click makes the cell current and F2 opens its editor. EXPECT rather than ASSERT lets
        // the helper return, so each caller asserts on the pointer itself.
        QTest::mouseClick(View(), Qt::LeftButton, {}, Center(RawCol(FieldName), Row));
        Press(Qt::Key_F2);
        auto* E = dynamic_cast<TvDBGridInplaceEditEx*>(Grid->InplaceEditor());
        EXPECT_TRUE(E && E->Visible()) << FieldName.toStdString();
        return E;
    }
    // A key as the user types it: to the open drop-down, else to the widget with the focus.
    void Key(int K, Qt::KeyboardModifiers M = Qt::NoModifier)
    {
        // A dropped list is a popup without the focus, so it must be preferred, or Return would go
        // to the line edit. The grid's widget is the fallback when nothing has the focus.
        QWidget* Target = QApplication::activePopupWidget() ? QApplication::activePopupWidget()
                                                              : QApplication::focusWidget();
        QTest::keyClick(Target ? Target : Grid->Widget(), static_cast<Qt::Key>(K), M);
    }
    // Assumes the editor's widget is a QLineEdit, which is what the text, selection and echo-mode
    // checks read.
    QLineEdit* Line(TvDBGridInplaceEditEx* E) const { return static_cast<QLineEdit*>(E->Widget()); }
    QString Stored(const QString& FieldName, int Id)
    {
        TADOQuery Q;
        Q.SetConnection(Conn);
        // A separate query reads the database rather than Table's record buffer, so an unposted
        // edit is not seen here.
        Q.SQL()->SetText(QStringLiteral("SELECT %1 FROM Parts WHERE Id = %2").arg(FieldName).arg(Id));
        Q.Open();
        return Q.Fields(0)->AsString();
    }
    // The form with the open drop-down painted where it shows, for looking at.
    QImage FormWithList(TWinControl* List)
    {
        // A grab paints only the form. The drop-down is a separate popup window, so its own grab
        // is drawn in at its global position mapped into form coordinates.
        QImage Image = Form.Widget()->grab().toImage();
        QPainter P(&Image);
        P.drawImage(Form.Widget()->mapFromGlobal(List->Widget()->pos()), List->Widget()->grab().toImage());
        return Image;
    }

    TADOTable* Cities = nullptr;
};

} // namespace

TEST_F(vDBGridInplaceEditTest, APickListChoiceIsTakenWithEnterPostedOnMovingAndTakenBackWithEscape)
{
    TvDBGridInplaceEditEx* E = Edit(QStringLiteral("Kind"));
    ASSERT_TRUE(E);
    EXPECT_EQ(E->EditStyle(), esPickList);
    Key(Qt::Key_F4);
    ASSERT_TRUE(E->ListVisible());
    EXPECT_EQ(E->PickList()->Items()->Count(), 3);
    SaveShot(FormWithList(E->PickList()), QStringLiteral("grid-picklist"));
    // Row 1 holds Steel, so one step up in the three-item list is Copper.
    Key(Qt::Key_Up); // from Steel
    Key(Qt::Key_Return);
    EXPECT_FALSE(E->ListVisible());
    EXPECT_EQ(E->Text(), QStringLiteral("Copper"));
    EXPECT_EQ(Table->FieldByName(QStringLiteral("Kind"))->AsString(), QStringLiteral("Copper"));
    // Leaving the record posts it: the table returns to browse mode and the database row holds
    // Copper.
    Key(Qt::Key_Down); // to the next record: the edit is posted
    EXPECT_EQ(Table->State(), dsBrowse);
    EXPECT_EQ(Stored(QStringLiteral("Kind"), 1), QStringLiteral("Copper"));

    // A double click drops the list down instead of stepping to the next item; Escape closes it and then
    // takes the edit back.
    E = Edit(QStringLiteral("Kind"), 2);
    // x = 5 lies at the left of the editor, away from any button at its right edge, so this hits
    // the text part.
    QTest::mouseDClick(E->Widget(), Qt::LeftButton, {}, QPoint(5, E->Height() / 2));
    ASSERT_TRUE(E->ListVisible());
    // Opening the list by double click must not step the value, so row 2 still shows Brass.
    EXPECT_EQ(E->Text(), QStringLiteral("Brass"));
    Key(Qt::Key_Down);
    Key(Qt::Key_Return);
    EXPECT_EQ(Table->FieldByName(QStringLiteral("Kind"))->AsString(), QStringLiteral("Copper"));
    Key(Qt::Key_F4);
    Key(Qt::Key_Escape);
    EXPECT_FALSE(E->ListVisible());
    EXPECT_EQ(Table->State(), dsEdit) << "the first Escape only closes the list";
    Key(Qt::Key_Escape);
    EXPECT_EQ(Table->State(), dsBrowse);
    // The second Escape cancels the record edit, restoring Brass over the Copper chosen in the
    // list.
    EXPECT_EQ(Table->FieldByName(QStringLiteral("Kind"))->AsString(), QStringLiteral("Brass"));
}

TEST_F(vDBGridInplaceEditTest, ALookupCellChoosesItsKeyFromTheLookupList)
{
    Grid->OptionsEx2()->Editors()->SetAutoPickListWidth(true);
    TvDBGridInplaceEditEx* E = Edit(QStringLiteral("City"), 2);
    ASSERT_TRUE(E);
    EXPECT_EQ(E->EditStyle(), esPickList);
    Key(Qt::Key_F4);
    TvPopupDataList* List = E->DataList();
    ASSERT_TRUE(List && E->ListVisible() && List->Widget()->isVisible());
    // The list shrinks to the three cities, because fewer records exist than the seven rows
    // allowed.
    EXPECT_EQ(List->RowCount(), 3) << "three cities, seven rows allowed";
    // Row 2 is Nut with CityCode 2, so the list opens on Ostrava's key.
    EXPECT_EQ(List->KeyValue().toInt(), 2);
    EXPECT_EQ(List->Width(), std::max(E->Width(), List->GetMaxItemWidth()));
    SaveShot(FormWithList(List), QStringLiteral("grid-lookuplist"));
    // Down from Ostrava lands on Plzen, so CityCode becomes 3 and City shows Plzen.
    Key(Qt::Key_Down);
    Key(Qt::Key_Return);
    EXPECT_FALSE(List->Widget()->isVisible());
    EXPECT_EQ(E->LookupSource()->DataSet(), nullptr) << "released between drop-downs";
    EXPECT_EQ(Table->FieldByName(QStringLiteral("CityCode"))->AsInteger(), 3);
    EXPECT_EQ(Table->FieldByName(QStringLiteral("City"))->AsString(), QStringLiteral("Plzen"));

    // A click on a row chooses it; Escape in the list changes nothing.
    Key(Qt::Key_F4);
    ASSERT_TRUE(List->Widget()->isVisible());
    // y = 1 + half a text height falls inside the first row, Brno, whose code is 1.
    QTest::mouseClick(List->Widget(), Qt::LeftButton, {}, QPoint(10, 1 + List->GetTextHeight() / 2));
    EXPECT_EQ(Table->FieldByName(QStringLiteral("CityCode"))->AsInteger(), 1);
    Key(Qt::Key_F4);
    Key(Qt::Key_Down);
    // Escape closes the list without taking the row Down moved to, so CityCode keeps 1.
    Key(Qt::Key_Escape);
    EXPECT_EQ(Table->FieldByName(QStringLiteral("CityCode"))->AsInteger(), 1);

    // A closed lookup dataset leaves the column's drop-down rows.
    Key(Qt::Key_Escape);
    // With Cities closed there are no records to count, so the list's row count falls back to the
    // column's DropDownRows.
    Cities->Close();
    Column(QStringLiteral("City"))->SetDropDownRows(7);
    E = Edit(QStringLiteral("City"), 2);
    Key(Qt::Key_F4);
    EXPECT_EQ(E->DataList()->RowCount(), 7);
    Key(Qt::Key_Escape);
    // Also when the column is entered anew: entering it does not change its count.
    Key(Qt::Key_Escape);
    // Passing through Name makes City a newly entered column before the next check.
    Edit(QStringLiteral("Name"), 1);
    Key(Qt::Key_Escape);
    Column(QStringLiteral("City"))->SetDropDownRows(5);
    E = Edit(QStringLiteral("City"), 1);
    Key(Qt::Key_F4);
    EXPECT_EQ(E->DataList()->RowCount(), 5);
    // Entering the column and dropping its list leave the column's own setting at 5.
    EXPECT_EQ(Column(QStringLiteral("City"))->DropDownRows(), 5);
    Key(Qt::Key_Escape);
}

TEST_F(vDBGridInplaceEditTest, TypingInALookupCellChoosesFromTheLookupData)
{
    TvDBGridInplaceEditEx* E = Edit(QStringLiteral("City"));
    ASSERT_TRUE(E);
    ASSERT_EQ(E->Text(), QStringLiteral("Brno"));
    const auto Type = [&](const char* Keys) { QTest::keyClicks(E->Widget(), QString::fromLatin1(Keys)); };
    // Only Plzen begins with p, so one key chooses it, sets CityCode 3 and selects the untyped
    // remainder.
    Type("p");
    EXPECT_EQ(Table->FieldByName(QStringLiteral("CityCode"))->AsInteger(), 3);
    EXPECT_EQ(E->Text(), QStringLiteral("Plzen"));
    EXPECT_EQ(Line(E)->selectedText(), QStringLiteral("lzen")) << "the rest is chosen, so the next key replaces it";
    // A key that makes no value of the lookup data changes nothing.
    Type("x");
    EXPECT_EQ(E->Text(), QStringLiteral("Plzen"));
    EXPECT_EQ(Table->FieldByName(QStringLiteral("CityCode"))->AsInteger(), 3);
    Key(Qt::Key_Backspace);
    // The typed text must lead to Ostrava, the only city starting with "Os", which sets City as
    // well as CityCode.
    Type("os");
    EXPECT_EQ(E->Text(), QStringLiteral("Ostrava"));
    EXPECT_EQ(Table->FieldByName(QStringLiteral("City"))->AsString(), QStringLiteral("Ostrava"));
    Key(Qt::Key_Return);
    Key(Qt::Key_Down); // to the next record: the choice is posted
    EXPECT_EQ(Table->State(), dsBrowse);
    // CityCode is an integer, and the query reads it back as the string "2".
    EXPECT_EQ(Stored(QStringLiteral("CityCode"), 1), QStringLiteral("2"));
}

TEST_F(vDBGridInplaceEditTest, LeftAndRightLeaveTheCellOnlyAtTheEdgesOfTheText)
{
    struct Case {
        const char* Name;
        std::vector<std::pair<int, Qt::KeyboardModifiers>> Setup;
        int Key;
        int Move; // columns the current cell moves
    } Cases[] = {
        {"caret at the start", {{Qt::Key_Home, Qt::NoModifier}}, Qt::Key_Left, -1},
        {"caret inside", {{Qt::Key_Home, Qt::NoModifier}, {Qt::Key_Right, Qt::NoModifier}}, Qt::Key_Left, 0},
        {"all selected, caret at the end, Left", {{Qt::Key_A, Qt::ControlModifier}}, Qt::Key_Left, 0},
        {"all selected, caret at the end, Right", {{Qt::Key_A, Qt::ControlModifier}}, Qt::Key_Right, 1},
        {"caret at the end", {{Qt::Key_End, Qt::NoModifier}}, Qt::Key_Right, 1},
        {"empty, Left", {{Qt::Key_A, Qt::ControlModifier}, {Qt::Key_Delete, Qt::NoModifier}}, Qt::Key_Left, -1},
        {"empty, Right", {{Qt::Key_A, Qt::ControlModifier}, {Qt::Key_Delete, Qt::NoModifier}}, Qt::Key_Right, 1},
    };
    // Each case reopens the Name editor on row 1, so the column moved by the previous case does
    // not carry over.
    for (const Case& C : Cases) {
        TvDBGridInplaceEditEx* E = Edit(QStringLiteral("Name"));
        ASSERT_TRUE(E);
        for (const auto& [K, M] : C.Setup)
            Key(K, M);
        // The current column before the key; the difference after it is the number of columns
        // moved, -1, 0 or 1.
        const int Before = Grid->Col();
        Key(C.Key);
        EXPECT_EQ(Grid->Col() - Before, C.Move) << C.Name;
        // Two Escapes leave the grid out of editing before the next case clicks and presses F2
        // again.
        Key(Qt::Key_Escape);
        Key(Qt::Key_Escape);
    }
}

TEST_F(vDBGridInplaceEditTest, F4OnAnEllipsisCellIsTheButtonsClick)
{
    int Clicks = 0;
    Grid->OnEditButtonClick = [&](TObject*) { ++Clicks; };
    Column(QStringLiteral("Name"))->SetButtonStyle(cbsEllipsis);
    TvDBGridInplaceEditEx* E = Edit(QStringLiteral("Name"));
    ASSERT_TRUE(E);
    EXPECT_EQ(E->EditStyle(), esEllipsis);
    Key(Qt::Key_F4, Qt::ShiftModifier);
    Key(Qt::Key_F4, Qt::ControlModifier);
    EXPECT_EQ(Clicks, 0) << "only F4 alone";
    Key(Qt::Key_F4);
    EXPECT_EQ(Clicks, 1);
}

TEST_F(vDBGridInplaceEditTest, AnApplicationGlyphTakesTheEllipsisButtonsPlace)
{
    // A 16 by 16 white glyph with a red square from 4 to 12, so its centre pixel is red.
    TBitmap Glyph;
    Glyph.SetSize(16, 16);
    Glyph.Canvas()->Brush()->SetColor(clWhite);
    Glyph.Canvas()->FillRect(Rect(0, 0, 16, 16));
    Glyph.Canvas()->Brush()->SetColor(clRed);
    Glyph.Canvas()->FillRect(Rect(4, 4, 12, 12));
    Grid->OnGetEllipsisButtonFormat = [&](TObject*, int, TField*, int& Width, TBitmap*& Bmp) {
        Width = 0;
        Bmp = &Glyph;
    };
    Column(QStringLiteral("Name"))->SetButtonStyle(cbsEllipsis);
    TvDBGridInplaceEditEx* E = Edit(QStringLiteral("Name"));
    ASSERT_TRUE(E);
    const TRect R = E->ButtonRect();
    EXPECT_EQ(R.Width(), 20);
    EXPECT_EQ(R.Right, E->Width());
    const QImage Image = E->Widget()->grab().toImage();
    SaveShot(Image, QStringLiteral("grid-ellipsis-glyph"));
    const QPoint Middle((R.Left + R.Right) / 2, (R.Top + R.Bottom) / 2);
    EXPECT_EQ(Image.pixelColor(Middle), QColor(Qt::red)) << "the glyph in the middle";
    // The pixel just inside the button's corner matches a pixel from the text area, which shows
    // that no button face was painted behind the glyph.
    EXPECT_EQ(Image.pixelColor(R.Left + 1, R.Top + 1), Image.pixelColor(3, 2)) << "no button face";
}

TEST_F(vDBGridInplaceEditTest, ColourCellsOfferSwatchesAndADialogForTheCustomColour)
{
    // Answers the colour dialog with the queued answers in turn, and records each dialog it shows.
    TScriptedDialogService Dialogs;
    TvDBGridInplaceEditEx* E = Edit(QStringLiteral("Colour"), 3);
    ASSERT_TRUE(E);
    // The swatch list holds every entry of the colour table.
    EXPECT_EQ(Column(QStringLiteral("Colour"))->PickList()->Count(), ColorTableCount);
    Key(Qt::Key_F4);
    ASSERT_TRUE(E->ListVisible());
    auto* L = static_cast<QListWidget*>(E->PickList()->Widget());
    const QFontMetrics FM(E->PickList()->Widget()->font());
    // Each swatch row is the list font's height plus 2 pixels.
    EXPECT_EQ(L->visualItemRect(L->item(0)).height(), FM.height() + 2);
    SaveShot(FormWithList(E->PickList()), QStringLiteral("grid-colourlist"));

    // "Custom..." with a confirmed red stores red's code; a cancelled dialog gives the old text back.
    TScriptedDialogService::TAnswer Red;
    Red.Color = QColor(255, 0, 0);
    Dialogs.Answer(Red);
    Key(Qt::Key_Down); // the cell's text is no entry: the first key picks the first one
    // End reaches the last entry, "Custom...", and Return opens the dialog, which answers red.
    Key(Qt::Key_End);
    Key(Qt::Key_Return);
    EXPECT_EQ(Table->FieldByName(QStringLiteral("Colour"))->AsString(), QStringLiteral("$000000FF"));
    EXPECT_EQ(E->Text(), QStringLiteral("$000000FF")) << "the editor shows the chosen colour";
    // A cancelled dialog keeps the red chosen before, yet both dialogs were shown.
    Dialogs.Answer(mrCancel);
    Key(Qt::Key_F4);
    Key(Qt::Key_Down);
    Key(Qt::Key_End);
    Key(Qt::Key_Return);
    EXPECT_EQ(Table->FieldByName(QStringLiteral("Colour"))->AsString(), QStringLiteral("$000000FF"));
    EXPECT_EQ(Dialogs.Shown().size(), 2u);
    // Row 3 is the last, so Up is the key that leaves it and posts the colour.
    Key(Qt::Key_Up); // to another record: the colour is posted as chosen
    EXPECT_EQ(Stored(QStringLiteral("Colour"), 3), QStringLiteral("$000000FF"));
}

TEST_F(vDBGridInplaceEditTest, TheEditorKeepsToTheFieldsLimitAndMasksPasswords)
{
    TvDBGridInplaceEditEx* E = Edit(QStringLiteral("Name"));
    ASSERT_TRUE(E);
    Key(Qt::Key_A, Qt::ControlModifier);
    // 14 letters are typed, and the field's size of 10 keeps the first ten.
    QTest::keyClicks(E->Widget(), QStringLiteral("abcdefghijklmn"));
    EXPECT_EQ(E->Text(), QStringLiteral("abcdefghij"));
    Key(Qt::Key_Escape);
    Key(Qt::Key_Escape);

    // The stored password shows as the cell's mask without coming into the editor; what is typed is masked.
    E = Edit(QStringLiteral("Secret"));
    ASSERT_TRUE(E);
    // The stored secret never enters the editor; the mask only appears as the placeholder.
    EXPECT_EQ(E->Text(), QString());
    EXPECT_EQ(Line(E)->placeholderText(), QStringLiteral("***"));
    SaveShot(Form.Widget()->grab().toImage(), QStringLiteral("grid-password-editor"));
    QTest::keyClicks(E->Widget(), QStringLiteral("xyz"));
    EXPECT_EQ(E->Text(), QStringLiteral("xyz"));
    EXPECT_EQ(Line(E)->displayText(), QStringLiteral("***"));
    Key(Qt::Key_Escape);
    Key(Qt::Key_Escape);
    // The mask used for Secret must not remain on the Name editor afterwards.
    E = Edit(QStringLiteral("Name"));
    EXPECT_EQ(Line(E)->displayText(), QStringLiteral("Bolt"));
    EXPECT_EQ(Line(E)->placeholderText(), QString());
}

// The editor is the one the cell's presentation names: a password listed as a colour too stays a password, masked
// and without swatches, while any other field listed as a colour chooses from them.
TEST_F(vDBGridInplaceEditTest, TheEditorIsTheOneTheCellsPresentationNames)
{
    // Secret is now listed both as a colour and as a password, and Name as a colour.
    // LoadColorPickLists then fills the swatches for the fields named as colours.
    Grid->FieldsAsColor()->SetText(QStringLiteral("Colour\r\nSecret\r\nName\r\n"));
    Grid->LoadColorPickLists();
    const struct {
        const char* Field;
        bool Masked;
        bool Swatches;
    } Cases[] = {
        {"Secret", true, false},
        {"Colour", false, true},
        {"Name", false, true},
    };
    for (const auto& C : Cases) {
        SCOPED_TRACE(C.Field);
        TvDBGridInplaceEditEx* E = Edit(QString::fromLatin1(C.Field));
        ASSERT_TRUE(E);
        // Masked means password echo and a non-empty placeholder. Swatches means a pick-list
        // editor and a filled column list, and Secret gets neither.
        EXPECT_EQ(Line(E)->echoMode() == QLineEdit::Password, C.Masked);
        EXPECT_EQ(Line(E)->placeholderText().isEmpty(), !C.Masked);
        EXPECT_EQ(E->EditStyle() == esPickList, C.Swatches);
        EXPECT_EQ(Column(QString::fromLatin1(C.Field))->PickList()->Count() > 0, C.Swatches);
        Key(Qt::Key_Escape);
        Key(Qt::Key_Escape);
    }
}

// The colour list follows the presentation that names it as the editor, not the list it was chosen by: a field
// listed as a colour after the data opened with FieldsAsColor empty chooses from the swatches all the same.
TEST_F(vDBGridInplaceEditTest, TheColourListComesWithThePresentationWhateverFieldsAsColorHeld)
{
    // With FieldsAsColor empty and Colour's list cleared before reopening, no swatches exist when
    // the data opens. Name is then named as a colour only afterwards.
    Grid->FieldsAsColor()->Clear();
    Column(QStringLiteral("Colour"))->PickList()->Clear();
    Table->Close();
    Table->Open();
    Grid->FieldsAsColor()->Add(QStringLiteral("Name"));
    TvDBGridInplaceEditEx* E = Edit(QStringLiteral("Name"));
    ASSERT_TRUE(E);
    EXPECT_EQ(E->EditStyle(), esPickList);
    TStringList Colours;
    // The expected list comes from the same fill function with these flags, and is compared as one
    // text.
    FillColorList(&Colours, true, true, true);
    EXPECT_EQ(Column(QStringLiteral("Name"))->PickList()->Text(), Colours.Text());
    Key(Qt::Key_Escape);
    Key(Qt::Key_Escape);
    // A column no longer listed opens as text.
    E = Edit(QStringLiteral("Colour"));
    ASSERT_TRUE(E);
    EXPECT_EQ(E->EditStyle(), esSimple);
}

TEST_F(vDBGridInplaceEditTest, PickListsFilledFromTheDataAreDistinctAndSorted)
{
    // Kind becomes b, A and empty, and row 4 adds a second b. CityCode becomes 10, 9, 100 and 9.
    Conn->Execute(QStringLiteral("UPDATE Parts SET Kind = CASE Id WHEN 1 THEN 'b' WHEN 2 THEN 'A' ELSE '' END, "
                                 "CityCode = CASE Id WHEN 1 THEN 10 WHEN 2 THEN 9 ELSE 100 END"));
    Conn->Execute(QStringLiteral("INSERT INTO Parts (Id, Kind, CityCode) VALUES (4, 'b', 9)"));
    Grid->FieldsAutoPickList()->SetText(QStringLiteral("Kind\r\nCityCode\r\n"));
    Table->Close();
    Table->Open();
    // Duplicates are dropped and the empty value sorts first. CityCode sorts by number as 9, 10,
    // 100, where text order would have put 9 last.
    EXPECT_EQ(Column(QStringLiteral("Kind"))->PickList()->ToStringList(),
              QStringList({QString(), QStringLiteral("A"), QStringLiteral("b")}));
    EXPECT_EQ(Column(QStringLiteral("CityCode"))->PickList()->ToStringList(),
              QStringList({QStringLiteral("9"), QStringLiteral("10"), QStringLiteral("100")}));
    // Filling the lists walks the data, yet the table stays on record 1.
    EXPECT_EQ(Table->RecNo(), 1) << "the walk keeps the position";

    // With the event the application fills the lists, which are not cleared first.
    QStringList Asked;
    // The event is asked once per field, in FieldsAutoPickList order, and appends to the existing
    // list. Kind's three values plus "more" make 4.
    Grid->OnLoadPickList = [&](TObject*, TDataSet*, const QString& FieldName, TStrings* List) {
        Asked << FieldName;
        List->Add(QStringLiteral("more"));
    };
    Grid->LoadAutoPickList();
    EXPECT_EQ(Asked, QStringList({QStringLiteral("Kind"), QStringLiteral("CityCode")}));
    EXPECT_EQ(Column(QStringLiteral("Kind"))->PickList()->Count(), 4);
}

TEST_F(vDBGridInplaceEditTest, PickListsWidenByTheOptionAndStayInsideTheDesktop)
{
    Grid->OptionsEx2()->Editors()->SetAutoPickListWidth(true);
    TvDBGridInplaceEditEx* E = Edit(QStringLiteral("Kind"));
    ASSERT_TRUE(E);
    Key(Qt::Key_F4);
    // Three short items fit, so the list keeps the editor's width.
    EXPECT_EQ(E->PickList()->Width(), E->Width()) << "items that fit keep the editor's width";
    Key(Qt::Key_Escape);

    const QString Long = QStringLiteral("Phosphor bronze, cold drawn");
    Column(QStringLiteral("Kind"))->PickList()->Add(Long);
    Key(Qt::Key_F4);
    // Base is the long item's advance plus 8. The widened list measures 12 more than that.
    const int Base = QFontMetrics(E->PickList()->Widget()->font()).horizontalAdvance(Long) + 8;
    EXPECT_EQ(E->PickList()->Width(), Base + 12) << "a wider item widens the list by 12 more";
    Key(Qt::Key_Escape);

    // A size the application asks for is cut at the desktop's right edge; no room below opens the list above.
    Grid->OnPickListSetSize = [](TObject*, int& W, int& H, bool& Resize) {
        W = 100000;
        H = 100000;
        Resize = true;
    };
    Key(Qt::Key_F4);
    const QRect Desktop = QGuiApplication::primaryScreen()->virtualGeometry();
    const QPoint P = E->Widget()->mapToGlobal(QPoint(0, 0));
    const QRect L = E->PickList()->Widget()->geometry();
    // The list keeps the editor's left edge and is cut at the desktop's right edge. With no room
    // below, its top is 100000 above the editor, so it opens upward.
    EXPECT_EQ(L.left(), P.x());
    EXPECT_EQ(L.left() + L.width(), Desktop.x() + Desktop.width());
    EXPECT_EQ(L.top(), P.y() - 100000);
    Key(Qt::Key_Escape);
}

TEST_F(vDBGridInplaceEditTest, TheApplicationMeasuresAndDrawsTheListsNamedForIt)
{
    // Naming Kind here hands measuring and drawing of its drop-down rows to the two events.
    Grid->FieldsDrawDropDown()->Add(QStringLiteral("Kind"));
    std::set<int> Drawn;
    Grid->OnPickListMeasureItem = [](TObject*, int, int& Height) { Height = 24; };
    Grid->OnPickListDrawItem = [&](TObject* Control, int Index, const TRect& R, TOwnerDrawState) {
        // The event's control is the popup list box, whose canvas and items are used to draw each
        // row in upper case.
        auto* List = dynamic_cast<TPopupListbox*>(Control);
        ASSERT_TRUE(List);
        List->Canvas()->TextOut(R.Left + 20, R.Top + 4, List->Items()->Strings(Index).toUpper());
        Drawn.insert(Index);
    };
    TvDBGridInplaceEditEx* E = Edit(QStringLiteral("Kind"));
    ASSERT_TRUE(E);
    Key(Qt::Key_F4);
    auto* L = static_cast<QListWidget*>(E->PickList()->Widget());
    // The grab forces a paint, so the draw event runs for all three visible rows, 0 to 2.
    L->grab();
    EXPECT_EQ(L->visualItemRect(L->item(1)).height(), 24);
    EXPECT_EQ(Drawn, (std::set<int>{0, 1, 2}));
    Key(Qt::Key_Escape);
}

TEST_F(vDBGridInplaceEditTest, AGridFreedWithItsLookupListOpenLeavesNothingBehind)
{
    Edit(QStringLiteral("City"), 2);
    Key(Qt::Key_F4);
    ASSERT_NE(QApplication::activePopupWidget(), nullptr);
    // The grid is deleted with its lookup list dropped. Processing events runs any deferred
    // deletions, after which no popup may remain.
    delete Grid;
    Grid = nullptr;
    QApplication::processEvents();
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
    // Both datasets still move: Table was on row 2 from Edit, so Next brings it to 3.
    Cities->Next();
    Table->Next();
    EXPECT_EQ(Table->RecNo(), 3) << "both datasets move on as before";
}
