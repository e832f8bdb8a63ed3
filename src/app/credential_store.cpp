// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/credential_store.hpp"

#include <qt6keychain/keychain.h>

#include <QEventLoop>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTimer>
#include <memory>

#include "core/request_options.hpp"

namespace quillet {

namespace {

// The key of the read job that finds out whether a keyring answers; it is never written.
const QString kProbeKey = QStringLiteral("availability-probe");

// Starts the job and waits until it finishes or the time-out passes. A job that is still
// running at the time-out is left to delete itself when it finishes; nullptr then.
template <typename JobType>
std::unique_ptr<JobType> RunJob(std::unique_ptr<JobType> job, std::chrono::milliseconds timeout) {
    job->setAutoDelete(false);
    job->setInsecureFallback(false);
    QEventLoop loop;
    bool finished = false;
    QObject::connect(job.get(), &QKeychain::Job::finished, &loop, [&] {
        finished = true;
        loop.quit();
    });
    QTimer::singleShot(timeout, &loop, &QEventLoop::quit);
    job->start();
    if (!finished) loop.exec(QEventLoop::ExcludeUserInputEvents);
    if (finished) return job;
    JobType* abandoned = job.release();
    QObject::connect(abandoned, &QKeychain::Job::finished, abandoned, &QObject::deleteLater);
    return nullptr;
}

bool KeyringMissing(QKeychain::Error error) {
    return error != QKeychain::NoError && error != QKeychain::EntryNotFound;
}

}  // namespace

CredentialStore::CredentialStore(QString service, std::chrono::milliseconds timeout)
    : service_(std::move(service)), timeout_(timeout) {}

QString CredentialStore::KeyFor(const std::string& address) {
    RequestOptions ignored;
    const UrlParts parts = SplitUrl(address, ignored);
    return QString::fromStdString(parts.host).toLower() + QLatin1Char(':') +
           QString::number(parts.port);
}

bool CredentialStore::Available() {
    if (!available_) {
        QString ignored;
        available_ = Read(kProbeKey, ignored) != Outcome::Unavailable;
    }
    return *available_;
}

std::optional<Credentials> CredentialStore::Lookup(const std::string& address) {
    if (!Available()) return std::nullopt;
    QString secret;
    if (Read(KeyFor(address), secret) != Outcome::Done) return std::nullopt;
    const QJsonObject entry = QJsonDocument::fromJson(secret.toUtf8()).object();
    if (!entry.value(QLatin1String("user")).isString() ||
        !entry.value(QLatin1String("password")).isString()) {
        return std::nullopt;
    }
    return Credentials{entry.value(QLatin1String("user")).toString().toStdString(),
                       entry.value(QLatin1String("password")).toString().toStdString()};
}

bool CredentialStore::Store(const std::string& address, const Credentials& credentials) {
    if (!Available()) return false;
    const QJsonObject entry{
        {QLatin1String("user"), QString::fromStdString(credentials.user)},
        {QLatin1String("password"), QString::fromStdString(credentials.password)},
    };
    const QString secret = QString::fromUtf8(QJsonDocument(entry).toJson(QJsonDocument::Compact));
    return Write(KeyFor(address), secret) == Outcome::Done;
}

CredentialStore::Outcome CredentialStore::Read(const QString& key, QString& secret) {
    auto job = std::make_unique<QKeychain::ReadPasswordJob>(service_);
    job->setKey(key);
    job = RunJob(std::move(job), timeout_);
    if (!job || KeyringMissing(job->error())) {
        available_ = false;
        return Outcome::Unavailable;
    }
    if (job->error() == QKeychain::EntryNotFound) return Outcome::NotFound;
    secret = job->textData();
    return Outcome::Done;
}

CredentialStore::Outcome CredentialStore::Write(const QString& key, const QString& secret) {
    auto job = std::make_unique<QKeychain::WritePasswordJob>(service_);
    job->setKey(key);
    job->setTextData(secret);
    job = RunJob(std::move(job), timeout_);
    if (!job || job->error() != QKeychain::NoError) {
        return Outcome::Unavailable;
    }
    return Outcome::Done;
}

}  // namespace quillet
