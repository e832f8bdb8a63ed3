// SPDX-License-Identifier: GPL-3.0-or-later
// LDAP on Windows through the system's own client library, wldap32. Without a user and a
// password the bind is Negotiate as the signed-in user (Kerberos, else NTLM), which is how an
// office reads Active Directory; with them, a simple bind as on Linux. TLS (ldaps://) is
// Schannel's, with the Windows certificate store.
// clang-format off
#include <windows.h>
#include <winldap.h>
#include <winber.h>
// clang-format on

#include <memory>

#include "addressbook/ldap_reader.hpp"
#include "addressbook/netrc.hpp"
#include "core/request_options.hpp"
#include "core/win32_text.hpp"

namespace quillet {
namespace {

// Reads the contacts of an LDAP directory in one synchronous pass. ReadLdap parses the address and
// hands it to a reader object used for that single call, which connects, binds and then searches
// page by page. The order is fixed, because connecting sets up the session handle and the timeout
// that the later steps use. Each entry is fed value by value into an LdapEntryContact, which
// yields the Contact. Handles and memory from wldap32 are owned by unique_ptrs with matching
// deleters, so they are released when an AddressBookError ends the pass early.
constexpr int kPageSize = 200;

struct Unbind {
    // Unbinding is also what frees the handle, so it is needed even when the connection or the
    // bind failed.
    void operator()(LDAP* ld) const { ldap_unbind_s(ld); }
};
struct FreeMessage {
    void operator()(LDAPMessage* m) const { ldap_msgfree(m); }
};
struct FreeControl {
    void operator()(LDAPControlW* c) const { ldap_control_freeW(c); }
};
struct FreeControls {
    void operator()(LDAPControlW** c) const { ldap_controls_freeW(c); }
};
struct FreeValues {
    void operator()(berval** v) const { ldap_value_free_len(v); }
};
struct FreeText {
    void operator()(wchar_t* t) const { ldap_memfreeW(t); }
};
struct FreeBer {
    // The second argument must be 0 for a BerElement that came from ldap_first_attributeW.
    void operator()(BerElement* b) const { ber_free(b, 0); }
};
struct FreeBerval {
    void operator()(berval* b) const { ber_bvfree(b); }
};
using Message = std::unique_ptr<LDAPMessage, FreeMessage>;
using Cookie = std::unique_ptr<berval, FreeBerval>;

// The result is a string of its own because wldap32 takes non-const wchar_t pointers; it must
// outlive the call that uses its data().
std::wstring Wide(std::string_view text) { return win32::WideFromUtf8(text); }

class WindowsLdapReader {
public:
    WindowsLdapReader(const LdapUrl& url, const SourceAddress& source, const ServerLogin& login)
        : url_(url), source_(source), login_(login) {}

    std::vector<Contact> Read(const LogSink& log) {
        Connect();
        Bind();
        std::vector<Contact> contacts = Search();
        if (log) {
            log("directory " + source_.url + ": " + std::to_string(contacts.size()) +
                " entries in " + std::to_string(pages_) + " page" + (pages_ == 1 ? "" : "s"));
        }
        return contacts;
    }

private:
    // Refused credentials get a fixed message without the code's text, whatever step reported
    // them; any other code is appended to the words in what.
    [[noreturn]] void Fail(ULONG code, const std::string& what) {
        if (code == LDAP_INVALID_CREDENTIALS) {
            throw AddressBookError("the address book at " + source_.host +
                                   " did not accept the user name and password");
        }
        // The text belongs to the library and must not be freed. A null result falls back to the
        // number.
        const wchar_t* text = ldap_err2stringW(code);
        throw AddressBookError(
            "the address book at " + source_.host + " " + what + ": " +
            (text ? win32::Utf8FromWide(text) : "error " + std::to_string(code)));
    }

