/*
 * Checks that, after InitializeLibraryControls, ReadFormText builds the library's controls from
 * form description text. It sets their properties, fills the pointers bound by name through
 * TFormBindings, and connects event names to member handlers. Each test binds names first, reads
 * the text, and then inspects the created objects. InitializeLibraryControls is called again by
 * tests and by the helper forms although the global environment calls it too, so repeated calls
 * must be harmless.
 */
#include "controls/ControlsInit.h"
#include "controls/vImprovedComps.h"
#include "platform/vcl/FormLoader.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/Menus.h"
#include "base/VelmoCompGlobalCfg.h"

#include <gtest/gtest.h>

TEST(ControlsInit, StringsHolderLinesComeFromTheFormDescription)
{
    InitializeLibraryControls();
    TDataModule Module;
    TvStringsHolder* Names = nullptr;
    TvStringsHolder* Empty = nullptr;
    TFormBindings Bindings;
    Bindings.Field(QStringLiteral("ModTList"), Names);
    Bindings.Field(QStringLiteral("tmpList"), Empty);
    ReadFormText(&Module, QStringLiteral("object EdData: TDataModule\n"
                                         "  object ModTList: TvStringsHolder\n"
                                         "    Strings.Strings = (\n"
                                         "      'Orders'\n"
                                         "      'Items'\n"
                                         "      'Orders')\n"
                                         "  end\n"
                                         "  object tmpList: TvStringsHolder\n"
                                         "  end\n"
                                         "end\n"),
                 QStringLiteral("data.form"), Bindings);
    ASSERT_NE(Names, nullptr);
    ASSERT_NE(Empty, nullptr);
    // Both holders are owned by the module being read. Duplicate lines stay in their order, and a
    // holder with no Strings block is empty.
    EXPECT_EQ(Names->Owner(), &Module);
    EXPECT_EQ(Names->StringsList(), QStringList({"Orders", "Items", "Orders"}));
    EXPECT_EQ(Empty->Strings()->Count(), 0);
}

TEST(ControlsInit, SmallControlsComeFromTheFormDescription)
{
    InitializeLibraryControls();
    TForm Form;
    TvEditNum* Edit = nullptr;
    TvButton* Button = nullptr;
    TvCheckListBox* Checks = nullptr;
    TvImageListEx* Images = nullptr;
    TFormBindings Bindings;
    Bindings.Field(QStringLiteral("eMin"), Edit);
    Bindings.Field(QStringLiteral("btProj"), Button);
    Bindings.Field(QStringLiteral("clValues"), Checks);
    Bindings.Field(QStringLiteral("ImgDlgDis"), Images);
    // btProj names pmProject and ImgDlgDis before they appear in the text, so these references
    // must resolve to objects declared later.
    ReadFormText(&Form, QStringLiteral("object FilterCond: TForm\n"
                                       "  object eMin: TvEditNum\n"
                                       "    Style = enFloat\n"
                                       "    MinValue = 1\n"
                                       "    MaxValue = 2.5\n"
                                       "    StepValue = 0.5\n"
                                       "    StepOnly = True\n"
                                       "    Format = '0.0'\n"
                                       "  end\n"
                                       "  object btProj: TvButton\n"
                                       "    DropDownMenu = pmProject\n"
                                       "    ImagesDisabled = ImgDlgDis\n"
                                       "  end\n"
                                       "  object clValues: TvCheckListBox\n"
                                       "    CheckboxUpdateMode = chmItemClick\n"
                                       "  end\n"
                                       "  object ImgDlgDis: TvImageListEx\n"
                                       "    MinScaleToResize = 2\n"
                                       "  end\n"
                                       "  object pmProject: TPopupMenu\n"
                                       "  end\n"
                                       "end\n"),
                 QStringLiteral("filtercond.form"), Bindings);
    EXPECT_EQ(Edit->Style(), enFloat);
    EXPECT_EQ(Edit->MaxValue(), 2.5);
    EXPECT_TRUE(Edit->StepOnly());
    // Text comes out as "1.0", the MinValue of 1 formatted by '0.0', even though Format is read
    // after MinValue.
    EXPECT_EQ(Edit->Text(), QStringLiteral("1.0"));
    EXPECT_EQ(Button->ImagesDisabled(), Images);
    EXPECT_EQ(Button->DropDownMenu()->Name(), QStringLiteral("pmProject"));
    EXPECT_EQ(Checks->CheckboxUpdateMode(), chmItemClick);
    EXPECT_EQ(Images->MinScaleToResize(), 2.0);
}

