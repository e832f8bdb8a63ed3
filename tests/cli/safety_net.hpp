// SPDX-License-Identifier: GPL-3.0-or-later
// The fixture of the tests of what keeps a write undoable and telephones findable: simulated
// telephones, whose own log counts the posts they received, and a history folder of the test's.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "cli_run.hpp"
#include "support/phone_sim_process.hpp"
#include "support/temp_dir.hpp"

namespace quillet::cli {

class SafetyNetTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (const char* old = std::getenv("XDG_DATA_HOME")) oldDataHome_ = old;
        ::setenv("XDG_DATA_HOME", data_.c_str(), 1);
        sorted_ = File("sorted.qlf",
                       test::RunCli({"load", QUILLET_SAMPLE_DIRECTORY, "sort", "print"}).out);
    }
    void TearDown() override {
        if (oldDataHome_) {
            ::setenv("XDG_DATA_HOME", oldDataHome_->c_str(), 1);
        } else {
            ::unsetenv("XDG_DATA_HOME");
        }
    }

    // A simulated telephone whose log goes to a file of its own; its address.
    std::string Start(std::vector<std::string> args = {}) {
        const std::string log = tmp_.File("sim" + std::to_string(sims_.size()) + ".log");
        sims_.push_back(std::make_unique<test::PhoneSimProcess>(QUILLET_PHONE_SIM, args, log));
        logs_.push_back(log);
        return sims_.back()->Address();
    }

    // Form posts the index-th telephone logged. It logs a request after answering it, so this
    // waits a little for at least `least` of them.
    int Posts(size_t index, int least = 0) const {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(3);
        for (;;) {
            int posts = 0;
            for (const std::string& line : test::Lines(test::ReadFileBytes(logs_[index]))) {
                posts += line.starts_with("phone-sim: POST ");
            }
            if (posts >= least || std::chrono::steady_clock::now() > deadline) return posts;
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
    }

    std::string File(const std::string& name, const std::string& text) {
        test::WriteFileBytes(tmp_ / name, text);
        return tmp_.File(name);
    }

    std::string Print(const std::string& address) {
        return test::RunCli({"fetch", address, "print"}).out;
    }

    static std::string SamplePrint() {
        return test::RunCli({"load", QUILLET_SAMPLE_DIRECTORY, "print"}).out;
    }

    test::TempDir tmp_{"quillet-safety"};
    const std::string data_ = tmp_.File("data");
    std::optional<std::string> oldDataHome_;
    std::string sorted_;
    std::vector<std::unique_ptr<test::PhoneSimProcess>> sims_;
    std::vector<std::string> logs_;
};

}  // namespace quillet::cli
