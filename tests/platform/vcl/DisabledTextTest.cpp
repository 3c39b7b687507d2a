/*
 * Builds one row per standard control through DisabledTextRows, each row made by a factory that
 * gets the row's parent and fills in a caption, text, items or a date, then shows all rows under
 * one shot name and checks them. Put, WithItems, Combo and ReadOnlyText build on one another, and
 * each parents the new control before setting anything on it. The number and rectangle after some
 * factories go to Row as they are. Show and Check run only after every row is added.
 */
#include "platform/vcl/CheckLst.h"
#include "platform/vcl/ComCtrls.h"
#include "support/DisabledTextRows.h"

namespace {

template <class T>
T* Put(TWinControl* Parent, const QString& Caption = QString())
{
    // Parent goes both to the constructor and to SetParent, so the control is placed inside the
    // row as soon as it is made.
    auto* C = new T(Parent);
    C->SetParent(Parent);
    // An empty Caption leaves the control's own caption, so Put can't be used to set a caption to
    // empty.
    if (!Caption.isEmpty())
        C->SetCaption(Caption);
    return C;
}

template <class T>
T* WithItems(TWinControl* Parent)
{
    auto* C = Put<T>(Parent);
    // The CR-LF in the text gives two lines, Bolt then Nut.
    C->Items()->SetText(QStringLiteral("Bolt\r\nNut"));
    return C;
}

TComboBox* Combo(TWinControl* Parent, TComboBoxStyle Style)
{
    auto* C = WithItems<TComboBox>(Parent);
    // Style is set before ItemIndex, so item 0 (Bolt) is selected in both the editable and the
    // list-only style.
    C->SetStyle(Style);
    C->SetItemIndex(0);
    return C;
}

template <class T>
T* ReadOnlyText(TWinControl* Parent)
{
    auto* C = Put<T>(Parent);
    C->SetText(QStringLiteral("Washer"));
    // The text is set before read-only is turned on.
    C->SetReadOnly(true);
    return C;
}

} // namespace

TEST(DisabledText, EveryStandardControlGreysItsTextWhileDisabledItselfOrByItsParent)
{
    TForm Form;
    DisabledTextRows Rows(Form);
    Rows.Row("Label", [](TWinControl* P) { return Put<TLabel>(P, QStringLiteral("Part name")); });
    Rows.Row("Edit", [](TWinControl* P) {
        auto* E = Put<TEdit>(P);
        E->SetText(QStringLiteral("Bolt"));
        return E;
    });
    Rows.Row("Read-only edit", ReadOnlyText<TEdit>);
    Rows.Row("Memo", [](TWinControl* P) {
        auto* M = Put<TMemo>(P);
        M->SetText(QStringLiteral("Nut\r\nWasher"));
        return M;
    }, 44);
    Rows.Row("Read-only memo", ReadOnlyText<TMemo>, 44);
    Rows.Row("Check box", [](TWinControl* P) { return Put<TCheckBox>(P, QStringLiteral("Active")); }, 24,
             Rect(22, 2, 140, 22));
    Rows.Row("Radio button", [](TWinControl* P) { return Put<TRadioButton>(P, QStringLiteral("Ascending")); }, 24,
             Rect(22, 2, 140, 22));
    Rows.Row("Combo box", [](TWinControl* P) { return Combo(P, csDropDown); }, 24, Rect(3, 3, 110, 21));
    Rows.Row("Drop-down list", [](TWinControl* P) { return Combo(P, csDropDownList); }, 24, Rect(3, 3, 110, 21));
    Rows.Row("List box", WithItems<TListBox>, 44);
    Rows.Row("Check list box", WithItems<TCheckListBox>, 44, Rect(24, 3, 140, 41));
    Rows.Row("Group box", [](TWinControl* P) { return Put<TGroupBox>(P, QStringLiteral("Delivery address")); }, 44,
             Rect(8, 0, 60, 12));
    Rows.Row("Radio group", [](TWinControl* P) {
        auto* G = WithItems<TRadioGroup>(P);
        G->SetCaption(QStringLiteral("Sort"));
        return G;
    }, 64, Rect(26, 16, 140, 60));
    Rows.Row("Panel", [](TWinControl* P) { return Put<TPanel>(P, QStringLiteral("Ready")); });
    Rows.Row("Date picker", [](TWinControl* P) {
        auto* D = Put<TDateTimePicker>(P);
        D->SetDateTime(45000);
        return D;
    }, 24, Rect(3, 3, 110, 21));
    Rows.Show(QStringLiteral("disabled_text_standard"));
    Rows.Check();
}
