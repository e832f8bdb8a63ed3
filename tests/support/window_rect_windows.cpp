// SPDX-License-Identifier: GPL-3.0-or-later
// Prints a top-level window's rectangle as Windows places it, frame included, and the work area
// of its monitor, for the window tests under Wine:
//   window-rect.exe TITLE   ->   "window LEFT TOP RIGHT BOTTOM work LEFT TOP RIGHT BOTTOM"
// Exit status 1 when no window has that title.
#include <windows.h>

#include <cstdio>

int wmain(int argc, wchar_t** argv) {
    if (argc != 2) return 2;
    const HWND window = FindWindowW(nullptr, argv[1]);
    RECT outer{};
    MONITORINFO monitor{};
    monitor.cbSize = sizeof monitor;
    if (!window || !GetWindowRect(window, &outer) ||
        !GetMonitorInfoW(MonitorFromWindow(window, MONITOR_DEFAULTTONEAREST), &monitor)) {
        return 1;
    }
    const RECT& work = monitor.rcWork;
    std::printf("window %ld %ld %ld %ld work %ld %ld %ld %ld\n", outer.left, outer.top, outer.right,
                outer.bottom, work.left, work.top, work.right, work.bottom);
    return 0;
}
