// One entry for every test program: a QApplication exists for the widget tests
// (offscreen), and GoogleTest runs the cases.
#include <QApplication>
#include <gtest/gtest.h>
#ifdef RZ_TEST_GUARDED_APP
#include "GuardedApplication.h"
using TestApplication = GuardedApplication; // events pass the program's guard
#else
using TestApplication = QApplication;
#endif

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? QByteArray("offscreen")
                                                                     : qgetenv("QT_QPA_PLATFORM"));
    // As the program does: Qt's default media backend plays nothing here.
    if (qEnvironmentVariableIsEmpty("QT_MEDIA_BACKEND"))
        qputenv("QT_MEDIA_BACKEND", "ffmpeg");
#ifdef RZ_TEST_ASSET_DIR
    // Run by hand, outside ctest, the windows still find the menu and pictures
    // the build made; a test that sets its own folder keeps it.
    if (qEnvironmentVariableIsEmpty("REZAVUVIR_ASSET_DIR"))
        qputenv("REZAVUVIR_ASSET_DIR", RZ_TEST_ASSET_DIR);
#endif
    TestApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
