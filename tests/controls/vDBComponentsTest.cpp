/*
 * Tests the data navigation buttons and two helper functions. For the buttons, it checks which are
 * enabled in each dataset state, what clicks do to the table, and when OnClick runs. The helpers
 * are SetVisibilityFromField, driven by two global switches, and RenameByDefaultPrefix.
 * DBButtonsTest creates buttons on the fixture's form, bound to its data source, and keeps them in
 * a map by type. Rules and Enabled turn enabled states into strings of '0' and '1'. A whole state
 * is thus compared in one expectation, and each character's position is the button type's position
 * in the list used.
 */
#include "controls/vDBComponents.h"

#include "DBControlsFixture.h"
#include "base/VelmoCompGlobalCfg.h"
#include "platform/vcl/DialogService.h"

#include <QTest>
#include <gtest/gtest.h>
#include <functional>
#include <map>

namespace {

// All 18 button types. Their order fixes the character positions in the strings that Rules
// returns.
constexpr TvDBButtonType AllTypes[] = {
    btFirst, btPrior, btNext, btLast, btAdd, btInsert, btDuplic, btEdit, btDelete, btPost, btCancel, btEnaIfEdit,
    btEnaIfNew, btEnaIfBrowse, btEnaIfNotEmpty, btEnaIfCanModify, btEnaIfBrowseCanEdit, btEnaIfBrowseNotEmpty};

// The rule of every button type for Link, one character each in the order of the types.
std::string Rules(const TvDataLink* Link)
{
    std::string S;
    for (TvDBButtonType T : AllTypes)
        S += IsDBButtonEnabled(Link, T) ? '1' : '0';
    return S;
}

class DBButtonsTest : public DBControlsFixture {
public:
    // Creates a form-owned button at Left, 50 by 25, and records it under its type. A later button
    // of the same type replaces the map entry.
    TvDBMoveButton* Button(TvDBButtonType Type, int Left)
    {
        auto* B = new TvDBMoveButton(&Form);
        B->SetParent(&Form);
        B->SetBounds(Left, 10, 50, 25);
        B->SetButtonType(Type);
        B->SetDataSource(Source);
        Buttons[Type] = B;
        return B;
    }

    // First, Prior, Next, Last, Add, Delete, Post and Cancel in a row.
    void MakeNavigator()
    {
        // Eight buttons 55 pixels apart, at Left 5, 60, 115 and so on up to 390.
        int Left = 5;
        for (TvDBButtonType T : {btFirst, btPrior, btNext, btLast, btAdd, btDelete, btPost, btCancel}) {
            Button(T, Left);
            Left += 55;
        }
    }

    // Buttons.at throws for a type that no Button call created.
    void Click(TvDBButtonType Type) { QTest::mouseClick(Buttons.at(Type)->Widget(), Qt::LeftButton); }

    // Which of the navigator's buttons are enabled, in its order.
    std::string Enabled()
    {
        std::string S;
        for (TvDBButtonType T : {btFirst, btPrior, btNext, btLast, btAdd, btDelete, btPost, btCancel})
            S += Buttons.at(T)->Enabled() ? '1' : '0';
        return S;
    }

    std::map<TvDBButtonType, TvDBMoveButton*> Buttons;
};

} // namespace

