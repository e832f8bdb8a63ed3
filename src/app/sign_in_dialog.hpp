// SPDX-License-Identifier: GPL-3.0-or-later
// The small dialog that asks for a telephone's user name and password.
#pragma once

#include <QDialog>

#include "app/dialogs.hpp"

class QCheckBox;
class QLabel;
class QLineEdit;

namespace quillet {

class SignInDialog : public QDialog {
    Q_OBJECT

public:
    explicit SignInDialog(const SignInRequest& request, QWidget* parent = nullptr);

    // What the fields hold; "remember" only when the check box is enabled and ticked.
    SignInAnswer Answer() const;

    // The widgets, named for tests.
    QLabel* Message() const { return message_; }
    QLineEdit* UserField() const { return user_; }
    QLineEdit* PasswordField() const { return password_; }
    QCheckBox* RememberBox() const { return remember_; }

private:
    QLabel* message_;
    QLineEdit* user_;
    QLineEdit* password_;
    QCheckBox* remember_;
};

}  // namespace quillet
