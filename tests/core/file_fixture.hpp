// SPDX-License-Identifier: GPL-3.0-or-later
// Shared by the file tests: a load or save caught as an outcome, a grid of known rows and its
// text, and small file-system helpers.
#pragma once

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "core/phonebook_file.hpp"

namespace quillet::test::file_fixture {

inline const std::string kOld = "1;Old one;1\r\n2;Old two;2\r\n";

// What a load or save did: the error text ("" on success) and the lines it logged.
struct Outcome {
    std::string error;
    std::vector<std::string> log;
};

inline Outcome Load(PhonebookGrid& grid, const std::string& file) {
    Outcome outcome;
    try {
        LoadPhonebookFile(grid, file,
                          [&](const std::string& line) { outcome.log.push_back(line); });
    } catch (const FileError& e) {
        outcome.error = e.what();
    }
    return outcome;
}

inline Outcome Save(const PhonebookGrid& grid, const std::string& file) {
    Outcome outcome;
    try {
        SavePhonebookFile(grid, file,
                          [&](const std::string& line) { outcome.log.push_back(line); });
    } catch (const FileError& e) {
        outcome.error = e.what();
    }
    return outcome;
}

// A grid whose rows 1..100 all hold "<n>;New <n>;0<n>".
inline PhonebookGrid NewGrid() {
    PhonebookGrid grid;
    grid.InitLayout();
    for (int r = 1; r <= 100; ++r) {
        grid.SetCell(1, r, "New " + std::to_string(r));
        grid.SetCell(2, r, "0" + std::to_string(r));
    }
    return grid;
}

inline std::string NewText() {
    std::string text;
    const PhonebookGrid grid = NewGrid();
    for (int r = 1; r <= 100; ++r) text += PhonebookLine(grid, r) + "\r\n";
    return text;
}

inline bool SameGrid(const PhonebookGrid& a, const PhonebookGrid& b) {
    for (int r = 0; r <= 100; ++r) {
        for (int c = 0; c < 3; ++c) {
            if (a.Cell(c, r) != b.Cell(c, r)) return false;
        }
    }
    return true;
}

inline struct stat StatOf(const std::string& path) {
    struct stat st {};
    EXPECT_EQ(::stat(path.c_str(), &st), 0) << path;
    return st;
}

}  // namespace quillet::test::file_fixture
