// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/dialogs.hpp"

#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <filesystem>
#include <functional>

#include "app/file_dialog_component.hpp"
#include "app/form1.hpp"
#include "gui/answering_dialogs.hpp"
#include "gui/modal_dialog.hpp"
#include "support/temp_dir.hpp"

namespace {

using quillet::FileDialogComponent;
using quillet::FileDialogSettings;
using quillet::testing::WhenModalOpens;

// Checks the default extension rule, the file dialogs and the message boxes. Tests with
// AnsweringDialogs give FileDialogComponent scripted answers, without a dialog on screen. Tests
// with QtDialogs open real modal dialogs, which block the calling line until they close. They
// therefore first hand WhenModalOpens a callback that inspects the dialog and then closes it. What
// the callback saw comes back in captured variables, which are checked once the call has returned.
TEST(WithDefaultExt, AppendsOnlyWhenTheNameHasNoExtension) {
    const struct {
        const char* name;
        const char* result;
    } cases[] = {
        {"/tmp/book", "/tmp/book.qlf"},
        {"/tmp/book.txt", "/tmp/book.txt"},
        {"/tmp/book.qlf", "/tmp/book.qlf"},
        {"/tmp/my.dir/book", "/tmp/my.dir/book.qlf"},
        {"book", "book.qlf"},
        {"", ""},
        {"/tmp/dir/", "/tmp/dir/"},
    };
    const QString qlf = QStringLiteral("qlf");
    // Only the last part of the path counts: the dot in "/tmp/my.dir/book" belongs to the folder,
    // so .qlf is still added. An empty name and one ending in a slash have no file part and stay
    // as they are.
    for (const auto& c : cases)
        EXPECT_EQ(quillet::WithDefaultExt(QString::fromUtf8(c.name), qlf), c.result) << c.name;
    // An empty default extension adds nothing, not even a dot.
    EXPECT_EQ(quillet::WithDefaultExt(QStringLiteral("/tmp/book"), QString()), "/tmp/book");
    // A name outside ASCII keeps its characters.
    EXPECT_EQ(quillet::WithDefaultExt(QString::fromUtf8("/tmp/caf\u00e9"), qlf),
              QString::fromUtf8("/tmp/caf\u00e9.qlf"));
}

// Sets the main filter and the default extension only. Further filters and places keep their
// defaults, which is why the save dialog below is expected to show exactly one name filter.
FileDialogSettings QlfSettings(const char* title) {
    FileDialogSettings s;
    s.title = title;
    s.filterDescription = "Quillet File";
    s.filterPattern = "*.qlf";
    s.defaultExt = "qlf";
    return s;
}

TEST(FileDialogComponent, ExecuteStartsAtFileNameAndKeepsItOnCancel) {
    quillet::testing::AnsweringDialogs dialogs;
    FileDialogComponent save(FileDialogComponent::Kind::Save, QlfSettings("Save"));
    save.FileName = "/tmp/old.qlf";

    // An empty optional stands for a cancelled dialog: Execute returns false and FileName must
    // keep its old value.
    dialogs.saveAnswer = std::nullopt;
    EXPECT_FALSE(save.Execute(dialogs));
    EXPECT_EQ(save.FileName, "/tmp/old.qlf");

    dialogs.saveAnswer = "/tmp/new";
    EXPECT_TRUE(save.Execute(dialogs));
    EXPECT_EQ(save.FileName, "/tmp/new.qlf");
    // Both runs started at old.qlf: the cancelled one left FileName alone, so the second began at
    // the same place. The new name was stored only after that.
    EXPECT_EQ(dialogs.openedWith, (std::vector<QString>{"/tmp/old.qlf", "/tmp/old.qlf"}));
    EXPECT_EQ(dialogs.settingsSeen.back().title, "Save");

    FileDialogComponent open(FileDialogComponent::Kind::Open, QlfSettings("Open"));
    // The answer already has an extension, so .qlf isn't added even though it is the default.
    dialogs.openAnswer = "/tmp/other.txt";
    EXPECT_TRUE(open.Execute(dialogs));
    EXPECT_EQ(open.FileName, "/tmp/other.txt");
    EXPECT_EQ(dialogs.settingsSeen.back().title, "Open");
}

// Chooses a name in the dialog and accepts it. The dialog leaves its name box alone while that
// box has the focus, so the focus moves away first.
void ChooseAndAccept(QFileDialog* dialog, const QString& path) {
    if (QWidget* focus = QApplication::focusWidget()) focus->clearFocus();
    dialog->selectFile(path);
    // QFileDialog makes accept() protected, while in QDialog it is public. The call is virtual, so
    // the file dialog's own accept still runs.
    static_cast<QDialog*>(dialog)->accept();
}

class QtDialogsTest : public ::testing::Test {
protected:
    quillet::test::TempDir tmp_{"quillet-dialogs"};
    // Initialised from tmp_, so it must stay declared after it.
    const std::filesystem::path dir_ = tmp_.path();
};

TEST_F(QtDialogsTest, SaveDialogIsConfiguredAndAddsTheExtension) {
    quillet::QtDialogs dialogs;
    FileDialogComponent save(FileDialogComponent::Kind::Save, QlfSettings("Schrijf naar bestand"));
    // Has no extension on purpose: the result at the end must be book.qlf.
    const QString target = QString::fromStdString((dir_ / "book").string());

    // An ASSERT inside the callback leaves only the callback, not the test. This flag, set after
    // the checks, shows that the callback got through them.
    bool checked = false;
    WhenModalOpens([&](QWidget* modal) {
        auto* dialog = qobject_cast<QFileDialog*>(modal);
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Schrijf naar bestand"));
        EXPECT_EQ(dialog->nameFilters(), QStringList{QStringLiteral("Quillet File (*.qlf)")});
        EXPECT_EQ(dialog->defaultSuffix(), QStringLiteral("qlf"));
        EXPECT_EQ(dialog->acceptMode(), QFileDialog::AcceptSave);
        EXPECT_EQ(dialog->fileMode(), QFileDialog::AnyFile);
        // Turns off the file dialog's own question about overwriting an existing file.
        EXPECT_TRUE(dialog->testOption(QFileDialog::DontConfirmOverwrite));
        EXPECT_TRUE(dialog->isSizeGripEnabled());
        checked = true;
        ChooseAndAccept(dialog, target);
    });
    ASSERT_TRUE(save.Execute(dialogs));
    EXPECT_TRUE(checked);
    EXPECT_EQ(save.FileName.toStdString(), (dir_ / "book.qlf").string());
}

TEST_F(QtDialogsTest, OpenDialogAcceptsAFileThatDoesNotExist) {
    quillet::QtDialogs dialogs;
    FileDialogComponent open(FileDialogComponent::Kind::Open, QlfSettings("Laad uit bestand"));
    bool checked = false;
    WhenModalOpens([&](QWidget* modal) {
        auto* dialog = qobject_cast<QFileDialog*>(modal);
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->acceptMode(), QFileDialog::AcceptOpen);
        // AnyFile rather than ExistingFile lets the dialog accept a name with no file behind it.
        // Execute then returns true with that name, and finding out that the file is missing is
        // left to whoever opens it.
        EXPECT_EQ(dialog->fileMode(), QFileDialog::AnyFile);
        checked = true;
        ChooseAndAccept(dialog, QString::fromStdString((dir_ / "missing.qlf").string()));
    });
    ASSERT_TRUE(open.Execute(dialogs));
    EXPECT_TRUE(checked);
    EXPECT_EQ(open.FileName.toStdString(), (dir_ / "missing.qlf").string());
}

