// SPDX-License-Identifier: GPL-3.0-or-later
// The number profile: the form in which an office's telephones dial numbers and in which its
// provider delivers the numbers of incoming calls, so that the directory's names show on them.
//
// The numbering plans come from libphonenumber, which lives in a module of its own
// (src/numbers) opened on the first use of a profile: a run without a profile never loads it,
// nor protobuf, abseil and ICU behind it. The rules around the library (what is left alone, where
// a number ends, the outside line on numbers already in the directory) live here.
#pragma once

#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace quillet {

enum class NumberForm {
    // The office's own numbers in their national form ("0205550101"), other countries' numbers
    // with the region's international prefix ("0049301234567").
    National,
    // Every number as "+" and digits ("+31205550101").
    International,
};

struct NumberProfile {
    std::string region;  // the office's country, an ISO 3166 code ("NL"); empty: no profile
    NumberForm form = NumberForm::National;
    std::string outsideLine;  // digits dialled before every outside number ("0", "9"), or none

    bool IsSet() const { return !region.empty(); }
    bool operator==(const NumberProfile&) const = default;
};

// "national" or "international", in any letter case.
std::optional<NumberForm> NumberFormNamed(std::string_view name);
std::string_view NumberFormName(NumberForm form);
// The names NumberFormNamed takes, for a usage error: "national, international".
inline constexpr std::string_view kNumberFormNames = "national, international";

// An outside line is one to four digits (or none).
inline constexpr std::size_t kOutsideLineMaxDigits = 4;
bool IsOutsideLine(std::string_view digits);

enum class NumberFate {
    Rewritten,   // a number of the numbering plans, now in the profile's form
    LeftAlone,   // internal, service code, emergency or short number, SIP address
    Unreadable,  // not a number libphonenumber can read, or not valid in its country
};

struct ProfiledNumber {
    NumberFate fate = NumberFate::LeftAlone;
    // Rewritten: the number in the profile's form, outside line included; otherwise the number
    // as it is cleaned without a profile (CleanNumber).
    std::string number;
    // Rewritten: the digits of the number's extension ("x1234", "ext. 12", ";ext=12"), never
    // part of number; empty when it has none.
    std::string extension;
};

// What libphonenumber gives for one number: the part of the rules that needs the numbering
// plans. Implemented in the numbers module.
class NumberPlan {
public:
    virtual ~NumberPlan() = default;
    // text: one number without pause or SIP address, with digits, blanks, punctuation, letters
    // and an extension as a person writes it. LeftAlone and Unreadable leave number empty.
    virtual ProfiledNumber Read(std::string_view text) const = 0;
};

// The module cannot be opened, or the profile is not one it can serve (an unknown region).
class NumberProfileError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A profile's rules, for the life of the object.
class NumberRules {
public:
    // Opens the numbers module (once a run) and raises NumberProfileError when it cannot be had
    // or does not know the profile's region.
    explicit NumberRules(const NumberProfile& profile);
    // Over a plan given directly (tests, benchmarks).
    NumberRules(const NumberProfile& profile, std::unique_ptr<NumberPlan> plan);
    ~NumberRules();
    NumberRules(const NumberRules&) = delete;
    NumberRules& operator=(const NumberRules&) = delete;

    const NumberProfile& Profile() const { return profile_; }

    // A number as an address book writes it. A SIP address and a number holding "*" or "#" are
    // left alone; Android's pause and wait characters (",", ";", and "p" or "w" after a digit)
    // end the number; "(0)" after a country code is dropped.
    ProfiledNumber FromContact(std::string_view text) const;

    // A number of the directory (a cell): as FromContact, except that a number already in the
    // profile's form with the outside line in front is kept as it is, so the rules can be
    // applied twice.
    ProfiledNumber FromDirectory(std::string_view cell) const;

private:
    NumberProfile profile_;
    std::unique_ptr<NumberPlan> plan_;
};

// The regions the numbers module knows, sorted ("AC", "AD", ... "ZW"); raises
// NumberProfileError when it cannot be opened.
std::vector<std::string> NumberRegions();

}  // namespace quillet
