// The program as its entry point starts it: the application's name and icon, the real dialogs,
// and the main window carrying the settings component.
#pragma once

#include "app/dialogs.hpp"
#include "app/form1.hpp"

namespace quillet {

class Program {
public:
    // Needs a QApplication. Names the application "Quillet", sets the program icon and builds
    // the window, whose settings component restores the last run's place and boxes.
    Program();
    Program(const Program&) = delete;
    Program& operator=(const Program&) = delete;

    TForm1& Window() { return form_; }

private:
    QtDialogs dialogs_;  // declared first: the window keeps a reference to it
    TForm1 form_;
};

}  // namespace quillet
