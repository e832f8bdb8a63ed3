// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/credential_store.hpp"

#include <QJsonDocument>
#include <QJsonObject>

#include "core/request_options.hpp"

namespace quillet {

namespace {

// The key of the read that finds out whether a keyring answers; it is never written.
const QString kProbeKey = QStringLiteral("availability-probe");

}  // namespace

// Only keeps the two settings; no keyring call is made here. The first probe waits until something
// asks Available().
CredentialStore::CredentialStore(QString service, std::chrono::milliseconds timeout)
    : service_(std::move(service)), timeout_(timeout) {}

// SplitUrl wants request options to fill in, but the key needs just the host and port, so whatever
// lands there is dropped. Lower-casing lets "PBX" and "pbx" on port 80 share the entry "pbx:80".
QString CredentialStore::KeyFor(const std::string& address) {
    RequestOptions ignored;
    const UrlParts parts = SplitUrl(address, ignored);
    return QString::fromStdString(parts.host).toLower() + QLatin1Char(':') +
           QString::number(parts.port);
}

bool CredentialStore::Available() {
    if (!available_) {
        QString ignored;
        // The probe entry is not expected to exist: NotFound still proves that a keyring answered,
        // so only Unavailable counts as no.
        available_ = Read(kProbeKey, ignored) != Outcome::Unavailable;
    }
    return *available_;
}

std::optional<Credentials> CredentialStore::Lookup(const std::string& address) {
    return LookupKey(KeyFor(address));
}

bool CredentialStore::Store(const std::string& address, const Credentials& credentials) {
    return StoreKey(KeyFor(address), credentials);
}

bool CredentialStore::RemoveKey(const QString& key) {
    // Done and NotFound both give true, since either way no entry is left under the key.
    return Available() && Remove(key) != Outcome::Unavailable;
}

std::optional<Credentials> CredentialStore::LookupKey(const QString& key) {
    // The first call may cost two reads, the probe and then the entry itself; later calls skip the
    // probe.
    if (!Available()) return std::nullopt;
    QString secret;
    if (Read(key, secret) != Outcome::Done) return std::nullopt;
    // Text that is not JSON gives a null document and so an empty object, whose missing values
    // fail the string checks below. A damaged entry therefore reads as none stored instead of as
    // empty credentials.
    const QJsonObject entry = QJsonDocument::fromJson(secret.toUtf8()).object();
    if (!entry.value(QLatin1String("user")).isString() ||
        !entry.value(QLatin1String("password")).isString()) {
        return std::nullopt;
    }
    return Credentials{entry.value(QLatin1String("user")).toString().toStdString(),
                       entry.value(QLatin1String("password")).toString().toStdString()};
}

bool CredentialStore::StoreKey(const QString& key, const Credentials& credentials) {
    if (!Available()) return false;
    const QJsonObject entry{
        {QLatin1String("user"), QString::fromStdString(credentials.user)},
        {QLatin1String("password"), QString::fromStdString(credentials.password)},
    };
    // User and password travel as one secret, so a single keyring entry holds both and they are
    // replaced together.
    const QString secret = QString::fromUtf8(QJsonDocument(entry).toJson(QJsonDocument::Compact));
    return Write(key, secret) == Outcome::Done;
}

}  // namespace quillet
