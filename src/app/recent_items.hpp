// SPDX-License-Identifier: GPL-3.0-or-later
// The recent addresses and files in the drop-down lists of the window's two combo boxes. The
// settings component remembers the lists with the boxes' texts.
#pragma once

#include <QString>

class QComboBox;

namespace quillet {

// Puts text at the top of the box's list (see WithRecent: once, at most ten); the box's own
// text stays as it is.
void AddRecentItem(QComboBox& box, const QString& text);

// An address that worked: into the list without its password.
void AddRecentAddress(QComboBox& box, const QString& address);

}  // namespace quillet