TEST_F(DBButtonsTest, EachButtonTypeFollowsItsRuleInEveryStateOfTheDataset)
{
    // A link with no data source, and a null link, both give all zeros. The link is then given
    // Source while the table is still closed.
    TvDataLink Link(nullptr, nullptr, nullptr);
    EXPECT_EQ(Rules(&Link), std::string(18, '0')) << "no data source";
    EXPECT_EQ(Rules(nullptr), std::string(18, '0'));
    Link.SetDataSource(Source);
    EXPECT_EQ(Rules(&Link), std::string(18, '0')) << "closed";
    // Start opens the table and shows the form, so the cases below begin on record 1 in browse
    // state.
    Start();
    struct TCase {
        const char* State;
        std::function<void(DBButtonsTest&)> Arrange;
        std::string Expected;
    };
    const TCase Cases[] = {
        {"first record after opening", [](DBButtonsTest&) {}, "001111111000011111"},
        {"a middle record", [](DBButtonsTest& T) { T.Table->Next(); }, "111111111000011111"},
        {"after Last", [](DBButtonsTest& T) { T.Table->Last(); }, "110011111000011111"},
        {"edit", [](DBButtonsTest& T) { T.Table->Next(); T.Table->Edit(); }, "000000000111001100"},
        {"insert", [](DBButtonsTest& T) { T.Table->Append(); }, "000000000111101100"},
        {"empty", [](DBButtonsTest& T) {
             T.Table->SetFilter(QStringLiteral("Id < 0"));
             T.Table->SetFiltered(true);
         }, "000011000000010110"},
        {"read-only dataset", [](DBButtonsTest& T) {
             T.Table->Close();
             T.Table->SetReadOnly(true);
             T.Table->Open();
         }, "001100000000011001"},
    };
    for (const TCase& C : Cases) {
        SCOPED_TRACE(C.State);
        C.Arrange(*this);
        EXPECT_EQ(Rules(&Link), C.Expected);
        // Each case ends by reopening the table unfiltered and writable, so the next case again
        // starts at record 1 in browse.
        Table->Close();
        Table->SetFiltered(false);
        Table->SetReadOnly(false);
        Table->Open();
    }
}

TEST_F(DBButtonsTest, ButtonsEnableWithTheDatasetAndMoveByClicks)
{
    MakeNavigator();
    EXPECT_EQ(Enabled(), std::string(8, '0')) << "closed";
    Start();
    // On record 1: First and Prior are off; Next, Last, Add and Delete are on; Post and Cancel are
    // off.
    EXPECT_EQ(Enabled(), "00111100");
    Click(btNext);
    EXPECT_EQ(Table->RecNo(), 2);
    EXPECT_EQ(Enabled(), "11111100");
    Click(btLast);
    EXPECT_EQ(Table->RecNo(), 4);
    // On the last record (4 of 4), Next and Last turn off and First and Prior turn on.
    EXPECT_EQ(Enabled(), "11001100");
    Click(btPrior);
    EXPECT_EQ(Table->RecNo(), 3);
    Click(btFirst);
    EXPECT_EQ(Table->RecNo(), 1);
    Table->Edit();
    EXPECT_EQ(Enabled(), "00000011") << "a record being edited only posts or cancels";
    Click(btCancel);
    EXPECT_EQ(Table->State(), dsBrowse);
    EXPECT_EQ(Enabled(), "00111100");
}

TEST_F(DBButtonsTest, AddPostAndCancelByClicks)
{
    MakeNavigator();
    Start();
    // Add puts the table in insert state. Only Post and Cancel remain enabled.
    Click(btAdd);
    ASSERT_EQ(Table->State(), dsInsert);
    EXPECT_EQ(Enabled(), "00000011");
    Table->FieldByName(QStringLiteral("Name"))->SetAsString(QStringLiteral("Pin"));
    Click(btPost);
    EXPECT_EQ(Table->State(), dsBrowse);
    // The posted record is stored last, after the four from SetUp.
    EXPECT_EQ(StoredNames(), QStringList({"Bolt", "Nut", "Washer", "Screw", "Pin"}));
    Click(btAdd);
    Table->FieldByName(QStringLiteral("Name"))->SetAsString(QStringLiteral("Clip"));
    // Cancelling the second new record leaves the stored names unchanged.
    Click(btCancel);
    EXPECT_EQ(Table->State(), dsBrowse);
    EXPECT_EQ(StoredNames(), QStringList({"Bolt", "Nut", "Washer", "Screw", "Pin"}));
}

TEST_F(DBButtonsTest, DeleteRemovesTheCurrentRecordOnlyAndIsDisabledOnAnEmptyDataset)
{
    MakeNavigator();
    Start();
    Click(btNext);
    Click(btDelete);
    // Deleting Nut, the second record, makes the following record, Washer, current.
    EXPECT_EQ(StoredNames(), QStringList({"Bolt", "Washer", "Screw"}));
    EXPECT_EQ(Table->FieldByName(QStringLiteral("Name"))->AsString(), QStringLiteral("Washer"));
    Click(btLast);
    Click(btDelete);
    EXPECT_EQ(StoredNames(), QStringList({"Bolt", "Washer"}));
    Click(btDelete);
    Click(btDelete);
    // Two more deletes empty the table, and the Delete button is then expected to be disabled.
    EXPECT_TRUE(StoredNames().isEmpty());
    EXPECT_FALSE(Buttons.at(btDelete)->Enabled());
    // A click that reaches a delete button whose state is behind changes nothing.
    Buttons.at(btDelete)->Click();
    Table->Append();
    Buttons.at(btDelete)->Click();
    // The table stays in insert state, so the appended record is not removed.
    EXPECT_EQ(Table->State(), dsInsert);
}

