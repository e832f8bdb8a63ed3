// SPDX-License-Identifier: GPL-3.0-or-later
// Where a window goes so that it lies wholly on the screen.
#pragma once

#include <QRect>

class QWidget;

namespace quillet {

// The window's rectangle (its outer frame) kept as it is when it lies within available (the
// screen without its panels); otherwise shrunk to at most the available size and moved the
// least distance that brings it wholly onto it.
QRect FitOnScreen(const QRect& window, const QRect& available);

// Applies FitOnScreen to a top-level window's place and size on the screen it lies on (the
// primary screen when it lies on none).
void FitWindowOnScreen(QWidget& window);

}  // namespace quillet
