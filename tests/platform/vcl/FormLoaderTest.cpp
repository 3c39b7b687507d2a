/*
 * Reads form descriptions with ReadFormText into live controls and checks the result. The tests
 * cover the geometry of aligned and nested controls, quoted and continued strings, sets,
 * enumerations and named integers, collection blocks, tab order and page keys, handlers fired by
 * real clicks, and the errors a bad description raises, each naming the file and line. TMainForm
 * registers handler and field names in a TFormBindings before reading, so the description's
 * OnCreate runs inside the constructor and errors escape from it. A test grid, registered by class
 * name, shows a collection property getting one item per block. Nesting limits and teardown of a
 * deep form close the file.
 */
#include "platform/vcl/Application.h"
#include "platform/vcl/ComCtrls.h"
#include "platform/vcl/Dialogs.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/FormLoader.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/StdCtrls.h"

#include <QApplication>
#include <QPointer>
#include <QTest>
#include <memory>
#include <vector>
#include <gtest/gtest.h>

namespace {

// The quoted pieces and #39 codes join into the caption the first test expects, Main 'form'.
// pTop's trailing + continues its caption onto the next line.
const char* const MainDescription = R"(object MainForm: TForm
  Caption = 'Main '#39'form'#39
  ClientWidth = 400
  ClientHeight = 300
  OnCreate = FormCreate
  object pTop: TPanel
    Align = alTop
    Height = 40
    Caption = 'Top ' +
      'band'
    Font.Style = [fsBold, fsItalic]
  end
  object pLeft: TPanel
    Align = alLeft
    Width = 100
    PopupMenu = pm
  end
  object pClient: TPanel
    Align = alClient
    object pc: TPageControl
      Align = alClient
      ActivePage = ts2
      object ts1: TTabSheet
        Caption = 'First'
        object btGo: TButton
          Left = 8
          Top = 8
          Caption = 'Go'
          OnClick = btGoClick
        end
      end
      object ts2: TTabSheet
        Caption = 'Second'
        object cbKind: TComboBox
          Style = csDropDownList
          Items.Strings = (
            'one'
            'two')
          ItemIndex = 1
        end
      end
    end
  end
  object pm: TPopupMenu
    object miOpen: TMenuItem
      Caption = '&Open'
      OnClick = btGoClick
    end
  end
end
)";

// Binds two handlers and two fields by name. The optional text lets error tests read other
// descriptions with the same bindings.
class TMainForm : public TForm {
public:
    explicit TMainForm(const QString& Text = QString::fromUtf8(MainDescription)) : TForm(nullptr)
    {
        TFormBindings B;
        B.Handler(QStringLiteral("FormCreate"), this, &TMainForm::FormCreate);
        B.Handler(QStringLiteral("btGoClick"), this, &TMainForm::btGoClick);
        B.Field(QStringLiteral("btGo"), btGo);
        B.Field(QStringLiteral("pc"), pc);
        // Reading happens in the constructor, so FormCreate has logged before it returns, and an
        // EFormError leaves the constructor.
        ReadFormText(this, Text, QStringLiteral("main.form"), B);
    }

    void FormCreate(TObject*) { Log << QStringLiteral("create"); }
    // Sender is the component whose event fired, so the one handler logs btGo or miOpen.
    void btGoClick(TObject* Sender) { Log << QStringLiteral("go:") + static_cast<TComponent*>(Sender)->Name(); }

    TButton* btGo = nullptr;
    TPageControl* pc = nullptr;
    QStringList Log;
};

TRect BoundsOf(TForm& F, const char* Name)
{
    auto* C = qobject_cast<TControl*>(F.FindComponent(QString::fromLatin1(Name)));
    // A name that is missing or not a control gives {-1,-1,-1,-1}, which no expected rectangle
    // equals, instead of dereferencing null.
    return C ? C->BoundsRect() : TRect {-1, -1, -1, -1};
}

} // namespace

