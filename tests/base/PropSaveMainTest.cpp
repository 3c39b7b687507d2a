/*
 * Tests the form property saver end to end. Each test builds Form1 from form text through Open.
 * That text holds a store, PropSaveFile1, which writes settings.ini in the fixture's temporary
 * directory, and a driver, PropSaveMain1, set up by the given driver lines. The test changes
 * controls through simulated mouse and keyboard input or direct calls, then frees or rebuilds the
 * form, since freeing is what saves. A fresh form, the raw file text or a separate TPropSaveFile
 * on the same file then shows what was stored. SetUp fixes a 1920x1080 desktop so the limits on
 * stored bounds give fixed numbers.
 */
#include "base/PropSaveMain.h"

#include "platform/vcl/Application.h"
#include "platform/vcl/CheckLst.h"
#include "platform/vcl/ComCtrls.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/FormLoader.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/Menus.h"
#include "platform/vcl/StdCtrls.h"

#include <QCheckBox>
#include <QFile>
#include <QListWidget>
#include <QRadioButton>
#include <QTabBar>
#include <QTemporaryDir>
#include <QTest>
#include <QWindow>
#include <climits>
#include <gtest/gtest.h>

namespace {

// The controls of the round trip; Panel1 and everything below it is saved through the one line "Panel1.*".
const char* const Controls = R"(
  object Panel1: TPanel
    Left = 0
    Top = 0
    Width = 400
    Height = 260
    object Edit1: TEdit
      Left = 8
      Top = 8
    end
    object edPassword: TEdit
      Left = 8
      Top = 34
      PasswordChar = '*'
    end
    object Memo1: TMemo
      Left = 160
      Top = 8
    end
    object CheckBox1: TCheckBox
      Left = 8
      Top = 60
      AllowGrayed = True
    end
    object RadioButton1: TRadioButton
      Left = 8
      Top = 84
      Checked = True
    end
    object RadioButton2: TRadioButton
      Left = 8
      Top = 108
    end
    object ComboBox1: TComboBox
      Left = 8
      Top = 132
      Style = csDropDownList
      Items.Strings = ('red' 'green' 'blue')
      ItemIndex = 0
    end
    object Panel2: TPanel
      Left = 160
      Top = 100
      Width = 230
      Height = 150
      object RadioGroup1: TRadioGroup
        Left = 0
        Top = 0
        Width = 120
        Height = 90
        Items.Strings = ('north' 'south' 'east')
      end
      object CheckListBox1: TCheckListBox
        Left = 120
        Top = 0
        Width = 100
        Height = 90
        Items.Strings = ('tables' 'fields')
      end
      object ListBox1: TListBox
        Left = 0
        Top = 90
        Width = 100
        Height = 60
        MultiSelect = True
        Items.Strings = ('a' 'b' 'c')
      end
    end
  end
  object ComboBox2: TComboBox
    Left = 8
    Top = 270
  end
  object TabControl1: TTabControl
    Left = 420
    Top = 0
    Width = 200
    Height = 60
    Tabs.Strings = ('one' 'two' 'three')
  end
  object PageControl1: TPageControl
    Left = 420
    Top = 70
    Width = 200
    Height = 100
    object TabSheet1: TTabSheet
      Caption = 'first'
    end
    object TabSheet2: TTabSheet
      Caption = 'second'
    end
  end
  object ColorBox1: TColorBox
    Left = 420
    Top = 180
  end
  object DateTimePicker1: TDateTimePicker
    Left = 420
    Top = 210
    ShowCheckbox = True
  end
  object lbCities_nostore: TListBox
    Left = 420
    Top = 240
    Items.Strings = ('Prague' 'Brno' 'Ostrava')
  end
  object PopupMenu1: TPopupMenu
    object mnWrap: TMenuItem
      Caption = 'Wrap'
    end
  end
)";

// A body with only Edit1, for tests that need a single saved control and none of the others in
// Controls.
const QString EditOnly = QStringLiteral("object Edit1: TEdit\n  end");

// Component lines for the driver's StdCtrl list, already quoted for the form text. 'Panel1.*'
// covers Edit1, edPassword, Memo1 and the rest of the panel's tree, while controls outside Panel1
// and the menu item are named one by one.
const char* const StdLines = "'Panel1.*' 'ComboBox2' 'TabControl1' 'PageControl1' 'ColorBox1' 'DateTimePicker1' "
                             "'lbCities_nostore' 'mnWrap'";

