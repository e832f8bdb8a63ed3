// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/window_texts.hpp"

#include <QCoreApplication>
#include <QStringList>

#include "core/cp1252.hpp"
#include "core/write_question.hpp"

namespace quillet {

namespace {

// Makes the window's sentences about check findings, write questions and the grid's contents,
// translated at each call. A finding has two wordings: FindingText gives a full sentence,
// LossWords a fragment that WriteLossText strings into one question. Text from the phonebook is in
// code page 1252 and passes Cp1252ToUtf8 before it becomes a QString. The macros repeat this
// context as a literal, because the translation tools read the source text; the two must stay
// equal or the lookup fails.
constexpr char kContext[] = "quillet::WindowTexts";

QString Words(const char* source) { return QCoreApplication::translate(kContext, source); }

// A few words for what the telephone does with the entry, lower case to follow "regel N: ".
QString LossWords(const Finding& finding) {
    switch (finding.kind) {
        case FindingKind::NumberWithoutName:
            return Words(QT_TRANSLATE_NOOP("quillet::WindowTexts", "nummer zonder naam"));
        case FindingKind::NameWithSemicolon:
            return Words(QT_TRANSLATE_NOOP("quillet::WindowTexts", "\";\" in de naam"));
        case FindingKind::EntryTooLong:
            // Chained arg calls fill the lowest marker left, so the length must come first: 70 and
            // 64 give "te lang (70 tekens, het toestel bewaart er 64)".
            return Words(QT_TRANSLATE_NOOP("quillet::WindowTexts",
                                           "te lang (%1 tekens, het toestel bewaart er %2)"))
                .arg(finding.length)
                .arg(finding.other);
        case FindingKind::HiddenEntry:
            return Words(
                QT_TRANSLATE_NOOP("quillet::WindowTexts", "gegevens die het venster niet toont"));
        // Named one by one instead of under a default, so a compiler that checks enum switches can
        // point out a kind added later. An empty text here would leave "regel 3: " with nothing
        // behind it in the question.
        case FindingKind::Duplicate:
        case FindingKind::UndialableNumber:
        case FindingKind::NumberNotInForm:
        case FindingKind::InvalidNumber:
            break;
    }
    return {};
}

}  // namespace

QString FindingText(const Finding& finding) {
    switch (finding.kind) {
        case FindingKind::NumberWithoutName:
            return Words(QT_TRANSLATE_NOOP("quillet::WindowTexts",
                                           "Nummer zonder naam: het toestel laat deze regel leeg"));
        case FindingKind::NameWithSemicolon:
            return Words(QT_TRANSLATE_NOOP("quillet::WindowTexts",
                                           "Naam bevat \";\": het toestel knipt de naam daar af"));
        case FindingKind::EntryTooLong:
            return Words(QT_TRANSLATE_NOOP("quillet::WindowTexts",
                                           "Regel is %1 tekens, het toestel bewaart er %2"))
                .arg(finding.length)
                .arg(finding.other);
        case FindingKind::HiddenEntry:
            return Words(QT_TRANSLATE_NOOP("quillet::WindowTexts",
                                           "Regel 100 bevat gegevens die het venster niet toont"));
        // What other holds depends on the kind: here the number of the matching entry, for
        // EntryTooLong the length the telephone keeps.
        case FindingKind::Duplicate:
            return Words(QT_TRANSLATE_NOOP("quillet::WindowTexts",
                                           "Zelfde naam en nummer als regel %1"))
                .arg(finding.other);
        case FindingKind::UndialableNumber:
            return Words(QT_TRANSLATE_NOOP("quillet::WindowTexts",
                                           "Nummer bevat tekens die een toestel niet kan kiezen"));
        case FindingKind::NumberNotInForm:
            return Words(QT_TRANSLATE_NOOP(
                             "quillet::WindowTexts",
                             "Gesprekken van dit nummer komen binnen als %1: de naam verschijnt "
                             "dan niet"))
                .arg(QString::fromStdString(Cp1252ToUtf8(finding.number)));
        case FindingKind::InvalidNumber:
            return Words(
                QT_TRANSLATE_NOOP("quillet::WindowTexts", "Nummer is niet geldig in zijn land"));
    }
    return {};
}

// Joins the findings into one question. A name with ";" that is also too long in entry 3 and a
// nameless number in entry 7 give "regel 3: ";" in de naam, te lang (...), regel 7: nummer zonder
// naam", asked as "2 regels verliezen ...".
std::optional<QString> WriteLossText(const std::vector<Finding>& findings) {
    const std::optional<WriteLoss> loss = WriteLossOf(findings);
    if (!loss) return std::nullopt;
    QStringList named;
    // No entry may be numbered 0, or a first finding would lose its "regel N". An entry's findings
    // must also stand next to each other in named, since only the previous one is compared.
    int lastEntry = 0;
    for (const Finding& finding : loss->named) {
        // An entry's first problem carries its entry number; its further ones follow bare.
        named << (finding.entry == lastEntry
                      ? LossWords(finding)
                      : Words(QT_TRANSLATE_NOOP("quillet::WindowTexts", "regel %1: %2"))
                            .arg(finding.entry)
                            .arg(LossWords(finding)));
        lastEntry = finding.entry;
    }
    // Shows that the list is cut short; it is joined as a last item of its own.
    if (loss->more()) named << QStringLiteral("...");
    const QString list = named.join(QStringLiteral(", "));
    // The singular has only the list as %1; the plural has the count as %1 and the list as %2.
    if (loss->entries == 1) {
        return Words(QT_TRANSLATE_NOOP(
                         "quillet::WindowTexts",
                         "1 regel verliest gegevens op het toestel (%1). Toch schrijven?"))
            .arg(list);
    }
    return Words(QT_TRANSLATE_NOOP(
                     "quillet::WindowTexts",
                     "%1 regels verliezen gegevens op het toestel (%2). Toch schrijven?"))
        .arg(loss->entries)
        .arg(list);
}

QString EmptyWriteText(int heldEntries) {
    return Words(QT_TRANSLATE_NOOP("quillet::WindowTexts",
                                   "Het telefoonboek is leeg. Alle %1 vermeldingen op het toestel "
                                   "worden gewist. Toch schrijven?"))
        .arg(heldEntries);
}

QString UnsavedText() {
    return Words(QT_TRANSLATE_NOOP("quillet::WindowTexts", "De wijzigingen zijn niet opgeslagen."));
}

QString EntryText(const std::string& written) {
    if (written.empty()) return Words(QT_TRANSLATE_NOOP("quillet::WindowTexts", "niets"));
    // The form's "n=NAME;p=NUMBER" (a name holds no ";"), as a person reads it.
    const std::string_view text(written);
    const auto number = text.find(";p=");
    // For "n=Jan;p=123" the separator is at 5: the name is 3 characters from 2, the number starts
    // at 8, and the result is "Jan  123". The "n=" test also keeps number at 2 or more, so number
    // - 2 cannot wrap; "n=;p=5" gives an empty name.
    if (text.starts_with("n=") && number != std::string_view::npos) {
        return QString::fromStdString(Cp1252ToUtf8(text.substr(2, number - 2))) +
               QStringLiteral("  ") + QString::fromStdString(Cp1252ToUtf8(text.substr(number + 3)));
    }
    // Any other shape is shown whole and in quotes, so nothing of it is hidden.
    return QLatin1Char('"') + QString::fromStdString(Cp1252ToUtf8(written)) + QLatin1Char('"');
}

// Translates a header only when it equals one of the Dutch defaults exactly; any other, even
// "naam" in lower case, is shown as stored.
QString HeaderText(const std::string& stored) {
    // The macro leaves the Dutch literal as it is, which the comparison needs: the stored header
    // is matched before any translation.
    static constexpr const char* kStoredHeaders[] = {
        QT_TRANSLATE_NOOP("quillet::WindowTexts", "Naam"),
        QT_TRANSLATE_NOOP("quillet::WindowTexts", "Nummer"),
    };
    for (const char* header : kStoredHeaders) {
        if (stored == header) return Words(header);
    }
    return QString::fromStdString(Cp1252ToUtf8(stored));
}

}  // namespace quillet
