// SPDX-License-Identifier: GPL-3.0-or-later
// Why an LDAP server's certificate did not verify, in the words the HTTPS side uses ("SSL
// certificate problem: unable to get local issuer certificate"): libldap built with GnuTLS
// reports its own check of the certificate only as "(unknown error code)".
#pragma once

#include <string>

#include "addressbook/ldap_library.hpp"

namespace quillet {

// Connects once more to the server of the failed handle ld (its address and time-out), without
// checking the certificate and without a bind, only to be shown the certificate, and checks it
// with OpenSSL against libldap's configured CAs (OpenSSL's own when none is configured) and
// caFile. "" when the certificate cannot be had or verifies after all.
std::string CertificateProblem(const LdapFunctions& f, LDAP* ld, bool startTls,
                               const std::string& caFile);

}  // namespace quillet
