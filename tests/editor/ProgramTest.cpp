// The built program as a process of its own on a virtual display with a window manager, closed as a user closes it:
// it ends, keeps its settings beside itself and opens with them again.
#include "EdTestSupport.h"
#include "platform/rtl/IniFiles.h"
#include "platform/vcl/DialogService.h"

#include <QDeadlineTimer>
#include <QProcess>
#include <QRect>
#include <QStandardPaths>
#include <QThread>
#include <functional>
#include <gtest/gtest.h>

namespace {

// The caption with the project the tests open.
const QString sMainCaption = QStringLiteral("Generate Access DB update - project.prj");

// Waits until Done holds, for Ms milliseconds at most; whether it held.
bool WaitFor(const std::function<bool()>& Done, int Ms)
{
    const QDeadlineTimer Deadline(Ms);
    while (!Done()) {
        if (Deadline.hasExpired())
            return false;
        QThread::msleep(50);
    }
    return true;
}

// A process of the test, stopped when the test leaves it running.
class TChild : public QProcess {
public:
    ~TChild() override
    {
        if (state() == NotRunning)
            return;
        terminate();
        if (!waitForFinished(3000)) {
            kill();
            waitForFinished(3000);
        }
    }
};

// A virtual display with a window manager, and the window system's tools run on it.
class TDesktop {
public:
    struct TWindow {
        QString Id;
        QRect Place;
    };

    // Empty when the display and its window manager run, else why not.
    QString Start()
    {
        for (const char* Tool : {"Xvfb", "openbox", "wmctrl", "xdotool", "xprop"})
            if (QStandardPaths::findExecutable(QLatin1String(Tool)).isEmpty())
                return QStringLiteral("%1 is not installed").arg(QLatin1String(Tool));
        // The server picks a free display and writes its number once it takes connections.
        FServer.start(QStringLiteral("Xvfb"), {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-screen"),
                                               QStringLiteral("0"), QStringLiteral("1280x1024x24"),
                                               QStringLiteral("-nolisten"), QStringLiteral("tcp")});
        const auto Told = [this] {
            if (!FServer.canReadLine())
                FServer.waitForReadyRead(100);
            return FServer.canReadLine() || FServer.state() == QProcess::NotRunning;
        };
        if (!WaitFor(Told, 15000) || !FServer.canReadLine())
            return QStringLiteral("the virtual display did not start");
        FDisplay = u':' + QString::fromLatin1(FServer.readLine()).trimmed();
        FManager.setProcessEnvironment(Environment());
        FManager.start(QStringLiteral("openbox"), {});
        if (!WaitFor([this] { return Tool(QStringLiteral("wmctrl"), {QStringLiteral("-m")}).contains("Name:"); }, 15000))
            return QStringLiteral("the window manager did not start");
        return QString();
    }

    QProcessEnvironment Environment() const
    {
        QProcessEnvironment Env = QProcessEnvironment::systemEnvironment();
        Env.insert(QStringLiteral("DISPLAY"), FDisplay);
        Env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        return Env;
    }

    // Runs a tool on the display; what it printed.
    QString Tool(const QString& Program, const QStringList& Arguments) const
    {
        QProcess P;
        P.setProcessEnvironment(Environment());
        P.start(Program, Arguments);
        if (!P.waitForFinished(10000)) {
            P.kill();
            P.waitForFinished();
        }
        return QString::fromLocal8Bit(P.readAllStandardOutput());
    }

    // The window of process Pid captioned Caption (the main window by default) as the window manager lists it; an
    // empty id while there is none.
    TWindow MainWindow(qint64 Pid, const QString& Caption = sMainCaption) const
    {
        const QString List = Tool(QStringLiteral("wmctrl"), {QStringLiteral("-l"), QStringLiteral("-p"), QStringLiteral("-G")});
        for (const QString& Line : List.split(u'\n')) {
            // id, desktop, process, x, y, width, height, host, title
            const QStringList F = Line.simplified().split(u' ');
            if (F.size() >= 9 && F[2].toLongLong() == Pid && F.mid(8).join(u' ') == Caption)
                return {F[0], QRect(F[3].toInt(), F[4].toInt(), F[5].toInt(), F[6].toInt())};
        }
        return {};
    }

