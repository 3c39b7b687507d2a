// Every message the main window and the library routines it reaches can show, gathered through the dialog service
// and held to the one style: the library's own box with its icon, a caption that says what the box is about, one
// kind of quotes and whole sentences.
#include "EdMainFixture.h"
#include "base/vHTMLLabel.h"
#include "base/vdlg.h"
#include "base/PropSaveFile.h"
#include "base/vtool.h"
#include "controls/vDBComponents_Memo.h"
#include "controls/vImprovedComps_MemoEx.h"
#include "controls/vdbtool.h"
#include "editor/EdDialogs.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/StdCtrls.h"
#include "support/SaveShot.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QPainter>

namespace {

// A message box as it was shown.
struct TBox {
    // The name given to Expect when the box was recorded, printed with any style fault so that the
    // fault leads back to the action that showed it.
    QString Scenario;
    QString ClassName;
    QString Caption;
    // This stays mtCustom for a form that is not the library's box, so such a form matches none of
    // the kinds a scenario expects.
    TMsgDlgType Kind = mtCustom;
    bool IconShown = false;
    // Holds the caption of each HTML label on the form. One caption may hold several lines, and
    // StyleFaults splits them.
    QStringList Lines;
    // Grabbed while the box was showing, and used in the side-by-side picture at the end.
    QImage Shot;
};

// Captions that only name the box's kind. A caption equal to one of them counts as saying nothing
// of the box's subject.
const QStringList IconWords {"Information", "Question", "Warning", "Error"};

// What keeps Box from the one style, a line each.
QStringList StyleFaults(const TBox& Box)
{
    // Each fault is its own entry, so one line with two stray quotes gives two entries. The test
    // compares whole lists, so the count matters.
    QStringList Faults;
    if (Box.ClassName != QLatin1String("TvDlgForm"))
        Faults << QStringLiteral("not the library's message box but %1").arg(Box.ClassName);
    if (!Box.IconShown)
        Faults << QStringLiteral("no icon");
    if (Box.Caption.isEmpty() || Box.Caption == QLatin1String("Edit Norvane") || IconWords.contains(Box.Caption))
        Faults << QStringLiteral("the caption \"%1\" says nothing of what the box is about").arg(Box.Caption);
    // Windows line ends are first made one break, then the text is split on either character. For
    // example, "A.\r\nB." gives "A." and "B.", and a lone carriage return also breaks a line.
    for (const QString& Label : Box.Lines)
        for (const QString& Raw : QString(Label).replace(QLatin1String("\r\n"), QLatin1String("\n")).split(QRegularExpression(QStringLiteral("[\r\n]")))) {
            const QString Line = Raw.trimmed();
            // Blank lines between paragraphs are skipped, since they have no first or last
            // character to judge.
            if (Line.isEmpty())
                continue;
            // Each of these marks found in the line adds one fault, however often it occurs.
            for (const QChar Q : {QChar(0x2018), QChar(0x2019), QChar(0x201C), QChar(0x201D), QChar(0x00AB), QChar(0x00BB)})
                if (Line.contains(Q))
                    Faults << QStringLiteral("a typographic quote in: ") + Line;
            // An apostrophe stands between letters; a single quote as a quotation mark does not. What is quoted stands
            // as it was written.
            const QString Own = QString(Line).remove(QRegularExpression(QStringLiteral("\"[^\"]*\"")));
            // The check runs on the line with its double-quoted spans removed. For example, "It's
            // 'done'." keeps the apostrophe in It's, which has letters on both sides, but gives
            // two faults for the quotes around done. A quote at either end of the line is always a
            // fault.
            for (qsizetype I = 0; I < Own.size(); ++I)
                if (Own.at(I) == u'\'' && !(I > 0 && I + 1 < Own.size() && Own.at(I - 1).isLetter()
                                            && Own.at(I + 1).isLetter()))
                    Faults << QStringLiteral("a single quote as a quotation mark in: ") + Line;
            // The quotes are counted on the whole line, quoted parts included. An odd count means
            // a quotation was opened and never closed.
            if (Line.count(u'"') % 2 != 0)
                Faults << QStringLiteral("an unclosed quotation in: ") + Line;
            // Line is not empty here, because blank lines were skipped above.
            const QChar First = Line.front();
            // A line may also begin with a digit or with an opening double quote, such as a quoted
            // file name.
            if (!(First.isUpper() || First.isDigit() || First == u'"'))
                Faults << QStringLiteral("no sentence's beginning: ") + Line;
            // A colon counts as an end, so a line that leads into what follows passes.
            if (!QStringLiteral(".?!:").contains(Line.back()))
                Faults << QStringLiteral("no sentence's end: ") + Line;
        }
    return Faults;
}

// Records every form the dialog service shows and checks, scenario by scenario, how many boxes
// appeared with which captions and kinds.
class MessageStyleTest : public EdMainTest {
protected:
    void SetUp() override
    {
        EdMainTest::SetUp();
        // Failures that reach the application go through the same routine the program uses, so
        // their boxes are recorded like any other.
        Application->ErrorMessageHook = EdShowApplicationError;  // as the program shows failures
        // Every form the scripted service shows passes through Record.
        Dialogs.Observe = [this](TForm& F) { Record(F); };
    }

