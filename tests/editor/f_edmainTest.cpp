#include "editor/f_edmain.h"

#include "EdTestSupport.h"
#include "support/SaveShot.h"
#include "platform/shell/DialogService.h"
#include "platform/shell/ShellService.h"
#include "platform/vcl/Application.h"
#include "platform/vcl/ComCtrls.h"

#include <QApplication>
#include <QTest>
#include <gtest/gtest.h>

namespace {

class EdMainTest : public ::testing::Test {
protected:
    void SetUp() override { Application->SetProgramFolder(Folder.Path()); }
    void TearDown() override { Application->SetProgramFolder(QString()); }

    void Start()
    {
        Main = std::make_unique<TEdMain>();
        Main->Show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(Main->Widget()));
        QApplication::processEvents();
    }

    TProgramFolder Folder;
    TScriptedDialogService Dialogs;
    TRecordingShellService Shell;
    std::unique_ptr<TEdMain> Main;
};

TEST_F(EdMainTest, Shows)
{
    Start();
    for (int I = 0; I < 4; ++I) {
        Main->pc->SetActivePageIndex(I);
        QApplication::processEvents();
        SaveShot(Main->Widget()->grab().toImage(), QStringLiteral("edmain_page%1").arg(I));
    }
}

} // namespace