// The window's open dialog starts showing phonebook and contacts files at once; the phonebook
// filter and the contacts one follow.
TEST_F(QtDialogsTest, TheWindowsOpenDialogStartsWithPhonebooksAndContacts) {
    quillet::testing::AnsweringDialogs answering;
    TForm1 form(answering);
    quillet::QtDialogs dialogs;
    // Only the settings come from the window; the dialog itself is opened through QtDialogs,
    // because the window was built on scripted answers and would show none.
    FileDialogComponent open(FileDialogComponent::Kind::Open, form.C_Openfile->Settings());
    bool checked = false;
    WhenModalOpens([&](QWidget* modal) {
        auto* dialog = qobject_cast<QFileDialog*>(modal);
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->nameFilters(),
                  (QStringList{QStringLiteral("Telefoonboeken en contacten (*.qlf *.vcf *.vcard "
                                              "*.csv)"),
                               QStringLiteral("Quillet File (*.qlf)"),
                               QStringLiteral("Contacten (*.vcf *.vcard *.csv)")}));
        // The combined filter has to be first in the list and also the selected one, so that
        // phonebooks and contacts are both visible without a choice by the user.
        EXPECT_EQ(dialog->selectedNameFilter(), dialog->nameFilters().front());
        EXPECT_EQ(dialog->defaultSuffix(), QStringLiteral("qlf"));
        checked = true;
        static_cast<QDialog*>(dialog)->reject();
    });
    EXPECT_FALSE(open.Execute(dialogs));
    EXPECT_TRUE(checked);
}

