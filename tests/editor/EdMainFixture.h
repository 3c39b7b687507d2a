#pragma once
// The real main window in a program folder of its own, driven by mouse and keys, for the tests of the editor's
// window and of what it uses.

#include "EdTestSupport.h"
#include "controls/vDBComponents_Edit.h"
#include "controls/vImprovedComps.h"
#include "editor/f_edmain.h"
#include "grid/vDBGrid.h"
#include "platform/shell/ShellService.h"
#include "platform/vcl/Application.h"
#include "platform/vcl/ComCtrls.h"
#include "platform/vcl/DialogService.h"
#include "platform/vcl/Menus.h"

#include <QApplication>
#include <QMenu>
#include <QTabBar>
#include <QTest>
#include <gtest/gtest.h>

// The real window in a program folder of its own, driven by mouse and keys; every dialog is answered by the
// scripted service and every shell action recorded.
class EdMainTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Application->SetProgramFolder(Folder.Path());
        QFile::copy(BinPath(QStringLiteral("UpdateReport_template.rtf")),
                    Folder.File(QStringLiteral("UpdateReport_template.rtf")));
    }
    void TearDown() override
    {
        Main.reset();
        Application->SetProgramFolder(QString());
    }

    void Start()
    {
        Main = std::make_unique<TEdMain>();
        Main->Show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(Main->Widget()));
        Main->Widget()->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(Main->Widget()));
        QApplication::processEvents();
    }
    // Closes the window as the user does; true when it closed.
    bool CloseWindow()
    {
        Main->Widget()->close();
        QApplication::processEvents();
        return !Main->Widget()->isVisible();
    }
    void Restart()
    {
        ASSERT_TRUE(CloseWindow());
        Main.reset();
        Start();
    }

    TEdData& Data() const { return *Main->Data(); }
    QString Field(const QString& Name) const { return Data().ProjectField(Name)->AsString(); }
    QString Settings() const { return Folder.File(QFileInfo(Application->ExeName()).completeBaseName() + ".ini"); }

    void Click(TControl* Control)
    {
        QTest::mouseClick(Control->Widget(), Qt::LeftButton, {}, Control->Widget()->rect().center());
        QApplication::processEvents();
        Reactivate();
    }
    // A status window or dialog that closed hands the activation back to the main window, as the window
    // system does.
    void Reactivate()
    {
        if (Main && Main->Widget()->isVisible()) {
            Main->Widget()->activateWindow();
            QApplication::processEvents();
        }
    }
    static void ClickTab(TPageControl* Pages, int Index)
    {
        auto* Bar = Pages->Widget()->findChild<QTabBar*>();
        QTest::mouseClick(Bar, Qt::LeftButton, {}, Bar->tabRect(Index).center());
        QApplication::processEvents();
    }
    // Opens the project menu by its button and clicks Item.
    void ChooseMenu(TMenuItem* Item)
    {
        QTest::mouseClick(Main->btProj->Widget(), Qt::LeftButton, {}, Main->btProj->Widget()->rect().center());
        QApplication::processEvents();
        QMenu* Menu = Main->pmProject->Menu();
        ASSERT_TRUE(Menu->isVisible());
        QTest::mouseClick(Menu, Qt::LeftButton, {}, Menu->actionGeometry(Item->Action()).center());
        QApplication::processEvents();
        Reactivate();
    }
    // Replaces the text of an edit or memo by typing.
    void Type(TControl* Control, const QString& Text)
    {
        Click(Control);
        QWidget* Target = QApplication::focusWidget();
        ASSERT_NE(Target, nullptr);
        QTest::keyClick(Target, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(Target, Qt::Key_Delete);
        QTest::keyClicks(Target, Text);
        QApplication::processEvents();
    }
    static QPoint CellCenter(TvDBGrid* Grid, const QString& FieldName, int Row)
    {
        for (int I = 0; I < Grid->Columns()->Count(); ++I)
            if (Grid->Columns()->Items(I)->FieldName() == FieldName)
                return ToQRect(Grid->CellRect(Grid->DataToRawColumn(I), Row)).center();
        return {};
    }
    static void ClickCell(TvDBGrid* Grid, const QString& FieldName, int Row)
    {
        QTest::mouseClick(Grid->Viewport(), Qt::LeftButton, {}, CellCenter(Grid, FieldName, Row));
        QApplication::processEvents();
    }
    // A field's values down a dataset, the position kept.
    static QStringList Values(TDataSet* DataSet, const QString& FieldName)
    {
        QStringList L;
        if (DataSet->IsEmpty())
            return L;
        const TBookmark B = DataSet->GetBookmark();
        DataSet->DisableControls();
        for (DataSet->First(); !DataSet->Eof(); DataSet->Next())
            L << DataSet->FieldByName(FieldName)->AsString();
        DataSet->GotoBookmark(B);
        DataSet->EnableControls();
        return L;
    }
    QStringList Warnings() const
    {
        QStringList L;
        for (const auto& S : Dialogs.Shown())
            if (S.Kind == TScriptedDialogService::dkMessage || S.Kind == TScriptedDialogService::dkForm)
                L << S.Text.trimmed();
        return L;
    }
    // The error boxes shown, each as "caption: text" on one line.
    QStringList Errors() const
    {
        QStringList L;
        for (const auto& S : Dialogs.Shown())
            if (S.DlgType == mtError)
                L << S.Caption + QStringLiteral(": ") + S.Text.simplified();
        return L;
    }
    void AnswerFile(const QString& FileName)
    {
        TScriptedDialogService::TAnswer A;
        A.Files = {FileName};
        Dialogs.Answer(A);
    }
    // Selects the OLD and the NEW database by their buttons (SQLite files, asked for no password), Relative to the
    // program folder.
    void SelectDatabases(const QString& Old, const QString& New)
    {
        for (const auto& [Button, Name] : {std::pair<TControl*, QString> {Main->btOpen2, Old},
                                           std::pair<TControl*, QString> {Main->btOpen1, New}}) {
            AnswerFile(Folder.File(Name));
            Click(Button);
        }
    }
    // An answer typed into the dialog as the user does: its window takes the focus and Key goes to its focused
    // control. Otherwise is what the dialog gives when the key does nothing.
    static TScriptedDialogService::TAnswer KeyAnswer(Qt::Key Key, TModalResult Otherwise = mrYes)
    {
        TScriptedDialogService::TAnswer A;
        A.Result = Otherwise;
        A.Act = [Key](TForm& F) {
            F.Widget()->activateWindow();
            ASSERT_TRUE(QTest::qWaitForWindowActive(F.Widget()));
            QTest::keyClick(QApplication::focusWidget(), Key);
        };
        return A;
    }
    // A new project made through the menu, its name typed and saved.
    void NewProject(const QString& Name = QStringLiteral("demo.prj"))
    {
        AnswerFile(Folder.File(Name));
        ChooseMenu(Main->mnNew);
        Type(Main->eProjectName, QStringLiteral("Demo"));
        Click(Main->btSave);
    }

    // A first start, a new project over the OLD and the NEW database, saved, and its page of differences shown.
    void StartOnDifferences(const QString& Old, const QString& New)
    {
        Start();
        NewProject();
        SelectDatabases(Old, New);
        Click(Main->btSave);
        ClickTab(Main->pc, 1);
        ASSERT_EQ(Main->pc->ActivePageIndex(), 1);
    }

    TProgramFolder Folder;
    TScriptedDialogService Dialogs;
    TRecordingShellService Shell;
    std::unique_ptr<TEdMain> Main;
};
