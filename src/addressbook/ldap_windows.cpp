// SPDX-License-Identifier: GPL-3.0-or-later
// LDAP on Windows through the system's own client library, wldap32. Without a user and a
// password, on a PC in a domain the bind is Negotiate as the signed-in user (Kerberos, else
// NTLM), which is how an office reads Active Directory; elsewhere, or where the server refuses
// that, the directory is read anonymously as on Linux. With them, a simple bind as on Linux.
// TLS (ldaps://, StartTLS) is Schannel's, with the Windows certificate store.
// clang-format off
#include <windows.h>
#include <winldap.h>
#include <winber.h>
#include <lm.h>
// clang-format on

#include <memory>

#include "addressbook/ldap_reader.hpp"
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
using Connection = std::unique_ptr<LDAP, Unbind>;
using Message = std::unique_ptr<LDAPMessage, FreeMessage>;
using Cookie = std::unique_ptr<berval, FreeBerval>;

// The result is a string of its own because wldap32 takes non-const wchar_t pointers; it must
// outlive the call that uses its data().
std::wstring Wide(std::string_view text) { return win32::WideFromUtf8(text); }

LdapFailureClass ClassOf(ULONG code) {
    if (code == LDAP_INVALID_CREDENTIALS) return LdapFailureClass::WrongPassword;
    const bool down =
        code == LDAP_SERVER_DOWN || code == LDAP_CONNECT_ERROR || code == LDAP_TIMEOUT;
    return down ? LdapFailureClass::NoConnection : LdapFailureClass::Other;
}

// Whether this PC is a member of a domain, where the signed-in user's own sign-in reaches the
// directory; a PC in a workgroup has none to give.
bool InDomain() {
    LPWSTR name = nullptr;
    NETSETUP_JOIN_STATUS status = NetSetupUnknownStatus;
    if (NetGetJoinInformation(nullptr, &name, &status) != NERR_Success) return false;
    NetApiBufferFree(name);
    return status == NetSetupDomainName;
}

class WindowsLdapReader {
public:
    WindowsLdapReader(const LdapUrl& url, const SourceAddress& source, const ServerLogin& login,
                      const ReadDeadline& deadline)
        : url_(url), source_(source), login_(login), deadline_(deadline) {}

    std::vector<Contact> Read(const LogSink& log) {
        startTls_ = !url_.secure && (login_.startTls || url_.startTls);
        Connect();
        if (startTls_) StartTls();
        Bind(log);
        std::vector<Contact> contacts = Search();
        if (log) {
            log("directory " + source_.url + ": " + std::to_string(contacts.size()) +
                " entries in " + std::to_string(pages_) + " page" + (pages_ == 1 ? "" : "s"));
        }
        return contacts;
    }

private:
    [[noreturn]] void Fail(ULONG code, const std::string& what) {
        const wchar_t* text = ldap_err2stringW(code);
        throw LdapFailure(source_.host, ClassOf(code), what,
                          text ? win32::Utf8FromWide(text) : "error " + std::to_string(code));
    }

    // A TLS session that did not come about: Schannel gives no reason, and the certificate is
    // what fails most. The server was reached (StartTLS, or the port takes connections).
    [[noreturn]] void FailTls(ULONG code) {
        throw AddressBookError("the address book at " + source_.host +
                                   " did not complete a TLS connection (" +
                                   win32::Utf8FromWide(ldap_err2stringW(code)) +
                                   "); its certificate must verify against the Windows "
                                   "certificate store",
                               AddressBookError::Kind::Certificate);
    }

    // A session to the server, not yet connected; TLS from the start for ldaps://.
    Connection Open(bool secure) {
        const int port = url_.port != 0 ? url_.port : url_.secure ? LDAP_SSL_PORT : LDAP_PORT;
        std::wstring host = Wide(url_.host);
        Connection ld(ldap_sslinitW(host.data(), static_cast<ULONG>(port), secure ? 1 : 0));
        if (!ld) Fail(LdapGetLastError(), "cannot be reached");
        ULONG version = LDAP_VERSION3;
        ldap_set_optionW(ld.get(), LDAP_OPT_PROTOCOL_VERSION, &version);
        ldap_set_optionW(ld.get(), LDAP_OPT_REFERRALS, LDAP_OPT_OFF);
        ULONG seconds = static_cast<ULONG>(timeout_.tv_sec) + (timeout_.tv_usec > 0 ? 1 : 0);
        ldap_set_optionW(ld.get(), LDAP_OPT_TIMELIMIT, &seconds);
        return ld;
    }

