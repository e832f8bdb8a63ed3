// SPDX-License-Identifier: GPL-3.0-or-later
// Speed of the work between the telephone, the grid and the file: reading a full directory
// page, building the form body, loading and saving a phonebook file, and sorting.
//
// The data is a full directory of 100 entries (bench/data/directory.qlf) and the directory
// page the simulated telephone renders for it.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <algorithm>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/cp1252.hpp"
#include "core/directory_page.hpp"
#include "core/form_body.hpp"
#include "core/phonebook_file.hpp"
#include "core/phonebook_grid.hpp"
#include "core/row_commands.hpp"
#include "sim_directory.hpp"

namespace quillet {
namespace {

namespace fs = std::filesystem;

const char kDirectoryFile[] = QUILLET_BENCH_DIRECTORY;

PhonebookGrid FullDirectory() {
    PhonebookGrid grid;
    grid.InitLayout();
    LoadPhonebookFile(grid, kDirectoryFile, {});
    return grid;
}

// A folder of its own for the file benchmarks, removed afterwards.
class TempDir {
public:
    TempDir() {
        std::string pattern = (fs::temp_directory_path() / "quillet-bench-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
        path_ = pattern;
    }
    ~TempDir() {
        std::error_code ignored;
        fs::remove_all(path_, ignored);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    std::string File(const std::string& name) const { return (path_ / name).string(); }

private:
    fs::path path_;
};

void BM_ReadDirectoryPage(benchmark::State& state) {
    const auto model = state.range(0) == 0 ? sim::Model::Spa922 : sim::Model::Spa502G;
    const bool namesOnly = state.range(1) != 0;
    const std::string page = sim::RenderDirectoryPage(model, FullDirectory());
    PhonebookGrid grid;
    PhoneForm form;
    for (auto _ : state) {
        const bool ok = ApplyDirectoryPage(page, grid, form, namesOnly, {});
        benchmark::DoNotOptimize(ok);
        if (!ok) state.SkipWithError("the page did not read");
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * page.size()));
    state.counters["page_bytes"] = static_cast<double>(page.size());
}
BENCHMARK(BM_ReadDirectoryPage)
    ->ArgNames({"spa502g", "names_only"})
    ->Args({0, 0})
    ->Args({0, 1})
    ->Args({1, 0});

void BM_BuildFormBody(benchmark::State& state) {
    const PhonebookGrid grid = FullDirectory();
    FieldNameArray names;
    for (int n = 1; n <= PhonebookGrid::kEntries; ++n) {
        names[static_cast<size_t>(n)] = sim::FieldName(sim::Model::Spa922, n);
    }
    size_t bytes = 0;
    for (auto _ : state) {
        const std::string body = BuildFormBody(grid, names);
        bytes = body.size();
        benchmark::DoNotOptimize(body.data());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes));
    state.counters["body_bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_BuildFormBody);

void BM_LoadPhonebookFile(benchmark::State& state) {
    PhonebookGrid grid;
    for (auto _ : state) {
        LoadPhonebookFile(grid, kDirectoryFile, {});
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_LoadPhonebookFile);

// The save replaces the file through a new file that is flushed to disk, so its time is
// mostly the disk's.
void BM_SavePhonebookFile(benchmark::State& state) {
    const PhonebookGrid grid = FullDirectory();
    const TempDir dir;
    const std::string file = dir.File("pb.qlf");
    for (auto _ : state) SavePhonebookFile(grid, file, {});
}
BENCHMARK(BM_SavePhonebookFile)->Unit(benchmark::kMicrosecond)->UseRealTime();

// Rows 1..99 in descending name order: the bubble sort's worst case (4851 swaps less the ties).
PhonebookGrid ReversedRows() {
    PhonebookGrid grid = FullDirectory();
    std::vector<std::pair<std::string, std::string>> rows;
    for (int r = kFirstDataRow; r <= kLastDataRow; ++r)
        rows.emplace_back(grid.Cell(1, r), grid.Cell(2, r));
    std::sort(rows.begin(), rows.end(), [](const auto& a, const auto& b) {
        // Unsigned byte order, as the sort compares; strictly descending with a tie-break.
        return std::lexicographical_compare(
            b.first.begin(), b.first.end(), a.first.begin(), a.first.end(), [](char x, char y) {
                return static_cast<unsigned char>(x) < static_cast<unsigned char>(y);
            });
    });
    for (int r = kFirstDataRow; r <= kLastDataRow; ++r) {
        grid.SetCell(1, r, rows[static_cast<size_t>(r - 1)].first);
        grid.SetCell(2, r, rows[static_cast<size_t>(r - 1)].second);
    }
    return grid;
}

// What a repaint of the grid does with the cells: every shown cell decoded for display.
void RepaintLike(const PhonebookGrid& grid, size_t& painted) {
    for (int r = 0; r <= kLastDataRow; ++r) {
        for (int c = 0; c < PhonebookGrid::kColCount; ++c) {
            painted += Cp1252ToUtf8(grid.Cell(c, r)).size();
        }
    }
}

void BM_SortReversedRows(benchmark::State& state) {
    const bool repaint = state.range(0) != 0;
    const PhonebookGrid reversed = ReversedRows();
    size_t swaps = 0;
    size_t painted = 0;
    for (auto _ : state) {
        state.PauseTiming();
        PhonebookGrid grid = reversed;
        state.ResumeTiming();
        swaps = 0;
        SortRows(grid, [&] {
            ++swaps;
            if (repaint) RepaintLike(grid, painted);
        });
        benchmark::DoNotOptimize(painted);
    }
    state.counters["swaps"] = static_cast<double>(swaps);
}
BENCHMARK(BM_SortReversedRows)
    ->ArgName("repaint_hook")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace quillet

BENCHMARK_MAIN();
