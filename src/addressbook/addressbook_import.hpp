// SPDX-License-Identifier: GPL-3.0-or-later
// An import straight from an address-book server into the directory: the cards or entries go
// through the same rules as a contacts file, placed in name order.
#pragma once

#include <string>
#include <vector>

#include "addressbook/dav_http.hpp"
#include "addressbook/read_deadline.hpp"
#include "addressbook/source_address.hpp"
#include "core/contacts_import.hpp"
#include "core/phonebook_grid.hpp"
#include "core/text.hpp"

namespace quillet {

struct AddressBookOptions {
    ServerLogin login;
    std::string category;      // keep only contacts in this category (letter case ignored)
    bool allowShrink = false;  // take a result below half the last run's entries
    std::string cacheFolder;   // where the source's cache lives; "" for none
    std::chrono::seconds timeLimit = kMaxReadTime;  // the whole read from the server
    const NumberRules* numbers = nullptr;           // a number profile's rules, or none
    ImportWords words{};  // the entries' words and the summary line, as the face says them
};

// An address book that gave fewer than half the entries of its last import: not used.
class AddressBookShrank : public AddressBookError {
public:
    AddressBookShrank(int given, int last);
    int Given() const { return given_; }
    int Last() const { return last_; }

private:
    int given_;
    int last_;
};

// The file in folder that keeps what the last import from address left for the next.
std::string CacheFileOfSource(const std::string& folder, const std::string& address);

// Orders the contacts by their entries' names with ASCII letter case ignored, then numbers,
// then exact names; the entries of one contact (DirectoryEntry::contact) stay together in
// their own order.
void SortEntriesByName(std::vector<DirectoryEntry>& entries);

// Whether the contact's categories hold category (ASCII letter case ignored); true for "".
bool InCategory(const Contact& contact, const std::string& category);

// Reads the source at address (http(s):// CardDAV, ldap(s):// LDAP), fills the grid and logs
// the summary of options.words with the address as shown. Fails, the grid unchanged, with
// NothingImported when the source gives no entry, and with AddressBookError when it cannot be read
// or gives fewer than half the entries of its last run without allowShrink. The cache is written
// only after a successful import.
ImportReport ImportAddressBook(PhonebookGrid& grid, const std::string& address,
                               const AddressBookOptions& options, const LogSink& log);

}  // namespace quillet
