#include "platform/vcl/FileDialogFit.h"

#include "platform/vcl/Dialogs.h"
#include "support/SaveShot.h"

#include <QApplication>
#include <QFile>
#include <QFileDialog>
#include <QHeaderView>
#include <QListView>
#include <QScreen>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QTreeView>
#include <gtest/gtest.h>

#include <functional>

namespace {

// The application's font at a size for the time of a test, and the desktop's memory of its file dialogs (Qt keeps
// the columns' widths of the last one) in a folder of the test's own.
class FileDialogFit : public ::testing::Test {
protected:
    void SetUp() override
    {
        for (const char* Name : {"NewDemo.db", "OldDemo.sqlite3"}) {
            QFile F(FDir.filePath(QLatin1String(Name)));
            ASSERT_TRUE(F.open(QIODevice::WriteOnly));
        }
        QStandardPaths::setTestModeEnabled(true);
        TFileDialogFit::SetKeptSize(QSize());
    }
    void TearDown() override
    {
        QApplication::setFont(FFont);
        TFileDialogFit::SetKeptSize(QSize());
        QStandardPaths::setTestModeEnabled(false);
    }

    static void SetFontSize(int Points)
    {
        QFont F = QApplication::font();
        F.setPointSize(Points);
        QApplication::setFont(F);
    }

    // Opens the file dialog as a component does; Look sees it once it shows, then it is cancelled.
    bool Open(const std::function<void(QFileDialog&)>& Look)
    {
        TOpenDialog Dialog;
        Dialog.SetInitialDir(FDir.path());
        Dialog.SetFilter(QStringLiteral("Databases|*.db;*.sqlite3|All files|*"));
        QTimer Poll;
        Poll.setInterval(20);
        QObject::connect(&Poll, &QTimer::timeout, [&] {
            auto* Shown = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            if (!Shown || !Shown->isVisible())
                return;
            Poll.stop();
            Look(*Shown);
            Shown->reject();
        });
        Poll.start();
        return Dialog.Execute();
    }

    QFont FFont = QApplication::font();
    QTemporaryDir FDir;
};

// With a 14-point font, also after a dialog at a smaller font had its columns made narrow, each column is as wide
// as its header, the places as wide as their names, and the dialog shows all columns (or is as wide as the screen).
TEST_F(FileDialogFit, ItsColumnsAreWideEnoughForTheirHeadersAtALargeFont)
{
    SetFontSize(9);
    Open([](QFileDialog& D) {
        QHeaderView* Header = D.findChild<QTreeView*>(QStringLiteral("treeView"))->header();
        for (int I = 0; I < Header->count(); ++I)
            Header->resizeSection(I, Header->minimumSectionSize());
    });
    SetFontSize(14);
    Open([](QFileDialog& D) {
        auto* List = D.findChild<QTreeView*>(QStringLiteral("treeView"));
        ASSERT_NE(List, nullptr);
        QHeaderView* Header = List->header();
        ASSERT_EQ(Header->count(), 4);
        const bool AsWideAsTheScreen = D.frameGeometry().width() >= D.screen()->availableGeometry().width();
        for (int I = 0; I < Header->count(); ++I) {
            SCOPED_TRACE(List->model()->headerData(I, Qt::Horizontal).toString().toStdString());
            EXPECT_GE(Header->sectionSize(I), Header->sectionSizeHint(I));
            if (!AsWideAsTheScreen) {
                EXPECT_LE(Header->sectionViewportPosition(I) + Header->sectionSize(I), List->viewport()->width());
            }
        }
        auto* Places = D.findChild<QListView*>(QStringLiteral("sidebar"));
        ASSERT_NE(Places, nullptr);
        EXPECT_LE(Places->sizeHintForColumn(0), Places->viewport()->width());
        EXPECT_TRUE(D.isSizeGripEnabled());
        EXPECT_LT(D.minimumSizeHint().width(), D.width());
        SaveShot(D.grab().toImage(), QStringLiteral("file_dialog_14pt"));
    });
}

// The size the user gives a file dialog is the size the next one opens at; one the user left as it was leaves
// nothing kept.
TEST_F(FileDialogFit, KeepsTheSizeTheUserGaveIt)
{
    QSize Fitted;
    Open([&](QFileDialog& D) { Fitted = D.size(); });
    EXPECT_FALSE(TFileDialogFit::KeptSize().isValid());
    const QSize Given = Fitted - QSize(60, 40);
    // The window system resizes the dialog as the user drags its corner.
    Open([&](QFileDialog& D) { D.resize(Given); });
    EXPECT_EQ(TFileDialogFit::KeptSize(), Given);
    QSize Reopened;
    Open([&](QFileDialog& D) { Reopened = D.size(); });
    EXPECT_EQ(Reopened, Given);
}

} // namespace
