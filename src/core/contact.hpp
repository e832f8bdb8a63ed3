// SPDX-License-Identifier: GPL-3.0-or-later
// A contact as an address book file holds it, before it becomes directory entries.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quillet {

// The kinds of number that become entries; fax and pager numbers are not read at all.
enum class NumberKind { Mobile, Work, Home, Other };

struct ContactNumber {
    std::string text;  // UTF-8, as the file writes it
    NumberKind kind = NumberKind::Other;
};

struct Contact {
    std::string name;  // UTF-8: the formatted name, else the name's parts, else the organisation
    std::vector<ContactNumber> numbers;
    // A row of this program's own export: name and number are taken unchanged, also when the
    // number is empty.
    bool asIs = false;
    // The contact's categories (vCard CATEGORIES), UTF-8, each trimmed.
    std::vector<std::string> categories{};
    // More numbers of this contact follow in the next Contact given to the sink: a reader
    // hands a contact with very many numbers over in parts, so none holds them all at once.
    // The parts after the first carry only numbers.
    bool continuesInNext = false;
};

// Takes the contacts of a file one at a time, as the reader finishes each.
using ContactSink = std::function<void(Contact&&)>;

// The shown name: the formatted name; else given, middle and family name joined by blanks;
// else the organisation. Each part is trimmed; empty parts are left out.
std::string ContactName(const std::string& formatted, const std::vector<std::string>& parts,
                        const std::string& organisation);

// The kind a number's type words give ("CELL", "work", "Mobile Phone", "Telefoon thuis"), in
// any letter case; nothing for fax and pager numbers, which are left out.
std::optional<NumberKind> KindFromWords(const std::vector<std::string>& words);

// The words of a label: its runs of letters.
std::vector<std::string> LabelWords(std::string_view label);

}  // namespace quillet