TEST(FormLoader, BuildsNestedAlignedControlsWithTheLibrarysGeometry)
{
    TMainForm F;
    EXPECT_EQ(F.Caption(), QStringLiteral("Main 'form'"));
    EXPECT_EQ(F.Log, QStringList {QStringLiteral("create")});
    // Alignment takes room in order. pTop gets the top 40 of 400x300, pLeft the left 100 of the
    // remaining 40..300, and pClient the rest, 100..400 by 40..300.
    EXPECT_EQ(BoundsOf(F, "pTop"), Rect(0, 0, 400, 40));
    EXPECT_EQ(BoundsOf(F, "pLeft"), Rect(0, 40, 100, 300));
    EXPECT_EQ(BoundsOf(F, "pClient"), Rect(100, 40, 400, 300));
    // Inside the raised bevel of its panel; the sheets below the row of tabs.
    EXPECT_EQ(BoundsOf(F, "pc"), Rect(1, 1, 299, 259));
    EXPECT_EQ(BoundsOf(F, "ts1"), Rect(4, 24, 294, 254));
    // Only Left and Top are given, so 75 by 25 is the button's own size.
    EXPECT_EQ(BoundsOf(F, "btGo"), Rect(8, 8, 83, 33));
    EXPECT_EQ(F.pc->ActivePage()->Name(), QStringLiteral("ts2"));
    auto* Top = qobject_cast<TPanel*>(F.FindComponent(QStringLiteral("pTop")));
    EXPECT_EQ(Top->Caption(), QStringLiteral("Top band"));
    EXPECT_EQ(Top->Font()->Style(), fsBold | fsItalic);
    auto* Combo = qobject_cast<TComboBox*>(F.FindComponent(QStringLiteral("cbKind")));
    EXPECT_EQ(Combo->ItemsList(), QStringList({QStringLiteral("one"), QStringLiteral("two")}));
    // ItemIndex 1 comes after the items in the description and picks "two"; a list-only combo
    // shows its selected item as its text.
    EXPECT_EQ(Combo->Text(), QStringLiteral("two"));
    auto* Left = qobject_cast<TPanel*>(F.FindComponent(QStringLiteral("pLeft")));
    ASSERT_NE(Left->PopupMenu(), nullptr);
    EXPECT_EQ(Left->PopupMenu()->Items()->Items(0)->Caption(), QStringLiteral("&Open"));

    // Resizing the form lays the aligned panels out again.
    F.SetClientWidth(500);
    // Only the client panel widens: it now spans 100..500.
    EXPECT_EQ(BoundsOf(F, "pClient"), Rect(100, 40, 500, 300));
}

TEST(FormLoader, HandlersFireFromRealClicks)
{
    TMainForm F;
    // The description makes ts2 active, so page 0 is chosen to make btGo, which sits on ts1,
    // visible for the click.
    F.pc->SetActivePageIndex(0);
    F.Show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(F.Widget()));
    QTest::mouseClick(F.btGo->Widget(), Qt::LeftButton);
    EXPECT_EQ(F.Log.last(), QStringLiteral("go:btGo"));
    // The menu item's action is triggered directly rather than by opening the popup menu.
    qobject_cast<TMenuItem*>(F.FindComponent(QStringLiteral("miOpen")))->Action()->trigger();
    EXPECT_EQ(F.Log.last(), QStringLiteral("go:miOpen"));
}

TEST(FormLoader, ErrorsNameTheDescriptionAndLine)
{
    struct Case {
        const char* Text;
        const char* Expected;
    };
    const Case Cases[] = {
        {"object MainForm: TForm\n  object btGo: TButton\n    Colour = clRed\n  end\nend\n",
         "main.form(3): unknown property Colour"},
        {"object MainForm: TForm\n  object btGo: TNoSuchButton\n  end\nend\n", "main.form(2): unknown class"},
        {"object MainForm: TForm\n  object btGo: TButton\n    OnClick = Missing\n  end\nend\n",
         "main.form(3): unknown handler Missing"},
        {"object MainForm: TForm\n  object btGo: TButton\n    Align = alSomewhere\n  end\nend\n",
         "main.form(3): unknown value alSomewhere"},
        {"object MainForm: TForm\n  object btGo: TButton\n    OnResize = FormCreate\n  end\n\n"
         "  object pc: TPageControl\n    Width = 'wide'\n  end\nend\n",
         "main.form(7): bad value for Width"},
        {"object MainForm: TForm\n  Caption = 'open\nend\n", "main.form(2): unterminated string"},
    };
    for (const Case& C : Cases) {
        try {
            // The constructor throws, so a correct case never reaches ADD_FAILURE.
            TMainForm F(QString::fromLatin1(C.Text));
            ADD_FAILURE() << "no error for " << C.Text;
        } catch (const EFormError& E) {
            EXPECT_TRUE(E.Message().startsWith(QString::fromLatin1(C.Expected))) << E.what();
        }
    }
}

