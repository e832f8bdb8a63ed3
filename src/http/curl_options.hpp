// SPDX-License-Identifier: GPL-3.0-or-later
// Owners of libcurl's objects and a type-checked way to set easy-handle options.
//
// Every curl call goes through CurlLibrary's function pointers, so curl's compile-time checks of
// curl_easy_setopt arguments do not apply; Setter::Set checks the argument type against the
// option's type class instead.
#pragma once

#include <memory>
#include <type_traits>

#include "http/curl_library.hpp"

namespace quillet {

// Releases a curl object with the library's own release function.
template <typename T>
struct CurlRelease {
    void (*release)(T*) = nullptr;
    void operator()(T* object) const { release(object); }
};
using EasyHandle = std::unique_ptr<CURL, CurlRelease<CURL>>;
using UrlHandle = std::unique_ptr<CURLU, CurlRelease<CURLU>>;
using HeaderList = std::unique_ptr<curl_slist, CurlRelease<curl_slist>>;

template <typename T>
constexpr bool IsFunctionPointer() {
    return std::is_pointer_v<T> && std::is_function_v<std::remove_pointer_t<T>>;
}
template <typename T>
constexpr bool IsDataPointer() {
    return std::is_pointer_v<T> && !std::is_function_v<std::remove_pointer_t<T>>;
}

// Whether a value of type T is what libcurl reads for this option: its number tells the class.
template <CURLoption Option, typename T>
constexpr bool OptionTakes() {
    if constexpr (Option < CURLOPTTYPE_OBJECTPOINT) {
        return std::is_same_v<T, long>;
    } else if constexpr (Option < CURLOPTTYPE_FUNCTIONPOINT) {
        return IsDataPointer<T>();
    } else if constexpr (Option < CURLOPTTYPE_OFF_T) {
        return IsFunctionPointer<T>();
    } else if constexpr (Option < CURLOPTTYPE_BLOB) {
        return std::is_same_v<T, curl_off_t>;
    } else {
        return false;
    }
}

// Sets options in order and keeps the first error libcurl reports; later sets are skipped.
class Setter {
public:
    Setter(const CurlFunctions& curl, CURL* h) : curl_(curl), h_(h) {}
    template <CURLoption Option, typename T>
    void Set(T value) {
        static_assert(OptionTakes<Option, T>(), "wrong argument type for this curl option");
        if (code_ != CURLE_OK) return;
        // libcurl reads data pointers other than strings as void*.
        if constexpr (IsDataPointer<T>() &&
                      !std::is_same_v<std::remove_cv_t<std::remove_pointer_t<T>>, char>) {
            code_ = curl_.easy_setopt(h_, Option, static_cast<void*>(value));
        } else {
            code_ = curl_.easy_setopt(h_, Option, value);
        }
    }
    void Fail(CURLcode code) {
        if (code_ == CURLE_OK) code_ = code;
    }
    CURLcode code() const { return code_; }

private:
    const CurlFunctions& curl_;
    CURL* h_;
    CURLcode code_ = CURLE_OK;
};

// The easy-handle error for a failed change of an address part.
inline CURLcode UrlCode(CURLUcode code) {
    switch (code) {
        case CURLUE_OK:
            return CURLE_OK;
        case CURLUE_OUT_OF_MEMORY:
            return CURLE_OUT_OF_MEMORY;
        default:
            return CURLE_URL_MALFORMAT;
    }
}

}  // namespace quillet
