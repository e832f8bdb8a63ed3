// SPDX-License-Identifier: GPL-3.0-or-later
// Ends the process once a window has shown its first frame: the first paint of the window paints
// every child and flushes in one pass, so an exit queued from it runs after that frame. The exit
// skips the teardown, which is no part of the start (the window would save its settings there).
#pragma once

#include <QCoreApplication>
#include <QEvent>
#include <QObject>
#include <QTimer>
#include <QWidget>
#include <cstdio>
#include <cstdlib>

namespace quillet::bench {

class QuitAfterFirstFrame : public QObject {
public:
    explicit QuitAfterFirstFrame(QWidget* window) : QObject(window) {
        window->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint && !queued_) {
            queued_ = true;
            QTimer::singleShot(0, QCoreApplication::instance(), [] {
                std::fflush(nullptr);
                std::_Exit(0);
            });
        }
        return QObject::eventFilter(watched, event);
    }

private:
    bool queued_ = false;
};

}  // namespace quillet::bench
