// SPDX-License-Identifier: GPL-3.0-or-later
// The address-book dialog's remembered password in a real keyring (with_keyring.sh): each
// address book has its own entry, and an entry an earlier version named by another server is
// never offered.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <cstdlib>
#include <memory>
#include <string>

#include "app/credential_store.hpp"
#include "app/form1.hpp"
#include "app/office/addressbook_dialog.hpp"
#include "app/office/office_settings.hpp"
#include "gui/answering_dialogs.hpp"

namespace quillet {
namespace {

using quillet::testing::AnsweringDialogs;

class KeyringAddressBook : public ::testing::Test {
protected:
    void SetUp() override {
        if (!std::getenv("QUILLET_TEST_KEYRING")) {
            GTEST_SKIP() << "needs the private keyring of with_keyring.sh";
        }
    }

    QString Service() const {
        return QStringLiteral("Quillet test ") +
               ::testing::UnitTest::GetInstance()->current_test_info()->name();
    }
    std::unique_ptr<CredentialStore> Store() const {
        return std::make_unique<CredentialStore>(Service(), std::chrono::seconds(5));
    }

    // The dialog of a new window whose remembered address is address, as after a restart; its
    // password field as the dialog fills it in.
    std::string Shown(const std::string& address) {
        TForm1 form(dialogs_);
        form.Office().SetValue("AddressBookAddress", QString::fromStdString(address));
        AddressBookDialog dialog(form);
        dialog.SetStore(Store());
        dialog.show();
        return dialog.Password->text().toStdString();
    }

    // Types the address, a user and password, "Wachtwoord onthouden", and imports (the server
    // is not there); returns the address the window remembers.
    std::string Import(const std::string& address, const std::string& password) {
        TForm1 form(dialogs_);
        AddressBookDialog dialog(form);
        dialog.SetStore(Store());
        dialog.show();
        dialog.Address->setText(QString::fromStdString(address));
        dialog.User->setText(QStringLiteral("alice"));
        dialog.Password->setText(QString::fromStdString(password));
        dialog.Remember->setChecked(true);
        QSignalSpy ended(&dialog, &AddressBookDialog::ImportEnded);
        QTest::mouseClick(dialog.Import, Qt::LeftButton);
        EXPECT_TRUE(ended.wait(60000));
        return form.Office().Value("AddressBookAddress").toStdString();
    }

    AnsweringDialogs dialogs_;
};

TEST_F(KeyringAddressBook, EachAddressBookHasItsOwnPassword) {
    const struct {
        std::string first;
        std::string second;  // the same server's other book, or another server
    } cases[] = {
        {"ldap://127.0.0.1:1/ou=people,dc=a", "ldap://127.0.0.1:2/ou=people,dc=b"},
        {"ldap://127.0.0.1:1/ou=people,dc=a", "ldap://127.0.0.1:1/ou=people,dc=b"},
        {"https://127.0.0.1:9/remote.php/dav/addressbooks/users/alice@example.org/",
         "https://127.0.0.1:10/remote.php/dav/addressbooks/users/bob@example.org/"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.first);
        ASSERT_TRUE(Store()->Available());
        EXPECT_EQ(Import(c.first, "wachtwoord van " + c.first), c.first);
        EXPECT_EQ(Shown(c.second), "");
        EXPECT_EQ(Shown(c.first), "wachtwoord van " + c.first);
    }
}

// Earlier versions kept every ldap:// directory's password as "ldap:80" and a book under
// ".../users/alice@example.org/" as the mail domain's: such an entry is removed, not offered.
TEST_F(KeyringAddressBook, AnEntryNamedByAnotherServerIsNeverOffered) {
    const std::string directory = "ldap://127.0.0.1:1/ou=people,dc=b";
    const std::string book =
        "https://127.0.0.1:9/remote.php/dav/addressbooks/users/bob@example.org/";
    for (const std::string& address : {directory, book}) {
        SCOPED_TRACE(address);
        ASSERT_TRUE(Store()->Store(address, {"alice", "of another server"}));
        EXPECT_EQ(Shown(address), "");
        EXPECT_EQ(Store()->Lookup(address), std::nullopt);
    }
    // An entry under the book's own host and port is a telephone's or this server's: kept.
    const std::string own = "https://127.0.0.1:9/dav/";
    ASSERT_TRUE(Store()->Store(own, {"admin", "telephone"}));
    EXPECT_EQ(Shown(own), "");
    EXPECT_EQ(Store()->Lookup(own), (Credentials{"admin", "telephone"}));
}

}  // namespace
}  // namespace quillet
