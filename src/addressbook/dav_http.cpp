// SPDX-License-Identifier: GPL-3.0-or-later
#include "addressbook/dav_http.hpp"

#include <chrono>

#include "addressbook/netrc.hpp"
#include "addressbook/source_address.hpp"
#include "core/request_options.hpp"
#include "core/text.hpp"
#include "http/curl_library.hpp"
#include "http/curl_options.hpp"
#include "http/curl_transfer.hpp"
#include "http/http_status.hpp"

namespace quillet {
namespace {

// Carries each request of an address-book run over one libcurl handle and turns transfer failures
// into AddressBookError. The constructor sets what stays the same for the whole run, and Send sets
// the rest on the same handle each time, so an option left alone in Send keeps its last value. The
// first Send fixes the origin that the password belongs to, and later addresses are compared with
// it through Origin. Redirects come back in the answer instead of being followed, so the next
// address has to pass through Send's checks as well.
bool IsCertificateFailure(CURLcode code) {
    return code == CURLE_PEER_FAILED_VERIFICATION || code == CURLE_SSL_CACERT_BADFILE ||
           code == CURLE_SSL_CERTPROBLEM || code == CURLE_SSL_ISSUER_ERROR;
}

}  // namespace

// The login's own credentials win, and the netrc text is read just when there are none. With
// neither, the empty credentials member is itself the nullopt that is returned.
std::optional<Credentials> OfferedLogin(const ServerLogin& login, std::string_view host) {
    if (login.credentials || !login.netrcFile) return login.credentials;
    return NetrcLogin(NetrcText(*login.netrcFile), host);
}

// One pass over the address, so decoded text is not decoded again: "%7e" becomes "~", "%2f"
// becomes "%2F", and "%2541" stays as it is because its "%25" is kept. Were that "%" decoded,
// "%2541" would turn into "%41" and look like an encoded "A".
std::string NormalizedHref(const std::string& absolute) {
    std::string key;
    key.reserve(absolute.size());
    for (size_t i = 0; i < absolute.size(); ++i) {
        // The bounds test needs two characters after the "%". A cut-off "%4" at the end, or a
        // "%zz", leaves low at -1 and is copied through as plain text.
        const int high =
            absolute[i] == '%' && i + 2 < absolute.size() ? HexDigitValue(absolute[i + 1]) : -1;
        const int low = high >= 0 ? HexDigitValue(absolute[i + 2]) : -1;
        if (low < 0) {
            key += absolute[i];
            continue;
        }
        const auto byte = static_cast<unsigned char>(high * 16 + low);
        // These bytes would change how the address is split, or could not be shown, so they keep
        // their encoded form: a "%2F" inside a card's name must not become a path separator.
        if (byte < 0x20 || byte == 0x7F || byte == '/' || byte == '?' || byte == '#' ||
            byte == '%') {
            key += '%';
            key += AsciiUpper(absolute.substr(i + 1, 2));
        } else {
            key += static_cast<char>(byte);
        }
        i += 2;
    }
    return key;
}

// Lives on the heap behind handle_, so the error buffer whose address libcurl is given in the
// constructor stays in one place.
struct DavHttp::Handle {
    // Declared first: the library stays open until the curl objects below are released.
    CurlLibrary library;
    const CurlFunctions& curl = library.Functions();
    EasyHandle easy{nullptr, {curl.easy_cleanup}};
    HeaderList headers{nullptr, {curl.slist_free_all}};
    char error[CURL_ERROR_SIZE] = {};
    TransferHooks hooks;  // none: an import is not repainted from inside a transfer
    // Set when a login or a netrc file was configured. It picks the wording for a 401 and allows
    // the switch to Basic alone in Send.
    bool signsIn = false;
};

DavHttp::DavHttp(const ServerLogin& login, std::string host)
    : handle_(std::make_unique<Handle>()), login_(login), host_(std::move(host)) {
    Handle& h = *handle_;
    if (!h.library.Loaded()) {
        throw AddressBookError("libcurl cannot be loaded: " + h.library.Error());
    }
    h.easy.reset(h.curl.easy_init());
    if (!h.easy) throw AddressBookError("libcurl cannot make a connection handle");
    // The calls below go through one Setter, and its code is checked once at the end, so a refused
    // option makes the constructor throw.
    Setter set(h.curl, h.easy.get());
    set.Set<CURLOPT_NOSIGNAL>(1L);
    set.Set<CURLOPT_ERRORBUFFER>(static_cast<char*>(h.error));
    set.Set<CURLOPT_USERAGENT>("Quillet");
    set.Set<CURLOPT_PROTOCOLS_STR>("http,https");
    // With following off, libcurl reports the target through CURLINFO_REDIRECT_URL, which Send
    // puts in the answer. Following here would skip Send's origin check for the new address.
    set.Set<CURLOPT_FOLLOWLOCATION>(0L);
    set.Set<CURLOPT_SSL_VERIFYPEER>(1L);
    set.Set<CURLOPT_SSL_VERIFYHOST>(2L);
    // Every encoding this libcurl can decode (gzip and deflate with zlib): a book's multiget
    // answers are repetitive XML and vCards, which shrink to a fraction.
    set.Set<CURLOPT_ACCEPT_ENCODING>("");
    // A file of extra CAs; the system's folder of CAs stays in use beside it.
    if (!login_.caFile.empty()) set.Set<CURLOPT_CAINFO>(login_.caFile.c_str());
    if (login_.credentials) {
        set.Set<CURLOPT_USERNAME>(login_.credentials->user.c_str());
        set.Set<CURLOPT_PASSWORD>(login_.credentials->password.c_str());
        h.signsIn = true;
    } else if (login_.netrcFile) {
        // An empty file name leaves CURLOPT_NETRC_FILE unset, and libcurl then looks for the netrc
        // file in the home directory.
        set.Set<CURLOPT_NETRC>(static_cast<long>(CURL_NETRC_OPTIONAL));
        if (!login_.netrcFile->empty()) set.Set<CURLOPT_NETRC_FILE>(login_.netrcFile->c_str());
        h.signsIn = true;
    }
    // Given two methods, libcurl first asks without a password to learn which one the server
    // takes. Send removes that extra round trip where it can.
    if (h.signsIn) set.Set<CURLOPT_HTTPAUTH>(static_cast<long>(CURLAUTH_BASIC | CURLAUTH_DIGEST));
    const long timeout = login_.timeoutMs != 0 ? login_.timeoutMs : kDefaultTimeoutMs;
    set.Set<CURLOPT_CONNECTTIMEOUT_MS>(timeout);
    set.Set<CURLOPT_XFERINFOFUNCTION>(static_cast<curl_xferinfo_callback>(OnProgress));
    // libcurl calls the progress function just when this is 0, so OnProgress would never run
    // without it.
    set.Set<CURLOPT_NOPROGRESS>(0L);
    set.Set<CURLOPT_WRITEFUNCTION>(static_cast<curl_write_callback>(OnBody));
    set.Set<CURLOPT_HEADERFUNCTION>(static_cast<curl_write_callback>(OnHeader));
    set.Set<CURLOPT_MAXFILESIZE_LARGE>(kMaxTextBody);
    if (set.code() != CURLE_OK) {
        throw AddressBookError(std::string("libcurl refused a setting: ") +
                               h.curl.easy_strerror(set.code()));
    }
}

DavHttp::~DavHttp() = default;

DavAnswer DavHttp::Send(const std::string& method, const std::string& url, const std::string& depth,
                        const std::string& body) {
    Handle& h = *handle_;
    const long timeout = login_.timeoutMs != 0 ? login_.timeoutMs : kDefaultTimeoutMs;
    Transfer transfer(h.hooks, std::chrono::milliseconds(timeout));
    // libcurl keeps a pointer to the header list and does not copy it, so the list lives in the
    // handle and outlasts the transfer.
    h.headers.reset();
    const auto add = [&h](const std::string& line) {
        curl_slist* grown = h.curl.slist_append(h.headers.get(), line.c_str());
        if (!grown) throw AddressBookError("out of memory");
        // slist_append returns the same head once the list has an entry. Ownership is given up
        // first, since reset(grown) alone would free the very list it is taking over. On failure
        // the old list is still owned.
        h.headers.release();
        h.headers.reset(grown);
    };
    if (!depth.empty()) add("Depth: " + depth);
    if (!body.empty()) add("Content-Type: application/xml; charset=utf-8");
    // A header name with no value removes the header: libcurl would otherwise send "Expect:
    // 100-continue" with larger bodies and wait for the server's go-ahead.
    add("Expect:");

    Setter set(h.curl, h.easy.get());
    // The user's password goes to the server the address names and nowhere else, as curl keeps
    // it from a redirect's target: another server named in an answer is asked without it
    // (a netrc file still gives that server's own login), and never over plain HTTP after TLS.
    const std::string origin = Origin(url);
    // Set by the first request and not moved afterwards, whatever server later addresses name.
    if (origin_.empty()) origin_ = origin;
    if (origin_.starts_with("HTTPS/") && !origin.starts_with("HTTPS/")) {
        throw AddressBookError("the address book at " + host_ +
                               " leads to an address without TLS: not followed");
    }
    if (login_.credentials) {
        // Scheme, host and port must all match, so another port on the same host gets no password.
        // The null pointers clear what an earlier request left on the handle, and a return to the
        // first server sets it again.
        const bool home = origin == origin_;
        set.Set<CURLOPT_USERNAME>(home ? login_.credentials->user.c_str() : nullptr);
        set.Set<CURLOPT_PASSWORD>(home ? login_.credentials->password.c_str() : nullptr);
    }
    set.Set<CURLOPT_URL>(url.c_str());
    set.Set<CURLOPT_HTTPHEADER>(h.headers.get());
    if (body.empty()) {
        set.Set<CURLOPT_HTTPGET>(1L);
    } else {
        set.Set<CURLOPT_POST>(1L);
        // The size is given explicitly, so libcurl does not look for a terminating zero.
        // POSTFIELDS is not copied either: body has to stay alive until easy_perform returns.
        set.Set<CURLOPT_POSTFIELDSIZE_LARGE>(static_cast<curl_off_t>(body.size()));
        set.Set<CURLOPT_POSTFIELDS>(body.data());
    }
    // Replaces just the verb: a PROPFIND or REPORT with a body is sent as a POST under another
    // name. Null restores the standard verb, or a GET would go out under the previous request's.
    set.Set<CURLOPT_CUSTOMREQUEST>(method == "GET" ? nullptr : method.c_str());
    set.Set<CURLOPT_TIMEOUT_MS>(static_cast<long>(transfer.totalLimit.count()));
    // These three point at the local transfer, so they are set anew in each call before
    // easy_perform.
    set.Set<CURLOPT_WRITEDATA>(&transfer);
    set.Set<CURLOPT_HEADERDATA>(&transfer);
    set.Set<CURLOPT_XFERINFODATA>(&transfer);
    // Emptied so that the text of an earlier failure is not reported for this request.
    h.error[0] = '\0';
    transfer.Start();
    // A refused option skips the transfer and is reported like a failed one. If a callback stopped
    // the transfer, its own reason replaces libcurl's general code.
    CURLcode code = set.code() != CURLE_OK ? set.code() : h.curl.easy_perform(h.easy.get());
    if (code != CURLE_OK && transfer.abortReason != CURLE_OK) code = transfer.abortReason;
    ++requests_;

    DavAnswer answer;
    curl_off_t down = 0, up = 0;
    long head = 0, request = 0;
    h.curl.easy_getinfo(h.easy.get(), CURLINFO_SIZE_DOWNLOAD_T, &down);
    h.curl.easy_getinfo(h.easy.get(), CURLINFO_SIZE_UPLOAD_T, &up);
    h.curl.easy_getinfo(h.easy.get(), CURLINFO_HEADER_SIZE, &head);
    h.curl.easy_getinfo(h.easy.get(), CURLINFO_REQUEST_SIZE, &request);
    // Added before the failure check, so bytes of a failed transfer count too. A value libcurl
    // cannot give stays 0.
    bytesMoved_ += down + up + head + request;
    if (code != CURLE_OK) {
        // A transfer the callbacks stopped (a stall, the deadline) has curl's text, not the
        // buffer's.
        const bool stopped = transfer.abortReason != CURLE_OK;
        std::string detail =
            h.error[0] && !stopped ? std::string(h.error) : h.curl.easy_strerror(code);
        if (IsCertificateFailure(code)) {
            throw AddressBookError("the certificate of the address book at " + host_ +
                                       " did not verify (" + detail +
                                       "); give the CA that signed it with --cacert FILE",
                                   AddressBookError::Kind::Certificate);
        }
        throw AddressBookError("the address book at " + host_ + " could not be read: Error: " +
                                   std::to_string(static_cast<int>(code)) + " - " + detail,
                               AddressBookError::Kind::Unreachable);
    }
    h.curl.easy_getinfo(h.easy.get(), CURLINFO_RESPONSE_CODE, &answer.status);
    // The one status raised as an error here. Others, such as 404 or a redirect, go back to the
    // caller in answer.status.
    if (answer.status == kHttpUnauthorized) {
        throw AddressBookError(
            "the address book at " + host_ +
                (h.signsIn ? " did not accept the user name and password"
                           : " asks for a user name and password (give user@ in the address, or "
                             "--netrc)"),
            AddressBookError::Kind::SignIn);
    }
    // A server that takes Basic alone gets it from now on without first asking for it.
    long offered = 0;
    h.curl.easy_getinfo(h.easy.get(), CURLINFO_HTTPAUTH_AVAIL, &offered);
    // Equality, not a bit test: a server that offers Basic and Digest keeps both.
    if (h.signsIn && offered == static_cast<long>(CURLAUTH_BASIC)) {
        Setter(h.curl, h.easy.get()).Set<CURLOPT_HTTPAUTH>(static_cast<long>(CURLAUTH_BASIC));
    }
    char* location = nullptr;
    h.curl.easy_getinfo(h.easy.get(), CURLINFO_REDIRECT_URL, &location);
    // The string belongs to the curl handle, so it is copied and not freed.
    if (location) answer.redirect = location;
    answer.body = std::move(transfer.text);
    return answer;
}

// Gives a key such as "HTTPS/HOST/443/". The default port is filled in, so an address with ":443"
// and one without compare equal, and the slash after the scheme lets Send tell "HTTPS/" from
// "HTTP/".
std::string DavHttp::Origin(const std::string& url) const {
    const Handle& h = *handle_;
    UrlHandle address(h.curl.url(), {h.curl.url_cleanup});
    if (!address || h.curl.url_set(address.get(), CURLUPART_URL, url.c_str(), 0) != CURLUE_OK) {
        throw AddressBookError("the address book address cannot be read: " + url);
    }
    std::string origin;
    for (const CURLUPart part : {CURLUPART_SCHEME, CURLUPART_HOST, CURLUPART_PORT}) {
        char* text = nullptr;
        if (h.curl.url_get(address.get(), part, &text, CURLU_DEFAULT_PORT) == CURLUE_OK && text) {
            origin += AsciiUpper(text) + "/";
            h.curl.free(text);
        }
    }
    return origin;
}

// Setting a second URL on a handle that already holds one resolves it against the first: "b/1.vcf"
// on a base path "/dav/ann/" gives "/dav/ann/b/1.vcf", while on "/dav/ann" it gives
// "/dav/b/1.vcf".
std::string DavHttp::Resolve(const std::string& base, const std::string& href) const {
    const Handle& h = *handle_;
    UrlHandle address(h.curl.url(), {h.curl.url_cleanup});
    if (!address || h.curl.url_set(address.get(), CURLUPART_URL, base.c_str(), 0) != CURLUE_OK ||
        h.curl.url_set(address.get(), CURLUPART_URL, href.c_str(), 0) != CURLUE_OK) {
        throw AddressBookError("the address book at " + host_ + " named an address that " +
                               "cannot be read: " + href);
    }
    // Credentials travel only in the login, never in an address that could be shown.
    h.curl.url_set(address.get(), CURLUPART_USER, nullptr, 0);
    h.curl.url_set(address.get(), CURLUPART_PASSWORD, nullptr, 0);
    char* text = nullptr;
    if (h.curl.url_get(address.get(), CURLUPART_URL, &text, 0) != CURLUE_OK || !text) {
        throw AddressBookError("out of memory");
    }
    std::string resolved(text);
    h.curl.free(text);
    return resolved;
}

}  // namespace quillet
