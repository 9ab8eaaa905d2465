#pragma once

#include <gtest/gtest.h>

#include <QApplication>

namespace km::test {

// The body of main() for test programs whose tests need widgets. Offscreen unless told otherwise: test
// discovery runs the program without the tests' environment, and no test needs a real display.
inline int RunTestsWithQApplication(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}

} // namespace km::test
