// SPDX-License-Identifier: GPL-3.0-or-later
#include "test_ca.hpp"

#include <stdexcept>
#include <string>
#include <vector>

#include "support/server_process.hpp"

namespace quillet::test {

// Runs openssl three times in one folder: a self-signed CA, then a server key with its signing
// request, then a certificate signed from that request. The order is fixed, because the last
// command reads files the earlier steps wrote; a nonzero exit throws with openssl's own output in
// the message.
void MakeTestCertificates(const TempDir& folder) {
    const auto run = [](const std::vector<std::string>& argv) {
        std::string output;
        if (RunProgram(argv, &output) != 0) {
            throw std::runtime_error("openssl " + argv[1] + " failed: " + output);
        }
    };
    const auto file = [&folder](const char* name) { return folder.File(name); };
    WriteFileBytes(folder / "san.ext", "subjectAltName=IP:127.0.0.1\n");
    run({"openssl", "req", "-x509", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1",
         "-nodes", "-keyout", file("ca.key"), "-out", file("ca.pem"), "-days", "2", "-subj",
         "/CN=Quillet Test CA"});
    run({"openssl", "req", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1", "-nodes",
         "-keyout", file("server.key"), "-out", file("server.csr"), "-subj", "/CN=127.0.0.1"});
    run({"openssl", "x509", "-req", "-in", file("server.csr"), "-CA", file("ca.pem"), "-CAkey",
         file("ca.key"), "-CAcreateserial", "-out", file("server.pem"), "-days", "2", "-extfile",
         file("san.ext")});
}

}  // namespace quillet::test
