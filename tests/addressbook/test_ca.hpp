// SPDX-License-Identifier: GPL-3.0-or-later
// A certificate authority of a test's own, made with openssl, and a server certificate it signed
// for 127.0.0.1: the company CA that --cacert names, for the TLS tests of both servers.
#pragma once

#include "support/temp_dir.hpp"

namespace quillet::test {

// Writes ca.pem (the CA), server.pem and server.key (127.0.0.1's certificate and key) in
// folder. Throws std::runtime_error when openssl fails.
void MakeTestCertificates(const TempDir& folder);

}  // namespace quillet::test
