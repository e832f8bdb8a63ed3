// SPDX-License-Identifier: GPL-3.0-or-later
#include "slapd_server.hpp"

#include <stdexcept>

#include "test_ca.hpp"

namespace quillet::test {
namespace {

constexpr char kBase[] =
    "dn: dc=example,dc=org\nobjectClass: dcObject\nobjectClass: organization\no: Example\n"
    "dc: example\n\n"
    "dn: ou=people,dc=example,dc=org\nobjectClass: organizationalUnit\nou: people\n\n"
    "dn: ou=staff,dc=example,dc=org\nobjectClass: organizationalUnit\nou: staff\n\n"
    "dn: uid=reader,dc=example,dc=org\nobjectClass: account\nobjectClass: simpleSecurityObject\n"
    "uid: reader\nuserPassword: readpw\n\n";

}  // namespace

Slapd::Slapd(const std::string& ldif, Transport transport)
    : folder_("slapd", QUILLET_TEST_WORK), port_(0) {
    std::filesystem::create_directories(folder_ / "db");
    std::string tls;
    if (transport == Transport::LdapAndLdaps) {
        MakeTestCertificates(folder_);
        tls = "TLSCACertificateFile " + folder_.File("ca.pem") + "\nTLSCertificateFile " +
              folder_.File("server.pem") + "\nTLSCertificateKeyFile " + folder_.File("server.key") +
              "\n";
    }
    const std::string config =
        tls +
        "include /etc/ldap/schema/core.schema\n"
        "include /etc/ldap/schema/cosine.schema\n"
        "include /etc/ldap/schema/inetorgperson.schema\n"
        "pidfile " +
        folder_.File("slapd.pid") +
        "\n"
        "modulepath /usr/lib/ldap\nmoduleload back_mdb\n"
        "sizelimit size.soft=5 size.hard=5 size.pr=3 size.prtotal=unlimited\n"
        "database mdb\nmaxsize 10485760\nsuffix \"dc=example,dc=org\"\n"
        "rootdn \"cn=admin,dc=example,dc=org\"\nrootpw admin\n"
        "directory " +
        folder_.File("db") +
        "\n"
        "access to attrs=userPassword by anonymous auth by * none\n"
        "access to dn.subtree=\"ou=staff,dc=example,dc=org\" by users read by * none\n"
        "access to * by * read\n";
    WriteFileBytes(folder_ / "slapd.conf", config);
    // slapd takes no port 0, so it gets ports the system has just handed out; when a connection
    // made elsewhere took one before slapd bound it, slapd ends at once and gets others.
    constexpr int kAttempts = 5;
    for (int attempt = 1; !server_; ++attempt) {
        port_ = SystemPort();
        if (transport == Transport::LdapAndLdaps) tlsPort_ = SystemPort();
        // slapd opens every listener before it serves the first: the plain port answering means
        // the ldaps port is open too.
        const std::string listeners = Url("") + (tlsPort_ != 0 ? " " + SecureUrl("") : "");
        try {
            server_ = std::make_unique<ServerProcess>(
                std::vector<std::string>{"slapd", "-f", folder_.File("slapd.conf"), "-h", listeners,
                                         "-d", "0"},
                port_, folder_.File("slapd.log"));
        } catch (const std::runtime_error&) {
            if (attempt == kAttempts) throw;
        }
    }
    const std::string address = Url("");
    WriteFileBytes(folder_ / "data.ldif", std::string(kBase) + ldif);
    std::string output;
    if (RunProgram({"ldapadd", "-x", "-H", address, "-D", "cn=admin,dc=example,dc=org", "-w",
                    "admin", "-f", folder_.File("data.ldif")},
                   &output) != 0) {
        throw std::runtime_error("ldapadd failed: " + output);
    }
}

std::string Slapd::Url(const std::string& rest) const {
    return "ldap://127.0.0.1:" + std::to_string(port_) + "/" + rest;
}

std::string Slapd::SecureUrl(const std::string& rest) const {
    return "ldaps://127.0.0.1:" + std::to_string(tlsPort_) + "/" + rest;
}

std::string Person(const std::string& cn, const std::string& lines, const std::string& ou) {
    return "dn: cn=" + cn + ",ou=" + ou +
           ",dc=example,dc=org\nobjectClass: inetOrgPerson\ncn: " + cn + "\nsn: " + cn + "\n" +
           lines + "\n";
}

}  // namespace quillet::test
