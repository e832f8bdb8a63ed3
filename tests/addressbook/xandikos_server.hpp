// SPDX-License-Identifier: GPL-3.0-or-later
// A Xandikos CardDAV server for one test: its own folder, no sign-in, its default address book
// at /user/contacts/addressbook/, on a free loopback port.
#pragma once

#include <memory>
#include <string>

#include "addressbook/dav_http.hpp"
#include "support/server_process.hpp"
#include "support/temp_dir.hpp"

namespace quillet::test {

class Xandikos {
public:
    Xandikos();

    // "http://127.0.0.1:PORT" + path.
    std::string Url(const std::string& path) const;
    // A card put or replaced at path; the bytes as given, also when they are not UTF-8 (the
    // server stores them, and then answers every report that holds the card with HTTP 500).
    void Put(const std::string& path, const std::string& vcard);

    static constexpr char kBook[] = "/user/contacts/addressbook/";

private:
    TempDir folder_;
    int port_ = 0;
    std::unique_ptr<ServerProcess> server_;
    std::unique_ptr<DavHttp> http_;
};

}  // namespace quillet::test
