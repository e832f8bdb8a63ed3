// SPDX-License-Identifier: GPL-3.0-or-later
#include "http/parsed_url.hpp"

#include "http/curl_library.hpp"
#include "http/curl_options.hpp"

namespace quillet {

std::optional<ParsedUrl> ParseUrl(const std::string& url, std::string& problem) {
    const CurlLibrary library;
    if (!library.Loaded()) {
        problem = "libcurl cannot be loaded: " + library.Error();
        return std::nullopt;
    }
    const CurlFunctions& curl = library.Functions();
    // Declared after library and so destroyed before it: the release function is still loaded when
    // the handle goes.
    const UrlHandle handle(curl.url(), {curl.url_cleanup});
    if (!handle) {
        problem = "out of memory";
        return std::nullopt;
    }
    if (const CURLUcode code =
            curl.url_set(handle.get(), CURLUPART_URL, url.c_str(), CURLU_NON_SUPPORT_SCHEME);
        code != CURLUE_OK) {
        problem = "not an address libcurl reads (" + std::to_string(static_cast<int>(code)) + ")";
        return std::nullopt;
    }
    const auto part = [&](CURLUPart which) {
        char* text = nullptr;
        std::string value;
        if (curl.url_get(handle.get(), which, &text, 0) == CURLUE_OK && text) value = text;
        curl.free(text);
        return value;
    };
    ParsedUrl parts{part(CURLUPART_SCHEME), part(CURLUPART_HOST), part(CURLUPART_PORT),
                    part(CURLUPART_PATH)};
    // "[::1]" has five characters and becomes "::1". The size test also keeps front() and back()
    // off an empty host.
    if (parts.host.size() > 1 && parts.host.front() == '[' && parts.host.back() == ']') {
        parts.host = parts.host.substr(1, parts.host.size() - 2);
    }
    return parts;
}

}  // namespace quillet
