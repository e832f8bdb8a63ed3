// SPDX-License-Identifier: GPL-3.0-or-later
#include "sim_auth.hpp"

#include <openssl/evp.h>
#include <openssl/rand.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>
#include <stdexcept>

namespace quillet::sim {

namespace {

// Decides whether an Authorization value proves the configured credentials, and builds the
// challenge to send back when it does not. Refuse picks the scheme: Basic compares the entire
// header text, while Digest parses the parameters, recomputes the response and then looks the
// nonce up among the issued ones. Each Digest refusal issues a nonce through NewNonce, and a later
// request must quote it with a rising count, so the nonce list ties requests together and is
// touched only under the mutex. It keeps the newest 64; a client quoting a dropped nonce is
// refused and gets a fresh one.
constexpr size_t kKeptNonces = 64;

// The digits are lower-case, which matters because digests are compared as text: byte 0xa5 becomes
// "a5".
std::string Hex(const unsigned char* bytes, size_t length) {
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string text;
    text.reserve(length * 2);
    for (size_t i = 0; i < length; ++i) {
        text += kDigits[bytes[i] >> 4];
        text += kDigits[bytes[i] & 0x0f];
    }
    return text;
}

std::string Md5Hex(const std::string& data) {
    // The buffer fits the largest digest OpenSSL has; EVP_Digest sets length to the 16 bytes of
    // MD5, so the result has 32 digits.
    std::array<unsigned char, EVP_MAX_MD_SIZE> digest{};
    unsigned int length = 0;
    if (EVP_Digest(data.data(), data.size(), digest.data(), &length, EVP_md5(), nullptr) != 1) {
        throw std::runtime_error("MD5 is not available");
    }
    return Hex(digest.data(), length);
}

// The argument counts raw bytes, so RandomHex(16) gives 32 characters. A failing generator throws
// instead of yielding a predictable value.
std::string RandomHex(size_t bytes) {
    std::vector<unsigned char> buffer(bytes);
    if (RAND_bytes(buffer.data(), static_cast<int>(buffer.size())) != 1) {
        throw std::runtime_error("no random bytes for a nonce");
    }
    return Hex(buffer.data(), buffer.size());
}

std::string Base64(const std::string& data) {
    // EVP_EncodeBlock writes four characters per started group of three bytes and a closing NUL:
    // 10 bytes need 16 + 1. The returned length leaves the NUL out, so the resize below drops it.
    std::string text(4 * ((data.size() + 2) / 3) + 1, '\0');
    const int length = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(text.data()),
                                       reinterpret_cast<const unsigned char*>(data.data()),
                                       static_cast<int>(data.size()));
    text.resize(static_cast<size_t>(length));
    return text;
}

// Compares without an early exit, so the time taken does not tell how much of a secret matched.
bool SameSecret(const std::string& a, const std::string& b) {
    // Unequal lengths must count as a difference up front, because the loop covers only a: for
    // "ab" and "abc" every compared byte matches.
    unsigned char diff = a.size() == b.size() ? 0 : 1;
    for (size_t i = 0; i < a.size(); ++i) {
        diff |= static_cast<unsigned char>(a[i] ^ (i < b.size() ? b[i] : 0));
    }
    return diff == 0;
}

bool StartsWithWordNoCase(const std::string& text, const std::string& word) {
    // The size test comes first so that text[word.size()] exists. A bare "Digest" fails here, and
    // so does "Digestive x".
    if (text.size() <= word.size() || text[word.size()] != ' ') return false;
    return std::equal(word.begin(), word.end(), text.begin(), [](char a, char b) {
        return std::tolower(static_cast<unsigned char>(a)) ==
               std::tolower(static_cast<unsigned char>(b));
    });
}

// The first match wins when a name is repeated. The pointer refers into params and lasts only as
// long as they do.
const std::string* Find(const std::vector<std::pair<std::string, std::string>>& params,
                        const std::string& name) {
    for (const auto& [key, value] : params) {
        if (key == name) return &value;
    }
    return nullptr;
}

// nc is exactly eight hex digits.
std::optional<std::uint64_t> ParseNonceCount(const std::string& text) {
    std::uint64_t value = 0;
    // from_chars also succeeds on a partial match, so the end check is what rejects "0000001g".
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value, 16);
    if (text.size() != 8 || ec != std::errc() || end != text.data() + text.size()) {
        return std::nullopt;
    }
    return value;
}

}  // namespace

std::string DigestResponse(const std::string& user, const std::string& realm,
                           const std::string& password, const std::string& method,
                           const std::string& uri, const std::string& nonce, const std::string& nc,
                           const std::string& cnonce) {
    // Both inner hashes enter the outer one as hex text, and nc as the characters received:
    // "0000000a" must not be turned into 10.
    const std::string ha1 = Md5Hex(user + ":" + realm + ":" + password);
    const std::string ha2 = Md5Hex(method + ":" + uri);
    return Md5Hex(ha1 + ":" + nonce + ":" + nc + ":" + cnonce + ":auth:" + ha2);
}

