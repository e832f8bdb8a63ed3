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
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "app/form1.hpp"
#include "gui/answering_dialogs.hpp"

namespace {

using quillet::FitFramedOnScreen;
using quillet::FitOnScreen;
using quillet::FramedPlace;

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

TEST(ScreenFit, AFramedWindowFitsWithItsTitleBarAndBorders) {
    const QRect screen(0, 0, 1366, 768);
    const QMargins openbox(1, 20, 1, 5);  // left, title bar, right, bottom
    const struct {
        const char* label;
        QRect frame;
        QMargins margins;
        FramedPlace expected;
    } cases[] = {
        {"first start: the bottom 25 pixels off",
         {61, 93, 1307, 700},
         openbox,
         {{59, 68}, {1305, 675}}},
        {"fits", {100, 50, 1007, 600}, openbox, {{100, 50}, {1005, 575}}},
        {"taller than the screen: the client area gives way",
         {0, 0, 1000, 900},
         openbox,
         {{0, 0}, {998, 743}}},
        {"no frame: the client area as it is", {61, 93, 1305, 675}, {}, {{61, 93}, {1305, 675}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        const FramedPlace place = FitFramedOnScreen(c.frame, c.margins, screen);
        EXPECT_EQ(place.frameTopLeft, c.expected.frameTopLeft);
        EXPECT_EQ(place.clientSize, c.expected.clientSize);
    }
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

// "Meer" lies wholly on the top panel at every width from the minimum on: its designed width
// where there is room, else narrowed to its arrow, keeping its text, key, menu and name.
TEST(ScreenFit, MoreStaysWholeFromTheMinimumWidthOn) {
    quillet::testing::AnsweringDialogs dialogs;
    TForm1 form(dialogs);
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    const int designedRight = 544 + 65;
    const struct {
        int width;
        bool narrowed;
    } cases[] = {
        {TForm1::kMinimumWidth, true},
        {designedRight + 1, true},  // one short of the right margin
        {designedRight + 2, false},
        {1305, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.width);
        form.resize(c.width, 500);
        ASSERT_EQ(form.Panel1->width(), c.width);
        auto* more = form.MoreButton;
        EXPECT_LE(more->geometry().right(), c.width - 3);
        EXPECT_EQ(more->x(), form.Button2->geometry().right() + 8);
        EXPECT_EQ(more->width(), c.narrowed ? c.width - 546 : 65);
        EXPECT_GE(more->width(), 13);
        EXPECT_EQ(more->text(), QStringLiteral("&Meer"));
        EXPECT_EQ(more->shortcut(), QKeySequence(Qt::ALT | Qt::Key_M));
        EXPECT_EQ(more->menu(), form.MoreMenu);
        EXPECT_EQ(more->toolTip(), c.narrowed ? QStringLiteral("Meer") : QString());
        EXPECT_EQ(form.Button2->geometry(), QRect(400, 8, 137, 25));
        EXPECT_EQ(form.Button4->geometry(), QRect(400, 40, 137, 25));
    }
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

std::string Output(const std::string& command) {
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(::popen(command.c_str(), "r"), ::pclose);
    std::string out;
    for (int c; pipe && (c = std::fgetc(pipe.get())) != EOF;) out += static_cast<char>(c);
    return out;
}

// The number after label in text (-1 when absent).
int NumberAfter(const std::string& text, const std::string& label) {
    const size_t at = text.find(label);
    return at == std::string::npos ? -1 : std::atoi(text.c_str() + at + label.size());
}

// A 1366 x 768 X screen with openbox (the ctest entry runs it under with_window_manager.sh):
// the frame the window manager draws lies on the screen too, as X itself reports it.
TEST(ScreenFitUnderWindowManager, FirstStartLiesWhollyOnTheScreenWithItsFrame) {
    if (QGuiApplication::platformName() != QStringLiteral("xcb"))
        GTEST_SKIP() << "needs an X display with a window manager: with_window_manager.sh";
    quillet::testing::AnsweringDialogs dialogs;
    TForm1 form(dialogs);
    form.show();
    // A busy machine: the window manager may take its time to map and frame the window.
    constexpr int kPatienceMs = 20000;
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form, kPatienceMs));
    // The frame arrives after the window is shown, and the window is fitted again then.
    const QRect screen = form.screen()->geometry();
    ASSERT_EQ(screen.size(), QSize(1366, 768));
    const auto framedOnScreen = [&] {
        return form.frameGeometry() != form.geometry() && screen.contains(form.frameGeometry());
    };
    EXPECT_TRUE(QTest::qWaitFor(framedOnScreen, kPatienceMs))
        << form.frameGeometry().y() << " + " << form.frameGeometry().height();
    EXPECT_EQ(form.size(), QSize(TForm1::kDefaultWidth, TForm1::kDefaultHeight));

    // What X reports, once the window manager has carried out the move.
    const std::string id = std::to_string(form.winId());
    int top = -1;
    int height = -1;
    int bottomBorder = -1;
    const auto onScreenForX = [&] {
        const std::string info = Output("xwininfo -id " + id);
        top = NumberAfter(info, "Absolute upper-left Y:");
        height = NumberAfter(info, "Height:");
        // "_NET_FRAME_EXTENTS(CARDINAL) = left, right, top, bottom"
        const std::string extents = Output("xprop -id " + id + " _NET_FRAME_EXTENTS");
        bottomBorder = NumberAfter(extents.substr(extents.rfind(',') + 1), "");
        return top > 0 && bottomBorder >= 0 && top + height + bottomBorder <= 768;
    };
    EXPECT_TRUE(QTest::qWaitFor(onScreenForX, kPatienceMs))
        << "top " << top << ", height " << height << ", border " << bottomBorder;
    EXPECT_EQ(height, TForm1::kDefaultHeight);
}

}  // namespace
