// SPDX-License-Identifier: GPL-3.0-or-later
#include "addressbook/ldap_reader.hpp"

#include <array>
#include <filesystem>
#include <memory>

#include "addressbook/ldap_certificate.hpp"
#include "addressbook/ldap_library.hpp"
#include "addressbook/netrc.hpp"
#include "core/request_options.hpp"

namespace quillet {
namespace {

// Entries asked for in one page, at first; a server that allows fewer per page gets half as many
// until it takes the size.
constexpr int kPageSize = 200;

// Owners of what libldap hands out, released with the library's own functions.
struct Unbind {
    // Points to the function table, which must outlive the owner. unique_ptr does not call its
    // deleter for a null pointer, so an owner may start out empty.
    const LdapFunctions* f;
    void operator()(LDAP* ld) const { f->unbind_ext_s(ld, nullptr, nullptr); }
};
struct FreeUrl {
    const LdapFunctions* f;
    void operator()(LDAPURLDesc* d) const { f->free_urldesc(d); }
};
struct FreeMessage {
    const LdapFunctions* f;
    void operator()(LDAPMessage* m) const { f->msgfree(m); }
};
struct FreeControl {
    const LdapFunctions* f;
    void operator()(LDAPControl* c) const { f->control_free(c); }
};
struct FreeControls {
    const LdapFunctions* f;
    void operator()(LDAPControl** c) const { f->controls_free(c); }
};
struct FreeValues {
    const LdapFunctions* f;
    void operator()(berval** v) const { f->value_free_len(v); }
};
struct FreeText {
    const LdapFunctions* f;
    void operator()(char* t) const { f->memfree(t); }
};
struct FreeBer {
    const LdapFunctions* f;
    // The 0 leaves the buffer alone: the element that walks an entry's attributes reads the
    // message's own data, which goes with the message.
    void operator()(BerElement* b) const { f->ber_free(b, 0); }
};
using Connection = std::unique_ptr<LDAP, Unbind>;
using Message = std::unique_ptr<LDAPMessage, FreeMessage>;

// The cookie of the paged-results control, released with the library's own function.
class Cookie {
public:
    explicit Cookie(const LdapFunctions& f) : f_(f) {}
    ~Cookie() { f_.ber_memfree(value_.bv_val); }
    // A copy would release the same bytes a second time.
    Cookie(const Cookie&) = delete;
    Cookie& operator=(const Cookie&) = delete;
    berval* get() { return &value_; }
    bool empty() const { return value_.bv_len == 0; }
    // Takes over the bytes of fresh and releases those held before, so the caller must not free
    // fresh afterwards.
    void Take(berval fresh) {
        f_.ber_memfree(value_.bv_val);
        value_ = fresh;
    }

private:
    const LdapFunctions& f_;
    // Empty at the start, which asks the server for the first page.
    berval value_{0, nullptr};
};

bool Contains(std::string_view text, std::string_view part) {
    return AsciiUpper(text).find(AsciiUpper(part)) != std::string::npos;
}

class LdapReader {
public:
    // Keeps references to the arguments, so they must outlive the reader; ld_ stays null until
    // Connect has a handle.
    LdapReader(const LdapFunctions& f, const SourceAddress& source, const ServerLogin& login,
               const ReadDeadline& deadline)
        : f_(f), source_(source), login_(login), deadline_(deadline), ld_(nullptr, {&f}) {}

