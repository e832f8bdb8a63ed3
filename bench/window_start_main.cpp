// SPDX-License-Identifier: GPL-3.0-or-later
// The window program's start up to its first shown frame: the same application, window and
// settings component as the program's entry point, ended by the first paint.
#include <QApplication>

#include "app/program.hpp"
#include "first_frame.hpp"

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    quillet::Program program;
    new quillet::bench::QuitAfterFirstFrame(&program.Window());
    program.Window().show();
    return QApplication::exec();
}
