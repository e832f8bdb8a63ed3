// SPDX-License-Identifier: GPL-3.0-or-later
// What the steps of one run share: the grid and the window state the commands use, as the
// window holds them, where log lines and printed output go, and the run's settings.
#pragma once

#include <memory>
#include <optional>
#include <ostream>
#include <string>

#include "cli/cli.hpp"
#include "cli/console.hpp"
#include "cli/failure_report.hpp"
#include "cli/line_sink.hpp"
#include "core/number_profile.hpp"
#include "core/phone_form.hpp"
#include "core/phone_history.hpp"
#include "core/phonebook_grid.hpp"
#include "office/address_list.hpp"
#include "phonelink/http_request.hpp"
#include "phonelink/phonebook_link.hpp"

namespace quillet::cli {

using office::UnansweredAddresses;

struct Session {
    // settings: quiet, jobs, time-out and the other options of the run.
    Session(std::ostream& output, std::ostream& errors, const Invocation& settings = {});
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    // Runs one step; an error it raises is written as one line and counts as a failed step. A
    // step that fails after a request also gets a line that says in plain words what failed.
    bool Run(const Step& step);

    // Why a step talking to the telephone at address failed, from how its last request ended.
    FailureReport RequestFailureAt(const std::string& address,
                                   const RequestReport& lastRequest) const;

    // Writes "quillet-cli: " + text as one line.
    void Error(const std::string& text);

    std::ostream& out;
    std::ostream& err;
    LineSink sink{err};
    LineSink outSink{out};  // result lines of the steps on many telephones
    ConsoleText console;    // names in printed lines as standard output needs them
    const bool quiet;
    const bool verbose;  // --verbose: an address list shows every telephone's log
    const int jobs;
    const bool onlyChanged;  // --only-changed
    const int port;          // --port, for scan
    const int scanJobs;      // --jobs, for scan
    const std::uint32_t scanTimeoutMs;
    const Invocation settings;  // what the run was given (address-book imports read it)
    // What telephones held before each write.
    const PhoneHistory history;
    PhonebookGrid grid;
    // Log, credentials and time-out of the requests; the steps on many telephones copy it.
    HttpContext ctx;
    PhoneForm phoneForm;
    std::string copiedRow;
    UnansweredAddresses unanswered;
    // Set by a step that knows better than its last request why it failed.
    std::optional<FailureReport> failure;

    // What a write to address does besides posting: keeps what the telephone held (telling
    // log where), and leaves an unchanged telephone alone with --only-changed. When the
    // previous directory cannot be kept, or an empty directory would wipe the telephone's entries
    // without --allow-empty, nothing is sent and failure says why.
    WriteSafety Safety(const std::string& address, const LogSink& log,
                       std::optional<FailureReport>& failure) const;

    // The rules of the run's number profile, made on first use; nullptr without a profile.
    const NumberRules* Numbers();

private:
    bool RunOne(const Step& step);
    std::unique_ptr<NumberRules> numbers_;
};

// Replaces the directory with the contacts of the address-book server at step.argument.
// (addressbook_import_step.cpp)
bool ImportFromAddressBook(Session& session, const Step& step);

// Runs a step that takes "@FILE" on every telephone in the file, up to session.jobs at once,
// then writes the summary line; false when any telephone failed. (address_list_step.cpp)
bool RunOnAddressList(Session& session, const Step& step);

}  // namespace quillet::cli
