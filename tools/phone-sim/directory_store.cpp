// SPDX-License-Identifier: GPL-3.0-or-later
#include "directory_store.hpp"

#include <utility>

#include "core/phonebook_file.hpp"
#include "sim_note.hpp"

namespace quillet::sim {

// Keeps one telephone's entries in a grid and, when a file is named, copies them to it after each
// post. Every public method that touches the grid or its limits holds mutex_, so a page never
// shows a half-applied form. Post applies, cuts and saves under one lock, in that order, so the
// file receives the entries as cut.
DirectoryStore::DirectoryStore(Model model, std::string file, int variant)
    : model_(model), file_(std::move(file)), variant_(variant) {
    grid_.InitLayout();
}

void DirectoryStore::Load() {
    if (file_.empty()) return;
    std::lock_guard lock(mutex_);
    LoadPhonebookFile(grid_, file_, [](const std::string& line) { Note(line); });
}

void DirectoryStore::LimitFields(int maxLength, bool truncate) {
    std::lock_guard lock(mutex_);
    maxLength_ = maxLength;
    truncate_ = truncate;
}

std::string DirectoryStore::Page() {
    std::lock_guard lock(mutex_);
    return RenderDirectoryPage(model_, grid_, variant_, maxLength_);
}

void DirectoryStore::TruncateEntries() {
    for (int n = 1; n <= PhonebookGrid::kEntries; ++n) {
        const std::string text = EntryValueText(grid_.Cell(PhonebookGrid::kNameColumn, n),
                                                grid_.Cell(PhonebookGrid::kNumberColumn, n));
        if (text.size() <= static_cast<size_t>(maxLength_)) continue;
        // The limit counts the marks too: at 8, "n=Jan;p=201" becomes "n=Jan;p=", which keeps the
        // name and loses the number.
        const StoredEntry kept = ParseEntryText(text.substr(0, static_cast<size_t>(maxLength_)));
        grid_.SetCell(PhonebookGrid::kNameColumn, n, kept.name);
        grid_.SetCell(PhonebookGrid::kNumberColumn, n, kept.number);
    }
}

bool DirectoryStore::Post(const std::string& body, int& changed) {
    std::lock_guard lock(mutex_);
    changed = ApplyFormPost(model_, body, grid_, variant_);
    if (truncate_) TruncateEntries();
    if (file_.empty()) return true;
    try {
        SavePhonebookFile(grid_, file_, [](const std::string& line) { Note(line); });
    } catch (const FileError& e) {
        // The grid keeps the posted entries even though the file did not take them.
        Note(e.what());
        return false;
    }
    return true;
}

}  // namespace quillet::sim
