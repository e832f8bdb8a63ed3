// SPDX-License-Identifier: GPL-3.0-or-later
// An OpenLDAP slapd for one test: mdb database dc=example,dc=org in its own folder on a free
// loopback port, filled with ldapadd. ou=people is readable by anyone; ou=staff only after a
// bind (uid=reader,dc=example,dc=org, password "readpw"). Pages hold at most 3 entries and a
// search without paging at most 5. With TLS it also takes ldaps on a second port, with a
// certificate of the test's own CA.
#pragma once

#include <memory>
#include <string>

#include "support/server_process.hpp"
#include "support/temp_dir.hpp"

namespace quillet::test {

class Slapd {
public:
    enum class Transport { Ldap, LdapAndLdaps };
    // ldif: the entries below the base, ou=people and ou=staff and the reader.
    explicit Slapd(const std::string& ldif, Transport transport = Transport::Ldap);

    // "ldap://127.0.0.1:PORT/" + rest.
    std::string Url(const std::string& rest) const;
    // "ldaps://127.0.0.1:TLSPORT/" + rest (LdapAndLdaps only).
    std::string SecureUrl(const std::string& rest) const;
    // The test CA's certificate (LdapAndLdaps only).
    std::string CaFile() const { return folder_.File("ca.pem"); }
    const TempDir& Folder() const { return folder_; }

private:
    TempDir folder_;
    int port_;
    int tlsPort_ = 0;
    std::unique_ptr<ServerProcess> server_;
};

// An inetOrgPerson below ou=people (or the ou given) with its attribute lines.
std::string Person(const std::string& cn, const std::string& lines,
                   const std::string& ou = "people");

}  // namespace quillet::test
