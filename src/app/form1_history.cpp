// SPDX-License-Identifier: GPL-3.0-or-later
// What a write from the window does first: asks before an empty directory wipes the telephone,
// and keeps the telephone's directory as it was, in the history folder that quillet-cli's
// history, restore and diff read too.
#include <QByteArray>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "app/form1.hpp"
#include "app/window_texts.hpp"
#include "core/phone_history.hpp"
#include "core/regular_file.hpp"

// Builds the two hooks a write carries and keeps the window's own saves out of the history folder.
// The hooks run later, so they capture the form, which must still exist then, and their own copy
// of the address. Loading a file notes its folder unless that lies in the history, and the save
// dialog falls back on that folder when the current name points into the history.
quillet::WriteSafety TForm1::KeepPrevious(const std::string& address) {
    quillet::WriteSafety safety;
    safety.mayWipe = [this](int heldEntries) {
        // Lives until the answer is returned, so it spans the whole time the dialog is open.
        const quillet::TransferQuestion question(transfer_);
        return dialogs_.AskYesNo(quillet::kAppTitle,
                                 quillet::EmptyWriteText(heldEntries).toStdString());
    };
    safety.beforePost = [this, address](const quillet::PhonebookGrid& held) {
        const quillet::PhoneHistory history(
            quillet::HistoryRoot(),
            quillet::HistoryKeepCount(quillet::ProcessEnvironment(quillet::kHistoryKeepVariable)));
        try {
            const std::string file = history.Keep(address, held);
            Log(ShownName(tr("Vorige inhoud van het toestel bewaard in %1")
                              .arg(QFile::decodeName(QByteArray::fromStdString(file)))));
            return true;
        } catch (const quillet::FileError& e) {
            Log(ShownName(tr("FOUT: de vorige inhoud van het toestel kan niet worden bewaard, dus "
                             "is er niets verzonden: ")) +
                e.what());
            return false;
        }
    };
    return safety;
}

QString TForm1::SaveDialogStart() const {
    const QString current = C_File->currentText();
    if (!quillet::IsInHistory(quillet::HistoryRoot(), FilePath(current))) return current;
    // The trailing separator marks the path as a folder, so its last part is not taken for a file
    // name. Before any folder is noted the result is empty.
    return lastFolderOutsideHistory_.isEmpty() ? QString()
                                               : lastFolderOutsideHistory_ + QDir::separator();
}

bool TForm1::RefusedInHistory(const QString& fileName) {
    if (!quillet::IsInHistory(quillet::HistoryRoot(), FilePath(fileName))) return false;
    dialogs_.ShowError(quillet::kAppTitle,
                       tr("In de map met vorige inhoud van toestellen wordt niet geschreven. Kies "
                          "een andere map.")
                           .toStdString());
    // True means the error has been shown and the caller must not write.
    return true;
}

void TForm1::NoteFileFolder(const QString& fileName) {
    if (quillet::IsInHistory(quillet::HistoryRoot(), FilePath(fileName))) return;
    lastFolderOutsideHistory_ = QDir::toNativeSeparators(QFileInfo(fileName).absolutePath());
}

void TForm1::MakeHistoryPlace() {
    std::error_code error;  // without the folder the dialog shows no place: nothing worse
    quillet::CreatePrivateFolders(quillet::HistoryRoot(), error);
}