// Each test gets its own temporary directory, so settings.ini is absent at the start unless the
// test writes it first.
class PropSaveMainTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // FileName points into Dir, so a directory that could not be made would leave every store
        // without a file; the ASSERT stops the test there.
        ASSERT_TRUE(Dir.isValid());
        // With a fixed desktop the bound limits are exact numbers. For example, a form 500 wide
        // stored at Left 3000 is moved to Left 1420, Right 1920.
        Screen->SetDesktopRect(Rect(0, 0, 1920, 1080));
    }
    // Clears the fixed desktop again, so it does not carry over past this test.
    void TearDown() override { Screen->SetDesktopRect(std::nullopt); }

    // The one file that the form's store and any TPropSaveFile a test makes for itself both read
    // and write.
    QString FileName() const { return Dir.filePath(QStringLiteral("settings.ini")); }

    // A form built from its description as the program builds one: the store loads, the driver hooks the form,
    // and OnCreate reads.
    TForm* Open(const QString& FormProps = QString(), const QString& DriverProps = QString(),
                const QString& Body = QString::fromLatin1(Controls), const QString& StoreProps = QString(),
                const TFormBindings& Bindings = TFormBindings())
    {
        auto* F = new TForm;
        // The arguments fill %1 to %5 in order. %1 takes form properties such as OnCreate or
        // BorderStyle, %2 the file, %3 the driver lines, %4 the controls and %5 store properties.
        // An empty Body gives a form with no controls, so only its bounds are handled.
        const QString Text = QStringLiteral(R"(object Form1: TForm
  Left = 100
  Top = 80
  Width = 640
  Height = 480
  %1
  object PropSaveFile1: TPropSaveFile
    FileName = '%2'
    %5
  end
  object PropSaveMain1: TPropSaveMain
    PropSaveFile = PropSaveFile1
    %3
  end
  %4
end)")
                                 .arg(FormProps, FileName(), DriverProps, Body, StoreProps);
        // Bindings ties handler names in the text, such as FormCreate, and field names, such as
        // Edit1, to test objects. TheFormsOwnHandlersStillRun shows the field is already set when
        // the creation handler runs.
        ReadFormText(F, Text, QStringLiteral("Form1"), Bindings);
        return F;
    }

    // Reads the file as it is on disk, not the store in memory, and returns an empty string when
    // the file does not exist yet.
    QString FileText() const
    {
        QFile F(FileName());
        return F.open(QIODevice::ReadOnly) ? QString::fromUtf8(F.readAll()) : QString();
    }

    // Looks the name up among the form's components and casts it. A missing or wrongly typed
    // component records a non-fatal failure that names it, and null is returned.
    template <class T>
    static T* Find(TForm* F, const char* Name)
    {
        auto* C = qobject_cast<T*>(F->FindComponent(QString::fromLatin1(Name)));
        EXPECT_NE(C, nullptr) << Name;
        return C;
    }

    static TPropSaveMain* Driver(TForm* F) { return Find<TPropSaveMain>(F, "PropSaveMain1"); }

    // Removed together with settings.ini when the fixture is destroyed.
    QTemporaryDir Dir;
};

// A left click at a point in W's own coordinates; Mods adds keys such as Control for a multiple
// selection.
void Click(QWidget* W, QPoint At, Qt::KeyboardModifiers Mods = {})
{
    QTest::mouseClick(W, Qt::LeftButton, Mods, At);
}

} // namespace

