// SPDX-License-Identifier: GPL-3.0-or-later
// WebDAV requests to an address-book server over one libcurl handle, so that every request of a
// run reuses the connection. Built on the curl layer (src/http) the telephone link uses too.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "core/credentials.hpp"

namespace quillet {

// How to sign in to an address-book server and whom to trust. Never the telephones' credentials.
struct ServerLogin {
    std::optional<Credentials> credentials;  // from the address's "user@" part
    std::optional<std::string> netrcFile;    // by host: "" for ~/.netrc, else this file
    std::string caFile;                      // a CA to trust beside the system's
    bool startTls = false;                   // ldap://: switch to TLS before the bind
    std::uint32_t timeoutMs = 0;             // 0: the default
};

// The user and password that go to host: the login's own, else the netrc file's for the host;
// nullopt when there are none.
std::optional<Credentials> OfferedLogin(const ServerLogin& login, std::string_view host);

struct DavAnswer {
    long status = 0;
    std::string body;
    std::string redirect;  // the absolute address of a redirect's Location, when there is one
};

// An absolute address as a key: what a server spells two ways (a character percent-encoded or
// not, hexadecimal digits in either case) gives one key. Every "%XX" is decoded but those of
// "/", "?", "#", "%" and control bytes, whose hexadecimal digits are upper-cased.
std::string NormalizedHref(const std::string& absolute);

class DavHttp {
public:
    // host names the server in messages.
    DavHttp(const ServerLogin& login, std::string host);
    ~DavHttp();
    DavHttp(const DavHttp&) = delete;
    DavHttp& operator=(const DavHttp&) = delete;

    // Sends method to url with the Depth header (none when empty) and an XML body (none when
    // empty). A failed transfer, a certificate that does not verify and a refused sign-in raise
    // AddressBookError in plain words; any other answer is returned.
    DavAnswer Send(const std::string& method, const std::string& url, const std::string& depth,
                   const std::string& body);

    // href (absolute, an absolute path or relative) resolved against base, without any
    // "user:password@" part.
    std::string Resolve(const std::string& base, const std::string& href) const;

    // Bytes sent and received so far: heads and bodies.
    long long BytesMoved() const { return bytesMoved_; }
    int Requests() const { return requests_; }
    // The server as messages name it.
    const std::string& Host() const { return host_; }

private:
    // Scheme, host and port of url, compared without letter case.
    std::string Origin(const std::string& url) const;

    struct Handle;
    std::unique_ptr<Handle> handle_;
    ServerLogin login_;
    std::string host_;
    std::string origin_;  // of the first request: the server the login is for
    long long bytesMoved_ = 0;
    int requests_ = 0;
};

}  // namespace quillet
