// SPDX-License-Identifier: GPL-3.0-or-later
// The sort as the window runs it: the grid's context-menu command on a shown window (offscreen),
// which lets the window handle its events after every swap of two rows, and the grid's repaint
// when it has ended; beside it, for the target, the same sort on a bare cell store and one
// repaint of the whole grid.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <QApplication>
#include <QCoreApplication>
#include <algorithm>
#include <string>
#include <vector>

#include "app/dialogs.hpp"
#include "app/form1.hpp"
#include "core/phonebook_file.hpp"
#include "core/phonebook_grid.hpp"
#include "core/row_commands.hpp"

namespace {

const char kDirectoryFile[] = QUILLET_BENCH_DIRECTORY;

// Names of bench/data/directory.qlf in descending byte order in rows 1..99.
void FillReversed(quillet::PhonebookGrid& grid) {
    quillet::PhonebookGrid loaded;
    quillet::LoadPhonebookFile(loaded, kDirectoryFile, {});
    std::vector<std::pair<std::string, std::string>> rows;
    for (int r = quillet::kFirstDataRow; r <= quillet::kLastDataRow; ++r) {
        rows.emplace_back(loaded.Cell(1, r), loaded.Cell(2, r));
    }
    std::sort(rows.begin(), rows.end(), [](const auto& a, const auto& b) {
        return std::lexicographical_compare(
            b.first.begin(), b.first.end(), a.first.begin(), a.first.end(), [](char x, char y) {
                return static_cast<unsigned char>(x) < static_cast<unsigned char>(y);
            });
    });
    for (int r = quillet::kFirstDataRow; r <= quillet::kLastDataRow; ++r) {
        grid.SetCell(1, r, rows[static_cast<size_t>(r - 1)].first);
        grid.SetCell(2, r, rows[static_cast<size_t>(r - 1)].second);
    }
}

void BM_WindowSortReversedRows(benchmark::State& state) {
    quillet::QtDialogs dialogs;
    TForm1 form(dialogs);
    form.show();
    QCoreApplication::processEvents();
    for (auto _ : state) {
        state.PauseTiming();
        FillReversed(form.GridCells());
        QCoreApplication::processEvents();
        state.ResumeTiming();
        form.GridSortClick();
        QCoreApplication::processEvents();  // the repaint of the sorted grid
    }
}
BENCHMARK(BM_WindowSortReversedRows)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_CoreSortReversedRows(benchmark::State& state) {
    quillet::PhonebookGrid grid;
    for (auto _ : state) {
        state.PauseTiming();
        FillReversed(grid);
        state.ResumeTiming();
        quillet::SortRows(grid, {});
    }
}
BENCHMARK(BM_CoreSortReversedRows)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_WindowRepaintGrid(benchmark::State& state) {
    quillet::QtDialogs dialogs;
    TForm1 form(dialogs);
    FillReversed(form.GridCells());
    form.show();
    QCoreApplication::processEvents();
    for (auto _ : state) form.Grid->viewport()->repaint();
}
BENCHMARK(BM_WindowRepaintGrid)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
    // Offscreen unless a platform is chosen: the benchmark needs no display.
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
