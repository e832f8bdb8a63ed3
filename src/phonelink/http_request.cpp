// SPDX-License-Identifier: GPL-3.0-or-later
// One HTTP/1.0 request over a libcurl easy handle. libcurl is opened by the request itself (see
// CurlLibrary); when it cannot be loaded, the session step fails.
//
// The steps follow the telephone link's original engine: session (the easy handle and its
// agent), connection (host, port, credentials), connect time-out, request (flags, accept types,
// verb, referrer), send, body. libcurl sends and reads in one perform call, so "send" below
// covers the whole transfer: any transfer error, including a stall, a reset or a body shorter
// than its Content-Length, is reported as a failed send and never yields a partial page.
//
// Error texts are "Error: " + curl's numeric code + " - " + curl_easy_strerror(code): one fixed
// message per code, as a system message table gives it.
//
// The option setter and the handle owners are in curl_options.hpp, the transfer callbacks in
// curl_transfer.*. GetInfo below checks its result type against the item's type class, since
// curl calls go through CurlLibrary's function pointers.
#include "phonelink/http_request.hpp"

#include <chrono>
#include <cstdint>
#include <exception>
#include <filesystem>
#include <type_traits>

#include "core/phone_address.hpp"
#include "core/request_options.hpp"
#include "http/curl_library.hpp"
#include "http/curl_options.hpp"
#include "http/curl_transfer.hpp"

namespace quillet {

namespace {

std::string ErrorText(CURLcode code, const std::string& text) {
    return "Error: " + std::to_string(static_cast<unsigned>(code)) + " - " + text;
}

// curl_easy_strerror(CURLE_FAILED_INIT), for when the library itself is missing.
constexpr const char* kFailedInitText = "Failed initialization";

// One call of the engine after its start line, step by step. Members are declared so that the
// easy handle is released before everything it points to.
class Request {
public:
    Request(const HttpContext& ctx, const std::string& url, const std::string& body,
            const RequestOptions& options, const UrlParts& parts)
        : ctx_(ctx),
          body_(body),
          options_(options),
          parts_(parts),
          flags_(RequestFlags(options)),
          timeoutMs_(EffectiveTimeout(ctx, options)),
          hooks_{ctx.processEvents, ctx.cancelled},
          transfer_(hooks_, std::chrono::milliseconds(timeoutMs_)),
          address_(nullptr, {curl_.url_cleanup}),
          headers_(nullptr, {curl_.slist_free_all}),
          easy_(nullptr, {curl_.easy_cleanup}) {
        report_.url = ShownAddress(url);
        report_.post = !body.empty();
    }

    const RequestReport& Report() const { return report_; }

    bool Run(std::string& response, long* status) {
        if (!OpenSession() || !Connect()) return false;
        SetTimeout();
        const CURLcode opened = OpenRequest();
        CURLcode sent = opened == CURLE_OK ? Perform(status) : opened;
        response.clear();
        return Finish(sent, response);
    }

private:
    // The request's own "timeout" option, else the context's; a time-out of 0 would stop every
    // transfer at once, so it means the default.
    static std::uint32_t EffectiveTimeout(const HttpContext& ctx, const RequestOptions& options) {
        const std::uint32_t ms = options.Value("timeout").empty() && ctx.timeoutMs != 0
                                     ? ctx.timeoutMs
                                     : TimeoutMs(options);
        return ms == 0 ? kDefaultTimeoutMs : ms;
    }

    // The request's own credentials, else the context's (the sign-in dialog, the keyring,
    // --user). Own ones without a password, as from an address "user@host", give way to the
    // context's: they cannot sign in, and the dialog would otherwise ask in vain.
    static Credentials EffectiveCredentials(const HttpContext& ctx, const RequestOptions& options) {
        Credentials own{options.Value("username"), options.Value("password")};
        if (own.password.empty() && ctx.credentials) return *ctx.credentials;
        return own;
    }