TEST(FormLoader, EnumerationsSetsAndNamedIntegersByName)
{
    TForm F;
    // "alignment = TARIGHTJUSTIFY" still reads, so property and value names match whatever their
    // case. Font.Style = [] clears the style, and mrCancel, crHandPoint and clRed are named
    // integers.
    ReadFormText(&F,
                 QStringLiteral("object F: TForm\n  BorderIcons = [biSystemMenu, biMaximize]\n"
                                "  Position = poScreenCenter\n  BorderStyle = bsDialog\n"
                                "  object p: TPanel\n    Anchors = [akLeft, akBottom]\n    BevelOuter = bvLowered\n"
                                "    alignment = TARIGHTJUSTIFY\n    Font.Style = []\n    Cursor = crHandPoint\n"
                                "    Color = clRed\n  end\n"
                                "  object b: TButton\n    ModalResult = mrCancel\n    Font.Style = [fsUnderline]\n  end\n"
                                "  object od: TOpenDialog\n    Options = [ofFileMustExist, ofPathMustExist]\n  end\n"
                                "  object dt: TDateTimePicker\n    Kind = dtkTime\n  end\nend\n"),
                 QStringLiteral("values.form"), TFormBindings());
    EXPECT_EQ(F.BorderIcons(), biSystemMenu | biMaximize);
    EXPECT_EQ(F.Position(), poScreenCenter);
    EXPECT_EQ(F.BorderStyle(), bsDialog);
    auto* P = qobject_cast<TPanel*>(F.FindComponent(QStringLiteral("p")));
    EXPECT_EQ(P->Anchors(), akLeft | akBottom);
    EXPECT_EQ(P->BevelOuter(), bvLowered);
    EXPECT_EQ(P->Alignment(), taRightJustify);
    EXPECT_EQ(P->Font()->Style(), TFontStyles());
    EXPECT_EQ(P->Cursor(), crHandPoint);
    EXPECT_EQ(P->Color(), clRed);
    auto* B = qobject_cast<TButton*>(F.FindComponent(QStringLiteral("b")));
    EXPECT_EQ(B->ModalResult(), mrCancel);
    EXPECT_EQ(B->Font()->Style(), TFontStyles(fsUnderline));
    EXPECT_EQ(qobject_cast<TOpenDialog*>(F.FindComponent(QStringLiteral("od")))->Options(),
              ofFileMustExist | ofPathMustExist);
    EXPECT_EQ(qobject_cast<TDateTimePicker*>(F.FindComponent(QStringLiteral("dt")))->Kind(), dtkTime);
}

// A read form's Tab goes through its controls in their tab order, into each container in turn, whatever order the
// description made them in; the page keys switch the pages of the page control that holds the focus.
TEST(FormLoader, TabFollowsTheTabOrderAndThePageKeysSwitchPages)
{
    TForm F;
    // pLower is made before pUpper, and eB before eA, but TabOrder puts pUpper and eA first.
    ReadFormText(&F,
                 QStringLiteral("object F: TForm\n  ClientWidth = 300\n  ClientHeight = 200\n"
                                "  object pc: TPageControl\n    Align = alClient\n"
                                "    object ts1: TTabSheet\n      Caption = 'One'\n"
                                "      object pLower: TPanel\n        Top = 60\n        TabOrder = 1\n"
                                "        object eC: TEdit\n          TabOrder = 0\n        end\n      end\n"
                                "      object pUpper: TPanel\n        Top = 0\n        TabOrder = 0\n"
                                "        object eB: TEdit\n          Left = 80\n          TabOrder = 1\n        end\n"
                                "        object eA: TEdit\n          TabOrder = 0\n        end\n      end\n"
                                "    end\n"
                                "    object ts2: TTabSheet\n      Caption = 'Two'\n"
                                "      object eD: TEdit\n      end\n    end\n  end\nend\n"),
                 QStringLiteral("tabs.form"), TFormBindings());
    F.Show();
    F.Widget()->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(F.Widget()));
    // Walks up from the focused widget to the first one that belongs to a control, because focus
    // may sit on a control's inner widget.
    const auto Focused = [] {
        for (const QWidget* W = QApplication::focusWidget(); W; W = W->parentWidget())
            if (const TControl* C = FindControl(W))
                return C->Name();
        return QString();
    };
    qobject_cast<TWinControl*>(F.FindComponent(QStringLiteral("eA")))->SetFocus();
    QStringList Order {Focused()};
    for (int I = 0; I < 3; ++I) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        Order << Focused();
    }
    // After eA, eB and eC, Tab leaves the page for pc itself, which holds the row of tabs.
    EXPECT_EQ(Order, (QStringList {"eA", "eB", "eC", "pc"}));

    auto* Pages = qobject_cast<TPageControl*>(F.FindComponent(QStringLiteral("pc")));
    qobject_cast<TWinControl*>(F.FindComponent(QStringLiteral("eB")))->SetFocus();
    // Ctrl+Tab moves to the next page.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab, Qt::ControlModifier);
    EXPECT_EQ(Pages->ActivePageIndex(), 1);
    EXPECT_EQ(Focused(), QStringLiteral("pc")) << "the row of tabs takes the focus from the page that went";
    // From the last page, Ctrl+PageDown wraps to page 0. Ctrl+PageUp then goes back to 1, and
    // Ctrl+Shift+Backtab from 1 goes back to 0.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_PageDown, Qt::ControlModifier);
    EXPECT_EQ(Pages->ActivePageIndex(), 0) << "round the end";
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_PageUp, Qt::ControlModifier);
    EXPECT_EQ(Pages->ActivePageIndex(), 1);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(Pages->ActivePageIndex(), 0);
}

