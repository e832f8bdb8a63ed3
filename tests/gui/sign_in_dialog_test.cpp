// SPDX-License-Identifier: GPL-3.0-or-later
// The sign-in dialog offscreen: its texts, the hidden password, the remember box with and
// without a keyring, and the answer the real dialogs give back after OK or Annuleren.
#include "app/sign_in_dialog.hpp"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "app/dialogs.hpp"

namespace quillet {
namespace {

QStringList FieldLabels(const QDialog& dialog) {
    QStringList labels;
    for (const auto* form : dialog.findChildren<QFormLayout*>()) {
        for (int row = 0; row < form->rowCount(); ++row) {
            const auto* item = form->itemAt(row, QFormLayout::LabelRole);
            if (item && item->widget()) labels << qobject_cast<QLabel*>(item->widget())->text();
        }
    }
    return labels;
}

QStringList ButtonTexts(const QDialog& dialog) {
    QStringList texts;
    for (const auto* button : dialog.findChild<QDialogButtonBox*>()->buttons()) {
        texts << button->text();
    }
    return texts;
}

TEST(SignInDialog, ShowsTheTelephoneAndHidesThePassword) {
    SignInDialog dialog({"10.0.0.5:8080", "", false, true});
    EXPECT_EQ(dialog.windowTitle(), "Aanmelden bij toestel");
    EXPECT_TRUE(dialog.Message()->text().contains("10.0.0.5:8080"));
    EXPECT_FALSE(dialog.Message()->text().contains("niet aanvaard"));
    EXPECT_EQ(FieldLabels(dialog), (QStringList{"Gebruikersnaam", "Wachtwoord"}));
    EXPECT_EQ(dialog.PasswordField()->echoMode(), QLineEdit::Password);
    EXPECT_EQ(dialog.UserField()->echoMode(), QLineEdit::Normal);
    EXPECT_EQ(dialog.RememberBox()->text(), "Wachtwoord onthouden");
    EXPECT_TRUE(dialog.RememberBox()->isEnabled());
    EXPECT_FALSE(dialog.RememberBox()->isChecked());
    EXPECT_TRUE(dialog.RememberBox()->toolTip().isEmpty());
    EXPECT_EQ(ButtonTexts(dialog), (QStringList{"OK", "Annuleren"}));
}

TEST(SignInDialog, SecondAskSaysThePasswordWasNotAccepted) {
    SignInDialog dialog({"10.0.0.5", "admin", true, true});
    EXPECT_TRUE(dialog.Message()->text().contains("niet aanvaard"));
    EXPECT_EQ(dialog.UserField()->text(), "admin");
    EXPECT_TRUE(dialog.PasswordField()->text().isEmpty());
}

TEST(SignInDialog, AddressIsShownAsTextNotMarkup) {
    SignInDialog dialog({"<b>x</b>&amp;", "", false, true});
    EXPECT_TRUE(dialog.Message()->text().contains("&lt;b&gt;x&lt;/b&gt;&amp;amp;"));
}

TEST(SignInDialog, WithoutAKeyringTheBoxIsDisabledAndSaysWhy) {
    SignInDialog dialog({"10.0.0.5", "", false, false});
    EXPECT_FALSE(dialog.RememberBox()->isEnabled());
    EXPECT_TRUE(dialog.RememberBox()->toolTip().contains("sleutelbos"));
    dialog.RememberBox()->setChecked(true);
    EXPECT_FALSE(dialog.Answer().remember);
}

// Fills the dialog as a user would once it is shown, then presses a button.
void AnswerWhenShown(const QString& user, const QString& password, bool remember, bool ok) {
    QTimer::singleShot(0, [=] {
        auto* dialog = qobject_cast<SignInDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        dialog->UserField()->clear();
        QTest::keyClicks(dialog->UserField(), user);
        QTest::keyClicks(dialog->PasswordField(), password);
        if (remember) QTest::mouseClick(dialog->RememberBox(), Qt::LeftButton);
        const auto role = ok ? QDialogButtonBox::Ok : QDialogButtonBox::Cancel;
        QTest::mouseClick(dialog->findChild<QDialogButtonBox*>()->button(role), Qt::LeftButton);
    });
}

TEST(SignInDialog, RealDialogsGiveTheTypedAnswerOrNothing) {
    QtDialogs dialogs;
    AnswerWhenShown("beheer", "Gehe1m pw", true, true);
    const auto answer = dialogs.AskCredentials({"10.0.0.5", "admin", false, true});
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->user, "beheer");
    EXPECT_EQ(answer->password, "Gehe1m pw");
    EXPECT_TRUE(answer->remember);

    AnswerWhenShown("admin", "pw", false, true);
    EXPECT_FALSE(dialogs.AskCredentials({"10.0.0.5", "", false, true})->remember);

    AnswerWhenShown("admin", "pw", true, false);
    EXPECT_EQ(dialogs.AskCredentials({"10.0.0.5", "", false, true}), std::nullopt);
}

}  // namespace
}  // namespace quillet
