// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/phonebook_view.hpp"

#include <QApplication>
#include <QContextMenuEvent>
#include <QHeaderView>
#include <QMouseEvent>
#include <QShortcut>
#include <algorithm>

#include "app/cell_delegate.hpp"
#include "app/header_editor.hpp"
#include "app/phonebook_model.hpp"

namespace quillet {
namespace {

// Sets up a table view with fixed-height rows and translates between pixels, model indexes and
// store coordinates. The constructor puts one event filter on the viewports of the cells and both
// headers and on the corner button, so a press on any of them goes through eventFilter first and
// leaves as a signal in the view's own coordinates. The header row has no model index:
// SetCurrentRow clears the current index and opens the header editor instead, and CurrentRow reads
// that editor's visibility as row 0.
constexpr int kDesignColWidth = 150;

}  // namespace

PhonebookView::PhonebookView(PhonebookModel& model, PhonebookGrid& cells, QWidget* parent)
    : QTableView(parent), cells_(cells) {
    setObjectName(QStringLiteral("Grid"));
    setModel(&model);
    setItemDelegate(new CellDelegate(this));
    setEditTriggers(QAbstractItemView::AllEditTriggers);
    setTabKeyNavigation(true);
    setSelectionMode(QAbstractItemView::ContiguousSelection);
    setSelectionBehavior(QAbstractItemView::SelectItems);
    setShowGrid(true);
    setCornerButtonEnabled(false);
    setWordWrap(false);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);

    // Store column 0: the entry numbers, 50 pixels wide; rows are 24 pixels and not sizable.
    QHeaderView* numbers = verticalHeader();
    numbers->setMinimumSectionSize(kRowHeight);
    numbers->setDefaultSectionSize(kRowHeight);
    numbers->setSectionResizeMode(QHeaderView::Fixed);
    numbers->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    numbers->setHighlightSections(false);

    // Store row 0: the header texts; column widths may be dragged.
    QHeaderView* header = horizontalHeader();
    header->setFixedHeight(kRowHeight);
    header->setDefaultSectionSize(kDesignColWidth);
    header->setSectionResizeMode(QHeaderView::Interactive);
    header->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    header->setHighlightSections(false);
    header->setSectionsMovable(false);
    SetColWidth(PhonebookGrid::kEntryColumn, kNumberColWidth);

    for (QAbstractItemView* part :
         {static_cast<QAbstractItemView*>(this), static_cast<QAbstractItemView*>(header),
          static_cast<QAbstractItemView*>(numbers)}) {
        part->viewport()->installEventFilter(this);
        part->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(part, &QWidget::customContextMenuRequested, this, [this, part](QPoint pos) {
            emit MenuRequested(part->viewport()->mapToGlobal(pos));
        });
    }
    // The corner above the entry numbers belongs to the header row. It is a disabled button,
    // which gets presses but no context menu event: its right press opens the menu itself.
    for (QObject* child : children()) {
        if (child->inherits("QTableCornerButton")) {
            corner_ = static_cast<QWidget*>(child);
            corner_->installEventFilter(this);
        }
    }
    // Shift+F10 asks for the menu as the menu key does, wherever the focus is in the grid.
    auto* menuKey = new QShortcut(QKeySequence(Qt::SHIFT | Qt::Key_F10), this, nullptr, nullptr,
                                  Qt::WidgetWithChildrenShortcut);
    connect(menuKey, &QShortcut::activated, this, &PhonebookView::KeyMenuRequested);
}

int PhonebookView::ColWidth(int col) const {
    // SetColWidth gives the number header a fixed width, which sets its minimum as well, so the
    // minimum is the width asked for even before a layout has resized the header.
    if (col == PhonebookGrid::kEntryColumn) return verticalHeader()->minimumWidth();
    return columnWidth(PhonebookModel::ModelCol(col));
}

void PhonebookView::SetColWidth(int col, int width) {
    width = std::max(width, 0);  // a window narrower than the fixed parts gives no negative width
    if (col == PhonebookGrid::kEntryColumn) {
        verticalHeader()->setFixedWidth(width);
    } else {
        setColumnWidth(PhonebookModel::ModelCol(col), width);
    }
}