    void Connect() {
        const std::uint32_t ms = login_.timeoutMs != 0 ? login_.timeoutMs : kDefaultTimeoutMs;
        timeout_ = {static_cast<LONG>(ms / 1000), static_cast<LONG>((ms % 1000) * 1000)};
        ld_ = Open(url_.secure);
        // Connected here rather than by the bind, so that an unreachable server or a TLS
        // session that fails is not reported as a refused sign-in.
        const ULONG rc = ldap_connect(ld_.get(), &timeout_);
        if (rc == LDAP_SUCCESS) return;
        // wldap32 says the same for a port nobody listens on and for a TLS session that
        // failed: a plain connection to the port tells which.
        if (url_.secure && (rc == LDAP_SERVER_DOWN || rc == LDAP_CONNECT_ERROR) &&
            ldap_connect(Open(false).get(), &timeout_) == LDAP_SUCCESS) {
            FailTls(rc);
        }
        Fail(rc, "cannot be reached");
    }

    void StartTls() {
        ULONG answered = LDAP_SUCCESS;
        const ULONG rc = ldap_start_tls_sW(ld_.get(), &answered, nullptr, nullptr, nullptr);
        if (rc == LDAP_SUCCESS) return;
        // The server refused the operation, or took it and the TLS session failed.
        if (answered != LDAP_SUCCESS) Fail(answered, "did not start TLS");
        if (rc == LDAP_SERVER_DOWN || rc == LDAP_CONNECT_ERROR || rc == LDAP_LOCAL_ERROR) {
            FailTls(rc);
        }
        Fail(rc, "did not start TLS");
    }

    void Bind(const LogSink& log) {
        const std::optional<Credentials> credentials = OfferedLogin(login_, source_.host);
        if (!credentials) return BindWithoutPassword();
        const std::string warning = ClearPasswordWarning(source_, startTls_);
        if (!credentials->password.empty() && !warning.empty() && log) log(warning);
        std::wstring user = Wide(credentials->user);
        std::wstring password = Wide(credentials->password);
        const ULONG rc = ldap_simple_bind_sW(ld_.get(), user.data(), password.data());
        SecureZeroMemory(password.data(), password.size() * sizeof(wchar_t));
        if (rc != LDAP_SUCCESS) Fail(rc, "refused the sign-in");
    }

    // In a domain the signed-in user's own sign-in (no name and no password anywhere), else, or
    // where the server refuses it, anonymously.
    void BindWithoutPassword() {
        if (InDomain()) {
            const ULONG rc = ldap_bind_sW(ld_.get(), nullptr, nullptr, LDAP_AUTH_NEGOTIATE);
            if (rc == LDAP_SUCCESS) return;
            if (ClassOf(rc) == LdapFailureClass::NoConnection) Fail(rc, "refused the sign-in");
        }
        const ULONG rc = ldap_simple_bind_sW(ld_.get(), nullptr, nullptr);
        if (rc != LDAP_SUCCESS) Fail(rc, "refused the sign-in");
    }

