// SPDX-License-Identifier: GPL-3.0-or-later
// "Vorige inhoud...": the telephones whose earlier directories are kept, the versions of the
// chosen one (newest first, each named by its sequence number, which stays the same after later
// writes), and for a version what differs from the telephone now, loading it into the grid, or
// writing it back to the telephone (and then showing it in the grid).
#pragma once

#include <QDialog>
#include <optional>
#include <string>

class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QTableWidget;
class TForm1;

namespace quillet {

struct KeptVersion;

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
    // The chosen version as the history folder holds it now (its place among the versions may
    // have changed since they were listed); nothing when none is chosen or it is gone.
    std::optional<KeptVersion> ChosenVersion() const;
    // Chooses the version kept in file, when the list holds it.
    void SelectVersion(const std::string& file);
    std::string ChosenAddress() const;
    void CompareClick();
    void LoadClick();
    void RestoreClick();

    TForm1& form_;
};

}  // namespace quillet