TEST(FormLoader, AValueMustBeAMemberOfItsPropertysType)
{
    struct Case {
        const char* Line;
        const char* Expected;
    };
    // An empty Expected means the line must read without error. In the catch, *C.Expected is false
    // for those, so any error fails them.
    const Case Cases[] = {
        {"Position = akLeft", "values.form(2): unknown value akLeft"},            // a member of another type
        {"Anchors = [akLeft, alTop]", "values.form(2): unknown value alTop"},
        {"Position = [poScreenCenter]", "values.form(2): bad value for Position"}, // no set
        {"Tag = [akLeft]", "values.form(2): bad value for Tag"},
        {"Tag = alClient", "values.form(2): unknown value alClient"},
        {"Cursor = mrOk", ""}, // integer constants name integers, whatever the property
    };
    for (const Case& C : Cases) {
        TForm F;
        const QString Text = QStringLiteral("object F: TForm\n  %1\nend\n").arg(QLatin1String(C.Line));
        try {
            ReadFormText(&F, Text, QStringLiteral("values.form"), TFormBindings());
            EXPECT_STREQ(C.Expected, "") << C.Line;
        } catch (const EFormError& E) {
            EXPECT_TRUE(*C.Expected && E.Message().startsWith(QString::fromLatin1(C.Expected))) << E.what();
        }
    }
}

TEST(FormLoader, FormNeedsEveryBoundField)
{
    // The bare form has no btGo or pc for the bound fields, so reading fails.
    EXPECT_THROW(TMainForm(QStringLiteral("object MainForm: TForm\nend\n")), EFormError);
}

namespace {

// A collection property as a grid's columns would offer it.
class TTestColumn : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString FieldName READ FieldName WRITE SetFieldName)
    Q_PROPERTY(int Width READ Width WRITE SetWidth)
public:
    QString FieldName() const { return FFieldName; }
    void SetFieldName(const QString& V) { FFieldName = V; }
    int Width() const { return FWidth; }
    void SetWidth(int V) { FWidth = V; }

private:
    QString FFieldName;
    // 64 is what an item keeps when its block gives no Width, as the second column shows.
    int FWidth = 64;
};

class TTestColumns : public QObject, public TLoadableCollection {
    Q_OBJECT
public:
    // Each item block adds one object through here; the test then finds its FieldName and Width
    // set from that block.
    QObject* AddItem() override { return Items.emplace_back(std::make_unique<TTestColumn>()).get(); }
    std::vector<std::unique_ptr<TTestColumn>> Items;
};

class TTestGrid : public TPanel {
    Q_OBJECT
    Q_PROPERTY(QObject* Columns READ Columns)
public:
    explicit TTestGrid(TComponent* AOwner = nullptr) : TPanel(AOwner) {}
    // Columns has no WRITE, so the collection stays the grid's own FColumns, which the test reads
    // back.
    QObject* Columns() { return &FColumns; }
    TTestColumns FColumns;
};

} // namespace

