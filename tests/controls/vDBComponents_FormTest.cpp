/*
 * Loads a form description of data-aware edits, check boxes, a memo, a text label and navigator
 * buttons into a form, binds its one data source to the fixture's table, and checks each control's
 * text, colour and enabled state. Components are looked up by name after loading, so the names in
 * the description must match those in the Find calls. Typing, posting and moving then run through
 * real key and mouse events on the shown form. Last, a screenshot of the finished form is saved.
 */
#include "controls/vDBComponents.h"

#include "DBControlsFixture.h"
#include "base/VelmoCompGlobalCfg.h"
#include "controls/vDBComponents_CheckBox.h"
#include "controls/vDBComponents_Edit.h"
#include "platform/vcl/FormLoader.h"
#include "platform/vcl/ImgList.h"
#include "support/SaveShot.h"

#include <QTest>
#include <gtest/gtest.h>

namespace {

// Every data control names DS, which has no dataset in the text; the test gives it the table after
// loading. mNote is bound to the Web field, so its expected text is that field's value.
const char* const PartForm = R"(object PartForm: TForm
  Width = 470
  Height = 300
  Caption = 'Part'
  object DS: TDataSource
  end
  object eName: TvDBEdit
    Left = 16
    Top = 28
    Width = 210
    Height = 22
    DataSource = DS
    DataField = 'Name'
    ReadOnlyColor = clInfoBk
  end
  object eQty: TvDBEdit
    Left = 300
    Top = 28
    Width = 60
    Height = 22
    DataSource = DS
    DataField = 'Qty'
    ReadOnlyColor = clInfoBk
    DBEditLabel.Position = lpLeftCenter
  end
  object eWeb: TvDBEdit
    Left = 16
    Top = 76
    Width = 344
    Height = 22
    DataSource = DS
    DataField = 'Web'
    ReadOnlyColor = clInfoBk
    RightButton.ButtonClickAction = caHTTP
    RightButton.Visible = True
    RightButton.ImageIndex = 0
  end
  object cbActive: TvDBCheckBox
    Left = 16
    Top = 110
    Width = 60
    Height = 20
    DataSource = DS
    DataField = 'Active'
    ShowFieldCaption = True
  end
  object cbPlain: TDBCheckBox
    Left = 200
    Top = 110
    Width = 120
    Height = 20
    Caption = 'Active (plain)'
    DataSource = DS
    DataField = 'Active'
    AllowGrayed = True
  end
  object mNote: TDBMemo
    Left = 16
    Top = 140
    Width = 344
    Height = 60
    DataSource = DS
    DataField = 'Web'
  end
  object tName: TDBText
    Left = 16
    Top = 210
    Width = 200
    Height = 17
    DataSource = DS
    DataField = 'Name'
  end
  object eNote: TDBEdit
    Left = 230
    Top = 208
    Width = 130
    Height = 22
    DataSource = DS
    DataField = 'Note'
  end
  object btAdd: TvDBMoveButton
    Left = 380
    Top = 26
    Width = 75
    Height = 25
    Caption = 'Add'
    ButtonType = btAdd
    DataSource = DS
  end
  object btDelete: TvDBMoveButton
    Left = 380
    Top = 56
    Width = 75
    Height = 25
    Caption = 'Delete'
    ButtonType = btDelete
    DataSource = DS
  end
  object btPost: TvDBMoveButton
    Left = 380
    Top = 86
    Width = 75
    Height = 25
    Caption = 'Post'
    ButtonType = btPost
    DataSource = DS
  end
  object btCancel: TvDBMoveButton
    Left = 380
    Top = 116
    Width = 75
    Height = 25
    Caption = 'Cancel'
    ButtonType = btCancel
    DataSource = DS
  end
  object btPrior: TvDBMoveButton
    Left = 300
    Top = 250
    Width = 75
    Height = 25
    Caption = '< Prior'
    ButtonType = btPrior
    DataSource = DS
  end
  object btNext: TvDBMoveButton
    Left = 380
    Top = 250
    Width = 75
    Height = 25
    Caption = 'Next >'
    ButtonType = btNext
    DataSource = DS
  end
end)";

class DBFormTest : public DBControlsFixture {
public:
    // dynamic_cast yields nullptr both for a missing name and for a component of another class.
    // EXPECT_NE then records a non-fatal failure that names the component, and the test goes on.
    template <class T>
    T* Find(const char* Name)
    {
        auto* C = dynamic_cast<T*>(Root.FindComponent(QLatin1String(Name)));
        EXPECT_NE(C, nullptr) << Name;
        return C;
    }
    TForm Root;
};

} // namespace

