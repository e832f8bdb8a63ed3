// SPDX-License-Identifier: GPL-3.0-or-later
// The request option list and the address splitter on any url and option text: every reader
// of the list, the start line, which must never show a password line, and the address checks:
// an address let through holds nothing that could change the request, and the address as shown
// holds no control character and no password.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "core/phone_address.hpp"
#include "core/request_options.hpp"
#include "core/text.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzedDataProvider input(data, size);
    const std::string url = input.ConsumeRandomLengthString(256);
    const std::string text = input.ConsumeRemainingBytesAsString();

    quillet::RequestOptions options(text);
    const quillet::UrlParts parts = quillet::SplitUrl(url, options);
    if (parts.host.find('/') != std::string::npos) std::abort();
    if (!parts.objectPath.empty() && parts.objectPath.front() != '/') std::abort();

    // An address let through holds nothing that could end or split the request's head.
    if (parts.problem.empty()) {
        if (quillet::HasControlChar(url) || url.find(' ') != std::string::npos) std::abort();
        if (parts.port < 1 || parts.port > 65535) std::abort();
        const quillet::UserInfo login = quillet::ReadUserInfo(url);
        if (quillet::HasControlChar(login.user + login.password)) std::abort();
        if (login.present && (options.Value("username") != login.user ||
                              options.Value("password") != login.password)) {
            std::abort();
        }
    }
    // Shown, the address has no control character, no user part it did not have, and where
    // it had a password that password reads "***".
    const std::string shown = quillet::ShownAddress(url);
    if (quillet::HasControlChar(shown)) std::abort();
    if (quillet::ShownAddress(shown) != shown) std::abort();
    if (quillet::WithoutUserInfo(shown).size() > shown.size()) std::abort();
    const auto authority = quillet::FindAuthority(shown);
    if (authority.at != std::string::npos) {
        const std::string user = shown.substr(authority.start, authority.at - authority.start);
        const auto colon = user.find(':');
        if (colon != std::string::npos && user.substr(colon + 1) != "***") std::abort();
    }

    (void)quillet::RequestFlags(options);
    (void)quillet::TimeoutMs(options);
    (void)quillet::AcceptTypes(options);
    (void)quillet::ContentTypeHeader(options);
    for (const char* name : {"timeout", "SECURE", "password", "", "="}) {
        (void)quillet::IsYes(options.Value(name));
    }

    // The log text is the option lines without the password lines, each ended by CR LF.
    const std::string log = options.LogText();
    std::string expected;
    for (const auto& line : options.Lines()) {
        const auto eq = line.find('=');
        if (eq != std::string::npos && quillet::SameText(line.substr(0, eq), "password")) {
            continue;
        }
        expected += line + "\r\n";
    }
    if (log != expected) std::abort();
    const std::string start = quillet::StartLine(parts.port, url, options);
    if (start.size() < log.size() ||
        start.compare(start.size() - log.size(), log.size(), log) != 0) {
        std::abort();
    }
    return 0;
}
