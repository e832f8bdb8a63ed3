// SPDX-License-Identifier: GPL-3.0-or-later
// Several simulated telephones from one program (--count) and the slow telephone (--delay).
#include <gtest/gtest.h>
#include <httplib.h>

#include <chrono>
#include <set>
#include <string>
#include <vector>

#include "core/directory_page.hpp"
#include "sim_directory.hpp"
#include "sim_options.hpp"
#include "support/phone_sim_process.hpp"

namespace quillet::sim {
namespace {

using test::PhoneSimProcess;

// Checks that telephones started together differ in port, field names and stored entries. The
// first tests call FieldName, EntryOfField and ParseSimOptions directly; the later ones start the
// simulator and talk to it over HTTP. The two halves meet in the field names: a telephone's place
// in the group is its variant, so the group's pages must give different forms, and a post must use
// the names of the telephone it goes to.
TEST(SimGroupTest, EachVariantIsItsOwnOrderOfTheSameFieldNames) {
    for (const Model model : {Model::Spa922, Model::Spa502G}) {
        std::set<std::string> codes;
        for (int n = 1; n <= 100; ++n) codes.insert(FieldName(model, n));
        // The list has values on both sides of the wrap at 100; 250 stands for a variant well past
        // it.
        for (const int variant : {1, 2, 63, 99, 100, 250}) {
            int moved = 0;
            for (int n = 1; n <= 100; ++n) {
                const std::string name = FieldName(model, n, variant);
                EXPECT_TRUE(codes.contains(name)) << variant << " " << name;
                EXPECT_EQ(EntryOfField(model, name, variant), n);
                if (name != FieldName(model, n)) ++moved;
            }
            // Variant 100 wraps round to the base order of variant 0.
            if (variant % 100 != 0) {
                EXPECT_GT(moved, 90) << variant;
            } else {
                EXPECT_EQ(moved, 0);
            }
        }
    }
}

TEST(SimGroupTest, ReadsCountAndDelay) {
    SimOptions o;
    std::string error;
    ASSERT_TRUE(ParseSimOptions({"--count", "100", "--delay", "200"}, o, error)) << error;
    EXPECT_EQ(o.count, 100);
    EXPECT_EQ(o.delayMs, 200);
    SimOptions defaults;
    ASSERT_TRUE(ParseSimOptions({}, defaults, error));
    EXPECT_EQ(defaults.count, 1);
    EXPECT_EQ(defaults.delayMs, 0);

    // These sit just outside the limits: 1 to 1000 telephones and a delay of 0 to 600000 ms.
    // Several telephones cannot share one directory file, and two starting at port 65535 would
    // need port 65536.
    const std::vector<std::vector<std::string>> wrong = {
        {"--count", "0"},
        {"--count", "1001"},
        {"--count", "2x"},
        {"--delay", "-1"},
        {"--delay", "600001"},
        {"--count", "2", "--directory", "a.qlf"},
        {"--port", "65535", "--count", "2"},
    };
    for (const auto& args : wrong) {
        SimOptions ignored;
        EXPECT_FALSE(ParseSimOptions(args, ignored, error)) << args[0] << " " << args[1];
        EXPECT_FALSE(error.empty());
    }
}

// The field names a telephone's page gives.
FieldNameArray FieldNamesAt(int port) {
    httplib::Client client("127.0.0.1", port);
    const auto res = client.Get("/pdir.htm");
    EXPECT_TRUE(res);
    PhonebookGrid grid;
    PhoneForm form;
    // An ASSERT cannot be used in a function that returns a value, so this check keeps a missing
    // answer from being dereferenced.
    if (res) {
        EXPECT_TRUE(ApplyDirectoryPage(res->body, grid, form, true, {}));
    }
    return form.fieldNames;
}

// The port of an announced "127.0.0.1:PORT".
int PortOf(const std::string& address) { return std::stoi(address.substr(address.rfind(':') + 1)); }

TEST(SimGroupTest, ServesEachTelephoneOnAPortOfItsOwnWithItsOwnDirectory) {
    PhoneSimProcess sims(QUILLET_PHONE_SIM, {"--count", "3"});
    const auto addresses = sims.GroupAddresses(3);
    std::set<int> ports;
    std::set<FieldNameArray> forms;
    for (const auto& address : addresses) {
        ports.insert(PortOf(address));
        forms.insert(FieldNamesAt(PortOf(address)));
    }
    EXPECT_EQ(ports.size(), 3u);
    EXPECT_EQ(forms.size(), 3u);

    // A form posted to the second telephone changes only its own directory.
    httplib::Client second("127.0.0.1", PortOf(addresses[1]));
    const std::string field = FieldName(Model::Spa922, 1, 1);
    ASSERT_TRUE(second.Post("/pdir.spa", field + "=n%3DAnna%3Bp%3D12",
                            "application/x-www-form-urlencoded"));
    for (int i = 0; i < 3; ++i) {
        httplib::Client client("127.0.0.1", PortOf(addresses[i]));
        const auto page = client.Get("/pdir.htm");
        ASSERT_TRUE(page);
        EXPECT_EQ(page->body.find("n=Anna;p=12") != std::string::npos, i == 1) << i;
    }
}

// A port another simulator listens on is refused: two listening on one port would take turns
// answering, and a write would seem not to stick.
TEST(SimGroupTest, APortAnotherSimulatorListensOnIsRefused) {
    PhoneSimProcess first(QUILLET_PHONE_SIM, {});
    EXPECT_THROW(PhoneSimProcess(QUILLET_PHONE_SIM, {"--port", std::to_string(first.Port())}),
                 std::runtime_error);
    // A group on a fixed port range is refused as well when one of its ports is taken.
    EXPECT_THROW(PhoneSimProcess(QUILLET_PHONE_SIM,
                                 {"--port", std::to_string(first.Port() - 1), "--count", "2"}),
                 std::runtime_error);
}

TEST(SimGroupTest, AnswersAfterTheDelay) {
    PhoneSimProcess sim(QUILLET_PHONE_SIM, {"--delay", "300"});
    httplib::Client client("127.0.0.1", sim.Port());
    // Taken before the request, so connecting can only lengthen the measured time and the lower
    // bound holds on a slow machine.
    const auto start = std::chrono::steady_clock::now();
    const auto res = client.Get("/pdir.htm");
    ASSERT_TRUE(res);
    EXPECT_EQ(res->status, 200);
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(300));
}

}  // namespace
}  // namespace quillet::sim