TEST_F(DBFormTest, AFormDescriptionHoldsEachControlBoundToARecord)
{
    // The bindings are empty, so no control is tied to a variable; every control is reached
    // through Find afterwards.
    ReadFormText(&Root, QLatin1String(PartForm), QStringLiteral("part.form"), TFormBindings());
    Start();
    // The label is set before DS gets the table. cbActive has ShowFieldCaption, and the test
    // expects it to show 'In stock' as its caption.
    Table->FieldByName(QStringLiteral("Active"))->SetDisplayLabel(QStringLiteral("In stock"));
    Find<TDataSource>("DS")->SetDataSet(Table);
    auto* Name = Find<TvDBEdit>("eName");
    auto* Qty = Find<TvDBEdit>("eQty");
    auto* Web = Find<TvDBEdit>("eWeb");
    auto* Active = Find<TvDBCheckBox>("cbActive");
    EXPECT_EQ(Name->Text(), QStringLiteral("Bolt"));
    EXPECT_EQ(Name->DBEditLabel()->Caption(), QStringLiteral("Part name:"));
    // While the record is browsing, an edit with ReadOnlyColor shows that colour; once typing
    // starts an edit, it turns clWindow.
    EXPECT_EQ(Name->Color(), clInfoBk) << "browsing";
    EXPECT_EQ(Qty->DBEditLabel()->Position(), lpLeftCenter);
    // lpLeftCenter puts the label to the left of the edit with a 3-pixel gap. eQty's Left is 300,
    // so the label must end at 297.
    EXPECT_EQ(Qty->DBEditLabel()->Left() + Qty->DBEditLabel()->Width() + 3, Qty->Left());
    EXPECT_EQ(Web->RightButton()->ButtonClickAction(), TvDBEditButton::caHTTP);
    EXPECT_TRUE(Web->RightButton()->Visible());
    EXPECT_EQ(Active->Caption(), QStringLiteral("In stock"));
    EXPECT_EQ(Active->State(), cbChecked);
    EXPECT_EQ(Find<TDBCheckBox>("cbPlain")->State(), cbChecked);
    EXPECT_EQ(Find<TDBMemo>("mNote")->Text(), QStringLiteral("example.org"));
    EXPECT_EQ(Find<TDBEdit>("eNote")->Text(), QStringLiteral("n1"));
    EXPECT_EQ(Find<TvDBMoveButton>("btDelete")->ButtonType(), btDelete);
    // On the first record in browse state, Add is on, Post has nothing to post and Prior has
    // nowhere to go.
    EXPECT_TRUE(Find<TvDBMoveButton>("btAdd")->Enabled());
    EXPECT_FALSE(Find<TvDBMoveButton>("btPost")->Enabled());
    EXPECT_FALSE(Find<TvDBMoveButton>("btPrior")->Enabled());

    // Typing into an edit starts the edit of the record: the buttons and colours follow.
    Root.Show();
    // Key clicks reach the widgets only once the window is exposed.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(Root.Widget()));
    Name->SetFocus();
    // End comes first, so ' M8' is appended after 'Bolt' rather than typed at the start.
    QTest::keyClick(Name->Widget(), Qt::Key_End);
    QTest::keyClicks(Name->Widget(), QStringLiteral(" M8"));
    EXPECT_EQ(Name->Color(), clWindow);
    EXPECT_TRUE(Find<TvDBMoveButton>("btPost")->Enabled());
    EXPECT_FALSE(Find<TvDBMoveButton>("btAdd")->Enabled());
    QTest::mouseClick(Find<TvDBMoveButton>("btPost")->Widget(), Qt::LeftButton);
    EXPECT_EQ(StoredNames().at(0), QStringLiteral("Bolt M8"));
    QTest::mouseClick(Find<TvDBMoveButton>("btNext")->Widget(), Qt::LeftButton);
    EXPECT_EQ(Name->Text(), QStringLiteral("Nut"));
    EXPECT_EQ(Find<TDBText>("tName")->DataLink()->Field()->DisplayText(), QStringLiteral("Nut"));

    // The picture of the form with every control bound to a record, for the eye.
    auto* Images = new TImageList(&Root);
    // The glyph list's 'SEEK' image at scale 1.0 becomes the only image of the edit's right
    // button, which ImageIndex 0 in the description selects.
    TBitmap* Seek = GlobalGlyphs.BmpFromIndex(GlobalGlyphs.ButtonIndex(QStringLiteral("SEEK")), 1.0, nullptr);
    ASSERT_NE(Seek, nullptr);
    // The list takes the glyph's own size, so the one image fits it.
    Images->SetSize(Seek->Width(), Seek->Height());
    Images->AddMasked(Seek, Seek->TransparentColor());
    Web->SetImages(Images);
    // The form goes back to the first record for the shot, and cbActive takes the focus.
    QTest::mouseClick(Find<TvDBMoveButton>("btPrior")->Widget(), Qt::LeftButton);
    Find<TvDBCheckBox>("cbActive")->SetFocus();
    SaveShot(Root.Widget()->grab().toImage(), QStringLiteral("dbcontrols_form"));
}
