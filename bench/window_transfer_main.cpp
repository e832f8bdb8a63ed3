// SPDX-License-Identifier: GPL-3.0-or-later
// Fetches a telephone's directory from the window, as a click on "Haal op van toestel" does, and
// measures the longest stall of the window's event loop meanwhile (the longest gap between the
// ticks of a 10 ms timer); with ESC_AFTER_MS, Esc is pressed that long after the click (as soon
// as the window handles its events then), and the time from then to the end of the fetch is
// measured too.
//
//   quillet-bench-window-transfer ADDRESS [ESC_AFTER_MS]
// prints "seconds=S longest_gap_ms=G esc_to_end_ms=E" (E is -1 without Esc).
#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "app/dialogs.hpp"
#include "app/form1.hpp"

int main(int argc, char* argv[]) {
    if (argc != 2 && argc != 3) {
        std::fprintf(stderr, "usage: quillet-bench-window-transfer ADDRESS [ESC_AFTER_MS]\n");
        return 2;
    }
    QApplication app(argc, argv);
    quillet::QtDialogs dialogs;
    TForm1 form(dialogs);
    form.C_IPList->setEditText(QString::fromLocal8Bit(argv[1]));
    form.show();

    QElapsedTimer clock;
    qint64 lastTick = 0;
    qint64 longestGap = 0;
    QTimer ticks;
    QObject::connect(&ticks, &QTimer::timeout, [&] {
        const qint64 now = clock.elapsed();
        longestGap = std::max(longestGap, now - lastTick);
        lastTick = now;
    });
    const qint64 escAt = argc == 3 ? std::atoi(argv[2]) : -1;
    if (escAt >= 0) {
        QTimer::singleShot(escAt, Qt::PreciseTimer,
                           [&] { QTest::keyClick(form.Grid, Qt::Key_Escape); });
    }
    clock.start();
    ticks.start(10);
    form.Button1->click();
    const qint64 ended = clock.elapsed();
    longestGap = std::max(longestGap, ended - lastTick);
    std::printf("seconds=%.3f longest_gap_ms=%lld esc_to_end_ms=%lld\n",
                static_cast<double>(ended) / 1000.0, static_cast<long long>(longestGap),
                static_cast<long long>(escAt < 0 ? -1 : ended - escAt));
    return 0;
}
