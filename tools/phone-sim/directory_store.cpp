#include "directory_store.hpp"

#include <utility>

#include "core/phonebook_file.hpp"
#include "sim_note.hpp"

namespace quillet::sim {

DirectoryStore::DirectoryStore(Model model, std::string file, int variant)
    : model_(model), file_(std::move(file)), variant_(variant) {
    grid_.InitLayout();
}

void DirectoryStore::Load() {
    if (file_.empty()) return;
    std::lock_guard lock(mutex_);
    LoadPhonebookFile(grid_, file_, [](const std::string& line) { Note(line); });
}

std::string DirectoryStore::Page() {
    std::lock_guard lock(mutex_);
    return RenderDirectoryPage(model_, grid_, variant_);
}

bool DirectoryStore::Post(const std::string& body, int& changed) {
    std::lock_guard lock(mutex_);
    changed = ApplyFormPost(model_, body, grid_, variant_);
    if (file_.empty()) return true;
    try {
        SavePhonebookFile(grid_, file_, [](const std::string& line) { Note(line); });
    } catch (const FileError& e) {
        Note(e.what());
        return false;
    }
    return true;
}

}  // namespace quillet::sim