    void Record(TForm& F)
    {
        // This is null for a form that is not the library's box. Such a form is still recorded,
        // with no icon and no kind, so StyleFaults reports it.
        auto* Box = qobject_cast<TvDlgForm*>(&F);
        // An input dialog asks for a value: it is no message.
        if (Box && (F.findChild<TEdit*>() || F.findChild<TComboBox*>()))
            return;
        TBox B;
        B.Scenario = FScenario;
        B.ClassName = F.ClassName();
        B.Caption = F.Caption();
        if (Box) {
            B.Kind = Box->MessageType();
            // The array is indexed by the box's Icon value. Slot 0 is null, so an Icon of 0 counts
            // as no icon.
            const TImage* Icons[] = {nullptr, Box->imgI, Box->imgQ, Box->imgW, Box->imgE};
            // An icon counts only if its image exists and is visible.
            B.IconShown = Icons[Box->Icon] && Icons[Box->Icon]->Visible();
        }
        for (const TvHTMLLabel* L : F.findChildren<TvHTMLLabel*>())
            B.Lines << L->Caption();
        // The shot is taken while the form is still shown.
        B.Shot = F.Widget()->grab().toImage();
        FBoxes.push_back(B);
    }

    using TShownBoxes = std::vector<std::pair<QString, TMsgDlgType>>;

    // Runs Act as the scenario Name; the boxes it showed are expected with the captions and kinds of Shown in turn.
    void Expect(const QString& Name, const TShownBoxes& Shown, const std::function<void()>& Act)
    {
        // Adds Name to every failure raised during this call.
        SCOPED_TRACE(Name.toStdString());
        FScenario = Name;
        // Only boxes recorded after this index belong to this scenario.
        const size_t Before = FBoxes.size();
        Act();
        // A closed box can leave the main window inactive. Activating it again lets the next
        // scenario's clicks reach the window.
        Reactivate();
        QStringList Seen;
        for (size_t I = Before; I < FBoxes.size(); ++I)
            Seen << FBoxes[I].Caption + u':' + FBoxes[I].Lines.join(u'|');
        // An assertion stops the call on a wrong count, so the loop below never reads past the
        // recorded boxes.
        ASSERT_EQ(FBoxes.size() - Before, Shown.size()) << Seen.join(u'\n').toStdString();
        // Boxes are matched against Shown in the order they appeared.
        for (size_t I = 0; I < Shown.size(); ++I) {
            const TBox& B = FBoxes[Before + I];
            EXPECT_EQ(B.Caption, Shown[I].first);
            EXPECT_EQ(B.Kind, Shown[I].second) << B.Lines.join(u'|').toStdString();
        }
    }