// Round trip for every kind of control in Controls: each is changed, freeing the form saves, and a
// new form built from the same text must read back each change.
TEST_F(PropSaveMainTest, FormAndControlsComeBackAfterASaveAndANewLoad)
{
    TForm* F = Open(QString(), QStringLiteral("StdCtrl.Components.Strings = (%1)").arg(QLatin1String(StdLines)));
    F->Show();
    F->SetBounds(150, 120, 700, 500);
    QTest::keyClicks(Find<TEdit>(F, "Edit1")->Widget(), QStringLiteral("Prague"));
    QTest::keyClicks(Find<TEdit>(F, "edPassword")->Widget(), QStringLiteral("s3cret"));
    auto* Memo = Find<TMemo>(F, "Memo1");
    QTest::keyClicks(Memo->Widget(), QStringLiteral("first"));
    QTest::keyClick(Memo->Widget(), Qt::Key_Return);
    QTest::keyClicks(Memo->Widget(), QStringLiteral("second"));
    auto* Check = Find<TCheckBox>(F, "CheckBox1");
    // A click near the left edge hits the indicator. With AllowGrayed, one click takes the box
    // from unchecked to grayed, and the ASSERT confirms this before the reload relies on it.
    Click(Check->Widget(), QPoint(6, Check->Height() / 2));
    ASSERT_EQ(Check->State(), cbGrayed);
    // Checking RadioButton2 clears RadioButton1, and the reload checks both.
    Click(Find<TRadioButton>(F, "RadioButton2")->Widget(), QPoint(6, 8));
    // Down on a drop-down list moves ItemIndex from 0 (red) to 1 (green).
    QTest::keyClick(Find<TComboBox>(F, "ComboBox1")->Widget(), Qt::Key_Down);
    QTest::keyClicks(Find<TComboBox>(F, "ComboBox2")->Widget(), QStringLiteral("typed"));
    // The radio group's buttons are found as widget children; clicking the third one makes
    // ItemIndex 2.
    auto Radios = Find<TRadioGroup>(F, "RadioGroup1")->Widget()->findChildren<QRadioButton*>();
    Click(Radios.at(2), QPoint(6, Radios.at(2)->height() / 2));
    auto* Checks = static_cast<QListWidget*>(Find<TCheckListBox>(F, "CheckListBox1")->Widget());
    // Row 1 and then Space checks 'fields' only, leaving 'tables' unchecked.
    Checks->setCurrentRow(1);
    QTest::keyClick(Checks, Qt::Key_Space);
    ASSERT_TRUE(Find<TCheckListBox>(F, "CheckListBox1")->Checked(1));
    auto* List = static_cast<QListWidget*>(Find<TListBox>(F, "ListBox1")->Widget());
    // A plain click on 'a' and then a Control-click on 'c' leaves items 0 and 2 selected and item
    // 1 not.
    Click(List->viewport(), List->visualItemRect(List->item(0)).center());
    Click(List->viewport(), List->visualItemRect(List->item(2)).center(), Qt::ControlModifier);
    // Tabs are clicked on the QTabBar inside each control: the third tab of TabControl1 and the
    // second page of PageControl1.
    auto* Tabs = Find<TTabControl>(F, "TabControl1")->Widget()->findChild<QTabBar*>();
    Click(Tabs, Tabs->tabRect(2).center());
    auto* Pages = Find<TPageControl>(F, "PageControl1")->Widget()->findChild<QTabBar*>();
    Click(Pages, Pages->tabRect(1).center());
    // Focus comes first so the key reaches the colour box; the reload expects Down to have
    // selected clMaroon.
    Find<TColorBox>(F, "ColorBox1")->SetFocus();
    QTest::keyClick(Find<TColorBox>(F, "ColorBox1")->Widget(), Qt::Key_Down);
    auto* Picker = Find<TDateTimePicker>(F, "DateTimePicker1");
    // The fraction 0.75 sets the time to 18:00, late enough that rounding the value to a whole day
    // would give the 15th.
    Picker->SetDateTime(EncodeDate(2026, 3, 14) + 0.75);
    auto* PickerCheck = Picker->Widget()->findChild<QCheckBox*>();
    // The click toggles the picker's own check box; after the reload Checked must be false.
    Click(PickerCheck, QPoint(4, PickerCheck->height() / 2));
    auto* Cities = static_cast<QListWidget*>(Find<TListBox>(F, "lbCities_nostore")->Widget());
    // Selects Brno; for a _nostore list only this index is saved.
    Click(Cities->viewport(), Cities->visualItemRect(Cities->item(1)).center());
    // Set directly, not clicked. mnWrap is listed by its own name even though it sits under
    // PopupMenu1.
    Find<TMenuItem>(F, "mnWrap")->SetChecked(true);
    // Freeing the form is what writes settings.ini here.
    F->Free();

    const QString Ini = FileText();
    // The text typed into edPassword, which has a PasswordChar, must not appear anywhere in the
    // file; on failure the whole file is printed.
    EXPECT_FALSE(Ini.contains(QLatin1String("s3cret"))) << Ini.toStdString();
    // Section names join the form and the control with a dot, even for controls reached through
    // 'Panel1.*': Edit1 sits inside Panel1, yet its section is Form1.Edit1.
    EXPECT_TRUE(Ini.contains(QLatin1String("[Form1.Edit1]")));
    // The form's bounds go to a section of their own, the form name followed by _XY.
    EXPECT_TRUE(Ini.contains(QLatin1String("[Form1_XY]")));

    // The same driver lines again, so the same sections are read into the new form.
    F = Open(QString(), QStringLiteral("StdCtrl.Components.Strings = (%1)").arg(QLatin1String(StdLines)));
    EXPECT_EQ(F->BoundsRect(), Bounds(150, 120, 700, 500));
    EXPECT_EQ(Find<TEdit>(F, "Edit1")->Text(), QStringLiteral("Prague"));
    // The password field comes back empty even though something was typed into it.
    EXPECT_EQ(Find<TEdit>(F, "edPassword")->Text(), QString());
    EXPECT_EQ(Find<TMemo>(F, "Memo1")->Lines()->ToStringList(), QStringList({"first", "second"}));
    EXPECT_EQ(Find<TCheckBox>(F, "CheckBox1")->State(), cbGrayed);
    EXPECT_FALSE(Find<TRadioButton>(F, "RadioButton1")->Checked());
    EXPECT_TRUE(Find<TRadioButton>(F, "RadioButton2")->Checked());
    // Index 1 is 'green', from the Down key in the first session.
    EXPECT_EQ(Find<TComboBox>(F, "ComboBox1")->ItemIndex(), 1);
    EXPECT_EQ(Find<TComboBox>(F, "ComboBox2")->Text(), QStringLiteral("typed"));
    EXPECT_EQ(Find<TRadioGroup>(F, "RadioGroup1")->ItemIndex(), 2);
    EXPECT_FALSE(Find<TCheckListBox>(F, "CheckListBox1")->Checked(0));
    EXPECT_TRUE(Find<TCheckListBox>(F, "CheckListBox1")->Checked(1));
    auto* L = Find<TListBox>(F, "ListBox1");
    EXPECT_TRUE(L->Selected(0));
    EXPECT_FALSE(L->Selected(1));
    EXPECT_TRUE(L->Selected(2));
    EXPECT_EQ(Find<TTabControl>(F, "TabControl1")->TabIndex(), 2);
    EXPECT_EQ(Find<TPageControl>(F, "PageControl1")->ActivePageIndex(), 1);
    EXPECT_EQ(Find<TColorBox>(F, "ColorBox1")->Selected(), clMaroon);
    // The day alone: an evening does not move to the next day.
    EXPECT_EQ(Find<TDateTimePicker>(F, "DateTimePicker1")->Date(), EncodeDate(2026, 3, 14));
    EXPECT_FALSE(Find<TDateTimePicker>(F, "DateTimePicker1")->Checked());
    EXPECT_EQ(Find<TListBox>(F, "lbCities_nostore")->ItemIndex(), 1);
    EXPECT_TRUE(Find<TMenuItem>(F, "mnWrap")->Checked());
    F->Free();
}

