// SPDX-License-Identifier: GPL-3.0-or-later
// Text at the edge of the Windows API, for the Windows files of each area: names and values
// cross it as UTF-16, the program holds them as UTF-8; and the system's own description of an
// error code. Built on Windows only.
#pragma once

#include <string>
#include <string_view>

namespace quillet::win32 {

std::wstring WideFromUtf8(std::string_view text);
std::string Utf8FromWide(std::wstring_view text);

// FormatMessageW's text for a system error code (GetLastError), in the user's language,
// without the trailing full stop and line break; "error N" when the system has none.
std::string SystemMessage(unsigned long code);

}  // namespace quillet::win32
