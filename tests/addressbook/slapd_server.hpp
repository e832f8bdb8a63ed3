// SPDX-License-Identifier: GPL-3.0-or-later
// An OpenLDAP slapd for one test: mdb database dc=example,dc=org in its own folder on a free
// loopback port, filled with ldapadd. ou=people is readable by anyone; ou=staff only after a
// bind (uid=reader,dc=example,dc=org, password "readpw"). Pages hold at most 3 entries and a
// search without paging at most 5.
#pragma once

#include <memory>
#include <string>

#include "support/server_process.hpp"
#include "support/temp_dir.hpp"

namespace quillet::test {

class Slapd {
public:
    // ldif: the entries below the base, ou=people and ou=staff and the reader.
    explicit Slapd(const std::string& ldif);

    // "ldap://127.0.0.1:PORT/" + rest.
    std::string Url(const std::string& rest) const;
    const TempDir& Folder() const { return folder_; }

private:
    TempDir folder_;
    int port_;
    std::unique_ptr<ServerProcess> server_;
};

// An inetOrgPerson below ou=people (or the ou given) with its attribute lines.
std::string Person(const std::string& cn, const std::string& lines,
                   const std::string& ou = "people");

}  // namespace quillet::test
