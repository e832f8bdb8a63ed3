// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/option_table.hpp"

#include <algorithm>
#include <charconv>

#include "core/data_folder.hpp"
#include "core/number_profile.hpp"
#include "core/request_options.hpp"
#include "core/text.hpp"

namespace quillet::cli {
namespace {

// More threads than this only wait on each other.
constexpr int kMaxJobs = 256;
// The longest time-out whose milliseconds a request's 32-bit time-out holds.
constexpr int kMaxTimeoutSeconds = 4'000'000;
// Port numbers are 16 bits wide; the table's lower bound of 1 leaves out port 0.
constexpr int kMaxPort = 65535;

// The field a chain of members reaches from the invocation: Field<&Invocation::jobs>, or
// Field<&Invocation::credentials, &CommandLineLogin::user>.
template <auto... members>
auto& Field(Invocation& invocation) {
    // A left fold over ".*": <&I::credentials, &C::user> becomes
    // (invocation.*&I::credentials).*&C::user, so members are listed from the outermost inwards.
    // The result is a reference, which lets the callers below assign through it.
    return (invocation.*....*members);
}

// Being a template over the member, each flag gets a plain function that fits
// OptionDefinition::apply. It can only switch a flag on, so giving the option twice changes
// nothing.
template <auto... members>
std::string Flag(Invocation& invocation, const std::string&) {
    Field<members...>(invocation) = true;
    return {};
}

template <auto... members>
std::string Text(Invocation& invocation, const std::string& value) {
    // An empty text is refused because an empty field stands for "not given": Session's
    // constructor tests user and netrcFile that way.
    if (value.empty()) return "needs a value";
    Field<members...>(invocation) = value;
    return {};
}

// Plain decimal within [low, high].
template <int low, int high, auto... members>
std::string Number(Invocation& invocation, const std::string& value) {
    int parsed = 0;
    // from_chars takes no leading space or "+", and reports a number too large for int in ec
    // instead of wrapping it.
    const auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), parsed);
    // Parsing stops at the first character that is no digit, so the end has to be compared too:
    // "8x" parses as 8 but stops before the "x" and is refused. For --jobs, "300" parses whole and
    // fails on the upper bound of 256.
    if (value.empty() || ec != std::errc() || end != value.data() + value.size() || parsed < low ||
        parsed > high) {
        return "needs a number from " + std::to_string(low) + " to " + std::to_string(high);
    }
    // Reached only after every check, so a refused value leaves the field as it was.
    Field<members...>(invocation) = parsed;
    return {};
}

// --jobs, noting that it was given.
std::string Jobs(Invocation& invocation, const std::string& value) {
    std::string complaint = Number<1, kMaxJobs, &Invocation::jobs>(invocation, value);
    // The jobs field alone cannot tell a given number from the default. Session needs the
    // difference: with --jobs 8 a scan asks 8 addresses at once, without the option it asks 64.
    invocation.jobsGiven = complaint.empty();
    return complaint;
}

// --region: a region the numbering plans know, in any letter case. Checking it opens the
// numbers module, which only a run with a profile does.
std::string Region(Invocation& invocation, const std::string& value) {
    // The upper-case form is both compared and stored, so "nl" ends up in the profile as "NL".
    const std::string region = AsciiUpper(value);
    std::vector<std::string> known;
    try {
        known = NumberRegions();
    } catch (const NumberProfileError& e) {
        // A complaint is returned, not thrown, as apply promises; exceptions of other types pass
        // through to the caller.
        return std::string("cannot be checked: ") + e.what();
    }
    if (std::find(known.begin(), known.end(), region) != known.end()) {
        invocation.numbers.region = region;
        return {};
    }
    std::string list;
    // The space goes in front of every region but the first, giving a list such as "BE DE NL".
    for (const std::string& r : known) list += (list.empty() ? "" : " ") + r;
    return "needs a country code (ISO 3166) libphonenumber knows: " + list;
}

// Sets the form without looking at the region, since --region may still follow on the command
// line.
std::string Form(Invocation& invocation, const std::string& value) {
    const std::optional<NumberForm> form = NumberFormNamed(value);
    if (!form) return "needs one of: " + std::string(kNumberFormNames);
    invocation.numbers.form = *form;
    return {};
}

std::string OutsideLine(Invocation& invocation, const std::string& value) {
    // Empty is refused whatever IsOutsideLine makes of it, so the option cannot clear a prefix
    // given earlier.
    if (value.empty() || !IsOutsideLine(value)) {
        return "needs 1 to " + std::to_string(kOutsideLineMaxDigits) + " digits";
    }
    invocation.numbers.outsideLine = value;
    return {};
}

// --language nl or en.
std::string Language(Invocation& invocation, const std::string& value) {
    // Matched exactly, unlike --region: "NL" is refused here.
    if (value == "nl") {
        invocation.language = EntryLanguage::Dutch;
    } else if (value == "en") {
        invocation.language = EntryLanguage::English;
    } else {
        return "takes nl or en";
    }
    return {};
}

