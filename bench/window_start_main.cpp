// The window program's start up to its first shown frame: the same application, window and
// settings component as the program's entry point, ended by the first paint.
#include <QApplication>
#include <QIcon>

#include "app/dialogs.hpp"
#include "app/form1.hpp"
#include "app/form1_settings.hpp"
#include "first_frame.hpp"

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QString::fromLatin1(quillet::kAppTitle));
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/quillet/quillet.png")));

    quillet::QtDialogs dialogs;
    TForm1 form(dialogs, quillet::SettingsComponent());
    dialogs.SetParent(&form);
    new quillet::bench::QuitAfterFirstFrame(&form);
    form.show();
    return QApplication::exec();
}
