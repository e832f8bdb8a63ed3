// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/grid_undo.hpp"

#include <utility>

namespace quillet {

// Records grid changes as pairs of whole snapshots on an undo stack. Commands and cell edits both
// end in Push, which compares the grid with an earlier snapshot. While an editor is open,
// editStart_ holds the grid as it was before the typing not yet on the stack.
GridSnapshotCommand::GridSnapshotCommand(PhonebookGrid& grid, GridSnapshot before,
                                         GridSnapshot after)
    : grid_(grid), before_(std::move(before)), after_(std::move(after)) {}

void GridSnapshotCommand::undo() { before_.Restore(grid_); }

// QUndoStack calls redo from push; that first call only sets the flag, later ones restore.
void GridSnapshotCommand::redo() {
    if (pushed_) after_.Restore(grid_);
    pushed_ = true;
}

GridUndo::GridUndo(PhonebookGrid& grid, QObject* parent) : QObject(parent), grid_(grid) {}

void GridUndo::Run(const std::function<void()>& command) {
    CommitEdit();
    const GridSnapshot before = GridSnapshot(grid_);
    try {
        command();
    } catch (...) {
        Push(before);
        throw;
    }
    Push(before);
    // Without a new start, closing the editor would push the command's changes a second time.
    if (editStart_) editStart_ = GridSnapshot(grid_);
}

void GridUndo::EditorOpened() { editStart_ = GridSnapshot(grid_); }

void GridUndo::EditorClosed() {
    if (!editStart_) return;
    Push(*editStart_);
    editStart_.reset();
}

void GridUndo::CancelEdit(int col, int row) {
    if (!editStart_ || col < 0 || col >= PhonebookGrid::kColCount || row < 0 ||
        row >= PhonebookGrid::kStoreRows)
        return;
    const std::string& text = editStart_->Cell(col, row);
    if (grid_.Cell(col, row) != text) grid_.SetCell(col, row, text);
}

void GridUndo::Undo() {
    // Typing in progress becomes a step first, so it is what gets undone.
    CommitEdit();
    stack_.undo();
    if (editStart_) editStart_ = GridSnapshot(grid_);
}

void GridUndo::Redo() {
    CommitEdit();
    stack_.redo();
    if (editStart_) editStart_ = GridSnapshot(grid_);
}

void GridUndo::CommitEdit() {
    if (!editStart_) return;
    Push(*editStart_);
    editStart_ = GridSnapshot(grid_);
}

void GridUndo::Push(const GridSnapshot& before) {
    GridSnapshot after = GridSnapshot(grid_);
    // Pushing an unchanged grid would also discard the steps still open to redo.
    if (after == before) return;
    stack_.push(new GridSnapshotCommand(grid_, before, std::move(after)));
}

}  // namespace quillet
