// SPDX-License-Identifier: GPL-3.0-or-later
// The address-book layer's parts that work on bytes: addresses, netrc, the cache file, LDAP
// attribute kinds, name order and categories.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "addressbook/addressbook_import.hpp"
#include "addressbook/ldap_reader.hpp"
#include "addressbook/netrc.hpp"
#include "addressbook/source_address.hpp"
#include "addressbook/source_cache.hpp"
#include "core/contacts_vcard.hpp"

namespace quillet {
namespace {

TEST(SourceAddress, PartsOfAddresses) {
    struct Case {
        const char* text;
        SourceKind kind;
        const char* url;
        const char* host;
        const char* user;
        const char* password;
    };
    const Case cases[] = {
        {"https://cloud.example.org/remote.php/dav/", SourceKind::CardDav,
         "https://cloud.example.org/remote.php/dav/", "cloud.example.org", "", ""},
        {"HTTP://al%40ice:p%3Aw@[::1]:5232", SourceKind::CardDav, "http://[::1]:5232", "::1",
         "al@ice", "p:w"},
        {"ldap://u@ldap.example.org:389/ou=people,dc=example,dc=org?cn?sub?(cn=a@b)",
         SourceKind::Ldap,
         "ldap://ldap.example.org:389/ou=people,dc=example,dc=org?cn?sub?(cn=a@b)",
         "ldap.example.org", "u", ""},
        {"ldaps://h/", SourceKind::Ldap, "ldaps://h/", "h", "", ""},
        // A password may hold "/", "?", "#", "@" and ":" as typed; none of it becomes a path.
        {"https://alice:pa#ss@dav.example.com/", SourceKind::CardDav, "https://dav.example.com/",
         "dav.example.com", "alice", "pa#ss"},
        {"https://alice:pa?ss@dav.example.com/b/", SourceKind::CardDav,
         "https://dav.example.com/b/", "dav.example.com", "alice", "pa?ss"},
        {"https://bob:1x/2@dav.example.com", SourceKind::CardDav, "https://dav.example.com",
         "dav.example.com", "bob", "1x/2"},
        {"https://alice:p@s:s@dav.example.com/alice@example.com/", SourceKind::CardDav,
         "https://dav.example.com/alice@example.com/", "dav.example.com", "alice", "p@s:s"},
        {"ldap://cn=r:a/b?c#d@e@h/dc=x?cn?sub?(mail=*@x)", SourceKind::Ldap,
         "ldap://h/dc=x?cn?sub?(mail=*@x)", "h", "cn=r", "a/b?c#d@e"},
        // An "@" in the path after a host, with or without a port, is no user part.
        {"http://127.0.0.1:5232/alice@example.com/", SourceKind::CardDav,
         "http://127.0.0.1:5232/alice@example.com/", "127.0.0.1", "", ""},
        {"https://dav.example.com/alice@example.com/", SourceKind::CardDav,
         "https://dav.example.com/alice@example.com/", "dav.example.com", "", ""},
        {"https://a@dav.example.com/a@example.com/", SourceKind::CardDav,
         "https://dav.example.com/a@example.com/", "dav.example.com", "a", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const auto source = ReadSourceAddress(c.text);
        ASSERT_TRUE(source);
        EXPECT_EQ(source->kind, c.kind);
        EXPECT_EQ(source->url, c.url);
        EXPECT_EQ(source->host, c.host);
        EXPECT_EQ(source->user.user, c.user);
        EXPECT_EQ(source->user.password, c.password);
    }
    for (const char* other : {"contacts.vcf", "ftp://h/", "http://", "file:///etc/passwd"}) {
        EXPECT_FALSE(ReadSourceAddress(other)) << other;
    }
    EXPECT_THROW(ReadSourceAddress("http://h/a b"), AddressBookError);
    EXPECT_THROW(ReadSourceAddress("http://h/\r\nHost: x"), AddressBookError);
    EXPECT_THROW(ReadSourceAddress("http://u:p@/x"), AddressBookError);
}

// The key a password is remembered under names the address book's server and place: an LDAP
// directory and a CardDAV book whose path names a user by mail address each get their own.
TEST(SourceAddress, KeyNamesSchemeHostPortAndPath) {
    const struct {
        const char* text;
        const char* key;
    } cases[] = {
        {"ldap://dir-a.example.org/ou=people,dc=a", "ldap://dir-a.example.org:389/ou=people,dc=a"},
        {"ldap://dir-b.example.org/ou=people,dc=b", "ldap://dir-b.example.org:389/ou=people,dc=b"},
        {"LDAPS://Dir.Example.org:1636/dc=a??sub?(mail=*@example.org)",
         "ldaps://dir.example.org:1636/dc=a"},
        {"ldap://10.0.0.7", "ldap://10.0.0.7:389"},
        {"https://127.0.0.1:9/remote.php/dav/addressbooks/users/alice@example.org/",
         "https://127.0.0.1:9/remote.php/dav/addressbooks/users/alice@example.org"},
        {"https://bob:pw@cloud.example.org/remote.php/dav/addressbooks/users/bob@example.org/",
         "https://cloud.example.org:443/remote.php/dav/addressbooks/users/bob@example.org"},
        {"http://[::1]:5232/alice/", "http://[::1]:5232/alice"},
        {"http://dav.example.org", "http://dav.example.org:80"},
    };
    std::set<std::string> keys;
    for (const auto& c : cases) {
        const auto source = ReadSourceAddress(c.text);
        ASSERT_TRUE(source) << c.text;
        EXPECT_EQ(source->key, c.key) << c.text;
        keys.insert(source->key);
    }
    EXPECT_EQ(keys.size(), std::size(cases));
    // However the same place is spelled, one key.
    EXPECT_EQ(ReadSourceAddress("HTTPS://Cloud.Example.org:443/dav/")->key,
              ReadSourceAddress("https://alice@cloud.example.org/dav")->key);
}

// A failure's text may quote the server (an LDAP diagnostic, an address it named): what would
// steer a terminal reads escaped wherever the text is shown.
TEST(AddressBookError, TheServersWordsAreShownEscaped) {
    const AddressBookError error(
        "the address book at h did not complete a TLS connection (bad\x1b]0;x\x07\r)");
    EXPECT_STREQ(
        error.what(),
        "the address book at h did not complete a TLS connection (bad\\x1B]0;x\\x07\\x0D)");
}

TEST(Netrc, LoginByHost) {
    const std::string text =
        "machine phone.example.org login admin password telephone\n"
        "macdef init\nmachine ldap.example.org login fake password fake\n\n"
        "machine LDAP.example.org\n  login \"uid=r,dc=example,dc=org\" password \"a \\\"b\\\"\"\n"
        "default login anon password none\n";
    const auto ldap = NetrcLogin(text, "ldap.example.org");
    ASSERT_TRUE(ldap);
    EXPECT_EQ(ldap->user, "uid=r,dc=example,dc=org");
    EXPECT_EQ(ldap->password, "a \"b\"");
    EXPECT_EQ(NetrcLogin(text, "other.example.org")->user, "anon");
    EXPECT_FALSE(NetrcLogin("machine a login b password c", "x"));
}

// A value is never a keyword, and a macro body ends at an empty line whatever the line ends.
TEST(Netrc, TokensAreReadAsCurlReadsThem) {
    struct Case {
        const char* text;
        const char* host;
        std::optional<std::pair<std::string, std::string>> login;
    };
    const Case cases[] = {
        {"machine a login u password default\nmachine h login v password w\n", "h",
         std::pair{"v", "w"}},
        {"machine a login u password default\n", "x", std::nullopt},
        {"machine h login machine password machine\n", "h", std::pair{"machine", "machine"}},
        {"machine a login u password login\nmachine h login v password w\n", "h",
         std::pair{"v", "w"}},
        {"macdef init\r\ncd /\r\n\r\nmachine h login v password w\r\n", "h", std::pair{"v", "w"}},
        {"macdef init\ncd /\n\nmachine h login v password w\n", "h", std::pair{"v", "w"}},
        {"# machine h login no password no\nMACHINE h LOGIN v PASSWORD w\n", "h",
         std::pair{"v", "w"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const auto login = NetrcLogin(c.text, c.host);
        ASSERT_EQ(login.has_value(), c.login.has_value());
        if (!login) continue;
        EXPECT_EQ(login->user, c.login->first);
        EXPECT_EQ(login->password, c.login->second);
    }
}

// A paged search ends at its bounds, each at both ends, and at a cookie it was given before.
TEST(PagedSearchBounds, StopsAServerThatPagesForEver) {
    using Clock = PagedSearchBounds::Clock;
    const Clock::time_point start{};
    const auto pages = [&](int n, const std::string& lastCookie, std::size_t entries,
                           Clock::duration after) {
        PagedSearchBounds bounds("h", ReadDeadline("h", kMaxReadTime, start));
        for (int i = 1; i < n; ++i) bounds.AfterPage(i, "c" + std::to_string(i), start);
        bounds.AfterPage(entries, lastCookie, start + after);
    };
    EXPECT_NO_THROW(pages(kMaxLdapPages, "", 0, {}));
    EXPECT_THROW(pages(kMaxLdapPages, "more", 0, {}), AddressBookError);
    EXPECT_NO_THROW(pages(2, "", kMaxLdapEntries, {}));
    EXPECT_THROW(pages(2, "", kMaxLdapEntries + 1, {}), AddressBookError);
    EXPECT_NO_THROW(pages(2, "more", 2, kMaxReadTime));
    EXPECT_THROW(pages(2, "more", 2, kMaxReadTime + std::chrono::seconds(1)), AddressBookError);
    // A clock that stepped back is no time passed.
    EXPECT_NO_THROW(pages(2, "more", 2, -std::chrono::hours(1)));
    try {
        pages(3, "c1", 3, {});
        ADD_FAILURE() << "a repeated cookie was followed";
    } catch (const AddressBookError& e) {
        EXPECT_STREQ(e.what(), "the address book at h gave a page it gave before: not read");
    }
}

// Entries are taken one at a time: one without name and number is left out and not counted;
// the bound stops the entry past it.
TEST(PagedSearchBounds, EntriesOneAtATime) {
    const PagedSearchBounds bounds("h", ReadDeadline("h", kMaxReadTime));
    std::vector<Contact> contacts(kMaxLdapEntries - 1, Contact{"n", {}});
    bounds.Add(Contact{}, contacts, PagedSearchBounds::Clock::now());
    EXPECT_EQ(contacts.size(), kMaxLdapEntries - 1);
    bounds.Add(Contact{"", {{"0201", NumberKind::Work}}}, contacts,
               PagedSearchBounds::Clock::now());
    EXPECT_EQ(contacts.size(), kMaxLdapEntries);
    try {
        bounds.Add(Contact{"m", {}}, contacts, PagedSearchBounds::Clock::now());
        ADD_FAILURE() << "the entry past the bound was taken";
    } catch (const AddressBookError& e) {
        EXPECT_STREQ(e.what(), "the address book at h holds more than 50000 entries: not read");
    }
}

TEST(SourceCacheFile, KeepsAnyBytesAndRefusesAnythingMalformed) {
    SourceCache cache;
    cache.entries = {{"", 80}, {"klant", 12}};
    cache.books["http://h/b/"].syncToken = "tok 1\n";
    const std::string oddName("Zo\xC3\xAB 2\n\0 3:", 11);
    cache.books["http://h/b/"].cards["/b/1.vcf"] = {
        "\"e\"",
        {Contact{oddName,
                 {{"+31 20", NumberKind::Work}, {"06 1", NumberKind::Mobile}},
                 false,
                 {"Klant", "a b"}},
         Contact{"", {{"1", NumberKind::Other}, {"2", NumberKind::Home}}}}};
    cache.books["http://h/b/"].cards["/b/empty.vcf"] = {"\"f\"", {}};
    const std::string text = SourceCacheText(cache);
    const SourceCache back = ParseSourceCache(text).value();
    EXPECT_EQ(back.entries, cache.entries);
    EXPECT_EQ(back.books.at("http://h/b/").syncToken, "tok 1\n");
    const CachedCard& card = back.books.at("http://h/b/").cards.at("/b/1.vcf");
    EXPECT_EQ(card.etag, "\"e\"");
    ASSERT_EQ(card.contacts.size(), 2u);
    EXPECT_EQ(card.contacts[0].name, oddName);
    EXPECT_THAT(card.contacts[0].categories, ::testing::ElementsAre("Klant", "a b"));
    ASSERT_EQ(card.contacts[0].numbers.size(), 2u);
    EXPECT_EQ(card.contacts[0].numbers[1].text, "06 1");
    EXPECT_EQ(card.contacts[0].numbers[1].kind, NumberKind::Mobile);
    EXPECT_EQ(card.contacts[1].numbers[1].kind, NumberKind::Home);
    EXPECT_TRUE(back.books.at("http://h/b/").cards.at("/b/empty.vcf").contacts.empty());

    for (size_t cut = 1; cut < text.size(); cut += 7) {
        const std::optional<SourceCache> truncated = ParseSourceCache(text.substr(0, cut));
        if (truncated) {
            EXPECT_TRUE(truncated->books.empty() || truncated->entries.at("") == 80) << cut;
        }
    }
    EXPECT_TRUE(ParseSourceCache("quillet address book cache 2\nbook 1:x 0:\n"));
    const std::string head = "quillet address book cache 2\nentries 2:80 0:\nbook 1:u 0:\n";
    EXPECT_EQ(ParseSourceCache(head + "card 1:c 0:\ncontact 1:a 1:0 1:H 1:5\n")->entries.at(""),
              80);
    // Anything malformed spoils the whole file: it is no cache, never an empty one.
    for (const std::string& bad : {
             std::string("something else\n"),
             std::string(""),
             std::string("quillet address book cache 1\nentries 2:80 0:\n"),
             std::string("quillet address book cache 2\nbook 99:x 0:\n"),
             std::string("quillet address book cache 2\ngarbage\nentries 2:80 0:\n"),
             std::string("quillet address book cache 2\nentries 2:8x 0:\n"),
             std::string("quillet address book cache 2\nentries 2:-1 0:\n"),
             std::string("quillet address book cache 2\nentries 0: 0:\n"),
             head + "contact 1:a 1:0\n",
             head + "card 1:c 0:\ncontact 1:a 1:2 1:x\n",
             head + "card 1:c 0:\ncontact 1:a 1:0 1:X 1:5\n",
             head + "card 1:c 0:\ncontact 1:a 1:0 1:M\n",
             head + "card 1:c 0:\ncontact 1:a 2:-1\n",
             head + "card 1:c 0:\ncontact\n",
         }) {
        EXPECT_FALSE(ParseSourceCache(bad)) << bad;
    }
}

TEST(LdapNumberKind, AttributesByName) {
    struct Case {
        const char* attribute;
        std::optional<NumberKind> kind;
    };
    for (const Case& c :
         {Case{"telephoneNumber", NumberKind::Work}, Case{"MOBILE", NumberKind::Mobile},
          Case{"homePhone", NumberKind::Home}, Case{"homeTelephoneNumber", NumberKind::Home},
          Case{"otherTelephone", NumberKind::Other}, Case{"ipPhone", NumberKind::Other},
          Case{"facsimileTelephoneNumber", std::nullopt}, Case{"pager", std::nullopt},
          Case{"mail", std::nullopt}, Case{"cn", std::nullopt}}) {
        EXPECT_EQ(LdapNumberKind(c.attribute), c.kind) << c.attribute;
    }
}

TEST(AddressBookEntries, NameOrderIgnoresLetterCaseThenNumber) {
    std::vector<DirectoryEntry> entries{
        {"bert", "2", 0}, {"Anna", "9", 1}, {"anna", "1", 2}, {"Bert", "2", 3}, {"", "5", 4}};
    SortEntriesByName(entries);
    std::vector<std::string> order;
    for (const auto& e : entries) order.push_back(e.name + ";" + e.number);
    EXPECT_THAT(order, ::testing::ElementsAre(";5", "anna;1", "Anna;9", "Bert;2", "bert;2"));
}

TEST(AddressBookEntries, AContactsNumbersKeepTheirOwnOrder) {
    // ")" sorts after " ": by name alone "(werk 2)" came before "(werk)".
    ImportReport report;
    std::vector<DirectoryEntry> entries = EntriesFromContacts(
        {{"Jan", {{"3", NumberKind::Work}, {"1", NumberKind::Work}, {"2", NumberKind::Mobile}}},
         {"Anna", {{"9", NumberKind::Home}}},
         {"jan", {{"0", NumberKind::Work}, {"5", NumberKind::Work}}},
         {"Jan Bakker", {{"4", NumberKind::Other}}}},
        report);
    SortEntriesByName(entries);
    std::vector<std::string> order;
    for (const auto& e : entries) order.push_back(e.name + ";" + e.number);
    EXPECT_THAT(order,
                ::testing::ElementsAre("Anna;9", "jan (werk);0", "jan (werk 2);5", "Jan (werk);3",
                                       "Jan (werk 2);1", "Jan (mobiel);2", "Jan Bakker;4"));
}

TEST(AddressBookEntries, CategoriesFromVCards) {
    const auto contacts = ReadVCards(
        "BEGIN:VCARD\r\nFN:A\r\nCATEGORIES:Klant, Sales\\,Noord ,\r\nEND:VCARD\r\n"
        "BEGIN:VCARD\r\nFN:B\r\nEND:VCARD\r\n");
    ASSERT_EQ(contacts.size(), 2u);
    EXPECT_THAT(contacts[0].categories, ::testing::ElementsAre("Klant", "Sales,Noord"));
    EXPECT_TRUE(InCategory(contacts[0], "klant"));
    EXPECT_TRUE(InCategory(contacts[0], "SALES,NOORD"));
    EXPECT_FALSE(InCategory(contacts[0], "Sales"));
    EXPECT_FALSE(InCategory(contacts[1], "Klant"));
    EXPECT_TRUE(InCategory(contacts[1], ""));
}

}  // namespace
}  // namespace quillet
