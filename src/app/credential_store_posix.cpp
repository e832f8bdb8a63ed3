// SPDX-License-Identifier: GPL-3.0-or-later
// The keyring through QtKeychain (Secret Service on Linux).
#include <qt6keychain/keychain.h>

#include <QEventLoop>
#include <QTimer>
#include <memory>

#include "app/credential_store.hpp"

namespace quillet {

namespace {

// Starts the job and waits until it finishes or the time-out passes. A job that is still
// running at the time-out is left to delete itself when it finishes; nullptr then.
template <typename JobType>
std::unique_ptr<JobType> RunJob(std::unique_ptr<JobType> job, std::chrono::milliseconds timeout) {
    // The unique_ptr owns the job; a job that also deleted itself after finishing would be freed
    // twice.
    job->setAutoDelete(false);
    // Without a keyring the job must fail instead of falling back to storage in the clear.
    job->setInsecureFallback(false);
    QEventLoop loop;
    bool finished = false;
    // The lambda refers to locals of this function. With the loop as context object, the
    // connection ends when the loop is destroyed, so a job that finishes late cannot write to a
    // stack frame that is gone.
    QObject::connect(job.get(), &QKeychain::Job::finished, &loop, [&] {
        finished = true;
        loop.quit();
    });
    QTimer::singleShot(timeout, &loop, &QEventLoop::quit);
    job->start();
    // A job may finish inside start(), when quit() has no running loop to stop; the flag then
    // skips a wait that would last the whole time-out. User input is held back while waiting, so
    // no click can start another command in the middle of this one.
    if (!finished) loop.exec(QEventLoop::ExcludeUserInputEvents);
    if (finished) return job;
    // Ownership passes to the job itself: automatic deletion was switched off above, so
    // deleteLater on finishing is what frees it.
    JobType* abandoned = job.release();
    QObject::connect(abandoned, &QKeychain::Job::finished, abandoned, &QObject::deleteLater);
    return nullptr;
}

// EntryNotFound is an answer from a working keyring; any other error counts as having no keyring.
bool KeyringMissing(QKeychain::Error error) {
    return error != QKeychain::NoError && error != QKeychain::EntryNotFound;
}

}  // namespace

CredentialStore::Outcome CredentialStore::Read(const QString& key, QString& secret) {
    auto job = std::make_unique<QKeychain::ReadPasswordJob>(service_);
    job->setKey(key);
    job = RunJob(std::move(job), timeout_);
    if (!job || KeyringMissing(job->error())) {
        // Overrides an earlier positive probe, so later calls fail at once instead of each waiting
        // out the time-out again, ten seconds by default.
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
    // A null job means the time-out passed. Unlike a failed read, a failed write leaves the
    // remembered availability as it was.
    if (!job || job->error() != QKeychain::NoError) {
        return Outcome::Unavailable;
    }
    return Outcome::Done;
}

CredentialStore::Outcome CredentialStore::Remove(const QString& key) {
    auto job = std::make_unique<QKeychain::DeletePasswordJob>(service_);
    job->setKey(key);
    job = RunJob(std::move(job), timeout_);
    if (!job || KeyringMissing(job->error())) return Outcome::Unavailable;
    return job->error() == QKeychain::EntryNotFound ? Outcome::NotFound : Outcome::Done;
}

}  // namespace quillet
