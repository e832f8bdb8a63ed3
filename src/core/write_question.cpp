// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/write_question.hpp"

namespace quillet {

namespace {

// A few words for what the telephone does with the entry, lower case to follow "regel N: ".
std::string LossWords(const Finding& finding) {
    switch (finding.kind) {
        case FindingKind::NumberWithoutName:
            return "nummer zonder naam";
        case FindingKind::NameWithSemicolon:
            return "\";\" in de naam";
        case FindingKind::EntryTooLong:
            return "te lang (" + std::to_string(finding.length) +
                   " tekens, het toestel bewaart er " + std::to_string(finding.other) + ")";
        case FindingKind::HiddenEntry:
            return "gegevens die het venster niet toont";
        case FindingKind::Duplicate:
        case FindingKind::UndialableNumber:
            break;
    }
    return {};
}

}  // namespace

std::optional<std::string> WriteLossQuestion(const std::vector<Finding>& findings) {
    int entries = 0;
    int lastEntry = 0;
    std::string named;
    for (const Finding& finding : findings) {
        if (finding.severity != FindingSeverity::Problem) continue;
        const bool newEntry = finding.entry != lastEntry;
        lastEntry = finding.entry;
        if (newEntry) ++entries;
        if (entries > kQuestionEntries) continue;
        if (!named.empty()) named += ", ";
        named += newEntry ? "regel " + std::to_string(finding.entry) + ": " : std::string();
        named += LossWords(finding);
    }
    if (entries == 0) return std::nullopt;
    if (entries > kQuestionEntries) named += ", ...";
    const std::string count =
        entries == 1 ? "1 regel verliest" : std::to_string(entries) + " regels verliezen";
    return count + " gegevens op het toestel (" + named + "). Toch schrijven?";
}

}  // namespace quillet