    std::vector<Contact> Read(const LogSink& log) {
        LDAPURLDesc* parsed = nullptr;
        if (f_.url_parse(source_.url.c_str(), &parsed) != LDAP_SUCCESS || !parsed) {
            throw AddressBookError("the LDAP address " + source_.url + " cannot be read");
        }
        // Lives to the end of Read, because Search hands libldap the base and the filter straight
        // out of it.
        const std::unique_ptr<LDAPURLDesc, FreeUrl> url(parsed, {&f_});
        // Settled before Connect, which acts on it, and before anything can reach Fail, which
        // reads it. An ldaps connection is TLS from its first byte and needs no switch.
        startTls_ = source_.scheme == "ldap" && (login_.startTls || AsksForStartTls(*url));
        Connect(*url);
        Bind(log);
        std::vector<Contact> contacts = Search(*url);
        if (log) {
            log("directory " + source_.url + ": " + std::to_string(contacts.size()) +
                " entries in " + std::to_string(pages_) + " page" + (pages_ == 1 ? "" : "s"));
        }
        return contacts;
    }

private:
    // Turns a libldap code into the exception for the user, from the most specific cause to the
    // least: password, certificate, other TLS trouble, server not reached, anything else.
    [[noreturn]] void Fail(int code, const std::string& what) {
        char* diagnostic = nullptr;
        // The handle is still null when initialize itself failed. The text handed out is a copy
        // that has to be released, hence the owner on the next line.
        if (ld_) f_.get_option(ld_.get(), LDAP_OPT_DIAGNOSTIC_MESSAGE, &diagnostic);
        const std::unique_ptr<char, FreeText> owned(diagnostic, {&f_});
        const std::string detail = diagnostic && *diagnostic ? std::string(diagnostic) : "";
        if (code == LDAP_INVALID_CREDENTIALS) {
            throw LdapFailure(source_.host, LdapFailureClass::WrongPassword, what, "");
        }
        // A diagnostic with a failed connection comes from the TLS layer: the server was reached.
        const bool tlsFailed = (source_.scheme == "ldaps" || startTls_) && !detail.empty() &&
                               (code == LDAP_SERVER_DOWN || code == LDAP_CONNECT_ERROR);
        // OpenSSL names the certificate; with GnuTLS libldap's own check of the certificate
        // fails with a code GnuTLS has no text for.
        if (tlsFailed && (Contains(detail, "certif") || detail == "(unknown error code)")) {
            // CertificateProblem makes a second connection, so it is asked only when the
            // diagnostic does not name the certificate itself. Should it return nothing, the
            // diagnostic is shown after all.
            const std::string why =
                Contains(detail, "certif")
                    ? detail
                    : CertificateProblem(f_, ld_.get(), startTls_, login_.caFile);
            throw AddressBookError("the certificate of the address book at " + source_.host +
                                       " did not verify (" + (why.empty() ? detail : why) +
                                       "); give the CA that signed it with --cacert FILE",
                                   AddressBookError::Kind::Certificate);
        }
        if (tlsFailed) {
            throw AddressBookError("the address book at " + source_.host +
                                   " did not complete a TLS connection (" + detail + ")");
        }
        // A time-out counts as a server not reached, be it from connecting, from the bind or from
        // ReadPage, which passes LDAP_TIMEOUT itself.
        const bool down =
            code == LDAP_SERVER_DOWN || code == LDAP_CONNECT_ERROR || code == LDAP_TIMEOUT;
        throw LdapFailure(source_.host,
                          down ? LdapFailureClass::NoConnection : LdapFailureClass::Other, what,
                          f_.err2string(code) + (detail.empty() ? "" : " (" + detail + ")"));
    }

    void Connect(const LDAPURLDesc& url) {
        const std::string host = std::string(url.lud_host ? url.lud_host : "");
        const bool ipv6 = host.find(':') != std::string::npos;
        const std::string uri = source_.scheme + "://" + (ipv6 ? "[" + host + "]" : host) +
                                (url.lud_port ? ":" + std::to_string(url.lud_port) : "");
        LDAP* ld = nullptr;
        // Sets up the handle without contacting the server; that happens in f_.connect below, once
        // the options are in place.
        if (const int rc = f_.initialize(&ld, uri.c_str()); rc != LDAP_SUCCESS) {
            Fail(rc, "cannot be reached");
        }
        ld_.reset(ld);
        // Controls, and with them paging, as well as StartTLS belong to version 3 of the protocol.
        const int version = LDAP_VERSION3;
        f_.set_option(ld, LDAP_OPT_PROTOCOL_VERSION, &version);
        // libldap does not follow referrals to other servers; references among the results are
        // passed over in ReadPage.
        f_.set_option(ld, LDAP_OPT_REFERRALS, LDAP_OPT_OFF);
        const int ms =
            static_cast<int>(login_.timeoutMs != 0 ? login_.timeoutMs : kDefaultTimeoutMs);
        // Seconds and microseconds: 2500 ms give {2, 500000}. ReadPage uses the same limit for its
        // own waits.
        limit_ = {ms / 1000, (ms % 1000) * 1000};
        f_.set_option(ld, LDAP_OPT_NETWORK_TIMEOUT, &limit_);
        f_.set_option(ld, LDAP_OPT_TIMEOUT, &limit_);
        // The certificate is always checked; a CA file of the user's is trusted beside it.
        const int demand = LDAP_OPT_X_TLS_DEMAND;
        f_.set_option(ld, LDAP_OPT_X_TLS_REQUIRE_CERT, &demand);
        if (!login_.caFile.empty()) TrustBesideTheSystem(ld);
        const int client = 0;
        // Builds the handle's TLS context from the options set so far, so it has to follow the
        // certificate check and the CA settings and precede the connection; 0 asks for a client's
        // context.
        f_.set_option(ld, LDAP_OPT_X_TLS_NEWCTX, &client);
        // Connected here rather than by the bind, so that an unreachable server or a TLS
        // session that fails is not reported as a refused sign-in.
        if (const int rc = f_.connect(ld); rc != LDAP_SUCCESS) Fail(rc, "cannot be reached");
        // Comes before Bind, so that the password travels inside TLS; a server that refuses the
        // switch ends the read here and is not spoken to in the clear.
        if (startTls_) {
            if (const int rc = f_.start_tls_s(ld, nullptr, nullptr); rc != LDAP_SUCCESS) {
                Fail(rc, "did not start TLS");
            }
        }
    }

