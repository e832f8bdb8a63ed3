// SPDX-License-Identifier: GPL-3.0-or-later
// quillet-cli import ldap://... against a real slapd.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <ldap.h>

#include "import_run.hpp"
#include "slapd_server.hpp"
#include "test_ca.hpp"

namespace quillet::test {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

std::string TwelvePeople() {
    std::string ldif;
    for (int i = 12; i >= 1; --i) {
        const std::string n = (i < 10 ? "0" : "") + std::to_string(i);
        ldif += Person("Person " + n, "telephoneNumber: +31 20 555 01" + n + "\n");
    }
    return ldif;
}

TEST(Ldap, AnonymousReadOfADirectoryLargerThanTheSizeLimit) {
    const Slapd server(TwelvePeople());
    const std::string url = server.Url("ou=people,dc=example,dc=org");
    const CacheOf cache(url);
    const Result r = RunWith({"import", url, "print"});
    ASSERT_EQ(r.status, 0) << r.err;
    const std::vector<std::string> entries = PrintedEntries(r.out);
    ASSERT_EQ(entries.size(), 12u) << r.out;
    EXPECT_EQ(entries.front(), "Person 01;+31205550101");
    EXPECT_EQ(entries.back(), "Person 12;+31205550112");
    EXPECT_THAT(r.err, HasSubstr("12 numbers from 12 contacts read from " + url));
}

TEST(Ldap, AttributesGiveKindsAndFaxAndPagerAreLeftOut) {
    const Slapd server(Person("Agent",
                              "displayName: Agent Smith\ntelephoneNumber: 020 123\n"
                              "mobile: 06 123\nhomePhone: 030 111\n"
                              "facsimileTelephoneNumber: 020 999\npager: 020 888\n") +
                       Person("Plain", "telephoneNumber: 010 1\n"));
    const std::string url = server.Url("ou=people,dc=example,dc=org??sub?(objectClass=person)");
    const CacheOf cache(url);
    const Result r = RunWith({"import", url, "print"});
    ASSERT_EQ(r.status, 0) << r.err;
    // The entry's numbers in its own order.
    EXPECT_THAT(PrintedEntries(r.out),
                ElementsAre("Agent Smith (werk);020123", "Agent Smith (mobiel);06123",
                            "Agent Smith (thuis);030111", "Plain;0101"));
}

TEST(Ldap, ScopeAttributesAndFilterOfTheAddressAreHonoured) {
    const Slapd server(
        Person("Anna",
               "displayName: Anna Sales\nou: sales\ntelephoneNumber: 0201\nmobile: 0601\n") +
        Person("Bert", "ou: support\ntelephoneNumber: 0202\n") +
        "dn: ou=sales,ou=people,dc=example,dc=org\nobjectClass: organizationalUnit\nou: sales\n\n"
        "dn: cn=Cees,ou=sales,ou=people,dc=example,dc=org\nobjectClass: inetOrgPerson\ncn: Cees\n"
        "sn: Cees\nou: sales\ntelephoneNumber: 0203\n\n");
    const std::vector<std::string> everyone{"Anna Sales (werk);0201", "Anna Sales (mobiel);0601",
                                            "Bert;0202", "Cees;0203"};
    struct Case {
        std::string query;  // after the base
        std::vector<std::string> entries;
    };
    const std::vector<Case> cases = {
        // No scope reads the subtree: the standard's default, the base alone, gives no people.
        {"", everyone},
        {"??sub", everyone},
        {"??one", {"Anna Sales (werk);0201", "Anna Sales (mobiel);0601", "Bert;0202"}},
        {"??base", {}},
        {"\?\?\?(ou=sales)", {"Anna Sales (werk);0201", "Anna Sales (mobiel);0601", "Cees;0203"}},
        // Only the attributes asked for: Anna's mobile number is not read.
        {"?displayName,telephoneNumber?one?(ou=sales)", {"Anna Sales;0201"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.query);
        const std::string url = server.Url("ou=people,dc=example,dc=org" + c.query);
        const CacheOf cache(url);
        const Result r = RunWith({"import", url, "print"});
        EXPECT_EQ(r.status, c.entries.empty() ? 1 : 0) << r.err;
        EXPECT_EQ(PrintedEntries(r.out), c.entries);
        if (c.entries.empty()) {
            EXPECT_THAT(r.err, HasSubstr("nothing imported from " + url));
        }
    }
}

TEST(Ldap, LdapsVerifiesTheCertificateOnlyWithTheCompanyCa) {
    const Slapd server(Person("Anna", "telephoneNumber: 0201\n"), Slapd::Transport::LdapAndLdaps);
    const std::string url = server.SecureUrl("ou=people,dc=example,dc=org");
    const CacheOf cache(url);

    const Result refused = RunWith({"import", url, "print"});
    EXPECT_EQ(refused.status, 1);
    EXPECT_EQ(refused.out, "");
    // As the HTTPS side words it, not libldap's "(unknown error code)".
    EXPECT_THAT(refused.err, HasSubstr("quillet-cli: the certificate of the address book at "
                                       "127.0.0.1 did not verify (SSL certificate problem: "
                                       "unable to get local issuer certificate)"));
    EXPECT_THAT(refused.err, HasSubstr("give the CA that signed it with --cacert FILE"));

    // TLS to a port that speaks plain LDAP.
    std::string plain = server.Url("ou=people,dc=example,dc=org");
    plain.replace(0, 4, "ldaps");
    const Result noTls = RunWith({"--cacert", server.CaFile(), "import", plain});
    EXPECT_EQ(noTls.status, 1);
    EXPECT_THAT(noTls.err, HasSubstr("quillet-cli: the address book at 127.0.0.1 did not complete "
                                     "a TLS connection ("));

    const Result trusted = RunWith({"--cacert", server.CaFile(), "import", url, "print"});
    ASSERT_EQ(trusted.status, 0) << trusted.err;
    EXPECT_THAT(PrintedEntries(trusted.out), ElementsAre("Anna;0201"));
}

// StartTLS on the plain port, by the option or by the address's extension: the certificate is
// checked as for ldaps, and a password sent without TLS is warned of.
TEST(Ldap, StartTlsBeforeTheBindAndAWarningWithout) {
    const Slapd server(Person("Secret", "telephoneNumber: 020 5\n", "staff"),
                       Slapd::Transport::LdapAndLdaps);
    WriteFileBytes(server.Folder() / "netrc",
                   "machine 127.0.0.1 login uid=reader,dc=example,dc=org password readpw\n");
    const std::string netrc = server.Folder().File("netrc");
    const std::string url = server.Url("ou=staff,dc=example,dc=org");
    const std::string extension = url +
                                  "???"
                                  "?!StartTLS";
    const std::string warning =
        "warning: the password for the address book at 127.0.0.1 goes "
        "over the network in clear; use ldaps:// or --starttls";
    const CacheOf cache(url);
    const CacheOf cache2(extension);

    const Result clear = RunWith({"--netrc-file", netrc, "import", url, "print"});
    ASSERT_EQ(clear.status, 0) << clear.err;
    EXPECT_THAT(clear.err, HasSubstr(warning));

    const Result unverified = RunWith({"--netrc-file", netrc, "--starttls", "import", url});
    EXPECT_EQ(unverified.status, 1);
    EXPECT_THAT(unverified.err, HasSubstr("quillet-cli: the certificate of the address book at "
                                          "127.0.0.1 did not verify (SSL certificate problem: "
                                          "unable to get local issuer certificate)"));

    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"--starttls", "import", url, "print"},
          std::vector<std::string>{"import", extension, "print"}}) {
        std::vector<std::string> all{"--netrc-file", netrc, "--cacert", server.CaFile()};
        all.insert(all.end(), args.begin(), args.end());
        const Result r = RunWith(all);
        ASSERT_EQ(r.status, 0) << r.err;
        EXPECT_THAT(PrintedEntries(r.out), ElementsAre("Secret;0205"));
        EXPECT_THAT(r.err, ::testing::Not(HasSubstr("in clear")));
    }
}

