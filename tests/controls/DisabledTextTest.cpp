/*
 * Checks a set of library and data-aware controls for how their text looks while disabled. The
 * single test adds one row per control to a DisabledTextRows helper. Each row gives a caption and
 * a lambda that builds the control on whatever parent the helper passes in. Some rows also pass a
 * number and a Rect. Show is then called with a name, and Check comes after it. The fixture opens
 * the table in SetUp, because Start, which would show the form and move the focus, is not called
 * in this file.
 */
#include "DBControlsFixture.h"
#include "base/vHTMLLabel.h"
#include "controls/vDBComponents_BoundLabel.h"
#include "controls/vDBComponents_CheckBox.h"
#include "controls/vDBComponents_Edit.h"
#include "controls/vDBComponents_Memo.h"
#include "controls/vDBRecView.h"
#include "controls/vImageZoom.h"
#include "controls/vImprovedComps.h"
#include "platform/dbctrls/DBCtrls.h"
#include "platform/dbctrls/DBGrids.h"
#include "platform/dbctrls/DBLookup.h"
#include "support/DisabledTextRows.h"

namespace {

// Extends the database fixture with two generic builders for controls and with the row helper,
// which is tied to the fixture's form.
class DisabledTextTest : public DBControlsFixture {
public:
    void SetUp() override
    {
        DBControlsFixture::SetUp();
        // The plain edit from the base fixture is hidden here. Nothing in this file gives it the
        // focus.
        Other->SetVisible(false);
        // The lists and the record view show the records from the first on.
        Table->Open();
    }

    // Put creates a T owned by the form, so it is freed with the form, and places it on Parent. An
    // empty Caption, which is the default, leaves the control's own caption untouched.
    template <class T>
    T* Put(TWinControl* Parent, const QString& Caption = QString())
    {
        auto* C = new T(&Form);
        C->SetParent(Parent);
        if (!Caption.isEmpty())
            C->SetCaption(Caption);
        return C;
    }

    // A data-aware control showing the field Name.
    template <class T>
    T* Bound(TWinControl* Parent, const QString& Field = QStringLiteral("Name"))
    {
        // Builds on Put, then links the control to the shared data source. It must be called after
        // SetUp, which creates Source. Leaving Field out binds the NOT NULL column Name.
        auto* C = Put<T>(Parent);
        C->SetDataSource(Source);
        C->SetDataField(Field);
        return C;
    }

    // Holds a reference to Form, so the fixture object must outlive any use of Rows.
    DisabledTextRows Rows{Form};
};

} // namespace

TEST_F(DisabledTextTest, EveryLibraryControlGreysItsTextWhileDisabledItselfOrByItsParent)
{
    Rows.Row("HTML label", [this](TWinControl* P) {
        // The caption is HTML-like markup: a bold word and a word with a colour attribute.
        return Put<TvHTMLLabel>(P, QStringLiteral("<B>Part</B> <font color=clRed>name</font>"));
    });
    Rows.Row("Link label", [this](TWinControl* P) {
        auto* L = Put<TvURLLabel>(P, QStringLiteral("example.org"));
        L->SetFontColor(clWindowText);
        return L;
    });
    Rows.Row("Required label", [this](TWinControl* P) {
        // Each bound label has an owner of its own, which names it.
        auto* L = new TDBBoundLabel(new TComponent(&Form));
        L->SetParent(P);
        L->SetShowRequiredBold(true);
        L->SetField(Source, QStringLiteral("Name"));
        return L;
    });
    Rows.Row("Data text", [this](TWinControl* P) { return Bound<TDBText>(P); });
    Rows.Row("Data edit", [this](TWinControl* P) { return Bound<TDBEdit>(P); });
    Rows.Row("Library data edit", [this](TWinControl* P) { return Bound<TvDBEdit>(P); });
    // The same library edit as the row above, bound to Note instead of Name.
    Rows.Row("Read-only field", [this](TWinControl* P) { return Bound<TvDBEdit>(P, QStringLiteral("Note")); });
    Rows.Row("Numeric edit", [this](TWinControl* P) {
        auto* E = Put<TvEditNum>(P);
        E->SetValue(12);
        return E;
    });
    // The third argument is optional. Rows without it use the helper's default.
    Rows.Row("Data memo", [this](TWinControl* P) { return Bound<TvDBMemo>(P); }, 40);
    Rows.Row("Highlighting memo", [this](TWinControl* P) { return Bound<TvDBMemoEx>(P); }, 40);
    Rows.Row("Data check box", [this](TWinControl* P) {
        auto* B = Bound<TvDBCheckBox>(P, QStringLiteral("Active"));
        B->SetCaption(QStringLiteral("Active"));
        return B;
    }, 24, Rect(22, 2, 140, 22));
    Rows.Row("Columns combo box", [this](TWinControl* P) {
        auto* C = Put<TvComboBoxEx>(P);
        // The CRLF-separated text gives the two items Bolt and Nut. Index 0 selects Bolt, so the
        // box shows text.
        C->Items()->SetText(QStringLiteral("Bolt\r\nNut"));
        C->SetItemIndex(0);
        return C;
    }, 24, Rect(3, 3, 110, 21));
    Rows.Row("Check list box", [this](TWinControl* P) {
        auto* L = Put<TvCheckListBox>(P);
        L->Items()->SetText(QStringLiteral("Bolt\r\nNut"));
        return L;
    }, 44, Rect(24, 3, 140, 41));
    Rows.Row("Captioned box", [this](TWinControl* P) {
        auto* G = Put<TvGroupBox>(P, QStringLiteral("Delivery address"));
        G->SetCaptionHeight(20);
        // Black on the face, so that the ink shows as in the other rows.
        G->SetCaptionColor(clBtnFace);
        G->SetCaptionFontColor(clWindowText);
        return G;
    }, 44, Rect(4, 3, 140, 18));
    Rows.Row("Lookup list", [this](TWinControl* P) {
        auto* L = Put<TDBLookupListBox>(P);
        // The list source is the same Source, keyed by Id and showing Name. The list therefore
        // draws the names of the open Parts table, starting from the first record, because SetUp
        // opened it.
        L->SetListSource(Source);
        L->SetKeyField(QStringLiteral("Id"));
        L->SetListField(QStringLiteral("Name"));
        return L;
    }, 44);
    Rows.Row("Data grid", [this](TWinControl* P) {
        auto* G = Put<TDBGrid>(P);
        G->SetDataSource(Source);
        return G;
    }, 60, Rect(14, 20, 140, 56));
    Rows.Row("Record view", [this](TWinControl* P) {
        auto* V = Put<TvDBRecView>(P);
        V->SetDataSource(Source);
        return V;
    }, 60, Rect(3, 3, 140, 56));
    Rows.Row("Picture", [this](TWinControl* P) {
        auto* Z = Put<TvImageZoom>(P);
        Z->SetBackgroundText(QStringLiteral("No picture"));
        return Z;
    }, 40);
    // Show comes before Check and is given the name disabled_text_library.
    Rows.Show(QStringLiteral("disabled_text_library"));
    Rows.Check();
}
