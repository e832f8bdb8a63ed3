// SPDX-License-Identifier: GPL-3.0-or-later
// Find in the grid: asks for a text and makes the next entry that holds it in its name or number
// the current row, searching on from the current row and wrapping round. Find next searches on
// with the same text. Without a match the current row stays and a short note over the grid
// says so.
#pragma once

#include <QObject>
#include <QString>

#include "app/dialogs.hpp"
#include "app/phonebook_view.hpp"
#include "core/phonebook_grid.hpp"

namespace quillet {

// The note shown when no entry holds text.
QString NotFoundNote(const QString& text);

class GridFind : public QObject {
    Q_OBJECT
public:
    // All three must outlive this object.
    GridFind(PhonebookGrid& grid, PhonebookView& view, Dialogs& dialogs, QObject* parent = nullptr);

    // Asks for the text (starting with the last one), then finds.
    void Find();
    // Finds the last text again; asks for one when there is none yet.
    void FindNext();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void SelectNext();
    // "Niet gevonden" over the grid.
    void ShowNotFound();

    PhonebookGrid& grid_;
    PhonebookView& view_;
    Dialogs& dialogs_;
    QString text_;
    bool waitingForWindow_ = false;  // the note is shown again when the window is active
};

}  // namespace quillet