    std::vector<Contact> Search() {
        std::vector<std::wstring> wanted;
        std::vector<wchar_t*> attributes;
        if (!url_.attributes.empty()) {
            for (const std::string& a : url_.attributes) wanted.push_back(Wide(a));
            wanted.insert(wanted.end(), {L"displayName", L"cn"});
            for (std::wstring& a : wanted) attributes.push_back(a.data());
            attributes.push_back(nullptr);
        }
        std::wstring base = Wide(url_.base);
        std::wstring filter = Wide(url_.filter);
        std::vector<Contact> contacts;
        Cookie cookie;
        ULONG pageSize = kPageSize;
        PagedSearchBounds bounds(url_.host, deadline_);
        for (;;) {
            LDAPControlW* page = nullptr;
            if (const ULONG rc =
                    ldap_create_page_controlW(ld_.get(), pageSize, cookie.get(), 0, &page);
                rc != LDAP_SUCCESS) {
                Fail(rc, "refused the search");
            }
            const std::unique_ptr<LDAPControlW, FreeControl> ownedPage(page);
            LDAPControlW* controls[] = {page, nullptr};
            ULONG id = 0;
            if (const ULONG rc = ldap_search_extW(
                    ld_.get(), base.data(), static_cast<ULONG>(url_.scope), filter.data(),
                    attributes.empty() ? nullptr : attributes.data(), 0, controls, nullptr,
                    static_cast<ULONG>(timeout_.tv_sec), 0, &id);
                rc != LDAP_SUCCESS) {
                Fail(rc, "refused the search");
            }
            const std::size_t before = contacts.size();
            const Message result = ReadPage(id, contacts, bounds);
            ULONG rc = LDAP_SUCCESS;
            cookie = PageEnd(result.get(), rc);
            if (rc == LDAP_ADMIN_LIMIT_EXCEEDED && pages_ == 0 && pageSize > 1) {
                contacts.resize(before);
                cookie.reset();
                pageSize /= 2;
                continue;
            }
            if (rc != LDAP_SUCCESS) Fail(rc, "refused the search");
            ++pages_;
            const bool last = !cookie || cookie->bv_len == 0;
            bounds.AfterPage(
                contacts.size(),
                last ? std::string_view() : std::string_view(cookie->bv_val, cookie->bv_len),
                PagedSearchBounds::Clock::now());
            if (last) break;
        }
        return contacts;
    }

    // The entries of the page that search id asks for, read one at a time so that only one is
    // held, and its final message. The search is abandoned when a bound stops it.
    Message ReadPage(ULONG id, std::vector<Contact>& contacts, const PagedSearchBounds& bounds) {
        struct Abandon {
            LDAP* ld;
            ULONG id;
            bool done = false;
            ~Abandon() {
                if (!done) ldap_abandon(ld, id);
            }
        } pending{ld_.get(), id};
        for (;;) {
            LDAPMessage* message = nullptr;
            l_timeval wait = timeout_;
            const ULONG type = ldap_result(ld_.get(), id, LDAP_MSG_ONE, &wait, &message);
            Message owned(message);
            if (type == 0) Fail(LDAP_TIMEOUT, "did not answer the search");
            if (type == static_cast<ULONG>(-1)) Fail(LdapGetLastError(), "refused the search");
            if (type == LDAP_RES_SEARCH_RESULT) {
                pending.done = true;
                return owned;
            }
            if (type != LDAP_RES_SEARCH_ENTRY) continue;
            bounds.Add(ReadEntry(message), contacts, PagedSearchBounds::Clock::now());
        }
    }

    // The page's result code in code, and the cookie of the next page: empty when this was the
    // last page or the server does not page.
    Cookie PageEnd(LDAPMessage* result, ULONG& code) {
        LDAPControlW** returned = nullptr;
        if (const ULONG rc = ldap_parse_resultW(ld_.get(), result, &code, nullptr, nullptr, nullptr,
                                                &returned, FALSE);
            rc != LDAP_SUCCESS) {
            code = rc;
            return nullptr;
        }
        if (!returned) return nullptr;
        const std::unique_ptr<LDAPControlW*, FreeControls> owned(returned);
        ULONG estimate = 0;
        berval* next = nullptr;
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

    const LdapUrl& url_;
    const SourceAddress& source_;
    const ServerLogin& login_;
    const ReadDeadline& deadline_;
    Connection ld_;
    l_timeval timeout_{};  // the wait for any one answer
    bool startTls_ = false;
    // Counts successful pages only; zero is what allows Search to shrink the page size.
    int pages_ = 0;
};

}  // namespace

std::vector<Contact> ReadLdap(const SourceAddress& source, const ServerLogin& login,
                              const ReadDeadline& deadline, const LogSink& log) {
    const std::optional<LdapUrl> url = ParseLdapUrl(source.url);
    if (!url) throw AddressBookError("the LDAP address " + source.url + " cannot be read");
    if (!login.caFile.empty()) {
        throw AddressBookError(
            "--cacert is not used for LDAP on Windows: add the CA that signed "
            "the server's certificate to the Windows certificate store");
    }
    return WindowsLdapReader(*url, source, login, deadline).Read(log);
}

}  // namespace quillet