    static bool AsksForStartTls(const LDAPURLDesc& url) {
        // The array ends with a null pointer and is itself null when the address has no
        // extensions.
        for (char** e = url.lud_exts; e && *e; ++e) {
            if (IsStartTlsExtension(*e)) return true;
        }
        return false;
    }

    // libldap takes one CA file, and the user's would replace the system's store. The store
    // stays in use as a CA folder: the one configured, else the folder of the configured CA
    // file (on Debian /etc/ssl/certs, which holds every CA as a file of its own).
    void TrustBesideTheSystem(LDAP* ld) {
        char* folder = nullptr;
        // A null handle reads libldap's global settings, which come from its configuration.
        f_.get_option(nullptr, LDAP_OPT_X_TLS_CACERTDIR, &folder);
        const std::unique_ptr<char, FreeText> ownedFolder(folder, {&f_});
        if (!folder || !*folder) {
            char* file = nullptr;
            f_.get_option(nullptr, LDAP_OPT_X_TLS_CACERTFILE, &file);
            const std::unique_ptr<char, FreeText> ownedFile(file, {&f_});
            // For example "/etc/ssl/certs/ca-certificates.crt" gives "/etc/ssl/certs". With no
            // file configured store stays empty and no folder is set.
            const std::string store =
                file ? std::filesystem::path(file).parent_path().string() : std::string();
            if (!store.empty()) f_.set_option(ld, LDAP_OPT_X_TLS_CACERTDIR, store.c_str());
        }
        f_.set_option(ld, LDAP_OPT_X_TLS_CACERTFILE, login_.caFile.c_str());
    }

    void Bind(const LogSink& log) {
        // Without credentials both the name and the password are empty, which makes the simple
        // bind an anonymous one.
        const std::optional<Credentials> credentials = OfferedLogin(login_, source_.host);
        std::string password = credentials ? credentials->password : std::string();
        const std::string warning = ClearPasswordWarning(source_, startTls_);
        // Logged before the bind, and only when there is a password to send.
        if (!password.empty() && !warning.empty() && log) log(warning);
        // Points into password without copying, so the string must stay unchanged until the bind
        // returns.
        berval secret{password.size(), password.data()};
        const int rc = f_.sasl_bind_s(ld_.get(), credentials ? credentials->user.c_str() : "",
                                      LDAP_SASL_SIMPLE, &secret, nullptr, nullptr, nullptr);
        // Done ahead of the test below, because Fail throws and nothing after it would run.
        password.assign(password.size(), '\0');
        if (rc != LDAP_SUCCESS) Fail(rc, "refused the sign-in");
    }

    // Without a scope in the address the subtree below the base is read: the base alone (the
    // standard's default) is an organisational unit, not the people in it.
    int Scope(const LDAPURLDesc& url) const {
        const size_t path = source_.url.find('/', source_.url.find("://") + 3);
        const std::string rest = path == std::string::npos ? "" : source_.url.substr(path);
        const size_t attrs = rest.find('?');
        const size_t scope = attrs == std::string::npos ? attrs : rest.find('?', attrs + 1);
        const bool given =
            scope != std::string::npos && scope + 1 < rest.size() && rest[scope + 1] != '?';
        return given ? url.lud_scope : LDAP_SCOPE_SUBTREE;
    }

