// SPDX-License-Identifier: GPL-3.0-or-later
#include "addressbook/read_deadline.hpp"

#include "addressbook/source_address.hpp"

namespace quillet {

// Ends an overlong import by throwing an AddressBookError that names the host and the limit, not
// the time elapsed; a reading exactly at the limit still passes.
void ReadDeadline::Check(Clock::time_point now) const {
    if (now > start_ && now - start_ > limit_) {
        const auto seconds = limit_.count();
        throw AddressBookError("the address book at " + host_ + " took more than " +
                               std::to_string(seconds) + (seconds == 1 ? " second" : " seconds") +
                               ": not read");
    }
}

}  // namespace quillet
