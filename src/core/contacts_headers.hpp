// SPDX-License-Identifier: GPL-3.0-or-later
// The words address books put above their columns and beside their numbers, in the languages
// of the programs that write them: Outlook writes its CSV header in the language of its user.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "core/contact.hpp"

namespace quillet {

enum class NamePart { Display, Given, Middle, Family, Organisation };

// The part of a name a CSV header names ("Display Name", "Voornaam", "Nachname", "Société"),
// compared whole in ASCII letter case; nothing for any other header.
std::optional<NamePart> NamePartOfHeader(std::string_view header);

// What a CSV header says of its column.
enum class HeaderMeaning {
    Other,        // no number column
    Number,       // a telephone number column: its kind is KindFromWords of its words
    NotDialable,  // fax, pager, telex, text telephone: known, and left out
};
HeaderMeaning NumberHeaderMeaning(std::string_view header);

// The languages the tables above know, as a text: "English, Dutch, German, French, Spanish,
// Italian".
std::string HeaderLanguages();

}  // namespace quillet
