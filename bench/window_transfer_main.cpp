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
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <cstdio>
#include <cstdlib>

#include "app/dialogs.hpp"
#include "app/form1.hpp"
#include "loop_gaps.hpp"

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

    quillet::bench::LoopGaps gaps;
    const qint64 escAt = argc == 3 ? std::atoi(argv[2]) : -1;
    if (escAt >= 0) {
        QTimer::singleShot(escAt, Qt::PreciseTimer,
                           [&] { QTest::keyClick(form.Grid, Qt::Key_Escape); });
    }
    gaps.Start();
    form.Button1->click();
    const qint64 ended = gaps.ElapsedMs();
    std::printf("seconds=%.3f longest_gap_ms=%lld esc_to_end_ms=%lld\n",
                static_cast<double>(ended) / 1000.0, static_cast<long long>(gaps.LongestMs()),
                static_cast<long long>(escAt < 0 ? -1 : ended - escAt));
    return 0;
}
