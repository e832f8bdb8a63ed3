// SPDX-License-Identifier: GPL-3.0-or-later
// Opening a file in the window: a phonebook file is loaded, a contacts file imported, by the
// name's extension; from the open dialog or dropped on the window.
#include <QComboBox>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QMimeData>
#include <QUrl>
#include <stdexcept>

#include "app/form1.hpp"
#include "app/import_words.hpp"
#include "app/office/number_settings.hpp"
#include "app/recent_items.hpp"
#include "core/contacts_import.hpp"
#include "core/phone_history.hpp"
#include "core/phonebook_file.hpp"

void TForm1::OpenFile(const QString& fileName) {
    if (!MayDropEdits()) return;
    const std::string path = FilePath(fileName);
    if (quillet::ContactsFormatForPath(path)) {
        const quillet::LogSink log = FileLogger(fileName);
        try {
            const auto numbers = quillet::WindowNumberRules(*this);
            quillet::ImportContactsFile(cells_, path, log, quillet::WindowImportWords(),
                                        numbers.get());
        } catch (const quillet::NothingImported& e) {
            // Not an error box: the file was read; it just gave nothing to put in the grid.
            log(quillet::WindowNothingImportedLine(e.source(), e.why()));
        }
        return;
    }
    // The chosen name stays in C_File even when the load fails, with the platform's separators.
    C_File->setCurrentText(QDir::toNativeSeparators(fileName));
    quillet::PhonebookFileCounts counts;
    try {
        counts = quillet::LoadPhonebookFile(
            cells_, path, {}, quillet::CharsetOfPhonebookFile(quillet::HistoryRoot(), path));
    } catch (const quillet::NulInPhonebookFile& e) {
        // The error box takes UTF-8.
        throw std::runtime_error(tr("\"%1\" kan niet worden geladen: er staat een NUL-byte in "
                                    "(regel %2), wat geen telefoonboekbestand bevat; er is "
                                    "niets geladen")
                                     .arg(fileName)
                                     .arg(e.line())
                                     .toStdString());
    }
    Log(quillet::LoadedLogLine(counts, ShownName(fileName)));
    if (counts.fromUtf16) {
        Log(ShownName(tr("%1 is UTF-16: de tekst is omgezet naar de tekenset van het toestel")
                          .arg(fileName)));
    } else if (counts.fromUtf8) {
        Log(quillet::WindowFromUtf8Line(ShownName(fileName)));
    }
    if (counts.replacedBytes > 0) {
        Log(ShownName(tr("%1: %2 bytes zijn geen UTF-8 en zijn nu \"?\"")
                          .arg(fileName)
                          .arg(counts.replacedBytes)));
    }
    // A loaded phonebook file is saved; imported contacts are not.
    saved_.Take(cells_);
    quillet::AddRecentItem(*C_File, QDir::toNativeSeparators(fileName));
    NoteFileFolder(fileName);
}

void TForm1::OpenStartFile(const QStringList& arguments) {
    if (arguments.size() != 1 || !QFileInfo(arguments.front()).isFile()) return;
    RunCommand([this, &arguments] { OpenFile(arguments.front()); });
}

quillet::LogSink TForm1::FileLogger(const QString& fileName) {
    return [this, path = FilePath(fileName), shown = ShownName(fileName)](std::string line) {
        if (const auto at = line.find(path); at != std::string::npos)
            line.replace(at, path.size(), shown);
        Log(line);
    };
}

namespace {

// The one local file a drag carries, or nothing.
QString DroppedFile(const QMimeData* data) {
    if (!data || !data->hasUrls() || data->urls().size() != 1) return {};
    const QUrl url = data->urls().first();
    return url.isLocalFile() ? url.toLocalFile() : QString();
}

}  // namespace

void TForm1::dragEnterEvent(QDragEnterEvent* event) {
    if (!DroppedFile(event->mimeData()).isEmpty()) event->acceptProposedAction();
}

void TForm1::dropEvent(QDropEvent* event) {
    const QString fileName = DroppedFile(event->mimeData());
    if (fileName.isEmpty()) return;
    event->acceptProposedAction();
    RunCommand([this, fileName] { OpenFile(fileName); });
}
