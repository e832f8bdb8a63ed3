// SPDX-License-Identifier: GPL-3.0-or-later
// A build without the servers' client libraries (libxml2, OpenLDAP): an address-book address is
// still recognised, and its import fails in plain words.
#include "addressbook/addressbook_import.hpp"
#include "addressbook/source_address.hpp"
#include "addressbook/source_cache.hpp"

namespace quillet {

std::string DefaultCacheFolder() { return {}; }

ImportReport ImportAddressBook(PhonebookGrid&, const std::string&, const AddressBookOptions&,
                               const LogSink&) {
    throw AddressBookError("this build of Quillet reads no address-book servers");
}

}  // namespace quillet