TEST_F(DBButtonsTest, AFailedOrAbortedActionFiresNoOnClick)
{
    MakeNavigator();
    Start();
    int Clicks = 0;
    for (auto& [Type, B] : Buttons)
        B->OnClick = [&Clicks](TObject*) { ++Clicks; };
    TScriptedDialogService Dialogs;
    // The application's own question before a delete: "no" aborts it silently.
    Table->BeforeDelete = [](TDataSet*) { Abort(); };
    // Abort in BeforeDelete cancels the delete. No record goes, OnClick does not run, and no
    // dialog is shown.
    Click(btDelete);
    EXPECT_EQ(StoredNames().size(), 4);
    EXPECT_EQ(Clicks, 0);
    EXPECT_TRUE(Dialogs.Shown().empty());
    // A required field left empty: the post fails with the engine's message and the record stays new.
    Click(btAdd);
    EXPECT_EQ(Clicks, 1);
    // Name is NOT NULL, so posting the empty new record fails. The count stays at 1 from Add, and
    // one error dialog is shown.
    Click(btPost);
    EXPECT_EQ(Clicks, 1);
    EXPECT_EQ(Table->State(), dsInsert);
    ASSERT_EQ(Dialogs.Shown().size(), 1u);
    EXPECT_EQ(Dialogs.Shown()[0].DlgType, mtError);
}

TEST_F(DBButtonsTest, OnClickComesAfterTheActionOrAloneWhenSkipped)
{
    Start();
    auto* Add = Button(btAdd, 5);
    auto* Duplic = Button(btDuplic, 60);
    TDataSetState Seen = dsInactive;
    Add->OnClick = [&](TObject*) { Seen = Table->State(); };
    QTest::mouseClick(Add->Widget(), Qt::LeftButton);
    // OnClick sees insert state, so it ran after Append.
    EXPECT_EQ(Seen, dsInsert);
    Table->Cancel();
    Add->SetSkipDBAction(true);
    Seen = dsInactive;
    QTest::mouseClick(Add->Widget(), Qt::LeftButton);
    // With SkipDBAction set, the click only runs OnClick, and the table stays in browse.
    EXPECT_EQ(Seen, dsBrowse);
    bool Clicked = false;
    Duplic->OnClick = [&](TObject*) { Clicked = true; };
    ASSERT_TRUE(Duplic->Enabled());
    // A duplicate click is expected to run OnClick while leaving the table in browse with four
    // stored records.
    QTest::mouseClick(Duplic->Widget(), Qt::LeftButton);
    EXPECT_TRUE(Clicked);
    EXPECT_EQ(Table->State(), dsBrowse);
    EXPECT_EQ(StoredNames().size(), 4);
}

TEST_F(DBButtonsTest, EnabledAllKeepsTheButtonOffWhateverTheDatasetDoes)
{
    Start();
    auto* Post = Button(btPost, 5);
    // False holds the button off even in edit state. True lets the type's rule decide again, so
    // Post is on while editing and off after Cancel.
    Post->SetEnabledAll(false);
    Table->Edit();
    EXPECT_FALSE(Post->Enabled());
    Post->SetEnabledAll(true);
    EXPECT_TRUE(Post->Enabled());
    Table->Cancel();
    EXPECT_FALSE(Post->Enabled());
}

