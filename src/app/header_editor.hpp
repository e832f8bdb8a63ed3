// SPDX-License-Identifier: GPL-3.0-or-later
// In-place editor of the grid's header row (store row 0). The table view has no editable header,
// so a line edit is laid over the header section of the column being edited while that row is
// the current row.
#pragma once

#include <QLineEdit>

#include "core/phonebook_grid.hpp"

class QTableView;

namespace quillet {

class HeaderEditor : public QLineEdit {
    Q_OBJECT
public:
    // Lives on the view's horizontal header; writes every change to the grid's row 0 at once and
    // follows texts other writers put there. Hides itself when a data cell becomes current.
    HeaderEditor(QTableView& view, PhonebookGrid& cells);

    // The store column it covers.
    int Column() const { return col_; }
    // Shows the stored text of col over that column's header section and takes the focus.
    void Open(int col);

private:
    void Place();
    // The column's header as the grid shows it; the store keeps it until the user types.
    QString ShownText() const;
    void StoredTextChanged();

    QTableView& view_;
    PhonebookGrid& cells_;
    int col_ = PhonebookGrid::kNameColumn;
};

}  // namespace quillet
