// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/office/addressbook_dialog.hpp"

#include <QCheckBox>
#include <QCoreApplication>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>
#include <exception>
#include <optional>
#include <vector>

#include "addressbook/source_address.hpp"
#include "addressbook/source_cache.hpp"
#include "app/credential_store.hpp"
#include "app/dialogs.hpp"
#include "app/form1.hpp"
#include "app/import_words.hpp"
#include "app/office/number_settings.hpp"
#include "app/office/office_settings.hpp"
#include "core/phone_address.hpp"
#include "core/process_hardening.hpp"
#include "http/curl_library.hpp"

namespace quillet {
namespace {

// Reads an address book on a worker thread into a copy of the window's grid, then brings the
// result into the window on the window's own thread. ImportClick gathers the fields, remembers
// them and calls Start, which runs the import and posts Finished when it ends. The two threads
// share one Outcome, which the worker fills and Finished reads afterwards. Finished writes the
// cells that differ, reports a failure, or asks about a shrunken address book and calls Start
// again. The Import button is disabled while a read runs, so that reads follow one another.
constexpr char kName[] = "AddressBook";
constexpr char kAddressValue[] = "AddressBookAddress";
constexpr char kUserValue[] = "AddressBookUser";
constexpr char kCategoryValue[] = "AddressBookCategory";
constexpr char kCaFileValue[] = "AddressBookCaFile";

// The Dutch words for a failure the user can act on; nothing for one whose own text says it.
QString Words(const char* text) {
    return QCoreApplication::translate("quillet::AddressBookDialog", text);
}

// Takes the kind the worker stored in the Outcome. An empty result makes Finished show the text of
// the exception itself.
std::optional<QString> FailureWords(AddressBookError::Kind kind) {
    switch (kind) {
        case AddressBookError::Kind::SignIn:
            return Words(QT_TRANSLATE_NOOP("quillet::AddressBookDialog",
                                           "Het adresboek aanvaardt de gebruikersnaam en het "
                                           "wachtwoord niet, of vraagt erom."));
        case AddressBookError::Kind::Certificate:
            return Words(QT_TRANSLATE_NOOP("quillet::AddressBookDialog",
                                           "Het certificaat van het adresboek kon niet worden "
                                           "gecontroleerd; er is niets gelezen."));
        case AddressBookError::Kind::Unreachable:
            return Words(QT_TRANSLATE_NOOP(
                "quillet::AddressBookDialog",
                "Het adresboek is niet bereikbaar. Controleer het adres en het netwerk."));
        // Finished asks its own question about a shrunken address book, so there are no fixed
        // words for it here.
        case AddressBookError::Kind::Shrink:
        case AddressBookError::Kind::Other:
            break;
    }
    return std::nullopt;
}

}  // namespace

// Held by a shared_ptr in both the worker's lambda and the call it posts, so it lives until the
// later of the two is done. It needs no lock: the worker no longer touches it once it has posted
// Finished.
struct AddressBookDialog::Outcome {
    PhonebookGrid grid;
    // Collected here because the worker may not touch the window; Finished logs them.
    std::vector<std::string> logLines;
    bool ok = false;
    bool nothing = false;  // the address book gave no entry
    std::string source;    // the address book as the lines name it, when it gave nothing
    // Stays Other for an import that gave nothing and for exceptions that are not an
    // AddressBookError.
    AddressBookError::Kind kind = AddressBookError::Kind::Other;
    int given = 0;  // a shrunk address book's entries, and its last import's
    int last = 0;
    std::string why;
};

AddressBookDialog::AddressBookDialog(TForm1& form)
    : QDialog(&form), form_(form), store_(std::make_unique<CredentialStore>()) {
    setWindowTitle(tr("Importeren uit adresboek"));
    setModal(false);
    const auto field = [this](const char* name, const QString& accessible) {
        auto* edit = new QLineEdit(this);
        edit->setObjectName(QString::fromLatin1(name));
        edit->setAccessibleName(accessible);
        return edit;
    };
    Address = field("Address", tr("Adres van het adresboek"));
    Address->setPlaceholderText(tr("https://server/adresboek/ of ldap://server/ou=..."));
    Address->setMinimumWidth(360);
    User = field("User", tr("Gebruikersnaam"));
    Password = field("Password", tr("Wachtwoord"));
    Password->setEchoMode(QLineEdit::Password);
    Remember = new QCheckBox(tr("Wachtwoord &onthouden"), this);
    Remember->setObjectName(QStringLiteral("Remember"));
    Category = field("Category", tr("Categorie"));
    CaFile = field("CaFile", tr("CA-bestand"));
    CaFile->setPlaceholderText(tr("alleen voor een eigen CA, bv. bedrijf-ca.pem"));
    ChooseCaFile = new QToolButton(this);
    ChooseCaFile->setText(QStringLiteral("..."));
    ChooseCaFile->setObjectName(QStringLiteral("ChooseCaFile"));
    ChooseCaFile->setAccessibleName(tr("CA-bestand kiezen"));
    Import = new QPushButton(tr("&Importeren"), this);
    Import->setObjectName(QStringLiteral("Import"));
    // Enter in one of the fields starts the import.
    Import->setDefault(true);
    Status = new QLabel(this);
    Status->setObjectName(QStringLiteral("Status"));
    Status->setWordWrap(true);

    auto* fields = new QFormLayout;
    fields->addRow(tr("&Adres:"), Address);
    fields->addRow(tr("&Gebruiker:"), User);
    fields->addRow(tr("&Wachtwoord:"), Password);
    fields->addRow(QString(), Remember);
    fields->addRow(tr("&Categorie:"), Category);
    auto* caRow = new QHBoxLayout;
    caRow->addWidget(CaFile, 1);
    caRow->addWidget(ChooseCaFile);
    // The row holds a layout rather than one widget, and QFormLayout sets no buddy for a layout,
    // so the label is made by hand to let its shortcut reach CaFile.
    auto* caLabel = new QLabel(tr("CA-&bestand:"), this);
    caLabel->setBuddy(CaFile);
    fields->addRow(caLabel, caRow);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(Import);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(fields);
    layout->addWidget(Status);
    layout->addStretch();
    layout->addLayout(buttons);

    // The last import's fields come from the settings. The password is not among them; showEvent
    // takes it from the keyring.
    Address->setText(form.Office().Value(kAddressValue));
    User->setText(form.Office().Value(kUserValue));
    Category->setText(form.Office().Value(kCategoryValue));
    CaFile->setText(form.Office().Value(kCaFileValue));
    connect(ChooseCaFile, &QToolButton::clicked, this, [this] { ChooseCaFileClick(); });
    connect(Import, &QPushButton::clicked, this,
            [this] { form_.RunCommand([this] { ImportClick(); }); });
    form.Office().RestorePlace(*this, kName);
}

// worker_ is the last member and so the first destroyed: its join comes before numbers_ goes, to
// which the running read holds a plain pointer. The thread function takes no stop token, so the
// join waits until the read returns by itself.
AddressBookDialog::~AddressBookDialog() = default;  // the read ends, then the thread joins

// Call this before the dialog is shown, as showEvent already looks up the password in the store.
void AddressBookDialog::SetStore(std::unique_ptr<CredentialStore> store) {
    store_ = std::move(store);
}

void AddressBookDialog::showEvent(QShowEvent* event) {
    const bool keyring = store_->Available();
    Remember->setEnabled(keyring);
    const std::optional<SourceAddress> source = KeyedSource(Address->text());
    // A password that is already in the field is kept when the dialog is hidden and shown again.
    // With an empty one, the stored user replaces the user from the settings too, so that the two
    // belong together.
    if (Password->text().isEmpty() && keyring && source) {
        ForgetMisnamedEntry(*source, Address->text().trimmed().toStdString());
        if (const auto stored = store_->LookupKey(QString::fromStdString(source->key))) {
            // Done before the password goes into the field, and only when the keyring has one for
            // this address.
            HardenProcessHoldingSecrets();
            User->setText(QString::fromStdString(stored->user));
            Password->setText(QString::fromStdString(stored->password));
        }
    }
    QDialog::showEvent(event);
}

// Turns both ways of refusing an address, an empty result and an exception, into nullopt, so that
// showing the dialog with a half-typed address raises no error.
std::optional<SourceAddress> AddressBookDialog::KeyedSource(const QString& address) {
    try {
        return ReadSourceAddress(address.trimmed().toStdString());
    } catch (const AddressBookError&) {
        return std::nullopt;  // the import says why
    }
}

void AddressBookDialog::ForgetMisnamedEntry(const SourceAddress& source,
                                            const std::string& address) {
    // Earlier versions named an address book's entry as a telephone's, by a reading of the
    // address that can name another server (every ldap:// directory "ldap:80", a path
    // ".../users/alice@example.org/" the mail domain). Such an entry is removed, never offered
    // to the server it names; one that names this server's host and port is left alone.
    const std::string ownHost =
        source.host.find(':') != std::string::npos ? "[" + source.host + "]" : source.host;
    const QString misnamed = CredentialStore::KeyFor(address);
    // Both sides go through KeyFor, so they compare as keys. An IPv6 host gets its brackets back
    // first: host "::1" with port 636 is named as "[::1]:636", since without brackets the port
    // would read as part of the address.
    if (misnamed != CredentialStore::KeyFor(ownHost + ":" + std::to_string(source.port))) {
        store_->RemoveKey(misnamed);
    }
}

void AddressBookDialog::hideEvent(QHideEvent* event) {
    form_.Office().KeepPlace(*this, kName);
    QDialog::hideEvent(event);
}

void AddressBookDialog::ImportClick() {
    // The button is disabled from Start until Finished; a call in between would replace numbers_
    // under the running read.
    if (!Import->isEnabled()) return;
    const std::string address = Address->text().trimmed().toStdString();
    // An AddressBookError is not caught here, unlike in KeyedSource: it goes out to the command
    // runner around this handler.
    const std::optional<SourceAddress> source = ReadSourceAddress(address);
    if (!source) {
        form_.FormDialogs().ShowError(kAppTitle, tr("Geen adres van een adresboek: %1")
                                                     .arg(QString::fromStdString(address))
                                                     .toStdString());
        return;
    }
    AddressBookOptions options;
    options.category = Category->text().trimmed().toStdString();
    options.cacheFolder = DefaultCacheFolder();
    // The rules stay alive with the dialog for as long as the read may use them.
    numbers_ = WindowNumberRules(form_);
    // A plain pointer, which the worker's copy of the options carries along; numbers_ owns the
    // rules.
    options.numbers = numbers_.get();
    options.words = WindowImportWords();
    options.login.caFile = CaFile->text().trimmed().toStdString();
    const std::string user = User->text().toStdString();
    // A user in the field goes before one in the address. With the field empty the Password field
    // is not used: the address's user and password are taken together, or no login is sent along
    // at all.
    if (!user.empty()) {
        HardenProcessHoldingSecrets();
        options.login.credentials = Credentials{user, Password->text().toStdString()};
    } else if (source->user.present) {
        options.login.credentials = Credentials{source->user.user, source->user.password};
    }
    // Remembered without a password in the address: that goes only into the keyring. An "@"
    // in the path (a user named by mail address, an LDAP filter) stays in the path.
    form_.Office().SetValue(
        kAddressValue, QString::fromStdString(WithoutPassword(address, AddressKind::AddressBook)));
    // The user as typed, so a user that came from the address is not copied into this setting.
    form_.Office().SetValue(kUserValue, User->text());
    form_.Office().SetValue(kCategoryValue, Category->text().trimmed());
    form_.Office().SetValue(kCaFileValue, CaFile->text().trimmed());
    // Stored under the same key that showEvent looks up, so the next showing with this address
    // finds it. This happens before the read, and so does not depend on the server accepting the
    // login.
    if (Remember->isChecked() && Remember->isEnabled() && options.login.credentials) {
        store_->StoreKey(QString::fromStdString(source->key), *options.login.credentials);
    }
    Start(std::move(options));
}

void AddressBookDialog::ChooseCaFileClick() {
    FileDialogSettings settings;
    settings.title = tr("CA-bestand").toStdString();
    settings.filterDescription = tr("Certificaten").toStdString();
    settings.filterPattern = "*.pem *.crt *.cer";
    settings.fileMustExist = true;
    settings.moreFilters = {{tr("Alle bestanden").toStdString(), "*", ""}};
    // A cancelled dialog gives no file and leaves the field as it was.
    if (const auto file = form_.FormDialogs().RunOpenDialog(settings, CaFile->text().trimmed())) {
        CaFile->setText(*file);
    }
}

void AddressBookDialog::Start(AddressBookOptions options) {
    // Posting Finished is the last thing the worker does, so when Finished starts a second read
    // this join waits only for the thread to wind up.
    if (worker_.joinable()) worker_.join();
    Import->setEnabled(false);
    Status->setText(tr("Bezig met lezen van het adresboek..."));
    // Called before the worker exists, because libcurl's global set-up is not thread-safe in every
    // build.
    PrepareCurlForThreads();
    auto outcome = std::make_shared<Outcome>();
    // The import works on a copy, so a failed or refused one leaves the window's grid as it was,
    // and the window can go on using its own grid meanwhile.
    outcome->grid = form_.GridCells();
    // The copy is written on the worker thread, where nothing of the window may be called, so it
    // gets an empty observer.
    outcome->grid.SetObserver({});
    // Options and address are captured by value: widgets may be read only on the window's thread,
    // and the fields can change during the read.
    worker_ = std::jthread([this, outcome, options,
                            address = Address->text().trimmed().toStdString()] {
        // An exception that left the thread function would end the program, so failures become
        // fields of the Outcome. The handler for AddressBookShrank stands before the one for
        // AddressBookError, which would otherwise take it and lose both counts.
        try {
            ImportAddressBook(outcome->grid, address, options, [&outcome](const std::string& line) {
                outcome->logLines.push_back(line);
            });
            outcome->ok = true;
        } catch (const NothingImported& e) {
            outcome->nothing = true;
            outcome->source = e.source();
            outcome->why = e.what();
        } catch (const AddressBookShrank& e) {
            outcome->kind = e.kind();
            outcome->given = e.Given();
            outcome->last = e.Last();
            outcome->why = e.what();
        } catch (const AddressBookError& e) {
            outcome->kind = e.kind();
            outcome->why = e.what();
        } catch (const std::exception& e) {
            outcome->why = e.what();
        }
        // The queued connection runs Finished in the event loop of the dialog's thread. With the
        // dialog as context object, Qt drops the call if the dialog is gone by then.
        QMetaObject::invokeMethod(
            this, [this, outcome, options] { Finished(outcome, options); }, Qt::QueuedConnection);
    });
}

// Runs on the window's thread. ImportEnded is emitted once on each way out except the one that
// starts a second read, whose own Finished emits it.
void AddressBookDialog::Finished(const std::shared_ptr<Outcome>& outcome,
                                 AddressBookOptions options) {
    Import->setEnabled(true);
    // Logged before the outcome is looked at, so the lines of a failed or refused import appear
    // too.
    for (const std::string& line : outcome->logLines) form_.Log(line);
    // Asked after the read, not before it, so a failed import raises no question about edits and
    // edits made during the read count as well.
    if (outcome->ok && !form_.MayDropEdits()) {
        Status->setText(tr("Niet gebruikt: het telefoonboek is niet gewijzigd."));
        emit ImportEnded();
        return;
    }
    if (outcome->ok) {
        // One undo step: the cells that differ are written inside one command.
        form_.RunCommand([this, &outcome] {
            PhonebookGrid& grid = form_.GridCells();
            // Starts at store row 0, so the header texts are carried over too.
            for (int row = 0; row < PhonebookGrid::kStoreRows; ++row) {
                for (int col = 0; col < PhonebookGrid::kColCount; ++col) {
                    // Compares with the grid as it is now, not as it was when the read began, so
                    // cells edited in the meantime also take the imported text.
                    if (grid.Cell(col, row) != outcome->grid.Cell(col, row)) {
                        grid.SetCell(col, row, outcome->grid.Cell(col, row));
                    }
                }
            }
        });
        Status->setText(tr("Geïmporteerd: zie het logboek."));
        emit ImportEnded();
        return;
    }
    Status->clear();
    // With 40 entries now and 100 the last time, the question names both numbers. allowShrink is
    // set on the second read, so the question comes at most once for each click on Import.
    if (outcome->kind == AddressBookError::Kind::Shrink && !options.allowShrink) {
        if (form_.FormDialogs().AskYesNo(
                kAppTitle,
                tr("Het adresboek gaf %1 vermeldingen, de vorige keer %2: minder dan de helft. "
                   "Toch gebruiken?")
                    .arg(outcome->given)
                    .arg(outcome->last)
                    .toStdString())) {
            options.allowShrink = true;
            // Nothing of the first read is kept: the address book is read again from the start,
            // into a new copy of the grid.
            Start(std::move(options));
            return;
        }
        Status->setText(tr("Niet gebruikt: het telefoonboek is niet gewijzigd."));
        emit ImportEnded();
        return;
    }
    // The log gets the exception's own text, also where the message box below shows the translated
    // words.
    form_.Log(outcome->nothing ? WindowNothingImportedLine(outcome->source) : outcome->why);
    QString text;
    if (outcome->nothing) {
        text = tr("Het adresboek gaf geen vermeldingen; het telefoonboek is niet gewijzigd.");
    } else if (const auto words = FailureWords(outcome->kind)) {
        text = *words;
    } else {
        text = tr("Importeren uit het adresboek is mislukt: %1")
                   .arg(QString::fromStdString(outcome->why));
    }
    form_.FormDialogs().ShowError(kAppTitle, text.toStdString());
    emit ImportEnded();
}

}  // namespace quillet