    // Loads libcurl (see CurlLibrary), then makes the easy handle with its agent.
    bool OpenSession() {
        if (!library_.Loaded()) {
            return SessionFailed(ErrorText(CURLE_FAILED_INIT, kFailedInitText) + " (" +
                                 library_.Error() + ")");
        }
        easy_.reset(curl_.easy_init());
        if (!easy_) return SessionFailed(LastErrorText(CURLE_FAILED_INIT));
        Setter set = MakeSetter();
        set.Set<CURLOPT_NOSIGNAL>(1L);
        if (!agent_.empty()) set.Set<CURLOPT_USERAGENT>(agent_.c_str());
        return set.code() == CURLE_OK || SessionFailed(LastErrorText(set.code()));
    }

    bool SessionFailed(const std::string& error) {
        Failed(CURLE_FAILED_INIT, error);
        Log(ctx_, "HTTP Error: Cannot retrieve handle from internetOpen: " + error);
        return false;
    }

    std::string LastErrorText(CURLcode code) const {
        return ErrorText(code, curl_.easy_strerror(code));
    }

    void Failed(CURLcode code, const std::string& text) {
        report_.error = static_cast<int>(code);
        report_.errorText = text;
    }

    Setter MakeSetter() const { return Setter(curl_, easy_.get()); }

    // Reads one item of the answer; T must be the type libcurl writes for the item's class.
    template <CURLINFO Info, typename T>
    void GetInfo(T* value) const {
        constexpr int kType = Info & CURLINFO_TYPEMASK;
        static_assert((kType == CURLINFO_LONG && std::is_same_v<T, long>) ||
                          (kType == CURLINFO_OFF_T && std::is_same_v<T, curl_off_t>),
                      "wrong result type for this curl item");
        curl_.easy_getinfo(easy_.get(), Info, value);
    }

    // Host, port and credentials. An address that cannot be used fails here, before anything is
    // sent. Credentials are offered when the server asks, with the scheme it asks for.
    bool Connect() {
        Setter set = MakeSetter();
        if (!parts_.problem.empty()) {
            report_.addressProblem = parts_.problem;
            Failed(CURLE_URL_MALFORMAT, LastErrorText(CURLE_URL_MALFORMAT));
            Log(ctx_, "Error establish connection: " + report_.errorText);
            return false;
        }
        address_.reset(curl_.url());
        if (!address_) set.Fail(CURLE_OUT_OF_MEMORY);
        if (set.code() == CURLE_OK) set.Fail(UrlCode(SetUrlPart(CURLUPART_HOST, parts_.host)));
        if (set.code() == CURLE_OK) {
            set.Fail(UrlCode(SetUrlPart(CURLUPART_PORT, std::to_string(parts_.port))));
        }
        const Credentials& login = credentials_;
        if ((!login.user.empty() || !login.password.empty()) && !(flags_ & request_flag::kNoAuth)) {
            set.Set<CURLOPT_USERNAME>(login.user.c_str());
            set.Set<CURLOPT_PASSWORD>(login.password.c_str());
            set.Set<CURLOPT_HTTPAUTH>(static_cast<long>(CURLAUTH_BASIC | CURLAUTH_DIGEST));
        }
        if ((UsesNetrc(options_) || ctx_.netrcFile) && !(flags_ & request_flag::kNoAuth)) {
            set.Set<CURLOPT_NETRC>(static_cast<long>(CURL_NETRC_OPTIONAL));
            if (!netrcFile_.empty()) set.Set<CURLOPT_NETRC_FILE>(netrcFile_.c_str());
            set.Set<CURLOPT_HTTPAUTH>(static_cast<long>(CURLAUTH_BASIC | CURLAUTH_DIGEST));
        }
        if (set.code() == CURLE_OK) return true;
        Failed(set.code(), LastErrorText(set.code()));
        Log(ctx_, "Error establish connection: " + report_.errorText);
        return false;
    }

    CURLUcode SetUrlPart(CURLUPart part, const std::string& value) {
        return curl_.url_set(address_.get(), part, value.c_str(), 0);
    }

    // The time-out bounds the connection attempt here, and every stall of the transfer in the
    // progress callback; the whole transfer ends at twice the time-out (see Transfer).
    void SetTimeout() {
        Setter set = MakeSetter();
        set.Set<CURLOPT_CONNECTTIMEOUT_MS>(static_cast<long>(timeoutMs_));
        // libcurl's own timer wakes the transfer exactly at the deadline, which a peer that
        // trickles with long gaps would otherwise let the callbacks notice up to a second late.
        set.Set<CURLOPT_TIMEOUT_MS>(static_cast<long>(transfer_.totalLimit.count()));
        const CURLcode code = set.code();
        if (code != CURLE_OK) {
            Log(ctx_,
                "Error setting timeout " + std::to_string(timeoutMs_) + ": " + LastErrorText(code));
        }
    }