// A file written by hand holds a password value. The driver must not load it into the field, and
// the save on Free must drop it from the file.
TEST_F(PropSaveMainTest, PasswordsFromAnOlderFileAreNeitherShownNorKept)
{
    QFile Old(FileName());
    ASSERT_TRUE(Old.open(QIODevice::WriteOnly));
    Old.write("[Form1.edPassword]\r\nText=hunter2\r\n");
    Old.close();
    TForm* F = Open(QString(), QStringLiteral("StdCtrl.Components.Strings = ('edPassword')"));
    EXPECT_EQ(Find<TEdit>(F, "edPassword")->Text(), QString());
    F->Free();
    // FileText reads the file that the save on Free rewrote.
    EXPECT_FALSE(FileText().contains(QLatin1String("hunter2")));
}

// A list box whose name holds the block suffix keeps its items from the form, only the selection is stored.
TEST_F(PropSaveMainTest, BlockSuffixStoresOnlyTheSelection)
{
    // Both lists are saved, so the _nostore list can be compared with an ordinary one.
    TForm* F = Open(QString(), QStringLiteral("StdCtrl.Components.Strings = ('lbCities_nostore' 'ListBox1')"));
    Find<TListBox>(F, "lbCities_nostore")->SetItemIndex(2);
    F->Free();
    // A separate store reads what the freed form wrote.
    TPropSaveFile Store;
    Store.LoadFile(FileName());
    EXPECT_FALSE(Store.ValueExists(QStringLiteral("Form1.lbCities_nostore"), QStringLiteral("ItemsCount")));
    EXPECT_EQ(Store.ReadInteger(QStringLiteral("Form1.lbCities_nostore"), QStringLiteral("ItemIndex"), -1), 2);
    // ListBox1 stores its 3 items and a Selected value for each item; Selected2 belongs to 'c',
    // index 2, and is present even though nothing was selected.
    EXPECT_EQ(Store.ReadInteger(QStringLiteral("Form1.ListBox1"), QStringLiteral("ItemsCount"), -1), 3);
    EXPECT_TRUE(Store.ValueExists(QStringLiteral("Form1.ListBox1"), QStringLiteral("Selected2")));
}

