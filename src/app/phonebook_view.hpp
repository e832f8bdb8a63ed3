// SPDX-License-Identifier: GPL-3.0-or-later
// The phonebook grid as the window shows it: a table view over the phonebook model with the
// entry numbers as its vertical header and the header row as its horizontal header.
//
// It speaks in store coordinates (row 0 the header row, column 0 the entry numbers): the hit
// test of a mouse position, the current cell, the column widths. Every mouse press on its cells
// or headers is reported through MousePressed before the view sees it; a right click is then
// swallowed, and the window makes the clicked cell current itself. The menu key and Shift+F10
// anywhere in the grid ask for the menu through KeyMenuRequested.
#pragma once

#include <QPoint>
#include <QTableView>

#include "core/phonebook_grid.hpp"

namespace quillet {

class HeaderEditor;
class PhonebookModel;

class PhonebookView : public QTableView {
    Q_OBJECT
public:
    static constexpr int kRowHeight = 24;
    static constexpr int kNumberColWidth = 50;

    // The model and the grid must outlive the view.
    PhonebookView(PhonebookModel& model, PhonebookGrid& cells, QWidget* parent = nullptr);

    // Width of a store column; column 0 is the entry numbers.
    int ColWidth(int col) const;
    void SetColWidth(int col, int width);
    // Store column and row of a point in the view's coordinates: row 0 is the header row,
    // column 0 the entry numbers; -1 where the point hits no cell.
    QPoint MouseToCell(QPoint pos) const;
    // Store row of the current cell: 0 while the header row is current (after a right click on
    // it), -1 when no cell is current.
    int CurrentRow() const;
    // Makes a store row (0..99) the current row, keeping the current column, its editor open;
    // row 0 opens the header editor over that column's header section.
    void SetCurrentRow(int row) { MakeCurrent(PhonebookGrid::kEntryColumn, row, true); }
    // Makes a store cell current as a right click does: the column of the name or the number
    // (any other keeps the current column), row 0..99. A data cell becomes current without an
    // editor, and an editor open on another cell closes (its text is stored already); the cell
    // whose editor is open keeps it. Row 0 opens the header editor over that column's section.
    void SetCurrentCell(int col, int row) { MakeCurrent(col, row, false); }
    // Where a menu asked for from the keyboard opens, in global coordinates: at the current
    // cell (or header section), or at the top left of the cells when none is current.
    QPoint CurrentCellGlobalPos() const;

signals:
    // A mouse press anywhere on the grid; pos in the view's coordinates.
    void MousePressed(Qt::MouseButton button, Qt::KeyboardModifiers modifiers, QPoint pos);
    // The context menu is asked for at a global position.
    void MenuRequested(QPoint globalPos);
    // The context menu is asked for from the keyboard (the menu key, Shift+F10).
    void KeyMenuRequested();

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void MakeCurrent(int col, int row, bool withEditor);

    PhonebookGrid& cells_;
    // Made on first use; owned by the header's viewport.
    HeaderEditor* headerEditor_ = nullptr;
    // The corner button left of the header row; owned by the view.
    QWidget* corner_ = nullptr;
};

}  // namespace quillet
