// SPDX-License-Identifier: GPL-3.0-or-later
#include "addressbook/ldap_entry.hpp"

#include <charconv>

#include "addressbook/source_address.hpp"
#include "core/text.hpp"

namespace quillet {
namespace {

// A part of an LDAP address percent-decoded; nullopt on a malformed escape.
std::optional<std::string> LdapPartDecoded(std::string_view text) {
    // Characters other than "%" are copied as they are, "+" included.
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '%') {
            out += text[i];
            continue;
        }
        unsigned value = 0;
        // Both digits must lie within the text and from_chars must consume exactly the two: "%4"
        // at the end and "%4g" are refused.
        if (i + 2 >= text.size() ||
            std::from_chars(text.data() + i + 1, text.data() + i + 3, value, 16).ptr !=
                text.data() + i + 3) {
            return std::nullopt;
        }
        out += static_cast<char>(value);
        // In "a%20b" this moves i from the "%" to the "0", and the loop's own step moves it on to
        // the "b".
        i += 2;
    }
    return out;
}

// The parts between "?" of the address after its host: base, attributes, scope, filter, extensions.
std::vector<std::string_view> QueryParts(std::string_view rest) {
    std::vector<std::string_view> parts;
    for (;;) {
        const std::size_t mark = rest.find('?');
        parts.push_back(rest.substr(0, mark));
        if (mark == std::string_view::npos) return parts;
        rest.remove_prefix(mark + 1);
    }
}

}  // namespace

// Splits at the raw delimiters first and decodes afterwards, so that an escaped "%3F" or "%2C" is
// text within a part and not a separator. Parts that are missing or empty keep the defaults of
// LdapUrl.
std::optional<LdapUrl> ParseLdapUrl(std::string_view url) {
    LdapUrl parsed;
    const std::size_t schemeEnd = url.find("://");
    if (schemeEnd == std::string_view::npos) return std::nullopt;
    const std::string scheme = AsciiUpper(url.substr(0, schemeEnd));
    if (scheme != "LDAP" && scheme != "LDAPS") return std::nullopt;
    parsed.secure = scheme == "LDAPS";
    url.remove_prefix(schemeEnd + 3);

    // The host ends at a "/" or, where the base is left out, straight at a "?"; with neither,
    // slash is npos and all that is left is the authority.
    const std::size_t slash = url.find_first_of("/?");
    std::string_view authority = url.substr(0, slash);
    const std::size_t at = authority.rfind('@');
    if (at != std::string_view::npos) authority.remove_prefix(at + 1);
    std::string_view port;
    // The brackets tell the colons of an IPv6 address from the one before the port: "[::1]:636"
    // gives the host "::1" and the port "636".
    if (authority.starts_with('[')) {
        const std::size_t close = authority.find(']');
        if (close == std::string_view::npos) return std::nullopt;
        parsed.host = std::string(authority.substr(1, close - 1));
        if (close + 1 < authority.size()) {
            if (authority[close + 1] != ':') return std::nullopt;
            port = authority.substr(close + 2);
        }
    } else {
        const std::size_t colon = authority.find(':');
        const auto host = LdapPartDecoded(authority.substr(0, colon));
        if (!host) return std::nullopt;
        parsed.host = *host;
        if (colon != std::string_view::npos) port = authority.substr(colon + 1);
    }
    if (!port.empty()) {
        const auto [end, error] =
            std::from_chars(port.data(), port.data() + port.size(), parsed.port);
        // The whole text must be one number in range: "636x" stops short of the end, a number too
        // large for int sets error, and 0 is refused because it stands for no port given.
        if (error != std::errc{} || end != port.data() + port.size() || parsed.port < 1 ||
            parsed.port > 65535) {
            return std::nullopt;
        }
    }
    if (slash == std::string_view::npos) return parsed;
    std::string_view rest = url.substr(slash);
    // A rest that begins with "?" instead is left alone: its first part is then empty, which is
    // the empty base.
    if (rest.starts_with('/')) rest.remove_prefix(1);

    const std::vector<std::string_view> parts = QueryParts(rest);
    if (parts.size() > 5) return std::nullopt;
    const auto base = LdapPartDecoded(parts[0]);
    if (!base) return std::nullopt;
    parsed.base = *base;
    if (parts.size() > 1 && !parts[1].empty()) {
        std::string_view list = parts[1];
        for (;;) {
            const std::size_t comma = list.find(',');
            const auto attribute = LdapPartDecoded(list.substr(0, comma));
            if (!attribute) return std::nullopt;
            if (!attribute->empty()) parsed.attributes.push_back(*attribute);
            if (comma == std::string_view::npos) break;
            list.remove_prefix(comma + 1);
        }
    }
    if (parts.size() > 2 && !parts[2].empty()) {
        const std::string scope = AsciiUpper(parts[2]);
        if (scope == "BASE") {
            parsed.scope = LdapUrl::Scope::Base;
        } else if (scope == "ONE") {
            parsed.scope = LdapUrl::Scope::OneLevel;
        } else if (scope == "SUB") {
            parsed.scope = LdapUrl::Scope::Subtree;
        } else {
            return std::nullopt;
        }
    }
    if (parts.size() > 3 && !parts[3].empty()) {
        const auto filter = LdapPartDecoded(parts[3]);
        if (!filter) return std::nullopt;
        parsed.filter = *filter;
    }
    // An extension marked critical ("!") that is not understood makes the address unusable.
    std::string_view extensions = parts.size() > 4 ? parts[4] : std::string_view();
    while (!extensions.empty()) {
        const std::size_t comma = extensions.find(',');
        const auto extension = LdapPartDecoded(extensions.substr(0, comma));
        if (!extension) return std::nullopt;
        // Tested before the "!" below, so that "!StartTLS" is not turned away as an unknown
        // critical extension. An unknown one without "!" is passed over.
        if (IsStartTlsExtension(*extension)) {
            parsed.startTls = true;
        } else if (extension->starts_with('!')) {
            return std::nullopt;
        }
        extensions = comma == std::string_view::npos ? "" : extensions.substr(comma + 1);
    }
    return parsed;
}

