// SPDX-License-Identifier: GPL-3.0-or-later
// A simulated telephone on 127.0.0.1 holding the sample directory, and a history folder of the
// test's own, for window tests that write, fetch and restore.
#pragma once

#include <gtest/gtest.h>

#include <QString>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "support/phone_sim_process.hpp"
#include "support/temp_dir.hpp"

namespace quillet::testing {

class PhoneWithHistory : public ::testing::Test {
protected:
    PhoneWithHistory() {
        // The versions "Vorige inhoud" lists live in this test's own history folder.
        const char* data = std::getenv("XDG_DATA_HOME");
        oldData_ = data ? data : "";
        ::setenv("XDG_DATA_HOME", (dir_ / "data").c_str(), 1);
        std::filesystem::copy_file(QUILLET_SAMPLE_DIRECTORY, dir_ / "phone.qlf");
        phone_.emplace(QUILLET_PHONE_SIM,
                       std::vector<std::string>{"--directory", (dir_ / "phone.qlf").string()});
    }
    ~PhoneWithHistory() override { ::setenv("XDG_DATA_HOME", oldData_.c_str(), 1); }

    // A file in the test's folder.
    QString Path(const char* name) const { return QString::fromStdString((dir_ / name).string()); }
    QString PhoneAddress() const { return QString::fromStdString(phone_->Address()); }

    test::TempDir dir_{"quillet-phone-with-history"};
    std::string oldData_;
    std::optional<test::PhoneSimProcess> phone_;
};

}  // namespace quillet::testing
