// SPDX-License-Identifier: GPL-3.0-or-later
// Telephone credentials in the desktop's keyring: Secret Service through QtKeychain
// (credential_store_posix.cpp), the Windows Credential Manager (credential_store_windows.cpp).
// Nothing is ever kept in the clear: no fallback to a settings file.
#pragma once

#include <QString>
#include <chrono>
#include <optional>
#include <string>

#include "core/credentials.hpp"

namespace quillet {

// QtKeychain's jobs run asynchronously; each call here waits for its job in a local event loop,
// at most the time-out, so the caller gets an answer and a keyring that does not respond
// cannot hang the window.
class CredentialStore {
public:
    explicit CredentialStore(QString service = QStringLiteral("Quillet"),
                             std::chrono::milliseconds timeout = std::chrono::seconds(10));

    // Whether a keyring answers at all: decided once, by a real read job, and remembered. A
    // keyring that fails later makes it false too.
    bool Available();

    // The credentials stored for the telephone at this address (its host and port), or nullopt
    // when none are stored or the keyring is not available.
    std::optional<Credentials> Lookup(const std::string& address);

    // Stores or replaces the credentials for the telephone at this address. False when the
    // keyring is not available or refuses.
    bool Store(const std::string& address, const Credentials& credentials);

    // The entry's key: the telephone's host, lower-cased, ":" and its port ("10.0.0.5:80").
    static QString KeyFor(const std::string& address);

    // The same for an entry named by its key (an address book's, SourceAddress::key).
    std::optional<Credentials> LookupKey(const QString& key);
    bool StoreKey(const QString& key, const Credentials& credentials);
    // Removes the entry; true when it is gone or was never there.
    bool RemoveKey(const QString& key);

private:
    enum class Outcome { Done, NotFound, Unavailable };
    Outcome Read(const QString& key, QString& secret);
    Outcome Write(const QString& key, const QString& secret);
    Outcome Remove(const QString& key);

    QString service_;
    std::chrono::milliseconds timeout_;
    std::optional<bool> available_;
};

}  // namespace quillet