    void Connect() {
        // A port in the address wins; otherwise ldaps gives 636 and ldap gives 389.
        const int port = url_.port != 0 ? url_.port : url_.secure ? LDAP_SSL_PORT : LDAP_PORT;
        std::wstring host = Wide(url_.host);
        // This only allocates the session; the network is first touched by ldap_connect below.
        ld_.reset(ldap_sslinitW(host.data(), static_cast<ULONG>(port), url_.secure ? 1 : 0));
        if (!ld_) Fail(LdapGetLastError(), "cannot be reached");
        ULONG version = LDAP_VERSION3;
        // The paging control needs LDAP version 3, and wldap32 starts at version 2.
        ldap_set_optionW(ld_.get(), LDAP_OPT_PROTOCOL_VERSION, &version);
        // wldap32 follows referrals by default; switched off, the search stays on the host that
        // the address names.
        ldap_set_optionW(ld_.get(), LDAP_OPT_REFERRALS, LDAP_OPT_OFF);
        const std::uint32_t ms = login_.timeoutMs != 0 ? login_.timeoutMs : kDefaultTimeoutMs;
        // 2500 ms becomes 2 s and 500000 µs here, while the server's time limit below takes whole
        // seconds and is rounded up to 3. Rounding down would turn 400 ms into 0, which means no
        // limit.
        timeout_ = {static_cast<LONG>(ms / 1000), static_cast<LONG>((ms % 1000) * 1000)};
        ULONG seconds = (ms + 999) / 1000;
        ldap_set_optionW(ld_.get(), LDAP_OPT_TIMELIMIT, &seconds);
        // Connected here rather than by the bind, so that an unreachable server or a TLS
        // session that fails is not reported as a refused sign-in.
        if (const ULONG rc = ldap_connect(ld_.get(), &timeout_); rc != LDAP_SUCCESS) {
            // A rejected certificate surfaces as one of these general codes, whose own text does
            // not mention certificates, so the message says where trust comes from.
            if (url_.secure && (rc == LDAP_SERVER_DOWN || rc == LDAP_CONNECT_ERROR)) {
                throw AddressBookError("the address book at " + source_.host +
                                       " did not complete a TLS connection (" +
                                       win32::Utf8FromWide(ldap_err2stringW(rc)) +
                                       "); its certificate must verify against the Windows "
                                       "certificate store");
            }
            Fail(rc, "cannot be reached");
        }
    }

    void Bind() {
        std::optional<Credentials> credentials = login_.credentials;
        if (!credentials && login_.netrcFile) {
            // No matching entry leaves credentials empty, as does a file that cannot be read,
            // since NetrcText then returns empty text. The bind then falls through to the
            // signed-in user.
            credentials = NetrcLogin(NetrcText(*login_.netrcFile), source_.host);
        }
        ULONG rc = LDAP_SUCCESS;
        if (!credentials) {
            // The signed-in user's own sign-in: no name and no password anywhere.
            rc = ldap_bind_sW(ld_.get(), nullptr, nullptr, LDAP_AUTH_NEGOTIATE);
        } else {
            std::wstring user = Wide(credentials->user);
            std::wstring password = Wide(credentials->password);
            rc = ldap_simple_bind_sW(ld_.get(), user.data(), password.data());
            // Wiped before rc is examined, because Fail throws and would skip it. Unlike memset,
            // this call is not optimized away.
            SecureZeroMemory(password.data(), password.size() * sizeof(wchar_t));
        }
        if (rc != LDAP_SUCCESS) Fail(rc, "refused the sign-in");
    }

    std::vector<Contact> Search() {
        std::vector<std::wstring> wanted;
        std::vector<wchar_t*> attributes;
        // With attributes in the address, displayName and cn are added so that a name can still be
        // found: "mail" asks for mail, displayName and cn. Without them the list stays empty and a
        // null pointer is passed, which requests all user attributes.
        if (!url_.attributes.empty()) {
            for (const std::string& a : url_.attributes) wanted.push_back(Wide(a));
            wanted.insert(wanted.end(), {L"displayName", L"cn"});
            // Pointers are taken only once wanted is complete, since a growing vector moves its
            // strings and would leave them dangling.
            for (std::wstring& a : wanted) attributes.push_back(a.data());
            attributes.push_back(nullptr);
        }
        std::wstring base = Wide(url_.base);
        std::wstring filter = Wide(url_.filter);
        std::vector<Contact> contacts;
        Cookie cookie;
        ULONG pageSize = kPageSize;
        PagedSearchBounds bounds(url_.host, PagedSearchBounds::Clock::now());
        for (;;) {
            LDAPControlW* page = nullptr;
            // A null cookie asks for the first page. The control is marked non-critical (0), so a
            // server that does not know paging may ignore it and answer in one piece.
            if (const ULONG rc =
                    ldap_create_page_controlW(ld_.get(), pageSize, cookie.get(), 0, &page);
                rc != LDAP_SUCCESS) {
                Fail(rc, "refused the search");
            }
            const std::unique_ptr<LDAPControlW, FreeControl> ownedPage(page);
            LDAPControlW* controls[] = {page, nullptr};
            LDAPMessage* result = nullptr;
            const ULONG rc =
                ldap_search_ext_sW(ld_.get(), base.data(), static_cast<ULONG>(url_.scope),
                                   filter.data(), attributes.empty() ? nullptr : attributes.data(),
                                   0, controls, nullptr, &timeout_, 0, &result);
            // Owned before rc is checked, because a failed search can still hand back a message
            // that has to be freed.
            const Message owned(result);
            // A server may refuse the page size itself, so the first page is retried with 100, 50,
            // 25, 12, 6, 3 and 1 before giving up. Once a page has succeeded the size stays fixed,
            // and the same code is an error.
            if (rc == LDAP_ADMIN_LIMIT_EXCEEDED && pages_ == 0 && pageSize > 1) {
                pageSize /= 2;
                continue;
            }
            if (rc != LDAP_SUCCESS) Fail(rc, "refused the search");
            ++pages_;
            // The entries point into result and are not freed singly; they are valid while owned
            // lives.
            for (LDAPMessage* e = ldap_first_entry(ld_.get(), result); e;
                 e = ldap_next_entry(ld_.get(), e)) {
                Contact contact = ReadEntry(e);
                if (!contact.name.empty() || !contact.numbers.empty()) {
                    contacts.push_back(std::move(contact));
                }
            }
            cookie = NextCookie(result);
            // A server that pages marks the end with a zero-length cookie; a missing cookie means
            // there was no usable page control.
            const bool last = !cookie || cookie->bv_len == 0;
            // The loop itself sets no limit on pages or time; bounds is given the running total,
            // the next cookie (empty after the last page) and the clock to judge by.
            bounds.AfterPage(
                contacts.size(),
                last ? std::string_view() : std::string_view(cookie->bv_val, cookie->bv_len),
                PagedSearchBounds::Clock::now());
            if (last) break;
        }
        return contacts;
    }

