// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/grid_search.hpp"

#include <algorithm>
#include <cctype>
#include <string>

#include "core/cp1252.hpp"
#include "core/icu_library.hpp"

namespace quillet {

namespace {

// Text in a form where letter case no longer counts: ICU's full case folding, or, without ICU,
// ASCII letters in lower case.
class Folder {
public:
    // The search text and the cells must both come through here: without ICU each UTF-8 byte
    // becomes one unit, so other letters than ASCII match only when their bytes are equal.
    std::u16string Folded(std::string_view utf8) const {
        if (!icu_) {
            std::u16string text;
            for (const char c : utf8) {
                text += static_cast<char16_t>(std::tolower(static_cast<unsigned char>(c)));
            }
            return text;
        }
        // UTF-16 needs no more units than UTF-8 has bytes, and one more leaves room for the
        // closing zero.
        std::u16string text =
            Write(utf8.size() + 1, [&](char16_t* out, int32_t cap, UErrorCode& e) {
                int32_t length = 0;
                icu_->u_strFromUTF8WithSub(out, cap, &length, utf8.data(),
                                           static_cast<int32_t>(utf8.size()), 0xFFFD, nullptr, &e);
                return length;
            });
        // Folding can lengthen a text ("ß" becomes "ss"); 8 spare units cover a few such letters,
        // and Write calls again when they don't.
        return Write(text.size() + 8, [&](char16_t* out, int32_t cap, UErrorCode& e) {
            return icu_->u_strFoldCase(out, cap, text.data(), static_cast<int32_t>(text.size()),
                                       U_FOLD_CASE_DEFAULT, &e);
        });
    }

    bool Holds(const std::u16string& text, const std::u16string& part) const {
        if (!icu_) return text.find(part) != std::u16string::npos;
        return icu_->u_strFindFirst(text.data(), static_cast<int32_t>(text.size()), part.data(),
                                    static_cast<int32_t>(part.size())) != nullptr;
    }

    bool CellHolds(const std::string& cell, const std::u16string& folded) const {
        return Holds(Folded(Cp1252ToUtf8(cell)), folded);
    }

    bool EntryHolds(const PhonebookGrid& grid, int row, const std::u16string& folded) const {
        // An empty text would be found in every cell, so it is ruled out first; this also covers a
        // search text that ICU failed to convert, which Write returns as empty.
        return !folded.empty() && (CellHolds(grid.Cell(PhonebookGrid::kNameColumn, row), folded) ||
                                   CellHolds(grid.Cell(PhonebookGrid::kNumberColumn, row), folded));
    }

private:
    // An ICU function's output, again with the length it asked for when capacity was short.
    template <typename Call>
    static std::u16string Write(size_t capacity, Call call) {
        std::u16string out(capacity, u'\0');
        UErrorCode status = U_ZERO_ERROR;
        int32_t length = call(out.data(), static_cast<int32_t>(out.size()), status);
        if (status == U_BUFFER_OVERFLOW_ERROR) {
            out.assign(static_cast<size_t>(length), u'\0');
            // ICU functions return at once when the status they are given is already a failure, so
            // it is reset before the second call.
            status = U_ZERO_ERROR;
            length = call(out.data(), static_cast<int32_t>(out.size()), status);
        }
        // The second call has room for exactly the text and no closing zero; ICU reports that as a
        // warning, which U_FAILURE lets pass.
        if (U_FAILURE(status)) return {};
        out.resize(static_cast<size_t>(length));
        return out;
    }

    // Must stay declared before icu_, whose initialiser calls it and which points into it.
    IcuLibrary library_;
    const IcuFunctions* icu_ = library_.Functions();
};

}  // namespace

bool EntryHolds(const PhonebookGrid& grid, int row, std::string_view text) {
    const Folder folder;
    return folder.EntryHolds(grid, row, folder.Folded(text));
}

int FindNextEntry(const PhonebookGrid& grid, int after, std::string_view text, int lastRow) {
    if (lastRow < 1) return 0;
    // One Folder serves the whole search, so ICU is looked up once and the search text folded
    // once.
    const Folder folder;
    const std::u16string folded = folder.Folded(text);
    const int start = after < 0 || after > lastRow ? 0 : after;
    for (int step = 1; step <= lastRow; ++step) {
        // With lastRow 5 and after 3 the steps give rows 4, 5, 1, 2, 3: the row the search starts
        // from is tried last, so a lone match is found again.
        const int row = (start + step - 1) % lastRow + 1;
        if (folder.EntryHolds(grid, row, folded)) return row;
    }
    return 0;
}

}  // namespace quillet
