// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/contacts_file.hpp"

#include <algorithm>
#include <array>
#include <optional>

#include "core/regular_file.hpp"
#include "core/regular_file_text.hpp"
#include "core/text.hpp"

namespace quillet {
namespace {

// A property head longer than this is not one of the left-out properties' heads.
constexpr std::size_t kMaxHead = 1024;
// How much of a file is searched for BEGIN:VCARD when its name does not give the format.
constexpr std::size_t kSniffBytes = 4096;
constexpr std::array<std::string_view, 4> kBinaryProperties = {"PHOTO", "LOGO", "SOUND", "KEY"};

bool IsLineEnd(char c) { return c == '\r' || c == '\n'; }

std::size_t LineEndFrom(std::string_view s, std::size_t at) {
    while (at < s.size() && !IsLineEnd(s[at])) ++at;
    return at;
}

}  // namespace

// Walks the text byte by byte as a state machine. A piece may end anywhere, even inside a property
// name or between CR and LF, so all that the next piece needs stays in the members.
void BinaryPropertyFilter::Feed(std::string_view piece) {
    if (!started_ && !piece.empty()) {
        started_ = true;
        // Text with a UTF-16 byte order mark goes through unfiltered, as its two-byte characters
        // would not match the one-byte names and line ends sought here.
        passWhole_ = piece.starts_with("\xFF\xFE") || piece.starts_with("\xFE\xFF");
    }
    if (passWhole_) {
        out_ += piece;
        return;
    }
    std::size_t i = 0;
    while (i < piece.size()) {
        const char c = piece[i];
        switch (state_) {
            case State::AfterCr:
                // Only an LF is taken here, sharing the fate of the line its CR ended. Another
                // character is not consumed and is looked at again as the start of a line.
                state_ = State::LineStart;
                if (c == '\n') {
                    if (lineKept_) out_ += c;
                    ++i;
                }
                break;
            case State::LineStart:
                last_ = 0;
                if (softBreak_ || (c == ' ' || c == '\t')) {
                    // The property goes on: after a soft break, or on a folded line.
                    lineKept_ = softBreak_ || !dropping_;
                    state_ = lineKept_ ? State::Keep : State::Skip;
                } else if (IsLineEnd(c)) {
                    // An empty line ends the property before it (vCard 2.1's base64 data).
                    dropping_ = false;
                    quotedPrintable_ = false;
                    lineKept_ = true;
                    state_ = State::Keep;
                } else {
                    head_.clear();
                    // The character is not consumed, so that the Head state collects it as the
                    // first of the name.
                    state_ = State::Head;
                }
                softBreak_ = false;
                break;
            case State::Head:
                if (IsLineEnd(c) || head_.size() >= kMaxHead) {
                    Decide();
                } else {
                    head_ += c;
                    ++i;
                    if (c == ':') Decide();
                }
                break;
            case State::Keep:
            case State::Skip: {
                const std::size_t end = LineEndFrom(piece, i);
                if (state_ == State::Keep && end > i) {
                    out_ += piece.substr(i, end - i);
                    // Remembered across pieces, since the "=" of a soft break may end one piece
                    // and its line end begin the next.
                    last_ = piece[end - 1];
                }
                i = end;
                if (i < piece.size()) EndLine(piece[i++]);
                break;
            }
        }
    }
}

void BinaryPropertyFilter::Decide() {
    std::string_view name(head_);
    name = name.substr(0, name.find_first_of(";:"));
    // A group before the name is cut off: "item1.PHOTO;TYPE=JPEG:" gives "item1.PHOTO", then
    // "PHOTO".
    if (const auto dot = name.rfind('.'); dot != std::string_view::npos)
        name.remove_prefix(dot + 1);
    const std::string upper = AsciiUpper(Trim(name));
    dropping_ = false;
    for (const std::string_view binary : kBinaryProperties)
        dropping_ = dropping_ || upper == binary;
    // SOUND;X-IRMC-N is no sound but the reading of a Japanese name (vCard 2.1, as phones write
    // it): the name is read from it.
    if (upper == "SOUND" && AsciiUpper(head_).find(";X-IRMC-N") != std::string::npos) {
        dropping_ = false;
    }
    quotedPrintable_ = AsciiUpper(head_).find("QUOTED-PRINTABLE") != std::string::npos;
    lineKept_ = !dropping_;
    if (lineKept_) {
        out_ += head_;
        if (!head_.empty()) last_ = head_.back();
    }
    state_ = lineKept_ ? State::Keep : State::Skip;
}

void BinaryPropertyFilter::EndLine(char end) {
    if (lineKept_) {
        out_ += end;
        // Only a kept line can set this, so the line after a soft break is kept whatever it looks
        // like, even one that starts like "KEY:".
        softBreak_ = quotedPrintable_ && last_ == '=';
    }
    state_ = end == '\r' ? State::AfterCr : State::LineStart;
}

ContactsFileText ReadContactsFile(const std::string& fileName) {
    ContactsFileText file;
    const std::optional<ContactsFormat> byName = ContactsFormatForPath(fileName);
    std::string head;  // the first bytes, until the format is known
    std::optional<BinaryPropertyFilter> filter;
    bool decided = false;
    // Must run before the first keep, which sends the bytes through the filter only if it exists
    // by then.
    const auto decide = [&] {
        decided = true;
        file.format = byName ? *byName
                      : AsciiUpper(head).find("BEGIN:VCARD") != std::string::npos
                          ? ContactsFormat::VCard
                          : ContactsFormat::Csv;
        if (file.format == ContactsFormat::VCard) filter.emplace(file.bytes);
    };
    const auto keep = [&](std::string_view piece) {
        if (filter) {
            filter->Feed(piece);
        } else {
            file.bytes += piece;
        }
        // Measured on what was kept, so photos that are dropped do not count towards this limit;
        // the reading below has its own for the whole file.
        if (file.bytes.size() > kMaxContactsTextBytes) {
            std::string cause = file_text::TooLarge(kMaxContactsTextBytes);
            if (filter) cause.insert(cause.size() - 1, ", without its photos");
            throw file_text::OpenError(fileName, cause);
        }
    };
    ReadRegularFileChunks(fileName, kMaxContactsFileBytes, [&](std::string_view piece) {
        // With pieces of 1000 bytes, four are held back; the fifth would reach 5000, so 96 of its
        // bytes fill the head to 4096, the format is decided, and the other 904 follow through
        // keep.
        if (!decided && !byName && head.size() + piece.size() < kSniffBytes) {
            head += piece;
            return;
        }
        if (!decided) {
            const std::size_t take = std::min(piece.size(), kSniffBytes - head.size());
            head += piece.substr(0, take);
            decide();
            keep(head);
            head.clear();
            piece.remove_prefix(take);
        }
        keep(piece);
    });
    // The file ended before the head was full, or was empty; an empty one whose name gives no
    // format counts as CSV.
    if (!decided) {
        decide();
        keep(head);
    }
    return file;
}

}  // namespace quillet
