// SPDX-License-Identifier: GPL-3.0-or-later
// Cell editor of the phonebook grid: every change of the editor's text is written to the model
// at once, so a command started while a cell is being edited sees the text typed so far. The
// editor leaves undo and redo keys to the window, whose undo covers the whole grid.
#pragma once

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

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};

}  // namespace quillet