// Three sessions. The first stores the normal bounds 200,150 at 500x400, the second only
// maximises, and the third must still get the normal bounds with the maximised state.
TEST_F(PropSaveMainTest, MaximisedFormSavedTwiceKeepsTheNormalBounds)
{
    TForm* F = Open(QString(), QString(), QString());
    F->Show();
    F->SetBounds(200, 150, 500, 400);
    F->Free();
    F = Open(QString(), QString(), QString());
    F->Show();
    // processEvents lets the maximise take effect, and the ASSERT proves the bounds really moved
    // away from the normal ones.
    F->SetWindowState(wsMaximized);
    QCoreApplication::processEvents();
    ASSERT_NE(F->BoundsRect(), Bounds(200, 150, 500, 400));
    F->Free();
    F = Open(QString(), QString(), QString());
    // Before Show the form has the normal bounds and wsNormal; the maximised state is applied only
    // when the form is shown.
    EXPECT_EQ(F->BoundsRect(), Bounds(200, 150, 500, 400));
    EXPECT_EQ(F->WindowState(), wsNormal);
    F->Show();
    EXPECT_EQ(F->WindowState(), wsMaximized);
    F->Free();
    TPropSaveFile Store;
    Store.LoadFile(FileName());
    // Edges are stored rather than width: Right is 200 + 500 = 700, even though the last session
    // saved while maximised.
    EXPECT_EQ(Store.ReadInteger(QStringLiteral("Form1_XY"), QStringLiteral("Left"), 0), 200);
    EXPECT_EQ(Store.ReadInteger(QStringLiteral("Form1_XY"), QStringLiteral("Right"), 0), 700);
    EXPECT_EQ(Store.ReadInteger(QStringLiteral("Form1_XY"), QStringLiteral("WinMinMax"), 0), 2);
}

TEST_F(PropSaveMainTest, StoredBoundsAreLimitedToTheDesktop)
{
    // Border holds extra form properties, and Stored and Expected are edges (Left, Top, Right,
    // Bottom) on the 1920x1080 desktop. For "too narrow", the width of 50 grows to the least width
    // of 120, giving 100..220. For the dialog, the size is Open's designed 640x480 at the stored
    // position: 10+640 = 650 and 20+480 = 500. For damaged edges, the form keeps its own Left 100
    // and Width 640, giving 740, or its own Top 80 and Height 480, giving 560.
    struct Case {
        const char* What;
        QString Border;
        TRect Stored, Expected;
    } Cases[] = {
        {"beyond the right edge", QString(), Rect(3000, 100, 3500, 400), Rect(1420, 100, 1920, 400)},
        {"too narrow", QString(), Rect(100, 100, 150, 400), Rect(100, 100, 220, 400)},
        // Hanging off the left or top edge is cut there, down to the least size at most.
        {"off the left and top edges", QString(), Rect(-50, -20, 200, 300), Rect(0, 0, 200, 300)},
        {"left of the desktop", QString(), Rect(-3000, 100, -2200, 400), Rect(0, 100, 120, 400)},
        {"beyond both right and left", QString(), Rect(-100, 100, 2100, 400), Rect(0, 100, 1920, 400)},
        {"dialog keeps its designed size", QStringLiteral("BorderStyle = bsDialog"), Rect(10, 20, 510, 420),
         Rect(10, 20, 650, 500)},
        // Edges beyond any screen are damaged: the form keeps its own there.
        {"edges beyond any screen", QString(), Rect(INT_MIN, 100, INT_MAX, 400), Rect(100, 100, 740, 400)},
        {"a bottom beyond any screen", QString(), Rect(100, -40000, 600, 2000000000), Rect(100, 80, 600, 560)},
    };
    for (const Case& C : Cases) {
        // Each case starts without a file, so no earlier case's edges remain.
        QFile::remove(FileName());
        {
            // Written and saved through a store of its own before Open, so the form's store loads
            // exactly these edges.
            TPropSaveFile Store;
            Store.LoadFile(FileName());
            const QString S = QStringLiteral("Form1_XY");
            Store.WriteInteger(S, QStringLiteral("Left"), C.Stored.Left);
            Store.WriteInteger(S, QStringLiteral("Right"), C.Stored.Right);
            Store.WriteInteger(S, QStringLiteral("Top"), C.Stored.Top);
            Store.WriteInteger(S, QStringLiteral("Bottom"), C.Stored.Bottom);
            // If the save failed, the form would read no edges and keep its defaults.
            ASSERT_TRUE(Store.SaveFile());
        }
        // No controls and no driver lines, so only the form's bounds come from the file.
        TForm* F = Open(C.Border, QString(), QString());
        EXPECT_EQ(F->BoundsRect(), C.Expected) << C.What;
        F->Show();
        // Shown, a window the user sizes fits the desktop with its frame.
        TRect Shown = C.Expected;
        // Only sizable forms are checked against the frame; the bsDialog case must keep its width
        // when shown.
        if (C.Border.isEmpty()) {
            const QMargins Frame = F->Widget()->windowHandle()->frameMargins();
            // A shown window is at most the desktop width less its frame. With frame margins of 8
            // on each side, the case at 0..1920 would become 0..1904, and narrower forms are
            // unchanged.
            Shown.Right = std::min(Shown.Right, Shown.Left + 1920 - Frame.left() - Frame.right());
        }
        EXPECT_EQ(F->BoundsRect(), Shown) << C.What;
        F->Free();
    }
}

