// SPDX-License-Identifier: GPL-3.0-or-later
// Reading a contacts file for an import, in bounded memory: an export with a photo in every card
// runs to hundreds of megabytes, nearly all of it photos, which the directory never uses.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "core/contacts_import.hpp"

namespace quillet {

// The largest contacts file an import reads: exports with photos of large offices.
inline constexpr std::size_t kMaxContactsFileBytes = std::size_t{4} << 30;
// The most of it that is kept to be read: the whole of a CSV file, a vCard file without the
// photos, logos, sounds and keys of its cards.
inline constexpr std::size_t kMaxContactsTextBytes = std::size_t{64} << 20;

// What of a contacts file the readers take, and its format: by the extension, else vCard when
// its first 4096 bytes hold "BEGIN:VCARD" (any letter case), else CSV.
struct ContactsFileText {
    std::string bytes;
    ContactsFormat format = ContactsFormat::VCard;
};

// Reads the file a piece at a time, leaving out the binary properties of vCard files as they go
// by. Errors as ReadRegularFile, "File too large (over 4096 MiB)" for the file and "File too
// large (over 64 MiB)" (", without its photos" for vCard) for what is kept of it.
ContactsFileText ReadContactsFile(const std::string& fileName);

// Passes vCard text on to out a piece at a time, without the properties PHOTO, LOGO, SOUND and
// KEY (with any group, in any letter case, with their folded lines); a quoted-printable soft
// break keeps the line after it with its property. Everything else passes byte for byte, so the
// reader sees the same cards. A text that begins with a UTF-16 byte-order mark is not looked
// into: it passes whole (its first piece must hold the mark's two bytes).
class BinaryPropertyFilter {
public:
    explicit BinaryPropertyFilter(std::string& out) : out_(out) {}
    void Feed(std::string_view piece);

private:
    enum class State { LineStart, Head, Keep, Skip, AfterCr };
    void Decide();
    void EndLine(char end);

    std::string& out_;
    State state_ = State::LineStart;
    bool started_ = false;    // the first bytes were seen
    bool passWhole_ = false;  // UTF-16: every byte passes
    std::string head_;        // a property's first line up to its ":"
    bool dropping_ = false;   // the property under way is left out
    bool quotedPrintable_ = false;
    bool lineKept_ = false;   // the line under way (or just ended) is passed on
    char last_ = 0;           // the last byte of the kept line under way before its end
    bool softBreak_ = false;  // the kept line just ended with a quoted-printable soft break
};

}  // namespace quillet
