// SPDX-License-Identifier: GPL-3.0-or-later
// A real mouse click on a button and real keys typed while a request to the telephone waits. It
// needs a real X display, so it runs only on the xcb platform (the ctest entry starts it under
// xvfb-run); the click comes from xdotool through the X server, the way a user's click arrives.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QGuiApplication>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <chrono>
#include <functional>
#include <optional>
#include <thread>

#include "app/form1.hpp"
#include "gui/answering_dialogs.hpp"
#include "support/raw_listener.hpp"

namespace {

using namespace std::chrono_literals;
using quillet::test::HttpReply;
using quillet::test::RawListener;
using quillet::test::RawScript;

// Notes what the log held when the open dialog was asked for, and cancels it.
class LogNotingDialogs : public quillet::testing::AnsweringDialogs {
public:
    const QPlainTextEdit* log = nullptr;
    std::optional<QString> logAtOpen;

    std::optional<QString> RunOpenDialog(const quillet::FileDialogSettings& settings,
                                         const QString& initialName) override {
        if (!logAtOpen) logAtOpen = log->toPlainText();
        return AnsweringDialogs::RunOpenDialog(settings, initialName);
    }
};

TEST(InputDuringTransfer, ClicksAndKeysDuringTheRequestAreDroppedNotReplayed) {
    if (QGuiApplication::platformName() != QStringLiteral("xcb"))
        GTEST_SKIP() << "needs an X display: QT_QPA_PLATFORM=xcb under xvfb-run";

    // The telephone answers the page request only after a while, with an error page.
    RawScript slow{HttpReply("HTTP/1.0 404 Not Found", "<html>gone</html>")};
    slow.delayBefore = 2500ms;
    RawListener phone({slow});

    LogNotingDialogs dialogs;
    TForm1 form(dialogs);
    dialogs.log = form.LogW;
    form.C_IPList->setEditText(QString::fromStdString(phone.Address()));
    const QString address = form.C_IPList->currentText();
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    form.activateWindow();
    form.C_IPList->setFocus();

    const QPoint target = form.Button3->mapToGlobal(form.Button3->rect().center());
    std::optional<QString> logAtClick;
    // Clicks once the request is on the wire, so inside the wait for the delayed answer, where
    // the window repaints; until then it looks again a little later.
    std::function<void()> clickWhileWaiting = [&] {
        if (!phone.WaitForRequests(1, 0ms)) {
            QTimer::singleShot(50ms, clickWhileWaiting);
            return;
        }
        const int rc = QProcess::execute(
            QStringLiteral("xdotool"),
            {QStringLiteral("type"), QStringLiteral("typed"), QStringLiteral("mousemove"),
             QString::number(target.x()), QString::number(target.y()), QStringLiteral("click"),
             QStringLiteral("1")});
        ASSERT_EQ(rc, 0) << "xdotool failed";
        // Give the X server's events time to reach the program's queue while the request still
        // waits; handling no events here, so only the request's own hook could deliver them.
        std::this_thread::sleep_for(300ms);
        logAtClick = form.LogW->toPlainText();
    };
    QTimer::singleShot(50ms, clickWhileWaiting);

    form.Button1->click();
    QTest::qWait(500);  // a click or key still waiting would be handled by now

    ASSERT_TRUE(logAtClick) << "the click came after the request had ended";
    EXPECT_FALSE(dialogs.logAtOpen) << "the click ran the load command after the request";
    EXPECT_EQ(form.C_IPList->currentText(), address) << "the keys landed in the address box";
    EXPECT_EQ(phone.Connections(), 1u);
}

}  // namespace
