// Runs the GoogleTest cases of one test executable inside a QApplication, headless unless told otherwise.
#include "TestFixtures.h"
#include "platform/vcl/Application.h"

#include <QApplication>
#include <QFontDatabase>
#include <gtest/gtest.h>

namespace {

// Text is measured with the fonts shipped beside the tests, whatever the machine has installed: the process's
// font configuration holds no font folder, so every family a test or a form asks for comes out as the shipped
// one, rendered the same way everywhere. Programs the tests start still see the machine's fonts.
void UseTheShippedFonts()
{
    const bool HadConfig = qEnvironmentVariableIsSet("FONTCONFIG_FILE");
    const QByteArray Config = qgetenv("FONTCONFIG_FILE");
    qputenv("FONTCONFIG_FILE", FixturePath(QStringLiteral("fonts/fonts.conf")).toLocal8Bit());
    QFontDatabase::families(); // the configuration is read now, once
    if (HadConfig)
        qputenv("FONTCONFIG_FILE", Config);
    else
        qunsetenv("FONTCONFIG_FILE");
    for (const char* File : {"fonts/Go-Regular.ttf", "fonts/Go-Bold.ttf"}) {
        if (QFontDatabase::addApplicationFont(FixturePath(QString::fromLatin1(File))) < 0)
            qFatal("The tests' font %s cannot be loaded.", File);
    }
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    ::testing::InitGoogleTest(&argc, argv);
    QApplication app(argc, argv);
    UseTheShippedFonts();
    TApplication application; // the library's Application and Screen
    return RUN_ALL_TESTS();
}