TEST_F(DBButtonsTest, AButtonMadeInCodeWithoutADataSourceIsDisabled)
{
    Start();
    auto* B = new TvDBMoveButton(&Form);
    B->SetParent(&Form);
    B->SetBounds(5, 10, 50, 25);
    B->SetButtonType(btEnaIfBrowse);
    int Clicks = 0;
    B->OnClick = [&Clicks](TObject*) { ++Clicks; };
    // With no data source the button is disabled, and a click does not reach OnClick. Once Source
    // is set, browse state enables it, and the click is counted.
    EXPECT_FALSE(B->Enabled());
    QTest::mouseClick(B->Widget(), Qt::LeftButton);
    EXPECT_EQ(Clicks, 0);
    B->SetDataSource(Source);
    EXPECT_TRUE(B->Enabled());
    QTest::mouseClick(B->Widget(), Qt::LeftButton);
    EXPECT_EQ(Clicks, 1);
}

TEST(vDBComponents, VisibilityFromFieldFollowsTheTwoSwitches)
{
    struct TCase {
        bool AutoShow, AutoHide, FieldVisible, ControlVisible, Expected;
    };
    // The fields are AutoShow, AutoHide, field visible, control visible and expected. AutoShow
    // shows the control when the field is visible, and AutoHide hides it when the field is not.
    // With a switch off, the matching change does not happen.
    const TCase Cases[] = {
        {false, false, false, true, true}, {false, false, true, false, false}, {false, true, false, true, false},
        {false, true, true, false, false},  {true, false, true, false, true},   {true, false, false, true, true},
        {true, true, false, true, false},   {true, true, true, false, true},
    };
    TComponent Owner;
    TADOConnection* Conn = NewMemoryDatabase(&Owner);
    Conn->Execute(QStringLiteral("CREATE TABLE T (A INTEGER)"));
    TADOTable* Table = NewTableOf(Conn, QStringLiteral("T"));
    Table->Open();
    TDataSource Source;
    Source.SetDataSet(Table);
    TEdit Control;
    // The global configuration is copied here and written back after the loop, so later tests see
    // the original switches.
    const TvDBComponentsCfg Saved = VelmoCompConfig.vDBComponentsCfg;
    for (const TCase& C : Cases) {
        VelmoCompConfig.vDBComponentsCfg.VisibilityFromField_AutoShow = C.AutoShow;
        VelmoCompConfig.vDBComponentsCfg.VisibilityFromField_AutoHide = C.AutoHide;
        Table->FieldByName(QStringLiteral("A"))->SetVisible(C.FieldVisible);
        Control.SetVisible(C.ControlVisible);
        // The calls with a missing field name and with a null source must leave the result of this
        // call in place.
        SetVisibilityFromField(&Control, &Source, QStringLiteral("A"));
        EXPECT_EQ(Control.Visible(), C.Expected) << C.AutoShow << C.AutoHide << C.FieldVisible << C.ControlVisible;
        // A missing field or source changes nothing.
        SetVisibilityFromField(&Control, &Source, QStringLiteral("Missing"));
        SetVisibilityFromField(&Control, nullptr, QStringLiteral("A"));
        EXPECT_EQ(Control.Visible(), C.Expected);
    }
    VelmoCompConfig.vDBComponentsCfg = Saved;
}

TEST(vDBComponents, RenamingAfterTheFieldHappensOnlyWhileDesigning)
{
    TComponent Owner;
    auto* Taken = new TComponent(&Owner);
    Taken->SetName(QStringLiteral("eOldDBName"));
    auto* C = new TComponent(&Owner);
    C->SetName(QStringLiteral("Edit1"));
    // The component is not in design state yet, so the name stays Edit1.
    RenameByDefaultPrefix(C, QStringLiteral("e"), QStringLiteral("OldDBName"));
    EXPECT_EQ(C->Name(), QStringLiteral("Edit1")) << "at run time no name changes";
    // From here on the component is in design state, and renaming is expected to take effect.
    C->SetComponentState(csDesigning);
    struct TCase {
        const char* Prefix;
        const char* Field;
        const char* Expected;
    };
    const TCase Cases[] = {
        {"e", "OldDBName", "eOldDBName1"},
        {"m", "", "mNoDataField"},
        {"", "Qty", "mNoDataField"},
        {"e", "Old Name", "mNoDataField"}, // never a valid name: the old one stays, and the search ends
    };
    for (const TCase& T : Cases) {
        RenameByDefaultPrefix(C, QLatin1String(T.Prefix), QLatin1String(T.Field));
        EXPECT_EQ(C->Name(), QLatin1String(T.Expected)) << T.Prefix << T.Field;
    }
}
