// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/remembered_users.hpp"

#include "app/credential_store.hpp"
#include "core/cp1252.hpp"
#include "settings/ansi_text.hpp"
#include "settings/reg_ini_file.hpp"

namespace quillet {

namespace {

// Keeps one user name per telephone, in a map for this run when storeFolder_ is unset and in the
// settings store otherwise. Both methods derive the key with CredentialStore::KeyFor, so addresses
// that give the same key share one name.
constexpr char kKey[] = "SOFTWARE\\Quillet";
constexpr char kSection[] = "Users";

}  // namespace

std::string RememberedUsers::Lookup(const std::string& address) const {
    const QString telephone = CredentialStore::KeyFor(address);
    if (!storeFolder_) {
        const auto found = thisRun_.find(telephone);
        return found == thisRun_.end() ? std::string() : found->second;
    }
    TRegIniFile store(TRegRoot::HKEY_LOCAL_MACHINE, *storeFolder_);
    if (!store.OpenKey(kKey, false)) return {};
    return Cp1252ToUtf8(store.ReadString(kSection, ToAnsi(telephone), ""));
}

void RememberedUsers::Remember(const std::string& address, const std::string& user) {
    const QString telephone = CredentialStore::KeyFor(address);
    if (!storeFolder_) {
        thisRun_[telephone] = user;
        return;
    }
    // The store holds Windows-1252 text: a name it cannot hold is not remembered rather than
    // remembered wrong.
    const std::string stored = Utf8ToCp1252(user);
    // A character outside the code page makes the round trip differ; returning here leaves a name
    // stored earlier in place.
    if (Cp1252ToUtf8(stored) != user) return;
    TRegIniFile store(TRegRoot::HKEY_LOCAL_MACHINE, *storeFolder_);
    store.OpenKey(kKey, true);
    store.WriteString(kSection, ToAnsi(telephone), stored);
}

}  // namespace quillet
