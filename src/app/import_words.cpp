// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/import_words.hpp"

#include <QCoreApplication>
#include <QString>

#include "core/cp1252.hpp"

namespace quillet {
namespace {

// Makes the log lines of imports, exports and UTF-8 loads, and picks the language of the words
// added to entry names, from the window's translations. Each line is first built as a translated
// QString in which the character kSource holds the place of the file or address book. WithSource
// then converts the whole line to Windows-1252 and puts the source's own bytes in that place. The
// source thus never passes through QString or the conversion, and a percent sign in it is not
// taken for a placeholder.
QString Words(const char* source) {
    return QCoreApplication::translate("quillet::ImportWords", source);
}

// The source's bytes go into the line as they are (a file's name as the file system gives it,
// which the file logger then shows): the words around them are made with a stand-in.
constexpr char kSource = '\x1f';

// The conversion comes before the replacement, because source is raw bytes that a conversion could
// change. Only the first marker is replaced, and a text without a marker comes back without the
// source.
std::string WithSource(const QString& text, const std::string& source) {
    std::string line = Utf8ToCp1252(text.toStdString());
    if (const auto at = line.find(kSource); at != std::string::npos) line.replace(at, 1, source);
    return line;
}

}  // namespace

EntryLanguage WindowEntryLanguage() {
    //: The code of the window's language, which sets the words imports add to entry names.
    const QString code = Words(QT_TRANSLATE_NOOP("quillet::ImportWords", "nl"));
    // Without a loaded translation, translate() returns its source text, here "nl", so every code
    // but "en" ends in Dutch.
    return code == QLatin1String("en") ? EntryLanguage::English : EntryLanguage::Dutch;
}

ImportWords WindowImportWords() { return {WindowEntryLanguage(), WindowImportLine}; }

std::string WindowImportLine(const ImportReport& report, const std::string& source) {
    // The singular is for exactly one; a count of 0 gives "0 nummers".
    const QString numbers =
        report.entries == 1
            ? Words(QT_TRANSLATE_NOOP("quillet::ImportWords", "1 nummer"))
            : Words(QT_TRANSLATE_NOOP("quillet::ImportWords", "%1 nummers")).arg(report.entries);
    const QString contacts =
        report.contacts == 1
            ? Words(QT_TRANSLATE_NOOP("quillet::ImportWords", "1 contact"))
            : Words(QT_TRANSLATE_NOOP("quillet::ImportWords", "%1 contacten")).arg(report.contacts);
    // All six values go in with one arg call, which fills the places in a single pass, so a
    // translation may put them in another order.
    QString line = Words(QT_TRANSLATE_NOOP("quillet::ImportWords",
                                           "%1 uit %2 ingelezen uit %3; %4 zonder nummer "
                                           "overgeslagen, %5 dubbel, %6 weggelaten (vol)"))
                       .arg(numbers, contacts, QString(QLatin1Char(kSource)),
                            QString::number(report.withoutNumber),
                            QString::number(report.duplicates), QString::number(report.leftOut));
    if (report.profiled) {
        // With a number profile: how many numbers had an extension, and how many the numbering
        // plans could not read (kept as cleaned).
        const QString unrecognised =
            report.unrecognised == 1
                ? Words(QT_TRANSLATE_NOOP("quillet::ImportWords", "1 nummer niet herkend"))
                : Words(QT_TRANSLATE_NOOP("quillet::ImportWords", "%1 nummers niet herkend"))
                      .arg(report.unrecognised);
        // This part brings its own separator, so the line above is complete when there is no
        // profile.
        line += Words(QT_TRANSLATE_NOOP("quillet::ImportWords", "; %1 met toestelnummer, %2"))
                    .arg(QString::number(report.extensions), unrecognised);
    }
    return WithSource(line, source);
}

std::string WindowNothingImportedLine(const std::string& source, NothingImported::Why why) {
    // QT_TRANSLATE_NOOP only marks the literal for the translation tools and yields it unchanged;
    // the lookup happens in Words below.
    const char* text =
        why == NothingImported::Why::NoNumberColumn
            ? QT_TRANSLATE_NOOP("quillet::ImportWords",
                                "Niets ingelezen uit %1: de eerste regel noemt geen kolom met "
                                "telefoonnummers; het telefoonboek blijft zoals het was")
            : QT_TRANSLATE_NOOP("quillet::ImportWords",
                                "Niets ingelezen uit %1: geen contact met een telefoonnummer; "
                                "het telefoonboek blijft zoals het was");
    return WithSource(Words(text).arg(QString(QLatin1Char(kSource))), source);
}

// The source is %1 in the singular text but %2 in the plural one, where %1 is the count, so the
// two need different arg calls.
std::string WindowExportLine(int contacts, const std::string& shownName) {
    const QString source = QString(QLatin1Char(kSource));
    return WithSource(
        contacts == 1
            ? Words(QT_TRANSLATE_NOOP("quillet::ImportWords", "1 contact geschreven naar %1"))
                  .arg(source)
            : Words(QT_TRANSLATE_NOOP("quillet::ImportWords", "%1 contacten geschreven naar %2"))
                  .arg(QString::number(contacts), source),
        shownName);
}

std::string WindowFromUtf8Line(const std::string& shownName) {
    return WithSource(
        Words(
            QT_TRANSLATE_NOOP("quillet::ImportWords",
                              "%1 is UTF-8: de tekst is omgezet naar de tekenset van het toestel"))
            .arg(QString(QLatin1Char(kSource))),
        shownName);
}

}  // namespace quillet
