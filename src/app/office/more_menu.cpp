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
    // The form's direct children are the only record of which dialogs exist, matched on both type
    // and object name. A dialog must therefore be a direct child of the form and keep this name,
    // or each click would make another.
    auto* dialog = form.findChild<Dialog*>(QString::fromLatin1(name), Qt::FindDirectChildrenOnly);
    if (!dialog) {
        dialog = new Dialog(form);
        dialog->setObjectName(QString::fromLatin1(name));
    }
    // Closing a QDialog only hides it unless WA_DeleteOnClose is set, so this can bring back the
    // same object with its fields as they were left.
    dialog->show();
    dialog->raise();
    dialog->activateWindow();
}

// The context must match the one in the QT_TRANSLATE_NOOP marks around the literals; a text with
// no translation comes back as written.
QString Words(const char* text) { return QCoreApplication::translate("quillet::MoreMenu", text); }

// The entries of the menu, by object name, with their captions.
struct Entry {
    const char* name;
    const char* caption;
};
constexpr Entry kEntries[] = {
    {"MultiWrite", QT_TRANSLATE_NOOP("quillet::MoreMenu", "Schrijf naar meerdere toestellen...")},
    {"AddressBookImport", QT_TRANSLATE_NOOP("quillet::MoreMenu", "Importeren uit adresboek...")},
    {"EarlierContents", QT_TRANSLATE_NOOP("quillet::MoreMenu", "Vorige inhoud...")},
};
constexpr char kLanguageCaption[] = QT_TRANSLATE_NOOP("quillet::MoreMenu", "&Taal");

// The dialog of this type and name made again in the window's language, unless it is at work;
// one that was open opens again where it was.
template <typename Dialog>
void MakeAgain(TForm1& form, const char* name, bool atWork) {
    auto* dialog = form.findChild<Dialog*>(QString::fromLatin1(name), Qt::FindDirectChildrenOnly);
    if (!dialog || atWork) return;
    const bool open = dialog->isVisible();
    dialog->hide();  // keeps its place with the settings
    delete dialog;
    if (open) ShowOnce<Dialog>(form, name);
}

// "Taal": Nederlands or English, kept with the settings and used at once (from the next start
// where the window cannot change it).
void AddLanguageMenu(TForm1& form) {
    QMenu* languages = form.MoreMenu->addMenu(Words(kLanguageCaption));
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
            if (form.UseLanguage) {
                form.UseLanguage(QString::fromLatin1(code));
                form.Log(Utf8ToCp1252(Words(QT_TRANSLATE_NOOP("quillet::MoreMenu", "Taal: %1"))
                                          .arg(QString::fromUtf8(name))
                                          .toStdString()));
                return;
            }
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
    add(kEntries[0].name, Words(kEntries[0].caption),
        [](TForm1& f) { ShowOnce<MultiWriteDialog>(f, "MultiWriteDialog"); });
    add(kEntries[1].name, Words(kEntries[1].caption),
        [](TForm1& f) { ShowOnce<AddressBookDialog>(f, "AddressBookDialog"); });
    add(kEntries[2].name, Words(kEntries[2].caption),
        [](TForm1& f) { ShowOnce<HistoryDialog>(f, "HistoryDialog"); });
    form.MoreMenu->addSeparator();
    add("Numbers", Words(QT_TRANSLATE_NOOP("quillet::MoreMenu", "&Nummers...")),
        [](TForm1& f) { ShowOnce<NumbersDialog>(f, "NumbersDialog"); });
    add("RewriteNumbers", Words(QT_TRANSLATE_NOOP("quillet::MoreMenu", "Nummers &herschrijven")),
        [](TForm1& f) { RewriteGridNumbers(f); });
    AddLanguageMenu(form);
}

void SetMoreMenuTexts(TForm1& form) {
    for (const Entry& entry : kEntries) {
        if (auto* action = form.MoreMenu->findChild<QAction*>(QString::fromLatin1(entry.name))) {
            action->setText(Words(entry.caption));
        }
    }
    if (auto* languages = form.MoreMenu->findChild<QMenu*>(QStringLiteral("LanguageMenu"))) {
        languages->setTitle(Words(kLanguageCaption));
    }
    const auto* writing = form.findChild<MultiWriteDialog*>(QStringLiteral("MultiWriteDialog"),
                                                            Qt::FindDirectChildrenOnly);
    MakeAgain<MultiWriteDialog>(form, "MultiWriteDialog",
                                writing && (writing->Running() || !writing->Scan->isEnabled()));
    const auto* importing = form.findChild<AddressBookDialog*>(QStringLiteral("AddressBookDialog"),
                                                               Qt::FindDirectChildrenOnly);
    MakeAgain<AddressBookDialog>(form, "AddressBookDialog",
                                 importing && !importing->Import->isEnabled());
    MakeAgain<HistoryDialog>(form, "HistoryDialog", false);
}

}  // namespace quillet
