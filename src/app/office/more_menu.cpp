// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/office/more_menu.hpp"

#include <QAction>
#include <QActionGroup>
#include <QCoreApplication>
#include <QMenu>
#include <QPushButton>
#include <string_view>

#include "app/form1.hpp"
#include "app/office/addressbook_dialog.hpp"
#include "app/office/history_dialog.hpp"
#include "app/office/multi_write_dialog.hpp"
#include "app/office/number_settings.hpp"
#include "app/office/numbers_dialog.hpp"
#include "app/office/office_settings.hpp"
#include "core/cp1252.hpp"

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

QString Words(const char* text) { return QCoreApplication::translate("quillet::MoreMenu", text); }

// "Taal": Nederlands or English, kept with the settings and used from the next start.
void AddLanguageMenu(TForm1& form) {
    QMenu* languages =
        form.MoreMenu->addMenu(Words(QT_TRANSLATE_NOOP("quillet::MoreMenu", "&Taal")));
    languages->setObjectName(QStringLiteral("LanguageMenu"));
    auto* group = new QActionGroup(languages);
    for (const auto& [code, name] : kLanguages) {
        QAction* action = languages->addAction(QString::fromUtf8(name));
        action->setObjectName(QStringLiteral("Language_") + QString::fromLatin1(code));
        action->setCheckable(true);
        // The choice as stored when the menu opens: the store is set after the menu is made.
        QObject::connect(languages, &QMenu::aboutToShow, action, [&form, action, code = code] {
            const QString current = form.Office().Value(kLanguageValue);
            action->setChecked(current == QLatin1String(code) ||
                               (current.isEmpty() && code == std::string_view(kDutch)));
        });
        group->addAction(action);
        QObject::connect(action, &QAction::triggered, &form, [&form, code = code, name = name] {
            form.Office().SetValue(kLanguageValue, QString::fromLatin1(code));
            form.Log(Utf8ToCp1252(
                Words(QT_TRANSLATE_NOOP("quillet::MoreMenu", "Taal: %1 (vanaf de volgende start)"))
                    .arg(QString::fromUtf8(name))
                    .toStdString()));
        });
    }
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
    add("MultiWrite",
        Words(QT_TRANSLATE_NOOP("quillet::MoreMenu", "Schrijf naar meerdere toestellen...")),
        [](TForm1& f) { ShowOnce<MultiWriteDialog>(f, "MultiWriteDialog"); });
    add("AddressBookImport",
        Words(QT_TRANSLATE_NOOP("quillet::MoreMenu", "Importeren uit adresboek...")),
        [](TForm1& f) { ShowOnce<AddressBookDialog>(f, "AddressBookDialog"); });
    add("EarlierContents", Words(QT_TRANSLATE_NOOP("quillet::MoreMenu", "Vorige inhoud...")),
        [](TForm1& f) { ShowOnce<HistoryDialog>(f, "HistoryDialog"); });
    form.MoreMenu->addSeparator();
    add("Numbers", Words(QT_TRANSLATE_NOOP("quillet::MoreMenu", "&Nummers...")),
        [](TForm1& f) { ShowOnce<NumbersDialog>(f, "NumbersDialog"); });
    add("RewriteNumbers", Words(QT_TRANSLATE_NOOP("quillet::MoreMenu", "Nummers &herschrijven")),
        [](TForm1& f) { RewriteGridNumbers(f); });
    AddLanguageMenu(form);
}

}  // namespace quillet
