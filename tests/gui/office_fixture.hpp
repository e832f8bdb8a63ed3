// SPDX-License-Identifier: GPL-3.0-or-later
// The office dialogs' tests share this: groups of simulated telephones, a history folder of each
// test's own, and the steps a user takes in the dialogs.
#pragma once

#include <gtest/gtest.h>

#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QSignalSpy>
#include <QTableWidget>
#include <QTest>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/form1.hpp"
#include "app/office/history_dialog.hpp"
#include "app/office/multi_write_dialog.hpp"
#include "core/phone_history.hpp"
#include "gui/answering_dialogs.hpp"
#include "support/phone_sim_process.hpp"
#include "support/temp_dir.hpp"

namespace quillet::testing {

namespace fs = std::filesystem;
using quillet::HistoryDialog;
using quillet::MultiWriteDialog;
using quillet::test::PhoneSimProcess;

// Gives each office dialog test its own data folder, running telephone simulators and helpers that
// drive the real window. The constructor redirects XDG_DATA_HOME before a test body runs, and the
// destructor puts the old value back. StartGroup supplies addresses, FillGrid the entries and Open
// the dialog; WriteAndWait then runs the write, after which States and Versions show its outcome.
// The limit here is one minute for a whole run.
inline constexpr int kRunWaitMs = 60000;

// Each test keeps its versions in a history folder of its own.
class OfficeDialogs : public ::testing::Test {
protected:
    OfficeDialogs() {
        // getenv gives null for an unset variable, which a std::string cannot be built from. The
        // text is copied before setenv, which may invalidate the pointer.
        const char* data = std::getenv("XDG_DATA_HOME");
        oldData_ = data ? data : "";
        ::setenv("XDG_DATA_HOME", (tmp_.path() / "data").c_str(), 1);
    }
    ~OfficeDialogs() override { ::setenv("XDG_DATA_HOME", oldData_.c_str(), 1); }

    // count telephones from one simulator; their addresses.
    std::vector<std::string> StartGroup(int count, std::vector<std::string> args = {}) {
        args.insert(args.end(), {"--count", std::to_string(count)});
        sims_.push_back(std::make_unique<PhoneSimProcess>(QUILLET_PHONE_SIM, args));
        return sims_.back()->GroupAddresses(count);
    }

    static void FillGrid(TForm1& form, const std::string& name) {
        form.GridCells().SetCell(1, 1, name);
        form.GridCells().SetCell(2, 1, "100");
        form.GridCells().SetCell(1, 2, "Receptie");
        form.GridCells().SetCell(2, 2, "200");
    }

    // Opens a dialog as the user does: "Meer", then its entry.
    template <typename Dialog>
    static Dialog* Open(TForm1& form, const char* action) {
        form.MoreMenu->findChild<QAction*>(QString::fromLatin1(action))->trigger();
        auto* dialog = form.findChild<Dialog*>();
        // EXPECT, because gtest's ASSERT macros need a void function; a caller can therefore get
        // null back.
        EXPECT_NE(dialog, nullptr);
        if (dialog) {
            EXPECT_TRUE(dialog->isVisible());
        }
        return dialog;
    }

    // The run must end from the event loop: wait() counts only signals that arrive after it
    // starts. A failed ASSERT leaves this helper only, not the calling test.
    static void WriteAndWait(MultiWriteDialog& dialog) {
        QSignalSpy ended(&dialog, &MultiWriteDialog::RunEnded);
        QTest::mouseClick(dialog.Write, Qt::LeftButton);
        ASSERT_TRUE(ended.wait(kRunWaitMs)) << dialog.Summary->text().toStdString();
    }

    static QStringList States(const MultiWriteDialog& dialog) {
        QStringList states;
        for (int row = 0; row < dialog.Rows->rowCount(); ++row) {
            states << dialog.Rows->item(row, 1)->text();
        }
        return states;
    }

    std::string HistoryFolder(const std::string& address) const {
        return quillet::PhoneHistory(quillet::HistoryRoot(), 50).Folder(address);
    }

    // Counts the folder's direct entries. A missing folder is 0, as directory_iterator would throw
    // on it.
    static size_t Versions(const std::string& folder) {
        if (!fs::exists(folder)) return 0;
        return static_cast<size_t>(
            std::distance(fs::directory_iterator(folder), fs::directory_iterator()));
    }

    quillet::test::TempDir tmp_{"quillet-office-dialogs"};
    std::string oldData_;
    // Declared last, so destroyed first: the simulators go before the temporary folder does.
    std::vector<std::unique_ptr<PhoneSimProcess>> sims_;
};

}  // namespace quillet::testing
