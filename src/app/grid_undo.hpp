// SPDX-License-Identifier: GPL-3.0-or-later
// Undo and redo of everything that changes the grid: each command (row commands, loading or
// importing a file, a fetch) is one step, and so is each cell edit, from the moment its editor
// opens until it closes or a command runs. A step keeps the cells before and after it: with 100
// entries a whole copy is small, and restoring it is exact whatever the command did.
#pragma once

#include <QObject>
#include <QUndoCommand>
#include <QUndoStack>
#include <functional>
#include <optional>
#include <string>

#include "core/grid_snapshot.hpp"
#include "core/phonebook_grid.hpp"

namespace quillet {

// One step: the grid as it was before and after.
class GridSnapshotCommand : public QUndoCommand {
public:
    GridSnapshotCommand(PhonebookGrid& grid, GridSnapshot before, GridSnapshot after);
    void undo() override;
    // The first redo, when the step is pushed, finds the grid already changed.
    void redo() override;

private:
    PhonebookGrid& grid_;
    GridSnapshot before_;
    GridSnapshot after_;
    bool pushed_ = false;
};

class GridUndo : public QObject {
    Q_OBJECT
public:
    // The grid must outlive this object.
    explicit GridUndo(PhonebookGrid& grid, QObject* parent = nullptr);

    // Runs a command as one step; a command that changed nothing (a write, a save, a failed
    // load) leaves no step. A raised error passes on, after what changed became a step.
    void Run(const std::function<void()>& command);

    // A cell editor opened or closed: the typing in between is one step.
    void EditorOpened();
    void EditorClosed();
    // Esc in the editor of a cell (store column and row): the cell gets back the text it had
    // when its editor opened (or the last step ended), so closing the editor leaves no step.
    void CancelEdit(int col, int row);

    void Undo();
    void Redo();
    QUndoStack& Stack() { return stack_; }

private:
    // Ends the cell edit in progress as a step; while the editor stays open, typing goes on
    // as a new step.
    void CommitEdit();
    void Push(const GridSnapshot& before);

    PhonebookGrid& grid_;
    QUndoStack stack_;
    std::optional<GridSnapshot> editStart_;
};

}  // namespace quillet