// With pseNone nothing is read or saved on its own, so the lines are resolved only when ProcComps
// runs here.
TEST_F(PropSaveMainTest, ComponentLinesResolveOrFailByName)
{
    TForm* F = Open(QString(), QStringLiteral("PropSaveEvents = pseNone"));
    TStdCtrlPropSave* Std = Driver(F)->StdCtrl();
    // Sets the lines, runs a save and returns the assertion message, or an empty string when
    // nothing was thrown.
    auto Message = [&](const QStringList& Lines) -> QString {
        Std->SetComponentsList(Lines);
        try {
            Std->ProcComps(psaSave);
        } catch (const EAssertionFailed& E) {
            return E.Message();
        }
        return QString();
    };
    EXPECT_TRUE(Message({QStringLiteral("Missing1")})
                    .startsWith(QLatin1String("CustomPropSave: component \"Missing1\" not found. (PropSaveMain.cpp")));
    // A sweep whose root does not exist fails silently, unlike a missing plain name.
    EXPECT_EQ(Message({QStringLiteral("Missing1.*")}), QString());
    // A button has no saver, so naming it alone fails.
    auto* Button = new TButton(F);
    Button->SetName(QStringLiteral("Button1"));
    EXPECT_TRUE(Message({QStringLiteral("Button1")})
                    .startsWith(QLatin1String("CustomPropSave: cannot save component \"Button1\".")));
    // A sweep passes over classes it does not know, and may start at the form itself.
    Button->SetParent(Find<TPanel>(F, "Panel1"));
    // A sweep from the form reaches controls two panels deep, such as RadioGroup1 inside Panel2,
    // and passes over Button1.
    EXPECT_EQ(Message({QStringLiteral("Form1.*")}), QString());
    // The section still joins only the form and the control, not the panels in between.
    EXPECT_TRUE(Driver(F)->PropSaveFile()->SectionExists(QStringLiteral("Form1.RadioGroup1")));
    // Each part of a dotted name is looked up among the components of the part before it.
    auto* Frame = new TPanel(F);
    Frame->SetName(QStringLiteral("Frame1"));
    auto* Inner = new TPanel(Frame);
    Inner->SetName(QStringLiteral("Inner"));
    auto* Deep = new TEdit(Inner);
    Deep->SetName(QStringLiteral("Edit9"));
    Deep->SetText(QStringLiteral("deep"));
    // Frame1 is built with the form, Inner with Frame1 and Edit9 with Inner, so each dotted part
    // is found under the part before it.
    EXPECT_EQ(Message({QStringLiteral("Frame1.Inner.Edit9")}), QString());
    // The key for a dotted line keeps every part after the form name.
    EXPECT_EQ(Std->GetKey(Deep), QStringLiteral("Form1.Frame1.Inner.Edit9"));
    EXPECT_EQ(Driver(F)->PropSaveFile()->ReadString(QStringLiteral("Form1.Frame1.Inner.Edit9"), QStringLiteral("Text"),
                                                    QString()),
              QStringLiteral("deep"));
    F->Free();
}