    // Holds the boxes of all scenarios in order. The style checks and the picture at the end run
    // over the whole list.
    std::vector<TBox> FBoxes;
    QString FScenario;
};

TEST_F(MessageStyleTest, EveryMessageOfTheWindowAndTheLibraryHasTheOneStyle)
{
    // old.db has a table that new.db lacks. new.db adds a table and an AppVersion row for the
    // version query to read.
    ASSERT_EQ(RunSQL(Folder.File(QStringLiteral("old.db")), QStringLiteral("CREATE TABLE Gone (X INTEGER);")), QString());
    ASSERT_EQ(RunSQL(Folder.File(QStringLiteral("new.db")),
                     QStringLiteral("CREATE TABLE Added (X INTEGER); CREATE TABLE AppVersion (Ver VARCHAR(9));"
                                    "INSERT INTO AppVersion VALUES ('1.1');")), QString());
    {
        // A text file that is neither a project nor a database, given wherever a file of either
        // kind is asked for.
        QFile F(Folder.File(QStringLiteral("notes.txt")));
        ASSERT_TRUE(F.open(QIODevice::WriteOnly));
        F.write("no database\n");
    }
    Start();

    // ---- the main window
    Expect("A page without a project", {{"No project", mtWarning}}, [&] { ClickTab(Main->pc, 1); });
    Expect("Open a file that is no project", {{"Open project", mtError}}, [&] {
        AnswerFile(Folder.File(QStringLiteral("notes.txt")));
        ChooseMenu(Main->mnOpen);
    });
    // The scenarios from here on need an open project.
    NewProject();
    Expect("Read versions without a query", {{"Read version", mtWarning}}, [&] { Click(Main->btCheckVer); });
    Expect("Select a file that is no database", {{"Select old version database", mtError}}, [&] {
        AnswerFile(Folder.File(QStringLiteral("notes.txt")));
        Click(Main->btOpen2);
    });
    Expect("The differences without a model", {{"Version differences", mtWarning}},
           [&] { ClickTab(Main->pc, 1); });
    Expect("Compare without databases", {{"Compare", mtWarning}}, [&] { Click(Main->btCompare); });
    ClickTab(Main->pc, 0);
    SelectDatabases(QStringLiteral("old.db"), QStringLiteral("new.db"));
    Type(Main->mGetVersionSQL, QStringLiteral("SELECT Nothing FROM Nowhere"));
    Click(Main->btSave);
    // The failing query shows two error boxes, both captioned Read version, and the status line
    // then reports the failure.
    Expect("A version query that fails", {{"Read version", mtError}, {"Read version", mtError}}, [&] { Click(Main->btCheckVer); });
    EXPECT_EQ(Main->lblStatus1->Caption(), QStringLiteral("The versions were not read."));
    Type(Main->mGetVersionSQL, QStringLiteral("SELECT Ver FROM AppVersion"));
    Click(Main->btSave);
    ClickTab(Main->pc, 1);
    // The first compare fills the rows. The second one, run over rows already there, asks before
    // going on.
    Click(Main->btCompare);
    Expect("Compare over rows", {{"Compare", mtConfirmation}}, [&] { Click(Main->btCompare); });
    Expect("Clear all table changes", {{"Clear all table changes", mtConfirmation}},
           [&] { ChooseMenu(Main->mnClearTbl); });
    Expect("Delete a row", {{"Delete record", mtConfirmation}}, [&] {
        ClickCell(Main->grTables, QStringLiteral("TableName"), 1);
        Click(Main->findChild<TvDBMoveButton*>(QStringLiteral("btTablesDelete")));
    });
    Expect("Paste a text into a number", {{"Paste", mtWarning}}, [&] {
        QGuiApplication::clipboard()->setText(QStringLiteral("many"));
        ClickCell(Main->grTables, QStringLiteral("Order"), 1);
        QTest::keyClick(Main->grTables->Widget(), Qt::Key_V, Qt::ControlModifier);
        QApplication::processEvents();
    });
    // The refused paste leaves the row being edited, so the edit is cancelled before the next
    // page.
    Main->grTables->DataSource()->DataSet()->Cancel();
    ClickTab(Main->pc, 2);
    Expect("Export without an output folder", {{"Create update files", mtWarning}}, [&] {
        Main->eDir->SetText(QString());
        Click(Main->btExport);
    });
    Expect("Export", {{"Create update files", mtInformation}}, [&] {
        Main->eDir->SetText(QStringLiteral("Out"));
        Click(Main->btExport);
    });
    Expect("Report", {{"Create update report", mtInformation}}, [&] { Click(Main->btReport); });
    // With the template copied in SetUp removed, the next report fails.
    QFile::remove(Folder.File(QStringLiteral("UpdateReport_template.rtf")));
    Expect("Report without its template", {{"Create update report", mtError}}, [&] { Click(Main->btReport); });
    ClickTab(Main->pc, 0);
    Type(Main->eProjectName, QStringLiteral("Renamed"));
    Expect("Close with an edit", {{"Save changes", mtConfirmation}}, [&] {
        // Cancel keeps the window open for the scenarios that follow.
        Dialogs.Answer(mrCancel);
        CloseWindow();
    });
    // Without this file, New project fails after the question about saving the edit.
    QFile::remove(Folder.File(QStringLiteral("empty.prj")));
    Expect("New project without its template", {{"Save changes", mtConfirmation}, {"New project", mtError}}, [&] {
        AnswerFile(Folder.File(QStringLiteral("second.prj")));
        Dialogs.Answer(mrNo);  // the edit is not kept
        ChooseMenu(Main->mnNew);
    });

    // ---- the library
    Expect("A document that cannot be opened", {{"Open file", mtError}}, [&] {
        // The recording shell reports failure for opening and printing, and is set back before the
        // next scenario.
        Shell.SetSucceeds(false);
        ExecuteFile(Folder.File(QStringLiteral("notes.txt")), QString(), QString(), 5, true);
    });
    Expect("A document that cannot be printed", {{"Print file", mtError}}, [&] {
        PrintFile(Folder.File(QStringLiteral("notes.txt")), QString(), QString(), 5);
    });
    Shell.SetSucceeds(true);
    Expect("Settings that cannot be saved", {{"Settings", mtError}}, [&] {
        TPropSaveFile Store;
        // The path lies under a folder that does not exist, so saving fails.
        Store.LoadFile(Folder.File(QStringLiteral("no/such/folder/s.ini")));
        Store.WriteString(QStringLiteral("S"), QStringLiteral("K"), QStringLiteral("v"));
        Store.SaveFile();
        Store.SetDisableAll(true);
    });
    Expect("A number that is none", {{"Input", mtError}}, [&] {
        TScriptedDialogService::TAnswer Typed;
        // "ten" is no integer, so InputInteger shows an error box. The input dialog itself is
        // skipped by Record.
        Typed.Act = [](TForm& F) { F.findChild<TEdit*>()->SetText(QStringLiteral("ten")); };
        Dialogs.Answer(Typed);
        int Value = 1;
        InputInteger(QStringLiteral("Input"), QStringLiteral("Percent:"), Value);
    });
    Expect("A text that is not found", {{"Find", mtInformation}}, [&] {
        TvMemoEx Memo;
        Memo.SetText(QStringLiteral("one two"));
        Memo.SearchText(QStringLiteral("three"), true, true);
    });
    Expect("A filter that is no expression", {{"Filter", mtError}}, [&] {
        // The doubled operator and the unclosed quote make this no valid expression.
        SetDataSetFilter(Data().tTables, QStringLiteral("TableName = = 'x"), true);
    });
    Expect("An application failure outside any command", {{"Error", mtError}},
           [&] { Application->ShowException(QStringLiteral("database is locked")); });

    // Every box, whatever its scenario, keeps the one style but the last, which no command names.
    for (size_t I = 0; I + 1 < FBoxes.size(); ++I)
        EXPECT_EQ(StyleFaults(FBoxes[I]), QStringList()) << FBoxes[I].Scenario.toStdString();
    // The last box is the application failure, and its only fault must be that bare caption.
    EXPECT_EQ(StyleFaults(FBoxes.back()),
              QStringList {"the caption \"Error\" says nothing of what the box is about"});

    // An error, a warning, a question and an information box side by side, each under a band with its caption.
    std::vector<const TBox*> Shown;
    // Takes the first box of each kind in the order they were recorded. The assertion below needs
    // one of each kind.
    for (const TMsgDlgType Kind : {mtError, mtWarning, mtConfirmation, mtInformation})
        for (const TBox& B : FBoxes)
            if (B.Kind == Kind) {
                Shown.push_back(&B);
                break;
            }
    ASSERT_EQ(Shown.size(), 4u);
    // The height in pixels of the caption band drawn above each shot.
    constexpr int Band = 20;
    int Width = 0, Height = 0;
    for (const TBox* B : Shown) {
        // Each shot adds its width plus a 10-pixel gap. For example, shots 300 and 360 wide make
        // the picture 680 wide, and it is as tall as the tallest shot plus the band.
        Width += B->Shot.width() + 10;
        Height = std::max(Height, B->Shot.height() + Band);
    }
    QImage Side(Width, Height, QImage::Format_RGB32);
    Side.fill(Qt::white);
    QPainter P(&Side);
    int X = 0;
    for (const TBox* B : Shown) {
        const QRect Title(X, 0, B->Shot.width(), Band);
        P.fillRect(Title, QColor(0x4A, 0x6E, 0xA9));
        P.setPen(Qt::white);
        P.drawText(Title, Qt::AlignCenter, B->Caption);
        P.drawImage(X, Band, B->Shot);
        X += B->Shot.width() + 10;
    }
    // The painter is ended before the image is saved, so that all drawing is finished.
    P.end();
    SaveShot(Side, QStringLiteral("message-boxes-side-by-side"));
}

} // namespace
