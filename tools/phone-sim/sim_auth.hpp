// SPDX-License-Identifier: GPL-3.0-or-later
// HTTP authentication of the simulated telephone: Basic, or Digest with MD5 and qop=auth as the
// small web servers of devices offer it.
#pragma once

#include <cstdint>
#include <deque>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace quillet::sim {

enum class AuthScheme { Basic, Digest };

// The Digest response for qop=auth with MD5: MD5(HA1:nonce:nc:cnonce:auth:HA2), where
// HA1 = MD5(user:realm:password) and HA2 = MD5(method:uri), as lower-case hex.
std::string DigestResponse(const std::string& user, const std::string& realm,
                           const std::string& password, const std::string& method,
                           const std::string& uri, const std::string& nonce, const std::string& nc,
                           const std::string& cnonce);

// The parameters of an "Authorization: Digest ..." value: name=token or name="quoted" pairs
// separated by commas. Names are lower-cased. nullopt when the value is not Digest or is
// malformed.
std::optional<std::vector<std::pair<std::string, std::string>>> ParseDigestHeader(
    const std::string& value);

// Decides whether a request carries the configured credentials. Safe to use from several
// serving threads at once.
class AuthGate {
public:
    // An empty user demands no authentication.
    AuthGate(AuthScheme scheme, std::string realm, std::string user, std::string password);

    // nullopt when the request may proceed; otherwise the WWW-Authenticate value of the 401
    // answer (for Digest with a fresh nonce). target is the request line's target.
    std::optional<std::string> Refuse(const std::string& method, const std::string& target,
                                      const std::string& authorization);

private:
    bool BasicAccepted(const std::string& authorization) const;
    bool DigestAccepted(const std::string& method, const std::string& target,
                        const std::string& authorization);
    std::string NewNonce();

    struct IssuedNonce {
        std::string value;
        std::uint64_t lastCount =
            0;  // highest nc accepted with it; a lower or equal one is a replay
    };

    AuthScheme scheme_;
    std::string realm_;
    std::string user_;
    std::string password_;
    std::string opaque_;
    std::mutex mutex_;
    std::deque<IssuedNonce> nonces_;  // the most recent ones, newest last
};

}  // namespace quillet::sim
