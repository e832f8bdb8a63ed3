// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/header_editor.hpp"

#include <QHeaderView>
#include <QScrollBar>
#include <QTableView>

#include "app/edit_keys.hpp"
#include "app/phonebook_model.hpp"
#include "core/cp1252.hpp"

namespace quillet {

HeaderEditor::HeaderEditor(QTableView& view, PhonebookGrid& cells)
    : QLineEdit(view.horizontalHeader()->viewport()), view_(view), cells_(cells) {
    setObjectName(QStringLiteral("HeaderEditor"));
    setFrame(false);
    // As on the cell editor, a right click and the menu key are the grid's: its row menu opens,
    // never the line edit's own edit menu.
    setContextMenuPolicy(Qt::NoContextMenu);
    installEventFilter(&view_);
    // The editor opens with the header row's menu too: the undo keys stay the window's unless
    // there is typing here to undo.
    new UndoKeysToWindow(this, this);
    // Like the cell editor, every change reaches the store at once.
    connect(this, &QLineEdit::textEdited, this, [this](const QString& text) {
        cells_.SetCell(col_, 0, Utf8ToCp1252(text.toStdString()));
    });
    connect(view_.model(), &QAbstractItemModel::headerDataChanged, this,
            [this](Qt::Orientation orientation, int first, int last) {
                const int modelCol = PhonebookModel::ModelCol(col_);
                if (orientation == Qt::Horizontal && first <= modelCol && modelCol <= last)
                    StoredTextChanged();
            });
    QHeaderView* header = view_.horizontalHeader();
    connect(header, &QHeaderView::sectionResized, this, [this] { Place(); });
    connect(header, &QHeaderView::geometriesChanged, this, [this] { Place(); });
    connect(view_.horizontalScrollBar(), &QScrollBar::valueChanged, this, [this] { Place(); });
    // A data cell that becomes current takes over from the header row.
    connect(view_.selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex& current) {
                if (current.isValid()) hide();
            });
}

void HeaderEditor::Open(int col) {
    col_ = col;
    setText(ShownText());
    Place();
    show();
    setFocus(Qt::MouseFocusReason);
}

QString HeaderEditor::ShownText() const {
    return view_.model()->headerData(PhonebookModel::ModelCol(col_), Qt::Horizontal).toString();
}

void HeaderEditor::Place() {
    const QHeaderView* header = view_.horizontalHeader();
    const int modelCol = PhonebookModel::ModelCol(col_);
    setGeometry(header->sectionViewportPosition(modelCol), 0, header->sectionSize(modelCol),
                header->viewport()->height());
}

void HeaderEditor::StoredTextChanged() {
    // Echoes of the editor's own keystrokes change nothing (also typing a stored header word,
    // which the grid shows in the window's language); another writer's text replaces it.
    const QString shown = ShownText();
    if (text() == shown || text() == QString::fromStdString(Cp1252ToUtf8(cells_.Cell(col_, 0))))
        return;
    const int cursor = cursorPosition();
    setText(shown);
    setCursorPosition(cursor);
}

}  // namespace quillet
