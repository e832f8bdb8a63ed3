// SPDX-License-Identifier: GPL-3.0-or-later
// The window's number profile: kept with the office settings ("Nummers..." in "Meer"), used by
// the window's imports, the address-book dialog, the grid's check and "Nummers herschrijven".
#pragma once

#include <memory>

#include "core/number_profile.hpp"

class TForm1;

namespace quillet {

class OfficeSettings;

// The profile as stored; no region: none.
NumberProfile StoredNumberProfile(const OfficeSettings& settings);
void StoreNumberProfile(OfficeSettings& settings, const NumberProfile& profile);

// The rules of the form's stored profile, made once and kept until the profile changes (an
// import that holds them keeps them alive); nullptr without a profile or where the numbers
// module cannot be had.
std::shared_ptr<const NumberRules> WindowNumberRules(TForm1& form);

// "Nummers herschrijven": the grid's numbers in the profile's form, in one undo step, with a log
// line; without a profile only a log line that says how to set one.
void RewriteGridNumbers(TForm1& form);

}  // namespace quillet
