// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/peer_text.hpp"

#include <gtest/gtest.h>

#include <string>

namespace quillet {
namespace {

TEST(PeerText, EscapesWhatSteersATerminalAndKeepsLineBreaks) {
    const struct {
        std::string text;
        std::string shown;
    } cases[] = {
        {"Opgeslagen\r\nklaar\n\tok", "Opgeslagen\r\nklaar\n\tok"},
        {"\x1b]0;title\x07", "\\x1B]0;title\\x07"},
        {std::string("a\0b", 3), "a\\x00b"},
        {"over\rwrite", "over\\x0Dwrite"},
        {"end\r", "end\\x0D"},
        {"\r\r\n", "\\x0D\r\n"},
        {"del\x7f \x1f", "del\\x7F \\x1F"},
        {"Caf\xe9 \xc3\xa9 \x9b", "Caf\xe9 \xc3\xa9 \x9b"},  // bytes 0x80 and up are text
    };
    for (const auto& c : cases) EXPECT_EQ(ShownPeerText(c.text), c.shown) << c.text;
}

TEST(PeerText, ALongAnswerIsLoggedByItsStart) {
    const std::string bound(kLoggedAnswerBytes, 'a');
    EXPECT_EQ(LoggedAnswer(""), "");
    EXPECT_EQ(LoggedAnswer(bound), bound);
    EXPECT_EQ(LoggedAnswer(bound + "b"), bound + "... (2001 bytes)");
    // The cut falls inside "é": the character is left out whole.
    const std::string split = std::string(kLoggedAnswerBytes - 1, 'a') + "\xc3\xa9";
    EXPECT_EQ(LoggedAnswer(split), std::string(kLoggedAnswerBytes - 1, 'a') + "... (2001 bytes)");
    // Escaping follows the cut: the log line stays bounded.
    const std::string controls(3 * kLoggedAnswerBytes, '\x1b');
    EXPECT_EQ(LoggedAnswer(controls).size(), 4 * kLoggedAnswerBytes + 16);
}

}  // namespace
}  // namespace quillet
