// SPDX-License-Identifier: GPL-3.0-or-later
// "Importeren uit adresboek...": the grid filled from a CardDAV or LDAP address book, as
// quillet-cli's "import URL" fills it, in one undo step. The server is read on a thread of its
// own; the window stays usable.
#pragma once

#include <QDialog>
#include <memory>
#include <optional>
#include <string>
#include <thread>

#include "addressbook/addressbook_import.hpp"
#include "addressbook/source_address.hpp"

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;
class TForm1;

namespace quillet {

class CredentialStore;

class AddressBookDialog : public QDialog {
    Q_OBJECT
public:
    explicit AddressBookDialog(TForm1& form);
    ~AddressBookDialog() override;

    QLineEdit* Address = nullptr;
    QLineEdit* User = nullptr;
    QLineEdit* Password = nullptr;
    QCheckBox* Remember = nullptr;  // "Wachtwoord onthouden": in the keyring only
    QLineEdit* Category = nullptr;
    // "CA-bestand": a CA to trust beside the system's, as --cacert; "..." chooses the file.
    QLineEdit* CaFile = nullptr;
    QToolButton* ChooseCaFile = nullptr;
    QPushButton* Import = nullptr;
    QLabel* Status = nullptr;

    // Another keyring store, e.g. one of a test's own.
    void SetStore(std::unique_ptr<CredentialStore> store);

signals:
    // An import has ended, whether it filled the grid or not.
    void ImportEnded();

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    // How a read ended: the entries read into grid, or why not.
    struct Outcome;
    void ImportClick();
    void ChooseCaFileClick();
    void Start(AddressBookOptions options);
    void Finished(const std::shared_ptr<Outcome>& outcome, AddressBookOptions options);
    // The address read for its keyring key; nullopt when it is no address book's.
    static std::optional<SourceAddress> KeyedSource(const QString& address);
    void ForgetMisnamedEntry(const SourceAddress& source, const std::string& address);

    TForm1& form_;
    std::unique_ptr<CredentialStore> store_;
    std::shared_ptr<const NumberRules> numbers_;  // the profile's rules of the last import
    std::jthread worker_;
};

}  // namespace quillet
