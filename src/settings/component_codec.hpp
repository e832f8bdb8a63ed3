// SPDX-License-Identifier: GPL-3.0-or-later
// The value texts of remembered controls, and the name filter that picks them.
//
// Known classes: QLineEdit and classes derived from it (the edit), and, by exact class, QComboBox,
// QListWidget (the list box), TCheckListBox, QPlainTextEdit (the memo), QSpinBox, QRadioButton,
// QCheckBox and QToolButton (the speed button; its "down" state is the checked state). Every
// other object, including classes derived from those (with their own Q_OBJECT), has no value:
// it encodes as the empty text and decoding leaves it alone.
//
// Value texts:
//   edit, memo, spin box    the text shown (a memo's lines joined by CR LF)
//   combo box               index "|" text, then "|" item for every item; nothing is escaped.
//                           An editable combo box whose text was changed after choosing an
//                           item has no selected item (index -1).
//   list box                index "," items, each followed by CR LF
//   check list box          index "," marks "," items as for the list box; marks are 1 or 0
//                           per item, joined by ";"
//   radio, check, speed     "TRUE" or "FALSE"
#pragma once

#include <QObject>
#include <string>
#include <string_view>

namespace quillet {

// The value text of the component's present state. Never changes the component.
std::string EncodeComponentValue(const QObject* component);

// Applies a value text to the component; parts that cannot be read fall back to their defaults.
void DecodeComponentValue(QObject* component, const std::string& value);

// True when name matches pattern: "*" stands for as many "?" as name has characters, "?" matches
// any character (also past the end of name), other characters match by ASCII case-insensitive
// comparison, and the pattern only has to match the beginning of name. An empty pattern matches
// nothing.
bool NameMatchesPattern(std::string_view name, std::string_view pattern);

// Every occurrence of search in text replaced by replacement, scanning from the left past each
// inserted replacement. An empty search changes nothing.
std::string ReplaceAll(std::string_view text, std::string_view search,
                       std::string_view replacement);

// text repeated and cut to exactly count characters; "" for a count <= 0 or an empty text.
std::string RepeatToLength(std::string_view text, int count);

// The component's object name as a single-byte text.
std::string ComponentName(const QObject* component);

}  // namespace quillet