TEST(QtDialogs, ErrorBoxHasCaptionIconTextAndOk) {
    quillet::QtDialogs dialogs;
    bool checked = false;
    WhenModalOpens([&](QWidget* modal) {
        auto* box = qobject_cast<QMessageBox*>(modal);
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->windowTitle(), QStringLiteral("Quillet"));
        EXPECT_EQ(box->text(), QStringLiteral("Cannot open file \"x.qlf\"."));
        EXPECT_EQ(box->icon(), QMessageBox::Critical);
        EXPECT_EQ(box->standardButtons(), QMessageBox::Ok);
        checked = true;
        // Clicking OK closes the box, which lets the blocked ShowError call below return.
        box->button(QMessageBox::Ok)->click();
    });
    dialogs.ShowError("Quillet", "Cannot open file \"x.qlf\".");
    EXPECT_TRUE(checked);
}

// The questions before losing data default to the answer that loses nothing, also for Esc.
TEST(QtDialogs, QuestionsDefaultToTheSafeAnswer) {
    quillet::QtDialogs dialogs;
    const auto pressEsc = [](QWidget* modal) {
        auto* box = qobject_cast<QMessageBox*>(modal);
        ASSERT_NE(box, nullptr);
        QTest::keyClick(box, Qt::Key_Escape);
    };
    // Gives an empty text when the widget is no message box or has no default button, so the
    // comparison with "Annuleren" fails instead of crashing.
    const auto defaultText = [](QWidget* modal) {
        auto* box = qobject_cast<QMessageBox*>(modal);
        return box && box->defaultButton() ? box->defaultButton()->text() : QString();
    };

    QStringList buttons;
    QString byDefault;
    WhenModalOpens([&](QWidget* modal) {
        for (QAbstractButton* button : qobject_cast<QMessageBox*>(modal)->buttons())
            buttons << button->text();
        // Read before Esc is pressed, while the box is still open.
        byDefault = defaultText(modal);
        pressEsc(modal);
    });
    EXPECT_EQ(dialogs.AskUnsaved("Quillet", "De wijzigingen zijn niet opgeslagen."),
              quillet::UnsavedAnswer::Cancel);
    // The order of buttons in a message box differs between platforms, so the texts are sorted
    // before they are compared.
    buttons.sort();
    EXPECT_EQ(buttons, (QStringList{QStringLiteral("Annuleren"), QStringLiteral("Niet opslaan"),
                                    QStringLiteral("Opslaan...")}));
    EXPECT_EQ(byDefault, QStringLiteral("Annuleren"));

    // Enter takes the default.
    WhenModalOpens([](QWidget* modal) { QTest::keyClick(modal, Qt::Key_Return); });
    // Set against the Esc case above, this shows that Enter and Esc give the same answer, Cancel,
    // by different ways: the default button and the escape button.
    EXPECT_EQ(dialogs.AskUnsaved("Quillet", "x"), quillet::UnsavedAnswer::Cancel);
    // Picks the button by its visible text, so this also ties the words "Opslaan..." to the answer
    // Save.
    WhenModalOpens([&](QWidget* modal) {
        auto* box = qobject_cast<QMessageBox*>(modal);
        for (QAbstractButton* button : box->buttons())
            if (button->text() == QStringLiteral("Opslaan...")) button->click();
    });
    EXPECT_EQ(dialogs.AskUnsaved("Quillet", "x"), quillet::UnsavedAnswer::Save);

    bool noByDefault = false;
    WhenModalOpens([&](QWidget* modal) {
        auto* box = qobject_cast<QMessageBox*>(modal);
        // Compares the buttons themselves, not their texts, so the check doesn't depend on the
        // language.
        noByDefault = box->defaultButton() == box->button(QMessageBox::No);
        QTest::keyClick(modal, Qt::Key_Return);
    });
    EXPECT_FALSE(dialogs.AskYesNo("Quillet", "Toch schrijven?"));
    EXPECT_TRUE(noByDefault);
    // Esc must also count as no, not just Enter on the default button.
    WhenModalOpens(pressEsc);
    EXPECT_FALSE(dialogs.AskYesNo("Quillet", "Toch schrijven?"));
}

}  // namespace

