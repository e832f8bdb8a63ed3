// SPDX-License-Identifier: GPL-3.0-or-later
// The number profile's cost in an import: 10,000 contacts with three numbers each (work, mobile
// and home, written as address books write them), imported without a profile and with the Dutch
// national one (a file's import into the directory, and an address book's entries, all of which
// are profiled); and the rules alone on one number. The numbers module is opened before timing:
// its first use is measured by bench/numbers_start.sh, in a fresh process.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "core/contacts_import.hpp"
#include "core/number_profile.hpp"

namespace quillet {
namespace {

constexpr int kContacts = 10'000;

std::vector<Contact> AddressBook() {
    std::vector<Contact> contacts;
    contacts.reserve(kContacts);
    for (int i = 0; i < kContacts; ++i) {
        const std::string n = std::to_string(1000 + i % 9000);
        contacts.push_back({"Contact " + std::to_string(i),
                            {{"+31 20 555 " + n, NumberKind::Work},
                             {"06-1234" + n, NumberKind::Mobile},
                             {"+49 30 123" + n, NumberKind::Home}}});
    }
    return contacts;
}

void Import(benchmark::State& state, const NumberRules* rules) {
    const std::vector<Contact> contacts = AddressBook();
    PhonebookGrid grid;
    grid.InitLayout();
    for (auto _ : state) {
        ImportContacts(grid, contacts, "bench.vcf", {}, rules);
        benchmark::DoNotOptimize(grid);
    }
    state.SetItemsProcessed(state.iterations() * kContacts * 3);
}

void BM_ImportWithoutProfile(benchmark::State& state) { Import(state, nullptr); }
BENCHMARK(BM_ImportWithoutProfile)->Unit(benchmark::kMillisecond);

void BM_ImportWithProfile(benchmark::State& state) {
    const NumberRules rules({"NL", NumberForm::National, ""});
    Import(state, &rules);
}
BENCHMARK(BM_ImportWithProfile)->Unit(benchmark::kMillisecond);

// An address-book import profiles every number: it sorts all entries by name before the
// directory takes the first of them.
void Entries(benchmark::State& state, const NumberRules* rules) {
    const std::vector<Contact> contacts = AddressBook();
    for (auto _ : state) {
        ImportReport report;
        benchmark::DoNotOptimize(EntriesFromContacts(contacts, report, rules));
    }
    state.SetItemsProcessed(state.iterations() * kContacts * 3);
}

void BM_AddressBookEntriesWithoutProfile(benchmark::State& state) { Entries(state, nullptr); }
BENCHMARK(BM_AddressBookEntriesWithoutProfile)->Unit(benchmark::kMillisecond);

void BM_AddressBookEntriesWithProfile(benchmark::State& state) {
    const NumberRules rules({"NL", NumberForm::National, ""});
    Entries(state, &rules);
}
BENCHMARK(BM_AddressBookEntriesWithProfile)->Unit(benchmark::kMillisecond);

void BM_OneNumber(benchmark::State& state) {
    const NumberRules rules({"NL", NumberForm::National, ""});
    for (auto _ : state) benchmark::DoNotOptimize(rules.FromContact("+31 20 555 0101"));
}
BENCHMARK(BM_OneNumber);

}  // namespace
}  // namespace quillet

BENCHMARK_MAIN();
