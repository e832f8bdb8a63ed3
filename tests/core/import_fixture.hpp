// SPDX-License-Identifier: GPL-3.0-or-later
// Shared by the import tests: a contacts file of tests/data/contacts imported into a directory
// of old entries, and the entries and counts it must give.
#pragma once

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "core/contacts_import.hpp"
#include "core/cp1252.hpp"

namespace quillet::test {

inline const std::string kData = QUILLET_CONTACTS_DATA;

struct Expected {
    const char* name;  // UTF-8
    const char* number;
};

struct FixtureCase {
    const char* file;
    std::vector<Expected> entries;
    int contacts;
    int withoutNumber;
    int duplicates;
};

inline void PrintTo(const FixtureCase& c, std::ostream* os) { *os << c.file; }

// GivesTheExpectedDirectory (contacts_import_test.cpp) checks each case; the test files
// instantiate it with their own files.
class ImportFixture : public testing::TestWithParam<FixtureCase> {};

}  // namespace quillet::test
