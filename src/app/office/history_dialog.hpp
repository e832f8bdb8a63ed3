// SPDX-License-Identifier: GPL-3.0-or-later
// "Vorige inhoud...": the telephones whose earlier directories are kept, the versions of the
// chosen one (newest first), and for a version what differs from the telephone now, loading it
// into the grid, or writing it back to the telephone.
#pragma once

#include <QDialog>
#include <string>

class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QTableWidget;
class TForm1;

namespace quillet {

class HistoryDialog : public QDialog {
    Q_OBJECT
public:
    explicit HistoryDialog(TForm1& form);

    QListWidget* Telephones = nullptr;
    QLineEdit* Address = nullptr;  // the chosen telephone's address, to correct where needed
    QTableWidget* Versions = nullptr;
    QPushButton* Compare = nullptr;
    QPushButton* Load = nullptr;
    QPushButton* Restore = nullptr;
    QTableWidget* Differences = nullptr;
    QLabel* Status = nullptr;

    // Reads the history folder again.
    void Refresh();

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void ShowVersions();
    // The chosen version's number (1: the newest); 0 when none is chosen.
    int ChosenVersion() const;
    std::string ChosenAddress() const;
    void CompareClick();
    void LoadClick();
    void RestoreClick();

    TForm1& form_;
};

}  // namespace quillet
