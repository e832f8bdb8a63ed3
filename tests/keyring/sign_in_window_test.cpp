// SPDX-License-Identifier: GPL-3.0-or-later
// Signing in to a telephone with a password from the window: against the simulated telephone
// with a user and password, the dialog answered by the test, the credentials in a real keyring
// (with_keyring.sh) or with no keyring at all.
#include <gtest/gtest.h>
#include <sys/prctl.h>

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "app/credential_store.hpp"
#include "app/form1.hpp"
#include "app/form1_settings.hpp"
#include "app/sign_in_dialog.hpp"
#include "gui/answering_dialogs.hpp"
#include "gui/modal_dialog.hpp"
#include "support/core_dumps.hpp"
#include "support/phone_sim_process.hpp"
#include "support/temp_dir.hpp"

namespace quillet {
namespace {

namespace fs = std::filesystem;
using quillet::test::PhoneSimProcess;
using quillet::testing::AnsweringDialogs;

constexpr char kPassword[] = "Geheim-Wachtwoord-17";

bool InPrivateKeyring() { return std::getenv("QUILLET_TEST_KEYRING") != nullptr; }

// A telephone asking for "admin" and kPassword; each test's own keyring service.
class SignInWindow : public ::testing::TestWithParam<const char*> {
protected:
    void SetUp() override {
        fs::copy_file(QUILLET_SAMPLE_DIRECTORY, directory_, fs::copy_options::overwrite_existing);
        phone_ = std::make_unique<PhoneSimProcess>(
            QUILLET_PHONE_SIM,
            std::vector<std::string>{"--directory", directory_.string(), "--user", "admin",
                                     "--password", kPassword, "--auth", GetParam()});
    }

    QString Service() const {
        return QStringLiteral("Quillet test ") +
               ::testing::UnitTest::GetInstance()->current_test_info()->name();
    }
    std::unique_ptr<CredentialStore> Store() const {
        return std::make_unique<CredentialStore>(Service(), std::chrono::seconds(5));
    }

    // A new window that fetches from the telephone; returns whether the grid was filled.
    bool Fetch(AnsweringDialogs& dialogs, std::string* log = nullptr,
               const std::string& userPart = "") {
        TForm1 form(dialogs);
        form.SignIn().SetStore(Store());
        form.C_IPList->setEditText(QString::fromStdString(userPart + phone_->Address()));
        form.Button1->click();
        if (log) *log = form.LogW->toPlainText().toStdString();
        return form.GridCells().Cell(1, 1) == "Receptie";
    }

