// SPDX-License-Identifier: GPL-3.0-or-later
// The passwords of address-book servers, kept apart from the telephones': an import address
// "user@host" takes its password from QUILLET_ADDRESSBOOK_PASSWORD or from the terminal.
#pragma once

#include <iosfwd>
#include <string>

#include "cli/cli.hpp"

namespace quillet::cli {

inline constexpr char kAddressBookPasswordVariable[] = "QUILLET_ADDRESSBOOK_PASSWORD";

// Whether a step reads an address-book server.
bool ReadsAddressBook(const Step& step);

// Fills invocation.addressBookPasswords for every address-book import whose address names a
// user without a password. An error message when one cannot be had, else an empty text.
std::string ResolveAddressBookPasswords(Invocation& invocation, const PasswordSources& sources);

// One warning when an address-book address carries its password.
void WarnOfPasswordInSourceAddress(const Invocation& invocation, std::ostream& err);

}  // namespace quillet::cli
