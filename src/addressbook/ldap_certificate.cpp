// SPDX-License-Identifier: GPL-3.0-or-later
#include "addressbook/ldap_certificate.hpp"

#include <openssl/x509.h>
#include <openssl/x509_vfy.h>

#include <memory>

#include "core/shared_library.hpp"

namespace quillet {
namespace {

// OpenSSL's libcrypto, opened when a certificate is to be explained, as libldap is opened when
// an LDAP book is read (QUILLET_CRYPTO_LIBRARY: its file name as the build found it).
struct Crypto {
    // Each member bears the name of the function it points to and takes its type from the OpenSSL
    // header, so calls through it are type-checked. All are null until Resolve succeeds.
    decltype(&::d2i_X509) d2i_X509 = nullptr;
    decltype(&::X509_free) X509_free = nullptr;
    decltype(&::X509_STORE_new) X509_STORE_new = nullptr;
    decltype(&::X509_STORE_free) X509_STORE_free = nullptr;
    decltype(&::X509_STORE_load_locations) X509_STORE_load_locations = nullptr;
    decltype(&::X509_STORE_set_default_paths) X509_STORE_set_default_paths = nullptr;
    decltype(&::X509_STORE_CTX_new) X509_STORE_CTX_new = nullptr;
    decltype(&::X509_STORE_CTX_free) X509_STORE_CTX_free = nullptr;
    decltype(&::X509_STORE_CTX_init) X509_STORE_CTX_init = nullptr;
    decltype(&::X509_STORE_CTX_get_error) X509_STORE_CTX_get_error = nullptr;
    decltype(&::X509_verify_cert) X509_verify_cert = nullptr;
    decltype(&::X509_verify_cert_error_string) X509_verify_cert_error_string = nullptr;

