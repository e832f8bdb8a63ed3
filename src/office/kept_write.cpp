// SPDX-License-Identifier: GPL-3.0-or-later
#include "office/kept_write.hpp"

#include "core/regular_file.hpp"

namespace quillet::office {

WriteSafety KeepFirst(const PhoneHistory& history, const std::string& address, bool onlyChanged,
                      std::function<void(const std::string& file)> kept,
                      std::function<void(const std::string& why)> notKept) {
    WriteSafety safety;
    safety.onlyChanged = onlyChanged;
    safety.beforePost = [&history, address, kept = std::move(kept),
                         notKept = std::move(notKept)](const PhonebookGrid& held) {
        try {
            const std::string file = history.Keep(address, held);
            if (kept) kept(file);
            return true;
        } catch (const FileError& e) {
            if (notKept) notKept(e.what());
            return false;
        }
    };
    return safety;
}

}  // namespace quillet::office
