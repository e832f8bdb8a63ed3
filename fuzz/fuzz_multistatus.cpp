// SPDX-License-Identifier: GPL-3.0-or-later
// The WebDAV multistatus reader on any bytes: it never crashes or loads anything, every status
// it reports is an HTTP status code (or 0), and hrefs, ETags and tokens come trimmed.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "addressbook/multistatus.hpp"

namespace {

void Require(bool condition) {
    if (!condition) __builtin_trap();
}

bool Trimmed(const std::string& s) {
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    return s.empty() || (!blank(s.front()) && !blank(s.back()));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace quillet;
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    NamesInvalidSyncToken(input);
    const auto answer = ReadMultistatus(input);
    if (!answer) return 0;
    Require(Trimmed(answer->syncToken));
    for (const DavResource& r : answer->responses) {
        Require(r.status == 0 || (r.status >= 100 && r.status <= 599));
        Require(Trimmed(r.href) && Trimmed(r.etag) && Trimmed(r.syncToken));
        for (const std::string& h : r.homeSets) Require(Trimmed(h));
        for (const std::string& p : r.principals) Require(Trimmed(p));
    }
    return 0;
}