    // Whether the window manager keeps window Id maximised.
    bool IsMaximised(const QString& Id) const
    {
        const QString State = Tool(QStringLiteral("xprop"), {QStringLiteral("-id"), Id, QStringLiteral("_NET_WM_STATE")});
        return State.contains(QStringLiteral("_NET_WM_STATE_MAXIMIZED_VERT"))
            && State.contains(QStringLiteral("_NET_WM_STATE_MAXIMIZED_HORZ"));
    }

    bool IsActive(const QString& Id) const
    {
        return Tool(QStringLiteral("xdotool"), {QStringLiteral("getactivewindow")}).trimmed().toULongLong()
            == Id.toULongLong(nullptr, 16);
    }

private:
    TChild FServer;
    TChild FManager;
    QString FDisplay;
};

// Whether process Pid holds File open.
bool HoldsOpen(qint64 Pid, const QString& File)
{
    const QString Wanted = QFileInfo(File).canonicalFilePath();
    const QDir Fds(QStringLiteral("/proc/%1/fd").arg(Pid));
    for (const QString& Fd : Fds.entryList(QDir::Files | QDir::System | QDir::NoDotAndDotDot))
        if (QFile::symLinkTarget(Fds.filePath(Fd)) == Wanted)
            return true;
    return false;
}

class EditNorvaneProgram : public ::testing::Test {
protected:
    void SetUp() override
    {
        const QString Why = Desktop.Start();
        if (!Why.isEmpty())
            GTEST_SKIP() << "the program cannot run on a virtual display here: " << Why.toStdString();
        ASSERT_TRUE(QFile::copy(BinPath(QStringLiteral("EditNorvane")), Folder.File(QStringLiteral("EditNorvane"))));
        Project = Folder.NewProject(QStringLiteral("project.prj"));
        ASSERT_EQ(RunSQL(Project, QStringLiteral("UPDATE \"_ProjectInfo\" SET \"ProjectName\" = 'Process'")), QString());
    }

    QString Settings() const { return Folder.File(QStringLiteral("EditNorvane.ini")); }

    // Starts the program and waits until its window shows and it has opened the project.
    TDesktop::TWindow Start(TChild& Program)
    {
        Program.setProcessEnvironment(Desktop.Environment());
        Program.setWorkingDirectory(Folder.Path());
        Program.setProcessChannelMode(QProcess::MergedChannels);
        Program.start(Folder.File(QStringLiteral("EditNorvane")), {});
        EXPECT_TRUE(Program.waitForStarted());
        TDesktop::TWindow Window;
        EXPECT_TRUE(WaitFor([&] { return !(Window = Desktop.MainWindow(Program.processId())).Id.isEmpty(); }, 30000))
            << "no main window captioned \"" << sMainCaption.toStdString() << "\"";
        EXPECT_TRUE(WaitFor([&] { return HoldsOpen(Program.processId(), Project); }, 30000))
            << "the project named by the settings was not opened";
        return Window;
    }

