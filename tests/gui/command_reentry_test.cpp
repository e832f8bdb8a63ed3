// SPDX-License-Identifier: GPL-3.0-or-later
// Commands that start or end the window while another command is still running: a log line
// handles every waiting event, so a click can start a second command in the middle of the first.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTextDocument>
#include <QTimer>
#include <filesystem>
#include <functional>
#include <memory>

#include "app/form1.hpp"
#include "gui/answering_dialogs.hpp"
#include "support/phone_sim_process.hpp"
#include "support/temp_dir.hpp"

namespace {

using quillet::test::PhoneSimProcess;
using quillet::testing::AnsweringDialogs;

QStringList LogLines(const TForm1& form) {
    return form.LogW->toPlainText().split(QLatin1Char('\n'));
}

// Runs action once, from the event loop, right after the first log line appears.
void AfterFirstLogLine(TForm1& form, std::function<void()> action) {
    auto fired = std::make_shared<bool>(false);
    QObject::connect(form.LogW->document(), &QTextDocument::contentsChanged, &form,
                     [fired, action = std::move(action)] {
                         if (*fired) return;
                         *fired = true;
                         QTimer::singleShot(0, action);
                     });
}

// A telephone that answers the form post with an error page: the write logs the error, then
// "Not saved!".
class CommandReentry : public ::testing::Test {
protected:
    void SetUp() override {
        form_ = std::make_unique<TForm1>(dialogs_);
        form_->C_IPList->setEditText(QString::fromStdString(phone_.Address()));
        form_->GridCells().SetCell(1, 1, "Receptie");
    }

    quillet::test::TempDir tmp_{"quillet-reentry"};
    PhoneSimProcess phone_{QUILLET_PHONE_SIM, {"--fault", "post-error"}};
    AnsweringDialogs dialogs_;
    std::unique_ptr<TForm1> form_;
};

TEST_F(CommandReentry, ACommandStartedFromInsideLogRunsToItsEnd) {
    const std::string saved = (tmp_ / "during.qlf").string();
    dialogs_.saveAnswer = QString::fromStdString(saved);
    AfterFirstLogLine(*form_, [this] { form_->Button4->click(); });

    form_->Button2->click();

    // The save ran whole at the write's first log line (the page request), and the write went
    // on after it: its form post failed and it said so.
    const QStringList lines = LogLines(*form_);
    const QString text = form_->LogW->toPlainText();
    const qsizetype save =
        lines.indexOf(QString::fromStdString("100 regels, 1 records geschreven naar " + saved));
    const qsizetype error = lines.indexOf(QRegularExpression(QStringLiteral("^ERROR: .*")));
    ASSERT_EQ(save, 2) << text.toStdString();
    EXPECT_GT(error, save) << text.toStdString();
    EXPECT_EQ(lines[lines.size() - 2], QStringLiteral("Not saved!"));
    EXPECT_EQ(lines.back(),
              QString::fromStdString("Het toestel op " + phone_.Address() +
                                     " heeft het telefoonboek niet bewaard (HTTP 500)."));
    EXPECT_TRUE(std::filesystem::exists(saved));
    EXPECT_TRUE(dialogs_.errors.empty());
}

TEST_F(CommandReentry, ClosingTheWindowDuringATransferCancelsItThenCloses) {
    const struct {
        const char* label;
        bool inTransfer;  // closed while the request waits, else at the first log line
    } cases[] = {{"during the transfer", true}, {"inside a log line", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        AnsweringDialogs dialogs;
        form_ = std::make_unique<TForm1>(dialogs);
        form_->C_IPList->setEditText(QString::fromStdString(phone_.Address()));
        form_->show();
        const auto close = [this] { form_->close(); };
        if (c.inTransfer) {
            QTimer::singleShot(0, close);
        } else {
            AfterFirstLogLine(*form_, close);
        }

        form_->Button2->click();

        // The window closed once the write had ended: cancelled, or refused by the telephone
        // when its answers came before the cancel was seen; never reported as saved.
        EXPECT_FALSE(form_->isVisible());
        // Before the plain line: the phone link's last line.
        const QStringList lines = LogLines(*form_);
        const QString last = lines[lines.size() - 2];
        EXPECT_TRUE((last == QStringLiteral("Not saved!") &&
                     lines.back().contains(QStringLiteral("niet bewaard"))) ||
                    (last.startsWith(QStringLiteral("http: FAILURE ")) &&
                     last.contains(QStringLiteral("Error: 42 - ")) &&
                     lines.back() == QStringLiteral("Afgebroken.")))
            << form_->LogW->toPlainText().toStdString();
        EXPECT_TRUE(dialogs.errors.empty());
        EXPECT_TRUE(dialogs.unsavedQuestions.empty()) << "nothing was edited";
        form_.reset();
    }
}

}  // namespace
