#include "app/program.hpp"

#include <QApplication>
#include <QIcon>

#include "app/form1_settings.hpp"

namespace quillet {
namespace {

// Runs before the window exists, so the window takes the application's icon.
QtDialogs& NamedApplication(QtDialogs& dialogs) {
    QApplication::setApplicationName(QString::fromLatin1(kAppTitle));
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/quillet/quillet.png")));
    return dialogs;
}

}  // namespace

Program::Program() : form_(NamedApplication(dialogs_), SettingsComponent()) {
    dialogs_.SetParent(&form_);
}

}  // namespace quillet
