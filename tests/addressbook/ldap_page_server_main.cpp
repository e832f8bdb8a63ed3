// SPDX-License-Identifier: GPL-3.0-or-later
// The LDAP server of one huge page (support/ldap_page_server.hpp) as a program, for
// bench/ldap_big_page.sh and the Windows address-book test:
//   quillet-test-ldap-page [ENTRIES]
// serves a page of ENTRIES people (without a number: a page without end) on a free loopback
// port, prints its address on a line of its own and serves until its standard input ends.
#include <cstdlib>
#include <iostream>
#include <string>

#include "support/ldap_page_server.hpp"

int main(int argc, char** argv) {
    std::optional<std::size_t> entries;
    if (argc > 1) entries = std::strtoull(argv[1], nullptr, 10);
    const quillet::test::LdapPageServer server(entries);
    std::cout << server.Url() << std::endl;
    std::string line;
    while (std::getline(std::cin, line)) {
    }
    return 0;
}