TEST_F(QtDialogsTest, OpenDialogListsAPlaceByItsCaptionWhenTheFolderExists) {
    // Only this folder is created. The second place, "missing", never exists on disk and must be
    // left out of the sidebar.
    std::filesystem::create_directories(dir_ / "history");
    FileDialogSettings settings = QlfSettings("Laad uit bestand");
    settings.places = {{(dir_ / "history").string(), "Vorige inhoud van toestellen"},
                       {(dir_ / "missing").string(), "Nergens"}};
    quillet::QtDialogs dialogs;
    FileDialogComponent open(FileDialogComponent::Kind::Open, settings);
    QStringList captions;
    QList<QUrl> urls;
    WhenModalOpens([&](QWidget* modal) {
        auto* dialog = qobject_cast<QFileDialog*>(modal);
        ASSERT_NE(dialog, nullptr);
        urls = dialog->sidebarUrls();
        // Finds the list by the object name Qt gives it inside its own file dialog. That dialog
        // must be Qt's widget one, since a native dialog has no such child.
        const auto* sidebar = dialog->findChild<QAbstractItemView*>(QStringLiteral("sidebar"));
        ASSERT_NE(sidebar, nullptr);
        // The dialog's file system model names a place again by its folder once it has read it
        // ("history"): the caption outlasts that.
        QAbstractItemModel* model = sidebar->model();
        // Plays the part of the file system model by writing the folder's name over the caption,
        // so the test needn't wait for the model to read the disk.
        for (int row = 0; row < model->rowCount(); ++row) {
            const QModelIndex index = model->index(row, 0);
            if (index.data().toString().startsWith(QStringLiteral("Vorige"))) {
                model->setData(index, QStringLiteral("history"));
            }
        }
        // Has to run after the loop above: it collects the texts as they are once the rename was
        // tried. If the caption didn't hold, "history" would be in the list instead.
        for (int row = 0; row < sidebar->model()->rowCount(); ++row) {
            captions << sidebar->model()->index(row, 0).data().toString();
        }
        dialog->reject();
    });
    EXPECT_FALSE(open.Execute(dialogs));
    // The sidebar holds URLs, so the folder path is turned into a file URL before it is compared.
    const QUrl history = QUrl::fromLocalFile(QString::fromStdString((dir_ / "history").string()));
    EXPECT_TRUE(urls.contains(history));
    EXPECT_FALSE(
        urls.contains(QUrl::fromLocalFile(QString::fromStdString((dir_ / "missing").string()))));
    EXPECT_TRUE(captions.contains(QStringLiteral("Vorige inhoud van toestellen")))
        << captions.join(QStringLiteral(", ")).toStdString();
}
