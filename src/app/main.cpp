// Entry point: the application titled "Quillet" and its one window.
#include <QApplication>
#include <QIcon>

#include "app/dialogs.hpp"
#include "app/form1.hpp"
#include "app/form1_settings.hpp"

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QString::fromLatin1(quillet::kAppTitle));
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/quillet/quillet.png")));

    quillet::QtDialogs dialogs;
    TForm1 form(dialogs, quillet::SettingsComponent());
    dialogs.SetParent(&form);
    form.show();
    return QApplication::exec();
}
