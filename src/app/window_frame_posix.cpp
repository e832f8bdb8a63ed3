// SPDX-License-Identifier: GPL-3.0-or-later
// Qt reads the frame from the window manager's frame extents.
#include <QWidget>

#include "app/window_frame.hpp"

namespace quillet {

QRect OuterFrame(const QWidget& window) { return window.frameGeometry(); }

}  // namespace quillet
