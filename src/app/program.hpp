// SPDX-License-Identifier: GPL-3.0-or-later
// The program as its entry point starts it: the application's name and icon, the real dialogs,
// and the main window carrying the settings component.
#pragma once

#include <QTranslator>

#include "app/dialogs.hpp"
#include "app/form1.hpp"
#include "app/window_language.hpp"

namespace quillet {

// Loads Qt's own Dutch texts (qtbase_nl from Qt's translations folder) into translator and
// installs it in the application; false when they are not there.
bool InstallDutchQtTexts(QTranslator& translator);

class Program {
public:
    // Needs a QApplication. Names the application "Quillet", sets the program icon, puts Qt's
    // own texts (dialogs, edit menus, buttons) in Dutch whatever the system's language (or the
    // window and Qt's texts in English, when English was chosen in "Meer"), and builds the
    // window, whose settings component restores the last run's place and boxes. A language
    // chosen in "Meer" is used at once.
    Program();
    Program(const Program&) = delete;
    Program& operator=(const Program&) = delete;

    TForm1& Window() { return form_; }

private:
    WindowLanguage language_;  // installed while the program lives
    QtDialogs dialogs_;        // declared before the window: it keeps a reference to it
    TForm1 form_;
};

}  // namespace quillet
