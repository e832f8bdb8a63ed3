// SPDX-License-Identifier: GPL-3.0-or-later
// The telephone's directory, shared by the serving threads: kept in memory and, when a file is
// given, loaded from it at start and stored to it after every accepted form.
#pragma once

#include <mutex>
#include <string>

#include "core/phonebook_grid.hpp"
#include "sim_directory.hpp"

namespace quillet::sim {

class DirectoryStore {
public:
    // variant: the field names' variant (see FieldName).
    DirectoryStore(Model model, std::string file, int variant = 0);

    // Reads the directory file; nothing when no file is given. Throws FileError when it
    // cannot be read.
    void Load();

    // Sets the maxlength of the page's inputs; with truncate, a posted entry text keeps only
    // its first maxLength characters, as a telephone that cuts long entries does.
    void LimitFields(int maxLength, bool truncate);

    // The directory page as it stands.
    std::string Page();

    // Applies a posted form and stores the directory; false when the file cannot be written.
    bool Post(const std::string& body, int& changed);

private:
    // Cuts every entry text longer than maxLength_ (mutex_ held).
    void TruncateEntries();

    std::mutex mutex_;
    Model model_;
    std::string file_;
    int variant_;
    PhonebookGrid grid_;
    int maxLength_ = kFieldMaxLength;
    bool truncate_ = false;
};

}  // namespace quillet::sim
