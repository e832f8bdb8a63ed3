// SPDX-License-Identifier: GPL-3.0-or-later
#include "settings/settings_store.hpp"

namespace quillet {

SettingsStore OpenSettingsStore(TRegRoot root, const QString& folder) {
    return {OpenIniStore(root, folder.isEmpty() ? DefaultRegistryFolder() : folder), nullptr};
}

}  // namespace quillet
