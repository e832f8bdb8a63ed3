// SPDX-License-Identifier: GPL-3.0-or-later
// A Radicale CardDAV server for one test: its own folder, users alice (password "secret") and
// bob, a free loopback port, over http or over https with a test CA made by openssl.
#pragma once

#include <memory>
#include <string>

#include "addressbook/dav_http.hpp"
#include "support/server_process.hpp"
#include "support/temp_dir.hpp"

namespace quillet::test {

class Radicale {
public:
    enum class Transport { Http, Https };
    explicit Radicale(Transport transport = Transport::Http);

    // "http://127.0.0.1:PORT" + path, with "user@" after the scheme when user is given.
    std::string Url(const std::string& path, const std::string& user = "") const;
    // The test CA's certificate (https only).
    std::string CaFile() const { return folder_.File("ca.pem"); }
    const TempDir& Folder() const { return folder_; }

    // As alice: an address book at path (ending in "/"), a card put or replaced, one removed.
    void MakeBook(const std::string& path);
    void Put(const std::string& path, const std::string& vcard);
    void Remove(const std::string& path);

private:
    long Send(const std::string& method, const std::string& path, const std::string& body);

    TempDir folder_;
    Transport transport_;
    int port_;
    std::unique_ptr<ServerProcess> server_;
    std::unique_ptr<DavHttp> alice_;
};

// A vCard 3.0 with a name, one number and optional categories.
std::string Card(const std::string& uid, const std::string& name, const std::string& number,
                 const std::string& categories = "");

}  // namespace quillet::test