    // Scheme, path, HTTP/1.0, headers, verb and body, TLS checks and the callbacks. A failure
    // is logged here; the request then cannot be sent, which the send step reports too.
    CURLcode OpenRequest() {
        Setter set = MakeSetter();
        const bool post = !body_.empty();
        AddHeader(set, "Accept: " + AcceptTypes(options_));
        if (flags_ & (request_flag::kReload | request_flag::kPragmaNoCache)) {
            AddHeader(set, "Pragma: no-cache");
        }
        if (post) {
            AddHeader(set, ContentTypeHeader(options_));
            AddHeader(set, "Expect:");
        }
        if (set.code() == CURLE_OK) {
            const char* scheme = (flags_ & request_flag::kSecure) ? "https" : "http";
            set.Fail(UrlCode(SetUrlPart(CURLUPART_SCHEME, scheme)));
        }
        if (set.code() == CURLE_OK && !parts_.objectPath.empty()) {
            set.Fail(UrlCode(SetUrlPart(CURLUPART_PATH, parts_.objectPath)));
        }
        set.Set<CURLOPT_CURLU>(address_.get());
        set.Set<CURLOPT_PATH_AS_IS>(1L);
        set.Set<CURLOPT_HTTP_VERSION>(static_cast<long>(CURL_HTTP_VERSION_1_0));
        set.Set<CURLOPT_HTTPHEADER>(headers_.get());
        set.Set<CURLOPT_FOLLOWLOCATION>(0L);
        set.Set<CURLOPT_SSL_VERIFYPEER>(1L);
        set.Set<CURLOPT_SSL_VERIFYHOST>((flags_ & request_flag::kIgnoreCertCnInvalid) ? 0L : 2L);
        if (!referer_.empty()) set.Set<CURLOPT_REFERER>(referer_.c_str());
        if (post) {
            set.Set<CURLOPT_POST>(1L);
            set.Set<CURLOPT_POSTFIELDSIZE_LARGE>(static_cast<curl_off_t>(body_.size()));
            set.Set<CURLOPT_POSTFIELDS>(body_.data());
        } else {
            set.Set<CURLOPT_HTTPGET>(1L);
        }

        Transfer& t = transfer_;
        t.fileName = options_.Value("TOFILE");
        t.toFile = !t.fileName.empty();
        // The casts also check that each callback has exactly the type libcurl calls.
        set.Set<CURLOPT_WRITEFUNCTION>(static_cast<curl_write_callback>(OnBody));
        set.Set<CURLOPT_WRITEDATA>(&t);
        set.Set<CURLOPT_HEADERFUNCTION>(static_cast<curl_write_callback>(OnHeader));
        set.Set<CURLOPT_HEADERDATA>(&t);
        set.Set<CURLOPT_XFERINFOFUNCTION>(static_cast<curl_xferinfo_callback>(OnProgress));
        set.Set<CURLOPT_XFERINFODATA>(&t);
        set.Set<CURLOPT_NOPROGRESS>(0L);
        if (!t.toFile) set.Set<CURLOPT_MAXFILESIZE_LARGE>(kMaxTextBody);

        if (set.code() != CURLE_OK) {
            Log(ctx_, "HttpOpenRequest: " + parts_.objectPath + " : " + std::to_string(timeoutMs_) +
                          " : " + LastErrorText(set.code()));
        }
        return set.code();
    }

    void AddHeader(Setter& set, const std::string& line) {
        if (set.code() != CURLE_OK) return;
        curl_slist* grown = curl_.slist_append(headers_.get(), line.c_str());
        if (!grown) return set.Fail(CURLE_OUT_OF_MEMORY);
        headers_.release();
        headers_.reset(grown);
    }

