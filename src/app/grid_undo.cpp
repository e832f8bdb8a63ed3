// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/grid_undo.hpp"

#include <utility>

namespace quillet {

namespace {

constexpr int kRows = PhonebookGrid::kStoreRows;

}  // namespace

GridCellsSnapshot TakeSnapshot(const PhonebookGrid& grid) {
    GridCellsSnapshot cells;
    for (int col = 0; col < PhonebookGrid::kColCount; ++col)
        for (int row = 0; row < kRows; ++row) cells[col * kRows + row] = grid.Cell(col, row);
    return cells;
}

void RestoreSnapshot(PhonebookGrid& grid, const GridCellsSnapshot& snapshot) {
    for (int col = 0; col < PhonebookGrid::kColCount; ++col) {
        for (int row = 0; row < kRows; ++row) {
            const std::string& text = snapshot[col * kRows + row];
            if (grid.Cell(col, row) != text) grid.SetCell(col, row, text);
        }
    }
}

GridSnapshotCommand::GridSnapshotCommand(PhonebookGrid& grid, GridCellsSnapshot before,
                                         GridCellsSnapshot after)
    : grid_(grid), before_(std::move(before)), after_(std::move(after)) {}

void GridSnapshotCommand::undo() { RestoreSnapshot(grid_, before_); }

void GridSnapshotCommand::redo() {
    if (pushed_) RestoreSnapshot(grid_, after_);
    pushed_ = true;
}

GridUndo::GridUndo(PhonebookGrid& grid, QObject* parent) : QObject(parent), grid_(grid) {}

void GridUndo::Run(const std::function<void()>& command) {
    CommitEdit();
    const GridCellsSnapshot before = TakeSnapshot(grid_);
    try {
        command();
    } catch (...) {
        Push(before);
        throw;
    }
    Push(before);
    if (editStart_) editStart_ = TakeSnapshot(grid_);
}

void GridUndo::EditorOpened() { editStart_ = TakeSnapshot(grid_); }

void GridUndo::EditorClosed() {
    if (!editStart_) return;
    Push(*editStart_);
    editStart_.reset();
}

void GridUndo::CancelEdit(int col, int row) {
    if (!editStart_ || col < 0 || col >= PhonebookGrid::kColCount || row < 0 || row >= kRows)
        return;
    const std::string& text = (*editStart_)[col * kRows + row];
    if (grid_.Cell(col, row) != text) grid_.SetCell(col, row, text);
}

void GridUndo::Undo() {
    CommitEdit();
    stack_.undo();
    if (editStart_) editStart_ = TakeSnapshot(grid_);
}

void GridUndo::Redo() {
    CommitEdit();
    stack_.redo();
    if (editStart_) editStart_ = TakeSnapshot(grid_);
}

void GridUndo::CommitEdit() {
    if (!editStart_) return;
    Push(*editStart_);
    editStart_ = TakeSnapshot(grid_);
}

void GridUndo::Push(const GridCellsSnapshot& before) {
    GridCellsSnapshot after = TakeSnapshot(grid_);
    if (after == before) return;
    stack_.push(new GridSnapshotCommand(grid_, before, std::move(after)));
}

}  // namespace quillet