bool IsStartTlsExtension(std::string_view extension) {
    if (extension.starts_with('!')) extension.remove_prefix(1);
    // RFC 4511's OID of the StartTLS operation.
    return SameText(extension, "StartTLS") || extension == "1.3.6.1.4.1.1466.20037";
}

AddressBookError LdapFailure(const std::string& host, LdapFailureClass failure,
                             const std::string& what, const std::string& reason) {
    switch (failure) {
        // The texts for a refused password leave out what and reason; those arguments matter for
        // the other classes alone.
        case LdapFailureClass::WrongPassword:
            return AddressBookError(
                "the address book at " + host + " did not accept the user name and password",
                AddressBookError::Kind::SignIn);
        case LdapFailureClass::NoConnection:
            return AddressBookError("the address book at " + host + " " + what + ": " + reason,
                                    AddressBookError::Kind::Unreachable);
        case LdapFailureClass::Other:
            break;
    }
    return AddressBookError("the address book at " + host + " " + what + ": " + reason);
}

void PagedSearchBounds::Add(Contact contact, std::vector<Contact>& contacts,
                            Clock::time_point now) const {
    // The count is checked after the entry is kept, so 50000 contacts pass and the next one
    // raises. An entry without name and number is dropped and not counted, though the deadline is
    // still checked for it.
    if (!contact.name.empty() || !contact.numbers.empty()) contacts.push_back(std::move(contact));
    Check(contacts.size(), now);
}

void PagedSearchBounds::Check(std::size_t entries, Clock::time_point now) const {
    if (entries > kMaxLdapEntries) {
        throw AddressBookError("the address book at " + host_ + " holds more than " +
                               std::to_string(kMaxLdapEntries) + " entries: not read");
    }
    deadline_.Check(now);
}

void PagedSearchBounds::AfterPage(std::size_t entries, std::string_view cookie,
                                  Clock::time_point now) {
    const auto fail = [this](const std::string& what) {
        throw AddressBookError("the address book at " + host_ + " " + what + ": not read");
    };
    ++pages_;
    Check(entries, now);
    // Returning ahead of the two tests below lets a search end on page 5000, while a cookie that
    // comes with page 5000 raises, since it would lead to page 5001.
    if (cookie.empty()) return;
    // emplace reports false for a cookie already in the set. The set keeps a copy of its own, as
    // the caller's bytes need not outlive the call.
    if (!cookies_.emplace(cookie).second) fail("gave a page it gave before");
    if (pages_ >= kMaxLdapPages) {
        fail("gives more than " + std::to_string(kMaxLdapPages) + " pages");
    }
}

std::optional<NumberKind> LdapNumberKind(std::string_view attribute) {
    const std::string a = AsciiUpper(attribute);
    // These come first because "facsimileTelephoneNumber" contains "PHONE" and would otherwise
    // pass the general test below.
    if (a == "FACSIMILETELEPHONENUMBER" || a == "FAX" || a.find("PAGER") != std::string::npos) {
        return std::nullopt;
    }
    if (a == "TELEPHONENUMBER") return NumberKind::Work;
    if (a == "MOBILE" || a == "MOBILETELEPHONENUMBER") return NumberKind::Mobile;
    if (a == "HOMEPHONE" || a == "HOMETELEPHONENUMBER") return NumberKind::Home;
    // Names such as "ipPhone" and "otherMobile" end here; the exact names above contain the same
    // words and so must be tried before.
    if (a.find("PHONE") != std::string::npos || a.find("MOBILE") != std::string::npos) {
        return NumberKind::Other;
    }
    return std::nullopt;
}

void LdapEntryContact::Add(std::string_view attribute, std::string value) {
    if (SameText(attribute, "displayName")) {
        // A later value is taken only while the stored one is empty, so the first one with text
        // wins.
        if (displayName_.empty()) displayName_ = std::move(value);
    } else if (SameText(attribute, "cn")) {
        if (cn_.empty()) cn_ = std::move(value);
    } else if (const auto kind = LdapNumberKind(attribute)) {
        contact_.numbers.push_back({std::move(value), *kind});
    }
}

Contact LdapEntryContact::Take() {
    // The choice waits until here because displayName and cn may arrive in either order.
    contact_.name = ContactName(displayName_.empty() ? cn_ : displayName_, {}, "");
    return std::move(contact_);
}

}  // namespace quillet
