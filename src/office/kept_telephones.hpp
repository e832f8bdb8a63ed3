// SPDX-License-Identifier: GPL-3.0-or-later
// The telephones whose earlier directories are kept in the history folder.
#pragma once

#include <string>
#include <vector>

namespace quillet::office {

// The names of the telephones' folders under root (as PhoneHistory names them), sorted; none
// when root does not exist or cannot be read. A folder's name is the telephone's address with
// the characters a file system refuses replaced.
std::vector<std::string> KeptTelephones(const std::string& root);

// The address a folder's name most likely stands for: a name ending in "_" and a port number
// ("10.0.0.5_8080") gives "10.0.0.5:8080", any other name itself. Its folder is the same one.
std::string AddressOfKeptFolder(const std::string& name);

}  // namespace quillet::office
