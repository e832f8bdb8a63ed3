// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/ldap_page_server.hpp"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <stdexcept>
#include <string_view>

namespace quillet::test {
namespace {

constexpr int kPollMs = 20;

// BER (X.690) with definite lengths, as LDAP (RFC 4511) sends it.
std::string Length(std::size_t n) {
    if (n < 0x80) return std::string(1, static_cast<char>(n));
    std::string bytes;
    for (; n > 0; n >>= 8) bytes.insert(bytes.begin(), static_cast<char>(n & 0xFF));
    return static_cast<char>(0x80 | bytes.size()) + bytes;
}
std::string Tlv(unsigned char tag, const std::string& content) {
    return static_cast<char>(tag) + Length(content.size()) + content;
}
std::string Integer(unsigned char tag, int value) {
    std::string bytes;
    do {
        bytes.insert(bytes.begin(), static_cast<char>(value & 0xFF));
        value >>= 8;
    } while (value > 0);
    if (static_cast<unsigned char>(bytes.front()) & 0x80) bytes.insert(bytes.begin(), '\0');
    return Tlv(tag, bytes);
}
std::string Octets(const std::string& text) { return Tlv(0x04, text); }
std::string Message(int id, const std::string& op) { return Tlv(0x30, Integer(0x02, id) + op); }
// A result (bind response 0x61, search done 0x65): success, no matched DN, no text.
std::string Success(unsigned char tag) {
    return Tlv(tag, Integer(0x0A, 0) + Octets("") + Octets(""));
}
std::string Attribute(const std::string& type, const std::string& value) {
    return Tlv(0x30, Octets(type) + Tlv(0x31, Octets(value)));
}
std::string Entry(int id, std::size_t n) {
    const std::string name = "Person " + std::to_string(n);
    return Message(
        id, Tlv(0x64, Octets("cn=" + name + ",dc=example,dc=org") +
                          Tlv(0x30, Attribute("cn", name) +
                                        Attribute("telephoneNumber", "020" + std::to_string(n)))));
}

// One whole message at the front of buffer: its id and the tag of its operation, and its size.
struct Request {
    int id = 0;
    unsigned char op = 0;
    std::size_t size = 0;
};
std::optional<Request> Front(std::string_view buffer) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(buffer[i]); };
    if (buffer.size() < 2 || byte(0) != 0x30) return std::nullopt;
    std::size_t at = 2, length = byte(1);
    if (length & 0x80) {
        const std::size_t count = length & 0x7F;
        if (buffer.size() < 2 + count) return std::nullopt;
        length = 0;
        for (std::size_t i = 0; i < count; ++i) length = length << 8 | byte(2 + i);
        at += count;
    }
    if (buffer.size() < at + length) return std::nullopt;
    Request r;
    r.size = at + length;
    // messageID: INTEGER of a few bytes, then the operation's tag.
    const std::size_t idLength = byte(at + 1);
    for (std::size_t i = 0; i < idLength; ++i) r.id = r.id << 8 | byte(at + 2 + i);
    r.op = byte(at + 2 + idLength);
    return r;
}

}  // namespace

LdapPageServer::LdapPageServer(std::optional<std::size_t> entries) : entries_(entries) {
    listen_ = UniqueFd(::socket(AF_INET, SOCK_STREAM, 0));
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t size = sizeof addr;
    if (!listen_ || ::bind(listen_.get(), reinterpret_cast<sockaddr*>(&addr), size) != 0 ||
        ::listen(listen_.get(), 8) != 0 ||
        ::getsockname(listen_.get(), reinterpret_cast<sockaddr*>(&addr), &size) != 0) {
        throw std::runtime_error("the LDAP page server cannot listen");
    }
    port_ = ntohs(addr.sin_port);
    thread_ = std::thread([this] { Serve(); });
}

LdapPageServer::~LdapPageServer() {
    stop_ = true;
    thread_.join();
}

std::string LdapPageServer::Url() const {
    return "ldap://127.0.0.1:" + std::to_string(port_) + "/dc=example,dc=org";
}

bool LdapPageServer::WaitForAbandon(std::chrono::milliseconds timeout) const {
    const auto until = std::chrono::steady_clock::now() + timeout;
    while (!abandoned_ && std::chrono::steady_clock::now() < until) {
        std::this_thread::sleep_for(std::chrono::milliseconds(kPollMs));
    }
    return abandoned_;
}

void LdapPageServer::Serve() {
    while (!stop_) {
        pollfd p{listen_.get(), POLLIN, 0};
        if (::poll(&p, 1, kPollMs) <= 0) continue;
        const UniqueFd client(::accept(listen_.get(), nullptr, nullptr));
        if (client) Handle(client);
    }
}

void LdapPageServer::Handle(const UniqueFd& fd) {
    std::string in, out;
    std::optional<int> searching;  // the id of the search being answered
    std::size_t sent = 0;
    char buffer[4096];
    while (!stop_) {
        // Entries are queued a batch at a time while the client takes them.
        if (searching && out.size() < 65536) {
            if (entries_ && sent == *entries_) {
                out += Message(*searching, Success(0x65));
                searching.reset();
            } else {
                for (int i = 0; i < 256 && (!entries_ || sent < *entries_); ++i) {
                    out += Entry(*searching, ++sent);
                }
            }
        }
        pollfd p{fd.get(), static_cast<short>(POLLIN | (out.empty() ? 0 : POLLOUT)), 0};
        if (::poll(&p, 1, kPollMs) <= 0) continue;
        if (p.revents & POLLIN) {
            const ssize_t n = ::recv(fd.get(), buffer, sizeof buffer, 0);
            if (n <= 0) return;
            in.append(buffer, static_cast<std::size_t>(n));
        } else if (p.revents & POLLOUT) {
            const ssize_t n = ::send(fd.get(), out.data(), out.size(), MSG_NOSIGNAL);
            if (n <= 0) {
                // The client left; what it sent before (an abandon) is still read.
                out.clear();
                searching.reset();
                continue;
            }
            out.erase(0, static_cast<std::size_t>(n));
        } else {
            return;
        }
        while (const auto request = Front(in)) {
            in.erase(0, request->size);
            if (request->op == 0x60) {  // bind
                out += Message(request->id, Success(0x61));
            } else if (request->op == 0x63) {  // search
                searching = request->id;
                sent = 0;
            } else if (request->op == 0x50) {  // abandon: no answer (RFC 4511 4.11)
                abandoned_ = true;
                searching.reset();
            } else if (request->op == 0x42) {  // unbind
                return;
            }
        }
    }
}

}  // namespace quillet::test
