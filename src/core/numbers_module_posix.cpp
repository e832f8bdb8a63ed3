// SPDX-License-Identifier: GPL-3.0-or-later
// The module lies in the programs' private library folder, named by their run path. dlopen
// searches the run path of the object that calls it, which is not the program when a sanitizer
// intercepts dlopen; so the path is looked up here, in the program's own search list.
#include <dlfcn.h>
#include <unistd.h>

#include <cstddef>
#include <vector>

#include "core/numbers_module.hpp"

namespace quillet {

std::string NumbersModuleFile(const std::string& fileName) {
    void* program = dlopen(nullptr, RTLD_LAZY | RTLD_NOLOAD);
    if (!program) return fileName;
    Dl_serinfo size{};
    std::string found = fileName;
    if (dlinfo(program, RTLD_DI_SERINFOSIZE, &size) == 0 && size.dls_size > 0) {
        std::vector<std::max_align_t> storage(size.dls_size / sizeof(std::max_align_t) + 1);
        auto* info = reinterpret_cast<Dl_serinfo*>(storage.data());
        *info = size;
        if (dlinfo(program, RTLD_DI_SERINFOSIZE, info) == 0 &&
            dlinfo(program, RTLD_DI_SERINFO, info) == 0) {
            for (unsigned i = 0; i < info->dls_cnt; ++i) {
                const std::string path =
                    std::string(info->dls_serpath[i].dls_name) + "/" + fileName;
                if (access(path.c_str(), R_OK) == 0) {
                    found = path;
                    break;
                }
            }
        }
    }
    dlclose(program);
    return found;
}

}  // namespace quillet
