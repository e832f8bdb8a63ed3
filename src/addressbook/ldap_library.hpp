// SPDX-License-Identifier: GPL-3.0-or-later
// OpenLDAP's client library opened when an LDAP address book is read rather than linked into
// quillet-cli: it brings GnuTLS, SASL and a dozen more libraries along, which every other run
// would load at start for nothing.
#pragma once

#include <ldap.h>

#include "core/shared_library.hpp"

namespace quillet {

// The libldap and liblber functions the LDAP reader calls, with the types of their declarations.
struct LdapFunctions {
    decltype(&::ldap_initialize) initialize = nullptr;
    decltype(&::ldap_set_option) set_option = nullptr;
    decltype(&::ldap_connect) connect = nullptr;
    decltype(&::ldap_start_tls_s) start_tls_s = nullptr;
    decltype(&::ldap_get_option) get_option = nullptr;
    decltype(&::ldap_sasl_bind_s) sasl_bind_s = nullptr;
    decltype(&::ldap_unbind_ext_s) unbind_ext_s = nullptr;
    decltype(&::ldap_err2string) err2string = nullptr;
    decltype(&::ldap_url_parse) url_parse = nullptr;
    decltype(&::ldap_free_urldesc) free_urldesc = nullptr;
    decltype(&::ldap_create_page_control) create_page_control = nullptr;
    decltype(&::ldap_parse_pageresponse_control) parse_pageresponse_control = nullptr;
    decltype(&::ldap_control_find) control_find = nullptr;
    decltype(&::ldap_control_free) control_free = nullptr;
    decltype(&::ldap_controls_free) controls_free = nullptr;
    decltype(&::ldap_search_ext) search_ext = nullptr;
    decltype(&::ldap_result) result = nullptr;
    decltype(&::ldap_abandon_ext) abandon_ext = nullptr;
    decltype(&::ldap_parse_result) parse_result = nullptr;
    decltype(&::ldap_msgfree) msgfree = nullptr;
    decltype(&::ldap_first_attribute) first_attribute = nullptr;
    decltype(&::ldap_next_attribute) next_attribute = nullptr;
    decltype(&::ldap_get_values_len) get_values_len = nullptr;
    decltype(&::ldap_value_free_len) value_free_len = nullptr;
    decltype(&::ldap_memfree) memfree = nullptr;
    decltype(&::ber_free) ber_free = nullptr;
    decltype(&::ber_memfree) ber_memfree = nullptr;
};

// libldap for as long as the object lives; throws AddressBookError with the loader's reason
// when it cannot be opened or lacks a function.
class LdapLibrary {
public:
    LdapLibrary();
    const LdapFunctions& Functions() const { return functions_; }

private:
    SharedLibrary library_;
    LdapFunctions functions_;
};

}  // namespace quillet
