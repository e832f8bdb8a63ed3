// SPDX-License-Identifier: GPL-3.0-or-later
// The "Meer" button, kept whole on its panel: at its designed width where the panel has room
// for it, else as wide as the room right of it allows, drawn as its menu arrow alone. Its text
// (and so Alt+M), its menu and its name for screen readers stay as they are; narrowed, the name
// is its tooltip.
#pragma once

#include <QPushButton>

namespace quillet {

class MoreButton : public QPushButton {
    Q_OBJECT
public:
    // Placed at rect on parent, which it follows as that is resized.
    MoreButton(const QString& text, QRect rect, QWidget* parent);

    // True while the panel has no room for the designed width.
    bool Narrowed() const { return width() < designedWidth_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void Fit();

    const int designedWidth_;
};

}  // namespace quillet