    CURLcode Perform(long* status) {
        transfer_.Start();
        CURLcode code = CURLE_OK;
        const auto transfer = [&] { code = RunTransfer(curl_, easy_.get(), transfer_); };
        if (ctx_.runTransfer) {
            ctx_.runTransfer(transfer);
        } else {
            transfer();
        }
        if (code != CURLE_OK && transfer_.abortReason != CURLE_OK) code = transfer_.abortReason;
        long answered = 0;
        GetInfo<CURLINFO_RESPONSE_CODE>(&answered);
        if (status) *status = answered;
        report_.status = answered;
        if (ctx_.answered) ctx_.answered(answered);
        return code;
    }

    // The result rules, after the send: a failed transfer logs its line; text mode needs at
    // least one body byte, file mode the announced length (without one, at least one byte).
    bool Finish(CURLcode code, std::string& response) {
        Transfer& t = transfer_;
        report_.bodyBytes = t.total;
        if (t.foreign) {
            DropFile();
            std::rethrow_exception(t.foreign);
        }
        if (t.errorRaised) {
            // An ordinary error raised during the transfer ends the request quietly.
            Failed(CURLE_ABORTED_BY_CALLBACK, LastErrorText(CURLE_ABORTED_BY_CALLBACK));
            DropFile();
            return false;
        }
        if (code == CURLE_OK && t.toFile) code = CloseFile();
        if (code != CURLE_OK) {
            DropFile();
            Failed(code, LastErrorText(code));
            Log(ctx_, "http: FAILURE " + report_.url + " (" + options_.Value("TIMEOUT") + ") " +
                          report_.errorText);
            return false;
        }
        if (!t.toFile) {
            response = std::move(t.text);
            return t.total > 0;
        }
        curl_off_t expected = -1;
        GetInfo<CURLINFO_CONTENT_LENGTH_DOWNLOAD_T>(&expected);
        const bool ok = expected >= 0 ? t.total == expected : t.total > 0;
        if (!ok) DropFile();
        return ok;
    }

    // Creates the file now when no body byte came, then closes it.
    CURLcode CloseFile() {
        Transfer& t = transfer_;
        if (!t.fileCreated && !t.CreateFile()) return CURLE_WRITE_ERROR;
        t.file.close();
        return t.file.fail() ? CURLE_WRITE_ERROR : CURLE_OK;
    }

    // A file of this request that did not come out whole is removed.
    void DropFile() {
        Transfer& t = transfer_;
        if (!t.fileCreated) return;
        t.file.close();
        std::error_code ignored;
        std::filesystem::remove(t.fileName, ignored);
    }

    // Declared first: the library stays open until the curl objects below are released.
    const CurlLibrary library_;
    const CurlFunctions& curl_ = library_.Functions();
    const HttpContext& ctx_;
    const std::string& body_;
    const RequestOptions& options_;
    const UrlParts& parts_;
    const std::uint32_t flags_;
    const std::uint32_t timeoutMs_;
    const std::string agent_ = options_.Value("agent");
    const Credentials credentials_ = EffectiveCredentials(ctx_, options_);
    const std::string netrcFile_ = UsesNetrc(options_) ? options_.Value("netrc-file")
                                   : ctx_.netrcFile    ? *ctx_.netrcFile
                                                       : std::string();
    const std::string referer_ = options_.Value("Referer");
    const TransferHooks hooks_;
    Transfer transfer_;
    RequestReport report_;
    UrlHandle address_;
    HeaderList headers_;
    EasyHandle easy_;
};

}  // namespace

void Log(const HttpContext& ctx, const std::string& text) {
    if (ctx.log) ctx.log(text);
}

bool HttpRequest(const HttpContext& ctx, const std::string& url, const std::string& body,
                 const std::string& options, std::string& response, long* status) {
    return HttpRequest(ctx, url, body, RequestOptions(options), response, status);
}

bool HttpRequest(const HttpContext& ctx, const std::string& typedUrl, const std::string& body,
                 RequestOptions list, std::string& response, long* status) {
    if (status) *status = 0;
    const std::string url = Trim(typedUrl);
    const UrlParts parts = SplitUrl(url, list);
    Log(ctx, StartLine(parts.port, ShownAddress(url), list));
    try {
        Request request(ctx, url, body, list, parts);
        const bool ok = request.Run(response, status);
        if (ctx.reported) ctx.reported(request.Report());
        return ok;
    } catch (const std::exception&) {
        return false;
    }
}

}  // namespace quillet
