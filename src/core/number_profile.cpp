// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/number_profile.hpp"

#include <algorithm>

#include "core/contacts_import.hpp"
#include "core/numbers_module.hpp"
#include "core/shared_library.hpp"
#include "core/text.hpp"

namespace quillet {
namespace {

// The functions the numbers module exports (src/numbers/number_plan.cpp).
using MakePlanFunction = bool (*)(const NumberProfile*, std::unique_ptr<NumberPlan>*);
using RegionsFunction = void (*)(std::vector<std::string>*);

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// The module: beside the programs on Windows, in the programs' private library folder on Linux
// (their run path).
template <typename F>
F ModuleFunction(const char* name) {
    SharedLibrary module(NumbersModuleFile(QUILLET_NUMBERS_MODULE).c_str());
    F function = nullptr;
    if (!module.Resolve(name, function)) {
        throw NumberProfileError("the number rules (libphonenumber) cannot be loaded: " +
                                 module.Error());
    }
    return function;  // the module stays loaded once opened
}

std::unique_ptr<NumberPlan> LoadPlan(const NumberProfile& profile) {
    const auto make = ModuleFunction<MakePlanFunction>("quillet_number_plan");
    std::unique_ptr<NumberPlan> plan;
    if (!make(&profile, &plan)) {
        throw NumberProfileError("unknown region \"" + profile.region + "\"");
    }
    return plan;
}

// Where a pause or wait character ends the number: "," or ";" (but not ";ext="), or "p" or "w"
// (either case) right after a digit. Letters elsewhere are a vanity number's ("1-800-FLOWERS").
std::size_t PauseAt(std::string_view s) {
    for (std::size_t i = 0; i < s.size(); ++i) {
        const char c = s[i];
        if (c == ',') return i;
        if (c == ';' && !SameText(s.substr(i + 1, 4), "ext=")) return i;
        const char lower = static_cast<char>(c | 0x20);
        if ((lower == 'p' || lower == 'w') && i > 0 && IsDigit(s[i - 1])) return i;
    }
    return std::string_view::npos;
}

}  // namespace

std::optional<NumberForm> NumberFormNamed(std::string_view name) {
    if (SameText(name, "national")) return NumberForm::National;
    if (SameText(name, "international")) return NumberForm::International;
    return std::nullopt;
}

std::string_view NumberFormName(NumberForm form) {
    return form == NumberForm::International ? "international" : "national";
}

bool IsOutsideLine(std::string_view digits) {
    return digits.size() <= kOutsideLineMaxDigits &&
           std::all_of(digits.begin(), digits.end(), IsDigit);
}

NumberRules::NumberRules(const NumberProfile& profile) : NumberRules(profile, LoadPlan(profile)) {}

NumberRules::NumberRules(const NumberProfile& profile, std::unique_ptr<NumberPlan> plan)
    : profile_(profile), plan_(std::move(plan)) {}

NumberRules::~NumberRules() = default;

ProfiledNumber NumberRules::FromContact(std::string_view text) const {
    std::string s = Trim(text);
    ProfiledNumber kept;
    const bool sip = s.find('@') != std::string::npos || SameText(s.substr(0, 4), "sip:");
    if (sip || s.find_first_of("*#") != std::string::npos) {
        kept.number = CleanNumber(s);
        return kept;
    }
    s = s.substr(0, PauseAt(s));
    if (!s.empty() && s[0] == '+') {
        if (const auto trunk = s.find("(0)"); trunk != std::string::npos) s.erase(trunk, 3);
    }
    ProfiledNumber read = plan_->Read(s);
    if (read.fate == NumberFate::Rewritten) {
        read.number = profile_.outsideLine + read.number;
    } else {
        // Kept whole, as cleaned without a profile: its extension is no part apart.
        read.number = CleanNumber(s);
        read.extension.clear();
    }
    return read;
}

ProfiledNumber NumberRules::FromDirectory(std::string_view cell) const {
    const std::string_view line = profile_.outsideLine;
    if (!line.empty() && cell.starts_with(line)) {
        ProfiledNumber already = FromContact(cell.substr(line.size()));
        if (already.fate == NumberFate::Rewritten && already.number == cell) return already;
    }
    return FromContact(cell);
}

std::vector<std::string> NumberRegions() {
    std::vector<std::string> regions;
    ModuleFunction<RegionsFunction>("quillet_number_regions")(&regions);
    std::sort(regions.begin(), regions.end());
    return regions;
}

}  // namespace quillet
