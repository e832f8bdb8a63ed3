// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/peer_text.hpp"

namespace quillet {

std::string ShownPeerText(std::string_view text) {
    constexpr char kHex[] = "0123456789ABCDEF";
    std::string shown;
    shown.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        // Unsigned, since where char is signed a UTF-8 byte from 0x80 up would compare below 0x20
        // and be escaped.
        const auto byte = static_cast<unsigned char>(text[i]);
        // A carriage return that ends the text, even one left last by LoggedAnswer's cut, has no
        // line feed after it and is escaped.
        const bool lineBreak = byte == '\t' || byte == '\n' ||
                               (byte == '\r' && i + 1 < text.size() && text[i + 1] == '\n');
        if ((byte >= 0x20 && byte != 0x7F) || lineBreak) {
            shown.push_back(text[i]);
            continue;
        }
        shown += "\\x";
        shown.push_back(kHex[byte >> 4]);
        shown.push_back(kHex[byte & 0x0F]);
    }
    return shown;
}

std::string LoggedAnswer(std::string_view answer) {
    if (answer.size() <= kLoggedAnswerBytes) return ShownPeerText(answer);
    // The answer is longer than this, so answer[cut], the first byte left out, exists.
    size_t cut = kLoggedAnswerBytes;
    // Back to the first byte of a UTF-8 character: at most three continuation bytes.
    for (int step = 0; step < 3 && (static_cast<unsigned char>(answer[cut]) & 0xC0) == 0x80;
         ++step) {
        --cut;
    }
    // The limit counts bytes before escaping: 2000 NUL bytes show as 8000 characters.
    return ShownPeerText(answer.substr(0, cut)) + "... (" + std::to_string(answer.size()) +
           " bytes)";
}

}  // namespace quillet
