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
using Clock = std::chrono::steady_clock;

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

TEST_F(StalledTransfer, EscOrClosingCancelsWithinHalfASecondUnderABusyPointer) {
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
        Clock::time_point pressed;
        OnceRequested([&] {
            if (const QCursor* cursor = QGuiApplication::overrideCursor())
                pointer = cursor->shape();
            pressed = Clock::now();
            if (c.close) {
                form_.close();
            } else {
                QTest::keyClick(form_.Grid, Qt::Key_Escape);
            }
        });
        (form_.*c.button)->click();
        const auto took = Clock::now() - pressed;

        EXPECT_EQ(pointer, Qt::WaitCursor);
        EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr) << "the pointer is back";
        EXPECT_LT(took, 500ms);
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
