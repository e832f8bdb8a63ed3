// SPDX-License-Identifier: GPL-3.0-or-later
// The window while a request waits for a telephone that does not answer: a busy pointer, Esc
// and closing cancel the request, and the user's clicks and keys are dropped, not run later.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QCursor>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <chrono>
#include <functional>
#include <optional>

#include "app/form1.hpp"
#include "gui/answering_dialogs.hpp"
#include "support/raw_listener.hpp"

namespace {

using namespace std::chrono_literals;
using quillet::test::HttpReply;
using quillet::test::RawListener;
using quillet::test::RawScript;
using quillet::testing::AnsweringDialogs;

// The phone link's last line, before the window's plain line after it.
QString LastLinkLine(const TForm1& form) {
    const QStringList lines = form.LogW->toPlainText().split(QLatin1Char('\n'));
    return lines[lines.size() - 2];
}

QString LastLogLine(const TForm1& form) {
    return form.LogW->toPlainText().split(QLatin1Char('\n')).back();
}

// A telephone that answers only after a long while.
class StalledTransfer : public ::testing::Test {
protected:
    void SetUp() override {
        form_.C_IPList->setEditText(QString::fromStdString(phone_.Address()));
        form_.show();
    }

    // Runs action from the event loop once the request is on the wire, inside the wait.
    void OnceRequested(std::function<void()> action) {
        poll_ = [this, action = std::move(action)] {
            if (!phone_.WaitForRequests(1, 0ms)) {
                QTimer::singleShot(20ms, poll_);
                return;
            }
            action();
        };
        QTimer::singleShot(20ms, poll_);
    }

    RawListener phone_{{[] {
        RawScript late{HttpReply("HTTP/1.0 404 Not Found", "<html>late</html>")};
        late.delayBefore = 1500ms;
        return late;
    }()}};
    AnsweringDialogs dialogs_;
    TForm1 form_{dialogs_};
    std::function<void()> poll_;
};

// The telephone never answers: a cancel ends the request with "Error: 42", where the time-out
// would give another error after many seconds. How fast it ends is measured in the benchmarks
// (bench/window_transfer.sh), not here.
TEST_F(StalledTransfer, EscOrClosingCancelsUnderABusyPointer) {
    const struct {
        const char* label;
        QPushButton* TForm1::*button;
        bool close;  // the window is closed, else Esc is pressed
    } cases[] = {{"fetch, Esc", &TForm1::Button1, false},
                 {"write, Esc", &TForm1::Button2, false},
                 {"fetch, close", &TForm1::Button1, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        form_.show();
        std::optional<Qt::CursorShape> pointer;
        OnceRequested([&] {
            if (const QCursor* cursor = QGuiApplication::overrideCursor())
                pointer = cursor->shape();
            if (c.close) {
                form_.close();
            } else {
                QTest::keyClick(form_.Grid, Qt::Key_Escape);
            }
        });
        (form_.*c.button)->click();

        EXPECT_EQ(pointer, Qt::WaitCursor);
        EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr) << "the pointer is back";
        const QString last = LastLinkLine(form_);
        EXPECT_TRUE(last.startsWith(QStringLiteral("http: FAILURE ")) &&
                    last.contains(QStringLiteral("Error: 42 - ")))
            << form_.LogW->toPlainText().toStdString();
        EXPECT_EQ(LastLogLine(form_), QStringLiteral("Afgebroken."));
        EXPECT_EQ(form_.isVisible(), !c.close);
    }
}

TEST_F(StalledTransfer, ClicksAndKeysMadeMeanwhileAreDropped) {
    const QString address = form_.C_IPList->currentText();
    OnceRequested([&] {
        QTest::mouseClick(form_.Button3, Qt::LeftButton);  // would open the file dialog
        QTest::mouseClick(form_.Button1, Qt::LeftButton);  // would fetch a second time
        form_.C_IPList->setFocus();
        QTest::keyClicks(form_.C_IPList->lineEdit(), QStringLiteral("typed"));
    });
    form_.Button1->click();
    QTest::qWait(300);

    EXPECT_TRUE(dialogs_.openedWith.empty()) << "the load button ran afterwards";
    EXPECT_EQ(form_.C_IPList->currentText(), address);
    EXPECT_EQ(phone_.Connections(), 1u);
    // Input works again once the request has ended.
    QTest::keyClicks(form_.C_IPList->lineEdit(), QStringLiteral("x"));
    EXPECT_EQ(form_.C_IPList->currentText(), address + QLatin1Char('x'));
}

// Esc ends a transfer that would otherwise go on for a long time, whether the telephone has not
// answered yet or trickles its page a byte at a time: the request fails as cancelled, and what
// the telephone would still send is never read.
TEST(SlowTransfer, EscEndsItAsCancelledWhateverTheTelephoneDoes) {
    RawScript silent{HttpReply("HTTP/1.0 200 OK", "<html>late</html>")};
    silent.delayBefore = 30s;
    RawScript trickling{HttpReply("HTTP/1.0 200 OK", std::string(3000, 'x'))};
    trickling.sendFirst = 20;
    trickling.pieceSize = 1;
    trickling.pieceGap = 100ms;
    const struct {
        const char* label;
        RawScript script;
    } cases[] = {{"no answer yet", silent}, {"a byte at a time", trickling}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        RawListener phone({c.script});
        AnsweringDialogs dialogs;
        TForm1 form(dialogs);
        form.C_IPList->setEditText(QString::fromStdString(phone.Address()));
        form.show();
        std::function<void()> pressEsc = [&] {
            if (!phone.WaitForRequests(1, 0ms)) {
                QTimer::singleShot(20ms, pressEsc);
                return;
            }
            QTest::keyClick(form.Grid, Qt::Key_Escape);
        };
        QTimer::singleShot(20ms, pressEsc);
        form.Button1->click();

        const QString last = LastLinkLine(form);
        EXPECT_TRUE(last.startsWith(QStringLiteral("http: FAILURE ")) &&
                    last.contains(QStringLiteral("Error: 42 - ")))
            << form.LogW->toPlainText().toStdString();
        EXPECT_EQ(form.GridCells().Cell(1, 1), "");
        EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
    }
}

// The empty-write question comes in the middle of a write: its input must pass the guard.
TEST(TransferQuestion, LetsInputThroughUnderTheUsualPointerForItsTime) {
    QWidget window;
    QLineEdit edit(&window);
    window.show();
    edit.setFocus();
    quillet::TransferState state;
    const quillet::TransferGuard guard(window, state);
    QTest::keyClick(&edit, Qt::Key_A);
    {
        const quillet::TransferQuestion question(state);
        ASSERT_NE(QGuiApplication::overrideCursor(), nullptr);
        EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::ArrowCursor);
        QTest::keyClick(&edit, Qt::Key_B);
        QTest::keyClick(&edit, Qt::Key_Escape);  // the question's own Esc: no cancel
    }
    EXPECT_FALSE(state.cancelled);
    EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::WaitCursor);
    QTest::keyClick(&edit, Qt::Key_C);
    EXPECT_EQ(edit.text(), "b");
}

}  // namespace