std::optional<std::vector<std::pair<std::string, std::string>>> ParseDigestHeader(
    const std::string& value) {
    if (!StartsWithWordNoCase(value, "Digest")) return std::nullopt;
    std::vector<std::pair<std::string, std::string>> params;
    size_t i = std::string("Digest").size();
    const auto skipSpace = [&] {
        while (i < value.size() && (value[i] == ' ' || value[i] == '\t')) ++i;
    };
    // Each pass takes one name=value pair and the comma after it. Input may end after a comma or
    // right after the scheme, which gives an empty list; two commas in a row give an empty name
    // and fail.
    for (;;) {
        skipSpace();
        if (i >= value.size()) break;
        const size_t nameStart = i;
        while (i < value.size() && value[i] != '=' && value[i] != ',' && value[i] != ' ') ++i;
        std::string name = value.substr(nameStart, i - nameStart);
        skipSpace();
        if (name.empty() || i >= value.size() || value[i] != '=') return std::nullopt;
        ++i;
        skipSpace();
        std::string item;
        if (i < value.size() && value[i] == '"') {
            ++i;
            bool closed = false;
            while (i < value.size()) {
                const char c = value[i++];
                if (c == '"') {
                    closed = true;
                    break;
                }
                // A backslash is dropped and the next character taken literally, so "a\"b" yields
                // a"b and the inner quote does not end the value.
                if (c == '\\' && i < value.size()) {
                    item += value[i++];
                } else {
                    item += c;
                }
            }
            if (!closed) return std::nullopt;
        } else {
            // An unquoted value ends at a comma or space and may be empty.
            const size_t start = i;
            while (i < value.size() && value[i] != ',' && value[i] != ' ') ++i;
            item = value.substr(start, i - start);
        }
        std::transform(name.begin(), name.end(), name.begin(),
                       [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
        params.emplace_back(std::move(name), std::move(item));
        skipSpace();
        if (i < value.size()) {
            if (value[i] != ',') return std::nullopt;
            ++i;
        }
    }
    return params;
}

AuthGate::AuthGate(AuthScheme scheme, std::string realm, std::string user, std::string password)
    : scheme_(scheme),
      realm_(std::move(realm)),
      user_(std::move(user)),
      password_(std::move(password)),
      opaque_(user_.empty() || scheme_ != AuthScheme::Digest ? "" : RandomHex(16)) {}

std::optional<std::string> AuthGate::Refuse(const std::string& method, const std::string& target,
                                            const std::string& authorization) {
    if (user_.empty()) return std::nullopt;
    if (scheme_ == AuthScheme::Basic) {
        if (BasicAccepted(authorization)) return std::nullopt;
        return "Basic realm=\"" + realm_ + "\"";
    }
    if (DigestAccepted(method, target, authorization)) return std::nullopt;
    return "Digest realm=\"" + realm_ + "\", qop=\"auth\", algorithm=MD5, nonce=\"" + NewNonce() +
           "\", opaque=\"" + opaque_ + "\"";
}

bool AuthGate::BasicAccepted(const std::string& authorization) const {
    // Nothing is decoded: the expected header is built and compared whole. User "a" with password
    // "b" must send "Basic YTpi".
    return SameSecret(authorization, "Basic " + Base64(user_ + ":" + password_));
}

bool AuthGate::DigestAccepted(const std::string& method, const std::string& target,
                              const std::string& authorization) {
    const auto params = ParseDigestHeader(authorization);
    if (!params) return false;
    // A missing parameter reads as empty, so required ones fail the comparisons below, while a
    // missing algorithm is accepted as MD5.
    const auto get = [&](const char* name) {
        const std::string* value = Find(*params, name);
        return value ? *value : std::string();
    };
    const std::string algorithm = get("algorithm");
    if (get("username") != user_ || get("realm") != realm_ || get("uri") != target ||
        get("qop") != "auth" || get("cnonce").empty() || get("opaque") != opaque_ ||
        !(algorithm.empty() || algorithm == "MD5")) {
        return false;
    }
    const auto count = ParseNonceCount(get("nc"));
    if (!count || *count == 0) return false;
    const std::string nonce = get("nonce");
    const std::string expected =
        DigestResponse(user_, realm_, password_, method, target, nonce, get("nc"), get("cnonce"));
    // The response is verified before the nonce list is touched, so a request with a wrong
    // password cannot use up a count.
    if (!SameSecret(get("response"), expected)) return false;

    // Lookup and update share one lock; otherwise two threads could both accept the same count.
    // After counts 1 and 3 have been accepted, a late 2 is refused.
    std::lock_guard lock(mutex_);
    const auto issued = std::find_if(nonces_.begin(), nonces_.end(),
                                     [&](const IssuedNonce& n) { return n.value == nonce; });
    if (issued == nonces_.end() || *count <= issued->lastCount) return false;
    issued->lastCount = *count;
    return true;
}

std::string AuthGate::NewNonce() {
    std::string nonce = RandomHex(16);
    std::lock_guard lock(mutex_);
    nonces_.push_back({nonce, 0});
    if (nonces_.size() > kKeptNonces) nonces_.pop_front();
    return nonce;
}

}  // namespace quillet::sim
