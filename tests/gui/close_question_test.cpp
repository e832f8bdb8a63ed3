// SPDX-License-Identifier: GPL-3.0-or-later
// Closing the window: a question only when the grid holds edits that were neither saved to a
// file nor written to a telephone since it was last loaded, fetched, saved or written. Every
// command that puts other content into the whole grid asks the same first: a fetch, a load, an
// import of a contacts file, a file dropped or given at the start, and a version loaded from
// "Vorige inhoud".
#include <gtest/gtest.h>

#include <QAction>
#include <QComboBox>
#include <QMenu>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>

#include "app/form1.hpp"
#include "app/form1_settings.hpp"
#include "app/office/history_dialog.hpp"
#include "app/phonebook_model.hpp"
#include "core/phonebook_file.hpp"
#include "gui/answering_dialogs.hpp"
#include "gui/phone_with_history.hpp"
#include "support/phone_sim_process.hpp"
#include "support/temp_dir.hpp"

namespace {

namespace fs = std::filesystem;
using quillet::UnsavedAnswer;
using quillet::test::PhoneSimProcess;
using quillet::testing::AnsweringDialogs;

// A cell edit as the cell editor makes it: through the model.
void EditName(TForm1& form, int row, const char* text) {
    // row is the entry number, which ModelRow turns into the model's own row: EditName(form, 2,
    // "Jan") is read back further down as Cell(1, 2). Column 0 holds the name.
    auto& model = form.GridModel();
    model.setData(model.index(quillet::PhonebookModel::ModelRow(row), 0), QString::fromUtf8(text));
}

TEST(CloseQuestion, AskedOnlyAfterEditsNotSavedOrWritten) {
    const quillet::test::TempDir dir("quillet-close-question");
    const fs::path directory = dir / "phone.qlf";
    fs::copy_file(QUILLET_SAMPLE_DIRECTORY, directory, fs::copy_options::overwrite_existing);
    PhoneSimProcess phone(QUILLET_PHONE_SIM, {"--directory", directory.string()});
    const QString file = QString::fromStdString((dir / "saved.qlf").string());

    const struct {
        const char* label;
        std::function<void(TForm1&)> steps;
        bool asked;
    } cases[] = {
        {"nothing done", [](TForm1&) {}, false},
        {"a cell edited", [](TForm1& f) { EditName(f, 3, "Piet"); }, true},
        {"edited back as it was",
         [](TForm1& f) {
             EditName(f, 3, "Piet");
             EditName(f, 3, "");
         },
         false},
        {"edited, then saved",
         [](TForm1& f) {
             EditName(f, 3, "Piet");
             f.Button4->click();
         },
         false},
        {"saved, then edited",
         [](TForm1& f) {
             f.Button4->click();
             EditName(f, 3, "Piet");
         },
         true},
        {"edited, then loaded",
         [](TForm1& f) {
             EditName(f, 3, "Piet");
             f.Button3->click();
         },
         false},
        {"fetched", [](TForm1& f) { f.Button1->click(); }, false},
        {"fetched, then edited",
         [](TForm1& f) {
             f.Button1->click();
             EditName(f, 3, "Piet");
         },
         true},
        {"edited, then written",
         [](TForm1& f) {
             EditName(f, 3, "Piet");
             f.Button2->click();
         },
         false},
        {"edited, the fetch failed",
         [](TForm1& f) {
             EditName(f, 3, "Piet");
             f.C_IPList->setEditText(QString());
             f.Button1->click();
         },
         true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        for (const auto answer : {UnsavedAnswer::Discard, UnsavedAnswer::Cancel}) {
            AnsweringDialogs dialogs;
            dialogs.openAnswer = dialogs.saveAnswer = file;
            TForm1 form(dialogs);
            form.C_IPList->setEditText(QString::fromStdString(phone.Address()));
            form.show();
            // A load or fetch over edits asks too; there the edits go.
            dialogs.unsavedAnswer = UnsavedAnswer::Discard;
            c.steps(form);
            dialogs.unsavedQuestions.clear();
            dialogs.unsavedAnswer = answer;
            form.close();

            ASSERT_EQ(dialogs.unsavedQuestions.size(), c.asked ? 1u : 0u);
            if (c.asked) {
                EXPECT_EQ(dialogs.unsavedQuestions[0].caption, "Quillet");
                EXPECT_EQ(dialogs.unsavedQuestions[0].text, "De wijzigingen zijn niet opgeslagen.");
            }
            // Annuleren keeps the window open; without a question it closes.
            EXPECT_EQ(form.isVisible(), c.asked && answer == UnsavedAnswer::Cancel);
        }
    }
}

// "Opslaan..." saves as the save button does and closes only once the edits are saved.
TEST(CloseQuestion, OpslaanSavesThenCloses) {
    const quillet::test::TempDir dir("quillet-close-save");
    const std::string saved = (dir / "saved.qlf").string();
    // The successful save comes last because the folder is shared: once saved.qlf exists, the
    // fs::exists check would fail for a case that expects the window to stay open.
    const struct {
        const char* label;
        std::optional<QString> saveAnswer;
        bool closed;
        size_t errors;
    } cases[] = {
        {"the save dialog cancelled", std::nullopt, false, 0},
        {"the save failed", QString::fromStdString((dir / "missing" / "x.qlf").string()), false, 1},
        {"exported instead: the phonebook is still not saved",
         QString::fromStdString((dir / "export.csv").string()), false, 0},
        {"saved", QString::fromStdString(saved), true, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        AnsweringDialogs dialogs;
        dialogs.unsavedAnswer = UnsavedAnswer::Save;
        dialogs.saveAnswer = c.saveAnswer;
        TForm1 form(dialogs);
        form.show();
        EditName(form, 2, "Jan");
        form.close();
        // Exactly one dialog also means that a failed or cancelled save does not ask for a second
        // file name.
        EXPECT_EQ(dialogs.settingsSeen.size(), 1u) << "the save dialog opened";
        EXPECT_EQ(form.isVisible(), !c.closed);
        EXPECT_EQ(dialogs.errors.size(), c.errors);
        EXPECT_EQ(fs::exists(saved), c.closed);
        if (c.closed) {
            // A second window reads the file back, so the name must come from disk and not from
            // the grid that was edited.
            TForm1 check(dialogs);
            check.OpenFile(QString::fromStdString(saved));
            EXPECT_EQ(check.GridCells().Cell(1, 2), "Jan");
        }
    }
}

TEST(CloseQuestion, JaStillWritesTheSettings) {
    QTemporaryDir store;
    ASSERT_TRUE(store.isValid());
    AnsweringDialogs dialogs;
    {
        // The inner block destroys the first window before the second one reads the same store.
        TForm1 form(dialogs, quillet::SettingsComponent(store.path()));
        form.show();
        form.C_IPList->setEditText(QStringLiteral("10.0.0.9"));
        EditName(form, 2, "Jan");
        form.close();
        // Proves that the close went through the question, here answered with the default Discard,
        // before the stored address is checked.
        ASSERT_EQ(dialogs.unsavedQuestions.size(), 1u);
    }
    TForm1 again(dialogs, quillet::SettingsComponent(store.path()));
    EXPECT_EQ(again.C_IPList->currentText(), QStringLiteral("10.0.0.9"));
}

class ReplaceQuestion : public quillet::testing::PhoneWithHistory {
protected:
    ReplaceQuestion() {
        quillet::PhonebookGrid file;
        file.InitLayout();
        file.SetCell(1, 1, "Uit bestand");
        file.SetCell(2, 1, "101");
        quillet::SavePhonebookFile(file, (dir_ / "other.qlf").string());
        std::ofstream(dir_ / "contacts.vcf") << "BEGIN:VCARD\r\nVERSION:3.0\r\nFN:Uit contacten\r\n"
                                                "TEL:0201234567\r\nEND:VCARD\r\n";
    }
};

// Each command, with edits and without; each answer: what the grid then holds, and whether the
// edits come back with Ctrl+Z after they were let go.
TEST_F(ReplaceQuestion, EveryCommandThatReplacesTheGridAsksFirst) {
    const struct {
        const char* label;
        std::function<void(TForm1&, AnsweringDialogs&)> command;
        std::string name1;  // entry 1's name once the grid is replaced
    } commands[] = {
        {"fetch", [](TForm1& f, AnsweringDialogs&) { f.Button1->click(); }, "Geschreven"},
        {"load",
         [this](TForm1& f, AnsweringDialogs& d) {
             d.openAnswer = Path("other.qlf");
             f.Button3->click();
         },
         "Uit bestand"},
        {"import a contacts file",
         [this](TForm1& f, AnsweringDialogs& d) {
             d.openAnswer = Path("contacts.vcf");
             f.Button3->click();
         },
         "Uit contacten"},
        // As a drop runs it.
        {"a file dropped",
         [this](TForm1& f, AnsweringDialogs&) {
             f.RunCommand([&] { f.OpenFile(Path("other.qlf")); });
         },
         "Uit bestand"},
        {"a version from Vorige inhoud",
         [](TForm1& f, AnsweringDialogs&) {
             f.MoreMenu->findChild<QAction*>(QStringLiteral("EarlierContents"))->trigger();
             auto* dialog = f.findChild<quillet::HistoryDialog*>();
             ASSERT_NE(dialog, nullptr);
             ASSERT_GT(dialog->Versions->rowCount(), 0);
             // The oldest: the simulator's own directory, kept by the first write.
             dialog->Versions->selectRow(dialog->Versions->rowCount() - 1);
             dialog->Load->click();
             dialog->close();
         },
         "Receptie"},
    };
    const struct {
        const char* label;
        bool edited;
        UnsavedAnswer answer;
        bool asked;
        bool replaced;
    } answers[] = {
        {"no edits", false, UnsavedAnswer::Cancel, false, true},
        {"Niet opslaan", true, UnsavedAnswer::Discard, true, true},
        {"Annuleren", true, UnsavedAnswer::Cancel, true, false},
        {"Opslaan, saved", true, UnsavedAnswer::Save, true, true},
    };
    for (const auto& c : commands) {
        for (const auto& a : answers) {
            SCOPED_TRACE(std::string(c.label) + ", " + a.label);
            AnsweringDialogs dialogs;
            TForm1 form(dialogs);
            form.C_IPList->setEditText(PhoneAddress());
            // A write first: the telephone's directory is then kept as a version, and the grid
            // counts as written.
            form.GridCells().SetCell(1, 1, "Geschreven");
            form.GridCells().SetCell(2, 1, "100");
            form.Button2->click();
            ASSERT_TRUE(dialogs.errors.empty()) << dialogs.errors.front().text;
            if (a.edited) EditName(form, 3, "Piet");
            const fs::path saved = dir_ / "saved.qlf";
            fs::remove(saved);
            dialogs.saveAnswer = QString::fromStdString(saved.string());
            dialogs.unsavedAnswer = a.answer;

            c.command(form, dialogs);

            ASSERT_EQ(dialogs.unsavedQuestions.size(), a.asked ? 1u : 0u);
            if (a.asked) {
                EXPECT_EQ(dialogs.unsavedQuestions[0].caption, "Quillet");
                EXPECT_EQ(dialogs.unsavedQuestions[0].text, "De wijzigingen zijn niet opgeslagen.");
            }
            EXPECT_EQ(form.GridCells().Cell(1, 1), a.replaced ? c.name1 : "Geschreven");
            EXPECT_EQ(form.GridCells().Cell(1, 3) == "Piet", a.edited && !a.replaced);
            // "Opslaan..." saved the edits before they went.
            EXPECT_EQ(fs::exists(saved), a.answer == UnsavedAnswer::Save);
            if (a.edited && a.replaced) {
                form.EditUndo->trigger();
                EXPECT_EQ(form.GridCells().Cell(1, 3), "Piet");
            }
        }
    }
}

// A save that does not happen (the save dialog cancelled) keeps the grid as it is.
TEST_F(ReplaceQuestion, OpslaanWithoutASaveKeepsTheGrid) {
    AnsweringDialogs dialogs;
    TForm1 form(dialogs);
    EditName(form, 3, "Piet");
    dialogs.unsavedAnswer = UnsavedAnswer::Save;
    dialogs.saveAnswer = std::nullopt;
    dialogs.openAnswer = Path("other.qlf");
    form.Button3->click();
    EXPECT_EQ(dialogs.unsavedQuestions.size(), 1u);
    EXPECT_EQ(form.GridCells().Cell(1, 3), "Piet");
    EXPECT_EQ(form.GridCells().Cell(1, 1), "");
    EXPECT_NE(form.C_File->currentText(), Path("other.qlf"));
}

}  // namespace
