// SPDX-License-Identifier: GPL-3.0-or-later
#include "office/kept_write.hpp"

#include "core/regular_file.hpp"

namespace quillet::office {

// Writes a grid to a telephone after first keeping the directory it holds. KeepFirst builds the
// hook that does the keeping; WriteKeepingFirst adds the rule on wiping, wraps the context's own
// hooks and passes it all to PushDirectory. What the hooks note during the push is gathered into
// one TelephoneWrite.
WriteSafety KeepFirst(const PhoneHistory& history, const std::string& address, bool onlyChanged,
                      std::function<void(const std::string& file)> kept,
                      std::function<void(const std::string& why)> notKept) {
    WriteSafety safety;
    safety.onlyChanged = onlyChanged;
    // The hook outlives this call, so it owns address and both callbacks; only history is held by
    // reference.
    safety.beforePost = [&history, address, kept = std::move(kept),
                         notKept = std::move(notKept)](const PhonebookGrid& held) {
        try {
            const std::string file = history.Keep(address, held);
            if (kept) kept(file);
            return true;
        } catch (const FileError& e) {
            // Only a FileError becomes a refusal; any other exception goes on to the hook's
            // caller.
            if (notKept) notKept(e.what());
            return false;
        }
    };
    return safety;
}

TelephoneWrite WriteKeepingFirst(HttpContext ctx, const PhonebookGrid& grid,
                                 const std::string& address, const PhoneHistory& history,
                                 bool onlyChanged, bool allowEmpty) {
    TelephoneWrite write;
    std::string lastLine;
    std::string notKeptWhy;
    ctx.log = [&lastLine, log = ctx.log](const std::string& text) {
        lastLine = text;
        if (log) log(text);
    };
    ctx.reported = [&write, reported = ctx.reported](const RequestReport& report) {
        write.lastRequest = report;
        if (reported) reported(report);
    };
    ctx.answered = [&write, answered = ctx.answered](long status) {
        if (status == kHttpUnauthorized) write.askedForPassword = true;
        if (answered) answered(status);
    };
    PhoneForm form;
    WriteSafety safety = KeepFirst(history, address, onlyChanged, {},
                                   [&notKeptWhy](const std::string& why) { notKeptWhy = why; });
    safety.mayWipe = [&write, allowEmpty](int held) {
        if (!allowEmpty) write.wouldWipe = held;
        return allowEmpty;
    };
    switch (PushDirectory(ctx, grid, form, address, safety)) {
        case WriteResult::Written:
            write.outcome.state = TelephoneState::Done;
            break;
        case WriteResult::Unchanged:
            write.outcome.state = TelephoneState::Unchanged;
            break;
        case WriteResult::Failed:
            write.outcome = {
                TelephoneState::Failed, notKeptWhy.empty() ? lastLine : notKeptWhy, {}};
            break;
    }
    return write;
}

}  // namespace quillet::office
