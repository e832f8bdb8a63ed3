// SPDX-License-Identifier: GPL-3.0-or-later
// Test runner with one QApplication. Test discovery runs this binary at build time without the
// test environment, so the offscreen platform is chosen here when none is set.
#include <gtest/gtest.h>

#include <QApplication>

int main(int argc, char* argv[]) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
