// SPDX-License-Identifier: GPL-3.0-or-later
// What a write from the window keeps first: the telephone's directory as it was, in the
// history folder that quillet-cli's history, restore and diff read too.
#include <QByteArray>
#include <QFile>

#include "app/form1.hpp"
#include "core/phone_history.hpp"
#include "core/regular_file.hpp"

quillet::WriteSafety TForm1::KeepPrevious(const std::string& address) {
    quillet::WriteSafety safety;
    safety.beforePost = [this, address](const quillet::PhonebookGrid& held) {
        const quillet::PhoneHistory history(
            quillet::HistoryRoot(),
            quillet::HistoryKeepCount(quillet::ProcessEnvironment(quillet::kHistoryKeepVariable)));
        try {
            const std::string file = history.Keep(address, held);
            Log("Vorige inhoud van het toestel bewaard in " +
                ShownName(QFile::decodeName(QByteArray::fromStdString(file))));
            return true;
        } catch (const quillet::FileError& e) {
            Log(std::string("FOUT: de vorige inhoud van het toestel kan niet worden bewaard, dus "
                            "is er niets verzonden: ") +
                e.what());
            return false;
        }
    };
    return safety;
}