    // The cookie of the next page; empty when this was the last page or the server does not page.
    Cookie NextCookie(LDAPMessage* result) {
        ULONG code = 0;
        LDAPControlW** returned = nullptr;
        // FALSE keeps the message alive, since Search still owns it.
        if (ldap_parse_resultW(ld_.get(), result, &code, nullptr, nullptr, nullptr, &returned,
                               FALSE) != LDAP_SUCCESS ||
            !returned) {
            return nullptr;
        }
        const std::unique_ptr<LDAPControlW*, FreeControls> owned(returned);
        ULONG estimate = 0;
        berval* next = nullptr;
        // The cookie is allocated apart from the controls, so it outlives them and has its own
        // deleter.
        if (ldap_parse_page_controlW(ld_.get(), returned, &estimate, &next) != LDAP_SUCCESS) {
            return nullptr;
        }
        return Cookie(next);
    }

    Contact ReadEntry(LDAPMessage* entry) {
        LdapEntryContact contact;
        BerElement* position = nullptr;
        for (wchar_t* a = ldap_first_attributeW(ld_.get(), entry, &position); a;
             a = ldap_next_attributeW(ld_.get(), entry, position)) {
            const std::unique_ptr<wchar_t, FreeText> name(a);
            const std::unique_ptr<berval*, FreeValues> values(
                ldap_get_values_lenW(ld_.get(), entry, a));
            // Values are fetched with their lengths, because binary ones may contain zero bytes.
            // An attribute without values is skipped.
            if (!values) continue;
            const std::string attribute = win32::Utf8FromWide(a);
            for (berval** v = values.get(); *v; ++v) {
                contact.Add(attribute, std::string((*v)->bv_val, (*v)->bv_len));
            }
        }
        const std::unique_ptr<BerElement, FreeBer> ownedPosition(position);
        return contact.Take();
    }

    // These are references, so the caller's objects must outlive the reader.
    const LdapUrl& url_;
    const SourceAddress& source_;
    const ServerLogin& login_;
    std::unique_ptr<LDAP, Unbind> ld_;
    l_timeval timeout_{};
    // Counts successful pages only; zero is what allows Search to shrink the page size.
    int pages_ = 0;
};

}  // namespace

std::vector<Contact> ReadLdap(const SourceAddress& source, const ServerLogin& login,
                              const LogSink& log) {
    const std::optional<LdapUrl> url = ParseLdapUrl(source.url);
    if (!url) throw AddressBookError("the LDAP address " + source.url + " cannot be read");
    // Schannel takes its trust from the Windows store, so the option is rejected rather than
    // silently ignored.
    if (!login.caFile.empty()) {
        throw AddressBookError(
            "--cacert is not used for LDAP on Windows: add the CA that signed "
            "the server's certificate to the Windows certificate store");
    }
    return WindowsLdapReader(*url, source, login).Read(log);
}

}  // namespace quillet
