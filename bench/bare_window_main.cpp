// SPDX-License-Identifier: GPL-3.0-or-later
// The reference for the window program's start: a bare main window holding one table view of
// the same size (99 rows by 2 columns plus the headers), ended by its first paint. Built a second
// time with QUILLET_BENCH_WITH_CURL, linked to libcurl as the window program is, to show what
// loading the network library costs at start.
#include <QApplication>
#include <QMainWindow>
#include <QStandardItemModel>
#include <QTableView>

#include "first_frame.hpp"

#ifdef QUILLET_BENCH_WITH_CURL
#include <curl/curl.h>
#endif

int main(int argc, char* argv[]) {
#ifdef QUILLET_BENCH_WITH_CURL
    // Never true; keeps libcurl a needed library of the executable.
    if (argc < 0) return curl_version()[0];
#endif
    QApplication app(argc, argv);
    QMainWindow window;
    QStandardItemModel model(99, 2);
    model.setHorizontalHeaderLabels({QStringLiteral("Naam"), QStringLiteral("Nummer")});
    auto* view = new QTableView(&window);
    view->setModel(&model);
    window.setCentralWidget(view);
    window.setGeometry(192, 117, 1305, 675);
    new quillet::bench::QuitAfterFirstFrame(&window);
    window.show();
    return QApplication::exec();
}