namespace {

class TFilterForm : public TForm {
public:
    TFilterForm()
    {
        InitializeLibraryControls();
        TFormBindings B;
        B.Field(QStringLiteral("cbFilter"), cbFilter);
        // Bindings are made before ReadFormText because the reader fills cbFilter and connects
        // OnUpdateTimer through the handler name given in the text.
        B.Handler(QStringLiteral("cbFilterUpdateTimer"), this, &TFilterForm::cbFilterUpdateTimer);
        ReadFormText(this, QStringLiteral("object FilterBar: TForm\n"
                                          "  object cbFilter: TvComboBoxEx\n"
                                          "    DropDownMaxWidth = 400\n"
                                          "    UpdateTimerDelay = 1000\n"
                                          "    ItemHeightEx = 18\n"
                                          "    Items.Strings = (\n"
                                          "      'a'\n"
                                          "      'b')\n"
                                          "    DisplayedItems.ListItems.Strings = (\n"
                                          "      '1'#9'one'\n"
                                          "      '2'#9'two')\n"
                                          "    DisplayedItems.AddItemAsFirstColumn = True\n"
                                          "    DisplayedItems.ColumnSeparator = '#9'\n"
                                          "    OnUpdateTimer = cbFilterUpdateTimer\n"
                                          "  end\n"
                                          "end\n"),
                     QStringLiteral("filterbar.form"), B);
    }
    // Counts the update events, so the test can see that the name in the text reached this method.
    void cbFilterUpdateTimer(TObject*) { ++Updates; }
    TvComboBoxEx* cbFilter = nullptr;
    int Updates = 0;
};

} // namespace

TEST(ControlsInit, ComboBoxColumnsAndItsUpdateComeFromTheFormDescription)
{
    TFilterForm F;
    EXPECT_EQ(F.cbFilter->DropDownMaxWidth(), 400);
    EXPECT_EQ(F.cbFilter->UpdateTimerDelay(), 1000);
    EXPECT_EQ(F.cbFilter->ItemHeight(), 18);
    EXPECT_EQ(F.cbFilter->DisplayedItems()->ItemText(1), QStringLiteral("b\t2\ttwo"));
    // With these arguments the handler runs once within the call, as the count right after shows.
    F.cbFilter->ResetTimer(false, true);
    EXPECT_EQ(F.Updates, 1);
}

namespace {

class TProjectForm : public TForm {
public:
    explicit TProjectForm(const QString& Text)
    {
        InitializeLibraryControls();
        TFormBindings B;
        B.Field(QStringLiteral("gbProject"), gbProject);
        B.Field(QStringLiteral("gbInner"), gbInner);
        B.Field(QStringLiteral("eProjectName"), eProjectName);
        B.Handler(QStringLiteral("gbProjectDropFiles"), this, &TProjectForm::gbProjectDropFiles);
        ReadFormText(this, Text, QStringLiteral("project.form"), B);
    }
    // Stores the drop point so the test can confirm the handler bound by name received X and Y.
    void gbProjectDropFiles(TObject*, int X, int Y) { Dropped = Point(X, Y); }
    TvGroupBox* gbProject = nullptr;
    TvGroupBox* gbInner = nullptr;
    TEdit* eProjectName = nullptr;
    TPoint Dropped;
};

// The AutoResizeChild entry for eProjectName makes the edit follow gbProject's width, and
// AutoResizeDelay 0 lets a resize take effect within SetWidth.
const char* const ProjectDescription = R"(object Main: TForm
  Width = 600
  Height = 400
  object pc: TPageControl
    Align = alClient
    object ts1: TTabSheet
      object gbProject: TvGroupBox
        Left = 10
        Top = 10
        Width = 400
        Height = 120
        Caption = 'Project'
        FrameType = ftSingleLine
        CaptionPosition = cpTop
        CaptionAlignment = taLeftJustify
        MinMaxBtnType = mmbRound
        GradientType = gtVertical
        BackgroundPictureType = bkpTile
        EnableDropFile = True
        AutoResizeChild.AutoResizeActive = True
        AutoResizeChild.AutoResizeDelay = 0
        AutoResizeChild.ChildCompsPos.Strings = (
          'eProjectName=C;1;1;0;0;0')
        OnDropFiles = gbProjectDropFiles
        object eProjectName: TEdit
          Left = 20
          Top = 30
        end
        object gbInner: TvGroupBox
          Top = 60
          AutoResizePos.ColumnIndexFrom = 1
          AutoResizePos.LastColumn = True
        end
      end
    end
  end
end
)";

} // namespace