    std::vector<Contact> Search(const LDAPURLDesc& url) {
        std::vector<std::string> wanted;
        std::vector<char*> attributes;
        if (url.lud_attrs) {
            for (char** a = url.lud_attrs; *a; ++a) wanted.emplace_back(*a);
            // Asked for beside the address's own list, since LdapEntryContact takes names from
            // these two; a list of numbers alone would give contacts without a name.
            wanted.insert(wanted.end(), {"displayName", "cn"});
            // The pointers are collected once wanted is complete: adding to it later could move
            // the strings and leave them dangling.
            for (std::string& a : wanted) attributes.push_back(a.data());
            attributes.push_back(nullptr);
        }
        const char* filter = url.lud_filter ? url.lud_filter : "(objectClass=*)";
        const int scope = Scope(url);
        std::vector<Contact> contacts;
        Cookie cookie(f_);
        int pageSize = kPageSize;
        PagedSearchBounds bounds(source_.host, deadline_);
        for (;;) {
            LDAPControl* page = nullptr;
            // Carries the page size and the cookie of the page before. The 0 marks the control as
            // not critical, so a server that does not page may ignore it and send everything as
            // one page.
            if (const int rc = f_.create_page_control(ld_.get(), pageSize, cookie.get(), 0, &page);
                rc != LDAP_SUCCESS) {
                Fail(rc, "refused the search");
            }
            const std::unique_ptr<LDAPControl, FreeControl> ownedPage(page, {&f_});
            std::array<LDAPControl*, 2> controls{page, nullptr};
            int id = 0;
            // Starts the search without waiting for it; id is what ReadPage collects the answers
            // by. Without a list in the address the null attributes ask for all of them.
            if (const int rc = f_.search_ext(ld_.get(), url.lud_dn ? url.lud_dn : "", scope, filter,
                                             attributes.empty() ? nullptr : attributes.data(), 0,
                                             controls.data(), nullptr, nullptr, 0, &id);
                rc != LDAP_SUCCESS) {
                Fail(rc, "refused the search");
            }
            const std::size_t before = contacts.size();
            const Message result = ReadPage(id, contacts, bounds);
            int rc = LDAP_SUCCESS;
            berval next = PageEnd(result.get(), rc);
            // Halving is tried until the first page has succeeded: 200, 100, 50, 25, 12, 6, 3, 1,
            // and a refusal at 1 is a failure. The cookie is still empty then, so the retry starts
            // the search afresh.
            if (rc == LDAP_ADMINLIMIT_EXCEEDED && pages_ == 0 && pageSize > 1) {
                f_.ber_memfree(next.bv_val);
                // Drops what the refused attempt already brought; the retry reads the same entries
                // again and would double them.
                contacts.resize(before);
                pageSize /= 2;
                continue;
            }
            // Handed over before the test below, so that the bytes are released even when Fail
            // throws.
            cookie.Take(next);
            if (rc != LDAP_SUCCESS) Fail(rc, "refused the search");
            ++pages_;
            bounds.AfterPage(contacts.size(),
                             std::string_view(cookie.get()->bv_val, cookie.get()->bv_len),
                             PagedSearchBounds::Clock::now());
            // No cookie means the last page, or a server that does not page at all.
            if (cookie.empty()) break;
        }
        return contacts;
    }