TEST(FormLoader, CollectionsMakeOneItemPerBlock)
{
    // Registering the class name lets a description say TTestGrid; otherwise it would be an
    // unknown class, as TNoSuchButton is.
    RegisterComponentClass<TTestGrid>(QStringLiteral("TTestGrid"));
    TForm F;
    ReadFormText(&F,
                 QStringLiteral("object F: TForm\n  object gr: TTestGrid\n    Columns = <\n      item\n"
                                "        FieldName = 'Order'\n        Width = 53\n      end\n      item\n"
                                "        FieldName = 'TableName'\n      end>\n  end\nend\n"),
                 QStringLiteral("grid.form"), TFormBindings());
    auto* G = qobject_cast<TTestGrid*>(F.FindComponent(QStringLiteral("gr")));
    // Two item blocks give exactly two items, in block order.
    ASSERT_EQ(G->FColumns.Items.size(), 2u);
    EXPECT_EQ(G->FColumns.Items[0]->FieldName(), QStringLiteral("Order"));
    EXPECT_EQ(G->FColumns.Items[0]->Width(), 53);
    EXPECT_EQ(G->FColumns.Items[1]->FieldName(), QStringLiteral("TableName"));
    EXPECT_EQ(G->FColumns.Items[1]->Width(), 64);
}

namespace {

// Panels nested Levels deep inside a form, each with a value nested ListLevels deep.
QString NestedDescription(int Levels, int ListLevels = 1)
{
    QString T = QStringLiteral("object F: TForm\n");
    // The loop starts at 1 because the form is the first level. NestedDescription(3, 2) gives F,
    // P1, P2, then Tag = (1), then three ends.
    for (int i = 1; i < Levels; ++i)
        T += QStringLiteral("object P%1: TPanel\n").arg(i);
    // ListLevels - 1 parentheses go on each side, so at 1 the line is plain Tag = 1.
    T += QStringLiteral("Tag = ") + QString(ListLevels - 1, QLatin1Char('(')) + QStringLiteral("1")
        + QString(ListLevels - 1, QLatin1Char(')')) + QLatin1Char('\n');
    for (int i = 0; i < Levels; ++i)
        T += QStringLiteral("end\n");
    return T;
}

QString NestingError(const QString& Text)
{
    TForm F;
    try {
        ReadFormText(&F, Text, QStringLiteral("deep.form"), TFormBindings());
    } catch (const EFormError& E) {
        return E.Message();
    }
    // An empty string means the text read without error.
    return QString();
}

} // namespace

TEST(FormLoader, NestingPastTheLimitIsAClearError)
{
    const QString Limit = QStringLiteral("nest deeper than 100 levels");
    struct Case {
        int Objects, Lists;
        bool Refused;
    };
    // An object counts one level and so does each list around a value, which a property adds to its object's.
    const Case Cases[] = {{99, 1, false}, {100, 1, true}, {50, 50, false}, {50, 51, true},
                          {1, 99, false}, {1, 100, true}, {200000, 1, true}, {1, 200000, true}};
    for (const Case& C : Cases) {
        const QString Error = NestingError(NestedDescription(C.Objects, C.Lists));
        EXPECT_EQ(Error.contains(Limit), C.Refused) << C.Objects << " " << C.Lists << ": " << Error.toStdString();
    }
}

TEST(FormLoader, ADeepFormIsTornDownWhole)
{
    // Built by code, past what a description may hold: freeing used to re-parent every level's subtree.
    auto F = std::make_unique<TForm>(nullptr);
    TWinControl* Parent = F.get();
    // 3000 levels, far past what a description may hold. Each panel is owned by the form but
    // parented by the panel before it.
    for (int i = 0; i < 3000; ++i) {
        auto* P = new TPanel(F.get());
        P->SetParent(Parent);
        Parent = P;
    }
    // QPointer goes null when its widget is destroyed, so it shows the deepest widget went with
    // the form.
    QPointer<QWidget> Deepest = Parent->Widget();
    ASSERT_TRUE(Deepest);
    F.reset();
    EXPECT_TRUE(Deepest.isNull());
}

#include "FormLoaderTest.moc"
