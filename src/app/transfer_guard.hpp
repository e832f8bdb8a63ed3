// SPDX-License-Identifier: GPL-3.0-or-later
// The window's state while a request to the telephone waits: a busy mouse pointer, no user
// input (it is dropped, never replayed afterwards), Esc and closing the window cancel.
#pragma once

#include <QObject>

class QWidget;

namespace quillet {

// What happened while a transfer waited.
struct TransferState {
    bool cancelled = false;       // Esc or a close asked to end the transfer
    bool closeRequested = false;  // the window was asked to close meanwhile
    bool asking = false;          // a question to the user is open: its input passes
};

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
