// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/cell_delegate.hpp"

#include <QKeyEvent>
#include <QLineEdit>
#include <QPersistentModelIndex>

#include "app/edit_keys.hpp"

namespace quillet {

QWidget* CellDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem& /*option*/,
                                    const QModelIndex& index) const {
    auto* editor = new QLineEdit(parent);
    editor->setFrame(false);
    // A right click on the open editor is the grid's, as on any other cell: the grid sees the
    // press and opens the row menu, never the line edit's own edit menu.
    editor->setContextMenuPolicy(Qt::NoContextMenu);
    if (QObject* view = this->parent()) editor->installEventFilter(view);
    const QPersistentModelIndex cell(index);
    editing_ = cell;
    connect(editor, &QLineEdit::textEdited, editor, [cell](const QString& text) {
        if (cell.isValid()) const_cast<QAbstractItemModel*>(cell.model())->setData(cell, text);
    });
    emit EditorOpened();
    return editor;
}

void CellDelegate::destroyEditor(QWidget* editor, const QModelIndex& index) const {
    QStyledItemDelegate::destroyEditor(editor, index);
    emit EditorClosed();
}

bool CellDelegate::eventFilter(QObject* watched, QEvent* event) {
    // Undo keys are not claimed by the editor: the window's shortcut takes them.
    if (LeaveUndoKeyToWindow(event)) return true;
    if (event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape && editing_.isValid()) {
        // The base class then closes the editor without writing its text.
        emit EditCancelled(editing_);
    }
    return QStyledItemDelegate::eventFilter(watched, event);
}

void CellDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const {
    auto* line = qobject_cast<QLineEdit*>(editor);
    if (!line) return;
    const QString text = index.data(Qt::EditRole).toString();
    // The model echoes every keystroke back; only a real difference (a character the code
    // page cannot hold, or a command that rewrote the cell) replaces the editor's text.
    if (line->text() == text) return;
    const int cursor = line->cursorPosition();
    line->setText(text);
    line->setCursorPosition(cursor);
}

void CellDelegate::setModelData(QWidget* editor, QAbstractItemModel* model,
                                const QModelIndex& index) const {
    auto* line = qobject_cast<QLineEdit*>(editor);
    if (!line) return;
    if (model->data(index, Qt::EditRole).toString() != line->text())
        model->setData(index, line->text());
}

}  // namespace quillet