    quillet::test::TempDir dir_{"quillet-sign-in"};
    fs::path directory_ = dir_ / "phone.qlf";
    std::unique_ptr<PhoneSimProcess> phone_;
};

class KeyringSignIn : public SignInWindow {
protected:
    void SetUp() override {
        if (!InPrivateKeyring()) GTEST_SKIP() << "needs the private keyring of with_keyring.sh";
        SignInWindow::SetUp();
    }
};

TEST_P(KeyringSignIn, AskedOnceThenRememberedForFetchAndWrite) {
    AnsweringDialogs first;
    first.signInAnswers = {SignInAnswer{{"admin", kPassword}, true}};
    std::string log;
    EXPECT_TRUE(Fetch(first, &log)) << log;
    ASSERT_EQ(first.signInRequests.size(), 1u);
    EXPECT_EQ(first.signInRequests[0].address, phone_->Address());
    EXPECT_EQ(first.signInRequests[0].user, "");
    EXPECT_FALSE(first.signInRequests[0].retry);
    EXPECT_TRUE(first.signInRequests[0].keyringAvailable);
    EXPECT_EQ(log.find(kPassword), std::string::npos) << log;

    AnsweringDialogs later;
    EXPECT_TRUE(Fetch(later, &log)) << log;
    TForm1 form(later);
    form.SignIn().SetStore(Store());
    form.C_IPList->setEditText(QString::fromStdString(phone_->Address()));
    form.GridCells().SetCell(1, 5, "Nieuw");
    form.Button2->click();
    const std::string written = form.LogW->toPlainText().toStdString();
    EXPECT_EQ(written.find("Not saved!"), std::string::npos) << written;
    EXPECT_TRUE(later.signInRequests.empty()) << "the stored credentials were used";
}

TEST_P(KeyringSignIn, ChangedPasswordAsksAgainAndReplacesTheStoredOne) {
    ASSERT_TRUE(Store()->Store(phone_->Address(), {"admin", "old password"}));
    AnsweringDialogs dialogs;
    dialogs.signInAnswers = {SignInAnswer{{"admin", kPassword}, true}};
    EXPECT_TRUE(Fetch(dialogs));
    ASSERT_EQ(dialogs.signInRequests.size(), 1u);
    EXPECT_TRUE(dialogs.signInRequests[0].retry) << "says the stored ones were not accepted";
    EXPECT_EQ(dialogs.signInRequests[0].user, "admin");
    EXPECT_EQ(Store()->Lookup(phone_->Address()), (Credentials{"admin", kPassword}));
}

TEST_P(KeyringSignIn, WrongPasswordAsksAgainUntilCancelled) {
    AnsweringDialogs dialogs;
    dialogs.signInAnswers = {SignInAnswer{{"admin", "wrong"}, true}};
    std::string log;
    EXPECT_FALSE(Fetch(dialogs, &log));
    ASSERT_EQ(dialogs.signInRequests.size(), 2u);
    EXPECT_FALSE(dialogs.signInRequests[0].retry);
    EXPECT_TRUE(dialogs.signInRequests[1].retry);
    EXPECT_EQ(dialogs.signInRequests[1].user, "admin");
    EXPECT_TRUE(log.ends_with(SignInFlow::kCancelledLine)) << log;
    EXPECT_EQ(Store()->Lookup(phone_->Address()), std::nullopt) << "refused ones are not kept";
}

TEST_P(KeyringSignIn, NotRememberedWhenTheBoxIsOff) {
    AnsweringDialogs first;
    first.signInAnswers = {SignInAnswer{{"admin", kPassword}, false}};
    EXPECT_TRUE(Fetch(first));
    EXPECT_EQ(Store()->Lookup(phone_->Address()), std::nullopt);
}

INSTANTIATE_TEST_SUITE_P(Auth, KeyringSignIn, ::testing::Values("basic", "digest"));

// Run by CTest without a session bus.
class SignInWithoutKeyring : public SignInWindow {
protected:
    void SetUp() override {
        if (InPrivateKeyring()) GTEST_SKIP() << "runs without a keyring only";
        SignInWindow::SetUp();
    }
};

TEST_P(SignInWithoutKeyring, TheBoxIsDisabledAndTheFetchStillWorks) {
    for (int run = 0; run < 2; ++run) {
        SCOPED_TRACE(run);
        AnsweringDialogs dialogs;
        dialogs.signInAnswers = {SignInAnswer{{"admin", kPassword}, true}};
        EXPECT_TRUE(Fetch(dialogs));
        ASSERT_EQ(dialogs.signInRequests.size(), 1u) << "nothing could be remembered";
        EXPECT_FALSE(dialogs.signInRequests[0].keyringAvailable);
    }
}

// Without a keyring the answer is kept in memory for the window's life: a fetch and then a
// write ask once; a new window asks again.
TEST_P(SignInWithoutKeyring, APasswordIsAskedOncePerRunOfTheWindow) {
    AnsweringDialogs dialogs;
    dialogs.signInAnswers = {SignInAnswer{{"admin", kPassword}, false}};
    {
        TForm1 form(dialogs);
        form.SignIn().SetStore(Store());
        form.C_IPList->setEditText(QString::fromStdString(phone_->Address()));
        form.Button1->click();
        EXPECT_EQ(form.GridCells().Cell(1, 1), "Receptie");
        form.GridCells().SetCell(1, 1, "Balie");
        form.Button2->click();
        ASSERT_EQ(dialogs.signInRequests.size(), 1u) << form.LogW->toPlainText().toStdString();
        EXPECT_TRUE(form.LogW->toPlainText().endsWith(
            QString::fromStdString("geschreven naar " + phone_->Address())))
            << form.LogW->toPlainText().toStdString();
    }
    AnsweringDialogs again;
    EXPECT_FALSE(Fetch(again));
    EXPECT_EQ(again.signInRequests.size(), 1u);
}

// An address with a user but no password (as the window remembers "user:password@host") asks
// for the password with the user filled in, and signs in with what the dialog gives.
TEST_P(SignInWithoutKeyring, AnAddressWithAUserAndNoPasswordSignsInThroughTheDialog) {
    AnsweringDialogs dialogs;
    dialogs.signInAnswers = {SignInAnswer{{"admin", kPassword}, false}};
    std::string log;
    EXPECT_TRUE(Fetch(dialogs, &log, "admin@")) << log;
    ASSERT_EQ(dialogs.signInRequests.size(), 1u);
    EXPECT_EQ(dialogs.signInRequests[0].user, "admin");
    EXPECT_FALSE(dialogs.signInRequests[0].retry);
}

// A dump of the window's process would hold the password in the clear.
TEST_P(SignInWithoutKeyring, CoreDumpsGoOffOnceAPasswordIsHeld) {
    if (!quillet::test::AllowCoreDumps()) GTEST_SKIP() << "core dumps cannot be allowed here";
    AnsweringDialogs cancelled;
    EXPECT_FALSE(Fetch(cancelled));
    EXPECT_FALSE(quillet::test::CoreDumpsOff()) << "no password was held yet";
    EXPECT_EQ(::prctl(PR_GET_DUMPABLE), 1);
    AnsweringDialogs dialogs;
    dialogs.signInAnswers = {SignInAnswer{{"admin", kPassword}, false}};
    EXPECT_TRUE(Fetch(dialogs));
    EXPECT_TRUE(quillet::test::CoreDumpsOff());
    EXPECT_EQ(::prctl(PR_GET_DUMPABLE), 0) << "other processes of the user could read it";
}

// An answer 401 is one log line saying so, in place of the page it could not read ("Cannot
// read 1"); once signed in, the log goes on as a fetch without a password.
TEST_P(SignInWithoutKeyring, TheLogSaysTheTelephoneAsksForAPassword) {
    const fs::path open = dir_ / "open.qlf";
    fs::copy_file(QUILLET_SAMPLE_DIRECTORY, open);
    PhoneSimProcess openPhone(QUILLET_PHONE_SIM, {"--directory", open.string()});
    AnsweringDialogs plain;
    TForm1 form(plain);
    form.C_IPList->setEditText(QString::fromStdString(openPhone.Address()));
    form.Button1->click();
    // The same lines as the telephone with a password would give them.
    const auto port = [](const std::string& address) {
        return QString::fromStdString(address.substr(address.rfind(':') + 1));
    };
    const std::string plainLog = form.LogW->toPlainText()
                                     .replace(port(openPhone.Address()), port(phone_->Address()))
                                     .toStdString();
    const std::string asked = "\n" + std::string(SignInFlow::kAskedLine);
    // The window's plain line ends the fetch once, after the request that succeeded.
    const std::string plainRequest = plainLog.substr(0, plainLog.rfind('\n'));
    ASSERT_EQ(plainLog.substr(plainRequest.size()),
              "\n13 vermeldingen gelezen van " + phone_->Address());

    AnsweringDialogs dialogs;
    dialogs.signInAnswers = {SignInAnswer{{"admin", kPassword}, false}};
    std::string log;
    EXPECT_TRUE(Fetch(dialogs, &log));
    EXPECT_EQ(log, plainRequest + asked + plainLog);

    AnsweringDialogs cancelling;
    EXPECT_FALSE(Fetch(cancelling, &log));
    EXPECT_EQ(log, plainRequest + asked + "\n" + SignInFlow::kCancelledLine);
}

// The real sign-in dialog: the address shown with its password masked; the user name the
// telephone accepted last filled in (remembered in the settings, never the password) and the
// cursor in the password box; what the dialog gives wins over a wrong password in the address.
TEST_P(SignInWithoutKeyring, TheDialogRemembersTheUserAndMasksTheAddress) {
    QTemporaryDir store;
    ASSERT_TRUE(store.isValid());
    QtDialogs real;
    const auto fetch = [&](const std::string& address,
                           const std::function<void(SignInDialog&)>& answer) {
        TForm1 form(real, SettingsComponent(store.path()));
        real.SetParent(&form);
        form.SignIn().SetStore(Store());
        form.C_IPList->setEditText(QString::fromStdString(address));
        testing::WhenModalOpens([&](QWidget* modal) {
            auto* dialog = qobject_cast<SignInDialog*>(modal);
            ASSERT_NE(dialog, nullptr);
            answer(*dialog);
        });
        form.Button1->click();
        real.SetParent(nullptr);
        return form.GridCells().Cell(1, 1) == "Receptie";
    };

    EXPECT_TRUE(fetch(phone_->Address(), [](SignInDialog& dialog) {
        EXPECT_EQ(dialog.UserField()->text(), QString());
        EXPECT_EQ(dialog.focusWidget(), dialog.UserField());
        dialog.UserField()->setText(QStringLiteral("admin"));
        dialog.PasswordField()->setText(QString::fromLatin1(kPassword));
        dialog.accept();
    }));

    const std::string wrong = "admin:Fout-wachtwoord@" + phone_->Address();
    EXPECT_TRUE(fetch(wrong, [&](SignInDialog& dialog) {
        const QString message = dialog.Message()->text();
        EXPECT_TRUE(message.contains(QString::fromStdString("admin:***@" + phone_->Address())))
            << message.toStdString();
        EXPECT_FALSE(message.contains(QStringLiteral("Fout"))) << message.toStdString();
        EXPECT_TRUE(message.contains(QStringLiteral("niet aanvaard"))) << message.toStdString();
        EXPECT_EQ(dialog.UserField()->text(), QStringLiteral("admin"));
        EXPECT_EQ(dialog.focusWidget(), dialog.PasswordField());
        dialog.PasswordField()->setText(QString::fromLatin1(kPassword));
        dialog.accept();
    })) << "the dialog's password wins over the address's";

    // Remembered for the telephone, not for the address as typed.
    EXPECT_TRUE(fetch(phone_->Address(), [&](SignInDialog& dialog) {
        EXPECT_EQ(dialog.UserField()->text(), QStringLiteral("admin"));
        EXPECT_EQ(dialog.focusWidget(), dialog.PasswordField());
        dialog.PasswordField()->setText(QString::fromLatin1(kPassword));
        dialog.accept();
    }));

    for (const QString& name : QDir(store.path()).entryList(QDir::Files)) {
        QFile file(store.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QByteArray text = file.readAll();
        EXPECT_FALSE(text.contains(kPassword)) << name.toStdString();
        EXPECT_FALSE(text.contains("Fout")) << name.toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(Auth, SignInWithoutKeyring, ::testing::Values("digest"));

}  // namespace
}  // namespace quillet