// libldap's configured CA file (TLS_CACERT of ldap.conf: the system's store) for as long as
// the object lives.
class ConfiguredCaFile {
public:
    explicit ConfiguredCaFile(const std::string& file) {
        ldap_get_option(nullptr, LDAP_OPT_X_TLS_CACERTFILE, &before_);
        ldap_set_option(nullptr, LDAP_OPT_X_TLS_CACERTFILE, file.c_str());
    }
    ~ConfiguredCaFile() {
        ldap_set_option(nullptr, LDAP_OPT_X_TLS_CACERTFILE, before_);
        ldap_memfree(before_);
    }
    ConfiguredCaFile(const ConfiguredCaFile&) = delete;
    ConfiguredCaFile& operator=(const ConfiguredCaFile&) = delete;

private:
    char* before_ = nullptr;
};

TEST(Ldap, TheCompanyCaIsTrustedBesideTheSystemStore) {
    // The server's CA stands in the system's store; --cacert names another, unrelated CA.
    const Slapd server(Person("Anna", "telephoneNumber: 0201\n"), Slapd::Transport::LdapAndLdaps);
    const std::string url = server.SecureUrl("ou=people,dc=example,dc=org");
    const CacheOf cache(url);
    const TempDir store, company;
    WriteFileBytes(store / "server-ca.pem", ReadFileBytes(server.CaFile()));
    MakeTestCertificates(company);
    const ConfiguredCaFile system(store.File("server-ca.pem"));

    const Result r = RunWith({"--cacert", company.File("ca.pem"), "import", url, "print"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_THAT(PrintedEntries(r.out), ElementsAre("Anna;0201"));
}

TEST(Ldap, StaffNeedsABindWithTheNetrcLogin) {
    const Slapd server(Person("Secret", "telephoneNumber: 020 5\n", "staff"));
    const std::string url = server.Url("ou=staff,dc=example,dc=org");
    const CacheOf cache(url);

    const Result anonymous = RunWith({"import", url});
    EXPECT_EQ(anonymous.status, 1);

    WriteFileBytes(server.Folder() / "netrc",
                   "machine 127.0.0.1 login uid=reader,dc=example,dc=org password readpw\n");
    const Result bound =
        RunWith({"--netrc-file", server.Folder().File("netrc"), "import", url, "print"});
    ASSERT_EQ(bound.status, 0) << bound.err;
    EXPECT_THAT(PrintedEntries(bound.out), ElementsAre("Secret;0205"));

    WriteFileBytes(server.Folder() / "netrc",
                   "machine 127.0.0.1 login uid=reader,dc=example,dc=org password wrong-horse\n");
    const Result refused = RunWith({"--netrc-file", server.Folder().File("netrc"), "import", url});
    EXPECT_EQ(refused.status, 1);
    EXPECT_THAT(refused.err, HasSubstr("quillet-cli: the address book at 127.0.0.1 did not accept "
                                       "the user name and password\n"));
}

}  // namespace
}  // namespace quillet::test