TEST(ControlsInit, GroupBoxWithItsLayoutComesFromTheFormDescriptionAndTakesTheTabColour)
{
    // The group-box config is changed before the form is read and reset right after, so the colour
    // checks show values taken when the boxes were created.
    VelmoCompConfig.vGroupBoxCfg.UseSimpleTabColor = true;
    VelmoCompConfig.vGroupBoxCfg.DefaultBkColor = clCream;
    TProjectForm F(QString::fromLatin1(ProjectDescription));
    VelmoCompConfig.vGroupBoxCfg = TvGroupBoxCfg();
    ASSERT_NE(F.gbProject, nullptr);
    EXPECT_EQ(F.gbProject->FrameType(), ftSingleLine);
    EXPECT_EQ(F.gbProject->MinMaxBtnType(), mmbRound);
    EXPECT_EQ(F.gbProject->GradientType(), TGradientType::gtVertical);
    EXPECT_TRUE(F.gbProject->EnableDropFile());
    EXPECT_TRUE(F.gbProject->UseTabColor());
    EXPECT_EQ(F.gbProject->Color(), clCream);
    EXPECT_TRUE(F.gbInner->UseTabColor());
    EXPECT_TRUE(F.gbInner->AutoResizePos()->LastColumn());
    // Making the box 300 wide moves the edit from its described Left of 20 to 9 and sets its width
    // to 300 - 2 - 16 = 282.
    F.gbProject->SetWidth(300);
    EXPECT_EQ(F.eProjectName->BoundsRect().Left, 9);
    EXPECT_EQ(F.eProjectName->Width(), 300 - 2 - 16);
    // Calling through the box's OnDropFiles confirms the handler was bound by name and receives X
    // and Y.
    F.gbProject->OnDropFiles(F.gbProject, 3, 4);
    EXPECT_EQ(F.Dropped, Point(3, 4));
}

TEST(ControlsInit, MemoHighlightingComesFromTheFormDescription)
{
    InitializeLibraryControls();
    TForm Form;
    TvMemoEx* Memo = nullptr;
    TFormBindings Bindings;
    Bindings.Field(QStringLiteral("mSQL"), Memo);
    ReadFormText(&Form, QStringLiteral("object SqlForm: TForm\n"
                                       "  object mSQL: TvMemoEx\n"
                                       "    HighlightWords.Strings = (\n"
                                       "      'SELECT'#9'Navy'\n"
                                       "      'FROM')\n"
                                       "    HighlightWholeWords = True\n"
                                       "    HighlightFromStr = '/*'\n"
                                       "    HighlightToStr = '*/'\n"
                                       "    HighlightedBrushColor = clYellow\n"
                                       "    HighlightFromToEx.Strings = (\n"
                                       "      '--'#9'#EOL#'#9'Gray'#9'-')\n"
                                       "    PageBreaksCharNumber = '80;120'\n"
                                       "    OptionsEx = [moAllowWordWrap, moAllowSetFont]\n"
                                       "  end\n"
                                       "end\n"),
                 QStringLiteral("sql.form"), Bindings);
    // List properties keep each line as written, tab-separated parts included, and OptionsEx comes
    // back as the set of both listed flags.
    EXPECT_EQ(Memo->HighlightWordsList(), QStringList({"SELECT\tNavy", "FROM"}));
    EXPECT_TRUE(Memo->HighlightWholeWords());
    EXPECT_EQ(Memo->HighlightToStr(), QStringLiteral("*/"));
    EXPECT_EQ(Memo->HighlightedBrushColor(), clYellow);
    EXPECT_EQ(Memo->HighlightFromToExList(), QStringList({"--\t#EOL#\tGray\t-"}));
    EXPECT_EQ(Memo->PageBreaksCharNumber(), QStringLiteral("80;120"));
    EXPECT_EQ(Memo->OptionsEx(), moAllowWordWrap | moAllowSetFont);
}
