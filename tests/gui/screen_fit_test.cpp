// SPDX-License-Identifier: GPL-3.0-or-later
// The window lies wholly on the screen: the geometry rule, and the window's first and restored
// place on the test's 1920 x 1080 screen.
#include "app/screen_fit.hpp"

#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QWindow>

#include "app/form1.hpp"
#include "gui/answering_dialogs.hpp"

namespace {

using quillet::FitOnScreen;

struct FitCase {
    const char* label;
    QRect window;
    QRect expected;
};

TEST(ScreenFit, KeepsWhatFitsAndOtherwiseMovesThenShrinks) {
    const QRect screen(0, 0, 1366, 768);
    const FitCase cases[] = {
        {"fits", {192, 117, 900, 500}, {192, 117, 900, 500}},
        {"exactly the screen", {0, 0, 1366, 768}, {0, 0, 1366, 768}},
        {"right edge off", {192, 117, 1305, 600}, {61, 117, 1305, 600}},
        {"bottom edge off", {192, 117, 900, 675}, {192, 93, 900, 675}},
        {"left and top off", {-50, -20, 900, 500}, {0, 0, 900, 500}},
        {"wider and taller than the screen", {192, 117, 2000, 900}, {0, 0, 1366, 768}},
        {"wholly off to the right", {3000, 100, 800, 600}, {566, 100, 800, 600}},
    };
    for (const FitCase& c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(FitOnScreen(c.window, screen), c.expected);
    }
}

TEST(ScreenFit, ScreenNotAtTheOrigin) {
    const QRect second(1920, 0, 1280, 720);
    EXPECT_EQ(FitOnScreen({2000, 100, 1305, 675}, second), QRect(1920, 45, 1280, 675));
    EXPECT_EQ(FitOnScreen({2000, 10, 600, 400}, second), QRect(2000, 10, 600, 400));
}

TEST(ScreenFit, TheWindowsPlaceIsKeptOrBroughtOntoTheScreen) {
    const QRect available = QGuiApplication::primaryScreen()->availableGeometry();
    const struct {
        const char* label;
        QPoint restoredPos;
        QSize restoredSize;
        QRect expected;
    } cases[] = {
        {"first start", {}, {}, {192, 117, 1305, 675}},
        {"restored, fits", {300, 200}, {1000, 600}, {300, 200, 1000, 600}},
        {"restored past the right and bottom edges",
         {1500, 900},
         {1305, 675},
         {available.right() + 1 - 1305, available.bottom() + 1 - 675, 1305, 675}},
        {"restored larger than the screen", {0, 0}, {2500, 1500}, available},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        quillet::testing::AnsweringDialogs dialogs;
        TForm1 form(dialogs, [&](TForm1& f) {
            if (c.restoredSize.isEmpty()) return;
            f.move(c.restoredPos);
            f.resize(c.restoredSize);
        });
        EXPECT_EQ(QRect(form.pos(), form.size()), c.expected);
    }
}

TEST(ScreenFit, TheWindowHasAMinimumSize) {
    quillet::testing::AnsweringDialogs dialogs;
    TForm1 form(dialogs);
    form.show();
    form.resize(200, 100);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    EXPECT_EQ(form.size(), QSize(TForm1::kMinimumWidth, TForm1::kMinimumHeight));
    // The top panel's right-most control still fits beside the others.
    EXPECT_LE(form.Button4->geometry().right(), form.Panel1->width());
}

// A real X server's screen (the ctest entry starts it under xvfb-run at 1280 x 720).
TEST(ScreenFitOnX, FirstStartLiesWhollyOnTheScreen) {
    if (QGuiApplication::platformName() != QStringLiteral("xcb"))
        GTEST_SKIP() << "needs an X display: QT_QPA_PLATFORM=xcb under xvfb-run";
    quillet::testing::AnsweringDialogs dialogs;
    TForm1 form(dialogs);
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    const QRect available = form.screen()->availableGeometry();
    EXPECT_TRUE(available.contains(form.frameGeometry()))
        << form.frameGeometry().x() << "," << form.frameGeometry().y() << " "
        << form.frameGeometry().width() << "x" << form.frameGeometry().height() << " on "
        << available.width() << "x" << available.height();
}

}  // namespace
