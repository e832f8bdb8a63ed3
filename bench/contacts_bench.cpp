// SPDX-License-Identifier: GPL-3.0-or-later
// Speed of a contacts import: a vCard file of 5,000 contacts as a phone's address book exports
// it (two numbers each, a tenth of the names in scripts the code page lacks), read from disk
// into the directory. Each import makes its own ICU transforms, as a real one does. And one
// hostile card of 1 MiB with a labelled number on every other line.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>

#include "core/contacts_export.hpp"
#include "core/contacts_import.hpp"
#include "core/contacts_vcard.hpp"

namespace quillet {
namespace {

namespace fs = std::filesystem;

constexpr int kContacts = 5000;

std::string AddressBook() {
    const char* foreign[] = {"Иван Петров", "Łukasz Żółć", "Σωκράτης Παπαδόπουλος",
                             "Antonín Dvořák", "Zoë Ærø"};
    std::string text;
    for (int i = 0; i < kContacts; ++i) {
        const std::string n = std::to_string(i);
        const std::string name = i % 10 == 0 ? std::string(foreign[(i / 10) % 5]) + " " + n
                                             : "Günter Müller-Lüdenscheidt " + n;
        text += "BEGIN:VCARD\r\nVERSION:3.0\r\nN:" + name + ";;;;\r\nFN:" + name +
                "\r\nORG:Firma\\, BV;Inkoop\r\nEMAIL;TYPE=INTERNET:a" + n +
                "@example.nl\r\nitem1.TEL;type=pref:+31 (0)6 1234 " + n +
                "\r\nitem1.X-ABLabel:_$!<Mobile>!$_\r\nTEL;TYPE=WORK,VOICE:+31 20 555-" + n +
                "\r\nNOTE:Eerste regel\\nTweede regel met een lange tekst die gevouwen wordt o\r\n"
                " ver twee regels\r\nEND:VCARD\r\n";
    }
    return text;
}

class TempFile {
public:
    explicit TempFile(const std::string& content) {
        std::string pattern = (fs::temp_directory_path() / "quillet-bench-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
        dir_ = pattern;
        std::ofstream(path(), std::ios::binary) << content;
    }
    ~TempFile() {
        std::error_code ignored;
        fs::remove_all(dir_, ignored);
    }
    TempFile(const TempFile&) = delete;
    TempFile& operator=(const TempFile&) = delete;
    std::string path() const { return (dir_ / "contacten.vcf").string(); }

private:
    fs::path dir_;
};

void BM_ImportVCardFile(benchmark::State& state) {
    const std::string book = AddressBook();
    const TempFile file(book);
    PhonebookGrid grid;
    for (auto _ : state) {
        const ImportReport report = ImportContactsFile(grid, file.path(), {});
        if (report.contacts != kContacts) state.SkipWithError("contacts missing");
        benchmark::DoNotOptimize(report);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * book.size()));
    state.counters["file_bytes"] = static_cast<double>(book.size());
}
BENCHMARK(BM_ImportVCardFile)->Unit(benchmark::kMillisecond)->UseRealTime();

// One card of 1 MiB: a number and a label in a group of its own on every pair of lines, as a
// hostile file or a broken export may hold. Reading it must stay linear (target: under 1 s).
std::string HostileCard() {
    std::string text = "BEGIN:VCARD\r\nFN:A\r\n";
    for (int i = 0; text.size() < (std::size_t{1} << 20); ++i) {
        const std::string n = std::to_string(i);
        text += "g" + n + ".TEL:" + n + "\r\ng" + n + ".X-ABLabel:Mobile\r\n";
    }
    return text + "END:VCARD\r\n";
}

void BM_ImportHostileCard(benchmark::State& state) {
    const std::string card = HostileCard();
    const TempFile file(card);
    PhonebookGrid grid;
    for (auto _ : state) benchmark::DoNotOptimize(ImportContactsFile(grid, file.path(), {}));
    state.counters["file_bytes"] = static_cast<double>(card.size());
}
BENCHMARK(BM_ImportHostileCard)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_ReadVCards(benchmark::State& state) {
    const std::string book = AddressBook();
    for (auto _ : state) benchmark::DoNotOptimize(ReadVCards(book));
}
BENCHMARK(BM_ReadVCards)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace quillet

BENCHMARK_MAIN();
