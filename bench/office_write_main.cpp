// SPDX-License-Identifier: GPL-3.0-or-later
// Writes a directory to many telephones from the window's "Schrijf naar meerdere toestellen"
// dialog, as a user does, and measures the run and the longest stall of the window's event loop
// meanwhile (the longest gap between the ticks of a 10 ms timer).
//
//   quillet-bench-office-write DIRECTORY.qlf PHONES.txt JOBS
// prints "seconds=S longest_gap_ms=G written=N"; exits 1 when a telephone failed.
#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTimer>
#include <cstdio>
#include <fstream>
#include <sstream>

#include "app/dialogs.hpp"
#include "app/form1.hpp"
#include "app/office/multi_write_dialog.hpp"
#include "core/phonebook_file.hpp"
#include "loop_gaps.hpp"

namespace {

// The questions a user answers with Ja, the files and sign-ins a user cancels: the run asks
// nothing of the bench's user.
class YesDialogs : public quillet::Dialogs {
public:
    std::optional<QString> RunOpenDialog(const quillet::FileDialogSettings&,
                                         const QString&) override {
        return std::nullopt;
    }
    std::optional<QString> RunSaveDialog(const quillet::FileDialogSettings&,
                                         const QString&) override {
        return std::nullopt;
    }
    void ShowError(const std::string& caption, const std::string& text) override {
        std::fprintf(stderr, "%s: %s\n", caption.c_str(), text.c_str());
    }
    std::optional<quillet::SignInAnswer> AskCredentials(const quillet::SignInRequest&) override {
        return std::nullopt;
    }
    bool AskYesNo(const std::string&, const std::string&) override { return true; }
    quillet::UnsavedAnswer AskUnsaved(const std::string&, const std::string&) override {
        return quillet::UnsavedAnswer::Discard;
    }
    std::optional<QString> AskText(const std::string&, const std::string&,
                                   const QString&) override {
        return std::nullopt;
    }
};

}  // namespace

int main(int argc, char* argv[]) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: quillet-bench-office-write DIRECTORY.qlf PHONES.txt JOBS\n");
        return 2;
    }
    QApplication app(argc, argv);
    YesDialogs dialogs;
    TForm1 form(dialogs);
    quillet::LoadPhonebookFile(form.GridCells(), argv[1]);
    std::ifstream list(argv[2]);
    std::stringstream addresses;
    addresses << list.rdbuf();

    auto* dialog = new quillet::MultiWriteDialog(form);
    dialog->Addresses->setPlainText(QString::fromStdString(addresses.str()));
    dialog->Jobs->setValue(std::atoi(argv[3]));
    dialog->OnlyChanged->setChecked(false);  // every telephone written, as a plain push does
    dialog->show();

    quillet::bench::LoopGaps gaps;
    QObject::connect(dialog, &quillet::MultiWriteDialog::RunEnded, &app, [&] {
        const double seconds = static_cast<double>(gaps.ElapsedMs()) / 1000.0;
        const QString summary = dialog->Summary->text();
        std::printf("seconds=%.3f longest_gap_ms=%lld summary=%s\n", seconds,
                    static_cast<long long>(gaps.LongestMs()), summary.toUtf8().constData());
        app.exit(summary.contains(QStringLiteral(" 0 mislukt")) ? 0 : 1);
    });
    QTimer::singleShot(0, [&] {
        gaps.Start();
        dialog->Write->click();
    });
    return QApplication::exec();
}