    // The entries of the page that search id asks for, read one at a time so that only one is
    // held, and its final message. The search is abandoned when a bound stops it.
    Message ReadPage(int id, std::vector<Contact>& contacts, const PagedSearchBounds& bounds) {
        struct Abandon {
            const LdapFunctions& f;
            LDAP* ld;
            int id;
            bool done = false;
            ~Abandon() {
                if (!done) f.abandon_ext(ld, id, nullptr, nullptr);
            }
        } pending{f_, ld_.get(), id};
        for (;;) {
            LDAPMessage* message = nullptr;
            // A fresh copy for each message: the limit applies to one answer, while the import's
            // deadline is kept by bounds.
            timeval wait = limit_;
            const int type = f_.result(ld_.get(), id, LDAP_MSG_ONE, &wait, &message);
            Message owned(message, {&f_});
            // 0 means that nothing came within the wait. Leaving through Fail here or below also
            // abandons the search, as pending is not done.
            if (type == 0) Fail(LDAP_TIMEOUT, "did not answer the search");
            if (type < 0) {
                int rc = LDAP_OTHER;
                // A negative type carries no message to take the code from, so it is read from the
                // handle; LDAP_OTHER stands if none is given.
                f_.get_option(ld_.get(), LDAP_OPT_RESULT_CODE, &rc);
                Fail(rc, "refused the search");
            }
            if (type == LDAP_RES_SEARCH_RESULT) {
                // The server has finished this search, so there is nothing left to abandon.
                pending.done = true;
                return owned;
            }
            // Mostly references to other servers, which hold no entry.
            if (type != LDAP_RES_SEARCH_ENTRY) continue;
            // ReadEntry copies what it needs, for the message is released at the end of this turn.
            // Add throws at a bound, and pending then abandons the rest.
            bounds.Add(ReadEntry(message), contacts, PagedSearchBounds::Clock::now());
        }
    }

    // The page's result code in code, and the cookie of the next page: empty when this was the
    // last page or the server does not page.
    berval PageEnd(LDAPMessage* result, int& code) {
        LDAPControl** returned = nullptr;
        // Two codes are at play: code receives the server's verdict on the search, rc tells
        // whether the message could be parsed. The final 0 keeps libldap from freeing the message,
        // which the caller owns.
        if (const int rc =
                f_.parse_result(ld_.get(), result, &code, nullptr, nullptr, nullptr, &returned, 0);
            rc != LDAP_SUCCESS) {
            code = rc;
            return {0, nullptr};
        }
        const std::unique_ptr<LDAPControl*, FreeControls> owned(returned, {&f_});
        berval next{0, nullptr};
        LDAPControl* paging = f_.control_find(LDAP_CONTROL_PAGEDRESULTS, returned, nullptr);
        ber_int_t estimate = 0;
        // The cookie's bytes are allocated for the caller, who must release them or give them to
        // Cookie. The server's estimate of the total is not used.
        if (paging) f_.parse_pageresponse_control(ld_.get(), paging, &estimate, &next);
        return next;
    }

    Contact ReadEntry(LDAPMessage* entry) {
        LdapEntryContact contact;
        BerElement* position = nullptr;
        // first_attribute creates position and next_attribute moves it on, one attribute a turn; a
        // null name ends the walk.
        for (char* a = f_.first_attribute(ld_.get(), entry, &position); a;
             a = f_.next_attribute(ld_.get(), entry, position)) {
            const std::unique_ptr<char, FreeText> name(a, {&f_});
            const std::unique_ptr<berval*, FreeValues> values(
                f_.get_values_len(ld_.get(), entry, a), {&f_});
            if (!values) continue;
            for (berval** v = values.get(); *v; ++v) {
                // Built with the length, because a value is a run of bytes that may contain a
                // zero.
                contact.Add(a, std::string((*v)->bv_val, (*v)->bv_len));
            }
        }
        // Owned from here on, since position is set by the walk above; it may still be null, and
        // then nothing is freed.
        const std::unique_ptr<BerElement, FreeBer> ownedPosition(position, {&f_});
        return contact.Take();
    }

    const LdapFunctions& f_;
    const SourceAddress& source_;
    const ServerLogin& login_;
    const ReadDeadline& deadline_;
    // Closed through f_ when the reader goes, so the library must still be loaded at that point.
    Connection ld_;
    timeval limit_{};  // the wait for any one answer
    bool startTls_ = false;
    // Pages read in full: reported in the log, and while it is 0 Search may still lower the page
    // size.
    int pages_ = 0;
};

}  // namespace

std::vector<Contact> ReadLdap(const SourceAddress& source, const ServerLogin& login,
                              const ReadDeadline& deadline, const LogSink& log) {
    // Declared ahead of the reader, so it outlives it: the reader's destructor still calls into
    // the library to close the connection.
    const LdapLibrary library;
    return LdapReader(library.Functions(), source, login, deadline).Read(log);
}

}  // namespace quillet
