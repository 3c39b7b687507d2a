// Runs the GoogleTest cases of one test executable inside a QApplication, headless unless told otherwise.
#include "platform/vcl/Application.h"

#include <QApplication>
#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    ::testing::InitGoogleTest(&argc, argv);
    QApplication app(argc, argv);
    TApplication application; // the library's Application and Screen
    return RUN_ALL_TESTS();
}
