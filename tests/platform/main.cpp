#include <gtest/gtest.h>

#include <QApplication>

// Widgets need a QApplication. Offscreen unless told otherwise: test discovery runs this program
// without the tests' environment, and no platform test needs a real display.
int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