QPoint PhonebookView::MouseToCell(QPoint pos) const {
    // Column and row are looked up separately, so a point over the corner gives {0, 0} and one
    // right of the last column keeps its row with column -1. columnAt and rowAt expect viewport
    // coordinates: with the cells starting at x = 51, x = 61 asks for 10, and model column 0 there
    // becomes store column 1.
    const QRect cells = viewport()->geometry();
    const QRect header = horizontalHeader()->geometry();
    const QRect numbers = verticalHeader()->geometry();

    int col = -1;
    if (pos.x() >= numbers.left() && pos.x() <= numbers.right()) {
        col = PhonebookGrid::kEntryColumn;
    } else if (pos.x() >= cells.left() && pos.x() <= cells.right()) {
        const int modelCol = columnAt(pos.x() - cells.left());
        if (modelCol >= 0) col = PhonebookModel::StoreCol(modelCol);
    }
    int row = -1;
    if (pos.y() >= header.top() && pos.y() <= header.bottom()) {
        row = 0;
    } else if (pos.y() >= cells.top() && pos.y() <= cells.bottom()) {
        const int modelRow = rowAt(pos.y() - cells.top());
        if (modelRow >= 0) row = PhonebookModel::StoreRow(modelRow);
    }
    return {col, row};
}

int PhonebookView::CurrentRow() const {
    if (headerEditor_ && headerEditor_->isVisible()) return 0;
    const QModelIndex current = currentIndex();
    return current.isValid() ? PhonebookModel::StoreRow(current.row()) : -1;
}

void PhonebookView::MakeCurrent(int col, int row, bool withEditor) {
    const QModelIndex current = currentIndex();
    if (col != PhonebookGrid::kNameColumn && col != PhonebookGrid::kNumberColumn) {
        col = headerEditor_ ? headerEditor_->Column() : PhonebookGrid::kNameColumn;
        if (current.isValid()) col = PhonebookModel::StoreCol(current.column());
    }

    if (row == 0) {
        // No data cell is current while the header row is: its editor closes, text stored.
        selectionModel()->setCurrentIndex(QModelIndex(), QItemSelectionModel::Clear);
        if (!headerEditor_) headerEditor_ = new HeaderEditor(*this, cells_);
        headerEditor_->Open(col);
        return;
    }
    const QModelIndex target =
        model()->index(PhonebookModel::ModelRow(row), PhonebookModel::ModelCol(col));
    if (target == current) return;
    if (withEditor) {
        setCurrentIndex(target);
        return;
    }
    // The view would open an editor on the new current cell; a cell made current this way gets
    // none, so the next key typed goes to the cell the user pointed at, never to another one.
    const EditTriggers triggers = editTriggers();
    setEditTriggers(triggers & ~CurrentChanged);
    setCurrentIndex(target);
    setEditTriggers(triggers);
}

QPoint PhonebookView::CurrentCellGlobalPos() const {
    if (headerEditor_ && headerEditor_->isVisible())
        return headerEditor_->mapToGlobal(headerEditor_->rect().center());
    const QRect cell = visualRect(currentIndex());
    if (currentIndex().isValid() && viewport()->rect().contains(cell.center()))
        return viewport()->mapToGlobal(cell.center());
    return viewport()->mapToGlobal(QPoint(0, 0));
}

bool PhonebookView::event(QEvent* event) {
    if (event->type() == QEvent::ContextMenu &&
        static_cast<QContextMenuEvent*>(event)->reason() == QContextMenuEvent::Keyboard) {
        event->accept();
        emit KeyMenuRequested();
        return true;
    }
    return QTableView::event(event);
}

bool PhonebookView::eventFilter(QObject* watched, QEvent* event) {
    // The menu key with the focus in a cell or header editor: the editors take no context menu
    // of their own, so the event comes on to the viewport under them.
    if (event->type() == QEvent::ContextMenu &&
        static_cast<QContextMenuEvent*>(event)->reason() == QContextMenuEvent::Keyboard) {
        event->accept();
        emit KeyMenuRequested();
        return true;
    }
    if (event->type() == QEvent::MouseButtonPress) {
        auto* widget = qobject_cast<QWidget*>(watched);
        auto* press = static_cast<QMouseEvent*>(event);
        if (widget && isAncestorOf(widget)) {
            emit MousePressed(press->button(), press->modifiers(),
                              widget->mapTo(this, press->position().toPoint()));
            // A right click leaves the current cell, its editor and the selection as they are.
            if (press->button() == Qt::RightButton) {
                QWidget* focus = QApplication::focusWidget();
                if (focus != this && !isAncestorOf(focus)) setFocus(Qt::MouseFocusReason);
                if (widget == corner_)
                    emit MenuRequested(corner_->mapToGlobal(press->position().toPoint()));
                return true;
            }
        }
    }
    return QTableView::eventFilter(watched, event);
}

}  // namespace quillet
