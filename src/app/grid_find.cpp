// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/grid_find.hpp"

#include <QEvent>
#include <QItemSelectionModel>
#include <QTextDocument>
#include <QTimer>
#include <QToolTip>

#include "app/phonebook_model.hpp"
#include "core/grid_search.hpp"

namespace quillet {
namespace {

// How long the note that nothing was found stays.
constexpr int kNoteMs = 4000;

// The searched text is shown as typed, never read as markup.
QString NoteText(const QString& plain) { return Qt::convertFromPlainText(plain); }

}  // namespace

QString NotFoundNote(const QString& text) {
    return GridFind::tr("Niet gevonden: \"%1\"").arg(text);
}

GridFind::GridFind(PhonebookGrid& grid, PhonebookView& view, Dialogs& dialogs, QObject* parent)
    : QObject(parent), grid_(grid), view_(view), dialogs_(dialogs) {}

void GridFind::Find() {
    const std::optional<QString> text =
        dialogs_.AskText(tr("Zoeken").toStdString(), tr("Zoek naar:").toStdString(), text_);
    if (!text || text->isEmpty()) return;
    text_ = *text;
    SelectNext();
}

void GridFind::FindNext() {
    if (text_.isEmpty()) {
        Find();
        return;
    }
    SelectNext();
}

void GridFind::ShowNotFound() {
    // The find dialog has closed: the note goes where the user looks, over the grid.
    const QRect cells = view_.viewport()->rect();
    QToolTip::showText(view_.viewport()->mapToGlobal(cells.center()), NoteText(NotFoundNote(text_)),
                       view_.viewport(), cells, kNoteMs);
}

bool GridFind::eventFilter(QObject* watched, QEvent* event) {
    if (waitingForWindow_ && watched == view_.window() && event->type() == QEvent::WindowActivate) {
        waitingForWindow_ = false;
        watched->removeEventFilter(this);
        // After the activation has been handled, which hides any tooltip.
        QTimer::singleShot(0, this, [this] { ShowNotFound(); });
    }
    return QObject::eventFilter(watched, event);
}

void GridFind::SelectNext() {
    const int shownRows = view_.model()->rowCount();
    const int row = FindNextEntry(grid_, view_.CurrentRow(), text_.toStdString(), shownRows);
    if (row == 0) {
        ShowNotFound();
        // A window manager hands the focus back to the window only after the find dialog has
        // gone, and that hides a note shown before: it is shown again then.
        QWidget* window = view_.window();
        if (!window->isActiveWindow() && !waitingForWindow_) {
            waitingForWindow_ = true;
            window->installEventFilter(this);
        }
        return;
    }
    view_.SetCurrentRow(row);
    const QModelIndex first = view_.model()->index(PhonebookModel::ModelRow(row), 0);
    view_.selectionModel()->select(first,
                                   QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    view_.scrollTo(first);
}

}  // namespace quillet
