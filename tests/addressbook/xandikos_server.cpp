// SPDX-License-Identifier: GPL-3.0-or-later
#include "xandikos_server.hpp"

#include <stdexcept>

namespace quillet::test {

Xandikos::Xandikos() : folder_("xandikos", QUILLET_TEST_WORK), port_(FreeLoopbackPort()) {
    server_ = std::make_unique<ServerProcess>(
        std::vector<std::string>{"xandikos", "-d", folder_.File("store"), "--defaults", "-l",
                                 "127.0.0.1", "-p", std::to_string(port_)},
        port_, folder_.File("xandikos.log"));
    http_ = std::make_unique<DavHttp>(ServerLogin{}, "127.0.0.1");
}

std::string Xandikos::Url(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(port_) + path;
}

void Xandikos::Put(const std::string& path, const std::string& vcard) {
    const long status = http_->Send("PUT", Url(path), "", vcard).status;
    if (status >= 300) throw std::runtime_error("PUT " + path + ": HTTP " + std::to_string(status));
}

}  // namespace quillet::test
