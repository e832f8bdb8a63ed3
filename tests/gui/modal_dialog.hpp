// SPDX-License-Identifier: GPL-3.0-or-later
// Answering a real modal dialog from inside its own event loop.
#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QTimer>
#include <QWidget>
#include <functional>

namespace quillet::testing {

// Runs check on the first modal widget that opens, from inside its own event loop.
inline void WhenModalOpens(const std::function<void(QWidget*)>& check) {
    auto* timer = new QTimer(qApp);
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, [timer, check] {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal) return;
        timer->stop();
        timer->deleteLater();
        check(modal);
        // A failed check must not leave the test waiting in the modal loop.
        if (modal->isVisible()) {
            ADD_FAILURE() << "the dialog was not closed";
            modal->close();
        }
    });
    timer->start();
}

}  // namespace quillet::testing
