// SPDX-License-Identifier: GPL-3.0-or-later
// The number profile over the real numbers module (libphonenumber): every example the README
// gives, what is left alone, extensions, letters, pauses and numbers it cannot read.
#include "core/number_profile.hpp"

#include <gtest/gtest.h>

#include <string>

#include "core/region_names.hpp"

namespace quillet {
namespace {

// Checks how NumberRules rewrites phone numbers for a region, a form and an optional outside line.
// Tables of contact numbers go through Expect, which calls FromContact and compares the number,
// its fate and its extension. Numbers already in the directory go through FromDirectory instead,
// where a second pass must change nothing. The remaining tests cover what a profile is made of:
// the regions accepted, the names of the forms, the outside lines allowed and the region names in
// two languages.
struct NumberCase {
    const char* in;
    const char* out;
    NumberFate fate;
    // Expect compares this too, so a case that leaves it out states that no extension was split
    // off.
    const char* extension = "";
};

// The three checks are independent, so one bad case reports each part that differs, with the input
// as its label.
void Expect(const NumberRules& rules, const NumberCase& c) {
    const ProfiledNumber p = rules.FromContact(c.in);
    EXPECT_EQ(p.number, c.out) << c.in;
    EXPECT_EQ(p.fate, c.fate) << c.in;
    EXPECT_EQ(p.extension, c.extension) << c.in;
}

constexpr auto kRewritten = NumberFate::Rewritten;
constexpr auto kLeftAlone = NumberFate::LeftAlone;
constexpr auto kUnreadable = NumberFate::Unreadable;

TEST(NumberRulesTest, DutchOfficeInTheNationalForm) {
    // The profile is region, form and outside line, here none. In the national form a Dutch number
    // trades +31 or 0031 for the prefix 0, so +31 20 555 0101 becomes 0205550101; a foreign one
    // keeps its country code behind 00, so +49 30 1234567 becomes 0049301234567.
    const NumberRules rules({"NL", NumberForm::National, ""});
    // An unreadable number still gives text: blanks, dashes and letters go and a leading plus
    // stays, so "+31 20 555" gives +3120555 and "bel me" gives nothing.
    const NumberCase cases[] = {
        {"+31 20 555 0101", "0205550101", kRewritten},
        {"+31 (0)20 555 0101", "0205550101", kRewritten},
        {"0031 20 555 0101", "0205550101", kRewritten},
        {"020-5550101", "0205550101", kRewritten},
        {"06-12345678", "0612345678", kRewritten},
        {"+49 30 1234567", "0049301234567", kRewritten},
        {"+1 800 FLOWERS", "0018003569377", kRewritten},  // letters become their digits
        {"1-800-FLOWERS", "1800", kUnreadable},  // in NL a number without "+1" is not American
        // Left alone: internal, service codes, emergency and short numbers, SIP addresses.
        {"201", "201", kLeftAlone},
        {"*69", "*69", kLeftAlone},
        {"#31#", "#31#", kLeftAlone},
        {"*31#0612345678", "*31#0612345678", kLeftAlone},
        {"112", "112", kLeftAlone},
        {"101@10.0.0.1", "101@10.0.0.1", kLeftAlone},
        {"sip:101@pbx.example", "sip:101@pbx.example", kLeftAlone},
        // Extensions: the main number, the extension apart.
        {"+31 20 555 0101 x1234", "0205550101", kRewritten, "1234"},
        {"020 555 0101 ext. 12", "0205550101", kRewritten, "12"},
        {"+31205550101;ext=12", "0205550101", kRewritten, "12"},
        // Android's pause and wait characters end the number.
        {"0205550101p123", "0205550101", kRewritten},
        {"0205550101W123", "0205550101", kRewritten},
        {"0205550101,123", "0205550101", kRewritten},
        {"0205550101;123", "0205550101", kRewritten},
        // Not readable, or not valid in its country: kept as cleaned without a profile.
        {"+31 20 555", "+3120555", kUnreadable},
        {"+999 1234 5678", "+99912345678", kUnreadable},
        {"bel me", "", kUnreadable},
        {"", "", kUnreadable},
    };
    for (const NumberCase& c : cases) Expect(rules, c);
}

TEST(NumberRulesTest, OutsideLineGoesBeforeOutsideNumbersOnly) {
    // The outside line goes in front of the finished national number: 0 and 0205550101 make
    // 00205550101, 0 and 0049301234567 make 00049301234567. Numbers left alone get none.
    const NumberRules rules({"NL", NumberForm::National, "0"});
    const NumberCase cases[] = {
        {"0205550101", "00205550101", kRewritten},
        {"+49 30 1234567", "00049301234567", kRewritten},
        {"201", "201", kLeftAlone},
        {"112", "112", kLeftAlone},
        {"*69", "*69", kLeftAlone},
    };
    for (const NumberCase& c : cases) Expect(rules, c);
}

TEST(NumberRulesTest, InternationalFormIsPlusAndDigits) {
    const NumberRules rules({"NL", NumberForm::International, ""});
    const NumberCase cases[] = {
        {"020-5550101", "+31205550101", kRewritten},
        {"0049 30 1234567", "+49301234567", kRewritten},
        {"201", "201", kLeftAlone},
    };
    for (const NumberCase& c : cases) Expect(rules, c);
    // The outside line goes before the plus, not after it: 9 and +31205550101 make 9+31205550101.
    const NumberRules withLine({"NL", NumberForm::International, "9"});
    Expect(withLine, {"020-5550101", "9+31205550101", kRewritten});
}

TEST(NumberRulesTest, OtherRegionsUseTheirOwnPrefixes) {
    const NumberRules us({"US", NumberForm::National, ""});
    // Abroad is 011 from the US, not 00, so 011, 31 and 205550101 make 01131205550101.
    Expect(us, {"+31 20 555 0101", "01131205550101", kRewritten});
    Expect(us, {"911", "911", kLeftAlone});
    // Not readable as a number of the region: kept whole, extension and all.
    Expect(us, {"020 555 0102 ext. 12", "020555010212", kUnreadable});
    const NumberRules de({"DE", NumberForm::National, ""});
    // The region decides what is foreign: in DE the country code 49 gives way to the prefix 0,
    // while 31 stays and gets 00 in front.
    Expect(de, {"+49 30 1234567", "0301234567", kRewritten});
    Expect(de, {"+31 20 555 0101", "0031205550101", kRewritten});
}

TEST(NumberRulesTest, DirectoryNumbersAlreadyInTheFormStayAsTheyAre) {
    const struct {
        NumberProfile profile;
        const char* cell;
        const char* out;
    } cases[] = {
        {{"NL", NumberForm::National, ""}, "0205550101", "0205550101"},
        {{"NL", NumberForm::National, ""}, "+31205550101", "0205550101"},
        {{"NL", NumberForm::National, "0"}, "00205550101", "00205550101"},
        {{"NL", NumberForm::National, "0"}, "0205550101", "00205550101"},
        {{"NL", NumberForm::National, "0"}, "000049301234567", "000049301234567"},
        {{"NL", NumberForm::National, "0"}, "0049301234567", "00049301234567"},
        {{"NL", NumberForm::International, "0"}, "0+31205550101", "0+31205550101"},
        {{"NL", NumberForm::National, "0"}, "201", "201"},
    };
    for (const auto& c : cases) {
        const NumberRules rules(c.profile);
        const ProfiledNumber once = rules.FromDirectory(c.cell);
        EXPECT_EQ(once.number, c.out) << c.cell;
        // The rules must leave their own output as it is, or each new pass over a directory could
        // add another 0: 0205550101 becomes 00205550101 once and then stays.
        EXPECT_EQ(rules.FromDirectory(once.number).number, once.number) << c.cell;
    }
}

TEST(NumberRulesTest, AnUnknownRegionIsRefused) {
    // The constructor itself refuses the region, before it is given a number. Codes are matched in
    // capitals, so nl is unknown although NL is accepted.
    EXPECT_THROW(NumberRules({"XX", NumberForm::National, ""}), NumberProfileError);
    EXPECT_THROW(NumberRules({"nl", NumberForm::National, ""}), NumberProfileError);
    const std::vector<std::string> regions = NumberRegions();
    // The binary_search below needs a sorted list, so the order is checked first.
    EXPECT_TRUE(std::is_sorted(regions.begin(), regions.end()));
    for (const char* r : {"NL", "BE", "DE", "GB", "US"}) {
        EXPECT_TRUE(std::binary_search(regions.begin(), regions.end(), r)) << r;
    }
}

TEST(NumberProfileTest, FormNamesAndOutsideLines) {
    EXPECT_EQ(NumberFormNamed("national"), NumberForm::National);
    // A capital in the name is accepted here, while NumberFormName gives small letters. Text that
    // names no form, empty text included, gives nullopt and not a default.
    EXPECT_EQ(NumberFormNamed("International"), NumberForm::International);
    EXPECT_EQ(NumberFormNamed("local"), std::nullopt);
    EXPECT_EQ(NumberFormNamed(""), std::nullopt);
    EXPECT_EQ(NumberFormName(NumberForm::International), "international");
    // An outside line has at most four digits and may be empty, which stands for none; a letter,
    // plus or blank makes it invalid.
    const struct {
        const char* digits;
        bool valid;
    } lines[] = {{"", true},       {"0", true},   {"9", true},  {"1234", true},
                 {"12345", false}, {"9a", false}, {"+", false}, {" 0", false}};
    for (const auto& l : lines) EXPECT_EQ(IsOutsideLine(l.digits), l.valid) << l.digits;
}

TEST(RegionNameTest, CountriesInTheWindowsTwoLanguages) {
    // The name follows the language asked for, not the region's own: DE in nl is Duitsland.
    const struct {
        const char* region;
        const char* language;
        const char* name;
    } cases[] = {
        {"NL", "nl", "Nederland"}, {"NL", "en", "Netherlands"},    {"DE", "nl", "Duitsland"},
        {"BE", "nl", "België"},    {"GB", "en", "United Kingdom"}, {"US", "nl", "Verenigde Staten"},
    };
    for (const auto& c : cases) EXPECT_EQ(RegionName(c.region, c.language), c.name) << c.region;
}

}  // namespace
}  // namespace quillet
