// SPDX-License-Identifier: GPL-3.0-or-later
// The window's state while a request to the telephone waits: a busy mouse pointer, no user
// input (it is dropped, never replayed afterwards), Esc and closing the window cancel.
#pragma once

#include <QObject>
#include <atomic>
#include <functional>

class QWidget;

namespace quillet {

// What happened while a transfer waited.
struct TransferState {
    // Esc or a close asked to end the transfer; read by the transfer's own thread.
    std::atomic<bool> cancelled = false;
    bool closeRequested = false;  // the window was asked to close meanwhile
    bool asking = false;          // a question to the user is open: its input passes

    // As before the first transfer.
    void Reset() {
        cancelled = false;
        closeRequested = false;
        asking = false;
    }
};

// Runs transfer on a thread of its own and returns once it has ended; meanwhile the window's
// event loop runs (to repaint it; a TransferGuard keeps the user's input out). What transfer
// raises is raised again here.
void RunOffWindowThread(const std::function<void()>& transfer);

// Lives for the time of one transfer. An application-wide event filter eats every mouse, wheel,
// key and context-menu event (Esc sets state.cancelled) and turns the window's close into a
// cancel, so the event loop can run freely during the wait to repaint the window.
class TransferGuard : public QObject {
    Q_OBJECT
public:
    TransferGuard(QWidget& window, TransferState& state);
    ~TransferGuard() override;
    TransferGuard(const TransferGuard&) = delete;
    TransferGuard& operator=(const TransferGuard&) = delete;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget& window_;
    TransferState& state_;
};

// Lives while the window asks the user something in the middle of a transfer (between the read
// and the post, when no request waits): input reaches the question and the pointer is the usual
// one; closing the window still cancels.
class TransferQuestion {
public:
    explicit TransferQuestion(TransferState& state);
    ~TransferQuestion();
    TransferQuestion(const TransferQuestion&) = delete;
    TransferQuestion& operator=(const TransferQuestion&) = delete;

private:
    TransferState& state_;
};

}  // namespace quillet
