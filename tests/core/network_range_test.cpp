// SPDX-License-Identifier: GPL-3.0-or-later
// The networks a scan takes: blocks, ranges, single addresses and files of them.
#include "core/network_range.hpp"

#include <gtest/gtest.h>

namespace quillet {
namespace {

// Checks the reading of IPv4 blocks, ranges and single addresses, alone or as a list with one on a
// line. Both parsers return a variant that holds either the ranges or an error text, and the tests
// tell taken from refused by which of the two is there. A single text and a whole list are held to
// the same limit of 65,536 addresses.
struct RangeCase {
    std::string text;
    std::string first;  // "" when the text is refused
    // Stays 0 for a refused text, where the test never looks at it.
    std::uint64_t size = 0;
};

TEST(ParseNetworkTest, ReadsBlocksRangesAndAddresses) {
    const RangeCase cases[] = {
        {"10.0.0.0/24", "10.0.0.0", 256},
        {"10.0.0.77/24", "10.0.0.0", 256},  // the block the address lies in
        {"127.0.0.0/28", "127.0.0.0", 16},
        {"10.1.0.0/16", "10.1.0.0", 65536},
        {"10.0.0.9/32", "10.0.0.9", 1},
        {"10.0.0.10-10.0.0.60", "10.0.0.10", 51},
        {"10.0.0.250-10.0.1.5", "10.0.0.250", 12},
        {"192.168.1.1", "192.168.1.1", 1},
        {"10.0.0.0/15", ""},  // more than a /16
        {"0.0.0.0/0", ""},
        {"10.0.0.0-10.1.0.0", ""},  // 65,537 addresses
        {"10.0.0.60-10.0.0.10", ""},
        {"10.0.0.256", ""},
        {"10.0.0", ""},
        {"10.0.0.0.1", ""},
        {"10.0.0.0/33", ""},
        {"10.0.0.0/", ""},
        {"phone.lan", ""},
        {" 10.0.0.1", ""},
        {"", ""},
    };
    for (const RangeCase& c : cases) {
        const auto parsed = ParseNetwork(c.text);
        // Null when the variant holds the error text instead of a range.
        const auto* range = std::get_if<AddressRange>(&parsed);
        if (c.first.empty()) {
            EXPECT_EQ(range, nullptr) << c.text;
            continue;
        }
        // Has to be an ASSERT, since the next lines dereference range. The error text is fetched
        // only when the check fails, which is when the variant really holds a string; fetched
        // otherwise, it would throw.
        ASSERT_NE(range, nullptr) << c.text << ": " << std::get<std::string>(parsed);
        EXPECT_EQ(Ipv4Text(range->first), c.first) << c.text;
        EXPECT_EQ(range->Size(), c.size) << c.text;
    }
}

// A /15 leaves 17 bits for the host, and 2^17 is 131,072, twice the limit.
TEST(ParseNetworkTest, SaysWhyABlockIsTooLarge) {
    EXPECT_EQ(std::get<std::string>(ParseNetwork("10.0.0.0/15")),
              "10.0.0.0/15 holds 131072 addresses; at most 65536 (a /16) are scanned");
}

TEST(ParseNetworkListTest, ReadsOneALineAndCountsTheWhole) {
    const auto list =
        ParseNetworkList("# office\r\n10.0.0.0/24\n\n10.0.1.5\n  10.0.2.1-10.0.2.3  \n");
    ASSERT_TRUE(std::holds_alternative<std::vector<AddressRange>>(list));
    const auto& ranges = std::get<std::vector<AddressRange>>(list);
    // Stops the test on a wrong count, because ranges[2] below would otherwise read past the end.
    ASSERT_EQ(ranges.size(), 3u);
    EXPECT_EQ(ranges[2].Size(), 3u);
    const auto commented = ParseNetworkList("10.0.0.0/24   # office\n10.0.1.5\t# printer\n");
    ASSERT_TRUE(std::holds_alternative<std::vector<AddressRange>>(commented));
    EXPECT_EQ(std::get<std::vector<AddressRange>>(commented).size(), 2u);

    EXPECT_EQ(std::get<std::string>(ParseNetworkList("10.0.0.1\nphone\n")),
              "line 2: 'phone' is not an IPv4 address");
    // Each line is acceptable alone, but 65,536 + 1 is over the limit for the list.
    EXPECT_TRUE(
        std::holds_alternative<std::string>(ParseNetworkList("10.0.0.0/16\n10.1.0.0/32\n")));
}

TEST(ParseNetworkListTest, CountsACrLfLineOnce) {
    const std::string crlf = "# office\r\n10.0.0.1\r\n\r\nphone\r\n";
    EXPECT_EQ(std::get<std::string>(ParseNetworkList(crlf)),
              "line 4: 'phone' is not an IPv4 address");
    EXPECT_EQ(std::get<std::string>(ParseNetworkList("10.0.0.1\rphone\r")),
              "line 2: 'phone' is not an IPv4 address");
}

// A /17 holds 32,768 addresses, so two of them reach the limit exactly. One address more refuses
// the whole list; the ranges before it are not returned.
TEST(ParseNetworkListTest, TakesExactlyTheMostAddressesInAll) {
    struct Case {
        std::string text;
        bool taken;
    };
    const Case cases[] = {
        {"10.0.0.0/17\n10.0.128.0/17\n", true},                 // 65,536
        {"10.0.0.0/17\r\n10.0.128.0/17\r\n", true},             // the same, CR LF
        {"10.0.0.0/17\n10.0.128.0/17\n10.1.0.0\n", false},      // 65,537
        {"10.0.0.0/16\n", true},                                // one block of 65,536
        {"10.0.0.0-10.0.255.254\n10.9.0.1\n", true},            // 65,535 + 1
        {"10.0.0.0-10.0.255.254\n10.9.0.1-10.9.0.2\n", false},  // 65,535 + 2
    };
    for (const Case& c : cases) {
        const auto list = ParseNetworkList(c.text);
        EXPECT_EQ(std::holds_alternative<std::vector<AddressRange>>(list), c.taken) << c.text;
    }
    EXPECT_EQ(std::get<std::string>(ParseNetworkList("10.0.0.0/17\n10.0.128.0/17\n10.1.0.0\n")),
              "more than 65536 addresses (a /16) in the list");
}

}  // namespace
}  // namespace quillet
