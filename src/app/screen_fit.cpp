// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/screen_fit.hpp"

#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QTimer>
#include <QWidget>
#include <algorithm>

#include "app/window_frame.hpp"

namespace quillet {
namespace {

const QScreen* ScreenOf(const QRect& window) {
    const QScreen* screen = QGuiApplication::screenAt(window.center());
    return screen ? screen : QGuiApplication::primaryScreen();
}

// Waits for the frame around the shown window and fits the framed window, then leaves. An X
// window manager adds its frame after the window is shown (the window then moves by the title
// bar's height); on Windows the frame is there when the window is shown and nothing moves, so the
// window is also looked at once the Show event has been handled. The frame's size can settle
// after the first look (Wine reports the title bar first and the borders with the next move):
// for a short while after the first fit, a frame of another size is fitted again; a move by the
// user, which keeps the frame's size, never is.
class FrameFit : public QObject {
public:
    explicit FrameFit(QWidget& window) : QObject(&window), window_(window) {}

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched != &window_) return false;
        if (event->type() == QEvent::Move || event->type() == QEvent::Resize) {
            FitFramed();
        } else if (event->type() == QEvent::Show) {
            QTimer::singleShot(0, this, [this] { FitFramed(); });
        }
        return false;
    }

private:
    static constexpr int kSettleMs = 2000;

    void FitFramed() {
        if (!window_.isVisible()) return;
        const QRect frame = OuterFrame(window_);
        const QRect client = window_.geometry();
        const QSize margins = frame.size() - client.size();
        if (frame == client || margins == fittedMargins_) return;
        if (!fittedMargins_.isValid()) {
            QTimer::singleShot(kSettleMs, this, [this] {
                window_.removeEventFilter(this);
                deleteLater();
            });
        }
        fittedMargins_ = margins;
        Fit(frame, client);
    }

    void Fit(const QRect& frame, const QRect& client) {
        const QScreen* screen = ScreenOf(frame);
        if (!screen || window_.isMaximized() || window_.isFullScreen()) return;
        const QMargins margins(client.left() - frame.left(), client.top() - frame.top(),
                               frame.right() - client.right(), frame.bottom() - client.bottom());
        const FramedPlace place = FitFramedOnScreen(frame, margins, screen->availableGeometry());
        if (place.clientSize != client.size()) window_.resize(place.clientSize);
        // move() places the frame as Qt sees it, which may differ from the platform's.
        const QPoint qtFrameOffset = client.topLeft() - window_.frameGeometry().topLeft();
        const QPoint clientTopLeft = place.frameTopLeft + (client.topLeft() - frame.topLeft());
        if (clientTopLeft != client.topLeft()) window_.move(clientTopLeft - qtFrameOffset);
    }

    QWidget& window_;
    QSize fittedMargins_;  // the frame's size beyond the client area when last fitted
};

}  // namespace

QRect FitOnScreen(const QRect& window, const QRect& available) {
    if (available.isEmpty() || available.contains(window)) return window;
    const int width = std::min(window.width(), available.width());
    const int height = std::min(window.height(), available.height());
    const int left = std::clamp(window.left(), available.left(), available.right() + 1 - width);
    const int top = std::clamp(window.top(), available.top(), available.bottom() + 1 - height);
    return {left, top, width, height};
}

FramedPlace FitFramedOnScreen(const QRect& frame, const QMargins& margins, const QRect& available) {
    const QRect fitted = FitOnScreen(frame, available);
    const QSize frameOnly(margins.left() + margins.right(), margins.top() + margins.bottom());
    return {fitted.topLeft(), (fitted.size() - frameOnly).expandedTo({0, 0})};
}

void FitWindowOnScreen(QWidget& window) {
    // Before it is shown the window has no frame: its place is the frame's, its size the client
    // area's, as the window is moved and resized.
    const QRect placed(window.pos(), window.size());
    if (const QScreen* screen = ScreenOf(placed)) {
        const QRect fitted = FitOnScreen(placed, screen->availableGeometry());
        if (fitted != placed) {
            window.move(fitted.topLeft());
            window.resize(fitted.size());
        }
    }
    if (!window.isVisible()) window.installEventFilter(new FrameFit(window));
}

}  // namespace quillet
