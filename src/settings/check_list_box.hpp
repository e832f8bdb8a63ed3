// SPDX-License-Identifier: GPL-3.0-or-later
// A list box whose items carry check marks. Items added through AddItem (or the codec) are
// checkable; a partly checked item counts as not checked.
#pragma once

#include <QListWidget>

namespace quillet {

class TCheckListBox : public QListWidget {
    Q_OBJECT
public:
    explicit TCheckListBox(QWidget* parent = nullptr);

    // Appends an unchecked, checkable item.
    void AddItem(const QString& text);

    bool Checked(int index) const;
    void SetChecked(int index, bool checked);
    Qt::CheckState State(int index) const;
    void SetState(int index, Qt::CheckState state);
};

}  // namespace quillet
