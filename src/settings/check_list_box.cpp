// SPDX-License-Identifier: GPL-3.0-or-later
#include "settings/check_list_box.hpp"

namespace quillet {

// Adds check marks to a list widget, each held as the check state of its own item, so clearing or
// rebuilding the list drops the marks too.
TCheckListBox::TCheckListBox(QWidget* parent) : QListWidget(parent) {}

void TCheckListBox::AddItem(const QString& text) {
    auto* entry = new QListWidgetItem(text, this);
    entry->setFlags(entry->flags() | Qt::ItemIsUserCheckable);
    entry->setCheckState(Qt::Unchecked);
}

bool TCheckListBox::Checked(int index) const { return State(index) == Qt::Checked; }

void TCheckListBox::SetChecked(int index, bool checked) {
    SetState(index, checked ? Qt::Checked : Qt::Unchecked);
}

// An index without an item reads as unchecked, and SetState ignores it, so callers need no range
// check.
Qt::CheckState TCheckListBox::State(int index) const {
    const QListWidgetItem* entry = item(index);
    return entry ? entry->checkState() : Qt::Unchecked;
}

void TCheckListBox::SetState(int index, Qt::CheckState state) {
    if (QListWidgetItem* entry = item(index)) entry->setCheckState(state);
}

}  // namespace quillet
