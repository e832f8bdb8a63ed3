// SPDX-License-Identifier: GPL-3.0-or-later
// vCard 2.1, 3.0 and 4.0 files (.vcf, .vcard): reading contacts, writing the directory.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "core/contact.hpp"
#include "core/phonebook_grid.hpp"

namespace quillet {

// Every card of the file in order, with its name, its telephone numbers in file order and its
// categories.
// Lines may be folded (a line break followed by a blank) or end in a quoted-printable soft
// break; parameters come as "TEL;CELL" or "TEL;TYPE=cell,voice"; "CHARSET=" wins over the
// file's own encoding. Group prefixes ("item1.TEL"), tel: URIs and any letter case are read.
// The file is read in one pass, in time and memory linear in its size; sink takes each card as
// it ends.
void ReadVCards(std::string_view fileBytes, const ContactSink& sink);
std::vector<Contact> ReadVCards(std::string_view fileBytes);

// One vCard 3.0 per grid entry that has a number (FN, N and TEL;TYPE=VOICE), in UTF-8 with
// CR LF line ends, lines folded at 75 octets.
std::string VCardText(const PhonebookGrid& grid);

}  // namespace quillet
