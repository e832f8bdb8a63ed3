// SPDX-License-Identifier: GPL-3.0-or-later
#include "radicale_server.hpp"

#include <stdexcept>

#include "test_ca.hpp"

namespace quillet::test {
namespace {

constexpr char kBookBody[] =
    "<?xml version=\"1.0\" encoding=\"utf-8\"?><mkcol xmlns=\"DAV:\" "
    "xmlns:C=\"urn:ietf:params:xml:ns:carddav\"><set><prop><resourcetype><collection/>"
    "<C:addressbook/></resourcetype></prop></set></mkcol>";

void Run(const std::vector<std::string>& argv) {
    std::string output;
    if (RunProgram(argv, &output) != 0) {
        throw std::runtime_error(argv[0] + " " + argv[1] + " failed: " + output);
    }
}

}  // namespace

Radicale::Radicale(Transport transport)
    : folder_("radicale", QUILLET_TEST_WORK), transport_(transport) {
    Run({"htpasswd", "-b", "-c", "-m", folder_.File("users"), "alice", "secret"});
    Run({"htpasswd", "-b", "-m", folder_.File("users"), "bob", "other"});
    std::string config = "[server]\nhosts = 127.0.0.1:0\n";
    if (transport == Transport::Https) {
        MakeTestCertificates(folder_);
        config += "ssl = True\ncertificate = " + folder_.File("server.pem") +
                  "\nkey = " + folder_.File("server.key") + "\n";
    }
    config += "[auth]\ntype = htpasswd\nhtpasswd_filename = " + folder_.File("users") +
              "\nhtpasswd_encryption = md5\n[storage]\nfilesystem_folder = " +
              folder_.File("collections") +
              "\n[rights]\ntype = owner_only\n[web]\ntype = none\n[logging]\nlevel = warning\n";
    WriteFileBytes(folder_ / "config", config);
    server_ = std::make_unique<ServerProcess>(
        std::vector<std::string>{"radicale", "--config", folder_.File("config")}, 0,
        folder_.File("radicale.log"), std::vector<std::string>{"HOME=" + folder_.File("")});
    port_ = server_->Port();
    ServerLogin login;
    login.credentials = Credentials{"alice", "secret"};
    if (transport == Transport::Https) login.caFile = CaFile();
    alice_ = std::make_unique<DavHttp>(login, "127.0.0.1");
}

std::string Radicale::Url(const std::string& path, const std::string& user) const {
    const std::string scheme = transport_ == Transport::Https ? "https://" : "http://";
    return scheme + (user.empty() ? "" : user + "@") + "127.0.0.1:" + std::to_string(port_) + path;
}

long Radicale::Send(const std::string& method, const std::string& path, const std::string& body) {
    const long status = alice_->Send(method, Url(path), "", body).status;
    if (status >= 300) {
        throw std::runtime_error(method + " " + path + ": HTTP " + std::to_string(status));
    }
    return status;
}

void Radicale::MakeBook(const std::string& path) { Send("MKCOL", path, kBookBody); }
void Radicale::Put(const std::string& path, const std::string& vcard) { Send("PUT", path, vcard); }
void Radicale::Remove(const std::string& path) { Send("DELETE", path, ""); }

std::string Card(const std::string& uid, const std::string& name, const std::string& number,
                 const std::string& categories) {
    std::string card = "BEGIN:VCARD\r\nVERSION:3.0\r\nUID:" + uid + "\r\nFN:" + name +
                       "\r\nN:" + name + ";;;;\r\nTEL;TYPE=WORK:" + number + "\r\n";
    if (!categories.empty()) card += "CATEGORIES:" + categories + "\r\n";
    return card + "END:VCARD\r\n";
}

}  // namespace quillet::test
