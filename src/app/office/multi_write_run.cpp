// SPDX-License-Identifier: GPL-3.0-or-later
// The run of "Schrijf naar meerdere toestellen...": the writes on a thread of their own, each
// telephone's state as it changes, and the questions after a run (a password, an empty
// directory), each asked once for all the telephones it concerns.
#include <QCheckBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>
#include <utility>

#include "app/form1.hpp"
#include "app/office/multi_write_dialog.hpp"
#include "app/transfer_words.hpp"
#include "core/cp1252.hpp"
#include "core/phone_address.hpp"
#include "core/phone_history.hpp"
#include "core/process_hardening.hpp"
#include "http/curl_library.hpp"
#include "office/kept_write.hpp"

namespace quillet {
namespace {

// The telephones an empty-directory question names; the rest it counts.
constexpr size_t kNamedTelephones = 3;

QString Shown(const std::string& address) { return QString::fromStdString(ShownAddress(address)); }

}  // namespace

void MultiWriteDialog::StartRun(std::vector<size_t> rows,
                                std::vector<std::optional<Credentials>> credentials) {
    if (worker_.joinable()) worker_.join();
    stop_ = false;
    finished_ = false;
    SetBusy(true);
    // libcurl's global set-up runs here, before any thread could race another to it.
    PrepareCurlForThreads();
    for (const auto& offered : credentials) {
        if (offered) HardenProcessHoldingSecrets();
    }
    const PhoneHistory history(HistoryRoot(),
                               HistoryKeepCount(ProcessEnvironment(kHistoryKeepVariable)));
    worker_ = std::jthread([this, rows = std::move(rows), credentials = std::move(credentials),
                            history, onlyChanged = OnlyChanged->isChecked(), jobs = Jobs->value(),
                            allowEmpty = allowEmpty_] {
        std::vector<bool> asked(rows.size());
        std::vector<int> wouldWipe(rows.size());
        const auto outcomes = office::RunOnTelephones(
            rows.size(), jobs,
            [&](size_t k) {
                HttpContext ctx;
                ctx.credentials = credentials[k];
                const std::string address = Utf8ToCp1252(addresses_[rows[k]]);
                // The answer's credentials win over a "user:password@" in the address.
                const auto write = office::WriteKeepingFirst(
                    ctx, grid_, credentials[k] ? WithoutUserInfo(address) : address, history,
                    onlyChanged, allowEmpty);
                asked[k] = write.askedForPassword;
                wouldWipe[k] = write.wouldWipe;
                // A failed request in the window's plain words, as after a single write.
                office::TelephoneOutcome outcome = write.outcome;
                if (!outcome.Succeeded()) {
                    if (const auto words = TransferOutcomeText(true, false, 0, write.lastRequest,
                                                               Shown(addresses_[rows[k]]))) {
                        outcome.reason = Utf8ToCp1252(words->toStdString());
                    }
                }
                return outcome;
            },
            [this, &rows](size_t k, const office::TelephoneOutcome& outcome) {
                QMetaObject::invokeMethod(
                    this, [this, row = rows[k], outcome] { ShowOutcome(row, outcome); },
                    Qt::QueuedConnection);
            },
            &stop_);
        QMetaObject::invokeMethod(
            this,
            [this, rows, outcomes, asked, wouldWipe] {
                RunFinished(rows, outcomes, asked, wouldWipe);
            },
            Qt::QueuedConnection);
    });
}

void MultiWriteDialog::ShowOutcome(size_t row, const office::TelephoneOutcome& outcome) {
    outcomes_[row] = outcome;
    const int r = static_cast<int>(row);
    Rows->item(r, kStateColumn)->setText(StateWord(outcome.state));
    Rows->item(r, kReasonColumn)->setText(QString::fromStdString(Cp1252ToUtf8(outcome.reason)));
    const office::RunCounts counts = office::CountOutcomes(outcomes_);
    Progress->setRange(0, static_cast<int>(counts.total));
    Progress->setValue(static_cast<int>(counts.total - counts.notStarted));
    Rows->setRowHidden(r,
                       OnlyFailed->isChecked() && outcome.state != office::TelephoneState::Failed);
}

void MultiWriteDialog::ShowOnlyFailed() {
    for (size_t row = 0; row < outcomes_.size(); ++row) {
        Rows->setRowHidden(
            static_cast<int>(row),
            OnlyFailed->isChecked() && outcomes_[row].state != office::TelephoneState::Failed);
    }
}

void MultiWriteDialog::RunFinished(const std::vector<size_t>& rows,
                                   const std::vector<office::TelephoneOutcome>& outcomes,
                                   const std::vector<bool>& askedForPassword,
                                   const std::vector<int>& wouldWipe) {
    for (size_t k = 0; k < rows.size(); ++k) {
        ShowOutcome(rows[k], outcomes[k]);
        if (answer_ && outcomes[k].Succeeded())
            form_.SignIn().Accepted(addresses_[rows[k]], *answer_);
        if (wouldWipe[k] > 0 && outcomes[k].state == office::TelephoneState::Failed) {
            wouldEmpty_.push_back(rows[k]);
        }
    }
    // Telephones that asked for a password: one question, its answer used for all of them.
    std::vector<size_t> asking;
    for (size_t k = 0; k < rows.size(); ++k) {
        if (askedForPassword[k] && outcomes[k].state == office::TelephoneState::Failed) {
            asking.push_back(rows[k]);
        }
    }
    if (!asking.empty() && !stop_) {
        SignInRequest request = form_.SignIn().Request(addresses_[asking.front()], retried_);
        if (asking.size() > 1) {
            request.address += tr(" (en %1 andere)").arg(asking.size() - 1).toStdString();
        }
        if (const auto answer = form_.SignIn().Ask(request)) {
            retried_ = true;
            answer_ = *answer;
            StartRun(asking, std::vector<std::optional<Credentials>>(asking.size(), *answer));
            return;
        }
    }
    if (AskToEmpty()) return;
    finished_ = true;
    SetBusy(false);
    const office::RunCounts counts = office::CountOutcomes(outcomes_);
    QString text = tr("%1 van %2 toestellen geschreven, %3 ongewijzigd, %4 mislukt")
                       .arg(counts.done)
                       .arg(counts.total)
                       .arg(counts.unchanged)
                       .arg(counts.failed);
    if (counts.notStarted > 0) text += tr(", %1 niet gestart").arg(counts.notStarted);
    QStringList failed;
    for (size_t row = 0; row < outcomes_.size(); ++row) {
        if (outcomes_[row].state == office::TelephoneState::Failed)
            failed << Shown(addresses_[row]);
    }
    if (!failed.isEmpty()) text += tr("; mislukt: %1").arg(failed.join(QStringLiteral(", ")));
    // Every telephone holds the grid as the run wrote it: closing asks nothing about it.
    if (counts.failed == 0 && counts.notStarted == 0) form_.NoteWritten(grid_);
    Summary->setText(text);
    form_.Log(Utf8ToCp1252(tr("Schrijf naar meerdere toestellen: %1").arg(text).toStdString()));
    emit RunEnded();
}

// The flag keeps new telephones from starting and also suppresses both questions in RunFinished.
// The button stays off until the next StartRun.
void MultiWriteDialog::StopClick() {
    stop_ = true;
    Stop->setEnabled(false);
    Summary->setText(tr("Stoppen: de toestellen die bezig zijn maken het af..."));
}

// The list becomes read-only instead of disabled, so it can still be scrolled and copied. The
// closing text is left to RunFinished.
void MultiWriteDialog::SetBusy(bool busy) {
    Write->setEnabled(!busy);
    Stop->setEnabled(busy);
    Addresses->setReadOnly(busy);
    if (busy) Summary->setText(tr("Bezig met schrijven..."));
}

bool MultiWriteDialog::AskToEmpty() {
    if (wouldEmpty_.empty() || stop_ || allowEmpty_) return false;
    QStringList shown;
    for (size_t i = 0; i < wouldEmpty_.size() && i < kNamedTelephones; ++i) {
        shown << Shown(addresses_[wouldEmpty_[i]]);
    }
    if (wouldEmpty_.size() > kNamedTelephones) {
        shown << tr("en %1 andere").arg(wouldEmpty_.size() - kNamedTelephones);
    }
    const QString question =
        wouldEmpty_.size() == 1
            ? tr("Het telefoonboek is leeg. Alle vermeldingen op 1 toestel worden gewist (%1). "
                 "Toch schrijven?")
                  .arg(shown.join(QStringLiteral(", ")))
            : tr("Het telefoonboek is leeg. Alle vermeldingen op %1 toestellen worden gewist "
                 "(%2). Toch schrijven?")
                  .arg(wouldEmpty_.size())
                  .arg(shown.join(QStringLiteral(", ")));
    if (!form_.FormDialogs().AskYesNo(kAppTitle, question.toStdString())) return false;
    allowEmpty_ = true;
    std::vector<std::optional<Credentials>> credentials;
    for (const size_t row : wouldEmpty_) {
        credentials.push_back(answer_ ? std::optional<Credentials>(*answer_)
                                      : form_.SignIn().Stored(addresses_[row]));
    }
    StartRun(std::exchange(wouldEmpty_, {}), std::move(credentials));
    return true;
}

}  // namespace quillet