// Once a component is disabled, the next save removes its stored values instead of leaving the
// last ones in place.
TEST_F(PropSaveMainTest, DisabledComponentsLoseTheirSection)
{
    TForm* F = Open(QString(), QStringLiteral("StdCtrl.Components.Strings = ('Edit1')"));
    Find<TEdit>(F, "Edit1")->SetText(QStringLiteral("kept"));
    // The section must exist before the component is disabled, or the later check would prove
    // nothing.
    Driver(F)->SaveProperties();
    TPropSaveFile* Store = Driver(F)->PropSaveFile();
    ASSERT_TRUE(Store->SectionExists(QStringLiteral("Form1.Edit1")));
    Driver(F)->StdCtrl()->AddDisabledComponent(Find<TEdit>(F, "Edit1"));
    Driver(F)->SaveProperties();
    EXPECT_FALSE(Store->ValueExists(QStringLiteral("Form1.Edit1"), QStringLiteral("Text")));
    F->Free();
}

// DisableAll on the store stops only the automatic read on creation and the save on Free; explicit
// ReadProperties and SaveProperties still work.
TEST_F(PropSaveMainTest, DisableAllStopsTheAutomaticReadAndSaveOnly)
{
    TForm* F = Open(QString(), QStringLiteral("StdCtrl.Components.Strings = ('Edit1')"));
    Find<TEdit>(F, "Edit1")->SetText(QStringLiteral("stored"));
    F->Free();
    const QString Before = FileText();
    ASSERT_TRUE(Before.contains(QLatin1String("stored")));

    // EditOnly keeps the second form to Edit1, and DisableAll goes in the store's properties.
    F = Open(QString(), QStringLiteral("StdCtrl.Components.Strings = ('Edit1')"), EditOnly,
             QStringLiteral("DisableAll = True"));
    TPropSaveFile* Store = Driver(F)->PropSaveFile();
    auto* Edit = Find<TEdit>(F, "Edit1");
    EXPECT_EQ(Edit->Text(), QString());
    // The automatic handling is off, so the form counts as not saved.
    EXPECT_FALSE(Driver(F)->FormIsSaved());
    Driver(F)->ReadProperties();
    EXPECT_EQ(Edit->Text(), QStringLiteral("stored"));
    Edit->SetText(QStringLiteral("changed"));
    // The comparison after Free shows the file unchanged, so this save stays in the store's
    // memory.
    Driver(F)->SaveProperties();
    EXPECT_EQ(Store->ReadString(QStringLiteral("Form1.Edit1"), QStringLiteral("Text"), QString()),
              QStringLiteral("changed"));
    F->Free();
    EXPECT_EQ(FileText(), Before);
}

// With pseFormShowHide the driver reads on every Show and saves on Hide, and calls the program's
// handlers with the form's key, Form1.
TEST_F(PropSaveMainTest, ShowHideModeReadsOnEveryShowAndCallsTheFormsHandlers)
{
    TForm* F = Open(QString(), QStringLiteral("PropSaveEvents = pseFormShowHide\n"
                                              "StdCtrl.Components.Strings = ('Edit1')"));
    QStringList Log;
    TPropSaveMain* D = Driver(F);
    D->OnReadProperties = [&](TPropSaveFile*, const QString& Key) { Log << QStringLiteral("read ") + Key; };
    // Besides logging, the save handler writes an extra value of its own under the form's key.
    D->OnSaveProperties = [&](TPropSaveFile* PS, const QString& Key) {
        PS->WriteString(Key, QStringLiteral("LastProject"), QStringLiteral("p.prj"));
        Log << QStringLiteral("save ") + Key;
    };
    auto* Edit = Find<TEdit>(F, "Edit1");
    F->Show();
    QTest::keyClicks(Edit->Widget(), QStringLiteral("one"));
    // Hiding saves "one"; the text is then cleared, so the second Show must bring it back from the
    // store.
    F->Hide();
    Edit->SetText(QString());
    F->Show();
    EXPECT_EQ(Edit->Text(), QStringLiteral("one"));
    // One read for each Show and one save for the Hide, in that order.
    EXPECT_EQ(Log, QStringList({QStringLiteral("read Form1"), QStringLiteral("save Form1"),
                                QStringLiteral("read Form1")}));
    EXPECT_EQ(D->PropSaveFile()->ReadString(QStringLiteral("Form1"), QStringLiteral("LastProject"), QString()),
              QStringLiteral("p.prj"));
    F->Free();
}

