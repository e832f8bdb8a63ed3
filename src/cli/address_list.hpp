// SPDX-License-Identifier: GPL-3.0-or-later
// A file of telephone addresses, one a line, for the steps that work on many telephones.
#pragma once

#include <mutex>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace quillet::cli {

// The addresses of a list's text: one a line (LF, CR LF or CR), blanks and tabs around each
// trimmed, a comment after an address dropped ("10.0.0.5   # receptie", WithoutComment); blank
// lines, lines starting with "#" and addresses listed before, however spelled
// (NormalizedAddress), are skipped, so that no telephone gets two steps at once from two workers.
std::vector<std::string> ParseAddressList(std::string_view text);

// ParseAddressList of a regular file; throws FileError when it cannot be read.
std::vector<std::string> ReadAddressList(const std::string& fileName);

// False for a line that cannot be one address: it holds a blank, a control character or
// "<cr>", which would break the request's option list apart and steer the request.
bool IsSingleAddress(std::string_view address);

// The addresses of steps that failed with no answer at all to their last request (the connection
// was refused or timed out), so that later steps fail at once instead of waiting for the time-out
// again. An address refused before anything was sent, or a request that could not be made, does
// not count: a later step says why again. A step that retries and then succeeds does not count.
// Shared by the threads of a step.
class UnansweredAddresses {
public:
    void Add(const std::string& address);
    bool Contains(const std::string& address) const;

private:
    mutable std::mutex mutex_;
    std::set<std::string> addresses_;
};

}  // namespace quillet::cli
