/*
 * Reads a form from a base description with a descendant layered on it, through a test form that
 * binds handler and field names before reading. The descendant's "inherited" blocks change
 * components the base made, and its "object" blocks add new ones, also inside inherited ones.
 * Errors name the descendant's file and line. TChildForm takes the descendant's text as a
 * constructor argument, so the error cases reuse the same bindings.
 */
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/FormLoader.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/StdCtrls.h"

#include <gtest/gtest.h>

namespace {

const char* const BaseDescription = R"(object BaseForm: TForm
  ClientWidth = 300
  ClientHeight = 200
  OnCreate = FormCreate
  OnShow = FormShow
  object pBottom: TPanel
    Align = alBottom
    Height = 41
    object btOk: TButton
      Left = 4
      Top = 8
      Caption = 'Ok'
      OnClick = btOkClick
    end
  end
end
)";

const char* const ChildDescription = R"(inherited ChildForm: TForm
  Caption = 'Child'
  OnShow = FormShow
  inherited pBottom: TPanel
    Height = 60
    inherited btOk: TButton
      Top = 20
    end
    object lbNote: TLabel
      Caption = 'Note'
    end
  end
  object edName: TEdit
    Left = 8
    Top = 8
  end
end
)";

// The base binds its handlers first; a descendant binding the same name replaces the handler, as an
// overriding handler in a descendant's description does.
class TChildForm : public TForm {
public:
    explicit TChildForm(const QString& Child = QString::fromUtf8(ChildDescription)) : TForm(nullptr)
    {
        TFormBindings B;
        // btOkClick has to be bound because the base description names it for btOk's OnClick.
        B.Handler(QStringLiteral("FormCreate"), this, &TChildForm::FormCreate);
        B.Handler(QStringLiteral("FormShow"), this, &TChildForm::BaseShow);
        B.Handler(QStringLiteral("btOkClick"), this, &TChildForm::BaseShow);
        B.Handler(QStringLiteral("FormShow"), this, &TChildForm::ChildShow);
        // Both fields are filled by name while reading; edName exists only in the descendant.
        B.Field(QStringLiteral("btOk"), btOk);
        B.Field(QStringLiteral("edName"), edName);
        // Texts and file names are paired in order, so a fault in the second text is reported
        // against child.form.
        ReadInheritedFormText(this, {QString::fromUtf8(BaseDescription), Child},
                              {QStringLiteral("base.form"), QStringLiteral("child.form")}, B);
    }
    // edName comes from the descendant, so this works only because OnCreate fires after both texts
    // are read.
    void FormCreate(TObject*) { Log << QStringLiteral("create:") + edName->Name(); }
    void BaseShow(TObject*) { Log << QStringLiteral("base show"); }
    void ChildShow(TObject*) { Log << QStringLiteral("child show"); }

    TButton* btOk = nullptr;
    TEdit* edName = nullptr;
    QStringList Log;
};

} // namespace

TEST(FormInheritance, DescendantChangesAndAddsToTheAncestorsComponents)
{
    TChildForm F;
    EXPECT_EQ(F.Name(), QStringLiteral("ChildForm"));
    EXPECT_EQ(F.Caption(), QStringLiteral("Child"));
    EXPECT_EQ(F.ClientWidth(), 300);
    auto* Bottom = qobject_cast<TPanel*>(F.FindComponent(QStringLiteral("pBottom")));
    ASSERT_NE(Bottom, nullptr);
    // The descendant's Height 60 replaces the base's 41 at the bottom of a 200-high client area,
    // so the top is 200 - 60 = 140.
    EXPECT_EQ(Bottom->BoundsRect(), Rect(0, 140, 300, 200));
    EXPECT_EQ(F.btOk->Parent(), Bottom);
    // Left 4 comes from the base and Top 20 from the descendant. The 75 by 25 size matches btGo's
    // in the loader tests, where no size is given.
    EXPECT_EQ(F.btOk->BoundsRect(), Rect(4, 20, 79, 45));
    auto* Note = qobject_cast<TLabel*>(F.FindComponent(QStringLiteral("lbNote")));
    ASSERT_NE(Note, nullptr);
    EXPECT_EQ(Note->Parent(), Bottom);
    // OnCreate runs once, when every component of both descriptions stands.
    EXPECT_EQ(F.Log, QStringList({"create:edName"}));
    F.Show();
    // Only the last entry is checked; the base's FormShow name is bound to ChildShow.
    EXPECT_EQ(F.Log.last(), QStringLiteral("child show"));
}

TEST(FormInheritance, ErrorsNameTheDescendantsDescription)
{
    const struct {
        const char* Text;
        const char* Expected;
    } Cases[] = {
        {"inherited ChildForm: TForm\n  inherited pMissing: TPanel\n  end\nend\n",
         "child.form(2): there is no inherited component pMissing"},
        {"object ChildForm: TForm\nend\n", "child.form(1): \"inherited\" was expected"},
        {"inherited ChildForm: TForm\n  object btOk: TButton\n  end\nend\n",
         "child.form(2): a component named btOk already exists"},
    };
    for (const auto& C : Cases) {
        try {
            TChildForm F(QString::fromLatin1(C.Text));
            ADD_FAILURE() << "no error for " << C.Text;
        } catch (const EFormError& E) {
            EXPECT_TRUE(E.Message().startsWith(QString::fromLatin1(C.Expected))) << E.what();
        }
    }
}
