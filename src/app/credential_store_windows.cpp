// SPDX-License-Identifier: GPL-3.0-or-later
// The keyring on Windows: the Credential Manager's generic credentials, one per telephone,
// named "<service>/<host>:<port>" (an address book's "<service>/<scheme>://<host>:<port><path>"),
// stored for the user on this computer.
// windows.h first: wincred.h builds on it.
// clang-format off
#include <windows.h>
#include <wincred.h>
// clang-format on

#include <QByteArray>
#include <memory>

#include "app/credential_store.hpp"

namespace quillet {

namespace {

std::wstring TargetName(const QString& service, const QString& key) {
    return (service + QLatin1Char('/') + key).toStdWString();
}

// CredReadW allocates the credential, and its memory must go back through CredFree, not delete.
struct CredFreer {
    void operator()(CREDENTIALW* credential) const { CredFree(credential); }
};

}  // namespace

CredentialStore::Outcome CredentialStore::Read(const QString& key, QString& secret) {
    CREDENTIALW* found = nullptr;
    if (!CredReadW(TargetName(service_, key).c_str(), CRED_TYPE_GENERIC, 0, &found)) {
        // A missing entry leaves availability alone; any other failure marks the keyring as
        // unavailable for later calls.
        if (GetLastError() == ERROR_NOT_FOUND) return Outcome::NotFound;
        available_ = false;
        return Outcome::Unavailable;
    }
    const std::unique_ptr<CREDENTIALW, CredFreer> credential(found);
    // The blob carries no terminating zero, so its size in bytes sets the length of the text.
    secret = QString::fromUtf8(reinterpret_cast<const char*>(credential->CredentialBlob),
                               static_cast<qsizetype>(credential->CredentialBlobSize));
    return Outcome::Done;
}

CredentialStore::Outcome CredentialStore::Write(const QString& key, const QString& secret) {
    // The structure below only points into target and blob, so both must live until CredWriteW
    // returns. They are non-const because its fields are pointers to writable data.
    std::wstring target = TargetName(service_, key);
    QByteArray blob = secret.toUtf8();
    CREDENTIALW credential{};
    credential.Type = CRED_TYPE_GENERIC;
    credential.TargetName = target.data();
    credential.CredentialBlobSize = static_cast<DWORD>(blob.size());
    credential.CredentialBlob = reinterpret_cast<BYTE*>(blob.data());
    // The entry outlasts the logon session but stays on this computer.
    credential.Persist = CRED_PERSIST_LOCAL_MACHINE;
    // An existing credential with the same name and type is replaced.
    const bool written = CredWriteW(&credential, 0);
    // Overwrites the UTF-8 copy of the password before its memory is released; this has to come
    // after the write, which reads from it.
    blob.fill('\0');
    return written ? Outcome::Done : Outcome::Unavailable;
}

CredentialStore::Outcome CredentialStore::Remove(const QString& key) {
    if (CredDeleteW(TargetName(service_, key).c_str(), CRED_TYPE_GENERIC, 0)) return Outcome::Done;
    return GetLastError() == ERROR_NOT_FOUND ? Outcome::NotFound : Outcome::Unavailable;
}

}  // namespace quillet
