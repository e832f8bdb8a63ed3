// SPDX-License-Identifier: GPL-3.0-or-later
// Every command that puts other content into the whole grid asks first when the grid holds edits
// neither saved nor written, as closing the window does: a fetch, a load, an import of a contacts
// file, a file dropped or given at the start, and a version loaded from "Vorige inhoud".
#include <gtest/gtest.h>

#include <QAction>
#include <QComboBox>
#include <QMenu>
#include <QPushButton>
#include <QTableWidget>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/form1.hpp"
#include "app/office/history_dialog.hpp"
#include "app/phonebook_model.hpp"
#include "core/phonebook_file.hpp"
#include "gui/answering_dialogs.hpp"
#include "support/phone_sim_process.hpp"
#include "support/temp_dir.hpp"

namespace {

namespace fs = std::filesystem;
using quillet::UnsavedAnswer;
using quillet::test::PhoneSimProcess;
using quillet::testing::AnsweringDialogs;

// A cell edit as the cell editor makes it: through the model.
void EditName(TForm1& form, int row, const char* text) {
    auto& model = form.GridModel();
    model.setData(model.index(quillet::PhonebookModel::ModelRow(row), 0), QString::fromUtf8(text));
}

class ReplaceQuestion : public ::testing::Test {
protected:
    ReplaceQuestion() {
        // The versions "Vorige inhoud" lists live in this test's own history folder.
        const char* data = std::getenv("XDG_DATA_HOME");
        oldData_ = data ? data : "";
        ::setenv("XDG_DATA_HOME", (dir_ / "data").c_str(), 1);
        fs::copy_file(QUILLET_SAMPLE_DIRECTORY, dir_ / "phone.qlf");
        quillet::PhonebookGrid file;
        file.InitLayout();
        file.SetCell(1, 1, "Uit bestand");
        file.SetCell(2, 1, "101");
        quillet::SavePhonebookFile(file, (dir_ / "other.qlf").string());
        std::ofstream(dir_ / "contacts.vcf") << "BEGIN:VCARD\r\nVERSION:3.0\r\nFN:Uit contacten\r\n"
                                                "TEL:0201234567\r\nEND:VCARD\r\n";
        phone_.emplace(QUILLET_PHONE_SIM,
                       std::vector<std::string>{"--directory", (dir_ / "phone.qlf").string()});
    }
    ~ReplaceQuestion() override { ::setenv("XDG_DATA_HOME", oldData_.c_str(), 1); }

    QString Path(const char* name) const { return QString::fromStdString((dir_ / name).string()); }

    quillet::test::TempDir dir_{"quillet-replace-question"};
    std::string oldData_;
    std::optional<PhoneSimProcess> phone_;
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
            form.C_IPList->setEditText(QString::fromStdString(phone_->Address()));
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
