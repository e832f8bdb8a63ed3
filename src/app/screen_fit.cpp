// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/screen_fit.hpp"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <algorithm>

namespace quillet {

QRect FitOnScreen(const QRect& window, const QRect& available) {
    if (available.isEmpty() || available.contains(window)) return window;
    const int width = std::min(window.width(), available.width());
    const int height = std::min(window.height(), available.height());
    const int left = std::clamp(window.left(), available.left(), available.right() + 1 - width);
    const int top = std::clamp(window.top(), available.top(), available.bottom() + 1 - height);
    return {left, top, width, height};
}

void FitWindowOnScreen(QWidget& window) {
    // The place is the frame's, the size the client area's, as the window is moved and resized.
    const QRect placed(window.pos(), window.size());
    const QScreen* screen = QGuiApplication::screenAt(placed.center());
    if (!screen) screen = QGuiApplication::primaryScreen();
    if (!screen) return;
    const QRect fitted = FitOnScreen(placed, screen->availableGeometry());
    if (fitted == placed) return;
    window.move(fitted.topLeft());
    window.resize(fitted.size());
}

}  // namespace quillet
