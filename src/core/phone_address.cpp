// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/phone_address.hpp"

#include "core/text.hpp"

namespace quillet {

namespace {

// "%XX" becomes the byte XX; a "%" without two hexadecimal digits stays as it is.
std::string PercentDecoded(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        const int high = text[i] == '%' && i + 2 < text.size() ? HexDigitValue(text[i + 1]) : -1;
        const int low = high >= 0 ? HexDigitValue(text[i + 2]) : -1;
        if (low >= 0) {
            out.push_back(static_cast<char>(high * 16 + low));
            i += 2;
        } else {
            out.push_back(text[i]);
        }
    }
    return out;
}

size_t SchemeLength(std::string_view address) {
    if (SameText(address.substr(0, 7), "http://")) return 7;
    if (SameText(address.substr(0, 8), "https://")) return 8;
    return 0;
}

}  // namespace

AddressAuthority FindAuthority(std::string_view address) {
    AddressAuthority a;
    a.start = SchemeLength(address);
    a.end = address.find('/', a.start);
    if (a.end == std::string_view::npos) a.end = address.size();
    const size_t at = address.substr(a.start, a.end - a.start).rfind('@');
    if (at == std::string_view::npos) return a;
    a.at = a.start + at;
    const size_t colon = address.substr(a.start, at).find(':');
    if (colon != std::string_view::npos) a.colon = a.start + colon;
    return a;
}

UserInfo ReadUserInfo(std::string_view address) {
    const AddressAuthority a = FindAuthority(address);
    UserInfo info;
    if (a.at == std::string_view::npos) return info;
    info.present = true;
    const size_t userEnd = a.colon != std::string_view::npos ? a.colon : a.at;
    info.user = PercentDecoded(address.substr(a.start, userEnd - a.start));
    if (a.colon != std::string_view::npos) {
        info.passwordGiven = true;
        info.password = PercentDecoded(address.substr(a.colon + 1, a.at - a.colon - 1));
    }
    return info;
}

std::string WithoutUserInfo(std::string_view address) {
    const AddressAuthority a = FindAuthority(address);
    if (a.at == std::string_view::npos) return std::string(address);
    return std::string(address.substr(0, a.start)) + std::string(address.substr(a.at + 1));
}

std::string WithoutPassword(std::string_view address) {
    const AddressAuthority a = FindAuthority(address);
    if (a.colon == std::string_view::npos) return std::string(address);
    return std::string(address.substr(0, a.colon)) + std::string(address.substr(a.at));
}

std::string ShownAddress(std::string_view address) {
    const AddressAuthority a = FindAuthority(address);
    std::string shown(address);
    if (a.colon != std::string_view::npos) {
        shown =
            std::string(address.substr(0, a.colon + 1)) + "***" + std::string(address.substr(a.at));
    }
    BlankControlChars(shown);
    for (char& c : shown) {
        if (c == '\x7f') c = ' ';
    }
    return shown;
}

bool HasControlChar(std::string_view text) {
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte == 0x7F) return true;
    }
    return false;
}

std::string AddressTextProblem(std::string_view address) {
    if (HasControlChar(address)) return "a control character in the address";
    if (address.find(' ') != std::string_view::npos) return "a blank in the address";
    return {};
}

std::string PortProblem(std::string_view text, int& port) {
    // A text that is no number reads as either fallback.
    const int read = StrToIntDef(text, 0);
    if (read != StrToIntDef(text, 1)) return "port " + std::string(text) + " is not a number";
    port = read;
    if (read < 1 || read > 65535) return "port " + std::string(text) + " is not from 1 to 65535";
    return {};
}

}  // namespace quillet
