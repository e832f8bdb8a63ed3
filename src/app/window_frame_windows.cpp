// SPDX-License-Identifier: GPL-3.0-or-later
// The frame from the system's own window and client rectangles, in device pixels, scaled to
// Qt's device-independent ones.
#include <windows.h>

#include <QWidget>
#include <cmath>

#include "app/window_frame.hpp"

namespace quillet {

QRect OuterFrame(const QWidget& window) {
    const auto handle = reinterpret_cast<HWND>(window.winId());
    RECT outer{};
    RECT inner{};
    POINT origin{0, 0};
    if (!GetWindowRect(handle, &outer) || !GetClientRect(handle, &inner) ||
        !ClientToScreen(handle, &origin)) {
        return window.frameGeometry();
    }
    const qreal ratio = window.devicePixelRatioF();
    const auto scaled = [ratio](LONG pixels) {
        return static_cast<int>(std::lround(pixels / ratio));
    };
    const QMargins margins(scaled(origin.x - outer.left), scaled(origin.y - outer.top),
                           scaled(outer.right - (origin.x + inner.right)),
                           scaled(outer.bottom - (origin.y + inner.bottom)));
    return window.geometry().marginsAdded(margins);
}

}  // namespace quillet
