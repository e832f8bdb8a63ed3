// SPDX-License-Identifier: GPL-3.0-or-later
// The parts of the steps on many telephones that need no telephone: the address list and the
// line sink.
#include <gtest/gtest.h>

#include <sstream>
#include <thread>
#include <vector>

#include "cli/line_sink.hpp"
#include "office/address_list.hpp"

namespace quillet::cli {
namespace {

using office::IsSingleAddress;
using office::ParseAddressList;

using Strings = std::vector<std::string>;

TEST(AddressListTest, OneAddressALineWithoutBlanksOrComments) {
    const struct {
        std::string text;
        Strings addresses;
    } cases[] = {
        {"", {}},
        {"10.0.0.5", {"10.0.0.5"}},
        {"10.0.0.5\n10.0.0.6\n", {"10.0.0.5", "10.0.0.6"}},
        {"a\r\nb\rc\n", {"a", "b", "c"}},
        {"\n\n  \t\n# office\n   # indented comment\na\n", {"a"}},
        {"  phone.example.net:8080 \t\n", {"phone.example.net:8080"}},
        {"a#b\n", {"a#b"}},
        // A comment after an address, after blanks or a tab; a "#" in a password stays.
        {"10.0.0.5   # receptie\r\n10.0.0.6\t#magazijn\n", {"10.0.0.5", "10.0.0.6"}},
        {"admin:pa#ss@10.0.0.5 # balie\n", {"admin:pa#ss@10.0.0.5"}},
        {"10.0.0.5 #\n10.0.0.6#x #y\n", {"10.0.0.5", "10.0.0.6#x"}},
        {"a\nb\n a\t\nA\n", {"a", "b"}},
        // One telephone spelled several ways is worked on once, as first listed.
        {"10.0.0.5\nhttp://10.0.0.5/\n10.0.0.5:80\nadmin:pw@10.0.0.5\n", {"10.0.0.5"}},
        {"PHONE1\nphone1:8080\nphone1\n", {"PHONE1", "phone1:8080"}},
    };
    for (const auto& c : cases) EXPECT_EQ(ParseAddressList(c.text), c.addresses) << c.text;
}

TEST(AddressListTest, ALineThatWouldSteerTheRequestIsNoAddress) {
    const struct {
        std::string address;
        bool single;
    } cases[] = {
        {"10.0.0.5", true},
        {"[::1]:8922", true},
        {"phone.example.net:8080", true},
        {"", false},
        {"10.0.0.5 10.0.0.6", false},
        {"10.0.0.5<cr>TOFILE=/tmp/x", false},
        {std::string("10.0.0.5\0x", 10), false},
        {"10.0.0.5\x7f", false},
        {"10.0.0.5\x1b", false},
        {"10.0.0.5/x<cr>TOFILE=/tmp/x", false},
        {"10.0.0.5\tx", false},
    };
    for (const auto& c : cases) EXPECT_EQ(IsSingleAddress(c.address), c.single) << c.address;
}

TEST(LineSinkTest, PrefixesEveryLineOfAText) {
    const struct {
        std::string prefix;
        std::string text;
        std::string written;
    } cases[] = {
        {"", "one", "one\n"},
        {"", "a\r\nb\n", "a\r\nb\n\n"},  // as the log always wrote it
        {"[p] ", "one", "[p] one\n"},
        {"[p] ", "<html>\n<h3>x</h3>\n", "[p] <html>\n[p] <h3>x</h3>\n[p] \n"},
    };
    for (const auto& c : cases) {
        std::ostringstream out;
        LineSink sink(out);
        sink.Write(c.prefix, c.text);
        EXPECT_EQ(out.str(), c.written);
    }
}

TEST(LineSinkTest, QuietLogHoldsItsLines) {
    std::ostringstream out;
    LineSink sink(out);
    StepLog loud(sink, "[a] ", false);
    loud.Line("1");
    StepLog quiet(sink, "[b] ", true);
    quiet.Sink()("2");
    quiet.Line("3");
    EXPECT_EQ(out.str(), "[a] 1\n");
    EXPECT_EQ(quiet.Lines(), (Strings{"2", "3"}));
}

}  // namespace
}  // namespace quillet::cli
