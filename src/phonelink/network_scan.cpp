// SPDX-License-Identifier: GPL-3.0-or-later
#include "phonelink/network_scan.hpp"

#include <algorithm>
#include <atomic>
#include <mutex>
#include <thread>

#include "core/directory_page.hpp"
#include "core/phone_form.hpp"
#include "core/phonebook_grid.hpp"
#include "http/curl_library.hpp"
#include "phonelink/http_request.hpp"

namespace quillet {
namespace {

// Asks the addresses of the ranges for their directory page from several threads and gathers the
// telephones among them. The workers share a counter that deals out address numbers, and one lock
// over the result and the caller's callback. Page, grid and form belong to one address, so
// requests run without the lock.
constexpr long kOk = 200;
constexpr int kHttpPort = 80;

// The address of the index-th address of ranges.
std::uint32_t AddressAt(const std::vector<AddressRange>& ranges, std::uint64_t index) {
    // Ranges of 3 and 5 addresses with index 4: the first range is passed over and leaves 1, so
    // the answer is the second range's first + 1.
    for (const AddressRange& range : ranges) {
        if (index < range.Size()) return static_cast<std::uint32_t>(range.first + index);
        index -= range.Size();
    }
    return 0;
}

}  // namespace

const char* ModelName(const FoundTelephone& telephone) {
    // A telephone that asked for a password keeps spa50x false, so check asksPassword before using
    // the name.
    return telephone.spa50x ? "SPA502G" : "SPA922";
}

ScanResult ScanNetwork(const std::vector<AddressRange>& ranges, const ScanSettings& settings,
                       const std::function<void(const FoundTelephone&)>& found) {
    std::uint64_t total = 0;
    for (const AddressRange& range : ranges) total += range.Size();
    PrepareCurlForThreads();

    ScanResult result;
    result.asked = static_cast<std::size_t>(total);
    std::mutex mutex;  // guards result and found
    std::atomic<std::uint64_t> next{0};
    const auto work = [&] {
        HttpContext ctx;  // no log, no credentials
        ctx.timeoutMs = settings.timeoutMs;
        // Taking a number and raising the counter is one atomic step, so no two workers ask the
        // same address.
        for (std::uint64_t i = next++; i < total; i = next++) {
            FoundTelephone telephone;
            telephone.ip = AddressAt(ranges, i);
            telephone.address = Ipv4Text(telephone.ip);
            if (settings.port != kHttpPort)
                telephone.address += ":" + std::to_string(settings.port);
            std::string page;
            long status = 0;
            const bool answered =
                HttpRequest(ctx, telephone.address + "/pdir.htm", "", "", page, &status);
            // Tested before answered, because a 401 without a body makes HttpRequest return false.
            if (status == kHttpUnauthorized) {
                telephone.asksPassword = true;
            } else {
                PhonebookGrid grid;
                grid.InitLayout();
                PhoneForm form;
                if (!answered || status != kOk ||
                    !ApplyDirectoryPage(page, grid, form, false, {})) {
                    continue;
                }
                telephone.spa50x = form.isSpa50x;
                telephone.entries = EntriesInUse(grid);
            }
            // Held while found runs too: a slow callback holds up the other workers' results.
            const std::lock_guard lock(mutex);
            result.locked += telephone.asksPassword;
            result.found.push_back(telephone);
            if (found) found(telephone);
        }
    };
    {
        // Ten addresses with 64 jobs start 10 workers; jobs below 1 count as 1.
        const auto count =
            std::min<std::uint64_t>(total, static_cast<std::uint64_t>(std::max(settings.jobs, 1)));
        std::vector<std::jthread> workers;
        workers.reserve(static_cast<std::size_t>(count));
        for (std::uint64_t k = 0; k < count; ++k) workers.emplace_back(work);
    }  // joins every worker
    std::sort(result.found.begin(), result.found.end(),
              [](const FoundTelephone& a, const FoundTelephone& b) { return a.ip < b.ip; });
    return result;
}

}  // namespace quillet
