// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/network_range.hpp"

#include <charconv>
#include <optional>

#include "core/text.hpp"

namespace quillet {
namespace {

// Plain decimal within [0, high], at most three digits.
std::optional<std::uint32_t> Decimal(std::string_view text, std::uint32_t high) {
    std::uint32_t value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // from_chars takes no blank or plus sign and stops at the first character that is no digit, so
    // the end must be the text's end: "12a" is refused. Leading zeros count as digits: "010" is
    // ten, "0010" is too long.
    if (text.empty() || text.size() > 3 || ec != std::errc() || end != text.data() + text.size() ||
        value > high) {
        return std::nullopt;
    }
    return value;
}

// Four dotted decimals 0..255.
std::optional<std::uint32_t> ParseIpv4(std::string_view text) {
    std::uint32_t address = 0;
    for (int part = 0; part < 4; ++part) {
        // The last part takes all that is left, so in "1.2.3.4.5" it is "4.5", which Decimal
        // refuses.
        const size_t dot = part < 3 ? text.find('.') : text.size();
        if (dot == std::string_view::npos) return std::nullopt;
        const auto byte = Decimal(text.substr(0, dot), 255);
        if (!byte) return std::nullopt;
        address = address << 8 | *byte;
        text.remove_prefix(part < 3 ? dot + 1 : dot);
    }
    return address;
}

std::string NotAnAddress(std::string_view text) {
    return "'" + std::string(text) + "' is not an IPv4 address";
}

}  // namespace

std::variant<AddressRange, std::string> ParseNetwork(std::string_view text) {
    AddressRange range;
    if (const size_t slash = text.find('/'); slash != std::string_view::npos) {
        const auto base = ParseIpv4(text.substr(0, slash));
        const auto bits = Decimal(text.substr(slash + 1), 32);
        if (!base) return NotAnAddress(text.substr(0, slash));
        if (!bits)
            return "'" + std::string(text.substr(slash + 1)) + "' is no prefix length (0 to 32)";
        const std::uint64_t size = std::uint64_t{1} << (32 - *bits);
        range.first = static_cast<std::uint32_t>(*base & ~(size - 1));
        range.last = static_cast<std::uint32_t>(range.first + (size - 1));
    } else if (const size_t dash = text.find('-'); dash != std::string_view::npos) {
        const auto first = ParseIpv4(text.substr(0, dash));
        const auto last = ParseIpv4(text.substr(dash + 1));
        if (!first) return NotAnAddress(text.substr(0, dash));
        if (!last) return NotAnAddress(text.substr(dash + 1));
        // Size() counts on last not being below first; its unsigned subtraction would wrap
        // otherwise.
        if (*last < *first) return "the range " + std::string(text) + " ends before it starts";
        range = {*first, *last};
    } else {
        const auto only = ParseIpv4(text);
        if (!only) return NotAnAddress(text);
        range = {*only, *only};
    }
    // Checked for all three forms, though a single address can't exceed it: a /16 holds exactly
    // 65536 and passes, a /15 holds 131072 and doesn't.
    if (range.Size() > kMaxScanAddresses) {
        return std::string(text) + " holds " + std::to_string(range.Size()) +
               " addresses; at most " + std::to_string(kMaxScanAddresses) + " (a /16) are scanned";
    }
    return range;
}

std::variant<std::vector<AddressRange>, std::string> ParseNetworkList(std::string_view text) {
    std::vector<AddressRange> ranges;
    std::uint64_t total = 0;
    int number = 0;
    while (!text.empty()) {
        // A line ends in LF, CR LF or CR; CR LF is one end, not two.
        const size_t end = text.find_first_of("\r\n");
        const std::string line = Trim(WithoutComment(text.substr(0, end)));
        if (end == std::string_view::npos) {
            text = {};
        } else {
            // For "a\r\nb" end is 1 and three characters go, leaving "b"; for "a\nb" two go.
            text.remove_prefix(text.substr(end).starts_with("\r\n") ? end + 2 : end + 1);
        }
        // Counted before blank and comment lines are skipped, so the number in a message is the
        // line's place in the file.
        ++number;
        if (line.empty() || line.starts_with('#')) continue;
        auto parsed = ParseNetwork(line);
        if (auto* why = std::get_if<std::string>(&parsed)) {
            return "line " + std::to_string(number) + ": " + *why;
        }
        ranges.push_back(std::get<AddressRange>(parsed));
        total += ranges.back().Size();
        // Checked after each range, so reading stops at the first one that passes the limit.
        // Ranges that overlap count in full each time.
        if (total > kMaxScanAddresses) {
            return "more than " + std::to_string(kMaxScanAddresses) +
                   " addresses (a /16) in the list";
        }
    }
    return ranges;
}

std::string Ipv4Text(std::uint32_t address) {
    // The shift binds tighter than "&", so each part is shifted down first and then cut to its
    // byte.
    return std::to_string(address >> 24) + "." + std::to_string(address >> 16 & 255) + "." +
           std::to_string(address >> 8 & 255) + "." + std::to_string(address & 255);
}

}  // namespace quillet
