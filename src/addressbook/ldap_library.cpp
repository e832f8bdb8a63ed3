// SPDX-License-Identifier: GPL-3.0-or-later
#include "addressbook/ldap_library.hpp"

#include "addressbook/source_address.hpp"

namespace quillet {

// QUILLET_LDAP_LIBRARY: the file name (soname) of the libldap built against (CMakeLists.txt).
// liblber's functions are found through libldap, which depends on it.
LdapLibrary::LdapLibrary() : library_(QUILLET_LDAP_LIBRARY) {
    SharedLibrary& l = library_;
    // The pointers are null until Resolve fills them, so a function added to LdapFunctions needs
    // its own line below, with the exact exported name; without one the constructor succeeds and
    // the first call goes through a null pointer.
    LdapFunctions& f = functions_;
    // The chain stops at the first name that is not found, so no further lookup follows it before
    // l.Error() is asked for the reason. A library that did not open skips the lookups altogether.
    const bool loaded =
        l.Loaded() && l.Resolve("ldap_initialize", f.initialize) &&
        l.Resolve("ldap_set_option", f.set_option) && l.Resolve("ldap_get_option", f.get_option) &&
        l.Resolve("ldap_connect", f.connect) && l.Resolve("ldap_start_tls_s", f.start_tls_s) &&
        l.Resolve("ldap_sasl_bind_s", f.sasl_bind_s) &&
        l.Resolve("ldap_unbind_ext_s", f.unbind_ext_s) &&
        l.Resolve("ldap_err2string", f.err2string) && l.Resolve("ldap_url_parse", f.url_parse) &&
        l.Resolve("ldap_free_urldesc", f.free_urldesc) &&
        l.Resolve("ldap_create_page_control", f.create_page_control) &&
        l.Resolve("ldap_parse_pageresponse_control", f.parse_pageresponse_control) &&
        l.Resolve("ldap_control_find", f.control_find) &&
        l.Resolve("ldap_control_free", f.control_free) &&
        l.Resolve("ldap_controls_free", f.controls_free) &&
        l.Resolve("ldap_search_ext", f.search_ext) && l.Resolve("ldap_result", f.result) &&
        l.Resolve("ldap_abandon_ext", f.abandon_ext) &&
        l.Resolve("ldap_parse_result", f.parse_result) && l.Resolve("ldap_msgfree", f.msgfree) &&
        l.Resolve("ldap_first_attribute", f.first_attribute) &&
        l.Resolve("ldap_next_attribute", f.next_attribute) &&
        l.Resolve("ldap_get_values_len", f.get_values_len) &&
        l.Resolve("ldap_value_free_len", f.value_free_len) &&
        l.Resolve("ldap_memfree", f.memfree) && l.Resolve("ber_free", f.ber_free) &&
        l.Resolve("ber_memfree", f.ber_memfree);
    // Thrown from the constructor, so no LdapLibrary exists with part of its functions; the
    // members built so far are destroyed as usual.
    if (!loaded) throw AddressBookError("the LDAP client library cannot be loaded: " + l.Error());
}

}  // namespace quillet
