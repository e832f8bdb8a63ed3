// SPDX-License-Identifier: GPL-3.0-or-later
// The outer frame of a shown top-level window as the platform places it: one file per platform
// (window_frame_posix.cpp, window_frame_windows.cpp).
#pragma once

#include <QRect>

class QWidget;

namespace quillet {

// The window's frame (title bar and borders included) in the same coordinates as its geometry().
// Qt's own frameGeometry() where Qt knows the frame; on Windows the system's window rectangle,
// which Qt does not always match (under Wine it leaves out the borders).
QRect OuterFrame(const QWidget& window);

}  // namespace quillet
