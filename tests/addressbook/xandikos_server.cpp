// SPDX-License-Identifier: GPL-3.0-or-later
#include "xandikos_server.hpp"

#include <stdexcept>

namespace quillet::test {

// Xandikos listens on port 0, a port the system chooses; its log names only the 0, so the port
// is read from the listening socket.
Xandikos::Xandikos() : folder_("xandikos", QUILLET_TEST_WORK) {
    server_ = std::make_unique<ServerProcess>(
        std::vector<std::string>{"xandikos", "-d", folder_.File("store"), "--defaults", "-l",
                                 "127.0.0.1", "-p", "0"},
        0, folder_.File("xandikos.log"));
    port_ = server_->Port();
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
