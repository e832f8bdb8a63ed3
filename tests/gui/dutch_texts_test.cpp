// SPDX-License-Identifier: GPL-3.0-or-later
// Qt's own texts (edit menus, dialog buttons, file dialogs) in Dutch, as the program's own are.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTranslator>
#include <memory>

#include "app/program.hpp"

namespace {

// Checks that Qt's own words are Dutch while a Program exists and return to what they were when it
// is gone. The menu of one line edit is read before, during and after the block that holds the
// Program. Menus and button boxes are built anew for each reading, so they show the translation
// installed at that moment.
QStringList MenuTexts(QLineEdit& edit) {
    const std::unique_ptr<QMenu> menu(edit.createStandardContextMenu());
    QStringList texts;
    // The shortcut follows the caption after a tab, so a text such as "Undo", tab, "Ctrl+Z" is cut
    // to "Undo".
    for (const QAction* action : menu->actions())
        if (!action->isSeparator()) texts << action->text().section(QLatin1Char('\t'), 0, 0);
    return texts;
}

QStringList ButtonTexts() {
    QDialogButtonBox box(QDialogButtonBox::Yes | QDialogButtonBox::No | QDialogButtonBox::Cancel);
    return {box.button(QDialogButtonBox::Yes)->text(), box.button(QDialogButtonBox::No)->text(),
            box.button(QDialogButtonBox::Cancel)->text()};
}

TEST(DutchTexts, ProgramShowsQtsTextsInDutch) {
    QLineEdit edit;
    const QStringList englishMenu = MenuTexts(edit);
    {
        quillet::Program program;
        const QStringList menu = MenuTexts(edit);
        EXPECT_TRUE(menu.contains(QStringLiteral("&Ongedaan maken")))
            << menu.join('|').toStdString();
        EXPECT_TRUE(menu.contains(QStringLiteral("Verwijderen"))) << menu.join('|').toStdString();
        EXPECT_EQ(ButtonTexts(), (QStringList{QStringLiteral("&Ja"), QStringLiteral("&Nee"),
                                              QStringLiteral("Annuleren")}));
        // Looked up directly under Qt's own context and source text, without opening a file
        // dialog.
        EXPECT_EQ(QCoreApplication::translate("QFileDialog", "File &name:"),
                  QStringLiteral("Bestands&naam:"));
    }
    EXPECT_EQ(MenuTexts(edit), englishMenu) << "the translation goes with the program";
}

}  // namespace
