// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/edit_keys.hpp"

#include <QEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QWidget>

namespace quillet {

// Matches key events against the undo and redo keys by exact key and modifiers. Qt offers a key to
// the focused widget as a shortcut override before trying shortcuts; the filter refuses it there
// unless the line edit has a step of its own.
UndoKey UndoKeyOf(const QEvent* event) {
    if (event->type() != QEvent::ShortcutOverride && event->type() != QEvent::KeyPress)
        return UndoKey::None;
    const QKeyCombination key = static_cast<const QKeyEvent*>(event)->keyCombination();
    if (key == QKeyCombination(Qt::ControlModifier, Qt::Key_Z)) return UndoKey::Undo;
    if (key == QKeyCombination(Qt::ControlModifier, Qt::Key_Y) ||
        key == (Qt::ControlModifier | Qt::ShiftModifier | Qt::Key_Z))
        return UndoKey::Redo;
    return UndoKey::None;
}

bool LeaveUndoKeyToWindow(QEvent* event) {
    if (event->type() != QEvent::ShortcutOverride || UndoKeyOf(event) == UndoKey::None)
        return false;
    event->ignore();
    // Stops the event here: passed on, a text box could accept the override and keep the key.
    return true;
}

UndoKeysToWindow::UndoKeysToWindow(QWidget* widget, QLineEdit* box) : QObject(widget), box_(box) {
    widget->installEventFilter(this);
}

bool UndoKeysToWindow::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::ShortcutOverride) {
        const UndoKey key = UndoKeyOf(event);
        // With only an undo step in the box, it keeps Ctrl+Z while Ctrl+Y goes to the window.
        const bool ownStep = box_ && ((key == UndoKey::Undo && box_->isUndoAvailable()) ||
                                      (key == UndoKey::Redo && box_->isRedoAvailable()));
        if (!ownStep) return LeaveUndoKeyToWindow(event);
    }
    return QObject::eventFilter(watched, event);
}

}  // namespace quillet