TEST_F(PropSaveMainTest, DriverForgetsAFreedStore)
{
    // An empty body: no controls, only the store and the driver.
    TForm* F = Open(QString(), QString(), QString());
    delete Find<TPropSaveFile>(F, "PropSaveFile1");
    // The driver's reference is cleared when its store is deleted.
    EXPECT_EQ(Driver(F)->PropSaveFile(), nullptr);
    EXPECT_FALSE(Driver(F)->FormIsSaved());
    F->Free();
}

namespace {

// Bound to the form's OnCreate and OnDestroy. Edit is filled through the field binding for Edit1
// before FormCreate runs.
struct TFormHandlers {
    QStringList Log;
    TEdit* Edit = nullptr;
    // Logs Edit1's text, so an empty text means nothing had been read into it yet.
    void FormCreate(TObject*) { Log << QStringLiteral("create ") + Edit->Text(); }
    void FormDestroy(TObject*) { Log << QStringLiteral("destroy"); }
};

} // namespace

// The form's own handlers still run: OnCreate after the read, OnDestroy before the save, and on their own once
// the driver is gone.
TEST_F(PropSaveMainTest, TheFormsOwnHandlersStillRun)
{
    // Builds Form1 with both handlers bound by name and Edit1 bound to H.Edit.
    auto Build = [&](TFormHandlers& H) {
        TFormBindings B;
        B.Handler(QStringLiteral("FormCreate"), &H, &TFormHandlers::FormCreate);
        B.Handler(QStringLiteral("FormDestroy"), &H, &TFormHandlers::FormDestroy);
        B.Field(QStringLiteral("Edit1"), H.Edit);
        return Open(QStringLiteral("OnCreate = FormCreate\nOnDestroy = FormDestroy"),
                    QStringLiteral("StdCtrl.Components.Strings = ('Edit1')"), EditOnly, QString(), B);
    };
    TFormHandlers First;
    // Nothing is stored yet, so creation logs an empty text; Free then saves "kept".
    TForm* F = Build(First);
    First.Edit->SetText(QStringLiteral("kept"));
    F->Free();
    TFormHandlers Second;
    F = Build(Second);
    // The driver is deleted before Free, yet the form's OnDestroy must still run.
    delete Driver(F);
    F->Free();
    EXPECT_EQ(First.Log, QStringList({QStringLiteral("create "), QStringLiteral("destroy")}));
    // The second creation logs "kept", so the read ran before the form's OnCreate.
    EXPECT_EQ(Second.Log, QStringList({QStringLiteral("create kept"), QStringLiteral("destroy")}));
}

// FormKey replaces the form name in keys, and OnGetKeyString replaces the whole key.
TEST_F(PropSaveMainTest, KeysMayComeFromTheProgram)
{
    TForm* F = Open(QString(), QStringLiteral("FormKey = 'Main'\nPropSaveEvents = pseNone"), QString());
    TStdCtrlPropSave* Std = Driver(F)->StdCtrl();
    auto* Edit = new TEdit(F);
    Edit->SetName(QStringLiteral("Edit1"));
    EXPECT_EQ(Std->GetKey(Edit), QStringLiteral("Main.Edit1"));
    // Nothing has been saved for this component yet.
    EXPECT_FALSE(Std->PropsIsStored(Edit));
    Std->OnGetKeyString = [](TComponent* C, QString& Key) { Key = QStringLiteral("Own.") + C->Name(); };
    // ProcComp saves one component outside any lines, and the key from the handler, Own.Edit1,
    // names its section.
    Std->ProcComp(psaSave, Edit, false);
    EXPECT_TRUE(Driver(F)->PropSaveFile()->SectionExists(QStringLiteral("Own.Edit1")));
    EXPECT_TRUE(Std->PropsIsStored(Edit));
    TCustomPropSave Abstract;
    // The base class gives no CanSave of its own, so calling it throws EAbstractError.
    EXPECT_THROW(Abstract.CanSave(Edit), EAbstractError);
    F->Free();
}
