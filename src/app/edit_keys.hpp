// SPDX-License-Identifier: GPL-3.0-or-later
// Undo, redo and find are the window's: its actions take their keys wherever the focus is. Text
// boxes claim the undo keys for their own undo; these filters decide when they may keep them.
#pragma once

#include <QObject>

class QEvent;
class QLineEdit;
class QWidget;

namespace quillet {

enum class UndoKey { None, Undo, Redo };

// Ctrl+Z is undo, Ctrl+Y and Ctrl+Shift+Z redo, the window's keys for them.
UndoKey UndoKeyOf(const QEvent* event);

// For an event filter: a shortcut override of an undo key is refused, so the window's shortcut
// takes the key. True when the event was such an override.
bool LeaveUndoKeyToWindow(QEvent* event);

// Watches a widget that takes the focus and leaves the undo keys to the window's undo of the
// grid. A line edit given as box keeps them while it has typing of its own to undo or redo.
class UndoKeysToWindow : public QObject {
    Q_OBJECT
public:
    // A child of widget.
    explicit UndoKeysToWindow(QWidget* widget, QLineEdit* box = nullptr);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QLineEdit* box_;
};

}  // namespace quillet
