// SPDX-License-Identifier: GPL-3.0-or-later
// Cell editor of the phonebook grid: every change of the editor's text is written to the model
// at once, so a command started while a cell is being edited sees the text typed so far. The
// editor leaves undo and redo keys to the window, whose undo covers the whole grid. Esc tells
// EditCancelled before the editor closes, so the typing can be put back.
#pragma once

#include <QPersistentModelIndex>
#include <QStyledItemDelegate>

namespace quillet {

class CellDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override;
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* model,
                      const QModelIndex& index) const override;
    void destroyEditor(QWidget* editor, const QModelIndex& index) const override;

signals:
    void EditorOpened() const;
    void EditorClosed() const;
    // Esc in the editor of this cell: what was typed is to be dropped.
    void EditCancelled(const QModelIndex& index) const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The cell of the open editor (the view opens one at a time).
    mutable QPersistentModelIndex editing_;
};

}  // namespace quillet
