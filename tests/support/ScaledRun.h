#pragma once
// Runs the test in progress again in a child process of the same test program, headless on one screen of a given
// size at a given scale factor: the scale of a process is fixed when its application object is made.
//   TEST_P(Suite, Case) { if (!InScaledRun()) return RunScaled(GetParam().Factor, GetParam().Pixels); ... }
// The child's failures are the test's, with its output.

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QSize>
#include <QTemporaryDir>
#include <gtest/gtest.h>

inline bool InScaledRun()
{
    return qEnvironmentVariableIsSet("NORVANE_SCALED_RUN");
}

// Pixels is the screen's size in device pixels; the program sees it divided by Factor.
inline void RunScaled(double Factor, QSize Pixels)
{
    const ::testing::TestInfo* Info = ::testing::UnitTest::GetInstance()->current_test_info();
    QTemporaryDir Dir;
    ASSERT_TRUE(Dir.isValid());
    const QString Config = Dir.filePath(QStringLiteral("screen.json"));
    {
        QFile F(Config);
        ASSERT_TRUE(F.open(QIODevice::WriteOnly));
        F.write(QStringLiteral(R"({"screens": [{"name": "scaled", "x": 0, "y": 0, "width": %1, "height": %2,
                                   "logicalDpi": 96, "logicalBaseDpi": 96}]})")
                    .arg(Pixels.width())
                    .arg(Pixels.height())
                    .toUtf8());
    }
    QProcessEnvironment Env = QProcessEnvironment::systemEnvironment();
    Env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen:configfile=") + Config);
    Env.insert(QStringLiteral("QT_SCALE_FACTOR"), QString::number(Factor));
    Env.insert(QStringLiteral("NORVANE_SCALED_RUN"), QStringLiteral("1"));
    QProcess Child;
    Child.setProcessEnvironment(Env);
    Child.setProcessChannelMode(QProcess::MergedChannels);
    Child.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("--gtest_filter=%1.%2").arg(QLatin1String(Info->test_suite_name()), QLatin1String(Info->name()))});
    ASSERT_TRUE(Child.waitForFinished(240000)) << "the scaled run did not end";
    const QByteArray Output = Child.readAll();
    EXPECT_EQ(Child.exitStatus(), QProcess::NormalExit) << Output.toStdString();
    EXPECT_EQ(Child.exitCode(), 0) << Output.toStdString();
    EXPECT_TRUE(Output.contains("[  PASSED  ] 1 test")) << Output.toStdString();
}
