#include "phonelink/phonebook_link.hpp"

#include "core/directory_check.hpp"
#include "core/directory_page.hpp"
#include "core/form_body.hpp"

namespace quillet {

namespace {

constexpr char kNoAddress[] = "FOUT: Toestel IP is niet ingegeven";
// Answers with this status or above are the telephone refusing the post.
constexpr long kFirstErrorStatus = 400;

void Log(const HttpContext& ctx, const std::string& text) {
    if (ctx.log) ctx.log(text);
}

}  // namespace

bool ReadPhonebook(const HttpContext& ctx, PhonebookGrid& grid, PhoneForm& form,
                   const std::string& address, bool namesOnly) {
    std::string page;
    if (!HttpRequest(ctx, address + "/pdir.htm", "", "", page)) return false;
    return ApplyDirectoryPage(page, grid, form, namesOnly, ctx.log);
}

bool WritePhonebook(const HttpContext& ctx, const PhonebookGrid& grid, PhoneForm& form,
                    const std::string& address) {
    // Names only: the page refreshes the form and leaves the grid alone, so a scratch grid
    // stands in for the caller's, which stays const.
    PhonebookGrid untouched;
    if (!ReadPhonebook(ctx, untouched, form, address, true)) return false;

    // What the telephone will not keep as sent is told before the post, which goes ahead.
    for (const Finding& finding : CheckDirectory(grid, form))
        if (finding.severity == FindingSeverity::Problem)
            Log(ctx, "WARNING: " + FindingLine(finding));

    const std::string body = BuildFormBody(grid, form.fieldNames);
    std::string response;
    long status = 0;
    const bool sent = HttpRequest(ctx, address + FormPath(form.isSpa50x), body,
                                  FormPostOptions(address), response, &status);
    if (sent && status < kFirstErrorStatus) {
        Log(ctx, response);
        return true;
    }
    Log(ctx, "ERROR: " + response);
    Log(ctx, "Not saved!");
    return false;
}

bool FetchDirectory(const HttpContext& ctx, PhonebookGrid& grid, PhoneForm& form,
                    const std::string& addressText) {
    if (addressText.empty()) {
        Log(ctx, kNoAddress);
        return false;
    }
    return ReadPhonebook(ctx, grid, form, addressText, false);
}

bool PushDirectory(const HttpContext& ctx, const PhonebookGrid& grid, PhoneForm& form,
                   const std::string& addressText) {
    if (addressText.empty()) {
        Log(ctx, kNoAddress);
        return false;
    }
    return WritePhonebook(ctx, grid, form, addressText);
}

}  // namespace quillet
