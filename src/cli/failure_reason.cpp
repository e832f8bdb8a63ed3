// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/failure_reason.hpp"

#include <string_view>

namespace quillet::cli {
namespace {

// Picks one short reason out of a telephone's log lines and last HTTP status. The tests run in a
// fixed order and the first match wins; among lines of one kind the latest counts. The prefixes
// must match the log's wording exactly, or a failure falls through to a vaguer reason.
constexpr std::string_view kRequestFailed = "http: FAILURE ";
constexpr std::string_view kErrorCode = "Error: ";
constexpr std::string_view kCodeText = " - ";
constexpr std::string_view kCannotRead = "Cannot read";
constexpr std::string_view kRaised = "quillet-cli: ";
// HTTP statuses from here on are the telephone refusing.
constexpr long kFirstErrorStatus = 400;

// The last line that starts with prefix, or nullptr.
const std::string* LastLine(const std::vector<std::string>& lines, std::string_view prefix) {
    for (auto it = lines.rbegin(); it != lines.rend(); ++it) {
        // Points into the caller's vector, so it is good only while that vector is unchanged.
        if (it->starts_with(prefix)) return &*it;
    }
    return nullptr;
}

}  // namespace

std::string FailureReason(const std::vector<std::string>& lines, long lastStatus) {
    if (const std::string* failed = LastLine(lines, kRequestFailed)) {
        // In "http: FAILURE a - b Error: 7 - timed out" the search for " - " starts at the last
        // "Error: ", so the earlier dash is skipped and "timed out" remains.
        const size_t code = failed->rfind(kErrorCode);
        const size_t text = code == std::string::npos ? code : failed->find(kCodeText, code);
        if (text != std::string::npos) return failed->substr(text + kCodeText.size());
        return failed->substr(kRequestFailed.size());
    }
    if (lastStatus >= kFirstErrorStatus) return "HTTP " + std::to_string(lastStatus);
    if (const std::string* unread = LastLine(lines, kCannotRead)) return *unread;
    if (const std::string* raised = LastLine(lines, kRaised)) return raised->substr(kRaised.size());
    if (lastStatus > 0) return "empty answer";
    return lines.empty() ? "failed" : lines.back();
}

}  // namespace quillet::cli
