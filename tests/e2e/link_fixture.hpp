// SPDX-License-Identifier: GPL-3.0-or-later
// The fixture of the directory link's end-to-end tests: a grid, a form and a log marked so that
// any change shows, a copy of the sample directory for the simulated telephone, and the log lines
// a fetch and a write start with.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "core/phonebook_file.hpp"
#include "phonelink/phonebook_link.hpp"
#include "support/phone_sim_process.hpp"
#include "support/raw_listener.hpp"
#include "support/temp_dir.hpp"

namespace quillet::e2e {

namespace fs = std::filesystem;
using test::PhoneSimProcess;
using test::RawListener;
using test::RawScript;
using Lines = std::vector<std::string>;

inline const std::string kSim = QUILLET_PHONE_SIM;
inline const std::string kSample = QUILLET_SAMPLE_QLF;
inline constexpr char kSentinel[] = "unchanged";
// Logged before the post of a full grid: entry 100 is not shown by the window.
inline constexpr char kHiddenEntryLine[] =
    "WARNING: entry 100: holds data the window does not show";

inline std::string FetchLine(const std::string& address) {
    const std::string port = address.substr(address.rfind(':') + 1);
    return "http: (" + port + ") " + address + "/pdir.htm header: ";
}

inline std::string PostLine(const std::string& address, const std::string& form) {
    const std::string port = address.substr(address.rfind(':') + 1);
    return "http: (" + port + ") " + address + form + " header: Referer=http://" + address +
           "/pdir.htm\r\nAccept=text/html, application/xhtml+xml, */*\r\n"
           "Accept-Language=nl-NL,nl;q=0.5\r\nUser-Agent=Mozilla/5.0 (Windows) like Gecko\r\n"
           "UA-CPU=AMD64\r\n";
}

// A grid with a name and number in every row, using what the form encoding must carry:
// Windows-1252 letters, blanks at either end, "+", "=", "%", a SIP address.
inline PhonebookGrid FullGrid() {
    const std::vector<std::string> names = {
        "Ren\xe9 Peeters",   "Zo\xeb Brouwer", "J\xfcrgen M\xfcller",
        "Ma\xeflle 100%",    "  Piet  ",       "A=B",
        "Caf\xe9 't Hoekje", "\x80 Euro\xdf",  "+Plus+",
        "\xd8ystein",
    };
    const std::vector<std::string> numbers = {
        "+31 20 555 0147", "201", "101@10.0.0.1", "0%", "=5", "06 1234 5678",
    };
    PhonebookGrid grid;
    grid.InitLayout();
    for (int n = 1; n <= 100; ++n) {
        grid.SetCell(1, n, names[static_cast<size_t>(n) % names.size()] + " " + std::to_string(n));
        grid.SetCell(2, n, numbers[static_cast<size_t>(n) % numbers.size()]);
    }
    return grid;
}

class PhonebookLinkTest : public ::testing::Test {
protected:
    void SetUp() override {
        phoneFile_ = dir_ / "phone.qlf";
        fs::copy_file(kSample, phoneFile_);
        ctx_.log = [this](const std::string& line) { log_.push_back(line); };
        for (int n = 1; n <= 100; ++n) {
            for (int c = 0; c < 3; ++c) grid_.SetCell(c, n, kSentinel);
            form_.fieldNames[static_cast<size_t>(n)] = kSentinel;
        }
    }

    bool StateUnchanged(bool spa50x) const {
        if (form_.isSpa50x != spa50x) return false;
        for (int n = 1; n <= 100; ++n) {
            for (int c = 0; c < 3; ++c) {
                if (grid_.Cell(c, n) != kSentinel) return false;
            }
            if (form_.fieldNames[static_cast<size_t>(n)] != kSentinel) return false;
        }
        return true;
    }

    bool Fetch(const std::string& address) { return FetchDirectory(ctx_, grid_, form_, address); }
    bool Push(const std::string& address) { return PushDirectory(ctx_, grid_, form_, address); }

    // What the telephone stored, read from the file it keeps.
    PhonebookGrid PhoneContents() const {
        PhonebookGrid stored;
        LoadPhonebookFile(stored, phoneFile_.string(), {});
        return stored;
    }

    test::TempDir tmp_{"quillet-e2e"};
    const fs::path dir_ = tmp_.path();
    fs::path phoneFile_;
    HttpContext ctx_;
    Lines log_;
    PhonebookGrid grid_;
    PhoneForm form_;
};

}  // namespace quillet::e2e