    // Waits for the program to end after its window was closed; true when it ended by itself with status 0.
    static bool EndsWithSuccess(TChild& Program)
    {
        const bool Ended = Program.waitForFinished(10000);
        EXPECT_TRUE(Ended) << "still running 10 s after its window was closed";
        EXPECT_EQ(Program.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(Program.exitCode(), 0) << Program.readAll().toStdString();
        return Ended && Program.exitStatus() == QProcess::NormalExit && Program.exitCode() == 0;
    }

    // What the settings file holds now: the project, the window's place and the tables grid's sort.
    void ExpectSettings(const QRect& Place) const
    {
        const TMemIniFile Ini(Settings());
        EXPECT_EQ(Ini.ReadString(QStringLiteral("EdMain"), QStringLiteral("LastProject"), QString()), Project);
        const QString XY = QStringLiteral("EdMain_XY");
        EXPECT_EQ(QRect(QPoint(Ini.ReadInteger(XY, QStringLiteral("Left"), -1), Ini.ReadInteger(XY, QStringLiteral("Top"), -1)),
                        QPoint(Ini.ReadInteger(XY, QStringLiteral("Right"), -1) - 1,
                               Ini.ReadInteger(XY, QStringLiteral("Bottom"), -1) - 1)),
                  Place);
        const QString Grid = QStringLiteral("EdMain.grTables");
        EXPECT_EQ(Ini.ReadString(Grid, QStringLiteral("SortField"), QString()), QStringLiteral("TableName"));
        EXPECT_TRUE(Ini.ReadBool(Grid, QStringLiteral("SortDesc"), false));
    }

    TDesktop Desktop;
    TProgramFolder Folder;
    QString Project;
};

// Closed by the window manager (as its close button does), then by Alt+F4: each time the program ends with
// status 0, having written the project, the window's place and the grid's sort; the second start comes back to
// the project and the place the first one left. On the way the window manager cannot make the window smaller than
// its minimum.
TEST_F(EditNorvaneProgram, ClosingTheWindowEndsTheProgramAndKeepsItsSettings)
{
    {
        QFile F(Settings());
        ASSERT_TRUE(F.open(QIODevice::WriteOnly));
        F.write(QStringLiteral("[EdMain]\nLastProject=%1\n\n[EdMain.grTables]\nSortField=TableName\nSortDesc=1\n")
                    .arg(Project).toUtf8());
    }
    const QRect Place(100, 80, 800, 600);
    QRect Shown;
    {
        TChild Program;
        const TDesktop::TWindow Window = Start(Program);
        ASSERT_FALSE(Window.Id.isEmpty());
        const auto Resize = [&](const QRect& To) {
            Desktop.Tool(QStringLiteral("wmctrl"), {QStringLiteral("-i"), QStringLiteral("-r"), Window.Id, QStringLiteral("-e"),
                                                    QStringLiteral("0,%1,%2,%3,%4").arg(To.x()).arg(To.y())
                                                        .arg(To.width()).arg(To.height())});
        };
        // The window manager keeps the window at its minimum size at least.
        Resize(QRect(Place.topLeft(), QSize(400, 400)));
        EXPECT_TRUE(WaitFor([&] { return Desktop.MainWindow(Program.processId()).Place.size() == QSize(540, 550); }, 10000))
            << "the window is not 540 x 550 when asked to be smaller";
        Resize(Place);
        ASSERT_TRUE(WaitFor([&] { return Desktop.MainWindow(Program.processId()).Place.size() == Place.size(); }, 10000));
        Shown = Desktop.MainWindow(Program.processId()).Place;
        Desktop.Tool(QStringLiteral("wmctrl"), {QStringLiteral("-i"), QStringLiteral("-c"), Window.Id});
        ASSERT_TRUE(EndsWithSuccess(Program));
    }
    ExpectSettings(Place);

    TChild Program;
    const TDesktop::TWindow Window = Start(Program);
    ASSERT_FALSE(Window.Id.isEmpty());
    EXPECT_EQ(Window.Place, Shown);
    Desktop.Tool(QStringLiteral("wmctrl"), {QStringLiteral("-i"), QStringLiteral("-a"), Window.Id});
    ASSERT_TRUE(WaitFor([&] { return Desktop.IsActive(Window.Id); }, 10000));
    Desktop.Tool(QStringLiteral("xdotool"), {QStringLiteral("key"), QStringLiteral("--clearmodifiers"), QStringLiteral("alt+F4")});
    ASSERT_TRUE(EndsWithSuccess(Program));
    ExpectSettings(Place);
}

// A second instance opens its window 32 px right and down from the first one's, frame to frame. Maximised by the
// window manager, again and again, a window stays maximised and on the screen, and restored it has its place back.
TEST_F(EditNorvaneProgram, AFurtherWindowOpensOffsetAndAMaximisedOneStaysSo)
{
    {
        QFile F(Settings());
        ASSERT_TRUE(F.open(QIODevice::WriteOnly));
        F.write(QStringLiteral("[EdMain]\nLastProject=%1\n").arg(Project).toUtf8());
    }
    TChild First;
    const TDesktop::TWindow Window = Start(First);
    ASSERT_FALSE(Window.Id.isEmpty());
    TChild Second;
    Second.setProcessEnvironment(Desktop.Environment());
    Second.setWorkingDirectory(Folder.Path());
    Second.start(Folder.File(QStringLiteral("EditNorvane")), {});
    ASSERT_TRUE(Second.waitForStarted());
    const QString ReadOnly = sMainCaption + QStringLiteral(" (read-only)");
    const QPoint Offset = Window.Place.topLeft() + QPoint(32, 32);
    QRect Further;
    EXPECT_TRUE(WaitFor([&] {
        Further = Desktop.MainWindow(Second.processId(), ReadOnly).Place;
        return Further.topLeft() == Offset;
    }, 30000)) << "the second window is at " << Further.x() << "," << Further.y() << ", not " << Offset.x() << ","
               << Offset.y();
    Second.kill();
    Second.waitForFinished();

    for (int I = 0; I < 5; ++I) {
        SCOPED_TRACE(I);
        Desktop.Tool(QStringLiteral("wmctrl"), {QStringLiteral("-i"), QStringLiteral("-r"), Window.Id, QStringLiteral("-b"),
                                                QStringLiteral("add,maximized_vert,maximized_horz")});
        ASSERT_TRUE(WaitFor([&] { return Desktop.IsMaximised(Window.Id); }, 10000));
        // The program has had its say once the window has settled.
        QThread::msleep(700);
        EXPECT_TRUE(Desktop.IsMaximised(Window.Id));
        const QRect Maximised = Desktop.MainWindow(First.processId()).Place;
        EXPECT_EQ(Maximised.left(), 0);
        EXPECT_EQ(Maximised.width(), 1280);
        EXPECT_LT(Maximised.height(), 1024);
        Desktop.Tool(QStringLiteral("wmctrl"), {QStringLiteral("-i"), QStringLiteral("-r"), Window.Id, QStringLiteral("-b"),
                                                QStringLiteral("remove,maximized_vert,maximized_horz")});
        ASSERT_TRUE(WaitFor([&] { return !Desktop.IsMaximised(Window.Id); }, 10000));
        QRect Restored;
        EXPECT_TRUE(WaitFor([&] { return (Restored = Desktop.MainWindow(First.processId()).Place) == Window.Place; }, 5000))
            << Restored.x() << "," << Restored.y() << " " << Restored.width() << "x" << Restored.height() << " against "
            << Window.Place.x() << "," << Window.Place.y() << " " << Window.Place.width() << "x" << Window.Place.height();
    }
    Desktop.Tool(QStringLiteral("wmctrl"), {QStringLiteral("-i"), QStringLiteral("-c"), Window.Id});
    EXPECT_TRUE(EndsWithSuccess(First));
}

// Two instances on one project: the program running with it open makes this one read-only, said once; the
// program started while this one holds the project says so and shows it read-only, and closes without writing to it;
// this one then saves without a question, since nothing else wrote.
TEST_F(EditNorvaneProgram, TheSecondInstanceOnAProjectIsToldAndWritesNothing)
{
    {
        QFile F(Settings());
        ASSERT_TRUE(F.open(QIODevice::WriteOnly));
        F.write(QStringLiteral("[EdMain]\nLastProject=%1\n").arg(Project).toUtf8());
    }
    TScriptedDialogService Dialogs;
    TFakeEdView View;
    TEdData Data(View);
    Data.SetAppDir(Folder.Path());
    {
        TChild First;
        ASSERT_FALSE(Start(First).Id.isEmpty());
        ASSERT_TRUE(Data.OpenProject(Project));
        EXPECT_TRUE(Data.ProjectReadOnly());
        EXPECT_TRUE(View.ReadOnly);
        ASSERT_EQ(Dialogs.Shown().size(), 1u);
        EXPECT_TRUE(Dialogs.Shown()[0].Text.contains(QStringLiteral("(process %1)").arg(First.processId())))
            << Dialogs.Shown()[0].Text.toStdString();
        EXPECT_FALSE(Data.tProjectInfo->CanModify());
        Desktop.Tool(QStringLiteral("wmctrl"), {QStringLiteral("-i"), QStringLiteral("-c"), Desktop.MainWindow(First.processId()).Id});
        ASSERT_TRUE(EndsWithSuccess(First));
    }

    // Now this one holds the project; the program started on it is the second.
    ASSERT_TRUE(Data.OpenProject(Project));
    ASSERT_FALSE(Data.ProjectReadOnly());
    const QByteArray Before = FileBytes(Project);
    TChild Second;
    Second.setProcessEnvironment(Desktop.Environment());
    Second.setWorkingDirectory(Folder.Path());
    Second.start(Folder.File(QStringLiteral("EditNorvane")), {});
    ASSERT_TRUE(Second.waitForStarted());
    TDesktop::TWindow Main;
    EXPECT_TRUE(WaitFor([&] {
        return !(Main = Desktop.MainWindow(Second.processId(), sMainCaption + QStringLiteral(" (read-only)"))).Id.isEmpty();
    }, 30000)) << "no read-only main window: " << Desktop.Tool(QStringLiteral("wmctrl"), {QStringLiteral("-l"), QStringLiteral("-p")}).toStdString();
    TDesktop::TWindow Told;
    // The box says what it is about: the project the second instance opened.
    EXPECT_TRUE(WaitFor([&] { return !(Told = Desktop.MainWindow(Second.processId(), QStringLiteral("Open project"))).Id.isEmpty(); },
                        30000)) << "no message";
    Desktop.Tool(QStringLiteral("wmctrl"), {QStringLiteral("-i"), QStringLiteral("-a"), Told.Id});
    ASSERT_TRUE(WaitFor([&] { return Desktop.IsActive(Told.Id); }, 10000));
    Desktop.Tool(QStringLiteral("xdotool"), {QStringLiteral("key"), QStringLiteral("--clearmodifiers"), QStringLiteral("Return")});
    EXPECT_TRUE(WaitFor([&] { return Desktop.MainWindow(Second.processId(), QStringLiteral("Open project")).Id.isEmpty(); }, 10000));
    Desktop.Tool(QStringLiteral("wmctrl"), {QStringLiteral("-i"), QStringLiteral("-c"), Main.Id});
    ASSERT_TRUE(EndsWithSuccess(Second));
    EXPECT_EQ(FileBytes(Project), Before) << "the second instance wrote nothing";
    EXPECT_TRUE(QFileInfo::exists(Project + QStringLiteral(".lock"))) << "and left this one's mark";

    Data.tProjectInfo->Edit();
    Data.ProjectField(QStringLiteral("ProjectDescription"))->SetAsString(QStringLiteral("Mine"));
    Data.tProjectInfo->Post();
    EXPECT_EQ(Dialogs.Shown().size(), 1u) << "saved without a question";
    EXPECT_EQ(QueryRows(Project, QStringLiteral("SELECT \"ProjectDescription\" FROM \"_ProjectInfo\"")), QStringList{"Mine"});
}

} // namespace
