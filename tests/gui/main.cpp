/*
 * Runs the GUI tests under the QApplication that widgets need.
 */
#include "support/QtTestMain.h"

int main(int argc, char** argv) {
    return km::test::RunTestsWithQApplication(argc, argv);
}
