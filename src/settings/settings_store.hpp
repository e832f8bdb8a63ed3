// SPDX-License-Identifier: GPL-3.0-or-later
// Where TRegIniFile keeps a root: one implementation per platform (settings_store_posix.cpp,
// settings_store_windows.cpp).
#pragma once

#include <QSettings>
#include <memory>

#include "settings/reg_ini_file.hpp"

namespace quillet {

struct SettingsStore {
    // Read and written.
    std::unique_ptr<QSettings> store;
    // Read, never written, for a key that the store holds nothing under; may be null.
    std::unique_ptr<QSettings> fallback;
};

// The store of root: an INI file in folder when one is given, else the platform's own store.
SettingsStore OpenSettingsStore(TRegRoot root, const QString& folder);

// The INI file of root in folder.
std::unique_ptr<QSettings> OpenIniStore(TRegRoot root, const QString& folder);

}  // namespace quillet