    // The macro turns the member's name into the symbol to look up, so a renamed member would no
    // longer be found. The chain stops at the first missing symbol, and the caller then gives no
    // explanation.
    bool Resolve(SharedLibrary& l) {
#define QUILLET_RESOLVE(name) l.Resolve(#name, name)
        return l.Loaded() && QUILLET_RESOLVE(d2i_X509) && QUILLET_RESOLVE(X509_free) &&
               QUILLET_RESOLVE(X509_STORE_new) && QUILLET_RESOLVE(X509_STORE_free) &&
               QUILLET_RESOLVE(X509_STORE_load_locations) &&
               QUILLET_RESOLVE(X509_STORE_set_default_paths) &&
               QUILLET_RESOLVE(X509_STORE_CTX_new) && QUILLET_RESOLVE(X509_STORE_CTX_free) &&
               QUILLET_RESOLVE(X509_STORE_CTX_init) && QUILLET_RESOLVE(X509_STORE_CTX_get_error) &&
               QUILLET_RESOLVE(X509_verify_cert) && QUILLET_RESOLVE(X509_verify_cert_error_string);
#undef QUILLET_RESOLVE
    }
};

// The release functions are known just at run time, so the deleter carries a pointer to one.
// unique_ptr does not call it for null.
template <class T>
struct Freer {
    void (*free)(T*);
    void operator()(T* p) const { free(p); }
};
template <class T>
using Owned = std::unique_ptr<T, Freer<T>>;

// The server's certificate as DER, from a connection that does not check it.
std::string PeerCertificate(const LdapFunctions& f, LDAP* failed, bool startTls) {
    char* uri = nullptr;
    // The option hands out a copy allocated by libldap, which is why it goes back through memfree
    // once it is in a string.
    if (f.get_option(failed, LDAP_OPT_URI, &uri) != LDAP_OPT_SUCCESS || !uri) return {};
    const std::string address(uri);
    f.memfree(uri);
    timeval* limit = nullptr;
    f.get_option(failed, LDAP_OPT_NETWORK_TIMEOUT, &limit);
    // The new connection waits as long as the failed one was allowed to, or ten seconds if no
    // limit was set.
    const timeval wait = limit ? *limit : timeval{10, 0};
    f.memfree(limit);

    LDAP* ld = nullptr;
    if (f.initialize(&ld, address.c_str()) != LDAP_SUCCESS || !ld) return {};
    // Closes the connection on every return below.
    const auto unbind = [&f](LDAP* l) { f.unbind_ext_s(l, nullptr, nullptr); };
    const std::unique_ptr<LDAP, decltype(unbind)> owned(ld, unbind);
    const int version = LDAP_VERSION3;
    f.set_option(ld, LDAP_OPT_PROTOCOL_VERSION, &version);
    f.set_option(ld, LDAP_OPT_NETWORK_TIMEOUT, &wait);
    f.set_option(ld, LDAP_OPT_TIMEOUT, &wait);
    // Only to be shown the certificate: nothing is sent over this connection.
    const int allow = LDAP_OPT_X_TLS_ALLOW;
    f.set_option(ld, LDAP_OPT_X_TLS_REQUIRE_CERT, &allow);
    const int client = 0;
    // libldap applies changed TLS options when it builds a new context, so this has to follow the
    // REQUIRE_CERT setting and precede the connection. The 0 asks for a client context.
    f.set_option(ld, LDAP_OPT_X_TLS_NEWCTX, &client);
    if (f.connect(ld) != LDAP_SUCCESS) return {};
    if (startTls && f.start_tls_s(ld, nullptr, nullptr) != LDAP_SUCCESS) return {};
    berval der{0, nullptr};
    if (f.get_option(ld, LDAP_OPT_X_TLS_PEERCERT, &der) != LDAP_OPT_SUCCESS || !der.bv_val) {
        return {};
    }
    // Copied by length, because DER may contain zero bytes.
    std::string bytes(der.bv_val, der.bv_len);
    f.ber_memfree(der.bv_val);
    return bytes;
}

}  // namespace

// Fetches the certificate again and verifies it with OpenSSL to get the reason in words. An empty
// result means that no reason was found: no certificate, no usable libcrypto, or a check that
// passes.
std::string CertificateProblem(const LdapFunctions& f, LDAP* ld, bool startTls,
                               const std::string& caFile) {
    const std::string der = PeerCertificate(f, ld, startTls);
    // Declared before the OpenSSL objects, so it is destroyed after them: their release functions
    // lie inside this library.
    SharedLibrary library(QUILLET_CRYPTO_LIBRARY);
    Crypto c;
    if (der.empty() || !c.Resolve(library)) return {};
    // d2i_X509 moves the pointer it is given past what it has read, hence a separate variable.
    const auto* at = reinterpret_cast<const unsigned char*>(der.data());
    const Owned<X509> certificate(c.d2i_X509(nullptr, &at, static_cast<long>(der.size())),
                                  {c.X509_free});
    const Owned<X509_STORE> store(c.X509_STORE_new(), {c.X509_STORE_free});
    const Owned<X509_STORE_CTX> check(c.X509_STORE_CTX_new(), {c.X509_STORE_CTX_free});
    if (!certificate || !store || !check) return {};
    // The CAs libldap was configured with (ldap.conf), as the failed connection used them.
    char* file = nullptr;
    char* folder = nullptr;
    // A null handle reads libldap's global options. Either may come back null, and OpenSSL's
    // default paths are used when both do.
    f.get_option(nullptr, LDAP_OPT_X_TLS_CACERTFILE, &file);
    f.get_option(nullptr, LDAP_OPT_X_TLS_CACERTDIR, &folder);
    if (file || folder) {
        c.X509_STORE_load_locations(store.get(), file, folder);
    } else {
        c.X509_STORE_set_default_paths(store.get());
    }
    f.memfree(file);
    f.memfree(folder);
    // Adds to the CAs loaded above and does not replace them.
    if (!caFile.empty()) c.X509_STORE_load_locations(store.get(), caFile.c_str(), nullptr);
    if (c.X509_STORE_CTX_init(check.get(), store.get(), certificate.get(), nullptr) != 1) {
        return {};
    }
    // Passing here means the connection failed for some other reason, such as the host name, which
    // is not compared here.
    if (c.X509_verify_cert(check.get()) == 1) return {};
    // An expired certificate, for example, gives "SSL certificate problem: certificate has
    // expired".
    return std::string("SSL certificate problem: ") +
           c.X509_verify_cert_error_string(c.X509_STORE_CTX_get_error(check.get()));
}

}  // namespace quillet
