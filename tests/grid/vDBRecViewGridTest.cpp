// The record view beside a library grid: it takes the grid's data source, its field list and, once, its link and
// Boolean lists, it hides what the grid hides, and it can take its pick lists from the grid's columns.
#include "GridFixture.h"

#include "controls/vDBRecView.h"
#include "platform/shell/ShellService.h"
#include "support/SaveShot.h"

#include <QClipboard>

namespace {

class vDBRecViewGridTest : public TGridFixture {
protected:
    void SetUp() override
    {
        Open(QStringLiteral("CREATE TABLE Users (Id INTEGER PRIMARY KEY, Login VARCHAR(20), Active VARCHAR(1), "
                            "Mail VARCHAR(40))"),
             QStringLiteral("INSERT INTO Users VALUES (1, 'ann', 'Y', 'ann@example.org')"));
        Grid->Fields_SetBoolValues(QStringLiteral("Active"), QStringLiteral("Y;N"));
        Grid->FieldsAsLink()->SetText(QStringLiteral("Mail=mailto:"));
        View = new TvDBRecView(&Form);
        View->SetParent(&Form);
        View->SetBounds(10, 10, 300, 200);
    }
    TvDBRecView* View = nullptr;
};

} // namespace

TEST_F(vDBRecViewGridTest, TheGridLendsItsSourceAndListsOnce)
{
    View->SetDBGrid(Grid);
    EXPECT_EQ(View->DataSource(), Source);
    EXPECT_EQ(View->GetFieldCount(), 4);
    EXPECT_EQ(View->FieldsAsLink()->Text().trimmed(), QStringLiteral("Mail=mailto:"));
    EXPECT_TRUE(View->IsBooleanField(Table->FieldByName(QStringLiteral("Active"))));
    EXPECT_TRUE(View->IsBooleanChecked(Table->FieldByName(QStringLiteral("Active"))));
    // Later changes of the grid's lists are not followed.
    Grid->FieldsAsLink()->Clear();
    EXPECT_EQ(View->FieldsAsLink()->Count(), 1);
}

// A field the grid shows as a password shows its mask in the view, whatever else lists it (a Boolean, a link): the
// paint and a copy take the mask (the hint takes the painted text), the editor opens without the stored text and an
// editor left as it opened changes nothing. Lists the grid gets after the view was tied to it count too.
TEST_F(vDBRecViewGridTest, TheViewHidesWhatTheGridHides)
{
    TRecordingShellService Shell;
    const QString Long = QStringLiteral("(kept from view by the grid)");
    View->SetDBGrid(Grid);
    Grid->FieldsAsPassword()->SetText(QStringLiteral("Login=") + Long + QStringLiteral("\r\nActive\r\nMail\r\n"));
    View->SetOptions(View->Options() | goEditing);
    View->SetFocus();
    View->Canvas()->ClearRecords();
    View->Canvas()->StartRecording();
    View->Widget()->grab();
    View->Canvas()->StopRecording();
    SaveShot(View->Widget()->grab().toImage(), QStringLiteral("recview-hidden"));
    const std::vector<TCanvasRecord> Painted = View->Canvas()->Records();
    const auto Row = [&](const char* Name) {
        for (int i = 0; i < View->GetFieldCount(); ++i)
            if (View->GetField(i)->FieldName() == QLatin1String(Name))
                return i;
        return -1;
    };
    const struct {
        const char* Field;
        QString Mask;
    } Hidden[] = {{"Login", Long}, {"Active", QStringLiteral("***")}, {"Mail", QStringLiteral("***")}};
    for (const auto& H : Hidden) {
        SCOPED_TRACE(H.Field);
        const TRect Cell = View->CellRect(1, Row(H.Field));
        EXPECT_EQ(Texts(Painted, Cell), QStringList {H.Mask});
        EXPECT_TRUE(In(Painted, Cell, "Glyph").empty());
        View->SetRow(Row(H.Field));
        QTest::keyClick(View->Widget(), Qt::Key_C, Qt::ControlModifier);
        EXPECT_EQ(QGuiApplication::clipboard()->text(), H.Mask);
        QTest::keyClick(View->Widget(), Qt::Key_Return);
        ASSERT_TRUE(View->EditorMode());
        EXPECT_EQ(View->InplaceEditor()->Text(), QString());
        QTest::keyClick(View->InplaceEditor()->Widget(), Qt::Key_Return);
    }
    EXPECT_TRUE(Shell.Requests().empty()) << "a hidden link opens nothing";
    for (const auto& [Field, Stored] : {std::pair {"Login", "ann"}, {"Active", "Y"}, {"Mail", "ann@example.org"}})
        EXPECT_EQ(Table->FieldByName(QString::fromLatin1(Field))->AsString(), QString::fromLatin1(Stored)) << Field;
}

TEST_F(vDBRecViewGridTest, APickListOfTheGridsColumnServesTheView)
{
    Column(QStringLiteral("Login"))->SetPickListLines({QStringLiteral("ann"), QStringLiteral("bob")});
    View->SetDBGrid(Grid);
    View->SetOptions(View->Options() | goEditing);
    View->SetOptionsEx(goUseGridPickList);
    View->SetFocus();
    View->SetRow(1);
    QTest::keyClick(View->Widget(), Qt::Key_Return);
    ASSERT_TRUE(View->EditorMode());
    EXPECT_EQ(static_cast<TInplaceEditList*>(View->InplaceEditor())->EditStyle(), esPickList);
    // Without the option the column's list is not used.
    View->SetOptionsEx({});
    QTest::keyClick(View->InplaceEditor()->Widget(), Qt::Key_Escape);
    QTest::keyClick(View->Widget(), Qt::Key_Return);
    EXPECT_EQ(static_cast<TInplaceEditList*>(View->InplaceEditor())->EditStyle(), esSimple);
}
