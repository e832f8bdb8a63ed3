// SPDX-License-Identifier: GPL-3.0-or-later
// "Schrijf naar meerdere toestellen...": the window's grid written to a list of telephones, as
// quillet-cli's "push @FILE --jobs N" writes it, with a row per telephone that shows its state
// as it changes. The writes run on threads of their own; the window stays usable.
#pragma once

#include <QDialog>
#include <atomic>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "app/dialogs.hpp"
#include "core/credentials.hpp"
#include "core/phonebook_grid.hpp"
#include "office/telephone_run.hpp"

class QCheckBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QSpinBox;
class QTableWidget;
class TForm1;

namespace quillet {

class MultiWriteDialog : public QDialog {
    Q_OBJECT
public:
    // A row's state as the table shows it.
    static QString StateWord(office::TelephoneState state);
    // The table's columns.
    enum Column { kAddressColumn, kStateColumn, kReasonColumn };

    explicit MultiWriteDialog(TForm1& form);
    // Stops the run: running telephones end, no new one starts.
    ~MultiWriteDialog() override;

    QPlainTextEdit* Addresses = nullptr;  // one telephone a line
    QPushButton* AddRecent = nullptr;
    QPushButton* AddFromFile = nullptr;
    QLineEdit* ScanRange = nullptr;
    QSpinBox* ScanPort = nullptr;
    QPushButton* Scan = nullptr;
    QCheckBox* OnlyChanged = nullptr;
    QSpinBox* Jobs = nullptr;
    QPushButton* Write = nullptr;
    QPushButton* Stop = nullptr;
    QProgressBar* Progress = nullptr;
    QTableWidget* Rows = nullptr;
    QCheckBox* OnlyFailed = nullptr;  // hides the rows of telephones that did not fail
    QLabel* Summary = nullptr;

    bool Running() const { return !finished_; }

signals:
    // A run has ended (stopped or not), its rows filled in.
    void RunEnded();
    // A scan has ended, its telephones added to the list.
    void ScanEnded();

protected:
    void hideEvent(QHideEvent* event) override;

private:
    void AddRecentClick();
    void AddFromFileClick();
    void ScanClick();
    void WriteClick();
    void StopClick();
    // Writes to the telephones of rows, each with its credentials.
    void StartRun(std::vector<size_t> rows, std::vector<std::optional<Credentials>> credentials);
    void ShowOutcome(size_t row, const office::TelephoneOutcome& outcome);
    void ShowOnlyFailed();
    void RunFinished(const std::vector<size_t>& rows,
                     const std::vector<office::TelephoneOutcome>& outcomes,
                     const std::vector<bool>& askedForPassword, const std::vector<int>& wouldWipe);
    // After a run: when an empty grid would have emptied telephones that hold entries, asks once
    // for all of them and, on "Ja", writes them again, emptying them. True when it did.
    bool AskToEmpty();
    void AppendAddresses(const std::vector<std::string>& addresses);
    void SetBusy(bool busy);

    TForm1& form_;
    PhonebookGrid grid_;  // the window's grid as the run started
    std::vector<std::string> addresses_;
    std::vector<office::TelephoneOutcome> outcomes_;
    bool retried_ = false;                // the sign-in question was asked in this run
    std::optional<SignInAnswer> answer_;  // its answer, used for every telephone that asked
    bool allowEmpty_ = false;             // "Ja" to emptying the telephones that hold entries
    std::vector<size_t> wouldEmpty_;      // rows an empty grid was not written to, to ask about
    std::atomic<bool> stop_{false};
    std::atomic<bool> finished_{true};
    std::jthread worker_;
    std::jthread scanner_;
};

}  // namespace quillet
