// SPDX-License-Identifier: GPL-3.0-or-later
// A request on a machine where libcurl cannot be used. libcurl is looked up by name when a
// request is made, along the dynamic loader's search path, which a process reads once at start:
// so each case runs in a child process (a death test re-executed with the "threadsafe" style)
// whose LD_LIBRARY_PATH puts an unusable "libcurl.so.4" first.
#include "http/curl_library.hpp"

#include <dlfcn.h>
#include <gtest/gtest.h>
#include <link.h>
#include <stdlib.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <iostream>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "phonelink/http_request.hpp"
#include "support/curl_error_text.hpp"
#include "support/temp_dir.hpp"

namespace quillet {
namespace {

namespace fs = std::filesystem;
using test::TempDir;

// Sets an environment variable for the lifetime of the object.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const std::string& value) : name_(name) {
        if (const char* old = std::getenv(name)) old_ = old;
        ::setenv(name, value.c_str(), 1);
    }
    ~ScopedEnv() {
        if (old_) {
            ::setenv(name_, old_->c_str(), 1);
        } else {
            ::unsetenv(name_);
        }
    }
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    const char* name_;
    std::optional<std::string> old_;
};

// The file a shared library is loaded from ("" when it cannot be loaded).
std::string LibraryFile(const char* name) {
    void* handle = dlopen(name, RTLD_LAZY | RTLD_LOCAL);
    if (!handle) return "";
    std::string file;
    link_map* map = nullptr;
    if (dlinfo(handle, RTLD_DI_LINKMAP, &map) == 0 && map) file = map->l_name;
    dlclose(handle);
    return file;
}

// Runs in the child: one GET, its log on stderr, exit code 0 when it failed as it should.
int RequestWithoutCurl() {
    std::vector<std::string> log;
    HttpContext ctx{[&](const std::string& line) { log.push_back(line); }, {}};
    std::string response = "kept";
    long status = -1;
    const bool ok = HttpRequest(ctx, "http://127.0.0.1:1/pdir.htm", "", "", response, &status);
    for (const auto& line : log) std::cerr << line << "\n";
    std::cerr << "ok=" << ok << " response=" << response << " status=" << status << "\n";
    return !ok && response == "kept" && status == 0 && log.size() == 2 ? 0 : 1;
}

struct MissingCurlCase {
    const char* name;
    std::function<bool(const fs::path&)> make;  // puts the unusable libcurl.so.4 there
    const char* reason;                         // the loader's reason, as a regular expression
};

void PrintTo(const MissingCurlCase& c, std::ostream* out) { *out << c.name; }

class MissingCurl : public ::testing::TestWithParam<MissingCurlCase> {};

TEST_P(MissingCurl, RequestFailsAtTheSessionStepAndKeepsTheResponse) {
    const MissingCurlCase& c = GetParam();
    // The text that libcurl, loaded here in the parent, gives for the code, as a regex.
    std::string failedInit;
    for (const char ch : test::CurlErrorText(CURLE_FAILED_INIT)) {
        if (std::string_view("\\^$.|?*+()[]{}").find(ch) != std::string_view::npos) {
            failedInit += '\\';
        }
        failedInit += ch;
    }
    TempDir dir("quillet-nocurl");
    ASSERT_TRUE(c.make(dir / "libcurl.so.4"));
    ScopedEnv path("LD_LIBRARY_PATH", dir.path().string());
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The child runs this test from the start too and makes its own folder, which it removes
    // itself: exiting skips its destructors.
    EXPECT_EXIT(
        {
            const int code = RequestWithoutCurl();
            fs::remove_all(dir.path());
            std::exit(code);
        },
        ::testing::ExitedWithCode(0),
        "HTTP Error: Cannot retrieve handle from internetOpen: " + failedInit + " \\(.*" +
            c.reason + "\\)\n");
}

INSTANTIATE_TEST_SUITE_P(
    Cases, MissingCurl,
    ::testing::Values(MissingCurlCase{"NotALibrary",
                                      [](const fs::path& file) {
                                          test::WriteFileBytes(file, std::string(4096, 'x'));
                                          return true;
                                      },
                                      "invalid ELF header"},
                      // zlib: a real library, present wherever libcurl is (libcurl needs it),
                      // without any of curl's functions.
                      MissingCurlCase{"LibraryWithoutCurlFunctions",
                                      [](const fs::path& file) {
                                          const std::string zlib = LibraryFile("libz.so.1");
                                          std::error_code error;
                                          return !zlib.empty() && fs::copy_file(zlib, file, error);
                                      },
                                      "undefined symbol: curl_easy_init"}),
    [](const ::testing::TestParamInfo<MissingCurlCase>& info) { return info.param.name; });

TEST(CurlLibrary, LoadsEveryFunctionTheEngineCalls) {
    const CurlLibrary curl;
    ASSERT_TRUE(curl.Loaded()) << curl.Error();
    EXPECT_EQ(curl.Error(), "");
    EXPECT_STREQ(curl.Functions().easy_strerror(CURLE_FAILED_INIT), "Failed initialization");
}

}  // namespace
}  // namespace quillet
