// SPDX-License-Identifier: GPL-3.0-or-later
// Text encodings of contact files: what an address book writes, turned into UTF-8.
#pragma once

#include <string>
#include <string_view>

namespace quillet {

// A file's bytes without their BOM: UTF-8 when the file was UTF-8 (with or without BOM) or
// UTF-16 with a BOM (converted; malformed UTF-16 gives U+FFFD), else the bytes as they stand.
struct FileText {
    std::string bytes;
    bool utf8 = true;
    bool fromUtf16 = false;  // converted: character sets the text declares no longer apply
};

bool IsValidUtf8(std::string_view bytes);

FileText UnicodeOrRaw(std::string_view bytes);

// The whole file in UTF-8: a file that is not Unicode is read as Windows-1252.
std::string DecodeFileText(std::string_view bytes);

// Bytes of one value in UTF-8. A declared character set that ICU knows wins (a value that
// claims UTF-8 but is not valid UTF-8 excepted); otherwise the value is UTF-8 when the file was
// Unicode and the bytes are valid UTF-8, else Windows-1252.
std::string DecodeValue(std::string_view bytes, std::string_view declaredCharset,
                        bool fileIsUnicode);

}  // namespace quillet