// The help gives the request's default time-out.
static_assert(kDefaultTimeoutMs == 30'000);

using I = Invocation;
using C = CommandLineLogin;

// Ranges and defaults in the help words are typed by hand. The assertion above guards the 30
// seconds only: a change to kMaxJobs, or to the scan defaults in session.cpp, must be repeated in
// these texts. A help text does not end in a line break, because OptionsHelp adds the last one.
constexpr OptionDefinition kOptions[] = {
    {"keep-going", 'k', "", "run the remaining steps after a step failed", Flag<&I::keepGoing>},
    {"jobs", 'j', "N",
     "work on up to N telephones at once for @FILE (1 to 256,\ndefault 8); scan: addresses at "
     "once (default 64)",
     Jobs},
    {"only-changed", '\0', "",
     "push: leave a telephone that holds the directory\nalready alone (read, nothing sent)",
     Flag<&I::onlyChanged>},
    {"allow-empty", '\0', "",
     "push, restore: write an empty directory even over a\ntelephone that holds entries",
     Flag<&I::allowEmpty>},
    {"port", '\0', "N", "the port scan asks (default 80)", Number<1, kMaxPort, &I::port>},
    {"quiet", 'q', "", "write only failures: a run that succeeds prints nothing", Flag<&I::quiet>},
    {"verbose", 'v', "",
     "@FILE: every telephone's log lines, each after its\n"
     "address (default: one result line per telephone)",
     Flag<&I::verbose>},
    {"timeout", '\0', "SECONDS", "time-out of every request (default 30; scan: 2)",
     Number<1, kMaxTimeoutSeconds, &I::timeoutSeconds>},
    {"user", '\0', "NAME",
     "user name for telephones with a password; the password\n"
     "comes from QUILLET_PASSWORD or is asked on the terminal",
     Text<&I::credentials, &C::user>},
    {"netrc", '\0', "", "take user name and password per telephone from ~/.netrc",
     Flag<&I::credentials, &C::netrc>},
    {"netrc-file", '\0', "FILE", "the same from FILE", Text<&I::credentials, &C::netrcFile>},
    {"category", '\0', "NAME",
     "import from an address book only the contacts in\ncategory NAME (letter case ignored)",
     Text<&I::category>},
    {"allow-shrink", '\0', "",
     "take an address book that gives fewer than half the\nentries of its last import",
     Flag<&I::allowShrink>},
    {"cacert", '\0', "FILE",
     "trust the CA in FILE for address books over TLS,\nbeside the system's CAs", Text<&I::caFile>},
    {"starttls", '\0', "",
     "ldap:// address books: switch to TLS (StartTLS) before\nsigning in; also the URL "
     "extension \"!StartTLS\"",
     Flag<&I::startTls>},
    {"region", '\0', "CC",
     "number profile: the office's country (NL, BE, DE, GB,\nUS, ...); import, numbers and "
     "check then write numbers\nas its telephones dial them",
     Region},
    {"number-form", '\0', "FORM",
     "national (default: 0205550101, 0049301234567) or\ninternational (+31205550101); needs "
     "--region",
     Form},
    {"outside-line", '\0', "DIGITS",
     "digits dialled before every outside number (\"0\",\n\"9\"); needs --region", OutsideLine},
    {"language", '\0', "LANG",
     "nl (default) or en: the words imports add to names,\n\" (werk)\" or \" (work)\"", Language},
    {"version", '\0', "", "print the version and exit", Flag<&I::version>},
    {"help", 'h', "", "print this help and exit", Flag<&I::help>},
};

// Where the help's words start.
constexpr size_t kHelpColumn = 25;
// How the table names the user's netrc file.
constexpr std::string_view kUnixNetrc = "~/.netrc";

}  // namespace

std::span<const OptionDefinition> OptionTable() { return kOptions; }

// Builds each entry in two parts: the names, padded to the help column, then the words, with a
// line break in them followed by the same indent.
std::string OptionsHelp() {
    std::string help;
    for (const OptionDefinition& option : kOptions) {
        // Both branches are six characters wide ("  -j, " or six spaces), so the long names line
        // up.
        std::string names =
            option.shortName ? std::string("  -") + option.shortName + ", " : "      ";
        names += "--" + std::string(option.name);
        if (!option.valueName.empty()) names += " " + std::string(option.valueName);
        // At least one space always follows the names. "  -j, --jobs N" is 14 characters and is
        // padded to 25; "      --outside-line DIGITS" is 27, so its words start after 28 and only
        // its further lines at 25.
        names.resize(std::max(names.size() + 1, kHelpColumn), ' ');
        help += names;
        // The netrc file is named as this platform places it.
        std::string text(option.help);
        // Only the first mention in a text is replaced. The work is done on a copy, as the table
        // itself is constant.
        if (const size_t at = text.find(kUnixNetrc); at != std::string::npos) {
            text.replace(at, kUnixNetrc.size(), kNetrcPlace);
        }
        // Lines after the first start at the help column too.
        for (const char c : text) {
            help += c;
            if (c == '\n') help.append(kHelpColumn, ' ');
        }
        help += '\n';
    }
    return help;
}

}  // namespace quillet::cli
