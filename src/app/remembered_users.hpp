// SPDX-License-Identifier: GPL-3.0-or-later
// The user name last accepted by each telephone, so the sign-in dialog can fill it in. Kept in
// the window's settings store (never a password: that goes only into the keyring), in the key
// "SOFTWARE\Quillet", section "Users", one value per telephone named as the keyring names it
// ("10.0.0.5:80").
#pragma once

#include <QString>
#include <map>
#include <optional>
#include <string>

namespace quillet {

class RememberedUsers {
public:
    // Kept for this run only.
    RememberedUsers() = default;
    // Kept in the settings store in storeFolder (empty: the platform's default store).
    explicit RememberedUsers(QString storeFolder) : storeFolder_(std::move(storeFolder)) {}

    // The user name remembered for the telephone at address; empty when none.
    std::string Lookup(const std::string& address) const;
    void Remember(const std::string& address, const std::string& user);

private:
    std::optional<QString> storeFolder_;
    std::map<QString, std::string> thisRun_;
};

}  // namespace quillet
