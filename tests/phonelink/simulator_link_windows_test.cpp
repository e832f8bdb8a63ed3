// SPDX-License-Identifier: GPL-3.0-or-later
// The phone link of the Windows build, with libcurl-4.dll loaded at run time, against the Linux
// simulated telephones: a read, a write read back, and sign-in with Basic and Digest.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/phone_form.hpp"
#include "core/phonebook_grid.hpp"
#include "http/curl_library.hpp"
#include "phonelink/phonebook_link.hpp"
#include "support/simulators.hpp"

namespace quillet {
namespace {

using test::SimulatorAddress;

struct Link {
    std::vector<std::string> log;
    long lastStatus = -1;
    HttpContext Context(std::optional<Credentials> credentials = std::nullopt) {
        HttpContext ctx{[this](const std::string& line) { log.push_back(line); }, [] {}};
        ctx.credentials = std::move(credentials);
        ctx.timeoutMs = 10000;
        ctx.answered = [this](long status) { lastStatus = status; };
        return ctx;
    }
};

TEST(CurlOnWindows, LoadsLibcurlBesideTheProgram) {
    const CurlLibrary library;
    EXPECT_TRUE(library.Loaded()) << library.Error();
}

// A write of a known directory, then a fresh read of it: what the telephone keeps.
void ExpectWriteReadsBack(const std::string& address, const std::optional<Credentials>& creds) {
    PhonebookGrid sent;
    for (int row = 1; row <= PhonebookGrid::kEntries - 1; ++row) {
        sent.SetCell(1, row, "Naam " + std::to_string(row));
        sent.SetCell(2, row, std::to_string(1000 + row));
    }
    sent.SetCell(1, 7, "Zo\xEB Dvo\xF8\xE1k");  // Windows-1252 bytes, as the grid holds them
    Link link;
    PhoneForm form;
    ASSERT_TRUE(WritePhonebook(link.Context(creds), sent, form, address))
        << ::testing::PrintToString(link.log);

    PhonebookGrid read;
    PhoneForm readForm;
    ASSERT_TRUE(ReadPhonebook(link.Context(creds), read, readForm, address, false));
    for (int row = 1; row <= PhonebookGrid::kEntries - 1; ++row) {
        EXPECT_EQ(read.Cell(1, row), sent.Cell(1, row)) << "entry " << row;
        EXPECT_EQ(read.Cell(2, row), sent.Cell(2, row)) << "entry " << row;
    }
}

TEST(SimulatorLink, WritesAndReadsBackWithoutPassword) {
    ExpectWriteReadsBack(SimulatorAddress("QUILLET_SIM_OPEN"), std::nullopt);
}

TEST(SimulatorLink, SignsInWithBasicAndDigest) {
    for (const char* variable : {"QUILLET_SIM_BASIC", "QUILLET_SIM_DIGEST"}) {
        SCOPED_TRACE(variable);
        ExpectWriteReadsBack(SimulatorAddress(variable),
                             Credentials{test::kSimUser, test::kSimPassword});
    }
}

TEST(SimulatorLink, AWrongOrMissingPasswordIsRefusedWith401) {
    const std::optional<Credentials> cases[] = {std::nullopt, Credentials{test::kSimUser, "wrong"}};
    for (const char* variable : {"QUILLET_SIM_BASIC", "QUILLET_SIM_DIGEST"}) {
        for (const auto& credentials : cases) {
            SCOPED_TRACE(std::string(variable) + (credentials ? " wrong password" : " none"));
            Link link;
            PhonebookGrid grid;
            PhoneForm form;
            EXPECT_FALSE(ReadPhonebook(link.Context(credentials), grid, form,
                                       SimulatorAddress(variable), false));
            EXPECT_EQ(link.lastStatus, 401);
        }
    }
}

}  // namespace
}  // namespace quillet
