// SPDX-License-Identifier: GPL-3.0-or-later
// Text a telephone or a server sent, made fit for a log pane, a terminal and the journal: the
// bytes that steer a terminal cannot come through, and an answer of any size logs in bounded
// time.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace quillet {

// How much of an answer a log line shows.
inline constexpr std::size_t kLoggedAnswerBytes = 2000;

// The text with every control character escaped as "\xHH" (ESC reads "\x1B", NUL "\x00", DEL
// "\x7F"), except the line breaks and tabs of ordinary text: a tab, a line feed and a carriage
// return just before a line feed stay as they are.
std::string ShownPeerText(std::string_view text);

// A telephone's answer as the log shows it: ShownPeerText of the answer when it is at most
// kLoggedAnswerBytes long; of a longer one only its first kLoggedAnswerBytes bytes (not cutting
// a UTF-8 character), then "... (N bytes)" with the answer's whole length.
std::string LoggedAnswer(std::string_view answer);

}  // namespace quillet
