// SPDX-License-Identifier: GPL-3.0-or-later
// Entry point: the application titled "Quillet" and its one window, opening the file it was
// started with.
#include <QApplication>

#include "app/program.hpp"
#include "core/process_hardening.hpp"

int main(int argc, char* argv[]) {
    quillet::RestrictLibrarySearch();
    QApplication app(argc, argv);
    quillet::Program program;
    program.Window().show();
    program.Window().OpenStartFile(QCoreApplication::arguments().mid(1));
    return QApplication::exec();
}
