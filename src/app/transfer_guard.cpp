// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/transfer_guard.hpp"

#include <QApplication>
#include <QCloseEvent>
#include <QEventLoop>
#include <QKeyEvent>
#include <QWidget>
#include <exception>
#include <thread>

namespace quillet {
namespace {

// Keeps the window repainting while a transfer runs on a thread of its own, and decides which
// events get through meanwhile. RunOffWindowThread turns a local event loop until the worker ends,
// and TransferGuard filters what that loop delivers, dropping the types listed here. They meet in
// TransferState: the filter sets cancelled, and TransferQuestion raises asking to let input pass.
bool IsUserInput(QEvent::Type type) {
    switch (type) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::MouseMove:
        case QEvent::Wheel:
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
        case QEvent::ShortcutOverride:
        case QEvent::Shortcut:
        case QEvent::ContextMenu:
        case QEvent::TouchBegin:
        case QEvent::TouchUpdate:
        case QEvent::TouchEnd:
        case QEvent::TabletPress:
        case QEvent::TabletRelease:
        case QEvent::TabletMove:
            return true;
        default:
            return false;
    }
}

}  // namespace

void RunOffWindowThread(const std::function<void()>& transfer) {
    QEventLoop loop;
    std::exception_ptr raised;
    {
        // The jthread joins when its block ends, so raised is fully written before it is read, and
        // the captured locals outlive the worker.
        const std::jthread worker([&] {
            try {
                transfer();
            } catch (...) {
                // An exception that left the thread's function would end the program, so it is
                // carried over to the caller.
                raised = std::current_exception();
            }
            // Queued: it quits the loop on the window's thread, also when it comes before exec.
            QMetaObject::invokeMethod(&loop, &QEventLoop::quit, Qt::QueuedConnection);
        });
        loop.exec();
    }  // joins the worker
    if (raised) std::rethrow_exception(raised);
}

TransferGuard::TransferGuard(QWidget& window, TransferState& state)
    : window_(window), state_(state) {
    QApplication::setOverrideCursor(Qt::WaitCursor);
    qApp->installEventFilter(this);
}

TransferGuard::~TransferGuard() {
    // Input the window system delivered during the wait is still dropped, not handled after.
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
    // Removed only after the pending events have gone through it; the other way round they would
    // reach the window.
    qApp->removeEventFilter(this);
    QApplication::restoreOverrideCursor();
}

bool TransferGuard::eventFilter(QObject* watched, QEvent* event) {
    // Handled before the look at asking, so a close still cancels while a question is open; other
    // windows close as usual.
    if (event->type() == QEvent::Close) {
        if (watched == &window_) {
            state_.cancelled = true;
            state_.closeRequested = true;
            event->ignore();
            return true;
        }
        return false;
    }
    if (state_.asking || !IsUserInput(event->type())) return false;
    if (event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
        state_.cancelled = true;
    }
    return true;
}

// Override cursors form a stack: the arrow lies over the guard's wait cursor, which shows again
// after the destructor. Questions must not nest, as the inner one's end clears asking for both.
TransferQuestion::TransferQuestion(TransferState& state) : state_(state) {
    state_.asking = true;
    QApplication::setOverrideCursor(Qt::ArrowCursor);
}

TransferQuestion::~TransferQuestion() {
    QApplication::restoreOverrideCursor();
    state_.asking = false;
}

}  // namespace quillet
