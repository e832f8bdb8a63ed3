// SPDX-License-Identifier: GPL-3.0-or-later
#include "phonelink/phonebook_link.hpp"

#include "core/directory_check.hpp"
#include "core/directory_page.hpp"
#include "core/empty_write.hpp"
#include "core/form_body.hpp"
#include "core/peer_text.hpp"
#include "core/phone_address.hpp"
#include "core/text.hpp"

namespace quillet {

namespace {

constexpr char kNoAddress[] = "FOUT: Toestel IP is niet ingegeven";
// Answers with this status or above are the telephone refusing the post: an error, or a
// redirection that the post does not follow and so did not store anything.
constexpr long kFirstRefusingStatus = 300;

}  // namespace

bool ReadPhonebook(const HttpContext& ctx, PhonebookGrid& grid, PhoneForm& form,
                   const std::string& address, bool namesOnly) {
    std::string page;
    if (!HttpRequest(ctx, WithoutTrailingSlashes(address) + "/pdir.htm", "", "", page))
        return false;
    return ApplyDirectoryPage(page, grid, form, namesOnly, ctx.log);
}

bool WritePhonebook(const HttpContext& ctx, const PhonebookGrid& grid, PhoneForm& form,
                    const std::string& address) {
    return WritePhonebook(ctx, grid, form, address, WriteSafety{}) == WriteResult::Written;
}

WriteResult WritePhonebook(const HttpContext& ctx, const PhonebookGrid& grid, PhoneForm& form,
                           const std::string& address, const WriteSafety& safety) {
    // The page refreshes the form and gives what the telephone holds, in a grid of its own:
    // the caller's stays const.
    PhonebookGrid held;
    held.InitLayout();
    if (!ReadPhonebook(ctx, held, form, address, false)) return WriteResult::Failed;
    if (safety.onlyChanged && CompareWithTelephone(held, grid).empty()) {
        Log(ctx, "unchanged");
        return WriteResult::Unchanged;
    }
    const auto notSaved = [&ctx] {
        Log(ctx, "Not saved!");
        return WriteResult::Failed;
    };
    // A field without a name would reach the telephone as "=value": the entry would be lost.
    for (int n = 1; n <= PhonebookGrid::kEntries; ++n) {
        if (form.fieldNames[static_cast<size_t>(n)].empty()) {
            Log(ctx, "The directory page gives entry " + std::to_string(n) +
                         " no field name: nothing sent");
            return notSaved();
        }
    }
    if (const int wiped = EntriesAnEmptyWriteWipes(held, grid);
        wiped > 0 && !(safety.mayWipe && safety.mayWipe(wiped))) {
        return notSaved();
    }
    if (safety.beforePost && !safety.beforePost(held)) return notSaved();

    // What the telephone will not keep as sent is told before the post, which goes ahead.
    for (const Finding& finding : CheckDirectory(grid, form))
        if (finding.severity == FindingSeverity::Problem)
            Log(ctx, "WARNING: " + FindingLine(finding));

    const std::string body = BuildFormBody(grid, form.fieldNames);
    std::string response;
    long status = 0;
    const std::string base = WithoutTrailingSlashes(address);
    const bool sent = HttpRequest(ctx, base + FormPath(form.isSpa50x), body,
                                  FormPostOptions(WithoutUserInfo(base)), response, &status);
    // The answer is the telephone's text: shown without what would steer a terminal, and only
    // its start when it is long.
    if (sent && status < kFirstRefusingStatus) {
        Log(ctx, LoggedAnswer(response));
        return WriteResult::Written;
    }
    Log(ctx, "ERROR: " + LoggedAnswer(response));
    return notSaved();
}

bool FetchDirectory(const HttpContext& ctx, PhonebookGrid& grid, PhoneForm& form,
                    const std::string& addressText) {
    const std::string address = Trim(addressText);
    if (address.empty()) {
        Log(ctx, kNoAddress);
        return false;
    }
    return ReadPhonebook(ctx, grid, form, address, false);
}

bool PushDirectory(const HttpContext& ctx, const PhonebookGrid& grid, PhoneForm& form,
                   const std::string& addressText) {
    return PushDirectory(ctx, grid, form, addressText, WriteSafety{}) == WriteResult::Written;
}

WriteResult PushDirectory(const HttpContext& ctx, const PhonebookGrid& grid, PhoneForm& form,
                          const std::string& addressText, const WriteSafety& safety) {
    const std::string address = Trim(addressText);
    if (address.empty()) {
        Log(ctx, kNoAddress);
        return WriteResult::Failed;
    }
    return WritePhonebook(ctx, grid, form, address, safety);
}

}  // namespace quillet
