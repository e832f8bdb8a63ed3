// SPDX-License-Identifier: GPL-3.0-or-later
// Where a window goes so that it lies wholly on the screen.
#pragma once

#include <QMargins>
#include <QRect>

class QWidget;

namespace quillet {

// The window's rectangle (its outer frame) kept as it is when it lies within available (the
// screen without its panels); otherwise shrunk to at most the available size and moved the
// least distance that brings it wholly onto it.
QRect FitOnScreen(const QRect& window, const QRect& available);

// A window with a frame (title bar and borders, as the window manager draws them): the frame's
// rectangle fitted as FitOnScreen does, and the client area that then fits inside it.
struct FramedPlace {
    QPoint frameTopLeft;
    QSize clientSize;
};
FramedPlace FitFramedOnScreen(const QRect& frame, const QMargins& margins, const QRect& available);

// Applies FitOnScreen to a top-level window's place and size on the screen it lies on (the
// primary screen when it lies on none). The window manager draws the frame only once the window
// is shown: the first time the window then has one, it is fitted once more, frame included.
void FitWindowOnScreen(QWidget& window);

}  // namespace quillet
