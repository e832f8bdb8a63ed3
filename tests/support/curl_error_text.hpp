// SPDX-License-Identifier: GPL-3.0-or-later
// What the request engine logs for a curl failure, built from libcurl's own message for the
// code, so that the tests follow whatever text the installed libcurl gives.
#pragma once

#include <curl/curl.h>

#include <string>

#include "http/curl_library.hpp"

namespace quillet::test {

// "Error: " + the code + " - " + curl_easy_strerror(code).
inline std::string CurlErrorText(CURLcode code) {
    const CurlLibrary curl;
    const std::string text =
        curl.Loaded() ? curl.Functions().easy_strerror(code) : "(libcurl not loaded)";
    return "Error: " + std::to_string(static_cast<unsigned>(code)) + " - " + text;
}

}  // namespace quillet::test
