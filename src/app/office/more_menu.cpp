// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/office/more_menu.hpp"

#include <QAction>
#include <QMenu>
#include <QPushButton>

#include "app/form1.hpp"
#include "app/office/addressbook_dialog.hpp"
#include "app/office/history_dialog.hpp"
#include "app/office/multi_write_dialog.hpp"

namespace quillet {
namespace {

// Shows the form's dialog of this type and name, making it on first use; one already open comes to
// the front.
template <typename Dialog>
void ShowOnce(TForm1& form, const char* name) {
    auto* dialog = form.findChild<Dialog*>(QString::fromLatin1(name), Qt::FindDirectChildrenOnly);
    if (!dialog) {
        dialog = new Dialog(form);
        dialog->setObjectName(QString::fromLatin1(name));
    }
    dialog->show();
    dialog->raise();
    dialog->activateWindow();
}

}  // namespace

void AddMoreMenu(TForm1& form) {
    form.MoreMenu = new QMenu(&form);
    form.MoreMenu->setObjectName(QStringLiteral("MoreMenu"));
    form.MoreButton->setMenu(form.MoreMenu);
    const auto add = [&form](const char* name, const QString& caption, auto open) {
        QAction* action = form.MoreMenu->addAction(caption);
        action->setObjectName(QString::fromLatin1(name));
        QObject::connect(action, &QAction::triggered, &form,
                         [&form, open] { form.RunCommand([&form, open] { open(form); }); });
        return action;
    };
    add("MultiWrite", QStringLiteral("Schrijf naar meerdere toestellen..."),
        [](TForm1& f) { ShowOnce<MultiWriteDialog>(f, "MultiWriteDialog"); });
    add("AddressBookImport", QStringLiteral("Importeren uit adresboek..."),
        [](TForm1& f) { ShowOnce<AddressBookDialog>(f, "AddressBookDialog"); });
    add("EarlierContents", QStringLiteral("Vorige inhoud..."),
        [](TForm1& f) { ShowOnce<HistoryDialog>(f, "HistoryDialog"); });
}

}  // namespace quillet
