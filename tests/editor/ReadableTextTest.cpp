// Every text the program draws can be read on a light and on a dark colour scheme: in the main window's pages with
// the demo compared, in a message box and in the SQL editor, each text a canvas draws stands out from the pixels
// behind it by a contrast ratio of at least 4.5:1.
#include "EdMainFixture.h"
#include "controls/vDBGrid_MemoForm.h"
#include "support/SaveShot.h"
#include "support/TextContrast.h"

namespace {

class ReadableText : public EdMainTest, public ::testing::WithParamInterface<const char*> {
protected:
    // Names the texts of Window that cannot be read, and fails when one of Expected was not seen at all.
    QStringList Check(QWidget* Window, const QString& Name, const QStringList& Expected)
    {
        SaveShot(Window->grab().toImage(), QStringLiteral("readable_%1_%2").arg(QLatin1String(GetParam()), Name));
        QStringList Seen;
        for (const TTextSeen& T : TextsOf(Window))
            Seen << T.Text.trimmed();
        for (const QString& Text : Expected)
            EXPECT_TRUE(Seen.contains(Text)) << Name.toStdString() << ": \"" << Text.toStdString() << "\" was not seen";
        return UnreadableTexts(Window);
    }

    TColourScheme Scheme {GetParam()};
};

TEST_P(ReadableText, TheMainWindowsPagesWithTheDemoCompared)
{
    QDir().mkpath(Folder.File(QStringLiteral("demo")));
    for (const char* Db : {"demo/OldDemo.db", "demo/NewDemo.db"})
        ASSERT_TRUE(QFile::copy(BinPath(QLatin1String(Db)), Folder.File(QLatin1String(Db))));
    StartOnDifferences(QStringLiteral("demo/OldDemo.db"), QStringLiteral("demo/NewDemo.db"));
    Click(Main->btCompare);
    // A row whose background is the grid's own colour for every other row.
    ASSERT_GE(Data().tTables->RecordCount(), 2);
    const QStringList Expected[] = {{"v 2.0", "Project info:", "Project"},
                                    {"Order", "TableName", "Delete", "SQL", "Orders", "FieldName"},
                                    {"Create and save UPDATE PROJECT:"},
                                    {"Norvane tool"}};
    for (int Page = 0; Page < 4; ++Page) {
        ClickTab(Main->pc, Page);
        const QStringList Unreadable = Check(Main->Widget(), QStringLiteral("page%1").arg(Page), Expected[Page]);
        EXPECT_TRUE(Unreadable.isEmpty()) << "page " << Page << ":\n" << Unreadable.join(u'\n').toStdString();
    }
}

TEST_P(ReadableText, AMessageBoxAndTheSQLEditor)
{
    Start();
    NewProject();
    Data().tTables->Append();
    Data().tTablesTableName->SetAsString(QStringLiteral("Customers"));
    Data().tTables->FieldByName(QStringLiteral("SQL"))->SetAsString(QStringLiteral("UPDATE Customers SET X = 1"));
    Data().tTables->Post();
    ClickTab(Main->pc, 1);
    QStringList Unreadable;
    TScriptedDialogService::TAnswer Look;
    Look.Result = mrCancel;
    Look.Act = [&](TForm& F) {
        const QStringList Expected = F.ClassName() == QLatin1String("TvDlgForm") ? QStringList {"Save changes?"}
                                                                                 : QStringList {};
        Unreadable << Check(F.Widget(), F.ClassName(), Expected);
    };

    Main->grTables->SetSelectedField(Data().tTables->FieldByName(QStringLiteral("SQL")));
    Dialogs.Answer(Look);
    QTest::keyClick(Main->grTables->Widget(), Qt::Key_Return);
    QApplication::processEvents();
    ASSERT_EQ(Dialogs.Shown().back().ClassName, QStringLiteral("TvDBGridMemoForm"));

    // Closing with the project's name changed asks whether to save it.
    ClickTab(Main->pc, 0);
    Type(Main->eProjectName, QStringLiteral("Changed"));
    Dialogs.Answer(Look);
    Main->Widget()->close();
    QApplication::processEvents();
    ASSERT_EQ(Dialogs.Shown().back().ClassName, QStringLiteral("TvDlgForm"));
    EXPECT_TRUE(Unreadable.isEmpty()) << Unreadable.join(u'\n').toStdString();
}

INSTANTIATE_TEST_SUITE_P(Schemes, ReadableText, ::testing::Values("light", "dark"));

} // namespace
