// SPDX-License-Identifier: GPL-3.0-or-later
// The numbers module: libphonenumber behind the core's NumberPlan. Built as a module of its own
// and opened by the core on the first use of a number profile (core/number_profile.cpp).
#include <phonenumbers/phonenumber.pb.h>
#include <phonenumbers/phonenumberutil.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "core/number_profile.hpp"

namespace quillet {
namespace {

using i18n::phonenumbers::PhoneNumber;
using i18n::phonenumbers::PhoneNumberUtil;

// Digits, and a "+" in front where the form has one.
std::string Dialled(const std::string& formatted) {
    std::string out;
    for (char c : formatted) {
        if ((c >= '0' && c <= '9') || (c == '+' && out.empty())) out += c;
    }
    return out;
}

class LibPhoneNumberPlan final : public NumberPlan {
public:
    LibPhoneNumberPlan(std::string region, NumberForm form)
        : util_(*PhoneNumberUtil::GetInstance()), region_(std::move(region)), form_(form) {}

    ProfiledNumber Read(std::string_view text) const override {
        ProfiledNumber out;
        PhoneNumber number;
        // "*69" and "201" parse too (the "*" dropped): only validity tells them from numbers.
        if (util_.ParseAndKeepRawInput(std::string(text), region_, &number) !=
            PhoneNumberUtil::NO_PARSING_ERROR) {
            out.fate = NumberFate::Unreadable;
            return out;
        }
        out.extension = number.extension();
        // Formatting keeps the extension ("ext. 1234"), which stripping would glue on.
        number.clear_extension();
        if (!util_.IsValidNumber(number)) {
            // Written without a country code and shorter than the region's numbers: an
            // internal number, an emergency or other short number.
            const bool ownCountry =
                number.country_code_source() == PhoneNumber::FROM_DEFAULT_COUNTRY;
            const auto possible = util_.IsPossibleNumberWithReason(number);
            const bool shorter = possible == PhoneNumberUtil::TOO_SHORT ||
                                 possible == PhoneNumberUtil::INVALID_LENGTH;
            out.fate = ownCountry && shorter ? NumberFate::LeftAlone : NumberFate::Unreadable;
            if (out.fate == NumberFate::LeftAlone) out.extension.clear();
            return out;
        }
        std::string formatted;
        if (form_ == NumberForm::International) {
            util_.Format(number, PhoneNumberUtil::E164, &formatted);
        } else {
            util_.FormatOutOfCountryCallingNumber(number, region_, &formatted);
        }
        out.fate = NumberFate::Rewritten;
        out.number = Dialled(formatted);
        return out;
    }

private:
    const PhoneNumberUtil& util_;
    const std::string region_;
    const NumberForm form_;
};

}  // namespace
}  // namespace quillet

// The module's two functions, looked up by name: C names, C++ types (the core and the module are
// built together, by the same compiler). Both are exported as the module's only functions of
// its own (ELF's default visibility; number_plan.def on Windows).
extern "C" {

// The plan of profile's region and form; false for a region libphonenumber does not know.
bool quillet_number_plan(const quillet::NumberProfile* profile,
                         std::unique_ptr<quillet::NumberPlan>* plan) {
    std::set<std::string> regions;
    i18n::phonenumbers::PhoneNumberUtil::GetInstance()->GetSupportedRegions(&regions);
    if (!regions.contains(profile->region)) return false;
    *plan = std::make_unique<quillet::LibPhoneNumberPlan>(profile->region, profile->form);
    return true;
}

void quillet_number_regions(std::vector<std::string>* regions) {
    std::set<std::string> known;
    i18n::phonenumbers::PhoneNumberUtil::GetInstance()->GetSupportedRegions(&known);
    regions->assign(known.begin(), known.end());
}
}
