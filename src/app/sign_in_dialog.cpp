// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/sign_in_dialog.hpp"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace quillet {

// Turns a sign-in request into a form and the filled form back into an answer. The constructor
// copies what it needs from the request into the widgets, so the request need not outlive it. OK
// and Cancel only end the dialog with accept or reject; Answer() reads the widgets as they stand,
// even after Cancel, so the dialog's result must be checked first.
SignInDialog::SignInDialog(const SignInRequest& request, QWidget* parent)
    : QDialog(parent),
      message_(new QLabel(this)),
      user_(new QLineEdit(this)),
      password_(new QLineEdit(this)),
      remember_(new QCheckBox(tr("Wachtwoord onthouden"), this)) {
    setWindowTitle(tr("Aanmelden bij toestel"));
    // The message is rich text: escaping makes a "<" or "&" in the address show as itself instead
    // of being read as markup.
    const QString address = QString::fromStdString(request.address).toHtmlEscaped();
    message_->setTextFormat(Qt::RichText);
    message_->setText(
        request.retry
            ? tr("Het toestel <b>%1</b> heeft het wachtwoord niet aanvaard.<br>"
                 "Geef de gebruikersnaam en het wachtwoord opnieuw.")
                  .arg(address)
            : tr("Het toestel <b>%1</b> vraagt een gebruikersnaam en wachtwoord.").arg(address));
    message_->setWordWrap(true);
    setMinimumWidth(360);

    user_->setObjectName(QStringLiteral("gebruikersnaam"));
    user_->setAccessibleName(tr("Gebruikersnaam"));
    user_->setText(QString::fromStdString(request.user));
    password_->setObjectName(QStringLiteral("wachtwoord"));
    password_->setAccessibleName(tr("Wachtwoord"));
    password_->setEchoMode(QLineEdit::Password);

    // The box starts unticked, so without a keyring it stays that way.
    remember_->setEnabled(request.keyringAvailable);
    if (!request.keyringAvailable) {
        remember_->setToolTip(
            tr("Er is geen sleutelbos (zoals GNOME-sleutelbos of KWallet) bereikbaar: "
               "het wachtwoord kan niet veilig bewaard worden. Quillet onthoudt het tot het "
               "venster sluit."));
    }

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setText(QStringLiteral("OK"));
    buttons->button(QDialogButtonBox::Cancel)->setText(tr("Annuleren"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* fields = new QFormLayout;
    fields->addRow(tr("Gebruikersnaam"), user_);
    fields->addRow(tr("Wachtwoord"), password_);
    fields->addRow(QString(), remember_);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(message_);
    layout->addLayout(fields);
    layout->addWidget(buttons);

    // The cursor starts in the first field still to be filled: with "jan" already given, in the
    // password.
    if (request.user.empty()) {
        user_->setFocus();
    } else {
        password_->setFocus();
    }
}

// Both texts are passed on untrimmed, as UTF-8, and may be empty.
SignInAnswer SignInDialog::Answer() const {
    return {{user_->text().toStdString(), password_->text().toStdString()},
            remember_->isEnabled() && remember_->isChecked()};
}

}  // namespace quillet
