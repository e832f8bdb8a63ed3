// SPDX-License-Identifier: GPL-3.0-or-later
// import URL: the directory from an address-book server, with the run's address-book options.
#include "addressbook/addressbook_import.hpp"
#include "addressbook/source_address.hpp"
#include "addressbook/source_cache.hpp"
#include "cli/session.hpp"

namespace quillet::cli {

bool ImportFromAddressBook(Session& s, const Step& step) {
    const Invocation& run = s.settings;
    const std::optional<SourceAddress> source = ReadSourceAddress(step.argument);
    AddressBookOptions options;
    options.category = run.category;
    options.allowShrink = run.allowShrink;
    options.cacheFolder = DefaultCacheFolder();
    options.numbers = s.Numbers();
    options.login.caFile = run.caFile;
    options.login.startTls = run.startTls;
    options.login.timeoutMs = s.ctx.timeoutMs;
    // The address's own user, never the telephones' --user; netrc by the server's host.
    if (source && source->user.present) {
        std::string password = source->user.password;
        if (const auto given = run.addressBookPasswords.find(step.argument);
            given != run.addressBookPasswords.end()) {
            password = given->second;
        }
        options.login.credentials = quillet::Credentials{source->user.user, password};
    } else if (!run.credentials.netrcFile.empty()) {
        options.login.netrcFile = run.credentials.netrcFile;
    } else if (run.credentials.netrc) {
        options.login.netrcFile = std::string();
    }
    options.words.entries = run.language;
    try {
        ImportAddressBook(s.grid, step.argument, options, s.ctx.log);
    } catch (const AddressBookError& e) {
        // Plain words, as they stand.
        s.Error(e.what());
        return false;
    }
    return true;
}

}  // namespace quillet::cli
