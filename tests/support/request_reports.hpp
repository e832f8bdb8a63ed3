// SPDX-License-Identifier: GPL-3.0-or-later
// How a request ended, as the phone link reports it, for tests of the words said about it.
#pragma once

#include <curl/curl.h>

#include <string>

#include "phonelink/http_request.hpp"

namespace quillet::test {

// A request libcurl failed with code (errorText: what the log would show).
inline RequestReport FailedRequest(CURLcode code, std::string errorText = {},
                                   std::string url = "10.0.0.5/pdir.htm", long status = 0) {
    RequestReport r;
    r.url = std::move(url);
    r.error = static_cast<int>(code);
    r.errorText = std::move(errorText);
    r.status = status;
    return r;
}

// A request the telephone answered with status and bodyBytes of body.
inline RequestReport AnsweredRequest(long status, long long bodyBytes, bool post = false) {
    RequestReport r;
    r.url = "10.0.0.5/pdir.htm";
    r.status = status;
    r.bodyBytes = bodyBytes;
    r.post = post;
    return r;
}

}  // namespace quillet::test
