// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/recent_items.hpp"

#include <QComboBox>
#include <QSignalBlocker>
#include <string>
#include <vector>

#include "core/phone_address.hpp"
#include "core/recent_list.hpp"

namespace quillet {

// Rebuilds a combo box's drop-down list in the order WithRecent gives, leaving the edit text
// alone, and strips the password from an address before it enters the list.
void AddRecentItem(QComboBox& box, const QString& text) {
    std::vector<std::string> items;
    for (int i = 0; i < box.count(); ++i) items.push_back(box.itemText(i).toStdString());
    const std::vector<std::string> recent = WithRecent(items, text.toStdString());
    if (recent == items) return;
    const QString shown = box.currentText();
    // The rebuild passes through an empty list and text, which listeners should not see.
    const QSignalBlocker quiet(box);
    box.clear();
    for (const std::string& item : recent) box.addItem(QString::fromStdString(item));
    // The list's first item is the text shown, unless that holds more (a password).
    box.setCurrentIndex(box.itemText(0) == shown ? 0 : -1);
    // Comes last because clear and setCurrentIndex also change the edit text.
    box.setEditText(shown);
}

void AddRecentAddress(QComboBox& box, const QString& address) {
    AddRecentItem(box, QString::fromStdString(WithoutPassword(address.toStdString())));
}

}  // namespace quillet
